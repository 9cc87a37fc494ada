#pragma once
// The eight counts of a finished play that the play screen hands to the result screen.

#include <cstdint>

namespace nb {

// Of one stream (position, or digit / sound): the judged trials that asked about it, and how
// many of those the answer got right for it.
struct StreamCounts {
    int32_t correct = 0;
    int32_t judged = 0;
};

struct PlayCounts {
    float seconds = 0;      // the play's time, lead-in included
    int32_t correct = 0;    // questions answered right
    int32_t questions = 0;  // questions of the play
    StreamCounts position;
    StreamCounts stimulus;
    int32_t bestCombo = 0;
};

}  // namespace nb
