#include "records/progression.h"

#include "platform/translations.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace nb {

std::string Percent::shown() const {
    const int32_t whole = tenths / 10;
    const int32_t tenth = tenths % 10;
    return std::to_string(whole) + "." + std::to_string(tenth);
}

std::string Percent::stored() const {
    if (tenths % 10 == 0) return std::to_string(tenths / 10);
    return shown();
}

Percent percentOf(int32_t part, int32_t whole) {
    if (whole <= 0) return Percent{0};
    // Single precision on purpose: the stored rates were always computed this way, and
    // nearbyint under the default rounding mode sends halves to the even neighbour.
    const float permille = static_cast<float>(part) / static_cast<float>(whole) * 1000.0f;
    return Percent{static_cast<int32_t>(std::nearbyint(permille))};
}

int32_t roundedSeconds(float seconds) {
    return static_cast<int32_t>(std::nearbyint(seconds));
}

int32_t nextStreak(const std::string& lastPlayDate, int32_t streak, const Date& today) {
    if (lastPlayDate == today.toSlash()) return streak;
    // A last play after today: the clock was moved back (or was ahead then). The streak is
    // kept, and this play dates it afresh.
    if (const auto last = Date::parseSlash(lastPlayDate); last && *last > today)
        return std::max(streak, 1);
    if (lastPlayDate == today.addDays(-1).toSlash())
        return streak == std::numeric_limits<int32_t>::max() ? streak : streak + 1;
    return 1;
}

namespace {
std::string allClearIn(const std::string& lang, PlayFormat format) {
    if (format == PlayFormat::Number)
        return textIn(lang, "ResultScene",
                      QT_TRANSLATE_NOOP("ResultScene",
                          "Achieved all levels of number mode!"
                          "\n\nYou should already feel that your concentration and memory have improved!"
                          "\n\nThank you for playing!\n\nBest wishes for your further success!"));
    return textIn(lang, "ResultScene",
                  QT_TRANSLATE_NOOP("ResultScene",
                      "Achieved all levels of sound mode!"
                      "\n\nYou should already feel that your concentration and memory have improved!"
                      "\n\nThank you for playing!\n\nBest wishes for your further success!"));
}
}  // namespace

std::string allClearMessage(PlayFormat format) { return allClearIn(currentLanguage(), format); }

std::string allClearMessage(bool japanese, PlayFormat format) {
    std::string lang = "en";
    if (japanese) lang = "ja";
    return allClearIn(lang, format);
}

}  // namespace nb
