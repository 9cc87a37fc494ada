#include "screens/title/title_screen.h"

#include <any>
#include <exception>

#include "platform/engine.h"
#include "platform/memtable.h"
#include "platform/services.h"
#include "platform/translations.h"
#include "records/possible_plays.h"
#include "records/record_checks.h"
#include "records/sqlite_database.h"
#include "state/fade_manager.h"
#include "state/pref_keys.h"
#include "state/scene_flow.h"
#include "state/scene_names.h"
#include "state/session.h"

namespace nb {

namespace {

const char* const kTrainingHelpTitle = QT_TRANSLATE_NOOP("TitleScene", "Training mode\n(no ads)");
// The same without the word on advertisements, for a platform that has none.
const char* const kTrainingHelpTitleNoAds = QT_TRANSLATE_NOOP("TitleScene", "Training mode");
const char* const kTrainingHelp = QT_TRANSLATE_NOOP("TitleScene",
    "Suitable for setting difficulty and repetitive training. \n\n You can increase the number of "
    "N that can be specified by passing the challenge mode \n\n (up to N = 10)");
const char* const kChallengeHelpTitle = QT_TRANSLATE_NOOP("TitleScene", "Challenge mode\n(Some ads are included)");
const char* const kChallengeHelpTitleNoAds = QT_TRANSLATE_NOOP("TitleScene", "Challenge mode");
const char* const kChallengeHelp = QT_TRANSLATE_NOOP("TitleScene",
    "It is a mode to play a fixed difficulty level. Ideal for testing your skills.\n\n"
    "As you progress, the number of N available in training mode will be released\n"
    "(up to N = 10)\n\nIf you play more than once a day, you need to watch the ads video");
const char* const kChallengeHelpNoAds = QT_TRANSLATE_NOOP("TitleScene",
    "It is a mode to play a fixed difficulty level. Ideal for testing your skills.\n\n"
    "As you progress, the number of N available in training mode will be released\n"
    "(up to N = 10)");
const char* const kGateMessage = QT_TRANSLATE_NOOP("TitleScene",
    "Challenge mode is limited to once a day.\nYou can re - challenge by watching video ads.Do "
    "you want to watch it?\n\n!! Sound is produced even if SE / BGM is turned off");

QString qs(const std::string& s) { return QString::fromStdString(s); }
QString titleText(const char* source) { return qs(translate("TitleScene", source)); }

// The SDK's end-of-initialisation callback: made once, shared by every creation.
const std::function<void(const ads::InitializationStatus&)>& initCallback() {
    static const std::function<void(const ads::InitializationStatus&)> cb =
        [](const ads::InitializationStatus&) {};
    return cb;
}

// The play-time sums of the records, as far as the reading got: a failure after the first
// statement (today's sum) keeps what it read, so today's text is set as it would have been.
// The total, the days played and the plays left out come from one reading of the table. Sums
// are read as 64 bits and shown clamped to the figures' 32 bits.
struct PlayTimeRecords {
    std::string day;  // yyyymmdd they were read for
    std::string path;  // the records read
    int statements = 0;
    std::optional<int64_t> todaySum, totalSum;
    int64_t days = 0;
    int64_t impossible = 0;  // plays left out of the figures
    std::exception_ptr failure;  // what ended the reading
};

PlayTimeRecords readPlayTimes(const std::string& today) {
    PlayTimeRecords r;
    r.day = today;
    try {
        SqliteDatabase db("nback.db");
        r.path = db.path;
        requireUsable(db);
        r.todaySum = playSecondsOfDay(db, Date::parseYmd(today).value_or(Date{}).toYmdInt());
        ++r.statements;
        const PlayTotals totals = readPlayTotals(db);
        r.totalSum = totals.seconds;
        r.days = totals.days;
        r.impossible = totals.impossible;
        ++r.statements;
    } catch (...) {
        r.failure = std::current_exception();
    }
    return r;
}

// Read ahead while the window's layout loads, when the title is the first screen.
NB_REGISTER_READ_AHEAD(scenes::kTitle, [] { return std::any(readPlayTimes(clock::today().toYmd())); });

// A switch never stored counts as on; any stored text but "1" as off.
bool switchOrOn(const char* key) {
    const std::string v = prefs::getString(key);
    return v.empty() || v == kSwitchOn;
}

}  // namespace

TitleScreen::TitleScreen() : adNetwork_(ads::hasAdNetwork()), alive_(std::make_shared<TitleScreen*>(this)) {
    // The labels' blanks lined the times up in one text; in columns they would only push.
    for (const char* label : {kTodayPlayTimeLabel, kTotalPlayTimeLabel, kAveragePlayTimeLabel})
        playTimeLabels_ << titleText(label).trimmed();
}

TitleScreen::~TitleScreen() = default;

void TitleScreen::start() {
    FadeManager::fadeIn();

    const std::string today = clock::today().toYmd();
    session.playDate = parseInt32(today).value_or(0);

    // Each step needs only its own rows or keys: damaged records end the play times, never
    // the streak, the day's challenge entry or the switches.
    Engine& engine = Engine::instance();
    // What the steps renew reaches prefs.ini together: a first visit of the day replaces the
    // file once, not once per key.
    prefs::Batch onePrefsWrite;
    engine.guard("TitleScene play times", [&] { showPlayTimes(today); });
    engine.guard("TitleScene streak", [&] { renewStreak(); });
    engine.guard("TitleScene daily entry", [&] { renewDailyEntry(today); });
    engine.guard("TitleScene switches", [&] { loadSwitches(); });
}

void TitleScreen::openTraining() {
    act("openTraining", [] {
        session.flow = Flow::Training;
        session.calendarFrom = CalendarFrom::Training;
        flow::leave(scenes::kTitle, "openTraining");
    });
}

void TitleScreen::showTrainingHelp() {
    act("showTrainingHelp", [this] {
        trainingHelpTitle_ = titleText(adNetwork_ ? kTrainingHelpTitle : kTrainingHelpTitleNoAds);
        trainingHelpText_ = titleText(kTrainingHelp);
        setPanels(true, challengeHelpShown_, gateShown_);
    });
}

void TitleScreen::closeTrainingHelp() {
    act("closeTrainingHelp", [this] { setPanels(false, challengeHelpShown_, gateShown_); });
}

void TitleScreen::showChallengeHelp() {
    act("showChallengeHelp", [this] {
        challengeHelpTitle_ = titleText(adNetwork_ ? kChallengeHelpTitle : kChallengeHelpTitleNoAds);
        challengeHelpText_ = titleText(adNetwork_ ? kChallengeHelp : kChallengeHelpNoAds);
        setPanels(trainingHelpShown_, true, gateShown_);
    });
}

void TitleScreen::closeChallengeHelp() {
    act("closeChallengeHelp", [this] { setPanels(trainingHelpShown_, false, gateShown_); });
}

void TitleScreen::openTotals() {
    act("openTotals", [] { flow::leave(scenes::kTitle, "openTotals"); });
}

void TitleScreen::openSettings() {
    act("openSettings", [] { flow::leave(scenes::kTitle, "openSettings"); });
}

void TitleScreen::openChallenge() {
    act("openChallenge", [this] {
        if (prefs::getString(keys::kFreeChallengeEntry) == kSwitchOn) {
            // The entry is used up only when a challenge play is finished.
            session.flow = Flow::Challenge;
            flow::leave(scenes::kTitle, "openChallenge", flow::Gate::Open);
            return;
        }
        if (!adNetwork_) {
            // No advertisement can ever load here: granted at once, as the gate's ok grants
            // it when none has loaded, without a panel asking to watch one.
            grantEntry();
            return;
        }
        flow::leave(scenes::kTitle, "openChallenge", flow::Gate::Closed);
        setPanels(trainingHelpShown_, challengeHelpShown_, true);
        createAndLoadRewardedAd();
        gateMessage_ = titleText(kGateMessage);
        emit panelsChanged();
        // Loading has only just begun, so this is the normal case: a second request goes out.
        if (!rewardedAd_->isLoaded()) createAndLoadRewardedAd();
    });
}

void TitleScreen::watchAd() {
    act("watchAd", [this] {
        for (int ask = 0; ask < 3; ++ask) {
            if (rewardedAd_ && rewardedAd_->isLoaded()) {
                rewardedAd_->show();
                return;
            }
        }
        // No advertisement to show: the player is never kept out for it.
        grantEntry();
    });
}

void TitleScreen::cancelGate() {
    act("cancelGate", [this] { setPanels(trainingHelpShown_, challengeHelpShown_, false); });
}

void TitleScreen::showPlayTimes(const std::string& today) {
    const std::any ahead = ReadAhead::take(scenes::kTitle);
    const auto* early = std::any_cast<PlayTimeRecords>(&ahead);
    const PlayTimeRecords r = early && early->day == today ? *early : readPlayTimes(today);
    const auto failedBefore = [&r](int statement) {
        if (r.statements < statement && r.failure) std::rethrow_exception(r.failure);
    };

    failedBefore(1);
    playTimeValues_[0] = qs(clockText(toShownInt32(r.todaySum.value_or(0))));
    todayPlayTime_ = qs(translate("TitleScene", kTodayPlayTimeLabel)) + playTimeValues_[0];
    emit playTimesChanged();
    failedBefore(2);
    playTimeValues_[1] = qs(clockText(toShownInt32(r.totalSum.value_or(0))));
    totalPlayTime_ = qs(translate("TitleScene", kTotalPlayTimeLabel)) + playTimeValues_[1];
    // The average of the whole sum, not of the clamped figure.
    playTimeValues_[2] = qs(clockText(toShownInt32(r.days != 0 ? r.totalSum.value_or(0) / r.days : 0)));
    averagePlayTime_ = qs(translate("TitleScene", kAveragePlayTimeLabel)) + playTimeValues_[2];
    emit playTimesChanged();
    tellImpossiblePlays(r.impossible, r.path);
}

void TitleScreen::renewStreak() {
    const Date today = clock::today();
    // A missing date counts as the earliest one; so does a stored text that is no date,
    // rather than ending the screen's start before the switches are loaded. A date after
    // today (the clock moved back) keeps the streak: the next play dates it afresh.
    const std::optional<Date> last = Date::parseSlash(prefs::getString(keys::kLastPlayDate));
    if (!last || Date::daysBetween(*last, today) >= 2) prefs::setInt(keys::kStreakDays, 0);
    const int32_t days = prefs::getInt(keys::kStreakDays);
    streak_ = days >= 2 ? qs(withArgs(translate("TitleScene", "%1 days in continue!"), {numberText(days)}))
                        : QString();
    emit streakChanged();
}

void TitleScreen::renewDailyEntry(const std::string& today) {
    const std::string entry = prefs::getString(keys::kFreeChallengeEntry);
    const std::string entryDate = prefs::getString(keys::kFreeChallengeEntryDate);
    if (entry.empty() || entryDate.empty()) {
        prefs::setString(keys::kFreeChallengeEntry, kSwitchOn);
        prefs::setString(keys::kFreeChallengeEntryDate, today);
    } else if (entry == kSwitchOff &&
               parseInt32(entryDate).value_or(0) != parseInt32(today).value_or(0)) {
        // A new day gives a new entry. So does a date after today: the clock was moved
        // (set back, or ahead for a while), and no stored date may keep the player out. An
        // unreadable stored date counts as a past day.
        prefs::setString(keys::kFreeChallengeEntry, kSwitchOn);
        prefs::setString(keys::kFreeChallengeEntryDate, today);
    } else if (entry == kSwitchOn) {
        prefs::setString(keys::kFreeChallengeEntryDate, today);
    }
}

void TitleScreen::loadSwitches() {
    // Nothing is stored here: a switch never stored stays unstored and counts as on.
    session.switches.sound = switchOrOn(keys::kSoundSwitch);
    audio::setMasterVolume(session.switches.sound ? 1.0f : 0.0f);
    session.switches.comboPopup = switchOrOn(keys::kComboPopupSwitch);
    session.switches.okCounter = switchOrOn(keys::kOkCounterSwitch);
    session.switches.questionCounter = switchOrOn(keys::kQuestionCounterSwitch);
}

void TitleScreen::grantEntry() {
    const std::string grantDay = clock::today().toYmd();
    prefs::setString(keys::kFreeChallengeEntry, kSwitchOn);
    session.playDate = parseInt32(grantDay).value_or(0);
    session.flow = Flow::Challenge;
    flow::leave(scenes::kTitle, "grantEntry");
}

void TitleScreen::setPanels(bool trainingHelp, bool challengeHelp, bool gate) {
    trainingHelpShown_ = trainingHelp;
    challengeHelpShown_ = challengeHelp;
    gateShown_ = gate;
    emit panelsChanged();
}

void TitleScreen::createAndLoadRewardedAd() {
    ads::sdk().initialize(initCallback());
    rewardedAd_ = ads::sdk().createRewardedAd(Services::current().adUnitId);

    std::weak_ptr<TitleScreen*> alive = alive_;
    auto bind = [alive](auto method) {
        return [alive, method](ads::RewardedAd& sender, const auto& args) {
            // Also nothing from the moment the next screen is shown, though this one goes
            // only after the event.
            if (auto self = alive.lock(); self && Engine::instance().screen() == *self)
                ((*self)->*method)(sender, args);
        };
    };
    rewardedAd_->onAdLoaded += bind(&TitleScreen::handleRewardedAdLoaded);
    rewardedAd_->onAdFailedToLoad += bind(&TitleScreen::handleRewardedAdFailedToLoad);
    rewardedAd_->onAdOpening += bind(&TitleScreen::handleRewardedAdOpening);
    rewardedAd_->onAdFailedToShow += bind(&TitleScreen::handleRewardedAdFailedToShow);
    rewardedAd_->onUserEarnedReward += bind(&TitleScreen::handleUserEarnedReward);
    rewardedAd_->onAdClosed += bind(&TitleScreen::handleRewardedAdClosed);

    rewardedAd_->loadAd(ads::AdRequest{});
}

void TitleScreen::handleRewardedAdLoaded(ads::RewardedAd&, const ads::NoArgs&) {
    log::write("handleRewardedAdLoaded event received");
}

void TitleScreen::handleRewardedAdFailedToLoad(ads::RewardedAd&, const ads::AdError& error) {
    log::write("handleRewardedAdFailedToLoad event received with message: " + error.message);
}

void TitleScreen::handleRewardedAdOpening(ads::RewardedAd&, const ads::NoArgs&) {
    log::write("handleRewardedAdOpening event received");
}

void TitleScreen::handleRewardedAdFailedToShow(ads::RewardedAd&, const ads::AdError& error) {
    log::write("handleRewardedAdFailedToShow event received with message: " + error.message);
}

void TitleScreen::handleUserEarnedReward(ads::RewardedAd&, const ads::Reward&) { grantEntry(); }

void TitleScreen::handleRewardedAdClosed(ads::RewardedAd&, const ads::NoArgs&) {
    createAndLoadRewardedAd();
}

NB_REGISTER_SCREEN(scenes::kTitle, TitleScreen);

}  // namespace nb
