#pragma once
// The trial cycle of the play screen: runs the trial clock on the frame clock (lead-in, tile,
// answer deadline, cycle end) and drives the N-back rules (src/nback) through it, showing
// each trial, the selected answer and the judge on the layout.

#include <cstdint>
#include <string>
#include <utility>

#include "nback/play_rules.h"
#include "platform/engine.h"
#include "state/play_counts.h"

namespace nb {

class TrialGenerator : public Component {
public:
    // The rules' names under which the play's tests and benchmarks script and read a play.
    using Answer = nback::Match;
    using Tally = nback::Tally;

    // Templates of the layout.
    static constexpr const char* kTileTemplate = "tile";
    static constexpr const char* kOkMarkTemplate = "okMark";
    static constexpr const char* kNgMarkTemplate = "ngMark";

    void start() override;
    void update(float dt) override;

    // The counts so far, as the result screen receives them at the end.
    PlayCounts counts() const;
    // The play's trials, presses, judgements and counts.
    const nback::PlayRules& rules() const { return rules_; }

    void answerPosition();
    void answerNumber();
    void answerSound();
    void answerBoth();
    void answerNeither();

    static std::pair<float, float> cellPosition(int32_t cell);
    void setButtonImage(const std::string& button, const std::string& image);
    void setButtonTint(const std::string& button, Color tint);
    void playOkSound();
    void playNgSound();
    void playStimulusSound(Node sound);

    bool ended = false;
    bool tileShown = false;  // the tile of the current cycle
    bool judged = false;     // the current cycle's judge
    float cycleTime = 0;  // into the current cycle
    float elapsed = 0;    // since the screen started
    float playTime = 0;
    float countdownDelay = 1.0f;
    float leadIn = 4.5f;
    float cycleLength = 4.5f;
    float answerDeadline = 3.5f;
    float tileDelay = 1.0f;
    Node tileLayer;

private:
    void showTile();
    void judge();
    void endCycle();
    void select(const std::string& button, nback::Press press);
    bool soundFormat() const { return soundFormat_; }
    void checkResources();

    nback::PlayRules rules_;
    bool soundFormat_ = false;
    double playTimeSum_ = 0;
    bool ready_ = false;  // start() went through; a play without its resources never runs
};

}  // namespace nb
