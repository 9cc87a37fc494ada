#pragma once
// The arithmetic and texts behind a finished play: percentages, the stored play time, the
// score row, the streak of play days and the all-levels message. No screen objects here.

#include <cstdint>
#include <string>

#include "platform/dates.h"
#include "state/session.h"

namespace nb {

// A percentage with one decimal, held as whole tenths so it prints without float noise:
// 62 tenths is 6.2 %.
struct Percent {
    int32_t tenths = 0;
    float value() const { return static_cast<float>(tenths) / 10.0f; }
    std::string shown() const;   // always one decimal: "6.2", "100.0", "0.0"
    std::string stored() const;  // no fraction when whole: "6.2", "100", "0"
};

// k of n, rounded in single precision with an exact half to the even tenth (1 of 16 is 6.2).
// No judgements (n <= 0) count as 0 %, never as a division by zero.
Percent percentOf(int32_t k, int32_t n);

// Play seconds to the stored whole seconds, an exact half to the even second (2.5 -> 2).
int32_t roundedSeconds(float seconds);

struct ScoreRow {
    int32_t pday = 0;
    int32_t fc = 0;
    int32_t mode = 0;
    int32_t n = 0;
    int32_t speed = 0;
    int32_t ptime = 0;
    int32_t is_new = 0;
    int32_t quiz_num_all = 0;
    int32_t ok_cnt = 0;
    Percent ok_per;
    int32_t num_ok = 0;
    int32_t num = 0;
    int32_t sound_ok = 0;
    int32_t sound = 0;
    int32_t posi_ok = 0;
    int32_t posi = 0;
    int32_t combo = 0;
};

// The insert of one play, from plain decimals only.
std::string scoreInsert(const ScoreRow& row);

// The streak after a play today, from the stored day of the last play ("yyyy/MM/dd", empty
// before the first play) and the stored count.
int32_t nextPlayCnt(const std::string& playDate, int32_t playCnt, const Date& today);

// The congratulation for clearing the last level of a format.
std::string allClearMessage(bool japanese, PlayFormat format);

}  // namespace nb
