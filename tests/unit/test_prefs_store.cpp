// The preferences file as the player may leave it: too big, with Windows line ends, values
// with trailing garbage, beside temporaries of its own and of others, or no regular file at all.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "platform/services.h"

namespace fs = std::filesystem;

namespace {

using nbtest::readBytes;
using nbtest::writeBytes;

std::vector<std::string> entries(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class PrefsStore : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "nb-prefs-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        file_ = dir_ / "prefs.ini";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::shared_ptr<nb::PrefsStore> open() { return nb::makeIniPrefs(file_.string()); }

    fs::path dir_, file_;
};

TEST_F(PrefsStore, IntegersAreReadOnlyFromWholeDecimalTexts) {
    const std::pair<const char*, int> values[] = {
        {"3", 3},   {"-3", -3}, {"3x", 0},  {"3 ", 0},  {" 3", 0},         {"+3", 0},
        {"3.0", 0}, {"0x10", 0}, {"", 0},   {"2147483647", 2147483647}, {"2147483648", 0},
    };
    std::string text;
    for (size_t i = 0; i < std::size(values); ++i)
        text += "key" + std::to_string(i) + "=" + values[i].first + "\n";
    writeBytes(file_, text);
    auto prefs = open();
    for (size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(prefs->getInt("key" + std::to_string(i)), values[i].second)
            << "'" << values[i].first << "'";
    EXPECT_EQ(prefs->getString("key2"), "3x") << "the text itself stays as written";
}

TEST_F(PrefsStore, WindowsLineEndsReadAsTheirValuesAndAreWrittenPlain) {
    writeBytes(file_, "# written elsewhere\r\nPlayCnt=3\r\nPlayDate=2026/03/15\r\nsebgm_flg=0\r\n");
    {
        auto prefs = open();
        EXPECT_EQ(prefs->getInt("PlayCnt"), 3);
        EXPECT_EQ(prefs->getString("PlayDate"), "2026/03/15");
        EXPECT_EQ(prefs->getString("sebgm_flg"), "0");
        prefs->setString("combo_flg", "1");
    }
    const std::string written = readBytes(file_);
    EXPECT_EQ(written.find('\r'), std::string::npos) << written;
    auto again = open();
    EXPECT_EQ(again->getInt("PlayCnt"), 3);
    EXPECT_EQ(again->getString("PlayDate"), "2026/03/15");
    EXPECT_EQ(again->getString("combo_flg"), "1");
}

// Setting what is stored already writes nothing (each write is flushed to the disk, and the
// title renews the same date on every visit); after a failed write the same value is tried
// again, so it still reaches the file.
TEST_F(PrefsStore, SameValueIsNotWrittenAgainUnlessTheLastWriteFailed) {
    const auto inode = [this] {
        struct stat st {};
        return ::stat(file_.c_str(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    writeBytes(file_, "# written elsewhere\nPlayDate=2026/03/15\n");
    auto prefs = open();
    const ino_t before = inode();
    prefs->setString("PlayDate", "2026/03/15");
    EXPECT_EQ(inode(), before) << "an unchanged value replaced the file";
    EXPECT_EQ(readBytes(file_), "# written elsewhere\nPlayDate=2026/03/15\n");
    prefs->setString("PlayDate", "2026/03/16");
    EXPECT_NE(inode(), before);
    EXPECT_EQ(open()->getString("PlayDate"), "2026/03/16");

    // The folder is gone: the write fails; back again, the same value is written after all.
    fs::remove_all(dir_);
    prefs->setString("PlayCnt", "4");
    EXPECT_FALSE(fs::exists(file_));
    fs::create_directories(dir_);
    prefs->setString("PlayCnt", "4");
    ASSERT_TRUE(fs::exists(file_));
    EXPECT_EQ(open()->getString("PlayCnt"), "4");
    EXPECT_EQ(open()->getString("PlayDate"), "2026/03/16");
}

TEST_F(PrefsStore, WritesInABatchReachTheDiskTogetherWhenTheLastBatchEnds) {
    const auto inode = [this] {
        struct stat st {};
        return ::stat(file_.c_str(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    writeBytes(file_, "PlayCnt=1\n");
    const nb::Services saved = nb::Services::current();
    nb::Services s;
    s.prefs = open();
    nb::Services::install(s);
    {
        nb::prefs::Batch outer;
        nb::prefs::setString("dairy_reward_flg", "1");
        {
            nb::prefs::Batch inner;
            nb::prefs::setString("dairy_reward_date", "20260315");
        }
        EXPECT_EQ(readBytes(file_), "PlayCnt=1\n") << "written before the outer batch ended";
        EXPECT_EQ(nb::prefs::getString("dairy_reward_date"), "20260315") << "reads see the writes";
    }
    auto reopened = open();
    EXPECT_EQ(reopened->getString("dairy_reward_flg"), "1");
    EXPECT_EQ(reopened->getString("dairy_reward_date"), "20260315");
    EXPECT_EQ(reopened->getInt("PlayCnt"), 1);

    const ino_t before = inode();
    {
        nb::prefs::Batch unchanged;
        nb::prefs::setString("dairy_reward_flg", "1");
    }
    EXPECT_EQ(inode(), before) << "a batch that changed nothing replaced the file";
    nb::prefs::setString("PlayCnt", "2");
    EXPECT_EQ(open()->getInt("PlayCnt"), 2) << "a write after the batches is on disk at once";
    nb::Services::install(saved);
}

// What lies beyond the read cap was never read, so writing back what was read would drop it:
// the file stays as it is and the changes live until the game ends.
TEST_F(PrefsStore, FileLargerThanTheReadCapIsNeverRewritten) {
    constexpr size_t kCap = 4 * 1024 * 1024;
    std::string text = "PlayCnt=3\nsebgm_flg=0\n";
    const std::string filler = "# " + std::string(1000, 'f') + "\n";
    while (text.size() + filler.size() < kCap - 8) text += filler;
    text += "#" + std::string(kCap - 8 - text.size() - 2, 'p') + "\n";
    text += "PlayN=123456789\n";  // cut by the cap in the middle of its value
    text += "PlaySpeed=2\n";      // wholly beyond the cap
    ASSERT_GT(text.size(), kCap);
    writeBytes(file_, text);
    {
        auto prefs = open();
        EXPECT_EQ(prefs->getInt("PlayCnt"), 3);
        EXPECT_EQ(prefs->getString("sebgm_flg"), "0");
        EXPECT_FALSE(prefs->hasKey("PlayN")) << "a line cut at the cap is not read";
        prefs->setInt("PlayCnt", 4);
        prefs->setString("sebgm_flg", "1");
        EXPECT_EQ(prefs->getInt("PlayCnt"), 4);
        EXPECT_EQ(prefs->getString("sebgm_flg"), "1");
    }
    EXPECT_TRUE(readBytes(file_) == text) << "the file was rewritten";
    EXPECT_EQ(entries(dir_), std::vector<std::string>{"prefs.ini"});
}

// A player's copy and another program's temporary survive the start; what a store killed
// while writing left (its name is the store's own, and no writer holds it) does not.
TEST_F(PrefsStore, StartSweepsOnlyTheStoresOwnLeftovers) {
    struct Entry {
        const char* name;
        bool lockedByItsWriter;
        bool stays;
    };
    const Entry leftovers[] = {
        {"prefs.ini.nback-tmp-Ab12Cd", false, false},
        {"prefs.ini.nback-tmp-Zz09Yx", true, true},  // another game still writing
        {"prefs.ini.backup", false, true},
        {"prefs.ini.AbCdEf", false, true},           // six letters, but not the store's
        {"prefs.ini.nback-tmp-Ab12Cd7", false, true},
        {"nback.db.nback-tmp-Ab12Cd", false, true},  // another file's
    };
    std::vector<int> locks;
    std::vector<std::string> staying = {"prefs.ini"};
    for (const auto& e : leftovers) {
        writeBytes(dir_ / e.name, "PlayCnt=99\n");
        if (e.lockedByItsWriter) {
            const int fd = ::open((dir_ / e.name).c_str(), O_RDONLY);
            ASSERT_EQ(::flock(fd, LOCK_EX), 0);
            locks.push_back(fd);
        }
        if (e.stays) staying.push_back(e.name);
    }
    std::sort(staying.begin(), staying.end());
    writeBytes(file_, "PlayCnt=2\n");
    {
        auto prefs = open();
        EXPECT_EQ(prefs->getInt("PlayCnt"), 2);
        prefs->setInt("PlayCnt", 3);
    }
    EXPECT_EQ(entries(dir_), staying);
    for (const auto& e : leftovers)
        if (e.stays) {
            EXPECT_EQ(readBytes(dir_ / e.name), "PlayCnt=99\n") << e.name;
        }
    EXPECT_EQ(open()->getInt("PlayCnt"), 3);
    for (int fd : locks) ::close(fd);
}

// A FIFO would hold the start until some writer came; a device never ends. Neither is opened,
// read or replaced; the game runs on defaults.
TEST_F(PrefsStore, PrefsThatIsNoRegularFileIsNeitherReadNorReplaced) {
    struct Case {
        const char* what;
        std::function<bool(const fs::path&)> make;  // false: cannot be made here
        fs::file_type type;
    };
    const Case cases[] = {
        {"FIFO", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0644) == 0; },
         fs::file_type::fifo},
        {"link to a FIFO",
         [](const fs::path& p) {
             const fs::path fifo = p.parent_path() / "pipe";
             if (::mkfifo(fifo.c_str(), 0644) != 0) return false;
             fs::create_symlink(fifo, p);
             return true;
         },
         fs::file_type::fifo},
        {"folder", [](const fs::path& p) { return fs::create_directory(p); },
         fs::file_type::directory},
        {"character device",  // the null device's numbers: reading it harms nothing
         [](const fs::path& p) { return ::mknod(p.c_str(), S_IFCHR | 0644, makedev(1, 3)) == 0; },
         fs::file_type::character},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        fs::remove_all(dir_, ec);
        fs::create_directories(dir_);
        if (!c.make(file_)) {
            std::cout << "skipped: a " << c.what << " cannot be made here\n";
            continue;
        }
        // In a child with an alarm, so that a store that waits on the FIFO fails the test
        // instead of hanging it.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::alarm(120);  // a hang guard only: generous for a loaded machine
            auto prefs = open();
            EXPECT_EQ(prefs->getInt("PlayCnt"), 0);
            prefs->setInt("PlayCnt", 5);
            EXPECT_EQ(prefs->getInt("PlayCnt"), 5);
            ::_exit(::testing::Test::HasFailure() ? 1 : 0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_FALSE(WIFSIGNALED(status)) << "the store hung (signal " << WTERMSIG(status) << ")";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_EQ(fs::status(file_).type(), c.type) << "replaced by a regular file";
    }
}

// A player who links prefs.ini elsewhere keeps the link; the file it points at is replaced.
TEST_F(PrefsStore, WritesGoThroughASymbolicLinkAndKeepTheFileMode) {
    fs::create_directories(dir_ / "elsewhere");
    const fs::path target = dir_ / "elsewhere" / "prefs.ini";
    writeBytes(target, "PlayCnt=2\n");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink(fs::path("elsewhere") / "prefs.ini", file_);
    open()->setInt("PlayCnt", 3);
    EXPECT_TRUE(fs::is_symlink(file_));
    EXPECT_NE(readBytes(target).find("PlayCnt=3\n"), std::string::npos) << readBytes(target);
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(entries(dir_ / "elsewhere"), std::vector<std::string>{"prefs.ini"});
}

// Two programs on one folder, each with its own store: every write puts only the keys its
// store changed on top of the file as it is then, so no interleaving loses the other's key.
TEST_F(PrefsStore, TwoStoresOnOneFileLoseNoKeyWhateverTheOrder) {
    using Store = std::shared_ptr<nb::PrefsStore>;
    struct Step {
        char who;  // 'A' or 'B'
        std::function<void(nb::PrefsStore&)> act;
    };
    const auto set = [](const char* k, const char* v) {
        return [k, v](nb::PrefsStore& s) { s.setString(k, v); };
    };
    // The keys a finished play writes, in one batch, as the result screen writes them.
    const auto play = [](std::vector<std::pair<const char*, const char*>> keys) {
        return [keys](nb::PrefsStore& s) {
            s.hold();
            for (auto& [k, v] : keys) s.setString(k, v);
            s.release();
        };
    };
    // A play on 2026/03/15 as the result screen makes it: the streak from what it reads.
    const auto sameDayPlay = [](nb::PrefsStore& s) {
        const bool today = s.getString("PlayDate") == "2026/03/15";
        s.hold();
        s.setInt("PlayCnt", today ? s.getInt("PlayCnt") : 1);
        s.setString("PlayDate", "2026/03/15");
        s.release();
    };
    struct Case {
        const char* what;
        const char* file;  // before both stores open it
        std::vector<Step> steps;
        std::map<std::string, std::string> expected;
    };
    const Case cases[] = {
        {"a switch off in A, then a play's keys in B",
         "sebgm_flg=1\nPlayCnt=1\nPlayDate=2026/03/14\n",
         {{'A', set("sebgm_flg", "0")},
          {'B', play({{"PlayCnt", "2"}, {"PlayDate", "2026/03/15"}, {"PlayN", "2"}})}},
         {{"sebgm_flg", "0"}, {"PlayCnt", "2"}, {"PlayDate", "2026/03/15"}, {"PlayN", "2"}}},
        {"the streak day in A, then a switch toggled in B",
         "PlayCnt=3\nPlayDate=2026/03/14\ncombo_flg=1\n",
         {{'A', play({{"PlayCnt", "4"}, {"PlayDate", "2026/03/15"}})},
          {'B', set("combo_flg", "0")}},
         {{"PlayCnt", "4"}, {"PlayDate", "2026/03/15"}, {"combo_flg", "0"}}},
        // B held the day A's deletion cleared; its result screen's start reads the file
        // again, so its play starts a new streak and stores its day.
        {"every record deleted in A, then a play in B on the same day",
         "PlayCnt=3\nPlayDate=2026/03/15\n",
         {{'A', play({{"PlayCnt", "0"}, {"PlayDate", ""}})},
          {'B', [](nb::PrefsStore& s) { s.refresh(); }},
          {'B', sameDayPlay}},
         {{"PlayCnt", "1"}, {"PlayDate", "2026/03/15"}}},
        {"two batches open at once, ended in the order they began",
         "First=1\n",
         {{'A', [](nb::PrefsStore& s) { s.hold(); s.setString("PlayCnt", "5"); s.setString("PlayDate", "2026/03/15"); }},
          {'B', [](nb::PrefsStore& s) { s.hold(); s.setString("dairy_reward_flg", "1"); s.setString("dairy_reward_date", "20260315"); }},
          {'A', [](nb::PrefsStore& s) { s.release(); }},
          {'B', [](nb::PrefsStore& s) { s.release(); }}},
         {{"First", "1"}, {"PlayCnt", "5"}, {"PlayDate", "2026/03/15"},
          {"dairy_reward_flg", "1"}, {"dairy_reward_date", "20260315"}}},
        {"the same key in both: the later write wins, the others stay",
         "ok_disp_flg=1\n",
         {{'A', set("ok_disp_flg", "0")}, {'B', set("quiz_disp_flg", "0")},
          {'B', set("ok_disp_flg", "1")}, {'A', set("PlaySpeed", "2")}},
         {{"ok_disp_flg", "1"}, {"quiz_disp_flg", "0"}, {"PlaySpeed", "2"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(file_, c.file);
        Store a = open(), b = open();
        for (const auto& step : c.steps) step.act(step.who == 'A' ? *a : *b);
        Store fresh = open();
        for (const auto& [k, v] : c.expected) {
            EXPECT_EQ(fresh->getString(k), v) << "in the file: " << k;
            // Each program sees the other's keys at its next screen start at the latest.
            for (const Store& s : {a, b}) {
                s->refresh();
                EXPECT_EQ(s->getString(k), v) << "as a store sees it after a refresh: " << k;
            }
        }
        EXPECT_EQ(entries(dir_), std::vector<std::string>{"prefs.ini"});
    }
}

// A key another program changed is seen at the next refresh (each scene's start), and a store
// with nothing to write reads no file again while the file is as it last saw it.
TEST_F(PrefsStore, RefreshReadsWhatAnotherProgramChanged) {
    writeBytes(file_, "sebgm_flg=1\n");
    auto a = open(), b = open();
    b->setString("sebgm_flg", "0");
    EXPECT_EQ(a->getString("sebgm_flg"), "1") << "reads come from memory between refreshes";
    a->refresh();
    EXPECT_EQ(a->getString("sebgm_flg"), "0");
    // An unsaved change of this store stays over what the file says.
    a->hold();
    a->setString("combo_flg", "0");
    b->setString("combo_flg", "1");
    a->refresh();
    EXPECT_EQ(a->getString("combo_flg"), "0");
    a->release();
    EXPECT_EQ(open()->getString("combo_flg"), "0");
    // The file replaced by the player meanwhile: a refresh takes it as it is.
    writeBytes(file_, "PlayCnt=7\n");
    a->refresh();
    EXPECT_EQ(a->getInt("PlayCnt"), 7);
    EXPECT_FALSE(a->hasKey("sebgm_flg"));
}

// Two real processes write keys of their own, many times each, at the same time: every key
// ends with the last value its writer gave it. Without the lock, a write that read the file
// just before the other's rename puts back the other's older value.
TEST_F(PrefsStore, TwoProcessesWritingAtOnceKeepEveryKeysLastValue) {
    constexpr int kRounds = 400;
    constexpr int kKeys = 4;
    const auto key = [](char who, int k) { return std::string("hammer") + who + std::to_string(k); };
    writeBytes(file_, "");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    std::vector<pid_t> children;
    for (char who : {'A', 'B'}) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::alarm(120);
            ::close(ready[1]);
            auto store = open();
            char go = 0;
            (void)!::read(ready[0], &go, 1);  // both start together
            for (int round = 1; round <= kRounds; ++round) {
                if (round % 5 == 0) store->hold();  // a batch now and then, as a screen makes
                store->setInt(key(who, round % kKeys), round);
                if (round % 5 == 0) {
                    store->setInt(key(who, (round + 1) % kKeys), round);
                    store->release();
                }
            }
            ::_exit(0);
        }
        children.push_back(pid);
    }
    ::close(ready[0]);
    ::close(ready[1]);  // the end of the pipe lets both go at once
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    auto back = open();
    for (char who : {'A', 'B'})
        for (int k = 0; k < kKeys; ++k) {
            // The last round that wrote key k: (round % kKeys == k) or, in a batch round,
            // ((round + 1) % kKeys == k).
            int last = 0;
            for (int round = 1; round <= kRounds; ++round)
                if (round % kKeys == k || (round % 5 == 0 && (round + 1) % kKeys == k)) last = round;
            EXPECT_EQ(back->getInt(key(who, k)), last) << key(who, k);
        }
    EXPECT_EQ(entries(dir_), std::vector<std::string>{"prefs.ini"});
}

}  // namespace
