#pragma once
// An access object that could not prepare its working copy runs no statement and raises
// nothing; a step that needs its rows calls this first, so the player hears why instead of
// seeing empty figures. Every such case (a folder that is no folder, not writable, full)
// is the data folder's, the one place the player can look at.

#include "platform/services.h"
#include "records/sqlite_database.h"

namespace nb {

inline void requireUsable(const SqliteDatabase& db) {
    if (db.usable) return;
    throw RecordError(RecordFailure::FolderUnusable, files::dataDir(),
                      "the working copy " + db.path + " could not be prepared");
}

}  // namespace nb
