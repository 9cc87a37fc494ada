// The engine and the fade on real layouts: load order, the operation boundary, taps through
// Qt's input path, fades blocking taps, the time scale.
#include <gtest/gtest.h>

#include <QEvent>
#include <QQuickView>
#include <set>
#include <stdexcept>

#include "harness.h"
#include "platform/engine.h"
#include "platform/screen_model.h"
#include "state/fade_manager.h"
#include "platform/record_failure.h"
#include "state/record_notice.h"

using nbtest::Harness;

namespace {

// A screen of the test's own: a label, and actions that fade, fail, count and switch.
class Probe : public nb::ScreenModel {
    Q_OBJECT
    Q_PROPERTY(QString label READ label NOTIFY labelChanged)
public:
    // "EngineTest" is ten characters long, so the label is what follows it: "EngineTestA" gives
    // "A". A name shorter than ten would make substr throw. The label is cut from name_, not from
    // the moved-from parameter, which works because name_ is declared first.
    explicit Probe(std::string name) : name_(std::move(name)), label_(QString::fromStdString(name_.substr(10))) {}
    // Static because a load makes a new screen object: what an earlier screen recorded must
    // outlive it, and a failure can be armed before the next screen exists. SetUp resets them
    // between tests.
    static inline std::vector<std::string> events;
    static inline int handlerHits = 0;
    static inline bool throwInStart = false;
    static inline bool throwInUpdate = false;
    int frames = 0;
    float seconds = 0;
    int written = 0;  // set by the after-load hook

    void start() override {
        // Recorded before the throw, so a start that fails still leaves its entry, with the label
        // and hook value as they stood at that moment.
        events.push_back("start label=" + label_.toStdString() + " written=" + std::to_string(written));
        if (throwInStart) throw std::runtime_error("start broke");
    }
    // Counts first and throws afterwards, so a frame that fails is still a frame that ran.
    void frame(float dt) override {
        ++frames;
        seconds += dt;
        if (throwInUpdate) throw std::runtime_error("frame broke");
    }

    // The work runs inside act, which is where a thrown error stops: tests call these methods
    // directly and carry on after a failure.
    Q_INVOKABLE void go() { act("go", [] { nb::FadeManager::fadeOut("EngineTestB"); }); }
    Q_INVOKABLE void back() { act("back", [] { nb::FadeManager::fadeOut("EngineTestA"); }); }
    // The label changes before the throw, so a test can tell whether work already done is kept or
    // rolled back.
    Q_INVOKABLE void boom() {
        act("boom", [this] {
            setLabel("changed before the failure");
            throw std::runtime_error("handler broke");
        });
    }
    Q_INVOKABLE void count() { act("count", [] { ++handlerHits; }); }
    Q_INVOKABLE void direct() { act("direct", [] { nb::loadSceneDirect("EngineTestB"); }); }
    void failRead() {
        act("failRead", [] {
            throw nb::RecordError(nb::RecordFailure::Unreadable, "/records/nback.db", "file is not a database");
        });
    }
    void failBusy() {
        act("failBusy", [] {
            throw nb::RecordError(nb::RecordFailure::Busy, "/records/nback.db", "database is locked");
        });
    }

