// The play history as CSV, against stored plays: from the totals screen's save dialog and
// from --export-csv, parsed back and compared; a cancelled dialog and an unwritable file.
#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>

#include <QFile>
#include <QFileInfo>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QUrl>

#include "raw_records.h"
#include "desktop_support.h"
#include "harness.h"
#include "keyboard.h"
#include "records/store.h"
#include "records/progression.h"
#include "records/sqlite_database.h"
#include "platform/record_failure.h"
#include "export/play_history_export.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>

using desktoptest::parseCsv;
using desktoptest::split;

namespace {

const char* const kHeader =
    "date,play_type,format,n,speed,play_seconds,questions,correct_answers,correct_percent,"
    "position_correct,position_judgements,number_correct,number_judgements,sound_correct,"
    "sound_judgements,longest_combo";

struct StoredPlay {
    nb::ScoreRow row;
    const char* csv;  // the row it exports as
};

std::vector<StoredPlay> plays() {
    auto row = [](int day, int flow, int format, int n, int speed, int seconds, int questions,
                  int correct, int tenths, int posOk, int pos, int numOk, int num, int sndOk,
                  int snd, int combo) {
        nb::ScoreRow r;
        r.playDay = day;
        r.flow = flow;
        r.format = format;
        r.n = n;
        r.speed = speed;
        r.playSeconds = seconds;
        r.isNew = 1;
        r.questions = questions;
        r.correct = correct;
        r.correctRate.tenths = tenths;
        r.positionCorrect = posOk;
        r.positionJudged = pos;
        r.numberCorrect = numOk;
        r.numberJudged = num;
        r.soundCorrect = sndOk;
        r.soundJudged = snd;
        r.bestCombo = combo;
        return r;
    };
    // Stored out of date order on purpose: the export keeps the order they were stored in.
    return {
        {row(20260315, 1, 0, 2, 1, 65, 20, 15, 750, 8, 10, 7, 10, 0, 0, 5),
         "2026-03-15,training,number,2,normal,65,20,15,75,8,10,7,10,0,0,5"},
        {row(20251231, 2, 1, 10, 0, 3600, 300, 200, 667, 100, 150, 0, 0, 100, 150, 42),
         "2025-12-31,challenge,sound,10,high,3600,300,200,66.7,100,150,0,0,100,150,42"},
        {row(20260101, 1, 0, 1, 2, 9, 1, 1, 1000, 1, 1, 1, 1, 0, 0, 1),
         "2026-01-01,training,number,1,low,9,1,1,100,1,1,1,1,0,0,1"},
    };
}

void store(const std::vector<StoredPlay>& ps) {
    nb::SqliteDatabase db("nback.db");
    for (const auto& p : ps) nb::insertPlay(db, p.row);
}

std::string readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string("<unreadable>");
}

void expectExportOf(const std::vector<StoredPlay>& ps, const std::string& text) {
    const auto rows = parseCsv(text);
    ASSERT_EQ(rows.size(), ps.size() + 1) << text;
    EXPECT_EQ(rows[0], split(kHeader));
    EXPECT_EQ(rows[0], nb::playHistoryColumns());
    for (size_t i = 0; i < ps.size(); ++i) EXPECT_EQ(rows[i + 1], split(ps[i].csv)) << "row " << i;
}

// The dialog's own parts live in the window's overlay, outside the scene.
QObject* findItem(QQuickItem* item, const QString& name) {
    if (!item) return nullptr;
    if (item->objectName() == name) return item;
    for (QQuickItem* child : item->childItems())
        if (QObject* found = findItem(child, name)) return found;
    return nullptr;
}

class ExportTest : public ::testing::Test {
protected:
    void SetUp() override { h = std::make_unique<nbtest::Harness>(); }

    QObject* openDialog() {
        h->load("TotalsScene");
        EXPECT_TRUE(h->tap("exportButton"));
        QObject* dialog = h->find("exportDialog").object()->property("dialog").value<QObject*>();
        EXPECT_TRUE(dialog && dialog->property("visible").toBool())
            << "the save dialog is not open";
        return dialog;
    }
    // As the player does: the folder, the name typed into the dialog's own field, a button.
    void answer(QObject* dialog, const QString& file, const char* button) {
        const QFileInfo target(file);
        dialog->setProperty("currentFolder", QUrl::fromLocalFile(target.absolutePath()));
        h->events();
        QObject* nameField = findItem(h->app().window()->contentItem(), "fileNameTextField");
        ASSERT_TRUE(nameField) << "the save dialog has no file name field";
        nameField->setProperty("text", target.fileName());
        QMetaObject::invokeMethod(nameField, "editingFinished");
        QMetaObject::invokeMethod(dialog, button);
        h->events();
    }

