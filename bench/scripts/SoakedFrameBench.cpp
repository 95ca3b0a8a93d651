// The busiest-wave frame of the whole game, fresh and again after a long soak in the same process and on
// the same engine: the game as the executable starts it, played by the scripted player in a loop (play,
// die, the title, play again, with pause menu and shop visits). State that builds up over many runs would
// show as a slower soaked frame. SOAK_FRAMES sets the soak's length (100,000 frames by default).

#include "GameBenchHost.h"

#include "ApplicationMain.h"
#include "Universal.h"
#include "com/vantrel/behavior/Script.h"
#include "game/GameSteps.h"
#include "game/PlayDriver.h"
#include "game/ScriptedPlayer.h"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
using com::vantrel::behavior::Script;

constexpr int FRAMES = 300;

int soakFrames() {
    const char* given = std::getenv("SOAK_FRAMES");
    return given ? std::max(1, std::atoi(given)) : 100000;
}

void require(const ::testing::AssertionResult& result, const std::string& what) {
    if (!result) {
        throw std::runtime_error(what + ": " + result.message());
    }
}

class SoakedGame {
public:
    SoakedGame() {
        if (!driver.start()) {
            throw std::runtime_error(driver.failure);
        }
        // The tutorial wave would come first otherwise.
        driver.setGame("tutorial", true);
    }

    // From the title into a run, its busiest wave warmed, then FRAMES of it timed; the run is left at its
    // game over, back on the title.
    gamebench::Timings busiestWaveFrames(int& liveActors) {
        require(play::runScript(driver, {play::titleUp(), play::openChestsWhileDue(), play::startRun()}),
                "the run");
        const auto dolphins = driver.live("Dolphin");
        const play::ActorPtr dolphin = dolphins.empty() ? nullptr : dolphins.front();
        com::vantrel::Engine& engine = *ApplicationMain::universal->engine();
        // The shop's roll at a wave start would stop the wave; the whole-game benchmark's fresh run never
        // rolls it.
        driver.setScene("SceneEvents_0", "_sincevendor", 0);
        gamebench::toBusiestWave(engine, dolphin, [&] { driver.frames(1); });
        gamebench::Timings frames(FRAMES);
        for (int i = 0; i < FRAMES; ++i) {
            gamebench::keepFiring(dolphin, i);
            const auto start = Clock::now();
            driver.frames(1);
            // The software driver may still be drawing: the frame is done once it has.
            glFinish();
            frames.add(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        liveActors = driver.liveActorCount();
        for (const char* control : {"fire", "ammo1"}) {
            Script::simulateKeyRelease(control);
        }
        // The run ends at once (the chests' buffs keep a soaked player alive for long), and with no score:
        // the wave's score would earn the reward chest, a route the loop does not take.
        driver.each = [](play::PlayDriver& d) { d.setScene("SceneEvents_0", "_gamescore", 0); };
        Script::shoutToScene("_customEvent_gameover");
        require(driver.waitUntil("the game-over results", [&] { return play::gameOverShown(driver); },
                                 play::seconds(20)),
                "the game over");
        driver.each = nullptr;
        require(play::backToTitleFromGameOver().run(driver), "back to the title");
        return frames;
    }

    // The play loop until `frames` more frames have gone; the runs played.
    int soak(int frames) {
        player.attach(driver);
        const int end = driver.frame() + frames;
        int runs = 0;
        while (driver.frame() < end) {
            require(play::runScript(driver, play::soakRun(runs, player)), "soak run " + std::to_string(runs + 1));
            ++runs;
        }
        player.detach(driver);
        return runs;
    }

    play::PlayDriver driver;
    play::ScriptedPlayer player;
};

void BM_GameBusiestWaveFrameAfterSoak(benchmark::State& state) {
    for (auto _ : state) {
        SoakedGame game;
        int freshLive = 0;
        int soakedLive = 0;
        const gamebench::Timings fresh = game.busiestWaveFrames(freshLive);
        const int soakStart = game.driver.frame();
        const int runs = game.soak(soakFrames());
        const int soaked = game.driver.frame() - soakStart;
        const gamebench::Timings after = game.busiestWaveFrames(soakedLive);

        fresh.report(state, "fresh_", gamebench::FRAME_BUDGET_MS);
        after.report(state, "soaked_", gamebench::FRAME_BUDGET_MS);
        state.counters["soaked_over_fresh_median"] = after.quantile(0.5) / fresh.quantile(0.5);
        state.counters["soak_frames"] = soaked;
        state.counters["soak_runs"] = runs;
        state.counters["fresh_live_actors"] = freshLive;
        state.counters["soaked_live_actors"] = soakedLive;
    }
}

BENCHMARK(BM_GameBusiestWaveFrameAfterSoak)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
