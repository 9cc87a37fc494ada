/*
 * Turns the codes and times of a session into text. The labels are fixed English, while the words
 * pass through the translation lookup; the overloads with a flag name the language themselves and
 * the others take the current one, and both kinds end in the same two helpers.
 */
#include "state/session.h"

#include <QtGlobal>

#include "platform/translations.h"

namespace nb {

namespace {
std::string twoDigits(int32_t v) {
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
}
}  // namespace

// Takes out the hours, then the minutes, and leaves the seconds: 3725 gives 1 hour, rest 125, then
// 2 minutes and 5 seconds, so "01:02:05".
std::string clockText(int32_t seconds) {
    const int32_t hours = seconds / 3600;
    const int32_t rest = seconds - hours * 3600;
    const int32_t minutes = rest / 60;
    const int32_t secs = rest - minutes * 60;
    if (hours >= 1) return twoDigits(hours) + ":" + twoDigits(minutes) + ":" + twoDigits(secs);
    if (minutes >= 1) return "00:" + twoDigits(minutes) + ":" + twoDigits(secs);
    return "00:00:" + twoDigits(secs);
}

std::string speedLabel(Speed speed) {
    switch (speed) {
        case Speed::High: return "High";
        case Speed::Normal: return "Normal";
        case Speed::Low: return "Low";
    }
    // Reached by a stored integer outside the three names, which speedFrom() lets through.
    return "";
}

std::string formatLabel(PlayFormat format) {
    return format == PlayFormat::Number ? "Number" : "Sound";
}

// The stored labels are English; shown, they are translated.
namespace {
// QT_TRANSLATE_NOOP only marks a text for Qt's extraction tool and needs a literal, so each case
// spells its word out instead of passing speedLabel() on.
std::string speedIn(const std::string& lang, Speed speed) {
    switch (speed) {
        case Speed::High: return textIn(lang, "Session", QT_TRANSLATE_NOOP("Session", "High"));
        case Speed::Normal: return textIn(lang, "Session", QT_TRANSLATE_NOOP("Session", "Normal"));
        case Speed::Low: return textIn(lang, "Session", QT_TRANSLATE_NOOP("Session", "Low"));
    }
    return "";
}

std::string formatIn(const std::string& lang, PlayFormat format) {
    if (format == PlayFormat::Number) return textIn(lang, "Session", QT_TRANSLATE_NOOP("Session", "Number"));
    return textIn(lang, "Session", QT_TRANSLATE_NOOP("Session", "Sound"));
}

std::string languageOf(bool japanese) {
    if (japanese) return "ja";
    return "en";
}
}  // namespace

std::string speedWord(Speed speed) { return speedIn(currentLanguage(), speed); }
std::string formatWord(PlayFormat format) { return formatIn(currentLanguage(), format); }
std::string speedWord(Speed speed, bool japanese) { return speedIn(languageOf(japanese), speed); }
std::string formatWord(PlayFormat format, bool japanese) { return formatIn(languageOf(japanese), format); }

}  // namespace nb
