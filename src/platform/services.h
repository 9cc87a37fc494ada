#pragma once
// The services the game reaches through the platform: preferences, audio, clock, random,
// diagnostic log, system language and files. Each is a small interface with one Qt-backed
// implementation; tests install fakes. The free functions below are what game code calls.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dates.h"

namespace nb {

class PrefsStore {
public:
    virtual ~PrefsStore() = default;
    // A missing key, or one whose value is not a 32-bit integer, reads as 0.
    virtual int32_t getInt(const std::string& key) = 0;
    // A missing key reads as the empty text.
    virtual std::string getString(const std::string& key) = 0;
    virtual bool hasKey(const std::string& key) = 0;
    // Every write is on disk when it returns; inside a prefs::Batch, when the batch ends.
    virtual void setInt(const std::string& key, int32_t value) = 0;
    virtual void setString(const std::string& key, const std::string& value) = 0;
    // While held, writes wait; the last release puts what changed on disk at once. A store
    // that keeps nothing on disk has nothing to wait for.
    virtual void hold() {}
    virtual void release() {}
    // Reads the file again if another program changed it since (a scene's start asks).
    virtual void refresh() {}
    // The file a change could not be kept in since the last call, else empty.
    virtual std::string takeUnkept() { return {}; }
};

class AudioOut {
public:
    virtual ~AudioOut() = default;
    virtual void setMasterVolume(float volume) = 0;
    virtual float masterVolume() const = 0;
};

class ClockSource {
public:
    virtual ~ClockSource() = default;
    virtual DateTime now() = 0;  // local date and time
};

class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual int32_t range(int32_t lo, int32_t hiExclusive) = 0;  // uniform
};

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void write(const std::string& line) = 0;  // the diagnostic log (--verbose)
    // Something the player should know even without --verbose.
    virtual void warn(const std::string& line) { write(line); }
};

// Fetches a packaged file given as a URL ("qrc:///data/nback.db").
struct UrlReply {
    std::vector<uint8_t> bytes;
    std::string error;  // empty on success
};

struct Services {
    std::shared_ptr<PrefsStore> prefs;
    std::shared_ptr<AudioOut> audio;
    std::shared_ptr<ClockSource> clock;
    std::shared_ptr<RandomSource> random;
    std::shared_ptr<LogSink> log;
    bool japanese = false;
    std::string dataDir;      // persistent data folder (working copies, preferences)
    std::string packagedDir;  // plain folder or a URL such as "qrc:///data"
    std::string adUnitId;     // rewarded ad unit id, a setting

    static Services& current();
    static void install(Services s);
};

namespace prefs {
int32_t getInt(const std::string& key);
std::string getString(const std::string& key);
bool hasKey(const std::string& key);
void setInt(const std::string& key, int32_t value);
void setString(const std::string& key, const std::string& value);

// The writes made while one lives reach the disk together when the last one ends: a screen's
// start that renews several keys replaces the file once, not once per key.
class Batch {
public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

private:
    std::shared_ptr<PrefsStore> store_;  // the store it was begun on, should another be installed
};

using Changes = std::map<std::string, std::string>;

// While one lives, writes are kept by it and reach no store, and reads see them: a step works
// out what it would write, and the caller writes it (apply) once it knows the step holds.
class Recording {
public:
    Recording();
    ~Recording();
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;
    Changes changes() const;

private:
    std::shared_ptr<PrefsStore> saved_;
    std::shared_ptr<PrefsStore> recorder_;
};

// Writes every key in one replacement of the file.
void apply(const Changes& changes);
// Reads the file again if another program changed it (each scene's start).
void refresh();
// The file a change could not be kept in since the last call, else empty.
std::string takeUnkept();
}  // namespace prefs

namespace audio {
void setMasterVolume(float volume);
float masterVolume();
}  // namespace audio

namespace clock {
DateTime now();
Date today();
}  // namespace clock

namespace random {
int32_t range(int32_t lo, int32_t hiExclusive);
}

namespace log {
void write(const std::string& line);
void warn(const std::string& line);
}

namespace locale {
bool isJapanese();
}

namespace files {
std::string dataDir();
std::string packagedDir();
std::string join(const std::string& dir, const std::string& name);
bool exists(const std::string& path);
bool isDanglingLink(const std::string& path);  // a symbolic link whose target is missing
bool isUrl(const std::string& path);           // contains "://"
// The whole of a plain file; nothing when it cannot be read.
std::optional<std::vector<uint8_t>> readAll(const std::string& path);
// Reads a packaged URL, waiting for the answer without returning to the frame loop.
UrlReply request(const std::string& url);

enum class Placement { Placed, AlreadyThere, Failed };
// Puts bytes at path as a new file, whole or not at all, and never over anything already
// there: AlreadyThere when another program placed its file first (that one is kept).
Placement placeNew(const std::string& path, const std::vector<uint8_t>& bytes,
                   std::string& error);
// Replaces the file at path (through a symbolic link: its target) whole or not at all.
bool replace(const std::string& path, const std::string& bytes, std::string& error);
// Removes the temporaries of path that programs which died while writing it left behind.
// Those of a program still writing are locked by it and stay.
void sweepLeftovers(const std::string& path);
}  // namespace files

// Qt-backed implementations, made by the app.
std::shared_ptr<PrefsStore> makeIniPrefs(const std::string& path);
std::shared_ptr<AudioOut> makeQtAudio();
std::shared_ptr<ClockSource> makeSystemClock();
std::shared_ptr<RandomSource> makeSystemRandom();
std::shared_ptr<LogSink> makeQtLog();
bool systemLanguageIsJapanese();
std::string defaultDataDir();

}  // namespace nb
