#pragma once
// The title screen: play-time figures, the streak, the daily renewal of the challenge entry,
// the four switches, the menu buttons, and the daily gate with its rewarded advertisement.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ads.h"
#include "platform/engine.h"

namespace nb {

class TitleDirector : public Component {
public:
    TitleDirector();
    ~TitleDirector() override;

    void start() override;
    void update(float dt) override;

    Color GetAlphaColor(Color color);

    void FreeModeBtnDown();
    void TrExpBtnDown();
    void TrExpPanelOff();
    void ChExpBtnDown();
    void ChExpPanelOff();
    void TsumiageBtnDown();
    void SettingBtnDown();

    // The daily gate.
    void ChallengeModeBtnDown();
    void ok_btn();
    void cancel_btn();
    void CreateAndLoadRewardedAd();
    void HandleRewardedAdLoaded(ads::RewardedAd& sender, const ads::EventArgs& args);
    void HandleRewardedAdFailedToLoad(ads::RewardedAd& sender, const ads::AdErrorEventArgs& args);
    void HandleRewardedAdOpening(ads::RewardedAd& sender, const ads::EventArgs& args);
    void HandleRewardedAdFailedToShow(ads::RewardedAd& sender, const ads::AdErrorEventArgs& args);
    void HandleUserEarnedReward(ads::RewardedAd& sender, const ads::Reward& args);
    void HandleRewardedAdClosed(ads::RewardedAd& sender, const ads::EventArgs& args);

    static inline const std::string STR_NOW = "Today Play Time     ";
    static inline const std::string STR_RUIKEI = "Total Play Time       ";
    static inline const std::string STR_HEIKIN = "Average Play Time  ";

    int32_t int_now_sum_ptime = 0;
    int32_t int_sum_ptime = 0;
    float speed = 1.0f;
    float time = 0.0f;

    std::string dairy_reward_flg;
    std::string str_ymd_today;
    std::shared_ptr<ads::RewardedAd> rewardedAd;
    std::string adUnitId;

private:
    void showPlayTimes(const std::string& today);
    void renewStreak();
    void renewDailyEntry(const std::string& today);
    void loadSwitches();
    void grantEntry();

    Node go_nowplaytime, go_ruikeiplaytime, go_heikinplaytime, go_keizoku;
    Node GO_BG_challenge_panel, GO_BG_TrExp_panel, GO_BG_ChExp_panel;
    Node GO_TXT_TR_TITLE, GO_TXT_TR_MSG, GO_TXT_CH_TITLE, GO_TXT_CH_MSG, GO_TXT_MSG;
    Node keizoku_Text, Text_keizoku;
    float lastDt_ = 0.0f;  // the frame's seconds, for GetAlphaColor
    // Advertisement events may come after the screen is gone; they then do nothing.
    std::shared_ptr<TitleDirector*> alive_;
};

}  // namespace nb