    QString label() const { return label_; }
    void setLabel(const char* text) {
        label_ = text;
        emit labelChanged();
    }

signals:
    void labelChanged();

private:
    std::string name_;
    QString label_;
};

struct ProbeA : Probe {
    ProbeA() : Probe("EngineTestA") {}
};
struct ProbeB : Probe {
    ProbeB() : Probe("EngineTestB") {}
};
NB_REGISTER_SCREEN("EngineTestA", ProbeA);
NB_REGISTER_SCREEN("EngineTestB", ProbeB);

class EngineTest : public ::testing::Test {
protected:
    // The order matters: loading runs start, which reads the throw flags and appends to events, so
    // the statics are reset first. The folder with the test layouts has to be known before the
    // first of them is loaded.
    void SetUp() override {
        Probe::events.clear();
        Probe::handlerHits = 0;
        Probe::throwInStart = Probe::throwInUpdate = false;
        h = std::make_unique<Harness>();
        h->engine().addLayoutDir(NBACK_SOURCE_DIR "/tests/scenes/layouts");
        h->load("EngineTestA");
    }
    // Gives the screen of the current scene, or null if it is not a Probe. Ask again after a load
    // instead of keeping the pointer.
    Probe* probe() { return dynamic_cast<Probe*>(h->engine().screen()); }
    // As Enter on the focused button does.
    void pressByKey(const std::string& button) {
        // Invokes the button's own press method, past the mouse path. The call succeeds even if
        // the button then ignores the press, so callers judge by handlerHits.
        ASSERT_TRUE(QMetaObject::invokeMethod(h->find(button).object(), "press", Q_ARG(QVariant, true)));
        h->events();
    }
    std::unique_ptr<Harness> h;
};

TEST_F(EngineTest, AfterLoadHookRunsOnTheNewLayoutBeforeStart) {
    std::string seen;
    // When the hook runs, probe() already gives the new screen, so the 8 lands on B's object and
    // its start can read it.
    h->engine().onSceneLoaded([&](nb::Scene&) {
        seen = h->text("label");
        probe()->written = 8;
    });
    h->load("EngineTestB");
    EXPECT_EQ(seen, "B");
    ASSERT_FALSE(Probe::events.empty());
    EXPECT_EQ(Probe::events.back(), "start label=B written=8");
    // The hook is withdrawn after one use.
    h->load("EngineTestA");
    // The reload made a new Probe whose written is 0; a hook still in place would have set it to 8
    // again.
    EXPECT_EQ(Probe::events.back(), "start label=A written=0");
}

TEST_F(EngineTest, FailedHandlerLeavesTheScreenAsFarAsItGotAndTheAppRunning) {
    ASSERT_TRUE(h->tap("boom"));
    EXPECT_TRUE(h->log().contains("handler broke"));
    EXPECT_EQ(h->text("label"), "changed before the failure");
    EXPECT_EQ(h->scene(), "EngineTestA");
    ASSERT_TRUE(h->tap("count"));
    EXPECT_EQ(Probe::handlerHits, 1);
    h->step(0.1f, 3);
    // Three steps, three frames: the failure cost none, and neither the load nor the taps ran one
    // of their own.
    EXPECT_EQ(probe()->frames, 3);
}

TEST_F(EngineTest, FailedStartOrFrameStepIsLoggedAndTheFramesGoOn) {
    // Armed after SetUp, whose own load has to succeed; the second load is the one whose start
    // throws.
    Probe::throwInStart = true;
    h->load("EngineTestA");
    EXPECT_TRUE(h->log().contains("start broke"));
    Probe::throwInUpdate = true;
    h->step(0.1f, 4);
    // Each of the four failing frames writes its own line; repeats are not folded into one.
    EXPECT_EQ(h->log().count("frame broke"), 4u);
    EXPECT_EQ(probe()->frames, 4);
}

// The fade takes 0.2 s, so three steps of 0.05 s give alpha 0.15 / 0.2 = 0.75, and 0.06 s more
// makes 0.21 s, clear of rounding at the limit. The rounds go A to B, back to A and to B again,
// which shows that each fade starts from zero.
TEST_F(EngineTest, FadeOutTakesFadeTimeAtScaleOneThenSwitches) {
    for (int round = 0; round < 3; ++round) {
        const std::string from = h->scene();
        const std::string tapName = from == "EngineTestA" ? "go" : "back";
        ASSERT_TRUE(h->tap(tapName)) << round;
        h->step(0.05f, 3);  // 0.15 s: still fading
        EXPECT_EQ(h->scene(), from) << round;
        EXPECT_NEAR(nb::FadeManager::alpha, 0.75f, 1e-4);
        h->step(0.06f);  // passes 0.2 s
        EXPECT_NE(h->scene(), from) << round;
    }
}

// Sees whether a scene switch happens while the window is still inside a mouse release: it
// delivers the release itself, between two flags.
class InsideRelease : public QObject {
public:
    bool inside = false;
    // Calling event directly delivers the release between the two flags, and returning true keeps
    // Qt from delivering it a second time. A release that arrives while one is being delivered
    // passes through untouched.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::MouseButtonRelease || inside) return false;
        inside = true;
        o->event(e);
        inside = false;
        return true;
    }
};

// A direct switch asked from a press waits until the press is over: the control pressed and
// the scene it is in are still inside their event handlers when the handler returns.
TEST_F(EngineTest, DirectSwitchFromAPressHappensAfterTheEvent) {
    // Called from the test itself, outside any input event: even then the switch waits for the
    // next event pass.
    probe()->direct();
    EXPECT_EQ(h->scene(), "EngineTestA") << "switched inside the call";
    h->events();
    EXPECT_EQ(h->scene(), "EngineTestB") << "never switched";

    h->load("EngineTestA");
    InsideRelease watch;
    h->app().window()->installEventFilter(&watch);
    std::vector<bool> switchedInside;
    // The callback holds references to locals of this test, so it is cleared before they go out of
    // scope.
    h->engine().onAfterSwitch = [&] { switchedInside.push_back(watch.inside); };
    ASSERT_TRUE(h->tap("direct"));
    h->engine().onAfterSwitch = nullptr;
    h->app().window()->removeEventFilter(&watch);
    EXPECT_EQ(h->scene(), "EngineTestB");
    // Exactly one entry, false: an empty list would mean that no switch was seen, two entries that
    // it ran twice.
    EXPECT_EQ(switchedInside, std::vector<bool>{false}) << "the switch ran inside the press's event";
}

