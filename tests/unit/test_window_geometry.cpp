// Where the window goes: the first window from a screen's available area, a remembered one
// put back on the screens there are now, and the state file read back or refused whole.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <future>

#include "app/window_geometry.h"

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

// Where the available area is the whole screen, the platform says nothing of panels: a top
// panel and the title bar still need their room.
TEST(WindowGeometry, FirstWindowWithoutAWorkAreaLeavesRoomForAPanel) {
    struct Case {
        const char* name;
        WindowRect available, screen, want;
    };
    const Case cases[] = {
        {"1366x768, no work area", {0, 0, 1366, 768}, {0, 0, 1366, 768}, {489, 80, 387, 688}},
        {"1920x1080, no work area", {0, 0, 1920, 1080}, {0, 0, 1920, 1080}, {678, 80, 563, 1000}},
        {"second screen, no work area", {1366, 0, 1920, 1080}, {1366, 0, 1920, 1080}, {2044, 80, 563, 1000}},
        {"a work area is believed", {0, 27, 1366, 741}, {0, 0, 1366, 768}, nb::firstWindow({0, 27, 1366, 741})},
        {"portrait, the width decides", {0, 0, 600, 1600}, {0, 0, 600, 1600}, {0, 306, 600, 1067}},
        {"smaller than the minimum", {0, 0, 320, 500}, {0, 0, 320, 500}, {25, 80, 270, 480}},
    };
    for (const auto& c : cases) {
        const WindowRect got = nb::firstWindow(c.available, c.screen);
        EXPECT_EQ(str(got), str(c.want)) << c.name;
        if (c.available == c.screen && c.screen.height - nb::kNoWorkAreaAllowance >= nb::kMinWindowHeight) {
            EXPECT_LE(got.height, c.screen.height - nb::kNoWorkAreaAllowance) << c.name;
            EXPECT_LE(std::abs(got.width * 16 - got.height * 9), 16) << c.name << ": not 9:16";
        }
    }
}

