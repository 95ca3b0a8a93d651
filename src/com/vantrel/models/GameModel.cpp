/*
 * Turns the game file's records into the tables the engine works with, and the scene list into
 * scene models. get builds the single model on first use; the constructor reads the tables, adds
 * the built-in groups and then derives the collision matrix, which the contact filter receives as
 * well. The matrix is static while the group tables belong to the model, so resetStatics clears
 * the model, the matrix and the filter's matrix together. loadScenes is a separate step that the
 * constructor does not take. Both drop their reader when done.
 */
#include "com/vantrel/models/GameModel.h"

#include "com/vantrel/Data.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/io/AttributeValues.h"
#include "com/vantrel/io/ShapeReader.h"
#include "com/vantrel/io/jom/game/JomAtlas.h"
#include "com/vantrel/io/jom/game/JomCollisionGroup.h"
#include "com/vantrel/io/jom/game/JomCollisionPair.h"
#include "com/vantrel/io/jom/game/JomCollisionShape.h"
#include "com/vantrel/io/jom/game/JomGame.h"
#include "com/vantrel/io/jom/game/autotile/JomAutotileFormat.h"
#include "com/vantrel/io/jom/game/autotile/JomCorners.h"
#include "com/vantrel/io/jom/scene/JomSceneHeader.h"
#include "com/vantrel/io/jom/snippet/JomMapElement.h"
#include "com/vantrel/models/Atlas.h"
#include "com/vantrel/models/Groups.h"
#include "com/vantrel/models/Scene.h"
#include "com/vantrel/models/scene/AutotileFormat.h"
#include "com/vantrel/models/scene/Corners.h"
#include "jom/io/JomIntList.h"
#include "jom/io/JomReader.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/dynamics/PhContactFilter.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

#include <algorithm>