    std::unique_ptr<nbtest::Harness> h;
    QTemporaryDir out;
};

TEST_F(ExportTest, SaveDialogWritesEveryStoredPlay) {
    const auto ps = plays();
    store(ps);
    // A name with a blank and Japanese, which reach the dialog as a percent-encoded URL.
    const QString file = out.path() + "/プレイ 履歴.csv";
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older export that is replaced whole\n");
    old.close();

    answer(openDialog(), file, "accept");
    expectExportOf(ps, readAll(file));
    EXPECT_FALSE(QFileInfo::exists(file + ".part"));
    EXPECT_EQ(h->scene(), "TotalsScene");
}

// The name typed key by key into the dialog's field: the screen's keyboard focus leaves the
// dialog's own controls alone, so the keys reach the field and stay there.
TEST_F(ExportTest, NameTypedIntoTheDialogReachesItsField) {
    const auto ps = plays();
    store(ps);
    QObject* dialog = openDialog();
    dialog->setProperty("currentFolder", QUrl::fromLocalFile(out.path()));
    h->events();
    auto* nameField = qobject_cast<QQuickItem*>(
        findItem(h->app().window()->contentItem(), "fileNameTextField"));
    ASSERT_TRUE(nameField) << "the save dialog has no file name field";
    nameField->forceActiveFocus(Qt::MouseFocusReason);  // as a tap on it does
    h->events();
    ASSERT_TRUE(nameField->hasActiveFocus()) << "the screen took the focus back from the dialog";
    nbtest::type(*h, "plays.csv");
    EXPECT_TRUE(nameField->hasActiveFocus());
    EXPECT_EQ(nameField->property("text").toString(), "plays.csv");
    nbtest::key(*h, Qt::Key_Return);  // ends the editing; Save takes the name from there
    QMetaObject::invokeMethod(dialog, "accept");
    h->events();
    expectExportOf(ps, readAll(out.path() + "/plays.csv"));
}

// Qt Quick Dialogs keep the dialog a FileDialog makes until the window goes: the window has
// one save dialog however often the totals screen is visited and its dialog opened.
TEST_F(ExportTest, OneSaveDialogPerWindow) {
    const auto dialogs = [&] {
        int n = 0;
        for (QObject* o : h->app().window()->findChildren<QObject*>())
            if (o->inherits("QQuickFileDialogImpl")) ++n;
        return n;
    };
    for (int visit = 0; visit < 4; ++visit) {
        answer(openDialog(), out.path() + "/plays.csv", "reject");
        h->load("TitleScene");
        h->events();
        EXPECT_EQ(dialogs(), 1) << "visit " << visit;
    }
}

TEST_F(ExportTest, CancelledDialogWritesNothing) {
    store(plays());
    const QString file = out.path() + "/plays.csv";
    answer(openDialog(), file, "reject");
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_TRUE(QDir(out.path()).isEmpty());
    EXPECT_EQ(h->scene(), "TotalsScene");
}

TEST_F(ExportTest, UnwritableFileIsAnExportFailureAndLeavesNothing) {
    store(plays());
    for (const QString& file : {out.path() + "/missing/plays.csv", QString("/proc/plays.csv")}) {
        const uint64_t failedBefore = h->engine().failedOperations();
        answer(openDialog(), file, "accept");
        EXPECT_EQ(h->engine().failedOperations(), failedBefore + 1) << file.toStdString();
        EXPECT_EQ(h->scene(), "TotalsScene");
        EXPECT_TRUE(QDir(out.path()).isEmpty()) << file.toStdString();
        try {
            nb::exportPlayHistory(file.toStdString());
            ADD_FAILURE() << "no error for " << file.toStdString();
        } catch (const nb::RecordError& e) {
            EXPECT_EQ(e.kind, nb::RecordFailure::ExportFailed);
            EXPECT_EQ(e.path, file.toStdString());
        }
    }
}

TEST_F(ExportTest, CommandLineExportsTheSamePlays) {
    const auto ps = plays();
    store(ps);
    desktoptest::ChildHome home;
    const QString file = home.path("plays.csv");
    const auto r =
        home.run({"--export-csv", file, "--data-dir", QString::fromStdString(h->dataDir())});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    expectExportOf(ps, readAll(file));
    EXPECT_TRUE(home.homeWrites().empty());
}

