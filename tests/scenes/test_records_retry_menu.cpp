// The retry menu: today's play time, the shared play date and its three ways on.
#include <gtest/gtest.h>

#include "raw_records.h"
#include "records/store.h"
#include "state/fade_manager.h"
#include "state/session.h"
#include "test_records_support.h"

using namespace recordstest;
using nbtest::Harness;

namespace {
// Only the day and the play time vary between calls; the other columns hold fixed values that
// these tests do not check.
void storePlay(int pday, int ptime) {
    nb::SqliteDatabase db("nback.db");
    nb::insertPlay(db, nb::ScoreRow{pday, 1, 0, 2, 1, ptime, 1, 5, 3, nb::Percent{600}, 2, 3, 0, 0,
                                    1, 3, 2});
}
}  // namespace

TEST(RecordsRetryMenu, TodaysPlayTimeAndThePlayDate) {
    struct Case { const char* what; std::vector<std::pair<int, int>> plays; const char* text; };
    // Only rows of the current day count: 60 + 35 = 95 seconds give 00:01:35, and the 100 seconds
    // of the 14th are left out.
    const Case cases[] = {
        {"95 seconds today", {{20260315, 60}, {20260315, 35}, {20260314, 100}},
         "Today Play Time 00:01:35"},
        {"last play stored under yesterday", {{20260314, 95}}, "Today Play Time 0秒"},
        {"nothing stored", {}, "Today Play Time 0秒"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        // Five minutes past midnight, with the session still on the 14th. If the scene summed by
        // that old date, the second case would show 95 seconds instead of zero.
        h.clock().set(2026, 3, 15, 0, 5);
        nb::session.playDate = 20260314;  // set by the title screen before midnight
        for (const auto& [pday, ptime] : c.plays) storePlay(pday, ptime);
        h.load("RetryMenuScene");
        EXPECT_EQ(h.text("todayPlayTimeText"), c.text);
        EXPECT_EQ(nb::session.playDate, 20260315);
    }
}

TEST(RecordsRetryMenu, RetriedPlayIsStoredUnderTheCurrentDay) {
    Harness h;
    h.clock().set(2026, 3, 16, 0, 10);
    nb::session.playDate = 20260315;
    h.load("RetryMenuScene");
    Play p;
    // Read after the load, which has to move the session from the 15th to the 16th; taken earlier,
    // the play would carry the old day.
    p.playDate = nb::session.playDate;
    finishPlay(h, p);
    const auto stored = nbtest::tableRows("nback.db", "score");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].text("pday"), "20260316");
}

TEST(RecordsRetryMenu, ButtonsFadeToTheirScenes) {
    struct Case { const char* button; const char* next; };
    const Case cases[] = {{"retryButton", "PlayScene"},
                          {"changeSettingsButton", "TrainingSetupScene"},
                          {"titleButton", "TitleScene"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        Harness h;
        addStubLayouts(h);
        h.load("RetryMenuScene");
        ASSERT_TRUE(h.tap(c.button));
        // The tap only names the target; the scene itself changes once the fade has run, which the
        // half second below covers.
        EXPECT_EQ(nb::FadeManager::nextScene, c.next);
        EXPECT_EQ(h.scene(), "RetryMenuScene") << "through the fade";
        h.run(0.5f);
        EXPECT_EQ(h.scene(), c.next);
    }
}
