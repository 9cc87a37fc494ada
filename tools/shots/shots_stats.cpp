// The statistics screens, empty and over a realistic history: four months of training up to
// 15 March 2026, most days played, one to six plays a day, several settings.
#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "../../tests/scenes/test_stats_seed.h"
#include "platform/dates.h"
#include "raw_records.h"
#include "shots.h"
#include "state/session.h"

namespace {

using statsseed::Play;

// The seeded rows, the harness clock and the session's play date are all derived from this one
// day, so the pictures don't depend on the date of the machine that draws them.
const nb::Date kToday{2026, 3, 15};

void seedHistory() {
    // The fixed seed gives the same history on each run with the same standard library. All draws
    // share this generator, so adding, removing or reordering one changes every row after it.
    std::mt19937 rnd(2026);
    std::vector<Play> plays;
    // Both ends count: 126 days, from 10 November 2025 to today.
    for (nb::Date d = kToday.addDays(-125); d <= kToday; d = d.addDays(1)) {
        // Draws 0, 1 and 2 skip the day, about three in ten. Today is tested first and makes no
        // draw, so it is sure to have at least one play.
        if (d != kToday && std::uniform_int_distribution<int>(0, 9)(rnd) < 3) continue;
        const int count = std::uniform_int_distribution<int>(1, 6)(rnd);
        const int age = nb::Date::daysBetween(d, kToday);
        for (int i = 0; i < count; ++i) {
            Play p;
            p.day = d.toYmdInt();
            // The first play of a day is the setting the player trains most.
            const int kind = i == 0 ? 0 : std::uniform_int_distribution<int>(0, 9)(rnd);
            // Kinds 0 to 4 give format 0 with n = 2, kinds 5 and 6 format 0 with n = 3, kind 7
            // format 1 with n = 3, and kinds 8 and 9 format 1 with n = 1.
            p.format = kind < 7 ? 0 : 1;
            p.n = kind < 5 ? 2 : kind < 8 ? 3 : 1;
            p.speed = 1;
            p.questionCount = 20;
            // Players improve: older days score lower.
            const int base = 16 - age / 12;
            // The oldest day has age 125, so base 16 - 10 = 6 and 2 to 9 right answers; today has
            // base 16 and 12 to 19.
            p.correctCount =
                std::clamp(base + std::uniform_int_distribution<int>(-4, 3)(rnd), 2, 20);
            p.correctPercent = std::round(p.correctCount * 1000.0 / p.questionCount) / 10.0;
            // The distribution needs its upper bound to be at least 1, which the clamp to 2 or
            // more ensures.
            p.combo = std::uniform_int_distribution<int>(1, p.correctCount)(rnd);
            p.playSeconds = std::uniform_int_distribution<int>(70, 420)(rnd);
            // Just one row of the history is marked new: the last play of today.
            p.isNew = (d == kToday && i == count - 1) ? 1 : 0;
            plays.push_back(p);
        }
    }
    // One transaction with every row, so one open of the file.
    std::vector<nb::ScoreRow> rows;
    for (const Play& p : plays) rows.push_back(statsseed::scoreRow(p));
    nb::SqliteDatabase db("nback.db");
    nb::insertPlays(db, rows);
}

// Writes the shared session that the scenes start from. A shot that wants other values must set
// them after prepare(), or this overwrites them.
void setting() {
    nb::session.format = nb::PlayFormat::Number;
    nb::session.n = 2;
    nb::session.speed = nb::Speed::Normal;
    nb::session.questionCount = 20;
    nb::session.playDate = kToday.toYmdInt();
    nb::session.flow = nb::Flow::Training;
    nb::session.calendarFrom = nb::CalendarFrom::Training;
}

void prepare(nbtest::Harness& h, bool history) {
    h.clock().set(kToday.y, kToday.m, kToday.d, 18, 30);
    setting();
    if (history) seedHistory();
}

// Taps go in the order given, and a name listed twice is tapped twice. Seeding and session changes
// must come before this call, because it loads the scene.
void show(nbtest::Harness& h, const std::string& scene, std::vector<std::string> taps = {}) {
    h.load(scene);
    for (const std::string& t : taps) h.tap(t);
    h.run(0.5f);
}

// The largest setting and numbers: N = 10, 300 questions, the slowest sound plays, 3333 plays
// of three hours each (9999 hours in all) over the last year, ten of them 300 of 300.
void seedLargest() {
    std::vector<nb::ScoreRow> rows;
    for (int i = 0; i < 3333; ++i) {
        Play p;
        // 3333 is 9 * 365 + 48, so the latest 48 days get ten plays each and the others nine.
        // Today's ten plays of 10800 s make 30 hours.
        p.day = kToday.addDays(-(i % 365)).toYmdInt();
        p.format = 1;
        p.n = 10;
        p.speed = 2;
        p.questionCount = 300;
        // The first ten rows fall on ten different days, today and the nine before it. The others
        // stay between 150 and 299, so none of them is perfect.
        p.correctCount = i < 10 ? 300 : 150 + i % 150;
        // Rounds to one decimal: 160 of 300 gives 533.3, then 533, then 53.3.
        p.correctPercent = std::round(p.correctCount * 1000.0 / 300) / 10.0;
        p.combo = p.correctCount;
        p.playSeconds = 10800;
        p.isNew = i == 0 ? 1 : 0;
        rows.push_back(statsseed::scoreRow(p));
    }
    nb::SqliteDatabase db("nback.db");
    nb::insertPlays(db, rows);
}

void prepareLargest(nbtest::Harness& h) {
    // No history is seeded, so the table gets only the large rows. This call comes first because
    // setting() would reset the four session fields below.
    prepare(h, false);
    seedLargest();
    nb::session.format = nb::PlayFormat::Sound;
    nb::session.n = 10;
    nb::session.speed = nb::Speed::Low;
    nb::session.questionCount = 300;
}

NB_SHOT("GraphScene-largest", [](nbtest::Harness& h) {
    prepareLargest(h);
    show(h, "GraphScene", {"unitButton"});
});
NB_SHOT("RankingScene-largest", [](nbtest::Harness& h) {
    prepareLargest(h);
    show(h, "RankingScene", {"orderButton", "orderButton"});
});
// Today's cell tapped: its total of about 30 hours under the grid.
NB_SHOT("CalendarScene-largest", [](nbtest::Harness& h) {
    prepareLargest(h);
    h.load("CalendarScene");
    // Column 0 and row 2 of cells 140 wide and 156 high, tapped in the middle: x = 120, y = 840. 1
    // March 2026 is a Sunday and takes cell 0, so another kToday needs another cell.
    h.tapAt(30 + 20 + 0 * 140 + 70, 370 + 80 + 2 * 156 + 78);  // cell 14, the 15th
    h.run(0.5f);
});
NB_SHOT("TotalsScene-largest", [](nbtest::Harness& h) {
    prepareLargest(h);
    show(h, "TotalsScene");
});

NB_SHOT("GraphScene", [](nbtest::Harness& h) { prepare(h, false); show(h, "GraphScene"); });
NB_SHOT("GraphScene-week", [](nbtest::Harness& h) { prepare(h, true); show(h, "GraphScene"); });
NB_SHOT("GraphScene-week-best-count", [](nbtest::Harness& h) {
    prepare(h, true);
    show(h, "GraphScene", {"measureButton", "unitButton"});
});
NB_SHOT("GraphScene-month", [](nbtest::Harness& h) {
    prepare(h, true);
    show(h, "GraphScene", {"rangeButton"});
});
NB_SHOT("GraphScene-3month", [](nbtest::Harness& h) {
    prepare(h, true);
    show(h, "GraphScene", {"rangeButton", "rangeButton"});
});
NB_SHOT("GraphScene-3month-93-count", [](nbtest::Harness& h) {
    prepare(h, true);
    // Counted with both ends: 1 day of April, 31 of May, 30 of June and 31 of July make 93. Only
    // the play date moves; the clock stays at kToday.
    nb::session.playDate = 20260731;  // 93 days back to 30 April
    nb::session.flow = nb::Flow::TotalsGraph;
    show(h, "GraphScene", {"unitButton", "rangeButton", "rangeButton"});
});

NB_SHOT("RankingScene", [](nbtest::Harness& h) { prepare(h, false); show(h, "RankingScene"); });
NB_SHOT("RankingScene-percent", [](nbtest::Harness& h) { prepare(h, true); show(h, "RankingScene"); });
NB_SHOT("RankingScene-count", [](nbtest::Harness& h) {
    prepare(h, true);
    show(h, "RankingScene", {"orderButton"});
});
NB_SHOT("RankingScene-combo", [](nbtest::Harness& h) {
    prepare(h, true);
    nb::session.flow = nb::Flow::TotalsRanking;
    show(h, "RankingScene", {"orderButton", "orderButton"});
});

NB_SHOT("CalendarScene", [](nbtest::Harness& h) { prepare(h, false); show(h, "CalendarScene"); });
NB_SHOT("CalendarScene-played", [](nbtest::Harness& h) {
    prepare(h, true);
    show(h, "CalendarScene");
});
NB_SHOT("CalendarScene-previous-month", [](nbtest::Harness& h) {
    prepare(h, true);
    nb::session.calendarFrom = nb::CalendarFrom::Totals;
    show(h, "CalendarScene", {"previousMonthButton"});
});

NB_SHOT("TotalsScene", [](nbtest::Harness& h) { prepare(h, false); show(h, "TotalsScene"); });
NB_SHOT("TotalsScene-history", [](nbtest::Harness& h) { prepare(h, true); show(h, "TotalsScene"); });

}  // namespace

// Plays no play can produce beside the history: the ranking leaves them out and says so.
NB_SHOT("RankingScene-leftOut", [](nbtest::Harness& h) {
    prepare(h, true);
    // Both fields are text so that a row can hold values a typed ScoreRow would not carry, such as
    // the quoted 'NaN'. Each row has one odd field: the first a day that is no date, beside a
    // correct 75 for 15 of 20, the other two a percent.
    struct Odd { const char* day; const char* percent; };
    for (const Odd& odd : {Odd{"99999999", "75"}, Odd{"20260314", "1e308"}, Odd{"20260313", "'NaN'"}})
        nbtest::insertRawPlay({{"pday", odd.day}, {"fc", "1"}, {"mode", "0"}, {"n", "2"},
                               {"speed", "1"}, {"ptime", "60"}, {"new", "0"},
                               {"quiz_num_all", "20"}, {"ok_cnt", "15"}, {"ok_per", odd.percent},
                               {"combo", "5"}});
    show(h, "RankingScene");
});
