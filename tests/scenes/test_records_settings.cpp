// The settings screen: switches stored at once, and the delete of all records.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

#include "raw_records.h"
#include "records/store.h"
#include "platform/services.h"
#include "state/pref_keys.h"
#include "state/session.h"
#include "test_records_support.h"

using namespace recordstest;
using nbtest::Harness;

namespace {

// What the title screen leaves behind on a fresh installation: every switch on.
void titleLoadedSwitches() {
    // The tests load the settings scene directly, so the title screen never runs to fill these
    // session values.
    nb::session.switches = {.sound = true, .comboPopup = true, .okCounter = true, .questionCounter = true};
}

// The defaulted comparison covers every member, so a single EXPECT_EQ on two snapshots checks the
// rows, the progress and the preferences together.
struct Snapshot {
    int plays, cleared, unlocked, startUnlocked;
    std::map<std::string, std::string> prefs;
    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

Snapshot snapshot() {
    Snapshot s;
    s.plays = scoreCount();
    s.cleared = nbtest::clearSum();
    s.unlocked = nbtest::releaseSum(false);
    s.startUnlocked = nbtest::releaseSum(true);
    // Each key is read both as text and as a number, joined by a slash, because some keys hold
    // texts and others integers. A stored integer 0 reads "0/0", and an empty text reads "/0".
    for (const char* key : nb::keys::kAll) s.prefs[key] = nb::prefs::getString(key) + "/" +
                                                         std::to_string(nb::prefs::getInt(key));
    return s;
}

// Two plays stored, some progress, and every key holding a value.
void playedForAWhile() {
    nb::SqliteDatabase db("nback.db");
    // Two identical rows are enough, since the snapshot only counts them.
    for (int i = 0; i < 2; ++i)
        nb::insertPlay(db, nb::ScoreRow{20260314, 1, 0, 2, 1, 95, 1, 20, 12, nb::Percent{600}, 6,
                                        18, 0, 0, 7, 18, 4});
    // Levels up to 6 of both formats, and the N values they unlock (1 to 4).
    for (int format : {0, 1}) {
        nbtest::clearLevelsUpTo(format, 6);
        nbtest::unlockNsUpTo(format, 4);
    }
    // The remembered setup, the free challenge entry and the switches must survive a delete. Of
    // the keys written here only the last play date and the streak days are reset by it, so each
    // gets a value that differs from its reset state.
    nb::prefs::setInt(nb::keys::kSetupRemembered, 1);
    nb::prefs::setInt(nb::keys::kLastFormat, 1);
    nb::prefs::setInt(nb::keys::kLastNIndex, 2);
    nb::prefs::setInt(nb::keys::kLastQuestionCount, 30);
    nb::prefs::setInt(nb::keys::kLastSpeed, 2);
    nb::prefs::setString(nb::keys::kLastPlayDate, "2026/03/14");
    nb::prefs::setInt(nb::keys::kStreakDays, 6);
    nb::prefs::setString(nb::keys::kFreeChallengeEntry, "0");
    nb::prefs::setString(nb::keys::kFreeChallengeEntryDate, "20260315");
    nb::prefs::setString(nb::keys::kSoundSwitch, "1");
    nb::prefs::setString(nb::keys::kComboPopupSwitch, "0");
    nb::prefs::setString(nb::keys::kOkCounterSwitch, "1");
    nb::prefs::setString(nb::keys::kQuestionCounterSwitch, "1");
}

}  // namespace

TEST(RecordsSettings, EachSwitchShowsItsStateAndIsStoredAtOnce) {
    // The pointer leads into the live session, so the test sees the switch change there as well as
    // in the stored key.
    struct Case { const char* button; bool* on; const char* key; };
    const Case cases[] = {
        {"soundButton", &nb::session.switches.sound, nb::keys::kSoundSwitch},
        {"comboPopupButton", &nb::session.switches.comboPopup, nb::keys::kComboPopupSwitch},
        {"okCounterButton", &nb::session.switches.okCounter, nb::keys::kOkCounterSwitch},
        {"questionCounterButton", &nb::session.switches.questionCounter,
         nb::keys::kQuestionCounterSwitch},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        Harness h;
        titleLoadedSwitches();
        h.load("SettingsScene");
        EXPECT_EQ(h.find(c.button).image(), "on_btn") << "a missing key shows as on";
        ASSERT_TRUE(h.tap(c.button));
        EXPECT_EQ(h.find(c.button).image(), "off_btn");
        EXPECT_FALSE(*c.on);
        EXPECT_EQ(nb::prefs::getString(c.key), "0");
        // The second tap shows that the button toggles and that "1" is written out, rather than
        // the key being removed again.
        ASSERT_TRUE(h.tap(c.button));
        EXPECT_EQ(h.find(c.button).image(), "on_btn");
        EXPECT_TRUE(*c.on);
        EXPECT_EQ(nb::prefs::getString(c.key), "1");
        for (const auto& other : cases) {
            // Comparing the pointers is enough, as both come from the same array. The other three
            // keys must still be absent: a tap stores its own switch and does not write out the
            // whole set.
            if (other.key == c.key) continue;
            EXPECT_FALSE(nb::prefs::hasKey(other.key)) << other.key;
        }
    }
}

// Odd stored texts count as off when the title screen reads them (see the title tests).
TEST(RecordsSettings, SwitchFacesFollowTheSwitches) {
    Harness h;
    // One switch is on among three that are off, so a screen that showed the same face on every
    // button would fail.
    nb::session.switches = {.sound = false, .comboPopup = true, .okCounter = false, .questionCounter = false};
    h.load("SettingsScene");
    EXPECT_EQ(h.find("soundButton").image(), "off_btn");
    EXPECT_EQ(h.find("comboPopupButton").image(), "on_btn");
    EXPECT_EQ(h.find("okCounterButton").image(), "off_btn");
    EXPECT_EQ(h.find("questionCounterButton").image(), "off_btn");
    // This covers the opposite start to the test above: the first tap on a switch that is off
    // stores "1".
    ASSERT_TRUE(h.tap("questionCounterButton"));
    EXPECT_EQ(nb::prefs::getString(nb::keys::kQuestionCounterSwitch), "1");
}

TEST(RecordsSettings, SoundSwitchSetsTheMasterVolumeAtOnce) {
    Harness h;
    titleLoadedSwitches();
    // Starting from full volume means that the 0 read after the tap can only come from the sound
    // switch.
    nb::audio::setMasterVolume(1.0f);
    h.load("SettingsScene");
    ASSERT_TRUE(h.tap("soundButton"));
    EXPECT_FLOAT_EQ(nb::audio::masterVolume(), 0.0f);
    ASSERT_TRUE(h.tap("soundButton"));
    EXPECT_FLOAT_EQ(nb::audio::masterVolume(), 1.0f);
    // Turning another switch off must leave the volume alone.
    ASSERT_TRUE(h.tap("comboPopupButton"));
    EXPECT_FLOAT_EQ(nb::audio::masterVolume(), 1.0f);
}

TEST(RecordsSettings, DeleteAllResetsRecordsAndProgressAndKeepsEveryOtherKey) {
    Harness h;
    titleLoadedSwitches();
    playedForAWhile();
    // Taken before the scene is loaded, so a change made by merely opening the screen would show
    // up in the comparison too.
    const Snapshot before = snapshot();
    ASSERT_EQ(before.plays, 2);
    h.load("SettingsScene");
    EXPECT_FALSE(h.shown("deleteConfirmPanel"));
    EXPECT_FALSE(h.shown("deletedPanel"));
    // The first button only opens the confirmation; the deletion runs on the OK button of that
    // panel.
    ASSERT_TRUE(h.tap("deleteAllButton"));
    EXPECT_TRUE(h.shown("deleteConfirmPanel"));
    ASSERT_TRUE(h.tap("deleteOkButton"));
    EXPECT_FALSE(h.shown("deleteConfirmPanel"));
    EXPECT_TRUE(h.shown("deletedPanel"));

    // Starting from a copy of the old state and changing just the fields a delete may touch makes
    // the comparison fail for any other key or count that moved.
    Snapshot expected = before;
    expected.plays = 0;
    expected.cleared = 0;
    expected.unlocked = 0;
    expected.prefs[nb::keys::kStreakDays] = "0/0";
    expected.prefs[nb::keys::kLastPlayDate] = "/0";
    EXPECT_EQ(snapshot(), expected);
    // The comparison above only shows that this sum did not change; here its value is fixed as
    // well, one start unlock for each of the two formats.
    EXPECT_EQ(snapshot().startUnlocked, 2) << "N = 1 stays unlocked in both formats";

    ASSERT_TRUE(h.tap("deletedOkButton"));
    EXPECT_FALSE(h.shown("deletedPanel"));
}

TEST(RecordsSettings, CancelChangesNothing) {
    Harness h;
    titleLoadedSwitches();
    playedForAWhile();
    const Snapshot before = snapshot();
    h.load("SettingsScene");
    ASSERT_TRUE(h.tap("deleteAllButton"));
    ASSERT_TRUE(h.tap("cancelDeleteButton"));
    EXPECT_FALSE(h.shown("deleteConfirmPanel"));
    EXPECT_FALSE(h.shown("deletedPanel"));
    // Opening the confirmation and leaving it again must not have written anything, in either
    // record file or in the preferences.
    EXPECT_EQ(snapshot(), before);
}

// Either file refusing its part undoes the whole deletion: both files share one transaction,
// and the preferences are reset only after it.
TEST(RecordsSettings, FailedDeleteShowsNoNoticeAndStopsTheRest) {
    struct Case { const char* what; const char* file; const char* event; const char* table; bool playsGone; };
    // Each case blocks one of the three changes the delete makes, in one file or the other. When
    // the master file refuses, the two plays in nback.db must still be there as well.
    const Case cases[] = {
        {"the play records refuse", "nback.db", "delete", "score", false},
        {"the level reset refuses", "nBackMaster.db", "update", "challenge_master", false},
        {"the unlock reset refuses", "nBackMaster.db", "update", "release_master", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        titleLoadedSwitches();
        playedForAWhile();
        // Set up after the progress has been written, so that the refusal meets the delete and not
        // the preparation.
        nbtest::refuseChanges(c.file, c.event, c.table);
        const Snapshot before = snapshot();
        h.load("SettingsScene");
        ASSERT_TRUE(h.tap("deleteAllButton"));
        ASSERT_TRUE(h.tap("deleteOkButton"));
        EXPECT_FALSE(h.shown("deletedPanel"));
        Snapshot expected = before;
        if (c.playsGone) {  // the steps before the failure stay done, the progress stays
            expected.plays = 0;
            expected.prefs[nb::keys::kStreakDays] = "0/0";
            expected.prefs[nb::keys::kLastPlayDate] = "/0";
        }
        EXPECT_EQ(snapshot(), expected);
        // The notice is not present in a scene that has nothing to report, so its presence is
        // asserted before its visibility is read.
        ASSERT_TRUE(h.present("recordNotice"));
        EXPECT_TRUE(h.shown("recordNotice"));
    }
}

// A play on the day of the delete starts a new streak: the delete forgot the last play's day,
// which would otherwise count the day as already played and leave the streak at 0.
TEST(RecordsSettings, APlayAfterTheDeleteOnTheSameDayStartsAStreakOfOne) {
    Harness h;
    titleLoadedSwitches();
    playedForAWhile();
    // Replaces the 14th written by the helper, so that the last play falls on the day of the
    // delete.
    nb::prefs::setString(nb::keys::kLastPlayDate, "2026/03/15");  // the harness's today
    h.load("SettingsScene");
    ASSERT_TRUE(h.tap("deleteAllButton"));
    ASSERT_TRUE(h.tap("deleteOkButton"));
    ASSERT_TRUE(h.shown("deletedPanel"));
    finishPlay(h, Play{});
    // The play writes both keys anew: the streak goes from the reset 0 to 1, and the emptied date
    // becomes today.
    EXPECT_EQ(nb::prefs::getInt(nb::keys::kStreakDays), 1);
    EXPECT_EQ(nb::prefs::getString(nb::keys::kLastPlayDate), "2026/03/15");
}

TEST(RecordsSettings, BackLeadsToTheTitleDirectly) {
    Harness h;
    addStubLayouts(h);
    titleLoadedSwitches();
    h.load("SettingsScene");
    ASSERT_TRUE(h.tap("backButton"));
    // A single step of no duration is enough because this button changes the scene without a fade,
    // unlike the buttons of the retry menu.
    h.step(0.0f);
    EXPECT_EQ(h.scene(), "TitleScene");
}

// Without usable record files nothing can be deleted: the record notice says why, and the
// "deleted" notice does not claim a delete that did not happen.
TEST(RecordsSettings, UnusableRecordFilesDeleteNothingAndSaySo) {
    namespace fs = std::filesystem;
    // mkdtemp writes the generated name over the X characters in place, so afterwards the string
    // holds the real path, used for the option and for the removal at the end.
    std::string pattern = (fs::temp_directory_path() / "nb-settings-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);  // a packaged folder without the files
    nbtest::HarnessOptions o;
    o.packagedDir = pattern;
    Harness h(o);
    titleLoadedSwitches();
    // A streak that is not 0 shows whether the preference reset ran although no record could be
    // deleted.
    nb::prefs::setInt(nb::keys::kStreakDays, 5);
    h.load("SettingsScene");
    ASSERT_TRUE(h.tap("deleteAllButton"));
    ASSERT_TRUE(h.tap("deleteOkButton"));
    EXPECT_FALSE(h.shown("deletedPanel"));
    EXPECT_EQ(nb::prefs::getInt(nb::keys::kStreakDays), 5);
    ASSERT_TRUE(h.present("recordNotice"));
    EXPECT_TRUE(h.shown("recordNotice"));
    // The text has to name the data folder as the cause, which sets it apart from the notice for
    // records that cannot be read.
    EXPECT_NE(h.text("recordNoticeText").find("The data folder"), std::string::npos);
    // The way back must keep working while the notice is showing.
    ASSERT_TRUE(h.tap("backButton"));
    h.step(0.0f);
    EXPECT_EQ(h.scene(), "TitleScene");
    fs::remove_all(pattern);
}