TEST_F(EngineTest, TapDuringAFadeDoesNothing) {
    ASSERT_TRUE(h->tap("go"));
    h->step(0.05f);
    EXPECT_TRUE(h->engine().inputBlocked());
    h->tap("count");
    EXPECT_EQ(Probe::handlerHits, 0);
    // The key path does not go through the pointer, so the block has to hold there separately.
    pressByKey("count");
    EXPECT_EQ(Probe::handlerHits, 0);
}

TEST_F(EngineTest, TimeScaleZeroHoldsAFade) {
    ASSERT_TRUE(h->tap("go"));
    h->step(0.05f);
    h->engine().setTimeScale(0.0f);
    // Five seconds of frames would finish the fade many times over; at scale zero alpha stays at
    // 0.05 / 0.2 = 0.25. Back at scale one, 0.2 s more brings the total to 0.25 s and the switch.
    h->step(1.0f, 5);
    EXPECT_EQ(h->scene(), "EngineTestA");
    EXPECT_NEAR(nb::FadeManager::alpha, 0.25f, 1e-4);
    h->engine().setTimeScale(1.0f);
    h->step(0.2f);
    EXPECT_EQ(h->scene(), "EngineTestB");
}

TEST_F(EngineTest, FadeInBlocksTapsAndClearsWithinFadeTime) {
    nb::FadeManager::fadeIn();
    // A frame of zero length puts the block in force without using up fade time, so the next 0.1 s
    // is exactly half of the fade.
    h->step(0.0f);
    EXPECT_TRUE(h->engine().inputBlocked());
    h->tap("count");
    EXPECT_EQ(Probe::handlerHits, 0);
    h->step(0.1f);
    EXPECT_NEAR(nb::FadeManager::alpha, 0.5f, 1e-4);
    EXPECT_NEAR(h->find("fadeCurtain").color().a, 0.5f, 0.01f);
    h->step(0.11f);
    EXPECT_FALSE(nb::FadeManager::fadingIn);
    EXPECT_FALSE(h->engine().inputBlocked());
    ASSERT_TRUE(h->tap("count"));
    EXPECT_EQ(Probe::handlerHits, 1);
    pressByKey("count");
    EXPECT_EQ(Probe::handlerHits, 2) << "a key press counts once the fade is over";
}

// A fade-out requested while the fade-in still runs keeps the overlay on until the switch: the
// fade-in's last frame must not let a second tap request a second change.
TEST_F(EngineTest, FadeOutDuringTheFadeInBlocksTapsFromTheRequestOn) {
    nb::FadeManager::fadeIn();
    h->step(0.1f);
    probe()->go();
    // Three steps make 0.18 s of the fade-out, short of 0.2 s, so the scene stays. The fade-in,
    // already 0.1 s old, would pass its own 0.2 s in the second step, which is where a lifted
    // block would show. The fourth step reaches 0.24 s and switches.
    for (int i = 0; i < 3; ++i) {
        h->step(0.06f);
        EXPECT_TRUE(h->engine().inputBlocked()) << i;
        h->tap("count");
    }
    EXPECT_EQ(Probe::handlerHits, 0);
    EXPECT_EQ(h->scene(), "EngineTestA");
    h->step(0.06f);
    EXPECT_EQ(h->scene(), "EngineTestB");
}

