#include "app/app.h"

#include <QAbstractAnimation>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickGraphicsConfiguration>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <QScreen>
#include <QSurfaceFormat>
#include <QTimer>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/app_state.h"
#include "platform/engine.h"
#include "platform/fonts.h"
#include "app/frame_pacer.h"
#include "app/scene_bridge.h"
#include "platform/sound_item.h"
#include "platform/translations.h"
#include "app/window_geometry.h"
#include "state/scene_names.h"
#include "state/session.h"

namespace nb {

void SceneBridge::toggleFullScreen() { emit fullScreenRequested(); }
bool SceneBridge::inputBlocked() const { return Engine::instance().inputBlocked(); }
void SceneBridge::later(const QJSValue& fn) {
    QMetaObject::invokeMethod(
        this, [fn]() mutable { fn.call(); }, Qt::QueuedConnection);
}
SceneBridge* SceneBridge::create(QQmlEngine*, QJSEngine*) {
    QJSEngine::setObjectOwnership(current, QJSEngine::CppOwnership);
    return current;
}

namespace {

// Steps with Qt's own animation timing: once per frame on the render loop's vsync where the
// platform has it, else on Qt's steady ~60 Hz animation timer. It changes nothing on screen
// itself, so a step in which the game changes nothing draws nothing.
class FrameTicker : public QAbstractAnimation {
public:
    FrameTicker(std::function<void()> step, QObject* parent)
        : QAbstractAnimation(parent), step_(std::move(step)) {}
    int duration() const override { return -1; }

protected:
    void updateCurrentTime(int) override { step_(); }

private:
    std::function<void()> step_;
};

// OpenGL without a GPU device is a software rasterizer, which redraws every pixel of the
// window on every frame; Qt Quick's software renderer repaints only what changed, so an idle
// screen with one blinking line costs next to nothing. A backend the user chose stays.
bool openGlIsSoftware() {
    if (!qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") || !qEnvironmentVariableIsEmpty("QSG_RHI_BACKEND"))
        return false;
    if (qEnvironmentVariable("LIBGL_ALWAYS_SOFTWARE") == "1") return true;
    const bool renderNode = !QDir("/dev/dri").entryList({"renderD*"}, QDir::System).isEmpty();
    return !renderNode && !QFileInfo::exists("/dev/nvidia0");
}

// The game draws only 2D content, which looks the same without a depth or stencil buffer:
// opaque items are then drawn back to front instead of being sorted by depth, and a clip
// uses the scissor (every clip is an upright rectangle). A software rasterizer then clears
// and tests neither buffer at every pixel of every frame.
void drawWithoutDepthStencil(QQuickWindow* w) {
    QSurfaceFormat format = w->requestedFormat();
    format.setDepthBufferSize(0);
    format.setStencilBufferSize(0);
    w->setFormat(format);
    QQuickGraphicsConfiguration config = w->graphicsConfiguration();
    config.setDepthBufferFor2D(false);
    w->setGraphicsConfiguration(config);
}

// Wayland tells no client where its window lies, nor lets it choose: Qt reports 0,0 there
// and ignores a place asked for. Such a platform's window keeps only its size.
bool platformTellsPositions() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// The refresh rate of the window's screen; 0 where there is no screen (the pacer counts
// that as 60 Hz).
double refreshRateOf(const QWindow* w) {
    const QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->refreshRate() : 0;
}

// Before it draws its first picture, Qt Quick asks for the list of every image format, which
// loads every image plugin. A thread of its own loads them while the layouts load; the
// first App's end waits for it (never destroyed: a program that ends without one has nothing
// to wait for).
std::thread*& imagePluginLoader() {
    static std::thread* loader = nullptr;
    return loader;
}

}  // namespace

struct App::Impl : QObject {
    // Made before the window, so the layouts begin to load before it exists; it outlives it.
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickView> view;
    // Layouts begun on Qt's loader thread before they are needed; they go before the engine.
    std::vector<std::unique_ptr<QQmlComponent>> earlyLayouts;
    SceneBridge* bridge = nullptr;
    FrameTicker* ticker = nullptr;
    FramePacer pacer;  // monotonic: a change of the system clock moves no frame
    bool loop = true;
    std::string windowFile;  // empty: the window is not remembered
    WindowState window;
    bool windowSaved = false;
    bool windowFileForeign = false;  // window.ini is a FIFO, device or folder: left alone
    bool started = false;
    bool firstFramePlanned = false;
    std::unique_ptr<prefs::Batch> firstFrameWrites;  // held until the first frame is shown
    int firstWritesFallbackMs = 1000;

