#include "records/retry_menu_director.h"

#include "platform/services.h"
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
    std::optional<int32_t> sum;
    if (auto whole = playSecondsOfDay(db, today.toYmdInt())) sum = toShownInt32(*whole);
    if (sum) {
        todaySeconds = *sum;
        todayPlayTimeText.setText(std::string(kTodayLabel) + clockText(todaySeconds));
    } else {
        todaySeconds = 0;
        todayPlayTimeText.setText(std::string(kTodayLabel) + "0秒");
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
