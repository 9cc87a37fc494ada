#pragma once
// The app around the engine: the services, the window with the 1080 x 1920 canvas scaled
// into it, the QML engine and the frame loop. main.cpp and the test harness both build one.

#include <memory>
#include <string>

#include "platform/services.h"

class QQuickView;

namespace nb {

struct AppOptions {
    std::string dataDir;      // empty: NBACK_DATA_DIR, else the user's data folder
    std::string packagedDir;  // empty: the packaged files inside the app
    std::string lang;         // "ja", "en" (any of languages()), or empty for the system language
    bool softwareRendering = false;
    bool mute = false;
    bool frameLoop = true;    // false: the caller drives Engine::frame itself
    // true: the first window fits the screen, and size, place and full screen come back at
    // the next start (window.ini in the data folder); false: width x height, nothing kept.
    bool rememberWindow = false;
    int width = 540;
    int height = 960;
    // The scene start() will show first, if known: its layout begins to load with the
    // window's, while the rest of the app is set up.
    std::string firstScene;
    // The preferences the first screen renews wait for its first frame, or this long for a
    // window never drawn.
    int firstWritesFallbackMs = 1000;
};

// The services as the app sets them up from its options (the members of `given` that are set
// are kept). Makes no folder and no file, so a command without a window can use it too.
Services appServices(const AppOptions& options, Services given = {});

class App {
public:
    // Members of `given` that are set are used as they are (tests pass fakes).
    explicit App(const AppOptions& options, Services given = {});
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    QQuickView* window() const;
    void show();  // as remembered: in full screen when the window was left so
    void start(const std::string& scene = "TitleScene");
    void setFullScreen(bool on);

private:
    void placeFirstWindow(const std::string& stateFile);
    void saveWindowState();
    struct Impl;
    std::unique_ptr<Impl> d_;
};

constexpr float kCanvasWidth = 1080.0f;
constexpr float kCanvasHeight = 1920.0f;

}  // namespace nb
