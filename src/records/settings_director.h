#pragma once
// The settings screen ("SettingsScene"): four on/off switches stored at once, and the
// delete of every record behind a confirmation.

#include <string>

#include "platform/engine.h"

namespace nb {

class SettingsDirector : public Component {
public:
    void start() override;

    void se_bgn_btn();
    void combo_dis_btn();
    void ok_disp_btn();
    void quiz_disp_btn();
    void delete_all_btn();
    void delete_ok_btn();
    void cancel_btn();
    void continue_ok_btn();
    void Back();

    void chage_button_image(const std::string& btn_obj, const std::string& T2D_image);

    std::string T2D_on = "on_btn";
    std::string T2D_off = "off_btn";
    Node GO_BackGroundPanel;
    Node GO_BackGroundPanel2;

private:
    // Flips one switch and returns whether it is now on.
    bool flip(bool& on, const char* button, const char* key);
};

}  // namespace nb
