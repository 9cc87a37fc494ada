#include "platform/services.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QUrl>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <utility>

Q_LOGGING_CATEGORY(lcGame, "nback")

namespace nb {

namespace {
Services& storage() {
    static Services s;
    return s;
}

template <class T>
T& need(const std::shared_ptr<T>& p, const char* what) {
    if (!p) throw std::logic_error(std::string("service not installed: ") + what);
    return *p;
}

QString qs(const std::string& s) { return QString::fromStdString(s); }

std::string resolvedTarget(const std::string& path);

// Whole decimal texts only: "3x", " 3" and "+3" read as 0.
int32_t parseInt(const std::string& s) {
    int32_t v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size()) return 0;
    return v;
}

// Which file a name held when it was last read or written: a change by another program
// shows as another inode, size or time, cheaply seen with one stat.
struct FileId {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = -1;
    timespec mtime{};
    bool operator==(const FileId& o) const {
        return dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
               mtime.tv_nsec == o.mtime.tv_nsec;
    }
};

FileId idOf(const struct stat& st) { return FileId{st.st_dev, st.st_ino, st.st_size, st.st_mtim}; }

// Held while a store reads the file and writes its changes over it: two programs on one
// folder then take turns, and neither writes over a key the other changed. The lock is on the
// folder, so it needs no file of its own (a read-only folder can still be locked), and a file
// system without flock goes on unlocked: the changed keys alone are still written over the
// file as it is then.
class FolderLock {
public:
    explicit FolderLock(const std::string& file) {
        const std::filesystem::path folder = std::filesystem::path(file).parent_path();
        fd_ = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ < 0) return;  // no folder: the write fails and says so
        // Another store holds it only for one read and one write; one that hangs is not
        // waited for long.
        for (int waited = 0; waited < 2000; ++waited) {
            if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
            if (errno != EWOULDBLOCK && errno != EINTR) break;
            ::usleep(1000);
        }
        log::write("preferences: going on without the lock on " + folder.string());
        ::close(fd_);
        fd_ = -1;
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_ = -1;
};

// key=value lines; anything else in the file is ignored, so a damaged file reads as
// defaults for what it cannot parse. A write changes only the keys this store changed since
// it last read them, on top of the file as it is at that moment (under the folder lock), so
// two programs on one folder keep each other's keys; it replaces the file atomically, and
// only a file that was read whole (or did not exist) is ever replaced: what could not be read
// is never overwritten with the part that could.
class IniPrefs : public PrefsStore {
public:
    explicit IniPrefs(std::string path) : path_(std::move(path)) {
        files::sweepLeftovers(path_);
        Read r = readFile();
        values_ = std::move(r.values);
        id_ = r.id;
        if (!r.whole) note(r.why);
    }

    int32_t getInt(const std::string& key) override {
        auto it = values_.find(key);
        return it == values_.end() ? 0 : parseInt(it->second);
    }
    std::string getString(const std::string& key) override {
        auto it = values_.find(key);
        return it == values_.end() ? std::string() : it->second;
    }
    bool hasKey(const std::string& key) override { return values_.count(key) != 0; }
    void setInt(const std::string& key, int32_t value) override {
        setString(key, std::to_string(value));
    }
    void setString(const std::string& key, const std::string& value) override {
        // The file already holds it (the title renews the same date on every visit): a write
        // and its flush to the disk would change nothing. "Already" is the file as it is now,
        // should the other program have changed it.
        refresh();
        auto it = values_.find(key);
        if (!changed_.count(key) && it != values_.end() && it->second == value) return;
        values_[key] = value;
        changed_[key] = value;
        if (held_ > 0) return;
        save();
    }
    void hold() override { ++held_; }
    void release() override {
        if (held_ == 0 || --held_ > 0 || changed_.empty()) return;
        save();
    }
    void refresh() override {
        struct stat st {};
        FileId now;
        if (::stat(path_.c_str(), &st) == 0) now = idOf(st);
        else if (errno == ELOOP) now.size = -2;
        if (now == id_) return;
        Read r = readFile();
        id_ = r.id;
        // A file that went away takes nothing with it: what this store knows is written back.
        if (r.whole && r.id == FileId{}) return;
        // A file not read whole: what was read before stays, better than the part now read.
        if (!r.whole) return note(r.why);
        values_ = std::move(r.values);
        for (const auto& [k, v] : changed_) values_[k] = v;
    }
    std::string takeUnkept() override { return std::exchange(unkept_, std::string()); }

private:
    // Far beyond any file the game writes; a bigger one is not the game's own.
    static constexpr size_t kReadCap = 4 * 1024 * 1024;

