// The title's item choice with its seven offered ability cards and their count labels, on the whole game.
// Reported: the draw pass (the engine's draw and the render into the offscreen target) per frame against
// the 15.4 ms budget, beside the same screen with the title's behaviour, and so its count-label listener,
// disabled.

#include "GameBenchHost.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/BehaviorManager.h"
#include "com/vantrel/behavior/Script.h"
#include "runtime/Map.h"

#include <benchmark/benchmark.h>
#include <chrono>

namespace {

using com::vantrel::behavior::Script;
using Clock = std::chrono::steady_clock;

constexpr int FRAMES = 300;
// The abilities' slot.
constexpr int ABILITY_SLOT = 4;

class ItemChoice {
public:
    explicit ItemChoice(bool listener) {
        game.runFor(3500);
        for (int ms = 0; ms < 6000 && !Script::asBoolean(game.sceneValue("title", "_title")); ms += 10) {
            game.step();
        }
        runtime::Dynamic inventory = Script::getGameAttribute("inventory");
        if (inventory.isMap()) {
            for (const char* key : {"doubleshot", "tripleshot", "spreadshot", "piercingwave", "bubbleshield",
                                    "explosiveshot", "whirlpoolblast"}) {
                inventory.set(key, 2);
            }
        }
        Script::setGameAttribute("tutorial", true);
        game.setSceneValue("title", "_action", "play");
        Script::sayToScene("title", "_customEvent_action");
        game.runFor(900);
        game.setSceneValue("title", "_selectcurrent", ABILITY_SLOT);
        Script::sayToScene("title", "_customEvent_selectone");
        game.runFor(1500);
        cards = static_cast<int>(game.liveOfType("RewardCard").size());
        if (!listener) {
            game.engine->behaviors->disableBehavior("title");
        }
    }

    gamebench::GameBench game;
    int cards = 0;
};

void drawPasses(benchmark::State& state, bool listener) {
    ItemChoice choice(listener);
    gamebench::Timings times;
    const gamebench::AllocationsPer allocations;
    for (auto _ : state) {
        const auto start = Clock::now();
        choice.game.draw();
        times.add(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    allocations.report(state, "allocations_per_draw");
    times.report(state, "draw_", gamebench::FRAME_BUDGET_MS);
    state.counters["cards"] = choice.cards;
}

void BM_ItemChoiceDraw(benchmark::State& state) {
    drawPasses(state, true);
}
void BM_ItemChoiceDrawWithoutCountLabels(benchmark::State& state) {
    drawPasses(state, false);
}

BENCHMARK(BM_ItemChoiceDraw)->Unit(benchmark::kMillisecond)->Iterations(FRAMES);
BENCHMARK(BM_ItemChoiceDrawWithoutCountLabels)->Unit(benchmark::kMillisecond)->Iterations(FRAMES);

} // namespace
