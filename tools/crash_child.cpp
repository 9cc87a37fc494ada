// Plays and stores plays in a loop, for the crash-safety test that kills it at random moments.
// Usage: nback_crash_child DATA_DIR SEED [stores]. It prints "ready" once the app is up and "stored"
// after every play whose result screen has started (the row and the streak are written by
// then), unbuffered, so the test knows which plays must survive the kill.

#include <unistd.h>

#include <cstdlib>
#include <random>
#include <string>

#include "harness.h"
#include "state/play_handover.h"
#include "state/scene_names.h"
#include "state/session.h"

namespace {

void say(const char* line) {
    const std::string s = std::string(line) + "\n";
    (void)!::write(1, s.data(), s.size());
}

using nb::session;
using nb::Flow;
using nb::PlayFormat;
using nb::Speed;

// A short training play through the real play screen, answered at random.
bool trainingPlay(nbtest::Harness& h, std::mt19937& rng) {
    session.flow = Flow::Training;
    session.format = rng() % 2 ? PlayFormat::Sound : PlayFormat::Number;
    session.n = 1;
    session.questionCount = 1 + static_cast<int>(rng() % 2);
    session.speed = Speed::High;
    h.load(nb::scenes::kPlay);
    const char* answers[] = {"positionButton", "bothButton", "neitherButton"};
    for (int i = 0; i < 400 && h.scene() == nb::scenes::kPlay; ++i) {
        if (rng() % 4 == 0) h.tap(answers[rng() % 3]);
        h.step(0.5f);
    }
    return h.scene() == nb::scenes::kResult;
}

// A challenge play handed to the result screen as the play screen hands it over, often at the
// OK line, so the clear and unlock statements run on the master file.
bool challengePlay(nbtest::Harness& h, std::mt19937& rng) {
    const int level = 1 + static_cast<int>(rng() % 20);
    session.flow = Flow::Challenge;
    session.format = rng() % 2 ? PlayFormat::Sound : PlayFormat::Number;
    session.challengeLevel = level;
    session.n = (level + 1) / 2;
    session.questionCount = 20;
    session.speed = level % 2 ? Speed::Normal : Speed::High;
    session.okLine = 16;
    const int ok = 14 + static_cast<int>(rng() % 7);
    nb::handover::putPlay(nb::PlayCounts{95.0f, ok, 20, {ok / 2, 10}, {ok - ok / 2, 10}, ok / 2});
    h.load(nb::scenes::kResult);
    return h.scene() == nb::scenes::kResult;
}

// "stores": a play's store and deleting every record, in a loop on one fixed day, for the test
// that kills it in the middle of either. It starts a screen (where the repair of an
// interrupted step runs), prints "ready" and waits for one byte on standard input, so the
// test can check the folder while nothing writes; then prints "step" after each store.
int storesLoop(nbtest::Harness& h, std::mt19937& rng) {
    h.load(nb::scenes::kTitle);
    say(h.present("recordNotice") && h.shown("recordNotice") ? "told" : "quiet");
    say("ready");
    char go = 0;
    if (::read(0, &go, 1) != 1) return 0;
    for (;;) {
        session.playDate = h.clock().t.date.toYmdInt();
        if (rng() % 4 == 0) {
            h.load(nb::scenes::kSettings);
            h.tap("deleteAllButton");
            h.tap("deleteOkButton");
        } else {
            const bool challenge = rng() % 2 == 0;
            const int n = 1 + static_cast<int>(rng() % 3);
            session.flow = challenge ? Flow::Challenge : Flow::Training;
            session.format = rng() % 2 ? PlayFormat::Sound : PlayFormat::Number;
            session.challengeLevel = 2 * n - 1;  // an odd level: the row's N names it
            session.n = n;
            session.questionCount = challenge ? 20 : 5 + static_cast<int>(rng() % 3);
            session.speed = rng() % 2 ? Speed::Normal : Speed::High;
            session.okLine = 16;
            const int q = session.questionCount;
            const int ok = challenge ? 14 + static_cast<int>(rng() % 7) : static_cast<int>(rng() % (q + 1));
            nb::handover::putPlay(nb::PlayCounts{30.0f, ok, q, {ok / 2, q}, {ok - ok / 2, q}, ok / 2});
            h.load(nb::scenes::kResult);
        }
        say("step");
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    nbtest::HarnessOptions o;
    o.dataDir = argv[1];
    nbtest::Harness h(o);
    std::mt19937 rng(static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)));
    h.clock().set(2026, 3, 15);
    if (argc > 3 && std::string(argv[3]) == "stores") return storesLoop(h, rng);
    h.clock().addDays(static_cast<int>(rng() % 3));
    h.load(nb::scenes::kTitle);
    say("ready");
    for (unsigned i = 0;; ++i) {
        session.playDate = h.clock().t.date.toYmdInt();
        const bool stored = i % 3 == 2 ? challengePlay(h, rng) : trainingPlay(h, rng);
        if (stored) say("stored");
        h.step(1.0f / 60.0f);
        if (rng() % 3 == 0) {
            // The switches are preference writes of their own.
            h.load(nb::scenes::kSettings);
            const char* switches[] = {"soundButton", "comboPopupButton", "okCounterButton", "questionCounterButton"};
            h.tap(switches[rng() % 4]);
        }
        if (rng() % 4 == 0) h.clock().addDays(1);
        h.load(nb::scenes::kTitle);
    }
}
