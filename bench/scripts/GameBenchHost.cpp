/*
 * Runs the game headless in a benchmark program and brings it to the state of a long run, so that
 * steps and draws can be timed alone. Building a GameBench resets process-wide state, opens a save
 * folder and a window, loads the game and starts the engine; destroying it takes this down again.
 * A benchmark creates actors and steps them, then grows the pools, then times. The free functions
 * compose wave records, comma-separated formation names tested against GameRules, and bring a
 * player to the busiest wave. Timings, InViewMean and AllocationsPer gather figures around the
 * timed loop and write them to the benchmark's counters.
 */
#include "GameBenchHost.h"

#include "AllocationCounter.h"
#include "EngineHost.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/Input.h"
#include "com/vantrel/Universal.h"
#include "com/vantrel/behavior/Behavior.h"
#include "com/vantrel/behavior/BehaviorManager.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/behavior/TimedTask.h"
#include "com/vantrel/graphics/BitmapAnimation.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/actor/ActorType.h"
#include "com/vantrel/models/actor/Animation.h"
#include "physics/dynamics/PhBody.h"
#include "platform/app/Application.h"
#include "platform/app/Lib.h"
#include "platform/app/Window.h"
#include "platform/display/Renderer.h"
#include "platform/display/Stage.h"
#include "platform/system/System.h"
#include "platform/utils/Assets.h"
#include "runtime/Map.h"
#include "runtime/Trace.h"
#include "scripts/Design_5_5_Enemy.h"
#include "scripts/GameRules.h"

#include <GLES2/gl2.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#define CALLGRIND_ZERO_STATS
// Without the Callgrind header the three requests expand to nothing, so timedStep needs no
// conditional code of its own.
#define CALLGRIND_DUMP_STATS_AT(name)
#endif

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <numeric>
#include <stdexcept>

