// The screens opened on a route they do not serve (a challenge on the statistics screens, a
// calendar opened from nowhere): their ways on stay where they are, by a row of the map, and
// nothing starts a fade.
#include "flow_support.h"

using flows::Walker;

namespace {

// Walks: TrainingSetupScene startWithSettings, GraphScene, RankingScene and CalendarScene
// leave, each where the route leads nowhere.
TEST(OffRouteFlow, EveryScreenOffItsRouteStays) {
    struct Case {
        const char* scene;
        nb::Flow flow;
        nb::CalendarFrom from;
        const char* action;
        std::vector<const char*> buttons;  // those shown are pressed
    };
    const Case cases[] = {
        {nb::scenes::kTrainingSetup, nb::Flow::Challenge, nb::CalendarFrom::Training, "startWithSettings",
         {"startButton"}},
        {nb::scenes::kTrainingSetup, nb::Flow{}, nb::CalendarFrom{}, "startWithSettings", {"startButton"}},
        {nb::scenes::kGraph, nb::Flow::Challenge, nb::CalendarFrom::Challenge, "leave", {"nextButton", "backButton"}},
        {nb::scenes::kGraph, nb::Flow::TotalsRanking, nb::CalendarFrom::Totals, "leave", {"nextButton", "backButton"}},
        {nb::scenes::kRanking, nb::Flow::Challenge, nb::CalendarFrom::Challenge, "leave", {"nextButton", "backButton"}},
        {nb::scenes::kRanking, nb::Flow::TotalsGraph, nb::CalendarFrom::Totals, "leave", {"nextButton", "backButton"}},
        {nb::scenes::kCalendar, nb::Flow::Training, nb::CalendarFrom{}, "leave", {"nextButton", "backButton"}},
    };
    nbtest::Harness h;
    Walker w(h);
    w.open();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + nb::flow::describe(nb::flow::Path{c.flow, c.from}));
        nb::session.flow = c.flow;
        nb::session.calendarFrom = c.from;
        nb::session.format = nb::PlayFormat::Number;
        nb::session.n = 1;
        nb::session.questionCount = 5;
        h.load(c.scene);
        w.settle();
        int pressed = 0;
        for (const char* b : c.buttons) {
            if (!h.shown(b)) continue;
            ++pressed;
            EXPECT_TRUE(w.stays(b, c.action));
        }
        EXPECT_GT(pressed, 0) << "no way on is shown";
    }
    w.expectMyRowsWalked();
}

}  // namespace
