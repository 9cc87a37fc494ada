#pragma once
// The judge of one answer and what it adds to the counts: correct answers, the two streams
// and the combo.

#include <cstdint>

#include "nback/trial.h"

namespace nb::nback {

// The player's selected answer of a trial; a later press replaces an earlier one. The
// stimulus answer is the digit in the number format and the sound in the sound format.
enum class Press : int32_t { None, Position, Stimulus, Both, Neither };

// The one press that is right for a trial of this match. No press is always wrong.
Press rightPress(Match match);
inline bool isCorrect(Press press, Match match) { return press == rightPress(match); }

// Per stream: the judged trials that asked about it, and the answers right for it. A
// stimulus-only trial does not ask about the position, a position-only trial not about the
// stimulus; "both" and "neither" trials ask about both.
struct Tally {
    int32_t positionCorrect = 0;
    int32_t positionJudged = 0;
    int32_t stimulusCorrect = 0;
    int32_t stimulusJudged = 0;
    friend bool operator==(const Tally&, const Tally&) = default;
};

// Adds one judged trial to the tally. On a "both" trial the position press is still right for
// the position and the stimulus press for the stimulus; on the other kinds only the right
// press earns its streams.
void countStreams(Tally& tally, Match right, Press press);

// Runs of consecutive correct answers.
struct Combo {
    int32_t current = 0;
    int32_t longest = 0;

    void count(bool correct) {
        current = correct ? current + 1 : 0;
        if (current > longest) longest = current;
    }
};

}  // namespace nb::nback
