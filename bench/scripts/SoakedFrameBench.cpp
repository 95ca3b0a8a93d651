// The busiest-wave frame of the whole game, fresh and again after a long soak in the same process and on
// the same engine: the game as the executable starts it, played by the scripted player in a loop (play,
// die, the title, play again, with pause menu and shop visits). State that builds up in the engine over
// many runs would show as a slower soaked frame. SOAK_FRAMES sets the soak's length (100,000 frames by
// default).
//
// Both timings should time the same scene, warm. The fresh timing follows one untimed pass, which pays for
// what only a first pass meets (growing pools, atlas entries, first-time code paths). The player's progress
// (items and buffs from chests, totals) changes what a run plays, and the random source has moved on, so
// each pass goes back to the title with the game attributes as they were at the start and the same seed.
// The seed goes in on the frame the fade out of the game over ends, the frame before the title is loaded:
// each pass leaves a different game over behind (its particles, effects and timers still draw from the
// random source while the results wait and fade), so a seed put in before that was spent differently by
// every pass, and the passes drifted apart (mean live actors from about 140 to 235) with no soak between
// them. The title must also load at the same phase of the 10 ms steps (the same remainder in the engine's
// step accumulator), or the same seed meets other steps: a press on the results does not always take at
// once, so it is made, and made again, at one phase only. The timed scenes are still compared, same_scene
// and the mean live actors of each timing: a ratio from different scenes says little. Each timing also
// counts what else it ran on (draw calls per frame, display objects on the stage, timed tasks, heap in
// use): equal counts with a slower soaked figure point at the machine rather than at left-over state.

#include "GameBenchHost.h"

#include "ApplicationMain.h"
#include "Universal.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/graphics/transitions/Transition.h"
#include "com/vantrel/behavior/Script.h"
#include "game/GameSteps.h"
#include "game/PlayDriver.h"
#include "game/ScriptedPlayer.h"
#include "runtime/DeepCopy.h"
#include "runtime/Map.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Renderer.h"
#include "platform/display/Stage.h"

#include <GLES2/gl2.h>
#include <malloc.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
using com::vantrel::behavior::Script;

constexpr int FRAMES = 300;
constexpr std::uint32_t PASS_SEED = 33;

// What a timing ran on besides its actors: a drift in any of these between the fresh and the soaked timing
// is state the soak left behind.
struct Census {
    double drawCalls = 0;
    int displayObjects = 0;
    int tasks = 0;
    double heapMB = 0;

    void report(benchmark::State& state, const std::string& prefix) const {
        state.counters[prefix + "draw_calls"] = drawCalls;
        state.counters[prefix + "display_objects"] = displayObjects;
        state.counters[prefix + "tasks"] = tasks;
        state.counters[prefix + "heap_mb"] = heapMB;
    }
};

int countDisplayObjects(const platform::display::DisplayObject& object) {
    int count = 1;
    if (const auto* container = dynamic_cast<const platform::display::DisplayObjectContainer*>(&object)) {
        for (const auto& child : container->children()) {
            count += countDisplayObjects(*child);
        }
    }
    return count;
}

int soakFrames() {
    const char* given = std::getenv("SOAK_FRAMES");
    return given ? std::max(1, std::atoi(given)) : 100000;
}

void require(const ::testing::AssertionResult& result, const std::string& what) {
    if (!result) {
        throw std::runtime_error(what + ": " + result.message());
    }
}

// The scene as a line: the state line without its frame count.
std::string sceneLine(const play::PlayDriver& driver) {
    const std::string line = driver.stateLine();
    const std::size_t space = line.find(' ');
    return space == std::string::npos ? line : line.substr(space + 1);
}

class SoakedGame {
public:
    SoakedGame() {
        if (!driver.start()) {
            throw std::runtime_error(driver.failure);
        }
        // The tutorial wave would come first otherwise.
        driver.setGame("tutorial", true);
        m_startAttributes = runtime::deepCopy(runtime::Dynamic(engine().gameAttributes));
    }

