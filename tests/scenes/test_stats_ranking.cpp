// The ranking on its real layout: ranks with ties, the ten-row cut, units and dates per kind,
// the new-play markers and which one blinks, and the two ways out with their effect on marks.
#include <QQuickItem>
#include <fstream>
#include <map>
#include <gtest/gtest.h>

#include "contrast.h"

#include "harness.h"
#include "raw_records.h"
#include "state/fade_manager.h"
#include "state/session.h"
#include "test_stats_seed.h"
#include "screens/ranking/ranking_screen.h"

using nbtest::Harness;
using statsseed::Play;

namespace {

class RankingTest : public ::testing::Test {
protected:
    void SetUp() override { fresh(); }
    // A new app (in a fresh data folder) on the setting the tests rank.
    void fresh(nbtest::HarnessOptions o = {}) {
        h.reset();
        h = std::make_unique<Harness>(o);
        nb::session.format = nb::PlayFormat::Number;
        nb::session.n = 2;
        nb::session.speed = nb::Speed::Normal;
        nb::session.questionCount = 20;
        nb::session.flow = nb::Flow::Training;
    }
    void open() { h->load("RankingScene"); }
    QColor colour(const std::string& name) const {
        return h->find(name).object()->property("color").value<QColor>();
    }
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

// The first three ranks wear a medal each tone of which stands out from the row it sits on
// (silver once showed 1.2 : 1 beside a plain row), with the rank on it and every other text of
// the row readable; ranks below them are plain. Judged on the colours the layout draws.
TEST_F(RankingTest, MedalsStandOutFromTheirRowsAndTheirTextsStayReadable) {
    struct Case {
        std::vector<double> percents;
        std::vector<std::string> ranks;
    };
    const std::vector<Case> cases = {{{90, 80, 70, 60, 50}, {"1", "2", "3", "4", "5"}},
                                     {{90, 90, 70, 60}, {"1", "1", "3", "4"}},
                                     {{90, 80, 80, 60, 60}, {"1", "2", "2", "4", "4"}},
                                     {{95, 90, 85, 80, 75, 70, 65, 60, 55, 50},
                                      {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ranks.size());
        fresh();
        for (size_t i = 0; i < c.percents.size(); ++i)
            statsseed::insert(Play{.day = 20260301 + int(i), .correctPercent = c.percents[i]});
        open();
        std::map<std::string, QColor> toneOfRank;
        for (size_t i = 0; i < c.ranks.size(); ++i) {
            const std::string nr = std::to_string(i + 1);
            SCOPED_TRACE("row " + nr);
            ASSERT_EQ(h->text("rankText" + nr), c.ranks[i]);
            auto* row = qobject_cast<QQuickItem*>(h->find("rankRow" + nr).object());
            auto* medal = qobject_cast<QQuickItem*>(h->find("rankMedal" + nr).object());
            ASSERT_TRUE(row && medal);
            const QColor face = nbtest::faceUnder(row);
            const bool medalled = c.ranks[i] == "1" || c.ranks[i] == "2" || c.ranks[i] == "3";
            EXPECT_EQ(h->shown("rankMedal" + nr), medalled);
            const QColor rankBehind = medalled ? nbtest::over(colour("rankMedal" + nr), face) : face;
            EXPECT_GE(nbtest::contrast(colour("rankText" + nr), rankBehind), 4.5);
            for (const char* text : {"scoreText", "dateText"})
                EXPECT_GE(nbtest::contrast(colour(text + nr), face), 4.5) << text;
            if (!medalled) continue;
            const QColor tone = medal->property("color").value<QColor>();
            EXPECT_EQ(tone.alpha(), 255);
            EXPECT_GE(nbtest::contrast(tone, face), 3.0) << tone.name().toStdString() << " on "
                                                          << face.name().toStdString();
            // Inside its own row, clear of the rows above and below: the row's face is all
            // that lies beside it.
            const QRectF r = medal->mapRectToItem(row, medal->boundingRect());
            EXPECT_TRUE(QRectF(row->boundingRect()).adjusted(0, 4, 0, -4).contains(r));
            // Tied rows look alike.
            if (toneOfRank.count(c.ranks[i])) {
                EXPECT_EQ(toneOfRank[c.ranks[i]], tone);
            }
            toneOfRank[c.ranks[i]] = tone;
        }
        // Gold, silver and bronze are three tones, each read as its metal: gold a light
        // yellow, silver near grey, bronze a darker orange than gold.
        for (auto& [a, ta] : toneOfRank)
            for (auto& [b, tb] : toneOfRank)
                if (a < b) {
                    EXPECT_NE(ta, tb) << a << " and " << b;
                }
        if (toneOfRank.count("1")) {
            EXPECT_GE(toneOfRank["1"].hsvHue(), 35);
            EXPECT_LE(toneOfRank["1"].hsvHue(), 55);
            EXPECT_GE(toneOfRank["1"].hsvSaturationF(), 0.5);
        }
        if (toneOfRank.count("2")) {
            EXPECT_LE(toneOfRank["2"].hsvSaturationF(), 0.2);
        }
        if (toneOfRank.count("3")) {
            EXPECT_GE(toneOfRank["3"].hsvHue(), 15);
            EXPECT_LE(toneOfRank["3"].hsvHue(), 35);
            EXPECT_LT(nbtest::luminance(toneOfRank["3"]), nbtest::luminance(toneOfRank["1"]));
        }
    }
}

// A setting with no stored play says so, in the player's language, where the rows would be;
// once it has a play the rows come back and the words go.
TEST_F(RankingTest, AnEmptyRankingSaysThereAreNoPlaysYet) {
    struct Case {
        std::string lang, words;
    };
    for (const Case& c : {Case{"en", "No plays with this setting yet"},
                          Case{"ja", "\u3053\u306e\u8a2d\u5b9a\u306e\u30d7\u30ec\u30a4\u306f\u307e\u3060\u3042\u308a\u307e\u305b\u3093"}}) {
        SCOPED_TRACE(c.lang);
        nbtest::HarnessOptions o;
        o.lang = c.lang;
        fresh(o);
        statsseed::insert(Play{.day = 20260301, .n = 3, .correctPercent = 90});  // another setting
        open();
        EXPECT_TRUE(h->shown("noPlaysText"));
        EXPECT_EQ(h->text("noPlaysText"), c.words);
        EXPECT_FALSE(h->shown("rankRow1"));
        // Every order of an empty setting is empty too.
        ASSERT_TRUE(h->tap("orderButton"));
        EXPECT_TRUE(h->shown("noPlaysText"));

        statsseed::insert(Play{.day = 20260302, .correctPercent = 40});
        open();
        EXPECT_FALSE(h->shown("noPlaysText"));
        EXPECT_TRUE(h->shown("rankRow1"));
        EXPECT_EQ(h->text("scoreText1"), "40%");
    }
}

// Rows left empty because the records cannot be read are no proof of "no plays": the words
// go, and the record notice tells what happened.
TEST_F(RankingTest, UnreadableRecordsDoNotSayThereAreNoPlays) {
    open();
    ASSERT_TRUE(h->shown("noPlaysText"));
    {
        std::ofstream f(h->dataDir() + "/nback.db", std::ios::binary | std::ios::trunc);
        f << std::string(3000, '\x5a') << "not a database";
    }
    ASSERT_TRUE(h->tap("orderButton"));
    EXPECT_EQ(h->text("scoreText1"), "");
    EXPECT_FALSE(h->shown("noPlaysText"));
}

}  // namespace
