/*
 * Guards steps that touch more than one file with a small text marker. A Marker constructor turns
 * its step into lines, and write() puts them in a newly named file that stays open under flock.
 * The kernel drops that lock when the program ends, and this is how repair() tells an abandoned
 * step from a running one. At a scene start repair() lists the markers, takes the lock of each,
 * parses the text and hands it to finishPlay() or finishDelete(), which compare it with the
 * databases before changing anything. A marker is removed after that, unless the finishing raised
 * an error.
 */
#include "records/record_journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <random>

#include "platform/engine.h"
#include "records/record_checks.h"
#include "records/sqlite_database.h"
#include "records/store.h"
#include "state/record_notice.h"

namespace nb::journal {

namespace {

constexpr const char* kPrefix = "records.nback-step-";
constexpr size_t kSuffixLength = 6;
// parse() takes only a text that begins with exactly this line. repair() removes a marker with any
// other first line without applying it, so changing this drops the markers already on the disk.
constexpr const char* kFirstLine = "nback step 1";
constexpr const char* kLastLine = "end";
constexpr size_t kReadCap = 64 * 1024;


// Keeps a value on one line, since parse() splits at line breaks. The backslash is doubled so that
// a value holding a backslash and an n does not come back as a line break.
std::string escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else out += c;
    }
    return out;
}

// Undoes escape(). A lone backslash at the very end stands for itself, and one before any letter
// but n gives that letter.
std::string unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            const char n = s[++i];
            out += n == 'n' ? '\n' : n;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::string joined(const std::vector<int64_t>& values) {
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) out += (i ? "," : "") + std::to_string(values[i]);
    return out;
}

// The whole text has to be one number: "12x", an empty text and a value too large for 64 bits all
// give nothing.
std::optional<int64_t> number(const std::string& text) {
    int64_t v = 0;
    const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
    return v;
}

// Reads what joined() writes: "3,7" gives 3 and 7, and an empty text gives an empty list, not a
// failure. "3," fails, because the part after the comma is empty.
std::optional<std::vector<int64_t>> numbers(const std::string& text) {
    std::vector<int64_t> out;
    if (text.empty()) return out;
    size_t from = 0;
    while (true) {
        const size_t comma = text.find(',', from);
        const auto v = number(text.substr(from, comma == std::string::npos ? std::string::npos
                                                                          : comma - from));
        if (!v) return std::nullopt;
        out.push_back(*v);
        if (comma == std::string::npos) return out;
        from = comma + 1;
    }
}

// The "k." in front keeps a preference key called "kind" or "row" apart from the marker's own
// fields.
std::string keyLines(const prefs::Changes& keys) {
    std::string out;
    for (const auto& [k, v] : keys) out += "k." + k + "=" + escape(v) + "\n";
    return out;
}

// Flushing a file does not by itself put its name in the folder on the disk, so the folder is
// flushed too. A failure is passed over, and the step goes on.
void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

// A marker as read back: nothing when it is cut short (its program ended while writing it,
// before the step began) or not one of ours.
struct Read {
    std::string kind;
    std::map<std::string, std::string> fields;
    prefs::Changes keys;
};

std::optional<Read> parse(const std::string& text) {
    // The closing line break also means that every find('\n') in the loop succeeds, so "to" is
    // never npos.
    if (text.empty() || text.back() != '\n') return std::nullopt;
    Read r;
    size_t from = 0;
    bool first = true, ended = false;
    while (from < text.size()) {
        const size_t to = text.find('\n', from);
        const std::string line = text.substr(from, to - from);
        from = to + 1;
        if (ended) return std::nullopt;
        if (first) {
            if (line != kFirstLine) return std::nullopt;
            first = false;
            continue;
        }
        if (line == kLastLine) {
            ended = true;
            continue;
        }
        // Split at the first equals sign, so a value may hold more of them: "k.a=b=c" is key a
        // with value "b=c".
        const size_t eq = line.find('=');
        if (eq == std::string::npos) return std::nullopt;
        const std::string name = line.substr(0, eq), value = unescape(line.substr(eq + 1));
        if (name.rfind("k.", 0) == 0) r.keys[name.substr(2)] = value;
        else if (name == "kind") r.kind = value;
        else r.fields[name] = value;
    }
    // Without the end line, a text cut exactly between two lines would pass for a whole marker.
    if (!ended || r.kind.empty()) return std::nullopt;
    return r;
}

// True when applying the keys changes one.
bool differs(const prefs::Changes& keys) {
    // An absent key counts as a difference, whatever getString() gives for it.
    for (const auto& [k, v] : keys)
        if (!prefs::hasKey(k) || prefs::getString(k) != v) return true;
    return false;
}

