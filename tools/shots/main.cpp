// Renders every scene and its states: nback_shots OUTDIR [FILTER] [--size WxH] [--pseudo] [--notice]
// --pseudo: also in the pseudo-language (OUTDIR/pseudo), every text lengthened by about 40 %.
// --notice: every picture with the record notice showing (its longest text, where the state
// shows none of its own).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/record_failure.h"
#include "shots.h"

// Parses the arguments, then walks every language and every tour entry, in that nesting, and saves
// one PNG per pair under OUTDIR/lang/name.png. Each pair gets a harness of its own, set up from
// the options before the entry's function puts the game into its state; only then come the notice,
// the screenshot and the scan of the log. A picture that can't be saved is counted and the run
// goes on.
int main(int argc, char** argv) {
    std::string out, filter;
    int width = 1080, height = 1920;
    std::vector<const char*> langs = {"en", "ja"};
    bool notice = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--pseudo") == 0) {
            langs.push_back("pseudo");
        } else if (std::strcmp(argv[i], "--notice") == 0) {
            notice = true;
        } else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) {
            // Both numbers must be read and be at least 1: "540x960" gives 540 and 960, while
            // "540" fills only the width and ends the run with 2.
            if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width < 1 || height < 1) {
                std::fprintf(stderr, "--size wants WIDTHxHEIGHT, e.g. 540x960\n");
                return 2;
            }
        } else if (out.empty()) {
            out = argv[i];
        } else {
            filter = argv[i];
        }
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: nback_shots OUTDIR [FILTER] [--size WxH] [--pseudo] [--notice]\n");
        return 2;
    }
    int made = 0, failed = 0;
    const auto all = nbshots::tour();
    for (const char* lang : langs) {
        for (auto& [name, fn] : all) {
            // A substring match, so "TitleScene" also picks "TitleScene-largest"; an empty filter
            // keeps every entry.
            if (!filter.empty() && name.find(filter) == std::string::npos) continue;
            nbtest::HarnessOptions o;
            o.lang = lang;
            o.sameDataDirName = true;
            o.width = width;
            o.height = height;
            nbtest::Harness h(o);
            fn(h);
            // Comes after the state's own function, since only then is it known whether that state
            // already shows a notice, which is kept.
            if (notice && !(h.present("recordNotice") && h.shown("recordNotice")))
                nb::Engine::instance().tell(
                    nb::RecordError(nb::RecordFailure::PrefsUnkept, h.dataDir() + "/prefs.ini", "shown by --notice"));
            const std::string path = out + "/" + lang + "/" + name + ".png";
            if (h.screenshot(path)) {
                ++made;
            } else {
                ++failed;
                std::fprintf(stderr, "could not save %s\n", path.c_str());
            }
            // Suspicious log lines are printed with their picture's name but don't count as
            // failures; rfind from position 0 is a prefix test.
            for (auto& l : h.log().lines)
                if (l.find("ERROR") != std::string::npos || l.find("failed") != std::string::npos ||
                    l.rfind(nbtest::kLayoutError, 0) == 0)
                    std::fprintf(stderr, "[%s/%s] %s\n", lang, name.c_str(), l.c_str());
        }
    }
    std::printf("%d screenshots (%dx%d) in %s\n", made, width, height, out.c_str());
    // Only unsaved pictures make the exit code 1; a filter that matches nothing still ends with 0.
    return failed ? 1 : 0;
}
