// The command line, with the program run as a child without a display: help and version
// work, every broken form is refused with one line and exit code 2, and none of them writes
// a data folder into the home.
#include <gtest/gtest.h>

#include <QLoggingCategory>

#include "desktop_support.h"
#include "platform/command_line.h"
#include "platform/services.h"

using desktoptest::ChildHome;

namespace {

size_t lines(const std::string& s) {
    return std::count(s.begin(), s.end(), '\n');
}

TEST(CommandLine, HelpAndVersionWorkWithoutADisplay) {
    ChildHome home;
    const auto help = home.run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind("Usage: nback", 0), 0u) << help.out;
    for (const char* option : {"--data-dir", "--lang", "--export-csv", "--verbose", "--fullscreen"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(home.run({"-h"}).out, help.out);

    const auto version = home.run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, std::string("nback ") + NBACK_VERSION + "\n");
    EXPECT_EQ(version.err, "");
    EXPECT_TRUE(home.homeWrites().empty());
}

TEST(CommandLine, AStartWithoutADisplaySaysSoInOneLine) {
    ChildHome home;
    const auto r = home.run({"--data-dir", home.path("data")});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_EQ(lines(r.err), 1u) << r.err;
    EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
    EXPECT_FALSE(QDir(home.path("data")).exists());
    EXPECT_TRUE(home.homeWrites().empty());
}

TEST(CommandLine, BrokenFormsAreRefusedWithOneLineAndExitCode2) {
    struct Case {
        QStringList args;
        std::string says;  // part of the message
    };
    const std::vector<Case> cases = {
        {{"--data-dir"}, "--data-dir"},
        {{"--data-dir="}, "--data-dir"},
        {{"--data-dir", ""}, "--data-dir"},
        {{"--data-dir", "--mute"}, "--data-dir"},
        {{"--packaged-dir="}, "--packaged-dir"},
        {{"--export-csv"}, "--export-csv"},
        {{"--export-csv="}, "--export-csv"},
        {{"--lang"}, "--lang"},
        {{"--lang", "de"}, "'de'"},
        {{"--lang=EN"}, "'EN'"},
        {{"stray"}, "'stray'"},
        {{"--mute", "stray", "--fullscreen"}, "'stray'"},
        {{"--bogus"}, "'bogus'"},
        {{"-platform", "offscreen"}, "'platform'"},
        {{"--help", "--bogus"}, "'bogus'"},
        // A refusal wins over the export: nothing is written.
        {{"--export-csv", "plays.csv", "--data-dir="}, "--data-dir"},
    };
    for (const auto& c : cases) {
        ChildHome home;
        const auto r = home.run(c.args);
        const std::string what = c.args.join(' ').toStdString();
        EXPECT_EQ(r.exitCode, 2) << what;
        EXPECT_EQ(r.out, "") << what;
        EXPECT_EQ(lines(r.err), 1u) << what << ": " << r.err;
        EXPECT_EQ(r.err.rfind("nback: ", 0), 0u) << what << ": " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << what << ": " << r.err;
        EXPECT_TRUE(home.homeWrites().empty()) << what;
    }
}

TEST(CommandLine, ExportNeedsNoDisplayAndTouchesNoDataFolder) {
    ChildHome home;
    const QString csv = home.path("plays.csv");
    // No records yet: an error in one line, no file, and the data folder is not made.
    const auto r = home.run({"--export-csv", csv, "--data-dir", home.path("data")});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_EQ(lines(r.err), 1u) << r.err;
    EXPECT_NE(r.err.find(home.path("data").toStdString()), std::string::npos) << r.err;
    EXPECT_FALSE(QFileInfo::exists(csv));
    EXPECT_FALSE(QFileInfo::exists(home.path("data")));
    EXPECT_TRUE(home.homeWrites().empty());

    // Records that are there, so each failure below is the target's.
    QDir().mkpath(home.path("data"));
    QFile::copy(QStringLiteral(NBACK_GEN_DIR "/data/nback.db"), home.path("data/nback.db"));
    QFile(home.path("data/nback.db")).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    const auto good = home.run({"--export-csv", csv, "--data-dir", home.path("data")});
    EXPECT_EQ(good.exitCode, 0) << good.err;
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(desktoptest::parseCsv(f.readAll().toStdString()).size(), 1u);

    struct Case {
        const char* name;
        QString target;
    };
    const Case failing[] = {
        {"missing folder", home.path("no/such/folder/plays.csv")},
        {"a folder", home.path("")},
        {"/proc", "/proc/plays.csv"},
    };
    for (const auto& c : failing) {
        const auto bad = home.run({"--export-csv", c.target, "--data-dir", home.path("data")});
        EXPECT_EQ(bad.exitCode, 1) << c.name;
        EXPECT_EQ(lines(bad.err), 1u) << c.name << ": " << bad.err;
        EXPECT_NE(bad.err.find(c.target.toStdString()), std::string::npos) << bad.err;
    }
}

}  // namespace

namespace {

std::vector<std::pair<QtMsgType, std::string>> shown;
void keep(QtMsgType type, const QMessageLogContext&, const QString& m) {
    shown.emplace_back(type, m.toStdString());
}

// What reaches the terminal through the app's log, with and without --verbose.
TEST(CommandLine, VerboseShowsTheDiagnosticLogAndFaultsAlwaysShow) {
    const auto log = nb::makeQtLog();
    struct Case {
        bool verbose;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {false,
         {"ERROR: the packaged file is empty", "operation failed (x): y", "no audio device"}},
        {true,
         {"handleRewardedAdLoaded event received", "ERROR: the packaged file is empty",
          "operation failed (x): y", "no audio device"}},
    };
    for (const auto& c : cases) {
        nb::setLogVerbosity(c.verbose);
        shown.clear();
        QtMessageHandler previous = qInstallMessageHandler(keep);
        log->write("handleRewardedAdLoaded event received");
        log->write("ERROR: the packaged file is empty");
        log->write("operation failed (x): y");
        log->warn("no audio device");
        qInstallMessageHandler(previous);
        std::vector<std::string> got;
        for (const auto& [type, text] : shown) got.push_back(text);
        EXPECT_EQ(got, c.want) << "verbose " << c.verbose;
        for (const auto& [type, text] : shown) {
            if (text != "handleRewardedAdLoaded event received") {
                EXPECT_EQ(type, QtWarningMsg) << text;
            }
        }
    }
    QLoggingCategory::setFilterRules("");
}

}  // namespace
