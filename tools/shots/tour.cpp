// The registry of the tour's states, shared by the renderer and the look tests.
#include <QFile>
#include <QUrl>

#include "platform/engine.h"
#include "shots.h"
#include "state/scene_names.h"

namespace nbshots {
namespace {
std::map<std::string, ShotFn>& defined() {
    static std::map<std::string, ShotFn> s;
    return s;
}
std::set<std::string>& withAdNetwork() {
    static std::set<std::string> s;
    return s;
}
}  // namespace

bool add(const std::string& name, ShotFn fn) {
    defined()[name] = std::move(fn);
    return true;
}

bool addWithAdNetwork(const std::string& name, ShotFn fn) {
    withAdNetwork().insert(name);
    return add(name, std::move(fn));
}

std::set<std::string> statesWithAdNetwork() { return withAdNetwork(); }

std::map<std::string, ShotFn> tour() {
    auto all = defined();
    // Every scene with a layout gets a plain picture unless a definition names it.
    for (const char* s : nb::scenes::kAll) {
        if (all.count(s) || nb::layoutUrl(s).isEmpty()) continue;
        all[s] = [s](nbtest::Harness& h) {
            h.load(s);
            h.run(0.5f);
        };
    }
    return all;
}

}  // namespace nbshots
