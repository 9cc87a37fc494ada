// Title screen with its panels and the gate, training setup with its messages, challenge screens.
#include <fstream>

#include "raw_records.h"
#include "fake_ads.h"
#include "platform/services.h"
#include "records/sqlite_database.h"
#include "shots.h"
#include "state/pref_keys.h"
#include "state/session.h"

namespace {

// Registers pictures of the title, training setup and challenge screens, each as a function that
// brings a harness into one state. The helpers write what the scene is to find (play records,
// preferences, session fields, cleared levels), and the scene is loaded after that. Taps follow
// the load, then a short run of the clock, and the state is left standing for the runner to
// photograph. Dates are fixed, so the streak and the day's play time don't depend on when the tour
// is run.
void someHistory(nbtest::Harness& h) {
    h.clock().set(2026, 3, 15, 19, 30);
    for (auto [day, secs] : {std::pair{20260312, 610}, {20260313, 845}, {20260314, 1320}, {20260315, 455}})
        nbtest::addDayPlay(day, secs);
    // The last play date is the clock's own day, and the streak of 4 agrees with the four
    // consecutive days added above, the 12th to the 15th.
    nb::prefs::setString(nb::keys::kLastPlayDate, "2026/03/15");
    nb::prefs::setInt(nb::keys::kStreakDays, 4);
}

// A working copy that is no database: what a damaged file looks like to the game.
void damage(nbtest::Harness& h, const char* file) {
    // The stream is a temporary, so the file is written and closed when this statement ends; call
    // it before loading the scene that is to meet the damage.
    std::ofstream(h.dataDir() + "/" + file, std::ios::binary) << std::string(3000, 'Z');
}

void title(nbtest::Harness& h) {
    someHistory(h);
    h.load("TitleScene");
    h.run(0.5f);
    // Hold the blink at full strength so the picture shows the streak.
    h.find("streakText").setColor(nb::Color{1.0f, 0.784f, 0.341f, 1.0f});
}

void clear(int mode, int upTo) {
    nbtest::clearLevelsUpTo(mode, upTo);
    // Integer division releases one more N for every two levels: upTo 4 gives N up to 3, 6 gives
    // 4, 11 gives 6 and 20 gives 11.
    nbtest::unlockNsUpTo(mode, upTo / 2 + 1);
}

// Writes the remembered choices before the load, so a caller that needs another preference sets it
// before calling this, and works on the controls afterwards.
void trainingSetup(nbtest::Harness& h, nb::Flow flow) {
    nb::session.flow = flow;
    clear(0, 6);
    nb::prefs::setInt(nb::keys::kSetupRemembered, 1);
    nb::prefs::setInt(nb::keys::kLastNIndex, 2);
    nb::prefs::setInt(nb::keys::kLastQuestionCount, 20);
    nb::prefs::setInt(nb::keys::kLastSpeed, 1);
    h.load("TrainingSetupScene");
    h.run(0.3f);
}

}  // namespace

NB_SHOT("TitleScene", [](nbtest::Harness& h) { title(h); });
NB_SHOT("TitleScene-records-unreadable", [](nbtest::Harness& h) {
    h.clock().set(2026, 3, 15, 19, 30);
    // Set up by hand instead of through title(), whose someHistory() would add plays to the
    // records; the streak comes from preferences and is still set.
    damage(h, "nback.db");
    nb::prefs::setString(nb::keys::kLastPlayDate, "2026/03/15");
    nb::prefs::setInt(nb::keys::kStreakDays, 4);
    h.load("TitleScene");
    h.run(0.5f);
    h.find("streakText").setColor(nb::Color{1.0f, 0.784f, 0.341f, 1.0f});
});
// A 99-day streak over 9999 hours of play in all, a whole day of it today.
NB_SHOT("TitleScene-largest", [](nbtest::Harness& h) {
    h.clock().set(2026, 3, 15, 19, 30);
    nbtest::addDayPlay(20260315, 86399);
    // Today's 86399 s is one second short of 24 hours; taking it off here makes the two plays add
    // up to exactly 9999 * 3600 = 35996400 s.
    nbtest::addDayPlay(20250101, 9999 * 3600 - 86399);
    nb::prefs::setString(nb::keys::kLastPlayDate, "2026/03/15");
    nb::prefs::setInt(nb::keys::kStreakDays, 99);
    h.load("TitleScene");
    h.run(0.5f);
    h.find("streakText").setColor(nb::Color{1.0f, 0.784f, 0.341f, 1.0f});
});
NB_SHOT("TitleScene-trainingHelp", [](nbtest::Harness& h) {
    title(h);
    h.tap("trainingHelpButton");
    h.run(0.1f);
});
NB_SHOT("TitleScene-challengeHelp", [](nbtest::Harness& h) {
    title(h);
    h.tap("challengeHelpButton");
    h.run(0.1f);
});
// The help as a platform with advertisements shows it, words on them included.
NB_SHOT_WITH_AD_NETWORK("TitleScene-trainingHelp-adNetwork", [](nbtest::Harness& h) {
    nbtest::FakeAdsScope ads;
    title(h);
    h.tap("trainingHelpButton");
    h.run(0.1f);
});
NB_SHOT_WITH_AD_NETWORK("TitleScene-challengeHelp-adNetwork", [](nbtest::Harness& h) {
    nbtest::FakeAdsScope ads;
    title(h);
    h.tap("challengeHelpButton");
    h.run(0.1f);
});
// The gate opens only where advertisements can be shown.
NB_SHOT_WITH_AD_NETWORK("TitleScene-challengeGate", [](nbtest::Harness& h) {
    nbtest::FakeAdsScope ads;
    // Both must be stored before title() loads the scene, and the date has to be the day title()
    // sets on the clock, 15 March 2026, here written without slashes.
    nb::prefs::setString(nb::keys::kFreeChallengeEntry, "0");
    nb::prefs::setString(nb::keys::kFreeChallengeEntryDate, "20260315");
    title(h);
    h.tap("challengeButton");
    h.run(0.1f);
});

