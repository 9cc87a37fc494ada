/*
 * Runs the scenes: a requested name waits in pending_ until switchNow() builds its layout and
 * model, retires the old pair and runs the start steps. Frames, player actions and starts pass
 * through guard(), which turns exceptions into log lines and a record failure also into a notice.
 * inOperation_ is set while such work runs, so a scene is not replaced under its own code. The
 * registered steps live outside the engine and outlast a window, while detach() clears the hooks a
 * window added. attach() has to come before a scene can load.
 */
#include "platform/engine.h"

#include <QFile>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTimer>
#include <exception>

#include "platform/screen_model.h"
#include "platform/services.h"
#include "platform/record_failure.h"

namespace nb {

namespace {
QString qs(const std::string& s) { return QString::fromStdString(s); }

bool imageResourceExists(const std::string& name) {
    return QFile::exists(":/images/" + qs(name) + ".svg");
}

// A picture name no resource carries would draw nothing without a word.
void checkImages(QObject* o, const std::string& scene) {
    const int idx = o->metaObject()->indexOfProperty("image");
    if (idx >= 0) {
        const std::string img = o->property("image").toString().toStdString();
        if (!img.empty() && !imageResourceExists(img))
            log::write("ERROR: missing image resource \"" + img + "\" in scene " + scene);
    }
    // Object children and visual children are separate trees. Items whose parent is this object
    // were reached by the first loop, so the second skips them to avoid checking and logging them
    // twice.
    for (QObject* c : o->children()) checkImages(c, scene);
    if (auto* it = qobject_cast<QQuickItem*>(o))
        for (QQuickItem* c : it->childItems())
            if (c->parent() != o) checkImages(c, scene);
}
}  // namespace

QUrl layoutUrl(const std::string& scene) {
    const QString path = "/qt/qml/NBack/" + qs(scene) + ".qml";
    // QFile wants the ":" form of a resource path and the QML engine the "qrc:" form. The empty
    // URL makes switchNow() search the extra layout folders.
    if (!QFile::exists(":" + path)) return {};
    return QUrl("qrc:" + path);
}

struct Engine::Impl {
    std::unique_ptr<ScreenModel> screen;
    // Becomes null if the layout is destroyed elsewhere, for instance along with the host item
    // that is its parent, so detach() does not delete it twice.
    QPointer<QQuickItem> root;
};

namespace {
struct ReadAheads {
    std::map<std::string, std::function<std::any()>> readers;
    std::map<std::string, std::any> kept;
};
ReadAheads& readAheads() {
    // Made on first use, so registrations from static initialisers in other source files work in
    // whatever order those run. The step lists below are built the same way.
    static ReadAheads r;
    return r;
}
}  // namespace

// The return value only gives the registration macro something to initialise its constant with. A
// second reader for the same scene replaces the first.
bool ReadAhead::add(const std::string& scene, std::function<std::any()> read) {
    readAheads().readers[scene] = std::move(read);
    return true;
}

void ReadAhead::run(const std::string& scene) {
    auto it = readAheads().readers.find(scene);
    if (it == readAheads().readers.end()) return;
    try {
        readAheads().kept[scene] = it->second();
    } catch (...) {
        // Nothing kept: the start reads for itself and meets the failure in its own guard.
    }
}

std::any ReadAhead::take(const std::string& scene) {
    auto it = readAheads().kept.find(scene);
    if (it == readAheads().kept.end()) return {};
    // Moved out and erased, so a second take for the same scene gets an empty value.
    std::any kept = std::move(it->second);
    readAheads().kept.erase(it);
    return kept;
}

void ReadAhead::drop() { readAheads().kept.clear(); }

namespace {
std::vector<std::function<void()>>& sceneStartSteps() {
    static std::vector<std::function<void()>> steps;
    return steps;
}
}  // namespace

bool SceneStartSteps::add(std::function<void()> step) {
    sceneStartSteps().push_back(std::move(step));
    return true;
}

void SceneStartSteps::run() {
    // The steps share the caller's guard: one that throws ends the run, and those after it are
    // skipped for this start.
    for (auto& step : sceneStartSteps()) step();
}

namespace {
std::vector<std::function<void()>>& visitResets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
}  // namespace

bool SceneStartSteps::addReset(std::function<void()> reset) {
    visitResets().push_back(std::move(reset));
    return true;
}

void SceneStartSteps::runResets() {
    for (auto& reset : visitResets()) reset();
}

namespace {
std::vector<std::function<void(float)>>& frameSteps() {
    static std::vector<std::function<void(float)>> steps;
    return steps;
}
}  // namespace

bool FrameSteps::add(std::function<void(float)> step) {
    frameSteps().push_back(std::move(step));
    return true;
}

void FrameSteps::run(float dt) {
    // Each step has its own guard, so one that throws does not keep the others from running this
    // frame.
    for (auto& step : frameSteps()) Engine::instance().guard("frame", [&] { step(dt); });
}

ScreenModel* Engine::screen() const { return impl_->screen.get(); }

Engine& Engine::instance() {
    static Engine e;
    if (!e.impl_) e.impl_ = std::make_shared<Impl>();
    return e;
}

void Engine::attach(QQmlEngine* qml, QQuickItem* host) {
    qml_ = qml;
    host_ = host;
    failures_ = 0;  // counted per window, so one process can run several after another
}

void Engine::detach() {
    // The layout goes before the model because its bindings read the model. Both are deleted at
    // once here, not through the event loop as in a scene switch.
    if (impl_->root) delete impl_->root.data();
    impl_->screen.reset();
    scene_.reset();
    pending_.clear();
    loadedHooks_.clear();
    everyStartHooks_.clear();
    everyFrameHooks_.clear();
    ReadAhead::drop();  // read for this window's first scene
    qml_ = nullptr;
    host_ = nullptr;
    timeScale_ = 1.0f;
    inOperation_ = false;
}

void Engine::loadScene(const std::string& name) {
    // A later request replaces an earlier one still waiting. Inside an operation the name is only
    // noted, and the code that runs the operation switches afterwards.
    pending_ = name;
    if (!inOperation_) switchNow();
}

void Engine::onSceneLoaded(std::function<void(Scene&)> hook) {
    loadedHooks_.push_back(std::move(hook));
}

void Engine::onEverySceneStart(std::function<void(Scene&)> hook) {
    everyStartHooks_.push_back(std::move(hook));
}

void Engine::onEveryFrame(std::function<void(float)> hook) { everyFrameHooks_.push_back(std::move(hook)); }

bool Engine::guard(const std::string& what, const std::function<void()>& fn) {
    // Guards nest; only the outermost clears the flag, so an inner one ending does not open the
    // way for a scene switch halfway through.
    const bool outer = !inOperation_;
    inOperation_ = true;
    bool ok = true;
    try {
        fn();
    } catch (const RecordError& ex) {
        // The one place a record failure reaches the player; other errors are only logged.
        ok = false;
        ++failures_;
        log::write("operation failed (" + what + "): " + ex.what());
        // Guarded on its own, so an exception thrown while showing the notice is logged and does
        // not escape to the caller.
        guard("record notice", [&] { tell(ex); });
    } catch (const std::exception& ex) {
        ok = false;
        ++failures_;
        log::write("operation failed (" + what + "): " + ex.what());
    } catch (...) {
        ok = false;
        ++failures_;
        log::write("operation failed (" + what + "): unknown error");
    }
    // A preference the operation changed that could not be kept is told like a record.
    const std::string unkept = prefs::takeUnkept();
    // Asked after failed operations too, since a preference may have changed before the exception.
    // It alters neither the return value nor the failure count.
    if (!unkept.empty())
        guard("record notice", [&] {
            tell(RecordError(RecordFailure::PrefsUnkept, unkept,
                                           "a preference could not be kept in " + unkept));
        });
    if (outer) inOperation_ = false;
    return ok;
}

void Engine::tell(const RecordError& error) {
    if (failureNotice_) failureNotice_(error);
}

void Engine::frame(float dt) {
    if (!pending_.empty()) switchNow();
    if (!scene_) return;
    ++frames_;
    // At a time scale of 0.5, a frame of 0.016 s is handed on as 0.008 s. At 0 the steps still
    // run, with no time passing.
    const float scaled = dt * timeScale_;
    // Set around the whole frame, so the guards below are inner ones and a scene asked for by any
    // step waits until all have run.
    inOperation_ = true;
    if (ScreenModel* model = impl_->screen.get()) guard("frame", [&] { model->frame(scaled); });
    for (auto& hook : everyFrameHooks_) guard("frame", [&] { hook(scaled); });
    FrameSteps::run(scaled);
    inOperation_ = false;
    if (!pending_.empty()) switchNow();
}

bool Engine::inputBlocked() const { return scene_ && inputBlockedQuery_ && inputBlockedQuery_(); }

void Engine::act(const std::string& what, const std::function<void()>& action) {
    if (!scene_) return;
    guard(what, action);
    if (!pending_.empty()) {
        // The press may come from a control of the scene about to go: switch after the event.
        QTimer::singleShot(0, [this] {
            // Checked again because a frame may have made the switch meanwhile, or the timer may
            // fire inside an operation's own event loop; the name then stays for the next frame.
            if (!pending_.empty() && !inOperation_) switchNow();
        });
    }
}

void Engine::switchNow() {
    // A scene's start may ask for another scene, which the next round loads. The limit of eight
    // keeps scenes that send to each other from looping forever; a name left over waits for the
    // next frame.
    for (int round = 0; round < 8 && !pending_.empty(); ++round) {
        const std::string name = pending_;
        pending_.clear();
        if (!qml_ || !host_) {
            log::write("cannot load scene " + name + ": no window");
            return;
        }
        QUrl url = layoutUrl(name);
        if (url.isEmpty())
            for (const std::string& dir : layoutDirs_)
                if (QFile::exists(qs(dir) + "/" + qs(name) + ".qml"))
                    url = QUrl::fromLocalFile(qs(dir) + "/" + qs(name) + ".qml");
        QQmlComponent comp(qml_, url);
        // Nothing of the current scene has been touched yet, so a layout that cannot load leaves
        // it running.
        if (!comp.isReady()) {
            log::write("cannot load scene " + name + ": " + comp.errorString().toStdString());
            continue;
        }
        SceneStartSteps::runResets();
        std::unique_ptr<ScreenModel> model;
        if (const ScreenFactory* make = ScreenRegistry::find(name)) model = (*make)();
        QObject* obj = comp.beginCreate(qml_->rootContext());
        auto* root = qobject_cast<QQuickItem*>(obj);
        if (!root) {
            delete obj;
            log::write("cannot load scene " + name + ": its layout is not an Item");
            continue;
        }
        // Has to come between beginCreate() and completeCreate(), so that the layout's bindings
        // find the model when they are first evaluated.
        if (model) comp.setInitialProperties(root, {{"screen", QVariant::fromValue(model.get())}});
        // Keeps the QML garbage collector from deleting a layout that this code deletes itself.
        QQmlEngine::setObjectOwnership(root, QQmlEngine::CppOwnership);
        root->setParentItem(host_);
        root->setParent(host_);
        comp.completeCreate();
        if (root->objectName().isEmpty()) root->setObjectName(qs(name));

        // Hidden at once but deleted later, as one of its handlers may still be on the call stack.
        // Its deletion is queued before the model's, which keeps the layout from outliving the
        // model.
        if (impl_->root) {
            impl_->root->setVisible(false);
            impl_->root->setParentItem(nullptr);
            impl_->root->deleteLater();
        }
        // The old layout's bindings read its model until the layout is gone.
        if (impl_->screen) impl_->screen.release()->deleteLater();
        impl_->screen = std::move(model);
        impl_->root = root;
        scene_ = std::make_unique<Scene>();
        scene_->name_ = name;
        scene_->root_ = root;
        root->forceActiveFocus();

        checkImages(root, name);
        const bool outer = !inOperation_;
        // From here a loadScene() call only sets pending_, which the loop picks up once this start
        // is finished.
        inOperation_ = true;
        // What another program changed in the preferences is seen from this start on.
        guard("scene start " + name, [] {
            prefs::refresh();
            SceneStartSteps::run();
        });
        // Taken out of the member first, so a hook that registers another one adds it for the next
        // scene and does not change the list being walked.
        auto hooks = std::move(loadedHooks_);
        loadedHooks_.clear();
        for (auto& h : hooks) guard("after load " + name, [&] { h(*scene_); });
        if (ScreenModel* m = impl_->screen.get()) guard("start " + name, [m] { m->start(); });
        for (auto& h : everyStartHooks_) guard("after start " + name, [&] { h(*scene_); });
        ReadAhead::drop();  // for this start only
        if (outer) inOperation_ = false;
        if (onAfterSwitch) onAfterSwitch();
    }
}

}  // namespace nb
