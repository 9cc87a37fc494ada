#pragma once
// A colour as four channels of 0..1, the way the screens compute and hand them to layouts.

namespace nb {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace nb
