#pragma once
// The retry menu ("RetryMenuScene") at the end of the training flow: today's play time and
// three ways on.

#include <cstdint>
#include <string>

#include "platform/engine.h"

namespace nb {

class RetryMenuDirector : public Component {
public:
    void start() override;

    void RetryBtnDown();
    void Level_Select_BtnDown();
    void TopBtnDown();

    static constexpr const char* STR_NOW = "Today Play Time ";
    Node go_nowplaytime;
    int32_t int_now_sum_ptime = 0;
};

}  // namespace nb