    void step() {
        if (const auto dt = pacer.tick(refreshRateOf(view.get())))
            Engine::instance().frame(static_cast<float>(*dt));
    }

    // Frames run while the window can be seen; a hidden or minimised one needs none, and a
    // play pauses as when the window loses focus.
    void followExposure() {
        if (!loop || !started || !view) return;
        const bool seen = view->isExposed() && view->visibility() != QWindow::Minimized &&
                          view->visibility() != QWindow::Hidden;
        if (seen && ticker->state() != QAbstractAnimation::Running) {
            ticker->start();
        } else if (!seen && ticker->state() == QAbstractAnimation::Running) {
            ticker->stop();
            notifyAppInactive();
        }
    }

    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == view.get() && e->type() == QEvent::Expose)
            QMetaObject::invokeMethod(this, [this] { followExposure(); }, Qt::QueuedConnection);
        return false;
    }
};

namespace {
// QQuickWindow::closing carries a private type, so the close event is watched instead.
class CloseWatcher : public QObject {
public:
    CloseWatcher(std::function<void()> onClose, QObject* parent)
        : QObject(parent), onClose_(std::move(onClose)) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Close) onClose_();
        return QObject::eventFilter(watched, e);
    }

private:
    std::function<void()> onClose_;
};

QRect toQRect(const WindowRect& r) { return QRect(r.x, r.y, r.width, r.height); }
WindowRect fromQRect(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }
}  // namespace

Services appServices(const AppOptions& o, Services s) {
    if (s.dataDir.empty()) s.dataDir = o.dataDir;
    // As bytes: a folder name need not be UTF-8, and Qt's file name codec does not keep
    // bytes that are not.
    if (s.dataDir.empty()) s.dataDir = qgetenv("NBACK_DATA_DIR").toStdString();
    if (s.dataDir.empty()) s.dataDir = defaultDataDir();
    if (s.packagedDir.empty()) s.packagedDir = o.packagedDir;
    if (s.packagedDir.empty()) s.packagedDir = "qrc:///data";
    if (!s.log) s.log = makeQtLog();
    if (!s.prefs) s.prefs = makeIniPrefs(files::join(s.dataDir, "prefs.ini"));
    if (!s.audio) s.audio = makeQtAudio();
    if (!s.clock) s.clock = makeSystemClock();
    if (!s.random) s.random = makeSystemRandom();
    s.japanese = (o.lang.empty() ? systemLanguage() : o.lang) == "ja";
    if (s.adUnitId.empty()) s.adUnitId = qEnvironmentVariable("NBACK_AD_UNIT_ID").toStdString();
    return s;
}

