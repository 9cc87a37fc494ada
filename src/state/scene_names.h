/*
 * Holds the one spelling of each scene name, shared by the rows of the scene-change table, the
 * directors' calls to leave() and the registration of the scenes. A name changed here must change
 * with its layout file.
 */
#pragma once
// The twelve scenes by name: each is also the name of its layout file scenes/<Name>.qml.

namespace nb::scenes {

inline constexpr const char* kTitle = "TitleScene";
inline constexpr const char* kTrainingSetup = "TrainingSetupScene";
inline constexpr const char* kChallengeFormat = "ChallengeFormatScene";
inline constexpr const char* kChallengeLevels = "ChallengeLevelsScene";
inline constexpr const char* kPlay = "PlayScene";
inline constexpr const char* kResult = "ResultScene";
inline constexpr const char* kGraph = "GraphScene";
inline constexpr const char* kRanking = "RankingScene";
inline constexpr const char* kCalendar = "CalendarScene";
inline constexpr const char* kRetryMenu = "RetryMenuScene";
inline constexpr const char* kSettings = "SettingsScene";
inline constexpr const char* kTotals = "TotalsScene";

// Kept by hand: a scene added above is missing from this list until it is entered here too.
inline constexpr const char* kAll[] = {kTitle,   kTrainingSetup, kChallengeFormat, kChallengeLevels,
                                       kPlay,    kResult,        kGraph,           kRanking,
                                       kCalendar, kRetryMenu,    kSettings,        kTotals};

}  // namespace nb::scenes
