#pragma once
// The notice that tells the player a record could not be read or written: a card near the top
// of whatever screen met the failure, above its panels and under the fade. It takes taps only
// on itself (a tap closes it), so every button outside it keeps working while it shows. Each
// kind of failure is told once per screen visit; the engine's operation boundary raises it.

#include <set>
#include <string>

#include "platform/engine.h"
#include "state/record_failure.h"

namespace nb {

class RecordNotice : public Component {
public:
    // Shows the text of this kind on the current screen, unless this visit told it already.
    static void tell(const RecordError& error);
    static Node notice();  // absent until a failure was told on the current screen
    static void close();

    static std::string heading(bool japanese);
    static std::string heading(RecordFailure kind, bool japanese);  // the sound's own
    // What happened in plain words and what the player can do; path may be empty. `count`
    // is the number of plays left out (ImpossiblePlays only).
    static std::string message(RecordFailure kind, const std::string& path, bool japanese,
                               int64_t count = 0);

private:
    std::set<RecordFailure> told_;
};

}  // namespace nb
