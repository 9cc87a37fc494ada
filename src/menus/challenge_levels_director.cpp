#include "menus/challenge_levels_director.h"

#include <algorithm>

#include "records/sqlite_database.h"
#include "state/fade_manager.h"
#include "state/session.h"
#include "state/scene_names.h"

namespace nb {

ChallengeLevelsDirector::ChallengeLevelsDirector() : datatable_c("challengeLevel") {}

void ChallengeLevelsDirector::start() {
    SqliteDatabase db("nBackMaster.db");
    const std::string mode = numberText(storedValue(session.format));
    auto t = db.executeQuery("select * from challenge_master where MODE = " + mode +
                             " AND CLEAR = 1 UNION select * from(select * from challenge_master "
                             "where MODE = " + mode + " AND CLEAR = 0 order by LEVEL limit 1 )");

    for (const char* c : {"INDEX", "MODE", "LEVEL", "N", "QUIZNUM", "SPEED", "OKLINE", "CLEAR"})
        datatable_c.addColumn(c);

    std::vector<const DataRow*> rows;
    if (t)
        for (const DataRow& r : t->rows) rows.push_back(&r);
    // The UNION happens to sort by LEVEL; the list must not depend on that.
    std::stable_sort(rows.begin(), rows.end(), [](const DataRow* a, const DataRow* b) {
        return a->toInt("LEVEL").value_or(0) < b->toInt("LEVEL").value_or(0);
    });
    int32_t maxLevel = 0;
    int32_t index = 0;
    for (const DataRow* r : rows) {
        const int32_t level = r->toInt("LEVEL").value_or(0);
        datatable_c.addRow({numberText(index), numberText(r->toInt("MODE").value_or(0)),
                            numberText(level), numberText(r->toInt("N").value_or(0)),
                            numberText(r->toInt("QUIZNUM").value_or(0)),
                            numberText(r->toInt("SPEED").value_or(0)),
                            numberText(r->toInt("OKLINE").value_or(0)),
                            numberText(r->toInt("CLEAR").value_or(0))});
        maxLevel = std::max(maxLevel, level);
        ++index;
    }
    int_clev_cnt = index;

    rows_c = datatable_c.select("LEVEL = '" + numberText(maxLevel) + "'");
    int_level_index = rows_c.empty() ? 0 : rows_c.front().getInt("INDEX");

    go_dis_clear = find("dis_clear");
    go_dis_level = find("dis_level");
    go_dis_quizformat = find("dis_quizformat");
    go_dis_N = find("dis_N");
    go_dis_quiznum = find("dis_quiznum");
    go_dis_speed = find("dis_speed");
    go_dis_okline = find("dis_okline");
    display_ChallengeLevel();
}

void ChallengeLevelsDirector::display_ChallengeLevel() {
    // A format without levels has nothing to show.
    if (rows_c.empty()) return;
    const MemRow& r = rows_c.front();
    go_dis_clear.setImageEnabled(r.getInt("CLEAR") == 1);
    go_dis_level.setText("Level" + r.get("LEVEL"));
    go_dis_quizformat.setText(r.getInt("MODE") == 0 ? "Number" : "Sound");
    go_dis_N.setText(r.get("N"));
    go_dis_quiznum.setText(r.get("QUIZNUM"));
    const int32_t speed = r.getInt("SPEED");
    if (speed >= 0 && speed <= 2) go_dis_speed.setText(speedLabel(speedFrom(speed)));
    go_dis_okline.setText("OK Line " + r.get("OKLINE") + " Over");
}

void ChallengeLevelsDirector::LeftBtn() {
    int_level_index -= 1;
    if (int_level_index < 0) int_level_index = int_clev_cnt - 1;
    showIndex();
}

void ChallengeLevelsDirector::RightBtn() {
    int_level_index += 1;
    if (int_level_index >= int_clev_cnt) int_level_index = 0;
    showIndex();
}

void ChallengeLevelsDirector::StartBtnDown() {
    if (rows_c.empty()) return;
    const MemRow& r = rows_c.front();
    session.challengeLevel = r.getInt("LEVEL");
    session.format = playFormatFrom(r.getInt("MODE"));
    session.n = r.getInt("N");
    session.questionCount = r.getInt("QUIZNUM");
    session.speed = speedFrom(r.getInt("SPEED"));
    session.okLine = r.getInt("OKLINE");
    loadSceneDirect(scenes::kPlay);
}

void ChallengeLevelsDirector::Back() { loadSceneDirect(scenes::kChallengeFormat); }

void ChallengeLevelsDirector::showIndex() {
    rows_c = datatable_c.select("INDEX = '" + numberText(int_level_index) + "'");
    display_ChallengeLevel();
}

namespace {

void setupCLevScene(Scene& s) {
    auto& d = s.root().addComponent<ChallengeLevelsDirector>();
    s.handle("LeftBtn", [&d] { d.LeftBtn(); });
    s.handle("RightBtn", [&d] { d.RightBtn(); });
    s.handle("StartBtnDown", [&d] { d.StartBtnDown(); });
    s.handle("Back", [&d] { d.Back(); });
}
NB_REGISTER_SCENE(scenes::kChallengeLevels, setupCLevScene);

}  // namespace

}  // namespace nb
