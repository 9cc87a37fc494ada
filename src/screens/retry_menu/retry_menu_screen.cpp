/*
 * Shows the play time stored for today and passes the player's choice to the scene flow, each
 * choice under its own action name.
 */
#include "screens/retry_menu/retry_menu_screen.h"

#include "platform/services.h"
#include "platform/translations.h"
#include "records/possible_plays.h"
#include "records/store.h"
#include "records/sqlite_database.h"
#include "state/scene_flow.h"
#include "state/scene_names.h"
#include "state/session.h"

namespace nb {

namespace {
QString shown(const std::string& text) { return QString::fromStdString(text); }
}  // namespace

// The label stands alone until start() appends the time.
RetryMenuScreen::RetryMenuScreen() : todayPlayTime_(shown(translate("RetryMenuScene", kTodayLabel))) {}

void RetryMenuScreen::start() {
    // Read once, so the session's date and the day summed below agree even if midnight passes in
    // between.
    const Date today = clock::today();
    // A retried play counts for the day it is played, even after midnight.
    session.playDate = today.toYmdInt();

    SqliteDatabase db("nback.db");
    std::optional<int32_t> sum;
    // sum stays empty when the query gives no total, and the fixed zero text then replaces the
    // clock format.
    if (auto whole = playSecondsOfDay(db, today.toYmdInt())) sum = toShownInt32(*whole);
    todayPlayTime_ = shown(translate("RetryMenuScene", kTodayLabel) +
                           (sum ? clockText(*sum) : translate("RetryMenuScene", "0秒")));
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