// What a path is on disk: its kind, its inode and, for a file, its bytes.
struct Snapshot {
    bool exists = false;
    mode_t type = 0;
    ino_t inode = 0;
    std::string bytes;
    std::string link;  // a symbolic link's target
    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

Snapshot snapshot(const std::string& path) {
    Snapshot s;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return s;
    s.exists = true;
    s.type = st.st_mode & S_IFMT;
    s.inode = st.st_ino;
    if (S_ISREG(st.st_mode)) s.bytes = readAll(QString::fromStdString(path));
    if (S_ISLNK(st.st_mode)) {
        char buf[4096];
        const ssize_t n = ::readlink(path.c_str(), buf, sizeof buf);
        if (n > 0) s.link.assign(buf, static_cast<size_t>(n));
    }
    return s;
}

std::ostream& operator<<(std::ostream& o, const Snapshot& s) {
    return o << (s.exists ? "" : "missing ") << "type " << std::oct << s.type << std::dec
             << " inode " << s.inode << " " << s.bytes.size() << " bytes" << (s.link.empty() ? "" : " -> " + s.link);
}

// RFC 4180 read back: quoted fields may hold commas, doubled quotes, CR and LF.
std::vector<std::vector<std::string>> parseRfc4180(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string field;
    bool quoted = false, fieldStarted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') field += '"', ++i;
            else if (c == '"') quoted = false;
            else field += c;
        } else if (c == '"' && !fieldStarted) {
            quoted = fieldStarted = true;
        } else if (c == ',') {
            row.push_back(field), field.clear(), fieldStarted = false;
        } else if (c == '\n') {
            row.push_back(field), field.clear(), fieldStarted = false;
            rows.push_back(row), row.clear();
        } else {
            field += c, fieldStarted = true;
        }
    }
    EXPECT_FALSE(quoted) << "a quoted field is not closed";
    EXPECT_TRUE(field.empty() && row.empty()) << "the last row has no line end";
    return rows;
}

std::string lineCount(const std::string& err) {
    return std::to_string(std::count(err.begin(), err.end(), '\n')) + " lines: " + err;
}

// --export-csv against targets that are not a plain new file, in a scratch folder: each is
// written in place or refused, and nothing there is replaced or removed.
class HostileTargetTest : public ExportTest {
protected:
    void SetUp() override {
        ExportTest::SetUp();
        store(plays());
        csv = nb::playHistoryCsv([] {
            nb::SqliteDatabase db("nback.db");
            return *nb::playHistory(db);
        }());
        scratch = home.path("scratch").toStdString();
        QDir().mkpath(QString::fromStdString(scratch));
        data = h->dataDir();
    }
    desktoptest::Run exportTo(const std::string& target) {
        return home.run({"--export-csv", QString::fromStdString(target), "--data-dir",
                         QString::fromStdString(data)});
    }
    std::string at(const std::string& name) const { return scratch + "/" + name; }
    std::vector<std::string> scratchNames() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(scratch))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    desktoptest::ChildHome home;
    std::string scratch, data, csv;
};

TEST_F(HostileTargetTest, RefusedTargetsStayAsTheyWere) {
    // Made here: a folder, a socket, the data folder's files directly and through links.
    QDir().mkpath(QString::fromStdString(at("folder")));
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string sockPath = at("socket");
    ASSERT_LT(sockPath.size(), sizeof addr.sun_path);
    std::strcpy(addr.sun_path, sockPath.c_str());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::mkfifo(at("fifo-without-reader").c_str(), 0644);
    ASSERT_EQ(::symlink((data + "/nback.db").c_str(), at("link-to-records").c_str()), 0);
    ASSERT_EQ(::link((data + "/nback.db").c_str(), at("hard-link-to-records").c_str()), 0);
    ASSERT_EQ(::symlink((data + "/prefs.ini").c_str(), at("link-to-prefs").c_str()), 0);
    ASSERT_EQ(::symlink("link-b", at("link-a").c_str()), 0);
    ASSERT_EQ(::symlink("link-a", at("link-b").c_str()), 0);
    nb::prefs::setString("probe", "1");  // prefs.ini exists
    {
        std::ofstream(data + "/window.ini") << "width=540\n";
    }

    const std::vector<std::string> targets = {
        at("folder"), at("folder/"), sockPath, at("fifo-without-reader"),
        data + "/nback.db", data + "/nBackMaster.db", data + "/prefs.ini", data + "/window.ini",
        data + "/nback.db-journal", data + "/nback.db-wal",
        at("link-to-records"), at("hard-link-to-records"), at("link-to-prefs"), at("link-a"),
    };
    std::vector<std::string> watched = targets;
    for (const char* f : {"/nback.db", "/nBackMaster.db", "/prefs.ini", "/window.ini"})
        watched.push_back(data + f);
    std::map<std::string, Snapshot> before;
    for (const auto& w : watched) before[w] = snapshot(w);
    const auto namesBefore = scratchNames();

    for (const auto& target : targets) {
        SCOPED_TRACE(target);
        const auto r = exportTo(target);
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << lineCount(r.err);
        EXPECT_EQ(r.err.rfind("nback: cannot write the play history to " + target + ": ", 0), 0u)
            << r.err;
        for (const auto& w : watched) EXPECT_EQ(snapshot(w), before[w]) << w;
        EXPECT_EQ(scratchNames(), namesBefore);
    }
    ::close(sock);
}

