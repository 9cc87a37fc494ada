#pragma once
// The process-wide settings of the play about to start or just finished, today's date, the
// way the player came into the setup and statistics screens, and the four switches; plus the
// codes they are made of and the time text. The codes keep the integers they are stored as;
// code converts them with storedValue() and the from...() readers at the record and
// preference boundary only.

#include <cstdint>
#include <string>

namespace nb {

enum class PlayFormat : int32_t { Number = 0, Sound = 1 };
enum class Speed : int32_t { High = 0, Normal = 1, Low = 2 };

// Why the training setup was opened, and so where the play and statistics screens lead.
// Training and Challenge are also the stored kind of a play (the score column fc).
enum class Flow : int32_t { Training = 1, Challenge = 2, TotalsRanking = 3, TotalsGraph = 4 };

// Which screen the calendar was opened from.
enum class CalendarFrom : int32_t { Training = 1, Challenge = 2, Totals = 3 };

template <class Code>
constexpr int32_t storedValue(Code code) {
    return static_cast<int32_t>(code);
}
// Any stored integer is kept as it is (a code outside the named values compares unequal to
// all of them), so a damaged value behaves as it did before it was read.
constexpr PlayFormat playFormatFrom(int32_t v) { return static_cast<PlayFormat>(v); }
constexpr Speed speedFrom(int32_t v) { return static_cast<Speed>(v); }

// The stored switch texts.
inline constexpr const char* kSwitchOn = "1";
inline constexpr const char* kSwitchOff = "0";
inline const char* switchText(bool on) { return on ? kSwitchOn : kSwitchOff; }

// RELEASE_KBN of the master table: what a release unlocks.
inline constexpr int32_t kReleaseOfN = 0;
inline constexpr int32_t kReleaseOfSpeed = 1;

struct Switches {
    bool sound = false;  // off until the title screen loads them
    bool comboPopup = false;
    bool okCounter = false;
    bool questionCounter = false;
};

struct Session {
    PlayFormat format = PlayFormat::Number;
    int32_t n = 0;
    int32_t questionCount = 0;
    Speed speed = Speed::High;
    int32_t challengeLevel = 0;
    int32_t okLine = 0;
    int32_t playDate = 0;  // yyyymmdd of the day the plays count for
    Flow flow{};           // none until the title screen sets it
    CalendarFrom calendarFrom{};
    Switches switches;
};

// Every field lives for the whole run; nothing resets it, a screen overwrites it.
inline Session session;

// Whole seconds as hh:mm:ss, at least two digits in each place (360000 -> 100:00:00).
std::string clockText(int32_t seconds);

// Display labels of speed and format, the same in both languages.
std::string speedLabel(Speed speed);         // "High", "Normal", "Low"; empty for others
std::string formatLabel(PlayFormat format);  // "Number" for Number, "Sound" for any other

// The same words in the player's language, for the texts that are not fixed in English.
std::string speedWord(Speed speed);  // in the language shown
std::string formatWord(PlayFormat format);
std::string speedWord(Speed speed, bool japanese);  // in the language named
std::string formatWord(PlayFormat format, bool japanese);

}  // namespace nb