namespace com::vantrel::models {

using io::jom::game::JomGame;

std::shared_ptr<GameModel> GameModel::instance;
std::shared_ptr<GameModel::CollisionMap> GameModel::collisionMap;

namespace {

// Beyond this the dense collision table would not fit in memory.
constexpr int maxGroupID = 4095;

std::vector<int> readInts(::jom::io::JomIntList& list) {
    std::vector<int> values;
    const int count = list.length();
    values.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        values.push_back(list.readInt());
    return values;
}

platform::geom::Point pointOf(const io::jom::shape::JomPoint& point) {
    return io::ShapeReader::readPoint(point);
}

} // namespace

std::shared_ptr<GameModel> GameModel::get() {
    // instance is set only after the constructor has returned. Nothing the constructor calls may
    // therefore ask get for the model, or a second build would begin; a constructor that throws
    // leaves instance null.
    if (!instance)
        instance = std::make_shared<GameModel>();
    return instance;
}

void GameModel::resetStatics() {
    instance = nullptr;
    collisionMap = nullptr;
    physics::dynamics::PhContactFilter::setCollisionMap({});
}

GameModel::GameModel() {
    auto data = Data::get();
    runtime::readingFile(Data::gameFile, [&] {
        // root stays in scope for all the reads below, because game is only a bare pointer taken
        // from it.
        runtime::Dynamic root = data->gameJom ? data->gameJom->getRoot() : runtime::Dynamic();
        // Without a game record every table is empty and only the built-in groups exist.
        JomGame* game = root.objectAs<JomGame>().get();

        shapes = readShapes(game);
        atlases = readAtlases(game);
        autotileFormats = readAutotileFormats(game);
        groups = readGroups(game);
        // REGIONS is -2 and so gets no row in the matrix, while the other four, 0 to 3, make it at
        // least four by four.
        groups.emplace_back(groups::REGIONS, "Regions");
        groups.emplace_back(groups::PLAYERS, "Players");
        groups.emplace_back(groups::TERRAIN, "Terrain");
        groups.emplace_back(groups::DOODADS, "Doodads");
        groups.emplace_back(groups::ACTORS, "Actors");

        collisionGroups = readCollisionGroups(game);
        // Needs both groups, for the size of the matrix, and collisionGroups, for its entries.
        buildCollisionMap();

        if (auto attributes = readGameAttributes(game))
            gameAttributes = *attributes;
    });
    // The game file is read once.
    data->gameJom = nullptr;
}

// Sizes the matrix by the largest group ID and fills it from the pairs: the built-in groups and a
// game group 7 give 8 rows of 8. groupsCollidesWith is filled in the same pass but takes every
// pair, also those the matrix has no cell for.
void GameModel::buildCollisionMap() {
    int largest = 0;
    for (const GroupDef& group : groups)
        largest = std::max(largest, group.ID);
    // Tested before the table is allocated: at the limit of 4095 it already has 4096 times 4096,
    // or 16,777,216, entries.
    if (largest > maxGroupID)
        throw runtime::TextError("GameModel: group ID " + std::to_string(largest) +
                                 " is too large for the collision table (at most " +
                                 std::to_string(maxGroupID) + ")");
    const auto size = static_cast<std::size_t>(largest) + 1;
    collisionMap = std::make_shared<CollisionMap>(size, std::vector<bool>(size, false));

    // Without physics every group also meets the regions.
    if (Engine::NO_PHYSICS) {
        for (const GroupDef& group : groups)
            collisionGroups.emplace_back(group.ID, groups::REGIONS);
    }

    auto& map = *collisionMap;
    for (const CollisionGroupDef& pair : collisionGroups) {
        const int a = pair.group1;
        const int b = pair.group2;
        // Map entries stay where they are, so both references hold.
        auto& withA = groupsCollidesWith[a];
        auto& withB = groupsCollidesWith[b];
        // With largest 3, the pair (0, 2) is entered and (0, 9) is traced. The pair (0, -2) is
        // traced with physics on but passed over silently without it, since the pairs added above
        // all name the negative REGIONS.
        if ((a >= 0 && b >= 0) || !Engine::NO_PHYSICS) {
            // A group above the largest ID, or a negative one with physics on, has no row.
            if (a >= 0 && b >= 0 && a <= largest && b <= largest) {
                // Both cells are set, so collides gives the same answer whichever group comes
                // first.
                map[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] = true;
                map[static_cast<std::size_t>(b)][static_cast<std::size_t>(a)] = true;
            } else {
                runtime::trace("Collision pair (" + std::to_string(a) + ", " + std::to_string(b) +
                               ") names a group outside the collision table; left out of it");
            }
        }
        // A pair of a group with itself lists the group twice.
        withA.push_back(b);
        withB.push_back(a);
    }
    physics::dynamics::PhContactFilter::setCollisionMap(map);
}

// Maps each shape ID to a polygon; when an ID occurs twice, the later record wins. A file point
// (10, 20) becomes the vertex (31, 62).
std::map<int, std::shared_ptr<physics::collision::shapes::PhPolygonShape>>
GameModel::readShapes(JomGame* game) const {
    std::map<int, std::shared_ptr<physics::collision::shapes::PhPolygonShape>> result;
    if (!game)
        return result;
    auto& list = game->getShapes();
    const int count = list.length();
    for (int i = 0; i < count; ++i) {
        auto& record = list.getNextObject();
        io::ShapeReader::Vertices vertices;
        // The file's shapes are in units of 1 / 3.1 physics units.
        const auto points = io::ShapeReader::readPoints(record.getPoints());
        for (const auto& point : points)
            vertices.emplace_back(point.x * 3.1, point.y * 3.1);
        io::ShapeReader::checkPolygon(points, vertices);
        io::ShapeReader::EnsureCorrectVertexDirection(vertices);
        auto polygon = std::make_shared<physics::collision::shapes::PhPolygonShape>();
        polygon->setAsArray(vertices, static_cast<int>(vertices.size()));
        result[record.getId()] = std::move(polygon);
    }
    return result;
}

std::map<int, std::shared_ptr<Atlas>> GameModel::readAtlases(JomGame* game) const {
    std::map<int, std::shared_ptr<Atlas>> result;
    if (!game)
        return result;
    auto& list = game->getAtlases();
    const int count = list.length();
    for (int i = 0; i < count; ++i) {
        auto& record = list.getNextObject();
        // An atlas marked for all scenes starts out active, the others inactive; a repeated ID
        // keeps the last record.
        result[record.getId()] = std::make_shared<Atlas>(
            record.getId(), record.getName(), record.getAllScenes(), readInts(record.getMembers()));
    }
    return result;
}

std::map<int, std::shared_ptr<scene::AutotileFormat>> GameModel::readAutotileFormats(JomGame* game) const {
    std::map<int, std::shared_ptr<scene::AutotileFormat>> result;
    if (!game)
        return result;
    auto& list = game->getAutotileFormats();
    const int count = list.length();
    for (int i = 0; i < count; ++i) {
        auto& record = list.getNextObject();
        std::vector<std::shared_ptr<scene::Corners>> corners;
        auto& cornerList = record.getCorners();
        const int cornerCount = cornerList.length();
        for (int c = 0; c < cornerCount; ++c) {
            auto& set = cornerList.getNextObject();
            corners.push_back(std::make_shared<scene::Corners>(
                pointOf(set.getTopLeft()), pointOf(set.getTopRight()), pointOf(set.getBottomLeft()),
                pointOf(set.getBottomRight())));
        }
        // A flag naming no corner set gets an empty entry.
        std::vector<std::shared_ptr<scene::Corners>> byFlag;
        // With three corner sets, the flags 0, 2 and 5 give the first set, the third and a null
        // entry. The null keeps the later flags at their positions, and flags with the same index
        // share one Corners object.
        for (int index : readInts(record.getFlags()))
            byFlag.push_back(index >= 0 && index < cornerCount ? corners[static_cast<std::size_t>(index)]
                                                               : nullptr);
        result[record.getId()] = std::make_shared<scene::AutotileFormat>(
            record.getName(), record.getId(), record.getAcross(), record.getDown(), byFlag);
    }
    return result;
}

std::vector<GroupDef> GameModel::readGroups(JomGame* game) const {
    std::vector<GroupDef> result;
    if (!game)
        return result;
    auto& list = game->getGroups();
    const int count = list.length();
    for (int i = 0; i < count; ++i) {
        auto& record = list.getNextObject();
        result.emplace_back(record.getId(), record.getName());
    }
    return result;
}

std::vector<CollisionGroupDef> GameModel::readCollisionGroups(JomGame* game) const {
    std::vector<CollisionGroupDef> result;
    if (!game)
        return result;
    auto& list = game->getCgroups();
    const int count = list.length();
    for (int i = 0; i < count; ++i) {
        auto& record = list.getNextObject();
        result.emplace_back(record.getGroup1(), record.getGroup2());
    }
    return result;
}

std::shared_ptr<runtime::Map> GameModel::readGameAttributes(JomGame* game) {
    // Null without a game record; the constructor then leaves gameAttributes empty.
    return game ? io::AttributeValues::readMap(&game->getGameAttributes()) : nullptr;
}

// Rebuilds the table from the scene list's headers. The reader is dropped at the end, so a second
// call without a new one in the data registry leaves scenes empty.
void GameModel::loadScenes() {
    scenes.clear();
    auto data = Data::get();
    runtime::readingFile(Data::sceneListFile, [&] {
        runtime::Dynamic root = data->sceneListJom ? data->sceneListJom->getRoot() : runtime::Dynamic();
        auto* list = dynamic_cast<::jom::io::JomList*>(root.ifObject());
        // The element type is tested once for the whole list, which is what lets the loop use
        // static_cast; a missing list or one of another type gives no scenes.
        if (list && dynamic_cast<io::jom::scene::JomSceneHeader*>(&list->element())) {
            const int count = list->length();
            for (int i = 0; i < count; ++i) {
                auto& header = static_cast<io::jom::scene::JomSceneHeader&>(list->getNextObject());
                scenes[header.getId()] = std::make_shared<Scene>(header.getId(), header.getName());
            }
        }
    });
    data->sceneListJom = nullptr;
}

} // namespace com::vantrel::models
