#pragma once
// The map of scene changes: for each screen and action (named as the director's method that
// acts), the condition on the path selectors under which it leads to which scene, and how.
// Directors change scene only through leave(); the flow tests walk the same rows.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "state/session.h"

namespace nb::flow {

enum class Way { Fade, Direct };

// Today's free challenge entry, for the action that asks it; Unasked everywhere else.
enum class Gate : int32_t { Unasked = 0, Open = 1, Closed = 2 };

// The path selectors as they stand at a switch, after the action set what it sets.
struct Path {
    Flow flow{};
    CalendarFrom calendarFrom{};
    Gate gate = Gate::Unasked;
};
Path pathNow(Gate gate = Gate::Unasked);  // the session's selectors

// Sets of selector values, one bit per stored integer from 0 to 30; every other value shares
// the last bit, so that it falls in the sets of "any" and "all but".
template <class Code>
constexpr uint32_t bitOf(Code code) {
    const int32_t v = static_cast<int32_t>(code);
    return uint32_t{1} << (v >= 0 && v < 31 ? v : 31);
}
inline constexpr uint32_t kEvery = ~uint32_t{0};

struct When {
    uint32_t flows = kEvery;
    uint32_t calendarFroms = kEvery;
    uint32_t gates = kEvery;
    constexpr bool holds(const Path& p) const {
        return (flows & bitOf(p.flow)) && (calendarFroms & bitOf(p.calendarFrom)) && (gates & bitOf(p.gate));
    }
};
inline constexpr When kAlways{};

template <class... F>
constexpr When flowIn(F... f) { return When{.flows = (bitOf(f) | ...)}; }
template <class... F>
constexpr When flowNotIn(F... f) { return When{.flows = ~(bitOf(f) | ...)}; }
template <class... C>
constexpr When calendarFromIn(C... c) { return When{.calendarFroms = (bitOf(c) | ...)}; }
template <class... C>
constexpr When calendarFromNotIn(C... c) { return When{.calendarFroms = ~(bitOf(c) | ...)}; }
constexpr When gateIs(Gate g) { return When{.gates = bitOf(g)}; }
constexpr When operator&(When a, When b) {
    return When{a.flows & b.flows, a.calendarFroms & b.calendarFroms, a.gates & b.gates};
}

inline constexpr const char* kAnyScene = "*";  // a row for whatever screen is shown

// One scene change. `to` is null where the action stays on its screen on that path (its way
// then means nothing).
struct Row {
    const char* from;
    const char* action;
    When when;
    const char* to;
    Way way;
};

// The rows of the game.
std::span<const Row> table();

// Every value each selector takes in the game (none set yet included), for the checks that
// the rows of one action never hold together.
inline constexpr Flow kEveryFlow[] = {Flow{}, Flow::Training, Flow::Challenge, Flow::TotalsRanking,
                                      Flow::TotalsGraph};
inline constexpr CalendarFrom kEveryCalendarFrom[] = {CalendarFrom{}, CalendarFrom::Training,
                                                      CalendarFrom::Challenge, CalendarFrom::Totals};
inline constexpr Gate kEveryGate[] = {Gate::Unasked, Gate::Open, Gate::Closed};

// The rows of `rows` for `action` on `from` (or on any scene) whose condition holds.
struct Found {
    const Row* row = nullptr;  // the last one found
    int count = 0;
};
Found find(std::span<const Row> rows, std::string_view from, std::string_view action, const Path& path);

// A lookup that finds no row or more than one is logged with this start (the test harness
// fails on it) and changes nothing.
inline constexpr const char* kFlowError = "flow error: ";

// Where `action` on `from` leads on the path as it stands; null where it stays or no single
// row holds.
const char* target(std::string_view from, std::string_view action, Gate gate = Gate::Unasked);

// Performs the change the table lists for `action` on `from`: a fade-out to the row's scene,
// or the direct switch. True when a change began.
bool leave(std::string_view from, std::string_view action, Gate gate = Gate::Unasked);
// The same over other rows and a given path: for tests.
bool leave(std::span<const Row> rows, std::string_view from, std::string_view action, const Path& path);

// Called with each row leave() performs (stays included), before the switch: for tests.
inline std::function<void(const Row&, const Path&)> onLeave;

std::string describe(const Path& p);
std::string describe(const Row& r);

}  // namespace nb::flow
