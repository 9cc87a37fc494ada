// The texts as Qt's translations give them: parts put where a language's pattern says, and a
// notice built from parts exactly as it reads in each language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/translations.h"
#include "state/record_notice.h"

// Each marker is filled in one go from the parts, and the text put in is not searched for markers
// again. In the fourth row the second part holds %1 and %2 of its own, and both must come out
// untouched; filling one marker after another over the growing text could rewrite them.
TEST(Translations, PartsGoWhereThePatternPutsThemAndAreNotReplacedThemselves) {
    struct Case {
        const char* pattern;
        // Parts count from 1, so {"17", "ファイル"} under "%2の%1回" puts the second part first. A
        // marker beyond the last part, or a percent sign with no number after it, stays as
        // written.
        std::initializer_list<std::string> parts;
        const char* shown;
    } cases[] = {
        {"%1-back\n%2 · %3", {"3", "Number", "High"}, "3-back\nNumber · High"},
        {"%2の%1回", {"17", "ファイル"}, "ファイルの17回"},
        {"%1 %2 ", {"ファイル", "/tmp/100%1/%2.db"}, "ファイル /tmp/100%1/%2.db "},
        {"100% sure, %1", {"yes"}, "100% sure, yes"},
        {"%3 stays", {"a"}, "%3 stays"},
    };
    for (const Case& c : cases) EXPECT_EQ(nb::withArgs(c.pattern, c.parts), c.shown) << c.pattern;
}

TEST(Translations, ALanguageGivesItsTextAndAnyOtherTheSource) {
    // The English source text doubles as the lookup key, which is why a miss can still return
    // something readable.
    EXPECT_EQ(nb::textIn("ja", "RecordNotice", "The file"), "ファイル");
    EXPECT_EQ(nb::textIn("en", "RecordNotice", "The file"), "The file");
    EXPECT_EQ(nb::textIn("xx", "RecordNotice", "The file"), "The file");  // no such translation
    EXPECT_EQ(nb::textIn("ja", "RecordNotice", "no such text"), "no such text");
    EXPECT_EQ(nb::textIn("pseudo", "Layout", "46"), "46");  // sizes keep their English value
}

// Notices put together from a pattern and parts read as the sentences written out in full did.
TEST(Translations, NoticesReadAsTheyDidInBothLanguages) {
    using nb::RecordFailure;
    struct Case {
        RecordFailure kind;
        const char* path;
        bool japanese;
        // Only the ImpossiblePlays rows depend on this: 1 takes the English singular, "1 stored
        // play holds", and 17 lands inside the Japanese sentence. The other rows pass 0.
        int64_t count;
        const char* shown;
    } cases[] = {
        {RecordFailure::Unreadable, "/r/nback.db", true, 0,
         "記録を読み込めませんでした。ファイル /r/nback.db が壊れている可能性があります。ゲームはこのファイルを変更しません。"
         "修復するか取り除くまで、プレイは保存されません。"},
        {RecordFailure::Unreadable, "", true, 0,
         "記録を読み込めませんでした。記録ファイルが壊れている可能性があります。ゲームはこのファイルを変更しません。"
         "修復するか取り除くまで、プレイは保存されません。"},
        {RecordFailure::Unreadable, "", false, 0,
         "Your records could not be read. A record file may be damaged; the game keeps it untouched. Plays are "
         "not saved until it is fixed or removed."},
        {RecordFailure::ExportFailed, "/e.csv", false, 0,
         "The export file /e.csv could not be written. Choose another place or free some space, then export "
         "again. Your records are unchanged."},
        {RecordFailure::ImpossiblePlays, "/r/nback.db", false, 1,
         "1 stored play holds values no play can produce (a day that does not exist, a negative time, a "
         "percentage outside 0 to 100), so this screen leaves it out. The file /r/nback.db and the export "
         "still hold it; nothing was changed."},
        {RecordFailure::ImpossiblePlays, "/r/nback.db", true, 17,
         "ファイル /r/nback.db の17回のプレイには、プレイでは記録されない値（ない日、0未満の時間、0から100でない正答率など）"
         "があるため、ここには表示していません。ファイルと書き出しには入ったままで、何も変更していません。"},
    };
    // Whole strings are compared, so a lost space or full stop where a part joins its sentence
    // fails too.
    for (const Case& c : cases)
        EXPECT_EQ(nb::RecordNotice::message(c.kind, c.path, c.japanese, c.count), c.shown) << c.path;
    EXPECT_EQ(nb::RecordNotice::heading(RecordFailure::NoSoundOutput, true), "サウンドについて");
    EXPECT_EQ(nb::RecordNotice::heading(RecordFailure::Busy, true), "記録について");
}

// A language is there when its translation is compiled in: nothing else names it.
TEST(Translations, TheLanguagesAreTheCompiledTranslationsAndEnglish) {
    // Vector equality also fixes the order, with "ja" ahead of "en".
    EXPECT_EQ(nb::languages(), (std::vector<std::string>{"ja", "en"}));
    for (const char* lang : {"ja", "en"}) EXPECT_TRUE(nb::isLanguage(lang)) << lang;
    // Only the exact code counts: an empty string, a path or a longer name ending in the code is
    // refused. "pseudo" is refused here although textIn takes it above.
    for (const char* lang : {"de", "", "pseudo", "../ja", "nback_ja"}) EXPECT_FALSE(nb::isLanguage(lang)) << lang;
    // The answer depends on the machine running the test, so only its membership is checked.
    EXPECT_TRUE(nb::isLanguage(nb::systemLanguage()));
}
