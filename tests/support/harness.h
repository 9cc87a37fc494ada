#pragma once
// Scene test harness: the real app offscreen with real layouts, frames stepped by the test,
// taps as real mouse clicks on the window, a fixed clock and random source, and a fresh
// data folder per harness.

#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/app.h"
#include "platform/engine.h"
#include "platform/services.h"
#include "node.h"

namespace nbtest {

// Starts the log line of a lookup of an object name the layout lacks: a name missed in a
// layout or a test. The harness fails the running test on it.
inline constexpr const char* kLayoutError = "layout error: ";

class FakeClock : public nb::ClockSource {
public:
    nb::DateTime now() override { return t; }
    void set(int y, int m, int d, int hh = 10, int mm = 0, int ss = 0) {
        t = nb::DateTime{nb::Date{y, m, d}, hh, mm, ss};
    }
    void addDays(int n) { t.date = t.date.addDays(n); }
    nb::DateTime t{nb::Date{2026, 3, 15}, 10, 0, 0};
};

// Answers scripted values first (each must lie in the asked range), then seeded draws.
class FakeRandom : public nb::RandomSource {
public:
    int32_t range(int32_t lo, int32_t hi) override;
    void script(std::vector<int32_t> values) { queue.insert(queue.end(), values.begin(), values.end()); }
    std::deque<int32_t> queue;
    std::mt19937 gen{12345};
    struct Call { int32_t lo, hi, result; };
    std::vector<Call> calls;
};

// A layout error (a lookup of an object name the layout lacks) fails the running test,
// unless the test expects one; so does every flow error (a scene change the map of scene
// changes does not list once).
class FakeLog : public nb::LogSink {
public:
    void write(const std::string& line) override;
    bool layoutErrorsExpected = false;
    bool contains(const std::string& part) const;
    size_t count(const std::string& part) const;
    std::vector<std::string> lines;
};

struct HarnessOptions {
    std::string lang = "en";
    std::string dataDir = {};      // empty: a fresh temp folder, removed with the harness
    // The fresh folder gets the same name every time in this process, so pictures that show
    // its path can be compared with each other.
    bool sameDataDirName = false;
    std::string packagedDir = {};  // empty: the packaged files built into the app
    int width = 1080;
    int height = 1920;
    std::string firstScene = {};  // as the program names its first scene: it is read ahead
};

class Harness {
public:
    explicit Harness(HarnessOptions o = {});
    ~Harness();

    nb::Engine& engine() { return nb::Engine::instance(); }
    std::string scene() const { return nb::Engine::instance().currentSceneName(); }

    void load(const std::string& scene);  // a direct switch, as from outside
    void step(float dt, int frames = 1);  // frames of dt seconds, events processed after each
    void run(float seconds, float dt = 1.0f / 60.0f);
    void events();                         // process pending Qt events

    nb::Node find(const std::string& name) const;  // a name the scene lacks fails the test
    bool present(const std::string& name) const;   // for objects that come and go
    std::string text(const std::string& name) const { return find(name).text(); }
    bool shown(const std::string& name) const { return find(name).visibleOnScreen(); }

    // A real left click at the object's centre; false (and nothing sent) when it is absent or
    // not visible. The click goes through Qt's input path, so overlays really block it.
    bool tap(const std::string& name);
    bool tapAt(float canvasX, float canvasY);  // canvas coordinates, origin top-left

    // Every control a player could press now: shown, enabled buttons and objects bound to a handler.
    std::vector<nb::Node> tappables() const;

    bool screenshot(const std::string& path);

    FakeClock& clock() { return *clock_; }
    FakeRandom& random() { return *random_; }
    FakeLog& log() { return *log_; }
    const std::string& dataDir() const { return dataDir_; }
    nb::App& app() { return *app_; }

private:
    std::shared_ptr<FakeClock> clock_;
    std::shared_ptr<FakeRandom> random_;
    std::shared_ptr<FakeLog> log_;
    std::string dataDir_;
    bool ownDir_ = false;
    std::unique_ptr<nb::App> app_;
};

// Waits, processing events, until done() holds: for what runs on Qt's own clock (a popup's
// animation), for as long as a loaded machine needs (a minute at most). True when it holds.
bool waitFor(const std::function<bool()>& done);

// A prefs file reader for tests that check what reached the disk.
std::string readFile(const std::string& path);

// An app of a test's own, beside the harness's: this data folder, English, muted, drawn by
// the software renderer.
nb::AppOptions ownAppOptions(const std::string& dataDir);

}  // namespace nbtest
