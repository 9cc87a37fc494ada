#pragma once
// What went wrong with the player's records, as the notice tells it. Raised by the record
// layer (and the export) as RecordError; the engine ends the operation and shows the notice
// once per kind per screen visit.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace nb {

enum class RecordFailure {
    Unreadable,      // the file cannot be read: damaged, not a database, no such table
    Unwritable,      // read-only file or folder, disk full: nothing could be stored
    Busy,            // another program holds the file locked
    FolderUnusable,  // the data folder cannot hold the working copies at all
    ExportFailed,    // the chosen export file could not be written
    NoSoundOutput,   // no sound output could be opened: the game plays silently
    ImpossiblePlays, // stored plays with values no play can produce, left out of the screens
    // the preferences file cannot be replaced: switches, streak and settings last only
    // until the game ends
    PrefsUnkept,
    // a program ended in the middle of storing a play or deleting every record; this start
    // finished it
    PlayFinished,
    DeleteFinished,
};

class RecordError : public std::runtime_error {
public:
    RecordError(RecordFailure kind, std::string path, const std::string& message)
        : std::runtime_error(message), kind(kind), path(std::move(path)) {}
    RecordFailure kind;
    std::string path;  // the file or folder the player can look at
    int64_t count = 0;  // ImpossiblePlays: how many plays were left out
};

}  // namespace nb
