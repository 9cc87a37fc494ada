#include "menus/training_setup_director.h"

#include "platform/memtable.h"
#include "platform/services.h"
#include "platform/translations.h"
#include "records/record_checks.h"
#include "records/sqlite_database.h"
#include "records/store.h"
#include "state/pref_keys.h"
#include "state/scene_flow.h"
#include "state/scene_names.h"
#include "state/session.h"

namespace nb {

namespace {

const char* const kNHelpTitle = QT_TRANSLATE_NOOP("TrainingSetupScene", "How to release the next N?");
const char* const kNHelp = QT_TRANSLATE_NOOP("TrainingSetupScene",
    "Passing Challenge Mode unlocks the N available in Training Mode.\n\nThe next higher N is "
    "released for each Level 2.\n(For example, if you clear Challenge Mode Level 2, N = 2 will be "
    "released.)\n\nIt exists up to Level 20 and can be released up to N = 10.");
const char* const kQuestionCountMessage = QT_TRANSLATE_NOOP("TrainingSetupScene", "Please enter a value from 1 to 300 for the number of questions.");
const char* const kSoundOffMessage = QT_TRANSLATE_NOOP("TrainingSetupScene", "SE/BGM is turned off. Please turn on Settings-> SE/BGM.");

// The first visit's settings: number format, N = 1, 5 questions, normal speed.
constexpr int32_t kDefaultFormat = 0;
constexpr int32_t kDefaultNIndex = 0;
constexpr int32_t kDefaultQuestionCount = 5;
constexpr int32_t kDefaultSpeed = 1;

int32_t storedSetting(const char* key, int32_t fallback) {
    return parseInt32(prefs::getString(key)).value_or(fallback);
}

}  // namespace

void TrainingSetupDirector::start() {
    // The panels go first: nothing that fails later may leave one open over the screen.
    messagePanel_ = find("messagePanel");
    messagePanel_.setActive(false);
    messageCard_ = messagePanel_.child(0);
    messageText_ = messageCard_.child(0);
    nHelpPanel_ = find("nHelpPanel");
    nHelpPanel_.setActive(false);

    if (session.flow == Flow::Training)
        setButtonImage("startButton", kStartImage);
    else if (session.flow == Flow::TotalsRanking || session.flow == Flow::TotalsGraph)
        setButtonImage("startButton", kDisplayImage);

    formatList_ = find("formatList");
    nList_ = find("nList");
    questionCountInput_ = find("questionCountInput");
    speedList_ = find("speedList");

    formatList_.onSelectionChanged([this](int) { formatChanged(formatList_); });
    // The N list needs the master file, the remembered settings only the preferences.
    formatChanged(formatList_);

    if (prefs::getInt(keys::kSetupRemembered) != 0) {
        // Format first: its change rebuilds the N list the stored N index belongs to. A key
        // missing or unreadable reads as the first visit's value, not as 0.
        formatList_.setSelectedIndex(storedSetting(keys::kLastFormat, kDefaultFormat));
        nList_.setSelectedIndex(storedSetting(keys::kLastNIndex, kDefaultNIndex));
        questionCountInput_.setInputText(
            numberText(storedSetting(keys::kLastQuestionCount, kDefaultQuestionCount)));
        speedList_.setSelectedIndex(storedSetting(keys::kLastSpeed, kDefaultSpeed));
    } else {
        formatList_.setSelectedIndex(kDefaultFormat);
        prefs::setInt(keys::kLastFormat, kDefaultFormat);
        nList_.setSelectedIndex(kDefaultNIndex);
        prefs::setInt(keys::kLastNIndex, kDefaultNIndex);
        questionCountInput_.setInputText(numberText(kDefaultQuestionCount));
        prefs::setInt(keys::kLastQuestionCount, kDefaultQuestionCount);
        speedList_.setSelectedIndex(kDefaultSpeed);
        prefs::setInt(keys::kLastSpeed, kDefaultSpeed);
        prefs::setInt(keys::kSetupRemembered, 1);
    }
}

void TrainingSetupDirector::fillNList() {
    nList_.clearOptions();
    nList_.refreshCaption();
    SqliteDatabase master("nBackMaster.db");
    requireUsable(master);
    int32_t largest = 0;
    for (const int32_t v : unlockedNs(master, playFormatFrom(formatList_.selectedIndex()))) {
        if (v > largest) largest = v;
        nList_.addOption(numberText(v));
    }
    nList_.setSelectedIndex(largest - 1);
    nList_.refreshCaption();
    if (nList_.optionCount() == 0)
        throw RecordError(RecordFailure::Unreadable, master.path,
                          "no readable N value is unlocked for format " +
                              numberText(formatList_.selectedIndex()));
}

void TrainingSetupDirector::formatChanged(Node) {
    // Its own operation: the remembered format selects through here in the middle of start.
    Engine::instance().guard("TrainingSetupScene N list", [this] { fillNList(); });
}

void TrainingSetupDirector::startWithSettings() {
    session.format = playFormatFrom(formatList_.selectedIndex());
    session.n = nList_.selectedIndex() + 1;
    session.questionCount = readQuestionCount(questionCountInput_.inputText());
    session.speed = speedFrom(speedList_.selectedIndex());

    if (session.questionCount < 1 || session.questionCount > 300) {
        showMessage(kQuestionCountMessage);
        return;
    }
    // The route decides whether the start leads to a play or to a statistics screen.
    const char* to = flow::target(scenes::kTrainingSetup, "startWithSettings");
    if (to && to == std::string_view(scenes::kPlay)) {
        // An empty N list (the master file could not be read) would start a 0-back play
        // and store it.
        if (nList_.optionCount() == 0) {
            log::write("TrainingSetupScene: no N value is unlocked; the play does not start");
            return;
        }
        // Only a training play needs the sound; the stored key is read itself, so a
        // switch never stored does not stop it.
        if (session.format == PlayFormat::Sound &&
            prefs::getString(keys::kSoundSwitch) == kSwitchOff) {
            showMessage(kSoundOffMessage);
            return;
        }
    }
    flow::leave(scenes::kTrainingSetup, "startWithSettings");
}

void TrainingSetupDirector::closeMessage() { messagePanel_.setActive(false); }

void TrainingSetupDirector::back() {
    // Whatever the start got to, Back leads somewhere: the totals for their two routes, the
    // title otherwise.
    flow::leave(scenes::kTrainingSetup, "back");
}

void TrainingSetupDirector::showNHelp() {
    nHelpPanel_.setActive(true);
    nHelpTitleText_ = find("nHelpTitleText");
    nHelpText_ = find("nHelpText");
    nHelpTitleText_.setText(translate("TrainingSetupScene", kNHelpTitle));
    nHelpText_.setText(translate("TrainingSetupScene", kNHelp));
}

void TrainingSetupDirector::closeNHelp() { nHelpPanel_.setActive(false); }

void TrainingSetupDirector::setButtonImage(const std::string& button, const std::string& image) {
    find(button).setImage(image);
}

void TrainingSetupDirector::showMessage(const char* source) {
    messageText_.setText(translate("TrainingSetupScene", source));
    messagePanel_.setActive(true);
}

int32_t readQuestionCount(const std::string& text) {
    std::string ascii;
    ascii.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // U+FF10..U+FF19 (full-width 0..9) are EF BC 90..99 in UTF-8; U+FF0D is the minus.
        if (c == 0xEF && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xBC) {
            const unsigned char d = static_cast<unsigned char>(text[i + 2]);
            if (d >= 0x90 && d <= 0x99) {
                ascii.push_back(static_cast<char>('0' + (d - 0x90)));
                i += 2;
                continue;
            }
            if (d == 0x8D) {
                ascii.push_back('-');
                i += 2;
                continue;
            }
        }
        ascii.push_back(static_cast<char>(c));
    }
    return parseInt32(ascii).value_or(0);
}

namespace {

void setupTrainingSetupScene(Scene& s) {
    auto& d = s.root().addComponent<TrainingSetupDirector>();
    s.handle("onStart", [&d] { d.startWithSettings(); });
    s.handle("onCloseMessage", [&d] { d.closeMessage(); });
    s.handle("onBack", [&d] { d.back(); });
    s.handle("onNHelp", [&d] { d.showNHelp(); });
    s.handle("onCloseNHelp", [&d] { d.closeNHelp(); });
}
NB_REGISTER_SCENE(scenes::kTrainingSetup, setupTrainingSetupScene);

}  // namespace

}  // namespace nb
