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
#include "export/export_place.h"
#include "export/play_history_export.h"
#include "screens/totals/totals_screen.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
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

// An environment variable set for one test and put back after it.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value) : name_(name), had_(qEnvironmentVariableIsSet(name)) {
        old_ = qgetenv(name);
        qputenv(name, value);
    }
    ~ScopedEnv() { had_ ? qputenv(name_, old_) : qunsetenv(name_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

// Text typed key by key, any character (QTest's own takes only Latin-1 into a window).
void typeText(QWindow* window, const QString& text) {
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, window, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

class ExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        h = std::make_unique<nbtest::Harness>();
        // A home of the test's own, its documents folder named by user-dirs.dirs (set after
        // the harness, which gives every test a home of its own the first time).
        homeEnv.emplace("HOME", home.path().toUtf8());
        configEnv.emplace("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
        QDir().mkpath(home.path() + "/.config");
        QDir().mkpath(home.path() + "/Papers");
        QFile dirs(home.path() + "/.config/user-dirs.dirs");
        ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
    }
    QString documents() const { return home.path() + "/Papers"; }

    nb::TotalsScreen& screen() {
        auto* s = qobject_cast<nb::TotalsScreen*>(h->engine().screen());
        EXPECT_TRUE(s) << "the totals screen is not shown";
        return *s;
    }
    std::string step() { return screen().exportStep().toStdString(); }
    QQuickItem* nameField() {
        return qobject_cast<QQuickItem*>(h->find("exportNameField").object()->property("field").value<QObject*>());
    }
    void openDialog() {
        h->load("TotalsScene");
        ASSERT_TRUE(h->tap("exportButton"));
        ASSERT_EQ(step(), "name") << "the save dialog is not open";
        ASSERT_TRUE(h->shown("exportDialog"));
    }
    // As the player does with the mouse: a tap on the field, the name typed, a tap on Save.
    void saveAs(const QString& name) {
        ASSERT_TRUE(h->tap("exportNameField"));
        QQuickItem* field = nameField();
        ASSERT_TRUE(field && field->hasActiveFocus()) << "a tap on the name field gives it no focus";
        field->setProperty("text", QString());
        typeText(h->app().window(), name);
        h->events();
        ASSERT_EQ(field->property("text").toString(), name);
        ASSERT_TRUE(h->tap("exportSaveButton"));
    }

    std::unique_ptr<nbtest::Harness> h;
    QTemporaryDir out;
    QTemporaryDir home;
    std::optional<ScopedEnv> homeEnv;
    std::optional<ScopedEnv> configEnv;
};

TEST_F(ExportTest, SaveDialogWritesEveryStoredPlay) {
    const auto ps = plays();
    store(ps);
    // A name with a blank and Japanese, typed as a full path.
    const QString file = out.path() + "/プレイ 履歴.csv";
    openDialog();
    saveAs(file);
    EXPECT_EQ(step(), "saved");
    expectExportOf(ps, readAll(file));
    EXPECT_TRUE(screen().exportMessage().contains(file)) << screen().exportMessage().toStdString();
    EXPECT_TRUE(screen().exportMessage().contains("3 plays")) << screen().exportMessage().toStdString();
    ASSERT_TRUE(h->tap("exportOkButton"));
    EXPECT_EQ(step(), "");
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"プレイ 履歴.csv"});
    EXPECT_EQ(h->scene(), "TotalsScene");
}

// The dialog opens on the day's name in the documents folder, the name without its suffix
// selected; the folders offered are those there are, each once.
TEST_F(ExportTest, DialogSuggestsTheDaysNameInTheDocumentsFolder) {
    h->clock().set(2026, 3, 5, 23, 59, 59);
    QDir().mkpath(home.path() + "/Downloads");
    openDialog();
    EXPECT_EQ(nameField()->property("text").toString(), "nback-plays-2026-03-05.csv");
    EXPECT_EQ(nameField()->property("selectedText").toString(), "nback-plays-2026-03-05");
    EXPECT_EQ(screen().exportFolders(), (QStringList{"~/Papers", home.path(), "~/Downloads"}));
    EXPECT_EQ(screen().exportFolderIndex(), 0);
    ASSERT_TRUE(h->tap("exportSaveButton"));
    EXPECT_EQ(step(), "saved");
    EXPECT_TRUE(QFileInfo(documents() + "/nback-plays-2026-03-05.csv").isFile());
}

