// The command line parser: arguments are the input split at NUL bytes. Whatever it reads,
// a refusal is one line, and an accepted value never was an option: it came either after
// "=" in its own argument or as the next argument, which then does not begin with '-'
// (a lone "-" aside).
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "app/command_line.h"

namespace {
bool cameFrom(const std::vector<std::string>& args, const std::string& option, const std::string& value) {
    int found = 0;
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == option + "=" + value) ++found;
        if (args[i] == option && i + 1 < args.size() && args[i + 1] == value) {
            FUZZ_CHECK(value == "-" || value.empty() || value[0] != '-');
            ++found;
        }
    }
    return found == 1;  // each option at most once
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args{"nback"};
    std::string cur;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(cur);
            cur.clear();
        } else {
            cur += static_cast<char>(data[i]);
        }
    }
    if (size) args.push_back(cur);
    if (args.size() > 64) return 0;

    const nb::CommandLine c = nb::parseCommandLine(args);
    using A = nb::CommandLine::Action;
    if (c.action == A::Refuse) {
        FUZZ_CHECK(!c.error.empty());
        FUZZ_CHECK(c.error.find('\n') == std::string::npos);
        FUZZ_CHECK(c.error.find('\r') == std::string::npos);
        return 0;
    }
    FUZZ_CHECK(c.error.empty());
    if (c.action == A::Help || c.action == A::Version) return 0;
    if (!c.app.dataDir.empty()) FUZZ_CHECK(cameFrom(args, "--data-dir", c.app.dataDir));
    if (!c.app.packagedDir.empty()) FUZZ_CHECK(cameFrom(args, "--packaged-dir", c.app.packagedDir));
    if (!c.app.lang.empty()) {
        FUZZ_CHECK(c.app.lang == "ja" || c.app.lang == "en");
        FUZZ_CHECK(cameFrom(args, "--lang", c.app.lang));
    }
    FUZZ_CHECK((c.action == A::ExportCsv) == !c.exportPath.empty());
    if (c.action == A::ExportCsv) FUZZ_CHECK(cameFrom(args, "--export-csv", c.exportPath));
    // Parsing is a function of the arguments alone.
    const nb::CommandLine again = nb::parseCommandLine(args);
    FUZZ_CHECK(again.action == c.action && again.app.dataDir == c.app.dataDir &&
               again.exportPath == c.exportPath && again.app.mute == c.app.mute &&
               again.fullScreen == c.fullScreen && again.verbose == c.verbose);
    return 0;
}
