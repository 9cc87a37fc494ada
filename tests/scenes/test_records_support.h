#pragma once
// Shared by the record screens' tests: a finished play handed to the result screen as the
// play screen does it, stub layouts for the scenes these screens lead to, and row reads.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "harness.h"
#include "records/result_director.h"
#include "records/sqlite_database.h"
#include "state/global.h"

namespace recordstest {

struct Play {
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

// The shared settings the setup screens leave behind, then the hand-over and the load.
inline void finishPlay(nbtest::Harness& h, const Play& p) {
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
        ASSERT_NE(d, nullptr);
        d->f_game_time = p.seconds;
        d->int_ok_cnt = p.ok;
        d->int_quiz_num_all = p.all;
        d->wst_cnt = p.cnt;
        d->int_ok_combo_max = p.combo;
    });
    h.load("ResultScene");
}

// A challenge play of the packaged level `level` of `format`, with `ok` correct answers.
inline Play challenge(int format, int level, int ok) {
    Play p;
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

inline nb::ResultDirector* resultDirector(nbtest::Harness& h) {
    return h.find("ResultDirector").component<nb::ResultDirector>();
}

inline std::vector<nb::DataRow> rows(const std::string& file, const std::string& query) {
    nb::SqliteDatabase db(file);
    auto t = db.ExecuteQuery(query);
    EXPECT_TRUE(t.has_value()) << query;
    return t ? t->Rows : std::vector<nb::DataRow>{};
}

inline int intOf(const std::string& file, const std::string& query, const std::string& col) {
    auto r = rows(file, query);
    if (r.empty()) return -999;
    return r.front().toInt(col).value_or(-999);
}

inline int scoreCount() { return intOf("nback.db", "select count(*) as c from score", "c"); }

// Layouts for scenes that may not exist yet in this branch; the packaged layout wins.
inline void addStubLayouts(nbtest::Harness& h) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(h.dataDir()) / "stub-layouts";
    fs::create_directories(dir);
    for (const char* name : {"Graph", "TitleScene", "GameScene", "LevelSelScene"}) {
        std::ofstream(dir / (std::string(name) + ".qml"))
            << "import QtQuick\nimport \"qrc:/scenes/common\"\nSceneBase { objectName: \"" << name
            << "\" }\n";
    }
    h.engine().addLayoutDir(dir.string());
}

}  // namespace recordstest
