#include "com/vantrel/Engine.h"

#include <gtest/gtest.h>

namespace com::vantrel {
namespace {

Engine::AtlasSet set(std::initializer_list<int> ids) {
    Engine::AtlasSet out;
    for (int id : ids) {
        out.emplace(id, id);
    }
    return out;
}

TEST(EngineSceneTest, AtlasSettlingTable) {
    // Atlas 4 is used by every scene.
    auto everyScene = [](int id) { return id == 4; };
    struct Row {
        const char* name;
        Engine::AtlasSet loaded;
        bool retains;
        std::vector<int> scene;
        Engine::AtlasSet requested;
        Engine::AtlasSet refused;
        std::vector<int> unload;
        std::vector<int> load;
    };
    const Row rows[] = {
        {"first scene loads its list", {}, false, {3, 4, 3}, {}, {}, {}, {3, 4}},
        {"unused atlases go, shared ones stay", set({1, 4}), false, {3}, {}, {}, {1}, {3}},
        {"retaining keeps all and loads none of its list", set({1, 4}), true, {3}, {}, {}, {}, {}},
        {"retaining still honours requests", set({1}), true, {3}, set({7}), {}, {}, {7}},
        {"a refusal wins over the list", set({3}), false, {3, 5}, {}, set({3, 5}), {3}, {}},
        {"a request and a refusal of one atlas", {}, false, {}, set({2}), set({2}), {}, {}},
        {"nothing loaded, nothing listed", {}, false, {}, {}, {}, {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Engine::AtlasPlan plan =
            Engine::settleAtlases(row.loaded, row.retains, everyScene, row.scene, row.requested, row.refused);
        EXPECT_EQ(plan.unload, row.unload);
        EXPECT_EQ(plan.load, row.load);
    }
}

} // namespace
} // namespace com::vantrel
