/*
 * Turns plain numbers into display text (a time, a speed, a format) and puts the shared fields
 * back to their start values.
 */
#include "state/global.h"

namespace nb {

namespace {
// Pads a single digit to two; longer numbers pass uncut, so 100 hours keep their three digits.
std::string two(int32_t v) {
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
}
}  // namespace

// Each unit is taken from what the larger one leaves: 3725 gives 1 hour, rest 125, then 2 minutes
// and 5 seconds, "01:02:05".
std::string global::change_sec_to_ymd(int32_t int_sec) {
    const int32_t hours = int_sec / 3600;
    const int32_t rest = int_sec - hours * 3600;
    const int32_t minutes = rest / 60;
    const int32_t seconds = rest - minutes * 60;
    if (hours >= 1) return two(hours) + ":" + two(minutes) + ":" + two(seconds);
    if (minutes >= 1) return "00:" + two(minutes) + ":" + two(seconds);
    return "00:00:" + two(seconds);
}

void global::resetForTests() {
    int_gamefomat = int_N = int_quiz_num = int_speed = int_clevel = int_okline = 0;
    int_playdate = int_level_kbn = int_calendar_kbn = 0;
    str_sebgm_flg.clear();
    str_combo_flg.clear();
    str_ok_disp_flg.clear();
    str_quiz_disp_flg.clear();
}

std::string speedLabel(int32_t speed) {
    switch (speed) {
        case 0: return "High";
        case 1: return "Normal";
        case 2: return "Low";
        default: return "";
    }
}

std::string formatLabel(int32_t format) { return format == 0 ? "Number" : "Sound"; }

}  // namespace nb