namespace gamebench {

using namespace com::vantrel;

namespace {
// The player's shots' collision group in the game's table.
constexpr int PLAYER_SHOTS = 5;
} // namespace

const std::vector<std::string_view>& sceneClasses() {
    // Built on the first call and shared after that. A caller that leaves out more classes adds
    // them to its own copy.
    static const std::vector<std::string_view> names{
        "scripts.Design_55_55_title",     "scripts.Design_9_9_grid",       "scripts.Design_68_68_soundblocks",
        "scripts.Design_39_39_touchzone", "scripts.Design_53_53_gameover", "scripts.Design_34_34_menu",
        "scripts.Design_22_22_vendor",    "scripts.SceneEvents_0"};
    return names;
}

GameBench::GameBench(const std::vector<std::string_view>& leftOut) {
    // The last argument, 0, keeps a value already in the environment, so a run can still be given
    // other drivers from outside.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    runtime::setTraceEnabled(false);
    // The engine and the platform keep their state in statics, so a second game in one process
    // would start with the first one's. It also means that a GameBench has to be gone before the
    // next is built.
    platform::app::Lib::resetCurrent();
    platform::utils::Assets::reset();
    enginehost::resetEngineStatics();
    // Frames rendered for an earlier game of this program show that game's images: a run starts without
    // them, so that its own fill the shared sets as far as their bounds allow.
    graphics::BitmapAnimation::clearSharedFrames();
    m_saveFolder = gamehost::openSandbox();
    if (m_saveFolder.empty()) {
        throw std::runtime_error("no save folder");
    }
    m_window = &enginehost::openHeadless(m_application);
    // The software renderer may still be drawing when the render call returns: the frame is only done once
    // it has.
    m_application->setRenderHook([this](platform::display::Stage& stage) { render(stage); });
    gamehost::loadGame();
    // Classes are left out after the game has registered them and before the engine starts, since
    // starting it builds the scene with its behaviours.
    for (std::string_view name : leftOut) {
        gamehost::leaveOut({name});
    }
    m_universal = enginehost::startEngine(*m_window, [] { Input::loadInputConfig(); });
    engine = m_universal->engine();
    if (!engine) {
        throw std::runtime_error("the engine did not start");
    }
}

// Takes down in the reverse of the constructor's order: the scene, the engine, the window, the
// assets and last the save folder, which the engine may use until it has stopped.
GameBench::~GameBench() {
    // An actor's scripts hold their actor: ending the scene breaks those cycles.
    engine->cleanup();
    enginehost::stopEngine(m_universal);
    enginehost::closeHeadless(m_application);
    platform::utils::Assets::reset();
    gamehost::closeSandbox(m_saveFolder);
}

ActorPtr GameBench::create(const std::string& typeName, double x, double y, int layerID) {
    const auto type = behavior::Script::getActorTypeByName(typeName);
    // An unknown name throws here, where a typing error would otherwise leave a benchmark timing
    // an emptier scene. The queries below treat an unknown name as a type with no actors.
    if (!type) {
        throw std::runtime_error("no actor type " + typeName);
    }
    return engine->createActorOfType(type, x, y, layerID);
}

std::vector<ActorPtr> GameBench::liveOfType(const std::string& typeName) const {
    // The list holds its own references, so a caller may kill or recycle actors while going
    // through it. An actor counts as live when it is neither dead nor waiting in a pool.
    std::vector<ActorPtr> live;
    if (const auto type = behavior::Script::getActorTypeByName(typeName)) {
        for (const ActorPtr& actor : engine->getActorsOfType(type)) {
            if (actor && !actor->dead && !actor->recycled) {
                live.push_back(actor);
            }
        }
    }
    return live;
}

int GameBench::liveCountOfType(const std::string& typeName) const {
    // The same test as in liveOfType, but without building a list, so it adds no list allocation
    // to a measured loop.
    int count = 0;
    if (const auto type = behavior::Script::getActorTypeByName(typeName)) {
        for (const ActorPtr& actor : engine->getActorsOfType(type)) {
            count += actor && !actor->dead && !actor->recycled ? 1 : 0;
        }
    }
    return count;
}

int GameBench::liveActors() const {
    int count = 0;
    for (auto item : engine->allActors) {
        const ActorPtr& actor = item.value;
        count += actor && !actor->dead && !actor->recycled ? 1 : 0;
    }
    return count;
}

int GameBench::actorsInView(int groupID) const {
    int count = 0;
    for (auto item : engine->allActors) {
        const ActorPtr& actor = item.value;
        // A negative groupID counts actors of every group; any other value keeps to that one
        // collision group.
        count += actor && !actor->dead && !actor->recycled && actor->isOnScreenCache &&
                         (groupID < 0 || actor->groupID == groupID)
                     ? 1
                     : 0;
    }
    return count;
}

runtime::Dynamic GameBench::value(const ActorPtr& actor, std::string_view behavior,
                                  std::string_view field) const {
    return actor->getValue(behavior, field);
}

void GameBench::setValue(const ActorPtr& actor, std::string_view behavior, std::string_view field,
                         const runtime::Dynamic& to) {
    actor->setValue(behavior, field, to);
}

runtime::Dynamic GameBench::sceneValue(std::string_view behavior, std::string_view field) const {
    return engine->getValue(behavior, field);
}

void GameBench::setSceneValue(std::string_view behavior, std::string_view field, const runtime::Dynamic& to) {
    engine->setValue(behavior, field, to);
}

// Leaves the actors and their bodies to the engine alone. There is no way back in this class, and
// it reaches just what exists at the call: an actor created later comes with its behaviours
// running.
void GameBench::disableBehaviours() {
    // A disabled behaviour's tasks and listeners would still run: they go as well.
    for (const auto& behavior : engine->behaviors->getBehaviors()) {
        engine->behaviors->disableBehavior(behavior->name);
    }
    engine->whenUpdatedListeners = runtime::Dynamic::newArray();
    engine->whenDrawingListeners = runtime::Dynamic::newArray();
    if (engine->collisionListeners) {
        engine->collisionListeners->clear();
    }
    for (auto item : engine->allActors) {
        const ActorPtr& actor = item.value;
        if (actor && actor->behaviors) {
            for (const auto& behavior : actor->behaviors->getBehaviors()) {
                actor->disableBehavior(behavior->name);
            }
            actor->removeAllListeners();
        }
    }
    // Tasks are marked done rather than taken out, which leaves the removal to the engine's own
    // pass over its list.
    for (const auto& task : engine->tasks) {
        task->done = true;
    }
}

// Wraps actors round the view, so that a scene without behaviours keeps its load instead of
// drifting empty. HUD actors and those without a body stay where they are.
void GameBench::keepInView() {
    // The camera's position is in scaled pixels and the actors' positions are not, so it is
    // divided by the scale before the two are compared.
    const double left = Engine::cameraX / Engine::SCALE;
    const double top = Engine::cameraY / Engine::SCALE;
    const double width = Engine::screenWidth;
    const double height = Engine::screenHeight;
    for (auto item : engine->allActors) {
        const ActorPtr& actor = item.value;
        if (!actor || actor->dead || actor->recycled || actor->isHUD || !actor->body) {
            continue;
        }
        const double w = actor->getWidth();
        const double h = actor->getHeight();
        double x = actor->getX();
        double y = actor->getY();
        // The shift is the view's width plus the actor's own. With left 0, width 100 and w 10, an
        // actor at -11 goes to 99, and one at 100 goes to -10, where its right edge is at 0.
        // Neither result meets the opposite test, so an actor doesn't flip back on the next call.
        // An actor further out moves by one shift a call.
        x += x + w < left ? width + w : x >= left + width ? -(width + w) : 0;
        y += y + h < top ? height + h : y >= top + height ? -(height + h) : 0;
        // Only an actor that wrapped is placed again; the others keep the position the physics
        // gave them.
        if (x != actor->getX() || y != actor->getY()) {
            actor->setXY(x, y);
        }
    }
}

// Changes the actors present at the call. One created or taken into play later has whatever
// setting its creation gives it.
void GameBench::keepLeavers() {
    for (auto item : engine->allActors) {
        if (const ActorPtr& actor = item.value) {
            actor->killLeaveScreen = false;
        }
    }
}

// The number is a target, not an addition: with 120 waiting and 150 asked for, 30 are made, and
// with 150 or more waiting none are. Actors in play don't count towards it.
void GameBench::growPool(const std::string& typeName, int spare) {
    const auto type = behavior::Script::getActorTypeByName(typeName);
    if (!type) {
        throw std::runtime_error("no actor type " + typeName);
    }
    int waiting = 0;
    // An entry in the pool's list counts only while its actor is marked recycled, so an entry
    // already back in use is not taken for a spare.
    for (const ActorPtr& actor : engine->recycledActorsOfType[type->ID]) {
        waiting += actor && actor->recycled ? 1 : 0;
    }
    // All made before any goes back, as a burst has them live at once: the broad phase keeps room for
    // their proxies too.
    std::vector<ActorPtr> made;
    for (; waiting < spare; ++waiting) {
        made.push_back(engine->createActorOfType(type, -100, -100, 0));
    }
    for (const ActorPtr& actor : made) {
        engine->recycleActor(actor);
    }
}

void GameBench::growSpareLists() {
    // More at once than any of the game's scenes flashes, or lends live lists nested.
    constexpr std::size_t LISTS = 64;
    constexpr std::size_t FRAMES = 16;
    constexpr std::size_t LIVE_LISTS = 8;
    models::Actor::growSpareFilterLists(LISTS);
    graphics::BitmapAnimation::growSpareLists(LISTS, FRAMES);
    // The live lists are given room for the longest list of one type as it stands now, so this
    // belongs after the scene has been filled.
    std::size_t longest = 0;
    for (const auto& [type, actors] : engine->actorsOfType) {
        longest = std::max(longest, actors.size());
    }
    scripts::GameRules::LiveList::growSpares(LIVE_LISTS, longest);
    // A body's contacts as a long run's most crowded moment left them: more of them touching one body at
    // once than its first room holds.
    constexpr std::size_t CONTACTS = 32;
    // The room is reserved per body, for the actors that exist now. Call this after growPool, so
    // that actors it made and the engine still lists are reached as well.
    for (auto item : engine->allActors) {
        if (item.value && item.value->getBody()) {
            item.value->getBody()->m_contactRefs.reserve(CONTACTS);
        }
    }
}

// Renders the flashed frames ahead of the timings, so that the first hit in a timed step finds
// them in the shared set. The lists should hold each combination the game can show, in the order
// it would join them.
void GameBench::prepareFlashes(std::initializer_list<const char*> typeNames,
                               const std::vector<FilterList>& lists) {
    for (const char* name : typeNames) {
        const auto type = behavior::Script::getActorTypeByName(name);
        const auto found = type ? engine->actorsOfType.find(type->ID) : engine->actorsOfType.end();
        // The first actor listed stands for its type, as the animations are the same for the type.
        // With no such actor there is nothing to render from, so an unknown type and an absent one
        // both throw.
        if (found == engine->actorsOfType.end() || found->second.empty() || !found->second.front()) {
            throw std::runtime_error(std::string("no actor of type ") + name);
        }
        for (const auto& [animation, display] : found->second.front()->animationMap) {
            // Displays of another class are passed over, since the shared frames belong to
            // BitmapAnimation.
            const auto* shown = dynamic_cast<const graphics::BitmapAnimation*>(display.get());
            if (!shown) {
                continue;
            }
            // A player of its own: setting the filters renders the animation's frames into the shared set.
            graphics::BitmapAnimation probe(shown->model);
            for (const FilterList& list : lists) {
                probe.setFilters(&list);
            }
            probe.setFilters(nullptr);
        }
    }
}

// Gives every sequence of 1 to `longest` filters, with repeats and with order kept. Filters A and
// B with longest 2 give A, B, AA, AB, BA and BB. The count grows as a power of the length: 3
// filters to length 3 give 3 + 9 + 27 = 39 lists.
std::vector<FilterList> joinedFlashes(const FilterList& filters, int longest) {
    std::vector<FilterList> lists;
    // Starting from one empty list makes the first round produce the single filters. The empty
    // list itself never enters the result.
    std::vector<FilterList> last{FilterList{}};
    for (int length = 1; length <= longest; ++length) {
        std::vector<FilterList> longer;
        for (const FilterList& list : last) {
            for (const auto& filter : filters) {
                longer.push_back(list);
                longer.back().push_back(filter);
            }
        }
        lists.insert(lists.end(), longer.begin(), longer.end());
        last = std::move(longer);
    }
    return lists;
}

std::vector<FilterList> enemyFlashes() {
    // A hit over a heal's tint, a heal over a hit's flash, two hits close together and the like.
    FilterList filters = scripts::GameRules::brightnessFilter(75);
    filters.insert(filters.end(), scripts::Design_5_5_Enemy::healTint().begin(),
                   scripts::Design_5_5_Enemy::healTint().end());
    return joinedFlashes(filters, 3);
}

void GameBench::unlockAchievements(std::initializer_list<const char*> keys) {
    const runtime::Dynamic map = behavior::Script::getGameAttribute("achglobalmap");
    runtime::Map* achievements = map.ifMap();
    for (const char* key : keys) {
        // Only a numeric entry that is still 0 is set. A missing key is not added, a time already
        // recorded is kept, and without the map nothing happens.
        const runtime::Dynamic* time = achievements ? achievements->find(key) : nullptr;
        if (time && time->isNumber() && time->asFloat() == 0) {
            achievements->set(key, 1);
        }
    }
}

// Creates the tasks all at once, so that each needs a block of its own; made and dropped one by
// one, they could share a single block.
void GameBench::growTasks(int spare) {
    std::vector<std::shared_ptr<behavior::TimedTask>> made;
    made.reserve(static_cast<std::size_t>(spare));
    for (int i = 0; i < spare; ++i) {
        made.push_back(behavior::Script::runStepLater(
            0, false, {}, [](runtime::Object&) {}, nullptr));
    }
    // Never run: they leave the engine's list at once, and their blocks go back as `made` ends.
    engine->tasks.resize(engine->tasks.size() - made.size());
}

void GameBench::step(int n) {
    for (int i = 0; i < n; ++i) {
        // The clock moves before the update, so that scripts asking for the time see this step's.
        // It moves by exactly one step whatever the real time taken, which keeps runs repeatable.
        platform::system::System::advanceVirtualClock(Engine::STEP_SIZE);
        engine->update(Engine::STEP_SIZE);
        // As the application's frame loop does after each step: the controls pressed or released in it are
        // reset.
        Input::update();
    }
}

// Returns the wall time of one step in seconds, the unit that SetIterationTime takes.
double GameBench::timedStep() {
    // Read once for the process, while the steps are counted for each game. Unset, 0 or text that
    // is not a number turns both the zeroing and the dump off.
    static const long dumpAfter = [] {
        const char* steps = std::getenv("CALLGRIND_STEPS");
        return steps ? std::atol(steps) : 0L;
    }();
    // Drops the costs gathered before the first timed step, such as loading and warming up.
    if (dumpAfter > 0 && m_timedSteps == 0) {
        CALLGRIND_ZERO_STATS;
    }
    // The request flips collection, so the pair limits it to the step only when Callgrind was
    // started with collection off. Both requests stand outside the two clock readings, so their
    // own cost is not timed.
    CALLGRIND_TOGGLE_COLLECT;
    const auto start = std::chrono::steady_clock::now();
    step();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    CALLGRIND_TOGGLE_COLLECT;
    // Equality makes the dump happen once for a game: with CALLGRIND_STEPS at 500 it covers steps
    // 1 to 500, and later steps add nothing to it.
    if (++m_timedSteps == dumpAfter) {
        CALLGRIND_DUMP_STATS_AT("timed steps");
    }
    return took.count();
}

// Goes through the application's own frame, whose drawing comes back through the render hook; draw
// below calls render directly and takes no step.
void GameBench::frame() {
    m_application->stepFrame(FRAME_BUDGET_MS);
}

void GameBench::draw() {
    engine->draw();
    render(*m_window->stage());
}

void GameBench::render(platform::display::Stage& stage) {
    // The figure is replaced on each render, so a benchmark reads it after the frame it wants. On
    // a stage without a renderer it covers glFinish alone.
    const auto start = std::chrono::steady_clock::now();
    if (platform::display::Renderer* renderer = stage.renderer()) {
        renderer->renderStage(stage);
    }
    glFinish();
    m_renderMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void announceBusiestWave(Engine& engine) {
    // The wave number and the enemies are stored before the event is sent, so that its handler
    // finds them in place.
    engine.setValue("SceneEvents_0", "_currentwave", BUSIEST_WAVE);
    runtime::Dynamic state = behavior::Script::getGameAttribute("gamestate");
    if (state.isMap()) {
        state.set("enemies", std::string("wigsquid20,wigsquid20,wigsquid20,wigsquid20,wigsquid20,wigsquid20,"
                                         "octopod,octopod,mantaray,mantaray,starshooter,puffer"));
    }
    behavior::Script::sayToScene("SceneEvents_0", "_customEvent_wave");
}

// Repeats each name its number of times, in the order given: {"a", 2} and {"b", 1} become "a,a,b".
// A count of 0 adds neither name nor comma.
std::string recordOf(std::initializer_list<std::pair<std::string_view, int>> counts) {
    std::string record;
    for (const auto& [name, times] : counts) {
        for (int i = 0; i < times; ++i) {
            record += (record.empty() ? "" : ",") + std::string(name);
        }
    }
    return record;
}

std::string lateWaveMix() {
    // 6 rows and 4 times 57 others make 234 formations.
    return recordOf(
        {{"wigsquid20", 6}, {OFF_GRID[0], 57}, {OFF_GRID[1], 57}, {OFF_GRID[2], 57}, {OFF_GRID[3], 57}});
}

std::string lateWaveMixWith(long kind, int extra) {
    // A negative kind means the plain mix; otherwise it is an index into OFF_GRID and has to be
    // within it.
    return kind < 0 ? lateWaveMix() : lateWaveMix() + "," + recordOf({{OFF_GRID[kind], extra}});
}

namespace {

using Rule = scripts::GameRules::FormationRule;

// The grid formation with the most counted enemies: six of its rows were the dearest in play.
const Rule& dearestRow() {
    static constexpr std::string_view GRID[] = {"wigsquid3", "wigsquid5", "wigsquid10", "wigsquid20",
                                                "clammer",   "clammer2",  "clammer3",   "jelly"};
    const Rule* row = scripts::GameRules::formation(GRID[0]);
    for (const std::string_view name : GRID) {
        const Rule* rule = scripts::GameRules::formation(name);
        // The comparison is strict, so the earlier name wins a tie. The rules are used without a
        // null check: each name in GRID must be one that GameRules knows.
        row = rule->counted > row->counted ? rule : row;
    }
    return *row;
}

// The record grown by the kinds in turn, each one formation at a time until the rule stops it: its own count,
// the whole load or the budget.
std::string grown(std::string record, const std::vector<std::string_view>& kinds, int wave) {
    // The order of the kinds matters, as an earlier one takes the room of a later one. If a load
    // of 10 were the only limit and the record stood at 4, kind A of load 3 would be added twice
    // and leave nothing for B of load 2, while B first would be added three times and leave
    // nothing for A.
    for (const std::string_view kind : kinds) {
        while (true) {
            std::string longer = record + "," + std::string(kind);
            // The longer record is tested before it replaces the kept one, so the last accepted
            // one is returned. The loop ends only because the rule refuses at some length.
            if (!scripts::GameRules::recordableWave(longer, wave)) {
                break;
            }
            record = std::move(longer);
        }
    }
    return record;
}

// How many of each formation the record names.
std::map<std::string, int> formationCounts(const std::string& record) {
    std::map<std::string, int> counts;
    for (std::size_t start = 0; start <= record.size();) {
        // After the last comma the search finds nothing, and the minimum turns that into the end
        // of the record. For "a,b" the names start at 0 and 2, and the next start, 4, is past the
        // size of 3.
        const std::size_t comma = std::min(record.find(',', start), record.size());
        const std::string name = record.substr(start, comma - start);
        // Unknown names are dropped, which is why reportRecord can use the rule of each name
        // without checking it.
        if (scripts::GameRules::isFormation(name)) {
            counts[name] += 1;
        }
        start = comma + 1;
    }
    return counts;
}

} // namespace

std::string rowsWith(long kind, int count) {
    const std::string rows = recordOf({{dearestRow().name, 6}});
    return kind < 0 ? rows : rows + "," + recordOf({{OFF_GRID[kind], count}});
}

// Puts the six rows first and then the kinds in the order of OFF_GRID. A `grow` of 0 or more then
// adds that kind until the rule stops it; a negative one leaves the record as counted.
std::string recordWith(int wave, const KindCounts& counts, long grow) {
    std::string record = rowsWith(-1, 0);
    for (std::size_t k = 0; k < counts.size(); ++k) {
        // A kind with no formations is skipped, since its empty text would leave a stray comma in
        // the record.
        if (counts[k] > 0) {
            record += "," + recordOf({{OFF_GRID[k], counts[k]}});
        }
    }
    return grow < 0 ? record : grown(record, {OFF_GRID[grow]}, wave);
}

// Reads back the counts that recordWith takes, by the same index. The grid rows are not part of
// the result, and a kind the record doesn't name gives 0.
KindCounts kindCounts(const std::string& record) {
    const std::map<std::string, int> counts = formationCounts(record);
    KindCounts kinds{};
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        const auto found = counts.find(std::string(OFF_GRID[k]));
        kinds[k] = found == counts.end() ? 0 : found->second;
    }
    return kinds;
}

const std::vector<Corner>& recordCorners(int wave) {
    // Each wave's corners are grown once: the rows' registration and each row ask for them.
    static std::map<int, std::vector<Corner>> grownCorners;
    if (const auto known = grownCorners.find(wave); known != grownCorners.end()) {
        return known->second;
    }
    const std::string rows = rowsWith(-1, 0);
    // The entry is made here and filled in place. A map doesn't move its entries, so a reference
    // returned for one wave stays valid when another wave is added.
    std::vector<Corner>& corners = grownCorners[wave];
    // Every order of every subset of the kinds: each order is a permutation's prefix.
    std::vector<std::size_t> order(std::size(OFF_GRID));
    // next_permutation visits every order only when it starts from the ascending one.
    std::iota(order.begin(), order.end(), 0);
    std::vector<std::vector<std::size_t>> orders;
    do {
        for (std::size_t length = 1; length <= order.size(); ++length) {
            std::vector<std::size_t> prefix(order.begin(), order.begin() + static_cast<long>(length));
            // Permutations share their beginnings, so the same prefix comes up again. Three kinds
            // have 6 permutations with 18 prefixes, of which 3 + 6 + 6 = 15 differ.
            if (std::find(orders.begin(), orders.end(), prefix) == orders.end()) {
                orders.push_back(std::move(prefix));
            }
        }
    } while (std::next_permutation(order.begin(), order.end()));
    for (const std::vector<std::size_t>& kinds : orders) {
        std::string name;
        std::vector<std::string_view> names;
        for (const std::size_t k : kinds) {
            name += (name.empty() ? "" : "+") + std::string(OFF_GRID[k]);
            names.push_back(OFF_GRID[k]);
        }
        std::string record = grown(rows, names, wave);
        // Two orders that reach the same counts are one corner.
        const bool known = std::any_of(corners.begin(), corners.end(), [&record](const Corner& c) {
            return formationCounts(c.record) == formationCounts(record);
        });
        // The first order to reach these counts gives the corner its name, and later ones are
        // dropped.
        if (!known) {
            corners.push_back({std::move(name), std::move(record)});
        }
    }
    return corners;
}

// An empty string means that the wave has no entry in the table or that the rules don't accept the
// record built from it, so a caller has to test for it before using the result.
std::string costliestRecord(int wave) {
    const auto found = std::find_if(std::begin(COSTLIEST_CORNERS), std::end(COSTLIEST_CORNERS),
                                    [wave](const auto& costliest) { return costliest.first == wave; });
    if (found == std::end(COSTLIEST_CORNERS)) {
        return {};
    }
    const std::string record = recordWith(wave, found->second, -1);
    return scripts::GameRules::recordableWave(record, wave) ? record : std::string();
}

void reportRecord(benchmark::State& state, const std::string& record, int wave) {
    double load = 0;
    for (const auto& [name, count] : formationCounts(record)) {
        state.counters["record_" + name] = count;
        load += count * scripts::GameRules::formation(name)->load;
    }
    state.counters["record_load"] = load;
    // A share of the most the wave allows: 1 is a record exactly at the bound.
    state.counters["record_load_of_bound"] = load / scripts::GameRules::mostRecordLoad(wave);
    state.counters["record_spread_of_bound"] = scripts::GameRules::recordSpreadOfBound(record, wave);
}

void hyper(const ActorPtr& player) {
    if (!player) {
        return;
    }
    // The values are set before the event is sent, so that its handler sees them. The fire key is
    // pressed and not released here, so it stays down for the frames that follow.
    player->setValue("Movement", "_power", 3);
    player->setValue("Movement", "_powertext", "hyper");
    player->shout("_customEvent_powerup");
    behavior::Script::simulateKeyPress("fire");
}

void keepFiring(const ActorPtr& player, int frame) {
    // Acts on frames 0, 13, 26 and so on: 16 times in a pass of 200 frames, the last at 195.
    if (!player || frame % 13 != 0) {
        return;
    }
    player->setValue("Movement", "_energy", 30);
    // Released before it is pressed, as a key still down from the last time would not count as a
    // new press.
    behavior::Script::simulateKeyRelease("ammo1");
    behavior::Script::simulateKeyPress("ammo1");
}

void toBusiestWave(Engine& engine, const ActorPtr& player, const std::function<void()>& frame) {
    // Each pass counts its frames from 0, so it begins with a shot. The stepping itself is left to
    // the caller's function.
    const auto pass = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            keepFiring(player, i);
            frame();
        }
    };
    announceBusiestWave(engine);
    hyper(player);
    pass(200);
    pass(400);
    // The wave is announced again after 600 frames, so that its enemies join what is left of the
    // first, and 200 frames more bring them into play.
    announceBusiestWave(engine);
    hyper(player);
    pass(200);
}

