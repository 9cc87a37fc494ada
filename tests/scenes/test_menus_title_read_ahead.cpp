// The title as the program's first screen: its play times are read from the records while
// the window's layout loads, and the screen shows what it shows when it reads them itself,
// failures included. What it does not take is not kept for a later visit.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>

#include "raw_records.h"
#include "harness.h"
#include "records/sqlite_database.h"

using nbtest::Harness;
using nbtest::HarnessOptions;

namespace {

struct TitleTexts {
    std::string today, total, average;
    uint64_t failures;
    bool operator==(const TitleTexts&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TitleTexts& t) {
    return out << "[" << t.today << "] [" << t.total << "] [" << t.average << "] failures "
               << t.failures;
}

TitleTexts title(const std::string& dir, bool readAhead) {
    HarnessOptions o;
    o.dataDir = dir;
    if (readAhead) o.firstScene = "TitleScene";
    Harness h(o);
    const uint64_t before = h.engine().failedOperations();
    h.load("TitleScene");
    return {h.text("todayPlayTimeText"), h.text("totalPlayTimeText"), h.text("averagePlayTimeText"),
            h.engine().failedOperations() - before};
}

void addPlay(int32_t pday, int32_t ptime) { nbtest::addDayPlay(pday, ptime); }

}  // namespace

TEST(TitleReadAhead, ShowsWhatTheTitleReadsItselfFromSoundAndDamagedRecords) {
    struct Case {
        const char* what;
        std::vector<std::pair<int32_t, int32_t>> plays;  // pday, ptime
        const char* damage;                              // nullptr: sound records
    };
    const Case cases[] = {
        {"no plays", {}, nullptr},
        {"plays today and before", {{20260315, 40}, {20260301, 30}, {20260302, 30}}, nullptr},
        {"records that are no database", {}, "not a database at all, just text"},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        {
            HarnessOptions o;
            o.dataDir = dir.path().toStdString();
            Harness seed(o);
            for (auto [d, t] : c.plays) addPlay(d, t);
            seed.load("TitleScene");  // the working copy is in place
        }
        if (c.damage) std::ofstream(dir.filePath("nback.db").toStdString(), std::ios::trunc) << c.damage;
        const TitleTexts itself = title(dir.path().toStdString(), false);
        const TitleTexts ahead = title(dir.path().toStdString(), true);
        EXPECT_EQ(ahead, itself) << c.what;
        EXPECT_EQ(itself.failures, c.damage ? 1u : 0u) << c.what;
    }
}

TEST(TitleReadAhead, WhatTheFirstSceneDidNotTakeIsNotShownLater) {
    HarnessOptions o;
    o.firstScene = "TitleScene";
    Harness h(o);
    h.load("SettingsScene");  // another first scene: the read play times are dropped
    addPlay(20260315, 3725);
    h.load("TitleScene");
    EXPECT_EQ(h.text("totalPlayTimeText"), "Total Play Time       01:02:05");
}

// Read ahead before midnight, shown after it: the new day's figures are read again, not the
// ones read for the day before.
TEST(TitleReadAhead, ReadOnAnotherDayIsReadAgain) {
    QTemporaryDir dir;
    {
        HarnessOptions o;
        o.dataDir = dir.path().toStdString();
        Harness seed(o);
        addPlay(20260315, 40);
        addPlay(20260316, 25);
    }
    HarnessOptions o;
    o.dataDir = dir.path().toStdString();
    o.firstScene = "TitleScene";
    Harness h(o);  // reads ahead on the harness's day, 15 March
    h.clock().set(2026, 3, 16, 0, 0, 1);
    h.load("TitleScene");
    EXPECT_EQ(h.text("todayPlayTimeText"), "Today Play Time     00:00:25");
    EXPECT_EQ(h.text("totalPlayTimeText"), "Total Play Time       00:01:05");
}

// A failure after some statements: the figures read before it are shown, the ones after it
// are not, the failure is told, and the read-ahead shows the same. The records are a view
// whose play time cannot be computed for one old day, so today's sum reads and the total fails.
TEST(TitleReadAhead, AFailureKeepsTheFiguresReadBeforeIt) {
    QTemporaryDir dir;
    {
        HarnessOptions o;
        o.dataDir = dir.path().toStdString();
        Harness seed(o);
        nbtest::playsAsAViewFailingOnOneDay();
    }
    const TitleTexts itself = title(dir.path().toStdString(), false);
    const TitleTexts ahead = title(dir.path().toStdString(), true);
    EXPECT_EQ(itself.today, "Today Play Time     00:00:40");
    EXPECT_EQ(itself.total, "");
    EXPECT_EQ(itself.average, "");
    EXPECT_EQ(itself.failures, 1u);
    EXPECT_EQ(ahead, itself);
}
