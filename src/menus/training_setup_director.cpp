#include "menus/training_setup_director.h"

#include "platform/memtable.h"
#include "platform/services.h"
#include "records/sqlite_database.h"
#include "state/fade_manager.h"
#include "state/session.h"
#include "state/pref_keys.h"
#include "state/scene_names.h"

namespace nb {

namespace {

const char* const kNTitleJa = "次のNを解放させるには？";
const char* const kNTitleEn = "How to release the next N?";
const char* const kNMsgJa =
    "チャレンジモードをクリアすることで、トレーニングモードで使用できるNが解放されます。\n\n"
    "Level2ごとに1つ上のNが解放されます。\n(例えば、チャレンジモードLevel2をクリアするとN=2が解放されます)\n\n"
    "Level20まで存在し、最大N＝10まで解放することができます。";
const char* const kNMsgEn =
    "Passing Challenge Mode unlocks the N available in Training Mode.\n\nThe next higher N is "
    "released for each Level 2.\n(For example, if you clear Challenge Mode Level 2, N = 2 will be "
    "released.)\n\nIt exists up to Level 20 and can be released up to N = 10.";
const char* const kQuizMsgJa = "問題数は１から300までの値を入力してください。";
const char* const kQuizMsgEn = "Please enter a value from 1 to 300 for the number of questions.";
const char* const kSeMsgJa = "SE/BGMがOFFになっています。Setting->SE/BGMをONにしてください。";
const char* const kSeMsgEn = "SE/BGM is turned off. Please turn on Settings-> SE/BGM.";

std::string localized(const char* ja, const char* en) { return locale::isJapanese() ? ja : en; }

}  // namespace

void TrainingSetupDirector::start() {
    if (session.flow == Flow::Training)
        chage_button_image("StartBtn", T2D_start);
    else if (session.flow == Flow::TotalsRanking ||
             session.flow == Flow::TotalsGraph)
        chage_button_image("StartBtn", T2D_display);

    DPD_format = find("DPD_format");
    DPD_N = find("DPD_N");
    Inp_quiz_num = find("Inp_quiz_num");
    DPD_Speed = find("DPD_Speed");

    DPD_format.onSelectionChanged([this](int) { DropdownValueChanged(DPD_format); });
    Nget_set();

    GO_BackGroundPanel = find("BackGroundPanel");
    GO_BackGroundPanel.setActive(false);
    GO_release_panel = GO_BackGroundPanel.child(0);
    go_txt_msg = GO_release_panel.child(0);
    GO_BG_N_Exp_Panel = find("BG_N_Exp_Panel");
    GO_BG_N_Exp_Panel.setActive(false);

    if (prefs::getInt(keys::First) != 0) {
        // Format first: its change rebuilds the N list the stored N index belongs to.
        DPD_format.setSelectedIndex(prefs::getInt(keys::PlayFormat));
        DPD_N.setSelectedIndex(prefs::getInt(keys::PlayN));
        Inp_quiz_num.setInputText(numberText(prefs::getInt(keys::PlayQuizNum)));
        DPD_Speed.setSelectedIndex(prefs::getInt(keys::PlaySpeed));
    } else {
        DPD_format.setSelectedIndex(0);
        prefs::setInt(keys::PlayFormat, 0);
        DPD_N.setSelectedIndex(0);
        prefs::setInt(keys::PlayN, 0);
        Inp_quiz_num.setInputText("5");
        prefs::setInt(keys::PlayQuizNum, 5);
        DPD_Speed.setSelectedIndex(1);
        prefs::setInt(keys::PlaySpeed, 1);
        prefs::setInt(keys::First, 1);
    }
}

void TrainingSetupDirector::Nget_set() {
    SqliteDatabase sqlDBM("nBackMaster.db");
    query = "select RELEASE_VALUE from release_master where MODE = " +
            numberText(DPD_format.selectedIndex()) +
            " AND RELEASE_KBN = " + numberText(kReleaseOfN) +
            " AND RELEASE = 1   order by RELEASE_VALUE";
    DPD_N.clearOptions();
    int32_t largest = 0;
    if (auto t = sqlDBM.executeQuery(query)) {
        for (const DataRow& row : t->rows) {
            const int32_t v = row.toInt("RELEASE_VALUE").value_or(0);
            if (v > largest) largest = v;
            DPD_N.addOption(numberText(v));
        }
    }
    DPD_N.setSelectedIndex(largest - 1);
    DPD_N.refreshCaption();
}

void TrainingSetupDirector::DropdownValueChanged(Node) { Nget_set(); }

void TrainingSetupDirector::StartBtnDown() {
    session.format = playFormatFrom(DPD_format.selectedIndex());
    session.n = DPD_N.selectedIndex() + 1;
    session.questionCount = readQuestionCount(Inp_quiz_num.inputText());
    session.speed = speedFrom(DPD_Speed.selectedIndex());

    if (session.questionCount < 1 || session.questionCount > 300) {
        showMessage(kQuizMsgJa, kQuizMsgEn);
        return;
    }
    switch (session.flow) {
        case Flow::TotalsGraph:
            FadeManager::fadeOut(scenes::kGraph);
            break;
        case Flow::TotalsRanking:
            FadeManager::fadeOut(scenes::kRanking);
            break;
        case Flow::Training:
            // An empty N list (the master file could not be read) would start a 0-back play
            // and store it.
            if (DPD_N.optionCount() == 0) {
                log::write("LevelSelScene: no N value is unlocked; the play does not start");
                return;
            }
            // Only a training play needs the sound; the stored key is read itself, so a
            // switch never stored does not stop it.
            if (session.format == PlayFormat::Sound &&
                prefs::getString(keys::sebgm_flg) == kSwitchOff) {
                showMessage(kSeMsgJa, kSeMsgEn);
                return;
            }
            FadeManager::fadeOut(scenes::kPlay);
            break;
        default:
            break;
    }
}

void TrainingSetupDirector::ok_panel_btn() { GO_BackGroundPanel.setActive(false); }

void TrainingSetupDirector::Back() {
    if (session.flow == Flow::Training)
        FadeManager::fadeOut(scenes::kTitle);
    else if (session.flow == Flow::TotalsRanking ||
             session.flow == Flow::TotalsGraph)
        FadeManager::fadeOut(scenes::kTotals);
}

void TrainingSetupDirector::NExpBtnDown() {
    GO_BG_N_Exp_Panel.setActive(true);
    GO_TXT_N_TITLE = find("TXT_N_TITLE");
    GO_TXT_N_MSG = find("TXT_N_MSG");
    GO_TXT_N_TITLE.setText(localized(kNTitleJa, kNTitleEn));
    GO_TXT_N_MSG.setText(localized(kNMsgJa, kNMsgEn));
}

void TrainingSetupDirector::NExpPanelOff() { GO_BG_N_Exp_Panel.setActive(false); }

void TrainingSetupDirector::chage_button_image(const std::string& btn_obj, const std::string& T2D_image) {
    find(btn_obj).setImage(T2D_image);
}

void TrainingSetupDirector::showMessage(const char* ja, const char* en) {
    go_txt_msg.setText(localized(ja, en));
    GO_BackGroundPanel.setActive(true);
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

void setupLevelSelScene(Scene& s) {
    auto& d = s.root().addComponent<TrainingSetupDirector>();
    s.handle("StartBtnDown", [&d] { d.StartBtnDown(); });
    s.handle("ok_panel_btn", [&d] { d.ok_panel_btn(); });
    s.handle("Back", [&d] { d.Back(); });
    s.handle("NExpBtnDown", [&d] { d.NExpBtnDown(); });
    s.handle("NExpPanelOff", [&d] { d.NExpPanelOff(); });
}
NB_REGISTER_SCENE(scenes::kTrainingSetup, setupLevelSelScene);

}  // namespace

}  // namespace nb
