#include "screens/training_setup/training_setup_screen.h"

#include <algorithm>

#include "platform/engine.h"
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

QString shown(const char* source) { return QString::fromStdString(translate("TrainingSetupScene", source)); }

// The first visit's settings: number format, N = 1, 5 questions, normal speed.
constexpr int32_t kDefaultFormat = 0;
constexpr int32_t kDefaultNIndex = 0;
constexpr int32_t kDefaultQuestionCount = 5;
constexpr int32_t kDefaultSpeed = 1;

int32_t storedSetting(const char* key, int32_t fallback) {
    return parseInt32(prefs::getString(key)).value_or(fallback);
}

// A selection as a choice in a list of `count` entries sets it: clamped into the list, and
// nothing at all in an empty one. True when it changed.
bool select(int& selected, int index, int count) {
    if (count == 0) return false;
    index = std::clamp(index, 0, count - 1);
    if (index == selected) return false;
    selected = index;
    return true;
}

}  // namespace

void TrainingSetupScreen::start() {
    if (session.flow == Flow::TotalsRanking || session.flow == Flow::TotalsGraph) {
        showsStatistics_ = true;
        emit showsStatisticsChanged();
    }
    // The N list needs the master file, the remembered settings only the preferences.
    rebuildNList();

    if (prefs::getInt(keys::kSetupRemembered) != 0) {
        // Format first: its change rebuilds the N list the stored N index belongs to. A key
        // missing or unreadable reads as the first visit's value, not as 0.
        selectFormat(storedSetting(keys::kLastFormat, kDefaultFormat));
        selectN(storedSetting(keys::kLastNIndex, kDefaultNIndex));
        showQuestionCount(storedSetting(keys::kLastQuestionCount, kDefaultQuestionCount));
        selectSpeed(storedSetting(keys::kLastSpeed, kDefaultSpeed));
    } else {
        selectFormat(kDefaultFormat);
        prefs::setInt(keys::kLastFormat, kDefaultFormat);
        selectN(kDefaultNIndex);
        prefs::setInt(keys::kLastNIndex, kDefaultNIndex);
        showQuestionCount(kDefaultQuestionCount);
        prefs::setInt(keys::kLastQuestionCount, kDefaultQuestionCount);
        selectSpeed(kDefaultSpeed);
        prefs::setInt(keys::kLastSpeed, kDefaultSpeed);
        prefs::setInt(keys::kSetupRemembered, 1);
    }
}

void TrainingSetupScreen::chooseFormat(int index) {
    act("chooseFormat", [this, index] { selectFormat(index); });
}

void TrainingSetupScreen::chooseN(int index) {
    act("chooseN", [this, index] { selectN(index); });
}

void TrainingSetupScreen::chooseSpeed(int index) {
    act("chooseSpeed", [this, index] { selectSpeed(index); });
}

void TrainingSetupScreen::startWithSettings(const QString& questionCount) {
    act("startWithSettings", [this, typed = questionCount.toStdString()] {
        session.format = playFormatFrom(formatIndex_);
        session.n = nIndex_ + 1;
        session.questionCount = readQuestionCount(typed);
        session.speed = speedFrom(speedIndex_);

        if (session.questionCount < 1 || session.questionCount > 300) {
            showMessage(kQuestionCountMessage);
            return;
        }
        // The route decides whether the start leads to a play or to a statistics screen.
        const char* to = flow::target(scenes::kTrainingSetup, "startWithSettings");
        if (to && to == std::string_view(scenes::kPlay)) {
            // An empty N list (the master file could not be read) would start a 0-back play
            // and store it.
            if (nOptions_.isEmpty()) {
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
    });
}

void TrainingSetupScreen::closeMessage() {
    act("closeMessage", [this] {
        messageShown_ = false;
        emit messageChanged();
    });
}

void TrainingSetupScreen::back() {
    // Whatever the start got to, Back leads somewhere: the totals for their two routes, the
    // title otherwise.
    act("back", [] { flow::leave(scenes::kTrainingSetup, "back"); });
}

void TrainingSetupScreen::showNHelp() {
    act("showNHelp", [this] {
        nHelpShown_ = true;
        nHelpTitle_ = shown(kNHelpTitle);
        nHelpText_ = shown(kNHelp);
        emit nHelpShownChanged();
    });
}

void TrainingSetupScreen::closeNHelp() {
    act("closeNHelp", [this] {
        nHelpShown_ = false;
        emit nHelpShownChanged();
    });
}

void TrainingSetupScreen::rebuildNList() {
    nOptions_.clear();
    nIndex_ = -1;
    Engine::instance().guard("TrainingSetupScene N list", [this] { fillNList(); });
    emit nOptionsChanged();
    emit nIndexChanged();
}

void TrainingSetupScreen::fillNList() {
    SqliteDatabase master("nBackMaster.db");
    requireUsable(master);
    int32_t largest = 0;
    for (const int32_t v : unlockedNs(master, playFormatFrom(formatIndex_))) {
        if (v > largest) largest = v;
        nOptions_.append(QString::fromStdString(numberText(v)));
    }
    select(nIndex_, largest - 1, static_cast<int>(nOptions_.size()));
    if (nOptions_.isEmpty())
        throw RecordError(RecordFailure::Unreadable, master.path,
                          "no readable N value is unlocked for format " + numberText(formatIndex_));
}

void TrainingSetupScreen::selectFormat(int index) {
    if (!select(formatIndex_, index, kFormatCount)) return;
    emit formatIndexChanged();
    rebuildNList();
}

void TrainingSetupScreen::selectN(int index) {
    if (select(nIndex_, index, static_cast<int>(nOptions_.size()))) emit nIndexChanged();
}

void TrainingSetupScreen::selectSpeed(int index) {
    if (select(speedIndex_, index, kSpeedCount)) emit speedIndexChanged();
}

void TrainingSetupScreen::showQuestionCount(int32_t count) {
    questionCountText_ = QString::fromStdString(numberText(count));
    emit questionCountTextChanged();
}

void TrainingSetupScreen::showMessage(const char* source) {
    message_ = shown(source);
    messageShown_ = true;
    emit messageChanged();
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

NB_REGISTER_SCREEN(scenes::kTrainingSetup, TrainingSetupScreen);

}  // namespace nb
