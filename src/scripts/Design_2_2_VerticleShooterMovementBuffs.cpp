// "Movement": regeneration, power-ups, buffs and their indicators, pickup texts, damage and revive.
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Behavior.h"
#include "com/vantrel/graphics/G.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/Font.h"
#include "platform/filters/ColorMatrixFilter.h"
#include "runtime/Map.h"
#include "scripts/ContentIds.h"
#include "scripts/Design_2_2_VerticleShooterMovement.h"
#include "scripts/GameRules.h"

#include <algorithm>
#include <cmath>

namespace scripts {

using com::vantrel::behavior::Script;
using runtime::Dynamic;

namespace {
// A regeneration step sooner than this would be run again in the pass that added it.
constexpr double SHORTEST_REGEN_MS = 20;

// Returns null when the type is unknown or there is no engine, so callers that set the new actor
// up test the result first.
Design_2_2_VerticleShooterMovement::ActorPtr createOn(int typeID, double x, double y, int layerID) {
    const auto type = Script::getActorType(typeID);
    if (!type || !Script::engine) {
        return nullptr;
    }
    return Script::createRecycledActorOnLayer(type, x, y, Script::engine->getLayerById(layerID));
}

int indexOfKey(const Dynamic& list, const std::string& key) {
    for (int i = 0; i < list.length(); ++i) {
        if (list.at(i).toString() == key) {
            return i;
        }
    }
    return -1;
}

// "hyper" goes to position 1, above the first indicator; at the end of a shorter list.
void insertHyper(const Dynamic& buffs) {
    runtime::Array* items = buffs.ifArray();
    if (!items) {
        return;
    }
    // begin() + 1 would lie past the end of an empty list, and with one entry it is the end
    // anyway, so both cases append: ["regen"] becomes ["regen", "hyper"], while ["regen", "speed"]
    // becomes ["regen", "hyper", "speed"].
    if (items->size() < 2) {
        items->push_back("hyper");
    } else {
        items->insert(items->begin() + 1, Dynamic("hyper"));
    }
}

// The height of position 0; buff puts each later position 20 higher. A screen 200 high gives 106,
// so position 2 sits at 66.
double indicatorTop() {
    return GameRules::roundHalfUp(Script::getScreenHeight() * 0.53);
}

double sceneNumber(const char* field) {
    return GameRules::number(Script::getValueForScene("SceneEvents_0", field));
}

} // namespace

// --- Regeneration ---

void Design_2_2_VerticleShooterMovement::regen() {
    if (_energy < 30) {
        _energy += 1;
        showEnergy();
        refillIcons(false);
    }
    // Gives 400 ms at a _regenmult of 0, 120 ms at 7 and 80 ms at 8; from 10 up the result is 0 or
    // less, and the minimum takes over.
    const double next = (1 - _regenmult / 10) * 0.4 * 1000;
    // Schedules the next step even with the energy full, so one call keeps regeneration going.
    later<&Design_2_2_VerticleShooterMovement::regen>(std::max(next, SHORTEST_REGEN_MS));
}

// --- Power-ups and buffs ---

void Design_2_2_VerticleShooterMovement::powerup() {
    const std::string key = _powertext;
    _pickuplist.push(_poweruptext.ifMap() ? _poweruptext.ifMap()->get(key) : Dynamic());
    // Position 0 is not drawn, so a length of 2 means this text is the only one waiting and can be
    // shown now. At 3 or more another is on screen, and pickuptextGone gets to this one in turn.
    if (_pickuplist.length() <= 2) {
        pickuptext();
    }
    if (key == "heart") {
        GameRules::playEffect("pickup1");
        addHeart();
    } else if (key == "energy") {
        GameRules::playEffect("pickup1");
        _energy = std::min(30.0, _energy + 15);
        showEnergy();
        refillIcons(true);
    } else if (key == "invert") {
        GameRules::playEffect("invert");
        _Invert = !_Invert;
    } else if (key == "hyper") {
        Script::startShakingScreen(0.01, 0.75);
        hyperSounds<5>();
        startBuff(key);
    } else {
        GameRules::playEffect("buffpickup");
        startBuff(key);
    }
    poweruptick();
}

// Extends the key's timer, but enters the key in _buffs only when the timer stood at 0: a running
// buff already has its place there, and a second entry would give it two.
void Design_2_2_VerticleShooterMovement::startBuff(const std::string& key) {
    runtime::Map* timers = _bufflist.ifMap();
    if (!timers) {
        return;
    }
    if (timers->exists(key) && GameRules::number(timers->get(key)) == 0) {
        if (key == "hyper") {
            insertHyper(_buffs);
        } else {
            _buffs.push(key);
        }
    }
    // Adds to what is left instead of starting over: with 4 left and a _buffdura of 2 the timer
    // becomes 4 + 15 + 9 = 28.
    timers->set(key, GameRules::roundHalfUp(GameRules::number(timers->get(key)) + 15 + 4.5 * _buffdura));
}

void Design_2_2_VerticleShooterMovement::hyperParticle() {
    createOn(PARTICLE, actor->getXCenter() - 1, actor->getYCenter() - 1 + Script::randomInt(-5, 5),
             PLAY_LAYER);
}

// Sets the multipliers, counts the timers down, then lets buff bring the indicators in line. The
// multipliers come before the countdown, so a timer at 1 still gives its effect in this tick and
// the next call finds it at 0.
void Design_2_2_VerticleShooterMovement::poweruptick() {
    if (buffValue("hyper") > 0) {
        _regenmult = 8;
        _fireratemult = 8;
        _speedmult = 8;
        _invuln = true;
        for (int i = 0; i < 25; ++i) {
            later<&Design_2_2_VerticleShooterMovement::hyperParticle>(Script::randomFloat() * 1000);
        }
    } else {
        // After a hit dmg holds _invuln for half a second; a tick inside that time must not end
        // it.
        if (!_damaged) {
            _invuln = false;
        }
        // Starting from the base values each time is what ends an expired buff, and it keeps the
        // snare's subtraction from piling up tick after tick.
        _fireratemult = _firerate;
        _speedmult = _speed;
        _regenmult = _regen;
        if (buffValue("firerate") > 0) {
            _fireratemult = 7;
        }
        if (buffValue("regen") > 0) {
            _regenmult = 7;
        }
        if (buffValue("speed") > 0) {
            _speedmult = 7;
        }
        if (buffValue("snare") > 0) {
            // With the speed buff on, a snare at 4 gives 7 - 5 = 2 and one at 2 gives 4.5.
            _speedmult += buffValue("snare") > 2 ? -5 : -2.5;
        }
    }
    // The timers stand still while there are no enemies, so a buff is not used up with nothing to
    // fight.
    if (sceneNumber("_enemies") > 0 && _bufflist.ifMap()) {
        // Under hyper only its own timer runs; the others keep what they have left for afterwards.
        if (buffValue("hyper") > 0) {
            _bufflist.set("hyper", buffValue("hyper") - 1);
        } else {
            for (const std::string& key : _bufflist.ifMap()->keys()) {
                // Stops at 0, the value startBuff tests for before it enters a key again.
                if (buffValue(key) > 0) {
                    _bufflist.set(key, buffValue(key) - 1);
                }
            }
        }
    }
    buff();
}

// Brings the indicator actors in line with _buffs: a key with time left has its icon moved to its
// position, one that ran out loses entry and icon, and one without an icon gets a new actor. The
// animation name ties an icon to its key. Each restart has one entry fewer, so the recursion ends.
void Design_2_2_VerticleShooterMovement::buff() {
    for (int n = 0; n < _buffs.length(); ++n) {
        const std::string key = _buffs.at(n).toString();
        _buff = false;
        for (const ActorPtr& icon : liveActorsOfType(BUFF_ICON)) {
            if (icon->getAnimation() != key) {
                continue;
            }
            _buff = true;
            if (buffValue(key) > 0) {
                icon->setY(indicatorTop() - 20 * indexOfKey(_buffs, key), true, true);
            } else {
                runtime::Array* items = _buffs.ifArray();
                items->erase(items->begin() + indexOfKey(_buffs, key));
                Script::recycleActor(icon);
                // The run from the start lays every indicator out; going on with this one would make an
                // indicator for the key just removed.
                buff();
                return;
            }
        }
        if (!_buff) {
            const ActorPtr made = createOn(BUFF_ICON, Script::getScreenWidth() - 10,
                                           indicatorTop() - 20 * indexOfKey(_buffs, key), PLAY_LAYER);
            if (made) {
                made->setAnimation(key);
            }
        }
    }
}

namespace {

// A shown entry of the pickup list as a text value.
Dynamic pickupText(const Dynamic& item) {
    // Both pickuptext and pickuptextGone go through this, so the text asked to be removed equals
    // the one drawn.
    return item.isString() ? item : GameRules::textValue(item.toString());
}

} // namespace

// Shows position 1 for two seconds; pickuptextGone then removes it and calls back here while
// entries remain, so the texts appear one after another.
void Design_2_2_VerticleShooterMovement::pickuptext() {
    const Dynamic text = pickupText(_pickuplist.at(1));
    double width = 0;
    if (const auto font = Script::getFont(AQUA_FONT)) {
        width = font->getTextWidth(*text.ifString()) / com::vantrel::Engine::SCALE;
    }
    GameRules::say("SceneEvents_0", "_customBlock_Draw",
                   {text, Script::getScreenWidth() * 0.5 - width * 0.5, Script::getScreenHeight() * 0.65});
    later<&Design_2_2_VerticleShooterMovement::pickuptextGone>(2000);
}

void Design_2_2_VerticleShooterMovement::pickuptextGone() {
    // Must come before the erase, which moves the next entry to position 1.
    GameRules::say("SceneEvents_0", "_customBlock_RemoveDraw", {pickupText(_pickuplist.at(1))});
    if (runtime::Array* items = _pickuplist.ifArray(); items && items->size() > 1) {
        items->erase(items->begin() + 1);
    }
    if (_pickuplist.length() > 1) {
        pickuptext();
    }
}

void Design_2_2_VerticleShooterMovement::drawTimers(com::vantrel::graphics::G& g) {
    if (!enabled()) {
        return;
    }
    for (const ActorPtr& icon : liveActorsOfType(BUFF_ICON)) {
        if (const auto font = Script::getFont(AQUA_FONT)) {
            g.setFont(font);
        }
        g.translateToScreen();
        g.alpha = 0.35;
        const std::string text =
            (_bufflist.ifMap() ? _bufflist.ifMap()->get(icon->getAnimation()) : Dynamic()).toString();
        const double width = g.font ? g.font->getTextWidth(text) / com::vantrel::Engine::SCALE : 0;
        g.drawString(text, icon->getXCenter() - width / 2, icon->getY() + icon->getHeight() + 1);
    }
}

// --- Damage, revive and the end of the run ---

void Design_2_2_VerticleShooterMovement::addHeart() {
    Script::setValueForScene("SceneEvents_0", "_health", sceneNumber("_health") + 1);
    const double hearts = sceneNumber("_health");
    const ActorPtr icon = createOn(HEART_ICON, (hearts - 1) * 8 + 1, sceneNumber("_big") + 1, HUD_LAYER);
    if (icon) {
        // The icon carries the health it stands for; dmg removes the icons whose _id is above what
        // is left.
        icon->setValue("ActorEvents_11", "_id", Script::getValueForScene("SceneEvents_0", "_health"));
    }
}

void Design_2_2_VerticleShooterMovement::flash(double amount, int length) {
    actor->setFilter(GameRules::brightnessFilter(amount));
    later<&Design_2_2_VerticleShooterMovement::clearFlash>(length);
}

// Takes one health and starts half a second without damage, then goes one of three ways: a shake
// when health remains, a revive when _revive is above 0, otherwise the game over.
void Design_2_2_VerticleShooterMovement::dmg() {
    if (_invuln) {
        return;
    }
    _damaged = true;
    GameRules::playEffect("injured");
    _invuln = true;
    Script::setValueForScene("SceneEvents_0", "_flawless", false);
    Script::setValueForScene("SceneEvents_0", "_flawlessconsec", 0);
    later(500, [this] {
        _damaged = false;
        // Hyper may have begun meanwhile, through a pickup or revive; _invuln is then left for
        // poweruptick to end.
        if (!(buffValue("hyper") > 0)) {
            _invuln = false;
        }
    });
    Script::setValueForScene("SceneEvents_0", "_health", sceneNumber("_health") - 1);
    for (const ActorPtr& icon : liveActorsOfType(HEART_ICON)) {
        if (GameRules::number(icon->getValue("ActorEvents_11", "_id")) > sceneNumber("_health")) {
            icon->setFilter(GameRules::brightnessFilter(75));
            later(50, [icon] { Script::recycleActor(icon); });
        }
    }
    if (sceneNumber("_health") > 0) {
        Script::startShakingScreen(0.01, 0.25);
    } else if (_revive > 0) {
        _revive = 0;
        revive();
    } else {
        Script::shoutToScene("_customEvent_gameover");
        later(50, [this] {
            if (_pickuplist.length() > 1) {
                Script::sayToScene("SceneEvents_0", "_customBlock_RemoveDraw",
                                   Dynamic::newArray({_pickuplist.at(1).toString()}));
            }
            Script::recycleActor(actor);
        });
    }
    for (int at : {0, 100, 200, 300, 400}) {
        later(at, [this] { flash(75, 50); });
    }
}

// Each spark takes its place when its delay is over, so the cloud follows the actor.
void Design_2_2_VerticleShooterMovement::sparks(int count, double spanMs, int dx, int dyLow, int dyHigh) {
    for (int i = 0; i < count; ++i) {
        later(Script::randomFloatBetween(0, spanMs / 1000) * 1000, [this, dx, dyLow, dyHigh] {
            const double x = actor->getXCenter() - 7 + Script::randomInt(-dx, dx);
            const double y = actor->getYCenter() - 7 + Script::randomInt(dyLow, dyHigh);
            createOn(REVIVE_SPARK, x, y, PLAY_LAYER);
        });
    }
}

void Design_2_2_VerticleShooterMovement::revive() {
    actor->setXVelocity(0);
    hyperSounds<5>();
    for (int i = 0; i < 12; ++i) {
        later(i * 0.12 * 1000, [this] { flash(100, 60); });
    }
    sparks(Script::randomInt(12, 20), 1500, 12, -12, 12);
    _Control = false;
    insertHyper(_buffs);
    _bufflist.set("hyper", GameRules::roundHalfUp(buffValue("hyper") + 15 + 4.5 * _buffdura));
    // Sets _invuln before dmg's half-second timer fires, which then finds hyper running and leaves
    // it on.
    poweruptick();
    later(1500, [this] {
        Script::startShakingScreen(0.02, 1.5);
        sparks(Script::randomInt(30, 40), 2000, 24, -82, 12);
        _pickuplist.push("REVIVE STONE");
        if (_pickuplist.length() <= 2) {
            pickuptext();
        }
        for (int i = 0; i < 12; ++i) {
            later(i * 0.12 * 1000, [this] {
                actor->setFilter(GameRules::brightnessFilter(100));
                power(3);
                later<&Design_2_2_VerticleShooterMovement::clearFlash>(60);
            });
        }
        later(1000, [this] { addHeart(); });
        later(2000, [this] {
            addHeart();
            actor->clearFilters();
            _Control = true;
        });
    });
}

} // namespace scripts
