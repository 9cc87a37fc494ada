#include "records/result_director.h"

#include "platform/services.h"
#include "records/progression.h"
#include "records/sqlite_database.h"
#include "state/blink.h"
#include "state/fade_manager.h"
#include "state/session.h"
#include "state/pref_keys.h"
#include "state/scene_names.h"

namespace nb {

namespace {

// The line under the heading: which play this was.
std::string settingLine(bool training) {
    const bool ja = locale::isJapanese();
    std::string kind = training ? (ja ? "トレーニング" : "Training")
                                : (ja ? "チャレンジ レベル " : "Challenge Level ") +
                                      std::to_string(session.challengeLevel);
    return kind + "  ·  " + formatLabel(session.format) + "  ·  N = " +
           std::to_string(session.n) + "  ·  " + speedLabel(session.speed);
}

}  // namespace

void ResultDirector::start() {
    find("o_playtime").setText(clockText(static_cast<int32_t>(counts.seconds)));

    const bool number = session.format == PlayFormat::Number;
    find("img_ok_per_num").setActive(number);
    find("img_ok_per_se").setActive(!number);

    img_perfect_ = find("img_perfect");
    img_perfect_.setActive(false);
    bl_perdect_flag = false;

    find("o_result_num").setText(std::to_string(counts.correct) + " / " +
                                 std::to_string(counts.questions));

    const Percent all = percentOf(counts.correct, counts.questions);
    ok_per_tenths_ = all.tenths;
    f_ok_per = all.value();
    find("o_ok_per").setText("(" + all.shown() + "%)");

    if (counts.stimulus.judged > 0) {
        const Percent p = percentOf(counts.stimulus.correct, counts.stimulus.judged);
        f_ok_per_num_se = p.value();
        find("o_ok_per_num_se").setText(p.shown() + "%");
    } else {
        f_ok_per_num_se = -1;
        find("o_ok_per_num_se").setText("- %");
    }
    if (counts.position.judged > 0) {
        const Percent p = percentOf(counts.position.correct, counts.position.judged);
        f_ok_per_posi = p.value();
        find("o_ok_per_posi").setText(p.shown() + "%");
    } else {
        f_ok_per_posi = -1;
        find("o_ok_per_posi").setText("- %");
    }

    find("o_combo_max").setText(std::to_string(counts.bestCombo) + "Combo");

    const bool training = session.flow == Flow::Training;
    find("o_setting").setText(settingLine(training));
    find("img_ok_line").setActive(!training);
    find("o_okline").setActive(!training);
    if (training) {
        perfect_span = 0;
    } else {
        find("o_okline").setText(std::to_string(session.okLine) + " OVER");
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

    bl_perdect_flag = counts.correct == counts.questions;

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
    loadSceneDirect(session.flow == Flow::Training ? scenes::kGraph
                                                                    : scenes::kTitle);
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
    if (counts.questions <= 0) {
        log::write("ResultScene: no play was handed over; nothing stored");
        return;
    }

    SqliteDatabase db("nback.db");
    SqliteDatabase master("nBackMaster.db");
    (void)master;  // prepares the working copy, as every finished play does

    const bool number = session.format == PlayFormat::Number;
    ScoreRow row;
    row.pday = session.playDate;
    row.fc = storedValue(session.flow);
    row.mode = storedValue(session.format);
    row.n = session.n;
    row.speed = storedValue(session.speed);
    row.ptime = roundedSeconds(counts.seconds);
    row.is_new = session.flow == Flow::Training ? 1 : 0;
    row.quiz_num_all = counts.questions;
    row.ok_cnt = counts.correct;
    row.ok_per = Percent{ok_per_tenths_};
    row.num_ok = number ? counts.stimulus.correct : 0;
    row.num = number ? counts.stimulus.judged : 0;
    row.sound_ok = number ? 0 : counts.stimulus.correct;
    row.sound = number ? 0 : counts.stimulus.judged;
    row.posi_ok = counts.position.correct;
    row.posi = counts.position.judged;
    row.combo = counts.bestCombo;
    // A failure raises and ends the scene start here: nothing below runs for a play that
    // was not stored.
    db.executeNonQuery(scoreInsert(row));

    streak();
    rememberSettings();
    if (session.flow == Flow::Challenge) challengeProgress();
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
    prefs::setInt(keys::PlayFormat, storedValue(session.format));
    prefs::setInt(keys::PlayN, session.n - 1);
    prefs::setInt(keys::PlayQuizNum, session.questionCount);
    prefs::setInt(keys::PlaySpeed, storedValue(session.speed));
}

void ResultDirector::challengeProgress() {
    if (prefs::getString(keys::dairy_reward_flg) == kSwitchOn)
        prefs::setString(keys::dairy_reward_flg, kSwitchOff);

    if (counts.correct < session.okLine) return;
    img_clear_.setActive(true);

    const std::string format = std::to_string(storedValue(session.format));
    const std::string level = std::to_string(session.challengeLevel);
    SqliteDatabase master("nBackMaster.db");
    master.executeQuery("UPDATE challenge_master set CLEAR = 1  where MODE = " + format +
                        " AND LEVEL = " + level);

    auto unlock = master.executeQuery("select RELEASE ,RELEASE_VALUE from release_master  where MODE = " +
                                      format + " AND LEVEL = " + level);
    if (!unlock) return;
    bool found = false;
    int32_t release = 0;
    int32_t value = 0;
    for (const DataRow& r : unlock->rows) {
        found = true;
        release = r.toInt("RELEASE").value_or(-1);
        value = r.toInt("RELEASE_VALUE").value_or(0);
    }
    if (found && release == 0) {
        master.executeQuery("UPDATE release_master set RELEASE = 1  where MODE = " + format +
                            " AND LEVEL = " + level);
        GO_BG_release_panel.setActive(true);
        go_txt_mode.setText(formatLabel(session.format));
        go_txt_n.setText("N = " + std::to_string(value));
    }

    auto last = master.executeQuery("select MAX(LEVEL) LEVEL from challenge_master  where MODE = " +
                                    format);
    if (!last || last->rows.empty()) return;
    if (last->rows.front().toInt("LEVEL") == session.challengeLevel) {
        GO_BG_all_clear_panel.setActive(true);
        go_all_clear_msg.setText(allClearMessage(locale::isJapanese(), session.format));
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
