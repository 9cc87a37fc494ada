#pragma once
// Every statement the program runs on the two record files, as one function each with typed
// values in and out. Each function runs its statements through the access object it is given
// (one connection per statement, its failures raised as they are), binding every value, so
// no other code holds SQL text. The readers of plays leave out the rows no finished play can
// write (possible_plays.h).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "records/progression.h"
#include "records/sqlite_database.h"
#include "state/session.h"

namespace nb {

// The stored names: files, tables and the columns code outside this layer names.
inline constexpr const char* kPlaysFile = "nback.db";
inline constexpr const char* kProgressFile = "nBackMaster.db";
inline constexpr const char* kPlaysTable = "score";
inline constexpr const char* kLevelsTable = "challenge_master";
inline constexpr const char* kUnlocksTable = "release_master";

// The game setting a screen's plays are chosen by.
struct PlaySetting {
    PlayFormat format = PlayFormat::Number;
    int32_t n = 1;
    Speed speed = Speed::Normal;
    int32_t questionCount = 20;
};

// Play days yyyyMMdd, both ends included.
struct DayRange {
    int32_t from = 0;
    int32_t to = 0;
};

// The indexes the readers of plays need; a player's file from an older version lacks them.
// Made once per file and process, quietly: a file that cannot take them (read-only, locked,
// damaged) is read without them, and its reader raises what is wrong with it.
void addReadIndexes(SqliteDatabase& plays);

// sum(ptime) of the possible plays of one day; absent when there are none.
std::optional<int64_t> playSecondsOfDay(SqliteDatabase& plays, int32_t day);

// The figures over every possible play and the rows left out, in one reading.
struct PlayTotals {
    std::optional<int64_t> seconds;    // sum(ptime)
    std::optional<int64_t> questions;  // sum(quiz_num_all)
    int64_t plays = 0;                 // count(*)
    int64_t days = 0;                  // count(DISTINCT pday)
    int64_t impossible = 0;            // rows left out
};
PlayTotals readPlayTotals(SqliteDatabase& plays);

// How many rows are not possible plays: all of them, those of some days, of a setting, or of
// a setting on some days (what one screen left out).
int64_t impossiblePlayCount(SqliteDatabase& plays);
int64_t impossiblePlayCount(SqliteDatabase& plays, const DayRange& days);
int64_t impossiblePlayCount(SqliteDatabase& plays, const PlaySetting& setting);
int64_t impossiblePlayCount(SqliteDatabase& plays, const PlaySetting& setting,
                            const DayRange& days);

// The calendar: each day of the range with possible plays, ascending, and its sum(ptime).
struct DayPlaySeconds {
    std::optional<int32_t> day;  // absent when the stored day is not a 32-bit integer
    std::optional<int64_t> seconds;
};
std::vector<DayPlaySeconds> playSecondsByDay(SqliteDatabase& plays, const DayRange& days);

// The graph: one figure per day of one setting, ascending by day.
enum class DayFigure { BestPercent, BestCount, AveragePercent, AverageCount };
struct DayPoint {
    std::optional<int32_t> day;
    std::optional<float> point;
};
std::vector<DayPoint> dailyFigures(SqliteDatabase& plays, DayFigure figure,
                                   const PlaySetting& setting, const DayRange& days);

// The ranking: the first ten rows of one setting by RANK() over the ranked column, as the
// screen shows them (the stored texts of the rank, the score and the day).
enum class RankedBy { Percent, Count, Combo };
struct RankingRow {
    bool isNew = false;  // new is not 0 (NULL counts as new)
    std::string rank;
    std::string score;
    std::string day;
};
std::vector<RankingRow> topTen(SqliteDatabase& plays, RankedBy by, const PlaySetting& setting);
// Only the rows still marked are rewritten.
void clearNewMarks(SqliteDatabase& plays);

// The largest rowid of the plays (0 when there are none or it is beyond 32 bits).
int32_t lastPlayRowid(SqliteDatabase& plays);
// The insert of one play, in one step.
void insertPlay(SqliteDatabase& plays, const ScoreRow& row);
// Many plays in one transaction, in their order (histories for the tests and screenshots).
void insertPlays(SqliteDatabase& plays, const std::vector<ScoreRow>& rows);
// The last stored row: its rowid as "r" and every column under its stored name.
std::optional<DataRow> lastStoredPlay(SqliteDatabase& plays);
// Every row for the export, in insert order: the columns of playHistoryColumns' sources.
std::optional<DataTable> playHistory(SqliteDatabase& plays);
// Its statement, for the benchmark that runs it bare.
extern const char* const kPlayHistoryQuery;

// The columns that find one play again after a crash, and the finders the journal runs.
const std::vector<std::string>& playMatchColumns();
// The largest rowid after `after` of a row holding `values` (in playMatchColumns' order);
// 0 when there is none.
int64_t lastRowidMatching(SqliteDatabase& plays, int64_t after, const std::vector<int64_t>& values);
int64_t playsAfter(SqliteDatabase& plays, int64_t rowid);
// 1 when the row `rowid` holds `values`, else 0.
int64_t playsMatchingAt(SqliteDatabase& plays, int64_t rowid, const std::vector<int64_t>& values);
int64_t playCount(SqliteDatabase& plays);

// Every play, every cleared level and every unlock but the ones open from the start, in one
// transaction over both files.
void deleteAllRecords(SqliteDatabase& plays, const SqliteDatabase& progress);

// The levels of one format the browser shows: the cleared ones and the first uncleared one,
// with every column of the level table.
std::optional<DataTable> levelsOpenToPlay(SqliteDatabase& progress, PlayFormat format);
// The unlocked N values of one format, ascending (unreadable ones left out).
std::vector<int32_t> unlockedNs(SqliteDatabase& progress, PlayFormat format);

void markLevelCleared(SqliteDatabase& progress, int32_t format, int32_t level);
// What clearing a level unlocks: the last row's RELEASE (-1 unreadable) and RELEASE_VALUE.
struct LevelUnlock {
    int32_t released = 0;
    int32_t value = 0;
};
std::optional<LevelUnlock> unlockOfLevel(SqliteDatabase& progress, int32_t format, int32_t level);
void unlockNOfLevel(SqliteDatabase& progress, int32_t format, int32_t level);
// The last level of a format; absent without levels or when unreadable.
std::optional<int32_t> lastLevel(SqliteDatabase& progress, int32_t format);

// For the journal: the level's clear or its unlock still missing, and both set in one step.
int64_t unclearedLevelCount(SqliteDatabase& progress, int64_t format, int64_t level);
int64_t lockedUnlockCount(SqliteDatabase& progress, int64_t format, int64_t level);
void clearAndUnlockLevel(SqliteDatabase& progress, int64_t format, int64_t level);
// Progress a deletion resets: cleared levels, and unlocks but those of level 0.
int64_t clearedLevelCount(SqliteDatabase& progress);
int64_t resettableUnlockCount(SqliteDatabase& progress);

}  // namespace nb
