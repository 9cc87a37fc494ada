#pragma once
// The draw of the next trial. Each function asks the random source in a fixed order, so a
// seeded or scripted source always gives the same play.

#include "nback/random.h"
#include "nback/trial.h"

namespace nb::nback {

// One of the first N trials, which have nothing N back to repeat: the digit or sound, then
// the cell, each uniform over all nine.
Trial drawFreeTrial(Random& random);

// What a judged trial repeats of the trial N back: each of the four kinds with chance 1/4.
Match drawMatch(Random& random);

// A trial that repeats exactly `match` of `back`: what it repeats is copied, what it does not
// is uniform among the eight other values (the stimulus drawn before the cell), so no trial
// matches by chance.
Trial drawTrialMatching(Random& random, Match match, const Trial& back);

}  // namespace nb::nback
