/*
 * Checks how the game file becomes the game model: groups and their collision table, shapes,
 * atlases, autotile formats, attributes and scenes. A test describes the game as records, and
 * modelOf writes them before GameModel::get() builds the model from them. That order matters,
 * because later calls return the model already built. The collision table is static and is read by
 * the physics filter too, so the tests look at it beside the model's own lists. Scenes are the
 * exception to building at once and wait for loadScenes().
 */
#include "com/vantrel/models/Atlas.h"
#include "com/vantrel/models/Scene.h"
#include "com/vantrel/models/scene/AutotileFormat.h"
#include "com/vantrel/models/scene/Corners.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/dynamics/PhContactFilter.h"
#include "vantrel/io/DataTestSupport.h"

#include <map>

using namespace datatest;
using com::vantrel::Data;
using com::vantrel::Engine;
using com::vantrel::models::GameModel;

namespace {

Dynamic groups(std::initializer_list<int> ids) {
    auto result = Dynamic::newArray();
    for (int id : ids)
        result.push(map({{"id", id}, {"name", "Group " + std::to_string(id)}}));
    return result;
}

Dynamic pairs(std::initializer_list<std::pair<int, int>> list) {
    auto result = Dynamic::newArray();
    for (auto [a, b] : list)
        result.push(map({{"group1", a}, {"group2", b}}));
    return result;
}

// The file has to be in place before get(), which reads it while building the model.
std::shared_ptr<GameModel> modelOf(GameFiles& files, Dynamic game) {
    files.game(game);
    return GameModel::get();
}

std::vector<int> idsOf(const std::vector<com::vantrel::models::GroupDef>& list) {
    std::vector<int> ids;
    for (const auto& g : list)
        ids.push_back(g.ID);
    return ids;
}

} // namespace

