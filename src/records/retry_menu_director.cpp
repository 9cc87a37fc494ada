/*
 * Shows the play time of the current day and offers the ways on from a training play. start()
 * first moves the session to today's date, which the result screen later writes into the row of
 * the next play, and then reads the day's total. Each button only passes the name of its exit to
 * the flow module, which knows the scenes.
 */
#include "records/retry_menu_director.h"

#include "platform/services.h"
#include "platform/translations.h"
#include "records/possible_plays.h"
#include "records/sqlite_database.h"
#include "state/scene_flow.h"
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
    // Stays empty when the database gives no total; the label then shows zero seconds instead of
    // raising an error.
    if (auto whole = playSecondsOfDay(db, today.toYmdInt())) sum = toShownInt32(*whole);
    if (sum) {
        todaySeconds = *sum;
        todayPlayTimeText.setText(translate("RetryMenuScene", kTodayLabel) + clockText(todaySeconds));
    } else {
        todaySeconds = 0;
        todayPlayTimeText.setText(translate("RetryMenuScene", kTodayLabel) + translate("RetryMenuScene", "0秒"));
    }
}

void RetryMenuDirector::retry() { flow::leave(scenes::kRetryMenu, "retry"); }

void RetryMenuDirector::changeSettings() { flow::leave(scenes::kRetryMenu, "changeSettings"); }

void RetryMenuDirector::backToTitle() { flow::leave(scenes::kRetryMenu, "backToTitle"); }

namespace {

void setupRetryMenuScene(Scene& s) {
    auto& d = s.root().addComponent<RetryMenuDirector>();
    s.handle("onRetry", [&d] { d.retry(); });
    s.handle("onChangeSettings", [&d] { d.changeSettings(); });
    s.handle("onBackToTitle", [&d] { d.backToTitle(); });
}
NB_REGISTER_SCENE(scenes::kRetryMenu, setupRetryMenuScene);

}  // namespace

}  // namespace nb