// Finishes a play whose row was stored: its keys, unless a later play's are already there, and
// its level's clear and unlock. True when anything had to be done.
bool finishPlay(const Read& m) {
    // A missing field is read as an empty text. That fails number() for "after" and the size check
    // for "row", so a damaged marker leads to no change.
    const auto after = number(m.fields.count("after") ? m.fields.at("after") : "");
    const auto row = numbers(m.fields.count("row") ? m.fields.at("row") : "");
    if (!after || !row || row->size() != playMatchColumns().size()) return false;
    SqliteDatabase db("nback.db");
    requireUsable(db);
    const int64_t rowid = lastRowidMatching(db, *after, *row);
    if (rowid <= 0) return false;  // never stored: nothing of the play to finish
    bool done = false;
    // A later play stored its own keys, which are newer than these.
    if (playsAfter(db, rowid) == 0 &&
        differs(m.keys)) {
        prefs::apply(m.keys);
        done = true;
    }
    // Checked apart from the keys: a later play's keys replace this play's, but they say nothing
    // about this level's clear.
    if (m.fields.count("clear")) {
        const auto at = numbers(m.fields.at("clear"));
        if (at && at->size() == 2) {
            const int64_t format = (*at)[0], level = (*at)[1];
            SqliteDatabase master("nBackMaster.db");
            requireUsable(master);
            // Looks for work left over, so a level already cleared and unlocked is not reported to
            // the player as finished now.
            if (unclearedLevelCount(master, format, level) > 0 ||
                lockedUnlockCount(master, format, level) > 0) {
                clearAndUnlockLevel(master, format, level);
                done = true;
            }
        }
    }
    return done;
}

// Finishes a deletion of every record: the databases when their last row is still the one
// the deletion began with (it did not take effect), the keys when no play came after it.
bool finishDelete(const Read& m) {
    const auto last = number(m.fields.count("last") ? m.fields.at("last") : "");
    const auto row = numbers(m.fields.count("row") ? m.fields.at("row") : "");
    if (!last || !row) return false;
    SqliteDatabase db("nback.db");
    SqliteDatabase master("nBackMaster.db");
    requireUsable(db);
    requireUsable(master);
    bool done = false;
    // The values are compared as well as the rowid, because SQLite may give a rowid out again
    // after the table was emptied. Say the deletion began with last row 40: if that row is still
    // there, everything is deleted again. If the table is empty, at most leftover progress and the
    // keys remain to be done. If other plays are there instead, nothing is touched.
    const bool untouched =
        *last > 0 && row->size() == playMatchColumns().size() &&
        playsMatchingAt(db, *last, *row) > 0;
    const bool noPlays = !untouched && playCount(db) == 0;
    // No play left but progress still there: a file that does not share the transaction (a
    // copy put in WAL mode) committed alone.
    const bool progressLeft =
        noPlays && (clearedLevelCount(master) > 0 || resettableUnlockCount(master) > 0);
    if (untouched || progressLeft) {
        deleteAllRecords(db, master);
        done = true;
    }
    // Comes after the deletion, so a deletion that raises an error leaves the keys alone and the
    // marker in place.
    if ((untouched || noPlays) && differs(m.keys)) {
        prefs::apply(m.keys);
        done = true;
    }
    return done;
}

std::string newName(std::mt19937& rng) {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string name = kPrefix;
    // sizeof counts the closing zero of the string, so one is taken off: 62 characters, index 0 to
    // 61.
    for (size_t i = 0; i < kSuffixLength; ++i) name += kLetters[rng() % (sizeof kLetters - 1)];
    return name;
}

}  // namespace

// The order must be that of playMatchColumns(): the marker stores bare numbers, and finishPlay()
// checks how many there are, not which column each belongs to.
std::vector<int64_t> rowValues(const ScoreRow& r) {
    return {r.playDay, r.flow,      r.format,  r.n,               r.speed,
            r.playSeconds, r.questions, r.correct, r.positionCorrect, r.bestCombo};
}

// Checks the prefix and the length, 19 + 6 = 25 characters, but not which characters the suffix
// holds.
bool isMarkerName(const std::string& name) {
    return name.size() == std::strlen(kPrefix) + kSuffixLength && name.rfind(kPrefix, 0) == 0;
}

// The clear line is written only for a cleared level; finishPlay() takes its absence to mean there
// is no level to look after. If no file could be made, fd_ stays -1, and end() and leave() do
// nothing.
Marker::Marker(const PlayStep& step) {
    std::string text = std::string(kFirstLine) + "\nkind=play\nafter=" + std::to_string(step.after) +
                       "\nrow=" + joined(step.row) + "\n";
    if (step.cleared)
        text += "clear=" + std::to_string(step.format) + "," + std::to_string(step.level) + "\n";
    write(text + keyLines(step.keys) + kLastLine + "\n");
}

