// The player's side stepped on the built content: the dolphin in hyper mode firing spread volleys every
// 200 ms, with its shots, 30 rings and 20 stand-in enemies (their own behaviours left out). Of the scene's
// behaviours only the run's stays, out of a run, so no timer counts and hyper mode lasts. The reference is
// the same scene after the same warm-up with every behaviour off, its actors kept in view; the step with them
// should cost at most twice as much. Only the engine's step is timed, not the benchmark's own set-up between
// steps.

#include "GameBenchHost.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "scripts/GameRules.h"

#include <benchmark/benchmark.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

using com::vantrel::behavior::Script;
using gamebench::ActorPtr;
using scripts::GameRules;

constexpr int RINGS = 30;
constexpr int ENEMIES = 20;
const std::string RING = "Ring";
// Each particle of a burst runs two tasks: room for the pool's particles at once.
constexpr int TASK_ROOM = 400;
// 100 s before the timings: the first flashes and the busiest bursts have come and gone, and the pools stand
// as a long run leaves them.
constexpr int WARM_STEPS = 10000;
// 20 s more for the reference, whose actors kept in view crowd as the game never lets them.
constexpr int REFERENCE_WARM_STEPS = 2000;

class PlayerScene {
public:
    explicit PlayerScene(bool behaviours) : game(leftOut()), m_behaviours(true) {
        player = game.create("Dolphin", 32, 110);
        game.setValue(player, "Movement", "_Control", true);
        game.setValue(player, "Movement", "_power", 3);
        game.setValue(player, "Movement", "_powertext", "hyper");
        player->shout("_customEvent_powerup");
        Script::simulateKeyPress("fire");
        for (int i = 0; i < ENEMIES; ++i) {
            game.create("WiggleSquid", 4 + (i % 10) * 7, 6 + (i / 10) * 9);
        }
        // Warms the pools: volleys fired, shots and particles given back.
        for (int i = 0; i < WARM_STEPS; ++i) {
            step(i);
        }
        // The volleys' bursts take from a pool as a long run leaves it: 150 spares still ran dry in some runs
        // of 20,000 steps.
        game.growPool("Particle", 300);
        // The scene's rising bubbles outlive the warm-up.
        game.growPool("BackgroundBubble", 8);
        // The rings counted over a long run have unlocked their achievements: none comes for the first time
        // in the timed steps, however many they are.
        game.unlockAchievements({"rings1", "rings2", "rings3", "rings4", "ringstotal1", "ringstotal2",
                                 "ringstotal3", "ringstotal4"});
        game.growTasks(TASK_ROOM);
        game.growSpareLists();
        // Rings picked up close together join their flashes on the player, as a long run has joined them.
        game.prepareFlashes({"Dolphin"}, gamebench::joinedFlashes(GameRules::brightnessFilter(75), 4));
        if (!behaviours) {
            game.disableBehaviours();
            // Its shots and rings stay in view rather than leave it in the first second.
            game.keepLeavers();
            m_behaviours = false;
            // The engine's pools grown to what this scene of its own needs, as its long run would leave them.
            for (int i = 0; i < REFERENCE_WARM_STEPS; ++i) {
                step(WARM_STEPS + i);
            }
        }
    }

    void step(int i) {
        prepare(i);
        game.step();
    }

    // What the benchmark does between steps, outside the timed step.
    void prepare(int i) {
        if (!m_behaviours) {
            game.keepInView();
            return;
        }
        // The rings drift down past the player and are made again at the top.
        if (i % 10 == 0 && game.liveCountOfType(RING) < RINGS) {
            // Recycled, as the game makes them: a warm pool has a spare one.
            Script::createRecycledActorOnLayer(Script::getActorTypeByName(RING), 4 + (i / 10) % 70, 20,
                                               game.engine->getLayerById(0));
        }
        if (i % 20 == 0) {
            game.setValue(player, "Movement", "_energy", 30);
            Script::simulateKeyRelease("ammo1");
            Script::simulateKeyPress("ammo1");
        }
    }

    static std::vector<std::string_view> leftOut() {
        // The run scene stays for the rings and hearts the player counts into it; the squids stand still as
        // targets.
        std::vector<std::string_view> names;
        for (std::string_view name : gamebench::sceneClasses()) {
            if (name != "scripts.SceneEvents_0") {
                names.push_back(name);
            }
        }
        names.insert(names.end(), {"scripts.Design_5_5_Enemy", "scripts.ActorEvents_2"});
        return names;
    }

    gamebench::GameBench game;
    ActorPtr player;

private:
    bool m_behaviours;
};

void stepPlayer(benchmark::State& state, bool behaviours) {
    PlayerScene scene(behaviours);
    int i = WARM_STEPS;
    const gamebench::AllocationsPer allocations;
    gamebench::InViewMean inView;
    for (auto _ : state) {
        inView.sample(scene.game);
        scene.prepare(i++);
        state.SetIterationTime(scene.game.timedStep());
    }
    allocations.report(state);
    inView.report(state);
    state.counters["live_actors"] = scene.game.liveActors();
    state.counters["actors_in_view"] = scene.game.actorsInView();
}

void BM_PlayerStep(benchmark::State& state) {
    stepPlayer(state, true);
}
void BM_PlayerStepWithoutBehaviours(benchmark::State& state) {
    stepPlayer(state, false);
}

BENCHMARK(BM_PlayerStep)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_PlayerStepWithoutBehaviours)->Unit(benchmark::kMicrosecond)->UseManualTime();

} // namespace
