/*
 * Copies the open levels of the session's format into an in-memory table and shows one of them at
 * a time. start has to run first: it fills the table, numbers the rows in level order and picks
 * the highest level. A step moves levelIndex_, selects that row into shownRows_ and lets showLevel
 * rebuild the texts. startLevel reads the same shownRows_, so the level played is the level shown,
 * and fills the session before it leaves.
 */
#include "screens/challenge_levels/challenge_levels_screen.h"

#include <algorithm>

#include "platform/translations.h"
#include "records/record_checks.h"
#include "records/sqlite_database.h"
#include "records/store.h"
#include "state/scene_flow.h"
#include "state/scene_names.h"
#include "state/session.h"

namespace nb {

namespace {
QString qs(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

ChallengeLevelsScreen::ChallengeLevelsScreen() : levels_("challengeLevel") {}

void ChallengeLevelsScreen::start() {
    SqliteDatabase db("nBackMaster.db");
    // Kept because later errors name the database file when db itself is gone.
    masterPath_ = db.path;
    requireUsable(db);
    const std::string mode = numberText(storedValue(session.format));
    auto t = levelsOpenToPlay(db, session.format);

    // addRow below hands over its values in this same order, so the two lists have to change
    // together.
    for (const char* c : {"INDEX", "MODE", "LEVEL", "N", "QUIZNUM", "SPEED", "OKLINE", "CLEAR"})
        levels_.addColumn(c);

    // These point into t's rows, so t has to stay alive and unchanged until the loop below has
    // copied them.
    std::vector<const DataRow*> rows;
    if (t)
        for (const DataRow& r : t->rows) rows.push_back(&r);
    // The UNION happens to sort by LEVEL; the list must not depend on that.
    std::stable_sort(rows.begin(), rows.end(), [](const DataRow* a, const DataRow* b) {
        return a->toInt("LEVEL").value_or(0) < b->toInt("LEVEL").value_or(0);
    });
    int32_t maxLevel = 0;
    // INDEX runs from 0 without gaps in level order; stepping and its wrap-around count on that.
    int32_t index = 0;
    for (const DataRow* r : rows) {
        const int32_t level = r->toInt("LEVEL").value_or(0);
        levels_.addRow({numberText(index), numberText(r->toInt("MODE").value_or(0)),
                       numberText(level), numberText(r->toInt("N").value_or(0)),
                       numberText(r->toInt("QUIZNUM").value_or(0)),
                       numberText(r->toInt("SPEED").value_or(0)),
                       // Kept empty when unreadable: an OK line of 0 would clear any play.
                       r->toInt("OKLINE") ? numberText(*r->toInt("OKLINE")) : std::string(),
                       numberText(r->toInt("CLEAR").value_or(0))});
        maxLevel = std::max(maxLevel, level);
        ++index;
    }
    levelCount_ = index;
    // Asked of the database, not taken from the rows above, because those end at the last open
    // level.
    lastLevel_ = lastLevel(db, storedValue(session.format)).value_or(0);

    // Opens on the highest level in the table: with levels 1, 2 and 3 open, level 3 is shown and
    // levelIndex_ becomes 2.
    shownRows_ = levels_.select("LEVEL = '" + numberText(maxLevel) + "'");
    levelIndex_ = shownRows_.empty() ? 0 : shownRows_.front().getInt("INDEX");
    if (shownRows_.empty())
        throw RecordError(RecordFailure::Unreadable, masterPath_,
                          "no challenge level of format " + mode + " can be read");
    showLevel();
}

void ChallengeLevelsScreen::showLevel() {
    // A format without levels has nothing to show.
    if (shownRows_.empty()) return;
    const MemRow& r = shownRows_.front();
    cleared_ = r.getInt("CLEAR") == 1;
    // With only level 1 open, not cleared, and a last level of 20, the steps are locked. If level
    // 1 were also the last level they would stay free and lead back to it.
    stepsLocked_ = levelCount_ == 1 && !cleared_ && lastLevel_ > r.getInt("LEVEL");
    level_ = qs(withArgs(translate("ChallengeLevelsScene", "Level%1"), {r.get("LEVEL")}));
    format_ = qs(r.getInt("MODE") == 0 ? translate("ChallengeLevelsScene", "Number")
                                       : translate("ChallengeLevelsScene", "Sound"));
    n_ = qs(r.get("N"));
    questionCount_ = qs(r.get("QUIZNUM"));
    const int32_t speed = r.getInt("SPEED");
    if (speed >= 0 && speed <= 2) speed_ = qs(speedLabel(speedFrom(speed)));
    const std::string okLine = r.get("OKLINE");
    // An empty OK line is one start could not read; it shows as a dash, and startLevel refuses to
    // play it.
    okLine_ = qs(withArgs(translate("ChallengeLevelsScene", "OK Line %1 Over"),
                          {okLine.empty() ? std::string("-") : okLine}));
    emit levelChanged();
}

void ChallengeLevelsScreen::previousLevel() {
    act("previousLevel", [this] {
        if (stepsLocked_) return tellLocked();
        levelIndex_ -= 1;
        // Wraps from the lowest level to the highest: with three levels, 0 becomes -1 and then 2.
        if (levelIndex_ < 0) levelIndex_ = levelCount_ - 1;
        showLevelAtIndex();
    });
}

void ChallengeLevelsScreen::nextLevel() {
    act("nextLevel", [this] {
        if (stepsLocked_) return tellLocked();
        levelIndex_ += 1;
        if (levelIndex_ >= levelCount_) levelIndex_ = 0;
        showLevelAtIndex();
    });
}

void ChallengeLevelsScreen::startLevel() {
    act("startLevel", [this] {
        if (shownRows_.empty())
            throw RecordError(RecordFailure::Unreadable, masterPath_, "there is no level to start");
        const MemRow& r = shownRows_.front();
        // Parsed before any session field is written, so a refused start leaves the session as it
        // was.
        const std::optional<int32_t> okLine = parseInt32(r.get("OKLINE"));
        if (!okLine)
            throw RecordError(RecordFailure::Unreadable, masterPath_,
                              "the OK line of level " + r.get("LEVEL") + " cannot be read");
        session.challengeLevel = r.getInt("LEVEL");
        session.format = playFormatFrom(r.getInt("MODE"));
        session.n = r.getInt("N");
        session.questionCount = r.getInt("QUIZNUM");
        session.speed = speedFrom(r.getInt("SPEED"));
        session.okLine = *okLine;
        flow::leave(scenes::kChallengeLevels, "startLevel");
    });
}

void ChallengeLevelsScreen::back() {
    act("back", [] { flow::leave(scenes::kChallengeLevels, "back"); });
}

// Needs a row in shownRows_. That holds because stepsLocked_ is set only in showLevel, after its
// check for an empty selection, and a locked screen never selects another row. With level 1 shown,
// the text names levels 1 and 2.
void ChallengeLevelsScreen::tellLocked() {
    const std::string level = shownRows_.front().get("LEVEL");
    lockedReason_ = qs(withArgs(translate("ChallengeLevelsScene", "Clear Level %1 to open Level %2"),
                                {level, numberText(parseInt32(level).value_or(0) + 1)}));
    emit lockedReasonChanged();
}

void ChallengeLevelsScreen::showLevelAtIndex() {
    shownRows_ = levels_.select("INDEX = '" + numberText(levelIndex_) + "'");
    showLevel();
}

NB_REGISTER_SCREEN(scenes::kChallengeLevels, ChallengeLevelsScreen);

}  // namespace nb
