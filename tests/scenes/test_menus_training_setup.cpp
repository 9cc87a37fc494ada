// Training setup: the released N list, the remembered settings, the question-count check,
// the SE/BGM check and the three routes.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QInputMethodEvent>
#include <QCoreApplication>
#include <QColor>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <vector>

#include "raw_records.h"
#include "harness.h"
#include "platform/services.h"
#include "records/sqlite_database.h"
#include "state/fade_manager.h"
#include "state/pref_keys.h"
#include "state/session.h"

using nbtest::Harness;

using nb::Flow;

namespace {

// Drives the training setup scene through its lists, number field and buttons, and reads the
// outcome from nb::session, nb::prefs and nb::FadeManager. The flow, the released Ns and the
// remembered settings are put in place before the load, because the scene builds and preselects
// its lists from them then. Some tests set a node's index or text directly; where the drop-down
// itself matters, helpers find the Qt control inside the part, open its popup and tap an entry.
// The last tests measure geometry and contrast in the real window.
const char* const kQuestionCountMessage = "Please enter a value from 1 to 300 for the number of questions.";
// Expected when a training play in the Sound format is started while the switch is stored as "0".
const char* const kSoundOffMessage = "SE/BGM is turned off. Please turn on Settings-> SE/BGM.";

// Releases N = 1 .. upTo for a format, as clearing challenge levels would.
void releaseUpTo(int mode, int upTo) { nbtest::unlockNsUpTo(mode, upTo); }

// Makes the next load a later visit: without the kSetupRemembered mark the scene would start from
// its defaults. nIndex is a position in the N list, so 1 means N = 2. Call it before the load.
void remember(int format, int nIndex, int quiz, int speed) {
    nb::prefs::setInt(nb::keys::kSetupRemembered, 1);
    nb::prefs::setInt(nb::keys::kLastFormat, format);
    nb::prefs::setInt(nb::keys::kLastNIndex, nIndex);
    nb::prefs::setInt(nb::keys::kLastQuestionCount, quiz);
    nb::prefs::setInt(nb::keys::kLastSpeed, speed);
}

// Lists the texts in the order of their indexes, so one comparison covers the entries, their order
// and their number.
std::vector<std::string> options(const nb::Node& n) {
    std::vector<std::string> out;
    for (int i = 0; i < n.optionCount(); ++i) out.push_back(n.optionText(i));
    return out;
}

// Walks down from the part, taking the first child item at each level, until it meets the combo
// box. The result is null when the walk ends without one, so callers check it.
QQuickItem* comboOf(Harness& h, const char* dropdown) {
    auto* combo = h.find(dropdown).object()->findChild<QQuickItem*>();
    while (combo && !combo->inherits("QQuickComboBox")) combo = combo->findChild<QQuickItem*>();
    return combo;
}

// What the closed list shows on its face.
std::string caption(Harness& h, const char* dropdown) {
    // A missing combo box gives an empty caption, which matches none of the expected faces and so
    // fails the comparison instead of crashing.
    QQuickItem* combo = comboOf(h, dropdown);
    return combo ? combo->property("displayText").toString().toStdString() : std::string();
}

// Opens a drop-down list with a tap and taps its entry `index`, as the player does.
bool pickOption(Harness& h, const char* dropdown, int index) {
    QQuickItem* combo = comboOf(h, dropdown);
    QObject* popup = combo ? combo->property("popup").value<QObject*>() : nullptr;
    // The tap has to go through the canvas like a player's: setting the index from code would not
    // show what choosing the same entry again does.
    if (!popup || !h.tap(dropdown)) return false;
    // The list opens with an animation on the real clock: wait for it, not for a time.
    nbtest::waitFor([&] { return popup->property("opened").toBool(); });
    // The popup's content is the list view, and its entries are asked for by index once the popup
    // is open. A null entry ends the helper with false, so the caller's ASSERT_TRUE reports it.
    QObject* list = popup->property("contentItem").value<QObject*>();
    QQuickItem* entry = nullptr;
    if (!list || !QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, entry),
                                            Q_ARG(int, index)) || !entry)
        return false;
    auto* stage = h.app().window()->rootObject()->findChild<QQuickItem*>("stage");
    // The entry is drawn on the overlay, while tapAt takes canvas coordinates. Mapping its centre
    // into the stage undoes the scale between the two.
    const QPointF c = stage->mapFromItem(entry, QPointF(entry->width() / 2, entry->height() / 2));
    h.tapAt(static_cast<float>(c.x()), static_cast<float>(c.y()));
    // Waits until the popup is gone, because an open one could take the tap that a test sends
    // next.
    nbtest::waitFor([&] { return !popup->property("visible").toBool(); });
    return true;
}

