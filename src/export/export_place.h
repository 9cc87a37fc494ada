#pragma once
// Where the save dialog offers to put an export: a name for the day, the folders to choose
// from, and the path a typed name stands for.

#include <string>
#include <vector>

#include "platform/dates.h"

namespace nb {

// "nback-plays-2026-03-15.csv".
std::string suggestedExportName(const Date& day);

// The folders offered, first the one to start in: the documents folder (XDG_DOCUMENTS_DIR),
// or home when it has none or it is not there; then home, the desktop and the downloads
// folder, those that exist, each once.
std::vector<std::string> exportFolders();

// The file a typed name stands for in folder: an absolute name as it is, "~/..." from home,
// anything else inside folder; a name whose last part has no suffix gets ".csv". Blanks at
// the ends are dropped; a name that is empty then (or only a folder) gives "".
std::string exportPath(const std::string& folder, const std::string& name);

// The path as the player reads it: what lies inside home as "~/...".
std::string shownPath(const std::string& path);

}  // namespace nb
