// The command line, with the program run as a child without a display: help and version
// work, every broken form is refused with one line and exit code 2, and none of them writes
// a data folder into the home.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDirIterator>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QThread>
#include <filesystem>
#include <fstream>

#include "harness.h"
#include "records/store.h"
#include "records/progression.h"
#include "records/sqlite_database.h"

#include "desktop_support.h"
#include "app/command_line.h"
#include "platform/services.h"

using desktoptest::ChildHome;

namespace {

// Counts line ends, not pieces of text: "a\nb" gives 1 and "a" gives 0. A test that wants one line
// therefore also wants that line to be ended.
size_t lines(const std::string& s) {
    return std::count(s.begin(), s.end(), '\n');
}

TEST(CommandLine, HelpAndVersionWorkWithoutADisplay) {
    ChildHome home;
    const auto help = home.run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    // rfind with position 0 can match only at the very start, so this tests a prefix; text printed
    // before the usage line would fail it.
    EXPECT_EQ(help.out.rfind("Usage: nback", 0), 0u) << help.out;
    for (const char* option : {"--data-dir", "--lang", "--export-csv", "--verbose", "--fullscreen"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    EXPECT_EQ(help.err, "");
    // Compared with the whole --help text, so the short form cannot drift away from the long one.
    EXPECT_EQ(home.run({"-h"}).out, help.out);

    const auto version = home.run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, std::string("nback ") + NBACK_VERSION + "\n");
    EXPECT_EQ(version.err, "");
    // Comes after the last run, so it covers all the runs above, which share this home.
    EXPECT_TRUE(home.homeWrites().empty());
}

TEST(CommandLine, AStartWithoutADisplaySaysSoInOneLine) {
    ChildHome home;
    // This data folder lies beside the child's home, not in it. That is why two checks follow: one
    // for the folder named here, one for the home, where a default data folder would land.
    const auto r = home.run({"--data-dir", home.path("data")});
    // 1 is a start that failed; 2 is kept for a command line that was refused.
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_EQ(lines(r.err), 1u) << r.err;
    EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
    EXPECT_FALSE(QDir(home.path("data")).exists());
    EXPECT_TRUE(home.homeWrites().empty());
}

// No display the platform can open: no X server behind DISPLAY, WAYLAND_DISPLAY without Qt's
// Wayland plugin, a platform that is not installed. Qt would abort (exit 134, four lines).
TEST(CommandLine, APlatformThatCannotStartSaysSoInOneLine) {
    // A display number no X server listens on here.
    int unused = 87;
    while (QFileInfo::exists(QString("/tmp/.X11-unix/X%1").arg(unused))) ++unused;
    // A local X server for display :87 has the socket X87 in that folder. If X87 and X88 exist,
    // the loop stops at 89 and the cases use ":89".
    const QString display = QString(":%1").arg(unused);
    const std::vector<std::vector<std::pair<QString, QString>>> cases = {
        {{"DISPLAY", display}},
        {{"WAYLAND_DISPLAY", "wayland-nothing"}},
        // Wayland first, then X11: neither there, still one line.
        {{"WAYLAND_DISPLAY", "wayland-nothing"}, {"DISPLAY", display}},
        {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", display}},
        {{"QT_QPA_PLATFORM", "nosuchplatform"}},
    };
    for (const auto& vars : cases) {
        ChildHome home;
        // environment() passes on no display variables, so the child sees just those the case
        // adds, whatever the desktop running the test has set.
        QProcessEnvironment env = home.environment();
        std::string what;
        for (const auto& [name, value] : vars) {
            env.insert(name, value);
            what += (name + "=" + value + " ").toStdString();
        }
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(NBACK_PROGRAM, {"--data-dir", home.path("data")});
        // An ASSERT, because the output and exit code read below mean nothing for a child that is
        // still running.
        ASSERT_TRUE(p.waitForFinished(60000)) << what;
        const std::string err = p.readAllStandardError().toStdString();
        // Checked apart from the exit code: after a crash, exitCode() holds the signal's number on
        // Unix, which could be mistaken for a code the program chose.
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << what << "ended by signal " << p.exitCode();
        EXPECT_EQ(p.exitCode(), 1) << what << err;
        EXPECT_EQ(lines(err), 1u) << what << err;
        EXPECT_EQ(err.rfind("nback: no display", 0), 0u) << what << err;
        EXPECT_FALSE(QDir(home.path("data")).exists()) << what;
    }
}

// Which option sets which field: each alone, and with the others, sets exactly its own.
std::string fields(const nb::CommandLine& c) {
    // Indexed by the number of the action, so the words must stay in the order of the enum's
    // values; a new action needs its word at the same place.
    static const char* const actions[] = {"run", "help", "version", "export", "refuse"};
    std::string s = actions[static_cast<int>(c.action)];
    const auto add = [&](const char* name, const std::string& v) {
        // Empty values are left out, so the text names only what was set: "--lang ja" gives "run
        // lang=ja".
        if (!v.empty()) s += std::string(" ") + name + "=" + v;
    };
    add("data", c.app.dataDir);
    add("packaged", c.app.packagedDir);
    add("lang", c.app.lang);
    add("csv", c.exportPath);
    if (c.app.mute) s += " mute";
    if (c.fullScreen) s += " fullscreen";
    if (c.verbose) s += " verbose";
    // No case below expects software, size or remember. They are listed so that an option which
    // changes one of these fields by mistake shows up in the result.
    if (c.app.softwareRendering) s += " software";
    // Measured against freshly built options rather than fixed numbers, so a new default size
    // needs no change here.
    if (c.app.width != nb::AppOptions().width || c.app.height != nb::AppOptions().height) s += " size";
    if (c.app.rememberWindow) s += " remember";
    return s;
}

TEST(CommandLine, EachOptionSetsExactlyItsOwnField) {
    struct Case {
        std::vector<std::string> args;
        std::string want;
    };
    // The wanted text is compared whole, so a field set in passing fails as surely as one left
    // out. Help wins over version and export, and the export path is then absent too:
    // "--export-csv F --help" reads just "help". After an equals sign a value may begin with a
    // dash.
    const Case cases[] = {
        {{}, "run"},
        {{"--data-dir", "D"}, "run data=D"},
        {{"--data-dir=D"}, "run data=D"},
        {{"--data-dir=-h"}, "run data=-h"},
        {{"--data-dir=--mute"}, "run data=--mute"},
        {{"--packaged-dir", "P"}, "run packaged=P"},
        {{"--packaged-dir=-P"}, "run packaged=-P"},
        {{"--lang", "ja"}, "run lang=ja"},
        {{"--lang=en"}, "run lang=en"},
        {{"--fullscreen"}, "run fullscreen"},
        {{"--mute"}, "run mute"},
        {{"--verbose"}, "run verbose"},
        {{"--export-csv", "F"}, "export csv=F"},
        {{"--export-csv", "-"}, "export csv=-"},
        {{"--export-csv=-x"}, "export csv=-x"},
        {{"--help"}, "help"},
        {{"-h"}, "help"},
        {{"--version"}, "version"},
        {{"--version", "--help"}, "help"},
        {{"--export-csv", "F", "--help"}, "help"},
        // All at once, in another order: still each its own.
        {{"--verbose", "--export-csv", "F", "--lang", "en", "--mute", "--packaged-dir", "P",
          "--fullscreen", "--data-dir", "D"},
         "export data=D packaged=P lang=en csv=F mute fullscreen verbose"},
        // Bytes that are not UTF-8 stay as they are.
        {{"--data-dir", "a\xff\xfe"}, "run data=a\xff\xfe"},
        {{"--export-csv=\xc3\x28"}, "export csv=\xc3\x28"},
    };
    for (const auto& c : cases) {
        // The parser takes the arguments as main() gets them, with the program's name first.
        std::vector<std::string> args{"nback"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::string what;
        for (const auto& a : c.args) what += a + " ";
        const nb::CommandLine got = nb::parseCommandLine(args);
        // The error is printed with a mismatch, so a form refused by mistake tells why.
        EXPECT_EQ(fields(got), c.want) << what << got.error;
    }
}

TEST(CommandLine, BrokenFormsAreRefusedWithOneLineAndExitCode2) {
    struct Case {
        QStringList args;
        std::string says;  // part of the message
    };
    // Several cases pin down what wins: an unknown option is refused even beside --help, and a bad
    // data folder even beside a complete export. The line break in "stray\nline" has to come back
    // as the characters \x0a, since printing it raw would split the message in two. Qt's own
    // -platform option is refused like other unknown ones.
    const std::vector<Case> cases = {
        {{"--data-dir"}, "--data-dir"},
        {{"--data-dir="}, "--data-dir"},
        {{"--data-dir", ""}, "--data-dir"},
        {{"--data-dir", "--mute"}, "--data-dir"},
        // A value that looks like an option is one: "--data-dir=-h" says otherwise.
        {{"--data-dir", "-h"}, "--data-dir=-h"},
        {{"--packaged-dir", "-x"}, "--packaged-dir"},
        {{"--export-csv", "--help"}, "--export-csv"},
        {{"--export-csv", "-o"}, "--export-csv"},
        {{"--lang", "--mute"}, "--lang"},
        {{"--lang", "--data-dir=DIR", "--lang", "en"}, "--lang"},
        {{"--lang", "--lang"}, "--lang"},
        // However often either is given: a repeat is refused, never "the last one wins".
        {{"--data-dir=a", "--data-dir=b"}, "--data-dir"},
        {{"--data-dir", "a", "--export-csv", "x.csv", "--data-dir", "b"}, "--data-dir"},
        {{"--lang=en", "--lang", "en"}, "--lang"},
        {{"--mute", "--mute"}, "--mute"},
        {{"--help", "--help"}, "--help"},
        {{"--mute=1"}, "--mute"},
        {{"--version=2"}, "--version"},
        {{"-x"}, "'x'"},
        {{"stray\nline"}, "stray\\x0aline"},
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
        // A new home for each case, so a file left behind points to the form that wrote it.
        ChildHome home;
        const auto r = home.run(c.args);
        const std::string what = c.args.join(' ').toStdString();
        EXPECT_EQ(r.exitCode, 2) << what;
        // The refusal belongs on the error stream alone; a script that reads the output must not
        // take it for data.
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
    // This run has to come before the data folder is made below, since it shows that asking for an
    // export does not create one.
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_EQ(lines(r.err), 1u) << r.err;
    EXPECT_NE(r.err.find(home.path("data").toStdString()), std::string::npos) << r.err;
    EXPECT_FALSE(QFileInfo::exists(csv));
    EXPECT_FALSE(QFileInfo::exists(home.path("data")));
    EXPECT_TRUE(home.homeWrites().empty());

    // Records that are there, so each failure below is the target's.
    QDir().mkpath(home.path("data"));
    QFile::copy(QStringLiteral(NBACK_GEN_DIR "/data/nback.db"), home.path("data/nback.db"));
    // QFile::copy carries the source's permissions over, and a read-only source would leave a copy
    // that cannot be opened for writing.
    QFile(home.path("data/nback.db")).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    const auto good = home.run({"--export-csv", csv, "--data-dir", home.path("data")});
    EXPECT_EQ(good.exitCode, 0) << good.err;
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The one row is the header: the copied database holds no plays yet, and that is still a
    // successful export.
    EXPECT_EQ(desktoptest::parseCsv(f.readAll().toStdString()).size(), 1u);

    struct Case {
        const char* name;
        QString target;
    };
    // Each target fails in its own way: the parent folder is absent, the name is that of a folder,
    // or the file system takes no new files. The records are the same as in the good run above.
    const Case failing[] = {
        {"missing folder", home.path("no/such/folder/plays.csv")},
        {"a folder", home.path("")},
        {"/proc", "/proc/plays.csv"},
    };
    for (const auto& c : failing) {
        const auto bad = home.run({"--export-csv", c.target, "--data-dir", home.path("data")});
        EXPECT_EQ(bad.exitCode, 1) << c.name;
        EXPECT_EQ(lines(bad.err), 1u) << c.name << ": " << bad.err;
        // The message has to name the target, so that the user can tell a bad file name from bad
        // records.
        EXPECT_NE(bad.err.find(c.target.toStdString()), std::string::npos) << bad.err;
    }
}

// The program run with arguments and environment as bytes: QProcess takes them as text.
struct RawRun {
    // Stays false both when the child could not be started and when it ran out of time; status
    // means something only when this is true.
    bool finished = false;
    // As waitpid() fills it, so it is read with WIFEXITED and WEXITSTATUS, not compared with an
    // exit code directly.
    int status = 0;
    std::string err;
};

// Starts the program with exactly these bytes and this environment, then polls for its end for up
// to 60 seconds. The error output goes through a file in folder, which is read back once the child
// is gone.
RawRun runRaw(const std::vector<std::string>& args, const std::vector<std::string>& env,
              const std::string& folder) {
    // argv and envp only point into args and env, so those strings must stay unchanged until
    // posix_spawn() returns. The casts are for its signature; it does not write to the strings.
    std::vector<char*> argv{const_cast<char*>(NBACK_PROGRAM)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    // A null pointer ends each list; without it the call would read past the vector.
    envp.push_back(nullptr);
    const std::string errFile = folder + "/child-stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptor 2 is the error stream. A file cannot fill up as a pipe would, so a child that
    // writes a lot is not blocked while the loop below merely waits. O_TRUNC drops the text of the
    // previous run.
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The child works in this folder, so a file it creates by a relative name appears where the
    // test lists the entries.
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = 0;
    RawRun r;
    // posix_spawn() returns the error number itself, 0 for success; with another value there is no
    // child to wait for.
    const int spawned = posix_spawn(&pid, NBACK_PROGRAM, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return r;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 60000) {
        // With WNOHANG the call returns 0 while the child still runs, so the loop goes on until
        // the child's own pid comes back.
        if (::waitpid(pid, &r.status, WNOHANG) == pid) {
            r.finished = true;
            break;
        }
        QThread::msleep(10);
    }
    // Out of time: the child is killed and then waited for without WNOHANG, so it does not stay
    // behind as a zombie. finished remains false, which is what fails the test.
    if (!r.finished) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &r.status, 0);
    }
    r.err = nbtest::readFile(errFile);
    return r;
}

std::vector<std::string> entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    // directory_iterator promises no order, so the names are sorted to make two listings
    // comparable. Only this level is listed, not what the folders contain.
    std::sort(names.begin(), names.end());
    return names;
}

// A folder's name is bytes: one that is not UTF-8 reaches the file system as given, from the
// command line and from NBACK_DATA_DIR alike, so its records are found and no folder of a
// mangled name appears beside it.
TEST(CommandLine, AFolderNameThatIsNotUtf8IsUsedAsGiven) {
    nbtest::Harness h;  // records of three plays, stored the game's way
    for (int day : {20261201, 20261202, 20261203}) {
        nb::ScoreRow row;
        row.playDay = day;
        row.flow = 1;
        row.n = 2;
        row.questions = 20;
        row.correct = 10;
        // Opened anew for each play and gone at the end of each round, so no connection is open
        // when the file is copied below.
        nb::SqliteDatabase db("nback.db");
        nb::insertPlay(db, row);
    }
    ChildHome home;
    // The loop after this drops trailing slashes, since names are joined with one below; its size
    // check keeps a lone "/" whole.
    std::string top = home.path("").toStdString();
    while (top.size() > 1 && top.back() == '/') top.pop_back();
    // The bytes ff and fe never occur in UTF-8, and c3 must be followed by a continuation byte,
    // which 28 is not. A detour through QString would replace them and lead to another folder.
    const std::string data = top + "/plays \xff\xfe\xc3\x28";
    ASSERT_TRUE(std::filesystem::create_directory(data));
    // Qt cannot name it to remove it: gone before the home goes.
    struct Remove {
        std::string path;
        // Locals are destroyed in reverse order, so this runs before the home's own cleanup, also
        // when an ASSERT leaves the test early.
        ~Remove() { std::filesystem::remove_all(path); }
    } removeData{data};
    std::filesystem::copy_file(h.dataDir() + "/nback.db", data + "/nback.db");
    // Listed after the data folder is in place and before the first run, so a later difference
    // comes from the runs.
    const auto before = entries(top);
    const auto inData = entries(data);

    const std::vector<std::string> env{"PATH=/usr/bin:/bin", "HOME=" + home.home().toStdString(),
                                       "XDG_DATA_HOME=" + home.home().toStdString() + "/.local/share"};
    struct Case {
        const char* name;
        std::vector<std::string> args, env;
    };
    // All three name the same folder: as a separate argument, after an equals sign, and through
    // the environment alone. Each writes a CSV of its own, so one run cannot pass on the file of
    // another.
    const Case cases[] = {
        {"--data-dir DIR", {"--export-csv", top + "/a.csv", "--data-dir", data}, env},
        {"--data-dir=DIR", {"--export-csv", top + "/b.csv", "--data-dir=" + data}, env},
        {"NBACK_DATA_DIR", {"--export-csv", top + "/c.csv"}, [&] {
             auto e = env;
             e.push_back("NBACK_DATA_DIR=" + data);
             return e;
         }()},
    };
    std::vector<std::string> csvs;
    for (const auto& c : cases) {
        const RawRun r = runRaw(c.args, c.env, top);
        ASSERT_TRUE(r.finished) << c.name;
        EXPECT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0) << c.name << ": " << r.err;
        // The second argument must be the CSV path in each case; a new case has to keep that
        // order.
        const std::string csv = c.args[1];
        csvs.push_back(csv.substr(csv.rfind('/') + 1));
        // Four rows are the header and three plays. A mangled folder name would not lead to these
        // records, so the count shows that the right folder was opened.
        EXPECT_EQ(desktoptest::parseCsv(nbtest::readFile(csv)).size(), 4u)
            << c.name << ": not the three plays of the folder";
    }
    // Expected are the old entries, a.csv, b.csv, c.csv and one child-stderr, which the runs
    // share. A leftover .part file would fail this as well as a second folder would.
    auto want = before;
    want.insert(want.end(), csvs.begin(), csvs.end());
    want.push_back("child-stderr");
    std::sort(want.begin(), want.end());
    EXPECT_EQ(entries(top), want) << "a folder appeared beside the player's";
    // The export only reads, so the folder must list the same names as before, with no extra
    // database file beside nback.db.
    EXPECT_EQ(entries(data), inData);
}

}  // namespace

namespace {

// At namespace scope because Qt takes the message handler as a plain function pointer, which
// cannot carry a captured list.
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
        // Emptied for each case, or the second would still hold the messages of the first.
        shown.clear();
        // The handler is in place only around the four messages and the previous one is back
        // before the checks, so other Qt output neither lands in the list nor gets lost.
        QtMessageHandler previous = qInstallMessageHandler(keep);
        log->write("handleRewardedAdLoaded event received");
        log->write("ERROR: the packaged file is empty");
        log->write("operation failed (x): y");
        log->warn("no audio device");
        qInstallMessageHandler(previous);
        std::vector<std::string> got;
        for (const auto& [type, text] : shown) got.push_back(text);
        // Compares the texts and their order; the message types are checked separately below.
        EXPECT_EQ(got, c.want) << "verbose " << c.verbose;
        for (const auto& [type, text] : shown) {
            // The diagnostic line's type is left open. The other three must arrive as warnings,
            // although two of them were sent through write() and not warn().
            if (text != "handleRewardedAdLoaded event received") {
                EXPECT_EQ(type, QtWarningMsg) << text;
            }
        }
    }
    QLoggingCategory::setFilterRules("");
}

}  // namespace
