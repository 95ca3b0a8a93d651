// The whole game headless on its built content, every behaviour running: the title screen, a late wave at
// its busiest, the game-over effects and the shop. Each frame is one 1/65 s frame of the application (its
// steps, the engine's draw and the render into the offscreen target), reported as median, 99th percentile
// and worst against the 15.4 ms budget. The busiest wave's steps are also timed alone, beside the same
// scene with every behaviour disabled, and the steps of wave 1,000 filled afresh beside the same wave
// resumed from the costliest record a save may hold.

#include "GameBenchHost.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Renderer.h"
#include "scripts/GameRules.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <string>

namespace {

using com::vantrel::behavior::Script;
using gamebench::ActorPtr;
using gamebench::GameBench;
using Clock = std::chrono::steady_clock;

constexpr int FRAMES = 300;
// The busiest wave's first 2 s: later the player has cleared most of it (from about 350 actors in view to
// 70), while the reference without behaviours keeps all of them.
constexpr int BUSIEST_STEPS = 200;

class WholeGame {
public:
    WholeGame() { toTitle(); }

    // The game from its start to the built title.
    void toTitle() {
        game.runFor(3500);
        waitFor([&] { return Script::asBoolean(game.sceneValue("title", "_title")); }, 6000);
    }

    // "play" on the title, the tutorial done, into the first wave.
    void startRun() {
        Script::setGameAttribute("tutorial", true);
        game.setSceneValue("title", "_action", "play");
        Script::sayToScene("title", "_customEvent_action");
        waitFor([&] { return Script::asBoolean(game.sceneValue("SceneEvents_0", "_game")); }, 6000);
        const auto dolphins = game.liveOfType("Dolphin");
        player = dolphins.empty() ? nullptr : dolphins.front();
    }

    void keepFiring(int frame) { gamebench::keepFiring(player, frame); }

    // A late wave at its busiest, its pools warmed by one pass of the same wave, the particles' grown past
    // the wave's bursts.
    void toBusiestWave() {
        startRun();
        gamebench::toBusiestWave(*game.engine, player, [&] { game.frame(); });
        game.growPool("Particle", SPARE_PARTICLES);
        // The loot of the kills and the Puffer's spikes, as a long run leaves their pools.
        game.growPool("Ring", 12);
        game.growPool("PowerUp", 4);
        game.growPool("PufferSpike", 16);
        // A player at wave 60 has long stopped the first 8 Octopods: that achievement does not come for the
        // first time in the timed steps.
        game.unlockAchievements({"octo1"});
        // Each particle of a burst runs two tasks: room for the pool's particles at once.
        game.growTasks(2 * SPARE_PARTICLES + 100);
        game.growSpareLists();
        // Flashes joined as a long run has joined them: rings picked up close together on the player, hits
        // and heals close together on an enemy.
        game.prepareFlashes({"Dolphin"},
                            gamebench::joinedFlashes(scripts::GameRules::brightnessFilter(75), 4));
        game.prepareFlashes({"WiggleSquid", "Octopod", "Mantaray", "StarShooter", "Puffer"},
                            gamebench::enemyFlashes());
    }

    static constexpr int SPARE_PARTICLES = 150;

    // The pools as a player's second game over finds them: the first one's 200 sparkles, pop flashes and
    // particles each came back to theirs. Both game-over rows start from them.
    void warmForGameOver() {
        game.growPool("Sparkle", 80);
        game.growPool("PopEffect", 80);
        game.growPool("Particle", SPARE_PARTICLES + 80);
    }

    void disableBehaviours() {
        game.disableBehaviours();
        player = nullptr;
    }

    void waitFor(const std::function<bool()>& done, int ms) {
        for (int t = 0; t < ms && !done(); t += 10) {
            game.step();
        }
    }

