/*
 * Builds trials from the random source it is handed: a free trial takes two independent draws,
 * while a judged one starts from a kind of match and copies or excludes the fields of the trial N
 * back.
 */
#include "nback/draw.h"

namespace nb::nback {

Trial drawFreeTrial(Random& random) {
    Trial t;
    t.stimulus = random.range(0, kStimuli);
    t.position = random.range(0, kCells);
    return t;
}

// The upper bound is exclusive, so the results 0 to 3 are exactly the enumerators of Match;
// renumbering them would break this cast.
Match drawMatch(Random& random) { return static_cast<Match>(random.range(0, 4)); }

Trial drawTrialMatching(Random& random, Match match, const Trial& back) {
    Trial t;
    switch (match) {
        case Match::Both:
            t = back;
            break;
        case Match::Stimulus:
            t.stimulus = back.stimulus;
            // With back.position 4, the cell comes from 0 to 3 and 5 to 8.
            t.position = drawExcept(random, 0, kCells, back.position);
            break;
        case Match::Position:
            t.position = back.position;
            t.stimulus = drawExcept(random, 0, kStimuli, back.stimulus);
            break;
        case Match::Neither:
        default:
            t.stimulus = drawExcept(random, 0, kStimuli, back.stimulus);
            t.position = drawExcept(random, 0, kCells, back.position);
            break;
    }
    return t;
}

}  // namespace nb::nback