TEST_F(HostileTargetTest, PipesAndDevicesAreWrittenInPlace) {
    // A FIFO with a reader gets the CSV and stays a FIFO. The reader is this test, holding
    // it open; the CSV fits the pipe's buffer, so the child need not wait for it.
    const std::string fifo = at("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const Snapshot fifoBefore = snapshot(fifo);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    auto r = exportTo(fifo);
    std::string received;
    char buf[4096];
    for (ssize_t n; (n = ::read(reader, buf, sizeof buf)) > 0;) received.append(buf, static_cast<size_t>(n));
    ::close(reader);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(received, csv);
    EXPECT_EQ(snapshot(fifo), fifoBefore);

    // Character devices, made as nodes in the scratch folder (root only): the empty device
    // takes the CSV and stays; the full one fails the export and stays.
    struct Device { const char* name; unsigned minor; int exitCode; };
    for (const Device d : {Device{"null", 3, 0}, Device{"full", 7, 1}}) {
        SCOPED_TRACE(d.name);
        const std::string node = at(d.name);
        if (::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, d.minor)) != 0) {
            std::cout << "[  SKIPPED ] no device node can be made here: " << std::strerror(errno) << "\n";
            continue;
        }
        const Snapshot nodeBefore = snapshot(node);
        r = exportTo(node);
        EXPECT_EQ(r.exitCode, d.exitCode) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), d.exitCode) << lineCount(r.err);
        EXPECT_EQ(snapshot(node), nodeBefore);
    }
    EXPECT_EQ(scratchNames(), (std::vector<std::string>{"fifo", "full", "null"}));
}

TEST_F(HostileTargetTest, StandardOutputIsWrittenNotReplaced) {
    // "-", and a link to the program's own standard output as /dev/stdout is one (made in
    // the scratch folder: a test never writes under /dev).
    ASSERT_EQ(::symlink("/proc/self/fd/1", at("stdout").c_str()), 0);
    for (const std::string& target : {std::string("-"), at("stdout")}) {
        SCOPED_TRACE(target);
        const auto r = exportTo(target);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, csv);
    }
    EXPECT_EQ(snapshot(at("stdout")).link, "/proc/self/fd/1");
    EXPECT_EQ(scratchNames(), std::vector<std::string>{"stdout"});
}

