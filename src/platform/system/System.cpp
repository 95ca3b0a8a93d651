/*
 * Keeps the clock, seed and exit settings of the process in one shared state object that the
 * static methods read and write. Time comes from SDL and the system clock until the virtual clock
 * is switched on; from then on getTimer and wallClockMs both derive from one tick counter, so they
 * move together. An exit either goes to an installed hook and leaves its code for takePendingExit,
 * or waits, flushes and ends the process on the spot.
 */
#include "platform/system/System.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <unistd.h>

namespace platform::system {

namespace {

struct ClockState {
    bool virtualClock = false;
    // A frame of 1000/65 ms is exactly 1000 of these ticks, so 65 frames make 65000 ticks, or 1000
    // ms with nothing lost to rounding.
    std::int64_t virtual65ths = 0;
    double epochMs = System::defaultEpochMs;
    std::optional<std::uint32_t> fixedSeed;
    System::ExitHook exitHook;
    std::function<void()> waitBeforeExit;
    // Set only when a hook takes the exit; a second exit before it is read replaces the code.
    std::optional<int> pendingExit;
};

ClockState& state() {
    static ClockState s;
    return s;
}

} // namespace

int System::getTimer() {
    if (state().virtualClock) {
        // Integer division drops the started millisecond: 1000 ticks give 15, 2000 give 30, 65000
        // give exactly 1000.
        return static_cast<int>(state().virtual65ths / 65);
    }
    // Wraps like the engine's 32-bit integers after 24 days.
    return static_cast<int>(static_cast<std::uint32_t>(SDL_GetTicks64()));
}

double System::wallClockMs() {
    if (state().virtualClock) {
        return state().epochMs + static_cast<double>(state().virtual65ths) / 65.0;
    }
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

LocalDate System::localDate(double ms) {
    // Up to the last second of year 9999, so time_t and the broken-down year cannot overflow.
    constexpr double latestMs = 253402300799000.0;
    // NaN has to go first, because clamp would pass it through and converting it to time_t is
    // undefined. Infinities end up at the nearer limit.
    const double clamped = std::isnan(ms) ? 0.0 : std::clamp(ms, 0.0, latestMs);
    const std::time_t seconds = static_cast<std::time_t>(std::floor(clamped / 1000.0));
    std::tm local{};
    LocalDate date;
    // On failure the caller gets LocalDate's defaults, midnight on Thursday 1 January 1970.
    if (!localtime_r(&seconds, &local)) {
        return date;
    }
    // tm_year counts from 1900, while tm_mon already starts at 0 as LocalDate expects.
    date.year = local.tm_year + 1900;
    date.month = local.tm_mon;
    date.day = local.tm_mday;
    date.hours = local.tm_hour;
    date.minutes = local.tm_min;
    date.seconds = local.tm_sec;
    date.weekDay = local.tm_wday;
    return date;
}

double System::totalMemory() {
    std::FILE* file = std::fopen("/proc/self/statm", "r");
    if (!file) {
        return 0;
    }
    unsigned long long sizePages = 0;
    unsigned long long residentPages = 0;
    // Both numbers are page counts; the first is read only to reach the second.
    const int read = std::fscanf(file, "%llu %llu", &sizePages, &residentPages);
    std::fclose(file);
    if (read != 2) {
        return 0;
    }
    return static_cast<double>(residentPages) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

std::uint32_t System::entropySeed() {
    if (state().fixedSeed) {
        return *state().fixedSeed;
    }
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    // The process id sits in the upper half, and the fold on the next line brings it into the low
    // 32 bits, so two processes reading the same tick count still get different seeds.
    const auto mixed = static_cast<std::uint64_t>(ticks) ^ (static_cast<std::uint64_t>(getpid()) << 32);
    return static_cast<std::uint32_t>(mixed ^ (mixed >> 32));
}

void System::setFixedSeed(std::uint32_t seed) {
    state().fixedSeed = seed;
}

void System::clearFixedSeed() {
    state().fixedSeed.reset();
}

void System::exit(int code) {
    if (state().exitHook) {
        // Stored before the hook runs, so the hook itself can already take it.
        state().pendingExit = code;
        state().exitHook(code);
        return;
    }
    // A save asked for just before is not lost, nor are log lines already written; nothing else is
    // flushed or saved.
    if (state().waitBeforeExit)
        state().waitBeforeExit();
    std::fflush(nullptr);
    std::_Exit(code);
}

void System::setWaitBeforeExit(std::function<void()> wait) {
    state().waitBeforeExit = std::move(wait);
}

std::optional<int> System::takePendingExit() {
    std::optional<int> code = state().pendingExit;
    state().pendingExit.reset();
    return code;
}

void System::setExitHook(ExitHook hook) {
    state().exitHook = std::move(hook);
}

void System::useVirtualClock(double epochMs) {
    state().virtualClock = true;
    // Time starts over on each call, even if the virtual clock was already running.
    state().virtual65ths = 0;
    state().epochMs = epochMs;
}

void System::useRealClock() {
    state().virtualClock = false;
}

bool System::usingVirtualClock() {
    return state().virtualClock;
}

void System::advanceVirtualClock65ths(std::int64_t ticks) {
    state().virtual65ths += ticks;
}

void System::advanceVirtualClock(double ms) {
    if (std::isfinite(ms)) {
        // Each call rounds on its own: 16 ms is exactly 1040 ticks, but 0.005 ms is 0.325 ticks
        // and adds nothing, however often it is repeated.
        state().virtual65ths += static_cast<std::int64_t>(std::llround(ms * 65.0));
    }
}

} // namespace platform::system
