#pragma once
// The whole game as a player walks it: which flow walks each row of the map of scene changes,
// a walker that presses the real buttons and checks every scene change against the row the
// screen went through, and a player who answers the trials from the generator's history.

#include <gtest/gtest.h>

#include <QObject>
#include <QVariant>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "raw_records.h"
#include "records/store.h"
#include "harness.h"
#include "screens/play/play_screen.h"
#include "screens/play/trial_cycle.h"
#include "records/sqlite_database.h"
#include "state/fade_manager.h"
#include "state/scene_flow.h"
#include "state/scene_names.h"
#include "state/session.h"

namespace flows {

using nb::flow::Row;
using nb::flow::Way;

inline const char* wayName(Way w) { return w == Way::Fade ? "fade" : "direct"; }

// Which flow walks each row of the map of scene changes (nb::flow::table()). A row is named
// by its screen, action and target (null: the row that stays).
struct Walk {
    const char* from;
    const char* action;
    const char* to;
    const char* walkedBy;
};

inline bool same(const char* a, const char* b) { return a == b || (a && b && std::string_view(a) == b); }
inline bool names(const Walk& w, const Row& r) {
    return same(w.from, r.from) && same(w.action, r.action) && same(w.to, r.to);
}

inline const std::vector<Walk>& walks() {
    namespace s = nb::scenes;
    constexpr const char* kStays = nullptr;
    constexpr const char* kTraining = "TrainingFlow.SetupPlayStatisticsRetryAndBack";
    constexpr const char* kChallenge = "ChallengeFlow.ClearsALevelUnlocksNAndClosesTheGate";
    constexpr const char* kAbandonTraining = "AbandonFlow.TrainingStoresNothing";
    constexpr const char* kAbandonChallenge = "AbandonFlow.ChallengeAfterARewardStoresNothing";
    constexpr const char* kTotals = "TotalsFlow.FiltersRankingGraphAndCalendar";
    constexpr const char* kSettings = "SettingsFlow.SwitchesOffThenDeleteAll";
    constexpr const char* kOffRoute = "OffRouteFlow.EveryScreenOffItsRouteStays";
    static const std::vector<Walk> w = {
        {s::kTitle, "openTraining", s::kTrainingSetup, kTraining},
        {s::kTitle, "openChallenge", s::kChallengeFormat, kChallenge},
        {s::kTitle, "openChallenge", kStays, kChallenge},
        {s::kTitle, "grantEntry", s::kChallengeFormat, kChallenge},
        {s::kTitle, "openTotals", s::kTotals, kTotals},
        {s::kTitle, "openSettings", s::kSettings, kSettings},
        {nb::flow::kAnyScene, "onUserEarnedReward", s::kChallengeFormat, kAbandonTraining},
        {s::kTrainingSetup, "startWithSettings", s::kPlay, kTraining},
        {s::kTrainingSetup, "startWithSettings", s::kGraph, kTotals},
        {s::kTrainingSetup, "startWithSettings", s::kRanking, kTotals},
        {s::kTrainingSetup, "startWithSettings", kStays, kOffRoute},
        {s::kTrainingSetup, "back", s::kTotals, kTotals},
        {s::kTrainingSetup, "back", s::kTitle, kTraining},
        {s::kChallengeFormat, "chooseNumber", s::kChallengeLevels, kChallenge},
        {s::kChallengeFormat, "chooseSound", s::kChallengeLevels, kAbandonChallenge},
        {s::kChallengeFormat, "back", s::kTitle, kAbandonChallenge},
        {s::kChallengeLevels, "startLevel", s::kPlay, kChallenge},
        {s::kChallengeLevels, "back", s::kChallengeFormat, kAbandonChallenge},
        {s::kPlay, "finish", s::kResult, kTraining},
        {s::kPlay, "quit", s::kTrainingSetup, kAbandonTraining},
        {s::kPlay, "quit", s::kChallengeLevels, kAbandonChallenge},
        {s::kResult, "next", s::kGraph, kTraining},
        {s::kResult, "next", s::kTitle, kChallenge},
        {s::kGraph, "leave", s::kRanking, kTraining},
        {s::kGraph, "leave", s::kTotals, kTotals},
        {s::kGraph, "leave", kStays, kOffRoute},
        {s::kRanking, "leave", s::kCalendar, kTraining},
        {s::kRanking, "leave", s::kTotals, kTotals},
        {s::kRanking, "leave", kStays, kOffRoute},
        {s::kCalendar, "leave", s::kRetryMenu, kTraining},
        {s::kCalendar, "leave", s::kTotals, kTotals},
        {s::kCalendar, "leave", kStays, kOffRoute},
        {s::kRetryMenu, "retry", s::kPlay, kTraining},
        {s::kRetryMenu, "changeSettings", s::kTrainingSetup, kTraining},
        {s::kRetryMenu, "backToTitle", s::kTitle, kSettings},
        {s::kSettings, "back", s::kTitle, kSettings},
        {s::kTotals, "back", s::kTitle, kTotals},
        {s::kTotals, "openRanking", s::kTrainingSetup, kTotals},
        {s::kTotals, "openGraph", s::kTrainingSetup, kTotals},
        {s::kTotals, "openCalendar", s::kCalendar, kTotals},
    };
    return w;
}

// The flow named to walk a row; empty when none is.
inline std::string walkerOf(const Row& r) {
    for (const Walk& w : walks())
        if (names(w, r)) return w.walkedBy;
    return {};
}

// One row the walker went through: the row, the selectors as the action left them, and what
// the screen did.
struct Walked {
    const Row* row;
    nb::flow::Path path;
    std::string from, to;  // to: the scene shown afterwards
    Way way;
};

inline std::string describe(const Walked& w) {
    return w.from + " " + w.row->action + " (" + wayName(w.way) + ", " + nb::flow::describe(w.path) +
           ")--> " + w.to;
}

inline std::string currentTestName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return info ? std::string(info->test_suite_name()) + "." + info->name() : std::string();
}

