#include "records/retry_menu_director.h"

#include "platform/services.h"
#include "platform/translations.h"
#include "records/possible_plays.h"
#include "records/sqlite_database.h"
#include "state/fade_manager.h"
#include "state/scene_names.h"
#include "state/session.h"

namespace nb {

void RetryMenuDirector::start() {
    const Date today = clock::today();
    // A retried play counts for the day it is played, even after midnight.
    session.playDate = today.toYmdInt();

    todayPlayTimeText = find("todayPlayTimeText");
    SqliteDatabase db("nback.db");
    auto table = db.executeQuery("select sum(ptime) as now_sum_ptime from score where pday = " +
                                 today.toYmd() + " and " + possiblePlayCondition() + ";");
    std::optional<int32_t> sum;
    if (table && !table->rows.empty())
        if (auto whole = table->rows.front().toInt64("now_sum_ptime")) sum = toShownInt32(*whole);
    if (sum) {
        todaySeconds = *sum;
        todayPlayTimeText.setText(translate("RetryMenuScene", kTodayLabel) + clockText(todaySeconds));
    } else {
        todaySeconds = 0;
        todayPlayTimeText.setText(translate("RetryMenuScene", kTodayLabel) + translate("RetryMenuScene", "0秒"));
    }
}

void RetryMenuDirector::retry() { FadeManager::fadeOut(scenes::kPlay); }

void RetryMenuDirector::changeSettings() { FadeManager::fadeOut(scenes::kTrainingSetup); }

void RetryMenuDirector::backToTitle() { FadeManager::fadeOut(scenes::kTitle); }

namespace {

void setupRetryMenuScene(Scene& s) {
    auto& d = s.root().addComponent<RetryMenuDirector>();
    s.handle("onRetry", [&d] { d.retry(); });
    s.handle("onChangeSettings", [&d] { d.changeSettings(); });
    s.handle("onBackToTitle", [&d] { d.backToTitle(); });
}
NB_REGISTER_SCENE("RetryMenuScene", setupRetryMenuScene);

}  // namespace

}  // namespace nb
