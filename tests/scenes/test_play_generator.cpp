// The trial cycle and judge on the real play screen: which trials are free, what each
// trial is compared with, the counting table, combos, presses and the trial clock.
#include <gtest/gtest.h>

#include <QObject>
#include <QVariant>

#include <cmath>
#include <string>

#include "screens/play/trial_cycle.h"
#include "state/session.h"
#include "test_play_support.h"

using nb::TrialCycle;
using Answer = nb::TrialCycle::Answer;
using playtest::drawOf;

namespace {

class PlayGenerator : public playtest::PlayTest {
protected:
    int okSounds() { return h->find("okSound").playCount(); }
    int ngSounds() { return h->find("ngSound").playCount(); }
    std::string image(const std::string& b) { return h->find(b).image(); }
    bool pressedWrongly(const std::string& b) {
        return h->find(b).object()->property("pressedWrongly").toBool();
    }
    // Tints go through 8-bit colour channels.
    static bool sameTint(nb::Color a, nb::Color b) {
        return std::abs(a.r - b.r) < 0.01f && std::abs(a.g - b.g) < 0.01f &&
               std::abs(a.b - b.b) < 0.01f && std::abs(a.a - b.a) < 0.01f;
    }
};

// At speed 1 a tile shows 1.0 s into its cycle, the judge comes 3.5 s in, the cycle ends 4.5 s
// in; the first cycle follows the 4.5 s lead-in and each later one starts on the frame after
// the last ended.
TEST_F(PlayGenerator, WithNTwoTheFirstTwoTrialsAreFreeAndTheThirdIsJudgedAgainstTheFirst) {
    nb::session.n = 2;
    // trial 1: digit 4 in cell 5; trial 2: digit 8 in cell 0; trial 3: type "both".
    h->random().script({3, 5, 7, 0, drawOf(Answer::Both)});
    play();
    for (const char* b : {"positionButton", "numberButton", "bothButton", "neitherButton"})
        EXPECT_TRUE(sameTint(h->find(b).tint(), {0.5f, 0.5f, 0.5f, 1})) << b;

    ASSERT_TRUE(untilShown(2));  // trial 2 shown: still gray, and a press changes nothing yet
    EXPECT_TRUE(sameTint(h->find("bothButton").tint(), {0.5f, 0.5f, 0.5f, 1}));
    ASSERT_TRUE(h->tap("bothButton"));
    EXPECT_EQ(image("bothButton"), "ALL_BTN");
    EXPECT_NE(cycle().rules().pressed(), nb::nback::Press::Both);
    ASSERT_TRUE(untilJudged(2));  // trial 2's deadline: no judge in a free trial
    EXPECT_EQ(okSounds() + ngSounds(), 0);
    EXPECT_EQ(cycle().rules().questionsAsked(), 0);

    ASSERT_TRUE(untilCycleEnded(2));  // buttons white, but still inert until trial 3 shows
    EXPECT_EQ(cycle().rules().trialsShown(), 2);
    for (const char* b : {"positionButton", "numberButton", "bothButton", "neitherButton"})
        EXPECT_TRUE(sameTint(h->find(b).tint(), {1, 1, 1, 1})) << b;
    ASSERT_TRUE(h->tap("bothButton"));
    EXPECT_NE(cycle().rules().pressed(), nb::nback::Press::Both);
    EXPECT_EQ(image("bothButton"), "ALL_BTN");

    ASSERT_TRUE(untilShown(3));  // trial 3 shown: a copy of trial 1
    EXPECT_EQ(cycle().rules().trialsShown(), 3);
    EXPECT_EQ(cycle().rules().questionsAsked(), 1);
    nb::Node tile = h->find("tile");
    ASSERT_TRUE(tile.valid());
    EXPECT_EQ(tile.image(), "NUM_4");
    auto [x, y] = tile.anchoredPosition();
    EXPECT_FLOAT_EQ(x, 330);
    EXPECT_FLOAT_EQ(y, 200);
    ASSERT_TRUE(h->tap("bothButton"));
    EXPECT_EQ(image("bothButton"), "ALL_BTN_SEL");

    ASSERT_TRUE(untilJudged(3));  // judged against trial 1, not trial 2
    EXPECT_EQ(okSounds(), 1);
    EXPECT_EQ(ngSounds(), 0);
    EXPECT_EQ(image("bothButton"), "ALL_BTN_OK");
    EXPECT_EQ(cycle().rules().correctCount(), 1);

    // Free trials draw digit then cell; a judged trial draws its type first.
    const auto& calls = h->random().calls;
    ASSERT_GE(calls.size(), 5u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(calls[i].hi, 9) << i;
    EXPECT_EQ(calls[4].hi, 4);
}

struct CountCase {
    const char* name;
    int format;
    Answer type;           // answer kind drawn for trial 2
    const char* press;     // button pressed, or "" for none
    const char* right;     // the button that was right
    TrialCycle::Tally expect;
    friend void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }
};

// One judged trial per row (N = 1): trial 1 is digit 5 in cell 2, trial 2 is drawn as `type`.
const CountCase kCountCases[] = {
    {"BothAnsweredBoth", 0, Answer::Both, "bothButton", "bothButton", {1, 1, 1, 1}},
    {"BothAnsweredNumber", 0, Answer::Both, "numberButton", "bothButton", {0, 1, 1, 1}},
    {"BothAnsweredPosition", 0, Answer::Both, "positionButton", "bothButton", {1, 1, 0, 1}},
    {"BothAnsweredNeither", 0, Answer::Both, "neitherButton", "bothButton", {0, 1, 0, 1}},
    {"BothNoPress", 0, Answer::Both, "", "bothButton", {0, 1, 0, 1}},
    {"NumberAnsweredNumber", 0, Answer::Stimulus, "numberButton", "numberButton", {0, 0, 1, 1}},
    {"NumberAnsweredPosition", 0, Answer::Stimulus, "positionButton", "numberButton", {0, 0, 0, 1}},
    {"NumberAnsweredBoth", 0, Answer::Stimulus, "bothButton", "numberButton", {0, 0, 0, 1}},
    {"NumberNoPress", 0, Answer::Stimulus, "", "numberButton", {0, 0, 0, 1}},
    {"SoundAnsweredSound", 1, Answer::Stimulus, "soundButton", "soundButton", {0, 0, 1, 1}},
    {"SoundAnsweredNeither", 1, Answer::Stimulus, "neitherButton", "soundButton", {0, 0, 0, 1}},
    {"SoundAnsweredBoth", 1, Answer::Stimulus, "bothButton", "soundButton", {0, 0, 0, 1}},
    {"SoundBothAnsweredBoth", 1, Answer::Both, "bothButton", "bothButton", {1, 1, 1, 1}},
    {"SoundBothAnsweredSound", 1, Answer::Both, "soundButton", "bothButton", {0, 1, 1, 1}},
    {"PositionAnsweredPosition", 0, Answer::Position, "positionButton", "positionButton",
     {1, 1, 0, 0}},
    {"PositionAnsweredNumber", 0, Answer::Position, "numberButton", "positionButton", {0, 1, 0, 0}},
    {"PositionAnsweredNeither", 0, Answer::Position, "neitherButton", "positionButton",
     {0, 1, 0, 0}},
    {"PositionNoPress", 0, Answer::Position, "", "positionButton", {0, 1, 0, 0}},
    {"NeitherAnsweredNeither", 0, Answer::Neither, "neitherButton", "neitherButton", {1, 1, 1, 1}},
    {"NeitherAnsweredPosition", 0, Answer::Neither, "positionButton", "neitherButton",
     {0, 1, 0, 1}},
    {"NeitherAnsweredBoth", 0, Answer::Neither, "bothButton", "neitherButton", {0, 1, 0, 1}},
    {"NeitherNoPress", 0, Answer::Neither, "", "neitherButton", {0, 1, 0, 1}},
};

// Both shows the digits' face in the number format and the sound's in the sound format.
std::string idleImageOf(const std::string& button, int format) {
    const std::string base = button == "bothButton"      ? (format == 0 ? "ALL_BTN" : "ALL_SE_BTN")
                             : button == "neitherButton" ? "NO_BTN"
                             : button == "numberButton"  ? "NUM_BTN"
                             : button == "soundButton"   ? "SE_BTN"
                                                         : "POSI_BTN";
    return base;
}

class PlayCounting : public PlayGenerator, public ::testing::WithParamInterface<CountCase> {};

TEST_P(PlayCounting, JudgesAndCountsEachTypeAndSelection) {
    const CountCase& c = GetParam();
    nb::session.format = nb::playFormatFrom(c.format);
    // The second draw of a differing value picks index 0 of the eight others: never the old one.
    h->random().script({4, 2, drawOf(c.type), 0, 0});
    play();
    ASSERT_TRUE(untilShown(2));
    if (*c.press) {
        ASSERT_TRUE(h->tap(c.press));
        EXPECT_FALSE(pressedWrongly(c.press)) << "no cross before the judge";
    }
    ASSERT_TRUE(untilJudged(2));
    EXPECT_EQ(cycle().rules().trialsShown(), 2);

    const TrialCycle& g = cycle();
    EXPECT_EQ(g.rules().tally().positionCorrect, c.expect.positionCorrect);
    EXPECT_EQ(g.rules().tally().positionJudged, c.expect.positionJudged);
    EXPECT_EQ(g.rules().tally().stimulusCorrect, c.expect.stimulusCorrect);
    EXPECT_EQ(g.rules().tally().stimulusJudged, c.expect.stimulusJudged);

    const bool right = std::string(c.press) == c.right;
    EXPECT_EQ(okSounds(), right ? 1 : 0);
    EXPECT_EQ(ngSounds(), right ? 0 : 1);
    EXPECT_EQ(g.rules().correctCount(), right ? 1 : 0);
    EXPECT_EQ(g.rules().currentCombo(), right ? 1 : 0);
    EXPECT_EQ(image(c.right), idleImageOf(c.right, c.format) + (right ? "_OK" : "_NG"));
    if (*c.press && !right) {
        EXPECT_EQ(image(c.press), idleImageOf(c.press, c.format) + "_SEL");
    }
    // The cross goes on a wrong press only, never on the answer or an unpressed button.
    const char* stimulus = c.format == 0 ? "numberButton" : "soundButton";
    for (const char* b : {"positionButton", stimulus, "bothButton", "neitherButton"})
        EXPECT_EQ(pressedWrongly(b), *c.press && !right && std::string(b) == c.press) << b;

    ASSERT_TRUE(untilCycleEnded(2));  // the cycle end gives every face back
    EXPECT_EQ(image(c.right), idleImageOf(c.right, c.format));
    if (*c.press) {
        EXPECT_EQ(image(c.press), idleImageOf(c.press, c.format));
        EXPECT_FALSE(pressedWrongly(c.press));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PlayCounting, ::testing::ValuesIn(kCountCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayGenerator, ComboRunsAndThePopupFollowThem) {
    // Trials 2 to 6 repeat trial 1 exactly, so "both" is right every time.
    h->random().script({4, 2, 0, 0, 0, 0, 0});
    play();
    const char* presses[] = {"bothButton", "bothButton", "neitherButton", "bothButton",
                             "bothButton"};
    const int nowAfter[] = {1, 2, 0, 1, 2};
    const int maxAfter[] = {1, 2, 2, 2, 2};
    const char* popupAfter[] = {"", "2Combo!", "", "", "2Combo!"};
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(untilShown(i + 2));
        ASSERT_TRUE(h->tap(presses[i]));
        ASSERT_TRUE(untilJudged(i + 2));
        ASSERT_EQ(cycle().rules().trialsShown(), i + 2);
        frame();  // the director shows the popup on the frame after the judge at the latest
        EXPECT_EQ(cycle().rules().currentCombo(), nowAfter[i]) << i;
        EXPECT_EQ(cycle().rules().longestCombo(), maxAfter[i]) << i;
        EXPECT_EQ(h->text("comboText"), popupAfter[i]) << i;
    }
    // The popup fades by 0.01 of alpha per frame, whatever the frame's length.
    const float before = h->find("comboText").color().a;
    h->step(0.001f, 10);
    EXPECT_NEAR(h->find("comboText").color().a, before - 0.10f, 0.011f);
    // It counts frames, not time: the stop panel's pause does not hold it.
    ASSERT_TRUE(h->tap("stopButton"));
    const float paused = h->find("comboText").color().a;
    h->step(kDt, 10);
    EXPECT_NEAR(h->find("comboText").color().a, paused - 0.10f, 0.011f);
}

TEST_F(PlayGenerator, TheLastPressBeforeTheJudgeCountsAndLaterPressesOnlyChangeFaces) {
    h->random().script({4, 2, drawOf(Answer::Position), 0});
    play();
    ASSERT_TRUE(untilShown(2));
    ASSERT_TRUE(h->tap("bothButton"));
    ASSERT_TRUE(h->tap("positionButton"));
    EXPECT_EQ(image("bothButton"), "ALL_BTN");
    EXPECT_EQ(image("positionButton"), "POSI_BTN_SEL");
    EXPECT_EQ(cycle().rules().pressed(), nb::nback::Press::Position);
    EXPECT_NE(cycle().rules().pressed(), nb::nback::Press::Both);
    ASSERT_TRUE(untilJudged(2));
    EXPECT_EQ(okSounds(), 1);
    EXPECT_EQ(image("positionButton"), "POSI_BTN_OK");

    ASSERT_TRUE(h->tap("neitherButton"));  // after the judge
    EXPECT_EQ(cycle().rules().correctCount(), 1);
    EXPECT_EQ(cycle().rules().tally().positionCorrect, 1);
    EXPECT_EQ(image("neitherButton"), "NO_BTN_SEL");
    ASSERT_TRUE(untilCycleEnded(2));
    EXPECT_NE(cycle().rules().pressed(), nb::nback::Press::Neither);
    EXPECT_EQ(image("neitherButton"), "NO_BTN");
}

// Between a cycle end and the next tile the buttons already listen: that press answers the
// coming tile. Trial 1 is free, so this is possible from trial 3 on.
TEST_F(PlayGenerator, APressBeforeTheTileAnswersTheComingTrial) {
    h->random().script({4, 2, drawOf(Answer::Both), drawOf(Answer::Both)});
    play();
    ASSERT_TRUE(untilCycleEnded(2));
    ASSERT_EQ(cycle().rules().trialsShown(), 2);
    ASSERT_FALSE(cycle().tileShown);
    ASSERT_TRUE(h->tap("bothButton"));
    EXPECT_EQ(cycle().rules().pressed(), nb::nback::Press::Both);
    EXPECT_EQ(image("bothButton"), "ALL_BTN_SEL");
    ASSERT_TRUE(untilShown(3));
    EXPECT_EQ(cycle().rules().pressed(), nb::nback::Press::Both);  // the tile does not clear it
    ASSERT_TRUE(untilJudged(3));
    EXPECT_EQ(okSounds(), 1);
    EXPECT_EQ(cycle().rules().correctCount(), 1);
    EXPECT_EQ(image("bothButton"), "ALL_BTN_OK");
}

TEST_F(PlayGenerator, OneFrameLongerThanACycleShowsJudgesAndEndsIt) {
    h->random().script({4, 2, drawOf(Answer::Position), 0});
    play();
    ASSERT_TRUE(untilCycleEnded(1));  // trial 2's cycle begins with the next frame
    ASSERT_EQ(cycle().rules().trialsShown(), 1);
    ASSERT_EQ(cycle().cycleTime, 0.0f);
    h->step(5.0f);
    EXPECT_EQ(cycle().rules().trialsShown(), 2);
    EXPECT_EQ(cycle().rules().questionsAsked(), 1);
    EXPECT_EQ(ngSounds(), 1);
    EXPECT_EQ(cycle().rules().currentCombo(), 0);
    EXPECT_FALSE(cycle().tileShown);
    EXPECT_FALSE(cycle().judged);
    EXPECT_EQ(image("positionButton"), "POSI_BTN");  // the cycle end already reset it
    EXPECT_EQ(cycle().rules().tally().positionJudged, 1);
}

TEST_F(PlayGenerator, TilesAndMarksRemoveThemselves) {
    h->random().script({4, 2, drawOf(Answer::Both), drawOf(Answer::Position), 0});
    play();
    ASSERT_TRUE(untilShown(1));
    nb::Node tile = h->find("tile");
    ASSERT_TRUE(tile.valid());
    runFor(0.95);
    EXPECT_TRUE(tile.valid());
    runFor(0.15);  // 1.0 s after it appeared
    EXPECT_FALSE(tile.valid());

    ASSERT_TRUE(untilShown(2));
    ASSERT_TRUE(h->tap("bothButton"));
    ASSERT_TRUE(untilJudged(2));  // trial 2 judged right: the OK mark over its cell (cell 2)
    nb::Node ok = h->find("okMark");
    ASSERT_TRUE(ok.valid());
    EXPECT_EQ(ok.anchoredPosition(), (std::pair<float, float>{330, 530}));
    runFor(0.45);
    EXPECT_TRUE(ok.valid());
    runFor(0.15);
    EXPECT_FALSE(ok.valid());

    ASSERT_TRUE(untilJudged(3));  // trial 3 missed: the NG mark, gone 0.3 s later
    nb::Node ng = h->find("ngMark");
    ASSERT_TRUE(ng.valid());
    runFor(0.25);
    EXPECT_TRUE(ng.valid());
    runFor(0.15);
    EXPECT_FALSE(ng.valid());
}

TEST_F(PlayGenerator, SoundFormatShowsTheSoundTileAndPlaysTheStimulus) {
    nb::session.format = nb::PlayFormat::Sound;
    h->random().script({6, 0});
    play();
    EXPECT_FALSE(h->shown("numberButton"));
    EXPECT_TRUE(h->shown("soundButton"));
    ASSERT_TRUE(untilShown(1));
    EXPECT_EQ(h->find("tile").image(), "SOUND_TILE");
    EXPECT_EQ(h->find("stimulusSound7").playCount(), 1);
    for (int i = 1; i <= 9; ++i)
        if (i != 7) {
            EXPECT_EQ(h->find("stimulusSound" + std::to_string(i)).playCount(), 0) << i;
        }
}

struct SettingCase {
    int n, questions, speed;
    int expectN, expectQuestions;
    float tileDelay, answerDeadline, cycleLength;
};

TEST_F(PlayGenerator, SessionSettingsAreReadAndUnsafeOnesBounded) {
    const SettingCase cases[] = {
        {2, 20, 0, 2, 20, 0.5f, 2.0f, 3.0f},   {3, 5, 1, 3, 5, 1.0f, 3.5f, 4.5f},
        {1, 300, 2, 1, 300, 1.5f, 5.0f, 7.0f}, {2, 0, 7, 2, 300, 1.0f, 3.5f, 4.5f},
        {0, -4, -1, 1, 300, 1.0f, 3.5f, 4.5f}, {50, 10, 1, 10, 10, 1.0f, 3.5f, 4.5f},
    };
    for (const SettingCase& c : cases) {
        nb::session.n = c.n;
        nb::session.questionCount = c.questions;
        nb::session.speed = nb::speedFrom(c.speed);
        play();
        const TrialCycle& g = cycle();
        EXPECT_EQ(g.rules().n(), c.expectN) << c.n;
        EXPECT_EQ(g.rules().questionCount(), c.expectQuestions) << c.questions;
        EXPECT_FLOAT_EQ(g.tileDelay, c.tileDelay) << c.speed;
        EXPECT_FLOAT_EQ(g.answerDeadline, c.answerDeadline) << c.speed;
        EXPECT_FLOAT_EQ(g.cycleLength, c.cycleLength) << c.speed;
    }
    EXPECT_TRUE(h->log().contains("N 50 is outside 1 to 10"));
    EXPECT_TRUE(h->log().contains("N 0 is outside 1 to 10"));
}

TEST_F(PlayGenerator, NTenPlaysThroughTheWholeHistory) {
    nb::session.n = 10;
    nb::session.questionCount = 3;
    nb::session.speed = nb::Speed::High;
    play();
    const float dt = 0.1f;
    ASSERT_TRUE(untilEnd(dt));
    // Each of the 13 cycles starts on the frame after the last ended: at most a frame late.
    const double nominal = 4.5 + 13 * 3.0;
    EXPECT_GE(cycle().playTime, nominal - dt);
    EXPECT_LE(cycle().playTime, nominal + 13 * dt + 1e-3);
    EXPECT_EQ(cycle().rules().trialsShown(), 13);
    EXPECT_EQ(cycle().rules().questionsAsked(), 3);
    EXPECT_EQ(ngSounds(), 3);  // nothing pressed
    EXPECT_EQ(h->engine().failedOperations(), 0u);
}

}  // namespace
