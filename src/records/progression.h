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

// part of whole, rounded in single precision with an exact half to the even tenth (1 of 16
// is 6.2). No judgements (whole <= 0) count as 0 %, never as a division by zero.
Percent percentOf(int32_t part, int32_t whole);

// Play seconds to the stored whole seconds, an exact half to the even second (2.5 -> 2).
int32_t roundedSeconds(float seconds);

// One row of the score table; each field's comment names its column.
struct ScoreRow {
    int32_t playDay = 0;          // pday
    int32_t flow = 0;             // fc
    int32_t format = 0;           // mode
    int32_t n = 0;                // n
    int32_t speed = 0;            // speed
    int32_t playSeconds = 0;      // ptime
    int32_t isNew = 0;            // new
    int32_t questions = 0;        // quiz_num_all
    int32_t correct = 0;          // ok_cnt
    Percent correctRate;          // ok_per
    int32_t numberCorrect = 0;    // num_ok
    int32_t numberJudged = 0;     // num
    int32_t soundCorrect = 0;     // sound_ok
    int32_t soundJudged = 0;      // sound
    int32_t positionCorrect = 0;  // posi_ok
    int32_t positionJudged = 0;   // posi
    int32_t bestCombo = 0;        // combo
};

// The streak after a play today, from the stored day of the last play ("yyyy/MM/dd", empty
// before the first play) and the stored streak. A last play dated after today keeps it.
int32_t nextStreak(const std::string& lastPlayDate, int32_t streak, const Date& today);

// The congratulation for clearing the last level of a format.
std::string allClearMessage(PlayFormat format);  // in the language shown
std::string allClearMessage(bool japanese, PlayFormat format);

}  // namespace nb
