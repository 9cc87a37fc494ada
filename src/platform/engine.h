#pragma once
// The engine: one scene at a time, its layout loaded by name from the game's QML module and
// handed the screen's model (ScreenModel); a continuous frame loop with a global time scale;
// and an operation boundary around every scene start, frame step and player action, so a
// failed statement ends that operation and nothing else.

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QQuickItem;
class QQmlEngine;
class QUrl;

namespace nb {

class Scene;
class ScreenModel;
class RecordError;

// The game's QML module: its files live under kModuleRoot/NBack/, at their paths in the source.
inline constexpr const char* kModuleRoot = "qrc:/qt/qml";
inline constexpr const char* kRootLayout = "qrc:/qt/qml/NBack/Root.qml";
// The layout of a scene: <Name>.qml of the module; empty when the module has no such file.
QUrl layoutUrl(const std::string& scene);

// The scene shown: its name and the root item of its layout. Its model is Engine::screen().
class Scene {
public:
    const std::string& name() const { return name_; }
    QQuickItem* rootItem() const { return root_; }

private:
    friend class Engine;
    std::string name_;
    QQuickItem* root_ = nullptr;
};

// Work of a scene's start that needs no layout, which the app does ahead for its first scene
// while the window's layout loads on Qt's loader thread. What it keeps is for the next start
// only: the engine drops it once the next scene has started, taken or not.
class ReadAhead {
public:
    static bool add(const std::string& scene, std::function<std::any()> read);
    static void run(const std::string& scene);  // keeps what the scene's reader returns
    static std::any take(const std::string& scene);  // empty when nothing was read ahead
    static void drop();
};

// Steps every scene's start runs first, before the scene's setup (the records' repair of a
// step a program ended in the middle of).
class SceneStartSteps {
public:
    static bool add(std::function<void()> step);
    static void run();
    // Runs before the next scene's layout is made: what lasts one visit starts afresh.
    static bool addReset(std::function<void()> reset);
    static void runResets();
};

// Steps every frame runs after the screen's own (the fade), with the scaled frame time.
class FrameSteps {
public:
    static bool add(std::function<void(float)> step);
    static void run(float dt);
};

#define NB_CONCAT2(a, b) a##b
#define NB_CONCAT(a, b) NB_CONCAT2(a, b)
#define NB_REGISTER_READ_AHEAD(name, fn) \
    static const bool NB_CONCAT(nb_ahead_reg_, __LINE__) = ::nb::ReadAhead::add(name, fn)
#define NB_REGISTER_SCENE_START_STEP(fn) \
    static const bool NB_CONCAT(nb_start_reg_, __LINE__) = ::nb::SceneStartSteps::add(fn)
#define NB_REGISTER_VISIT_RESET(fn) \
    static const bool NB_CONCAT(nb_reset_reg_, __LINE__) = ::nb::SceneStartSteps::addReset(fn)
#define NB_REGISTER_FRAME_STEP(fn) \
    static const bool NB_CONCAT(nb_frame_reg_, __LINE__) = ::nb::FrameSteps::add(fn)

class Engine {
public:
    static Engine& instance();

    // Set up by the app: the QML engine and the item that holds the current scene.
    void attach(QQmlEngine* qml, QQuickItem* host);
    void detach();
    // Extra folders searched for <Name>.qml after the packaged layouts (tests).
    void addLayoutDir(const std::string& dir) { layoutDirs_.push_back(dir); }

    // Replaces the current scene between two operations (right away when none runs).
    void loadScene(const std::string& name);
    // Runs once after the next scene's layout and components exist, before their start().
    void onSceneLoaded(std::function<void(Scene&)> hook);
    // Runs after every scene's start until the window goes (the app's sound notice).
    void onEverySceneStart(std::function<void(Scene&)> hook);
    // Runs every frame after the screen's own step, until the window goes (benchmarks, tests).
    void onEveryFrame(std::function<void(float)> hook);

    Scene* currentScene() { return scene_.get(); }
    // The current screen's model; null for a scene without one.
    ScreenModel* screen() const;
    std::string currentSceneName() const { return scene_ ? scene_->name() : std::string(); }

    // One frame of dt real seconds; components see dt times the time scale.
    void frame(float dt);
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s; }
    uint64_t frameCount() const { return frames_; }

    // A model's action: one operation, then the scene change it asked for, after the event.
    void act(const std::string& what, const std::function<void()>& action);
    bool inputBlocked() const;  // the fade takes every tap
    // What says whether the fade takes every tap (the fade itself, a layer above this one).
    void setInputBlockedQuery(std::function<bool()> query) { inputBlockedQuery_ = std::move(query); }

    // Runs fn as one operation: an exception is logged and the app goes on; a RecordError is
    // also told to the player with the record notice of the current screen.
    bool guard(const std::string& what, const std::function<void()>& fn);
    // Tells the player of a record failure (the notice, a layer above this one, sets it).
    void tell(const RecordError& error);
    void setFailureNotice(std::function<void(const RecordError&)> notice) { failureNotice_ = std::move(notice); }
    uint64_t failedOperations() const { return failures_; }

    QQmlEngine* qml() const { return qml_; }
    std::function<void()> onAfterSwitch;  // the app's screenshot and test hooks

private:
    friend class Scene;
    void switchNow();

    QQmlEngine* qml_ = nullptr;
    QQuickItem* host_ = nullptr;
    std::unique_ptr<Scene> scene_;
    std::string pending_;
    std::vector<std::string> layoutDirs_;
    bool inOperation_ = false;
    std::vector<std::function<void(Scene&)>> loadedHooks_;
    std::vector<std::function<void(Scene&)>> everyStartHooks_;
    std::vector<std::function<void(float)>> everyFrameHooks_;
    std::function<bool()> inputBlockedQuery_;
    std::function<void(const RecordError&)> failureNotice_;
    float timeScale_ = 1.0f;
    uint64_t frames_ = 0;
    uint64_t failures_ = 0;
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace nb
