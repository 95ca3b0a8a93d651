#pragma once

#include "ActorTestSupport.h"
#include "com/vantrel/models/GameModel.h"
#include "com/vantrel/models/actor/Group.h"
#include "com/vantrel/models/collision/Grid.h"
#include "com/vantrel/models/collision/Hitbox.h"
#include "com/vantrel/models/collision/Masklist.h"

#include <memory>
#include <vector>

namespace test {

// A started engine in which the movers' group 4 collides with the walls' group 5 and the terrain group 1,
// and helpers that make simple-mode actors with rectangle masks.
class SimpleCollisionTest : public ActorTest {
protected:
    using Hitbox = com::vantrel::models::collision::Hitbox;
    using Grid = com::vantrel::models::collision::Grid;
    using GameModel = com::vantrel::models::GameModel;
    static constexpr int movers = 4;
    static constexpr int walls = 5;
    static constexpr int terrainGroup = 1;

    void SetUp() override {
        ActorTest::SetUp();
        auto model = GameModel::get();
        model->groupsCollidesWith = {
            {movers, {walls, terrainGroup, -2}}, {walls, {movers}}, {terrainGroup, {movers}}};
        GameModel::collisionMap = std::make_shared<GameModel::CollisionMap>(10, std::vector<bool>(10, true));
        for (int id : {terrainGroup, movers, walls, -2}) {
            if (!engine->getGroup(id)) {
                engine->groups[id] = std::make_shared<com::vantrel::models::actor::Group>(id, "G");
            }
        }
    }

    static std::shared_ptr<Hitbox> rect(int w, int h, int x = 0, int y = 0, bool solid = true,
                                        int group = -1000) {
        return std::make_shared<Hitbox>(w, h, x, y, solid, group);
    }

    // A simple-mode actor with its top-left corner at (x, y), its origin at its centre and one animation
    // whose rectangles are its masks (one over the whole actor by default), registered in its group.
    std::shared_ptr<Actor> simple(double x, double y, int w, int h, int group = movers,
                                  std::vector<std::shared_ptr<Hitbox>> boxes = {}, int physicsMode = 1) {
        if (boxes.empty()) {
            boxes.push_back(rect(w, h));
        }
        com::vantrel::models::actor::Animation::SimpleShapes shapes;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            shapes.set(static_cast<int>(i), boxes[i]);
        }
        auto s = sprite(0);
        auto anim = std::make_shared<com::vantrel::models::actor::Animation>(
            0, "a", nullptr, std::move(shapes), com::vantrel::models::actor::Animation::PhysicsShapes{}, true,
            false, w, h, w / 2.0, h / 2.0, std::vector<int>{100}, 1, 1, 1);
        anim->parent = s.get();
        anim->frames.clear();
        anim->frames.push_back(std::make_shared<platform::display::BitmapData>(
            static_cast<int>(w * Engine::SCALE), static_cast<int>(h * Engine::SCALE)));
        s->animations.set(0, anim);
        auto actor = Actor::create(engine, nextID++, group, x, y, -1, w, h, s, nullptr, nullptr, nullptr,
                                   false, false, false, false, Actor::ShapeArg{}, true, true, physicsMode);
        join(actor);
        return actor;
    }
    // The terrain actor of a tile grid at the origin.
    std::shared_ptr<Actor> terrain(const std::shared_ptr<Grid>& grid) {
        auto actor = Actor::create(engine, 100000000, terrainGroup, 0.0, 0.0, -1, grid->width(),
                                   grid->height(), nullptr, nullptr, nullptr, nullptr, false, false, false,
                                   false, Actor::ShapeArg{Actor::MaskPtr(grid)}, true, true, 1);
        join(actor);
        return actor;
    }
    // Terrain of 16-px cells at (1, 0), (0, 1) and (1, 1): an actor at the origin meets it beside and below.
    std::shared_ptr<Actor> cornerTerrain() {
        auto grid = std::make_shared<Grid>(64, 64, 16, 16);
        grid->setTile(1, 0);
        grid->setTile(1, 1);
        grid->setTile(0, 1);
        return terrain(grid);
    }
    void join(const std::shared_ptr<Actor>& actor) {
        made.push_back(actor);
        engine->getGroup(actor->groupID)->addChild(actor);
    }
};

} // namespace test
