#pragma once
// The result screen ("ResultScene"). The play screen writes the eight counts of the finished
// play into these fields after the layout exists and before start() runs.

#include <cstdint>
#include <string>

#include "platform/engine.h"
#include "state/play_counts.h"

namespace nb {

class ResultDirector : public Component {
public:
    void start() override;
    void update(float dt) override;

    void next();
    void closeNotices();
    // Stores the play, advances the streak, remembers the settings and, after a challenge,
    // carries out its progression. Runs at most once per handed-over play.
    void storePlay();
    // Advances the next button's blink by the frame and gives its color.
    Color nextBlinkColor(Color color);

    PlayCounts counts;  // hand-over from the play screen

    float correctRate = 0;
    float stimulusRate = -1;  // -1: no number or sound judgement in the play
    float positionRate = -1;  // -1: no position judgement in the play
    bool perfect = false;
    float perfectDelay = 1;  // seconds before the perfect stamp shows
    float elapsed = 0;
    struct Vec3 { float x, y, z; };
    Vec3 clearStampScale{10, 10, 1};
    float clearStampShrink = 0.1f;  // per frame, whatever its length
    bool stampSoundPlayed = false;
    std::string stampClip = "Stamp";
    float blinkSpeed = 1;
    float blinkPhase = 0;

    Node stampAudio;
    Node unlockPanel;
    Node unlockCard;
    Node unlockFormatText;
    Node unlockNText;
    Node allClearPanel;
    Node allClearCard;
    Node allClearText;

private:
    void advanceStreak();
    void rememberSettings();
    void useFreeEntry();  // a challenge play uses the day's free entry
    void challengeProgress();

    Node clearStamp_;
    Node notSavedText_;
    Node perfectStamp_;
    int32_t correctTenths_ = 0;
    float frameSeconds_ = 0;
    bool stored_ = false;  // one store per hand-over, whatever calls it again
};

}  // namespace nb
