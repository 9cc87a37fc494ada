/*
 * Turns an action on a screen into a scene change by looking it up in a constant table. pathNow()
 * takes the selectors from the session at the moment of the call, so a director sets session.flow
 * or session.calendarFrom before it calls leave(). find() counts the rows that match, lookUp()
 * accepts exactly one, and leave() then hands the row's target to the fade or to the direct
 * switch. target() goes through the same lookup without moving, so both give the same answer for
 * the same path.
 */
#include "state/scene_flow.h"

#include "platform/services.h"
#include "state/fade_manager.h"
#include "state/scene_names.h"

namespace nb::flow {

namespace {

using F = Flow;
using C = CalendarFrom;
using W = Way;
namespace s = scenes;

// A row with this target is a listed outcome: the lookup succeeds, nothing is logged and leave()
// returns false. Dropping such a row instead would turn the same tap into a logged flow error.
constexpr const char* kStay = nullptr;

// Where a condition is given, it holds for the selectors as the action leaves them; the rows
// that stay are the paths a screen does not serve, where its button does nothing.
constexpr Row kRows[] = {
    // The title sets the route before it leaves.
    {s::kTitle, "openTraining", flowIn(F::Training) & calendarFromIn(C::Training), s::kTrainingSetup, W::Fade},
    {s::kTitle, "openChallenge", flowIn(F::Challenge) & gateIs(Gate::Open), s::kChallengeFormat, W::Fade},
    {s::kTitle, "openChallenge", gateIs(Gate::Closed), kStay, W::Fade},  // the gate's panel opens
    // The entry granted: by a reward, or when no advertisement can be shown.
    {s::kTitle, "grantEntry", flowIn(F::Challenge), s::kChallengeFormat, W::Fade},
    {s::kTitle, "openTotals", kAlways, s::kTotals, W::Fade},
    {s::kTitle, "openSettings", kAlways, s::kSettings, W::Fade},
    // A reward handler any screen may carry.
    {kAnyScene, "onUserEarnedReward", flowIn(F::Challenge), s::kChallengeFormat, W::Fade},

    {s::kTrainingSetup, "startWithSettings", flowIn(F::Training), s::kPlay, W::Fade},
    {s::kTrainingSetup, "startWithSettings", flowIn(F::TotalsGraph), s::kGraph, W::Fade},
    {s::kTrainingSetup, "startWithSettings", flowIn(F::TotalsRanking), s::kRanking, W::Fade},
    {s::kTrainingSetup, "startWithSettings", flowNotIn(F::Training, F::TotalsGraph, F::TotalsRanking), kStay,
     W::Fade},
    // Back leads somewhere on every route.
    {s::kTrainingSetup, "back", flowIn(F::TotalsRanking, F::TotalsGraph), s::kTotals, W::Fade},
    {s::kTrainingSetup, "back", flowNotIn(F::TotalsRanking, F::TotalsGraph), s::kTitle, W::Fade},

    {s::kChallengeFormat, "chooseNumber", kAlways, s::kChallengeLevels, W::Direct},
    {s::kChallengeFormat, "chooseSound", kAlways, s::kChallengeLevels, W::Direct},
    {s::kChallengeFormat, "back", kAlways, s::kTitle, W::Direct},

    {s::kChallengeLevels, "startLevel", kAlways, s::kPlay, W::Direct},
    {s::kChallengeLevels, "back", kAlways, s::kChallengeFormat, W::Direct},

    // The end of the play: the frame routine, once the wait after the last trial is over.
    {s::kPlay, "finish", kAlways, s::kResult, W::Direct},
    {s::kPlay, "quit", flowIn(F::Training), s::kTrainingSetup, W::Fade},
    {s::kPlay, "quit", flowNotIn(F::Training), s::kChallengeLevels, W::Fade},

    {s::kResult, "next", flowIn(F::Training), s::kGraph, W::Direct},
    {s::kResult, "next", flowNotIn(F::Training), s::kTitle, W::Direct},

    {s::kGraph, "leave", flowIn(F::Training), s::kRanking, W::Fade},
    {s::kGraph, "leave", flowIn(F::TotalsGraph), s::kTotals, W::Fade},
    {s::kGraph, "leave", flowNotIn(F::Training, F::TotalsGraph), kStay, W::Fade},

    {s::kRanking, "leave", flowIn(F::Training), s::kCalendar, W::Fade},
    {s::kRanking, "leave", flowIn(F::TotalsRanking), s::kTotals, W::Fade},
    {s::kRanking, "leave", flowNotIn(F::Training, F::TotalsRanking), kStay, W::Fade},

    {s::kCalendar, "leave", calendarFromIn(C::Training, C::Challenge), s::kRetryMenu, W::Fade},
    {s::kCalendar, "leave", calendarFromIn(C::Totals), s::kTotals, W::Fade},
    {s::kCalendar, "leave", calendarFromNotIn(C::Training, C::Challenge, C::Totals), kStay, W::Fade},

    {s::kRetryMenu, "retry", kAlways, s::kPlay, W::Fade},
    {s::kRetryMenu, "changeSettings", kAlways, s::kTrainingSetup, W::Fade},
    {s::kRetryMenu, "backToTitle", kAlways, s::kTitle, W::Fade},

    {s::kSettings, "back", kAlways, s::kTitle, W::Direct},

    {s::kTotals, "back", kAlways, s::kTitle, W::Direct},
    {s::kTotals, "openRanking", flowIn(F::TotalsRanking), s::kTrainingSetup, W::Fade},
    {s::kTotals, "openGraph", flowIn(F::TotalsGraph), s::kTrainingSetup, W::Fade},
    {s::kTotals, "openCalendar", calendarFromIn(C::Totals), s::kCalendar, W::Fade},
};

// Building a std::string from a null pointer is undefined, so a row that stays needs a text of its
// own here.
const char* show(const char* s) { return s ? s : "(stays)"; }

// The single row for the action, or null with the fault logged.
const Row* lookUp(std::span<const Row> rows, std::string_view from, std::string_view action, const Path& path) {
    const Found f = find(rows, from, action, path);
    if (f.count == 1) return f.row;
    // Several matches are refused just like none. Taking one of them would let the order of the
    // rows decide where the player goes.
    log::warn(std::string(kFlowError) + (f.count == 0 ? "no row for " : "more than one row for ") +
              std::string(from) + " " + std::string(action) + " (" + describe(path) + ")");
    return nullptr;
}

}  // namespace

// The gate is not part of the session, so the caller that asked it has to pass the answer in.
Path pathNow(Gate gate) { return Path{session.flow, session.calendarFrom, gate}; }

std::span<const Row> table() { return kRows; }

// Runs through all rows instead of stopping at the first match, so that the count reveals
// overlapping conditions. On the title, "openChallenge" with the gate Unasked matches neither the
// Open nor the Closed row and gives count 0.
Found find(std::span<const Row> rows, std::string_view from, std::string_view action, const Path& path) {
    Found f;
    for (const Row& r : rows) {
        // Both names are compared as text. The view around r.from is needed for that: two plain
        // char pointers would be compared by address. A row for any scene counts beside the
        // screen's own rows, so the two must not hold together.
        if (r.action != action || (r.from != from && std::string_view(r.from) != kAnyScene)) continue;
        if (!r.when.holds(path)) continue;
        // Points into the caller's rows, which must outlive the result.
        f.row = &r;
        ++f.count;
    }
    return f;
}

// Null has two meanings here, a row that stays and a failed lookup; only the second leaves a line
// in the log.
const char* target(std::string_view from, std::string_view action, Gate gate) {
    const Row* r = lookUp(table(), from, action, pathNow(gate));
    return r ? r->to : nullptr;
}

bool leave(std::string_view from, std::string_view action, Gate gate) {
    return leave(table(), from, action, pathNow(gate));
}

bool leave(std::span<const Row> rows, std::string_view from, std::string_view action, const Path& path) {
    const Row* r = lookUp(rows, from, action, path);
    if (!r) return false;
    // Calling an empty std::function throws, hence the test.
    if (onLeave) onLeave(*r, path);
    // Has to come before the switch: the rows that stay carry Way::Fade, so a null scene name
    // would otherwise reach fadeOut().
    if (!r->to) return false;
    if (r->way == Way::Fade) FadeManager::fadeOut(r->to);
    else loadSceneDirect(r->to);
    return true;
}

std::string describe(const Path& p) {
    // Indexed by the stored integer of Gate, so the order must follow that enum. Flow::Training
    // with nothing else set reads "level_kbn 1, calendar_kbn 0, gate unasked".
    static const char* const gates[] = {"unasked", "open", "closed"};
    const int32_t g = storedValue(p.gate);
    return "level_kbn " + std::to_string(storedValue(p.flow)) + ", calendar_kbn " +
           std::to_string(storedValue(p.calendarFrom)) + ", gate " + (g >= 0 && g < 3 ? gates[g] : "?");
}

// For example "SettingsScene back --direct--> TitleScene". A row that stays still prints its way,
// as in "GraphScene leave --fade--> (stays)".
std::string describe(const Row& r) {
    return std::string(r.from) + " " + r.action + " --" + (r.way == Way::Fade ? "fade" : "direct") + "--> " +
           show(r.to);
}

}  // namespace nb::flow