// Only a record failure reaches the player, once per kind per visit, and the notice takes
// taps only on itself.
TEST_F(EngineTest, RecordFailuresShowTheNoticeOncePerKindPerVisit) {
    h->step(0.0f);
    probe()->boom();
    // present asks whether the object exists at all, shown whether it is visible. Until a record
    // failure occurs there is no notice object; a closed one is merely hidden.
    EXPECT_FALSE(h->present("recordNotice")) << "other errors stay in the log";

    // Compared with the value just before, so earlier failures such as boom's do not matter.
    const uint64_t failedBefore = h->engine().failedOperations();
    probe()->failRead();
    EXPECT_EQ(h->engine().failedOperations(), failedBefore + 1);
    EXPECT_TRUE(h->log().contains("file is not a database"));
    ASSERT_TRUE(h->present("recordNotice"));
    EXPECT_TRUE(h->shown("recordNotice"));
    EXPECT_EQ(h->text("recordNoticeText"),
              nb::RecordNotice::message(nb::RecordFailure::Unreadable, "/records/nback.db", false));

    ASSERT_TRUE(h->tap("count"));
    EXPECT_EQ(Probe::handlerHits, 1) << "a button outside the notice works while it shows";
    // The tap closes the notice and goes no further: the count stays at 1.
    ASSERT_TRUE(h->tap("recordNotice"));
    EXPECT_FALSE(h->shown("recordNotice"));
    EXPECT_EQ(Probe::handlerHits, 1);

    // Closing the notice does not forget the kind. Only the other kind, below, brings it back
    // during this visit.
    probe()->failRead();
    EXPECT_FALSE(h->shown("recordNotice")) << "the same kind again on the same visit";
    probe()->failBusy();
    EXPECT_TRUE(h->shown("recordNotice"));
    EXPECT_EQ(h->text("recordNoticeText"),
              nb::RecordNotice::message(nb::RecordFailure::Busy, "/records/nback.db", false));
    ASSERT_TRUE(h->tap("recordNoticeCloseButton"));
    EXPECT_FALSE(h->shown("recordNotice"));

    // Leaving and coming back makes a new visit: the notice object is gone and the kinds already
    // told are forgotten.
    h->load("EngineTestB");
    h->load("EngineTestA");
    EXPECT_FALSE(h->present("recordNotice"));
    probe()->failRead();
    EXPECT_TRUE(h->shown("recordNotice")) << "a new visit tells it again";
}

// A second kind met while the notice still shows joins the first instead of replacing it;
// once closed, the next kind starts the card afresh.
TEST_F(EngineTest, ASecondFailureKindJoinsTheFirstInTheNotice) {
    h->step(0.0f);
    const std::string read =
        nb::RecordNotice::message(nb::RecordFailure::Unreadable, "/records/nback.db", false);
    const std::string busy =
        nb::RecordNotice::message(nb::RecordFailure::Busy, "/records/nback.db", false);
    probe()->failRead();
    probe()->failBusy();
    ASSERT_TRUE(h->shown("recordNotice"));
    // The messages stand in the order the failures came, with a blank line between them.
    EXPECT_EQ(h->text("recordNoticeText"), read + "\n\n" + busy);
    probe()->failBusy();
    EXPECT_EQ(h->text("recordNoticeText"), read + "\n\n" + busy) << "a kind is told once";
}

// Each kind has its own words, names the file or folder, and exists in both languages.
TEST(RecordNoticeText, EveryKindNamesItsPathInBothLanguages) {
    using nb::RecordFailure;
    // Listed by hand: a new kind is checked only once it is added here.
    const RecordFailure kinds[] = {RecordFailure::Unreadable, RecordFailure::Unwritable,
                                   RecordFailure::Busy, RecordFailure::FolderUnusable,
                                   RecordFailure::ExportFailed, RecordFailure::ImpossiblePlays};
    const std::string path = "/home/player/.local/share/nback/nback.db";
    // Shared by both languages, so the six kinds must give twelve different texts; one left
    // untranslated would clash with its English twin.
    std::set<std::string> seen;
    for (bool japanese : {false, true})
        for (RecordFailure k : kinds) {
            const std::string m = nb::RecordNotice::message(k, path, japanese);
            EXPECT_NE(m.find(path), std::string::npos) << m;
            EXPECT_TRUE(seen.insert(m).second) << "two kinds read alike: " << m;
            // With no path the sentence must close up: two spaces in a row would betray the place
            // where it was left out.
            const std::string unnamed = nb::RecordNotice::message(k, "", japanese);
            EXPECT_FALSE(unnamed.empty());
            EXPECT_EQ(unnamed.find("  "), std::string::npos) << "a gap where the path was: " << unnamed;
        }
}

}  // namespace

TEST_F(EngineTest, NamesTheLayoutLacksAreLayoutErrors) {
    h->log().layoutErrorsExpected = true;
    // find reports a missing name and returns an invalid handle, while present just answers false.
    // Code that looks for an object which may not exist should use present.
    EXPECT_FALSE(h->find("noSuchObject").valid());
    EXPECT_TRUE(h->log().contains("layout error: no object \"noSuchObject\" in scene EngineTestA"));
    const size_t before = h->log().lines.size();
    EXPECT_FALSE(h->present("noSuchObject"));
    EXPECT_EQ(h->log().lines.size(), before) << "a lookup of an object that may be gone says nothing";
}

#include "test_engine.moc"
