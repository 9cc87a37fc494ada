// Rows no play can produce beside good ones: every screen that shows plays shows exactly the
// good rows, says once how many were left out, and leaves the file as it was. Sums beyond 32
// bits show as the largest figure, never as their low bits or as damage.
#include <gtest/gtest.h>

#include <map>

#include "harness.h"
#include "platform/services.h"
#include "raw_records.h"
#include "records/possible_plays.h"
#include "state/fade_manager.h"
#include "state/record_notice.h"
#include "state/session.h"
#include "chart_drawing.h"
#include "screens/graph/graph_screen.h"
#include "test_stats_seed.h"

using nbtest::Harness;

namespace {

// One stored play of the setting 0/2/1/20, its columns given as SQL literals; `change`
// replaces some of them.
void storeRow(const std::map<std::string, std::string>& change) {
    std::map<std::string, std::string> row = {
        {"pday", "20260314"}, {"fc", "1"},       {"mode", "0"},     {"n", "2"},
        {"speed", "1"},       {"ptime", "60"},   {"new", "0"},      {"quiz_num_all", "20"},
        {"ok_cnt", "16"},     {"ok_per", "80"},  {"num_ok", "8"},   {"num", "10"},
        {"sound_ok", "0"},    {"sound", "0"},    {"posi_ok", "8"},  {"posi", "10"},
        {"combo", "5"}};
    for (const auto& [column, value] : change) row[column] = value;
    nbtest::insertRawPlay({row.begin(), row.end()});
}

// What no play writes, each kind once, all of the ranked setting and in the graph's week.
const std::vector<std::map<std::string, std::string>> kImpossible = {
    {{"ok_per", "1e308"}},
    {{"ok_per", "'NaN'"}},
    {{"ok_per", "1e999"}},  // Inf
    {{"ok_per", "'abc'"}},
    {{"ok_per", "-50"}, {"pday", "20260313"}},
    {{"ok_per", "100.5"}},
    {{"pday", "99999999"}},
    {{"pday", "20261131"}},
    {{"pday", "20250229"}},
    {{"pday", "'2026/03' || char(10) || '15'"}},
    {{"ptime", "-1"}},
    {{"ptime", "4294967356"}},  // 2^32 + 60 s: read as 32 bits it was a minute
    {{"ok_cnt", "25"}},         // more correct answers than questions
    {{"ok_cnt", "-2"}},
    {{"combo", "-3"}},
    {{"posi", "-1"}},
    {{"quiz_num_all", "0"}, {"ok_cnt", "0"}, {"combo", "0"}},
};

void storeGoodAndImpossible() {
    storeRow({{"pday", "20260314"}, {"ptime", "60"}, {"ok_per", "80"}, {"ok_cnt", "16"}});
    storeRow({{"pday", "20260315"}, {"ptime", "30"}, {"ok_per", "70.5"}, {"ok_cnt", "14"}});
    storeRow({{"pday", "20240229"}, {"ptime", "15"}, {"ok_per", "0"}, {"ok_cnt", "0"}});  // a leap day
    for (const auto& row : kImpossible) storeRow(row);
}

std::string fileBytes(const std::string& path) { return nbtest::readFile(path); }

class ImpossiblePlaysTest : public ::testing::Test {
protected:
    void SetUp() override {
        h = std::make_unique<Harness>();
        h->clock().set(2026, 3, 15);
        nb::session.format = nb::PlayFormat::Number;
        nb::session.n = 2;
        nb::session.speed = nb::Speed::Normal;
        nb::session.questionCount = 20;
        nb::session.playDate = 20260315;
        nb::session.flow = nb::Flow::Training;
        nb::session.calendarFrom = nb::CalendarFrom::Training;
        storeGoodAndImpossible();
        path_ = nb::files::join(nb::files::dataDir(), "nback.db");
        before_ = fileBytes(path_);
    }
    void TearDown() override {
        EXPECT_EQ(fileBytes(path_), before_) << "a screen changed the records";
    }
    // The notice tells, once, how many of the plays this screen reads were left out.
    void expectToldOnce(size_t leftOut) {
        ASSERT_TRUE(h->present("recordNotice")) << h->scene();
        EXPECT_TRUE(h->shown("recordNotice")) << h->scene();
        const std::string told = h->text("recordNoticeText");
        const std::string line = nb::RecordNotice::message(
            nb::RecordFailure::ImpossiblePlays, path_, false, int64_t(leftOut));
        EXPECT_EQ(told, line) << h->scene();
    }
    std::unique_ptr<Harness> h;
    std::string path_, before_;
};

TEST_F(ImpossiblePlaysTest, TheRankingListsOnlyTheGoodRows) {
    h->load("RankingScene");
    std::vector<std::string> scores, dates;
    for (int i = 1; i <= 10; ++i) {
        scores.push_back(h->text("scoreText" + std::to_string(i)));
        dates.push_back(h->text("dateText" + std::to_string(i)));
    }
    EXPECT_EQ(scores, (std::vector<std::string>{"80%", "70.5%", "0%", "", "", "", "", "", "", ""}));
    EXPECT_EQ(dates, (std::vector<std::string>{"2026/03/14", "2026/03/15", "2024/02/29", "", "",
                                               "", "", "", "", ""}));
    EXPECT_EQ(h->text("rankText3"), "3");
    expectToldOnce(kImpossible.size() - 1);  // all but the one of another question count
    ASSERT_TRUE(h->tap("recordNotice"));  // read: the card over the buttons closes
    ASSERT_TRUE(h->tap("orderButton"));   // by count
    EXPECT_EQ(h->text("scoreText1"), "16OK");
    EXPECT_EQ(h->text("scoreText4"), "");
    ASSERT_TRUE(h->tap("orderButton"));  // by combo
    EXPECT_EQ(h->text("scoreText4"), "");
    EXPECT_FALSE(h->shown("recordNotice")) << "told again on the same visit";
}

TEST_F(ImpossiblePlaysTest, TheGraphDrawsOnlyTheGoodDaysInsideItsPlot) {
    h->load("GraphScene");
    auto* d = dynamic_cast<nb::GraphScreen*>(h->engine().screen());
    ASSERT_NE(d, nullptr);
    std::vector<float> ys;
    for (const auto& p : d->graph().handed().points) ys.push_back(p.y);
    EXPECT_EQ(ys, (std::vector<float>{0, 0, 0, 0, 0, 80, 70.5f}));
    // Of the setting in the three months up to the play date: not the rows dated 9999/99/99,
    // 2026/11/31, 2025/02/29 or as a text, nor the one of another question count.
    expectToldOnce(kImpossible.size() - 5);
    ASSERT_TRUE(h->tap("recordNotice"));  // read: the card over the buttons closes
    ASSERT_TRUE(h->tap("measureButton"));  // the best of each day
    ASSERT_TRUE(h->tap("unitButton"));     // as counts
    ys.clear();
    for (const auto& p : d->graph().handed().points) ys.push_back(p.y);
    EXPECT_EQ(ys, (std::vector<float>{0, 0, 0, 0, 0, 16, 14}));
    EXPECT_TRUE(chartdrawing::drawingOf(h->find("graph")).dotsInsideChart);
    EXPECT_FALSE(h->shown("recordNotice")) << "told again on the same visit";
}

TEST_F(ImpossiblePlaysTest, TheCalendarMarksOnlyTheGoodDays) {
    h->load("CalendarScene");
    // March 2026 starts on a Sunday: day d sits in cell d - 1.
    auto played = [&](int k) { return h->find("dayCell" + std::to_string(k)).find("playedDot").active(); };
    std::vector<int> playedDays;
    for (int k = 0; k < 31; ++k)
        if (played(k)) playedDays.push_back(k + 1);
    EXPECT_EQ(playedDays, (std::vector<int>{14, 15}));
    // The 14th holds a good minute only, not the impossible times beside it.
    EXPECT_TRUE(h->find("dayCell13").find("shortMark").active());
    expectToldOnce(kImpossible.size() - 4);  // not those dated outside the weeks read
    ASSERT_TRUE(h->tap("recordNotice"));
    ASSERT_TRUE(h->tap("previousMonthButton"));
    ASSERT_TRUE(h->tap("nextMonthButton"));
    EXPECT_FALSE(h->shown("recordNotice")) << "told again on the same visit";
}

TEST_F(ImpossiblePlaysTest, TitleAndTotalsCountOnlyTheGoodPlays) {
    h->load("TitleScene");
    EXPECT_EQ(h->text("todayPlayTimeText"), "Today Play Time     00:00:30");
    EXPECT_EQ(h->text("totalPlayTimeText"), "Total Play Time       00:01:45");
    EXPECT_EQ(h->text("averagePlayTimeText"), "Average Play Time  00:00:35");
    expectToldOnce(kImpossible.size());

    h->load("TotalsScene");
    EXPECT_EQ(h->text("totalPlayTimeText"), "00:01:45");
    EXPECT_EQ(h->text("totalQuestionsText"), "60 Quiz");
    EXPECT_EQ(h->text("playCountText"), "3 Play");
    EXPECT_EQ(h->text("averagePerDayText"), "00:00:35");
    expectToldOnce(kImpossible.size());

    h->load("RetryMenuScene");
    EXPECT_NE(h->text("todayPlayTimeText").find("00:00:30"), std::string::npos)
        << h->text("todayPlayTimeText");
}

// The condition never reads NULL: the rows it refuses are the rows its negation counts.
TEST_F(ImpossiblePlaysTest, EveryRowIsEitherPossibleOrCountedOnce) {
    nb::SqliteDatabase db("nback.db");
    const nb::PlayTotals totals = nb::readPlayTotals(db);
    EXPECT_EQ(totals.plays, 3);
    EXPECT_EQ(totals.impossible, int64_t(kImpossible.size()));
    EXPECT_EQ(nb::impossiblePlayCount(db), int64_t(kImpossible.size()));
}

TEST(ImpossiblePlaysNotice, OwnWordsInBothLanguagesWithTheCount) {
    const std::string path = "/home/player/.local/share/nback/nback.db";
    for (bool japanese : {false, true}) {
        const std::string one =
            nb::RecordNotice::message(nb::RecordFailure::ImpossiblePlays, path, japanese, 1);
        const std::string many =
            nb::RecordNotice::message(nb::RecordFailure::ImpossiblePlays, path, japanese, 17);
        EXPECT_NE(many.find("17"), std::string::npos) << many;
        EXPECT_NE(many.find(path), std::string::npos) << many;
        EXPECT_NE(one, many);
        EXPECT_NE(many, nb::RecordNotice::message(nb::RecordFailure::Unreadable, path, japanese));
    }
}

// Good plays whose sum passes 32 bits: the figure shows the largest time it holds, on every
// screen alike, and the file is not called damaged.
TEST(LargeSums, ShownAsTheLargestFigureNeverAsTheLowBits) {
    Harness h;
    h.clock().set(2026, 3, 15);
    storeRow({{"pday", "20260315"}, {"ptime", "2147483647"}});
    storeRow({{"pday", "20260315"}, {"ptime", "2147483647"}});
    storeRow({{"pday", "20260314"}, {"ptime", "2147483647"}});
    const std::string largest = nb::clockText(2147483647);
    ASSERT_EQ(largest, "596523:14:07");
    const uint64_t failedBefore = h.engine().failedOperations();

    h.load("TitleScene");
    EXPECT_EQ(h.text("todayPlayTimeText"), "Today Play Time     " + largest);
    EXPECT_EQ(h.text("totalPlayTimeText"), "Total Play Time       " + largest);
    // 3 x (2^31 - 1) s over two days is still beyond the field.
    EXPECT_EQ(h.text("averagePlayTimeText"), "Average Play Time  " + largest);
    h.load("TotalsScene");
    EXPECT_EQ(h.text("totalPlayTimeText"), largest);
    EXPECT_EQ(h.text("averagePerDayText"), largest);
    EXPECT_EQ(h.text("playCountText"), "3 Play");
    h.load("RetryMenuScene");
    EXPECT_NE(h.text("todayPlayTimeText").find(largest), std::string::npos);
    nb::session.calendarFrom = nb::CalendarFrom::Totals;
    h.load("CalendarScene");
    EXPECT_TRUE(h.find("dayCell14").find("longMark").active()) << "the long mark of the 15th";
    EXPECT_EQ(h.engine().failedOperations(), failedBefore);
    EXPECT_FALSE(h.present("recordNotice"));
}

// A whole sum read as 64 bits: the average divides it, not its clamped figure.
TEST(LargeSums, TheAverageDividesTheWholeSum) {
    Harness h;
    h.clock().set(2026, 3, 15);
    for (int day = 1; day <= 4; ++day)
        storeRow({{"pday", std::to_string(20260300 + day)}, {"ptime", "1073741824"}});  // 2^30
    h.load("TotalsScene");
    EXPECT_EQ(h.text("totalPlayTimeText"), nb::clockText(2147483647));
    EXPECT_EQ(h.text("averagePerDayText"), nb::clockText(1073741824));
    h.load("TitleScene");
    EXPECT_EQ(h.text("averagePlayTimeText"), "Average Play Time  " + nb::clockText(1073741824));
}

}  // namespace
