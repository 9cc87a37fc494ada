#include "screens/training_setup/training_setup_screen.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/memtable.h"
#include "platform/services.h"
#include "records/record_checks.h"
#include "records/sqlite_database.h"
#include "state/pref_keys.h"
#include "state/scene_flow.h"
#include "state/scene_names.h"
#include "state/session.h"

namespace nb {

namespace {

const char* const kNHelpTitleJa = "次のNを解放させるには？";
const char* const kNHelpTitleEn = "How to release the next N?";
const char* const kNHelpJa =
    "チャレンジモードをクリアすることで、トレーニングモードで使用できるNが解放されます。\n\n"
    "Level2ごとに1つ上のNが解放されます。\n(例えば、チャレンジモードLevel2をクリアするとN=2が解放されます)\n\n"
    "Level20まで存在し、最大N＝10まで解放することができます。";
const char* const kNHelpEn =
    "Passing Challenge Mode unlocks the N available in Training Mode.\n\nThe next higher N is "
    "released for each Level 2.\n(For example, if you clear Challenge Mode Level 2, N = 2 will be "
    "released.)\n\nIt exists up to Level 20 and can be released up to N = 10.";
const char* const kQuestionCountMessageJa = "問題数は１から300までの値を入力してください。";
const char* const kQuestionCountMessageEn = "Please enter a value from 1 to 300 for the number of questions.";
const char* const kSoundOffMessageJa = "SE/BGMがOFFになっています。Setting->SE/BGMをONにしてください。";
const char* const kSoundOffMessageEn = "SE/BGM is turned off. Please turn on Settings-> SE/BGM.";

std::string localized(const char* ja, const char* en) { return locale::isJapanese() ? ja : en; }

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
            showMessage(kQuestionCountMessageJa, kQuestionCountMessageEn);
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
                showMessage(kSoundOffMessageJa, kSoundOffMessageEn);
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
        nHelpTitle_ = QString::fromStdString(localized(kNHelpTitleJa, kNHelpTitleEn));
        nHelpText_ = QString::fromStdString(localized(kNHelpJa, kNHelpEn));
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
    const std::string query = "select RELEASE_VALUE from release_master where MODE = " +
                              numberText(formatIndex_) + " AND RELEASE_KBN = " +
                              numberText(kReleaseOfN) + " AND RELEASE = 1   order by RELEASE_VALUE";
    int32_t largest = 0;
    if (auto t = master.executeQuery(query)) {
        for (const DataRow& row : t->rows) {
            const std::optional<int32_t> v = row.toInt("RELEASE_VALUE");
            if (!v) continue;
            if (*v > largest) largest = *v;
            nOptions_.append(QString::fromStdString(numberText(*v)));
        }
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

void TrainingSetupScreen::showMessage(const char* ja, const char* en) {
    message_ = QString::fromStdString(localized(ja, en));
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
