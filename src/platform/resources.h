#pragma once
// Whether a picture or a sound is packaged, by its resource name ("ALL_BTN", "SE_OK"), so a
// screen can refuse to start without one instead of showing a blank.

#include <string>

namespace nb::resources {

bool imageExists(const std::string& name);
bool soundExists(const std::string& name);

}  // namespace nb::resources
