// Start-up in a window: the game from its process start to its first presented frame (`--frames 1`: the
// loop ends once the first frame of the loaded scene is presented, the content preloaded before it),
// beside a bare SDL + GL window presenting one cleared frame. The two run in turn, pair by pair, so the
// ratio holds when the machine's speed drifts. Needs a display (an X server such as Xvfb); skipped without.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// Wall milliseconds from the spawn to the reaped exit; negative when the process failed.
double timedRun(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& arg : command) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return -1;
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void BM_StartUpToFirstFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under an X server (Xvfb)");
        return;
    }
    // No player's save is touched, and no sound card is needed.
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("startup-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(data);
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::vector<std::string> game{WOBBLEFIN_EXE, "--frames", "1"};
    const std::vector<std::string> bare{BARE_WINDOW_EXE};
    // One pair first, not counted: the files are in the cache for both.
    timedRun(game);
    timedRun(bare);
    std::vector<double> games, bares, ratios;
    for (auto _ : state) {
        const double g = timedRun(game);
        const double b = timedRun(bare);
        if (g < 0 || b < 0) {
            state.SkipWithError(g < 0 ? "the game failed to start" : "the bare window failed to start");
            break;
        }
        games.push_back(g);
        bares.push_back(b);
        ratios.push_back(g / b);
    }
    std::filesystem::remove_all(data);
    state.counters["game_ms"] = median(games);
    state.counters["bare_ms"] = median(bares);
    // The goal: at most 2.
    state.counters["ratio"] = median(ratios);
}

BENCHMARK(BM_StartUpToFirstFrame)->Iterations(9)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
