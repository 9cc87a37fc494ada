// Where the window goes: the first window from a screen's available area, a remembered one
// put back on the screens there are now, and the state file read back or refused whole.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/window_geometry.h"

using nb::WindowRect;
using nb::WindowState;

namespace {

std::string str(const WindowRect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

TEST(WindowGeometry, FirstWindowIsTheLargest916ThatFitsCentred) {
    struct Case {
        const char* name;
        WindowRect available, want;
    };
    const Case cases[] = {
        {"1366x768 laptop", {0, 0, 1366, 768}, {478, 40, 410, 728}},
        {"1920x1080", {0, 0, 1920, 1080}, {667, 40, 585, 1040}},
        {"3840x2160 at 100 %", {0, 0, 3840, 2160}, {1323, 40, 1193, 2120}},
        {"800x600", {0, 0, 800, 600}, {242, 40, 315, 560}},
        {"portrait 1080x1920", {0, 0, 1080, 1920}, {11, 40, 1058, 1880}},
        {"narrow portrait: the width decides", {0, 0, 600, 1600}, {0, 286, 600, 1067}},
        {"second screen under a top panel", {1920, 27, 1366, 741}, {2406, 67, 394, 701}},
        {"smaller than the minimum", {0, 0, 320, 400}, {25, 40, 270, 480}},
    };
    for (const auto& c : cases) {
        const WindowRect got = nb::firstWindow(c.available);
        EXPECT_EQ(str(got), str(c.want)) << c.name;
        if (c.available.height - nb::kTitleBarAllowance >= nb::kMinWindowHeight) {
            EXPECT_LE(std::abs(got.width * 16 - got.height * 9), 16) << c.name << ": not 9:16";
            EXPECT_TRUE(c.available.contains(got.x, got.y - nb::kTitleBarAllowance)) << c.name;
            EXPECT_TRUE(c.available.contains(got.x + got.width - 1, got.y + got.height - 1))
                << c.name;
        }
    }
}

TEST(WindowGeometry, RememberedWindowComesBackOnAScreen) {
    const WindowRect laptop{0, 0, 1366, 768}, monitor{1366, 0, 1920, 1080};
    struct Case {
        const char* name;
        WindowRect remembered;
        std::vector<WindowRect> screens;
        WindowRect want;
    };
    const Case cases[] = {
        {"where it was", {100, 50, 300, 533}, {laptop, monitor}, {100, 50, 300, 533}},
        {"on the second screen", {1500, 100, 585, 900}, {laptop, monitor}, {1500, 100, 585, 900}},
        {"second screen gone: centred on the primary, shrunk to fit",
         {1500, 100, 585, 900},
         {laptop},
         {478, 40, 410, 728}},
        {"far away", {5000, 3000, 300, 533}, {laptop, monitor}, {533, 137, 300, 533}},
        {"title bar above the screen", {100, -200, 300, 533}, {laptop}, {533, 137, 300, 533}},
        {"partly off the right edge: pulled in",
         {1200, 100, 300, 533},
         {laptop},
         {1066, 100, 300, 533}},
        {"below the minimum", {100, 50, 100, 100}, {laptop}, {100, 50, 270, 480}},
        {"larger than its screen", {0, 40, 1000, 1800}, {laptop}, {0, 40, 410, 728}},
        {"no screens known: as remembered", {10, 20, 300, 533}, {}, {10, 20, 300, 533}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(str(nb::placeWindow(c.remembered, c.screens)), str(c.want)) << c.name;
}

TEST(WindowGeometry, StateFileRoundTripsAndAnythingDamagedGivesNoState) {
    const WindowState s{{-20, 35, 410, 728}, true};
    EXPECT_EQ(nb::parseWindowState(nb::windowStateText(s)), s);
    EXPECT_EQ(nb::parseWindowState("x=1\r\ny=2\r\nwidth=300\r\nheight=533\r\nfullscreen=0\r\n"),
              (WindowState{{1, 2, 300, 533}, false}));

    const char* damaged[] = {
        "",
        "garbage",
        "\x01\x02\xff\xfe",
        "x=1\ny=2\nwidth=300\nheight=533\n",                // a key missing
        "x=1\ny=2\nwidth=300\nheight=533\nfullscreen=2\n",  // not a flag
        "x=abc\ny=2\nwidth=300\nheight=533\nfullscreen=0\n",
        "x=1\ny=2\nwidth=0\nheight=533\nfullscreen=0\n",
        "x=1\ny=2\nwidth=-300\nheight=533\nfullscreen=0\n",
        "x=1e3\ny=2\nwidth=300\nheight=533\nfullscreen=0\n",
        "x=1\ny=2\nwidth=300 \nheight=533\nfullscreen=0\n",
        "x=1\ny=2\nwidth=99999999\nheight=533\nfullscreen=0\n",
        "x=1\ny=2\nwidth=300\nheight=533\nfullscreen=0\nrubbish\n",
        "x=99999999999999999999\ny=2\nwidth=300\nheight=533\nfullscreen=0\n",
    };
    for (const char* text : damaged) EXPECT_FALSE(nb::parseWindowState(text)) << text;
}

}  // namespace
