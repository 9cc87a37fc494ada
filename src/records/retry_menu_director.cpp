#include "records/retry_menu_director.h"

#include "platform/services.h"
#include "records/sqlite_database.h"
#include "state/fade_manager.h"
#include "state/session.h"
#include "state/scene_names.h"

namespace nb {

void RetryMenuDirector::start() {
    const Date today = clock::today();
    // A retried play counts for the day it is played, even after midnight.
    session.playDate = today.toYmdInt();

    go_nowplaytime = find("nowplaytime");
    SqliteDatabase db("nback.db");
    auto table = db.executeQuery("select sum(ptime) as now_sum_ptime from score where pday = " +
                                 today.toYmd() + ";");
    std::optional<int32_t> sum;
    if (table && !table->rows.empty()) sum = table->rows.front().toInt("now_sum_ptime");
    if (sum) {
        int_now_sum_ptime = *sum;
        go_nowplaytime.setText(std::string(STR_NOW) + clockText(int_now_sum_ptime));
    } else {
        int_now_sum_ptime = 0;
        go_nowplaytime.setText(std::string(STR_NOW) + "0秒");
    }
}

void RetryMenuDirector::RetryBtnDown() { FadeManager::fadeOut(scenes::kPlay); }

void RetryMenuDirector::Level_Select_BtnDown() { FadeManager::fadeOut(scenes::kTrainingSetup); }

void RetryMenuDirector::TopBtnDown() { FadeManager::fadeOut(scenes::kTitle); }

namespace {

void setupSelectScenes(Scene& s) {
    auto& d = s.root().addComponent<RetryMenuDirector>();
    s.handle("RetryBtnDown", [&d] { d.RetryBtnDown(); });
    s.handle("Level_Select_BtnDown", [&d] { d.Level_Select_BtnDown(); });
    s.handle("TopBtnDown", [&d] { d.TopBtnDown(); });
}
NB_REGISTER_SCENE("RetryMenuScene", setupSelectScenes);

}  // namespace

}  // namespace nb
