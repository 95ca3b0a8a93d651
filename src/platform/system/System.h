#pragma once

#include "platform/system/LocalDate.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace platform::system {

// Process-wide services: the millisecond timer and the wall clock (real, or virtual for headless runs),
// memory use, the random seed, and ending the process.
class System {
public:
    // Whole ms since start, monotonic and unclamped.
    static int getTimer();
    // ms since 1970.
    static double wallClockMs();
    // The local date of a wall-clock time; the input is clamped to years 1970..9999.
    static LocalDate localDate(double ms);
    // Resident bytes of the process (0 when unknown).
    static double totalMemory();
    // Clock and process id, for the engine's one random source; a fixed seed replaces it for tests.
    static std::uint32_t entropySeed();
    static void setFixedSeed(std::uint32_t seed);
    static void clearFixedSeed();

    // Ends the process with the code once the wait before exit has returned (the saves asked for are on
    // disk); nothing else is saved or cleaned up. With an exit hook installed (tests), the hook gets the
    // code instead, exit returns, and the running application loop ends with that code after the
    // current step.
    static void exit(int code);
    using ExitHook = std::function<void(int code)>;
    static void setExitHook(ExitHook hook);
    // What exit waits for first; the save store sets it while saves are written in the background.
    static void setWaitBeforeExit(std::function<void()> wait);
    // The code of an exit the hook took, cleared by reading; the application loop polls it.
    static std::optional<int> takePendingExit();

    // --- Virtual clock (headless runs and tests) ---
    // Switches getTimer and the wall clock to a clock that moves only when advanced; time starts at 0,
    // the wall clock at epochMs.
    static void useVirtualClock(double epochMs = defaultEpochMs);
    static void useRealClock();
    static bool usingVirtualClock();
    // Advances by whole 65ths of a ms, so frames of 1000/65 ms accumulate exactly.
    static void advanceVirtualClock65ths(std::int64_t ticks);
    // Advances by ms, rounded to the nearest 65th.
    static void advanceVirtualClock(double ms);

    // 2024-01-01T00:00:00Z.
    static constexpr double defaultEpochMs = 1704067200000.0;
};

} // namespace platform::system
