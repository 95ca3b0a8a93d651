/*
 * Builds the run scene's script object, describes it to the registry and moves the run's figures
 * into the gamestate attribute. Construction fills the object's lists, and registration ties its
 * members to the names by which other code reaches them. Starting a run writes first values into
 * the gamestate map; saving later overwrites most of the same keys from this object's fields and
 * from the live player's Movement values. Both leave gamestate alone when it is not a map. The two
 * scheduling helpers hold the object weakly, so a task that fires after the object is gone skips
 * its body.
 */
#include "scripts/SceneEvents_0.h"

#include "com/vantrel/behavior/Behavior.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/behavior/TimedTask.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/actor/ActorType.h"
#include "runtime/Error.h"
#include "runtime/Registry.h"
#include "runtime/Trace.h"
#include "scripts/ContentIds.h"
#include "scripts/GameRules.h"

namespace scripts {

using com::vantrel::behavior::Script;
using runtime::Dynamic;

namespace {
// Makes a new list on each call and keeps the order of the texts, so the first text given sits at
// index 0.
Dynamic textList(std::initializer_list<const char*> texts) {
    Dynamic list = Dynamic::newArray();
    for (const char* text : texts) {
        list.push(std::string(text));
    }
    return list;
}

} // namespace

SceneEvents_0::SceneEvents_0(runtime::Args args) : SceneScript(args) {
    // Both sets, the normal one and the pause one, keep text, x and y in three separate lists. All
    // six start with one 0 entry, so the lists of a set begin at equal length; code that adds to
    // or erases from one has to do the same to its two partners, or texts and positions drift
    // apart. newArray runs once per pass, which gives each member a list of its own.
    for (Dynamic* list : {&_Draw, &_DrawX, &_DrawY, &_PauseDraw, &_PauseDrawX, &_PauseDrawY}) {
        *list = Dynamic::newArray({0});
    }
    _tracklist = textList({"Shallow Bay", "Kelp Forest", "Reef Runner", "Wobble Tide", "Deep Current"});
    _drawgreen = textList(
        {"Flawless Bonus", "Bronze Time Bonus", "Silver Time Bonus", "Gold Time Bonus", "Pacifist Bonus"});
    _drawred =
        textList({"+50% Energy", "+1 Heart", "Hyper Mode", "Speed Boost", "Controls Inverted",
                  "Fire Rate Boost", "Vrenn Regen Boost", "Slowed", "TIP US", "ON KOFI", "REVIVE STONE"});
    _drawblue = textList({"Clammer", "WiggleSquids", "StarShooter", "Mantaray", "Puffer", "Octopod", "Jelly",
                          "TUTORIAL WAVE", "INCOMING", "Select Your Stats", "Title", "Again", "Relic",
                          "Stat Increase", "Vrenn Ability", "Wave Skip"});
    // These three lists start with a single number and no text, unlike the three above, so code
    // that reads them meets a non-text entry first.
    _drawachieve = Dynamic::newArray({-52});
    _drawachieveblue = Dynamic::newArray({-876});
    _achdisplaylist = Dynamic::newArray({-95});
}

// Numeric attributes go in as properties whose setter converts the value, while the other
// attributes are bound directly as fields. Methods follow under the names that messages use, and
// the name map at the end adds the names without the leading underscore.
void SceneEvents_0::registerClass(runtime::Registry& registry) {
    using T = SceneEvents_0;
    auto builder = registry.define<T>("scripts.SceneEvents_0", "com.vantrel.behavior.SceneScript");
    // Run values come from saves and other behaviours: each is read as a number, 0 when it is none.
    for (const auto& [name, member] :
         std::initializer_list<std::pair<const char*, double T::*>>{{"_random", &T::_random},
                                                                    {"_wavepoints", &T::_wavepoints},
                                                                    {"_currentwave", &T::_currentwave},
                                                                    {"_enemies", &T::_enemies},
                                                                    {"_health", &T::_health},
                                                                    {"_score", &T::_score},
                                                                    {"_rings", &T::_rings},
                                                                    {"_sincevendor", &T::_sincevendor},
                                                                    {"_gamescore", &T::_gamescore},
                                                                    {"_totalrings", &T::_totalrings},
                                                                    {"_gamewaves", &T::_gamewaves},
                                                                    {"_bonuses", &T::_bonuses},
                                                                    {"_timer", &T::_timer},
                                                                    {"_timegoal", &T::_timegoal},
                                                                    {"_currenttrack", &T::_currenttrack},
                                                                    {"_flawlessconsec", &T::_flawlessconsec},
                                                                    {"_big", &T::_big}}) {
        // The member pointer is copied into a local that both lambdas capture by value, because
        // they are called long after the loop's list has gone.
        const auto field = member;
        builder.property(
            name, [field](T& self) { return Dynamic(self.*field); },
            [field](T& self, runtime::Args value) {
                // A setter called with no argument at all stores 0 as well, so the double never
                // keeps a stale value after a set.
                self.*field = value.empty() ? 0 : GameRules::number(value[0]);
            });
    }
    // The registered name is not always the C++ name. The seven cost events share costTier and
    // differ only in the number passed, so `_customEvent_cost3` runs costTier(3).
    // `_customBlock_Draw` leads to drawGiven, not to the member function spelled the same, so a
    // change to how messages draw text belongs there.
    builder.field("_game", &T::_game)
        .field("_row2", &T::_row2)
        .field("_cost", &T::_cost)
        .field("_drawincoming", &T::_drawincoming)
        .field("_Draw", &T::_Draw)
        .field("_DrawX", &T::_DrawX)
        .field("_DrawY", &T::_DrawY)
        .field("_PauseDraw", &T::_PauseDraw)
        .field("_PauseDrawX", &T::_PauseDrawX)
        .field("_PauseDrawY", &T::_PauseDrawY)
        .field("_checklist", &T::_checklist)
        .field("_flawless", &T::_flawless)
        .field("_pacifist", &T::_pacifist)
        .field("_tut1", &T::_tut1)
        .field("_tracklist", &T::_tracklist)
        .field("_slur", &T::_slur)
        .field("_totitledebug", &T::_totitledebug)
        .field("_drawgreen", &T::_drawgreen)
        .field("_drawred", &T::_drawred)
        .field("_drawblue", &T::_drawblue)
        .field("_drawachieve", &T::_drawachieve)
        .field("_drawachieveblue", &T::_drawachieveblue)
        .field("_achtext1", &T::_achtext1)
        .field("_achdisplaylist", &T::_achdisplaylist)
        .field("_achdisplay", &T::_achdisplay)
        .method("_customEvent_new", &T::_customEvent_new)
        .method("_customEvent_save", &T::_customEvent_save)
        .method("_customEvent_UI", &T::_customEvent_UI)
        .method("_customEvent_achievement", &T::_customEvent_achievement)
        .method("_customEvent_wave", &T::_customEvent_wave)
        .method("_customEvent_cost1", [](T& self) { self.costTier(1); })
        .method("_customEvent_cost2", [](T& self) { self.costTier(2); })
        .method("_customEvent_cost3", [](T& self) { self.costTier(3); })
        .method("_customEvent_cost4", [](T& self) { self.costTier(4); })
        .method("_customEvent_cost5", [](T& self) { self.costTier(5); })
        .method("_customEvent_cost6", [](T& self) { self.costTier(6); })
        .method("_customEvent_cost7", [](T& self) { self.costTier(7); })
        .method("_customEvent_clammer", &T::_customEvent_clammer)
        .method("_customEvent_clammer2", &T::_customEvent_clammer2)
        .method("_customEvent_clammer3", &T::_customEvent_clammer3)
        .method("_customEvent_jelly", &T::_customEvent_jelly)
        .method("_customEvent_wigsquid3", &T::_customEvent_wigsquid3)
        .method("_customEvent_wigsquid5", &T::_customEvent_wigsquid5)
        .method("_customEvent_wigsquid10", &T::_customEvent_wigsquid10)
        .method("_customEvent_wigsquid20", &T::_customEvent_wigsquid20)
        .method("_customEvent_starshooter", &T::_customEvent_starshooter)
        .method("_customEvent_mantaray", &T::_customEvent_mantaray)
        .method("_customEvent_octopod", &T::_customEvent_octopod)
        .method("_customEvent_puffer", &T::_customEvent_puffer)
        .method("_customEvent_score", &T::_customEvent_score)
        .method("_customEvent_tutorialwave", &T::_customEvent_tutorialwave)
        .method("_customEvent_tut1", &T::_customEvent_tut1)
        .method("_customEvent_tut2", &T::_customEvent_tut2)
        .method("_customEvent_tut3", &T::_customEvent_tut3)
        .method("_customEvent_tut4", &T::_customEvent_tut4)
        .method("_customBlock_Draw", &T::drawGiven)
        .method("_customBlock_RemoveDraw", &T::_customBlock_RemoveDraw)
        .method("_customBlock_centerit", &T::_customBlock_centerit)
        .method("_customBlock_isDrawn", &T::_customBlock_isDrawn);
    // Each value on the right has to be a name registered above. Two attributes have two
    // spellings: `wave_points` and `wavepoints` both lead to `_wavepoints`, and `current_wave` and
    // `currentwave` both lead to `_currentwave`. A new attribute needs its entry here as well as
    // its registration.
    Script::setNameMap("scripts.SceneEvents_0", {{"game", "_game"},
                                                 {"random", "_random"},
                                                 {"row2", "_row2"},
                                                 {"wave_points", "_wavepoints"},
                                                 {"wavepoints", "_wavepoints"},
                                                 {"current_wave", "_currentwave"},
                                                 {"currentwave", "_currentwave"},
                                                 {"enemies", "_enemies"},
                                                 {"health", "_health"},
                                                 {"score", "_score"},
                                                 {"cost", "_cost"},
                                                 {"rings", "_rings"},
                                                 {"sincevendor", "_sincevendor"},
                                                 {"drawincoming", "_drawincoming"},
                                                 {"Draw", "_Draw"},
                                                 {"DrawX", "_DrawX"},
                                                 {"DrawY", "_DrawY"},
                                                 {"PauseDraw", "_PauseDraw"},
                                                 {"PauseDrawX", "_PauseDrawX"},
                                                 {"PauseDrawY", "_PauseDrawY"},
                                                 {"gamescore", "_gamescore"},
                                                 {"totalrings", "_totalrings"},
                                                 {"checklist", "_checklist"},
                                                 {"gamewaves", "_gamewaves"},
                                                 {"flawless", "_flawless"},
                                                 {"bonuses", "_bonuses"},
                                                 {"timer", "_timer"},
                                                 {"timegoal", "_timegoal"},
                                                 {"pacifist", "_pacifist"},
                                                 {"tut1", "_tut1"},
                                                 {"tracklist", "_tracklist"},
                                                 {"slur", "_slur"},
                                                 {"totitledebug", "_totitledebug"},
                                                 {"currenttrack", "_currenttrack"},
                                                 {"drawgreen", "_drawgreen"},
                                                 {"drawred", "_drawred"},
                                                 {"drawblue", "_drawblue"},
                                                 {"drawachieve", "_drawachieve"},
                                                 {"drawachieveblue", "_drawachieveblue"},
                                                 {"achtext1", "_achtext1"},
                                                 {"flawlessconsec", "_flawlessconsec"},
                                                 {"achdisplaylist", "_achdisplaylist"},
                                                 {"achdisplay", "_achdisplay"},
                                                 {"big", "_big"}});
}

// Deliberately empty: a message handed to this override has no effect, and the events are offered
// by their registered names instead.
void SceneEvents_0::forwardMessage(std::string_view) {}

// Runs `body` once after `ms`, provided the object still exists by then. The object must already
// be owned by a shared_ptr when this is called: inside the constructor weak_from_this gives an
// empty pointer, and the body would be skipped for good.
void SceneEvents_0::later(double ms, std::function<void()> body) {
    // A weak pointer, since a strong one held by the waiting task would keep the object alive
    // until the task fired.
    std::weak_ptr<runtime::Object> self = weak_from_this();
    Script::runLater(ms, Dynamic::newFunction([self, body = std::move(body)](runtime::Args) {
                         if (self.lock()) {
                             body();
                         }
                         return Dynamic();
                     }));
}

// Repeats `body` every `ms` for as long as it answers true. A body that answers true, true, false
// is run three times, and the third answer ends the repetition. As with `later`, the object must
// already be owned by a shared_ptr.
void SceneEvents_0::every(double ms, std::function<bool()> body) {
    std::weak_ptr<runtime::Object> self = weak_from_this();
    Script::runPeriodically(ms, Dynamic::newFunction([self, body = std::move(body)](runtime::Args args) {
                                // The running task is expected as the first argument. Without it
                                // there is nothing to stop, so a body that answered false would be
                                // asked again on the next call.
                                const auto task = args.empty()
                                                      ? nullptr
                                                      : args[0].objectAs<com::vantrel::behavior::TimedTask>();
                                // The order matters: when the object is gone, the short circuit
                                // ends the task without calling the body.
                                if (!self.lock() || !body()) {
                                    if (task) {
                                        task->repeats = false;
                                    }
                                }
                                return Dynamic();
                            }));
}

// --- Run state and save ---

void SceneEvents_0::_customEvent_new() {
    // Six "no" entries, indices 0 to 5, replace the title scene's whole `_select` list.
    Dynamic select = Dynamic::newArray();
    for (int i = 0; i < 6; ++i) {
        select.push(std::string("no"));
    }
    // Only a TextError is caught here; an exception of another type leaves the method before
    // gamestate, the enemy count and the run number are reset.
    try {
        Script::setValueForScene("title", "_select", select);
    } catch (const runtime::TextError& error) {
        // The run is reset all the same.
        runtime::trace("title._select not reset: " + error.text());
    }
    // When the attribute is not a map the starting values are skipped, yet the counters below are
    // still reset.
    const Dynamic state = Script::getGameAttribute("gamestate");
    if (state.ifMap()) {
        // These values go into the map only. Fields such as `_health`, `_rings` and `_gamescore`
        // keep what they hold, so a save made before they are brought up to date would put the old
        // run's figures over the fresh ones. Note the types too: "unlockedpowers" starts as the
        // number 1 but is saved as text, so a reader has to accept both.
        const std::pair<const char*, Dynamic> fresh[] = {
            {"wave", 1},           {"score", 0},          {"rings", 0},     {"health", 5},
            {"regen", 1},          {"buffdura", 1},       {"speed", 1},     {"firerate", 1},
            {"power", 1},          {"sincevendor", 0},    {"gamewaves", 0}, {"enemies", "no"},
            {"totalrings", 0},     {"unlockedpowers", 1}, {"magnet", 0},    {"revive", 0},
            {"flawlessconsec", 0}, {"enemies", "no"}};
        for (const auto& [key, value] : fresh) {
            state.set(key, value);
        }
    }
    _enemies = 0;
    // Enemies counted before now belong to an earlier run.
    ++run;
    // The keys are plain pointers that do not keep their actors alive, and a later actor may be
    // given the same address. Emptying the map stops such an actor from being taken for one
    // counted before.
    countedIn.clear();
}

// Updates the gamestate map and writes no file itself. The attribute is not set again afterwards,
// so this relies on `state` being the attribute's own map and not a copy.
void SceneEvents_0::_customEvent_save() {
    const Dynamic state = Script::getGameAttribute("gamestate");
    if (!state.ifMap()) {
        return;
    }
    state.set("wave", _currentwave);
    // The "score" key takes `_gamescore`; the separate `_score` field is not saved here.
    state.set("score", _gamescore);
    state.set("rings", _rings);
    state.set("health", _health);
    // With no live player the loop is skipped, and the stats and powers from the previous save
    // stay in the map. With several, each writes the same keys and the last one wins.
    for (const ActorPtr& player : liveOfType(DOLPHIN)) {
        for (const char* stat : {"regen", "buffdura", "speed", "firerate", "power", "magnet", "revive"}) {
            // The map key is the attribute name without its underscore, so "regen" is read from
            // `_regen` of the Movement behaviour. A stat added to the list has to follow that
            // pattern.
            state.set(stat, player->getValue("Movement", std::string("_") + stat));
        }
        // "new" doubles as the mark for "nothing joined yet" and as the saved text when the
        // player's powers are empty or not an array. The first entry replaces it and later ones
        // are added after a comma: entries 1, 3 and 4 give "1", then "1,3", then "1,3,4".
        std::string joined = "new";
        const Dynamic powers = player->getValue("Movement", "_unlockedpowers");
        if (const runtime::Array* list = powers.ifArray()) {
            for (const Dynamic& entry : *list) {
                joined = joined == "new" ? entry.toString() : joined + "," + entry.toString();
            }
        }
        state.set("unlockedpowers", joined);
    }
    // Kept outside the player loop because these come from this object, so they are saved even
    // when no player is alive.
    state.set("sincevendor", _sincevendor);
    state.set("gamewaves", _gamewaves);
    state.set("flawlessconsec", _flawlessconsec);
    state.set("totalrings", _totalrings);
}

} // namespace scripts
