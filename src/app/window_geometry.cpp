#include "app/window_geometry.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace nb {

namespace {
// Larger than any desktop: a value past it is a damaged file, not a window.
constexpr int kFarAway = 1'000'000;

WindowRect centredIn(const WindowRect& area, int width, int height) {
    const int top = area.y + kTitleBarAllowance;
    const int room = area.height - kTitleBarAllowance;
    return {area.x + std::max(0, area.width - width) / 2, top + std::max(0, room - height) / 2,
            width, height};
}

std::optional<int> number(const std::string& text) {
    int v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || p != end || text.empty()) return std::nullopt;
    return v;
}
}  // namespace

WindowRect firstWindow(const WindowRect& available) {
    int height = available.height - kTitleBarAllowance;
    int width = (height * 9 + 8) / 16;
    if (width > available.width) {
        width = available.width;
        height = (width * 16 + 4) / 9;
    }
    width = std::max(width, kMinWindowWidth);
    height = std::max(height, kMinWindowHeight);
    return centredIn(available, width, height);
}

WindowRect firstWindow(const WindowRect& available, const WindowRect& screen) {
    if (!(available == screen)) return firstWindow(available);
    // The title bar's allowance is kept by firstWindow; the panel's comes on top of it.
    constexpr int panel = kNoWorkAreaAllowance - kTitleBarAllowance;
    WindowRect below = available;
    below.y += panel;
    below.height -= panel;
    return firstWindow(below);
}

WindowRect sizeWindow(int width, int height, const WindowRect& available, const WindowRect& screen) {
    WindowRect w{0, 0, std::max(width, kMinWindowWidth), std::max(height, kMinWindowHeight)};
    if (w.width > available.width || w.height > available.height - kTitleBarAllowance) {
        const WindowRect fit = firstWindow(available, screen);
        w.width = fit.width;
        w.height = fit.height;
    }
    return w;
}

bool sizeToKeep(const WindowRect& window, const WindowRect& screen) {
    return window.height <= screen.height - kNoWorkAreaAllowance &&
           window.width <= screen.width - kTileWidthMargin;
}

WindowRect placeWindow(const WindowRect& remembered, const std::vector<WindowRect>& screens) {
    if (screens.empty()) return remembered;
    WindowRect w = remembered;
    w.width = std::max(w.width, kMinWindowWidth);
    w.height = std::max(w.height, kMinWindowHeight);
    // The top edge carries the title bar: while it is on a screen the player can grab it.
    const auto on = std::find_if(screens.begin(), screens.end(), [&](const WindowRect& s) {
        return s.contains(w.x + w.width / 2, w.y);
    });
    const WindowRect& screen = on != screens.end() ? *on : screens.front();
    if (w.width > screen.width || w.height > screen.height - kTitleBarAllowance) {
        const WindowRect fit = firstWindow(screen);
        w.width = fit.width;
        w.height = fit.height;
    }
    if (on == screens.end()) return centredIn(screen, w.width, w.height);
    w.x = std::clamp(w.x, screen.x, std::max(screen.x, screen.x + screen.width - w.width));
    w.y = std::clamp(w.y, screen.y + kTitleBarAllowance,
                     std::max(screen.y + kTitleBarAllowance, screen.y + screen.height - w.height));
    return w;
}

std::optional<WindowState> parseWindowState(const std::string& text) {
    if (text.size() > kWindowFileCap) return std::nullopt;
    std::map<std::string, int> values;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        const auto eq = line.find('=');
        if (eq == std::string::npos) return std::nullopt;
        const auto v = number(line.substr(eq + 1));
        if (!v) return std::nullopt;
        // A key given twice is not a file this program wrote.
        if (!values.emplace(line.substr(0, eq), *v).second) return std::nullopt;
    }
    for (const char* key : {"width", "height", "fullscreen"})
        if (!values.count(key)) return std::nullopt;
    // A place is both numbers or none: one alone is not a file this program wrote.
    if (values.count("x") != values.count("y")) return std::nullopt;
    WindowState s;
    s.placed = values.count("x") == 1;
    s.normal = {values["x"], values["y"], values["width"], values["height"]};
    const int full = values["fullscreen"];
    if (full != 0 && full != 1) return std::nullopt;
    s.fullScreen = full == 1;
    // Compared as ranges, never through std::abs: -2147483648 has no positive int.
    const auto near = [](int v) { return v >= -kFarAway && v <= kFarAway; };
    if (s.normal.width <= 0 || s.normal.height <= 0 || s.normal.width > kFarAway ||
        s.normal.height > kFarAway || !near(s.normal.x) || !near(s.normal.y))
        return std::nullopt;
    return s;
}

std::string windowStateText(const WindowState& s) {
    const std::string place =
        s.placed ? "x=" + std::to_string(s.normal.x) + "\ny=" + std::to_string(s.normal.y) + "\n" : "";
    return place + "width=" + std::to_string(s.normal.width) +
           "\nheight=" + std::to_string(s.normal.height) +
           "\nfullscreen=" + std::to_string(s.fullScreen ? 1 : 0) + "\n";
}

WindowFileRead readWindowFile(const std::string& path) {
    WindowFileRead r;
    // Never opened unless it is a regular file: a FIFO would wait for a writer forever and a
    // device has no end. The type is checked again on what was opened, so a swap in between
    // cannot slip a device in.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno != ENOENT && errno != ENOTDIR) r.problem = std::string("cannot be read: ") + std::strerror(errno);
        return r;
    }
    if (!S_ISREG(st.st_mode)) {
        r.problem = "is not a regular file";
        r.notAPlainFile = true;
        return r;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        r.problem = std::string("cannot be read: ") + std::strerror(errno);
        return r;
    }
    std::string text;
    bool failed = ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode);
    if (failed) {
        r.problem = "is not a regular file";
        r.notAPlainFile = true;
    }
    char chunk[1024];
    while (!failed && text.size() <= kWindowFileCap) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            failed = true;
            r.problem = std::string("cannot be read: ") + std::strerror(errno);
        }
        if (n <= 0) break;
        text.append(chunk, static_cast<size_t>(n));
    }
    ::close(fd);
    if (failed) return r;
    if (text.size() > kWindowFileCap) {
        r.problem = "is larger than " + std::to_string(kWindowFileCap) + " bytes";
        return r;
    }
    r.state = parseWindowState(text);
    if (!r.state) r.problem = "is not a window state this program wrote";
    return r;
}

}  // namespace nb
