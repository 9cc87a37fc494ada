// The totals screen on its real layout: the four figures over the stored plays and the four
// buttons with the selectors they set.
#include <gtest/gtest.h>

#include "harness.h"
#include "state/fade_manager.h"
#include "state/session.h"
#include "test_stats_seed.h"

using nbtest::Harness;
using statsseed::Play;

namespace {

// Expected and shown texts in one shape, units included. The member order matters: open() and the
// case table both fill it by position.
struct Figures {
    std::string time, questions, plays, perDay;
};

class TotalsTest : public ::testing::Test {
protected:
    void SetUp() override { h = std::make_unique<Harness>(); }
    // Loads the scene anew on each call, so plays must be inserted before it. The texts are held
    // as strings of their own and outlast the next load.
    Figures open() {
        h->load("TotalsScene");
        return {h->text("totalPlayTimeText"), h->text("totalQuestionsText"), h->text("playCountText"),
                h->text("averagePerDayText")};
    }
    std::unique_ptr<Harness> h;
};

// Uses EXPECT throughout, so one run reports every figure that differs, under the caller's trace.
void expectFigures(const Figures& got, const Figures& want) {
    EXPECT_EQ(got.time, want.time);
    EXPECT_EQ(got.questions, want.questions);
    EXPECT_EQ(got.plays, want.plays);
    EXPECT_EQ(got.perDay, want.perDay);
}

TEST_F(TotalsTest, FiguresOverTheStoredPlays) {
    struct Case {
        std::string name;
        std::vector<Play> plays;
        Figures want;
    };
    // Days without playing time still count when they hold a play: 10810 s over 4 days is 2702.5,
    // cut to 2702 s or 00:45:02. Hours run past two digits: 300000 + 60001 = 360001 s gives
    // 100:00:01, and half of it, cut to 180000 s, gives 50:00:00. Plays that name no question
    // count bring the default 20 each.
    const std::vector<Case> cases = {
        {"empty", {}, {"00:00:00", "0 Quiz", "0 Play", "00:00:00"}},
        {"one play",
         {Play{.playSeconds = 65, .questionCount = 20}},
         {"00:01:05", "20 Quiz", "1 Play", "00:01:05"}},
        {"two plays one day",
         {Play{.day = 20260310, .playSeconds = 65, .questionCount = 20},
          Play{.day = 20260310, .playSeconds = 100, .questionCount = 30}},
         {"00:02:45", "50 Quiz", "2 Play", "00:02:45"}},
        {"two plays two days",  // 165 s over 2 days: the odd second is dropped
         {Play{.day = 20260310, .playSeconds = 65, .questionCount = 20},
          Play{.day = 20260311, .playSeconds = 100, .questionCount = 30}},
         {"00:02:45", "50 Quiz", "2 Play", "00:01:22"}},
        {"3 h 10 s over 4 days",
         {Play{.day = 20260301, .playSeconds = 10800}, Play{.day = 20260302, .playSeconds = 10},
          Play{.day = 20260303, .playSeconds = 0}, Play{.day = 20260304, .playSeconds = 0}},
         {"03:00:10", "80 Quiz", "4 Play", "00:45:02"}},
        {"a hundred hours",
         {Play{.day = 20260301, .playSeconds = 300000}, Play{.day = 20260302, .playSeconds = 60001}},
         {"100:00:01", "40 Quiz", "2 Play", "50:00:00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The cases share one harness, so plays left from the case before would add to these
            // sums. The block ends both database objects before insert opens its own.
            nb::SqliteDatabase plays("nback.db");
            nb::SqliteDatabase progress("nBackMaster.db");
            nb::deleteAllRecords(plays, progress);
        }
        for (const Play& p : c.plays) statsseed::insert(p);
        expectFigures(open(), c.want);
    }
}

TEST_F(TotalsTest, ButtonsSetTheRouteAndLeave) {
    struct Route {
        std::string button;
        nb::Flow flow;
        nb::CalendarFrom calendarFrom;
        std::string next;
    };
    // An empty brace is the enum's zero value, the same one the loop resets to, so it checks that
    // the button leaves that selector alone.
    const std::vector<Route> routes = {
        {"rankingButton", nb::Flow::TotalsRanking, {}, "TrainingSetupScene"},
        {"graphButton", nb::Flow::TotalsGraph, {}, "TrainingSetupScene"},
        {"calendarButton", {}, nb::CalendarFrom::Totals, "CalendarScene"},
    };
    for (const Route& r : routes) {
        SCOPED_TRACE(r.button);
        // The fade state and the session outlive a scene load; without these resets a value left
        // by the previous button could satisfy the checks.
        nb::FadeManager::resetForTests();
        nb::session.flow = {};
        nb::session.calendarFrom = {};
        open();
        ASSERT_TRUE(h->tap(r.button));
        EXPECT_EQ(nb::session.flow, r.flow);
        EXPECT_EQ(nb::session.calendarFrom, r.calendarFrom);
        EXPECT_EQ(nb::FadeManager::nextScene, r.next);
        EXPECT_TRUE(nb::FadeManager::fadingOut);
    }

    // The last route left a fade running, which would fail the check below that none has started.
    nb::FadeManager::resetForTests();
    open();
    ASSERT_TRUE(h->tap("backButton"));
    EXPECT_FALSE(nb::FadeManager::fadingOut);  // a direct switch
    EXPECT_EQ(h->scene(), "TitleScene");
}

TEST_F(TotalsTest, CalendarOpenedFromTotalsLeadsBack) {
    open();
    ASSERT_TRUE(h->tap("calendarButton"));
    // The tap only starts the fade; the scene changes while time runs.
    h->run(0.5f);
    ASSERT_EQ(h->scene(), "CalendarScene");
    EXPECT_TRUE(h->shown("backButton"));
    ASSERT_TRUE(h->tap("backButton"));
    h->run(0.5f);
    EXPECT_EQ(h->scene(), "TotalsScene");
}

}  // namespace
