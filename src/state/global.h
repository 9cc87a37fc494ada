#pragma once
// The process-wide record of the play about to start or just finished, today's date, the
// path selectors and the four switches; plus the app-wide constants and the time text.
// Every field lives for the whole run; nothing resets it, a screen overwrites it.

#include <cstdint>
#include <string>

namespace nb {

class global {
public:
    global() = delete;

    static inline int32_t int_gamefomat = 0;
    static inline int32_t int_N = 0;
    static inline int32_t int_quiz_num = 0;
    static inline int32_t int_speed = 0;
    static inline int32_t int_clevel = 0;
    static inline int32_t int_okline = 0;
    static inline int32_t int_playdate = 0;
    static inline int32_t int_level_kbn = 0;
    static inline int32_t int_calendar_kbn = 0;
    // Switches are the texts "1" and "0"; empty until the title screen loads them.
    static inline std::string str_sebgm_flg;
    static inline std::string str_combo_flg;
    static inline std::string str_ok_disp_flg;
    static inline std::string str_quiz_disp_flg;

    static constexpr int32_t LEVEL_SEL_FREE = 1;
    static constexpr int32_t LEVEL_SEL_CHALLENGE = 2;
    static constexpr int32_t LEVEL_SEL_RANKING = 3;
    static constexpr int32_t LEVEL_SEL_GRAPH = 4;
    static constexpr int32_t CAL_SEL_FREE = 1;
    static constexpr int32_t CAL_SEL_CHALLENGE = 2;
    static constexpr int32_t CAL_SEL_TSUMI = 3;
    static constexpr const char* FLG_ON = "1";
    static constexpr const char* FLG_OFF = "0";
    static constexpr int32_t CNT_GAMEFOMAT_NUM = 0;
    static constexpr int32_t CNT_GAMEFOMAT_SE = 1;
    static constexpr int32_t CNT_SPEED_HARD = 0;
    static constexpr int32_t CNT_SPEED_NORMAL = 1;
    static constexpr int32_t CNT_SPEED_EASY = 2;
    static constexpr int32_t CNT_N_RELESE_KBN = 0;
    static constexpr int32_t CNT_SPEED_RELESE_KBN = 1;

    static int32_t getgamefomat() { return int_gamefomat; }
    static void setgamefomat(int32_t v) { int_gamefomat = v; }
    static int32_t getN() { return int_N; }
    static void setN(int32_t v) { int_N = v; }
    static int32_t getquiz_num() { return int_quiz_num; }
    static void setquiz_num(int32_t v) { int_quiz_num = v; }
    static int32_t getspeed() { return int_speed; }
    static void setspeed(int32_t v) { int_speed = v; }
    static int32_t getclevel() { return int_clevel; }
    static void setclevel(int32_t v) { int_clevel = v; }
    static int32_t getokline() { return int_okline; }
    static void setokline(int32_t v) { int_okline = v; }
    static int32_t getplaydate() { return int_playdate; }
    static void setplaydate(int32_t v) { int_playdate = v; }
    static int32_t getlevel_kbn() { return int_level_kbn; }
    static void setlevel_kbn(int32_t v) { int_level_kbn = v; }
    static int32_t getcalendar_kbn() { return int_calendar_kbn; }
    static void setcalendar_kbn(int32_t v) { int_calendar_kbn = v; }
    static const std::string& getsebgm_flg() { return str_sebgm_flg; }
    static void setsebgm_flg(const std::string& v) { str_sebgm_flg = v; }
    static const std::string& getcombo_flg() { return str_combo_flg; }
    static void setcombo_flg(const std::string& v) { str_combo_flg = v; }
    static const std::string& getok_disp_flg() { return str_ok_disp_flg; }
    static void setok_disp_flg(const std::string& v) { str_ok_disp_flg = v; }
    static const std::string& getquiz_disp_flg() { return str_quiz_disp_flg; }
    static void setquiz_disp_flg(const std::string& v) { str_quiz_disp_flg = v; }

    // Whole seconds as hh:mm:ss, at least two digits in each place (360000 -> 100:00:00).
    static std::string change_sec_to_ymd(int32_t int_sec);

    // Resets every field to its start value; tests use it between runs.
    static void resetForTests();
};

// Display labels of speed and format, the same in both languages.
std::string speedLabel(int32_t speed);   // "High", "Normal", "Low"; empty for others
std::string formatLabel(int32_t format);  // "Number" for 0, "Sound" for any other

}  // namespace nb
