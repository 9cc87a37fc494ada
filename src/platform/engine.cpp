#include "platform/engine.h"

#include <QFile>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTimer>
#include <exception>
#include <map>

#include "platform/node_internal.h"
#include "platform/screen_model.h"
#include "platform/services.h"
#include "state/record_failure.h"

namespace nb {

namespace {
std::map<std::string, SceneSetup>& registry() {
    static std::map<std::string, SceneSetup> r;
    return r;
}

QString qs(const std::string& s) { return QString::fromStdString(s); }

// Listeners of a drop-down list; a child of the list so it dies with it.
class SelectionListeners : public QObject {
    Q_OBJECT
public:
    explicit SelectionListeners(QObject* parent) : QObject(parent) {
        setObjectName("_nbSelectionListeners");
    }
    std::vector<std::function<void(int)>> listeners;
public slots:
    void onUser(int index) {
        Engine::instance().guard("selection", [&] { notifySelection(parent(), index); });
    }
};

SelectionListeners* listenersOf(QObject* dropdown, bool create) {
    for (QObject* c : dropdown->children())
        if (auto* l = qobject_cast<SelectionListeners*>(c)) return l;
    if (!create) return nullptr;
    auto* l = new SelectionListeners(dropdown);
    QObject::connect(dropdown, SIGNAL(userSelected(int)), l, SLOT(onUser(int)));
    return l;
}

void checkImages(QObject* o, const std::string& scene) {
    const int idx = o->metaObject()->indexOfProperty("image");
    if (idx >= 0) {
        const std::string img = o->property("image").toString().toStdString();
        if (!img.empty() && !imageResourceExists(img))
            log::write("ERROR: missing image resource \"" + img + "\" in scene " + scene);
    }
    for (QObject* c : o->children()) checkImages(c, scene);
    if (auto* it = qobject_cast<QQuickItem*>(o))
        for (QQuickItem* c : it->childItems())
            if (c->parent() != o) checkImages(c, scene);
}

QQmlComponent* findTemplate(QObject* root, const QString& name) {
    // A template is a root property of type Component: property Component tile: Component {...}
    const QVariant v = root->property(name.toUtf8().constData());
    return v.isValid() ? qvariant_cast<QQmlComponent*>(v) : nullptr;
}
}  // namespace

QUrl layoutUrl(const std::string& scene) {
    const QString path = "/qt/qml/NBack/" + qs(scene) + ".qml";
    if (!QFile::exists(":" + path)) return {};
    return QUrl("qrc:" + path);
}

bool imageResourceExists(const std::string& name) {
    return QFile::exists(":/images/" + qs(name) + ".svg");
}
QString imageUrl(const std::string& name) { return "qrc:/images/" + qs(name) + ".svg"; }

void notifySelection(QObject* dropdown, int index) {
    SelectionListeners* l = listenersOf(dropdown, false);
    if (!l) return;
    auto copy = l->listeners;
    for (auto& f : copy) f(index);
}

void addSelectionListener(QObject* dropdown, std::function<void(int)> listener) {
    listenersOf(dropdown, true)->listeners.push_back(std::move(listener));
}

struct Engine::Impl {
    std::unique_ptr<ScreenModel> screen;
    std::vector<QPointer<ComponentHolder>> holders;
    std::vector<QPointer<QObject>> destroyed;
    std::map<std::string, QQmlComponent*> commonTemplates;
    QPointer<QQuickItem> root;
};

Scene& Component::scene() const {
    Scene* s = Engine::instance().currentScene();
    if (!s) throw std::logic_error("no scene is loaded");
    return *s;
}

Node Component::find(const std::string& name) const { return scene().find(name); }

Node Scene::find(const std::string& name) const {
    Node n = root_.find(name);
    // A name the layout lacks would silently turn a control or a label into a no-op.
    if (!n) log::write(std::string(kLayoutError) + "no object \"" + name + "\" in scene " + name_);
    return n;
}

Node Scene::findIfPresent(const std::string& name) const { return root_.find(name); }

void Scene::handle(const std::string& name, Handler h) { handlers_[name] = std::move(h); }

void Scene::onInstantiate(const std::string& templateName, std::function<void(Node)> hook) {
    templateHooks_[templateName].push_back(std::move(hook));
}

Node Scene::instantiate(const std::string& templateName, Node parent) {
    auto* parentItem = qobject_cast<QQuickItem*>(parent.object());
    QObject* rootObj = root_.object();
    if (!parentItem || !rootObj) return Node();
    Engine& e = Engine::instance();
    QQmlComponent* comp = findTemplate(rootObj, qs(templateName));
    if (!comp) {
        auto& cache = e.impl_->commonTemplates;
        auto it = cache.find(templateName);
        if (it == cache.end()) {
            auto* c = new QQmlComponent(e.qml(), QUrl("qrc:/qt/qml/NBack/" + qs(templateName) + ".qml"),
                                        e.qml());
            it = cache.emplace(templateName, c).first;
        }
        comp = it->second;
    }
    if (!comp->isReady())
        throw std::runtime_error("template " + templateName + " cannot be made: " +
                                 comp->errorString().toStdString());
    QQmlContext* ctx = qmlContext(rootObj);
    QObject* obj = comp->beginCreate(ctx ? ctx : e.qml()->rootContext());
    if (!obj) throw std::runtime_error("template " + templateName + " made nothing");
    QQmlEngine::setObjectOwnership(obj, QQmlEngine::CppOwnership);
    obj->setParent(parentItem);
    if (auto* it = qobject_cast<QQuickItem*>(obj)) it->setParentItem(parentItem);
    comp->completeCreate();
    Node n(obj);
    auto hooks = templateHooks_.find(templateName);
    if (hooks != templateHooks_.end())
        for (auto& h : hooks->second) h(n);
    return n;
}

bool SceneRegistry::add(const std::string& name, SceneSetup setup) {
    registry()[name] = std::move(setup);
    return true;
}

const SceneSetup* SceneRegistry::find(const std::string& name) {
    auto it = registry().find(name);
    return it == registry().end() ? nullptr : &it->second;
}

namespace {
struct ReadAheads {
    std::map<std::string, std::function<std::any()>> readers;
    std::map<std::string, std::any> kept;
};
ReadAheads& readAheads() {
    static ReadAheads r;
    return r;
}
}  // namespace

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

bool SceneRegistry::has(const std::string& name) {
    return registry().count(name) != 0 || ScreenRegistry::find(name) != nullptr;
}

std::vector<std::string> SceneRegistry::names() {
    std::vector<std::string> out;
    for (auto& [k, v] : registry()) out.push_back(k);
    for (const std::string& k : ScreenRegistry::names())
        if (!registry().count(k)) out.push_back(k);
    return out;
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
    for (auto& h : impl_->holders)
        if (h) delete h.data();
    impl_->holders.clear();
    if (impl_->root) delete impl_->root.data();
    impl_->screen.reset();
    for (auto& [k, c] : impl_->commonTemplates) delete c;
    impl_->commonTemplates.clear();
    scene_.reset();
    pending_.clear();
    loadedHooks_.clear();
    everyStartHooks_.clear();
    impl_->destroyed.clear();
    ReadAhead::drop();  // read for this window's first scene
    qml_ = nullptr;
    host_ = nullptr;
    timeScale_ = 1.0f;
    inOperation_ = false;
}

void Engine::loadScene(const std::string& name) {
    pending_ = name;
    if (!inOperation_) switchNow();
}

void Engine::onSceneLoaded(std::function<void(Scene&)> hook) {
    loadedHooks_.push_back(std::move(hook));
}

void Engine::onEverySceneStart(std::function<void(Scene&)> hook) {
    everyStartHooks_.push_back(std::move(hook));
}

bool Engine::guard(const std::string& what, const std::function<void()>& fn) {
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

void Engine::registerComponent(Component* c, Node n) {
    for (QObject* o : n.object()->children())
        if (auto* h = qobject_cast<ComponentHolder*>(o))
            if (h->component.get() == c) impl_->holders.emplace_back(h);
}

void Engine::markDestroyed(QObject* o) {
    o->setProperty("_nbDestroyed", true);
    o->setProperty("visible", false);
    impl_->destroyed.emplace_back(o);
    if (!inOperation_) flushDestroyed();
}

void Engine::flushDestroyed() {
    auto list = std::move(impl_->destroyed);
    impl_->destroyed.clear();
    for (auto& p : list) {
        if (!p) continue;
        // Components go at once; the item itself after the current event, since QML may
        // still be inside one of its signal handlers.
        for (QObject* c : p->findChildren<ComponentHolder*>()) delete c;
        if (auto* it = qobject_cast<QQuickItem*>(p.data())) it->setParentItem(nullptr);
        p->deleteLater();
    }
    std::erase_if(impl_->holders, [](const QPointer<ComponentHolder>& h) { return h.isNull(); });
}

void Engine::runPendingStarts() {
    for (size_t i = 0; i < impl_->holders.size(); ++i) {
        QPointer<ComponentHolder> h = impl_->holders[i];
        if (!h || !h->component || h->component->started_) continue;
        Component* c = h->component.get();
        c->started_ = true;
        guard("start", [&] { c->start(); });
    }
}

void Engine::frame(float dt) {
    if (!pending_.empty()) switchNow();
    if (!scene_) return;
    ++frames_;
    const float scaled = dt * timeScale_;
    inOperation_ = true;
    runPendingStarts();
    if (ScreenModel* model = impl_->screen.get()) guard("frame", [&] { model->frame(scaled); });
    auto snapshot = impl_->holders;
    for (auto& h : snapshot) {
        if (!h || !h->component || !h->component->started_) continue;
        if (!h->component->node_.valid()) continue;
        Component* c = h->component.get();
        guard("frame", [&] { c->update(scaled); });
    }
    FrameSteps::run(scaled);
    inOperation_ = false;
    flushDestroyed();
    if (!pending_.empty()) switchNow();
}

bool Engine::inputBlocked() const { return scene_ && inputBlockedQuery_ && inputBlockedQuery_(); }

void Engine::call(const std::string& handler, bool fromKey) {
    if (!scene_) return;
    if (fromKey && inputBlocked()) return;
    auto it = scene_->handlers_.find(handler);
    if (it == scene_->handlers_.end()) {
        log::write(std::string(kLayoutError) + "no handler \"" + handler + "\" in scene " + scene_->name());
        return;
    }
    Handler h = it->second;
    act(handler, h);
}

void Engine::act(const std::string& what, const std::function<void()>& action) {
    if (!scene_) return;
    guard(what, action);
    flushDestroyed();
    if (!pending_.empty()) {
        // The press may come from a control of the scene about to go: switch after the event.
        QTimer::singleShot(0, [this] {
            if (!pending_.empty() && !inOperation_) switchNow();
        });
    }
}

void Engine::switchNow() {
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
        if (model) comp.setInitialProperties(root, {{"screen", QVariant::fromValue(model.get())}});
        QQmlEngine::setObjectOwnership(root, QQmlEngine::CppOwnership);
        root->setParentItem(host_);
        root->setParent(host_);
        comp.completeCreate();
        if (root->objectName().isEmpty()) root->setObjectName(qs(name));

        // The old scene and its components go before the new components exist.
        for (auto& h : impl_->holders)
            if (h) delete h.data();
        impl_->holders.clear();
        impl_->destroyed.clear();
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
        scene_->root_ = Node(root);
        root->forceActiveFocus();

        checkImages(root, name);
        const bool outer = !inOperation_;
        inOperation_ = true;
        // What another program changed in the preferences is seen from this start on.
        guard("scene start " + name, [] {
            prefs::refresh();
            SceneStartSteps::run();
        });
        if (const SceneSetup* setup = SceneRegistry::find(name))
            guard("setup " + name, [&] { (*setup)(*scene_); });
        auto hooks = std::move(loadedHooks_);
        loadedHooks_.clear();
        for (auto& h : hooks) guard("after load " + name, [&] { h(*scene_); });
        if (ScreenModel* m = impl_->screen.get()) guard("start " + name, [m] { m->start(); });
        runPendingStarts();
        for (auto& h : everyStartHooks_) guard("after start " + name, [&] { h(*scene_); });
        ReadAhead::drop();  // for this start only
        if (outer) inOperation_ = false;
        flushDestroyed();
        if (onAfterSwitch) onAfterSwitch();
    }
}

}  // namespace nb

#include "engine.moc"
