// window.ini: any text either gives no state or a state that is written back to the same
// state; a remembered window placed on any set of screens keeps at least the smallest size,
// and its title bar lies on a screen whenever the screens are large enough to hold one.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "app/window_geometry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const size_t screenCount = in.ConsumeIntegralInRange<size_t>(0, 4);
    std::vector<nb::WindowRect> screens;
    for (size_t i = 0; i < screenCount; ++i)
        screens.push_back({in.ConsumeIntegralInRange(-20000, 20000), in.ConsumeIntegralInRange(-20000, 20000),
                           in.ConsumeIntegralInRange(1, 16000), in.ConsumeIntegralInRange(1, 16000)});
    const std::string text = in.ConsumeRemainingBytesAsString();

    const auto state = nb::parseWindowState(text);
    if (!state) return 0;
    FUZZ_CHECK(nb::parseWindowState(nb::windowStateText(*state)) == state);
    FUZZ_CHECK(text.size() <= nb::kWindowFileCap);
    // Within what any desktop can have, so no sum of them overflows.
    const auto near = [](int v) { return v >= -1'000'000 && v <= 1'000'000; };
    FUZZ_CHECK(near(state->normal.x) && near(state->normal.y));
    FUZZ_CHECK(state->normal.width > 0 && state->normal.width <= 1'000'000);
    FUZZ_CHECK(state->normal.height > 0 && state->normal.height <= 1'000'000);

    const nb::WindowRect placed = nb::placeWindow(state->normal, screens);
    if (screens.empty()) {
        FUZZ_CHECK(placed == state->normal);  // nothing known to place it on
        return 0;
    }
    FUZZ_CHECK(placed.width >= nb::kMinWindowWidth && placed.height >= nb::kMinWindowHeight);
    bool roomy = true;
    for (const auto& s : screens)
        roomy = roomy && s.width >= 2 * nb::kMinWindowWidth &&
                s.height >= 2 * (nb::kMinWindowHeight + nb::kTitleBarAllowance);
    if (!roomy) return 0;
    bool onAScreen = false;
    for (const auto& s : screens) onAScreen = onAScreen || s.contains(placed.x + placed.width / 2, placed.y);
    FUZZ_CHECK(onAScreen);
    return 0;
}
