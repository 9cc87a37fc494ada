/*
 * Shows today's summed play time and leads on to the game, the level selection or the title
 * through FadeManager. start() writes today's date into the global play date before it reads the
 * total from the score table.
 */
#include "records/select_director.h"

#include "platform/services.h"
#include "records/sqlite_database.h"
#include "state/fade_manager.h"
#include "state/global.h"
#include "state/scene_names.h"

namespace nb {

void SelectDirector::start() {
    const Date today = clock::today();
    // A retried play counts for the day it is played, even after midnight.
    global::int_playdate = today.toYmdInt();

    go_nowplaytime = find("nowplaytime");
    SqliteDatabase db("nback.db");
    // SQL's sum() returns one row even when no play matches, with NULL in it, so the Rows.empty()
    // test alone does not tell a day without plays. The alias must stay the same as the name given
    // to toInt() below.
    auto table = db.ExecuteQuery("select sum(ptime) as now_sum_ptime from score where pday = " +
                                 today.toYmd() + ";");
    std::optional<int32_t> sum;
    if (table && !table->Rows.empty()) sum = table->Rows.front().toInt("now_sum_ptime");
    if (sum) {
        int_now_sum_ptime = *sum;
        go_nowplaytime.setText(std::string(STR_NOW) + global::change_sec_to_ymd(int_now_sum_ptime));
    } else {
        int_now_sum_ptime = 0;
        go_nowplaytime.setText(std::string(STR_NOW) + "0秒");
    }
}

void SelectDirector::RetryBtnDown() { FadeManager::FadeOut(scenes::GameScene); }

void SelectDirector::Level_Select_BtnDown() { FadeManager::FadeOut(scenes::LevelSelScene); }

void SelectDirector::TopBtnDown() { FadeManager::FadeOut(scenes::TitleScene); }

namespace {

void setupSelectScenes(Scene& s) {
    auto& d = s.root().addComponent<SelectDirector>();
    s.handle("RetryBtnDown", [&d] { d.RetryBtnDown(); });
    s.handle("Level_Select_BtnDown", [&d] { d.Level_Select_BtnDown(); });
    s.handle("TopBtnDown", [&d] { d.TopBtnDown(); });
}
NB_REGISTER_SCENE("SelectScenes", setupSelectScenes);

}  // namespace

}  // namespace nb