App::App(const AppOptions& o, Services given) : d_(std::make_unique<Impl>()) {
    Services s = appServices(o, std::move(given));
    std::error_code madeNot;
    std::filesystem::create_directories(s.dataDir, madeNot);  // a path is bytes, not text
    // Before any layout is read: a layout takes its texts when it is made. The tour's
    // "pseudo" (lengthened English) is a translation only the tour carries.
    useLanguage(o.lang.empty() ? systemLanguage() : o.lang);
    const std::string windowFile = files::join(s.dataDir, "window.ini");
    Services::install(std::move(s));

    SoundItem::setMuted(o.mute);
    static std::once_flag pluginsLoading;
    std::call_once(pluginsLoading, [] {
        imagePluginLoader() = new std::thread([] { QImageReader::supportedImageFormats(); });
    });
    // The window's layout begins to load on Qt's loader thread now: Qt Quick's own types take
    // it milliseconds, while this thread goes on with the set-up below. setSource then takes
    // what is ready and waits only for the rest. The window itself comes after the game's
    // typefaces: one made before would lay out every text again at its first frame.
    d_->engine = std::make_unique<QQmlEngine>();
    d_->engine->addImportPath(kModuleRoot);  // Qt 6.4 does not search its own default there
    const auto beginLoading = [this](const QString& url) {
        d_->earlyLayouts.push_back(std::make_unique<QQmlComponent>(
            d_->engine.get(), QUrl(url), QQmlComponent::Asynchronous));
    };
    beginLoading(kRootLayout);  // the layout setSource loads below
    static bool fontsLoaded = false;
    if (!fontsLoaded) {
        fontsLoaded = true;
        for (const QString& path : loadGameFonts())
            log::warn("the typeface " + path.toStdString() + " could not be loaded: texts use the system's fonts");
    }
    if (!o.firstScene.empty())
        if (const QUrl first = layoutUrl(o.firstScene); !first.isEmpty()) beginLoading(first.toString());
    // While the loader thread is busy with them, the first scene reads what it needs no layout for.
    if (!o.firstScene.empty()) ReadAhead::run(o.firstScene);
    if (o.softwareRendering || openGlIsSoftware())
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);

    d_->loop = o.frameLoop;
    d_->firstWritesFallbackMs = o.firstWritesFallbackMs;
    d_->view = std::make_unique<QQuickView>(d_->engine.get(), nullptr);
    drawWithoutDepthStencil(d_->view.get());
    d_->view->setTitle("N-Back");
    d_->view->setColor(Qt::black);
    d_->view->setResizeMode(QQuickView::SizeRootObjectToView);
    d_->bridge = new SceneBridge(d_->view.get());
    SceneBridge::current = d_->bridge;
    QObject::connect(d_->bridge, &SceneBridge::fullScreenRequested, d_->view.get(), [this] {
        setFullScreen(d_->view->windowState() != Qt::WindowFullScreen);
    });
    // Qt.quit() of the layouts' quit shortcut: a view's engine is connected to nothing else.
    QObject::connect(d_->view->engine(), &QQmlEngine::quit, d_->view.get(), &QWindow::close,
                     Qt::QueuedConnection);
    // Sized before the layouts load: the first screen is laid out and its pictures drawn
    // once, at the window's size, not at 0 x 0 and again when the window comes up.
    d_->view->setMinimumSize(QSize(kMinWindowWidth, kMinWindowHeight));
    if (o.rememberWindow) placeFirstWindow(windowFile);
    else d_->view->resize(o.width, o.height);
    d_->view->setSource(QUrl(kRootLayout));
    QQuickItem* host = d_->view->rootObject()
                           ? d_->view->rootObject()->findChild<QQuickItem*>("sceneHost")
                           : nullptr;
    if (!host) qFatal("the root layout has no sceneHost");
    Engine::instance().attach(d_->view->engine(), host);
    // A screen where sound matters says once when there is none: a sound play, the settings.
    Engine::instance().onEverySceneStart([](Scene& s) {
        if (s.name() == scenes::kSettings ||
            (s.name() == scenes::kPlay && session.format == PlayFormat::Sound))
            SoundItem::tellIfSilent();
    });

    if (d_->loop) {
        d_->ticker = new FrameTicker([this] { d_->step(); }, d_.get());
        d_->view->installEventFilter(d_.get());
        QObject::connect(d_->view.get(), &QWindow::visibilityChanged, d_.get(),
                         [this] { d_->followExposure(); });
    }
}

App::~App() {
    d_->firstFrameWrites.reset();
    if (imagePluginLoader() && imagePluginLoader()->joinable()) imagePluginLoader()->join();
    d_->earlyLayouts.clear();
    saveWindowState();
    d_->started = false;
    if (d_->ticker) d_->ticker->stop();
    if (d_->view) d_->view->removeEventFilter(d_.get());
    Engine::instance().detach();
    d_->view.reset();
    SoundItem::shutdown();
}

QQuickView* App::window() const { return d_->view.get(); }

void App::show() {
    if (d_->window.fullScreen) d_->view->showFullScreen();
    else d_->view->show();
}