// Where the dialog starts: the documents folder user-dirs.dirs names, else ~/Documents, else
// home; a documents folder that is not there is not offered.
TEST_F(ExportTest, StartFolderFallsBackToHome) {
    struct Case {
        const char* dirsLine;  // user-dirs.dirs, empty: no file
        const char* made;      // a folder made in home, or null
        const char* start;     // the first folder offered, under home ("" home itself)
    };
    const Case cases[] = {
        {"XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n", "Papers", "/Papers"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n", nullptr, ""},   // named but not there
        {"XDG_DOCUMENTS_DIR=\"$HOME/\"\n", "Documents", ""},    // switched off: home
        {"", "Documents", "/Documents"},                        // no file: the usual name
        {"", nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dirsLine) + " made " + (c.made ? c.made : "-"));
        QTemporaryDir fresh;
        ScopedEnv homeHere("HOME", fresh.path().toUtf8());
        ScopedEnv configHere("XDG_CONFIG_HOME", (fresh.path() + "/.config").toUtf8());
        if (*c.dirsLine) {
            QDir().mkpath(fresh.path() + "/.config");
            QFile dirs(fresh.path() + "/.config/user-dirs.dirs");
            ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
            dirs.write(c.dirsLine);
        }
        if (c.made) QDir().mkpath(fresh.path() + "/" + c.made);
        const auto folders = nb::exportFolders();
        ASSERT_FALSE(folders.empty());
        EXPECT_EQ(folders[0], fresh.path().toStdString() + c.start);
        EXPECT_EQ(std::count(folders.begin(), folders.end(), fresh.path().toStdString()), 1);
    }
}

