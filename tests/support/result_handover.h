#pragma once
// A finished play handed to the result screen as the play screen does it: the shared
// settings the setup screens leave behind, the eight counts through the after-load hook,
// then the load. Used by the tests and by the screenshots.

#include <stdexcept>

#include "harness.h"
#include "records/result_director.h"
#include "state/global.h"

namespace nbtest {

struct FinishedPlay {
    int kbn = nb::global::LEVEL_SEL_FREE;
    int format = 0;
    int n = 2;
    int quizNum = 20;
    int speed = 1;
    int level = 0;
    int okline = 0;
    int playdate = 20260315;
    float seconds = 95.4f;
    int ok = 12;
    int all = 20;
    nb::ResultDirector::st_cnt cnt{9, 20, 10, 20};
    int combo = 7;
};

inline void handOverPlay(Harness& h, const FinishedPlay& p) {
    nb::global::int_level_kbn = p.kbn;
    nb::global::int_gamefomat = p.format;
    nb::global::int_N = p.n;
    nb::global::int_quiz_num = p.quizNum;
    nb::global::int_speed = p.speed;
    nb::global::int_clevel = p.level;
    nb::global::int_okline = p.okline;
    nb::global::int_playdate = p.playdate;
    h.engine().onSceneLoaded([p](nb::Scene& s) {
        auto* d = s.find("ResultDirector").component<nb::ResultDirector>();
        if (!d) throw std::logic_error("the result screen has no ResultDirector");
        d->f_game_time = p.seconds;
        d->int_ok_cnt = p.ok;
        d->int_quiz_num_all = p.all;
        d->wst_cnt = p.cnt;
        d->int_ok_combo_max = p.combo;
    });
    h.load("ResultScene");
}

// A challenge play of the packaged level `level` of `format`, with `ok` correct answers.
inline FinishedPlay challengePlay(int format, int level, int ok) {
    FinishedPlay p;
    p.kbn = nb::global::LEVEL_SEL_CHALLENGE;
    p.format = format;
    p.level = level;
    p.n = (level + 1) / 2;
    p.quizNum = 20;
    p.all = 20;
    p.speed = level % 2 ? 1 : 0;
    p.okline = 16;
    p.ok = ok;
    return p;
}

}  // namespace nbtest
