#pragma once
// Every key of the preferences store, in one place.

namespace nb::keys {

inline constexpr const char* First = "First";                      // integer
inline constexpr const char* PlayFormat = "PlayFormat";            // integer
inline constexpr const char* PlayN = "PlayN";                      // integer, N - 1
inline constexpr const char* PlayQuizNum = "PlayQuizNum";          // integer
inline constexpr const char* PlaySpeed = "PlaySpeed";              // integer
inline constexpr const char* PlayDate = "PlayDate";                // text yyyy/MM/dd
inline constexpr const char* PlayCnt = "PlayCnt";                  // integer
inline constexpr const char* dairy_reward_flg = "dairy_reward_flg";    // text "1"/"0"
inline constexpr const char* dairy_reward_date = "dairy_reward_date";  // text yyyyMMdd
inline constexpr const char* sebgm_flg = "sebgm_flg";              // text "1"/"0"
inline constexpr const char* combo_flg = "combo_flg";              // text "1"/"0"
inline constexpr const char* ok_disp_flg = "ok_disp_flg";          // text "1"/"0"
inline constexpr const char* quiz_disp_flg = "quiz_disp_flg";      // text "1"/"0"

inline constexpr const char* all[] = {First,     PlayFormat,       PlayN,
                                      PlayQuizNum, PlaySpeed,      PlayDate,
                                      PlayCnt,   dairy_reward_flg, dairy_reward_date,
                                      sebgm_flg, combo_flg,        ok_disp_flg,
                                      quiz_disp_flg};

}  // namespace nb::keys
