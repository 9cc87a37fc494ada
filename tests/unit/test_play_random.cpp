// drawExcept draws among the values of a range without the one at the removed index, and
// the grid cell table.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "nback/random.h"
#include "screens/play/trial_cycle.h"

namespace {

// Answers each asked range with the next index in turn, so every outcome is visited.
class SweepRandom : public nb::nback::Random {
public:
    int32_t range(int32_t lo, int32_t hi) override {
        lastHi = hi;
        return lo + next++ % (hi - lo);
    }
    int next = 0;
    int32_t lastHi = 0;
};

TEST(PlayRandomExcept, NeverReturnsTheRemovedValueAndCoversTheOtherEight) {
    auto random = std::make_shared<SweepRandom>();
    for (int removed = 0; removed < 9; ++removed) {
        std::set<int> seen;
        random->next = 0;
        for (int i = 0; i < 8; ++i) {
            const int v = nb::nback::drawExcept(*random, 0, 9, removed);
            EXPECT_NE(v, removed);
            EXPECT_GE(v, 0);
            EXPECT_LT(v, 9);
            seen.insert(v);
        }
        EXPECT_EQ(random->lastHi, 8) << "a uniform index over the eight that are left";
        EXPECT_EQ(seen.size(), 8u) << removed;
    }
    // With another start the removal is by index: index 0 of 3..8 is the value 3.
    random->next = 0;
    std::set<int> seen;
    for (int i = 0; i < 5; ++i) seen.insert(nb::nback::drawExcept(*random, 3, 9, 0));
    EXPECT_EQ(seen, (std::set<int>{4, 5, 6, 7, 8}));
}

TEST(PlayGrid, CellsMapToTheirAnchoredPositionsAndOthersToTheCentre) {
    const std::pair<float, float> expected[9] = {{-330, 530}, {0, 530},  {330, 530},
                                                 {-330, 200}, {0, 200},  {330, 200},
                                                 {-330, -130}, {0, -130}, {330, -130}};
    for (int c = 0; c < 9; ++c) EXPECT_EQ(nb::TrialCycle::cellPosition(c), expected[c]) << c;
    EXPECT_EQ(nb::TrialCycle::cellPosition(-1), (std::pair<float, float>{0, 0}));
    EXPECT_EQ(nb::TrialCycle::cellPosition(9), (std::pair<float, float>{0, 0}));
}

}  // namespace
