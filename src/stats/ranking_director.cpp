#include "stats/ranking_director.h"

#include "platform/memtable.h"
#include "state/blink.h"
#include "state/fade_manager.h"
#include "state/session.h"
#include "state/scene_names.h"

namespace nb {

namespace {
std::string slashDate(const std::string& ymd) {
    if (ymd.size() != 8) return ymd;
    return ymd.substr(0, 4) + "/" + ymd.substr(4, 2) + "/" + ymd.substr(6, 2);
}
}  // namespace

void RankingDirector::start() {
    sqlDB = std::make_unique<SqliteDatabase>("nback.db");

    int_mode = storedValue(session.format);
    int_n = session.n;
    int_speed = storedValue(session.speed);
    int_quiz_num_all = session.questionCount;
    new_time = 0;
    next_time = 0;

    Node next = find("NextBtn");
    Node back = find("RetrunBtn");
    if (session.flow == Flow::TotalsRanking) {
        next.setActive(false);
        back.setActive(true);
        Next_Img = back;
    } else if (session.flow == Flow::Training) {
        next.setActive(true);
        back.setActive(false);
        Next_Img = next;
    }

    find("Level_Text").setText("N = " + numberText(int_n) + "\u3000Q:" +
                               numberText(int_quiz_num_all) + "\u3000SPEED:" +
                               speedLabel(speedFrom(int_speed)) + "\u3000MODE:" + formatLabel(playFormatFrom(int_mode)));

    for (int i = 0; i < kRows; ++i) {
        const std::string k = numberText(i + 1);
        rows_[i] = RowNodes{find("Rank_Text" + k), find("Score_Text" + k), find("Date_Text" + k),
                            find("ImageNew" + k)};
    }

    int_rankbtn_flg = CNS_RANK_PER;
    display_rank(int_rankbtn_flg, int_mode, int_n, int_speed, int_quiz_num_all);
}

void RankingDirector::update(float dt) {
    for (const RowNodes& r : rows_)
        if (r.isNew.imageEnabled()) image_new = r.isNew;
    if (image_new) {
        auto [t, c] = GetAlphaColor(new_time, image_new.tint(), dt);
        new_time = t;
        image_new.setTint(c);
    }
    if (Next_Img) {
        auto [t, c] = GetAlphaColor(next_time, Next_Img.tint(), dt);
        next_time = t;
        Next_Img.setTint(c);
    }
}

void RankingDirector::display_rank(int32_t kind, int32_t mode, int32_t n, int32_t spd,
                                   int32_t quiz) {
    for (RowNodes& r : rows_) {
        r.isNew.setImageEnabled(false);
        r.rank.setText("");
        r.score.setText("");
        r.date.setText("");
    }

    std::string fragment, unit;
    if (kind == CNS_RANK_PER) {
        fragment = "RANK() OVER(ORDER BY ok_per  DESC) Rank, ok_per as Score,";
        unit = "%";
    } else if (kind == CNS_RANK_CNT) {
        fragment = "RANK() OVER(ORDER BY ok_cnt  DESC) Rank, ok_cnt as Score,";
        unit = "OK";
    } else {
        fragment = "RANK() OVER(ORDER BY combo  DESC) Rank, combo as Score,";
        unit = "Combo";
    }
    const std::string query = "SELECT new, " + fragment + " pday FROM score where  mode = " +
                              numberText(mode) + " and n = " + numberText(n) +
                              " and speed = " + numberText(spd) + " and quiz_num_all = " +
                              numberText(quiz) + " LIMIT 10; ";

    auto table = sqlDB->executeQuery(query);
    if (!table) return;
    size_t k = 0;
    for (const DataRow& row : table->rows) {
        if (k >= rows_.size()) break;
        RowNodes& r = rows_[k++];
        r.isNew.setImageEnabled(row.text("new").value_or("") != "0");
        r.rank.setText(row.text("Rank").value_or(""));
        r.score.setText(row.text("Score").value_or("") + unit);
        r.date.setText(slashDate(row.text("pday").value_or("")));
    }
}

std::pair<float, Color> RankingDirector::GetAlphaColor(float time, Color color, float dt) const {
    const float phase = advanceBlink(time, dt, speed);
    return {phase, blinkColor(color, phase)};
}

void RankingDirector::ScoreBtnDown() {
    const char* face;
    if (int_rankbtn_flg == CNS_RANK_PER) {
        int_rankbtn_flg = CNS_RANK_CNT;
        face = T2D_CNT;
    } else if (int_rankbtn_flg == CNS_RANK_CNT) {
        int_rankbtn_flg = CNS_RANK_COMBO;
        face = T2D_COMBO;
    } else {
        int_rankbtn_flg = CNS_RANK_PER;
        face = T2D_PER;
    }
    chage_button_image("Score_Btn", face);
    display_rank(int_rankbtn_flg, int_mode, int_n, int_speed, int_quiz_num_all);
}

void RankingDirector::NextBtnDown() {
    if (session.flow == Flow::TotalsRanking) {
        FadeManager::fadeOut(scenes::kTotals);
    } else if (session.flow == Flow::Training) {
        sqlDB->executeQuery("update score set new = 0;");
        FadeManager::fadeOut(scenes::kCalendar);
    }
}

void RankingDirector::chage_button_image(const std::string& btn_obj, const std::string& T2D_image) {
    find(btn_obj).setImage(T2D_image);
}

namespace {
void setupRanking(Scene& s) {
    auto& d = s.root().addComponent<RankingDirector>();
    s.handle("ScoreBtnDown", [&d] { d.ScoreBtnDown(); });
    s.handle("NextBtnDown", [&d] { d.NextBtnDown(); });
}
NB_REGISTER_SCENE("RankingScene", setupRanking);
}  // namespace

}  // namespace nb
