#pragma once
// The fade between scenes: a black overlay on top of the current screen that takes every
// tap while it is enabled. fadeOut raises its opacity over `seconds`, then switches scene;
// fadeIn (the title screen only) clears it. The values are process-wide; the overlay
// belongs to the screen it was built on and goes with it.

#include <string>

#include "platform/engine.h"

namespace nb {

class FadeManager : public Component {
public:
    static void fadeIn();
    static void fadeOut(const std::string& nextSceneName);

    void update(float dt) override;

    static inline float alpha = 0.0f;
    static inline bool fadingIn = false;
    static inline bool fadingOut = false;
    static inline float seconds = 0.2f;
    static inline std::string nextScene;

    static Node fadeOverlay();  // absent until a fade is requested on the current screen
    static Node fadeCurtain();
    static void resetForTests();

private:
    static void ensureOverlay();
};

// The direct switch: the next scene replaces the current one at once, without a fade.
void loadSceneDirect(const std::string& name);

}  // namespace nb
