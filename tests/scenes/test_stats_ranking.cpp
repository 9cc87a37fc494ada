// The ranking on its real layout: ranks with ties, the ten-row cut, units and dates per kind,
// the new-play markers and which one blinks, and the two ways out with their effect on marks.
#include <gtest/gtest.h>

#include "harness.h"
#include "raw_records.h"
#include "state/fade_manager.h"
#include "state/session.h"
#include "test_stats_seed.h"

using nbtest::Harness;
using statsseed::Play;

namespace {

class RankingTest : public ::testing::Test {
protected:
    void SetUp() override {
        h = std::make_unique<Harness>();
        nb::session.format = nb::PlayFormat::Number;
        nb::session.n = 2;
        nb::session.speed = nb::Speed::Normal;
        nb::session.questionCount = 20;
        nb::session.flow = nb::Flow::Training;
    }
    void open() { h->load("RankingScene"); }
    std::vector<std::string> column(const std::string& prefix) const {
        std::vector<std::string> out;
        for (int i = 1; i <= 10; ++i) out.push_back(h->text(prefix + std::to_string(i)));
        return out;
    }
    std::vector<bool> markers() const {
        std::vector<bool> out;
        for (int i = 1; i <= 10; ++i) out.push_back(h->find("newMarkImage" + std::to_string(i)).imageEnabled());
        return out;
    }
    std::unique_ptr<Harness> h;
};

const std::vector<std::string> kEmpty(10, "");

TEST_F(RankingTest, TiesShareTheirRankAndSkipTheNext) {
    statsseed::insert(Play{.day = 20260301, .correctPercent = 80});
    statsseed::insert(Play{.day = 20260302, .correctPercent = 90});
    statsseed::insert(Play{.day = 20260303, .correctPercent = 90});
    statsseed::insert(Play{.day = 20260304, .correctPercent = 90});
    statsseed::insert(Play{.day = 20260305, .n = 3, .correctPercent = 99});  // another setting
    open();
    const auto ranks = column("rankText");
    EXPECT_EQ(std::vector<std::string>(ranks.begin(), ranks.begin() + 5),
              (std::vector<std::string>{"1", "1", "1", "4", ""}));
    const auto scores = column("scoreText");
    EXPECT_EQ(std::vector<std::string>(scores.begin(), scores.begin() + 5),
              (std::vector<std::string>{"90%", "90%", "90%", "80%", ""}));
    EXPECT_EQ(h->text("dateText4"), "2026/03/01");
    EXPECT_EQ(h->text("dateText5"), "");
}

TEST_F(RankingTest, MoreThanTenPlaysGiveExactlyTenRows) {
    for (int i = 0; i < 9; ++i) statsseed::insert(Play{.day = 20260301 + i, .correctPercent = 90.0 - i});
    for (int i = 0; i < 3; ++i) statsseed::insert(Play{.day = 20260320 + i, .correctPercent = 50});
    open();
    const auto ranks = column("rankText");
    EXPECT_EQ(ranks, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    EXPECT_EQ(h->text("scoreText10"), "50%");
    EXPECT_EQ(h->text("scoreText2"), "89%");
}

TEST_F(RankingTest, KindButtonCyclesUnitsAndFaces) {
    statsseed::insert(Play{.day = 20260310, .correctCount = 17, .correctPercent = 85.5, .combo = 12});
    statsseed::insert(Play{.day = 20260311, .correctCount = 18, .correctPercent = 70, .combo = 3});
    open();
    struct Step { std::string face, first, second; };
    const std::vector<Step> steps = {{"CNT", "18OK", "17OK"},
                                     {"COMBO", "12Combo", "3Combo"},
                                     {"PER", "85.5%", "70%"}};
    EXPECT_EQ(h->text("scoreText1"), "85.5%");
    for (const Step& s : steps) {
        ASSERT_TRUE(h->tap("orderButton"));
        EXPECT_EQ(h->find("orderButton").image(), s.face);
        EXPECT_EQ(h->text("scoreText1"), s.first);
        EXPECT_EQ(h->text("scoreText2"), s.second);
    }
}

TEST_F(RankingTest, NoPlayLeavesTenEmptyRowsAndNoMarker) {
    open();
    EXPECT_EQ(column("rankText"), kEmpty);
    EXPECT_EQ(column("scoreText"), kEmpty);
    EXPECT_EQ(column("dateText"), kEmpty);
    EXPECT_EQ(markers(), std::vector<bool>(10, false));
    h->step(0.1f, 3);
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(h->find("newMarkImage" + std::to_string(i)).tint().a, 1.0f);
}

TEST_F(RankingTest, MarkedPlaysShowMarkersAndOnlyTheLowestBlinks) {
    statsseed::insert(Play{.day = 20260301, .isNew = 1, .correctCount = 10, .correctPercent = 95});
    statsseed::insert(Play{.day = 20260302, .isNew = 0, .correctCount = 19, .correctPercent = 90});
    statsseed::insert(Play{.day = 20260303, .isNew = 1, .correctCount = 18, .correctPercent = 85});
    statsseed::insert(Play{.day = 20260304, .isNew = 0, .correctCount = 12, .correctPercent = 80});
    open();
    EXPECT_EQ(markers(), (std::vector<bool>{true, false, true, false, false, false, false, false,
                                            false, false}));
    h->step(0.1f);
    const float a = h->find("newMarkImage3").tint().a;
    h->step(0.1f);
    EXPECT_NE(h->find("newMarkImage3").tint().a, a);
    EXPECT_EQ(h->find("newMarkImage1").tint().a, 1.0f);

    // By count the marked plays move to rows 2 and 4; the blinking follows the lowest one.
    ASSERT_TRUE(h->tap("orderButton"));
    EXPECT_EQ(markers(), (std::vector<bool>{false, true, false, true, false, false, false, false,
                                            false, false}));
    h->step(0.1f);
    const float b = h->find("newMarkImage4").tint().a;
    h->step(0.1f);
    EXPECT_NE(h->find("newMarkImage4").tint().a, b);
    EXPECT_EQ(h->find("newMarkImage2").tint().a, 1.0f);
}

TEST_F(RankingTest, LeavingFromTotalsKeepsMarksAndTrainingFlowClearsThem) {
    statsseed::insert(Play{.day = 20260301, .isNew = 1, .correctPercent = 95});
    statsseed::insert(Play{.day = 20260302, .n = 4, .isNew = 1, .correctPercent = 95});
    // Marks the ranking also shows (any text but "0"): clearing must leave them 0 as well.
    statsseed::insert(Play{.day = 20260303, .isNew = 1, .correctPercent = 90});
    statsseed::insert(Play{.day = 20260304, .isNew = 1, .correctPercent = 90});
    nbtest::setPlayColumn(20260303, "new", "NULL");
    nbtest::setPlayColumn(20260304, "new", "2");
    const auto marked = [] { return nbtest::countRows("nback.db", "score", "new = 1"); };
    const auto oddlyMarked = [] { return nbtest::countRows("nback.db", "score", "new is not 0"); };

    nb::session.flow = nb::Flow::TotalsRanking;
    open();
    EXPECT_TRUE(h->shown("backButton"));
    EXPECT_FALSE(h->shown("nextButton"));
    ASSERT_TRUE(h->tap("backButton"));
    EXPECT_EQ(nb::FadeManager::nextScene, "TotalsScene");
    h->run(0.5f);
    EXPECT_EQ(h->scene(), "TotalsScene");
    EXPECT_EQ(marked(), 2);

    nb::FadeManager::resetForTests();
    nb::session.flow = nb::Flow::Training;
    open();
    EXPECT_TRUE(h->shown("nextButton"));
    EXPECT_FALSE(h->shown("backButton"));
    ASSERT_TRUE(h->tap("nextButton"));
    EXPECT_EQ(marked(), 0);  // before the calendar opens
    EXPECT_EQ(oddlyMarked(), 0) << "a mark the ranking shows stayed";
    EXPECT_EQ(nb::FadeManager::nextScene, "CalendarScene");
    h->run(0.5f);
    EXPECT_EQ(h->scene(), "CalendarScene");
}

TEST_F(RankingTest, HeaderInCapitalsAndUnknownSpeedShowsNothing) {
    nb::session.format = nb::PlayFormat::Sound;
    nb::session.n = 3;
    nb::session.speed = nb::speedFrom(3);
    open();
    EXPECT_EQ(h->text("settingText"), "N = 3\u3000Q:20\u3000SPEED:\u3000MODE:Sound");
}

}  // namespace
