#pragma once
// The twelve scenes, by the names the layouts and the scene map use.

namespace nb::scenes {

inline constexpr const char* TitleScene = "TitleScene";
inline constexpr const char* LevelSelScene = "LevelSelScene";
inline constexpr const char* ChallengeScene = "ChallengeScene";
inline constexpr const char* CLevScene = "CLevScene";
inline constexpr const char* GameScene = "GameScene";
inline constexpr const char* ResultScene = "ResultScene";
inline constexpr const char* Graph = "Graph";
inline constexpr const char* RankingScenes = "RankingScenes";
inline constexpr const char* CalendarScene = "CalendarScene";
inline constexpr const char* SelectScenes = "SelectScenes";
inline constexpr const char* SettingScene = "SettingScene";
inline constexpr const char* TsumiageScene = "TsumiageScene";

inline constexpr const char* all[] = {TitleScene,    LevelSelScene, ChallengeScene, CLevScene,
                                      GameScene,     ResultScene,   Graph,          RankingScenes,
                                      CalendarScene, SelectScenes,  SettingScene,   TsumiageScene};

}  // namespace nb::scenes
