// Plays and stores plays in a loop, for the crash-safety test that kills it at random moments.
// Usage: nback_crash_child DATA_DIR SEED. It prints "ready" once the app is up and "stored"
// after every play whose result screen has started (the row and the streak are written by
// then), unbuffered, so the test knows which plays must survive the kill.

#include <unistd.h>

#include <cstdlib>
#include <random>
#include <string>

#include "harness.h"
#include "records/result_director.h"
#include "state/global.h"
#include "state/scene_names.h"

namespace {

void say(const char* line) {
    const std::string s = std::string(line) + "\n";
    (void)!::write(1, s.data(), s.size());
}

using nb::global;

// A short training play through the real play screen, answered at random.
bool trainingPlay(nbtest::Harness& h, std::mt19937& rng) {
    global::int_level_kbn = global::LEVEL_SEL_FREE;
    global::int_gamefomat = static_cast<int>(rng() % 2);
    global::int_N = 1;
    global::int_quiz_num = 1 + static_cast<int>(rng() % 2);
    global::int_speed = global::CNT_SPEED_HARD;
    h.load(nb::scenes::GameScene);
    const char* answers[] = {"posiButton", "allButton", "noButton"};
    for (int i = 0; i < 400 && h.scene() == nb::scenes::GameScene; ++i) {
        if (rng() % 4 == 0) h.tap(answers[rng() % 3]);
        h.step(0.5f);
    }
    return h.scene() == nb::scenes::ResultScene;
}

// A challenge play handed to the result screen as the play screen hands it over, often at the
// OK line, so the clear and unlock statements run on the master file.
bool challengePlay(nbtest::Harness& h, std::mt19937& rng) {
    const int level = 1 + static_cast<int>(rng() % 20);
    global::int_level_kbn = global::LEVEL_SEL_CHALLENGE;
    global::int_gamefomat = static_cast<int>(rng() % 2);
    global::int_clevel = level;
    global::int_N = (level + 1) / 2;
    global::int_quiz_num = 20;
    global::int_speed = level % 2 ? 1 : 0;
    global::int_okline = 16;
    const int ok = 14 + static_cast<int>(rng() % 7);
    h.engine().onSceneLoaded([ok](nb::Scene& s) {
        auto* d = s.find("ResultDirector").component<nb::ResultDirector>();
        if (!d) return;
        d->f_game_time = 95.0f;
        d->int_ok_cnt = ok;
        d->int_quiz_num_all = 20;
        d->wst_cnt = nb::ResultDirector::st_cnt{ok / 2, 10, ok - ok / 2, 10};
        d->int_ok_combo_max = ok / 2;
    });
    h.load(nb::scenes::ResultScene);
    return h.scene() == nb::scenes::ResultScene;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    nbtest::HarnessOptions o;
    o.dataDir = argv[1];
    nbtest::Harness h(o);
    std::mt19937 rng(static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)));
    h.clock().set(2026, 3, 15);
    h.clock().addDays(static_cast<int>(rng() % 3));
    h.load(nb::scenes::TitleScene);
    say("ready");
    for (unsigned i = 0;; ++i) {
        global::int_playdate = h.clock().t.date.toYmdInt();
        const bool stored = i % 3 == 2 ? challengePlay(h, rng) : trainingPlay(h, rng);
        if (stored) say("stored");
        h.step(1.0f / 60.0f);
        if (rng() % 3 == 0) {
            // The switches are preference writes of their own.
            h.load(nb::scenes::SettingScene);
            const char* switches[] = {"SeBgmBtn", "ComboDisBtn", "OkDispBtn", "QuizDispBtn"};
            h.tap(switches[rng() % 4]);
        }
        if (rng() % 4 == 0) h.clock().addDays(1);
        h.load(nb::scenes::TitleScene);
    }
}
