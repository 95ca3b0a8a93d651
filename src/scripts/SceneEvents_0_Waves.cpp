// The enemy count, the wave end, the wave start with its cost tiers, the formations and the assault.
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/actor/ActorType.h"
#include "runtime/Map.h"
#include "runtime/Trace.h"
#include "scripts/ContentIds.h"
#include "scripts/GameRules.h"
#include "scripts/SceneEvents_0.h"

#include <cmath>

namespace scripts {

using com::vantrel::behavior::Script;
using runtime::Dynamic;

namespace {
// A null actor or one without a type counts as no Puffer, and the test goes by the type's name
// rather than its ID.
bool isPuffer(const Script::ActorPtr& actor) {
    return actor && actor->getType() && actor->getType()->name == "Puffer";
}

// The text "no" stands for an empty record. A game state that is no map reads the same way, so
// callers need no second check.
std::string recordedWave() {
    const Dynamic state = Script::getGameAttribute("gamestate");
    return state.ifMap() ? state.get("enemies").toString() : std::string("no");
}

// Without a game state map the text is dropped, and recordedWave goes on answering "no".
void setRecordedWave(const std::string& text) {
    const Dynamic state = Script::getGameAttribute("gamestate");
    if (state.ifMap()) {
        state.set("enemies", text);
    }
}

std::string wholeText(double value) {
    return Dynamic(value).toString();
}

} // namespace

// --- Enemy count and wave end ---

void SceneEvents_0::enemyCreated(const ActorPtr& actor) {
    // Puffers stay out of the count, so a living one never holds a wave open.
    if (!_game || !actor || isPuffer(actor)) {
        return;
    }
    _enemies += 1;
    // An actor reused at the same address overwrites its older entry, so its death is judged by
    // the run it was last counted in.
    countedIn[actor.get()] = run;
}

void SceneEvents_0::enemyKilled(const ActorPtr& actor) {
    if (!actor || isPuffer(actor)) {
        return;
    }
    // Only an enemy counted in this run is counted down: a specimen of the title or a left-over of a lost
    // run would end a wave while its enemies live.
    const auto counted = countedIn.find(actor.get());
    const bool thisRun = counted != countedIn.end() && counted->second == run;
    // The entry goes even when this death will not count. A second report for the same actor then
    // finds nothing and cannot lower the count twice.
    if (counted != countedIn.end()) {
        countedIn.erase(counted);
    }
    if (!_game || !thisRun) {
        return;
    }
    _enemies -= 1;
    if (_enemies > 0) {
        return;
    }
    // Must be settled here, at the last counted death: waveSpawn clears the flag again for the
    // next wave.
    if (_score == 0) {
        _pacifist = true;
    }
    // Puffers were not counted, so some may outlive the last enemy. Each is told to puff, and its
    // effect gets its own delay of up to 250 ms so that several do not sound at once.
    for (const ActorPtr& puffer : liveOfType(PUFFER)) {
        puffer->shout("_customEvent_puff");
        later(Script::randomFloatBetween(0, 0.25) * 1000, [] { GameRules::playEffect("puffring"); });
    }
    later(250, [this] { waveEnd(); });
}

void SceneEvents_0::waveEnd() {
    // The run may have ended in the 250 ms since the last kill. Then the wave is not credited and
    // its record stays.
    if (Script::asBoolean(Script::getValueForScene("gameover", "_gameover"))) {
        return;
    }
    const Dynamic total = Script::getGameAttribute("total");
    double waves = 0;
    if (total.ifMap()) {
        // Without a map of totals, waves stays 0 and the second chain below is climbed with 0.
        waves = GameRules::number(total.get("waves")) + 1;
        total.set("waves", waves);
    }
    // The record is cleared and the counters are advanced before saveThen, so the finished wave is
    // not there to be replayed when the save is made.
    setRecordedWave("no");
    _currentwave = GameRules::nextWaveCount(_currentwave);
    _gamewaves = GameRules::nextWaveCount(_gamewaves);
    static constexpr GameRules::ChainLevel WAVES[] = {
        {"wave1", 5}, {"wave2", 15}, {"wave3", 30}, {"wave4", 60}};
    static constexpr GameRules::ChainLevel TOTAL_WAVES[] = {
        {"wavetotal1", 20}, {"wavetotal2", 200}, {"wavetotal3", 2000}, {"wavetotal4", 20000}};
    // Given the already advanced _currentwave, not the number of the wave just finished.
    GameRules::climbChain(WAVES, _currentwave);
    GameRules::climbChain(TOTAL_WAVES, waves);
    saveThen([this] { _customEvent_score(); });
}

// Runs the continuation once the save reports back, whether it succeeded or not, so a failed save
// does not stall the waves. The continuations capture a bare this; the weak pointer keeps them
// from running after the scene object is gone.
void SceneEvents_0::saveThen(std::function<void()> then) {
    _customEvent_save();
    std::weak_ptr<runtime::Object> self = weak_from_this();
    Script::saveGame("mySave", [self, then = std::move(then)](bool) {
        if (self.lock()) {
            then();
        }
    });
}

// --- Wave start ---

void SceneEvents_0::_customEvent_wave() {
    // The tutorial opens a new run. A run past its first wave, resumed or with its tutorials reset in the
    // pause menu, goes on with its own waves; the tutorial comes with the next new run.
    if (!Script::asBoolean(Script::getGameAttribute("tutorial")) && _currentwave <= 1) {
        _customEvent_tutorialwave();
        return;
    }
    // The lower bound rises with each wave since the last shop: 3 draws from 3 to 5, 4 from 4 to
    // 5, and 5 can only give 5. The cap comes before the cast because converting a double outside
    // int's range is undefined.
    _random = Script::randomInt(static_cast<int>(std::trunc(std::fmin(_sincevendor, 1e6))), 5);
    // A recorded wave is replayed before any shop visit. As _sincevendor restarts at 0 and must
    // exceed 2, at least three waves lie between two visits.
    if (_random == 5 && _sincevendor > 2 && recordedWave() == "no") {
        Script::shoutToScene("_customEvent_vendor");
        _sincevendor = 0;
        return;
    }
    saveThen([this] { waveAfterSave(); });
}

void SceneEvents_0::waveAfterSave() {
    const double H = Script::getScreenHeight();
    // The text is also what the banner is removed by, so it is built once and captured by value.
    const std::string banner = "WAVE " + wholeText(_currentwave);
    later(Script::randomFloatBetween(0, 0.33) * 1000,
          [this, banner, H] { _customBlock_Draw(banner, _customBlock_centerit(banner), H * 0.35); });
    later(Script::randomFloatBetween(0, 0.33) * 1000,
          [this, H] { _customBlock_Draw("INCOMING", _customBlock_centerit("INCOMING"), H * 0.35 + 8); });
    // One second is longer than the latest drawing delay of 330 ms, so both texts are up before
    // their removal is scheduled.
    later(1000, [this, banner] {
        _sincevendor = GameRules::nextWaveCount(_sincevendor);
        _row2 = false;
        // Wave 1 gets a budget of 6, wave 10 one of 15. It is set before waveSpawn, which spends
        // it.
        _wavepoints = _currentwave + 5;
        // The row is asked for half a second before waveSpawn starts taking points from the grid.
        Script::sayToScene("grid", "_customEvent_row1");
        later(Script::randomFloatBetween(0, 0.33) * 1000,
              [this, banner] { _customBlock_RemoveDraw(banner); });
        later(Script::randomFloatBetween(0, 0.33) * 1000, [this] { _customBlock_RemoveDraw("INCOMING"); });
        later(500, [this] { waveSpawn(); });
    });
}

void SceneEvents_0::waveSpawn() {
    GameRules::playEffect("incomingwave");
    // These resets come before any formation is placed, since charge adds to _timegoal as each one
    // arrives.
    _flawless = true;
    _pacifist = false;
    _timegoal = 0;
    _timer = 0;
    // _timer counts seconds while a counted enemy lives; leftover Puffers do not keep it going.
    every(1000, [this] {
        if (_enemies <= 0) {
            return false;
        }
        _timer += 1;
        return true;
    });
    // The delay lets the code below place and record the formations first, so the save carries
    // them and a resumed wave can be replayed.
    later(20, [this] {
        _customEvent_save();
        Script::saveGame("mySave");
    });
    if (recordedWave() != "no") {
        replayWave();
    } else {
        fillBudget();
    }
}

// Asks for the second row at most once a wave, when fewer than two points are free; waveAfterSave
// resets _row2. It runs before each formation because each may use up a point.
void SceneEvents_0::secondRowCheck() {
    const Dynamic grid = Script::getValueForScene("grid", "_grid");
    if ((!grid.ifArray() || grid.length() < 2) && !_row2) {
        Script::sayToScene("grid", "_customEvent_row2");
        _row2 = true;
    }
}

// The budget falls inside the formation handlers, through charge. Wave 1 has 6 points: tier 4 may
// give clammer2 for 5, and the 1 left draws tier 1, wigsquid3 for 1. A formation may cost one more
// than is left, so the loop tests for above zero rather than for exactly zero.
void SceneEvents_0::fillBudget() {
    int draws = 0;
    while (_wavepoints > 0) {
        // Nothing may be placeable (no free point, too few enemies) or the budget absurd: give up.
        if (++draws > MAX_BUDGET_DRAWS) {
            runtime::trace("wave " + wholeText(_currentwave) + ": budget of " + wholeText(_wavepoints) +
                           " left unspent after " + std::to_string(MAX_BUDGET_DRAWS) + " draws");
            break;
        }
        secondRowCheck();
        const int tier = drawTier();
        Script::shoutToScene("_customEvent_cost" + std::to_string(tier));
    }
}

int SceneEvents_0::drawTier() {
    const double P = _wavepoints;
    if (P <= 1) {
        return 1;
    }
    // Budgets are whole; one that is not (a damaged save) draws as the whole budgets around it do.
    if (P < 3) {
        return Script::randomInt(1, 2);
    }
    // Tested before the casts below, so a huge budget is never converted to int.
    if (P >= LARGE_BUDGET) {
        return Script::randomInt(FIRST_LARGE_TIER, LAST_LARGE_TIER);
    }
    // A budget of 6 draws tiers 4 to 6, and 3 draws 1 to 3, so the choice stays near what can be
    // paid.
    return Script::randomInt(static_cast<int>(std::trunc(P - 2)), static_cast<int>(std::trunc(P)));
}

void SceneEvents_0::replayWave() {
    // The names are taken out and the record is cleared before the replay because each formation
    // records itself again when placed. Left in, every name would double.
    _checklist = GameRules::splitList(recordedWave(), ',');
    setRecordedWave("no");
    const Dynamic names = _checklist;
    for (int i = 0; i < names.length(); ++i) {
        // Only formations are replayed: any other name would be a scene event (the shop, a new run).
        const std::string name = names.at(i).toString();
        if (!GameRules::isFormation(name)) {
            // Cut to 80 characters so that a damaged record cannot flood the trace.
            runtime::trace("wave " + wholeText(_currentwave) + ": recorded '" + name.substr(0, 80) +
                           "' is no formation, skipped");
            continue;
        }
        secondRowCheck();
        Script::shoutToScene("_customEvent_" + name);
    }
    // Only a counted enemy's death ends a wave. A record whose formations placed none (Puffers and
    // StarShooters wait for two) gets the rest of the budget drawn as a fresh wave does, which always
    // places some.
    if (_game && _enemies <= 0) {
        runtime::trace("wave " + wholeText(_currentwave) +
                       ": the recorded formations placed no counted enemy; the budget is filled afresh");
        fillBudget();
    }
}

// Tier n is entry n - 1, and each name is the ending of a _customEvent_ handler. A tier is only
// roughly the price: clammer2 costs 5 in tier 4, and puffer costs 2 in both tier 2 and tier 5. The
// last tier is empty, so drawing it spends nothing but one of fillBudget's draws.
const std::vector<std::vector<const char*>>& SceneEvents_0::costTiers() {
    static const std::vector<std::vector<const char*>> tiers = {{"wigsquid3"},
                                                                {"wigsquid5", "puffer"},
                                                                {"clammer"},
                                                                {"wigsquid10", "clammer2", "starshooter"},
                                                                {"mantaray", "jelly", "puffer"},
                                                                {"octopod", "clammer3", "wigsquid20"},
                                                                {}};
    return tiers;
}

void SceneEvents_0::costTier(int tier) {
    const std::vector<std::vector<const char*>>& tiers = costTiers();
    if (tier < 1 || tier > static_cast<int>(tiers.size())) {
        return;
    }
    const auto& names = tiers[static_cast<std::size_t>(tier - 1)];
    _cost = Dynamic::newArray();
    for (const char* name : names) {
        _cost.push(std::string(name));
    }
    // Leaves before the draw, whose upper bound would be -1 for an empty tier.
    if (names.empty()) {
        return;
    }
    const int index = Script::randomInt(0, static_cast<int>(names.size()) - 1);
    Script::shoutToScene(std::string("_customEvent_") + names[static_cast<std::size_t>(index)]);
}

// --- The assault ---

void SceneEvents_0::assaultRun() {
    // One round for each living Dolphin, and each round sends at most one squid.
    for (std::size_t p = 0; p < liveOfType(DOLPHIN).size(); ++p) {
        const auto type = Script::getActorType(WIGGLE_SQUID);
        if (!type) {
            return;
        }
        // A copy: the charge may create or recycle squids.
        const GameRules::LiveList squids(WIGGLE_SQUID);
        for (const ActorPtr& squid : squids) {
            // The list is a copy, so an entry may have died or been recycled since it was made. A
            // squid already charging is passed over.
            if (!squid || squid->dead || squid->recycled ||
                Script::asBoolean(squid->getValue("ActorEvents_2", "_assault"))) {
                continue;
            }
            // Each squid has one chance in three, tried in list order until one goes. With fewer
            // than four enemies left the first eligible squid charges for certain.
            _random = Script::randomInt(0, 2);
            if (_enemies < 4) {
                _random = 2;
            }
            if (_random != 2) {
                continue;
            }
            squid->shout("_customEvent_assault");
            // Steps with no function value: an assault every few seconds allocates nothing.
            for (const double ms : {0.0, 100.0}) {
                Script::runStepLater(ms, false, weak_from_this(),
                                     [](runtime::Object&) { GameRules::playEffect("wig"); });
            }
            break;
        }
    }
}

// --- Formations ---

void SceneEvents_0::charge(const Formation& formation) {
    _wavepoints -= formation.cost;
    _timegoal += formation.timeGoal;
}

// An unknown type or a missing engine places nothing and reports nothing. Callers charge the cost
// all the same, so the budget still runs down.
void SceneEvents_0::place(int typeID, double x, double y) {
    const auto type = Script::getActorType(typeID);
    if (type && Script::engine) {
        Script::createRecycledActorOnLayer(type, x, y, Script::engine->getLayerById(PLAY_LAYER));
    }
}

namespace {

// Builds the comma-separated list that replayWave splits: "no" becomes "clammer", then
// "clammer,jelly".
void record(const char* name) {
    const std::string text = recordedWave();
    setRecordedWave(text == "no" ? std::string(name) : text + "," + name);
}

} // namespace

bool SceneEvents_0::onGridPoint(const Formation& formation, bool chargeWithoutPoint,
                                const std::function<void(double fx, double fy)>& placeAt) {
    const Dynamic grid = Script::getValueForScene("grid", "_grid");
    runtime::Array* points = grid.ifArray();
    if (!points || points->empty()) {
        // A budget of 1 can draw only wigsquid3. With no free point it is charged anyway, or
        // fillBudget would repeat the same draw up to its limit.
        if (chargeWithoutPoint) {
            charge(formation);
        }
        return false;
    }
    // _random is first an index, then the number of the point found there: index 1 in 4, 7, 9
    // gives 7, read below under the keys 7X and 7Y.
    _random = Script::randomInt(0, static_cast<int>(points->size()) - 1);
    const Dynamic chosen = points->at(static_cast<std::size_t>(_random));
    _random = GameRules::number(chosen);
    // A used point leaves the grid so that the next formation cannot land on it. The loop must
    // stop after the erase, which invalidates the iterator.
    for (auto it = points->begin(); it != points->end(); ++it) {
        if (*it == chosen) {
            points->erase(it);
            break;
        }
    }
    const Dynamic fractions = Script::getValueForScene("grid", "_gridpoints");
    const std::string key = wholeText(_random);
    const double fx = GameRules::number(fractions.get(key + "X"));
    const double fy = GameRules::number(fractions.get(key + "Y"));
    placeAt(fx, fy);
    charge(formation);
    record(formation.name);
    return true;
}

// Puffers are not counted themselves, so two Puffers do not make room for a third.
bool SceneEvents_0::enoughEnemies() const {
    return _enemies > 1;
}

void SceneEvents_0::atGridPoint(const Formation& formation, std::initializer_list<Offset> offsets,
                                bool roundY) {
    const double W = Script::getScreenWidth(), H = Script::getScreenHeight();
    // The lambda holds the formation by reference and offsets whose storage belongs to the
    // caller's expression. It works because onGridPoint calls it before returning; it must not be
    // stored for later.
    onGridPoint(formation, false, [this, &formation, offsets, roundY, W, H](double fx, double fy) {
        for (const Offset& offset : offsets) {
            const double y = fy * H + offset.dy;
            place(formation.typeID, fx * W + offset.dx, roundY ? GameRules::roundHalfUp(y) : y);
        }
    });
}

void SceneEvents_0::_customEvent_clammer() {
    atGridPoint({"clammer", CLAMMER, 3, 3}, {{-4, 0}}, true);
}

void SceneEvents_0::_customEvent_clammer2() {
    atGridPoint({"clammer2", CLAMMER, 5, 4}, {{1, 0}, {-9, 0}}, true);
}

void SceneEvents_0::_customEvent_clammer3() {
    // Two Clammers 10 px apart with the third 10 px below, midway between them.
    atGridPoint({"clammer3", CLAMMER, 6, 5}, {{1, -5}, {-9, -5}, {-4, 5}}, true);
}

void SceneEvents_0::_customEvent_jelly() {
    atGridPoint({"jelly", JELLY, 6, 3}, {{-10, -6}}, false);
}

// Scatters the squids around one grid point, up to 3 px sideways and dy px up or down. Only the
// formation that costs 1 is charged when no point is free.
void SceneEvents_0::squids(const Formation& formation, int count, int dy) {
    const double W = Script::getScreenWidth(), H = Script::getScreenHeight();
    onGridPoint(formation, formation.cost == 1, [this, W, H, count, dy](double fx, double fy) {
        for (int i = 0; i < count; ++i) {
            const double x = fx * W + Script::randomInt(-3, 3);
            const double y = fy * H + Script::randomInt(-dy, dy);
            place(WIGGLE_SQUID, x, y);
        }
    });
}

// The number in the name is not the count: wigsquid3 places 2, wigsquid5 3, wigsquid10 5 and
// wigsquid20 7. The names end up in saved records, so renaming one breaks its replay.
void SceneEvents_0::_customEvent_wigsquid3() {
    squids({"wigsquid3", WIGGLE_SQUID, 1, 2}, 2, 6);
}

void SceneEvents_0::_customEvent_wigsquid5() {
    squids({"wigsquid5", WIGGLE_SQUID, 2, 3}, 3, 8);
}

void SceneEvents_0::_customEvent_wigsquid10() {
    squids({"wigsquid10", WIGGLE_SQUID, 4, 3}, 5, 8);
}

void SceneEvents_0::_customEvent_wigsquid20() {
    squids({"wigsquid20", WIGGLE_SQUID, 6, 3}, 7, 8);
}

void SceneEvents_0::_customEvent_starshooter() {
    // Nothing is charged or recorded here, so fillBudget simply draws again.
    if (!enoughEnemies()) {
        return;
    }
    const double W = Script::getScreenWidth(), H = Script::getScreenHeight();
    const double x = W * 0.5 + Script::randomInt(-20, 20);
    const double y = H * 0.05 + Script::randomInt(-1, 1) + _big;
    placeSingle({"starshooter", STAR_SHOOTER, 5, 4}, x, y);
}

void SceneEvents_0::_customEvent_mantaray() {
    const double W = Script::getScreenWidth(), H = Script::getScreenHeight();
    const double x = W * 0.5 + Script::randomInt(-20, 20);
    const double y = H * 0.09 + Script::randomInt(-3, 3) + _big;
    placeSingle({"mantaray", MANTARAY, 4, 3}, x, y);
}

void SceneEvents_0::_customEvent_octopod() {
    const double W = Script::getScreenWidth(), H = Script::getScreenHeight();
    const double x = W * 0.5 + Script::randomInt(-30, 25);
    const double y = H * 0.21 + Script::randomInt(-20, 15);
    placeSingle({"octopod", OCTOPOD, 6, 6}, x, y);
}

void SceneEvents_0::_customEvent_puffer() {
    if (!enoughEnemies()) {
        return;
    }
    const double W = Script::getScreenWidth(), H = Script::getScreenHeight();
    const double x = W * 0.5 + Script::randomInt(-40, 40);
    const double y = H * 0.32 + Script::randomInt(-14, 14);
    placeSingle({"puffer", PUFFER, 2, 2}, x, y);
}

// Takes no grid point, so these formations can still come when the grid is used up.
void SceneEvents_0::placeSingle(const Formation& formation, double x, double y) {
    place(formation.typeID, x, y);
    charge(formation);
    record(formation.name);
}

} // namespace scripts
