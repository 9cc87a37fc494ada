// Time text, dates, the in-memory table and the preferences store.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/dates.h"
#include "platform/memtable.h"
#include "platform/services.h"
#include "state/pref_keys.h"
#include "state/session.h"

using nb::Date;

TEST(TimeText, HoursMinutesSecondsWithTwoDigitsAtLeast) {
    // The pairs sit on the carry points: 59 to 60 seconds, 3599 to 3600, and 86399, the last
    // second of a day. 3723 is 1 * 3600 + 2 * 60 + 3, so 01:02:03. Hours neither wrap at 24 nor
    // stop at two digits: 360000 seconds gives 100.
    const std::pair<int, const char*> cases[] = {
        {0, "00:00:00"},    {59, "00:00:59"},    {60, "00:01:00"},       {3599, "00:59:59"},
        {3600, "01:00:00"}, {3723, "01:02:03"},  {360000, "100:00:00"}, {95, "00:01:35"},
        {86399, "23:59:59"}, {2702, "00:45:02"},
    };
    for (auto [sec, text] : cases) EXPECT_EQ(nb::clockText(sec), text) << sec;
}

TEST(Labels, SpeedAndFormatWords) {
    EXPECT_EQ(nb::speedLabel(nb::speedFrom(0)), "High");
    EXPECT_EQ(nb::speedLabel(nb::speedFrom(1)), "Normal");
    EXPECT_EQ(nb::speedLabel(nb::speedFrom(2)), "Low");
    // A speed code outside 0 to 2 gives an empty label, while an out-of-range format code such as
    // 7 still reads as Sound.
    EXPECT_EQ(nb::speedLabel(nb::speedFrom(3)), "");
    EXPECT_EQ(nb::formatLabel(nb::playFormatFrom(0)), "Number");
    EXPECT_EQ(nb::formatLabel(nb::playFormatFrom(1)), "Sound");
    EXPECT_EQ(nb::formatLabel(nb::playFormatFrom(7)), "Sound");
}

// The words of the texts that are not fixed in English: the labels in English, their own
// words in Japanese.
TEST(Labels, WordsInThePlayersLanguage) {
    const struct {
        int code;
        const char *speedJa, *formatJa;
    } cases[] = {{0, "高速", "数字"}, {1, "標準", "音"}, {2, "低速", "音"}, {3, "", "音"}};
    // One code feeds both conversions, so the row for 3 checks an unknown speed (no word) and the
    // format fallback (the sound word) together.
    for (const auto& c : cases) {
        EXPECT_EQ(nb::speedWord(nb::speedFrom(c.code), false), nb::speedLabel(nb::speedFrom(c.code)));
        EXPECT_EQ(nb::speedWord(nb::speedFrom(c.code), true), c.speedJa) << c.code;
        EXPECT_EQ(nb::formatWord(nb::playFormatFrom(c.code), false),
                  nb::formatLabel(nb::playFormatFrom(c.code)));
        EXPECT_EQ(nb::formatWord(nb::playFormatFrom(c.code), true), c.formatJa) << c.code;
    }
}

TEST(PrefKeys, ThirteenDistinctKeys) {
    // The set drops duplicates, so two keys with the same text would bring the size below 13.
    // Adding a key to kAll means raising the number here.
    std::set<std::string> k(std::begin(nb::keys::kAll), std::end(nb::keys::kAll));
    EXPECT_EQ(k.size(), 13u);
}

TEST(Dates, TextFormsAndParsing) {
    const Date d{2026, 3, 5};
    EXPECT_EQ(d.toYmd(), "20260305");
    EXPECT_EQ(d.toSlash(), "2026/03/05");
    EXPECT_EQ(d.toYmdInt(), 20260305);
    EXPECT_EQ(Date::fromYmdInt(20260305), d);
    EXPECT_EQ(Date::parseSlash("2026/03/05"), d);
    EXPECT_EQ(Date::parseYmd("20260305"), d);
    // Parsing is strict about zero padding, the separator and digits, and also checks the
    // calendar: 2026/02/30 has the right shape but no such day exists.
    for (const char* bad : {"", "2026/3/5", "2026-03-05", "2026/02/30", "abcd/ef/gh"})
        EXPECT_FALSE(Date::parseSlash(bad).has_value()) << bad;
    EXPECT_FALSE(Date::parseYmd("20261301").has_value());
}

TEST(Dates, CalendarArithmetic) {
    struct Case { Date from; int months; Date to; };
    // When the target month is shorter, the day is cut back to its last day: 31 March less one
    // month is 28 February in 2026 and 29 February in 2024. Less three months it crosses into 2025
    // and keeps the 31, since December has one.
    const Case months[] = {
        {{2026, 3, 31}, -1, {2026, 2, 28}}, {{2024, 3, 31}, -1, {2024, 2, 29}},
        {{2026, 3, 31}, -3, {2025, 12, 31}}, {{2026, 3, 31}, -2, {2026, 1, 31}},
        {{2026, 1, 15}, -1, {2025, 12, 15}}, {{2026, 12, 10}, 1, {2027, 1, 10}},
    };
    for (auto& c : months) EXPECT_EQ(c.from.addMonths(c.months), c.to);
    EXPECT_EQ(Date(2026, 3, 1).addDays(-1), Date(2026, 2, 28));
    // Only one of the two end days counts: 1 day to 1 March, then 30 more to the 31st.
    EXPECT_EQ(Date::daysBetween(Date{2026, 2, 28}, Date{2026, 3, 31}), 31);
    EXPECT_EQ(Date::daysInMonth(2024, 2), 29);
    EXPECT_EQ(Date::daysInMonth(2026, 4), 30);
    EXPECT_EQ(Date(2026, 3, 1).weekday(), 0);  // a Sunday
    EXPECT_EQ(Date(2026, 8, 1).weekday(), 6);  // a Saturday
}

