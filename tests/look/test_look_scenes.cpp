// The list of scenes that the tour, the look tests and the monkey go through (scenes::kAll) is
// the list of registered scenes, and the tour pictures each of them.
#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>

#include "platform/engine.h"
#include "platform/screen_model.h"
#include "shots.h"
#include "state/scene_names.h"

namespace {

TEST(SceneList, EveryRegisteredSceneIsListedAndPictured) {
    const std::set<std::string> listed(std::begin(nb::scenes::kAll), std::end(nb::scenes::kAll));
    EXPECT_EQ(listed.size(), std::size(nb::scenes::kAll)) << "a scene is listed twice";
    for (const std::string& s : nb::ScreenRegistry::names())
        EXPECT_TRUE(listed.count(s)) << s << " is registered but missing from scenes::kAll, so the tour, "
                                     << "the look tests and the monkey pass it by";
    for (const std::string& s : listed)
        EXPECT_TRUE(nb::ScreenRegistry::find(s) != nullptr) << s << " is listed but no scene registers it";

    const auto tour = nbshots::tour();
    for (const std::string& s : listed) {
        int pictures = 0;
        for (const auto& [name, fn] : tour) pictures += name == s || name.rfind(s + "-", 0) == 0 ? 1 : 0;
        EXPECT_GT(pictures, 0) << "the tour has no picture of " << s;
    }
}

}  // namespace
