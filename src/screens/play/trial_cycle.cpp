#include "screens/play/trial_cycle.h"

#include <optional>

namespace nb {

namespace {
struct Timing {
    float tileDelay, answerDeadline, cycleLength;
};
constexpr Timing kSpeedTable[] = {{0.5f, 2.0f, 3.0f}, {1.0f, 3.5f, 4.5f}, {1.5f, 5.0f, 7.0f}};

constexpr std::pair<float, float> kCells[9] = {{-330, 530}, {0, 530},  {330, 530},
                                               {-330, 200}, {0, 200},  {330, 200},
                                               {-330, -130}, {0, -130}, {330, -130}};
}  // namespace

void TrialCycle::start(int32_t n, int32_t questionCount, int32_t speed) {
    cycleTime = 0;
    playTime = 0;
    playTimeSum_ = 0;
    ended = false;
    rules_ = nback::PlayRules(n, questionCount);
    if (speed >= 0 && speed <= 2) {
        tileDelay = kSpeedTable[speed].tileDelay;
        answerDeadline = kSpeedTable[speed].answerDeadline;
        cycleLength = kSpeedTable[speed].cycleLength;
    }
}

void TrialCycle::step(float dt, nback::Random& random, Show& show) {
    if (ended) return;
    // Summed in double: a float sum of 1/60 s frames loses a tenth of a second in 15 minutes.
    playTimeSum_ += dt;
    playTime = static_cast<float>(playTimeSum_);
    elapsed += dt;
    // The frame that ends the lead-in counts whole for the first cycle.
    if (elapsed > leadIn) cycleTime += dt;

    // All three are tried in order with the same time: one long frame can do them all.
    if (cycleTime > tileDelay && !tileShown) {
        tileShown = true;
        show.tileShown(rules_.nextTrial(random));
    }
    if (cycleTime > answerDeadline && tileShown && !judged) {
        judged = true;
        if (const std::optional<nback::Judgement> j = rules_.judge()) show.judged(*j);
    }
    if (cycleTime > cycleLength && tileShown && judged) {
        // The next cycle counts from the next frame on; what this frame ran past the end is
        // dropped, so each cycle lasts at least its full length and a stalled frame never
        // rushes the next tile.
        cycleTime = 0;
        tileShown = false;
        judged = false;
        rules_.endTrial();
        show.cycleEnded();
        if (rules_.allAsked()) ended = true;
    }
}

std::pair<float, float> TrialCycle::cellPosition(int32_t cell) {
    if (cell < 0 || cell > 8) return {0.0f, 0.0f};
    return kCells[cell];
}

}  // namespace nb
