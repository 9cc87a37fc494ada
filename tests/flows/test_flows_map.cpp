// The map of scene changes itself: every row is walked by a flow of this program and listed
// once, no two rows of one action hold on the same path, every scene is reached and left, and
// a lookup that finds no row or two rows fails the test.
#include <gtest/gtest-spi.h>

#include <map>
#include <set>

#include "flow_support.h"
#include "platform/engine.h"
#include "state/scene_names.h"

namespace {

using nb::flow::Gate;
using nb::flow::Path;

// Builds names as suite, dot, test, the form in which walks() writes walkedBy, so the two can be
// compared as plain strings. The total counts take in tests that a filter or a DISABLED_ prefix
// keeps from running, so a filtered run still finds the flows it skips.
std::set<std::string> registeredTests() {
    std::set<std::string> names;
    const auto* unit = ::testing::UnitTest::GetInstance();
    for (int i = 0; i < unit->total_test_suite_count(); ++i) {
        const auto* suite = unit->GetTestSuite(i);
        for (int j = 0; j < suite->total_test_count(); ++j)
            names.insert(std::string(suite->name()) + "." + suite->GetTestInfo(j)->name());
    }
    return names;
}

// The cross product of the three selector lists. A value added to an enum but not to its list is
// not tried here.
std::vector<Path> everyPath() {
    std::vector<Path> out;
    for (nb::Flow f : nb::flow::kEveryFlow)
        for (nb::CalendarFrom c : nb::flow::kEveryCalendarFrom)
            for (Gate g : nb::flow::kEveryGate) out.push_back({f, c, g});
    return out;
}

TEST(SceneMap, EveryRowIsWalkedByAFlowAndListedOnce) {
    const auto tests = registeredTests();
    std::set<std::string> seen;
    for (const flows::Row& r : nb::flow::table()) {
        const std::string key = nb::flow::describe(r);
        // The key leaves out the row's condition and way, because flows::names() matches on
        // screen, action and target alone. Two rows differing only in condition would be one and
        // the same to the walks, so they count as a duplicate. A row that stays has a null target,
        // written as "-".
        EXPECT_TRUE(seen.insert(std::string(r.from) + " " + r.action + " " + (r.to ? r.to : "-")).second)
            << key << " is listed twice";
        const std::string walker = flows::walkerOf(r);
        EXPECT_FALSE(walker.empty()) << key << " is walked by no flow";
        // An empty walker has already failed the line above, so it passes here and the row is
        // reported once.
        EXPECT_TRUE(walker.empty() || tests.count(walker)) << key << " names no flow: " << walker;
    }
    // And the flows' list names no row the map lacks.
    for (const flows::Walk& w : flows::walks()) {
        // Zero means the walk's row has gone from the map or was renamed; two or more means the
        // walk can't tell which row it covers.
        int rows = 0;
        for (const flows::Row& r : nb::flow::table()) rows += flows::names(w, r) ? 1 : 0;
        EXPECT_EQ(rows, 1) << w.walkedBy << " walks " << w.from << " " << w.action << " --> "
                           << (w.to ? w.to : "(stays)") << ", which the map lists " << rows << " times";
    }
}

// An action on any screen, on any value the selectors can take, finds at most one row.
TEST(SceneMap, NoTwoRowsOfAnActionHoldOnOnePath) {
    // A row for any screen is spread over all the scenes, so a clash between it and a scene's own
    // row for the same action shows up too.
    std::set<std::pair<std::string, std::string>> actions;
    for (const flows::Row& r : nb::flow::table()) {
        if (r.from == std::string_view(nb::flow::kAnyScene))
            for (const char* scene : nb::scenes::kAll) actions.insert({scene, r.action});
        else
            actions.insert({r.from, r.action});
    }
    for (const auto& [scene, action] : actions)
        for (const Path& p : everyPath()) {
            // Finding no row is accepted here, since an action need not have a row for each
            // combination of selectors.
            const nb::flow::Found f = nb::flow::find(nb::flow::table(), scene, action, p);
            EXPECT_LE(f.count, 1) << scene << " " << action << " (" << nb::flow::describe(p) << ")";
        }
}

// Every scene of the game is reached from the title through the map and has a way out.
TEST(SceneMap, EverySceneIsReachedAndLeft) {
    const std::set<std::string> scenes(std::begin(nb::scenes::kAll), std::end(nb::scenes::kAll));
    // The scenes each scene can lead to. Conditions are ignored: a row counts as a way on whatever
    // path it needs.
    std::map<std::string, std::set<std::string>> next;
    for (const flows::Row& r : nb::flow::table()) {
        const bool anywhere = r.from == std::string_view(nb::flow::kAnyScene);
        EXPECT_TRUE(anywhere || scenes.count(r.from)) << nb::flow::describe(r) << " leaves no scene of the game";
        if (!r.to) continue;
        EXPECT_TRUE(scenes.count(r.to)) << nb::flow::describe(r) << " leads to no scene of the game";
        EXPECT_TRUE(nb::ScreenRegistry::find(r.to) != nullptr) << nb::flow::describe(r) << " leads to no registered scene";
        // A row for any screen also links its target to itself, which is why the exit check below
        // skips t == s.
        for (const std::string& from : anywhere ? scenes : std::set<std::string>{r.from}) next[from].insert(r.to);
    }
    std::set<std::string> reached{nb::scenes::kTitle};
    std::vector<std::string> todo{nb::scenes::kTitle};
    while (!todo.empty()) {
        const std::string s = todo.back();
        todo.pop_back();
        // A scene is queued only when first reached, so loops such as title to settings and back
        // come to an end.
        for (const std::string& t : next[s])
            if (reached.insert(t).second) todo.push_back(t);
    }
    for (const std::string& s : scenes) {
        EXPECT_TRUE(reached.count(s)) << s << " is reached from the title through no row";
        bool out = false;
        for (const std::string& t : next[s]) out = out || t != s;
        EXPECT_TRUE(out) << s << " has no row that leaves it";
    }
}

// On the Training flow both "go" rows hold, on any other flow just the first, so the flow alone
// decides between one match and two.
constexpr flows::Row kTwoAtOnce[] = {
    {"AScene", "go", nb::flow::kAlways, "BScene", nb::flow::Way::Fade},
    {"AScene", "go", nb::flow::flowIn(nb::Flow::Training), "CScene", nb::flow::Way::Direct},
    {nb::flow::kAnyScene, "reward", nb::flow::kAlways, "BScene", nb::flow::Way::Fade},
};

TEST(SceneMap, FindsTheRowsOfTheScreenAndOfAnyScreenThatHold) {
    const auto find = [](const char* from, const char* action, nb::Flow flow) {
        return nb::flow::find(kTwoAtOnce, from, action, Path{flow, {}, Gate::Unasked}).count;
    };
    EXPECT_EQ(find("AScene", "go", nb::Flow::Challenge), 1);
    EXPECT_EQ(find("AScene", "go", nb::Flow::Training), 2);
    EXPECT_EQ(find("BScene", "go", nb::Flow::Training), 0);
    // No row starts at BScene; the match comes from the row for any screen.
    EXPECT_EQ(find("BScene", "reward", nb::Flow::Training), 1);
    EXPECT_EQ(find("AScene", "back", nb::Flow::Training), 0);
}

// A selector value outside the named ones (a damaged or future code) takes the rows for "any"
// and "all but", as the screens' else branches did.
TEST(SceneMap, AnUnnamedCodeTakesTheRowsForTheRest) {
    const Path odd{static_cast<nb::Flow>(77), static_cast<nb::CalendarFrom>(-1), Gate::Unasked};
    // Gives the target of a single match, "(stays)" for a null target, or the number of rows
    // found, so a failed comparison shows which case occurred.
    const auto to = [&](const char* from, const char* action) {
        const nb::flow::Found f = nb::flow::find(nb::flow::table(), from, action, odd);
        return f.count == 1 ? std::string(f.row->to ? f.row->to : "(stays)") : std::to_string(f.count) + " rows";
    };
    EXPECT_EQ(to(nb::scenes::kResult, "next"), nb::scenes::kTitle);
    EXPECT_EQ(to(nb::scenes::kPlay, "quit"), nb::scenes::kChallengeLevels);
    EXPECT_EQ(to(nb::scenes::kTrainingSetup, "back"), nb::scenes::kTitle);
    EXPECT_EQ(to(nb::scenes::kCalendar, "leave"), "(stays)");
    EXPECT_EQ(to(nb::scenes::kTitle, "openTotals"), nb::scenes::kTotals);
}

void leaveWithoutARow() { nb::flow::leave(nb::scenes::kTitle, "noSuchAction"); }
void leaveWithTwoRows() {
    // Set before pathNow() is called: with Challenge only one "go" row would hold and no error
    // would be raised.
    nb::session.flow = nb::Flow::Training;
    nb::flow::leave(kTwoAtOnce, "AScene", "go", nb::flow::pathNow());
}

TEST(SceneMap, ALookupWithoutOneRowFailsTheTestAndChangesNothing) {
    nbtest::Harness h;
    h.load(nb::scenes::kTitle);
    // The macro passes only if the call raises exactly one non-fatal failure containing this text,
    // so a silent lookup or a second report fails the test.
    EXPECT_NONFATAL_FAILURE(leaveWithoutARow(), "flow error: no row for TitleScene noSuchAction");
    EXPECT_NONFATAL_FAILURE(leaveWithTwoRows(), "flow error: more than one row for AScene go (level_kbn 1");
    // Thirty frames make one second, longer than a 0.2 s fade, so a change wrongly started by
    // either lookup would show in the checks below.
    h.step(1.0f / 30, 30);
    EXPECT_EQ(h.scene(), nb::scenes::kTitle);
    EXPECT_FALSE(nb::FadeManager::fadingOut);
}

}  // namespace
