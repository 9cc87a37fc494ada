/*
 * Holds the SQL for the stored plays and for the level progress. Statistics run each row through
 * the possible-play function that the database class registers, while the plain counts, lookups
 * and the history take rows as they are. Totals over the whole history are kept in one
 * process-wide slot with the version of the file they belong to; this program's single insert and
 * its clearing of the new marks carry the slot along or drop it. A second shared set remembers
 * which files were offered the read indexes. Functions that return data give empty or zero results
 * when no table comes back.
 */
#include "records/store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <iterator>
#include <mutex>
#include <set>
#include <tuple>
#include <utility>

#include "records/possible_plays.h"

namespace nb {

namespace {

DbValue whole(int64_t v) {
    return v;
}
// DbValue has one integer alternative, int64_t, so the 32-bit values are widened here.
DbValue code(int32_t v) {
    return int64_t{v};
}

// Where the setting's values are bound: ?1 format, ?2 n, ?3 speed, ?4 questions.
const char* const kSettingIs = "mode = ?1 and n = ?2 and speed = ?3 and quiz_num_all = ?4";
// This order fixes the places in kSettingIs. Callers append their own values after these four,
// from ?5 on.
BoundValues settingValues(const PlaySetting& s) {
    return {code(storedValue(s.format)), code(s.n), code(storedValue(s.speed)),
            code(s.questionCount)};
}

// No table, no row and a NULL value all give 0.
int64_t firstCount(std::optional<DataTable> t, const char* column) {
    if (!t || t->rows.empty()) return 0;
    return t->rows.front().toInt64(column).value_or(0);
}

// The journal's counts were read as 32 bits and still are.
int64_t firstCount32(std::optional<DataTable> t) {
    // The statement has to name its result c. A NULL, such as max() over no rows, gives 0.
    if (!t || t->rows.empty()) return 0;
    return t->rows.front().toInt("c").value_or(0);
}

// Callers give their values in this order, which playMatchColumns() hands out. A shorter list
// compares just the leading columns, and values beyond the tenth are ignored.
const char* const kMatchColumns[] = {"pday",  "fc",           "mode",   "n",       "speed",
                                     "ptime", "quiz_num_all", "ok_cnt", "posi_ok", "combo"};

// "pday = ?k and fc = ?k+1 ..." for the values given, from place `first` on; "1" for none.
std::string matchOf(const std::vector<int64_t>& values, int first, BoundValues& bound) {
    // bound must already hold first - 1 values. With ?1 taken and first = 2, two values give "pday
    // = ?2 and fc = ?3" and are appended as the second and third.
    std::string out;
    for (size_t i = 0; i < values.size() && i < std::size(kMatchColumns); ++i) {
        out += std::string(i ? " and " : "") + kMatchColumns[i] + " = ?" +
               std::to_string(first + static_cast<int>(i));
        bound.push_back(whole(values[i]));
    }
    // "1" is true for every row, so a text that ends in "and " stays valid SQL and matches without
    // a restriction.
    return out.empty() ? "1" : out;
}

// name has to repeat the index name inside create, because the lookup goes by the one and the
// creation by the other.
struct ReadIndex {
    const char* name;
    const char* create;
};
// As the packaged file has them (data/nback.sql).
const ReadIndex kReadIndexes[] = {
    {"score_day", "CREATE INDEX IF NOT EXISTS score_day ON score (pday, ptime)"},
    {"score_setting_day",
     "CREATE INDEX IF NOT EXISTS score_setting_day ON score (mode, n, speed, quiz_num_all, pday, "
     "ok_per, ok_cnt)"},
    {"score_rank_ok_per",
     "CREATE INDEX IF NOT EXISTS score_rank_ok_per ON score (mode, n, speed, quiz_num_all, "
     "ok_per, pday)"},
    {"score_rank_ok_cnt",
     "CREATE INDEX IF NOT EXISTS score_rank_ok_cnt ON score (mode, n, speed, quiz_num_all, "
     "ok_cnt, pday)"},
    {"score_rank_combo",
     "CREATE INDEX IF NOT EXISTS score_rank_combo ON score (mode, n, speed, quiz_num_all, combo, "
     "pday)"},
};

}  // namespace

// The fifteen columns stand in the order in which possiblePlay() takes its arguments, so a change
// here needs the same change there. The text works only on connections opened by SqliteDatabase,
// which register the function.
const std::string& possiblePlayCondition() {
    static const std::string condition =
        std::string(kPossiblePlayFunction) +
        "(pday, mode, n, speed, quiz_num_all, ptime, ok_cnt, ok_per, combo, num_ok, num, "
        "sound_ok, sound, posi_ok, posi)";
    return condition;
}

// Indexes change the speed of the readings and not their results, so a failure here is swallowed
// and the caller's own statement goes ahead.
void addReadIndexes(SqliteDatabase& plays) {
    if (!plays.usable) return;
    struct stat st {};
    // A file that cannot be looked at is left to the caller's statement, which reports it.
    if (::stat(plays.path.c_str(), &st) != 0) return;
    // One try per file and process: a file that refused them is not asked at every screen.
    static std::mutex lock;
    static std::set<std::tuple<std::string, dev_t, ino_t>> tried;
    {
        std::lock_guard<std::mutex> guard(lock);
        // Device and inode belong to the key, so a different file under the same path gets its own
        // try. The entry is made before the attempt, so a failed attempt is not repeated either.
        if (!tried.emplace(plays.path, st.st_dev, st.st_ino).second) return;
    }
    try {
        BoundValues names;
        std::string places;
        for (const ReadIndex& index : kReadIndexes) {
            // The size is read before the name is added, so five names give "?1,?2,?3,?4,?5".
            places += std::string(places.empty() ? "?" : ",?") + std::to_string(names.size() + 1);
            names.emplace_back(std::string(index.name));
        }
        const int64_t present = firstCount(
            plays.executeQuery("select count(*) c from sqlite_master where type = 'index' and "
                               "tbl_name = 'score' and name in (" +
                                   places + ")",
                               names),
            "c");
        // With the full set present no write transaction is begun, so an ordinary reading takes no
        // write lock.
        if (present == static_cast<int64_t>(std::size(kReadIndexes))) return;
        std::vector<BoundStatement> creates;
        for (const ReadIndex& index : kReadIndexes) creates.emplace_back(index.create);
        // IF NOT EXISTS skips those already there, so a partly indexed file gains just the missing
        // ones.
        plays.executeAtomically(creates);
    } catch (const RecordError&) {
        // Read without them; the statement that needs the file tells what is wrong with it.
    }
}

std::optional<int64_t> playSecondsOfDay(SqliteDatabase& plays, int32_t day) {
    addReadIndexes(plays);
    auto t =
        plays.executeQuery("select sum(ptime) as now_sum_ptime from score where pday = ?1 and " +
                               possiblePlayCondition() + ";",
                           {code(day)});
    if (!t || t->rows.empty()) return std::nullopt;
    // sum() over no rows is NULL, so a day without a possible play is absent here and not 0.
    return t->rows.front().toInt64("now_sum_ptime");
}

namespace {
// One version of a record file: its identity, size and times, and SQLite's change counter
// (bytes 24-27 of its header), which every write transaction raises.
struct FileVersion {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    int64_t modifiedNs = 0;
    // The change time also moves when a program sets the modification time back.
    int64_t changedNs = 0;
    // Tells apart two writes that leave the same size and fall within one tick of the file clock.
    uint32_t changeCounter = 0;
    friend bool operator==(const FileVersion&, const FileVersion&) = default;
};

// Gives nothing for a file that cannot be opened, is not a regular one or has fewer than 28 bytes.
// Closing a descriptor drops the POSIX locks this process holds on the file, so this must not run
// while SQLite has a connection open on it; the callers here ask between statements.
std::optional<FileVersion> versionOf(const std::string& path) {
    // With O_NOFOLLOW a path that ends in a link has no version, so totals read through a link are
    // not kept. O_NONBLOCK keeps the call from hanging on a pipe before S_ISREG turns it down.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    unsigned char counter[4] = {};
    const bool read = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                      ::pread(fd, counter, sizeof counter, 24) == static_cast<ssize_t>(sizeof counter);
    ::close(fd);
    if (!read) return std::nullopt;
    FileVersion v;
    v.device = st.st_dev;
    v.inode = st.st_ino;
    v.size = st.st_size;
    v.modifiedNs = int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
    v.changedNs = int64_t{st.st_ctim.tv_sec} * 1000000000 + st.st_ctim.tv_nsec;
    // The header stores the counter with its highest byte first: the bytes 0, 0, 1, 2 give 258.
    v.changeCounter = uint32_t{counter[0]} << 24 | uint32_t{counter[1]} << 16 |
                      uint32_t{counter[2]} << 8 | counter[3];
    return v;
}

// The totals judge every stored play (about 40 ms at 100,000 plays), while the title and the
// totals screen ask for them at each visit: they are read again only when the file changed.
struct KeptTotals {
    std::mutex lock;
    std::string path;
    std::optional<FileVersion> version;
    PlayTotals totals;
};
// There is one slot for the process, so keeping the totals of another path replaces those held
// before. Its fields are read and written under its lock.
KeptTotals& keptTotals() {
    static KeptTotals kept;
    return kept;
}
}  // namespace

PlayTotals readPlayTotals(SqliteDatabase& plays) {
    addReadIndexes(plays);
    // Meets the file as the whole reading would: a lock, a damaged or missing table, an
    // unreadable file fail here alike, kept totals or not.
    if (!plays.executeQuery("select 1 from score limit 1;")) return {};
    // Taken before the totals are read, so that a write during the reading shows as a difference
    // afterwards.
    const std::optional<FileVersion> before = versionOf(plays.path);
    KeptTotals& kept = keptTotals();
    if (before) {
        std::lock_guard<std::mutex> hold(kept.lock);
        // The copy for the caller is made while the lock is still held.
        if (kept.version && kept.path == plays.path && *kept.version == *before) return kept.totals;
    }
    // The sub-select's LIMIT keeps SQLite from folding it into the aggregates, which would
    // judge each row once per aggregate; so it runs as a co-routine, one judgement a row.
    auto t = plays.executeQuery(
        "select sum(ptime) filter (where possible) as sum_ptime,"
        " sum(quiz_num_all) filter (where possible) as quiz_num_sum,"
        " count(*) filter (where possible) as play_num,"
        " count(DISTINCT pday) filter (where possible) as day_cnt,"
        " count(*) filter (where not possible) as impossible"
        " from (select pday, ptime, quiz_num_all, " +
        possiblePlayCondition() + " as possible from score limit -1);");
    PlayTotals totals;
    if (!t || t->rows.empty()) return totals;
    const DataRow& row = t->rows.front();
    // Seconds and questions stay absent when no possible play is stored, because sum() over
    // nothing is NULL; the counts are 0 then.
    totals.seconds = row.toInt64("sum_ptime");
    totals.questions = row.toInt64("quiz_num_sum");
    totals.plays = row.toInt64("play_num").value_or(0);
    totals.days = row.toInt64("day_cnt").value_or(0);
    totals.impossible = row.toInt64("impossible").value_or(0);
    // Kept only when no write came between the two looks at the file.
    if (before && versionOf(plays.path) == before) {
        std::lock_guard<std::mutex> hold(kept.lock);
        kept.path = plays.path;
        kept.version = before;
        kept.totals = totals;
    }
    return totals;
}

namespace {
// `among` is a condition whose places match `values`, or empty for the whole table. The "not"
// applies to the function call alone, so a day range gives "pday >= ?1 and pday <= ?2 and not ..."
// with the range unchanged.
int64_t impossibleAmong(SqliteDatabase& plays, const std::string& among,
                        const BoundValues& values) {
    addReadIndexes(plays);
    return firstCount(plays.executeQuery("select count(*) as impossible from score where " +
                                             (among.empty() ? std::string() : among + " and ") +
                                             "not " + possiblePlayCondition() + ";",
                                         values),
                      "impossible");
}
}  // namespace

int64_t impossiblePlayCount(SqliteDatabase& plays) {
    return impossibleAmong(plays, {}, {});
}

int64_t impossiblePlayCount(SqliteDatabase& plays, const DayRange& days) {
    return impossibleAmong(plays, "pday >= ?1 and pday <= ?2", {code(days.from), code(days.to)});
}

int64_t impossiblePlayCount(SqliteDatabase& plays, const PlaySetting& setting) {
    return impossibleAmong(plays, kSettingIs, settingValues(setting));
}

int64_t impossiblePlayCount(SqliteDatabase& plays, const PlaySetting& setting,
                            const DayRange& days) {
    // The setting takes ?1 to ?4, the days ?5 and ?6. Numbered places let the day condition stand
    // first in the text all the same.
    BoundValues values = settingValues(setting);
    values.push_back(code(days.from));
    values.push_back(code(days.to));
    return impossibleAmong(plays, std::string("pday >= ?5 and pday <= ?6 and ") + kSettingIs,
                           values);
}

// Both ends of the range are included. A day without a possible play has no entry, so neighbours
// in the result need not be consecutive days.
std::vector<DayPlaySeconds> playSecondsByDay(SqliteDatabase& plays, const DayRange& days) {
    addReadIndexes(plays);
    std::vector<DayPlaySeconds> out;
    auto t = plays.executeQuery(
        "SELECT pday,sum(ptime) from score WHERE pday >= ?1 and pday <= ?2 and " +
            possiblePlayCondition() + " GROUP by pday ORDER by pday; ",
        {code(days.from), code(days.to)});
    if (!t) return out;
    // The second column has no alias, so it is looked up by its expression as written in the
    // statement: the two spellings have to stay equal.
    for (const DataRow& row : t->rows)
        out.push_back({row.toInt("pday"), row.toInt64("sum(ptime)")});
    return out;
}

std::vector<DayPoint> dailyFigures(SqliteDatabase& plays, DayFigure figure,
                                   const PlaySetting& setting, const DayRange& days) {
    addReadIndexes(plays);
    // The heads differ in aggregate and column alone: for plays of 60 and 80 percent on one day,
    // the best is 80 and the average 70. Each names its result point, which the reading below
    // relies on.
    const char* head = "";
    switch (figure) {
        case DayFigure::BestPercent:
            head = "SELECT pday ,max(ok_per) as point from score";
            break;
        case DayFigure::BestCount:
            head = "SELECT pday ,max(ok_cnt) as point from score";
            break;
        case DayFigure::AveragePercent:
            head = "SELECT pday ,avg(ok_per) as point from score";
            break;
        case DayFigure::AverageCount:
            head = "SELECT pday ,avg(ok_cnt) as point from score";
            break;
    }
    BoundValues values = settingValues(setting);
    values.push_back(code(days.from));
    values.push_back(code(days.to));
    auto t = plays.executeQuery(std::string(head) + " where pday >= ?5 and pday <= ?6 and " +
                                    kSettingIs + " and " + possiblePlayCondition() +
                                    " GROUP by pday ORDER by pday; ",
                                values);
    std::vector<DayPoint> out;
    if (!t) return out;
    // Days without a matching play are left out here as well. toFloat also takes the whole numbers
    // that the best counts give.
    for (const DataRow& row : t->rows) out.push_back({row.toInt("pday"), row.toFloat("point")});
    return out;
}

std::vector<RankingRow> topTen(SqliteDatabase& plays, RankedBy by, const PlaySetting& setting) {
    addReadIndexes(plays);
    // RANK() gives equal scores the same rank and skips the following ones: combos of 9, 9 and 7
    // rank 1, 1 and 3. LIMIT counts rows, not ranks, so a tie can be cut after the tenth row.
    const char* ranked = "";
    switch (by) {
        case RankedBy::Percent:
            ranked = "RANK() OVER(ORDER BY ok_per  DESC) Rank, ok_per as Score,";
            break;
        case RankedBy::Count:
            ranked = "RANK() OVER(ORDER BY ok_cnt  DESC) Rank, ok_cnt as Score,";
            break;
        case RankedBy::Combo:
            ranked = "RANK() OVER(ORDER BY combo  DESC) Rank, combo as Score,";
            break;
    }
    auto t = plays.executeQuery(std::string("SELECT new, ") + ranked + " pday FROM score where  " +
                                    kSettingIs + " and " + possiblePlayCondition() + " LIMIT 10; ",
                                settingValues(setting));
    std::vector<RankingRow> out;
    if (!t) return out;
    // A play counts as new unless its mark reads "0", so NULL counts as new too. clearNewMarks()
    // uses the same reading.
    for (const DataRow& row : t->rows)
        out.push_back({row.text("new").value_or("") != "0", row.text("Rank").value_or(""),
                       row.text("Score").value_or(""), row.text("pday").value_or("")});
    return out;
}

namespace {
// Asked before a write, since afterwards the file no longer has the version that the slot names.
bool totalsKeptFor(const std::string& path, const std::optional<FileVersion>& version) {
    KeptTotals& kept = keptTotals();
    std::lock_guard<std::mutex> hold(kept.lock);
    return version && kept.version && kept.path == path && *kept.version == *version;
}

// After a write of this program: the kept totals of the file as it was follow it (changed by
// `update`) when the write was the only one between, else they are dropped.
void followWrite(const std::string& path, const std::optional<FileVersion>& before,
                 const std::function<void(PlayTotals&)>& update) {
    const std::optional<FileVersion> after = versionOf(path);
    KeptTotals& kept = keptTotals();
    std::lock_guard<std::mutex> hold(kept.lock);
    // The slot is compared again because its lock was free during the write. A counter that went
    // from 41 to 42 shows one write, ours; 43 means that another came in between. A missing
    // `before` also ends here, which is how callers ask for the slot to be dropped.
    if (!before || !after || !kept.version || kept.path != path || !(*kept.version == *before) ||
        after->device != before->device || after->inode != before->inode ||
        after->changeCounter != before->changeCounter + 1) {
        kept.version.reset();
        return;
    }
    update(kept.totals);
    // The slot now names the file as it is after the write, so the next reading finds a match.
    kept.version = after;
}
}  // namespace

void clearNewMarks(SqliteDatabase& plays) {
    const std::optional<FileVersion> before = versionOf(plays.path);
    const bool keepsUp = totalsKeptFor(plays.path, before);
    // "is not 0" also catches NULL, which "<> 0" would pass over. The totals do not depend on the
    // marks, hence the empty update below.
    plays.executeQuery("update score set new = 0 where new is not 0;");
    followWrite(plays.path, keepsUp ? before : std::nullopt, [](PlayTotals&) {});
}

int32_t lastPlayRowid(SqliteDatabase& plays) {
    auto last = plays.executeQuery("select max(rowid) m from score");
    // max() over an empty table is NULL and gives 0. SQLite numbers rows from 1 by itself, so 0
    // stands for no play.
    return last && !last->rows.empty() ? last->rows.front().toInt("m").value_or(0) : 0;
}

namespace {
// The seventeen places follow the order of playValues(), so a new column has to be added in both.
const char* const kInsertPlay =
    "insert into score(pday,fc,mode,n,speed,ptime,new,quiz_num_all ,ok_cnt,ok_per,"
    "num_ok,num,sound_ok,sound,posi_ok,posi,combo) values "
    "(?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13,?14,?15,?16,?17)";

// A whole rate is bound as an integer and any other as a real, as their decimals read.
DbValue rateValue(int32_t tenths) {
    // 1000 tenths become the integer 100, and 667 become the real 66.7.
    if (tenths % 10 == 0) return DbValue(int64_t{tenths / 10});
    return DbValue(static_cast<double>(tenths) / 10.0);
}

// Entry k - 1 is bound to ?k. insertPlay() also picks entries by their index, so a reordering has
// to be carried over there.
BoundValues playValues(const ScoreRow& row) {
    return {code(row.playDay),         code(row.flow),
            code(row.format),          code(row.n),
            code(row.speed),           code(row.playSeconds),
            code(row.isNew),           code(row.questions),
            code(row.correct),         rateValue(row.correctRate.tenths),
            code(row.numberCorrect),   code(row.numberJudged),
            code(row.soundCorrect),    code(row.soundJudged),
            code(row.positionCorrect), code(row.positionJudged),
            code(row.bestCombo)};
}
}  // namespace

void insertPlay(SqliteDatabase& plays, const ScoreRow& row) {
    const BoundValues values = playValues(row);
    // Kept totals of the file as it is now take the new play in, so the next screen need not
    // judge every play again.
    const std::optional<FileVersion> before = versionOf(plays.path);
    bool keepsUp = totalsKeptFor(plays.path, before);
    // Arranged as the rule expects, with questions (7) ahead of seconds (5) and the best combo
    // (16) ahead of the six judgement counts. Flow (1) and the new mark (6) are not judged.
    const StoredPlay stored{values[0], values[2], values[3],  values[4],  values[7],
                            values[5], values[8], values[9],  values[16],
                            {values[10], values[11], values[12], values[13], values[14], values[15]}};
    // The same function that the SQL calls, so totals carried along agree with totals read anew.
    const bool possible = isPossiblePlay(stored);
    bool newDay = false;
    // Whether the day is new has to be asked before the insert: afterwards the new play itself
    // would be counted. The query is spared when no totals are kept or the play does not count
    // towards them.
    if (keepsUp && possible) {
        try {
            newDay = firstCount(plays.executeQuery("select count(*) as c from score where pday = ?1 and " +
                                                       possiblePlayCondition() + ";",
                                                   {code(row.playDay)}),
                                "c") == 0;
        } catch (const RecordError&) {
            keepsUp = false;  // the insert meets the file as it would have
        }
    }
    plays.executeNonQuery(kInsertPlay, values);
    followWrite(plays.path, keepsUp ? before : std::nullopt, [&](PlayTotals& totals) {
        // An impossible play is stored like any other but raises this one count alone, as in the
        // full reading.
        if (!possible) {
            ++totals.impossible;
            return;
        }
        // The sums are absent until a first possible play is stored, so they start from 0 here.
        totals.seconds = totals.seconds.value_or(0) + row.playSeconds;
        totals.questions = totals.questions.value_or(0) + row.questions;
        ++totals.plays;
        if (newDay) ++totals.days;
    });
}

// Either the whole list is stored or none of it. The kept totals are not carried along; the file
// no longer has their version, so the next reading judges the plays again.
void insertPlays(SqliteDatabase& plays, const std::vector<ScoreRow>& rows) {
    std::vector<BoundStatement> inserts;
    inserts.reserve(rows.size());
    for (const ScoreRow& row : rows) inserts.emplace_back(kInsertPlay, playValues(row));
    plays.executeAtomically(inserts);
}

std::optional<DataRow> lastStoredPlay(SqliteDatabase& plays) {
    // The rowid is asked for by name, since * does not list an implicit one, and callers find it
    // as r. The order is that of the rowids, not of the play dates.
    auto last = plays.executeQuery("select rowid r, * from score order by rowid desc limit 1");
    if (!last || last->rows.empty()) return std::nullopt;
    return std::move(last->rows.front());
}

const char* const kPlayHistoryQuery =
    "select pday,fc,mode,n,speed,ptime,quiz_num_all,ok_cnt,ok_per,posi_ok,posi,num_ok,num,"
    "sound_ok,sound,combo from score order by rowid;";

std::optional<DataTable> playHistory(SqliteDatabase& plays) {
    // Unfiltered: impossible plays are part of the history, in the order of their rowids.
    return plays.executeQuery(kPlayHistoryQuery);
}

const std::vector<std::string>& playMatchColumns() {
    static const std::vector<std::string> columns(std::begin(kMatchColumns),
                                                  std::end(kMatchColumns));
    return columns;
}

int64_t lastRowidMatching(SqliteDatabase& plays, int64_t after,
                          const std::vector<int64_t>& values) {
    // ?1 is taken by the rowid bound, so the compared values start at ?2. The play at `after`
    // itself is excluded, and 0 means that no later play matches.
    BoundValues bound{whole(after)};
    const std::string match = matchOf(values, 2, bound);
    return firstCount32(
        plays.executeQuery("select max(rowid) c from score where rowid > ?1 and " + match, bound));
}

int64_t playsAfter(SqliteDatabase& plays, int64_t rowid) {
    return firstCount32(
        plays.executeQuery("select count(*) c from score where rowid > ?1", {whole(rowid)}));
}

int64_t playsMatchingAt(SqliteDatabase& plays, int64_t rowid, const std::vector<int64_t>& values) {
    // A rowid names at most one row, so the result is 1 when the play stored there has these
    // values and 0 when it differs or is gone.
    BoundValues bound{whole(rowid)};
    const std::string match = matchOf(values, 2, bound);
    return firstCount32(
        plays.executeQuery("select count(*) c from score where rowid = ?1 and " + match, bound));
}

int64_t playCount(SqliteDatabase& plays) {
    return firstCount32(plays.executeQuery("select count(*) c from score"));
}

void deleteAllRecords(SqliteDatabase& plays, const SqliteDatabase& progress) {
    // The connection's own file is main and the progress file is attached under the alias given
    // last, which has to equal the prefix in the statements. Unlock rows of LEVEL 0 are left as
    // they are.
    plays.executeAtomically(
        {BoundStatement("delete from main.score"),
         BoundStatement("update master.challenge_master set CLEAR = 0"),
         BoundStatement("update master.release_master set RELEASE = 0 where LEVEL <> 0")},
        &progress, "master");
}

std::optional<DataTable> levelsOpenToPlay(SqliteDatabase& progress, PlayFormat format) {
    // Gives the cleared levels and the lowest one not yet cleared: with 1 to 3 cleared, that is 1
    // to 4. The second part is wrapped in a select of its own because ORDER BY and LIMIT would
    // otherwise apply to the whole UNION.
    return progress.executeQuery(
        "select * from challenge_master where MODE = ?1 AND CLEAR = 1 UNION select * from(select * "
        "from challenge_master where MODE = ?1 AND CLEAR = 0 order by LEVEL limit 1 )",
        {code(storedValue(format))});
}

std::vector<int32_t> unlockedNs(SqliteDatabase& progress, PlayFormat format) {
    std::vector<int32_t> out;
    auto t = progress.executeQuery(
        "select RELEASE_VALUE from release_master where MODE = ?1 AND RELEASE_KBN = ?2 AND "
        "RELEASE = 1   order by RELEASE_VALUE",
        {code(storedValue(format)), code(kReleaseOfN)});
    if (!t) return out;
    // A value that is NULL or no integer is left out, so the list can be shorter than the number
    // of rows.
    for (const DataRow& row : t->rows)
        if (const auto v = row.toInt("RELEASE_VALUE")) out.push_back(*v);
    return out;
}

void markLevelCleared(SqliteDatabase& progress, int32_t format, int32_t level) {
    // A level that does not exist changes no row and raises no error.
    progress.executeQuery("UPDATE challenge_master set CLEAR = 1  where MODE = ?1 AND LEVEL = ?2",
                          {code(format), code(level)});
}

std::optional<LevelUnlock> unlockOfLevel(SqliteDatabase& progress, int32_t format, int32_t level) {
    auto t = progress.executeQuery(
        "select RELEASE ,RELEASE_VALUE from release_master  where MODE = ?1 AND LEVEL = ?2",
        {code(format), code(level)});
    if (!t || t->rows.empty()) return std::nullopt;
    // Should several rows match, the last one counts. -1 marks a RELEASE that cannot be read,
    // which keeps it apart from locked (0) and released (1).
    const DataRow& r = t->rows.back();
    return LevelUnlock{r.toInt("RELEASE").value_or(-1), r.toInt("RELEASE_VALUE").value_or(0)};
}

void unlockNOfLevel(SqliteDatabase& progress, int32_t format, int32_t level) {
    progress.executeQuery("UPDATE release_master set RELEASE = 1  where MODE = ?1 AND LEVEL = ?2",
                          {code(format), code(level)});
}

std::optional<int32_t> lastLevel(SqliteDatabase& progress, int32_t format) {
    auto t = progress.executeQuery("select MAX(LEVEL) LEVEL from challenge_master  where MODE = ?1",
                                   {code(format)});
    // MAX over no rows still returns one row holding NULL, so a format without levels ends as
    // absent in the return below.
    if (!t || t->rows.empty()) return std::nullopt;
    return t->rows.front().toInt("LEVEL");
}

// 0 means that the level is cleared or that there is no such level; the count alone does not tell
// which.
int64_t unclearedLevelCount(SqliteDatabase& progress, int64_t format, int64_t level) {
    return firstCount32(progress.executeQuery(
        "select count(*) c from challenge_master where MODE = ?1 AND LEVEL = ?2 and CLEAR = 0",
        {whole(format), whole(level)}));
}

int64_t lockedUnlockCount(SqliteDatabase& progress, int64_t format, int64_t level) {
    return firstCount32(progress.executeQuery(
        "select count(*) c from release_master where MODE = ?1 AND LEVEL = ?2 and RELEASE = 0",
        {whole(format), whole(level)}));
}

// Unlike markLevelCleared() followed by unlockNOfLevel(), this cannot stop between the two
// changes. Both set fixed values, so repeating the call leads to the same state.
void clearAndUnlockLevel(SqliteDatabase& progress, int64_t format, int64_t level) {
    const BoundValues at{whole(format), whole(level)};
    progress.executeAtomically(
        {BoundStatement("UPDATE challenge_master set CLEAR = 1  where MODE = ?1 AND LEVEL = ?2",
                        at),
         BoundStatement("UPDATE release_master set RELEASE = 1  where MODE = ?1 AND LEVEL = ?2",
                        at)});
}

int64_t clearedLevelCount(SqliteDatabase& progress) {
    return firstCount32(
        progress.executeQuery("select count(*) c from challenge_master where CLEAR <> 0"));
}

int64_t resettableUnlockCount(SqliteDatabase& progress) {
    // Leaves out LEVEL 0 just as deleteAllRecords() does, so 0 here means that its reset has no
    // unlock left to undo.
    return firstCount32(progress.executeQuery(
        "select count(*) c from release_master where RELEASE <> 0 and LEVEL <> 0"));
}

}  // namespace nb
