/*
 * Maps scene names to the factories of their models, and passes a screen's action to the engine
 * only while that screen is the one shown.
 */
#include "platform/screen_model.h"

#include <map>

#include "platform/engine.h"

namespace nb {

namespace {
std::map<std::string, ScreenFactory>& screens() {
    // Built on first use, so screens can register from static initializers of other files in
    // whatever order those run.
    static std::map<std::string, ScreenFactory> r;
    return r;
}
}  // namespace

void ScreenModel::act(const char* what, const std::function<void()>& action) {
    Engine& e = Engine::instance();
    if (e.screen() != this) return;
    e.act(what, action);
}

bool ScreenRegistry::add(const std::string& scene, ScreenFactory make) {
    // A second registration under the same name replaces the first.
    screens()[scene] = std::move(make);
    return true;
}

const ScreenFactory* ScreenRegistry::find(const std::string& scene) {
    auto it = screens().find(scene);
    return it == screens().end() ? nullptr : &it->second;
}

std::vector<std::string> ScreenRegistry::names() {
    std::vector<std::string> out;
    for (auto& [k, v] : screens()) out.push_back(k);
    return out;
}

}  // namespace nb
