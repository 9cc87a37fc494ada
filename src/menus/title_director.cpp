#include "menus/title_director.h"

#include <any>
#include <exception>

#include "platform/memtable.h"
#include "platform/services.h"
#include "platform/translations.h"
#include "records/possible_plays.h"
#include "records/record_checks.h"
#include "records/sqlite_database.h"
#include "state/blink.h"
#include "state/fade_manager.h"
#include "state/pref_keys.h"
#include "state/scene_flow.h"
#include "state/scene_names.h"
#include "state/session.h"

namespace nb {

namespace {

const char* const kTrainingHelpTitle = QT_TRANSLATE_NOOP("TitleScene", "Training mode\n(no ads)");
const char* const kTrainingHelp = QT_TRANSLATE_NOOP("TitleScene",
    "Suitable for setting difficulty and repetitive training. \n\n You can increase the number of "
    "N that can be specified by passing the challenge mode \n\n (up to N = 10)");
const char* const kChallengeHelpTitle = QT_TRANSLATE_NOOP("TitleScene", "Challenge mode\n(Some ads are included)");
const char* const kChallengeHelp = QT_TRANSLATE_NOOP("TitleScene",
    "It is a mode to play a fixed difficulty level. Ideal for testing your skills.\n\n"
    "As you progress, the number of N available in training mode will be released\n"
    "(up to N = 10)\n\nIf you play more than once a day, you need to watch the ads video");
const char* const kGateMessage = QT_TRANSLATE_NOOP("TitleScene",
    "Challenge mode is limited to once a day.\nYou can re - challenge by watching video ads.Do "
    "you want to watch it?\n\n!! Sound is produced even if SE / BGM is turned off");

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

TitleDirector::TitleDirector() : alive_(std::make_shared<TitleDirector*>(this)) {}

TitleDirector::~TitleDirector() = default;

void TitleDirector::start() {
    FadeManager::fadeIn();

    gatePanel_ = find("challengeGatePanel");
    trainingHelpPanel_ = find("trainingHelpPanel");
    challengeHelpPanel_ = find("challengeHelpPanel");
    gatePanel_.setActive(false);
    trainingHelpPanel_.setActive(false);
    challengeHelpPanel_.setActive(false);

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

void TitleDirector::update(float dt) {
    lastDt_ = dt;
    streakText_ = find("streakText");
    streakText_.setColor(blinkColor(streakText_.color()));
}

Color TitleDirector::blinkColor(Color color) {
    blinkPhase = advanceBlink(blinkPhase, lastDt_, blinkSpeed);
    return nb::blinkColor(color, blinkPhase);
}

void TitleDirector::openTraining() {
    session.flow = Flow::Training;
    session.calendarFrom = CalendarFrom::Training;
    flow::leave(scenes::kTitle, "openTraining");
}

void TitleDirector::showTrainingHelp() {
    trainingHelpPanel_.setActive(true);
    trainingHelpTitleText_ = find("trainingHelpTitleText");
    trainingHelpText_ = find("trainingHelpText");
    trainingHelpTitleText_.setText(translate("TitleScene", kTrainingHelpTitle));
    trainingHelpText_.setText(translate("TitleScene", kTrainingHelp));
}

void TitleDirector::closeTrainingHelp() { trainingHelpPanel_.setActive(false); }

void TitleDirector::showChallengeHelp() {
    challengeHelpPanel_.setActive(true);
    challengeHelpTitleText_ = find("challengeHelpTitleText");
    challengeHelpText_ = find("challengeHelpText");
    challengeHelpTitleText_.setText(translate("TitleScene", kChallengeHelpTitle));
    challengeHelpText_.setText(translate("TitleScene", kChallengeHelp));
}

void TitleDirector::closeChallengeHelp() { challengeHelpPanel_.setActive(false); }

void TitleDirector::openTotals() { flow::leave(scenes::kTitle, "openTotals"); }

void TitleDirector::openSettings() { flow::leave(scenes::kTitle, "openSettings"); }

void TitleDirector::openChallenge() {
    dailyEntry = prefs::getString(keys::kFreeChallengeEntry);
    if (dailyEntry == kSwitchOn) {
        // The entry is used up only when a challenge play is finished.
        session.flow = Flow::Challenge;
        flow::leave(scenes::kTitle, "openChallenge", flow::Gate::Open);
        return;
    }
    flow::leave(scenes::kTitle, "openChallenge", flow::Gate::Closed);
    gatePanel_.setActive(true);
    gateMessageText_ = find("gateMessageText");
    createAndLoadRewardedAd();
    gateMessageText_.setText(translate("TitleScene", kGateMessage));
    // Loading has only just begun, so this is the normal case: a second request goes out.
    if (!rewardedAd->isLoaded()) createAndLoadRewardedAd();
}

void TitleDirector::watchAd() {
    for (int ask = 0; ask < 3; ++ask) {
        if (rewardedAd && rewardedAd->isLoaded()) {
            rewardedAd->show();
            return;
        }
    }
    // No advertisement to show: the player is never kept out for it.
    grantEntry();
}

void TitleDirector::cancelGate() { gatePanel_.setActive(false); }

void TitleDirector::createAndLoadRewardedAd() {
    ads::sdk().initialize(initCallback());
    adUnitId = Services::current().adUnitId;
    rewardedAd = ads::sdk().createRewardedAd(adUnitId);

    std::weak_ptr<TitleDirector*> alive = alive_;
    auto bind = [alive](auto method) {
        return [alive, method](ads::RewardedAd& sender, const auto& args) {
            if (auto self = alive.lock()) ((*self)->*method)(sender, args);
        };
    };
    rewardedAd->onAdLoaded += bind(&TitleDirector::handleRewardedAdLoaded);
    rewardedAd->onAdFailedToLoad += bind(&TitleDirector::handleRewardedAdFailedToLoad);
    rewardedAd->onAdOpening += bind(&TitleDirector::handleRewardedAdOpening);
    rewardedAd->onAdFailedToShow += bind(&TitleDirector::handleRewardedAdFailedToShow);
    rewardedAd->onUserEarnedReward += bind(&TitleDirector::handleUserEarnedReward);
    rewardedAd->onAdClosed += bind(&TitleDirector::handleRewardedAdClosed);

    rewardedAd->loadAd(ads::AdRequest{});
}

void TitleDirector::handleRewardedAdLoaded(ads::RewardedAd&, const ads::NoArgs&) {
    log::write("handleRewardedAdLoaded event received");
}

void TitleDirector::handleRewardedAdFailedToLoad(ads::RewardedAd&, const ads::AdError& error) {
    log::write("handleRewardedAdFailedToLoad event received with message: " + error.message);
}

void TitleDirector::handleRewardedAdOpening(ads::RewardedAd&, const ads::NoArgs&) {
    log::write("handleRewardedAdOpening event received");
}

void TitleDirector::handleRewardedAdFailedToShow(ads::RewardedAd&, const ads::AdError& error) {
    log::write("handleRewardedAdFailedToShow event received with message: " + error.message);
}

void TitleDirector::handleUserEarnedReward(ads::RewardedAd&, const ads::Reward&) { grantEntry(); }

void TitleDirector::handleRewardedAdClosed(ads::RewardedAd&, const ads::NoArgs&) {
    createAndLoadRewardedAd();
}

void TitleDirector::showPlayTimes(const std::string& today) {
    todayPlayTimeText_ = find("todayPlayTimeText");
    totalPlayTimeText_ = find("totalPlayTimeText");
    averagePlayTimeText_ = find("averagePlayTimeText");
    const std::any ahead = ReadAhead::take(scenes::kTitle);
    const auto* early = std::any_cast<PlayTimeRecords>(&ahead);
    const PlayTimeRecords r = early && early->day == today ? *early : readPlayTimes(today);
    const auto failedBefore = [&r](int statement) {
        if (r.statements < statement && r.failure) std::rethrow_exception(r.failure);
    };

    failedBefore(1);
    todayPlaySeconds = toShownInt32(r.todaySum.value_or(0));
    todayPlayTimeText_.setText(translate("TitleScene", kTodayPlayTimeLabel) + clockText(todayPlaySeconds));
    failedBefore(2);
    totalPlaySeconds = toShownInt32(r.totalSum.value_or(0));
    totalPlayTimeText_.setText(translate("TitleScene", kTotalPlayTimeLabel) + clockText(totalPlaySeconds));
    // The average of the whole sum, not of the clamped figure.
    averagePlayTimeText_.setText(
        translate("TitleScene", kAveragePlayTimeLabel) +
        clockText(toShownInt32(r.days != 0 ? r.totalSum.value_or(0) / r.days : 0)));
    tellImpossiblePlays(r.impossible, r.path);
}

void TitleDirector::renewStreak() {
    streakText_ = find("streakText");
    const Date today = clock::today();
    // A missing date counts as the earliest one; so does a stored text that is no date,
    // rather than ending the screen's start before the switches are loaded. A date after
    // today (the clock moved back) keeps the streak: the next play dates it afresh.
    const std::optional<Date> last = Date::parseSlash(prefs::getString(keys::kLastPlayDate));
    if (!last || Date::daysBetween(*last, today) >= 2) prefs::setInt(keys::kStreakDays, 0);
    const int32_t days = prefs::getInt(keys::kStreakDays);
    streakText_.setText(days >= 2 ? withArgs(translate("TitleScene", "%1 days in continue!"), {numberText(days)})
                                   : std::string());
}

void TitleDirector::renewDailyEntry(const std::string& today) {
    const std::string entry = prefs::getString(keys::kFreeChallengeEntry);
    const std::string entryDate = prefs::getString(keys::kFreeChallengeEntryDate);
    dailyEntry = entry;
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

void TitleDirector::loadSwitches() {
    // Nothing is stored here: a switch never stored stays unstored and counts as on.
    session.switches.sound = switchOrOn(keys::kSoundSwitch);
    audio::setMasterVolume(session.switches.sound ? 1.0f : 0.0f);
    session.switches.comboPopup = switchOrOn(keys::kComboPopupSwitch);
    session.switches.okCounter = switchOrOn(keys::kOkCounterSwitch);
    session.switches.questionCounter = switchOrOn(keys::kQuestionCounterSwitch);
}

void TitleDirector::grantEntry() {
    grantDay = clock::today().toYmd();
    prefs::setString(keys::kFreeChallengeEntry, kSwitchOn);
    session.playDate = parseInt32(grantDay).value_or(0);
    session.flow = Flow::Challenge;
    flow::leave(scenes::kTitle, "grantEntry");
}

namespace {

void setupTitleScene(Scene& s) {
    auto& d = s.root().addComponent<TitleDirector>();
    s.handle("onTraining", [&d] { d.openTraining(); });
    s.handle("onChallenge", [&d] { d.openChallenge(); });
    s.handle("onTotals", [&d] { d.openTotals(); });
    s.handle("onSettings", [&d] { d.openSettings(); });
    s.handle("onTrainingHelp", [&d] { d.showTrainingHelp(); });
    s.handle("onCloseTrainingHelp", [&d] { d.closeTrainingHelp(); });
    s.handle("onChallengeHelp", [&d] { d.showChallengeHelp(); });
    s.handle("onCloseChallengeHelp", [&d] { d.closeChallengeHelp(); });
    s.handle("onWatchAd", [&d] { d.watchAd(); });
    s.handle("onCancel", [&d] { d.cancelGate(); });
}
NB_REGISTER_SCENE(scenes::kTitle, setupTitleScene);

}  // namespace

}  // namespace nb