    static std::string escape(const std::string& s) {
        std::string out;
        for (char c : s) {
            if (c == '\\') out += "\\\\";
            else if (c == '\n') out += "\\n";
            else if (c == '\r') out += "\\r";
            else out += c;
        }
        return out;
    }
    static std::string unescape(const std::string& s) {
        std::string out;
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '\\' && i + 1 < s.size()) {
                char n = s[++i];
                out += n == 'n' ? '\n' : n == 'r' ? '\r' : n;
            } else {
                out += s[i];
            }
        }
        return out;
    }

    struct Read {
        std::map<std::string, std::string> values;
        FileId id;          // empty when there is no file
        bool whole = true;  // false: it must not be replaced
        std::string why;
    };
    Read readFile() const {
        Read r;
        const auto refuse = [&r](std::string why) {
            r.whole = false;
            r.why = std::move(why);
            return std::move(r);
        };
        struct stat st {};
        if (::stat(path_.c_str(), &st) != 0) {
            if (errno == ELOOP) r.id.size = -2;  // a loop of links: read once, not at every write
            const bool absent = errno == ENOENT || errno == ENOTDIR || errno == ENAMETOOLONG;
            if (!absent) return refuse(std::string("cannot be read: ") + std::strerror(errno));
            return r;
        }
        r.id = idOf(st);
        // Opening a FIFO for reading would wait for a writer forever; a device has no end.
        if (!S_ISREG(st.st_mode)) return refuse("is not a regular file");
        const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return refuse(std::string("cannot be read: ") + std::strerror(errno));
        std::string all;
        bool failed = ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode);
        r.id = idOf(st);
        char chunk[64 * 1024];
        while (!failed && all.size() <= kReadCap) {
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) failed = true;
            if (n <= 0) break;
            all.append(chunk, static_cast<size_t>(n));
        }
        ::close(fd);
        if (failed) return refuse("cannot be read");
        if (all.size() > kReadCap) {
            r.whole = false;
            r.why = "is larger than " + std::to_string(kReadCap / (1024 * 1024)) + " MiB";
            all.resize(all.rfind('\n', kReadCap) + 1);  // no line cut in the middle
        }
        size_t from = 0;
        while (from < all.size()) {
            size_t to = all.find('\n', from);
            if (to == std::string::npos) to = all.size();
            std::string line = all.substr(from, to - from);
            from = to + 1;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            auto eq = line.find('=');
            if (eq == std::string::npos || eq == 0 || line[0] == '#' || line[0] == '[') continue;
            std::string key = line.substr(0, eq);
            bool ok = true;
            for (unsigned char c : key) ok = ok && c > ' ' && c < 0x7f;
            if (ok) r.values[key] = unescape(line.substr(eq + 1));
        }
        return r;
    }

    // The file will not be replaced: the changes last until the game ends, and the player is
    // told when a change could not be kept.
    void note(const std::string& why) {
        if (std::exchange(lastWhy_, why) == why) return;  // said once, not at every write
        log::write("preferences: " + path_ + " " + why +
                   "; changes are kept until the game ends and the file is left as it is");
    }

    void save() {
        FolderLock lock(path_);
        Read now = readFile();
        if (!now.whole) {
            note(now.why);
            unkept_ = path_;
            return;
        }
        if (now.id == FileId{}) now.values = values_;  // no file: all this store knows
        for (const auto& [k, v] : changed_) now.values[k] = v;
        std::string text = "# nback preferences\n";
        for (const auto& [k, v] : now.values) text += k + "=" + escape(v) + "\n";
        std::string error;
        if (!files::replace(path_, text, error)) {
            // Kept as changed: the next write tries them again.
            log::write("preferences: cannot write " + path_ + ": " + error);
            // A data folder that is not there is told by the records, which need it too.
            struct stat folder {};
            const std::string parent = std::filesystem::path(resolvedTarget(path_)).parent_path();
            if (::stat(parent.empty() ? "." : parent.c_str(), &folder) == 0 && S_ISDIR(folder.st_mode))
                unkept_ = path_;
            return;
        }
        values_ = std::move(now.values);
        changed_.clear();
        lastWhy_.clear();
        struct stat st {};
        id_ = ::stat(path_.c_str(), &st) == 0 ? idOf(st) : FileId{};
    }

    std::string path_;
    std::map<std::string, std::string> values_;   // the file as last read, with changed_ on top
    std::map<std::string, std::string> changed_;  // set here and not yet on disk
    FileId id_;                                   // of the file values_ was read from
    int held_ = 0;                                // batches open on this store
    std::string unkept_;                          // a change could not be kept: the file
    std::string lastWhy_;                         // the refusal last logged
};

