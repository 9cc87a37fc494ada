// Rates, stored play seconds and the streak rule (the insert of a play: test_sqlite_database).
#include <gtest/gtest.h>

#include "records/progression.h"

TEST(RecordsScoring, PercentRoundsHalvesToEvenInSinglePrecision) {
    struct Case { int k, n; const char* shown; const char* stored; };
    const Case cases[] = {
        {1, 16, "6.2", "6.2"},   {3, 16, "18.8", "18.8"}, {20, 20, "100.0", "100"},
        {0, 5, "0.0", "0"},      {1, 2, "50.0", "50"},    {2, 3, "66.7", "66.7"},
        {5, 16, "31.2", "31.2"}, {1, 3, "33.3", "33.3"},  {299, 300, "99.7", "99.7"},
        {0, 0, "0.0", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.k) + " of " + std::to_string(c.n));
        const nb::Percent p = nb::percentOf(c.k, c.n);
        EXPECT_EQ(p.shown(), c.shown);
        EXPECT_EQ(p.stored(), c.stored);
    }
    EXPECT_FLOAT_EQ(nb::percentOf(1, 16).value(), 6.2f);
}

TEST(RecordsScoring, PlaySecondsRoundHalvesToEven) {
    struct Case { float seconds; int stored; };
    const Case cases[] = {{59.6f, 60}, {2.5f, 2}, {3.5f, 4}, {59.4f, 59}, {0.5f, 0}, {95.0f, 95}};
    for (const auto& c : cases) EXPECT_EQ(nb::roundedSeconds(c.seconds), c.stored) << c.seconds;
}

TEST(RecordsScoring, StreakContinuesFromYesterdayOnlyOnTheFirstPlayOfADay) {
    const nb::Date today{2026, 3, 1};
    struct Case { const char* lastPlayDate; int streak; int next; };
    const Case cases[] = {
        {"", 0, 1},            // first play ever
        {"2026/02/28", 4, 5},  // yesterday, across the month end
        {"2026/03/01", 4, 4},  // again today
        {"2026/02/27", 4, 1},  // a free day between
        {"2025/03/01", 9, 1},  // a year ago
        {"2026/03/01", 0, 0},  // today after a delete of all records
        {"2026/02/28", 2147483647, 2147483647},  // saturates rather than overflowing
        {"2026/03/02", 6, 6},  // the clock one day back: the streak is kept
        {"2027/03/01", 3, 3},  // back from a year ahead
        {"2026/03/02", 0, 1},  // kept, and this play counts
        {"2026/13/01", 6, 1},  // no date: a streak begins
    };
    for (const auto& c : cases)
        EXPECT_EQ(nb::nextStreak(c.lastPlayDate, c.streak, today), c.next) << c.lastPlayDate;
}

TEST(RecordsScoring, AllClearMessagePerLanguageAndFormat) {
    EXPECT_EQ(nb::allClearMessage(false, nb::PlayFormat::Number),
              "Achieved all levels of number mode!\n\nYou should already feel that your "
              "concentration and memory have improved!\n\nThank you for playing!\n\nBest wishes "
              "for your further success!");
    EXPECT_EQ(nb::allClearMessage(false, nb::PlayFormat::Sound).rfind("Achieved all levels of sound mode!\n\n", 0), 0u);
    EXPECT_EQ(nb::allClearMessage(true, nb::PlayFormat::Number),
              "数字モード・全ステージクリア！\n\n既に集中力・記憶力アップを実感しているはず！\n\n"
              "ここまでプレイしていただき感激です！\n\nあなたの更なる成功を心よりお祈りしています！");
    EXPECT_EQ(nb::allClearMessage(true, nb::PlayFormat::Sound).rfind("音モード・全ステージクリア！", 0), 0u);
}