    // One pass: back to the title with the start's game attributes, in step and with the same seed, then
    // into a run, its busiest wave warmed, and FRAMES of it timed. The run ends at its game-over results,
    // where the next pass starts. `liveActors` is their mean over the timed frames, `scene` the scene
    // after them, `census` what else they ran on.
    gamebench::Timings busiestWaveFrames(double& liveActors, std::string& scene, Census& census) {
        toTitleAsAtTheStart();
        require(play::runScript(driver, {play::titleUp(), play::openChestsWhileDue(), play::startRun()}),
                "the run");
        const auto dolphins = driver.live("Dolphin");
        const play::ActorPtr dolphin = dolphins.empty() ? nullptr : dolphins.front();
        com::vantrel::Engine& engine = this->engine();
        // The shop's roll at a wave start would stop the wave; the whole-game benchmark's fresh run never
        // rolls it.
        driver.setScene("SceneEvents_0", "_sincevendor", 0);
        gamebench::toBusiestWave(engine, dolphin, [&] { driver.frames(1); });
        gamebench::Timings frames(FRAMES);
        liveActors = 0;
        census = {};
        for (int i = 0; i < FRAMES; ++i) {
            gamebench::keepFiring(dolphin, i);
            const auto start = Clock::now();
            driver.frames(1);
            // The software driver may still be drawing: the frame is done once it has.
            glFinish();
            frames.add(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            liveActors += driver.liveActorCount();
            if (const auto* renderer = platform::display::Renderer::current()) {
                census.drawCalls += renderer->drawCallsLastFrame();
            }
        }
        liveActors /= FRAMES;
        census.drawCalls /= FRAMES;
        census.displayObjects = countDisplayObjects(*com::vantrel::Engine::stage);
        census.tasks = static_cast<int>(engine.tasks.size());
        census.heapMB = static_cast<double>(mallinfo2().uordblks) / (1 << 20);
        scene = sceneLine(driver);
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
        return frames;
    }

    // The play loop, from the game-over results, until `frames` more frames have gone; it ends on the
    // results of its last run. The runs played.
    int soak(int frames) {
        player.attach(driver);
        const int end = driver.frame() + frames;
        int runs = 0;
        while (driver.frame() < end) {
            require(play::backToTitleFromGameOver().run(driver), "back to the title");
            play::Steps run = play::soakRun(runs, player);
            // Its last step is back to the title.
            run.pop_back();
            require(play::runScript(driver, run), "soak run " + std::to_string(runs + 1));
            ++runs;
        }
        player.detach(driver);
        return runs;
    }

    play::PlayDriver driver;
    play::ScriptedPlayer player;

private:
    static com::vantrel::Engine& engine() { return *ApplicationMain::universal->engine(); }

    // The title is built again from the attributes as at the start (the same map, its entries replaced:
    // scripts may hold it), and from the same seed at the same phase of the steps, the seed put in just
    // before the title scene loads. At the very start the title is already up.
    void toTitleAsAtTheStart() {
        if (!play::gameOverShown(driver)) {
            return;
        }
        require(driver.waitUntil("Title on the game-over screen",
                                 [&] { return play::liveActor(driver, "GameOverButton", "totitle1") != nullptr; },
                                 play::seconds(8)),
                "the game-over button");
        runtime::Map& attributes = *engine().gameAttributes;
        attributes.clear();
        const runtime::Dynamic copy = runtime::deepCopy(m_startAttributes);
        for (const auto& entry : *copy.ifMap()) {
            attributes.set(entry.key, entry.value);
        }
        // Seeded where nothing of the old scene is left to draw from it.
        bool seeded = false;
        driver.each = [&seeded](play::PlayDriver&) {
            com::vantrel::Engine& engine = SoakedGame::engine();
            if (!seeded && engine.leave && engine.leave->isComplete()) {
                engine.randomSource().seed(PASS_SEED);
                seeded = true;
            }
        };
        // The press is made at the same phase of the steps (13 frames are 20 steps), and tried again there
        // until it takes: the fade out then ends, and the title loads, at that phase too.
        for (int tries = 0; tries < 20 && !engine().leave; ++tries) {
            while (driver.frame() % 13 != 0) {
                driver.frames(1);
            }
            if (const play::ActorPtr button = play::liveActor(driver, "GameOverButton", "totitle1")) {
                driver.press(button);
            }
            for (int i = 0; i < 26 && !engine().leave; ++i) {
                driver.frames(1);
            }
        }
        const bool back = driver.waitUntil(
            "the title",
            [&] { return driver.live("GameOverButton").empty() && !driver.sceneFlag("gameover", "_gameover"); },
            play::seconds(8));
        driver.each = nullptr;
        require(back ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << driver.state(),
                "back to the title");
        if (!seeded) {
            throw std::runtime_error("the title was entered with no fade out to seed on");
        }
    }

    runtime::Dynamic m_startAttributes;
};

void BM_GameBusiestWaveFrameAfterSoak(benchmark::State& state) {
    for (auto _ : state) {
        SoakedGame game;
        double freshLive = 0;
        double soakedLive = 0;
        std::string freshScene;
        std::string soakedScene;
        Census freshCensus;
        Census soakedCensus;
        // The warm-up pass.
        game.busiestWaveFrames(freshLive, freshScene, freshCensus);
        const gamebench::Timings fresh = game.busiestWaveFrames(freshLive, freshScene, freshCensus);
        const int soakStart = game.driver.frame();
        const int runs = game.soak(soakFrames());
        const int soaked = game.driver.frame() - soakStart;
        // The soaked timing, too, follows an untimed pass: both then start from the same kind of game over.
        game.busiestWaveFrames(soakedLive, soakedScene, soakedCensus);
        const gamebench::Timings after = game.busiestWaveFrames(soakedLive, soakedScene, soakedCensus);

        fresh.report(state, "fresh_", gamebench::FRAME_BUDGET_MS);
        after.report(state, "soaked_", gamebench::FRAME_BUDGET_MS);
        state.counters["soaked_over_fresh_median"] = after.quantile(0.5) / fresh.quantile(0.5);
        state.counters["soak_frames"] = soaked;
        state.counters["soak_runs"] = runs;
        state.counters["fresh_live_actors"] = freshLive;
        state.counters["soaked_live_actors"] = soakedLive;
        freshCensus.report(state, "fresh_");
        soakedCensus.report(state, "soaked_");
        state.counters["same_scene"] = freshScene == soakedScene ? 1 : 0;
    }
}

BENCHMARK(BM_GameBusiestWaveFrameAfterSoak)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
