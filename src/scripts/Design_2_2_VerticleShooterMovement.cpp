/*
 * Steers the player's actor, fires its shots and keeps the energy display in step with what is
 * spent. init() registers the per-step listeners for steering and firing, a drawing listener and a
 * one-second tick, while getstats() loads the saved run from the "gamestate" attribute. fire()
 * checks energy and cooldown flags, then shouts a numbered event; power() creates the shots for an
 * index and sets the flag that blocks the next one. Timed steps clear those flags again, so a
 * cooldown set without its timer would block firing for good.
 */
#include "scripts/Design_2_2_VerticleShooterMovement.h"

#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Behavior.h"
#include "com/vantrel/graphics/G.h"
#include "com/vantrel/models/Actor.h"
#include "platform/filters/ColorMatrixFilter.h"
#include "runtime/Map.h"
#include "scripts/ContentIds.h"
#include "scripts/GameRules.h"

#include <array>
#include <cmath>

namespace scripts {

using com::vantrel::behavior::Script;
using runtime::Dynamic;

namespace {
// Built once: the firing listener shouts one of these most steps.
const std::array<std::string, 8> POWER_EVENTS = {"_customEvent_0", "_customEvent_1", "_customEvent_2",
                                                 "_customEvent_3", "_customEvent_4", "_customEvent_5",
                                                 "_customEvent_6", "_customEvent_7"};

} // namespace

// Sets defaults so that the attributes are readable before init() runs; init() then replaces
// `_powercost2` and `_buffs`.
Design_2_2_VerticleShooterMovement::Design_2_2_VerticleShooterMovement(runtime::Args args)
    : ActorScript(args) {
    _bufflist = Dynamic::newMap();
    for (const char* key : {"firerate", "regen", "hyper", "invert", "speed", "snare"}) {
        _bufflist.set(key, "0");
    }
    // Not the costs used in play: init() overwrites this list from its own text.
    _powercost2 = Dynamic::newArray({"2", "9", "12", "15", "12", "15", "12", "15"});
    _buffs = Dynamic::newArray({-1});
    _poweruptext = Dynamic::newMap();
    _poweruptext.set("heart", "+1 Heart");
    _poweruptext.set("energy", "+50% Energy");
    _poweruptext.set("hyper", "Hyper Mode");
    _poweruptext.set("speed", "Speed Boost");
    _poweruptext.set("invert", "Controls Inverted");
    _poweruptext.set("firerate", "Fire Rate Boost");
    _poweruptext.set("regen", "Vrenn Regen Boost");
    _poweruptext.set("snare", "Slowed");
    _pickuplist = Dynamic::newArray({-5});
}

void Design_2_2_VerticleShooterMovement::setActorField(std::string_view field, const ActorPtr& owner) {
    // "Actor" is always the owner; the other actor attribute is a plain value.
    if (field == "actor") {
        return;
    }
    ActorScript::setActorField(field, owner);
}

// Drops the fraction of `power` to find the cost. With the list from init(), 2.7 becomes index 2
// and costs 9.
double Design_2_2_VerticleShooterMovement::costOfSelectedPower(const Dynamic& costs, double power) {
    const double index = std::trunc(power);
    // Outside the list (negative, NaN or past the end) reads as no cost.
    if (!(index >= 0) || index >= costs.length()) {
        return 0;
    }
    return GameRules::number(costs.at(static_cast<int>(index)));
}

GameRules::LiveList Design_2_2_VerticleShooterMovement::liveActorsOfType(int typeID) {
    return GameRules::LiveList(typeID);
}

// Goes through GameRules::number because the map holds both text such as "0" and plain numbers
// such as the 5 set by snare().
double Design_2_2_VerticleShooterMovement::buffValue(std::string_view key) const {
    return _bufflist.ifMap() ? GameRules::number(_bufflist.ifMap()->get(key)) : 0;
}

// Removes the actor's filters as a whole, so one set while the flash was running goes too.
void Design_2_2_VerticleShooterMovement::clearFlash() {
    actor->clearFilters();
}

// Wraps `body` in a function value that returns an empty Dynamic. Steps that run often use the
// template form instead, which needs no such wrapper.
void Design_2_2_VerticleShooterMovement::later(double ms, std::function<void()> body) {
    Script::runLater(ms, Dynamic::newFunction([body = std::move(body)](runtime::Args) -> Dynamic {
                         body();
                         return {};
                     }),
                     actor);
}

// --- Set-up ---

void Design_2_2_VerticleShooterMovement::init() {
    actor->makeAlwaysSimulate();
    // The list stays empty until regen() has returned, so costOfSelectedPower() gives 0 during
    // that call.
    _powercost2 = Dynamic::newArray();
    _buffs = Dynamic::newArray();
    regen();
    _powercost2 = GameRules::splitList("3,7,9,13,7,16,16,12", ',');
    Script::runPeriodically(1000, Dynamic::newFunction([this](runtime::Args) -> Dynamic {
                                poweruptick();
                                return {};
                            }),
                            actor);
    addWhenUpdatedListener(nullptr, Dynamic::newFunction([this](runtime::Args) -> Dynamic {
                               steer();
                               return {};
                           }));
    addWhenUpdatedListener(nullptr, Dynamic::newFunction([this](runtime::Args) -> Dynamic {
                               fire();
                               return {};
                           }));
    addWhenDrawingListener(nullptr, Dynamic::newFunction([this](runtime::Args args) -> Dynamic {
                               // Draws only when the first argument really is a G; otherwise the
                               // step is skipped.
                               if (!args.empty()) {
                                   if (auto g = args[0].objectAs<com::vantrel::graphics::G>()) {
                                       drawTimers(*g);
                                   }
                               }
                               return {};
                           }));
}

// Copies the saved run into this script's stats and the scene's values. Each stat key gets an
// underscore to form its field name, so "speed" fills `_speed`; a "gamestate" that isn't a map
// gives 0.
void Design_2_2_VerticleShooterMovement::getstats() {
    for (const char* key : {"firerate", "buffdura", "regen", "speed", "power", "magnet", "revive"}) {
        const Dynamic state = Script::getGameAttribute("gamestate");
        const double value = state.ifMap() ? GameRules::number(state.ifMap()->get(key)) : 0;
        const std::string field = std::string("_") + key;
        setFieldByName(field, value);
    }
    const Dynamic state = Script::getGameAttribute("gamestate");
    const auto entry = [&state](const char* key) {
        return state.ifMap() ? state.ifMap()->get(key) : Dynamic();
    };
    const std::array<std::pair<const char*, const char*>, 8> runValues = {
        {{"wave", "_currentwave"},
         {"score", "_gamescore"},
         {"rings", "_rings"},
         {"health", "_health"},
         {"sincevendor", "_sincevendor"},
         {"gamewaves", "_gamewaves"},
         {"flawlessconsec", "_flawlessconsec"},
         {"totalrings", "_totalrings"}}};
    // Unlike the stats above, these values are passed on unconverted, so without a map the scene
    // receives null rather than 0.
    for (const auto& [key, field] : runValues) {
        Script::setValueForScene("SceneEvents_0", field, entry(key));
    }
    _unlockedpowers = Dynamic::newArray();
    _unlockedpowers = GameRules::splitList(entry("unlockedpowers").toString(), ',');
}

// --- Steering and firing ---

void Design_2_2_VerticleShooterMovement::steer() {
    // Runs each step: input becomes a push, then speed and position are limited. The limits apply
    // even when `_Control` is false, so an actor drifting without input is still held in view.
    if (!enabled()) {
        return;
    }
    if (_Control) {
        // Keys set `_Move` only when "control" is above 0; otherwise the value already in `_Move`
        // is used. Holding both keys gives 0, and `_Invert` swaps the sign.
        if (GameRules::number(Script::getGameAttribute("control")) > 0) {
            const double right = Script::isKeyDown("right") ? 1 : 0;
            const double left = Script::isKeyDown("left") ? 1 : 0;
            _Move = _Invert ? left - right : right - left;
        }
        // "tiltsens" narrows the dead zone: a value of 4 gives 0.09 - 0.04 = 0.05, so a `_Move` of
        // 0.06 pushes right and 0.04 does not.
        const double t = GameRules::number(Script::getGameAttribute("tiltsens"));
        const double force = (_speedmult / 10 + 1) * 15;
        if (_Move > 0.09 - t / 100) {
            actor->push(1, 0, force);
        } else if (_Move < t / 100 - 0.09) {
            actor->push(-1, 0, force);
        } else {
            // Inside the dead zone the actor loses 8% of its horizontal speed per step, so it
            // glides to a halt instead of stopping dead.
            actor->setXVelocity(actor->getXVelocity() * 0.92);
        }
    }
    // Each point of `_speedmult` adds a tenth to the top speed: 1 gives 5.5 and 5 gives 7.5. The
    // push force above scales the same way.
    const double limit = (_speedmult / 10 + 1) * 5;
    if (actor->getXVelocity() > limit) {
        actor->setXVelocity(limit);
    } else if (actor->getXVelocity() < -limit) {
        actor->setXVelocity(-limit);
    }
    // The actor may hang 3 px over either side of the view. Its speed is zeroed at the edge so
    // that it doesn't keep pressing outwards.
    const double cameraX = Script::getScreenX();
    if (actor->getX() - cameraX < -3) {
        actor->setX(cameraX - 3, true, true);
        actor->setXVelocity(0);
    }
    if (actor->getX() - cameraX + actor->getWidth() > Script::getScreenWidth() + 3) {
        actor->setX(cameraX + (Script::getScreenWidth() - actor->getWidth()) + 3, true, true);
        actor->setXVelocity(0);
    }
}

// The basic shot and the selected power have separate keys and cooldowns, so both can fire in one
// step. The basic shot pays first, and the power must be affordable from what is left.
void Design_2_2_VerticleShooterMovement::fire() {
    if (!enabled() || !_Control) {
        return;
    }
    if (!_firecooldown && Script::isKeyDown("fire") && _energy >= 3) {
        actor->shout(POWER_EVENTS[0]);
        _energy -= 3;
        showEnergy();
        refreshIconAfterSpending();
    }
    if (!_powercooldown && Script::isKeyDown("ammo1") &&
        costOfSelectedPower(_powercost2, _power) <= _energy) {
        const double index = _power;
        // Only whole numbers from 0 to 7 use the prebuilt names. A `_power` of 2.5 is priced as
        // index 2 but isn't known here.
        const bool known = index >= 0 && index < 8 && index == std::trunc(index);
        // Any other value names no event, so the shout is dropped.
        actor->shout(known ? POWER_EVENTS[static_cast<std::size_t>(index)]
                           : "_customEvent_" + Dynamic(index).toString());
        _energy -= costOfSelectedPower(_powercost2, _power);
        showEnergy();
        refreshIconAfterSpending();
    }
}

void Design_2_2_VerticleShooterMovement::showEnergy() {
    for (const ActorPtr& bar : liveActorsOfType(ENERGY_BAR)) {
        // The bar's frames run backwards: 30 energy shows frame 0, 27 shows frame 3, and a
        // fraction is cut off.
        bar->setCurrentFrame(static_cast<int>(std::trunc(30 - _energy)));
    }
}

// Compares against the cost of the selected power even after a basic shot, because that shot can
// also leave too little for it.
void Design_2_2_VerticleShooterMovement::refreshIconAfterSpending() {
    if (costOfSelectedPower(_powercost2, _power) > _energy) {
        emptyIcons();
    }
}

void Design_2_2_VerticleShooterMovement::emptyIcons() {
    for (const ActorPtr& icon : liveActorsOfType(ABILITY_ICON)) {
        // Icons already empty are skipped so that their closing animation doesn't play again.
        if (icon->getAnimation() != "empty") {
            icon->setAnimation("end");
            // `icon` is captured by value, so the shared pointer stays valid until the timer runs.
            later(250, [icon] { icon->setAnimation("empty"); });
        }
    }
}

// Does the reverse of emptyIcons(). During a cooldown it does nothing unless `whileCooling` is
// set, so energy coming back doesn't show a power as ready too early.
void Design_2_2_VerticleShooterMovement::refillIcons(bool whileCooling) {
    if (!whileCooling && _powercooldown) {
        return;
    }
    for (const ActorPtr& icon : liveActorsOfType(ABILITY_ICON)) {
        if (icon->getAnimation() == "empty" && costOfSelectedPower(_powercost2, _power) <= _energy) {
            icon->setAnimation("fill");
            later(250, [icon] { icon->setAnimation("full"); });
        }
    }
}

// --- Powers ---

Design_2_2_VerticleShooterMovement::ActorPtr Design_2_2_VerticleShooterMovement::shot(int typeID, double dx,
                                                                                      double dy) {
    // Offsets count from the actor's horizontal centre and its top edge, so a `dy` of -4 starts a
    // shot just above it.
    const double cx = actor->getXCenter();
    const double ty = GameRules::roundHalfUp(actor->getY());
    const auto type = Script::getActorType(typeID);
    if (!type || !Script::engine) {
        // A null result means that nothing was created; `volley` skips such a shot and goes on
        // with the rest.
        return nullptr;
    }
    return Script::createRecycledActorOnLayer(type, cx + dx, ty + dy,
                                              Script::engine->getLayerById(PLAY_LAYER));
}

void Design_2_2_VerticleShooterMovement::power(int index) {
    // Each point of `_fireratemult` takes 100 ms off a full second: 1 gives 900 ms and 5 gives 500
    // ms.
    const double cooldown = (1 - _fireratemult / 10) * 1000;
    struct Shot {
        double dx, dy, vx;
    };
    // Creates a group of shots that share a type and vertical speed. A speed of 0 is not written,
    // so the created actor keeps whatever it has.
    const auto volley = [this](int typeID, std::initializer_list<Shot> shots, double vy, bool trip) {
        for (const Shot& s : shots) {
            const ActorPtr made = shot(typeID, s.dx, s.dy);
            if (!made) {
                continue;
            }
            if (s.vx != 0) {
                made->setXVelocity(s.vx);
            }
            if (vy != 0) {
                made->setYVelocity(vy);
            }
            if (trip) {
                made->setValue("ActorEvents_7", "_trip", true);
            }
        }
    };
    // The flag goes up before the timer is set, so fire() refuses the power from this moment until
    // endPowerCooldown() runs.
    const auto coolPower = [this](double ms) {
        _powercooldown = true;
        later<&Design_2_2_VerticleShooterMovement::endPowerCooldown>(ms);
    };
    switch (index) {
    // The basic shot is the only case that uses `_firecooldown`, which leaves the selected power
    // free to fire meanwhile.
    case 0:
        volley(SOUND_SHOT, {{-5, -4, 0}}, -8, false);
        GameRules::playEffect("vrennshot");
        _firecooldown = true;
        later<&Design_2_2_VerticleShooterMovement::endFireCooldown>(cooldown);
        break;
    case 1:
        volley(SOUND_SHOT, {{-8, -4, 0}, {0, -4, 0}}, -8, false);
        GameRules::playEffect("doubleshot");
        coolPower(cooldown);
        break;
    case 2:
        // The last argument sets `_trip` on each of these three shots; the other cases leave it
        // alone.
        volley(SOUND_SHOT, {{-11, 2, 0}, {3, 2, 0}, {-4, -4, 0}}, -8, true);
        GameRules::playEffect("tripleshot");
        coolPower(cooldown);
        break;
    case 3:
        // Five shots fan out around dx = -4: the outer ones start 7 px to either side, lower down,
        // and drift sideways at 1.8.
        volley(SOUND_SHOT, {{-4, -4, 0}, {-8, 0, -0.9}, {0, 0, 0.9}, {-11, 3, -1.8}, {3, 3, 1.8}}, -8, false);
        GameRules::playEffect("doubleshot");
        later<&Design_2_2_VerticleShooterMovement::doubleshotEcho>(200);
        coolPower(cooldown);
        break;
    case 4:
        volley(PIERCE_WAVE, {{-8, -4, 0}}, -8, false);
        GameRules::playEffect("piercingwave");
        coolPower(cooldown);
        break;
    // The shield has a far longer cooldown, (7 - `_fireratemult` / 10) seconds, so 6900 ms at a
    // multiplier of 1. The icons are emptied at once whatever the energy, and refilled at the end
    // only if the power is affordable.
    case 5: {
        volley(BUBBLE_SHIELD, {{-6, -4, 0}}, 0, false);
        GameRules::playEffect("bubbleshield");
        emptyIcons();
        _powercooldown = true;
        later((7 - _fireratemult / 10) * 1000, [this] {
            // Cleared before the refill, so the power is usable by the time its icon starts to
            // fill.
            _powercooldown = false;
            refillIcons(true);
        });
        break;
    }
    case 6:
        volley(EXPLOSIVE_SHOT, {{-4, -4, 0}}, -8, false);
        GameRules::playEffect("explosiveshot");
        coolPower(cooldown);
        break;
    case 7:
        volley(WHIRLPOOL_BLAST, {{-6, -2, 0}}, -12, false);
        GameRules::playEffect("whirlpoolblast");
        coolPower(cooldown);
        break;
    // An unknown index creates no shot and starts no cooldown.
    default:
        break;
    }
}

// Tints the actor for 100 ms and sets the "snare" buff to 5. A repeated snare resets the value to
// 5 rather than adding to it, and an invulnerable player is neither tinted nor slowed.
void Design_2_2_VerticleShooterMovement::snare() {
    if (_invuln) {
        return;
    }
    // Built once: the filter is the same for every snare.
    static const platform::display::DisplayObject::FilterList tint{Script::createTintFilter(0xF7B69E, 1.0)};
    actor->setFilter(tint);
    later<&Design_2_2_VerticleShooterMovement::clearFlash>(100);
    _bufflist.set("snare", 5);
}

} // namespace scripts