TEST(ExportPath, TypedNamesStandForTheseFiles) {
    ScopedEnv homeEnv("HOME", "/home/player");
    const struct {
        const char* name;
        const char* path;
    } cases[] = {
        {"plays.csv", "/f/plays.csv"},
        {"plays", "/f/plays.csv"},                 // no suffix: .csv
        {"  plays.txt ", "/f/plays.txt"},          // blanks at the ends go, a suffix stays
        {"sub/plays", "/f/sub/plays.csv"},
        {"/abs/plays.csv", "/abs/plays.csv"},
        {"~/x/plays.csv", "/home/player/x/plays.csv"},
        {"../up.csv", "/up.csv"},
        {".hidden", "/f/.hidden.csv"},             // a leading dot is no suffix
        {"a.b.c", "/f/a.b.c"},
        {"プレイ 履歴", "/f/プレイ 履歴.csv"},
        {"", ""}, {"   ", ""}, {"dir/", ""}, {"~", ""}, {".", ""}, {"..", ""}, {"sub/..", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(nb::exportPath("/f", c.name), c.path) << "'" << c.name << "'";
    EXPECT_EQ(nb::shownPath("/home/player/Papers/a.csv"), "~/Papers/a.csv");
    EXPECT_EQ(nb::shownPath("/home/player"), "/home/player");
    EXPECT_EQ(nb::shownPath("/home/playerx/a.csv"), "/home/playerx/a.csv");
    EXPECT_EQ(nb::suggestedExportName(nb::Date{2027, 1, 9}), "nback-plays-2027-01-09.csv");
}

// By keys alone: Tab goes round the dialog's every part, Enter in the name saves, and the
// focus comes back to Export when the dialog closes.
TEST_F(ExportTest, KeysAloneWriteTheFile) {
    const auto ps = plays();
    store(ps);
    h->load("TotalsScene");
    nbtest::key(*h, Qt::Key_Tab);
    while (nbtest::focused(*h) != "exportButton" && nbtest::focused(*h) != "backButton")
        nbtest::key(*h, Qt::Key_Tab);
    ASSERT_EQ(nbtest::focused(*h), "exportButton");
    nbtest::key(*h, Qt::Key_Return);
    ASSERT_EQ(step(), "name");
    EXPECT_EQ(nbtest::focused(*h), "exportNameField");
    std::vector<std::string> round;
    for (int i = 0; i < 4; ++i) {
        nbtest::key(*h, Qt::Key_Tab);
        round.push_back(nbtest::focused(*h));
    }
    EXPECT_EQ(round, (std::vector<std::string>{"exportFolderList", "exportCancelButton", "exportSaveButton",
                                               "exportNameField"}));
    // Reached with Tab the whole name is selected: typing replaces it, .csv is added.
    nbtest::type(*h, "bykeys");
    nbtest::key(*h, Qt::Key_Return);
    ASSERT_EQ(step(), "saved");
    expectExportOf(ps, readAll(documents() + "/bykeys.csv"));
    EXPECT_EQ(nbtest::focused(*h), "exportOkButton");
    nbtest::key(*h, Qt::Key_Return);
    EXPECT_EQ(step(), "");
    EXPECT_EQ(nbtest::focused(*h), "exportButton");
    EXPECT_TRUE(nbtest::ringShownOnFocus(*h));

    // Again, the same name: asked before the file is replaced; Escape keeps it, then
    // Escape closes the dialog.
    nbtest::key(*h, Qt::Key_Return);
    nbtest::type(*h, "bykeys");
    nbtest::key(*h, Qt::Key_Return);
    ASSERT_EQ(step(), "replace");
    EXPECT_EQ(nbtest::focused(*h), "exportKeepButton");
    nbtest::key(*h, Qt::Key_Escape);
    EXPECT_EQ(step(), "name");
    EXPECT_EQ(nbtest::focused(*h), "exportNameField");
    EXPECT_EQ(nameField()->property("text").toString(), "bykeys");
    nbtest::key(*h, Qt::Key_Escape);
    EXPECT_EQ(step(), "");
    EXPECT_EQ(nbtest::focused(*h), "exportButton");
    EXPECT_EQ(h->scene(), "TotalsScene");
}

// By the mouse: the focus still comes back to Export, so the keys go on from there.
TEST_F(ExportTest, MouseOpenedDialogGivesTheFocusBackToExport) {
    h->load("TotalsScene");
    ASSERT_NE(nbtest::focused(*h), "exportButton");
    for (const char* way : {"exportCancelButton", "exportOkButton"}) {
        SCOPED_TRACE(way);
        ASSERT_TRUE(h->tap("exportButton"));
        if (std::string(way) == "exportOkButton") {
            ASSERT_TRUE(h->tap("exportSaveButton"));
        }
        ASSERT_TRUE(h->tap(way));
        EXPECT_EQ(step(), "");
        EXPECT_EQ(nbtest::focused(*h), "exportButton");
    }
}

// Save can be pressed as soon as there is a name, however it got there, and not before.
TEST_F(ExportTest, SaveIsUsableOnceThereIsAName) {
    openDialog();
    QQuickItem* field = nameField();
    auto save = [&] { return h->find("exportSaveButton").enabled(); };
    EXPECT_TRUE(save()) << "the suggested name is a name";
    ASSERT_TRUE(h->tap("exportNameField"));
    field->setProperty("text", QString());
    h->events();
    EXPECT_FALSE(save());
    EXPECT_FALSE(h->tap("exportSaveButton") && step() != "name");
    nbtest::key(*h, Qt::Key_Return);  // Enter with no name saves nothing
    EXPECT_EQ(step(), "name");
    typeText(h->app().window(), "  ");
    h->events();
    EXPECT_FALSE(save()) << "blanks are no name";
    QTest::keyClick(h->app().window(), 'x');  // one key, no Enter, no leaving the field
    h->events();
    EXPECT_TRUE(save());
    // Pasted text, as a middle click puts it: no key at all.
    field->setProperty("text", QString());
    h->events();
    QMetaObject::invokeMethod(field, "insert", Q_ARG(int, 0), Q_ARG(QString, "pasted"));
    h->events();
    EXPECT_TRUE(save());
    ASSERT_TRUE(h->tap("exportSaveButton"));
    EXPECT_EQ(step(), "saved");
    EXPECT_TRUE(QFileInfo(documents() + "/pasted.csv").isFile());
}

TEST_F(ExportTest, ExistingFileIsReplacedOnlyWhenTheAnswerIsReplace) {
    const auto ps = plays();
    store(ps);
    const QString file = documents() + "/plays.csv";
    const std::string older = "an older export\n";
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(older.c_str());
    }
    openDialog();
    saveAs("plays.csv");
    ASSERT_EQ(step(), "replace");
    EXPECT_TRUE(screen().exportMessage().contains("~/Papers/plays.csv")) << screen().exportMessage().toStdString();
    ASSERT_TRUE(h->tap("exportKeepButton"));
    EXPECT_EQ(step(), "name");
    EXPECT_EQ(readAll(file), older);
    ASSERT_TRUE(h->tap("exportSaveButton"));
    ASSERT_EQ(step(), "replace");
    ASSERT_TRUE(h->tap("exportReplaceButton"));
    EXPECT_EQ(step(), "saved");
    expectExportOf(ps, readAll(file));
    EXPECT_EQ(QDir(documents()).entryList(QDir::Files | QDir::Hidden), QStringList{"plays.csv"});
}

// The chosen folder is where the file goes.
TEST_F(ExportTest, ChosenFolderReceivesTheFile) {
    openDialog();
    const QStringList folders = screen().exportFolders();
    ASSERT_EQ(folders.size(), 2);
    screen().chooseExportFolder(1);  // as the list reports a pick
    h->events();
    EXPECT_EQ(h->find("exportFolderList").object()->property("selected").toInt(), 1);
    ASSERT_TRUE(h->tap("exportSaveButton"));
    EXPECT_EQ(step(), "saved");
    EXPECT_TRUE(QFileInfo(home.path() + "/nback-plays-2026-03-15.csv").isFile());
    EXPECT_FALSE(QFileInfo(documents() + "/nback-plays-2026-03-15.csv").exists());
}

// The window keeps no dialog of Qt's own, however often the totals screen shows one.
TEST_F(ExportTest, OneSaveDialogPerWindow) {
    const auto dialogs = [&] {
        int n = 0;
        for (QObject* o : h->app().window()->findChildren<QObject*>())
            if (o->inherits("QQuickFileDialogImpl") || o->objectName() == "exportDialog") ++n;
        return n;
    };
    for (int visit = 0; visit < 4; ++visit) {
        openDialog();
        ASSERT_TRUE(h->tap("exportCancelButton"));
        h->load("TitleScene");
        h->events();
        EXPECT_LE(dialogs(), 1) << "visit " << visit;
    }
}

TEST_F(ExportTest, CancelledDialogWritesNothing) {
    store(plays());
    h->load("TotalsScene");
    for (const char* cancel : {"tap", "Escape"}) {
        ASSERT_TRUE(h->tap("exportButton"));
        ASSERT_TRUE(h->tap("exportNameField"));
        nameField()->setProperty("text", out.path() + "/plays.csv");
        if (std::string(cancel) == "tap") {
            ASSERT_TRUE(h->tap("exportCancelButton"));
        } else {
            nbtest::key(*h, Qt::Key_Escape);
        }
        EXPECT_EQ(step(), "") << cancel;
    }
    EXPECT_TRUE(QDir(out.path()).isEmpty());
    EXPECT_TRUE(QDir(documents()).isEmpty());
    EXPECT_EQ(h->scene(), "TotalsScene");
}

// A file that cannot be written is told in the dialog, plainly, and nothing says saved.
TEST_F(ExportTest, UnwritableFileIsAnExportFailureAndLeavesNothing) {
    store(plays());
    ASSERT_TRUE(QDir().mkpath(out.path() + "/folder.csv"));
    const QStringList before = QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& file : {out.path() + "/missing/plays.csv", QString("/proc/plays.csv"), out.path() + "/folder.csv"}) {
        SCOPED_TRACE(file.toStdString());
        openDialog();
        saveAs(file);
        EXPECT_EQ(step(), "failed");
        EXPECT_NE(h->text("exportMessage").find("could not be written"), std::string::npos) << h->text("exportMessage");
        EXPECT_NE(screen().exportMessage().indexOf(QFileInfo(file).fileName()), -1);
        EXPECT_EQ(h->scene(), "TotalsScene");
        EXPECT_EQ(QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
        EXPECT_TRUE(QDir(out.path() + "/folder.csv").isEmpty());
        ASSERT_TRUE(h->tap("exportOkButton"));
        EXPECT_EQ(nbtest::focused(*h), "exportButton");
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
