#pragma once
// Every draw of a play goes through this interface, so the rules need no platform and a test
// can hand them the values it wants, in the order the rules ask for them.

#include <cstdint>

namespace nb::nback {

class Random {
public:
    virtual ~Random() = default;
    virtual int32_t range(int32_t lo, int32_t hiExclusive) = 0;  // uniform
};

// A uniform draw from begin ... end - 1 without the value at list index skippedIndex: with
// begin 0 the index is the value. An index outside the list removes nothing; an empty list
// gives begin without a draw.
int32_t drawExcept(Random& random, int32_t begin, int32_t end, int32_t skippedIndex);

}  // namespace nb::nback