    GameBench game;
    ActorPtr player;
};

// Times each frame of the loop; `before` runs untimed before each.
void timeFrames(benchmark::State& state, WholeGame& whole, const std::function<void(int)>& before = {}) {
    gamebench::Timings frames;
    gamebench::Timings renders;
    const gamebench::AllocationsPer allocations;
    const std::uint64_t uploadsBefore = platform::display::BitmapData::uploadCount();
    double drawCalls = 0;
    auto* renderer = platform::display::Renderer::current();
    if (renderer) {
        renderer->setPixelCounting(true);
    }
    const std::uint64_t pixelsBefore = renderer ? renderer->pixelsDrawn() : 0;
    int i = 0;
    for (auto _ : state) {
        if (before) {
            before(i);
        }
        const auto start = Clock::now();
        whole.game.frame();
        frames.add(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        renders.add(whole.game.lastRenderMs());
        if (renderer) {
            drawCalls += renderer->drawCallsLastFrame();
        }
        ++i;
    }
    allocations.report(state, "allocations_per_frame");
    // What the driver is given: draws (batch breaks), the pixels their triangles cover (into the stage
    // and into bitmaps) and texture uploads per frame.
    const double count = std::max(i, 1);
    state.counters["draw_calls_per_frame"] = drawCalls / count;
    if (renderer) {
        state.counters["pixels_per_frame"] = double(renderer->pixelsDrawn() - pixelsBefore) / count;
    }
    state.counters["uploads_per_frame"] =
        double(platform::display::BitmapData::uploadCount() - uploadsBefore) / count;
    frames.report(state, "frame_", gamebench::FRAME_BUDGET_MS);
    renders.report(state, "render_", gamebench::FRAME_BUDGET_MS);
    state.counters["live_actors"] = whole.game.liveActors();
}

void timeSteps(benchmark::State& state, WholeGame& whole, bool keepFiring) {
    gamebench::Timings steps;
    const gamebench::AllocationsPer allocations;
    int i = 0;
    for (auto _ : state) {
        // The reference has no one firing: its actors are kept in view instead.
        if (keepFiring) {
            whole.keepFiring(i);
        } else {
            whole.game.keepInView();
        }
        // Timed as the host times a step, so that callgrind can count these steps apart from the warm-up.
        steps.add(whole.game.timedStep() * 1000.0);
        ++i;
    }
    allocations.report(state);
    steps.report(state, "step_", com::vantrel::Engine::STEP_SIZE);
    state.counters["live_actors"] = whole.game.liveActors();
    state.counters["actors_in_view"] = whole.game.actorsInView();
}

void BM_GameTitleFrame(benchmark::State& state) {
    WholeGame whole;
    timeFrames(state, whole);
}

void BM_GameBusiestWaveFrame(benchmark::State& state) {
    WholeGame whole;
    whole.toBusiestWave();
    timeFrames(state, whole, [&](int i) { whole.keepFiring(i); });
}

void BM_GameBusiestWaveStep(benchmark::State& state) {
    WholeGame whole;
    whole.toBusiestWave();
    timeSteps(state, whole, true);
}

void BM_GameBusiestWaveStepWithoutBehaviours(benchmark::State& state) {
    WholeGame whole;
    whole.toBusiestWave();
    whole.disableBehaviours();
    timeSteps(state, whole, false);
}

// Wave 1,000 from the step its enemies appear: filled afresh, or resumed from the costliest record the save's
// check lets through, as the search over the check's corners found it in play (gamebench::costliestRecord).
// The player fires for 1.5 s; then every counted enemy left is taken at once, so that both waves end in the
// same step and their Puffers puff together, and 1.5 s of the end follow. The pools are those of a process
// that resumed the run: nothing warmed.
constexpr int LATE_WAVE = 1000;
constexpr int LATE_WAVE_STEPS = 300;
constexpr int LATE_WAVE_END = 150;

void timeLateWave(benchmark::State& state, const std::string& record, bool checked = true) {
    if (checked && record != "no" && !scripts::GameRules::recordableWave(record, LATE_WAVE)) {
        state.SkipWithError("the save's check refuses the record");
        return;
    }
    gamebench::reportRecord(state, record, LATE_WAVE);
    WholeGame whole;
    whole.startRun();
    // The run's first wave, before its budget and its record are read.
    whole.game.setSceneValue("SceneEvents_0", "_currentwave", LATE_WAVE);
    Script::getGameAttribute("gamestate").set("enemies", record);
    gamebench::hyper(whole.player);
    const auto counted = [&whole] {
        return Script::asNumber(whole.game.sceneValue("SceneEvents_0", "_enemies"));
    };
    whole.waitFor([&] { return counted() > 0; }, 6000);
    state.counters["counted_at_start"] = counted();
    state.counters["puffers_at_start"] = whole.game.liveCountOfType("Puffer");
    gamebench::Timings steps;
    const gamebench::AllocationsPer allocations;
    int most = 0;
    int i = 0;
    for (auto _ : state) {
        whole.keepFiring(i);
        if (i == LATE_WAVE_END) {
            for (const char* type :
                 {"WiggleSquid", "Clammer", "Jelly", "StarShooter", "Mantaray", "Octopod"}) {
                for (const ActorPtr& actor : whole.game.liveOfType(type)) {
                    Script::recycleActor(actor);
                }
            }
        }
        steps.add(whole.game.timedStep() * 1000.0);
        most = std::max(most, whole.game.liveActors());
        ++i;
    }
    allocations.report(state);
    steps.report(state, "step_", com::vantrel::Engine::STEP_SIZE);
    state.counters["most_live_actors"] = most;
    state.counters["wave_after"] = Script::asNumber(whole.game.sceneValue("SceneEvents_0", "_currentwave"));
}

void BM_GameWave1000Step(benchmark::State& state) {
    timeLateWave(state, "no");
}

void BM_GameWave1000CostliestRecordStep(benchmark::State& state) {
    timeLateWave(state, gamebench::costliestRecord(LATE_WAVE));
}

// What one more formation of a kind off the grid costs in these steps: the mix of wave 1,000's fill with
// some more of one kind (range 0 the kind, -1 none; range 1 how many).
void BM_GameWave1000KindStep(benchmark::State& state) {
    if (state.range(0) >= 0) {
        state.SetLabel(std::string(gamebench::OFF_GRID[state.range(0)]));
    }
    timeLateWave(state, gamebench::lateWaveMixWith(state.range(0), static_cast<int>(state.range(1))), false);
}

// What a formation of a kind costs in these steps in a crowd of its own: six squid rows and as many of one
// kind as its bound allows at most (range 0 the kind, -1 none; range 1 how many).
void BM_GameWave1000CrowdStep(benchmark::State& state) {
    if (state.range(0) >= 0) {
        state.SetLabel(std::string(gamebench::OFF_GRID[state.range(0)]));
    }
    timeLateWave(state, gamebench::rowsWith(state.range(0), static_cast<int>(state.range(1))), false);
}

// 2.5 s of the game-over effects from the busiest wave, and the same scene's 2.5 s without the game over,
// both from the pools of a second game over.
void BM_GameOverFrame(benchmark::State& state) {
    WholeGame whole;
    whole.toBusiestWave();
    whole.warmForGameOver();
    whole.game.setSceneValue("SceneEvents_0", "_gamescore", 1300);
    Script::shoutToScene("_customEvent_gameover");
    timeFrames(state, whole);
}

void BM_GameOverFrameWithoutGameOver(benchmark::State& state) {
    WholeGame whole;
    whole.toBusiestWave();
    whole.warmForGameOver();
    timeFrames(state, whole, [&](int i) { whole.keepFiring(i); });
}

// The shop from a run: the Shopkeeper swims in and shows the offers.
void BM_GameShopFrame(benchmark::State& state) {
    WholeGame whole;
    whole.startRun();
    Script::shoutToScene("_customEvent_vendor");
    for (int i = 0; i < 260; ++i) {
        whole.game.frame();
    }
    timeFrames(state, whole);
}

// The title's creatures page: its live creatures in title mode.
void BM_GameCreaturesFrame(benchmark::State& state) {
    WholeGame whole;
    Script::sayToScene("title", "_customEvent_creatures");
    for (int i = 0; i < 60; ++i) {
        whole.game.frame();
    }
    timeFrames(state, whole);
}

constexpr int GAME_OVER_FRAMES = 163;

BENCHMARK(BM_GameTitleFrame)->Unit(benchmark::kMillisecond)->Iterations(FRAMES);
BENCHMARK(BM_GameBusiestWaveFrame)->Unit(benchmark::kMillisecond)->Iterations(FRAMES);
BENCHMARK(BM_GameBusiestWaveStep)->Unit(benchmark::kMicrosecond)->Iterations(BUSIEST_STEPS);
BENCHMARK(BM_GameBusiestWaveStepWithoutBehaviours)->Unit(benchmark::kMicrosecond)->Iterations(BUSIEST_STEPS);
BENCHMARK(BM_GameWave1000Step)->Unit(benchmark::kMicrosecond)->Iterations(LATE_WAVE_STEPS);
BENCHMARK(BM_GameWave1000CostliestRecordStep)->Unit(benchmark::kMicrosecond)->Iterations(LATE_WAVE_STEPS);
BENCHMARK(BM_GameWave1000KindStep)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(LATE_WAVE_STEPS)
    ->Args({-1, 0})
    ->ArgsProduct({{0, 1, 2, 3}, {30}});
BENCHMARK(BM_GameWave1000CrowdStep)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(LATE_WAVE_STEPS)
    ->Args({-1, 0})
    ->ArgsProduct({{0, 1, 2, 3}, {181}});
BENCHMARK(BM_GameOverFrame)->Unit(benchmark::kMillisecond)->Iterations(GAME_OVER_FRAMES);
BENCHMARK(BM_GameOverFrameWithoutGameOver)->Unit(benchmark::kMillisecond)->Iterations(GAME_OVER_FRAMES);
BENCHMARK(BM_GameShopFrame)->Unit(benchmark::kMillisecond)->Iterations(FRAMES);
BENCHMARK(BM_GameCreaturesFrame)->Unit(benchmark::kMillisecond)->Iterations(FRAMES);

} // namespace
