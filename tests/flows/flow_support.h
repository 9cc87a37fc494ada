#pragma once
// The whole game as a player walks it: the map of scene changes as data, a walker that presses
// the real buttons and records every scene change it causes, and a player who answers the
// trials from the generator's history.

#include <gtest/gtest.h>

#include <QObject>
#include <QVariant>
#include <functional>
#include <string>
#include <vector>

#include "raw_records.h"
#include "records/store.h"
#include "harness.h"
#include "play/trial_generator.h"
#include "records/sqlite_database.h"
#include "state/fade_manager.h"
#include "state/session.h"

namespace flows {

enum class Way { Fade, Direct };

inline const char* wayName(Way w) { return w == Way::Fade ? "fade" : "direct"; }

// One row of the map of scene changes. `when` holds for the path selectors as they stand at
// the switch (after the handler set what it sets); `walkedBy` is the flow that walks the row.
struct MapRow {
    const char* from;  // "*": any screen
    const char* handler;
    const char* to;
    Way way;
    bool (*when)(nb::Flow flow, nb::CalendarFrom calendarFrom);
    const char* walkedBy;
};

inline constexpr const char* kEndOfPlay = "end of the play";

inline const std::vector<MapRow>& sceneMap() {
    using W = Way;
    using nb::Flow;
    using From = nb::CalendarFrom;
    static const std::vector<MapRow> rows = {
        {"TitleScene", "onTraining", "TrainingSetupScene", W::Fade,
         [](Flow flow, From from) { return flow == Flow::Training && from == From::Training; },
         "TrainingFlow.SetupPlayStatisticsRetryAndBack"},
        {"TitleScene", "onChallenge", "ChallengeFormatScene", W::Fade,
         [](Flow flow, From) { return flow == Flow::Challenge; },
         "ChallengeFlow.ClearsALevelUnlocksNAndClosesTheGate"},
        {"TitleScene", "onWatchAd", "ChallengeFormatScene", W::Fade,
         [](Flow flow, From) { return flow == Flow::Challenge; },
         "ChallengeFlow.ClearsALevelUnlocksNAndClosesTheGate"},
        {"TitleScene", "handleUserEarnedReward", "ChallengeFormatScene", W::Fade,
         [](Flow flow, From) { return flow == Flow::Challenge; },
         "AbandonFlow.ChallengeAfterARewardStoresNothing"},
        {"*", "onUserEarnedReward", "ChallengeFormatScene", W::Fade,
         [](Flow flow, From) { return flow == Flow::Challenge; },
         "AbandonFlow.TrainingStoresNothing"},
        {"TitleScene", "onTotals", "TotalsScene", W::Fade, [](Flow, From) { return true; },
         "TotalsFlow.FiltersRankingGraphAndCalendar"},
        {"TitleScene", "onSettings", "SettingsScene", W::Fade, [](Flow, From) { return true; },
         "SettingsFlow.SwitchesOffThenDeleteAll"},
        {"TrainingSetupScene", "onBack", "TitleScene", W::Fade,
         [](Flow flow, From) { return flow == Flow::Training; },
         "TrainingFlow.SetupPlayStatisticsRetryAndBack"},
        {"TrainingSetupScene", "onBack", "TotalsScene", W::Fade,
         [](Flow flow, From) { return flow == Flow::TotalsRanking || flow == Flow::TotalsGraph; },
         "TotalsFlow.FiltersRankingGraphAndCalendar"},
        {"TrainingSetupScene", "onStart", "GraphScene", W::Fade,
         [](Flow flow, From) { return flow == Flow::TotalsGraph; },
         "TotalsFlow.FiltersRankingGraphAndCalendar"},
        {"TrainingSetupScene", "onStart", "RankingScene", W::Fade,
         [](Flow flow, From) { return flow == Flow::TotalsRanking; },
         "TotalsFlow.FiltersRankingGraphAndCalendar"},
        {"TrainingSetupScene", "onStart", "PlayScene", W::Fade,
         [](Flow flow, From) { return flow == Flow::Training; },
         "TrainingFlow.SetupPlayStatisticsRetryAndBack"},
        {"ChallengeFormatScene", "onBack", "TitleScene", W::Direct, [](Flow, From) { return true; },
         "AbandonFlow.ChallengeAfterARewardStoresNothing"},
        {"ChallengeFormatScene", "onChooseNumber", "ChallengeLevelsScene", W::Direct,
         [](Flow, From) { return true; }, "ChallengeFlow.ClearsALevelUnlocksNAndClosesTheGate"},
        {"ChallengeFormatScene", "onChooseSound", "ChallengeLevelsScene", W::Direct,
         [](Flow, From) { return true; }, "AbandonFlow.ChallengeAfterARewardStoresNothing"},
        {"ChallengeLevelsScene", "onStart", "PlayScene", W::Direct, [](Flow, From) { return true; },
         "ChallengeFlow.ClearsALevelUnlocksNAndClosesTheGate"},
        {"ChallengeLevelsScene", "onBack", "ChallengeFormatScene", W::Direct,
         [](Flow, From) { return true; }, "AbandonFlow.ChallengeAfterARewardStoresNothing"},
        {"PlayScene", kEndOfPlay, "ResultScene", W::Direct, [](Flow, From) { return true; },
         "TrainingFlow.SetupPlayStatisticsRetryAndBack"},
        {"PlayScene", "onQuit", "TrainingSetupScene", W::Fade,
         [](Flow flow, From) { return flow == Flow::Training; },
         "AbandonFlow.TrainingStoresNothing"},
        {"PlayScene", "onQuit", "ChallengeLevelsScene", W::Fade,
         [](Flow flow, From) { return flow != Flow::Training; },
         "AbandonFlow.ChallengeAfterARewardStoresNothing"},
        {"ResultScene", "onNext", "GraphScene", W::Direct,
         [](Flow flow, From) { return flow == Flow::Training; },
         "TrainingFlow.SetupPlayStatisticsRetryAndBack"},
        {"ResultScene", "onNext", "TitleScene", W::Direct,
         [](Flow flow, From) { return flow != Flow::Training; },
         "ChallengeFlow.ClearsALevelUnlocksNAndClosesTheGate"},
        {"GraphScene", "onBack", "TotalsScene", W::Fade,
         [](Flow flow, From) { return flow == Flow::TotalsGraph; },
         "TotalsFlow.FiltersRankingGraphAndCalendar"},
        {"GraphScene", "onNext", "RankingScene", W::Fade,
         [](Flow flow, From) { return flow == Flow::Training; },
         "TrainingFlow.SetupPlayStatisticsRetryAndBack"},
        {"RankingScene", "onBack", "TotalsScene", W::Fade,
         [](Flow flow, From) { return flow == Flow::TotalsRanking; },
         "TotalsFlow.FiltersRankingGraphAndCalendar"},
        {"RankingScene", "onNext", "CalendarScene", W::Fade,
         [](Flow flow, From) { return flow == Flow::Training; },
         "TrainingFlow.SetupPlayStatisticsRetryAndBack"},
        {"CalendarScene", "onNext", "RetryMenuScene", W::Fade,
         [](Flow, From from) { return from == From::Training || from == From::Challenge; },
         "TrainingFlow.SetupPlayStatisticsRetryAndBack"},
        {"CalendarScene", "onBack", "TotalsScene", W::Fade,
         [](Flow, From from) { return from == From::Totals; },
         "TotalsFlow.FiltersRankingGraphAndCalendar"},
        {"RetryMenuScene", "onRetry", "PlayScene", W::Fade, [](Flow, From) { return true; },
         "TrainingFlow.SetupPlayStatisticsRetryAndBack"},
        {"RetryMenuScene", "onChangeSettings", "TrainingSetupScene", W::Fade,
         [](Flow, From) { return true; }, "TrainingFlow.SetupPlayStatisticsRetryAndBack"},
        {"RetryMenuScene", "onBackToTitle", "TitleScene", W::Fade, [](Flow, From) { return true; },
         "SettingsFlow.SwitchesOffThenDeleteAll"},
        {"SettingsScene", "onBack", "TitleScene", W::Direct, [](Flow, From) { return true; },
         "SettingsFlow.SwitchesOffThenDeleteAll"},
        {"TotalsScene", "onBack", "TitleScene", W::Direct, [](Flow, From) { return true; },
         "TotalsFlow.FiltersRankingGraphAndCalendar"},
        {"TotalsScene", "onOpenRanking", "TrainingSetupScene", W::Fade,
         [](Flow flow, From) { return flow == Flow::TotalsRanking; },
         "TotalsFlow.FiltersRankingGraphAndCalendar"},
        {"TotalsScene", "onOpenGraph", "TrainingSetupScene", W::Fade,
         [](Flow flow, From) { return flow == Flow::TotalsGraph; },
         "TotalsFlow.FiltersRankingGraphAndCalendar"},
        {"TotalsScene", "onOpenCalendar", "CalendarScene", W::Fade,
         [](Flow, From from) { return from == From::Totals; },
         "TotalsFlow.FiltersRankingGraphAndCalendar"},
    };
    return rows;
}

struct Walked {
    std::string from, handler, to;
    Way way;
    nb::Flow flow;
    nb::CalendarFrom calendarFrom;
};

inline std::string describe(const Walked& w) {
    return w.from + " --" + w.handler + " (" + wayName(w.way) + ", level_kbn " +
           std::to_string(nb::storedValue(w.flow)) + ", calendar_kbn " + std::to_string(nb::storedValue(w.calendarFrom)) +
           ")--> " + w.to;
}

inline bool sameRow(const MapRow& r, const std::string& from, const std::string& handler,
                    const std::string& to) {
    return (std::string(r.from) == "*" || r.from == from) && r.handler == handler && r.to == to;
}

inline std::string currentTestName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return info ? std::string(info->test_suite_name()) + "." + info->name() : std::string();
}