TEST(GameModel, GroupsAndTheCollisionMatrix) {
    const struct {
        const char* name;
        Dynamic groupList;
        Dynamic pairList;
        // Side of the square table, the largest group ID plus one. With no groups of its own a
        // game still has the built-in ones up to 3, which gives 4; a group 9 gives 10.
        std::size_t size;
        std::vector<std::pair<int, int>> colliding;
        // Partners by group, entered in both directions. It keeps pairs that the table has no cell
        // for, and a group paired with itself is listed twice.
        std::map<int, std::vector<int>> with;
    } cases[] = {
        {"no groups", array({}), array({}), 4, {}, {}},
        {"groups 4 to 9 and (5, 7)",
         groups({4, 5, 6, 7, 8, 9}),
         pairs({{5, 7}}),
         10,
         {{5, 7}, {7, 5}},
         {{5, {7}}, {7, {5}}}},
        {"a group with itself", groups({4}), pairs({{4, 4}}), 5, {{4, 4}}, {{4, {4, 4}}}},
        {"a pair beyond the largest group", groups({4, 9}), pairs({{12, 3}}), 10, {}, {{12, {3}}, {3, {12}}}},
        {"a negative group with physics on", groups({4}), pairs({{-2, 4}}), 5, {}, {{-2, {4}}, {4, {-2}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameFiles files;
        auto model = modelOf(files, record("JomGame", {{"groups", c.groupList}, {"cgroups", c.pairList}}));
        ASSERT_NE(GameModel::collisionMap, nullptr);
        const auto& matrix = *GameModel::collisionMap;
        ASSERT_EQ(matrix.size(), c.size);
        std::vector<std::pair<int, int>> colliding;
        // Walks the whole table, so a cell set by mistake fails as well as a missing one. The row
        // length is asserted first because the inner loop relies on it.
        for (std::size_t a = 0; a < matrix.size(); ++a) {
            ASSERT_EQ(matrix[a].size(), c.size);
            for (std::size_t b = 0; b < matrix[a].size(); ++b)
                if (matrix[a][b])
                    colliding.emplace_back(int(a), int(b));
        }
        std::sort(colliding.begin(), colliding.end());
        auto expected = c.colliding;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(colliding, expected);
        EXPECT_EQ(model->groupsCollidesWith, c.with);
        // The physics filter reads the same table.
        EXPECT_EQ(physics::dynamics::PhContactFilter::getCollisionMap(), matrix);
        // Pairs left out of the table still count here.
        EXPECT_EQ(model->collisionGroups.size(), static_cast<std::size_t>(c.pairList.length()));
    }
    GameFiles files;
    modelOf(files, record("JomGame", {{"groups", groups({4, 9})}, {"cgroups", pairs({{12, 3}})}}));
    EXPECT_TRUE(
        files.tracedLine("Collision pair (12, 3) names a group outside the collision table; left out of it"));
    // Looking outside the table answers no collision.
    EXPECT_FALSE(GameModel::collides(12, 3));
    EXPECT_FALSE(GameModel::collides(-2, 3));
}

TEST(GameModel, BuiltInGroupsComeAfterTheGamesOwn) {
    GameFiles files;
    auto model = modelOf(files, record("JomGame", {{"groups", groups({3, 6})}}));
    // The game's own group 3 is not replaced by the built-in one, so ID 3 stands in the list
    // twice.
    EXPECT_EQ(idsOf(model->groups), (std::vector<int>{3, 6, -2, 0, 1, 2, 3}));
    // Later entries overwrite earlier ones, so ID 3 ends with the built-in name and not with
    // "Group 3".
    std::map<int, std::string> byID;
    for (const auto& g : model->groups)
        byID[g.ID] = g.name;
    EXPECT_EQ(byID[3], "Actors");
    EXPECT_EQ(byID[-2], "Regions");
}

TEST(GameModel, WithoutPhysicsEveryGroupMeetsTheRegions) {
    GameFiles files;
    // Has to be set before modelOf, because the extra pairs are added while the model is built.
    Engine::NO_PHYSICS = true;
    auto model =
        modelOf(files, record("JomGame", {{"groups", groups({4, 5})}, {"cgroups", pairs({{4, 5}})}}));
    std::vector<std::pair<int, int>> appended;
    // Starts at 1 to skip the game's own pair (4, 5).
    for (std::size_t i = 1; i < model->collisionGroups.size(); ++i)
        appended.emplace_back(model->collisionGroups[i].group1, model->collisionGroups[i].group2);
    EXPECT_EQ(appended, (std::vector<std::pair<int, int>>{
                            {4, -2}, {5, -2}, {-2, -2}, {0, -2}, {1, -2}, {2, -2}, {3, -2}}));
    // Groups 4 and 5 come from their own pairs with -2. The pair (-2, -2) is entered from both
    // sides and so gives -2 twice.
    EXPECT_EQ(model->groupsCollidesWith.at(-2), (std::vector<int>{4, 5, -2, -2, 0, 1, 2, 3}));
    const auto& matrix = *GameModel::collisionMap;
    EXPECT_TRUE(matrix[4][5]);
    int set = 0;
    for (const auto& row : matrix)
        set += static_cast<int>(std::count(row.begin(), row.end(), true));
    // The two cells are (4, 5) and (5, 4); pairs with -2 have no row or column to go to.
    EXPECT_EQ(set, 2);
    // Unlike the pair (12, 3) above, the appended region pairs are left out of the table without a
    // trace line.
    EXPECT_TRUE(files.traced.empty());
}

TEST(GameModel, ShapesAtlasesAutotilesAndAttributes) {
    GameFiles files;
    // A unit square whose left edge is x, so the tl.x values checked below tell which corner set
    // was picked.
    auto corner = [](double x) {
        return map({{"topLeft", map({{"x", x}, {"y", 0}})},
                    {"topRight", map({{"x", x + 1}, {"y", 0}})},
                    {"bottomLeft", map({{"x", x}, {"y", 1}})},
                    {"bottomRight", map({{"x", x + 1}, {"y", 1}})}});
    };
    auto model = modelOf(
        files,
        record("JomGame",
               {{"shapes", array({map({{"id", 2}, {"points", points({{0, 0}, {0, 5}, {10, 5}})}})})},
                {"atlases",
                 array({map({{"id", 1}, {"name", "All"}, {"allScenes", true}, {"members", array({4, 5})}}),
                        map({{"id", 2}, {"name", "Some"}})})},
                {"autotileFormats", array({map({{"id", 6},
                                                {"name", "Edges"},
                                                {"across", 2},
                                                {"down", 3},
                                                {"corners", array({corner(0), corner(2), corner(4)})},
                                                {"flags", array({2, 0, 7})}})})},
                {"gameAttributes", array({map({{"key", "Lives"}, {"value", 3}}),
                                          map({{"key", "Items"}, {"value", array({1, "a"})}})})}}));
    // Points times 3.1; the list is wound the physics engine's way (this one reversed).
    const auto& vertices = model->shapes.at(2)->getVertices();
    // The points become (0, 0), (0, 15.5) and (31, 15.5), then turn round, so the last one given
    // is vertex 0.
    ASSERT_EQ(model->shapes.at(2)->getVertexCount(), 3);
    EXPECT_EQ(vertices[0].x, 31);
    EXPECT_EQ(vertices[0].y, 15.5);
    EXPECT_EQ(vertices[2].x, 0);

    // allScenes makes an atlas active from the start; an atlas without that field begins inactive.
    EXPECT_TRUE(model->atlases.at(1)->active);
    EXPECT_EQ(model->atlases.at(1)->members, (std::vector<int>{4, 5}));
    EXPECT_FALSE(model->atlases.at(2)->active);

    const auto& format = *model->autotileFormats.at(6);
    EXPECT_EQ(format.tilesAcross, 2);
    EXPECT_EQ(format.tilesDown, 3);
    // Flags (2, 0, 7): the third corner set, the first, then none.
    ASSERT_EQ(format.autotileArrayLength, 3);
    EXPECT_EQ(format.animCorners[0]->tl.x, 4);
    EXPECT_EQ(format.animCorners[1]->tl.x, 0);
    EXPECT_EQ(format.animCorners[2], nullptr);

    EXPECT_EQ(model->gameAttributes.get("Lives").asInt(), 3);
    EXPECT_EQ(model->gameAttributes.get("Items").length(), 2);
    // The game file is read once.
    EXPECT_EQ(Data::get()->gameJom, nullptr);
}

// The physics would refuse a degenerate shape with a bare assertion; the game file's reader says what.
TEST(GameModel, ADegenerateShapeOfTheGameFileSaysWhatIsWrong) {
    GameFiles files;
    try {
        modelOf(files,
                record("JomGame", {{"shapes", array({map({{"id", 2}, {"points", points({{4, 4}})}})})}}));
        // FAIL records the failure and returns from the test, so it does not end in the handler
        // below.
        FAIL() << "accepted";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "assets/data/game.jom: a polygon of 1 point; it needs 2 or more");
    }
}

TEST(GameModel, ScenesAndTheSingleModel) {
    GameFiles files;
    // Two entries carry ID 3. The later one replaces the earlier, which leaves two scenes and the
    // name "Run".
    files.scenes(array({map({{"id", 0}, {"name", "Title"}}), map({{"id", 3}, {"name", "Old"}}),
                        map({{"id", 3}, {"name", "Run"}})}));
    auto model = GameModel::get();
    // Building the model does not read the scene list; that takes the separate call to
    // loadScenes().
    EXPECT_TRUE(model->scenes.empty());
    model->loadScenes();
    ASSERT_EQ(model->scenes.size(), 2u);
    EXPECT_EQ(model->scenes.at(3)->name, "Run");
    EXPECT_EQ(Data::get()->sceneListJom, nullptr);
    EXPECT_EQ(GameModel::get(), model);
    auto matrix = GameModel::collisionMap;

    GameModel::resetStatics();
    // Data is reset along with the model because building the first model used up its parsed game
    // file.
    Data::resetStatics();
    EXPECT_EQ(GameModel::collisionMap, nullptr);
    auto fresh = GameModel::get();
    // model still owns the old object, so the new one cannot have been given the same address.
    EXPECT_NE(fresh, model);
    EXPECT_NE(GameModel::collisionMap, matrix);
}
