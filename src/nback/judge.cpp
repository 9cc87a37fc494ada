/*
 * Maps each kind of match to its one right press and books judged trials in a per-stream tally.
 * Nothing here remembers a trial, so the caller must count each one only once.
 */
#include "nback/judge.h"

namespace nb::nback {

Press rightPress(Match match) {
    switch (match) {
        case Match::Both: return Press::Both;
        case Match::Stimulus: return Press::Stimulus;
        case Match::Position: return Press::Position;
        case Match::Neither: break;
    }
    return Press::Neither;
}

void countStreams(Tally& tally, Match right, Press press) {
    switch (right) {
        case Match::Both:
            tally.positionJudged += 1;
            tally.stimulusJudged += 1;
            // A Position press here earns 1 of 1 for the position and 0 of 1 for the stimulus,
            // although isCorrect() rejects it as the answer.
            if (press == Press::Both || press == Press::Position) tally.positionCorrect += 1;
            if (press == Press::Both || press == Press::Stimulus) tally.stimulusCorrect += 1;
            break;
        case Match::Stimulus:
            tally.stimulusJudged += 1;
            if (press == Press::Stimulus) tally.stimulusCorrect += 1;
            break;
        case Match::Position:
            tally.positionJudged += 1;
            if (press == Press::Position) tally.positionCorrect += 1;
            break;
        case Match::Neither:
            tally.positionJudged += 1;
            tally.stimulusJudged += 1;
            // Any other press, None included, raises both judged counts and neither correct count.
            if (press == Press::Neither) {
                tally.positionCorrect += 1;
                tally.stimulusCorrect += 1;
            }
            break;
    }
}

}  // namespace nb::nback
