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
//
// The fresh and the soaked timing of one process are minutes apart, so a change in the machine's load
// lands on one and not the other. So the benchmark also starts a twin of itself, a second process on the
// same cores that plays the same warm-up pass and then idles through the soak. After it, the soaked game
// and its fresh twin take turns, one timed pass each per round (the order swapped every round), so that
// the load of the moment falls on both alike: soaked_over_twin_median is the figure to read on a busy
// machine, with the spread of the rounds' own ratios beside it. TWIN_ROUNDS sets the rounds (5). Every
// frame is also timed in its process's CPU time (all threads, the software GL driver's included).

#include "ApplicationMain.h"
#include "GameBenchHost.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/Universal.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/graphics/transitions/Transition.h"
#include "game/GameSteps.h"
#include "game/PlayDriver.h"
#include "game/ScriptedPlayer.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Renderer.h"
#include "platform/display/Stage.h"
#include "runtime/DeepCopy.h"
#include "runtime/Map.h"

#include <GLES2/gl2.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using com::vantrel::behavior::Script;

constexpr int FRAMES = 300;
constexpr std::uint32_t PASS_SEED = 33;

double processCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Times of frames in milliseconds: wall clock and the process's CPU time.
struct FrameTimes {
    std::vector<double> wall;
    std::vector<double> cpu;

    void append(const FrameTimes& other) {
        wall.insert(wall.end(), other.wall.begin(), other.wall.end());
        cpu.insert(cpu.end(), other.cpu.begin(), other.cpu.end());
    }
};

gamebench::Timings timings(const std::vector<double>& ms) {
    gamebench::Timings result(ms.size());
    for (const double sample : ms) {
        result.add(sample);
    }
    return result;
}

double median(const std::vector<double>& ms) {
    return timings(ms).quantile(0.5);
}

// What a timing ran on besides its actors: a drift in any of these between the fresh and the soaked timing
// is state the soak left behind.
struct Census {
    double liveActors = 0;
    double drawCalls = 0;
    int displayObjects = 0;
    int tasks = 0;
    double heapMB = 0;

    void report(benchmark::State& state, const std::string& prefix) const {
        state.counters[prefix + "live_actors"] = liveActors;
        state.counters[prefix + "draw_calls"] = drawCalls;
        state.counters[prefix + "display_objects"] = displayObjects;
        state.counters[prefix + "tasks"] = tasks;
        state.counters[prefix + "heap_mb"] = heapMB;
    }
};