double Timings::mean() const {
    return m_ms.empty() ? 0
                        : std::accumulate(m_ms.begin(), m_ms.end(), 0.0) / static_cast<double>(m_ms.size());
}

double Timings::quantile(double q) const {
    if (m_ms.empty()) {
        return 0;
    }
    std::vector<double> sorted = m_ms;
    std::sort(sorted.begin(), sorted.end());
    // Takes the nearest rank, so the result is a time that was measured and not one between two.
    // Five timings at 0.5 give a rank of 3, the middle one; four give 2, the lower of the middle
    // two. The clamp keeps a q of 0 on the first timing.
    const auto rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

double Timings::worst() const {
    return m_ms.empty() ? 0 : *std::max_element(m_ms.begin(), m_ms.end());
}

void Timings::report(benchmark::State& state, const std::string& prefix, double budgetMs) const {
    const std::pair<const char*, double> figures[] = {
        {"mean", mean()}, {"median", quantile(0.5)}, {"p99", quantile(0.99)}, {"worst", worst()}};
    for (const auto& [name, ms] : figures) {
        state.counters[prefix + name + "_ms"] = ms;
        // Without a positive budget the shares are left out, which also avoids a division by zero.
        // 8 ms of a 16 ms budget reads 0.5.
        if (budgetMs > 0) {
            state.counters[prefix + name + "_of_budget"] = ms / budgetMs;
        }
    }
}

void InViewMean::sample(const GameBench& game) {
    // Counting goes through all the actors, so it is done on steps 0, 64, 128 and so on. Both sums
    // come from the same steps and share one number of samples.
    if (m_steps++ % 64 == 0) {
        m_sum += game.actorsInView();
        m_shots += game.actorsInView(PLAYER_SHOTS);
        ++m_samples;
    }
}

void InViewMean::report(benchmark::State& state) const {
    state.counters["mean_in_view"] = m_samples > 0 ? m_sum / m_samples : 0;
    state.counters["mean_player_shots_in_view"] = m_samples > 0 ? m_shots / m_samples : 0;
}

// Takes its starting figures when it is built, so it belongs right before the loop: whatever is
// allocated between the two is counted as the loop's.
AllocationsPer::AllocationsPer()
    : m_before(bench::allocationCount()), m_actorsBefore(Engine::engine ? Engine::engine->nextID : 0) {
    bench::traceAllocations(true);
}

void AllocationsPer::report(benchmark::State& state, std::string_view counter) const {
    // Read before anything else here, so that the strings and counters made by the report are not
    // counted.
    const double made = static_cast<double>(bench::allocationCount() - m_before);
    // The label on the stack: the trace, still on, would otherwise list the name's own allocation.
    char label[64];
    // A string_view need not end in a null character, so its length is passed with it. A name
    // longer than 63 characters is cut.
    std::snprintf(label, sizeof label, "%.*s", static_cast<int>(counter.size()), counter.data());
    bench::traceAllocations(false, label);
    const std::string name(counter);
    // At least 1, so that a run without iterations doesn't divide by zero.
    const double iterations = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters[name] = made / iterations;
    if (Engine::engine && std::getenv("BENCH_ALLOCATION_STACKS")) {
        // The actors the loop made new, by type: the pools that were not grown far enough.
        std::map<std::string, int> made;
        for (auto item : Engine::engine->allActors) {
            // IDs rise with each new actor, so one at or above the starting value was made since
            // then. The list shows those the engine still holds, while the counter below includes
            // those already gone.
            if (item.value && item.value->ID >= m_actorsBefore && item.value->getType()) {
                ++made[item.value->getType()->name];
            }
        }
        for (const auto& [type, count] : made) {
            std::fprintf(stderr, "new actors %s: %d\n", type.c_str(), count);
        }
    }
    if (Engine::engine) {
        // "new_actors_per_step" beside "allocations_per_step".
        const std::size_t at = name.find("_per_");
        // A counter name without "_per_" gets "_per_iteration" as its unit.
        const std::string unit = at == std::string::npos ? "_per_iteration" : name.substr(at);
        state.counters["new_actors" + unit] = (Engine::engine->nextID - m_actorsBefore) / iterations;
    }
}

} // namespace gamebench
