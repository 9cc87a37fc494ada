#include "play/trial_generator.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "platform/resources.h"
#include "platform/services.h"
#include "state/session.h"

namespace nb {

namespace {
constexpr Color kGray{0.5f, 0.5f, 0.5f, 1.0f};
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

struct Timing {
    float span, ans, clear;
};
constexpr Timing kSpeedTable[] = {{0.5f, 2.0f, 3.0f}, {1.0f, 3.5f, 4.5f}, {1.5f, 5.0f, 7.0f}};

constexpr std::pair<float, float> kCells[9] = {{-330, 530}, {0, 530},  {330, 530},
                                               {-330, 200}, {0, 200},  {330, 200},
                                               {-330, -130}, {0, -130}, {330, -130}};
}  // namespace

void TrialGenerator::start() {
    delta = 0;
    int_ans = 0;
    f_game_time = 0;
    game_time_ = 0;
    bool_game_end = false;
    bool_posi_btn = bool_num_se_btn = bool_all_btn = bool_no_btn = false;
    wst_cnt = st_cnt{};

    format_ = session.format == PlayFormat::Sound ? 1 : 0;
    find("seButton").setActive(soundFormat());
    find("numButton").setActive(!soundFormat());

    // The screens only offer 1 to 10; anything else would read outside the history.
    N = std::clamp(session.n, 1, kMaxN);
    if (N != session.n)
        log::write("play: N " + std::to_string(session.n) + " is outside 1 to 10, playing " +
                   std::to_string(N));
    int_quiz_num_all = session.questionCount > 0 ? session.questionCount : 300;
    int_speed = storedValue(session.speed);
    if (int_speed >= 0 && int_speed <= 2) {
        span = kSpeedTable[int_speed].span;
        f_ans_span = kSpeedTable[int_speed].ans;
        f_clear_span = kSpeedTable[int_speed].clear;
    }

    parentObj = find("parentObj");
    if (!parentObj) throw std::runtime_error("play screen has no grid object parentObj");
    for (const std::string& b : {std::string("posiButton"), stimulusButton(), std::string("allButton"),
                                 std::string("noButton")})
        chage_button_color(b, kGray);
    read_resources();
    ready_ = true;
}

void TrialGenerator::update(float dt) {
    if (bool_game_end || !ready_) return;
    // Summed in double: a float sum of 1/60 s frames loses a tenth of a second in 15 minutes.
    game_time_ += dt;
    f_game_time = static_cast<float>(game_time_);
    start_delta += dt;
    // The frame that ends the lead-in counts whole for the first cycle.
    if (start_delta > f_start_span) delta += dt;

    // All three are tried in order with the same delta: one long frame can do them all.
    if (delta > span && !bool_display) showTile();
    if (delta > f_ans_span && bool_display && !bool_judge) judge();
    if (delta > f_clear_span && bool_display && bool_judge) endCycle();
}

PlayCounts TrialGenerator::counts() const {
    PlayCounts c;
    c.seconds = f_game_time;
    c.correct = int_ok_cnt;
    c.questions = int_quiz_num_all;
    c.position = {wst_cnt.posi_ok, wst_cnt.posi};
    c.stimulus = {wst_cnt.num_se_ok, wst_cnt.num_se};
    c.bestCombo = int_ok_combo_max;
    return c;
}

void TrialGenerator::posiButtonDown() { select("posiButton", bool_posi_btn); }
void TrialGenerator::numButtonDown() { select("numButton", bool_num_se_btn); }
void TrialGenerator::seButtonDown() { select("seButton", bool_num_se_btn); }
void TrialGenerator::allButtonDown() { select("allButton", bool_all_btn); }
void TrialGenerator::noButtonDown() { select("noButton", bool_no_btn); }

void TrialGenerator::showTile() {
    bool_display = true;
    int_game_num += 1;
    Node t = scene().instantiate(tile, parentObj);

    int32_t p = 0, v = 0;
    if (int_game_num < N + 1) {
        v = random::range(0, 9);
        p = random::range(0, 9);
    } else {
        int_quiz_num_now += 1;
        int_ans = random::range(0, 4);
        const st_posi_num back = arr_posi_num[N - 1];  // becomes N back once this one is stored
        switch (int_ans) {
            case ANS_ALL:
                p = back.position;
                v = back.num;
                break;
            case ANS_NUM_SE:
                v = back.num;
                p = gene_random(0, 9, back.position);
                break;
            case ANS_POSI:
                p = back.position;
                v = gene_random(0, 9, back.num);
                break;
            default:
                v = gene_random(0, 9, back.num);
                p = gene_random(0, 9, back.position);
                break;
        }
    }

    auto [x, y] = change_posi(p);
    t.setAnchoredPosition(x, y);
    if (soundFormat()) {
        t.setImage(T2D_S);
        play_sound_se(find("SE" + std::to_string(v + 1)));
    } else {
        t.setImage(T2D_digits[v]);
    }

    for (int k = N; k >= 1; --k) arr_posi_num[k] = arr_posi_num[k - 1];
    arr_posi_num[0] = st_posi_num{p, v};
}

void TrialGenerator::judge() {
    bool_judge = true;
    bool_posi_eq = false;
    bool_num_eq = false;
    if (int_game_num < N + 1) return;

    const bool posEq = arr_posi_num[0].position == arr_posi_num[N].position;
    const bool numEq = arr_posi_num[0].num == arr_posi_num[N].num;
    int32_t type = ANS_NO;
    std::string button = "noButton";
    std::string okImage = T2D_no_ok, ngImage = T2D_no_ng;
    bool right = bool_no_btn;
    if (posEq && numEq) {
        type = ANS_ALL;
        button = "allButton";
        okImage = T2D_all_ok;
        ngImage = T2D_all_ng;
        right = bool_all_btn;
    } else if (numEq) {
        type = ANS_NUM_SE;
        button = stimulusButton();
        okImage = soundFormat() ? T2D_se_ok : T2D_num_ok;
        ngImage = soundFormat() ? T2D_se_ng : T2D_num_ng;
        right = bool_num_se_btn;
    } else if (posEq) {
        type = ANS_POSI;
        button = "posiButton";
        okImage = T2D_posi_ok;
        ngImage = T2D_posi_ng;
        right = bool_posi_btn;
    }

    if (right) {
        play_sound_ok();
        chage_button_image(button, okImage);
        int_ok_cnt += 1;
        combo_cnt(true);
    } else {
        play_sound_ng();
        chage_button_image(button, ngImage);
        combo_cnt(false);
    }
    cnt(type);

    // A short mark over the cell of this trial; its timer removes it.
    Node mark = scene().instantiate(right ? ok_mark : ng_mark, parentObj);
    auto [x, y] = change_posi(arr_posi_num[0].position);
    mark.setAnchoredPosition(x, y);
}

void TrialGenerator::endCycle() {
    // The next cycle counts from the next frame on; what this frame ran past the end is
    // dropped, so each cycle lasts at least its full length and a stalled frame never rushes
    // the next tile.
    delta = 0;
    bool_display = false;
    bool_judge = false;
    if (int_game_num >= N) {
        for (const std::string& b : {std::string("posiButton"), stimulusButton(),
                                     std::string("allButton"), std::string("noButton")})
            chage_button_color(b, kWhite);
        chage_button_image("posiButton", T2D_posi);
        chage_button_image(stimulusButton(), soundFormat() ? T2D_se : T2D_num);
        chage_button_image("allButton", T2D_all);
        chage_button_image("noButton", T2D_no);
        bool_posi_btn = bool_num_se_btn = bool_all_btn = bool_no_btn = false;
    }
    if (int_quiz_num_now >= int_quiz_num_all) bool_game_end = true;
}

void TrialGenerator::select(const std::string& button, bool& flag) {
    if (int_game_num < N + 1) return;
    const std::pair<std::string, std::string> faces[] = {
        {"posiButton", button == "posiButton" ? T2D_posi_sel : T2D_posi},
        {"numButton", button == "numButton" ? T2D_num_sel : T2D_num},
        {"seButton", button == "seButton" ? T2D_se_sel : T2D_se},
        {"allButton", button == "allButton" ? T2D_all_sel : T2D_all},
        {"noButton", button == "noButton" ? T2D_no_sel : T2D_no},
    };
    const std::string hidden = soundFormat() ? "numButton" : "seButton";
    for (auto& [name, image] : faces)
        if (name != hidden || name == button) chage_button_image(name, image);
    bool_posi_btn = bool_num_se_btn = bool_all_btn = bool_no_btn = false;
    flag = true;
}

int32_t TrialGenerator::gene_random(int32_t start, int32_t end, int32_t int_remove) {
    std::vector<int32_t> values;
    for (int32_t i = start; i < end; ++i) values.push_back(i);
    if (int_remove >= 0 && int_remove < static_cast<int32_t>(values.size()))
        values.erase(values.begin() + int_remove);
    if (values.empty()) return start;
    return values[random::range(0, static_cast<int32_t>(values.size()))];
}

std::pair<float, float> TrialGenerator::change_posi(int32_t posi) {
    if (posi < 0 || posi > 8) return {0.0f, 0.0f};
    return kCells[posi];
}

void TrialGenerator::chage_button_image(const std::string& btn_obj, const std::string& T2D_image) {
    find(btn_obj).setImage(T2D_image);
}

void TrialGenerator::chage_button_color(const std::string& btn_obj, Color chg_color) {
    find(btn_obj).setTint(chg_color);
}

void TrialGenerator::play_sound_ok() { find("SE_OK").playSound(); }
void TrialGenerator::play_sound_ng() { find("SE_NG").playSound(); }
void TrialGenerator::play_sound_se(Node sound) { sound.playSound(); }

void TrialGenerator::cnt(int32_t ans) {
    st_cnt& c = wst_cnt;
    switch (ans) {
        case ANS_ALL:
            c.posi += 1;
            c.num_se += 1;
            if (bool_all_btn || bool_posi_btn) c.posi_ok += 1;
            if (bool_all_btn || bool_num_se_btn) c.num_se_ok += 1;
            break;
        case ANS_NUM_SE:
            c.num_se += 1;
            if (bool_num_se_btn) c.num_se_ok += 1;
            break;
        case ANS_POSI:
            c.posi += 1;
            if (bool_posi_btn) c.posi_ok += 1;
            break;
        case ANS_NO:
            c.posi += 1;
            c.num_se += 1;
            if (bool_no_btn) {
                c.posi_ok += 1;
                c.num_se_ok += 1;
            }
            break;
        default:
            break;
    }
}

void TrialGenerator::combo_cnt(bool count) {
    int_ok_combo_now = count ? int_ok_combo_now + 1 : 0;
    int_ok_combo_max = std::max(int_ok_combo_max, int_ok_combo_now);
}

void TrialGenerator::read_resources() {
    T2D_all = "ALL_BTN";
    T2D_no = "NO_BTN";
    T2D_num = "NUM_BTN";
    T2D_posi = "POSI_BTN";
    T2D_se = "SE_BTN";
    T2D_all_sel = "ALL_BTN_SEL";
    T2D_no_sel = "NO_BTN_SEL";
    T2D_num_sel = "NUM_BTN_SEL";
    T2D_posi_sel = "POSI_BTN_SEL";
    T2D_se_sel = "SE_BTN_SEL";
    T2D_all_ok = "ALL_BTN_OK";
    T2D_no_ok = "NO_BTN_OK";
    T2D_num_ok = "NUM_BTN_OK";
    T2D_posi_ok = "POSI_BTN_OK";
    T2D_se_ok = "SE_BTN_OK";
    T2D_all_ng = "ALL_BTN_NG";
    T2D_no_ng = "NO_BTN_NG";
    T2D_num_ng = "NUM_BTN_NG";
    T2D_posi_ng = "POSI_BTN_NG";
    T2D_se_ng = "SE_BTN_NG";
    checkResources();
}

// A play without one of its pictures or sounds would show blank tiles or stay silent:
// refuse to start it with a message naming what is missing.
void TrialGenerator::checkResources() {
    std::vector<std::string> images = {
        T2D_all, T2D_no, T2D_num, T2D_posi, T2D_se,
        T2D_all_sel, T2D_no_sel, T2D_num_sel, T2D_posi_sel, T2D_se_sel,
        T2D_all_ok, T2D_no_ok, T2D_num_ok, T2D_posi_ok, T2D_se_ok,
        T2D_all_ng, T2D_no_ng, T2D_num_ng, T2D_posi_ng, T2D_se_ng, T2D_S};
    images.insert(images.end(), T2D_digits.begin(), T2D_digits.end());
    std::string missing;
    for (const std::string& img : images)
        if (!resources::imageExists(img)) missing += " image " + img;
    std::vector<std::string> sounds = {"SE_OK", "SE_NG"};
    for (int i = 1; i <= 9; ++i) sounds.push_back("SE" + std::to_string(i));
    for (const std::string& s : sounds)
        if (!find(s) || !resources::soundExists(s)) missing += " sound " + s;
    if (!missing.empty()) throw std::runtime_error("play screen cannot start, missing:" + missing);
}

std::string TrialGenerator::stimulusButton() const { return soundFormat() ? "seButton" : "numButton"; }

}  // namespace nb
