#pragma once
// Every key of the preferences store, in one place. The string values are what prefs.ini
// holds, so they never change; the names say what each key keeps.

namespace nb::keys {

// integer: 1 once the training setup has stored its first defaults
inline constexpr const char* kSetupRemembered = "First";
inline constexpr const char* kLastFormat = "PlayFormat";          // integer
inline constexpr const char* kLastNIndex = "PlayN";               // integer, N - 1
inline constexpr const char* kLastQuestionCount = "PlayQuizNum";  // integer
inline constexpr const char* kLastSpeed = "PlaySpeed";            // integer
inline constexpr const char* kLastPlayDate = "PlayDate";          // text yyyy/MM/dd
inline constexpr const char* kStreakDays = "PlayCnt";             // integer
// text "1"/"0": "1" while today's free challenge entry is unused
inline constexpr const char* kFreeChallengeEntry = "dairy_reward_flg";
inline constexpr const char* kFreeChallengeEntryDate = "dairy_reward_date";  // text yyyyMMdd
inline constexpr const char* kSoundSwitch = "sebgm_flg";                     // text "1"/"0"
inline constexpr const char* kComboPopupSwitch = "combo_flg";                // text "1"/"0"
inline constexpr const char* kOkCounterSwitch = "ok_disp_flg";               // text "1"/"0"
inline constexpr const char* kQuestionCounterSwitch = "quiz_disp_flg";       // text "1"/"0"

inline constexpr const char* kAll[] = {
    kSetupRemembered,      kLastFormat,         kLastNIndex,
    kLastQuestionCount,    kLastSpeed,          kLastPlayDate,
    kStreakDays,           kFreeChallengeEntry, kFreeChallengeEntryDate,
    kSoundSwitch,          kComboPopupSwitch,   kOkCounterSwitch,
    kQuestionCounterSwitch};

}  // namespace nb::keys
