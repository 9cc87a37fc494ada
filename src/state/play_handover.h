#pragma once
// The counts of a finished play on their way from the play screen to the result screen. The
// play puts them as it leaves; they go with the next scene change only, and the result screen
// takes them once as it starts. Neither screen knows the other's code.

#include <optional>

#include "state/play_counts.h"

namespace nb::handover {

// The play screen, as it leaves for the result: replaces counts put before.
void putPlay(const PlayCounts& counts);

// The result screen, at its start: the counts of the play that led to this visit, once; empty
// when this visit did not come from a finished play (a reload, a stray switch).
std::optional<PlayCounts> takePlay();

}  // namespace nb::handover
