// The ranking on its real layout: ranks with ties, the ten-row cut, units and dates per kind,
// the new-play markers and which one blinks, and the two ways out with their effect on marks.
#include <gtest/gtest.h>

#include "harness.h"
#include "state/fade_manager.h"
#include "state/session.h"
#include "stats/ranking_director.h"
#include "test_stats_seed.h"

using nb::RankingDirector;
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
        for (int i = 1; i <= 10; ++i) out.push_back(h->find("ImageNew" + std::to_string(i)).imageEnabled());
        return out;
    }
    std::unique_ptr<Harness> h;
};

const std::vector<std::string> kEmpty(10, "");

TEST_F(RankingTest, TiesShareTheirRankAndSkipTheNext) {
    statsseed::insert(Play{.pday = 20260301, .ok_per = 80});
    statsseed::insert(Play{.pday = 20260302, .ok_per = 90});
    statsseed::insert(Play{.pday = 20260303, .ok_per = 90});
    statsseed::insert(Play{.pday = 20260304, .ok_per = 90});
    statsseed::insert(Play{.pday = 20260305, .n = 3, .ok_per = 99});  // another setting
    open();
    const auto ranks = column("Rank_Text");
    EXPECT_EQ(std::vector<std::string>(ranks.begin(), ranks.begin() + 5),
              (std::vector<std::string>{"1", "1", "1", "4", ""}));
    const auto scores = column("Score_Text");
    EXPECT_EQ(std::vector<std::string>(scores.begin(), scores.begin() + 5),
              (std::vector<std::string>{"90%", "90%", "90%", "80%", ""}));
    EXPECT_EQ(h->text("Date_Text4"), "2026/03/01");
    EXPECT_EQ(h->text("Date_Text5"), "");
}

TEST_F(RankingTest, MoreThanTenPlaysGiveExactlyTenRows) {
    for (int i = 0; i < 9; ++i) statsseed::insert(Play{.pday = 20260301 + i, .ok_per = 90.0 - i});
    for (int i = 0; i < 3; ++i) statsseed::insert(Play{.pday = 20260320 + i, .ok_per = 50});
    open();
    const auto ranks = column("Rank_Text");
    EXPECT_EQ(ranks, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    EXPECT_EQ(h->text("Score_Text10"), "50%");
    EXPECT_EQ(h->text("Score_Text2"), "89%");
}

TEST_F(RankingTest, KindButtonCyclesUnitsAndFaces) {
    statsseed::insert(Play{.pday = 20260310, .ok_cnt = 17, .ok_per = 85.5, .combo = 12});
    statsseed::insert(Play{.pday = 20260311, .ok_cnt = 18, .ok_per = 70, .combo = 3});
    open();
    struct Step { std::string face, first, second; };
    const std::vector<Step> steps = {{"CNT", "18OK", "17OK"},
                                     {"COMBO", "12Combo", "3Combo"},
                                     {"PER", "85.5%", "70%"}};
    EXPECT_EQ(h->text("Score_Text1"), "85.5%");
    for (const Step& s : steps) {
        ASSERT_TRUE(h->tap("Score_Btn"));
        EXPECT_EQ(h->find("Score_Btn").image(), s.face);
        EXPECT_EQ(h->text("Score_Text1"), s.first);
        EXPECT_EQ(h->text("Score_Text2"), s.second);
    }
}

TEST_F(RankingTest, NoPlayLeavesTenEmptyRowsAndNoMarker) {
    open();
    EXPECT_EQ(column("Rank_Text"), kEmpty);
    EXPECT_EQ(column("Score_Text"), kEmpty);
    EXPECT_EQ(column("Date_Text"), kEmpty);
    EXPECT_EQ(markers(), std::vector<bool>(10, false));
    h->step(0.1f, 3);
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(h->find("ImageNew" + std::to_string(i)).tint().a, 1.0f);
}

TEST_F(RankingTest, MarkedPlaysShowMarkersAndOnlyTheLowestBlinks) {
    statsseed::insert(Play{.pday = 20260301, .isNew = 1, .ok_cnt = 10, .ok_per = 95});
    statsseed::insert(Play{.pday = 20260302, .isNew = 0, .ok_cnt = 19, .ok_per = 90});
    statsseed::insert(Play{.pday = 20260303, .isNew = 1, .ok_cnt = 18, .ok_per = 85});
    statsseed::insert(Play{.pday = 20260304, .isNew = 0, .ok_cnt = 12, .ok_per = 80});
    open();
    EXPECT_EQ(markers(), (std::vector<bool>{true, false, true, false, false, false, false, false,
                                            false, false}));
    h->step(0.1f);
    const float a = h->find("ImageNew3").tint().a;
    h->step(0.1f);
    EXPECT_NE(h->find("ImageNew3").tint().a, a);
    EXPECT_EQ(h->find("ImageNew1").tint().a, 1.0f);

    // By count the marked plays move to rows 2 and 4; the blinking follows the lowest one.
    ASSERT_TRUE(h->tap("Score_Btn"));
    EXPECT_EQ(markers(), (std::vector<bool>{false, true, false, true, false, false, false, false,
                                            false, false}));
    h->step(0.1f);
    const float b = h->find("ImageNew4").tint().a;
    h->step(0.1f);
    EXPECT_NE(h->find("ImageNew4").tint().a, b);
    EXPECT_EQ(h->find("ImageNew2").tint().a, 1.0f);
}

TEST_F(RankingTest, LeavingFromTotalsKeepsMarksAndTrainingFlowClearsThem) {
    statsseed::insert(Play{.pday = 20260301, .isNew = 1, .ok_per = 95});
    statsseed::insert(Play{.pday = 20260302, .n = 4, .isNew = 1, .ok_per = 95});
    const std::string marked = "select count(*) as c from score where new = 1;";

    nb::session.flow = nb::Flow::TotalsRanking;
    open();
    EXPECT_TRUE(h->shown("RetrunBtn"));
    EXPECT_FALSE(h->shown("NextBtn"));
    ASSERT_TRUE(h->tap("RetrunBtn"));
    EXPECT_EQ(nb::FadeManager::nextScene, "TotalsScene");
    h->run(0.5f);
    EXPECT_EQ(h->scene(), "TotalsScene");
    EXPECT_EQ(statsseed::queryText(marked), "2");

    nb::FadeManager::resetForTests();
    nb::session.flow = nb::Flow::Training;
    open();
    EXPECT_TRUE(h->shown("NextBtn"));
    EXPECT_FALSE(h->shown("RetrunBtn"));
    ASSERT_TRUE(h->tap("NextBtn"));
    EXPECT_EQ(statsseed::queryText(marked), "0");  // before the calendar opens
    EXPECT_EQ(nb::FadeManager::nextScene, "CalendarScene");
    h->run(0.5f);
    EXPECT_EQ(h->scene(), "CalendarScene");
}

TEST_F(RankingTest, HeaderInCapitalsAndUnknownSpeedShowsNothing) {
    nb::session.format = nb::PlayFormat::Sound;
    nb::session.n = 3;
    nb::session.speed = nb::speedFrom(3);
    open();
    EXPECT_EQ(h->text("Level_Text"), "N = 3\u3000Q:20\u3000SPEED:\u3000MODE:Sound");
}

}  // namespace