// The button that answers the current trial rightly, from the play's history.
inline std::string rightButton(const nb::TrialCycle& g, bool soundFormat) {
    const auto& now = g.rules().trialBack(0);
    const auto& back = g.rules().trialBack(g.rules().n());
    const bool pos = now.position == back.position;
    const bool num = now.stimulus == back.stimulus;
    if (pos && num) return "bothButton";
    if (num) return soundFormat ? "soundButton" : "numberButton";
    if (pos) return "positionButton";
    return "neitherButton";
}

// What the player taps for answered trial `k` (1-based), given the right button; "" taps nothing.
using Choice = std::function<std::string(int k, const std::string& right)>;
inline std::string perfect(int, const std::string& right) { return right; }

// Walks the map of scene changes with real taps and stepped frames. Every action must go
// through one row of the map, and the screen must do what the row says: reach its scene, the
// row's way, under its condition, or stay.
class Walker {
public:
    explicit Walker(nbtest::Harness& h) : h_(h) {
        h_.engine().onAfterSwitch = [this] {
            ++switches_;
            lastFlow_ = nb::session.flow;
            lastCalendarFrom_ = nb::session.calendarFrom;
        };
        nb::flow::onLeave = [this](const Row& r, const nb::flow::Path& p) { left_.push_back({&r, p}); };
    }
    ~Walker() {
        h_.engine().onAfterSwitch = nullptr;
        nb::flow::onLeave = nullptr;
    }
    Walker(const Walker&) = delete;
    Walker& operator=(const Walker&) = delete;

    // The app's start: the title screen, past its fade-in.
    void open() {
        h_.load(nb::scenes::kTitle);
        settle();
    }

    // Taps `button`, whose director's `action` must lead to `to`, and follows the change.
    [[nodiscard]] bool press(const std::string& button, const std::string& action, const std::string& to) {
        const std::string from = h_.scene();
        if (!h_.find(button)) {
            ADD_FAILURE() << from << " has no " << button;
            return false;
        }
        return cause(action, to, [&] {
            if (!h_.tap(button)) ADD_FAILURE() << from << ": " << button << " is not on screen";
        });
    }

