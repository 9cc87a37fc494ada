// The desktop entry point: options, the app, the first scene.

#include <QGuiApplication>
#include <QCommandLineParser>
#include <QIcon>

#include "platform/app.h"
#include "state/scene_names.h"

int main(int argc, char** argv) {
    QGuiApplication qapp(argc, argv);
    QGuiApplication::setApplicationName("nback");  // data in ~/.local/share/nback
    QGuiApplication::setApplicationDisplayName("N-Back");
    QGuiApplication::setApplicationVersion(NBACK_VERSION);
    QGuiApplication::setWindowIcon(QIcon(":/images/AppIcon.svg"));

    QCommandLineParser p;
    p.setApplicationDescription("Dual N-back memory trainer.");
    p.addHelpOption();
    p.addVersionOption();
    QCommandLineOption dataDir("data-dir", "Folder for records and preferences.", "DIR");
    QCommandLineOption packagedDir("packaged-dir", "Folder holding the packaged databases.", "DIR");
    QCommandLineOption lang("lang", "Language of the texts: ja or en.", "LANG");
    QCommandLineOption fullScreen("fullscreen", "Start in full screen (F11 toggles).");
    QCommandLineOption mute("mute", "Play no sound.");
    p.addOptions({dataDir, packagedDir, lang, fullScreen, mute});
    p.process(qapp);

    nb::AppOptions o;
    o.dataDir = p.value(dataDir).toStdString();
    o.packagedDir = p.value(packagedDir).toStdString();
    o.lang = p.value(lang).toStdString();
    o.mute = p.isSet(mute);
    nb::App app(o);
    if (p.isSet(fullScreen)) app.setFullScreen(true);
    else app.show();
    app.start(nb::scenes::kTitle);
    return qapp.exec();
}
