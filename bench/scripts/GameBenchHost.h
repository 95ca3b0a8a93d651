#pragma once

// The game's benchmarks run the real engine headless on the built content with every class of the game,
// as the game's tests do: a fixed seed, a virtual clock and a save folder of their own. Classes named at
// the start are left out (silent placeholders), so a benchmark can compare a scene with and without them.

#include "platform/display/DisplayObject.h"
#include "runtime/Dynamic.h"

#include <array>
#include <benchmark/benchmark.h>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class Universal;
namespace platform::app {
class Application;
class Window;
} // namespace platform::app
namespace platform::display {
class Stage;
}
namespace com::vantrel {
class Engine;
namespace models {
class Actor;
}
} // namespace com::vantrel

namespace gamebench {

using ActorPtr = std::shared_ptr<com::vantrel::models::Actor>;
using FilterList = platform::display::DisplayObject::FilterList;

// Every list of up to `longest` of the filters one after another, as flashes joined while others still show
// make them on an actor.
std::vector<FilterList> joinedFlashes(const FilterList& filters, int longest);
// The flashes of hits and the tints of heals joined on an enemy.
std::vector<FilterList> enemyFlashes();

// The scene's own behaviours: left out, only actors' behaviours run.
const std::vector<std::string_view>& sceneClasses();

// A frame at 65 frames per second, the game's budget for one update and draw.
constexpr double FRAME_BUDGET_MS = 1000.0 / 65.0;

class GameBench {
public:
    explicit GameBench(const std::vector<std::string_view>& leftOut = {});
    ~GameBench();
    GameBench(const GameBench&) = delete;
    GameBench& operator=(const GameBench&) = delete;

    // A new actor of the named type on the layer with that ID, its behaviours started.
    ActorPtr create(const std::string& typeName, double x, double y, int layerID = 0);
    std::vector<ActorPtr> liveOfType(const std::string& typeName) const;
    // Their number, counted without a list: a timed loop may ask it.
    int liveCountOfType(const std::string& typeName) const;
    // Every actor neither dead nor recycled.
    int liveActors() const;
    // Of those, the ones the last step found on screen; of one collision group only, if one is given.
    int actorsInView(int groupID = -1) const;

    runtime::Dynamic value(const ActorPtr& actor, std::string_view behavior, std::string_view field) const;
    void setValue(const ActorPtr& actor, std::string_view behavior, std::string_view field,
                  const runtime::Dynamic& to);
    runtime::Dynamic sceneValue(std::string_view behavior, std::string_view field) const;
    void setSceneValue(std::string_view behavior, std::string_view field, const runtime::Dynamic& to);

    // Every behaviour of the scene and of every actor off, with their timed tasks and listeners: what is
    // left is the engine moving the same actors, the reference for what the behaviours cost.
    void disableBehaviours();
    // Actors that left the view come back in at the opposite edge, keeping their velocities: without the
    // behaviours nothing recycles or replaces them, and a reference left to run would time an empty view.
    void keepInView();
    // Clears every actor's kill on leaving the screen. The engine recycles such an actor in the very step it
    // leaves, before keepInView can bring it back: a reference that keeps the shots and rings needs this.
    void keepLeavers();

    // At least `spare` actors of the type waiting in its pool, made and recycled at once off screen: a pool
    // as a long run leaves it, so that a timed loop's bursts take from it rather than grow it.
    void growPool(const std::string& typeName, int spare);
    // Room for at least `spare` timed tasks more than are running, made and dropped at once: the blocks a
    // long run's busiest moments gave back, so that a burst's tasks (a particle's fade and recycle) take from
    // them rather than from the heap.
    void growTasks(int spare);
    // Room kept for lists lent and given back: the filter lists and rendered-frame lists of actors flashed
    // at once, and the live lists the sheets look through, as a long run's busiest moments leave them. Pools
    // grown after a warm-up are longer than any list lent in it, so their lists get that room here too.
    // Every body also gets room for more contacts at once than its first room holds.
    void growSpareLists();
    // Every animation of the actor types named rendered through each of the filter lists into the frames
    // that players of the same colour matrices share: a flash joined as a long run has joined it before is
    // then no first render in a timed loop. Only rendered frames are kept, so the scene plays on as before.
    void prepareFlashes(std::initializer_list<const char*> typeNames, const std::vector<FilterList>& lists);
    // The achievements named unlocked, as a long run leaves them: an unlock (its card, texts and lines) is
    // first-time work, done once in a save's life and never again in steady play.
    void unlockAchievements(std::initializer_list<const char*> keys);

    // n engine steps of 10 ms.
    void step(int n = 1);
    // One step timed on the wall clock, in seconds. Under callgrind with --collect-atstart=no these steps
    // are the only ones counted, so the instructions per timed step can be read apart from the warm-up.
    // With CALLGRIND_STEPS=K as well, the costs of a run's first K timed steps are dumped on their own, the
    // same steps in every run and every build.
    double timedStep();
    void runFor(int ms) { step((ms + 9) / 10); }
    // One frame of the application: the steps due in 1/65 s, the engine's draw and the stage rendered into
    // the offscreen target, finished.
    void frame();
    // The draw pass alone, no step: the engine's draw and the stage rendered into the offscreen target.
    void draw();
    // The part of the last frame spent rendering the stage, in milliseconds.
    double lastRenderMs() const { return m_renderMs; }

