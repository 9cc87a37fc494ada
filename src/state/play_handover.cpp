#include "state/play_handover.h"

#include <utility>

#include "platform/engine.h"

namespace nb::handover {

namespace {
std::optional<PlayCounts> put;       // for the next visit
std::optional<PlayCounts> thisVisit;  // for the visit the last scene change began
}  // namespace

void putPlay(const PlayCounts& counts) { put = counts; }

std::optional<PlayCounts> takePlay() { return std::exchange(thisVisit, std::nullopt); }

namespace {
// A play's counts last one scene change, whichever scene it leads to, so counts left over from
// a visit that never took them reach no later result screen.
NB_REGISTER_VISIT_RESET([] { thisVisit = std::exchange(put, std::nullopt); });
}  // namespace

}  // namespace nb::handover
