// A wave's enemies stepped on the game's built content: 40 squids, 2 Octopods, 2 Mantarays, a StarShooter,
// a Jelly, 3 Clammers and a Puffer with their shots, the player moving below them. The reference is the
// same scene after the same warm-up with every behaviour disabled, its actors kept in view; the step with
// them should cost at most twice as much. Only the engine's step is timed.

#include "GameBenchHost.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/models/Actor.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

using com::vantrel::Engine;
using gamebench::ActorPtr;

// 100 s of the wave before the timings: its first flashes, its busiest bursts of contacts and events and
// its peaks of tasks have come and gone, and the pools stand as a long run leaves them.
constexpr int WARM_STEPS = 10000;
// 20 s more for the reference, whose actors kept in view crowd as the game never lets them.
constexpr int REFERENCE_WARM_STEPS = 2000;

constexpr std::initializer_list<const char*> ENEMY_TYPES = {
    "WiggleSquid", "Octopod", "Mantaray", "StarShooter", "Jelly", "Clammer", "Puffer"};

class Wave {
public:
    // The scene's own behaviours and the player's are left out: only the enemies and their shots run.
    explicit Wave(bool enemyBehaviours) : game(leftOut()) {
        player = game.create("Dolphin", 32, 120);
        for (int i = 0; i < 40; ++i) {
            add("WiggleSquid", 4 + (i % 10) * 7, 10 + (i / 10) * 10);
        }
        add("Octopod", 10, 60);
        add("Octopod", 50, 60);
        add("Mantaray", 10, 80);
        add("Mantaray", 50, 80);
        add("StarShooter", 30, 4);
        add("Jelly", 30, 95);
        add("Clammer", 5, 50);
        add("Clammer", 35, 50);
        add("Clammer", 65, 50);
        add("Puffer", 28, 70);
        // Warms the pools: shots made and given back, squids summoned.
        for (int i = 0; i < WARM_STEPS; ++i) {
            step(i);
        }
        // The bursts and the summons take from pools as a long run leaves them.
        game.growPool("Particle", 150);
        game.growPool("WiggleSquid", 20);
        // The heals' shields (one for each enemy at most), the shots, their pops and the deaths' sparkles, as
        // a long run leaves their pools.
        game.growPool("EnemyShield", 48);
        // A Mantaray's lances: both may be lancing at once, each lance lasting past its next.
        game.growPool("MantaLance", 4);
        for (const char* spare : {"StarShot", "OctoShot", "ClamShot", "PopEffect", "Sparkle"}) {
            game.growPool(spare, 12);
        }
        // Each particle of a burst runs two tasks: room for the pool's particles at once.
        game.growTasks(400);
        game.growSpareLists();
        // Hits and heals close together join their flashes on an enemy, as a long run has joined them.
        game.prepareFlashes(ENEMY_TYPES, gamebench::enemyFlashes());
        // The reference starts from the same actors, moved by the engine alone.
        if (!enemyBehaviours) {
            game.disableBehaviours();
            // Its shots stay in view rather than leave it in the first second.
            game.keepLeavers();
            m_enemyBehaviours = false;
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
        // The player sweeps across the bottom, 1 s each way.
        player->setXVelocity((i / 100) % 2 == 0 ? 4 : -4);
        if (!m_enemyBehaviours) {
            game.keepInView();
        }
    }

private:
    static std::vector<std::string_view> leftOut() {
        std::vector<std::string_view> names = gamebench::sceneClasses();
        names.insert(names.end(), {"scripts.Design_2_2_VerticleShooterMovement", "scripts.ActorEvents_0",
                                   "scripts.Design_8_8_CannotExitScreen"});
        return names;
    }
    void add(const char* type, double x, double y) {
        const ActorPtr enemy = game.create(type, x, y);
        enemies.push_back(enemy);
        // The display modes keep the kinds that otherwise wait for a player busy as well.
        enemy->shout("_customEvent_title");
    }

public:
    gamebench::GameBench game;

private:
    ActorPtr player;
    std::vector<ActorPtr> enemies;
    bool m_enemyBehaviours = true;
};

void stepWave(benchmark::State& state, bool enemyBehaviours) {
    Wave wave(enemyBehaviours);
    int i = WARM_STEPS;
    const gamebench::AllocationsPer allocations;
    gamebench::InViewMean inView;
    for (auto _ : state) {
        inView.sample(wave.game);
        wave.prepare(i++);
        state.SetIterationTime(wave.game.timedStep());
    }
    allocations.report(state);
    inView.report(state);
    state.counters["live_actors"] = wave.game.liveActors();
    state.counters["actors_in_view"] = wave.game.actorsInView();
}

void BM_EnemyWaveStep(benchmark::State& state) {
    stepWave(state, true);
}
void BM_EnemyWaveStepWithoutEnemyBehaviours(benchmark::State& state) {
    stepWave(state, false);
}

BENCHMARK(BM_EnemyWaveStep)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_EnemyWaveStepWithoutEnemyBehaviours)->Unit(benchmark::kMicrosecond)->UseManualTime();

} // namespace
