#pragma once
// Where the window goes: the first window's size from the screen, and a remembered window
// put back on the screens there are now. Plain rectangles in the desktop's logical pixels, so
// the rules are tested without a display.

#include <optional>
#include <string>
#include <vector>

namespace nb {

struct WindowRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool contains(int px, int py) const {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
    friend bool operator==(const WindowRect&, const WindowRect&) = default;
};

struct WindowState {
    WindowRect normal;  // the window's area (frame excluded) when not in full screen
    bool fullScreen = false;
    // false: only the size is known (a platform that tells no window its place, as Wayland):
    // normal.x and normal.y are 0 and mean nothing, and the file holds no x and y.
    bool placed = true;
    friend bool operator==(const WindowState&, const WindowState&) = default;
};

// A quarter of the canvas: the smallest window whose texts can still be read.
constexpr int kMinWindowWidth = 270;
constexpr int kMinWindowHeight = 480;
// The window manager's title bar lies above the window's area and must fit on screen too.
constexpr int kTitleBarAllowance = 40;

// Where the platform gives no work area (its available area is the whole screen), a top
// panel may still lie over the screen: the first window then leaves this much of the
// screen's height free, the title bar's room included.
constexpr int kNoWorkAreaAllowance = 80;

// The largest 9:16 window that fits in a screen's available area, centred in it.
WindowRect firstWindow(const WindowRect& available);
// The same on a screen whose whole area is `screen`: where `available` is all of it (no work
// area known), the window is at most the screen's height less kNoWorkAreaAllowance.
WindowRect firstWindow(const WindowRect& available, const WindowRect& screen);

// A remembered size without a place (the platform places the window): the remembered size,
// or the first window's (firstWindow(available, screen)) when it does not fit the screen.
// x and y are 0.
WindowRect sizeWindow(int width, int height, const WindowRect& available, const WindowRect& screen);

// Whether a plain (not maximised, not full-screen) window's size is one to come back to, on
// a platform that tells no window its place. There a tiling compositor's tile is told to the
// program as the window's size, with no state that Qt shows: a window as tall as a screen
// less a panel (taller than any first window) or as wide as the screen less its gaps is taken
// for a tile, not for a size the player chose. `screen` is the screen's whole area.
bool sizeToKeep(const WindowRect& window, const WindowRect& screen);
// A window this close to the screen's width is taken for a tile spanning it.
constexpr int kTileWidthMargin = 40;

// A remembered window placed on the screens' available areas (the primary screen first):
// kept where it was while its top edge lies on a screen, else centred on the primary screen;
// never larger than the screen it is on.
WindowRect placeWindow(const WindowRect& remembered, const std::vector<WindowRect>& screens);

// The state file: "key=value" lines, each of width, height and fullscreen exactly once, and
// x and y both once (a placed window) or neither (a size only).
// Anything else (a number out of range, a longer text than kWindowFileCap) gives no state:
// the default window.
std::optional<WindowState> parseWindowState(const std::string& text);
std::string windowStateText(const WindowState& state);

// The file this program writes is under 100 bytes.
constexpr size_t kWindowFileCap = 4096;

// The state file as read from disk: only a regular file, at most kWindowFileCap bytes, never
// waiting (a FIFO or device in its place is refused unopened). `problem` says in a few words
// why a file that is there gave no state; both are empty when there is no file.
struct WindowFileRead {
    std::optional<WindowState> state;
    std::string problem;
    bool notAPlainFile = false;  // a FIFO, device, socket or folder: not ours to replace
};
WindowFileRead readWindowFile(const std::string& path);

}  // namespace nb