Marker::Marker(const DeleteStep& step) {
    write(std::string(kFirstLine) + "\nkind=delete-all\nlast=" + std::to_string(step.lastRowid) +
          "\nrow=" + joined(step.lastRow) + "\n" + keyLines(step.keys) + kLastLine + "\n");
}

// Covers a step left by an exception. After leave() the descriptor is -1, so the file stays.
Marker::~Marker() { end(); }

void Marker::leave() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

std::vector<std::string> rowColumns() {
    return playMatchColumns();
}

// The name goes while the lock is still held. Closing first would let another program's repair()
// lock the marker and take up a step that is already done. A second call does nothing.
void Marker::end() {
    if (fd_ < 0) return;
    ::unlink(path_.c_str());
    ::close(fd_);
    fd_ = -1;
}

void Marker::write(const std::string& text) {
    const std::string folder = files::dataDir();
    if (folder.empty()) return;
    std::mt19937 rng(std::random_device{}());
    for (int attempt = 0; attempt < 16 && fd_ < 0; ++attempt) {
        path_ = files::join(folder, newName(rng));
        // O_EXCL makes a name already in use fail with EEXIST, so another program's marker is
        // never overwritten and the loop draws a new name. Any other error ends the attempts.
        const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) break;
        struct stat st {};
        // Dropped by another start's repair between its making and the lock: another name.
        if (::flock(fd, LOCK_EX) != 0 || ::fstat(fd, &st) != 0 || st.st_nlink == 0) {
            ::close(fd);
            continue;
        }
        fd_ = fd;
    }
    if (fd_ < 0) {
        // The step still runs: its files may well be writable where the folder is not.
        log::write("records: cannot write a step marker in " + folder + ": " + std::strerror(errno));
        return;
    }
    const char* data = text.data();
    size_t left = text.size();
    bool ok = true;
    // write() may take only part of the text, so the loop goes on from where it stopped. An
    // interrupted call is repeated.
    while (ok && left > 0) {
        const ssize_t n = ::write(fd_, data, left);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) {
            data += n;
            left -= static_cast<size_t>(n);
        }
    }
    // On the disk before the step changes anything.
    if (ok) ok = ::fsync(fd_) == 0;
    if (ok) syncFolder(folder);
    else log::write("records: cannot write the step marker " + path_);
}

void repair() {
    namespace fs = std::filesystem;
    const std::string folder = files::dataDir();
    if (folder.empty()) return;
    std::error_code ec;
    // The names are gathered before any file is removed, so the folder does not change under the
    // iterator through this loop's own work.
    std::vector<std::string> found;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
         it.increment(ec))
        if (isMarkerName(it->path().filename().string())) found.push_back(it->path().string());
    for (const std::string& path : found) {
        // O_NOFOLLOW refuses a symbolic link with a marker's name, and O_NONBLOCK keeps a pipe
        // with such a name from holding up the scene start.
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        // "held" is the file that was opened, "named" the one the path leads to now. If they
        // differ, the file was replaced before the lock was taken, and the unlink below would hit
        // the wrong one.
        struct stat held {}, named {};
        // Locked: its program is still in the step.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &held) != 0 ||
            ::lstat(path.c_str(), &named) != 0 || held.st_ino != named.st_ino ||
            held.st_dev != named.st_dev || !S_ISREG(held.st_mode)) {
            ::close(fd);
            continue;
        }
        std::string text;
        char chunk[4096];
        ssize_t n;
        while (text.size() <= kReadCap && (n = ::read(fd, chunk, sizeof chunk)) > 0)
            text.append(chunk, static_cast<size_t>(n));
        // An unreadable marker or an unknown kind matches neither branch below and is simply
        // removed.
        const auto marker = parse(text);
        RecordFailure told = RecordFailure::PlayFinished;
        bool finished = false;
        try {
            if (marker && marker->kind == "play") {
                finished = finishPlay(*marker);
            } else if (marker && marker->kind == "delete-all") {
                finished = finishDelete(*marker);
                told = RecordFailure::DeleteFinished;
            }
        } catch (...) {
            ::close(fd);  // kept for a later start
            throw;
        }
        ::unlink(path.c_str());
        ::close(fd);
        // False also when the step had been completed or had never taken effect; the marker then
        // goes without a word to the player.
        if (finished) {
            log::write("records: finished a step a program ended in the middle of: " + path);
            ReadAhead::drop();  // read before the records were mended
            RecordNotice::tell(RecordError(told, {}, "a step was finished at this start"));
        }
    }
}

namespace {
// Only the initializer matters: it adds repair() to the scene start steps when the program's
// static objects are set up.
const bool kRepairRegistered = SceneStartSteps::add([] { repair(); });
}  // namespace

}  // namespace nb::journal
