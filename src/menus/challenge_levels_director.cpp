/*
 * Lets the player step through the playable levels of the session's format and start one. At start
 * the rows are read from the master database, sorted by level and copied as text into an in-memory
 * table, numbered from 0. The previous and next steps change levelIndex, select the row with that
 * number and redraw it. Starting a level copies the shown row into the session before leaving, so
 * start must have filled the table first.
 */
#include "menus/challenge_levels_director.h"

#include <algorithm>

#include "platform/translations.h"
#include "records/record_checks.h"
#include "records/sqlite_database.h"
#include "records/store.h"
#include "state/scene_flow.h"
#include "state/scene_names.h"
#include "state/session.h"

namespace nb {

ChallengeLevelsDirector::ChallengeLevelsDirector() : levels("challengeLevel") {}

void ChallengeLevelsDirector::start() {
    clearMark_ = find("clearMark");
    levelText_ = find("levelText");
    formatText_ = find("formatText");
    nText_ = find("nText");
    questionCountText_ = find("questionCountText");
    speedText_ = find("speedText");
    okLineText_ = find("okLineText");

    SqliteDatabase db("nBackMaster.db");
    // Kept because the database object ends with start, while startLevel still names the file in
    // its errors.
    masterPath_ = db.path;
    requireUsable(db);
    const std::string mode = numberText(storedValue(session.format));
    auto t = levelsOpenToPlay(db, session.format);

    for (const char* c : {"INDEX", "MODE", "LEVEL", "N", "QUIZNUM", "SPEED", "OKLINE", "CLEAR"})
        levels.addColumn(c);

    // These pointers refer to rows inside t, so t must stay alive and unchanged until the copying
    // loop ends.
    std::vector<const DataRow*> rows;
    if (t)
        for (const DataRow& r : t->rows) rows.push_back(&r);
    // The UNION happens to sort by LEVEL; the list must not depend on that.
    std::stable_sort(rows.begin(), rows.end(), [](const DataRow* a, const DataRow* b) {
        // An unreadable level counts as 0, and rows of equal level keep the order they were read
        // in.
        return a->toInt("LEVEL").value_or(0) < b->toInt("LEVEL").value_or(0);
    });
    int32_t maxLevel = 0;
    int32_t index = 0;
    for (const DataRow* r : rows) {
        const int32_t level = r->toInt("LEVEL").value_or(0);
        // Values must follow the column order set above. INDEX is given after sorting, so stepping
        // by it moves through the levels in ascending order.
        levels.addRow({numberText(index), numberText(r->toInt("MODE").value_or(0)),
                       numberText(level), numberText(r->toInt("N").value_or(0)),
                       numberText(r->toInt("QUIZNUM").value_or(0)),
                       numberText(r->toInt("SPEED").value_or(0)),
                       // Kept empty when unreadable: an OK line of 0 would clear any play.
                       r->toInt("OKLINE") ? numberText(*r->toInt("OKLINE")) : std::string(),
                       numberText(r->toInt("CLEAR").value_or(0))});
        maxLevel = std::max(maxLevel, level);
        ++index;
    }
    levelCount = index;

    // Opens on the highest level: with levels 1, 2 and 3, maxLevel is 3 and the row found has
    // INDEX 2, which becomes levelIndex. If several rows share that level, the first is shown.
    shownRows = levels.select("LEVEL = '" + numberText(maxLevel) + "'");
    levelIndex = shownRows.empty() ? 0 : shownRows.front().getInt("INDEX");
    if (shownRows.empty())
        throw RecordError(RecordFailure::Unreadable, masterPath_,
                          "no challenge level of format " + mode + " can be read");
    showLevel();
}

void ChallengeLevelsDirector::showLevel() {
    // A format without levels has nothing to show.
    if (shownRows.empty()) return;
    const MemRow& r = shownRows.front();
    clearMark_.setImageEnabled(r.getInt("CLEAR") == 1);
    levelText_.setText(withArgs(translate("ChallengeLevelsScene", "Level%1"), {r.get("LEVEL")}));
    formatText_.setText(r.getInt("MODE") == 0 ? translate("ChallengeLevelsScene", "Number")
                                           : translate("ChallengeLevelsScene", "Sound"));
    nText_.setText(r.get("N"));
    questionCountText_.setText(r.get("QUIZNUM"));
    const int32_t speed = r.getInt("SPEED");
    if (speed >= 0 && speed <= 2) speedText_.setText(speedLabel(speedFrom(speed)));
    const std::string okLine = r.get("OKLINE");
    okLineText_.setText(withArgs(translate("ChallengeLevelsScene", "OK Line %1 Over"),
                                 {okLine.empty() ? std::string("-") : okLine}));
}

void ChallengeLevelsDirector::previousLevel() {
    levelIndex -= 1;
    // Wraps to the last level: with three levels, stepping back from index 0 gives -1, then 2.
    if (levelIndex < 0) levelIndex = levelCount - 1;
    showLevelAtIndex();
}

void ChallengeLevelsDirector::nextLevel() {
    levelIndex += 1;
    // Wraps to the first level: with three levels, index 2 steps to 3, then 0.
    if (levelIndex >= levelCount) levelIndex = 0;
    showLevelAtIndex();
}

void ChallengeLevelsDirector::startLevel() {
    if (shownRows.empty())
        throw RecordError(RecordFailure::Unreadable, masterPath_, "there is no level to start");
    const MemRow& r = shownRows.front();
    const std::optional<int32_t> okLine = parseInt32(r.get("OKLINE"));
    // Checked before the session is written, so an unreadable OK line leaves the previous settings
    // untouched.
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
}

void ChallengeLevelsDirector::back() { flow::leave(scenes::kChallengeLevels, "back"); }

void ChallengeLevelsDirector::showLevelAtIndex() {
    // INDEX is stored as text, so the number is formatted with numberText, just as it was when the
    // row was added.
    shownRows = levels.select("INDEX = '" + numberText(levelIndex) + "'");
    showLevel();
}

namespace {

void setupChallengeLevelsScene(Scene& s) {
    auto& d = s.root().addComponent<ChallengeLevelsDirector>();
    s.handle("onPreviousLevel", [&d] { d.previousLevel(); });
    s.handle("onNextLevel", [&d] { d.nextLevel(); });
    s.handle("onStart", [&d] { d.startLevel(); });
    s.handle("onBack", [&d] { d.back(); });
}
NB_REGISTER_SCENE(scenes::kChallengeLevels, setupChallengeLevelsScene);

}  // namespace

}  // namespace nb
