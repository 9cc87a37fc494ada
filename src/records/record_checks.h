#pragma once
// A step that needs an access object's rows calls this first, so a working copy that could
// not be prepared is told before the step does anything: the record layer's own reason (the
// data folder, a dangling link), else the data folder, the one place the player can look at.

#include "platform/services.h"
#include "records/sqlite_database.h"

namespace nb {

inline void requireUsable(const SqliteDatabase& db) {
    if (db.usable) return;
    db.raiseRefusal();
    throw RecordError(RecordFailure::FolderUnusable, files::dataDir(),
                      "the working copy " + db.path + " could not be prepared");
}

}  // namespace nb