// A reader that has gone (| head -1 after its line) ends the export quietly, not by SIGPIPE.
TEST_F(HostileTargetTest, ClosedPipeEndsTheExportQuietly) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ::close(fds[0]);  // every write now meets EPIPE
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    const std::string program = NBACK_PROGRAM;
    std::vector<std::string> args = {program, "--export-csv", "-", "--data-dir", data};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envText;
    const auto env = home.environment();
    for (const QString& k : env.keys()) envText.push_back((k + "=" + env.value(k)).toStdString());
    std::vector<char*> envp;
    for (auto& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    if (WIFEXITED(status)) {
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}

TEST_F(HostileTargetTest, LinksAreFollowedAndThePlayersFilesKept) {
    // A link to an existing file: the file takes the CSV, the link stays a link.
    {
        std::ofstream(at("old.csv")) << "an older export\n";
        std::ofstream(at("plays.csv.part")) << "the player's own file\n";
    }
    ASSERT_EQ(::symlink("old.csv", at("link.csv").c_str()), 0);
    ASSERT_EQ(::symlink("new.csv", at("dangling.csv").c_str()), 0);
    const Snapshot part = snapshot(at("plays.csv.part"));

    for (const std::string name : {"link.csv", "dangling.csv", "plays.csv"}) {
        const auto r = exportTo(at(name));
        EXPECT_EQ(r.exitCode, 0) << name << ": " << r.err;
        EXPECT_EQ(r.err, "") << name;
    }
    EXPECT_EQ(snapshot(at("link.csv")).link, "old.csv");
    EXPECT_EQ(snapshot(at("dangling.csv")).link, "new.csv");
    EXPECT_EQ(readAll(QString::fromStdString(at("old.csv"))), csv);
    EXPECT_EQ(readAll(QString::fromStdString(at("new.csv"))), csv);
    EXPECT_EQ(readAll(QString::fromStdString(at("plays.csv"))), csv);
    EXPECT_EQ(snapshot(at("plays.csv.part")), part);
    // No temporary left behind, and nothing else made.
    EXPECT_EQ(scratchNames(), (std::vector<std::string>{"dangling.csv", "link.csv", "new.csv",
                                                         "old.csv", "plays.csv", "plays.csv.part"}));
}

// Records that are not there are an error, not an empty history.
TEST_F(HostileTargetTest, MissingRecordsAreAnError) {
    const std::string empty = at("empty-data");
    const std::string dangling = at("dangling-data");
    QDir().mkpath(QString::fromStdString(empty));
    QDir().mkpath(QString::fromStdString(dangling));
    ASSERT_EQ(::symlink("/nonexistent/nback.db", (dangling + "/nback.db").c_str()), 0);
    for (const std::string& dir : {at("no-such-folder"), empty, dangling}) {
        SCOPED_TRACE(dir);
        const auto r = home.run({"--export-csv", QString::fromStdString(at("out.csv")),
                                 "--data-dir", QString::fromStdString(dir)});
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << lineCount(r.err);
        EXPECT_NE(r.err.find(dir), std::string::npos) << r.err;
        EXPECT_FALSE(snapshot(at("out.csv")).exists);
    }
    EXPECT_EQ(snapshot(dangling + "/nback.db").link, "/nonexistent/nback.db");
}

// Whatever a stored text holds, it comes back as one field of its row.
TEST(CsvQuoting, TextFieldsComeBackWhole) {
    const std::vector<std::string> values = {
        "plain", "", "a,b", "say \"hi\"", "\"", "line\nbreak", "carriage\rreturn", "crlf\r\n",
        ",\",\r\n\"", "2026-03-15", " spaced ",
    };
    for (const auto& v : values) {
        SCOPED_TRACE(v);
        std::ostringstream out;
        nb::writeCsvRow(out, {"before", v, "after"});
        const auto rows = parseRfc4180(out.str());
        ASSERT_EQ(rows.size(), 1u) << out.str();
        EXPECT_EQ(rows[0], (std::vector<std::string>{"before", v, "after"}));
        const bool needsQuotes = v.find_first_of(",\"\r\n") != std::string::npos;
        EXPECT_EQ(nb::csvField(v).front() == '"', needsQuotes) << nb::csvField(v);
    }
}

// The same through the records: stray texts in any column, a date and a code column among
// them, each stay in their own field of their own row.
TEST_F(ExportTest, StoredTextsAreQuotedInEveryColumn) {
    store(plays());
    nbtest::setPlayColumns(1, {{"pday", "'x\"y'"}, {"fc", "'a,b'"},
                               {"mode", "'line' || char(10) || 'feed'"},
                               {"speed", "'cr' || char(13) || 'lf' || char(13, 10)"}, {"n", "'\"'"}});
    const QString file = out.path() + "/plays.csv";
    nb::exportPlayHistory(file.toStdString());
    const auto rows = parseRfc4180(readAll(file));
    ASSERT_EQ(rows.size(), 4u);
    const auto& first = rows[1];
    ASSERT_EQ(first.size(), nb::playHistoryColumns().size());
    EXPECT_EQ(first[0], "x\"y");
    EXPECT_EQ(first[1], "a,b");
    EXPECT_EQ(first[2], "line\nfeed");
    EXPECT_EQ(first[3], "\"");
    EXPECT_EQ(first[4], "cr\rlf\r\n");
    EXPECT_EQ(rows[2], split(plays()[1].csv));
}

}  // namespace
