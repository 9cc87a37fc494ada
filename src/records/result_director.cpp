/*
 * Shows the counts of a finished play and stores it. start() fills the texts, hides the stamps and
 * panels, and calls storePlay() last. That works out the preference keys, writes a journal marker,
 * inserts the score row, applies the keys and then runs challengeProgress(), which may bring up
 * the clear stamp and the panels. The marker is ended only after all of this. From then on
 * update() animates the stamps and the next button frame by frame.
 */
#include "records/result_director.h"

#include <optional>

#include "platform/services.h"
#include "platform/translations.h"
#include "records/progression.h"
#include "records/record_checks.h"
#include "records/record_journal.h"
#include "records/sqlite_database.h"
#include "records/store.h"
#include "state/blink.h"
#include "state/pref_keys.h"
#include "state/scene_flow.h"
#include "state/scene_names.h"
#include "state/session.h"

namespace nb {

namespace {

// The line under the heading: which play this was.
std::string settingLine(bool training) {
    const std::string kind =
        training ? translate("ResultScene", "Training")
                 : withArgs(translate("ResultScene", "Challenge Level %1"), {std::to_string(session.challengeLevel)});
    // %1 the kind of play, %2 the format, %3 N, %4 the speed
    return withArgs(translate("ResultScene", "%1  ·  %2  ·  N = %3  ·  %4"),
                    {kind, formatWord(session.format), std::to_string(session.n), speedWord(session.speed)});
}

}  // namespace

void ResultDirector::start() {
    // The cast drops the fraction, so 59.7 seconds is shown as 59. The stored row goes through
    // roundedSeconds() instead.
    find("playTimeText").setText(clockText(static_cast<int32_t>(counts.seconds)));

    const bool number = session.format == PlayFormat::Number;
    find("numberRateIcon").setActive(number);
    find("soundRateIcon").setActive(!number);

    perfectStamp_ = find("perfectStamp");
    perfectStamp_.setActive(false);
    perfect = false;

    find("correctCountText").setText(std::to_string(counts.correct) + " / " +
                                     std::to_string(counts.questions));

    const Percent all = percentOf(counts.correct, counts.questions);
    // Kept for storePlay(), which builds the row's rate from these tenths and so stores the same
    // percentage the screen shows.
    correctTenths_ = all.tenths;
    correctRate = all.value();
    // Appended, not "(" + ... : GCC 12 warns falsely about the operator+ form at -O3.
    std::string rateText = "(";
    rateText += all.shown();
    rateText += "%)";
    find("correctRateText").setText(rateText);

    // With nothing judged there is no rate; "- %" keeps that apart from a real 0%.
    if (counts.stimulus.judged > 0) {
        const Percent p = percentOf(counts.stimulus.correct, counts.stimulus.judged);
        stimulusRate = p.value();
        find("stimulusRateText").setText(p.shown() + "%");
    } else {
        stimulusRate = -1;
        find("stimulusRateText").setText("- %");
    }
    if (counts.position.judged > 0) {
        const Percent p = percentOf(counts.position.correct, counts.position.judged);
        positionRate = p.value();
        find("positionRateText").setText(p.shown() + "%");
    } else {
        positionRate = -1;
        find("positionRateText").setText("- %");
    }

    find("bestComboText").setText(withArgs(translate("ResultScene", "%1Combo"), {std::to_string(counts.bestCombo)}));

    const bool training = session.flow == Flow::Training;
    find("settingText").setText(settingLine(training));
    find("okLineIcon").setActive(!training);
    find("okLineText").setActive(!training);
    // update() shows the perfect stamp once elapsed is greater than this: at the first frame that
    // adds time after training, after more than one second in a challenge.
    if (training) {
        perfectDelay = 0;
    } else {
        find("okLineText").setText(std::to_string(session.okLine) + " OVER");
        perfectDelay = 1;
    }

    clearStamp_ = find("clearStamp");
    clearStamp_.setActive(false);
    stampAudio = find("stampSound");
    stampSoundPlayed = false;

    unlockPanel = find("unlockPanel");
    allClearPanel = find("allClearPanel");
    unlockPanel.setActive(false);
    allClearPanel.setActive(false);
    // The card and its texts are taken by position, so reordering these children in the layout
    // would put the texts in the wrong places.
    unlockCard = unlockPanel.child(0);
    unlockFormatText = unlockCard.child(0);
    unlockNText = unlockCard.child(1);
    allClearCard = allClearPanel.child(0);
    allClearText = allClearCard.child(0);

    perfect = counts.correct == counts.questions;

    notSavedText_ = find("notSavedText");
    notSavedText_.setActive(false);
    // Has to come last: challengeProgress() uses the nodes looked up above, and a store that
    // raises an error ends start() here, with the texts already filled in.
    storePlay();
}

void ResultDirector::update(float dt) {
    // Set before nextBlinkColor() is called, which advances the blink by this time.
    frameSeconds_ = dt;
    Node button = find("nextButton");
    button.setTint(nextBlinkColor(button.tint()));

    if (clearStamp_.active()) {
        // The scale starts to shrink once the stamp is active. From 10 down to 1 in steps of 0.1
        // takes about 90 frames; x decides for both axes, and the last step sets exactly 1.
        if (clearStampScale.x > 1) {
            clearStampScale.x -= clearStampShrink;
            clearStampScale.y -= clearStampShrink;
        } else {
            clearStampScale.x = 1;
            clearStampScale.y = 1;
            // This branch runs on every frame after the stamp has settled, so the flag keeps the
            // sound to a single time.
            if (!stampSoundPlayed) {
                stampSoundPlayed = true;
                stampAudio.playClip(stampClip);
            }
        }
        clearStamp_.setScale(clearStampScale.x, clearStampScale.y);
    }

    elapsed += dt;
    if (perfect && elapsed > perfectDelay) perfectStamp_.setActive(true);
}

void ResultDirector::next() {
    flow::leave(scenes::kResult, "next");
}

// Both panels can be up at once, when the last level of a format also unlocks an N; one call hides
// both.
void ResultDirector::closeNotices() {
    unlockPanel.setActive(false);
    allClearPanel.setActive(false);
}

void ResultDirector::storePlay() {
    if (stored_) return;
    // Set before the work, so a store that failed is not tried again by a second call, which could
    // insert the row twice.
    stored_ = true;
    // A scene opened without a finished play (a reload, a stray switch) has nothing to store;
    // every real play has at least one question.
    if (counts.questions <= 0) {
        log::write("ResultScene: no play was handed over; nothing stored");
        return;
    }

    SqliteDatabase db("nback.db");
    SqliteDatabase master("nBackMaster.db");
    (void)master;  // prepares the working copy, as every finished play does

    const bool number = session.format == PlayFormat::Number;
    ScoreRow row;
    // The day comes from the session, so a play that ends after midnight still counts for the day
    // the session was given.
    row.playDay = session.playDate;
    row.flow = storedValue(session.flow);
    row.format = storedValue(session.format);
    row.n = session.n;
    row.speed = storedValue(session.speed);
    row.playSeconds = roundedSeconds(counts.seconds);
    row.isNew = session.flow == Flow::Training ? 1 : 0;
    row.questions = counts.questions;
    row.correct = counts.correct;
    row.correctRate = Percent{correctTenths_};
    // The stimulus counts go to the number pair or the sound pair, depending on the format; the
    // other pair stays 0.
    row.numberCorrect = number ? counts.stimulus.correct : 0;
    row.numberJudged = number ? counts.stimulus.judged : 0;
    row.soundCorrect = number ? 0 : counts.stimulus.correct;
    row.soundJudged = number ? 0 : counts.stimulus.judged;
    row.positionCorrect = counts.position.correct;
    row.positionJudged = counts.position.judged;
    row.bestCombo = counts.bestCombo;
    // The play's keys are worked out first and written in one batch right after the row; a
    // marker naming both lets the next start finish a store killed between them.
    prefs::Changes keys;
    {
        // The block bounds the life of the recording: the helpers that set keys run inside it, and
        // it is gone before prefs::apply() is called below.
        prefs::Recording recording;
        advanceStreak();
        rememberSettings();
        if (session.flow == Flow::Challenge) useFreeEntry();
        keys = recording.changes();
    }
    journal::PlayStep step;
    step.row = journal::rowValues(row);
    step.keys = keys;
    // The same test as in challengeProgress(), and the two must stay alike: a next start clears
    // the level by this flag. With an okLine of 15, 15 correct answers clear it and 14 do not.
    step.cleared = session.flow == Flow::Challenge && counts.correct >= session.okLine;
    step.format = storedValue(session.format);
    step.level = session.challengeLevel;
    // A failure raises and ends the scene start here: nothing below runs for a play that
    // was not stored, and the screen says so rather than look like a stored play.
    std::optional<journal::Marker> marker;
    try {
        requireUsable(db);
        // Read before the insert, and the marker is written before it too. If the largest rowid is
        // 41, a repair looks for this play after 41 and cannot take an older play with equal
        // values for it.
        step.after = lastPlayRowid(db);
        marker.emplace(step);
        insertPlay(db, row);
    } catch (const RecordError&) {
        // The rethrow leaves storePlay(), and the marker's destructor then removes its file, so
        // the next start finds nothing to finish.
        notSavedText_.setText(translate("ResultScene", "This play could not be saved"));
        notSavedText_.setActive(true);
        throw;
    }

    // Applied once the row is in and before the level's progress, so a failure there does not cost
    // the player the streak or the remembered settings.
    prefs::apply(keys);
    try {
        if (session.flow == Flow::Challenge) challengeProgress();
    } catch (const RecordError&) {
        marker->leave();  // the row is stored: the next start clears its level
        throw;
    }
    marker->end();
}

// Moves the phase on by a whole frame at each call, so a second call in the same frame would make
// the button blink faster.
Color ResultDirector::nextBlinkColor(Color color) {
    blinkPhase = advanceBlink(blinkPhase, frameSeconds_, blinkSpeed);
    return blinkColor(color, blinkPhase);
}

void ResultDirector::advanceStreak() {
    // Read before the date is replaced below: nextStreak() compares the previous play's day with
    // today.
    const std::string playDate = prefs::getString(keys::kLastPlayDate);
    const int32_t streak = prefs::getInt(keys::kStreakDays);
    const Date today = clock::today();
    const int32_t updated = nextStreak(playDate, streak, today);
    if (updated != streak) prefs::setInt(keys::kStreakDays, updated);
    prefs::setString(keys::kLastPlayDate, today.toSlash());
}

void ResultDirector::rememberSettings() {
    prefs::setInt(keys::kLastFormat, storedValue(session.format));
    // Stored as an index from zero: N = 3 is kept as 2.
    prefs::setInt(keys::kLastNIndex, session.n - 1);
    prefs::setInt(keys::kLastQuestionCount, session.questionCount);
    prefs::setInt(keys::kLastSpeed, storedValue(session.speed));
}

// Writes only when the entry is still on, so an entry already used adds no key to the batch.
void ResultDirector::useFreeEntry() {
    if (prefs::getString(keys::kFreeChallengeEntry) == kSwitchOn)
        prefs::setString(keys::kFreeChallengeEntry, kSwitchOff);
}

void ResultDirector::challengeProgress() {
    if (counts.correct < session.okLine) return;
    // Shown before the database is opened, so the player sees the clear even when the progress
    // cannot be written now and is left to the next start.
    clearStamp_.setActive(true);

    const int32_t format = storedValue(session.format);
    const int32_t level = session.challengeLevel;
    SqliteDatabase master("nBackMaster.db");
    requireUsable(master);
    markLevelCleared(master, format, level);

    // Empty for a level that has no unlock. When there is one, the released test below keeps the
    // panel from coming up again if the level is cleared a second time.
    const std::optional<LevelUnlock> unlock = unlockOfLevel(master, format, level);
    const int32_t value = unlock ? unlock->value : 0;
    if (unlock && unlock->released == 0) {
        unlockNOfLevel(master, format, level);
        unlockPanel.setActive(true);
        unlockFormatText.setText(formatLabel(session.format));
        unlockNText.setText("N = " + std::to_string(value));
    }

    // Unlike the unlock panel, this one comes up again each time the format's last level is
    // cleared.
    if (lastLevel(master, format) == session.challengeLevel) {
        allClearPanel.setActive(true);
        allClearText.setText(allClearMessage(session.format));
    }
}

namespace {

// The handlers keep a reference to the component, so it must stay alive and in place as long as
// they can be called.
void setupResultScene(Scene& s) {
    auto& d = s.find("resultDirector").addComponent<ResultDirector>();
    s.handle("onNext", [&d] { d.next(); });
    s.handle("onCloseNotices", [&d] { d.closeNotices(); });
}
NB_REGISTER_SCENE(scenes::kResult, setupResultScene);

}  // namespace

}  // namespace nb
