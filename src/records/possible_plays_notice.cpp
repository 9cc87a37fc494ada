// Telling the player about left-out plays needs the screen; kept apart from the rule so the
// rule links into programs without one.

#include <string>

#include "records/possible_plays.h"
#include "platform/record_failure.h"
#include "state/record_notice.h"

namespace nb {

void tellImpossiblePlays(int64_t count, const std::string& path) {
    if (count <= 0) return;
    RecordError told(RecordFailure::ImpossiblePlays, path,
                     std::to_string(count) + " stored plays hold values no play can produce");
    told.count = count;
    RecordNotice::tell(told);
}

}  // namespace nb
