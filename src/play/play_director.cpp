#include "play/play_director.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "play/effect_timers.h"
#include "play/trial_generator.h"
#include "platform/app_state.h"
#include "platform/services.h"
#include "records/result_director.h"
#include "state/fade_manager.h"
#include "state/session.h"
#include "state/scene_names.h"

namespace nb {

PlayDirector::~PlayDirector() {
    if (inactiveHook_) removeAppInactive(inactiveHook_);
    if (paused_) Engine::instance().setTimeScale(1.0f);
}

void PlayDirector::start() {
    BL_FLG_CNTDWN = false;
    BL_FLG_START = false;

    text_ok = find("text_ok");
    img_ok = find("img_ok");
    quiz_num = find("quiz_num");
    img_Q = find("img_Q");
    GO_combo = find("Combo");
    go_start = find("START");
    go_start.setActive(false);
    GO_BG_stop_panel = find("BG_stop_panel");
    GO_BG_stop_panel.setActive(false);
    se_CountDown = find("CountDown");

    GO_combo.setActive(session.switches.comboPopup);
    quiz_num.setActive(session.switches.questionCounter);
    img_Q.setActive(session.switches.questionCounter);
    text_ok.setActive(session.switches.okCounter);
    img_ok.setActive(session.switches.okCounter);

    GO_combo.setText("");

    GO_TBgenerator = find("TrialGenerator");
    TbGenerator_script = GO_TBgenerator.component<TrialGenerator>();
    if (!TbGenerator_script) throw std::runtime_error("play screen has no TrialGenerator");

    f_combo_alfa = 1;
    const Color c = GO_combo.color();
    combo_red = c.r;
    combo_green = c.g;
    combo_blue = c.b;

    cnt_dummy = 0;
    f_game_delta = 0;

    find("playInfo").setText(std::to_string(session.n) + "-back  " +
                             formatLabel(session.format) + "  " +
                             speedLabel(session.speed));
    const std::string n = std::to_string(std::clamp(session.n, 1, 10));
    find("answerHint").setText(locale::isJapanese() ? n + "回前と同じものを選んでください"
                                                    : "Which matches the tile " + n + " back?");
    // Nobody looking means nobody answering: pause instead of judging an empty room.
    inactiveHook_ = onAppInactive([this] { pauseOnLeave(); });
}

void PlayDirector::update(float dt) {
    TrialGenerator* g = TbGenerator_script;
    if (!g) return;
    delta += dt;

    text_ok.setText(std::to_string(g->int_ok_cnt));
    quiz_num.setText(std::to_string(g->int_quiz_num_now) + "/" + std::to_string(g->int_quiz_num_all));

    if (delta > g->f_countdown_span && !BL_FLG_CNTDWN) {
        go_start.setActive(true);
        se_CountDown.playSound();
        BL_FLG_CNTDWN = true;
    }
    if (BL_FLG_CNTDWN && !BL_FLG_START) showCountdownStep();
    if (delta > g->f_start_span && !BL_FLG_START) {
        go_start.destroy();
        BL_FLG_START = true;
    }

    comboPopup();

    if (g->bool_game_end && !leaving_) {
        f_game_delta += dt;
        if (f_game_delta > f_game_end_span) {
            handOver_ = g->counts();
            const PlayCounts counts = handOver_;
            Engine::instance().onSceneLoaded([counts](Scene& s) { handOverTo(s, counts); });
            leaving_ = true;
            loadSceneDirect(scenes::kResult);
        }
    }
}

void PlayDirector::Back() {
    if (leaving_) return;
    GO_BG_stop_panel.setActive(true);
    Engine::instance().setTimeScale(0.0f);
    paused_ = true;
}

void PlayDirector::stop_ok_btn() {
    GO_BG_stop_panel.setActive(false);
    Engine::instance().setTimeScale(1.0f);
    paused_ = false;
    leaving_ = true;
    FadeManager::fadeOut(session.flow == Flow::Training ? scenes::kTrainingSetup
                                                                         : scenes::kChallengeLevels);
}

void PlayDirector::stop_cancel_btn() {
    GO_BG_stop_panel.setActive(false);
    Engine::instance().setTimeScale(1.0f);
    paused_ = false;
}

// Runs on the result screen once its objects exist and before its start(); the engine
// withdraws the hook after this one scene change.
void PlayDirector::handOverTo(Scene& result, const PlayCounts& counts) {
    auto* r = result.find("resultDirector").component<ResultDirector>();
    if (!r) {
        log::write("play: no ResultDirector on " + result.name() + " to receive the counts");
        return;
    }
    r->counts = counts;
}

// The countdown sound beeps once a second from f_countdown_span on; the display follows it:
// 3, 2, 1, then the start word until the first trial begins.
void PlayDirector::showCountdownStep() {
    const int beat = static_cast<int>(std::floor(delta - TbGenerator_script->f_countdown_span));
    const int left = 3 - beat;
    if (left >= 1) go_start.setText(std::to_string(left));
    else go_start.setText(locale::isJapanese() ? "スタート！" : "Start!");
}

// Shown at full strength whenever a run of two or more grows, fading 0.01 of alpha a frame.
void PlayDirector::comboPopup() {
    const int32_t now = TbGenerator_script->int_ok_combo_now;
    if (now < 2) {
        f_combo_alfa = 1;
        GO_combo.setText("");
        cnt_dummy = 0;  // a later run shows again even when it only reaches the old value
        return;
    }
    GO_combo.setColor(Color{combo_red, combo_green, combo_blue, f_combo_alfa});
    f_combo_alfa -= combo_fd_speed;
    if (now != cnt_dummy) {
        f_combo_alfa = 1;
        cnt_dummy = now;
        GO_combo.setColor(Color{combo_red, combo_green, combo_blue, 1});
        GO_combo.setText(std::to_string(now) + "Combo!");
    }
}

void PlayDirector::pauseOnLeave() {
    if (leaving_ || paused_ || !TbGenerator_script || TbGenerator_script->bool_game_end) return;
    Back();
}

namespace {
void setupGameScene(Scene& s) {
    auto& gen = s.find("TrialGenerator").addComponent<TrialGenerator>();
    auto& d = s.root().addComponent<PlayDirector>();
    s.handle("posiButtonDown", [&gen] { gen.posiButtonDown(); });
    s.handle("numButtonDown", [&gen] { gen.numButtonDown(); });
    s.handle("seButtonDown", [&gen] { gen.seButtonDown(); });
    s.handle("allButtonDown", [&gen] { gen.allButtonDown(); });
    s.handle("noButtonDown", [&gen] { gen.noButtonDown(); });
    s.handle("Back", [&d] { d.Back(); });
    s.handle("stop_ok_btn", [&d] { d.stop_ok_btn(); });
    s.handle("stop_cancel_btn", [&d] { d.stop_cancel_btn(); });
    s.onInstantiate(gen.tile, [](Node n) { n.addComponent<TbController>(); });
    s.onInstantiate(gen.ok_mark, [](Node n) { n.addComponent<sp_ok_contoroller>(); });
    s.onInstantiate(gen.ng_mark, [](Node n) { n.addComponent<sp_ng_contoroller>(); });
}
NB_REGISTER_SCENE("PlayScene", setupGameScene);
}  // namespace

}  // namespace nb
