#pragma once
// The format choice of challenge mode ("ChallengeFormatScene"); the sound format is refused
// while SE/BGM is off, with a message.

#include "platform/screen_model.h"

namespace nb {

class ChallengeFormatScreen : public ScreenModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the engine makes each screen's model")
    Q_PROPERTY(bool messageShown READ messageShown NOTIFY messageShownChanged)
public:
    Q_INVOKABLE void chooseNumber();
    Q_INVOKABLE void chooseSound();
    Q_INVOKABLE void closeMessage();
    Q_INVOKABLE void back();

    bool messageShown() const { return messageShown_; }

signals:
    void messageShownChanged();

private:
    void showMessage(bool shown);

    bool messageShown_ = false;
};

}  // namespace nb
