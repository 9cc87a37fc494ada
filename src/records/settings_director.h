#pragma once
// The settings screen ("SettingsScene"): four on/off switches stored at once, and the
// delete of every record behind a confirmation.

#include <string>

#include "platform/engine.h"

namespace nb {

class SettingsDirector : public Component {
public:
    void start() override;

    void toggleSound();
    void toggleComboPopup();
    void toggleOkCounter();
    void toggleQuestionCounter();
    void showDeleteConfirm();
    void deleteAll();
    void cancelDelete();
    void closeDeletedNotice();
    void back();

    void setButtonImage(const std::string& button, const std::string& image);

    static constexpr const char* kOnImage = "on_btn";
    static constexpr const char* kOffImage = "off_btn";
    Node deleteConfirmPanel;
    Node deletedPanel;

private:
    // Flips one switch and returns whether it is now on.
    bool flip(bool& on, const char* button, const char* key);
};

}  // namespace nb
