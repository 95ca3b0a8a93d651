#pragma once

#include "com/vantrel/models/CollisionGroupDef.h"
#include "com/vantrel/models/GroupDef.h"
#include "runtime/Dynamic.h"

#include <map>
#include <memory>
#include <vector>

namespace com::vantrel::io::jom::game {
class JomGame;
}
namespace physics::collision::shapes {
class PhPolygonShape;
}

namespace com::vantrel::models {

class Atlas;
class Scene;
namespace scene {
class AutotileFormat;
}

// The game-wide tables of the game file: collision groups and which of them collide, collision shapes,
// atlases, autotile formats, the game attributes' starting values, and one scene model per scene.
// Built once, on the first request; the data registry's readers of the game file and the scene list are
// released once read.
class GameModel {
public:
    // Entry b of row a: group a collides with group b.
    using CollisionMap = std::vector<std::vector<bool>>;

    static std::shared_ptr<GameModel> get();
    // Forgets the model and the matrix; the next get builds them anew.
    static void resetStatics();
    // Whether the two groups collide; a pair outside the matrix does not. Inline: the mask lists ask it for
    // every member they test.
    static bool collides(int group1, int group2) {
        const CollisionMap* map = collisionMap.get();
        if (!map || group1 < 0 || group2 < 0 || static_cast<std::size_t>(group1) >= map->size()) {
            return false;
        }
        const std::vector<bool>& row = (*map)[static_cast<std::size_t>(group1)];
        return static_cast<std::size_t>(group2) < row.size() && row[static_cast<std::size_t>(group2)];
    }

    GameModel();

    // One scene model (ID and name only) per header of the scene list.
    void loadScenes();

    std::map<int, std::shared_ptr<physics::collision::shapes::PhPolygonShape>>
    readShapes(io::jom::game::JomGame* game) const;
    std::map<int, std::shared_ptr<Atlas>> readAtlases(io::jom::game::JomGame* game) const;
    std::map<int, std::shared_ptr<scene::AutotileFormat>>
    readAutotileFormats(io::jom::game::JomGame* game) const;
    std::vector<GroupDef> readGroups(io::jom::game::JomGame* game) const;
    std::vector<CollisionGroupDef> readCollisionGroups(io::jom::game::JomGame* game) const;
    static std::shared_ptr<runtime::Map> readGameAttributes(io::jom::game::JomGame* game);

    // The game's groups in file order, then the built-in ones; every entry is kept.
    std::vector<GroupDef> groups;
    // For each group of a pair, the groups it collides with, one entry per pair occurrence.
    std::map<int, std::vector<int>> groupsCollidesWith;
    std::vector<CollisionGroupDef> collisionGroups;
    // Name to starting value; shared with the engine's game attributes.
    runtime::Map gameAttributes;
    // Shape ID to a polygon in the file's units times 3.1.
    std::map<int, std::shared_ptr<physics::collision::shapes::PhPolygonShape>> shapes;
    std::map<int, std::shared_ptr<Atlas>> atlases;
    // Empty until loadScenes.
    std::map<int, std::shared_ptr<Scene>> scenes;
    std::map<int, std::shared_ptr<scene::AutotileFormat>> autotileFormats;

    static std::shared_ptr<GameModel> instance;
    // Null after resetStatics.
    static std::shared_ptr<CollisionMap> collisionMap;

private:
    void buildCollisionMap();
};

} // namespace com::vantrel::models
