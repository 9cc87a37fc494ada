#pragma once
// Stored plays for the statistics tests and screenshots, written into the working copy of
// nback.db with the result screen's own insert.

#include <cmath>
#include <string>

#include "records/progression.h"
#include "records/sqlite_database.h"

namespace statsseed {

struct Play {
    int pday = 20260315;
    int mode = 0, n = 2, speed = 1;
    int ptime = 60;
    int isNew = 0;
    int quiz = 20;
    int ok_cnt = 15;
    double ok_per = 75;
    int combo = 5;
};

inline std::string insertText(const Play& p) {
    const int half = p.quiz / 2;
    nb::ScoreRow r;
    r.playDay = p.pday;
    r.format = p.mode;
    r.n = p.n;
    r.speed = p.speed;
    r.playSeconds = p.ptime;
    r.isNew = p.isNew;
    r.questions = p.quiz;
    r.correct = p.ok_cnt;
    r.correctRate.tenths = static_cast<int32_t>(std::lround(p.ok_per * 10));
    r.numberCorrect = p.ok_cnt / 2;
    r.numberJudged = half;
    r.positionCorrect = p.ok_cnt - p.ok_cnt / 2;
    r.positionJudged = half;
    r.bestCombo = p.combo;
    return nb::scoreInsert(r);
}

inline void insert(const Play& p) {
    nb::SqliteDatabase db("nback.db");
    db.executeNonQuery(insertText(p));
}

inline std::string queryText(const std::string& sql) {
    nb::SqliteDatabase db("nback.db");
    auto t = db.executeQuery(sql);
    if (!t || t->rows.empty() || t->columns.empty()) return "";
    return t->rows.front().text(t->columns.front()).value_or("");
}

}  // namespace statsseed
