/*
 * Draws by listing the candidates, erasing the skipped one and picking an index: begin 0, end 9
 * and skipped index 4 leave eight values.
 */
#include "nback/random.h"

#include <vector>

namespace nb::nback {

int32_t drawExcept(Random& random, int32_t begin, int32_t end, int32_t skippedIndex) {
    std::vector<int32_t> values;
    for (int32_t i = begin; i < end; ++i) values.push_back(i);
    if (skippedIndex >= 0 && skippedIndex < static_cast<int32_t>(values.size()))
        values.erase(values.begin() + skippedIndex);
    if (values.empty()) return begin;
    return values[random.range(0, static_cast<int32_t>(values.size()))];
}

}  // namespace nb::nback
