// The play screen: the countdown, a tile, just after an OK and an NG judge, the stop panel.
#include "shots.h"
#include "state/session.h"

namespace {

// A number play with N = 1 at the normal pace: cycles start at about 4.5, 9.0, 13.5 ... s
// (within a frame at 60 frames a second), the tile shows 1.0 s and the judge comes 3.5 s into
// each cycle.
void prepare(nbtest::Harness& h, nb::PlayFormat format = nb::PlayFormat::Number) {
    nb::session.format = format;
    nb::session.n = 1;
    nb::session.questionCount = 20;
    nb::session.speed = nb::Speed::Normal;
    nb::session.flow = nb::Flow::Training;
    nb::session.switches.comboPopup = true;
    nb::session.switches.okCounter = true;
    nb::session.switches.questionCounter = true;
}

NB_SHOT("PlayScene-leadin", [](nbtest::Harness& h) {
    prepare(h);
    h.load("PlayScene");
    h.run(1.5f);
});

NB_SHOT("PlayScene-tile", [](nbtest::Harness& h) {
    prepare(h);
    h.random().script({6, 4});  // digit 7 in the middle cell
    h.load("PlayScene");
    h.run(5.8f);
});

NB_SHOT("PlayScene-sound", [](nbtest::Harness& h) {
    prepare(h, nb::PlayFormat::Sound);
    h.random().script({2, 0});
    h.load("PlayScene");
    h.run(5.8f);
});

// The last beat of the lead-in: the start word, inside the countdown card's margin.
NB_SHOT("PlayScene-start", [](nbtest::Harness& h) {
    prepare(h);
    h.load("PlayScene");
    h.run(4.3f);
});

// The sound format's Both face: the grid with the sound's mark.
NB_SHOT("PlayScene-sound-both", [](nbtest::Harness& h) {
    prepare(h, nb::PlayFormat::Sound);
    h.random().script({2, 0, 2, 0});
    h.load("PlayScene");
    h.run(9.8f);
});

// Two right answers in a row: the second judge shows the OK face, the mark and 2Combo!.
NB_SHOT("PlayScene-ok", [](nbtest::Harness& h) {
    prepare(h);
    h.random().script({4, 2, 0, 0});  // trial 1 free, trials 2 and 3 repeat it exactly
    h.load("PlayScene");
    h.run(10.2f);
    h.tap("bothButton");
    h.run(4.5f);  // 14.7 s: trial 3 shown
    h.tap("bothButton");
    h.run(2.4f);  // 17.1 s: just after its judge
});

// Only the position repeats and nothing is pressed: the position button shows it was right.
NB_SHOT("PlayScene-ng", [](nbtest::Harness& h) {
    prepare(h);
    h.random().script({4, 2, 2, 1});
    h.load("PlayScene");
    h.run(12.6f);
});

// The same trial, but the number button was pressed: the cross marks the wrong press, the
// position button shows it was the answer.
NB_SHOT("PlayScene-ng-pressed", [](nbtest::Harness& h) {
    prepare(h);
    h.random().script({4, 2, 2, 1});
    h.load("PlayScene");
    h.run(10.2f);
    h.tap("numberButton");
    h.run(2.4f);
});

// The longest header and counters: N = 10, the slowest sound play of 300 questions.
NB_SHOT("PlayScene-largest", [](nbtest::Harness& h) {
    prepare(h, nb::PlayFormat::Sound);
    nb::session.n = 10;
    nb::session.questionCount = 300;
    nb::session.speed = nb::Speed::Low;
    h.load("PlayScene");
    h.run(2.5f);
});

NB_SHOT("PlayScene-selected", [](nbtest::Harness& h) {
    prepare(h);
    h.random().script({4, 2, 1, 3});
    h.load("PlayScene");
    h.run(10.2f);
    h.tap("numberButton");
    h.run(0.3f);
});

NB_SHOT("PlayScene-stop", [](nbtest::Harness& h) {
    prepare(h);
    h.random().script({6, 4});
    h.load("PlayScene");
    h.run(5.8f);
    h.tap("stopButton");
    h.run(0.3f);
});

}  // namespace