class TrainingSetupTest : public ::testing::Test {
protected:
    // The harness is a member and already exists here. The flow is set before open(), since the
    // scene picks the start button's face and the back target by it.
    void SetUp() override { nb::session.flow = nb::Flow::Training; }
    // Kept apart from SetUp so that a test can release Ns and store settings before the scene
    // reads them.
    void open() { h.load("TrainingSetupScene"); }
    nb::Node node(const char* name) { return h.find(name); }
    Harness h;
};

TEST_F(TrainingSetupTest, FirstVisitShowsAndStoresTheDefaults) {
    releaseUpTo(0, 3);  // the first visit still starts at N = 1
    open();
    EXPECT_EQ(node("formatList").selectedIndex(), 0);
    EXPECT_EQ(options(node("nList")), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(node("nList").selectedIndex(), 0);
    EXPECT_EQ(node("questionCountInput").inputText(), "5");
    EXPECT_EQ(node("speedList").selectedIndex(), 1);
    EXPECT_EQ(options(node("formatList")), (std::vector<std::string>{"Number", "Sound"}));
    EXPECT_EQ(options(node("speedList")), (std::vector<std::string>{"High", "Normal", "Low"}));
    EXPECT_EQ(nb::prefs::getInt(nb::keys::kSetupRemembered), 1);
    EXPECT_EQ(nb::prefs::getInt(nb::keys::kLastFormat), 0);
    EXPECT_EQ(nb::prefs::getInt(nb::keys::kLastNIndex), 0);
    EXPECT_EQ(nb::prefs::getInt(nb::keys::kLastQuestionCount), 5);
    EXPECT_EQ(nb::prefs::getInt(nb::keys::kLastSpeed), 1);
    // The stored format is 0, so the key's presence is checked too: the first visit must write the
    // value, not leave it to a default.
    EXPECT_TRUE(nb::prefs::hasKey(nb::keys::kLastFormat));
    EXPECT_FALSE(h.shown("messagePanel"));
    EXPECT_FALSE(h.shown("nHelpPanel"));
    EXPECT_EQ(node("startButton").image(), "START_BTN");

    ASSERT_TRUE(h.tap("startButton"));
    EXPECT_EQ(nb::FadeManager::nextScene, "PlayScene");
    EXPECT_EQ(nb::session.format, nb::PlayFormat::Number);
    // The list holds indexes and the session holds N itself: index 0 becomes N = 1.
    EXPECT_EQ(nb::session.n, 1);
    EXPECT_EQ(nb::session.questionCount, 5);
    EXPECT_EQ(nb::session.speed, nb::Speed::Normal);
}

TEST_F(TrainingSetupTest, ChangingTheFormatRebuildsTheNListWithItsLargestN) {
    releaseUpTo(0, 4);
    releaseUpTo(1, 2);
    // Starts at the smallest N on purpose, so that the jump to the largest after a change of
    // format can be seen.
    remember(0, 0, 20, 0);
    open();
    ASSERT_EQ(node("nList").optionCount(), 4);
    EXPECT_EQ(node("nList").selectedIndex(), 0);
    node("formatList").setSelectedIndex(1);
    EXPECT_EQ(options(node("nList")), (std::vector<std::string>{"1", "2"}));
    // Sound has two released Ns, so the largest stands at index 1.
    EXPECT_EQ(node("nList").selectedIndex(), 1);
    node("formatList").setSelectedIndex(0);
    EXPECT_EQ(node("nList").optionCount(), 4);
    // Going back does not restore the index 0 that was selected before: the rebuild takes the
    // largest N again, index 3 of four.
    EXPECT_EQ(node("nList").selectedIndex(), 3);
    ASSERT_TRUE(h.tap("startButton"));
    EXPECT_EQ(nb::session.n, 4);
    EXPECT_EQ(nb::session.speed, nb::Speed::High);
    EXPECT_EQ(nb::session.questionCount, 20);
}

// The player opens the format list and taps the format already chosen: no change, so the N
// list keeps the player's N. A real choice of the other format still rebuilds it.
TEST_F(TrainingSetupTest, PickingTheChosenFormatAgainKeepsTheChosenN) {
    releaseUpTo(0, 4);
    releaseUpTo(1, 3);
    // N = 2 is neither the smallest nor the largest of the four, so a rebuild of the list, which
    // selects the largest, would be noticed at once.
    remember(0, 1, 20, 1);
    open();
    h.run(0.1f);
    ASSERT_EQ(node("nList").selectedIndex(), 1);
    ASSERT_TRUE(pickOption(h, "formatList", 0));
    EXPECT_EQ(node("formatList").selectedIndex(), 0);
    EXPECT_EQ(node("nList").optionCount(), 4);
    EXPECT_EQ(node("nList").selectedIndex(), 1);

    ASSERT_TRUE(pickOption(h, "formatList", 1));
    EXPECT_EQ(node("formatList").selectedIndex(), 1);
    EXPECT_EQ(node("nList").optionCount(), 3);
    // Three Ns are released for Sound, so the index moves from 1 to 2.
    EXPECT_EQ(node("nList").selectedIndex(), 2);
}

// The faces of the lists show what the screen holds: after the N list is rebuilt for the other
// format its face shows the new list's largest N, also where that N sits at the same index.
TEST(TrainingSetupListTest, FacesShowTheChosenEntries) {
    struct Case {
        const char* what;
        int numberUpTo, soundUpTo;
    };
    // In the first row the index goes from 3 to 1. In the second it is 2 before and after, so a
    // face that is refreshed only when the index changes would not be renewed by the rebuild.
    const Case cases[] = {{"another index", 4, 2}, {"the same index", 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        nb::session.flow = Flow::Training;
        releaseUpTo(0, c.numberUpTo);
        releaseUpTo(1, c.soundUpTo);
        // The largest N is remembered, as index N - 1, so that in the second row the index really
        // is the same on both sides of the change.
        remember(0, c.numberUpTo - 1, 20, 1);
        h.load("TrainingSetupScene");
        h.run(0.1f);
        EXPECT_EQ(caption(h, "formatList"), "Number");
        EXPECT_EQ(caption(h, "nList"), std::to_string(c.numberUpTo));
        EXPECT_EQ(caption(h, "speedList"), "Normal");
        ASSERT_TRUE(pickOption(h, "formatList", 1));
        EXPECT_EQ(caption(h, "formatList"), "Sound");
        EXPECT_EQ(caption(h, "nList"), std::to_string(c.soundUpTo));
        ASSERT_TRUE(pickOption(h, "speedList", 2));
        EXPECT_EQ(caption(h, "speedList"), "Low");
        // The session is compared after the faces, so the entry shown and the value handed to the
        // play must agree.
        ASSERT_TRUE(h.tap("startButton"));
        EXPECT_EQ(nb::session.format, nb::PlayFormat::Sound);
        EXPECT_EQ(nb::session.n, c.soundUpTo);
        EXPECT_EQ(nb::session.speed, nb::Speed::Low);
    }
}

TEST(TrainingSetupRememberedTest, PreselectionFollowsTheStoredSettingsFormatFirstAndClamped) {
    struct Case {
        const char* what;
        int format, nIndex, quiz, speed;
        int wantFormat, wantN, wantSpeed;
    };
    // Number has four Ns here and Sound three. An index of 8 is cut to 3 in the Number list. A
    // format of 7 becomes 1 and a speed of 9 becomes 2, the last entries of their lists. In the
    // second row index 2 is the last of Sound's three, so the format has to be applied before the
    // N index.
    const Case cases[] = {
        {"as stored", 0, 1, 40, 2, 0, 1, 2},
        {"N index applies to the stored format's list", 1, 2, 20, 0, 1, 2, 0},
        {"N beyond the released ones selects the largest", 0, 8, 20, 1, 0, 3, 1},
        {"format and speed beyond their lists are clamped", 7, 0, 20, 9, 1, 0, 2},
    };
    for (const Case& c : cases) {
        Harness h;
        nb::session.flow = nb::Flow::Training;
        releaseUpTo(0, 4);
        releaseUpTo(1, 3);
        remember(c.format, c.nIndex, c.quiz, c.speed);
        h.load("TrainingSetupScene");
        EXPECT_EQ(h.find("formatList").selectedIndex(), c.wantFormat) << c.what;
        EXPECT_EQ(h.find("nList").selectedIndex(), c.wantN) << c.what;
        // The number of entries tells which format's list was built, which the index alone would
        // not.
        EXPECT_EQ(h.find("nList").optionCount(), c.wantFormat == 0 ? 4 : 3) << c.what;
        EXPECT_EQ(h.find("questionCountInput").inputText(), std::to_string(c.quiz)) << c.what;
        EXPECT_EQ(h.find("speedList").selectedIndex(), c.wantSpeed) << c.what;
        // Only the first visit stores the settings.
        EXPECT_EQ(nb::prefs::getInt(nb::keys::kLastFormat), c.format) << c.what;
    }
}

// "First" says the settings were stored once; a key missing or unreadable since then reads
// as the first visit's value, never as 0 (which would be 0 questions and speed High).
TEST(TrainingSetupRememberedTest, AMissingOrUnreadableKeyReadsAsItsDefault) {
    struct Case {
        const char* what;
        const char* format;  // nullptr: the key is missing
        const char* nIndex;
        const char* quiz;
        const char* speed;
        int wantFormat, wantN;
        const char* wantQuiz;
        int wantSpeed;
    };
    // Each key falls back by itself: in the row with the oversized count only the count becomes 5,
    // while N index 1 and speed 0 stay. That number is not cut to a limit but treated as
    // unreadable, like "+-5" with its two signs.
    const Case cases[] = {
        {"every key missing", nullptr, nullptr, nullptr, nullptr, 0, 0, "5", 1},
        {"every key unreadable", "x", "", "abc", "fast", 0, 0, "5", 1},
        {"two signs", "+-1", "+-2", "+-5", "+-2", 0, 0, "5", 1},
        {"a number beyond 32 bits", "0", "1", "99999999999", "0", 0, 1, "5", 0},
        {"the others as stored", nullptr, "1", "30", nullptr, 0, 1, "30", 1},
    };
    for (const Case& c : cases) {
        Harness h;
        nb::session.flow = nb::Flow::Training;
        releaseUpTo(0, 3);
        // Only the mark is stored here and remember() is not used, as it would write all the keys
        // and leave none missing.
        nb::prefs::setInt(nb::keys::kSetupRemembered, 1);
        const std::pair<const char*, const char*> stored[] = {
            {nb::keys::kLastFormat, c.format}, {nb::keys::kLastNIndex, c.nIndex},
            {nb::keys::kLastQuestionCount, c.quiz}, {nb::keys::kLastSpeed, c.speed}};
        // Null values are skipped, so the key stays absent; an empty string is stored and tests
        // the unreadable case.
        for (auto [key, value] : stored)
            if (value) nb::prefs::setString(key, value);
        h.load("TrainingSetupScene");
        EXPECT_EQ(h.find("formatList").selectedIndex(), c.wantFormat) << c.what;
        EXPECT_EQ(h.find("nList").selectedIndex(), c.wantN) << c.what;
        EXPECT_EQ(h.find("questionCountInput").inputText(), c.wantQuiz) << c.what;
        EXPECT_EQ(h.find("speedList").selectedIndex(), c.wantSpeed) << c.what;
        // The fallback is for reading only: a key missing before the load is still missing after
        // it.
        for (auto [key, value] : stored)
            EXPECT_EQ(nb::prefs::hasKey(key), value != nullptr) << c.what << ": nothing is stored";
    }
}

// Full-width digits as a Japanese keyboard commits them, typed into the field: "９" is 9.
TEST(TrainingSetupQuestionCountTest, TypedFullWidthDigitsCount) {
    // A full-width digit takes three bytes in UTF-8, so the typed texts are longer in bytes than
    // in characters. The count has to come from the characters' values.
    const std::pair<const char*, int> cases[] = {{"９", 9}, {"２９", 29}, {"１９９", 199}};
    for (auto [typed, count] : cases) {
        Harness h;
        nb::session.flow = nb::Flow::Training;
        h.load("TrainingSetupScene");
        h.run(0.3f);
        // The field opens with the default "5", which would stay in front of the typed digits.
        h.find("questionCountInput").setInputText("");
        ASSERT_TRUE(h.tap("questionCountInput"));
        // The event has to reach the item that holds the focus, the text input inside the part,
        // and not the part that was tapped.
        QQuickItem* field = h.app().window()->activeFocusItem();
        ASSERT_NE(field, nullptr);
        QInputMethodEvent commit;
        // A commit string is how an input method hands over finished text; key presses would not
        // take this path.
        commit.setCommitString(QString::fromUtf8(typed));
        QCoreApplication::sendEvent(field, &commit);
        h.events();
        // The field keeps the digits as they were typed. They are turned into a number for the
        // session, not rewritten on the screen.
        EXPECT_EQ(h.find("questionCountInput").inputText(), typed);
        ASSERT_TRUE(h.tap("startButton"));
        EXPECT_EQ(nb::session.questionCount, count) << typed;
        EXPECT_TRUE(nb::FadeManager::fadingOut) << typed;
        EXPECT_FALSE(h.shown("messagePanel")) << typed;
        // The start has begun a fade, and that state is static and outlives the harness. It is
        // cleared before the next text is tried.
        nb::FadeManager::resetForTests();
    }
}

TEST(TrainingSetupQuestionCountTest, QuestionCountOutsideOneTo300ShowsTheMessage) {
    struct Case {
        const char* text;
        // The number the session holds after the tap, also when the play is refused: "301" is read
        // as 301 and "-3" as -3, and both show the message.
        int32_t read;
        bool starts;
    };
    // Text that is not a whole number in 32 bits reads as 0 and so falls below the range: "3.5" is
    // not cut to 3, and 2147483648, one more than the largest value, does not wrap. One plus sign
    // is accepted, two signs are not.
    const Case cases[] = {
        {"300", 300, true},     {"1", 1, true},          {"301", 301, false},
        {"0", 0, false},        {"-3", -3, false},       {"", 0, false},
        {"abc", 0, false},      {"3.5", 0, false},       {"99999999999", 0, false},
        {"２０", 20, true},     {"３０１", 301, false},  {"2147483648", 0, false},
        {"+-5", 0, false},      {"+5", 5, true},         {"９", 9, true},
    };
    for (const Case& c : cases) {
        Harness h;
        nb::session.flow = nb::Flow::Training;
        h.load("TrainingSetupScene");
        h.find("questionCountInput").setInputText(c.text);
        ASSERT_TRUE(h.tap("startButton")) << c.text;
        EXPECT_EQ(nb::session.questionCount, c.read) << c.text;
        EXPECT_EQ(nb::FadeManager::fadingOut, c.starts) << c.text;
        // The message and the fade exclude each other, so each row checks both sides.
        EXPECT_EQ(h.shown("messagePanel"), !c.starts) << c.text;
        if (!c.starts) {
            EXPECT_EQ(h.text("messageText"), kQuestionCountMessage) << c.text;
            // The message has to be closable and leave the player on the setup, where the number
            // can be corrected.
            ASSERT_TRUE(h.tap("messageOkButton"));
            EXPECT_FALSE(h.shown("messagePanel"));
            EXPECT_EQ(h.scene(), "TrainingSetupScene");
        }
    }
}

TEST(TrainingSetupRouteTest, SoundWithSeBgmOffStopsOnlyATrainingPlay) {
    struct Case {
        Flow route;
        int format;
        const char* sebgm;  // nullptr: never stored
        const char* next;   // nullptr: the message instead
    };
    // Three things together stop the start: the Training flow, format 1 and a stored "0". The
    // second, third and fifth rows each change one of them and go on. A switch that was never
    // stored counts as on.
    const Case cases[] = {
        {Flow::Training, 1, "0", nullptr},
        {Flow::Training, 0, "0", "PlayScene"},
        {Flow::Training, 1, "1", "PlayScene"},
        {Flow::Training, 1, nullptr, "PlayScene"},
        {Flow::TotalsRanking, 1, "0", "RankingScene"},
        {Flow::TotalsGraph, 1, "0", "GraphScene"},
    };
    for (const Case& c : cases) {
        Harness h;
        nb::session.flow = c.route;
        // Sound gets its N = 1 before the load, so the list for format 1 is not empty on any of
        // the routes.
        releaseUpTo(1, 1);
        if (c.sebgm) nb::prefs::setString(nb::keys::kSoundSwitch, c.sebgm);
        h.load("TrainingSetupScene");
        // Chosen after the load, so the check at the start goes by the current selection and not
        // by the format the scene opened with.
        h.find("formatList").setSelectedIndex(c.format);
        const std::string label = std::to_string(nb::storedValue(c.route)) + "/" + std::to_string(c.format) + "/" +
                                  (c.sebgm ? c.sebgm : "-");
        ASSERT_TRUE(h.tap("startButton")) << label;
        if (c.next) {
            EXPECT_EQ(nb::FadeManager::nextScene, c.next) << label;
            EXPECT_TRUE(nb::FadeManager::fadingOut) << label;
        } else {
            // A refused start must not begin a fade, or the scene would leave while its message is
            // open.
            EXPECT_FALSE(nb::FadeManager::fadingOut) << label;
            EXPECT_TRUE(h.shown("messagePanel")) << label;
            EXPECT_EQ(h.text("messageText"), kSoundOffMessage) << label;
        }
    }
}

TEST(TrainingSetupRouteTest, RouteSetsTheStartFaceAndTheBackTarget) {
    struct Case {
        Flow route;
        const char* face;
        const char* back;
    };
    // Back always leads somewhere, also on a route the setup does not serve.
    const Case cases[] = {
        {Flow::Training, "START_BTN", "TitleScene"},
        {Flow::TotalsRanking, "DISPLAY_BTN", "TotalsScene"},
        {Flow::TotalsGraph, "DISPLAY_BTN", "TotalsScene"},
        {Flow::Challenge, "START_BTN", "TitleScene"},
    };
    for (const Case& c : cases) {
        Harness h;
        nb::session.flow = c.route;
        h.load("TrainingSetupScene");
        EXPECT_EQ(h.find("startButton").image(), c.face) << nb::storedValue(c.route);
        if (c.route == Flow::Challenge) {
            // Start is tried before Back: the tap is taken but begins nothing on this route. In
            // the other order the fade from Back would hide that.
            ASSERT_TRUE(h.tap("startButton"));
            EXPECT_FALSE(nb::FadeManager::fadingOut);
        }
        ASSERT_TRUE(h.tap("backButton"));
        EXPECT_TRUE(nb::FadeManager::fadingOut) << nb::storedValue(c.route);
        EXPECT_EQ(nb::FadeManager::nextScene, c.back) << nb::storedValue(c.route);
    }
}

TEST(TrainingSetupRouteTest, RankingRouteLeadsToTheRankingScreenAfterTheFade) {
    Harness h;
    nb::session.flow = nb::Flow::TotalsRanking;
    h.load("TrainingSetupScene");
    ASSERT_TRUE(h.tap("startButton"));
    // The tap only begins the fade; the scene changes while these 0.3 s run.
    h.run(0.3f);
    EXPECT_EQ(h.scene(), "RankingScene");
}

TEST_F(TrainingSetupTest, NExplanationPanelOpensAndCloses) {
    open();
    ASSERT_TRUE(h.tap("nHelpButton"));
    EXPECT_TRUE(h.shown("nHelpPanel"));
    EXPECT_EQ(h.text("nHelpTitleText"), "How to release the next N?");
    EXPECT_EQ(h.text("nHelpText"),
              "Passing Challenge Mode unlocks the N available in Training Mode.\n\nThe next higher N "
              "is released for each Level 2.\n(For example, if you clear Challenge Mode Level 2, N = "
              "2 will be released.)\n\nIt exists up to Level 20 and can be released up to N = 10.");
    // Closing is asserted as a tap that was taken, so a button covered by its own panel would fail
    // here and not in the line after.
    ASSERT_TRUE(h.tap("nHelpCloseButton"));
    EXPECT_FALSE(h.shown("nHelpPanel"));
}

TEST(TrainingSetupJapaneseTest, MessagesAndPanelInJapanese) {
    Harness h(nbtest::HarnessOptions{.lang = "ja"});
    nb::session.flow = nb::Flow::Training;
    h.load("TrainingSetupScene");
    h.find("questionCountInput").setInputText("0");
    ASSERT_TRUE(h.tap("startButton"));
    // The text mixes a full-width 1 with half-width digits in 300. It is compared as it stands, so
    // evening out the digits would fail.
    EXPECT_EQ(h.text("messageText"), "問題数は１から300までの値を入力してください。");
    ASSERT_TRUE(h.tap("messageOkButton"));
    // Stored after the scene has loaded: the message below appears only if the switch is read
    // later than the load.
    nb::prefs::setString(nb::keys::kSoundSwitch, "0");
    // A valid count leaves the sound switch as the only reason for stopping, so the message can be
    // told from the one before.
    h.find("questionCountInput").setInputText("10");
    h.find("formatList").setSelectedIndex(1);
    ASSERT_TRUE(h.tap("startButton"));
    EXPECT_EQ(h.text("messageText"), "SE/BGMがOFFになっています。Setting->SE/BGMをONにしてください。");
    ASSERT_TRUE(h.tap("messageOkButton"));
    ASSERT_TRUE(h.tap("nHelpButton"));
    EXPECT_EQ(h.text("nHelpTitleText"), "次のNを解放させるには？");
    // The last line has a full-width equals sign in "N＝10", unlike "N=2" above it, and both belong
    // to the expected text.
    EXPECT_EQ(h.text("nHelpText"),
              "チャレンジモードをクリアすることで、トレーニングモードで使用できるNが解放されます。\n\n"
              "Level2ごとに1つ上のNが解放されます。\n(例えば、チャレンジモードLevel2をクリアするとN=2が解放されます)\n\n"
              "Level20まで存在し、最大N＝10まで解放することができます。");
}

}  // namespace

// The open list lives outside the scaled canvas (popups are drawn on the window's overlay), so
// it must take the canvas's scale itself: in every window its entries are as tall as a touch
// target in canvas units, it opens under its face and inside the canvas, and a tap picks.
TEST(TrainingSetupListTest, OpenListTakesTheCanvasScaleInEveryWindow) {
    struct Window { int width, height; };
    // Two windows have the canvas's own proportions at half and full size; one is wider than high
    // and one is in between, so the canvas cannot fill them exactly.
    for (const Window w : {Window{540, 960}, Window{1080, 1920}, Window{1920, 1080}, Window{800, 1000}}) {
        SCOPED_TRACE(std::to_string(w.width) + "x" + std::to_string(w.height));
        nbtest::HarnessOptions o;
        o.width = w.width;
        o.height = w.height;
        Harness h(o);
        nb::session.flow = Flow::Training;
        releaseUpTo(0, 4);
        h.load("TrainingSetupScene");
        auto* stage = h.app().window()->rootObject()->findChild<QQuickItem*>("stage");
        // Read from the stage instead of computed from the window, so the expected sizes below
        // follow the scale the program chose.
        const double scale = stage->scale();
        auto* combo = h.find("nList").object()->findChild<QQuickItem*>();
        while (combo && !combo->inherits("QQuickComboBox")) combo = combo->findChild<QQuickItem*>();
        ASSERT_NE(combo, nullptr);
        QObject* popup = combo->property("popup").value<QObject*>();
        ASSERT_TRUE(h.tap("nList"));
        nbtest::waitFor([&] { return popup->property("opened").toBool(); });
        // Asserted after the wait, so that a list that did not open is reported here and not as
        // wrong sizes further down.
        ASSERT_TRUE(popup->property("opened").toBool());
        QObject* list = popup->property("contentItem").value<QObject*>();
        QQuickItem* last = nullptr;
        // With four Ns released, index 3 is the lowest entry. If that one lies inside the canvas,
        // the list does not run over its lower edge.
        ASSERT_TRUE(QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, last), Q_ARG(int, 3)));
        ASSERT_NE(last, nullptr);
        // Entry, face and canvas have different parents, so all three are taken to scene
        // coordinates before they are compared.
        const QRectF entry = last->mapRectToScene(QRectF(0, 0, last->width(), last->height()));
        const QRectF face = combo->mapRectToScene(QRectF(0, 0, combo->width(), combo->height()));
        const QRectF canvas = stage->mapRectToScene(QRectF(0, 0, 1080, 1920));
        // An entry is 120 canvas units high: at a scale of 0.5 it must measure 60 in the window. A
        // list that ignored the scale would stay at 120.
        EXPECT_NEAR(entry.height(), 120 * scale, 1.0);
        // The list insets its entries by 8 canvas units on each side, so at a scale of 0.5 an
        // entry is 8 narrower than the face.
        EXPECT_NEAR(entry.width(), face.width() - 2 * 8 * scale, 1.0);
        EXPECT_GE(entry.top(), face.bottom());
        EXPECT_TRUE(canvas.contains(entry)) << entry.x() << "," << entry.y();
        // tapAt expects canvas coordinates, so the centre is mapped back from the scene.
        const QPointF centre = stage->mapFromScene(entry.center());
        h.tapAt(static_cast<float>(centre.x()), static_cast<float>(centre.y()));
        nbtest::waitFor([&] { return !popup->property("visible").toBool(); });
        // The first visit selects index 0, so 3 can only come from the tap.
        EXPECT_EQ(h.find("nList").selectedIndex(), 3);

        // Open again and resize the window under it: the list follows the canvas.
        ASSERT_TRUE(h.tap("nList"));
        nbtest::waitFor([&] { return popup->property("opened").toBool(); });
        // The list is open while the window changes, so a scale taken once at opening would now be
        // out of date.
        h.app().window()->resize(700, 700);
        h.events();
        const QRectF resized = last->mapRectToScene(QRectF(0, 0, last->width(), last->height()));
        // The scale is asked for again, because the value kept above belongs to the window before
        // the resize.
        EXPECT_NEAR(resized.height(), 120 * stage->scale(), 1.0);
        EXPECT_TRUE(stage->mapRectToScene(QRectF(0, 0, 1080, 1920)).contains(resized));
    }
}

