// The timers' rule: a timer fires on the first frame on which its summed time is strictly
// greater than its threshold. Quarter-second frames sum exactly in float, and at the fastest
// speed every threshold of the play is a whole number of them, so a frame that lands the sum
// right on a threshold must fire nothing; the frame after it fires.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "screens/play/trial_cycle.h"
#include "state/session.h"
#include "test_play_support.h"

using nb::TrialCycle;

namespace {

constexpr float kQuarter = 0.25f;

// The first frame of a threshold that starts counting with frame `from` (that frame adds its
// quarter second): the threshold is reached on frame from + q - 1, exceeded on the next.
int firstFrameAfter(int from, float seconds) { return from + static_cast<int>(seconds / kQuarter); }

class TimerRule : public playtest::PlayTest {};

TEST_F(TimerRule, PlayEventsFireOnTheFrameAfterTheSumLandsOnTheirThreshold) {
    nb::session.speed = nb::Speed::High;  // tile 0.5 s, judge 2.0 s, cycle 3.0 s
    nb::session.n = 1;
    nb::session.questionCount = 2;
    // trial 1: digit 1 in cell 4; trial 2 repeats it ("both", pressed: OK mark); trial 3 is a
    // "both" nobody answers (NG mark).
    h->random().script({0, 4, playtest::drawOf(TrialCycle::Answer::Both),
                        playtest::drawOf(TrialCycle::Answer::Both)});
    play();
    const TrialCycle& g = cycle();
    ASSERT_EQ(g.tileDelay, 0.5f);
    ASSERT_EQ(g.answerDeadline, 2.0f);
    ASSERT_EQ(g.cycleLength, 3.0f);

    std::map<std::string, int> seen;  // event -> first frame it was observed after
    nb::Node tile1, okMark;
    bool tile1Taken = false, okMarkTaken = false, pressed = false;
    auto note = [&](const std::string& what, bool now, int frame) {
        if (now && !seen.count(what)) seen[what] = frame;
    };
    for (int frame = 1; frame <= 80 && h->scene() == "PlayScene"; ++frame) {
        h->step(kQuarter);
        note("countdown shown", h->present("countdownText") && h->find("countdownText").active(),
             frame);
        note("countdown gone", !h->present("countdownText"), frame);
        if (h->scene() != "PlayScene") {
            note("result screen", true, frame);
            break;
        }
        const TrialCycle& gg = cycle();
        note("trial clock runs", gg.cycleTime > 0, frame);
        note("tile 1", gg.rules().trialsShown() >= 1, frame);
        note("judge 1", gg.rules().trialsShown() == 1 && gg.judged, frame);
        note("cycle end 1", gg.rules().trialsShown() == 1 && !gg.tileShown && seen.count("tile 1"),
             frame);
        note("tile 2", gg.rules().trialsShown() >= 2, frame);
        note("judge 2", gg.rules().trialsShown() == 2 && gg.judged, frame);
        note("ended", gg.ended, frame);
        if (seen.count("tile 1") && !tile1Taken) {
            tile1 = h->find("tile");
            tile1Taken = true;
        }
        note("tile 1 gone", tile1Taken && !tile1.valid(), frame);
        if (gg.rules().trialsShown() == 2 && !pressed) {
            ASSERT_TRUE(h->tap("bothButton"));
            pressed = true;
        }
        if (seen.count("judge 2") && !okMarkTaken) {
            okMark = h->find("okMark");
            okMarkTaken = true;
        }
        note("ok mark gone", okMarkTaken && !okMark.valid(), frame);
    }

    // The play screen's clock counts from frame 1, the trial clock from the frame that ends
    // the lead-in (that frame counts whole), each later cycle from the frame after the last
    // ended; a tile or mark counts from the frame after it was made.
    const int leadIn = firstFrameAfter(1, 4.5f);
    const int cycle2 = firstFrameAfter(leadIn, 3.0f) + 1;
    const int cycle3 = firstFrameAfter(cycle2, 3.0f) + 1;
    const std::map<std::string, int> expected = {
        {"countdown shown", firstFrameAfter(1, 1.0f)},
        {"countdown gone", leadIn},
        {"trial clock runs", leadIn},
        {"tile 1", firstFrameAfter(leadIn, 0.5f)},
        {"judge 1", firstFrameAfter(leadIn, 2.0f)},
        {"cycle end 1", firstFrameAfter(leadIn, 3.0f)},
        {"tile 1 gone", firstFrameAfter(firstFrameAfter(leadIn, 0.5f) + 1, 1.0f)},
        {"tile 2", firstFrameAfter(cycle2, 0.5f)},
        {"judge 2", firstFrameAfter(cycle2, 2.0f)},
        {"ok mark gone", firstFrameAfter(firstFrameAfter(cycle2, 2.0f) + 1, 0.5f)},
        {"ended", firstFrameAfter(cycle3, 3.0f)},
        // The play screen sees the end on the frame the trial cycle declares it.
        {"result screen", firstFrameAfter(firstFrameAfter(cycle3, 3.0f), 2.5f)},
    };
    EXPECT_EQ(seen, expected);
}

// The tile and the two marks: each fed, from the frame after the one that showed it, frames
// that sum exactly to its lifetime (0.3 s as one frame: no shorter frame adds up to it
// exactly). At the fastest speed nothing else is shown meanwhile.
TEST_F(TimerRule, TilesAndMarksGoOnTheFrameAfterTheirLifetimeIsReached) {
    struct Case { const char* name; bool pressRight; float frame; int framesToLifetime; };
    const Case cases[] = {{"tile", false, kQuarter, 4}, {"okMark", true, kQuarter, 2},
                          {"ngMark", false, 0.3f, 1}};
    nb::session.speed = nb::Speed::High;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Trial 2 repeats trial 1 ("both"): pressed it is an OK, unanswered an NG.
        h->random().queue.clear();
        h->random().script({0, 4, playtest::drawOf(TrialCycle::Answer::Both)});
        play();
        ASSERT_TRUE(untilShown(2));
        if (c.pressRight) {
            ASSERT_TRUE(h->tap("bothButton"));
        }
        ASSERT_TRUE(stepUntil([&](const TrialCycle&) { return h->present(c.name); }, c.name));
        nb::Node made = h->find(c.name);
        h->step(c.frame, c.framesToLifetime);
        EXPECT_TRUE(made.valid()) << "gone on the frame that reached its lifetime";
        h->step(0.001f);
        EXPECT_FALSE(made.valid());
        EXPECT_FALSE(h->present(c.name));
    }
}

}  // namespace
