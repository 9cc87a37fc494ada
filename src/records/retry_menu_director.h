#pragma once
// The retry menu ("RetryMenuScene") at the end of the training flow: today's play time and
// three ways on.

#include <QtGlobal>
#include <cstdint>
#include <string>

#include "platform/engine.h"

namespace nb {

class RetryMenuDirector : public Component {
public:
    void start() override;

    void retry();
    void changeSettings();
    void backToTitle();

    static constexpr const char* kTodayLabel = QT_TRANSLATE_NOOP("RetryMenuScene", "Today Play Time ");
    Node todayPlayTimeText;
    int32_t todaySeconds = 0;
};

}  // namespace nb
