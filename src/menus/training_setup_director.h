#pragma once
// The training setup screen: format, N among the released values, question count and speed;
// its start button leads to a training play, the ranking or the graph.

#include <cstdint>
#include <string>

#include "platform/engine.h"

namespace nb {

class TrainingSetupDirector : public Component {
public:
    void start() override;

    void Nget_set();
    void DropdownValueChanged(Node change);
    void StartBtnDown();
    void ok_panel_btn();
    void Back();
    void NExpBtnDown();
    void NExpPanelOff();
    void chage_button_image(const std::string& btn_obj, const std::string& T2D_image);

    std::string T2D_start = "START_BTN";
    std::string T2D_display = "DISPLAY_BTN";
    std::string query;

private:
    void showMessage(const char* ja, const char* en);

    Node DPD_format, DPD_N, Inp_quiz_num, DPD_Speed;
    Node GO_BackGroundPanel, GO_release_panel, go_txt_msg;
    Node GO_BG_N_Exp_Panel, GO_TXT_N_TITLE, GO_TXT_N_MSG;
};

// The question-count text as a number: whole numbers only (full-width digits as typed on a
// Japanese keyboard count as digits); anything else, or a number outside 32 bits, reads as 0.
int32_t readQuestionCount(const std::string& text);

}  // namespace nb
