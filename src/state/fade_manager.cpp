#include "state/fade_manager.h"

#include <QJSEngine>

#include "platform/engine.h"

namespace nb {

FadeManager& FadeManager::instance() {
    static FadeManager* fade = [] {
        auto* f = new FadeManager();
        QJSEngine::setObjectOwnership(f, QJSEngine::CppOwnership);
        return f;
    }();
    return *fade;
}

void FadeManager::show(bool blocking, float shownAlpha) {
    FadeManager& f = instance();
    if (f.requested_ && f.blocking_ == blocking && f.shownAlpha_ == shownAlpha) return;
    f.requested_ = true;
    f.blocking_ = blocking;
    f.shownAlpha_ = shownAlpha;
    emit f.changed();
}

void FadeManager::newScreen() {
    FadeManager& f = instance();
    if (!f.requested_) return;
    f.requested_ = false;
    f.blocking_ = false;
    f.shownAlpha_ = 0.0f;
    emit f.changed();
}

void FadeManager::fadeIn() {
    alpha = 1.0f;
    // A curtain already up keeps taking taps only if it did.
    show(instance().requested_ ? instance().blocking_ : true, alpha);
    fadingIn = true;
}

void FadeManager::fadeOut(const std::string& nextSceneName) {
    nextScene = nextSceneName;
    alpha = 0.0f;
    show(true, alpha);
    // A fade-in still running would switch the curtain off on its last frame and let a
    // second tap request a second scene.
    fadingIn = false;
    fadingOut = true;
}

void FadeManager::step(float dt) {
    if (!instance().requested_) return;  // the curtain went with the screen it was on
    if (fadingIn) {
        alpha -= dt / seconds;
        if (alpha <= 0.0f) {
            fadingIn = false;
            alpha = 0.0f;
            show(false, alpha);
            return;
        }
    } else if (fadingOut) {
        alpha += dt / seconds;
        if (alpha >= 1.0f) {
            fadingOut = false;
            alpha = 1.0f;
            Engine::instance().loadScene(nextScene);
        }
    } else {
        return;
    }
    show(instance().blocking_, alpha);
}

void FadeManager::resetForTests() {
    alpha = 0.0f;
    fadingIn = fadingOut = false;
    seconds = 0.2f;
    nextScene.clear();
}

void loadSceneDirect(const std::string& name) { Engine::instance().loadScene(name); }

namespace {
NB_REGISTER_FRAME_STEP([](float dt) { FadeManager::step(dt); });
NB_REGISTER_VISIT_RESET([] { FadeManager::newScreen(); });
const bool blocksInput = [] {
    Engine::instance().setInputBlockedQuery([] { return FadeManager::instance().blocking(); });
    return true;
}();
}  // namespace

}  // namespace nb