// Reads through to the store it stands in front of and keeps every write to itself.
class RecordingPrefs : public PrefsStore {
public:
    explicit RecordingPrefs(std::shared_ptr<PrefsStore> under) : under_(std::move(under)) {}
    int32_t getInt(const std::string& key) override {
        auto it = writes_.find(key);
        return it != writes_.end() ? parseInt(it->second) : under_ ? under_->getInt(key) : 0;
    }
    std::string getString(const std::string& key) override {
        auto it = writes_.find(key);
        return it != writes_.end() ? it->second : under_ ? under_->getString(key) : std::string();
    }
    bool hasKey(const std::string& key) override {
        return writes_.count(key) || (under_ && under_->hasKey(key));
    }
    void setInt(const std::string& key, int32_t value) override {
        setString(key, std::to_string(value));
    }
    void setString(const std::string& key, const std::string& value) override {
        if (!writes_.count(key) && under_ && under_->hasKey(key) &&
            under_->getString(key) == value)
            return;
        writes_[key] = value;
    }
    std::map<std::string, std::string> writes_;

private:
    std::shared_ptr<PrefsStore> under_;
};

class QtAudio : public AudioOut {
public:
    void setMasterVolume(float v) override { volume_ = v; }
    float masterVolume() const override { return volume_; }

private:
    float volume_ = 1.0f;
};

class SystemClock : public ClockSource {
public:
    DateTime now() override {
        const QDateTime t = QDateTime::currentDateTime();
        return DateTime{Date{t.date().year(), t.date().month(), t.date().day()}, t.time().hour(),
                        t.time().minute(), t.time().second()};
    }
};

class SystemRandom : public RandomSource {
public:
    int32_t range(int32_t lo, int32_t hi) override {
        if (hi <= lo) return lo;
        return QRandomGenerator::global()->bounded(lo, hi);
    }
};

// Info lines are the diagnostic log, hidden unless --verbose; faults are warnings, shown.
class QtLog : public LogSink {
public:
    void write(const std::string& line) override {
        if (isFault(line)) qCWarning(lcGame).noquote() << qs(line);
        else qCInfo(lcGame).noquote() << qs(line);
    }
    void warn(const std::string& line) override { qCWarning(lcGame).noquote() << qs(line); }

private:
    // The engine's and the record layer's fault lines, which predate warn().
    static bool isFault(const std::string& line) {
        for (const char* start : {"ERROR", "operation failed", "cannot load scene", "layout error"})
            if (line.rfind(start, 0) == 0) return true;
        return false;
    }
};

// Names no one else makes: the sweep at start removes only these.
constexpr const char* kTemporaryInfix = ".nback-tmp-";
constexpr size_t kTemporarySuffixLength = 6;

std::string errnoText() { return std::strerror(errno); }

