#include "AllocationCounter.h"
#include "HeadlessEngine.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/Input.h"
#include "platform/display/Stage.h"
#include "platform/events/MouseEvent.h"
#include "runtime/Dynamic.h"
#include "runtime/Map.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

using namespace com::vantrel;
using platform::events::MouseEvent;
using runtime::Dynamic;

namespace {

constexpr int stepsPerFrame = 20;
constexpr int chunkFrames = 64;

using Clock = std::chrono::steady_clock;

// The engine headless on its stand-in first scene with the game's seven controls, a key listener list
// on each, and a wheel and a mouse-button event reaching the input state every frame.
class InputEngine {
public:
    InputEngine() : m_headless([](platform::app::Window&) { Input::loadInputConfig(); }) {
        engine = m_headless.engine;
        for (const char* name : {"left", "right", "fire", "ammo1", "selectup", "selectdown", "menu"}) {
            engine->whenKeyPressedListeners->set(
                name, Dynamic::newArray({Dynamic::newFunction([this](runtime::Args) {
                    ++heard;
                    return Dynamic();
                })}));
        }
        engine->hasKeyPressedListeners = true;
        // Warm: whatever the events and the steps reuse is sized here.
        for (int i = 0; i < 4; ++i) {
            events();
            frame();
        }
    }
    ~InputEngine() { Input::resetStatics(); }

    void events() {
        Engine::stage->dispatchEvent(m_wheel);
        Engine::stage->dispatchEvent(m_buttonDown ? m_up : m_down);
        m_buttonDown = !m_buttonDown;
    }
    // One frame of exactly 20 steps, each followed by the input update.
    void frame() { m_headless.frame(); }

    Engine* engine = nullptr;
    long heard = 0;

private:
    bench::OneSceneGame m_files;
    bench::HeadlessEngine m_headless;
    MouseEvent m_wheel{MouseEvent::MOUSE_WHEEL, 10, 10, 3};
    MouseEvent m_down{MouseEvent::MOUSE_DOWN, 10, 10};
    MouseEvent m_up{MouseEvent::MOUSE_UP, 10, 10};
    bool m_buttonDown = false;
};

// The reference: reading and clearing the same flags in seven plain structs, one pass a step.
struct PlainControl {
    bool pressed = false;
    bool released = false;
};

double referenceNsPerStep(long steps) {
    std::vector<PlainControl> controls(7);
    long seen = 0;
    const auto start = Clock::now();
    for (long s = 0; s < steps; ++s) {
        benchmark::DoNotOptimize(controls.data());
        for (PlainControl& c : controls) {
            if (c.pressed || c.released) {
                ++seen;
            }
            c.pressed = false;
            c.released = false;
        }
        benchmark::ClobberMemory();
    }
    const std::chrono::duration<double, std::nano> took = Clock::now() - start;
    benchmark::DoNotOptimize(seen);
    return took.count() / static_cast<double>(steps);
}

// Frames of 20 steps. The input's share of a step is the input update, timed on its own after the same
// events (less the events alone), plus the key poll: the step with the key listeners less the step
// without them.
void BM_InputStep(benchmark::State& state) {
    InputEngine running;
    double withPoll = 0;
    double withoutPoll = 0;
    double updates = 0;
    double eventsAlone = 0;
    long frames = 0;
    const std::size_t before = bench::allocationCount();
    for (auto _ : state) {
        for (int pass = 0; pass < 2; ++pass) {
            running.engine->hasKeyPressedListeners = pass == 0;
            const auto start = Clock::now();
            for (int f = 0; f < chunkFrames; ++f) {
                running.events();
                running.frame();
            }
            const std::chrono::duration<double, std::nano> took = Clock::now() - start;
            (pass == 0 ? withPoll : withoutPoll) += took.count();
        }
        const auto start = Clock::now();
        for (int f = 0; f < chunkFrames; ++f) {
            running.events();
            for (int s = 0; s < stepsPerFrame; ++s) {
                Input::update();
            }
        }
        const std::chrono::duration<double, std::nano> took = Clock::now() - start;
        updates += took.count();
        const auto eventsStart = Clock::now();
        for (int f = 0; f < chunkFrames; ++f) {
            running.events();
            Input::update();
        }
        const std::chrono::duration<double, std::nano> eventsTook = Clock::now() - eventsStart;
        eventsAlone += eventsTook.count();
        frames += chunkFrames;
    }
    const double allocations = static_cast<double>(bench::allocationCount() - before);
    const double steps = static_cast<double>(frames) * stepsPerFrame;
    const double poll = (withPoll - withoutPoll) / steps;
    // The second loop ran one update a frame beside the events.
    const double update = (updates - eventsAlone) / (steps - static_cast<double>(frames));
    const double input = update + (poll > 0 ? poll : 0);
    const double reference = referenceNsPerStep(static_cast<long>(steps));
    state.counters["ns_per_step"] = withPoll / steps;
    state.counters["input_update_ns"] = update;
    state.counters["key_poll_ns"] = poll;
    state.counters["ns_per_plain_pass"] = reference;
    state.counters["input_to_plain"] = input / reference;
    state.counters["allocs_per_step"] = allocations / (3 * steps + static_cast<double>(frames));
    benchmark::DoNotOptimize(running.heard);
    if (allocations != 0) {
        state.SkipWithError("a warm step allocated");
    }
}

} // namespace

BENCHMARK(BM_InputStep)->Unit(benchmark::kMillisecond);