// Where the platform tells no place: the size a tiling compositor gives a tile, or a window
// filling the screen, is not the size the player chose.
TEST(WindowGeometry, ATileIsNoSizeToKeep) {
    const WindowRect laptop{0, 0, 1366, 768};
    struct Case {
        const char* name;
        WindowRect window;
        bool keep;
    };
    const Case cases[] = {
        {"the first window", nb::firstWindow(laptop, laptop), true},
        {"a size of the player's", {0, 0, 300, 533}, true},
        {"a wide one of the player's", {0, 0, 1000, 600}, true},
        {"the whole screen's tile", {0, 0, 1362, 739}, false},
        {"the left half's tile", {0, 0, 681, 739}, false},
        {"the top half's tile", {0, 0, 1362, 369}, false},
        {"as tall as the screen", {0, 0, 432, 768}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(nb::sizeToKeep(c.window, laptop), c.keep) << c.name;
}

TEST(WindowGeometry, ARememberedSizeWithoutAPlaceFitsTheScreen) {
    const WindowRect laptop{0, 0, 1366, 768}, underPanel{0, 27, 1366, 741};
    struct Case {
        const char* name;
        int width, height;
        WindowRect available, want;
    };
    const Case cases[] = {
        {"as it was", 300, 533, laptop, {0, 0, 300, 533}},
        {"taller than the screen holds: the first window", 585, 1040, laptop, {0, 0, 387, 688}},
        {"too tall for the work area: the first window in it", 410, 728, underPanel, {0, 0, 394, 701}},
        {"wider than the screen", 1400, 600, laptop, {0, 0, 387, 688}},
        {"below the smallest", 100, 100, laptop, {0, 0, nb::kMinWindowWidth, nb::kMinWindowHeight}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(str(nb::sizeWindow(c.width, c.height, c.available, laptop)), str(c.want)) << c.name;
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
        // The middle of its top edge still on the screen: the player can grab it, so it is
        // only pulled in.
        {"partly off the left edge: pulled in", {-100, 100, 300, 533}, {laptop}, {0, 100, 300, 533}},
        {"partly off the left edge of the second screen: pulled in",
         {1300, 100, 300, 533},
         {monitor, laptop},
         {1366, 100, 300, 533}},
        // More than half of it past the left edge: where the title bar's middle is, no screen.
        {"mostly off the left edge: centred", {-200, 100, 300, 533}, {laptop}, {533, 137, 300, 533}},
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
    // A size without a place is written without x and y, and read back as such.
    const WindowState sized{{0, 0, 387, 688}, false, false};
    EXPECT_EQ(nb::windowStateText(sized), "width=387\nheight=688\nfullscreen=0\n");
    EXPECT_EQ(nb::parseWindowState(nb::windowStateText(sized)), sized);
    EXPECT_TRUE(nb::parseWindowState(nb::windowStateText(s))->placed);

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
        // The ends of int: out of range, and never through a negation that overflows.
        "x=-2147483648\ny=2\nwidth=300\nheight=533\nfullscreen=0\n",
        "x=1\ny=-2147483648\nwidth=300\nheight=533\nfullscreen=0\n",
        "x=2147483647\ny=2147483647\nwidth=300\nheight=533\nfullscreen=0\n",
        "x=1\ny=2\nwidth=2147483647\nheight=2147483647\nfullscreen=0\n",
        "x=1\ny=2\nwidth=-2147483648\nheight=533\nfullscreen=0\n",
        "x=1\ny=2\nwidth=300\nheight=533\nfullscreen=-2147483648\n",
        "x=-1000001\ny=2\nwidth=300\nheight=533\nfullscreen=0\n",
        "x=1\nx=1\ny=2\nwidth=300\nheight=533\nfullscreen=0\n",  // a key twice
        "x=1\nwidth=300\nheight=533\nfullscreen=0\n",  // half a place
        "y=2\nwidth=300\nheight=533\nfullscreen=0\n",
    };
    for (const char* text : damaged) EXPECT_FALSE(nb::parseWindowState(text)) << text;

    // The last values that still are a window.
    EXPECT_EQ(nb::parseWindowState("x=-1000000\ny=1000000\nwidth=1000000\nheight=1\nfullscreen=1\n"),
              (WindowState{{-1000000, 1000000, 1000000, 1}, true}));
    // A file padded to the cap is read; one byte more is not the game's file.
    const std::string good = nb::windowStateText(s);
    const std::string padded = good + std::string(nb::kWindowFileCap - good.size(), '\n');
    EXPECT_EQ(nb::parseWindowState(padded), s);
    EXPECT_FALSE(nb::parseWindowState(padded + "\n"));
}

// What is at window.ini's place on disk: only a regular file of at most the cap is read, and
// nothing makes the read wait (a FIFO with no writer would block an open for reading forever).
TEST(WindowGeometry, StateFileIsReadOnlyFromAPlainFileAndNeverWaits) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string base = dir.path().toStdString();
    const auto write = [](const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    };
    const WindowState good{{10, 60, 300, 533}, false};
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        bool givesState;
        const char* problem;  // part of the reason, or "" for none
    };
    const Case cases[] = {
        {"a plain file", [&](const std::string& p) { write(p, nb::windowStateText(good)); }, true, ""},
        {"no file", [](const std::string&) {}, false, ""},
        {"a link to a plain file",
         [&](const std::string& p) {
             write(p + ".real", nb::windowStateText(good));
             ASSERT_EQ(::symlink((p + ".real").c_str(), p.c_str()), 0);
         },
         true, ""},
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, false,
         "not a regular file"},
        {"a link to /dev/zero",
         [](const std::string& p) { ASSERT_EQ(::symlink("/dev/zero", p.c_str()), 0); }, false,
         "not a regular file"},
        {"a link to /dev/urandom",
         [](const std::string& p) { ASSERT_EQ(::symlink("/dev/urandom", p.c_str()), 0); }, false,
         "not a regular file"},
        {"a folder", [](const std::string& p) { ASSERT_EQ(::mkdir(p.c_str(), 0700), 0); }, false,
         "not a regular file"},
        {"a dangling link", [](const std::string& p) { ASSERT_EQ(::symlink("nowhere", p.c_str()), 0); },
         false, ""},
        {"a huge file",
         [&](const std::string& p) {
             write(p, nb::windowStateText(good) + std::string(8 << 20, '\n'));
         },
         false, "larger than"},
        {"garbage", [&](const std::string& p) { write(p, "\x01garbage\xff\n"); }, false,
         "not a window state"},
        {"INT_MIN", [&](const std::string& p) {
             write(p, "x=-2147483648\ny=0\nwidth=300\nheight=533\nfullscreen=0\n");
         }, false, "not a window state"},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string path = base + "/case" + std::to_string(n++) + "/window.ini";
        ASSERT_EQ(::mkdir(path.substr(0, path.rfind('/')).c_str(), 0700), 0);
        c.make(path);
        auto reading = std::async(std::launch::async, [&] { return nb::readWindowFile(path); });
        if (reading.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
            // Give the stuck open its writer, so the test ends and says why.
            const int fd = ::open(path.c_str(), O_WRONLY);
            if (fd >= 0) ::close(fd);
            reading.wait();
            ADD_FAILURE() << c.name << ": the read waited";
            continue;
        }
        const nb::WindowFileRead r = reading.get();
        EXPECT_EQ(r.state.has_value(), c.givesState) << c.name;
        EXPECT_EQ(r.notAPlainFile, std::string(c.problem) == "not a regular file") << c.name;
        if (c.givesState) {
            EXPECT_EQ(r.state, good) << c.name;
        }
        if (*c.problem) {
            EXPECT_NE(r.problem.find(c.problem), std::string::npos) << c.name << ": " << r.problem;
        } else {
            EXPECT_EQ(r.problem, "") << c.name;
        }
    }
}

}  // namespace
