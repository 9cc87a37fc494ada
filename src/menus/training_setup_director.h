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

    void fillNList();
    void formatChanged(Node formatList);
    void startWithSettings();
    void closeMessage();
    void back();
    void showNHelp();
    void closeNHelp();
    void setButtonImage(const std::string& button, const std::string& image);

    static inline const std::string kStartImage = "START_BTN";
    static inline const std::string kDisplayImage = "DISPLAY_BTN";

private:
    void showMessage(const char* source);  // an English text of the screen, shown translated

    Node formatList_, nList_, questionCountInput_, speedList_;
    Node messagePanel_, messageCard_, messageText_;
    Node nHelpPanel_, nHelpTitleText_, nHelpText_;
};

// The question-count text as a number: whole numbers only (full-width digits as typed on a
// Japanese keyboard count as digits); anything else, or a number outside 32 bits, reads as 0.
int32_t readQuestionCount(const std::string& text);

}  // namespace nb