// One timed pass: its frames, what it ran on, and its scene after them.
struct Pass {
    FrameTimes times;
    Census census;
    std::string scene;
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

int settingOr(const char* name, int fallback) {
    const char* given = std::getenv(name);
    return given ? std::max(1, std::atoi(given)) : fallback;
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

// The twin's side of the pipes, as descriptors the parent sets up for it.
constexpr int TWIN_IN = 100;
constexpr int TWIN_OUT = 101;
constexpr const char* TWIN_ROLE = "SOAKED_BENCH_TWIN";

// One end of the two pipes between the benchmark and its twin. A side that stops (a failed step throws,
// and its process ends) leaves the other reading an end of file, which throws too.
class Channel {
public:
    Channel(int in, int out) : m_in(in), m_out(out) {}

    void sendByte(char byte) const { send(&byte, 1); }
    char receiveByte() const {
        char byte = 0;
        receive(&byte, 1);
        return byte;
    }

    void sendPass(const Pass& pass) const {
        sendSamples(pass.times.wall);
        sendSamples(pass.times.cpu);
        const Census& c = pass.census;
        const double census[] = {c.liveActors, c.drawCalls, double(c.displayObjects), double(c.tasks),
                                 c.heapMB};
        send(census, sizeof census);
        sendSize(pass.scene.size());
        send(pass.scene.data(), pass.scene.size());
    }
    Pass receivePass() const {
        Pass pass;
        pass.times.wall = receiveSamples();
        pass.times.cpu = receiveSamples();
        double census[5] = {};
        receive(census, sizeof census);
        pass.census = {census[0], census[1], int(census[2]), int(census[3]), census[4]};
        pass.scene.resize(receiveSize());
        receive(pass.scene.data(), pass.scene.size());
        return pass;
    }

private:
    void send(const void* data, std::size_t size) const {
        const auto* bytes = static_cast<const char*>(data);
        while (size > 0) {
            const ssize_t written = ::write(m_out, bytes, size);
            if (written <= 0) {
                throw std::runtime_error("the twin's pipe closed");
            }
            bytes += written;
            size -= static_cast<std::size_t>(written);
        }
    }
    void receive(void* data, std::size_t size) const {
        auto* bytes = static_cast<char*>(data);
        while (size > 0) {
            const ssize_t got = ::read(m_in, bytes, size);
            if (got <= 0) {
                throw std::runtime_error("the twin's pipe closed");
            }
            bytes += got;
            size -= static_cast<std::size_t>(got);
        }
    }
    void sendSize(std::size_t size) const {
        const auto n = static_cast<std::uint64_t>(size);
        send(&n, sizeof n);
    }
    std::size_t receiveSize() const {
        std::uint64_t n = 0;
        receive(&n, sizeof n);
        return static_cast<std::size_t>(n);
    }
    void sendSamples(const std::vector<double>& ms) const {
        sendSize(ms.size());
        send(ms.data(), ms.size() * sizeof(double));
    }
    std::vector<double> receiveSamples() const {
        std::vector<double> ms(receiveSize());
        receive(ms.data(), ms.size() * sizeof(double));
        return ms;
    }

    int m_in;
    int m_out;
};

// This program again, as the fresh twin: the same benchmark, its output dropped, the pipes on TWIN_IN and
// TWIN_OUT. It runs on the cores this process may use.
class Twin {
public:
    Twin() {
        int toTwin[2];
        int fromTwin[2];
        if (::pipe2(toTwin, O_CLOEXEC) != 0 || ::pipe2(fromTwin, O_CLOEXEC) != 0) {
            throw std::runtime_error("no pipes for the twin");
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toTwin[0], TWIN_IN);
        posix_spawn_file_actions_adddup2(&actions, fromTwin[1], TWIN_OUT);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> env{std::string(TWIN_ROLE) + "=1"};
        for (char** entry = environ; *entry; ++entry) {
            env.emplace_back(*entry);
        }
        std::vector<char*> envp;
        for (std::string& entry : env) {
            envp.push_back(entry.data());
        }
        envp.push_back(nullptr);
        char self[] = "/proc/self/exe";
        char filter[] = "--benchmark_filter=BM_GameBusiestWaveFrameAfterSoak";
        char* argv[] = {self, filter, nullptr};
        const int spawned = posix_spawn(&m_pid, self, &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(toTwin[0]);
        ::close(fromTwin[1]);
        m_out = toTwin[1];
        m_in = fromTwin[0];
        if (spawned != 0) {
            ::close(m_out);
            ::close(m_in);
            throw std::runtime_error("the twin did not start");
        }
    }
    ~Twin() {
        // Closing its input ends the twin's wait for the next command.
        ::close(m_out);
        ::close(m_in);
        ::waitpid(m_pid, nullptr, 0);
    }
    Twin(const Twin&) = delete;
    Twin& operator=(const Twin&) = delete;

    Channel channel() const { return Channel(m_in, m_out); }

private:
    pid_t m_pid = 0;
    int m_in = -1;
    int m_out = -1;
};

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
    // where the next pass starts.
    Pass busiestWaveFrames() {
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
        Pass pass;
        FrameTimes& frames = pass.times;
        Census& census = pass.census;
        for (int i = 0; i < FRAMES; ++i) {
            gamebench::keepFiring(dolphin, i);
            const auto start = Clock::now();
            const double cpuStart = processCpuMs();
            driver.frames(1);
            // The software driver may still be drawing: the frame is done once it has.
            glFinish();
            frames.cpu.push_back(processCpuMs() - cpuStart);
            frames.wall.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            census.liveActors += driver.liveActorCount();
            if (const auto* renderer = platform::display::Renderer::current()) {
                census.drawCalls += renderer->drawCallsLastFrame();
            }
        }
        census.liveActors /= FRAMES;
        census.drawCalls /= FRAMES;
        census.displayObjects = countDisplayObjects(*com::vantrel::Engine::stage);
        census.tasks = static_cast<int>(engine.tasks.size());
        census.heapMB = static_cast<double>(mallinfo2().uordblks) / (1 << 20);
        pass.scene = sceneLine(driver);
        for (const char* control : {"fire", "ammo1"}) {
            Script::simulateKeyRelease(control);
        }
        // The run ends at once (the chests' buffs keep a soaked player alive for long), and with no score:
        // the wave's score would earn the reward chest, a route the loop does not take.
        driver.each = [](play::PlayDriver& d) { d.setScene("SceneEvents_0", "_gamescore", 0); };
        Script::shoutToScene("_customEvent_gameover");
        require(driver.waitUntil(
                    "the game-over results", [&] { return play::gameOverShown(driver); }, play::seconds(20)),
                "the game over");
        driver.each = nullptr;
        return pass;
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
        require(driver.waitUntil(
                    "Title on the game-over screen",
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
            [&] {
                return driver.live("GameOverButton").empty() && !driver.sceneFlag("gameover", "_gameover");
            },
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

// The twin's part: the same warm-up pass, then a timed pass whenever the benchmark asks for one.
void runAsTwin() {
    const Channel parent(TWIN_IN, TWIN_OUT);
    SoakedGame game;
    game.busiestWaveFrames();
    parent.sendByte('R');
    while (parent.receiveByte() == 'T') {
        parent.sendPass(game.busiestWaveFrames());
    }
}

void BM_GameBusiestWaveFrameAfterSoak(benchmark::State& state) {
    if (std::getenv(TWIN_ROLE)) {
        for (auto _ : state) {
            runAsTwin();
        }
        return;
    }
    for (auto _ : state) {
        const Twin twin;
        const Channel toTwin = twin.channel();
        SoakedGame game;
        // The warm-up pass, beside the twin's own; the timings start once the twin idles.
        game.busiestWaveFrames();
        if (toTwin.receiveByte() != 'R') {
            throw std::runtime_error("the twin did not warm up");
        }
        const Pass fresh = game.busiestWaveFrames();
        const int soakStart = game.driver.frame();
        const int runs = game.soak(settingOr("SOAK_FRAMES", 100000));
        const int soaked = game.driver.frame() - soakStart;
        // The soaked timings, too, follow an untimed pass: both then start from the same kind of game over.
        game.busiestWaveFrames();

        FrameTimes soakedTimes;
        FrameTimes twinTimes;
        Pass lastSoaked;
        Pass lastTwin;
        double roundMin = 1e9;
        double roundMax = 0;
        bool sameScene = true;
        const int rounds = settingOr("TWIN_ROUNDS", 5);
        for (int round = 0; round < rounds; ++round) {
            const auto twinPass = [&toTwin] {
                toTwin.sendByte('T');
                return toTwin.receivePass();
            };
            Pass own;
            Pass other;
            if (round % 2 == 0) {
                other = twinPass();
                own = game.busiestWaveFrames();
            } else {
                own = game.busiestWaveFrames();
                other = twinPass();
            }
            const double ratio = median(own.times.wall) / median(other.times.wall);
            roundMin = std::min(roundMin, ratio);
            roundMax = std::max(roundMax, ratio);
            sameScene = sameScene && own.scene == fresh.scene && other.scene == fresh.scene;
            soakedTimes.append(own.times);
            twinTimes.append(other.times);
            lastSoaked = std::move(own);
            lastTwin = std::move(other);
        }
        toTwin.sendByte('Q');

        timings(fresh.times.wall).report(state, "fresh_", gamebench::FRAME_BUDGET_MS);
        timings(soakedTimes.wall).report(state, "soaked_", gamebench::FRAME_BUDGET_MS);
        timings(twinTimes.wall).report(state, "twin_", gamebench::FRAME_BUDGET_MS);
        state.counters["soaked_over_fresh_median"] = median(soakedTimes.wall) / median(fresh.times.wall);
        state.counters["soaked_over_twin_median"] = median(soakedTimes.wall) / median(twinTimes.wall);
        state.counters["soaked_over_twin_cpu_median"] = median(soakedTimes.cpu) / median(twinTimes.cpu);
        state.counters["round_ratio_min"] = roundMin;
        state.counters["round_ratio_max"] = roundMax;
        state.counters["rounds"] = rounds;
        state.counters["soak_frames"] = soaked;
        state.counters["soak_runs"] = runs;
        fresh.census.report(state, "fresh_");
        lastSoaked.census.report(state, "soaked_");
        lastTwin.census.report(state, "twin_");
        state.counters["same_scene"] = sameScene ? 1 : 0;
    }
}

BENCHMARK(BM_GameBusiestWaveFrameAfterSoak)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
