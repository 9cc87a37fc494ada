#pragma once
// The retry menu ("RetryMenuScene") at the end of the training flow: today's play time and
// three ways on.

#include <QString>
#include <QtGlobal>

#include "platform/screen_model.h"

namespace nb {

class RetryMenuScreen : public ScreenModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the engine makes each screen's model")
    Q_PROPERTY(QString todayPlayTime READ todayPlayTime NOTIFY todayPlayTimeChanged)
public:
    RetryMenuScreen();
    void start() override;

    Q_INVOKABLE void retry();
    Q_INVOKABLE void changeSettings();
    Q_INVOKABLE void backToTitle();

    QString todayPlayTime() const { return todayPlayTime_; }

    static constexpr const char* kTodayLabel = QT_TRANSLATE_NOOP("RetryMenuScene", "Today Play Time ");

signals:
    void todayPlayTimeChanged();

private:
    QString todayPlayTime_;
};

}  // namespace nb