    // Taps `button`, whose director's `action` must stay on the screen by a row of the map.
    [[nodiscard]] bool stays(const std::string& button, const std::string& action) {
        const std::string from = h_.scene();
        const size_t leftBefore = left_.size();
        const int before = switches_;
        if (!h_.tap(button)) {
            ADD_FAILURE() << from << ": " << button << " is not on screen";
            return false;
        }
        const Left* found = theOneRow(from, action, leftBefore);
        if (!found) return false;
        const Left l = *found;  // the frames below may go through more rows
        if (l.row->to) {
            ADD_FAILURE() << from << ": " << button << " went through " << nb::flow::describe(*l.row);
            return false;
        }
        h_.step(kDt, kFadeFrames);
        walked_.push_back({l.row, l.path, from, h_.scene(), Way::Direct});
        if (switches_ != before || nb::FadeManager::fadingOut || h_.scene() != from) {
            ADD_FAILURE() << from << ": " << button << " left the screen, though its row stays";
            return false;
        }
        return true;
    }

    // A change that `act` starts (an advertisement's event, a frame routine) and the frames
    // after it complete.
    [[nodiscard]] bool cause(const std::string& action, const std::string& to, const std::function<void()>& act) {
        const std::string from = h_.scene();
        const size_t leftBefore = left_.size();
        const int before = switches_;
        act();
        Way way = Way::Direct;
        if (switches_ == before) {
            if (!nb::FadeManager::fadingOut) {
                ADD_FAILURE() << from << ": " << action << " changed nothing";
                return false;
            }
            way = Way::Fade;
            expectEveryTapBlocked(from, to);
            if (!stepUntilSwitch(kFadeFrames)) {
                ADD_FAILURE() << from << ": the fade of " << action << " never ended";
                return false;
            }
        }
        return arrived(from, action, to, way, before, leftBefore);
    }

    // The play on the screen, answered as `choose` says, up to the switch to the result
    // screen; `watch` looks at the play screen after every frame.
    [[nodiscard]] bool playToResult(const Choice& choose = perfect,
                                    const std::function<void(const nb::TrialCycle&)>& watch = {}) {
        const int before = switches_;
        const size_t leftBefore = left_.size();
        if (h_.scene() != nb::scenes::kPlay) {
            ADD_FAILURE() << "no play on screen but " << h_.scene();
            return false;
        }
        const bool sound = nb::session.format == nb::PlayFormat::Sound;
        const int trials = nb::session.n + nb::session.questionCount;
        const int limit = static_cast<int>((4.5f + 2.5f + 7.0f * (trials + 2)) / kDt);
        int seen = 0;
        bool fadeSeen = false;
        for (int f = 0; f < limit && switches_ == before; ++f) {
            fadeSeen = fadeSeen || nb::FadeManager::fadingOut;
            h_.step(kDt);
            if (switches_ != before) break;
            const nb::TrialCycle* g = cycle();
            if (!g) break;
            if (g->rules().trialsShown() != seen) {
                seen = g->rules().trialsShown();
                if (seen >= g->rules().n() + 1) {
                    const std::string tap = choose(seen - g->rules().n(), rightButton(*g, sound));
                    if (!tap.empty() && !h_.tap(tap)) ADD_FAILURE() << tap << " is not on screen";
                }
            }
            if (watch) watch(*g);
        }
        if (switches_ == before) {
            ADD_FAILURE() << "the play never ended";
            return false;
        }
        return arrived(nb::scenes::kPlay, "finish", nb::scenes::kResult, fadeSeen ? Way::Fade : Way::Direct, before,
                       leftBefore);
    }

    // Plays until `answered` trials of the answering phase have been shown, answering rightly.
    [[nodiscard]] bool playTrials(int answered) {
        const bool sound = nb::session.format == nb::PlayFormat::Sound;
        int seen = 0;
        for (int f = 0; f < static_cast<int>(600 / kDt); ++f) {
            h_.step(kDt);
            const nb::TrialCycle* g = cycle();
            if (!g) return false;
            if (g->rules().trialsShown() != seen) {
                seen = g->rules().trialsShown();
                if (seen >= g->rules().n() + 1 && !h_.tap(rightButton(*g, sound))) return false;
                if (seen - g->rules().n() >= answered) return true;
            }
        }
        return false;
    }

    // The play's trial cycle while the play screen is shown.
    const nb::TrialCycle* cycle() const {
        const auto* play = dynamic_cast<const nb::PlayScreen*>(h_.engine().screen());
        return play ? &play->cycle() : nullptr;
    }

    void settle() { h_.step(kDt, 18); }  // 0.3 s: past a fade-in, first blink frames done

