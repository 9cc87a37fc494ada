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
    friend bool operator==(const WindowState&, const WindowState&) = default;
};

// A quarter of the canvas: the smallest window whose texts can still be read.
constexpr int kMinWindowWidth = 270;
constexpr int kMinWindowHeight = 480;
// The window manager's title bar lies above the window's area and must fit on screen too.
constexpr int kTitleBarAllowance = 40;

// The largest 9:16 window that fits in a screen's available area, centred in it.
WindowRect firstWindow(const WindowRect& available);

// A remembered window placed on the screens' available areas (the primary screen first):
// kept where it was while its top edge lies on a screen, else centred on the primary screen;
// never larger than the screen it is on.
WindowRect placeWindow(const WindowRect& remembered, const std::vector<WindowRect>& screens);

// The state file: "key=value" lines, each of x, y, width, height and fullscreen exactly once.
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