namespace {

// Turns an sRGB channel from 0 to 1 into linear light, as the WCAG contrast formula needs it: a
// straight line near black, a power curve above. 0 stays 0 and 1 stays 1.
double channelOf(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
// The weights add up to 1, so white gives 1 and black 0; green counts most.
double luminanceOf(const QColor& c) {
    return 0.2126 * channelOf(c.redF()) + 0.7152 * channelOf(c.greenF()) + 0.0722 * channelOf(c.blueF());
}
// The lighter colour goes on top, so the order of the arguments does not matter. Equal colours
// give 1, and black on white gives 1.05 / 0.05 = 21.
double contrastOf(const QColor& a, const QColor& b) {
    const double la = luminanceOf(a), lb = luminanceOf(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
// The control inside a shared part: the child that has the property asked for.
QQuickItem* childWith(QQuickItem* part, const char* property) {
    // Looks at direct children only and returns the first that declares the property, or null. The
    // part is thus recognised by what it can do, without a name for its inner control.
    for (QQuickItem* k : part->childItems())
        if (k->metaObject()->indexOfProperty(property) >= 0) return k;
    return nullptr;
}

// The question field sits between two drop-downs: it wears their face (fill, corner, border)
// and its selected digits read against the selection (4.5 : 1), in the picture too.
TEST(SetupQuestionField, WearsTheDropDownsFaceAndItsSelectionReads) {
    Harness h;
    nb::session.flow = Flow::Training;
    h.load("TrainingSetupScene");
    h.run(0.3f);
    auto* input = qobject_cast<QQuickItem*>(h.find("questionCountInput").object());
    auto* list = qobject_cast<QQuickItem*>(h.find("speedList").object());
    ASSERT_TRUE(input && list);
    // A text input has a selection colour and a combo box a displayText, so these two names pick
    // the right child of each part.
    QQuickItem* field = childWith(input, "selectionColor");
    QQuickItem* combo = childWith(list, "displayText");
    ASSERT_TRUE(field && combo);
    auto* fieldFace = field->property("background").value<QQuickItem*>();
    auto* comboFace = combo->property("background").value<QQuickItem*>();
    ASSERT_TRUE(fieldFace && comboFace);
    EXPECT_EQ(fieldFace->property("color").value<QColor>(), comboFace->property("color").value<QColor>());
    EXPECT_EQ(fieldFace->property("radius").toDouble(), comboFace->property("radius").toDouble());
    // Both faces are boxes drawn at the window's pixels, which name their border themselves.
    ASSERT_TRUE(fieldFace->property("borderColor").isValid() && comboFace->property("borderColor").isValid());
    // Two missing properties would both turn into the same default colour and compare as equal,
    // which is why their validity is asserted first.
    EXPECT_EQ(fieldFace->property("borderColor").value<QColor>(), comboFace->property("borderColor").value<QColor>());
    EXPECT_EQ(fieldFace->property("borderWidth").toDouble(), comboFace->property("borderWidth").toDouble());
    EXPECT_EQ(input->height(), list->height());
    // The combo box draws its caption in a content item of its own, so the text colour is taken
    // from there, while the field has it directly.
    EXPECT_EQ(field->property("color").value<QColor>(), combo->property("contentItem").value<QQuickItem*>()->property("color").value<QColor>());

    const QColor selection = field->property("selectionColor").value<QColor>();
    const QColor selected = field->property("selectedTextColor").value<QColor>();
    // Checks the two colours as set. The picture below checks them as drawn, where another layer
    // or a lost focus could change the result.
    EXPECT_GE(contrastOf(selection, selected), 4.5);

    // Selected as Tab selects it: drawn, the selection shows its colour, and the pixels inside
    // it that differ from it (the digits) stand out from it.
    field->forceActiveFocus();
    ASSERT_TRUE(QMetaObject::invokeMethod(field, "selectAll"));
    h.events();
    // Two empty strings would be equal too, so the comparison of the selected text means something
    // only when the field is not empty.
    EXPECT_FALSE(field->property("text").toString().isEmpty());
    EXPECT_EQ(field->property("selectedText").toString(), field->property("text").toString());
    const QImage shot = h.app().window()->grabWindow().convertToFormat(QImage::Format_RGB32);
    // The item's own rectangle (a text input's bounding rectangle is its text's), inside the
    // border, which takes the accent too while the field has the focus.
    const QRect box = field->mapRectToScene(QRectF(0, 0, field->width(), field->height()))
                          .toAlignedRect()
                          .adjusted(10, 10, -10, -10) &
                      shot.rect();
    // Compares the channel that differs most and allows 6 of 255, so slight shifts in drawing
    // still count as the selection's colour.
    auto isSelection = [&](const QColor& c) {
        return std::max({std::abs(c.red() - selection.red()), std::abs(c.green() - selection.green()),
                         std::abs(c.blue() - selection.blue())}) <= 6;
    };
    // The bounds start inside out, left at the right edge and top at the bottom, so the first
    // pixel found sets all four and later ones widen them.
    int left = box.right(), right = box.left(), top = box.bottom(), bottom = box.top(), selectionPixels = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (isSelection(shot.pixelColor(x, y))) {
                ++selectionPixels;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    // Without this the bounds could still be inside out and the next loops would look at nothing.
    ASSERT_GT(selectionPixels, 100) << "no selection drawn";
    // Only pixels with a contrast above 1.3 to the selection are kept: the selection's own pixels
    // give about 1, and so drop out, leaving the digits with their smoothed edges.
    std::vector<double> ratios;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (const double r = contrastOf(shot.pixelColor(x, y), selection); r > 1.3) ratios.push_back(r);
    // A handful of stray pixels would make the share taken below meaningless, so more than 20 are
    // required.
    ASSERT_GT(ratios.size(), 20u) << "no digits inside the selection";
    // Sorted upwards, so the element at size * 4 / 5 is the lowest of the best fifth: with 100
    // pixels it is element 80, and the 20 from there on must all reach 4.5.
    std::sort(ratios.begin(), ratios.end());
    // The glyphs' cores decide, not their smoothed edges: the best fifth of what stands out.
    EXPECT_GE(ratios[ratios.size() * 4 / 5], 4.5) << ratios.size() << " digit pixels";
}

}  // namespace
