/*
 * Turns the program's arguments into a CommandLine value, and supplies the help text, the version
 * text and the log filter. Parsing goes from form to meaning: the option parser splits the
 * arguments, help and version end the work early, the given values are checked, and only then are
 * they copied into the result. The first problem found ends it with a refusal that carries the
 * message to show.
 */
#include "platform/command_line.h"

#include <QCommandLineParser>
#include <QLoggingCategory>
#include <QStringList>

namespace nb {

namespace {
QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

// The result holds only the action and the message; the other fields keep their defaults, so
// nothing read before the problem leaks out.
CommandLine refuse(const QString& why) {
    CommandLine c;
    c.action = CommandLine::Action::Refuse;
    c.error = why.toStdString();
    return c;
}
}  // namespace

std::string helpText() {
    return "Usage: nback [options]\n"
           "Dual N-back memory trainer.\n"
           "\n"
           "Options:\n"
           "  --data-dir DIR        Folder for the records and preferences\n"
           "                        (default: NBACK_DATA_DIR, else ~/.local/share/nback).\n"
           "  --packaged-dir DIR    Folder holding the packaged databases.\n"
           "  --lang ja|en          Language of the texts (default: the system's).\n"
           "  --fullscreen          Start in full screen (F11 toggles).\n"
           "  --mute                Play no sound.\n"
           "  --export-csv FILE     Write every stored play to FILE as CSV and exit;\n"
           "                        needs no display.\n"
           "  --verbose             Print the diagnostic log.\n"
           "  -h, --help            Show this help and exit.\n"
           "  --version             Show the version and exit.\n";
}

// Each call replaces the filter rules set by the one before, so the last call decides. Only the
// info messages of the category are switched.
void setLogVerbosity(bool verbose) {
    QLoggingCategory::setFilterRules(verbose ? "nback.info=true" : "nback.info=false");
}

std::string versionText() {
    return std::string("nback ") + NBACK_VERSION + "\n";
}

CommandLine parseCommandLine(const std::vector<std::string>& args) {
    QStringList list;
    for (const auto& a : args) list << qs(a);
    // The parser takes the first entry for the program's name and skips it, so args must begin
    // with that name; an empty list gets one here.
    if (list.isEmpty()) list << "nback";

    QCommandLineParser p;
    // Makes "-mute" mean "--mute"; by default the parser would read it as the four short options
    // m, u, t and e.
    p.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({"h", "help"}, "");
    const QCommandLineOption version("version", "");
    const QCommandLineOption dataDir("data-dir", "", "DIR");
    const QCommandLineOption packagedDir("packaged-dir", "", "DIR");
    const QCommandLineOption lang("lang", "", "LANG");
    const QCommandLineOption fullScreen("fullscreen", "");
    const QCommandLineOption mute("mute", "");
    const QCommandLineOption exportCsv("export-csv", "", "FILE");
    const QCommandLineOption verbose("verbose", "");
    p.addOptions({help, version, dataDir, packagedDir, lang, fullScreen, mute, exportCsv, verbose});
    // parse() reports an unknown option or a missing value by returning false, where process()
    // would print the error and end the program itself.
    if (!p.parse(list)) return refuse(p.errorText());
    if (!p.positionalArguments().isEmpty())
        return refuse("Unexpected argument '" + p.positionalArguments().first() + "'.");

    CommandLine c;
    // Help wins over version, and both win over the value checks below: "--help --lang xx" shows
    // the help. An unknown option or a stray argument has already been refused by now.
    if (p.isSet(help)) {
        c.action = CommandLine::Action::Help;
        return c;
    }
    if (p.isSet(version)) {
        c.action = CommandLine::Action::Version;
        return c;
    }
    // An empty folder would silently mean the default one, the player's real records.
    for (const auto* folder : {&dataDir, &packagedDir}) {
        // isSet tells "--data-dir=" (given, but empty) from an option left out, which also reads
        // as an empty text but is allowed.
        if (p.isSet(*folder) && p.value(*folder).isEmpty())
            return refuse("--" + folder->names().first() + " needs a folder, not an empty text.");
    }
    if (p.isSet(exportCsv) && p.value(exportCsv).isEmpty())
        return refuse("--export-csv needs a file name, not an empty text.");
    // "--data-dir --mute" took the next option as its value.
    for (const auto* valued : {&dataDir, &packagedDir, &exportCsv, &lang}) {
        // An option left out reads as an empty text and passes. The test also refuses a value
        // joined with "=", such as "--export-csv=--x".
        if (p.value(*valued).startsWith("--"))
            return refuse("--" + valued->names().first() + " needs a value before " +
                          p.value(*valued) + ".");
    }
    // The match is exact, so "JA" is refused, and so is the empty text of "--lang=".
    if (p.isSet(lang) && p.value(lang) != "ja" && p.value(lang) != "en")
        return refuse("--lang must be ja or en, not '" + p.value(lang) + "'.");

    // For an option given twice the parser returns the last value; one left out leaves an empty
    // text.
    c.app.dataDir = p.value(dataDir).toStdString();
    c.app.packagedDir = p.value(packagedDir).toStdString();
    c.app.lang = p.value(lang).toStdString();
    c.app.mute = p.isSet(mute);
    c.fullScreen = p.isSet(fullScreen);
    c.verbose = p.isSet(verbose);
    if (p.isSet(exportCsv)) {
        c.action = CommandLine::Action::ExportCsv;
        c.exportPath = p.value(exportCsv).toStdString();
    }
    return c;
}

}  // namespace nb