TEST(MemTable, FilterByColumnValueQuotedOrNot) {
    nb::MemTable t("score", {"pday", "point"});
    t.addRow({"20260301", "50"});
    t.addRow({"20260302", "66.7"});
    t.addRow({"20260302", "12.5"});
    EXPECT_EQ(t.select("pday = '20260302'").size(), 2u);
    EXPECT_EQ(t.select("pday = 20260301").size(), 1u);
    EXPECT_EQ(t.select("pday = 20260301")[0].getFloat("point"), 50.0f);
    EXPECT_EQ(t.select("pday = '20260303'").size(), 0u);
    // An unknown column and a filter that can't be parsed both select no rows, rather than all of
    // them or an error.
    EXPECT_EQ(t.select("nosuch = '1'").size(), 0u);
    EXPECT_EQ(t.select("garbage").size(), 0u);
    // Rows keep the order they were added in, so index 1 is the second one.
    EXPECT_EQ(t.rows()[1].get("point"), "66.7");
    EXPECT_EQ(t.rows()[1].get("nosuch"), "");
}

TEST(Numbers, LocaleFreeParsing) {
    EXPECT_EQ(nb::parseInt32("300"), 300);
    EXPECT_EQ(nb::parseInt32("-3"), -3);
    // The whole text must be a number that fits 32 bits: trailing letters, a leading space and
    // 99999999999 (above 2147483647) all give no value.
    for (const char* bad : {"", "abc", "3.5", "99999999999", "12a", " 5"})
        EXPECT_FALSE(nb::parseInt32(bad).has_value()) << bad;
    EXPECT_EQ(nb::parseFloat("66.7"), 66.7f);
    // A comma is not a decimal point, and the parse must not stop early and return 66.
    EXPECT_FALSE(nb::parseFloat("66,7").has_value());
}

// Each test gets its own fixture object, hence a new temporary directory that is removed with it,
// so no preferences carry over between tests.
class PrefsFile : public ::testing::Test {
protected:
    std::string path() { return dir.path().toStdString() + "/prefs.ini"; }
    void write(const char* text) {
        QFile f(QString::fromStdString(path()));
        // A failed assertion here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QTemporaryDir dir;
};

TEST_F(PrefsFile, MissingKeysReadAsZeroOrEmptyAndWritesSurviveARestart) {
    {
        auto p = nb::makeIniPrefs(path());
        EXPECT_EQ(p->getInt("PlayCnt"), 0);
        EXPECT_EQ(p->getString("PlayDate"), "");
        // Checked after the two reads, so this also shows that reading a missing key doesn't
        // create it.
        EXPECT_FALSE(p->hasKey("PlayDate"));
        p->setInt("PlayCnt", 3);
        p->setString("PlayDate", "2026/03/15");
        // The equals sign, line break and backslash would each upset a plain key=value line, so
        // the store has to escape them to get the same text back.
        p->setString("odd", "a=b\nc\\d");
    }
    // The first store is destroyed at the end of the block above, so these values have to come
    // from the file.
    auto again = nb::makeIniPrefs(path());
    EXPECT_EQ(again->getInt("PlayCnt"), 3);
    EXPECT_EQ(again->getString("PlayDate"), "2026/03/15");
    EXPECT_EQ(again->getString("odd"), "a=b\nc\\d");
}

TEST_F(PrefsFile, GarbageWrongTypesAndHugeValuesReadAsDefaults) {
    // The good entries lie between broken lines and below a section header, yet are read by their
    // bare names.
    write("\x01\x02 garbage line\n[section]\nPlayCnt=notanumber\nPlayN=99999999999\n"
          "PlaySpeed=2\n=novalue\nsebgm_flg=0\n\xff\xfe\n");
    auto p = nb::makeIniPrefs(path());
    EXPECT_EQ(p->getInt("PlayCnt"), 0);
    // A number too large for an int reads as 0, not as the largest int.
    EXPECT_EQ(p->getInt("PlayN"), 0);
    EXPECT_EQ(p->getInt("PlaySpeed"), 2);
    EXPECT_EQ(p->getString("sebgm_flg"), "0");
    p->setInt("First", 1);  // a write keeps what could be read
    // The first store is still open here, so setInt must reach the file at once and not wait for
    // destruction.
    auto again = nb::makeIniPrefs(path());
    EXPECT_EQ(again->getInt("PlaySpeed"), 2);
    EXPECT_EQ(again->getInt("First"), 1);
}
