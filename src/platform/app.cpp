/*
 * Sets up the application around one QQuickView and drives the engine from its frames. The
 * constructor fills in the services left unset, installs them, loads the root layout and attaches
 * the engine to the item named sceneHost; start() then loads the first scene. QML reaches the
 * engine through the bridge, by handler name.
 */
#include "platform/app.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <QQuickStyle>
#include <QTimer>

#include "platform/engine.h"
#include "platform/scene_bridge.h"
#include "platform/sound_item.h"

namespace nb {

void SceneBridge::call(const QString& handler) { Engine::instance().call(handler.toStdString()); }
void SceneBridge::key(const QString& handler) {
    Engine::instance().call(handler.toStdString(), true);
}
void SceneBridge::toggleFullScreen() { emit fullScreenRequested(); }

struct App::Impl {
    std::unique_ptr<QQuickView> view;
    SceneBridge* bridge = nullptr;
    QElapsedTimer clock;
    bool loop = true;
};

App::App(const AppOptions& o, Services s) : d_(std::make_unique<Impl>()) {
    // The first non-empty source wins: the caller's services, the options, the environment
    // variable, then the default directory.
    if (s.dataDir.empty()) s.dataDir = o.dataDir;
    if (s.dataDir.empty()) s.dataDir = qEnvironmentVariable("NBACK_DATA_DIR").toStdString();
    if (s.dataDir.empty()) s.dataDir = defaultDataDir();
    QDir().mkpath(QString::fromStdString(s.dataDir));
    if (s.packagedDir.empty()) s.packagedDir = o.packagedDir;
    if (s.packagedDir.empty()) s.packagedDir = "qrc:///data";
    if (!s.log) s.log = makeQtLog();
    // The data directory must be settled by now, because the default preferences file lives inside
    // it.
    if (!s.prefs) s.prefs = makeIniPrefs(files::join(s.dataDir, "prefs.ini"));
    if (!s.audio) s.audio = makeQtAudio();
    if (!s.clock) s.clock = makeSystemClock();
    if (!s.random) s.random = makeSystemRandom();
    // Any language option other than ja or en falls back to the system language; a value the
    // caller set in the services is overwritten.
    if (o.lang == "ja") s.japanese = true;
    else if (o.lang == "en") s.japanese = false;
    else s.japanese = systemLanguageIsJapanese();
    if (s.adUnitId.empty()) s.adUnitId = qEnvironmentVariable("NBACK_AD_UNIT_ID").toStdString();
    // Copied out because s is moved from on the next line and the bridge needs the value later.
    const bool japanese = s.japanese;
    Services::install(std::move(s));

    SoundItem::setMuted(o.mute);
    // Type registration and style hold for the whole process, so a second App skips them.
    static bool typesRegistered = false;
    if (!typesRegistered) {
        qmlRegisterType<SoundItem>("NBack", 1, 0, "NSound");
        QQuickStyle::setStyle("Material");
        typesRegistered = true;
    }
    // Qt takes the graphics API only before the first window is created, so this precedes the
    // view.
    if (o.softwareRendering) QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);

    d_->loop = o.frameLoop;
    d_->view = std::make_unique<QQuickView>();
    d_->view->setTitle("N-Back");
    d_->view->setColor(Qt::black);
    d_->view->setResizeMode(QQuickView::SizeRootObjectToView);
    d_->bridge = new SceneBridge(japanese, d_->view.get());
    QObject::connect(d_->bridge, &SceneBridge::fullScreenRequested, d_->view.get(), [this] {
        setFullScreen(d_->view->windowState() != Qt::WindowFullScreen);
    });
    // Set before setSource() so that bindings in Root.qml find the name when they are first
    // evaluated.
    d_->view->rootContext()->setContextProperty("scene", d_->bridge);
    d_->view->setSource(QUrl("qrc:/scenes/common/Root.qml"));
    d_->view->resize(o.width, o.height);
    d_->view->setMinimumSize(QSize(270, 480));
    // The root object is null when Root.qml fails to load, which ends in the same fatal message as
    // a missing host.
    QQuickItem* host = d_->view->rootObject()
                           ? d_->view->rootObject()->findChild<QQuickItem*>("sceneHost")
                           : nullptr;
    if (!host) qFatal("the root layout has no sceneHost");
    Engine::instance().attach(d_->view->engine(), host);

    if (d_->loop) {
        // The signal comes on the GUI thread before the scene graph is synchronised, so the
        // engine's changes show in the frame being prepared.
        QObject::connect(d_->view.get(), &QQuickWindow::afterAnimating, d_->view.get(), [this] {
            const qint64 ns = d_->clock.nsecsElapsed();
            d_->clock.restart();
            // Nanoseconds become seconds: 16,000,000 gives a step of 0.016.
            Engine::instance().frame(static_cast<float>(ns / 1e9));
            // The window draws on request, so each frame asks for the next to keep the loop
            // running.
            d_->view->update();
        });
    }
}

App::~App() {
    // The engine was given the view's QML engine and host item, so it lets go of them before the
    // view is destroyed.
    Engine::instance().detach();
    d_->view.reset();
}

QQuickView* App::window() const { return d_->view.get(); }

void App::show() { d_->view->show(); }

void App::start(const std::string& scene) {
    d_->clock.start();
    Engine::instance().loadScene(scene);
    if (d_->loop) d_->view->update();
}

void App::setFullScreen(bool on) {
    if (on) d_->view->showFullScreen();
    else d_->view->showNormal();
}

}  // namespace nb
