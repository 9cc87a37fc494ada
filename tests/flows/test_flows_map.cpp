// The map of scene changes itself: every row is walked by a flow of this program, no change
// is listed twice, and every button handler it names is bound by its scene.
#include <set>

#include "flow_support.h"
#include "platform/screen_model.h"
#include "state/scene_names.h"

namespace {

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

TEST(SceneMap, EveryRowIsWalkedByAFlowAndListedOnce) {
    const auto tests = registeredTests();
    std::set<std::string> seen;
    for (const flows::MapRow& r : flows::sceneMap()) {
        const std::string key = std::string(r.from) + " " + r.handler + " " + r.to;
        EXPECT_TRUE(seen.insert(key).second) << key << " is listed twice";
        EXPECT_TRUE(tests.count(r.walkedBy)) << key << " names no flow: " << r.walkedBy;
    }
    EXPECT_EQ(seen.size(), 36u);  // the rows of the map, one change each
}

TEST(SceneMap, EveryButtonHandlerIsBoundByItsScene) {
    nbtest::Harness h;
    h.load("TitleScene");  // the switches and today's date, as every later screen expects
    for (const char* scene : nb::scenes::kAll) {
        h.load(scene);
        ASSERT_EQ(h.scene(), scene);
        if (nb::ScreenRegistry::find(scene)) continue;  // its layout calls the model's actions
        for (const flows::MapRow& r : flows::sceneMap()) {
            if (r.from != std::string(scene)) continue;
            const std::string handler = r.handler;
            // Ad events and the play's end come from no button.
            if (handler == flows::kEndOfPlay || handler == "handleUserEarnedReward") continue;
            EXPECT_TRUE(h.engine().currentScene()->hasHandler(handler)) << scene << " " << handler;
        }
    }
}

}  // namespace
