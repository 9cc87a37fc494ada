#include "records/result_director.h"

#include "platform/services.h"
#include "records/progression.h"
#include "records/sqlite_database.h"
#include "state/blink.h"
#include "state/fade_manager.h"
#include "state/global.h"
#include "state/pref_keys.h"
#include "state/scene_names.h"

namespace nb {

namespace {

// The line under the heading: which play this was.
std::string settingLine(bool training) {
    const bool ja = locale::isJapanese();
    std::string kind = training ? (ja ? "トレーニング" : "Training")
                                : (ja ? "チャレンジ レベル " : "Challenge Level ") +
                                      std::to_string(global::int_clevel);
    return kind + "  ·  " + formatLabel(global::int_gamefomat) + "  ·  N = " +
           std::to_string(global::int_N) + "  ·  " + speedLabel(global::int_speed);
}

}  // namespace

void ResultDirector::start() {
    find("o_playtime").setText(global::change_sec_to_ymd(static_cast<int32_t>(f_game_time)));

    const bool number = global::int_gamefomat == global::CNT_GAMEFOMAT_NUM;
    find("img_ok_per_num").setActive(number);
    find("img_ok_per_se").setActive(!number);

    img_perfect_ = find("img_perfect");
    img_perfect_.setActive(false);
    bl_perdect_flag = false;

    find("o_result_num").setText(std::to_string(int_ok_cnt) + " / " +
                                 std::to_string(int_quiz_num_all));

    const Percent all = percentOf(int_ok_cnt, int_quiz_num_all);
    ok_per_tenths_ = all.tenths;
    f_ok_per = all.value();
    find("o_ok_per").setText("(" + all.shown() + "%)");

    if (wst_cnt.num_se > 0) {
        const Percent p = percentOf(wst_cnt.num_se_ok, wst_cnt.num_se);
        f_ok_per_num_se = p.value();
        find("o_ok_per_num_se").setText(p.shown() + "%");
    } else {
        f_ok_per_num_se = -1;
        find("o_ok_per_num_se").setText("- %");
    }
    if (wst_cnt.posi > 0) {
        const Percent p = percentOf(wst_cnt.posi_ok, wst_cnt.posi);
        f_ok_per_posi = p.value();
        find("o_ok_per_posi").setText(p.shown() + "%");
    } else {
        f_ok_per_posi = -1;
        find("o_ok_per_posi").setText("- %");
    }

    find("o_combo_max").setText(std::to_string(int_ok_combo_max) + "Combo");

    const bool training = global::int_level_kbn == global::LEVEL_SEL_FREE;
    find("o_setting").setText(settingLine(training));
    find("img_ok_line").setActive(!training);
    find("o_okline").setActive(!training);
    if (training) {
        perfect_span = 0;
    } else {
        find("o_okline").setText(std::to_string(global::int_okline) + " OVER");
        perfect_span = 1;
    }

    img_clear_ = find("img_clear");
    img_clear_.setActive(false);
    audiostamp = find("Audio_Stamp");
    flg_okstamp_se = false;

    GO_BG_release_panel = find("BG_release_panel");
    GO_BG_all_clear_panel = find("BG_all_clear_panel");
    GO_BG_release_panel.setActive(false);
    GO_BG_all_clear_panel.setActive(false);
    GO_release_panel = GO_BG_release_panel.child(0);
    go_txt_mode = GO_release_panel.child(0);
    go_txt_n = GO_release_panel.child(1);
    GO_all_clear_panel = GO_BG_all_clear_panel.child(0);
    go_all_clear_msg = GO_all_clear_panel.child(0);

    bl_perdect_flag = int_ok_cnt == int_quiz_num_all;

    play_data_db_ins();
}

void ResultDirector::update(float dt) {
    frame_dt_ = dt;
    Node next = find("NextBtn");
    next.setTint(GetAlphaColor(next.tint()));

    if (img_clear_.active()) {
        if (vec_ok_zoom.x > 1) {
            vec_ok_zoom.x -= zoom_speed;
            vec_ok_zoom.y -= zoom_speed;
        } else {
            vec_ok_zoom.x = 1;
            vec_ok_zoom.y = 1;
            if (!flg_okstamp_se) {
                flg_okstamp_se = true;
                audiostamp.playClip(stampsound);
            }
        }
        img_clear_.setScale(vec_ok_zoom.x, vec_ok_zoom.y);
    }

    delta += dt;
    if (bl_perdect_flag && delta > perfect_span) img_perfect_.setActive(true);
}

void ResultDirector::NextBtnDown() {
    loadSceneDirect(global::int_level_kbn == global::LEVEL_SEL_FREE ? scenes::Graph
                                                                    : scenes::TitleScene);
}

void ResultDirector::panel_tap() {
    GO_BG_release_panel.setActive(false);
    GO_BG_all_clear_panel.setActive(false);
}

void ResultDirector::play_data_db_ins() {
    if (stored_) return;
    stored_ = true;
    // A scene opened without a finished play (a reload, a stray switch) has nothing to store;
    // every real play has at least one question.
    if (int_quiz_num_all <= 0) {
        log::write("ResultScene: no play was handed over; nothing stored");
        return;
    }

    SqliteDatabase db("nback.db");
    SqliteDatabase master("nBackMaster.db");
    (void)master;  // prepares the working copy, as every finished play does

    const bool number = global::int_gamefomat == global::CNT_GAMEFOMAT_NUM;
    ScoreRow row;
    row.pday = global::int_playdate;
    row.fc = global::int_level_kbn;
    row.mode = global::int_gamefomat;
    row.n = global::int_N;
    row.speed = global::int_speed;
    row.ptime = roundedSeconds(f_game_time);
    row.is_new = global::int_level_kbn == global::LEVEL_SEL_FREE ? 1 : 0;
    row.quiz_num_all = int_quiz_num_all;
    row.ok_cnt = int_ok_cnt;
    row.ok_per = Percent{ok_per_tenths_};
    row.num_ok = number ? wst_cnt.num_se_ok : 0;
    row.num = number ? wst_cnt.num_se : 0;
    row.sound_ok = number ? 0 : wst_cnt.num_se_ok;
    row.sound = number ? 0 : wst_cnt.num_se;
    row.posi_ok = wst_cnt.posi_ok;
    row.posi = wst_cnt.posi;
    row.combo = int_ok_combo_max;
    // A failure raises and ends the scene start here: nothing below runs for a play that
    // was not stored.
    db.ExecuteNonQuery(scoreInsert(row));

    streak();
    rememberSettings();
    if (global::int_level_kbn == global::LEVEL_SEL_CHALLENGE) challengeProgress();
}

Color ResultDirector::GetAlphaColor(Color color) {
    time = advanceBlink(time, frame_dt_, speed);
    return blinkColor(color, time);
}

void ResultDirector::streak() {
    const std::string playDate = prefs::getString(keys::PlayDate);
    const int32_t playCnt = prefs::getInt(keys::PlayCnt);
    const Date today = clock::today();
    const int32_t next = nextPlayCnt(playDate, playCnt, today);
    if (next != playCnt) prefs::setInt(keys::PlayCnt, next);
    prefs::setString(keys::PlayDate, today.toSlash());
}

void ResultDirector::rememberSettings() {
    prefs::setInt(keys::PlayFormat, global::int_gamefomat);
    prefs::setInt(keys::PlayN, global::int_N - 1);
    prefs::setInt(keys::PlayQuizNum, global::int_quiz_num);
    prefs::setInt(keys::PlaySpeed, global::int_speed);
}

void ResultDirector::challengeProgress() {
    if (prefs::getString(keys::dairy_reward_flg) == global::FLG_ON)
        prefs::setString(keys::dairy_reward_flg, global::FLG_OFF);

    if (int_ok_cnt < global::int_okline) return;
    img_clear_.setActive(true);

    const std::string format = std::to_string(global::int_gamefomat);
    const std::string level = std::to_string(global::int_clevel);
    SqliteDatabase master("nBackMaster.db");
    master.ExecuteQuery("UPDATE challenge_master set CLEAR = 1  where MODE = " + format +
                        " AND LEVEL = " + level);

    auto unlock = master.ExecuteQuery("select RELEASE ,RELEASE_VALUE from release_master  where MODE = " +
                                      format + " AND LEVEL = " + level);
    if (!unlock) return;
    bool found = false;
    int32_t release = 0;
    int32_t value = 0;
    for (const DataRow& r : unlock->Rows) {
        found = true;
        release = r.toInt("RELEASE").value_or(-1);
        value = r.toInt("RELEASE_VALUE").value_or(0);
    }
    if (found && release == 0) {
        master.ExecuteQuery("UPDATE release_master set RELEASE = 1  where MODE = " + format +
                            " AND LEVEL = " + level);
        GO_BG_release_panel.setActive(true);
        go_txt_mode.setText(formatLabel(global::int_gamefomat));
        go_txt_n.setText("N = " + std::to_string(value));
    }

    auto last = master.ExecuteQuery("select MAX(LEVEL) LEVEL from challenge_master  where MODE = " +
                                    format);
    if (!last || last->Rows.empty()) return;
    if (last->Rows.front().toInt("LEVEL") == global::int_clevel) {
        GO_BG_all_clear_panel.setActive(true);
        go_all_clear_msg.setText(allClearMessage(locale::isJapanese(), global::int_gamefomat));
    }
}

namespace {

void setupResultScene(Scene& s) {
    auto& d = s.find("ResultDirector").addComponent<ResultDirector>();
    s.handle("NextBtnDown", [&d] { d.NextBtnDown(); });
    s.handle("panel_tap", [&d] { d.panel_tap(); });
}
NB_REGISTER_SCENE("ResultScene", setupResultScene);

}  // namespace

}  // namespace nb
