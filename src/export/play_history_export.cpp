/*
 * Turns the stored plays into CSV text and delivers it to a path. The column table drives both the
 * header and the rows, so the two stay in step. An export first settles what kind of target the
 * path is and refuses unsuitable ones, then builds the whole text in memory, and only then touches
 * the target. Standard output and devices are written directly, while a regular file is replaced
 * by renaming a finished temporary over it. Failures leave as RecordError.
 */
#include "export/play_history_export.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "platform/services.h"
#include "platform/record_failure.h"

namespace nb {

namespace {
// Each CSV column with the score column it shows and how a stored code reads.
struct Column {
    const char* name;
    const char* source;
    std::vector<const char*> words;  // word for stored code 0, 1, ...; empty: the value itself
    // The stored code that words[0] stands for.
    int firstCode = 0;
};

const std::vector<Column>& columns() {
    // The order here is the column order in the file. A source that a row has no value for gives
    // an empty field, not an error.
    static const std::vector<Column> c = {
        {"date", "pday", {}},
        {"play_type", "fc", {"training", "challenge"}, 1},
        {"format", "mode", {"number", "sound"}},
        {"n", "n", {}},
        {"speed", "speed", {"high", "normal", "low"}},
        {"play_seconds", "ptime", {}},
        {"questions", "quiz_num_all", {}},
        {"correct_answers", "ok_cnt", {}},
        {"correct_percent", "ok_per", {}},
        {"position_correct", "posi_ok", {}},
        {"position_judgements", "posi", {}},
        {"number_correct", "num_ok", {}},
        {"number_judgements", "num", {}},
        {"sound_correct", "sound_ok", {}},
        {"sound_judgements", "sound", {}},
        {"longest_combo", "combo", {}},
    };
    return c;
}

// yyyyMMdd as yyyy-MM-dd; anything else as stored.
std::string dateText(const std::string& day) {
    if (day.size() != 8 || day.find_first_not_of("0123456789") != std::string::npos) return day;
    return day.substr(0, 4) + "-" + day.substr(4, 2) + "-" + day.substr(6, 2);
}

// Codes are compared as text. For play_type, firstCode is 1, so "2" matches at i = 1 and reads
// "challenge"; "3" matches no word and is passed through as stored.
std::string fieldText(const Column& c, const std::string& value) {
    if (c.source == std::string_view("pday")) return dateText(value);
    for (size_t i = 0; i < c.words.size(); ++i)
        if (value == std::to_string(c.firstCode + static_cast<int>(i))) return c.words[i];
    return value;
}
}  // namespace

const std::vector<std::string>& playHistoryColumns() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& c : columns()) n.push_back(c.name);
        return n;
    }();
    return names;
}

std::string csvField(std::string_view value) {
    if (value.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(value);
    std::string out;
    out.reserve(value.size() + 2);
    out += '"';
    for (char ch : value) {
        // A quote is written twice, so a"b comes out as "a""b".
        if (ch == '"') out += '"';
        out += ch;
    }
    out += '"';
    return out;
}

void writeCsvRow(std::ostream& out, const std::vector<std::string>& fields) {
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) out << ',';
        out << csvField(fields[i]);
    }
    out << '\n';
}

void writePlayHistoryCsv(std::ostream& out, const DataTable& plays) {
    writeCsvRow(out, playHistoryColumns());
    // One buffer serves every row, so each slot must be assigned each time, even for a missing
    // value; otherwise the previous play's text would show through.
    std::vector<std::string> fields(columns().size());
    for (const DataRow& row : plays.rows) {
        for (size_t i = 0; i < columns().size(); ++i) {
            const auto v = row.text(columns()[i].source);
            fields[i] = v ? fieldText(columns()[i], *v) : std::string();
        }
        writeCsvRow(out, fields);
    }
}

std::string playHistoryCsv(const DataTable& plays) {
    std::ostringstream out;
    writePlayHistoryCsv(out, plays);
    return std::move(out).str();
}

