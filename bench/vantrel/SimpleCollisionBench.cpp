// 200 simple-mode actors pressing right into rectangle-masked walls (one wall per column of actors) and down
// onto a tile grid's floor every step, through their masks. Reports their update per step as a ratio to the
// update of 200 more actors of the same kind whose collide types are cleared (free moves, no mask tests),
// and the allocations of a warm colliding step.

#include "AllocationCounter.h"
#include "FixedIterations.h"
#include "HeadlessEngine.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/GameModel.h"
#include "com/vantrel/models/actor/Group.h"
#include "com/vantrel/models/collision/Grid.h"
#include "com/vantrel/models/collision/Hitbox.h"
#include "com/vantrel/models/collision/Masklist.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

using namespace com::vantrel;
using models::Actor;
using models::collision::Grid;
using models::collision::Hitbox;
using models::collision::Masklist;

namespace {

constexpr int columns = 20;
constexpr int rows = 10;
constexpr int spacing = 32;
constexpr int size = 8;
constexpr int moverGroup = 4;
constexpr int wallGroup = 5;
constexpr int terrainGroup = 1;

class WalkingScene {
public:
    WalkingScene() {
        Engine& e = *headless.engine;
        models::GameModel::collisionMap =
            std::make_shared<models::GameModel::CollisionMap>(8, std::vector<bool>(8, true));
        for (int id : {terrainGroup, moverGroup, wallGroup}) {
            if (!e.getGroup(id)) {
                e.groups[id] = std::make_shared<models::actor::Group>(id, "Bench");
            }
        }
        // The floor: a solid tile row under each row of actors.
        auto grid = std::make_shared<Grid>(columns * spacing, rows * spacing, 16, 16);
        for (int r = 0; r < rows; ++r) {
            grid->setRect(0, 2 * r + 1, columns * 2, 1);
        }
        add(make(100000000, terrainGroup, grid, columns * spacing, rows * spacing), 0, 0);
        for (int c = 0; c < columns; ++c) {
            auto wall = make(1000 + c, wallGroup, nullptr, 4, rows * spacing);
            rectangle(*wall, 4, rows * spacing, {});
            add(wall, spacing * c + size + 2, 0);
        }
        for (int i = 0; i < columns * rows; ++i) {
            colliding.push_back(mover(i, true));
            free.push_back(mover(columns * rows + i, false));
        }
        // Press the colliding actors against their walls and floors, and size whatever the pass reuses.
        for (int i = 0; i < 50; ++i) {
            pass(colliding);
        }
        for (const auto& actor : free) {
            start.push_back({actor->realX, actor->realY});
        }
    }
    ~WalkingScene() {
        for (const auto& actor : actors) {
            actor->destroy();
        }
    }

    static void pass(const std::vector<std::shared_ptr<Actor>>& walkers) {
        for (const auto& walker : walkers) {
            walker->xSpeed = 15;
            walker->ySpeed = 15;
            walker->innerUpdate(Engine::STEP_SIZE, false);
        }
    }
    void resetFree() {
        for (std::size_t i = 0; i < free.size(); ++i) {
            free[i]->resetReal(start[i].first, start[i].second);
        }
    }

    bench::OneSceneGame files;
    bench::HeadlessEngine headless;
    std::vector<std::shared_ptr<Actor>> colliding;
    std::vector<std::shared_ptr<Actor>> free;

private:
    std::shared_ptr<Actor> make(int id, int group, Actor::MaskPtr mask, double w, double h) {
        Actor::ShapeArg shape;
        if (mask) {
            shape = mask;
        }
        auto actor = Actor::create(headless.engine, id, group, 0.0, 0.0, -1, w, h, nullptr, nullptr, nullptr,
                                   nullptr, false, false, false, false, shape, true, true, 1);
        actor->cacheWidth = w;
        actor->cacheHeight = h;
        return actor;
    }
    // An actor left of its column's wall, with one rectangle over its box.
    std::shared_ptr<Actor> mover(int i, bool collides) {
        auto actor = make(i, moverGroup, nullptr, size, size);
        // The collide types the game's table would give the actors' group.
        rectangle(*actor, size, size,
                  collides ? std::vector<int>{wallGroup, terrainGroup} : std::vector<int>{});
        add(actor, spacing * (i % columns), spacing * ((i / columns) % rows));
        return actor;
    }
    // The mask an animation's one rectangle gives a simple-mode actor.
    static void rectangle(Actor& actor, int w, int h, std::vector<int> collideTypes) {
        auto list = std::make_shared<Masklist>(
            std::vector<Actor::MaskPtr>{std::make_shared<Hitbox>(w, h, 0, 0, true, -1000)}, &actor);
        list->collideTypes = std::move(collideTypes);
        actor.setShape(list);
        actor.HITBOX = list;
    }
    void add(const std::shared_ptr<Actor>& actor, double x, double y) {
        actor->resetReal(x + std::floor(actor->cacheWidth * 0.5), y + std::floor(actor->cacheHeight * 0.5));
        headless.engine->getGroup(actor->groupID)->addChild(actor);
        actors.push_back(actor);
    }

    std::vector<std::shared_ptr<Actor>> actors;
    std::vector<std::pair<double, double>> start;
};

// Apart, so that callgrind counts each pass by itself.
[[gnu::noinline]] void collidingPass(WalkingScene& scene) {
    WalkingScene::pass(scene.colliding);
}
[[gnu::noinline]] void freePass(WalkingScene& scene) {
    WalkingScene::pass(scene.free);
}

void BM_SimpleActorsWalkingIntoWalls(benchmark::State& state) {
    WalkingScene scene;
    std::chrono::duration<double, std::nano> colliding{0};
    std::chrono::duration<double, std::nano> free{0};
    std::size_t allocations = 0;
    double events = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        const std::size_t before = bench::allocationCount();
        collidingPass(scene);
        allocations += bench::allocationCount() - before;
        auto t1 = std::chrono::steady_clock::now();
        freePass(scene);
        auto t2 = std::chrono::steady_clock::now();
        scene.resetFree();
        events += scene.colliding.front()->collisionsCount;
        colliding += t1 - t0;
        free += t2 - t1;
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["colliding_ns_per_step"] = colliding.count() / steps;
    state.counters["free_ns_per_step"] = free.count() / steps;
    state.counters["colliding_to_free"] = colliding.count() / free.count();
    state.counters["allocs_per_step"] = static_cast<double>(allocations) / steps;
    state.counters["first_actor_events"] = events / steps;
}
BENCHMARK(BM_SimpleActorsWalkingIntoWalls)->Unit(benchmark::kMicrosecond)->Apply(bench::fixedIterations);

} // namespace
