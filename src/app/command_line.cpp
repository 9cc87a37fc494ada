#include "app/command_line.h"

#include <QLoggingCategory>

#include <array>
#include <optional>
#include <vector>

#include "platform/translations.h"

namespace nb {

namespace {
// The refusal stays one line whatever bytes an argument holds.
CommandLine refuse(const std::string& why) {
    CommandLine c;
    c.action = CommandLine::Action::Refuse;
    static const char kHex[] = "0123456789abcdef";
    for (unsigned char ch : why) {
        if (ch < 0x20 || ch == 0x7f) c.error.append("\\x").append(1, kHex[ch >> 4]).append(1, kHex[ch & 15]);
        else c.error += static_cast<char>(ch);
    }
    return c;
}

// The options, by their long name. Values are kept as the bytes given: a folder's name need
// not be text in any encoding.
enum class Opt { Help, Version, DataDir, PackagedDir, Lang, FullScreen, Mute, ExportCsv, Verbose };
struct OptionRule {
    Opt id;
    const char* name;
    bool takesValue;
};
constexpr std::array<OptionRule, 9> kOptions = {{
    {Opt::Help, "help", false},
    {Opt::Version, "version", false},
    {Opt::DataDir, "data-dir", true},
    {Opt::PackagedDir, "packaged-dir", true},
    {Opt::Lang, "lang", true},
    {Opt::FullScreen, "fullscreen", false},
    {Opt::Mute, "mute", false},
    {Opt::ExportCsv, "export-csv", true},
    {Opt::Verbose, "verbose", false},
}};

const OptionRule* findOption(const std::string& name) {
    for (const auto& o : kOptions)
        if (name == o.name) return &o;
    return nullptr;
}

// "-" alone is the usual name of standard output, a value; anything else with a leading dash
// is an option the player meant, never a folder or file name given after another option.
bool looksLikeOption(const std::string& arg) {
    return arg.size() > 1 && arg[0] == '-';
}
}  // namespace

std::string helpText() {
    // The text is src/app/help.txt, which the manual page is also made from.
    return
#include "help_text.inc"
        ;
}

void setLogVerbosity(bool verbose) {
    QLoggingCategory::setFilterRules(verbose ? "nback.info=true" : "nback.info=false");
}

std::string versionText() {
    return std::string("nback ") + NBACK_VERSION + "\n";
}

CommandLine parseCommandLine(const std::vector<std::string>& args) {
    std::array<std::optional<std::string>, kOptions.size()> given;  // by Opt; "" for a switch
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string name;
        std::optional<std::string> inlineValue;
        if (arg == "-h") {
            name = "help";
        } else if (arg.rfind("--", 0) == 0 && arg.size() > 2) {
            const size_t eq = arg.find('=');
            name = arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
            if (eq != std::string::npos) inlineValue = arg.substr(eq + 1);
        } else if (looksLikeOption(arg)) {
            // "-platform", "-x": single-dash words are no options of this program.
            const size_t eq = arg.find('=');
            return refuse("Unknown option '" +
                          arg.substr(1, eq == std::string::npos ? std::string::npos : eq - 1) + "'.");
        } else {
            return refuse("Unexpected argument '" + arg + "'.");
        }
        const OptionRule* option = findOption(name);
        if (!option) return refuse("Unknown option '" + name + "'.");
        const std::string dashed = "--" + name;
        auto& slot = given[static_cast<size_t>(option->id)];
        // Refused, not "the last wins": a repeat is how a value that swallowed the next
        // option slips past (--lang --data-dir=DIR --lang en).
        if (slot) return refuse(dashed + " is given more than once.");
        if (!option->takesValue) {
            if (inlineValue) return refuse(dashed + " takes no value.");
            slot = std::string();
            continue;
        }
        if (inlineValue) {
            slot = *inlineValue;  // --data-dir=-h: said plainly, so taken as it is
            continue;
        }
        if (i + 1 >= args.size()) return refuse("Missing value after '" + dashed + "'.");
        const std::string& next = args[i + 1];
        if (looksLikeOption(next)) {
            if (option->id == Opt::Lang) return refuse("--lang needs ja or en before " + next + ".");
            return refuse(dashed + " needs a value before " + next + " (write " + dashed + "=" +
                          next + " for a value that begins with '-').");
        }
        slot = next;
        ++i;
    }
    const auto value = [&](Opt o) -> const std::optional<std::string>& {
        return given[static_cast<size_t>(o)];
    };

    CommandLine c;
    if (value(Opt::Help)) {
        c.action = CommandLine::Action::Help;
        return c;
    }
    if (value(Opt::Version)) {
        c.action = CommandLine::Action::Version;
        return c;
    }
    // An empty folder would silently mean the default one, the player's real records.
    for (Opt folder : {Opt::DataDir, Opt::PackagedDir})
        if (value(folder) && value(folder)->empty())
            return refuse(std::string("--") + kOptions[static_cast<size_t>(folder)].name +
                          " needs a folder, not an empty text.");
    if (value(Opt::ExportCsv) && value(Opt::ExportCsv)->empty())
        return refuse("--export-csv needs a file name, not an empty text.");
    if (value(Opt::Lang) && !isLanguage(*value(Opt::Lang))) {
        const std::vector<std::string> all = languages();
        std::string named;
        for (size_t k = 0; k < all.size(); ++k)
            named += (k == 0 ? "" : k + 1 == all.size() ? " or " : ", ") + all[k];
        return refuse("--lang must be " + named + ", not '" + *value(Opt::Lang) + "'.");
    }

    c.app.dataDir = value(Opt::DataDir).value_or("");
    c.app.packagedDir = value(Opt::PackagedDir).value_or("");
    c.app.lang = value(Opt::Lang).value_or("");
    c.app.mute = value(Opt::Mute).has_value();
    c.fullScreen = value(Opt::FullScreen).has_value();
    c.verbose = value(Opt::Verbose).has_value();
    if (value(Opt::ExportCsv)) {
        c.action = CommandLine::Action::ExportCsv;
        c.exportPath = *value(Opt::ExportCsv);
    }
    return c;
}

}  // namespace nb