    const std::vector<Walked>& walked() const { return walked_; }

    // Every row of the map this test is named for was walked.
    void expectMyRowsWalked() const {
        const std::string me = currentTestName();
        int mine = 0;
        for (const Row& r : nb::flow::table()) {
            if (walkerOf(r) != me) continue;
            ++mine;
            bool found = false;
            for (const Walked& w : walked_) found = found || w.row == &r;
            EXPECT_TRUE(found) << me << " never walked " << nb::flow::describe(r);
        }
        EXPECT_GT(mine, 0) << me << " walks no row of the map";
    }

    static constexpr float kDt = 1.0f / 30.0f;
    static constexpr int kFadeFrames = 30;  // a 0.2 s fade ends well within a second

private:
    struct Left {
        const Row* row;
        nb::flow::Path path;
    };

    // The one row the screen went through since `leftBefore`, for `action` on `from`.
    const Left* theOneRow(const std::string& from, const std::string& action, size_t leftBefore) {
        if (left_.size() != leftBefore + 1) {
            ADD_FAILURE() << from << ": " << action << " went through " << (left_.size() - leftBefore)
                          << " rows of the map, not one";
            return nullptr;
        }
        const Left& l = left_.back();
        const bool here = l.row->from == from || l.row->from == std::string_view(nb::flow::kAnyScene);
        if (l.row->action != action || !here) {
            ADD_FAILURE() << from << ": expected " << action << ", went through " << nb::flow::describe(*l.row);
            return nullptr;
        }
        return &l;
    }

    bool stepUntilSwitch(int frames) {
        const int before = switches_;
        for (int f = 0; f < frames && switches_ == before; ++f) h_.step(kDt);
        return switches_ != before;
    }

    bool arrived(const std::string& from, const std::string& action, const std::string& to, Way way, int before,
                 size_t leftBefore) {
        const Left* found = theOneRow(from, action, leftBefore);
        if (!found) return false;
        const Left l = *found;
        Walked w{l.row, l.path, from, h_.scene(), way};
        walked_.push_back(w);
        if (switches_ != before + 1) {
            ADD_FAILURE() << describe(w) << ": " << (switches_ - before) << " scene loads";
            return false;
        }
        if (w.to != to) {
            ADD_FAILURE() << describe(w) << ": expected " << to;
            return false;
        }
        // The selectors as they stood at the switch, which a fade may follow by frames.
        nb::flow::Path atSwitch = l.path;
        atSwitch.flow = lastFlow_;
        atSwitch.calendarFrom = lastCalendarFrom_;
        if (!l.row->to || w.to != l.row->to || l.row->way != w.way || !l.row->when.holds(atSwitch)) {
            ADD_FAILURE() << describe(w) << " breaks its row " << nb::flow::describe(*l.row);
            return false;
        }
        if (w.to == nb::scenes::kTitle) expectEveryTapBlocked(w.to, "");
        settle();
        return true;
    }

    // While the black overlay lies on the screen (a fade-out to `to`, or the title's fade-in
    // when `to` is empty) no control underneath may react.
    void expectEveryTapBlocked(const std::string& from, const std::string& to) {
        const size_t leftBefore = left_.size();
        for (const nb::Node& n : h_.tappables()) {
            const std::string name = n.name();
            if (name.empty() || !h_.tap(name)) continue;
            EXPECT_EQ(h_.scene(), from) << name << " was pressed through the fade";
            EXPECT_EQ(nb::FadeManager::fadingOut, !to.empty()) << name << " pressed through the fade";
            if (!to.empty()) {
                EXPECT_EQ(nb::FadeManager::nextScene, to) << name << " pressed through the fade";
            }
        }
        EXPECT_EQ(left_.size(), leftBefore) << "an action on " << from << " ran through the fade";
    }

    nbtest::Harness& h_;
    std::vector<Walked> walked_;
    std::vector<Left> left_;
    int switches_ = 0;
    nb::Flow lastFlow_{};
    nb::CalendarFrom lastCalendarFrom_{};
};

// Plays meeting an SQL condition, read as the screens' own access layer reads them.
inline int scoreRows(const std::string& where = "1 = 1") {
    return nbtest::countRows("nback.db", "score", where);
}

}  // namespace flows