// A temporary file beside a target, under a name of its own, locked while it lives: another
// program's sweep tells it from what a program that died while writing left behind.
class OwnTemporary {
public:
    explicit OwnTemporary(const std::string& target) {
        static const char kLetters[] =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        for (int attempt = 0; attempt < 16 && fd_ < 0; ++attempt) {
            name_ = target + kTemporaryInfix;
            for (size_t i = 0; i < kTemporarySuffixLength; ++i)
                name_ += kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))];
            const int fd = ::open(name_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0 && errno == EEXIST) continue;
            if (fd < 0) {
                fail();
                return;
            }
            struct stat st {};
            // Swept in the moment between its making and the lock: take another name.
            if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &st) == 0 && st.st_nlink == 0) {
                ::close(fd);
                continue;
            }
            fd_ = fd;
        }
    }
    ~OwnTemporary() {
        if (fd_ < 0) return;
        if (!renamed_) ::unlink(name_.c_str());
        ::close(fd_);
    }
    OwnTemporary(const OwnTemporary&) = delete;
    OwnTemporary& operator=(const OwnTemporary&) = delete;

    int fd() const { return fd_; }
    const std::string& error() const { return error_; }

    // Writes everything and flushes it to the disk, so a rename cannot publish a name whose
    // contents a power cut would still lose.
    bool write(const char* data, size_t size) {
        if (fd_ < 0) return false;
        while (size > 0) {
            const ssize_t n = ::write(fd_, data, size);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return fail();
            data += n;
            size -= static_cast<size_t>(n);
        }
        return ::fsync(fd_) == 0 || fail();
    }
    bool renameOver(const std::string& target) {
        if (::rename(name_.c_str(), target.c_str()) != 0) return fail();
        renamed_ = true;
        return true;
    }
    files::Placement placeAt(const std::string& target) {
        using files::Placement;
        if (::renameat2(AT_FDCWD, name_.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
            renamed_ = true;
            return Placement::Placed;
        }
        if (errno == EEXIST) return Placement::AlreadyThere;
        if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
            fail();
            return Placement::Failed;
        }
        // A file system without that rename: a hard link never replaces anything either.
        if (::link(name_.c_str(), target.c_str()) == 0) return Placement::Placed;
        if (errno == EEXIST) return Placement::AlreadyThere;
        fail();
        return Placement::Failed;
    }

private:
    bool fail() {
        error_ = errnoText();
        return false;
    }
    std::string name_;
    std::string error_;
    int fd_ = -1;
    bool renamed_ = false;
};

// Writes go to the file a symbolic link points at, so the link stays a link.
std::string resolvedTarget(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(path, ec)) return path;
    const auto target = std::filesystem::weakly_canonical(path, ec);
    return ec ? path : target.string();
}
}  // namespace

Services& Services::current() { return storage(); }
void Services::install(Services s) { storage() = std::move(s); }

namespace prefs {
int32_t getInt(const std::string& key) { return need(storage().prefs, "prefs").getInt(key); }
std::string getString(const std::string& key) {
    return need(storage().prefs, "prefs").getString(key);
}
bool hasKey(const std::string& key) { return need(storage().prefs, "prefs").hasKey(key); }
void setInt(const std::string& key, int32_t v) { need(storage().prefs, "prefs").setInt(key, v); }
void setString(const std::string& key, const std::string& v) {
    need(storage().prefs, "prefs").setString(key, v);
}
Batch::Batch() : store_(storage().prefs) {
    if (store_) store_->hold();
}
Batch::~Batch() {
    if (store_) store_->release();
}
Recording::Recording()
    : saved_(storage().prefs), recorder_(std::make_shared<RecordingPrefs>(saved_)) {
    storage().prefs = recorder_;
}
Recording::~Recording() {
    if (storage().prefs == recorder_) storage().prefs = saved_;
}
Changes Recording::changes() const {
    return static_cast<const RecordingPrefs&>(*recorder_).writes_;
}
void apply(const Changes& changes) {
    Batch batch;
    for (const auto& [k, v] : changes) setString(k, v);
}
void refresh() {
    if (storage().prefs) storage().prefs->refresh();
}
std::string takeUnkept() { return storage().prefs ? storage().prefs->takeUnkept() : std::string(); }
}  // namespace prefs

namespace audio {
void setMasterVolume(float v) { need(storage().audio, "audio").setMasterVolume(v); }
float masterVolume() { return storage().audio ? storage().audio->masterVolume() : 1.0f; }
}  // namespace audio

namespace clock {
DateTime now() { return need(storage().clock, "clock").now(); }
Date today() { return now().date; }
}  // namespace clock

namespace random {
int32_t range(int32_t lo, int32_t hi) { return need(storage().random, "random").range(lo, hi); }
}  // namespace random

