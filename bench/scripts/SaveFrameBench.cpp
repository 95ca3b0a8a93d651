// The frame that saves beside one that does not: the wave start and every shop purchase save the slot
// "mySave" inside a frame, and the write (with its flushes to disk) is part of that frame. Both rows play
// the same run's frames; the second saves the game's attributes in each timed frame, as those frames do.

#include "GameBenchHost.h"
#include "com/vantrel/behavior/Script.h"

#include <benchmark/benchmark.h>
#include <chrono>

namespace {

using com::vantrel::behavior::Script;
using Clock = std::chrono::steady_clock;

void timeRunFrames(benchmark::State& state, bool save) {
    gamebench::GameBench game;
    game.runFor(3500);
    for (int t = 0; t < 6000 && !Script::asBoolean(game.sceneValue("title", "_title")); t += 10) {
        game.step();
    }
    Script::setGameAttribute("tutorial", true);
    game.setSceneValue("title", "_action", "play");
    Script::sayToScene("title", "_customEvent_action");
    for (int t = 0; t < 6000 && !Script::asBoolean(game.sceneValue("SceneEvents_0", "_game")); t += 10) {
        game.step();
    }
    gamebench::Timings frames;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (save) {
            Script::saveGame("mySave");
        }
        game.frame();
        frames.add(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    frames.report(state, "frame_", gamebench::FRAME_BUDGET_MS);
}

void BM_GameRunFrame(benchmark::State& state) {
    timeRunFrames(state, false);
}

void BM_GameRunFrameWithSave(benchmark::State& state) {
    timeRunFrames(state, true);
}

} // namespace

BENCHMARK(BM_GameRunFrame)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameRunFrameWithSave)->Iterations(300)->Unit(benchmark::kMillisecond);
