/*
 * Fills a table with the best plays of one setting and handles its buttons. start() has to come
 * first: it takes the setting from the session, opens the database and finds the nodes that
 * showRanking() and update() work on. changeOrder() steps to the next measure and redraws the
 * table through showRanking(), while update() only moves the blinking. leave() clears the new
 * marks in the training flow and then hands over to the scene flow.
 */
#include "stats/ranking_director.h"

#include "platform/memtable.h"
#include "records/possible_plays.h"
#include "state/blink.h"
#include "state/scene_flow.h"
#include "state/scene_names.h"

namespace nb {

namespace {
// "20261201" becomes "2026/12/01"; text of another length is shown as stored, which also keeps
// substr within range.
std::string slashDate(const std::string& ymd) {
    if (ymd.size() != 8) return ymd;
    return ymd.substr(0, 4) + "/" + ymd.substr(4, 2) + "/" + ymd.substr(6, 2);
}
}  // namespace

void RankingDirector::start() {
    database_ = std::make_unique<SqliteDatabase>("nback.db");

    format = session.format;
    n = session.n;
    speed = session.speed;
    questionCount = session.questionCount;
    newMarkPhase_ = 0;
    buttonPhase_ = 0;

    Node next = find("nextButton");
    Node back = find("backButton");
    // These two flows pick the button that shows and blinks. In another flow this code changes
    // neither button, and update() copes with a blinkingButton_ that was not set.
    if (session.flow == Flow::TotalsRanking) {
        next.setActive(false);
        back.setActive(true);
        blinkingButton_ = back;
    } else if (session.flow == Flow::Training) {
        next.setActive(true);
        back.setActive(false);
        blinkingButton_ = next;
    }

    find("settingText").setText("N = " + numberText(n) + "\u3000Q:" +
                                numberText(questionCount) + "\u3000SPEED:" +
                                speedLabel(speed) + "\u3000MODE:" + formatLabel(format));

    // Node names count from 1 and rows_ from 0: rows_[0] holds rankText1, rows_[9] holds
    // rankText10.
    for (int i = 0; i < kRows; ++i) {
        const std::string k = numberText(i + 1);
        rows_[i] = RowNodes{find("rankText" + k), find("scoreText" + k), find("dateText" + k),
                            find("newMarkImage" + k)};
    }

    order = Order::Percent;
    showRanking(order, format, n, speed, questionCount);
    tellImpossiblePlays(impossiblePlayCount(*database_, PlaySetting{format, n, speed, questionCount}),
                        database_->path);
}

void RankingDirector::update(float dt) {
    // The lowest marked row blinks.
    for (const RowNodes& r : rows_)
        if (r.newMark.imageEnabled()) blinkingNewMark_ = r.newMark;
    if (blinkingNewMark_) {
        // Marker and button each keep a phase of their own, so advancing one does not move the
        // other.
        auto [phase, color] = blinkFrame(newMarkPhase_, blinkingNewMark_.tint(), dt);
        newMarkPhase_ = phase;
        blinkingNewMark_.setTint(color);
    }
    if (blinkingButton_) {
        auto [phase, color] = blinkFrame(buttonPhase_, blinkingButton_.tint(), dt);
        buttonPhase_ = phase;
        blinkingButton_.setTint(color);
    }
}

void RankingDirector::showRanking(Order order, PlayFormat format, int32_t n, Speed speed,
                                  int32_t questionCount) {
    // Cleared first, because a setting with fewer than ten plays fills only the upper rows and the
    // previous order's text would stay in the rest.
    for (RowNodes& r : rows_) {
        r.newMark.setImageEnabled(false);
        r.rank.setText("");
        r.score.setText("");
        r.date.setText("");
    }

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
        // rows_ has a fixed size, so a longer result is cut off here instead of writing past its
        // end.
        if (k >= rows_.size()) break;
        RowNodes& r = rows_[k++];
        r.newMark.setImageEnabled(row.isNew);
        r.rank.setText(row.rank);
        r.score.setText(row.score + unit);
        r.date.setText(slashDate(row.day));
    }
}

// Changes no member: the caller stores the returned phase and color, which lets one method serve
// both the marker and the button.
std::pair<float, Color> RankingDirector::blinkFrame(float phase, Color color, float dt) const {
    const float next = advanceBlink(phase, dt, blinkRate_);
    return {next, blinkColor(color, next)};
}

void RankingDirector::changeOrder() {
    const char* image;
    // The cycle is Percent, Count, Combo and back to Percent. The image is that of the order now
    // chosen, and order has to change before showRanking() reads it below.
    if (order == Order::Percent) {
        order = Order::Count;
        image = kCountImage;
    } else if (order == Order::Count) {
        order = Order::Combo;
        image = kComboImage;
    } else {
        order = Order::Percent;
        image = kPercentImage;
    }
    setButtonImage("orderButton", image);
    showRanking(order, format, n, speed, questionCount);
}

void RankingDirector::leave() {
    // Only the training flow counts as having seen the marks; a visit from the totals screen
    // leaves them for later.
    if (session.flow == Flow::Training) {
        // Marks that cannot be cleared stay for the next visit; the player still goes on.
        // Only the rows still marked are rewritten (the same result as clearing every row).
        Engine::instance().guard("RankingScene clear new marks", [this] {
            clearNewMarks(*database_);
        });
    }
    flow::leave(scenes::kRanking, "leave");
}

void RankingDirector::setButtonImage(const std::string& button, const std::string& image) {
    find(button).setImage(image);
}

namespace {
void setupRanking(Scene& s) {
    // The handlers keep a reference to the component, so it has to live as long as they can be
    // called.
    auto& d = s.root().addComponent<RankingDirector>();
    s.handle("onChangeOrder", [&d] { d.changeOrder(); });
    s.handle("onNext", [&d] { d.leave(); });
    s.handle("onBack", [&d] { d.leave(); });
}
NB_REGISTER_SCENE(scenes::kRanking, setupRanking);
}  // namespace

}  // namespace nb
