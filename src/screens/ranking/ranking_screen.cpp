/*
 * Fills the ranking screen for the setting held in the session. start() copies that setting into
 * members, and changeOrder() keeps the copy, swaps the sort key and runs showRanking() again.
 * showRanking() rebuilds rows_ from the database, and rows() and blinkingRow() derive their
 * answers from it whenever QML reads them after rankingChanged.
 */
#include "screens/ranking/ranking_screen.h"

#include <QVariantMap>

#include "platform/engine.h"
#include "platform/memtable.h"
#include "records/possible_plays.h"
#include "records/store.h"
#include "state/scene_flow.h"
#include "state/scene_names.h"

namespace nb {

namespace {
std::string slashDate(const std::string& ymd) {
    // Text that is not eight characters long comes back as it is, which also keeps substr in
    // range; "20240315" becomes "2024/03/15".
    if (ymd.size() != 8) return ymd;
    return ymd.substr(0, 4) + "/" + ymd.substr(4, 2) + "/" + ymd.substr(6, 2);
}

QString qs(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

void RankingScreen::start() {
    // Kept open as a member because changeOrder() and leave() use it later, so start() must run
    // before them.
    database_ = std::make_unique<SqliteDatabase>("nback.db");

    format_ = session.format;
    n_ = session.n;
    speed_ = session.speed;
    questionCount_ = session.questionCount;

    backShown_ = session.flow == Flow::TotalsRanking;
    wayOutBlinks_ = session.flow == Flow::TotalsRanking || session.flow == Flow::Training;
    settingText_ = qs("N = " + numberText(n_) + "\u3000Q:" + numberText(questionCount_) +
                      "\u3000SPEED:" + speedLabel(speed_) + "\u3000MODE:" + formatLabel(format_));
    emit settingChanged();

    order_ = Order::Percent;
    showRanking(order_, format_, n_, speed_, questionCount_);
    tellImpossiblePlays(impossiblePlayCount(*database_, PlaySetting{format_, n_, speed_, questionCount_}),
                        database_->path);
}

void RankingScreen::showRanking(Order order, PlayFormat format, int32_t n, Speed speed,
                                  int32_t questionCount) {
    // Emptied and announced before the query, so if reading raises, the screen is left with blank
    // rows and noPlays_ false, not with the previous order's ranking.
    rows_ = {};
    noPlays_ = false;
    emit rankingChanged();

    std::string unit;
    RankedBy by;
    if (order == Order::Percent) {
        by = RankedBy::Percent;
        unit = "%";
    } else if (order == Order::Count) {
        by = RankedBy::Count;
        unit = "OK";
    } else {
        by = RankedBy::Combo;
        unit = "Combo";
    }
    size_t k = 0;
    for (const RankingRow& row : topTen(*database_, by, PlaySetting{format, n, speed, questionCount})) {
        // Keeps k inside the fixed array of kRows, however many rows the query returns.
        if (k >= rows_.size()) break;
        Row& r = rows_[k++];
        r.marked = row.isNew;
        r.rank = row.rank;
        r.score = row.score + unit;
        r.date = slashDate(row.day);
    }
    // k is the number of rows filled, so zero here means the query finished and found nothing.
    noPlays_ = k == 0;
    emit rankingChanged();
}

void RankingScreen::changeOrder() {
    act("changeOrder", [this] {
        if (order_ == Order::Percent) order_ = Order::Count;
        else if (order_ == Order::Count) order_ = Order::Combo;
        else order_ = Order::Percent;
        showRanking(order_, format_, n_, speed_, questionCount_);
    });
}

void RankingScreen::leave() {
    act("leave", [this] {
        // Only the training flow clears the marks; a visit from another flow leaves them to blink
        // again.
        if (session.flow == Flow::Training) {
            // Marks that cannot be cleared stay for the next visit; the player still goes on.
            // Only the rows still marked are rewritten (the same result as clearing every row).
            Engine::instance().guard("RankingScene clear new marks", [this] {
                clearNewMarks(*database_);
            });
        }
        flow::leave(scenes::kRanking, "leave");
    });
}

QString RankingScreen::orderImage() const {
    if (order_ == Order::Percent) return kPercentImage;
    return order_ == Order::Count ? kCountImage : kComboImage;
}

QVariantList RankingScreen::rows() const {
    QVariantList out;
    for (const Row& r : rows_)
        out.append(QVariantMap{{"rank", qs(r.rank)},
                               {"score", qs(r.score)},
                               {"date", qs(r.date)},
                               {"marked", r.marked}});
    return out;
}

int RankingScreen::blinkingRow() const {
    // Searches from the bottom up and returns a zero-based index: with ranks 2 and 5 marked in a
    // full list, the result is 4.
    for (int k = kRows - 1; k >= 0; --k)
        if (rows_[size_t(k)].marked) return k;
    return -1;
}

NB_REGISTER_SCREEN(scenes::kRanking, RankingScreen);

}  // namespace nb