NB_SHOT("TrainingSetupScene", [](nbtest::Harness& h) { trainingSetup(h, nb::Flow::Training); });
NB_SHOT("TrainingSetupScene-fromTotals", [](nbtest::Harness& h) { trainingSetup(h, nb::Flow::TotalsRanking); });
NB_SHOT("TrainingSetupScene-questionCountMessage", [](nbtest::Harness& h) {
    trainingSetup(h, nb::Flow::Training);
    // One above 300, the largest count, so that the press on start brings up the message.
    h.find("questionCountInput").setInputText("301");
    h.tap("startButton");
    h.run(0.1f);
});
NB_SHOT("TrainingSetupScene-soundOffMessage", [](nbtest::Harness& h) {
    // Switched off before the scene loads; the list entry is chosen after it, on the loaded
    // control.
    nb::prefs::setString(nb::keys::kSoundSwitch, "0");
    trainingSetup(h, nb::Flow::Training);
    h.find("formatList").setSelectedIndex(1);
    h.tap("startButton");
    h.run(0.1f);
});
NB_SHOT("TrainingSetupScene-master-unreadable", [](nbtest::Harness& h) {
    // Skips trainingSetup(), so no cleared levels or remembered choices are written beside the
    // damaged file.
    damage(h, "nBackMaster.db");
    nb::session.flow = nb::Flow::Training;
    h.load("TrainingSetupScene");
    h.run(0.3f);
});
NB_SHOT("TrainingSetupScene-nHelp", [](nbtest::Harness& h) {
    trainingSetup(h, nb::Flow::Training);
    h.tap("nHelpButton");
    h.run(0.1f);
});

NB_SHOT("ChallengeFormatScene-soundOffMessage", [](nbtest::Harness& h) {
    nb::prefs::setString(nb::keys::kSoundSwitch, "0");
    h.load("ChallengeFormatScene");
    h.run(0.2f);
    h.tap("soundButton");
    h.run(0.1f);
});

NB_SHOT("ChallengeLevelsScene", [](nbtest::Harness& h) {
    clear(0, 4);
    nb::session.format = nb::PlayFormat::Number;
    h.load("ChallengeLevelsScene");
    h.run(0.3f);
});
// Nothing cleared: the arrows lead only to locked levels, and a press says why.
NB_SHOT("ChallengeLevelsScene-locked", [](nbtest::Harness& h) {
    nb::session.format = nb::PlayFormat::Number;
    h.load("ChallengeLevelsScene");
    h.run(0.2f);
    h.tap("nextLevelButton");
    h.run(0.1f);
});
NB_SHOT("ChallengeLevelsScene-cleared", [](nbtest::Harness& h) {
    // An odd count of levels: 11 / 2 + 1 releases N up to 6.
    clear(1, 11);
    nb::session.format = nb::PlayFormat::Sound;
    h.load("ChallengeLevelsScene");
    h.run(0.2f);
    h.tap("previousLevelButton");
    h.run(0.1f);
});
// Every N released, the most questions, the slowest speed.
NB_SHOT("TrainingSetupScene-largest", [](nbtest::Harness& h) {
    nb::session.flow = nb::Flow::Training;
    clear(1, 20);
    nb::prefs::setInt(nb::keys::kSetupRemembered, 1);
    nb::prefs::setInt(nb::keys::kLastFormat, 1);
    nb::prefs::setInt(nb::keys::kLastNIndex, 9);
    nb::prefs::setInt(nb::keys::kLastQuestionCount, 300);
    nb::prefs::setInt(nb::keys::kLastSpeed, 2);
    nb::session.switches.sound = true;
    h.load("TrainingSetupScene");
    h.run(0.3f);
});
NB_SHOT("TrainingSetupScene-nList", [](nbtest::Harness& h) {
    trainingSetup(h, nb::Flow::Training);
    h.tap("nList");
    // Runs for half a second after the tap, longer than the 0.1 s the help and message pictures
    // use.
    h.run(0.5f);
});
