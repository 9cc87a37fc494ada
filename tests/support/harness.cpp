#include "harness.h"

#include <QAnimationDriver>
#include <QGuiApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>
#include <gtest/gtest.h>
#include <stdexcept>
#include <cerrno>
#include <csignal>
#include <vector>

#include "state/fade_manager.h"
#include "state/scene_flow.h"
#include "state/session.h"

namespace nbtest {

namespace {
// QML's animations follow the frames the test steps, at the engine's time scale, rather than
// the wall clock: a picture or a check after N frames sees the same motion on any machine.
class SteppedAnimations : public QAnimationDriver {
public:
    // The time since the driver started, as Qt reads it: it adds that to the animations' time
    // when the driver started, so an animation begun on a screen starts from its own zero.
    void start() override {
        elapsedMs_ = 0;
        QAnimationDriver::start();
    }
    qint64 elapsed() const override { return static_cast<qint64>(elapsedMs_); }
    void stepBy(double seconds) {
        elapsedMs_ += seconds * 1000.0;
        advance();
    }

private:
    double elapsedMs_ = 0;
};

SteppedAnimations& steppedAnimations() {
    static auto* driver = new SteppedAnimations();
    return *driver;
}

// Installed while a harness lives: an app of a test's own runs on Qt's clock, as the game does.
int harnessesAlive = 0;
// Tests write nothing outside the build tree: Qt's QML cache and runtime folder live in it.
void keepScratchInTheBuildTree() {
    const QString scratch = QString::fromUtf8(NBACK_BUILD_DIR "/test-scratch");
    const QString runtime = scratch + "/runtime-" + QString::number(::getuid());
    if (QDir().mkpath(scratch + "/qmlcache")) qputenv("QML_DISK_CACHE_PATH", (scratch + "/qmlcache").toUtf8());
    if (QDir().mkpath(runtime)) {
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
    }
    // A home of the tests' own: a tap on the export's Save (a monkey's, say) writes into the
    // documents folder, never into the home of whoever runs the tests. One per test program,
    // gone when it ends: programs run side by side and must not see each other's files.
    // Named by the process; those of programs that have ended are swept.
    for (const QFileInfo& left : QDir(scratch).entryInfoList({"home-*"}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isPid = false;
        const qint64 pid = left.fileName().mid(5).toLongLong(&isPid);
        if (isPid && pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            QDir(left.filePath()).removeRecursively();
    }
    const QString home = scratch + "/home-" + QString::number(::getpid());
    if (QDir().mkpath(home)) qputenv("HOME", home.toUtf8());
    qunsetenv("XDG_CONFIG_HOME");
    // No desktop portal of the session: the layouts' own dialogs are what the tests press.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
}

QGuiApplication* ensureApp() {
    if (auto* a = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return a;
    keepScratchInTheBuildTree();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QSG_RHI_BACKEND", "software");
    static int argc = 1;
    static char name[] = "nback_tests";
    static char* argv[] = {name, nullptr};
    auto* a = new QGuiApplication(argc, argv);
    QGuiApplication::setApplicationName("nback-tests");
    return a;
}

QQuickItem* itemOf(const nb::Node& n) { return qobject_cast<QQuickItem*>(n.object()); }
}  // namespace

int32_t FakeRandom::range(int32_t lo, int32_t hi) {
    int32_t v;
    if (!queue.empty()) {
        v = queue.front();
        queue.pop_front();
        if (v < lo || v >= hi)
            throw std::logic_error("scripted random value " + std::to_string(v) + " outside [" +
                                   std::to_string(lo) + "," + std::to_string(hi) + ")");
    } else {
        v = hi <= lo ? lo : std::uniform_int_distribution<int32_t>(lo, hi - 1)(gen);
    }
    calls.push_back({lo, hi, v});
    return v;
}

void FakeLog::write(const std::string& line) {
    lines.push_back(line);
    if (!layoutErrorsExpected && line.rfind(kLayoutError, 0) == 0) ADD_FAILURE() << line;
    if (line.rfind(nb::flow::kFlowError, 0) == 0) ADD_FAILURE() << line;
}

bool FakeLog::contains(const std::string& part) const { return count(part) > 0; }
size_t FakeLog::count(const std::string& part) const {
    size_t n = 0;
    for (auto& l : lines)
        if (l.find(part) != std::string::npos) ++n;
    return n;
}

Harness::Harness(HarnessOptions o)
    : clock_(std::make_shared<FakeClock>()),
      random_(std::make_shared<FakeRandom>()),
      log_(std::make_shared<FakeLog>()) {
    ensureApp();
    if (harnessesAlive++ == 0) steppedAnimations().install();
    nb::session = {};
    nb::FadeManager::resetForTests();
    if (o.dataDir.empty() && o.sameDataDirName) {
        const QString dir = QDir::tempPath() + "/nback-tour-" + QString::number(getpid());
        QDir(dir).removeRecursively();
        QDir().mkpath(dir);
        dataDir_ = dir.toStdString();
        ownDir_ = true;
    } else if (o.dataDir.empty()) {
        QTemporaryDir tmp(QDir::tempPath() + "/nback-test-XXXXXX");
        tmp.setAutoRemove(false);
        dataDir_ = tmp.path().toStdString();
        ownDir_ = true;
    } else {
        dataDir_ = o.dataDir;
    }
    nb::Services s;
    s.clock = clock_;
    s.random = random_;
    s.log = log_;
    s.dataDir = dataDir_;
    s.packagedDir = o.packagedDir;
    nb::AppOptions ao;
    ao.lang = o.lang;
    ao.softwareRendering = true;
    ao.mute = true;
    ao.frameLoop = false;
    ao.width = o.width;
    ao.height = o.height;
    ao.firstScene = o.firstScene;
    app_ = std::make_unique<nb::App>(ao, s);
    app_->show();
    if (!QTest::qWaitForWindowExposed(app_->window(), 60000))
        throw std::runtime_error("the test window was never shown");
    nb::Engine::instance().setTimeScale(1.0f);
}

Harness::~Harness() {
    app_.reset();
    events();
    if (--harnessesAlive == 0) steppedAnimations().uninstall();
    if (ownDir_) QDir(QString::fromStdString(dataDir_)).removeRecursively();
}

void Harness::events() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    // The app's event loop deletes old scenes' items; stepping by hand must too.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void Harness::load(const std::string& scene) {
    nb::Engine::instance().loadScene(scene);
    events();
}

void Harness::step(float dt, int frames) {
    for (int i = 0; i < frames; ++i) {
        nb::Engine::instance().frame(dt);
        steppedAnimations().stepBy(static_cast<double>(dt) * nb::Engine::instance().timeScale());
        events();
    }
}

void Harness::run(float seconds, float dt) {
    const int n = static_cast<int>(seconds / dt + 0.5f);
    step(dt, n);
}

nb::Node Harness::find(const std::string& name) const {
    nb::Scene* s = nb::Engine::instance().currentScene();
    if (!s) return nb::Node();
    nb::Node n = nb::Node(s->rootItem()).find(name);
    // A name the layout lacks would silently turn a check or a tap into a no-op.
    if (!n) log_->write(std::string(kLayoutError) + "no object \"" + name + "\" in scene " + s->name());
    return n;
}

bool Harness::present(const std::string& name) const {
    nb::Scene* s = nb::Engine::instance().currentScene();
    return s && nb::Node(s->rootItem()).find(name).valid();
}

bool Harness::tap(const std::string& name) {
    nb::Node n = find(name);
    QQuickItem* it = itemOf(n);
    if (!it || !n.visibleOnScreen()) return false;
    // Rows and columns place their children when polished, as a drawn frame would.
    std::vector<QQuickItem*> chain;
    for (QQuickItem* p = it; p; p = p->parentItem()) chain.push_back(p);
    for (auto p = chain.rbegin(); p != chain.rend(); ++p) (*p)->ensurePolished();
    const QPointF c = it->mapToScene(QPointF(it->width() / 2, it->height() / 2));
    QTest::mouseClick(app_->window(), Qt::LeftButton, Qt::NoModifier, c.toPoint());
    events();
    return true;
}

bool Harness::tapAt(float x, float y) {
    QQuickItem* root = app_->window()->rootObject();
    QQuickItem* stage = root ? root->findChild<QQuickItem*>("stage") : nullptr;
    if (!stage) return false;
    const QPointF p = stage->mapToScene(QPointF(x, y));
    QTest::mouseClick(app_->window(), Qt::LeftButton, Qt::NoModifier, p.toPoint());
    events();
    return true;
}

namespace {
void collectTappables(QObject* o, std::vector<nb::Node>& out, int depth) {
    if (depth > 64) return;
    auto* it = qobject_cast<QQuickItem*>(o);
    if (it && (!it->isVisible() || !it->isEnabled())) return;
    if (it && it->property("pressable").toBool())
        out.emplace_back(it);
    if (it)
        for (QQuickItem* c : it->childItems()) collectTappables(c, out, depth + 1);
}
}  // namespace

std::vector<nb::Node> Harness::tappables() const {
    std::vector<nb::Node> out;
    nb::Scene* s = nb::Engine::instance().currentScene();
    if (s) collectTappables(s->rootItem(), out, 0);
    return out;
}

bool Harness::screenshot(const std::string& path) {
    events();
    QImage img = app_->window()->grabWindow();
    if (img.isNull()) return false;
    QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
    return img.save(QString::fromStdString(path));
}

nb::AppOptions ownAppOptions(const std::string& dataDir) {
    nb::AppOptions o;
    o.dataDir = dataDir;
    o.lang = "en";
    o.mute = true;
    o.softwareRendering = true;
    return o;
}

bool waitFor(const std::function<bool()>& done) {
    return QTest::qWaitFor(done, 60000);
}

std::string readFile(const std::string& path) {
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll().toStdString();
}

}  // namespace nbtest
