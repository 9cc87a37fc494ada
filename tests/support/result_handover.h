#pragma once
// A finished play handed to the result screen as the play screen does it: the shared
// settings the setup screens leave behind, the eight counts put for the next scene change,
// then the load. Used by the tests and by the screenshots.

#include "harness.h"
#include "state/play_handover.h"
#include "state/session.h"

namespace nbtest {

struct FinishedPlay {
    nb::Flow flow = nb::Flow::Training;
    nb::PlayFormat format = nb::PlayFormat::Number;
    int n = 2;
    int questionCount = 20;
    nb::Speed speed = nb::Speed::Normal;
    int level = 0;
    int okLine = 0;
    int playDate = 20260315;
    nb::PlayCounts counts{95.4f, 12, 20, {9, 20}, {10, 20}, 7};
};

inline void handOverPlay(Harness& h, const FinishedPlay& p) {
    nb::session.flow = p.flow;
    nb::session.format = p.format;
    nb::session.n = p.n;
    nb::session.questionCount = p.questionCount;
    nb::session.speed = p.speed;
    nb::session.challengeLevel = p.level;
    nb::session.okLine = p.okLine;
    nb::session.playDate = p.playDate;
    nb::handover::putPlay(p.counts);
    h.load("ResultScene");
}

// A challenge play of the packaged level `level` of `format`, with `ok` correct answers.
inline FinishedPlay challengePlay(nb::PlayFormat format, int level, int correct) {
    FinishedPlay p;
    p.flow = nb::Flow::Challenge;
    p.format = format;
    p.level = level;
    p.n = (level + 1) / 2;
    p.questionCount = 20;
    p.counts.questions = 20;
    p.speed = level % 2 ? nb::Speed::Normal : nb::Speed::High;
    p.okLine = 16;
    p.counts.correct = correct;
    return p;
}

}  // namespace nbtest
