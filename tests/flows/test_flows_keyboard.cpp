// A training day without a mouse: the title, the setup changed by keys, a play answered with
// the play's own keys, the result, the three statistics screens, the retry menu and the next
// play, every step a real key event on the window.
#include "flow_support.h"
#include "keyboard.h"

using nbtest::focused;

namespace {

constexpr float kDt = 1.0f / 30.0f;

// The key the play screen takes for each answer button.
Qt::Key answerKey(const std::string& button) {
    if (button == "positionButton") return Qt::Key_A;
    if (button == "bothButton") return Qt::Key_B;
    if (button == "neitherButton") return Qt::Key_N;
    return Qt::Key_L;
}

class KeyboardPlayer {
public:
    explicit KeyboardPlayer(nbtest::Harness& h) : h_(h) {}

    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { nbtest::key(h_, k, m); }

    // Presses `k` and follows the scene change it starts (a fade or a direct switch).
    [[nodiscard]] bool keyTo(Qt::Key k, const std::string& to) {
        key(k);
        return arrive(to);
    }

    [[nodiscard]] bool arrive(const std::string& to) {
        for (int f = 0; f < 60 && h_.scene() != to; ++f) h_.step(kDt);
        if (h_.scene() != to) {
            ADD_FAILURE() << "still on " << h_.scene() << ", not " << to;
            return false;
        }
        h_.step(kDt, 18);  // past the fade-in
        return true;
    }

    // Answers every trial rightly with A, L, B and N, up to the result screen.
    [[nodiscard]] bool playToResult() {
        int seen = 0;
        for (int f = 0; f < static_cast<int>(300 / kDt) && h_.scene() == "PlayScene"; ++f) {
            h_.step(kDt);
            const auto* play = dynamic_cast<const nb::PlayScreen*>(h_.engine().screen());
            const nb::TrialCycle* g = play ? &play->cycle() : nullptr;
            if (!g || g->rules().trialsShown() == seen) continue;
            seen = g->rules().trialsShown();
            if (seen >= g->rules().n() + 1) key(answerKey(flows::rightButton(*g, nb::session.format == nb::PlayFormat::Sound)));
        }
        return h_.scene() == "ResultScene";
    }

private:
    nbtest::Harness& h_;
};

TEST(KeyboardFlow, TitleThroughAPlayTheStatisticsAndTheRetryMenuIntoTheNextPlay) {
    nbtest::Harness h;
    h.clock().set(2026, 3, 15, 10, 0);
    KeyboardPlayer p(h);
    h.load("TitleScene");
    h.step(kDt, 18);

    ASSERT_EQ(focused(h), "trainingButton");
    p.key(Qt::Key_Return);
    // While the fade runs the keys press nothing, as taps do not.
    p.key(Qt::Key_Tab);
    p.key(Qt::Key_Return);
    EXPECT_FALSE(h.shown("trainingHelpPanel"));
    ASSERT_TRUE(p.arrive("TrainingSetupScene"));

    // The setup: the speed from its list, the question count typed, then Start.
    ASSERT_EQ(focused(h), "startButton");
    EXPECT_TRUE(nbtest::ringShownOnFocus(h));
    p.key(Qt::Key_Up);
    ASSERT_EQ(focused(h), "speedList");
    p.key(Qt::Key_Return);
    p.key(Qt::Key_Up);
    p.key(Qt::Key_Return);
    EXPECT_EQ(h.find("speedList").selectedIndex(), 0);
    p.key(Qt::Key_Up);
    ASSERT_EQ(focused(h), "questionCountInput");
    nbtest::type(h, "3");
    p.key(Qt::Key_Down);
    p.key(Qt::Key_Down);
    ASSERT_EQ(focused(h), "startButton");
    ASSERT_TRUE(p.keyTo(Qt::Key_Return, "PlayScene"));
    EXPECT_EQ(nb::session.questionCount, 3);
    EXPECT_EQ(nb::session.speed, nb::Speed::High);

    // The play on its own keys; Escape pauses and Escape goes on.
    EXPECT_EQ(focused(h), "");
    p.key(Qt::Key_Escape);
    ASSERT_TRUE(h.shown("stopPanel"));
    EXPECT_EQ(focused(h), "resumeButton");
    p.key(Qt::Key_Escape);
    EXPECT_FALSE(h.shown("stopPanel"));
    EXPECT_EQ(h.engine().timeScale(), 1.0f);
    EXPECT_EQ(focused(h), "");
    ASSERT_TRUE(p.playToResult());
    h.step(kDt, 18);
    EXPECT_EQ(h.text("correctCountText"), "3 / 3");
    EXPECT_EQ(flows::scoreRows("quiz_num_all = 3 and ok_cnt = 3 and speed = 0"), 1);

    ASSERT_EQ(focused(h), "nextButton");
    ASSERT_TRUE(p.keyTo(Qt::Key_Return, "GraphScene"));
    ASSERT_EQ(focused(h), "nextButton");
    ASSERT_TRUE(p.keyTo(Qt::Key_Space, "RankingScene"));
    EXPECT_EQ(h.text("scoreText1"), "100%");
    ASSERT_EQ(focused(h), "nextButton");
    ASSERT_TRUE(p.keyTo(Qt::Key_Return, "CalendarScene"));

    // On the calendar the arrows walk to today, Sunday the 15th, and Enter shows its play time.
    ASSERT_EQ(focused(h), "nextButton");
    nbtest::keys(h, {Qt::Key_Up, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left, Qt::Key_Up});
    ASSERT_EQ(focused(h), "dayButton");
    EXPECT_EQ(h.text("dayPlayTimeText"), "");
    p.key(Qt::Key_Return);
    EXPECT_EQ(h.text("dayPlayTimeText").rfind("2026/03/15   00:00:", 0), 0u) << h.text("dayPlayTimeText");
    nbtest::keys(h, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down});
    ASSERT_EQ(focused(h), "nextButton");
    ASSERT_TRUE(p.keyTo(Qt::Key_Return, "RetryMenuScene"));

    ASSERT_EQ(focused(h), "retryButton");
    p.key(Qt::Key_Tab);
    EXPECT_EQ(focused(h), "changeSettingsButton");
    p.key(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(focused(h), "retryButton");
    ASSERT_TRUE(p.keyTo(Qt::Key_Return, "PlayScene"));
    EXPECT_EQ(nb::session.flow, nb::Flow::Training);
    EXPECT_EQ(nb::session.questionCount, 3);
    ASSERT_TRUE(p.playToResult());
    EXPECT_EQ(flows::scoreRows(), 2);
    EXPECT_EQ(h.engine().failedOperations(), 0u);
}

}  // namespace
