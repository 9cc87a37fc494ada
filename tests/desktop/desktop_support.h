#pragma once
// The program run as a child without a display, in a home of its own, and the CSV it writes.

#include <signal.h>

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <sstream>
#include <string>
#include <vector>

namespace desktoptest {

struct Run {
    int exitCode = -1;
    std::string out, err;
};

// A home with the XDG folders inside it, so a default data folder would land here.
class ChildHome {
public:
    ChildHome() { QDir(dir_.path()).mkpath("home"); }
    QString home() const { return dir_.path() + "/home"; }
    QString path(const QString& name) const { return dir_.path() + "/" + name; }

    // Nothing inherited: no DISPLAY, WAYLAND_DISPLAY, QT_QPA_PLATFORM.
    QProcessEnvironment environment() const {
        QProcessEnvironment env;
        env.insert("PATH", "/usr/bin:/bin");
        env.insert("HOME", home());
        env.insert("XDG_DATA_HOME", home() + "/.local/share");
        env.insert("XDG_CONFIG_HOME", home() + "/.config");
        env.insert("XDG_CACHE_HOME", home() + "/.cache");
        env.insert("XDG_RUNTIME_DIR", home() + "/.run");
        // The sanitizer builds' settings (no leak report at exit) hold for the child too.
        for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS"})
            if (qEnvironmentVariableIsSet(name)) env.insert(name, qEnvironmentVariable(name));
        return env;
    }

    Run run(const QStringList& args) const {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(NBACK_PROGRAM, args);
        Run r;
        if (!p.waitForFinished(120000)) {  // a hang fails; a loaded machine may be slow
            p.kill();
            p.waitForFinished();
            r.err = "timed out";
            return r;
        }
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : 128 + p.exitCode();
        r.out = p.readAllStandardOutput().toStdString();
        r.err = p.readAllStandardError().toStdString();
        return r;
    }

    // Every file and folder the child left in its home.
    std::vector<std::string> homeWrites() const {
        std::vector<std::string> found;
        QDirIterator it(home(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) found.push_back(it.next().toStdString());
        return found;
    }

private:
    QTemporaryDir dir_;
};

// A signal to the child while it runs; never to pid 0 (the whole process group: the test
// itself) after it ended.
inline void signalChild(QProcess& p, int sig) {
    const qint64 pid = p.processId();
    if (pid > 0 && p.state() == QProcess::Running) ::kill(static_cast<pid_t>(pid), sig);
}

inline std::vector<std::vector<std::string>> parseCsv(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::string field;
        std::istringstream cells(line);
        while (std::getline(cells, field, ',')) fields.push_back(field);
        if (!line.empty() && line.back() == ',') fields.push_back("");
        rows.push_back(fields);
    }
    return rows;
}

inline std::vector<std::string> split(const std::string& line) {
    return parseCsv(line).at(0);
}

}  // namespace desktoptest
