#pragma once
// A step that changes more than one file (a play's row and its preference keys and levels;
// deleting every record from both databases and the preferences) begins by writing a marker
// into the data folder: the step and the values it applies, flushed to the disk, locked while
// its program runs the step, removed when the step is done. A marker whose program is gone
// (no longer locked) is found at the next scene start, which finishes the step (the stored
// row is the truth: its keys are applied) or drops it (nothing of it was stored), and tells
// the player once when it finished one.

#include <map>
#include <string>
#include <vector>

#include "platform/services.h"
#include "records/progression.h"

namespace nb {

class SqliteDatabase;

namespace journal {

// The play's row as the marker names it: the values that find it among the rows after
// `after` (the largest rowid before its insert).
struct PlayStep {
    int64_t after = 0;
    std::vector<int64_t> row;  // rowValues of the row
    prefs::Changes keys;
    bool cleared = false;  // a challenge level cleared: its clear and unlock are part of it
    int32_t format = 0;
    int32_t level = 0;
};

// Every record deleted: `lastRowid` and `lastRow` tell whether the deletion took effect (the
// row is still there) when the program ended in the middle.
struct DeleteStep {
    int64_t lastRowid = 0;
    std::vector<int64_t> lastRow;
    prefs::Changes keys;
};

// Holds a marker for the time of a step; the marker goes when the step ends (end(), or the
// step's failure: a step that failed changed nothing the next start should finish).
class Marker {
public:
    explicit Marker(const PlayStep& step);
    explicit Marker(const DeleteStep& step);
    ~Marker();
    Marker(const Marker&) = delete;
    Marker& operator=(const Marker&) = delete;
    void end();
    // Lets go of the marker but leaves it: the next scene start finishes the step.
    void leave();

private:
    void write(const std::string& text);
    std::string path_;
    int fd_ = -1;
};

// The score row's values as a marker keeps them, in the order of its match.
std::vector<int64_t> rowValues(const ScoreRow& row);
// The columns of rowValues, to read them from a stored row.
std::vector<std::string> rowColumns();

// Finishes or drops the markers whose programs are gone. Raises a RecordError when the records
// cannot be reached (the marker then stays for a later start).
void repair();

// Whether a name in the data folder is a marker (for tests that list what a folder holds).
bool isMarkerName(const std::string& name);

}  // namespace journal
}  // namespace nb
