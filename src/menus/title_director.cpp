#include "menus/title_director.h"

#include "platform/memtable.h"
#include "platform/services.h"
#include "records/sqlite_database.h"
#include "state/blink.h"
#include "state/fade_manager.h"
#include "state/session.h"
#include "state/pref_keys.h"
#include "state/scene_names.h"

namespace nb {

namespace {

const char* const kTrTitleJa = "トレーニングモード\n(広告なし)";
const char* const kTrTitleEn = "Training mode\n(no ads)";
const char* const kTrMsgJa =
    "難易度を設定し、繰り返し訓練するのに適しています。\n\nチャレンジモードをクリアすることによって\n"
    "指定できるNの数を増やすことができます\n\n(最大N=10まで)";
const char* const kTrMsgEn =
    "Suitable for setting difficulty and repetitive training. \n\n You can increase the number of "
    "N that can be specified by passing the challenge mode \n\n (up to N = 10)";
const char* const kChTitleJa = "チャレンジモード\n(一部広告あり)";
const char* const kChTitleEn = "Challenge mode\n(Some ads are included)";
const char* const kChMsgJa =
    "決められた難易度をクリアしていくモードです。腕試しに最適です。\n\n"
    "進めていくとトレーニングモードで利用できるNの数が解放されます\n(N=10まで)\n\n"
    "1日2回以上プレイする場合は動画視聴が必要です";
const char* const kChMsgEn =
    "It is a mode to play a fixed difficulty level. Ideal for testing your skills.\n\n"
    "As you progress, the number of N available in training mode will be released\n"
    "(up to N = 10)\n\nIf you play more than once a day, you need to watch the ads video";
const char* const kGateMsgJa =
    "チャレンジモードは１日１回までです。\n動画広告視聴で再チャレンジできます。視聴しますか？\n\n"
    "※SE・BGMをOFFにしても音がでます";
const char* const kGateMsgEn =
    "Challenge mode is limited to once a day.\nYou can re - challenge by watching video ads.Do "
    "you want to watch it?\n\n!! Sound is produced even if SE / BGM is turned off";

std::string localized(const char* ja, const char* en) { return locale::isJapanese() ? ja : en; }

// The SDK's end-of-initialisation callback: made once, shared by every creation.
const std::function<void(const ads::InitializationStatus&)>& initCallback() {
    static const std::function<void(const ads::InitializationStatus&)> cb =
        [](const ads::InitializationStatus&) {};
    return cb;
}

// A switch never stored counts as on; any stored text but "1" as off.
bool switchOrOn(const char* key) {
    const std::string v = prefs::getString(key);
    return v.empty() || v == kSwitchOn;
}

}  // namespace

TitleDirector::TitleDirector() : alive_(std::make_shared<TitleDirector*>(this)) {}

TitleDirector::~TitleDirector() = default;

void TitleDirector::start() {
    FadeManager::fadeIn();

    GO_BG_challenge_panel = find("BG_challenge_panel");
    GO_BG_TrExp_panel = find("BG_TrExp_panel");
    GO_BG_ChExp_panel = find("BG_ChExp_panel");
    GO_BG_challenge_panel.setActive(false);
    GO_BG_TrExp_panel.setActive(false);
    GO_BG_ChExp_panel.setActive(false);

    const std::string today = clock::today().toYmd();
    session.playDate = parseInt32(today).value_or(0);

    showPlayTimes(today);
    renewStreak();
    renewDailyEntry(today);
    loadSwitches();
}

void TitleDirector::update(float dt) {
    lastDt_ = dt;
    keizoku_Text = find("keizoku");
    Text_keizoku = keizoku_Text;
    Text_keizoku.setColor(GetAlphaColor(Text_keizoku.color()));
}

Color TitleDirector::GetAlphaColor(Color color) {
    time = advanceBlink(time, lastDt_, speed);
    return blinkColor(color, time);
}

void TitleDirector::FreeModeBtnDown() {
    session.flow = Flow::Training;
    session.calendarFrom = CalendarFrom::Training;
    FadeManager::fadeOut(scenes::kTrainingSetup);
}

void TitleDirector::TrExpBtnDown() {
    GO_BG_TrExp_panel.setActive(true);
    GO_TXT_TR_TITLE = find("TXT_TR_TITLE");
    GO_TXT_TR_MSG = find("TXT_TR_MSG");
    GO_TXT_TR_TITLE.setText(localized(kTrTitleJa, kTrTitleEn));
    GO_TXT_TR_MSG.setText(localized(kTrMsgJa, kTrMsgEn));
}

void TitleDirector::TrExpPanelOff() { GO_BG_TrExp_panel.setActive(false); }

void TitleDirector::ChExpBtnDown() {
    GO_BG_ChExp_panel.setActive(true);
    GO_TXT_CH_TITLE = find("TXT_CH_TITLE");
    GO_TXT_CH_MSG = find("TXT_CH_MSG");
    GO_TXT_CH_TITLE.setText(localized(kChTitleJa, kChTitleEn));
    GO_TXT_CH_MSG.setText(localized(kChMsgJa, kChMsgEn));
}

void TitleDirector::ChExpPanelOff() { GO_BG_ChExp_panel.setActive(false); }

void TitleDirector::TsumiageBtnDown() { FadeManager::fadeOut(scenes::kTotals); }

void TitleDirector::SettingBtnDown() { FadeManager::fadeOut(scenes::kSettings); }

void TitleDirector::ChallengeModeBtnDown() {
    dairy_reward_flg = prefs::getString(keys::dairy_reward_flg);
    if (dairy_reward_flg == kSwitchOn) {
        // The entry is used up only when a challenge play is finished.
        session.flow = Flow::Challenge;
        FadeManager::fadeOut(scenes::kChallengeFormat);
        return;
    }
    GO_BG_challenge_panel.setActive(true);
    GO_TXT_MSG = find("TXT_MSG");
    CreateAndLoadRewardedAd();
    GO_TXT_MSG.setText(localized(kGateMsgJa, kGateMsgEn));
    // Loading has only just begun, so this is the normal case: a second request goes out.
    if (!rewardedAd->IsLoaded()) CreateAndLoadRewardedAd();
}

void TitleDirector::ok_btn() {
    for (int ask = 0; ask < 3; ++ask) {
        if (rewardedAd && rewardedAd->IsLoaded()) {
            rewardedAd->Show();
            return;
        }
    }
    // No advertisement to show: the player is never kept out for it.
    grantEntry();
}

void TitleDirector::cancel_btn() { GO_BG_challenge_panel.setActive(false); }

void TitleDirector::CreateAndLoadRewardedAd() {
    ads::sdk().Initialize(initCallback());
    adUnitId = Services::current().adUnitId;
    rewardedAd = ads::sdk().CreateRewardedAd(adUnitId);

    std::weak_ptr<TitleDirector*> alive = alive_;
    auto bind = [alive](auto method) {
        return [alive, method](ads::RewardedAd& sender, const auto& args) {
            if (auto self = alive.lock()) ((*self)->*method)(sender, args);
        };
    };
    rewardedAd->OnAdLoaded += bind(&TitleDirector::HandleRewardedAdLoaded);
    rewardedAd->OnAdFailedToLoad += bind(&TitleDirector::HandleRewardedAdFailedToLoad);
    rewardedAd->OnAdOpening += bind(&TitleDirector::HandleRewardedAdOpening);
    rewardedAd->OnAdFailedToShow += bind(&TitleDirector::HandleRewardedAdFailedToShow);
    rewardedAd->OnUserEarnedReward += bind(&TitleDirector::HandleUserEarnedReward);
    rewardedAd->OnAdClosed += bind(&TitleDirector::HandleRewardedAdClosed);

    rewardedAd->LoadAd(ads::AdRequest{});
}

void TitleDirector::HandleRewardedAdLoaded(ads::RewardedAd&, const ads::EventArgs&) {
    log::write("HandleRewardedAdLoaded event received");
}

void TitleDirector::HandleRewardedAdFailedToLoad(ads::RewardedAd&, const ads::AdErrorEventArgs& args) {
    log::write("HandleRewardedAdFailedToLoad event received with message: " + args.Message);
}

void TitleDirector::HandleRewardedAdOpening(ads::RewardedAd&, const ads::EventArgs&) {
    log::write("HandleRewardedAdOpening event received");
}

void TitleDirector::HandleRewardedAdFailedToShow(ads::RewardedAd&, const ads::AdErrorEventArgs& args) {
    log::write("HandleRewardedAdFailedToShow event received with message: " + args.Message);
}

void TitleDirector::HandleUserEarnedReward(ads::RewardedAd&, const ads::Reward&) { grantEntry(); }

void TitleDirector::HandleRewardedAdClosed(ads::RewardedAd&, const ads::EventArgs&) {
    CreateAndLoadRewardedAd();
}

void TitleDirector::showPlayTimes(const std::string& today) {
    go_nowplaytime = find("nowplaytime");
    go_ruikeiplaytime = find("ruikeiplaytime");
    go_heikinplaytime = find("heikinplaytime");
    SqliteDatabase db("nback.db");

    std::optional<int32_t> now;
    if (auto t = db.executeQuery("select sum(ptime) as now_sum_ptime from score where pday = " +
                                 today + ";");
        t && !t->rows.empty())
        now = t->rows.front().toInt("now_sum_ptime");
    int_now_sum_ptime = now.value_or(0);
    go_nowplaytime.setText(STR_NOW + clockText(int_now_sum_ptime));

    std::optional<int32_t> sum;
    if (auto t = db.executeQuery("select sum(ptime) as sum_ptime from score;"); t && !t->rows.empty())
        sum = t->rows.front().toInt("sum_ptime");
    int_sum_ptime = sum.value_or(0);
    go_ruikeiplaytime.setText(STR_RUIKEI + clockText(int_sum_ptime));

    int32_t days = 0;
    if (auto t = db.executeQuery("select count(DISTINCT pday) as day_cnt from score;");
        t && !t->rows.empty())
        days = t->rows.front().toInt("day_cnt").value_or(0);
    go_heikinplaytime.setText(STR_HEIKIN +
                              clockText(days != 0 ? int_sum_ptime / days : 0));
}

void TitleDirector::renewStreak() {
    go_keizoku = find("keizoku");
    const Date today = clock::today();
    // A missing date counts as the earliest one; so does a stored text that is no date,
    // rather than ending the screen's start before the switches are loaded.
    const std::optional<Date> last = Date::parseSlash(prefs::getString(keys::PlayDate));
    if (!last || Date::daysBetween(*last, today) >= 2) prefs::setInt(keys::PlayCnt, 0);
    const int32_t c = prefs::getInt(keys::PlayCnt);
    go_keizoku.setText(c >= 2 ? numberText(c) + " days in continue!" : std::string());
}

void TitleDirector::renewDailyEntry(const std::string& today) {
    const std::string f = prefs::getString(keys::dairy_reward_flg);
    const std::string d = prefs::getString(keys::dairy_reward_date);
    dairy_reward_flg = f;
    if (f.empty() || d.empty()) {
        prefs::setString(keys::dairy_reward_flg, kSwitchOn);
        prefs::setString(keys::dairy_reward_date, today);
    } else if (f == kSwitchOff &&
               parseInt32(d).value_or(0) < parseInt32(today).value_or(0)) {
        // An unreadable stored date counts as a past day: the new day's entry is given.
        prefs::setString(keys::dairy_reward_flg, kSwitchOn);
        prefs::setString(keys::dairy_reward_date, today);
    } else if (f == kSwitchOn) {
        prefs::setString(keys::dairy_reward_date, today);
    }
}

void TitleDirector::loadSwitches() {
    // Nothing is stored here: a switch never stored stays unstored and counts as on.
    session.switches.sound = switchOrOn(keys::sebgm_flg);
    audio::setMasterVolume(session.switches.sound ? 1.0f : 0.0f);
    session.switches.comboPopup = switchOrOn(keys::combo_flg);
    session.switches.okCounter = switchOrOn(keys::ok_disp_flg);
    session.switches.questionCounter = switchOrOn(keys::quiz_disp_flg);
}

void TitleDirector::grantEntry() {
    str_ymd_today = clock::today().toYmd();
    prefs::setString(keys::dairy_reward_flg, kSwitchOn);
    session.playDate = parseInt32(str_ymd_today).value_or(0);
    session.flow = Flow::Challenge;
    FadeManager::fadeOut(scenes::kChallengeFormat);
}

namespace {

void setupTitleScene(Scene& s) {
    auto& d = s.root().addComponent<TitleDirector>();
    s.handle("FreeModeBtnDown", [&d] { d.FreeModeBtnDown(); });
    s.handle("ChallengeModeBtnDown", [&d] { d.ChallengeModeBtnDown(); });
    s.handle("TsumiageBtnDown", [&d] { d.TsumiageBtnDown(); });
    s.handle("SettingBtnDown", [&d] { d.SettingBtnDown(); });
    s.handle("TrExpBtnDown", [&d] { d.TrExpBtnDown(); });
    s.handle("TrExpPanelOff", [&d] { d.TrExpPanelOff(); });
    s.handle("ChExpBtnDown", [&d] { d.ChExpBtnDown(); });
    s.handle("ChExpPanelOff", [&d] { d.ChExpPanelOff(); });
    s.handle("ok_btn", [&d] { d.ok_btn(); });
    s.handle("cancel_btn", [&d] { d.cancel_btn(); });
}
NB_REGISTER_SCENE(scenes::kTitle, setupTitleScene);

}  // namespace

}  // namespace nb
