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

// key=value lines; anything else in the file is ignored, so a damaged file reads as
// defaults for what it cannot parse. Every write replaces the file atomically, and only a
// file that was read whole (or did not exist) is ever replaced: what could not be read is
// never overwritten with the part that could.
class IniPrefs : public PrefsStore {
public:
    explicit IniPrefs(std::string path) : path_(std::move(path)) {
        files::sweepLeftovers(path_);
        load();
    }

    int32_t getInt(const std::string& key) override {
        auto it = values_.find(key);
        if (it == values_.end()) return 0;
        int32_t v = 0;
        const std::string& s = it->second;
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        if (ec != std::errc() || p != s.data() + s.size()) return 0;
        return v;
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
        // and its flush to the disk would change nothing.
        auto it = values_.find(key);
        if (saved_ && it != values_.end() && it->second == value) return;
        values_[key] = value;
        if (held_ > 0) {
            changedWhileHeld_ = true;
            return;
        }
        save();
    }
    void hold() override { ++held_; }
    void release() override {
        if (held_ == 0 || --held_ > 0 || !changedWhileHeld_) return;
        changedWhileHeld_ = false;
        save();
    }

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
    void keepInMemory(const std::string& why) {
        replaceable_ = false;
        log::write("preferences: " + path_ + " " + why +
                   "; changes are kept until the game ends and the file is left as it is");
    }
    void load() {
        struct stat st {};
        if (::stat(path_.c_str(), &st) != 0) {
            const bool absent = errno == ENOENT || errno == ENOTDIR || errno == ENAMETOOLONG;
            if (!absent) keepInMemory(std::string("cannot be read: ") + std::strerror(errno));
            return;
        }
        // Opening a FIFO for reading would wait for a writer forever; a device has no end.
        if (!S_ISREG(st.st_mode)) return keepInMemory("is not a regular file");
        const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return keepInMemory(std::string("cannot be read: ") + std::strerror(errno));
        std::string all;
        bool failed = ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode);
        char chunk[64 * 1024];
        while (!failed && all.size() <= kReadCap) {
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) failed = true;
            if (n <= 0) break;
            all.append(chunk, static_cast<size_t>(n));
        }
        ::close(fd);
        if (failed) return keepInMemory("cannot be read");
        if (all.size() > kReadCap) {
            keepInMemory("is larger than " + std::to_string(kReadCap / (1024 * 1024)) + " MiB");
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
            if (ok) values_[key] = unescape(line.substr(eq + 1));
        }
    }
    void save() {
        if (!replaceable_) return;
        std::string text = "# nback preferences\n";
        for (const auto& [k, v] : values_) text += k + "=" + escape(v) + "\n";
        std::string error;
        saved_ = files::replace(path_, text, error);
        if (!saved_) log::write("preferences: cannot write " + path_ + ": " + error);
    }

    std::string path_;
    std::map<std::string, std::string> values_;
    bool replaceable_ = true;
    bool saved_ = true;  // false after a failed write: the next one is tried even unchanged
    int held_ = 0;       // batches open on this store
    bool changedWhileHeld_ = false;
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
bool isUrl(const std::string& path) { return path.find("://") != std::string::npos; }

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
