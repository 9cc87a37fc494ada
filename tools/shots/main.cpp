// Renders every scene and its states: nback_shots OUTDIR [FILTER]
#include <QDir>
#include <QFile>
#include <cstdio>
#include <map>
#include <set>

#include "shots.h"
#include "state/scene_names.h"

namespace nbshots {
namespace {
std::map<std::string, ShotFn>& shots() {
    static std::map<std::string, ShotFn> s;
    return s;
}
}  // namespace
bool add(const std::string& name, ShotFn fn) {
    shots()[name] = std::move(fn);
    return true;
}
}  // namespace nbshots

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: nback_shots OUTDIR [FILTER]\n");
        return 2;
    }
    const std::string out = argv[1];
    const std::string filter = argc > 2 ? argv[2] : "";
    auto all = nbshots::shots();
    // Every scene with a layout gets a plain picture unless a definition names it.
    for (const char* s : nb::scenes::kAll) {
        if (all.count(s) || !QFile::exists(QString(":/scenes/") + s + ".qml")) continue;
        all[s] = [s](nbtest::Harness& h) {
            h.load(s);
            h.run(0.5f);
        };
    }
    int made = 0, failed = 0;
    for (const char* lang : {"en", "ja"}) {
        for (auto& [name, fn] : all) {
            if (!filter.empty() && name.find(filter) == std::string::npos) continue;
            nbtest::HarnessOptions o;
            o.lang = lang;
            nbtest::Harness h(o);
            fn(h);
            const std::string path = out + "/" + lang + "/" + name + ".png";
            if (h.screenshot(path)) {
                ++made;
            } else {
                ++failed;
                std::fprintf(stderr, "could not save %s\n", path.c_str());
            }
            for (auto& l : h.log().lines)
                if (l.find("ERROR") != std::string::npos || l.find("failed") != std::string::npos ||
                    l.rfind(nb::kLayoutError, 0) == 0)
                    std::fprintf(stderr, "[%s/%s] %s\n", lang, name.c_str(), l.c_str());
        }
    }
    std::printf("%d screenshots in %s\n", made, out.c_str());
    return failed ? 1 : 0;
}
