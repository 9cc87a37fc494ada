#pragma once
// Stored plays for the statistics tests and screenshots, written into the working copy of
// nback.db through the store's insert of a play.

#include <cmath>
#include <string>

#include "records/progression.h"
#include "records/sqlite_database.h"
#include "records/store.h"

namespace statsseed {

// One stored play; format and speed hold their stored integers.
struct Play {
    int day = 20260315;
    int format = 0, n = 2, speed = 1;
    int playSeconds = 60;
    int isNew = 0;
    int questionCount = 20;
    int correctCount = 15;
    double correctPercent = 75;
    int combo = 5;
};

inline nb::ScoreRow scoreRow(const Play& p) {
    const int half = p.questionCount / 2;
    nb::ScoreRow r;
    r.playDay = p.day;
    r.format = p.format;
    r.n = p.n;
    r.speed = p.speed;
    r.playSeconds = p.playSeconds;
    r.isNew = p.isNew;
    r.questions = p.questionCount;
    r.correct = p.correctCount;
    r.correctRate.tenths = static_cast<int32_t>(std::lround(p.correctPercent * 10));
    r.numberCorrect = p.correctCount / 2;
    r.numberJudged = half;
    r.positionCorrect = p.correctCount - p.correctCount / 2;
    r.positionJudged = half;
    r.bestCombo = p.combo;
    return r;
}

inline void insert(const Play& p) {
    nb::SqliteDatabase db(nb::kPlaysFile);
    nb::insertPlay(db, scoreRow(p));
}

}  // namespace statsseed