    com::vantrel::Engine* engine = nullptr;

private:
    std::string m_saveFolder;
    long m_timedSteps = 0;
    std::unique_ptr<platform::app::Application> m_application;
    platform::app::Window* m_window = nullptr;
    std::shared_ptr<Universal> m_universal;
    double m_renderMs = 0;

    void render(platform::display::Stage& stage);
};

// The busiest scene of a run: a recorded wave of six squid rows, two Octopods with their summons, two
// Mantarays, a StarShooter and a Puffer, replayed at a late wave number, with the player firing spread
// volleys in hyper mode.
constexpr int BUSIEST_WAVE = 60;
// The recorded wave announced on the running scene.
void announceBusiestWave(com::vantrel::Engine& engine);
// The player in hyper mode with the spread power, the fire keys held.
void hyper(const ActorPtr& player);
// Every 200 ms a spread volley, the energy topped up for it; `frame` counts the frames.
void keepFiring(const ActorPtr& player, int frame);
// From a started run to the busiest wave, its pools warmed by one pass of the same wave; `frame` runs one
// application frame.
void toBusiestWave(com::vantrel::Engine& engine, const ActorPtr& player, const std::function<void()>& frame);

// A recorded wave as the save lists it: each formation named as many times as given, in that order.
std::string recordOf(std::initializer_list<std::pair<std::string_view, int>> counts);
// The formations the fill places off the grid.
constexpr std::string_view OFF_GRID[] = {"puffer", "starshooter", "mantaray", "octopod"};
// About what wave 1,000's fill places: six squid rows and 57 of each kind off the grid.
std::string lateWaveMix();
// The mix with `extra` more of one kind off the grid (an index into OFF_GRID, none when negative),
// checked by no rule: what one more formation of a kind costs in a wave like the fill's.
std::string lateWaveMixWith(long kind, int extra);
// Six rows of the dearest grid formation and a crowd of one kind off the grid (none when negative), checked
// by no rule: what a formation of a kind costs where it is dear.
std::string rowsWith(long kind, int count);

// How many of each kind off the grid a record holds, in OFF_GRID's order.
using KindCounts = std::array<int, std::size(OFF_GRID)>;
KindCounts kindCounts(const std::string& record);
// Six rows of the dearest grid formation, the counts of each kind off the grid, then the kind `grow` (an
// index into OFF_GRID, none when negative) as far as the save's rule lets at the wave.
std::string recordWith(int wave, const KindCounts& counts, long grow);

// A record the save's rule lets through at its wave, at a corner of the rule, and its name
// ("starshooter+mantaray"): after six rows of the dearest grid formation, the kinds of one order of a subset
// of the four grown in turn, each as far as the rule lets. Every order of every subset is one (64), two that
// reach the same counts one corner.
struct Corner {
    std::string name;
    std::string record;
};
const std::vector<Corner>& recordCorners(int wave);
// The costliest record the search found in play at each wave, as counts of Puffers, StarShooters, Mantarays
// and Octopods after the six rows: every corner of recordCorners(wave), then formations moved from one kind
// to another while the cost rose, each candidate resumed in the real game and played by the scripted player,
// draw included, and judged by its instructions a frame (callgrind; bench/scripts/record-corners).
constexpr std::pair<int, KindCounts> COSTLIEST_CORNERS[] = {{1000, {114, 61, 57, 34}},
                                                            {2000, {179, 114, 98, 98}},
                                                            {10000, {148, 147, 140, 112}},
                                                            {100000, {148, 147, 140, 112}}};
// The record of that wave's costliest, checked by the save's rule; empty for a wave not searched, or one the
// rule refuses.
std::string costliestRecord(int wave);
// The record's formations by kind, its load and its load over the wave's bound, as counters.
void reportRecord(benchmark::State& state, const std::string& record, int wave);

// Times of single steps or frames, in milliseconds, reported as the benchmark's counters.
class Timings {
public:
    // Room for the samples of a run, so that keeping them allocates nothing in the timed loop.
    explicit Timings(std::size_t room = 200000) { m_ms.reserve(room); }
    void add(double ms) { m_ms.push_back(ms); }
    void clear() { m_ms.clear(); }
    bool empty() const { return m_ms.empty(); }
    double mean() const;
    // The q-th quantile (0.5 the median), nearest rank.
    double quantile(double q) const;
    double worst() const;
    // "<prefix>mean_ms", "<prefix>p99_ms" ... and, for a budget, each as "<prefix>..._of_budget".
    void report(benchmark::State& state, const std::string& prefix = {}, double budgetMs = 0) const;

private:
    std::vector<double> m_ms;
};

// The allocations per iteration of a timed loop, from the program's allocation counter, and the actors made
// new (not taken from a pool) by the running engine: a pool that grows makes some 80 allocations an actor.
// The actors in view over a timed loop, sampled every 64th step outside the timings: the two sides of a
// ratio should show the same scene.
class InViewMean {
public:
    void sample(const GameBench& game);
    void report(benchmark::State& state) const;

private:
    long m_steps = 0;
    double m_sum = 0;
    double m_shots = 0;
    int m_samples = 0;
};

class AllocationsPer {
public:
    AllocationsPer();
    // The name is a view, so that the call itself allocates nothing before the count is read.
    void report(benchmark::State& state, std::string_view name = "allocations_per_step") const;

private:
    std::size_t m_before;
    int m_actorsBefore;
};

} // namespace gamebench
