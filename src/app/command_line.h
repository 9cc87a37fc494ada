#pragma once
// The program's options, read before any application object exists, so --help, --version,
// --export-csv and every refusal work without a display.

#include <string>
#include <vector>

#include "app/app.h"

namespace nb {

struct CommandLine {
    enum class Action { Run, Help, Version, ExportCsv, Refuse };
    Action action = Action::Run;
    AppOptions app;
    bool fullScreen = false;
    bool verbose = false;
    std::string exportPath;
    std::string error;  // one line, for Refuse
};

// args[0] is the program; the rest are its options, as the bytes given (folder and file names
// pass through unchanged). Each option at most once; a value is never an option.
CommandLine parseCommandLine(const std::vector<std::string>& args);
std::string helpText();
std::string versionText();

// Without --verbose the diagnostic log stays quiet; faults and warnings still show.
void setLogVerbosity(bool verbose);

}  // namespace nb
