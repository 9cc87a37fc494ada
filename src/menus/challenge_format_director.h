#pragma once
// The format choice of challenge mode; the sound format is refused while SE/BGM is off.

#include "platform/engine.h"

namespace nb {

class ChallengeFormatDirector : public Component {
public:
    void start() override;

    void chooseNumber();
    void chooseSound();
    void closeMessage();
    void back();

private:
    Node messagePanel_, messageCard_;
};

}  // namespace nb
