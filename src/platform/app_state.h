#pragma once
// Tells game code when the app stops being looked at: the window lost focus or the app went
// to the background. The play screen pauses itself on it.

#include <functional>

namespace nb {

// Registers fn; it runs as one operation each time the app becomes inactive. Returns an id
// for removeAppInactive.
int onAppInactive(std::function<void()> fn);
void removeAppInactive(int id);

// What the platform calls when the app turns inactive; tests call it to stand in for that.
void notifyAppInactive();

}  // namespace nb
