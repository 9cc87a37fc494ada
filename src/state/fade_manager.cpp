#include "state/fade_manager.h"

namespace nb {

Node FadeManager::fadeOverlay() {
    Scene* s = Engine::instance().currentScene();
    return s ? s->findIfPresent("fadeOverlay") : Node();
}

Node FadeManager::fadeCurtain() { return fadeOverlay().find("fadeCurtain"); }

void FadeManager::ensureOverlay() {
    if (fadeOverlay().valid()) return;
    Scene* s = Engine::instance().currentScene();
    if (!s) return;
    Node canvas = s->instantiate("FadeOverlay", s->root());
    canvas.addComponent<FadeManager>();
}

void FadeManager::fadeIn() {
    ensureOverlay();
    alpha = 1.0f;
    fadeCurtain().setColor(Color{0, 0, 0, 1});
    fadingIn = true;
}

void FadeManager::fadeOut(const std::string& nextSceneName) {
    ensureOverlay();
    nextScene = nextSceneName;
    alpha = 0.0f;
    fadeCurtain().setColor(Color{0, 0, 0, 0});
    fadeOverlay().setEnabled(true);
    // A fade-in still running would switch the overlay off on its last frame and let a
    // second tap request a second scene.
    fadingIn = false;
    fadingOut = true;
}

void FadeManager::update(float dt) {
    if (fadingIn) {
        alpha -= dt / seconds;
        if (alpha <= 0.0f) {
            fadingIn = false;
            alpha = 0.0f;
            node().setEnabled(false);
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
    node().find("fadeCurtain").setColor(Color{0, 0, 0, alpha});
}

void FadeManager::resetForTests() {
    alpha = 0.0f;
    fadingIn = fadingOut = false;
    seconds = 0.2f;
    nextScene.clear();
}

void loadSceneDirect(const std::string& name) { Engine::instance().loadScene(name); }

}  // namespace nb
