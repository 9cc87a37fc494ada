#include "play/trial_generator.h"

#include <optional>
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
    float tileDelay, answerDeadline, cycleLength;
};
constexpr Timing kSpeedTable[] = {{0.5f, 2.0f, 3.0f}, {1.0f, 3.5f, 4.5f}, {1.5f, 5.0f, 7.0f}};

constexpr std::pair<float, float> kCells[9] = {{-330, 530}, {0, 530},  {330, 530},
                                               {-330, 200}, {0, 200},  {330, 200},
                                               {-330, -130}, {0, -130}, {330, -130}};

// An answer button of the layout and its faces: idle, selected, and after the judge when it
// was the right one, answered or not.
struct AnswerButton {
    const char* name;
    const char* idle;
    const char* selected;
    const char* ok;
    const char* ng;
};
constexpr AnswerButton kPositionButton{"positionButton", "POSI_BTN", "POSI_BTN_SEL",
                                       "POSI_BTN_OK", "POSI_BTN_NG"};
constexpr AnswerButton kNumberButton{"numberButton", "NUM_BTN", "NUM_BTN_SEL", "NUM_BTN_OK",
                                     "NUM_BTN_NG"};
constexpr AnswerButton kSoundButton{"soundButton", "SE_BTN", "SE_BTN_SEL", "SE_BTN_OK",
                                    "SE_BTN_NG"};
constexpr AnswerButton kBothButton{"bothButton", "ALL_BTN", "ALL_BTN_SEL", "ALL_BTN_OK",
                                   "ALL_BTN_NG"};
constexpr AnswerButton kNeitherButton{"neitherButton", "NO_BTN", "NO_BTN_SEL", "NO_BTN_OK",
                                      "NO_BTN_NG"};
constexpr const AnswerButton* kAnswerButtons[] = {&kPositionButton, &kNumberButton, &kSoundButton,
                                                  &kBothButton, &kNeitherButton};

constexpr const char* kDigitImages[9] = {"NUM_1", "NUM_2", "NUM_3", "NUM_4", "NUM_5",
                                         "NUM_6", "NUM_7", "NUM_8", "NUM_9"};
constexpr const char* kSoundTileImage = "SOUND_TILE";

// Sound objects of the layout and the sounds they play.
constexpr const char* kOkSound = "okSound";
constexpr const char* kNgSound = "ngSound";
std::string stimulusSoundObject(int32_t stimulus) {
    return "stimulusSound" + std::to_string(stimulus + 1);
}
std::string stimulusSoundResource(int32_t stimulus) { return "SE" + std::to_string(stimulus + 1); }

// The button of the digit or sound stream: only the one of the play's format is shown.
const AnswerButton& stimulusButton(bool soundFormat) {
    return soundFormat ? kSoundButton : kNumberButton;
}

const AnswerButton& buttonOf(nback::Press press, bool soundFormat) {
    switch (press) {
        case nback::Press::Position: return kPositionButton;
        case nback::Press::Stimulus: return stimulusButton(soundFormat);
        case nback::Press::Both: return kBothButton;
        case nback::Press::Neither:
        case nback::Press::None: break;
    }
    return kNeitherButton;
}

// The rules draw from the platform's random source, so seeded and scripted plays stay as
// they were.
class ServiceRandom : public nback::Random {
public:
    int32_t range(int32_t lo, int32_t hiExclusive) override {
        return random::range(lo, hiExclusive);
    }
};
}  // namespace

void TrialGenerator::start() {
    cycleTime = 0;
    playTime = 0;
    playTimeSum_ = 0;
    ended = false;

    soundFormat_ = session.format == PlayFormat::Sound;
    find(kSoundButton.name).setActive(soundFormat());
    find(kNumberButton.name).setActive(!soundFormat());

    // The screens only offer 1 to 10; anything else would read outside the history.
    rules_ = nback::PlayRules(session.n, session.questionCount);
    if (rules_.n() != session.n)
        log::write("play: N " + std::to_string(session.n) + " is outside 1 to 10, playing " +
                   std::to_string(rules_.n()));
    const int32_t speed = storedValue(session.speed);
    if (speed >= 0 && speed <= 2) {
        tileDelay = kSpeedTable[speed].tileDelay;
        answerDeadline = kSpeedTable[speed].answerDeadline;
        cycleLength = kSpeedTable[speed].cycleLength;
    }

    tileLayer = find("tileLayer");
    if (!tileLayer) throw std::runtime_error("play screen has no grid object tileLayer");
    for (const AnswerButton* b : {&kPositionButton, &stimulusButton(soundFormat()), &kBothButton,
                                  &kNeitherButton})
        setButtonTint(b->name, kGray);
    checkResources();
    ready_ = true;
}

void TrialGenerator::update(float dt) {
    if (ended || !ready_) return;
    // Summed in double: a float sum of 1/60 s frames loses a tenth of a second in 15 minutes.
    playTimeSum_ += dt;
    playTime = static_cast<float>(playTimeSum_);
    elapsed += dt;
    // The frame that ends the lead-in counts whole for the first cycle.
    if (elapsed > leadIn) cycleTime += dt;

    // All three are tried in order with the same time: one long frame can do them all.
    if (cycleTime > tileDelay && !tileShown) showTile();
    if (cycleTime > answerDeadline && tileShown && !judged) judge();
    if (cycleTime > cycleLength && tileShown && judged) endCycle();
}

