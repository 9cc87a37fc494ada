#pragma once
// Shared by the record screens' tests: the hand-over of a finished play, stub layouts for the scenes these screens lead to, and row reads.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "raw_records.h"
#include "records/store.h"
#include "harness.h"
#include "records/result_director.h"
#include "records/sqlite_database.h"
#include "result_handover.h"
#include "state/session.h"

namespace recordstest {

using Play = nbtest::FinishedPlay;

// The hand-over must have reached the director: a missing one fails the test here.
inline void finishPlay(nbtest::Harness& h, const Play& p) {
    const char* missing = "the result screen has no ResultDirector";
    const size_t before = h.log().count(missing);
    nbtest::handOverPlay(h, p);
    ASSERT_EQ(h.log().count(missing), before) << "the hand-over did not arrive";
}

inline Play challenge(int format, int level, int correct) {
    return nbtest::challengePlay(nb::playFormatFrom(format), level, correct);
}

inline nb::ResultDirector* resultDirector(nbtest::Harness& h) {
    return h.find("resultDirector").component<nb::ResultDirector>();
}

inline std::vector<nb::DataRow> rows(const std::string& file, const std::string& query) {
    nb::SqliteDatabase db(file);
    auto t = db.executeQuery(query);
    EXPECT_TRUE(t.has_value()) << query;
    return t ? t->rows : std::vector<nb::DataRow>{};
}

inline int intOf(const std::string& file, const std::string& query, const std::string& col) {
    auto r = rows(file, query);
    if (r.empty()) return -999;
    return r.front().toInt(col).value_or(-999);
}

inline int scoreCount() { return nbtest::countRows("nback.db", "score"); }

// Layouts for scenes that may not exist yet in this branch; the packaged layout wins.
inline void addStubLayouts(nbtest::Harness& h) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(h.dataDir()) / "stub-layouts";
    fs::create_directories(dir);
    for (const char* name : {"GraphScene", "TitleScene", "PlayScene", "TrainingSetupScene"}) {
        std::ofstream(dir / (std::string(name) + ".qml"))
            << "import QtQuick\nimport NBack\nSceneBase { objectName: \"" << name
            << "\" }\n";
    }
    h.engine().addLayoutDir(dir.string());
}

}  // namespace recordstest