namespace log {
void write(const std::string& line) {
    if (storage().log) storage().log->write(line);
    else qCInfo(lcGame).noquote() << qs(line);
}
void warn(const std::string& line) {
    if (storage().log) storage().log->warn(line);
    else qCWarning(lcGame).noquote() << qs(line);
}
}  // namespace log

namespace locale {
bool isJapanese() { return storage().japanese; }
}

namespace files {
std::string dataDir() { return storage().dataDir; }
std::string packagedDir() { return storage().packagedDir; }
std::string join(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}
// Asked of the system with the path's own bytes: Qt's file name codec would turn bytes that
// are not UTF-8 into U+FFFD, another name.
bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}
bool isDanglingLink(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && ::stat(path.c_str(), &st) != 0;
}
bool isUrl(const std::string& path) {
    constexpr std::string_view kSchemeEnd = "://";
    return path.find(kSchemeEnd) != std::string::npos;
}

std::optional<std::vector<uint8_t>> readAll(const std::string& path) {
    QFile f(qs(path));
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray b = f.readAll();
    if (f.error() != QFileDevice::NoError) return std::nullopt;
    return std::vector<uint8_t>(b.begin(), b.end());
}

UrlReply request(const std::string& url) {
    const QUrl u(qs(url));
    QString local;
    if (u.scheme() == "qrc") local = ":" + u.path();
    else if (u.isLocalFile()) local = u.toLocalFile();
    else return UrlReply{{}, "unsupported URL: " + url};
    QFile f(local);
    if (!f.open(QIODevice::ReadOnly)) return UrlReply{{}, "cannot read " + url};
    const QByteArray b = f.readAll();
    return UrlReply{std::vector<uint8_t>(b.begin(), b.end()), {}};
}

Placement placeNew(const std::string& path, const std::vector<uint8_t>& bytes,
                   std::string& error) {
    OwnTemporary temp(path);
    const Placement placed = temp.write(reinterpret_cast<const char*>(bytes.data()), bytes.size())
                                 ? temp.placeAt(path)
                                 : Placement::Failed;
    if (placed == Placement::Failed) error = temp.error();
    return placed;
}

bool replace(const std::string& path, const std::string& bytes, std::string& error) {
    const std::string target = resolvedTarget(path);
    struct stat old {};
    const bool existed = ::stat(target.c_str(), &old) == 0;
    if (existed && ::access(target.c_str(), W_OK) != 0) {
        error = "the existing file is not writable";
        return false;
    }
    OwnTemporary temp(target);
    if (existed && temp.fd() >= 0) (void)::fchmod(temp.fd(), old.st_mode & 07777);
    if (temp.write(bytes.data(), bytes.size()) && temp.renameOver(target)) return true;
    error = temp.error();
    return false;
}

void sweepLeftovers(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path target(resolvedTarget(path));
    const std::string prefix = target.filename().string() + kTemporaryInfix;
    std::error_code ec;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    for (auto it = fs::directory_iterator(folder, ec);
         !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() != prefix.size() + kTemporarySuffixLength || name.rfind(prefix, 0) != 0)
            continue;
        const std::string leftover = it->path().string();
        const int fd = ::open(leftover.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        // Unlocked means its writer is gone; the same inode means it is still that file.
        struct stat held {}, named {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 &&
            ::lstat(leftover.c_str(), &named) == 0 && held.st_ino == named.st_ino &&
            held.st_dev == named.st_dev && S_ISREG(held.st_mode))
            ::unlink(leftover.c_str());
        ::close(fd);
    }
}
}  // namespace files

std::shared_ptr<PrefsStore> makeIniPrefs(const std::string& path) {
    return std::make_shared<IniPrefs>(path);
}
std::shared_ptr<AudioOut> makeQtAudio() { return std::make_shared<QtAudio>(); }
std::shared_ptr<ClockSource> makeSystemClock() { return std::make_shared<SystemClock>(); }
std::shared_ptr<RandomSource> makeSystemRandom() { return std::make_shared<SystemRandom>(); }
std::shared_ptr<LogSink> makeQtLog() { return std::make_shared<QtLog>(); }
bool systemLanguageIsJapanese() { return QLocale::system().language() == QLocale::Japanese; }
std::string defaultDataDir() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString();
}

}  // namespace nb
