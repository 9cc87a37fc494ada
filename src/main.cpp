// The desktop entry point: options, the app, the first scene.

#include <QGuiApplication>
#include <QIcon>
#include <QQuickView>
#include <unistd.h>

#include <csignal>
#include <iostream>
#include <memory>

#include "app/app.h"
#include "app/command_line.h"
#include "app/termination.h"
#include "platform/record_failure.h"
#include "state/scene_names.h"
#include "export/play_history_export.h"

namespace {
// --export-csv: the records only, no window, so no display is needed.
int exportWithoutWindow(int argc, char** argv, const nb::CommandLine& cmd) {
    QCoreApplication core(argc, argv);
    nb::Services::install(nb::appServices(cmd.app));
    // A reader that stops early (| head) is told by EPIPE, which ends the export quietly.
    std::signal(SIGPIPE, SIG_IGN);
    try {
        nb::exportPlayHistory(cmd.exportPath);
    } catch (const nb::RecordError& e) {
        std::cerr << "nback: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

// Qt ends the program with qFatal (abort, exit 134) when its platform plugin cannot start: no
// X server behind DISPLAY, WAYLAND_DISPLAY without the Wayland plugin, a platform that is not
// installed. Probing each platform ourselves would guess at what Qt tries; instead its lines
// are held while the application object is made, and its fatal one becomes one line of ours
// and exit code 1. On success the held lines go on to the usual output.
std::vector<std::pair<QtMsgType, QString>> heldPlatformLines;
QtMessageHandler previousHandler = nullptr;

void holdPlatformLine(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type != QtFatalMsg) {
        heldPlatformLines.emplace_back(type, text);
        return;
    }
    QString why;  // the first line that names the cause, else Qt's own
    for (const auto& [t, line] : heldPlatformLines)
        if (t >= QtWarningMsg && why.isEmpty()) why = line;
    if (why.isEmpty()) why = text;
    why = why.simplified();
    std::cerr << "nback: no display to open the window on (" << why.toStdString()
              << "); --export-csv works without one.\n";
    std::cerr.flush();
    ::_exit(1);  // nothing is written yet: no data folder, no file
}

std::unique_ptr<QGuiApplication> startGuiOrSayWhyNot(int& argc, char** argv) {
    previousHandler = qInstallMessageHandler(holdPlatformLine);
    auto app = std::make_unique<QGuiApplication>(argc, argv);
    qInstallMessageHandler(previousHandler);
    for (const auto& [type, line] : heldPlatformLines)
        qt_message_output(type, QMessageLogContext(), line);
    heldPlatformLines.clear();
    return app;
}
}  // namespace

int main(int argc, char** argv) {
    // First of all: a logout or Ctrl+C in the first milliseconds is recorded, not given the
    // default action that would leave without the window's place.
    nb::catchTerminationSignals();
    // Read before any application object exists: that one needs a display. As the bytes
    // given, so a folder name that is not UTF-8 reaches the file system unchanged.
    const nb::CommandLine cmd = nb::parseCommandLine(std::vector<std::string>(argv, argv + argc));
    switch (cmd.action) {
        case nb::CommandLine::Action::Refuse:
            std::cerr << "nback: " << cmd.error << " See nback --help.\n";
            return 2;
        case nb::CommandLine::Action::Help:
            std::cout << nb::helpText();
            return 0;
        case nb::CommandLine::Action::Version:
            std::cout << nb::versionText();
            return 0;
        default:
            break;
    }
    QCoreApplication::setApplicationName("nback");  // data in ~/.local/share/nback
    QCoreApplication::setApplicationVersion(NBACK_VERSION);
    nb::setLogVerbosity(cmd.verbose);
    if (cmd.action == nb::CommandLine::Action::ExportCsv)
        return exportWithoutWindow(argc, argv, cmd);

    // Qt aborts when it finds no display; say so in one line instead.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::cerr << "nback: no display to open the window on (neither DISPLAY nor "
                     "WAYLAND_DISPLAY is set); --export-csv works without one.\n";
        return 1;
    }
    // Asked to end before there is a window: nothing to keep, nothing written.
    if (nb::terminationSignal() != 0) return 0;
    std::unique_ptr<QGuiApplication> made = startGuiOrSayWhyNot(argc, argv);
    QGuiApplication& qapp = *made;
    QGuiApplication::setApplicationDisplayName("N-Back");
    QGuiApplication::setDesktopFileName("io.github.nback.NBack");
    QGuiApplication::setWindowIcon(QIcon(":/images/AppIcon.svg"));

    nb::AppOptions options = cmd.app;
    options.rememberWindow = true;
    options.firstScene = nb::scenes::kTitle;
    nb::App app(options);
    // A logout or a kill closes the window as Ctrl+Q does, so its size and place are kept.
    // One that came while the app was set up is delivered when the event loop begins.
    nb::onTerminationSignal(app.window(), [&app] { app.window()->close(); });
    if (cmd.fullScreen)
        app.setFullScreen(true);
    else
        app.show();
    app.start(nb::scenes::kTitle);
    return qapp.exec();
}
