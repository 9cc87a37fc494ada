#include "platform/services.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>
#include <charconv>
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
// defaults for what it cannot parse. Every write replaces the file atomically.
class IniPrefs : public PrefsStore {
public:
    explicit IniPrefs(std::string path) : path_(std::move(path)) { load(); }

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
        values_[key] = value;
        save();
    }

private:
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
    void load() {
        // A process killed while saving leaves QSaveFile's temporary "prefs.ini.XXXXXX"
        // behind; nothing else makes that name, and without this they pile up.
        const QFileInfo me(qs(path_));
        const QString stale = me.fileName() + ".??????";
        for (const QFileInfo& e : QDir(me.absolutePath()).entryInfoList({stale}, QDir::Files))
            QFile::remove(e.absoluteFilePath());
        QFile f(qs(path_));
        if (!f.open(QIODevice::ReadOnly)) return;
        const QByteArray all = f.read(4 * 1024 * 1024);
        for (const QByteArray& raw : all.split('\n')) {
            std::string line = raw.toStdString();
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
        QSaveFile f(qs(path_));
        if (!f.open(QIODevice::WriteOnly)) {
            log::write("preferences: cannot write " + path_ + ": " + f.errorString().toStdString());
            return;
        }
        std::string text = "# nback preferences\n";
        for (const auto& [k, v] : values_) text += k + "=" + escape(v) + "\n";
        f.write(text.data(), static_cast<qint64>(text.size()));
        if (!f.commit())
            log::write("preferences: cannot write " + path_ + ": " + f.errorString().toStdString());
    }

    std::string path_;
    std::map<std::string, std::string> values_;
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

// Writes through a temporary name and renames, so a crash never leaves a half file at dst.
bool atomicWrite(const std::string& dst, const QByteArray& bytes) {
    if (QFileInfo::exists(qs(dst))) return false;
    const QString tmp = qs(dst) + ".part";
    QFile::remove(tmp);
    {
        QFile f(tmp);
        if (!f.open(QIODevice::WriteOnly)) return false;
        if (f.write(bytes) != bytes.size() || !f.flush()) {
            f.close();
            QFile::remove(tmp);
            return false;
        }
        f.close();
    }
    if (!QFile::rename(tmp, qs(dst))) {
        QFile::remove(tmp);
        return false;
    }
    return true;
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
bool exists(const std::string& path) { return QFileInfo::exists(qs(path)); }
bool isUrl(const std::string& path) { return path.find("://") != std::string::npos; }

bool copy(const std::string& src, const std::string& dst) {
    QFile f(qs(src));
    if (!f.open(QIODevice::ReadOnly)) return false;
    return atomicWrite(dst, f.readAll());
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

bool writeNew(const std::string& path, const std::vector<uint8_t>& bytes) {
    return atomicWrite(path, QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                        static_cast<qsizetype>(bytes.size())));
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
