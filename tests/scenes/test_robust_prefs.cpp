// A prefs.ini the game will not replace: a change of a switch lasts until the game ends, the
// file stays as it is, and the record notice says so, naming the file, once per screen visit.
// Root ignores file modes, so the read-only cases rerun as an unprivileged user in a child.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "harness.h"
#include "unprivileged.h"
#include "platform/services.h"
#include "state/pref_keys.h"
#include "state/record_notice.h"
#include "state/scene_names.h"

namespace fs = std::filesystem;

namespace {

class RobustPrefs : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("nback-prefs-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override {
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(root_, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            if (it->is_directory(ec) && !it->is_symlink(ec))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root_, ec);
    }

    struct Case {
        const char* what;
        std::function<bool(const fs::path& data)> make;  // false: cannot be made here
    };

    // A fresh folder per case with working copies in it, then the damage; the switch toggled
    // twice on one visit of the settings and once on a second visit.
    void check(const Case& c) {
        SCOPED_TRACE(c.what);
        const fs::path data = root_ / "case";
        std::error_code ec;
        fs::permissions(data, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(data, ec);
        fs::create_directories(data);
        {
            nbtest::HarnessOptions o;
            o.dataDir = data.string();
            nbtest::Harness h(o);
            h.load(nb::scenes::kTitle);  // places the working copies
        }
        fs::remove(data / "prefs.ini", ec);
        if (!c.make(data)) {
            std::cout << "skipped: " << c.what << " cannot be made here\n";
            return;
        }
        const fs::path file = data / "prefs.ini";
        const auto type = fs::symlink_status(file).type();
        const std::string bytes = fs::is_regular_file(fs::symlink_status(file)) ? nbtest::readBytes(file) : "";

        nbtest::HarnessOptions o;
        o.dataDir = data.string();
        nbtest::Harness h(o);
        const std::string said =
            nb::RecordNotice::message(nb::RecordFailure::PrefsUnkept, file.string(), false);
        const auto times = [&] {
            if (!h.present("recordNotice") || !h.shown("recordNotice")) return 0;
            const std::string text = h.text("recordNoticeText");
            int n = 0;
            for (size_t at = text.find(said); at != std::string::npos; at = text.find(said, at + 1)) ++n;
            return n;
        };
        for (int visit = 0; visit < 2; ++visit) {
            SCOPED_TRACE(visit == 0 ? "first visit" : "second visit");
            h.load(nb::scenes::kTitle);  // reads the switches
            h.load(nb::scenes::kSettings);
            const std::string sound = nb::prefs::getString(nb::keys::kSoundSwitch);
            ASSERT_TRUE(h.tap("soundButton"));
            EXPECT_EQ(times(), 1) << (h.present("recordNoticeText") ? h.text("recordNoticeText") : "no notice");
            EXPECT_NE(nb::prefs::getString(nb::keys::kSoundSwitch), sound)
                << "the change lasts while the game runs";
            ASSERT_TRUE(h.tap("recordNotice"));  // closed; the next change on this visit is not told again
            ASSERT_TRUE(h.tap("soundButton"));
            EXPECT_EQ(times(), 0);
        }
        EXPECT_EQ(fs::symlink_status(file).type(), type) << "replaced";
        if (type == fs::file_type::regular) {
            EXPECT_TRUE(nbtest::readBytes(file) == bytes) << "rewritten";
        }
    }

    fs::path root_;
};

TEST_F(RobustPrefs, AFileTheGameWillNotReplaceIsToldOncePerVisit) {
    const Case cases[] = {
        {"larger than the read cap",
         [](const fs::path& d) {
             nbtest::writeBytes(d / "prefs.ini", "sebgm_flg=1\n# " + std::string(5 << 20, 'x') + "\n");
             return true;
         }},
        {"a FIFO", [](const fs::path& d) { return ::mkfifo((d / "prefs.ini").c_str(), 0644) == 0; }},
        {"a link to a device",  // the null device's numbers, made in the test's own folder
         [](const fs::path& d) {
             if (::mknod((d / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) return false;
             fs::create_symlink(d / "null", d / "prefs.ini");
             return true;
         }},
        {"a loop of links",
         [](const fs::path& d) {
             fs::create_symlink(d / "loop.ini", d / "prefs.ini");
             fs::create_symlink(d / "prefs.ini", d / "loop.ini");
             return true;
         }},
        {"a folder", [](const fs::path& d) { return fs::create_directory(d / "prefs.ini"); }},
    };
    for (const auto& c : cases) check(c);
}

TEST_F(RobustPrefs, AReadOnlyFileOrFolderIsToldToAnUnprivilegedPlayer) {
    if (::geteuid() == 0) {
        if (nbtest::rerunInChild("nobody")) return;
        // Qt's runtime folder of that user goes with the test's folder.
        fs::create_directories(root_ / "runtime");
        ::setenv("XDG_RUNTIME_DIR", (root_ / "runtime").c_str(), 1);
        if (::chown(root_.c_str(), 65534, 65534) != 0 || ::chown((root_ / "runtime").c_str(), 65534, 65534) != 0 ||
            ::setgid(65534) != 0 || ::setuid(65534) != 0)
            FAIL() << "cannot drop to uid 65534";
        fs::permissions(root_ / "runtime", fs::perms::owner_all);
    }
    const Case cases[] = {
        {"a read-only file",
         [](const fs::path& d) {
             nbtest::writeBytes(d / "prefs.ini", "sebgm_flg=1\n");
             fs::permissions(d / "prefs.ini", fs::perms::owner_read);
             return true;
         }},
        {"a read-only folder",
         [](const fs::path& d) {
             nbtest::writeBytes(d / "prefs.ini", "sebgm_flg=1\n");
             fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec);
             return true;
         }},
    };
    for (const auto& c : cases) check(c);
}

// Another window on the same folder turns the sound off: this one shows it at its next
// screen, and its own later change leaves that switch as the other set it.
TEST_F(RobustPrefs, AnotherProgramsChangeIsSeenAtTheNextScreen) {
    nbtest::HarnessOptions o;
    o.dataDir = (root_ / "shared").string();
    fs::create_directories(o.dataDir);
    nbtest::Harness h(o);
    h.load(nb::scenes::kTitle);
    h.load(nb::scenes::kSettings);
    EXPECT_EQ(h.find("soundButton").image(), "on_btn");
    auto other = nb::makeIniPrefs(o.dataDir + "/prefs.ini");
    other->setString(nb::keys::kSoundSwitch, "0");
    h.load(nb::scenes::kTitle);
    h.load(nb::scenes::kSettings);
    EXPECT_EQ(h.find("soundButton").image(), "off_btn");
    ASSERT_TRUE(h.tap("comboPopupButton"));
    auto back = nb::makeIniPrefs(o.dataDir + "/prefs.ini");
    EXPECT_EQ(back->getString(nb::keys::kSoundSwitch), "0");
    EXPECT_EQ(back->getString(nb::keys::kComboPopupSwitch), "0");

    // A screen that only reads: its start is what reads the file again.
    h.load(nb::scenes::kTrainingSetup);  // stores the first defaults
    other->refresh();
    other->setInt(nb::keys::kLastQuestionCount, 42);
    h.load(nb::scenes::kTrainingSetup);
    EXPECT_EQ(h.find("questionCountInput").inputText(), "42");
}

}  // namespace
