#include "state/fade_manager.h"

namespace nb {

Node FadeManager::fadeCanvas() {
    Scene* s = Engine::instance().currentScene();
    return s ? s->find("CanvasFade") : Node();
}

Node FadeManager::fadeImage() { return fadeCanvas().find("ImageFade"); }

void FadeManager::Init() {
    if (fadeCanvas().valid()) return;
    Scene* s = Engine::instance().currentScene();
    if (!s) return;
    Node canvas = s->instantiate("FadeOverlay", s->root());
    canvas.addComponent<FadeManager>();
}

void FadeManager::FadeIn() {
    Init();
    alpha = 1.0f;
    fadeImage().setColor(Color{0, 0, 0, 1});
    isFadeIn = true;
}

void FadeManager::FadeOut(const std::string& n) {
    Init();
    nextScene = n;
    alpha = 0.0f;
    fadeImage().setColor(Color{0, 0, 0, 0});
    fadeCanvas().setEnabled(true);
    isFadeOut = true;
}

void FadeManager::update(float dt) {
    if (isFadeIn) {
        alpha -= dt / fadeTime;
        if (alpha <= 0.0f) {
            isFadeIn = false;
            alpha = 0.0f;
            node().setEnabled(false);
        }
    } else if (isFadeOut) {
        alpha += dt / fadeTime;
        if (alpha >= 1.0f) {
            isFadeOut = false;
            alpha = 1.0f;
            Engine::instance().loadScene(nextScene);
        }
    } else {
        return;
    }
    node().find("ImageFade").setColor(Color{0, 0, 0, alpha});
}

void FadeManager::resetForTests() {
    alpha = 0.0f;
    isFadeIn = isFadeOut = false;
    fadeTime = 0.2f;
    nextScene.clear();
}

void loadSceneDirect(const std::string& name) { Engine::instance().loadScene(name); }

}  // namespace nb