PlayCounts TrialGenerator::counts() const { return rules_.counts(playTime); }

void TrialGenerator::answerPosition() { select(kPositionButton.name, nback::Press::Position); }
void TrialGenerator::answerNumber() { select(kNumberButton.name, nback::Press::Stimulus); }
void TrialGenerator::answerSound() { select(kSoundButton.name, nback::Press::Stimulus); }
void TrialGenerator::answerBoth() { select(kBothButton.name, nback::Press::Both); }
void TrialGenerator::answerNeither() { select(kNeitherButton.name, nback::Press::Neither); }

void TrialGenerator::showTile() {
    tileShown = true;
    Node t = scene().instantiate(kTileTemplate, tileLayer);
    ServiceRandom random;
    const nback::Trial trial = rules_.nextTrial(random);

    auto [x, y] = cellPosition(trial.position);
    t.setAnchoredPosition(x, y);
    if (soundFormat()) {
        t.setImage(kSoundTileImage);
        playStimulusSound(find(stimulusSoundObject(trial.stimulus)));
    } else {
        t.setImage(kDigitImages[trial.stimulus]);
    }
}

void TrialGenerator::judge() {
    judged = true;
    const std::optional<nback::Judgement> j = rules_.judge();
    if (!j) return;

    const AnswerButton& button = buttonOf(nback::rightPress(j->right), soundFormat());
    if (j->correct) {
        playOkSound();
        setButtonImage(button.name, button.ok);
    } else {
        playNgSound();
        setButtonImage(button.name, button.ng);
    }

    // A short mark over the cell of this trial; its timer removes it.
    Node mark = scene().instantiate(j->correct ? kOkMarkTemplate : kNgMarkTemplate, tileLayer);
    auto [x, y] = cellPosition(rules_.trialBack(0).position);
    mark.setAnchoredPosition(x, y);
}

void TrialGenerator::endCycle() {
    // The next cycle counts from the next frame on; what this frame ran past the end is
    // dropped, so each cycle lasts at least its full length and a stalled frame never rushes
    // the next tile.
    cycleTime = 0;
    tileShown = false;
    judged = false;
    rules_.endTrial();
    // From the last free trial's end on the buttons look live; they take presses once the
    // next tile is shown.
    if (rules_.trialsShown() >= rules_.n()) {
        const AnswerButton* shown[] = {&kPositionButton, &stimulusButton(soundFormat()),
                                       &kBothButton, &kNeitherButton};
        for (const AnswerButton* b : shown) setButtonTint(b->name, kWhite);
        for (const AnswerButton* b : shown) setButtonImage(b->name, b->idle);
    }
    if (rules_.allAsked()) ended = true;
}

void TrialGenerator::select(const std::string& button, nback::Press press) {
    if (!rules_.press(press)) return;
    const std::string hidden = soundFormat() ? kNumberButton.name : kSoundButton.name;
    for (const AnswerButton* b : kAnswerButtons)
        if (hidden != b->name || button == b->name)
            setButtonImage(b->name, button == b->name ? b->selected : b->idle);
}

std::pair<float, float> TrialGenerator::cellPosition(int32_t cell) {
    if (cell < 0 || cell > 8) return {0.0f, 0.0f};
    return kCells[cell];
}

void TrialGenerator::setButtonImage(const std::string& button, const std::string& image) {
    find(button).setImage(image);
}

void TrialGenerator::setButtonTint(const std::string& button, Color tint) {
    find(button).setTint(tint);
}

void TrialGenerator::playOkSound() { find(kOkSound).playSound(); }
void TrialGenerator::playNgSound() { find(kNgSound).playSound(); }
void TrialGenerator::playStimulusSound(Node sound) { sound.playSound(); }

// A play without one of its pictures or sounds would show blank tiles or stay silent:
// refuse to start it with a message naming what is missing.
void TrialGenerator::checkResources() {
    std::vector<std::string> images;
    const AnswerButton* buttons[] = {&kBothButton, &kNeitherButton, &kNumberButton,
                                     &kPositionButton, &kSoundButton};
    for (const char* AnswerButton::*face :
         {&AnswerButton::idle, &AnswerButton::selected, &AnswerButton::ok, &AnswerButton::ng})
        for (const AnswerButton* b : buttons) images.push_back(b->*face);
    images.push_back(kSoundTileImage);
    images.insert(images.end(), std::begin(kDigitImages), std::end(kDigitImages));
    std::string missing;
    for (const std::string& img : images)
        if (!resources::imageExists(img)) missing += " image " + img;
    std::vector<std::pair<std::string, std::string>> sounds = {{kOkSound, "SE_OK"},
                                                               {kNgSound, "SE_NG"}};
    for (int32_t i = 0; i < 9; ++i)
        sounds.emplace_back(stimulusSoundObject(i), stimulusSoundResource(i));
    for (const auto& [object, sound] : sounds)
        if (!find(object) || !resources::soundExists(sound)) missing += " sound " + sound;
    if (!missing.empty()) throw std::runtime_error("play screen cannot start, missing:" + missing);
}

}  // namespace nb
