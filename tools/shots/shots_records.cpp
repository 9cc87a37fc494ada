// Result screen, settings screen and retry menu in their states.
#include "records/result_director.h"
#include "records/sqlite_database.h"
#include "result_handover.h"
#include "shots.h"
#include "state/global.h"

namespace {

// The pictures show a livelier play than the tests' default.
struct Play : nbtest::FinishedPlay {
    Play() {
        ok = 15;
        cnt = {16, 18, 14, 18};
    }
};

void finishPlay(nbtest::Harness& h, const Play& p) { nbtest::handOverPlay(h, p); }

Play challenge(int level, int ok) {
    Play p;
    static_cast<nbtest::FinishedPlay&>(p) = nbtest::challengePlay(0, level, ok);
    p.cnt = {16, 18, 14, 18};
    p.seconds = 93.0f;
    return p;
}

void switchesOn() {
    nb::global::str_sebgm_flg = "1";
    nb::global::str_combo_flg = "0";
    nb::global::str_ok_disp_flg = "1";
    nb::global::str_quiz_disp_flg = "1";
}

NB_SHOT("ResultScene", ([](nbtest::Harness& h) {
    finishPlay(h, Play{});
    h.run(0.3f);
}));

NB_SHOT("ResultScene-sound-nopos", ([](nbtest::Harness& h) {
    Play p;
    p.format = 1;
    p.cnt = {0, 0, 3, 16};
    p.ok = 3;
    p.all = 16;
    p.combo = 1;
    finishPlay(h, p);
    h.run(0.3f);
}));

NB_SHOT("ResultScene-clear-unlock", ([](nbtest::Harness& h) {
    finishPlay(h, challenge(2, 17));
    h.run(2.0f);
}));

NB_SHOT("ResultScene-clear-under-notice", ([](nbtest::Harness& h) {
    finishPlay(h, challenge(2, 17));
    h.run(2.0f);
    h.tap("ReleaseOkBtn");
    h.run(0.2f);
}));

NB_SHOT("ResultScene-last-level", ([](nbtest::Harness& h) {
    {
        nb::SqliteDatabase master("nBackMaster.db");  // the last level also unlocks an N
        master.ExecuteQuery("delete from challenge_master where MODE = 0 AND LEVEL > 18");
    }
    finishPlay(h, challenge(18, 18));
    h.run(2.0f);
}));

NB_SHOT("ResultScene-all-levels", ([](nbtest::Harness& h) {
    finishPlay(h, challenge(20, 17));
    h.run(2.0f);
}));

NB_SHOT("ResultScene-perfect", ([](nbtest::Harness& h) {
    Play p = challenge(1, 20);
    p.cnt = {20, 20, 20, 20};
    p.combo = 20;
    finishPlay(h, p);
    h.run(2.0f);
}));

NB_SHOT("ResultScene-perfect-training", ([](nbtest::Harness& h) {
    Play p;
    p.ok = p.all = 10;
    p.cnt = {10, 10, 10, 10};
    p.combo = 10;
    finishPlay(h, p);
    h.run(0.3f);
}));

NB_SHOT("SettingScene", ([](nbtest::Harness& h) {
    switchesOn();
    h.load("SettingScene");
    h.run(0.3f);
}));

NB_SHOT("SettingScene-confirm", ([](nbtest::Harness& h) {
    switchesOn();
    h.load("SettingScene");
    h.tap("DeleteAllBtn");
    h.run(0.3f);
}));

NB_SHOT("SettingScene-deleted", ([](nbtest::Harness& h) {
    switchesOn();
    h.load("SettingScene");
    h.tap("DeleteAllBtn");
    h.tap("DeleteOkBtn");
    h.run(0.3f);
}));

NB_SHOT("SelectScenes", ([](nbtest::Harness& h) {
    {
        nb::SqliteDatabase db("nback.db");
        db.ExecuteNonQuery(
            "insert into score(pday,fc,mode,n,speed,ptime,new,quiz_num_all ,ok_cnt,ok_per,num_ok,"
            "num,sound_ok,sound,posi_ok,posi,combo) values "
            "(20260315,1,0,2,1,95,1,20,12,60,6,18,0,0,7,18,4)");
    }
    h.load("SelectScenes");
    h.run(0.3f);
}));

NB_SHOT("SelectScenes-none-today", ([](nbtest::Harness& h) {
    h.load("SelectScenes");
    h.run(0.3f);
}));

}  // namespace
