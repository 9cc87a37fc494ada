#pragma once
// The trial cycle of the play screen: the trial clock on the frame clock (lead-in, tile,
// answer deadline, cycle end, each on the first frame whose summed time is strictly greater
// than its moment) driving the N-back rules (src/nback). What each step shows is the
// screen's: the cycle tells it through a Show.

#include <cstdint>
#include <utility>

#include "nback/play_rules.h"
#include "state/play_counts.h"

namespace nb {

class TrialCycle {
public:
    // The rules' names under which the play's tests and benchmarks script and read a play.
    using Answer = nback::Match;
    using Tally = nback::Tally;

    // What the screen does at each step of a cycle, in the order they happen.
    class Show {
    public:
        virtual ~Show() = default;
        virtual void tileShown(const nback::Trial& trial) = 0;
        virtual void judged(const nback::Judgement& judgement) = 0;
        virtual void cycleEnded() = 0;
    };

    // A play of N (brought into 1 ... 10), questions (0 or less: 300) and speed code; a speed
    // outside 0 ... 2 keeps the normal timing.
    void start(int32_t n, int32_t questionCount, int32_t speed);
    // One frame of dt scaled seconds; draws the trials from random.
    void step(float dt, nback::Random& random, Show& show);
    // The player's answer; false when the rules do not take presses yet.
    bool press(nback::Press press) { return rules_.press(press); }

    // The counts so far, as the result screen receives them at the end.
    PlayCounts counts() const { return rules_.counts(playTime); }
    // The play's trials, presses, judgements and counts.
    const nback::PlayRules& rules() const { return rules_; }

    // Where a cell's tile goes: canvas units from the grid's centre, y up; others the centre.
    static std::pair<float, float> cellPosition(int32_t cell);

    bool ended = false;
    bool tileShown = false;  // the tile of the current cycle
    bool judged = false;     // the current cycle's judge
    float cycleTime = 0;  // into the current cycle
    float elapsed = 0;    // since the screen started
    float playTime = 0;
    float leadIn = 4.5f;
    float cycleLength = 4.5f;
    float answerDeadline = 3.5f;
    float tileDelay = 1.0f;

private:
    nback::PlayRules rules_;
    double playTimeSum_ = 0;
};

}  // namespace nb
