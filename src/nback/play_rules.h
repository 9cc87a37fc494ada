#pragma once
// The rules of one play of the N-back task, apart from any screen or clock: the first N
// trials are free, every later one repeats one of four kinds of the trial N back and is
// judged by the last press before its deadline. The play screen calls these in the order of
// its trial cycle (next trial, presses, judge, end of trial) and shows what they return.

#include <cstdint>
#include <optional>

#include "nback/judge.h"
#include "nback/random.h"
#include "nback/trial.h"
#include "state/play_counts.h"

namespace nb::nback {

// The outcome of one judged trial.
struct Judgement {
    Match right = Match::Neither;  // what the trial repeated, and so which answer was right
    bool correct = false;
};

class PlayRules {
public:
    static constexpr int32_t kMaxN = History::kMaxBack;
    static constexpr int32_t kDefaultQuestions = 300;

    // The N a play asked for, brought into 1 ... kMaxN so the history holds the trial N back.
    static int32_t playableN(int32_t requested);

    PlayRules() = default;
    // N as playableN() makes it; a question count of 0 or less plays kDefaultQuestions.
    PlayRules(int32_t n, int32_t questionCount);

    // Draws the next trial, stores it as the current one and returns it.
    Trial nextTrial(Random& random);
    // Selects an answer. Presses count from the first judged trial's tile on; the last press
    // before the judge is the answer. Returns whether the press was taken.
    bool press(Press press);
    // Judges the current trial against the one N back and counts it; nothing for a free
    // trial, or when this trial was judged already.
    std::optional<Judgement> judge();
    // The trial's cycle is over: its press no longer counts.
    void endTrial();

    // Every question has been asked; the last trial may still be waiting for its judge.
    bool allAsked() const { return questionsAsked_ >= questionCount_; }
    // The current trial is judged (the first N are not).
    bool judging() const { return trialsShown_ >= n_ + 1; }

    int32_t n() const { return n_; }
    int32_t questionCount() const { return questionCount_; }
    int32_t trialsShown() const { return trialsShown_; }
    int32_t questionsAsked() const { return questionsAsked_; }
    int32_t correctCount() const { return correctCount_; }
    int32_t currentCombo() const { return combo_.current; }
    int32_t longestCombo() const { return combo_.longest; }
    const Tally& tally() const { return tally_; }
    Press pressed() const { return pressed_; }
    // What the last judged trial was drawn to repeat (Both before the first).
    Match drawnMatch() const { return drawn_; }
    // The trial k back, 0 the current one (read 0 ... n()).
    Trial trialBack(int32_t k) const { return history_.back(k); }

    // The counts the result screen receives; `seconds` is the play's time on the screen.
    PlayCounts counts(float seconds) const;

private:
    int32_t n_ = 2;
    int32_t questionCount_ = kDefaultQuestions;
    int32_t trialsShown_ = 0;
    int32_t questionsAsked_ = 0;
    int32_t correctCount_ = 0;
    int32_t judgedTrial_ = 0;  // the trial number judged last
    Combo combo_;
    Tally tally_;
    Press pressed_ = Press::None;
    Match drawn_ = Match::Both;
    History history_;
};

}  // namespace nb::nback
