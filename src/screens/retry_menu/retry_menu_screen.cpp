#include "screens/retry_menu/retry_menu_screen.h"

#include "platform/services.h"
#include "records/possible_plays.h"
#include "records/sqlite_database.h"
#include "state/scene_flow.h"
#include "state/scene_names.h"
#include "state/session.h"

namespace nb {

void RetryMenuScreen::start() {
    const Date today = clock::today();
    // A retried play counts for the day it is played, even after midnight.
    session.playDate = today.toYmdInt();

    SqliteDatabase db("nback.db");
    auto table = db.executeQuery("select sum(ptime) as now_sum_ptime from score where pday = " +
                                 today.toYmd() + " and " + possiblePlayCondition() + ";");
    std::optional<int32_t> sum;
    if (table && !table->rows.empty())
        if (auto whole = table->rows.front().toInt64("now_sum_ptime")) sum = toShownInt32(*whole);
    todayPlayTime_ = QString::fromStdString(std::string(kTodayLabel) + (sum ? clockText(*sum) : "0秒"));
    emit todayPlayTimeChanged();
}

void RetryMenuScreen::retry() {
    act("retry", [] { flow::leave(scenes::kRetryMenu, "retry"); });
}

void RetryMenuScreen::changeSettings() {
    act("changeSettings", [] { flow::leave(scenes::kRetryMenu, "changeSettings"); });
}

void RetryMenuScreen::backToTitle() {
    act("backToTitle", [] { flow::leave(scenes::kRetryMenu, "backToTitle"); });
}

NB_REGISTER_SCREEN(scenes::kRetryMenu, RetryMenuScreen);

}  // namespace nb
