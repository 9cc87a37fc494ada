#include "state/session.h"

namespace nb {

namespace {
std::string twoDigits(int32_t v) {
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
}
}  // namespace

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
    return "";
}

std::string formatLabel(PlayFormat format) {
    return format == PlayFormat::Number ? "Number" : "Sound";
}

std::string speedWord(Speed speed, bool japanese) {
    if (!japanese) return speedLabel(speed);
    switch (speed) {
        case Speed::High: return "高速";
        case Speed::Normal: return "標準";
        case Speed::Low: return "低速";
    }
    return "";
}

std::string formatWord(PlayFormat format, bool japanese) {
    if (!japanese) return formatLabel(format);
    return format == PlayFormat::Number ? "数字" : "音";
}

}  // namespace nb
