// The desktop entry point: options, the app, the first scene.

#include <QGuiApplication>
#include <QIcon>
#include <QQuickView>
#include <csignal>
#include <iostream>

#include "platform/app.h"
#include "platform/command_line.h"
#include "platform/termination.h"
#include "state/record_failure.h"
#include "state/scene_names.h"
#include "stats/play_history_export.h"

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
}  // namespace

int main(int argc, char** argv) {
    // Read before any application object exists: that one needs a display.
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
    QGuiApplication qapp(argc, argv);
    QGuiApplication::setApplicationDisplayName("N-Back");
    QGuiApplication::setWindowIcon(QIcon(":/images/AppIcon.svg"));

    nb::AppOptions options = cmd.app;
    options.rememberWindow = true;
    options.firstScene = nb::scenes::kTitle;
    nb::App app(options);
    // A logout or a kill closes the window as Ctrl+Q does, so its size and place are kept.
    nb::onTerminationSignal(app.window(), [&app] { app.window()->close(); });
    if (cmd.fullScreen)
        app.setFullScreen(true);
    else
        app.show();
    app.start(nb::scenes::kTitle);
    return qapp.exec();
}
