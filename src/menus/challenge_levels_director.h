#pragma once
// The level browser of challenge mode: the cleared levels of a format and the next one to
// clear, one at a time, stepping left and right, and the start of a play of the level shown.

#include <cstdint>
#include <vector>

#include "platform/engine.h"
#include "platform/memtable.h"

namespace nb {

class ChallengeLevelsDirector : public Component {
public:
    ChallengeLevelsDirector();
    void start() override;

    void showLevel();
    void previousLevel();
    void nextLevel();
    void startLevel();
    void back();

    int32_t levelIndex = 0;
    int32_t levelCount = 0;
    MemTable levels;
    std::vector<MemRow> shownRows;  // the level shown: one row, or none for a format without levels

private:
    void showLevelAtIndex();

    std::string masterPath_;
    Node clearMark_, levelText_, formatText_, nText_, questionCountText_, speedText_, okLineText_;
};

}  // namespace nb
