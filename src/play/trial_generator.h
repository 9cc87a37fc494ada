#pragma once
// The trial generator and judge of the play screen: owns the trial clock, draws every
// stimulus, keeps the history of the last trials, judges the selected answer at the deadline
// and counts correct answers, combos and the per-stream statistics.

#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/engine.h"
#include "state/play_counts.h"

namespace nb {

class TrialGenerator : public Component {
public:
    // What a judged trial repeats of the trial N back. The values are those of the random
    // draw that picks it.
    enum class Answer : int32_t { Both = 0, Stimulus = 1, Position = 2, Neither = 3 };

    // Per stream: the judged trials that asked about it, and the answers right for it.
    struct Tally {
        int32_t positionCorrect = 0;
        int32_t positionJudged = 0;
        int32_t stimulusCorrect = 0;
        int32_t stimulusJudged = 0;
    };
    // A shown trial: its grid cell and its digit or sound, both 0 to 8.
    struct Trial {
        int32_t position = 0;
        int32_t stimulus = 0;
    };

    static constexpr int kHistory = 11;  // entry 0 is the current trial, entry k the trial k back
    static constexpr int32_t kMaxN = kHistory - 1;
    // Templates of the layout.
    static constexpr const char* kTileTemplate = "tile";
    static constexpr const char* kOkMarkTemplate = "okMark";
    static constexpr const char* kNgMarkTemplate = "ngMark";

    void start() override;
    void update(float dt) override;

    // The counts so far, as the result screen receives them at the end.
    PlayCounts counts() const;

    void answerPosition();
    void answerNumber();
    void answerSound();
    void answerBoth();
    void answerNeither();

    int32_t randomExcept(int32_t begin, int32_t end, int32_t skippedIndex);
    static std::pair<float, float> cellPosition(int32_t cell);
    void setButtonImage(const std::string& button, const std::string& image);
    void setButtonTint(const std::string& button, Color tint);
    void playOkSound();
    void playNgSound();
    void playStimulusSound(Node sound);
    void countStreams(Answer right);
    void countCombo(bool correct);

    int32_t trialsShown = 0;
    int32_t correctCount = 0;
    int32_t currentCombo = 0;
    int32_t bestCombo = 0;
    bool ended = false;
    bool tileShown = false;  // the tile of the current cycle
    bool judged = false;     // the current cycle's judge
    int32_t n = 2;
    Answer answer = Answer::Both;  // the last draw
    int32_t questionCount = 300;
    int32_t questionsAsked = 0;
    float cycleTime = 0;  // into the current cycle
    float elapsed = 0;    // since the screen started
    float playTime = 0;
    float countdownDelay = 1.0f;
    float leadIn = 4.5f;
    float cycleLength = 4.5f;
    float answerDeadline = 3.5f;
    float tileDelay = 1.0f;
    Node tileLayer;
    Tally tally;
    bool positionSelected = false;
    bool stimulusSelected = false;
    bool bothSelected = false;
    bool neitherSelected = false;
    std::array<Trial, kHistory> history{};

private:
    void showTile();
    void judge();
    void endCycle();
    void select(const std::string& button, bool& flag);
    bool soundFormat() const { return soundFormat_; }
    void checkResources();

    bool soundFormat_ = false;
    double playTimeSum_ = 0;
    bool ready_ = false;  // start() went through; a play without its resources never runs
};

}  // namespace nb