namespace {
// Takes the path as the caller gave it, not the resolved link target, so the message names what
// the player typed. It never returns, which callers rely on to stop there.
[[noreturn]] void refuse(const std::string& path, const std::string& why) {
    throw RecordError(RecordFailure::ExportFailed, path,
                      "cannot write the play history to " + path + ": " + why);
}

std::string errnoText(int e) { return std::strerror(e); }

// Every byte to fd; false with errno set when a write fails.
bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than asked, so the next call continues from done. An
        // interrupted call moves nothing and is simply repeated.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Device and inode together identify a file, so hard links and different spellings of one path are
// recognised.
bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The records' own files: a copy of the history written over one of them would lose it.
const char* const kDataFiles[] = {"nback.db", "nBackMaster.db", "prefs.ini", "window.ini"};

// A prefix match: "nback.db-wal" counts, and so does any longer name that starts with one of
// these. The caller applies it only inside the data folder.
bool isDataFileName(const std::string& name) {
    for (const char* base : kDataFiles)
        if (name.rfind(base, 0) == 0) return true;  // with its -journal, -wal, temporaries
    return false;
}

// The path a chain of symbolic links ends at (which may not exist yet); empty on a loop.
std::string followLinks(std::string path) {
    namespace fs = std::filesystem;
    // The hop limit is what ends a loop of links. A path that cannot be examined, such as a name
    // not there yet, is returned as the end of the chain.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        std::error_code ec;
        const fs::path target = fs::read_symlink(path, ec);
        if (ec) return path;
        // A relative link counts from the folder holding the link, not the current one: /a/link
        // pointing to b/c gives /a/b/c.
        path = target.is_absolute() ? target.string()
                                    : (fs::path(path).parent_path() / target).string();
    }
    return {};
}

// The folder's real path, so two spellings of the data folder compare equal.
std::string realFolder(const std::string& dir) {
    std::error_code ec;
    // canonical needs an existing folder. On failure the result is empty, which the caller must
    // not take for a match. An empty dir means the current folder.
    auto p = std::filesystem::canonical(dir.empty() ? "." : dir, ec);
    return ec ? std::string() : p.string();
}

// Two tests, since neither covers the other. Comparing file identity catches a data file reached
// through a hard link with another name, but needs an existing target (st not null). Comparing
// folder and name catches one that does not exist yet, such as a journal.
void refuseDataFile(const std::string& path, const std::string& target, const struct stat* st) {
    namespace fs = std::filesystem;
    const std::string dataDir = files::dataDir();
    const std::string why = "it is one of the records' own files in " + dataDir;
    if (st) {
        for (const char* base : kDataFiles)
            for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
                struct stat own {};
                const std::string name = files::join(dataDir, std::string(base) + suffix);
                if (::stat(name.c_str(), &own) == 0 && sameFile(own, *st)) refuse(path, why);
            }
    }
    const fs::path t(target);
    const std::string folder = realFolder(t.parent_path().string());
    if (!folder.empty() && folder == realFolder(dataDir) && isDataFileName(t.filename().string()))
        refuse(path, why);
}

