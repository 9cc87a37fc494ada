// Result screen, settings screen and retry menu in their states.
#include <QQuickView>
#include <fstream>

#include "app/app.h"
#include "raw_records.h"
#include "records/sqlite_database.h"
#include "records/store.h"
#include "result_handover.h"
#include "shots.h"
#include "state/session.h"

namespace {

// The pictures show a livelier play than the tests' default.
struct Play : nbtest::FinishedPlay {
    Play() {
        counts.correct = 15;
        counts.position = {16, 18};
        counts.stimulus = {14, 18};
    }
};

void finishPlay(nbtest::Harness& h, const Play& p) { nbtest::handOverPlay(h, p); }

// The window draws only what changed since the frame it drew last, and a turned picture drawn
// in strips differs by a few pixels from one drawn whole. The window draws when Qt asks it,
// not on every frame stepped, so which strips of the perfect stamp the shrinking clear stamp
// uncovered depended on the machine's timing; drawn after every frame, the picture is the same
// on every run.
void runDrawn(nbtest::Harness& h, float seconds) {
    QQuickView* window = h.app().window();
    const float dt = 1.0f / 60;
    for (int i = 0, n = static_cast<int>(seconds / dt + 0.5f); i < n; ++i) {
        h.step(dt);
        (void)window->grabWindow();
    }
}

Play challenge(int level, int correct) {
    Play p;
    static_cast<nbtest::FinishedPlay&>(p) = nbtest::challengePlay(nb::PlayFormat::Number, level, correct);
    p.counts.position = {16, 18};
    p.counts.stimulus = {14, 18};
    p.counts.seconds = 93.0f;
    return p;
}

void switchesOn() {
    nb::session.switches.sound = true;
    nb::session.switches.comboPopup = false;
    nb::session.switches.okCounter = true;
    nb::session.switches.questionCounter = true;
}

NB_SHOT("ResultScene", ([](nbtest::Harness& h) {
    finishPlay(h, Play{});
    h.run(0.3f);
}));

NB_SHOT("ResultScene-not-saved", ([](nbtest::Harness& h) {
    std::ofstream(h.dataDir() + "/nback.db", std::ios::binary) << std::string(3000, 'Z');
    finishPlay(h, Play{});
    h.run(0.3f);
}));

NB_SHOT("ResultScene-sound-no-position", ([](nbtest::Harness& h) {
    Play p;
    p.format = nb::PlayFormat::Sound;
    p.counts.position = {0, 0};
    p.counts.stimulus = {3, 16};
    p.counts.correct = 3;
    p.counts.questions = 16;
    p.counts.bestCombo = 1;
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
    h.tap("unlockOkButton");
    h.run(0.2f);
}));

NB_SHOT("ResultScene-last-level", ([](nbtest::Harness& h) {
    nbtest::dropLevelsAbove(0, 18);  // the last level also unlocks an N
    finishPlay(h, challenge(18, 18));
    h.run(2.0f);
}));

NB_SHOT("ResultScene-all-levels", ([](nbtest::Harness& h) {
    finishPlay(h, challenge(20, 17));
    h.run(2.0f);
}));

NB_SHOT("ResultScene-perfect", ([](nbtest::Harness& h) {
    Play p = challenge(1, 20);
    p.counts.position = {20, 20};
    p.counts.stimulus = {20, 20};
    p.counts.bestCombo = 20;
    finishPlay(h, p);
    runDrawn(h, 2.0f);
}));

NB_SHOT("ResultScene-perfect-training", ([](nbtest::Harness& h) {
    Play p;
    p.counts.correct = p.counts.questions = 10;
    p.counts.position = {10, 10};
    p.counts.stimulus = {10, 10};
    p.counts.bestCombo = 10;
    finishPlay(h, p);
    h.run(0.3f);
}));

// The longest numbers: 300 of 300 at the largest N, the slowest sound play, a long time.
NB_SHOT("ResultScene-largest", ([](nbtest::Harness& h) {
    Play p;
    p.format = nb::PlayFormat::Sound;
    p.n = 10;
    p.questionCount = 300;
    p.speed = nb::Speed::Low;
    p.counts.seconds = 2174.5f;
    p.counts.correct = p.counts.questions = 300;
    p.counts.position = {300, 300};
    p.counts.stimulus = {300, 300};
    p.counts.bestCombo = 300;
    finishPlay(h, p);
    h.run(2.0f);
}));

NB_SHOT("ResultScene-largest-challenge", ([](nbtest::Harness& h) {
    Play p = challenge(19, 20);
    p.counts.seconds = 35996399.0f;
    finishPlay(h, p);
    runDrawn(h, 2.0f);
    h.tap("unlockOkButton");
    h.run(0.2f);
}));

NB_SHOT("SettingsScene", ([](nbtest::Harness& h) {
    switchesOn();
    h.load("SettingsScene");
    h.run(0.3f);
}));

NB_SHOT("SettingsScene-confirm", ([](nbtest::Harness& h) {
    switchesOn();
    h.load("SettingsScene");
    h.tap("deleteAllButton");
    h.run(0.3f);
}));

NB_SHOT("SettingsScene-deleted", ([](nbtest::Harness& h) {
    switchesOn();
    h.load("SettingsScene");
    h.tap("deleteAllButton");
    h.tap("deleteOkButton");
    h.run(0.3f);
}));

NB_SHOT("RetryMenuScene", ([](nbtest::Harness& h) {
    {
        nb::SqliteDatabase db("nback.db");
        nb::insertPlay(db, nb::ScoreRow{20260315, 1, 0, 2, 1, 95, 1, 20, 12, nb::Percent{600}, 6, 18,
                                        0, 0, 7, 18, 4});
    }
    h.load("RetryMenuScene");
    h.run(0.3f);
}));

// A whole day and more of play on one date: the longest today's time.
NB_SHOT("RetryMenuScene-largest", ([](nbtest::Harness& h) {
    {
        nb::SqliteDatabase db("nback.db");
        nb::insertPlay(db, nb::ScoreRow{20260315, 1, 1, 10, 2, 35996399, 1, 300, 300, nb::Percent{1000},
                                        150, 150, 0, 0, 150, 150, 300});
    }
    h.load("RetryMenuScene");
    h.run(0.3f);
}));

NB_SHOT("RetryMenuScene-none-today", ([](nbtest::Harness& h) {
    h.load("RetryMenuScene");
    h.run(0.3f);
}));

}  // namespace