// The button that answers the current trial rightly, from the generator's history.
inline std::string rightButton(const nb::TrialGenerator& g, bool soundFormat) {
    const auto& now = g.history[0];
    const auto& back = g.history[g.n];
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

// Walks the scene map with real taps and stepped frames. Every scene change is recorded and
// must be a row of the map, reached the row's way, under the row's condition.
class Walker {
public:
    explicit Walker(nbtest::Harness& h) : h_(h) {
        h_.engine().onAfterSwitch = [this] {
            ++switches_;
            lastFlow_ = nb::session.flow;
            lastCalendarFrom_ = nb::session.calendarFrom;
        };
    }
    ~Walker() { h_.engine().onAfterSwitch = nullptr; }
    Walker(const Walker&) = delete;
    Walker& operator=(const Walker&) = delete;

    // The app's start: the title screen, past its fade-in.
    void open() {
        h_.load("TitleScene");
        settle();
    }

    // Taps `button`, which must be bound to `handler`, and follows the change to `to`.
    [[nodiscard]] bool press(const std::string& button, const std::string& handler,
                             const std::string& to) {
        const std::string from = h_.scene();
        nb::Node b = h_.find(button);
        if (!b) {
            ADD_FAILURE() << from << " has no " << button;
            return false;
        }
        const std::string bound = b.object()->property("handler").toString().toStdString();
        if (bound != handler) {
            ADD_FAILURE() << from << ": " << button << " calls \"" << bound << "\", not " << handler;
            return false;
        }
        return cause(handler, to, [&] {
            if (!h_.tap(button)) ADD_FAILURE() << from << ": " << button << " is not on screen";
        });
    }

    // A change that `act` starts (an advertisement's event, a frame routine) and the frames
    // after it complete.
    [[nodiscard]] bool cause(const std::string& handler, const std::string& to,
                             const std::function<void()>& act) {
        const std::string from = h_.scene();
        const int before = switches_;
        act();
        Way way = Way::Direct;
        if (switches_ == before) {
            if (!nb::FadeManager::fadingOut) {
                ADD_FAILURE() << from << ": " << handler << " changed nothing";
                return false;
            }
            way = Way::Fade;
            expectEveryTapBlocked(from, to);
            if (!stepUntilSwitch(kFadeFrames)) {
                ADD_FAILURE() << from << ": the fade of " << handler << " never ended";
                return false;
            }
        }
        return arrived(from, handler, to, way, before);
    }

    // The play on the screen, answered as `choose` says, up to the switch to the result
    // screen; `watch` looks at the play screen after every frame.
    [[nodiscard]] bool playToResult(const Choice& choose = perfect,
                                    const std::function<void(const nb::TrialGenerator&)>& watch = {}) {
        const int before = switches_;
        if (h_.scene() != "PlayScene") {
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
            nb::TrialGenerator* g = generator();
            if (!g) break;
            if (g->trialsShown != seen) {
                seen = g->trialsShown;
                if (seen >= g->n + 1) {
                    const std::string tap = choose(seen - g->n, rightButton(*g, sound));
                    if (!tap.empty() && !h_.tap(tap)) ADD_FAILURE() << tap << " is not on screen";
                }
            }
            if (watch) watch(*g);
        }
        if (switches_ == before) {
            ADD_FAILURE() << "the play never ended";
            return false;
        }
        return arrived("PlayScene", kEndOfPlay, "ResultScene", fadeSeen ? Way::Fade : Way::Direct,
                       before);
    }

    // Plays until `answered` trials of the answering phase have been shown, answering rightly.
    [[nodiscard]] bool playTrials(int answered) {
        const bool sound = nb::session.format == nb::PlayFormat::Sound;
        int seen = 0;
        for (int f = 0; f < static_cast<int>(600 / kDt); ++f) {
            h_.step(kDt);
            nb::TrialGenerator* g = generator();
            if (!g) return false;
            if (g->trialsShown != seen) {
                seen = g->trialsShown;
                if (seen >= g->n + 1 && !h_.tap(rightButton(*g, sound))) return false;
                if (seen - g->n >= answered) return true;
            }
        }
        return false;
    }

    nb::TrialGenerator* generator() const {
        return h_.find("trialGenerator").component<nb::TrialGenerator>();
    }

    void settle() { h_.step(kDt, 18); }  // 0.3 s: past a fade-in, first blink frames done

    const std::vector<Walked>& walked() const { return walked_; }

    // Every row this test is named for in the map was walked.
    void expectMyRowsWalked() const {
        const std::string me = currentTestName();
        int mine = 0;
        for (const MapRow& r : sceneMap()) {
            if (me != r.walkedBy) continue;
            ++mine;
            bool found = false;
            for (const Walked& w : walked_)
                found = found || sameRow(r, w.from, w.handler, w.to);
            EXPECT_TRUE(found) << me << " never walked " << r.from << " --" << r.handler << "--> "
                               << r.to;
        }
        EXPECT_GT(mine, 0) << me << " walks no row of the map";
    }

    static constexpr float kDt = 1.0f / 30.0f;
    static constexpr int kFadeFrames = 30;  // a 0.2 s fade ends well within a second

private:
    bool stepUntilSwitch(int frames) {
        const int before = switches_;
        for (int f = 0; f < frames && switches_ == before; ++f) h_.step(kDt);
        return switches_ != before;
    }

    bool arrived(const std::string& from, const std::string& handler, const std::string& to,
                 Way way, int before) {
        Walked w{from, handler, h_.scene(), way, lastFlow_, lastCalendarFrom_};
        walked_.push_back(w);
        if (switches_ != before + 1) {
            ADD_FAILURE() << describe(w) << ": " << (switches_ - before) << " scene loads";
            return false;
        }
        if (w.to != to) {
            ADD_FAILURE() << describe(w) << ": expected " << to;
            return false;
        }
        const MapRow* row = nullptr;
        for (const MapRow& r : sceneMap())
            if (sameRow(r, w.from, w.handler, w.to)) row = &r;
        if (!row) {
            ADD_FAILURE() << describe(w) << " is no change of the scene map";
            return false;
        }
        if (row->way != w.way || !row->when(w.flow, w.calendarFrom)) {
            ADD_FAILURE() << describe(w) << " breaks its row: the map says " << wayName(row->way)
                          << ", under a condition on the selectors";
            return false;
        }
        if (w.to == "TitleScene") expectEveryTapBlocked(w.to, "");
        settle();
        return true;
    }

    // While the black overlay lies on the screen (a fade-out to `to`, or the title's fade-in
    // when `to` is empty) no control underneath may react.
    void expectEveryTapBlocked(const std::string& from, const std::string& to) {
        for (const nb::Node& n : h_.tappables()) {
            const std::string name = n.name();
            if (name.empty() || !h_.tap(name)) continue;
            EXPECT_EQ(h_.scene(), from) << name << " was pressed through the fade";
            EXPECT_EQ(nb::FadeManager::fadingOut, !to.empty()) << name << " pressed through the fade";
            if (!to.empty()) {
                EXPECT_EQ(nb::FadeManager::nextScene, to) << name << " pressed through the fade";
            }
        }
    }

    nbtest::Harness& h_;
    std::vector<Walked> walked_;
    int switches_ = 0;
    nb::Flow lastFlow_{};
    nb::CalendarFrom lastCalendarFrom_{};
};

// Plays meeting an SQL condition, read as the screens' own access layer reads them.
inline int scoreRows(const std::string& where = "1 = 1") {
    return nbtest::countRows("nback.db", "score", where);
}

}  // namespace flows
