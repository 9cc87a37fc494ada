#include "screens/result/result_screen.h"

#include <optional>

#include "platform/services.h"
#include "platform/translations.h"
#include "records/progression.h"
#include "records/record_checks.h"
#include "records/record_journal.h"
#include "records/sqlite_database.h"
#include "records/store.h"
#include "state/play_handover.h"
#include "state/pref_keys.h"
#include "state/scene_flow.h"
#include "state/scene_names.h"
#include "state/session.h"

namespace nb {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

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

void ResultScreen::start() {
    counts_ = handover::takePlay().value_or(PlayCounts{});
    showFigures();
    storePlay();
}

void ResultScreen::frame(float dt) {
    elapsed_ += dt;
    // On the frame clock, strictly after its delay: a training play shows it on the first frame.
    if (perfect_ && !perfectStampShown_ && elapsed_ > perfectDelay_) {
        perfectStampShown_ = true;
        emit stampsChanged();
    }
}

void ResultScreen::next() {
    act("next", [] { flow::leave(scenes::kResult, "next"); });
}

void ResultScreen::closeNotices() {
    act("closeNotices", [this] {
        unlockShown_ = false;
        allClearShown_ = false;
        emit noticesChanged();
    });
}

void ResultScreen::showFigures() {
    playTime_ = qs(clockText(static_cast<int32_t>(counts_.seconds)));
    numberFormat_ = session.format == PlayFormat::Number;
    correctCount_ = qs(std::to_string(counts_.correct) + " / " + std::to_string(counts_.questions));

    const Percent all = percentOf(counts_.correct, counts_.questions);
    correctTenths_ = all.tenths;
    correctRate_ = all.value();
    // Appended, not "(" + ... : GCC 12 warns falsely about the operator+ form at -O3.
    std::string rateText = "(";
    rateText += all.shown();
    rateText += "%)";
    correctRateText_ = qs(rateText);

    if (counts_.stimulus.judged > 0) {
        const Percent p = percentOf(counts_.stimulus.correct, counts_.stimulus.judged);
        stimulusRate_ = p.value();
        stimulusRateText_ = qs(p.shown() + "%");
    } else {
        stimulusRate_ = -1;
        stimulusRateText_ = "- %";
    }
    if (counts_.position.judged > 0) {
        const Percent p = percentOf(counts_.position.correct, counts_.position.judged);
        positionRate_ = p.value();
        positionRateText_ = qs(p.shown() + "%");
    } else {
        positionRate_ = -1;
        positionRateText_ = "- %";
    }

    bestCombo_ = qs(withArgs(translate("ResultScene", "%1Combo"), {std::to_string(counts_.bestCombo)}));

    const bool training = session.flow == Flow::Training;
    settingLine_ = qs(nb::settingLine(training));
    challenge_ = !training;
    okLine_ = training ? QString() : qs(std::to_string(session.okLine) + " OVER");
    perfectDelay_ = training ? 0 : 1;
    perfect_ = counts_.correct == counts_.questions;
    emit figuresChanged();
}

void ResultScreen::storePlay() {
    if (stored_) return;
    stored_ = true;
    // A scene opened without a finished play (a reload, a stray switch) has nothing to store;
    // every real play has at least one question.
    if (counts_.questions <= 0) {
        log::write("ResultScene: no play was handed over; nothing stored");
        return;
    }

    SqliteDatabase db("nback.db");
    SqliteDatabase master("nBackMaster.db");
    (void)master;  // prepares the working copy, as every finished play does

    const bool number = session.format == PlayFormat::Number;
    ScoreRow row;
    row.playDay = session.playDate;
    row.flow = storedValue(session.flow);
    row.format = storedValue(session.format);
    row.n = session.n;
    row.speed = storedValue(session.speed);
    row.playSeconds = roundedSeconds(counts_.seconds);
    row.isNew = session.flow == Flow::Training ? 1 : 0;
    row.questions = counts_.questions;
    row.correct = counts_.correct;
    row.correctRate = Percent{correctTenths_};
    row.numberCorrect = number ? counts_.stimulus.correct : 0;
    row.numberJudged = number ? counts_.stimulus.judged : 0;
    row.soundCorrect = number ? 0 : counts_.stimulus.correct;
    row.soundJudged = number ? 0 : counts_.stimulus.judged;
    row.positionCorrect = counts_.position.correct;
    row.positionJudged = counts_.position.judged;
    row.bestCombo = counts_.bestCombo;
    // The play's keys are worked out first and written in one batch right after the row; a
    // marker naming both lets the next start finish a store killed between them.
    prefs::Changes keys;
    {
        prefs::Recording recording;
        advanceStreak();
        rememberSettings();
        if (session.flow == Flow::Challenge) useFreeEntry();
        keys = recording.changes();
    }
    journal::PlayStep step;
    step.row = journal::rowValues(row);
    step.keys = keys;
    step.cleared = session.flow == Flow::Challenge && counts_.correct >= session.okLine;
    step.format = storedValue(session.format);
    step.level = session.challengeLevel;
    // A failure raises and ends the scene start here: nothing below runs for a play that
    // was not stored, and the screen says so rather than look like a stored play.
    std::optional<journal::Marker> marker;
    try {
        requireUsable(db);
        step.after = lastPlayRowid(db);
        marker.emplace(step);
        insertPlay(db, row);
    } catch (const RecordError&) {
        notSavedText_ = qs(translate("ResultScene", "This play could not be saved"));
        notSaved_ = true;
        emit notSavedChanged();
        throw;
    }

    prefs::apply(keys);
    try {
        if (session.flow == Flow::Challenge) challengeProgress();
    } catch (const RecordError&) {
        marker->leave();  // the row is stored: the next start clears its level
        throw;
    }
    marker->end();
}

void ResultScreen::advanceStreak() {
    const std::string playDate = prefs::getString(keys::kLastPlayDate);
    const int32_t streak = prefs::getInt(keys::kStreakDays);
    const Date today = clock::today();
    const int32_t updated = nextStreak(playDate, streak, today);
    if (updated != streak) prefs::setInt(keys::kStreakDays, updated);
    prefs::setString(keys::kLastPlayDate, today.toSlash());
}

void ResultScreen::rememberSettings() {
    prefs::setInt(keys::kLastFormat, storedValue(session.format));
    prefs::setInt(keys::kLastNIndex, session.n - 1);
    prefs::setInt(keys::kLastQuestionCount, session.questionCount);
    prefs::setInt(keys::kLastSpeed, storedValue(session.speed));
}

void ResultScreen::useFreeEntry() {
    if (prefs::getString(keys::kFreeChallengeEntry) == kSwitchOn)
        prefs::setString(keys::kFreeChallengeEntry, kSwitchOff);
}

void ResultScreen::challengeProgress() {
    if (counts_.correct < session.okLine) return;
    clearStampShown_ = true;
    emit stampsChanged();

    const int32_t format = storedValue(session.format);
    const int32_t level = session.challengeLevel;
    SqliteDatabase master("nBackMaster.db");
    requireUsable(master);
    markLevelCleared(master, format, level);

    const std::optional<LevelUnlock> unlock = unlockOfLevel(master, format, level);
    const int32_t value = unlock ? unlock->value : 0;
    if (unlock && unlock->released == 0) {
        unlockNOfLevel(master, format, level);
        unlockShown_ = true;
        unlockFormat_ = qs(formatLabel(session.format));
        unlockN_ = qs("N = " + std::to_string(value));
        emit noticesChanged();
    }

    if (lastLevel(master, format) == session.challengeLevel) {
        allClearShown_ = true;
        allClearText_ = qs(allClearMessage(session.format));
        emit noticesChanged();
    }
}

NB_REGISTER_SCREEN(scenes::kResult, ResultScreen);

}  // namespace nb
