#pragma once
// Stored plays for the statistics tests and screenshots, written into the working copy of
// nback.db with the result screen's own insert.

#include <string>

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
    auto i = [](int v) { return std::to_string(v); };
    const int half = p.quiz / 2;
    return "insert into score(pday,fc,mode,n,speed,ptime,new,quiz_num_all ,ok_cnt,ok_per,num_ok,"
           "num,sound_ok,sound,posi_ok,posi,combo) values (" +
           i(p.pday) + "," + i(0) + "," + i(p.mode) + "," + i(p.n) + "," + i(p.speed) + "," +
           i(p.ptime) + "," + i(p.isNew) + "," + i(p.quiz) + "," + i(p.ok_cnt) + "," +
           nb::textForm(p.ok_per) + "," + i(p.ok_cnt / 2) + "," + i(half) + "," + i(0) + "," +
           i(0) + "," + i(p.ok_cnt - p.ok_cnt / 2) + "," + i(half) + "," + i(p.combo) + ")";
}

inline void insert(const Play& p) {
    nb::SqliteDatabase db("nback.db");
    db.ExecuteNonQuery(insertText(p));
}

inline std::string queryText(const std::string& sql) {
    nb::SqliteDatabase db("nback.db");
    auto t = db.ExecuteQuery(sql);
    if (!t || t->Rows.empty() || t->Columns.empty()) return "";
    return t->Rows.front().text(t->Columns.front()).value_or("");
}

}  // namespace statsseed
