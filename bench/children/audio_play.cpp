// One play of the real game with its sound on, for bench_audio_cues: the app's own frame loop
// and sound output (on whatever sound server PULSE_SERVER names), a challenge play of the
// given format and speed that the child answers itself (mostly right, so both OK and NG
// sound, and the level is cleared, so the result screen stamps). Every cue the game asks for
// is written to the log with the monotonic time of the request:
//   cue <nanoseconds> <clip>
// and "end" when the result screen has had time to stamp.
//   --format=number|sound --speed=0|1|2 --questions=N --log=FILE --data=DIR
//   --time-scale=X        the game's time scale (the cue timing stays real)
//   --output=sdl|portaudio  the output under test (portaudio where it was built in)
#include <QQuickItem>
#include <QGuiApplication>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "game_child_support.h"
#include "app/app.h"
#include "platform/engine.h"
#include "platform/services.h"
#include "platform/sound_item.h"
#include "screens/play/play_screen.h"
#include "state/scene_names.h"
#include "state/session.h"
#ifdef NBACK_BENCH_PORTAUDIO
#include "portaudio_output.h"
#endif

namespace {

FILE* g_log = nullptr;

long long nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void logCues(nb::Scene& s) {
    for (nb::SoundItem* item : s.rootItem()->findChildren<nb::SoundItem*>()) {
        QObject::connect(item, &nb::SoundItem::played, item, [item] {
            std::fprintf(g_log, "cue %lld %s\n", nowNs(), item->lastClip().toUtf8().constData());
            std::fflush(g_log);
        });
    }
}

// Answers each judged trial once, right four times in five.
class Player {
public:
    void frame() {
        play_ = dynamic_cast<nb::PlayScreen*>(nb::Engine::instance().screen());
        if (!play_) return;
        const nb::TrialCycle& g = play_->cycle();
        if (!g.tileShown) answered_ = false;
        if (!g.tileShown || g.judged || answered_ ||
            g.rules().trialsShown() <= g.rules().n())
            return;
        answered_ = true;
        using A = nb::TrialCycle::Answer;
        A a = g.rules().drawnMatch();
        if (rng_() % 5 == 0) a = static_cast<A>((static_cast<int>(a) + 1) % 4);
        const bool sound = nb::session.format == nb::PlayFormat::Sound;
        switch (a) {
            case A::Both: play_->answerBoth(); break;
            case A::Stimulus:
                if (sound) play_->answerSound();
                else play_->answerNumber();
                break;
            case A::Position: play_->answerPosition(); break;
            case A::Neither: play_->answerNeither(); break;
        }
    }

private:
    nb::PlayScreen* play_ = nullptr;
    bool answered_ = false;
    std::mt19937 rng_{4242};
};

std::string arg(int argc, char** argv, const char* name, const char* fallback) {
    const size_t n = std::strlen(name);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], name, n) == 0 && argv[i][n] == '=') return argv[i] + n + 1;
    return fallback;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const std::string logPath = arg(argc, argv, "--log", "");
    const std::string dataDir = arg(argc, argv, "--data", "");
    const std::string output = arg(argc, argv, "--output", "sdl");
    if (logPath.empty() || dataDir.empty()) return 2;
    g_log = std::fopen(logPath.c_str(), "w");
    if (!g_log) return 2;
#ifdef NBACK_BENCH_PORTAUDIO
    if (output == "portaudio") nb::SoundItem::setOutputFactory(&benchaudio::makePortAudioOutput);
#endif
    if (output != "sdl" && output != "portaudio") return 2;

    gamechild::writeTodaysStreak(QString::fromStdString(dataDir), false);
    nb::AppOptions ao = gamechild::appOptions(QString::fromStdString(dataDir));
    ao.mute = false;
    nb::App a(ao);
    a.show();
    a.start(nb::scenes::kTitle);  // loads the switches (sound on) and the play date
    nb::SoundItem::prepare();
    nb::audio::setMasterVolume(1.0f);

    nb::session.format = arg(argc, argv, "--format", "number") == "sound" ? nb::PlayFormat::Sound
                                                                         : nb::PlayFormat::Number;
    nb::session.speed = static_cast<nb::Speed>(std::stoi(arg(argc, argv, "--speed", "0")));
    nb::session.questionCount = std::stoi(arg(argc, argv, "--questions", "50"));
    nb::session.n = 2;
    nb::session.flow = nb::Flow::Challenge;
    nb::session.challengeLevel = 1;
    nb::session.okLine = nb::session.questionCount / 2;
    const float scale = std::stof(arg(argc, argv, "--time-scale", "1"));

    bool ending = false;
    auto& engine = nb::Engine::instance();
    std::shared_ptr<Player> player;  // a new one for each play: it answers from the first trial
    engine.onEveryFrame([&](float) {
        if (player) player->frame();
    });
    engine.onEverySceneStart([&](nb::Scene& s) {
        logCues(s);
        if (s.name() == nb::scenes::kPlay) {
            player = std::make_shared<Player>();
            engine.setTimeScale(scale);
        }
        if (s.name() == nb::scenes::kResult && !ending) {
            ending = true;
            // 90 frames of the stamp's shrink, then its sound and a second to play it out.
            QTimer::singleShot(4000, &app, [&] {
                std::fprintf(g_log, "end\n");
                std::fclose(g_log);
                g_log = nullptr;
                QGuiApplication::quit();
            });
        }
    });
    // Give the output a moment to open (a real player spends longer on the menus).
    QTimer::singleShot(1500, &app, [&] { engine.loadScene(nb::scenes::kPlay); });
    return app.exec();
}