void App::start(const std::string& scene) {
    d_->pacer.start();
    // What the first screen does not show waits until it is up: the pictures of closed
    // panels, and the sound stream (its clips decoded and its output opened on a thread of its own).
    // So do the preferences the first screen renews (the streak, the day's entry): they are
    // worked out again from the date at the next start, so a program killed before they
    // reach the disk loses nothing, and the window does not wait for the disk to come up.
    if (!d_->firstFramePlanned) {
        d_->firstFrameWrites = std::make_unique<prefs::Batch>();
        QObject::connect(d_->view.get(), &QQuickWindow::frameSwapped, d_.get(), [this] {
            d_->bridge->setFirstFrameShown();
            d_->firstFrameWrites.reset();
            SoundItem::prepare();
        }, Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
        // A window that is never drawn (started minimised) keeps them no longer than this.
        QTimer::singleShot(d_->firstWritesFallbackMs, d_.get(), [this] { d_->firstFrameWrites.reset(); });
    }
    d_->firstFramePlanned = true;
    Engine::instance().loadScene(scene);
    d_->earlyLayouts.clear();  // the scene and the window hold what they use
    d_->started = true;
    d_->followExposure();
}

void App::setFullScreen(bool on) {
    if (on) d_->view->showFullScreen();
    else d_->view->showNormal();
}

void App::placeFirstWindow(const std::string& stateFile) {
    QQuickView* view = d_->view.get();
    std::vector<WindowRect> screens;
    if (QScreen* primary = QGuiApplication::primaryScreen())
        screens.push_back(fromQRect(primary->availableGeometry()));
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen())
            screens.push_back(fromQRect(screen->availableGeometry()));

    files::sweepLeftovers(stateFile);
    const WindowFileRead read = readWindowFile(stateFile);
    if (!read.problem.empty())
        log::write("window: " + stateFile + " " + read.problem + "; the window starts at its first size");
    // What is not a plain file there is the player's: it is neither read nor replaced.
    d_->windowFileForeign = read.notAPlainFile;
    const bool positions = platformTellsPositions();
    const QScreen* primary = QGuiApplication::primaryScreen();
    const WindowRect primaryWhole = primary ? fromQRect(primary->geometry()) : WindowRect{};
    const std::optional<WindowState>& remembered = read.state;
    if (remembered && remembered->placed && positions) {
        d_->window.normal = placeWindow(remembered->normal, screens);
    } else if (remembered && screens.empty()) {
        d_->window.normal = remembered->normal;
    } else if (remembered) {
        d_->window.normal = sizeWindow(remembered->normal.width, remembered->normal.height,
                                       screens.front(), primaryWhole);
    } else if (!screens.empty()) {
        d_->window.normal = firstWindow(screens.front(), primaryWhole);
    } else {
        d_->window.normal = {0, 0, 540, 960};
    }
    if (remembered) d_->window.fullScreen = remembered->fullScreen;
    d_->window.placed = positions;
    if (positions) {
        view->setGeometry(toQRect(d_->window.normal));
    } else {
        // A place of our own would be a guess written into the file as if it were known.
        view->resize(d_->window.normal.width, d_->window.normal.height);
        d_->window.normal.x = d_->window.normal.y = 0;
    }
    d_->windowFile = stateFile;

    // Only a plain window's area is its size to come back to; full screen is a flag, and a
    // maximised window's area is the screen's. Where no place is told, a tile is no size
    // either.
    const auto track = [this, positions] {
        if (d_->view->windowStates() != Qt::WindowNoState || !d_->view->isVisible()) return;
        WindowRect now = fromQRect(d_->view->geometry());
        if (!positions) {
            const QScreen* on = d_->view->screen() ? d_->view->screen() : QGuiApplication::primaryScreen();
            if (on && !sizeToKeep(now, fromQRect(on->geometry()))) return;
            now.x = now.y = 0;
        }
        d_->window.normal = now;
    };
    for (auto signal : {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged,
                        &QWindow::heightChanged})
        QObject::connect(view, signal, view, track);
    view->installEventFilter(new CloseWatcher([this] { saveWindowState(); }, view));
}

// Once, while the window is still shown: on its closing, else when the app goes.
void App::saveWindowState() {
    if (d_->windowFile.empty() || d_->windowSaved || !d_->view->isVisible()) return;
    d_->windowSaved = true;
    d_->window.fullScreen = d_->view->windowStates().testFlag(Qt::WindowFullScreen);
    // Through a temporary and a rename, and never over what is not a plain file (a FIFO, a
    // device, a folder): that one is the player's, not ours to replace.
    if (d_->windowFileForeign) return;  // said once, at the start
    struct stat st {};
    std::string error;
    if (::stat(d_->windowFile.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        error = "it is not a regular file, so it is left as it is";
    else
        files::replace(d_->windowFile, windowStateText(d_->window), error);
    if (!error.empty())
        log::write("the window's size and place could not be kept in " + d_->windowFile + ": " + error);
}

}  // namespace nb
