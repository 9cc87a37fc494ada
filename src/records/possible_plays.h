#pragma once
// Which stored plays the screens count. A row whose values no finished play can write (a
// damaged file, a hand edit, another program) is left out of every figure, chart and list,
// but stays in the file and in the export; the screens that read plays tell the player how
// many were left out.

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "records/sqlite_database.h"
#include "records/store.h"

namespace nb {

// The values of one score row the rule reads, as stored.
struct StoredPlay {
    DbValue day, format, n, speed, questions, seconds, correct, percent, combo;
    DbValue judgements[6];  // num_ok, num, sound_ok, sound, posi_ok, posi
};

// What a play writes: the day a calendar date yyyyMMdd as an integer; as integers, format
// 0..1, N 1..10, speed 0..2, 1..300 questions, a play time of 0..2^31-1 seconds, correct
// answers, the longest combo and every judgement count 0..questions; a percentage 0..100.
// A value not given (NULL) passes, but for the day: every play has one.
bool isPossiblePlay(const StoredPlay& play);

// An SQL condition on a score row, true for the rows isPossiblePlay accepts and never NULL,
// so its negation counts exactly the rows it refuses. Joined into every statement whose rows
// reach a screen (records/store.cpp); the record layer gives each connection the function it
// calls.
const std::string& possiblePlayCondition();
inline constexpr const char* kPossiblePlayFunction = "nback_possible_play";
inline constexpr int kPossiblePlayArguments = 15;  // in the order of StoredPlay

// Tells the player once per screen visit that `count` stored plays were left out, when there
// are any. For the screens that show plays.
void tellImpossiblePlays(int64_t count, const std::string& path);

// A sum read as 64 bits, for a figure held in 32: too large shows the largest it can hold.
inline int32_t toShownInt32(int64_t value) {
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

}  // namespace nb