// The CSV text and the number of plays in it.
std::pair<std::string, size_t> readHistory() {
    const std::string dataDir = files::dataDir();
    struct stat st {};
    if (::stat(dataDir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        throw RecordError(RecordFailure::FolderUnusable, dataDir,
                          "no play history to export: the data folder " + dataDir +
                              " is missing");
    const std::string db = files::join(dataDir, "nback.db");
    if (::stat(db.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        throw RecordError(RecordFailure::FolderUnusable, db,
                          "no play history to export: " + db + " is missing or not a file");
    SqliteDatabase records("nback.db");
    auto plays = playHistory(records);
    if (!plays) {
        // If this throws, its more exact error is the one reported; the general one below is for
        // when it returns.
        records.raiseRefusal();
        throw RecordError(RecordFailure::Unreadable, db, "cannot read the play history in " + db);
    }
    return {playHistoryCsv(*plays), plays->rows.size()};
}

// A pipe, a terminal or another character device: written where it is, never replaced.
void writeInPlace(const std::string& path, const std::string& text) {
    // Without a reader a FIFO would block the open: refused instead.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    // ENXIO is how a non-blocking open for writing reports a FIFO without a reader. Once open, the
    // flag is taken off again, so that a slow reader makes write wait instead of failing with
    // EAGAIN.
    if (fd < 0) refuse(path, errno == ENXIO ? "nothing reads from it" : errnoText(errno));
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    const bool written = writeAll(fd, text);
    // Saved before close, which may change errno.
    const int e = errno;
    ::close(fd);
    // EPIPE is returned only where SIGPIPE is ignored or blocked, as main arranges for the
    // command-line export; by default the signal would end the program first.
    if (!written && e != EPIPE) refuse(path, errnoText(e));
}

void writeToStandardOutput(const std::string& path, const std::string& text) {
    // writeAll bypasses the stream's buffer, so text already waiting there must go out first to
    // keep its order.
    std::cout.flush();
    if (!writeAll(STDOUT_FILENO, text) && errno != EPIPE) refuse(path, errnoText(errno));
}

// A regular file, or none yet: a temporary of a name no player's file has, beside it, then
// renamed over it, so a failure leaves the old file (or nothing) and no half file.
void replaceFile(const std::string& path, const std::string& target, const std::string& text,
                 const struct stat* old) {
    namespace fs = std::filesystem;
    const fs::path t(target);
    const std::string folder = t.parent_path().empty() ? "." : t.parent_path().string();
    // In the target's own folder, because rename cannot cross file systems. For plays.csv the name
    // is .plays.csv.nback-export- plus six characters that mkostemp fills in.
    std::string temp = (fs::path(folder) / ("." + t.filename().string() + ".nback-export-XXXXXX")).string();
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) refuse(path, errnoText(errno));
    // For failures while fd is still open. The error number arrives by value, so close and unlink
    // cannot overwrite it. After the close below, failures clean up on their own, as fd must not
    // be closed twice.
    const auto fail = [&](int e) {
        ::close(fd);
        ::unlink(temp.c_str());
        refuse(path, errnoText(e));
    };
    // mkostemp creates the file for its owner alone, so the permissions are set explicitly: those
    // of the file being replaced, or what a newly created file would get.
    mode_t mode = 0666;
    if (old) {
        mode = old->st_mode & 07777;
    } else {
        // The mask can only be read by setting it, so it is put back at once. With a mask of 022,
        // 0666 becomes 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    if (::fchmod(fd, mode) != 0) fail(errno);
    // Synced before the rename, so the target's name does not come to stand for data that has not
    // reached the disk.
    if (!writeAll(fd, text) || ::fsync(fd) != 0) fail(errno);
    if (::close(fd) != 0) {
        const int e = errno;
        ::unlink(temp.c_str());
        refuse(path, errnoText(e));
    }
    // The switch itself: until it succeeds the target is untouched, and on failure only the
    // temporary has to go.
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int e = errno;
        ::unlink(temp.c_str());
        refuse(path, errnoText(e));
    }
}
}  // namespace

size_t exportPlayHistory(const std::string& path) {
    if (path.empty()) refuse(path, "no file name");

    // The kind of target is settled before anything is read, so a refused one costs nothing.
    struct stat st {};
    // stat follows links, so st describes the file at the end of a chain; a link to nothing counts
    // as not existing.
    const bool exists = ::stat(path.c_str(), &st) == 0;
    struct stat out {};
    // Also true for a path such as /dev/stdout, or the very file that output is redirected to.
    // Renaming over that file would leave the open descriptor on the old one.
    const bool isStandardOutput = path == kStandardOutput ||
                                  (exists && ::fstat(STDOUT_FILENO, &out) == 0 && sameFile(st, out));
    std::string target = path;
    if (!isStandardOutput) {
        if (exists && S_ISDIR(st.st_mode)) refuse(path, "it is a folder");
        if (exists && S_ISSOCK(st.st_mode)) refuse(path, "it is a socket");
        if (exists && S_ISBLK(st.st_mode)) refuse(path, "it is a block device");
        if (exists && !S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode) && !S_ISCHR(st.st_mode))
            refuse(path, "it is not a file");
        // Only a target that will be renamed over needs resolving: a rename onto the link's own
        // name would replace the link and leave the file behind it unchanged.
        if (!exists || S_ISREG(st.st_mode)) {
            target = followLinks(path);
            if (target.empty()) refuse(path, "too many symbolic links");
        }
        refuseDataFile(path, target, exists ? &st : nullptr);
    }

    // The text is complete before the target is opened or replaced, so a database that cannot be
    // read leaves an earlier export as it was.
    const auto [text, plays] = readHistory();
    if (isStandardOutput)
        writeToStandardOutput(path, text);
    else if (exists && !S_ISREG(st.st_mode))
        writeInPlace(path, text);
    else
        replaceFile(path, target, text, exists ? &st : nullptr);
    return plays;
}

}  // namespace nb
