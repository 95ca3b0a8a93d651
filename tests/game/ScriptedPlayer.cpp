#include "game/ScriptedPlayer.h"

#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/actor/ActorType.h"
#include "game/GameSteps.h"

#include <cmath>
#include <limits>
#include <utility>

namespace play {

using com::vantrel::behavior::Script;

namespace {

// How close a shot has to come, in scene pixels, before the dolphin steps aside.
constexpr double DODGE_WIDTH = 9;
constexpr double DODGE_HEIGHT = 45;
// Close enough under its target.
constexpr double AIM_SLACK = 2;

// A shot that hurts or slows the dolphin; "_enemy" marks the shots that hurt creatures, its own among them.
bool enemyShot(const ActorPtr& actor) {
    return Script::asBoolean(actor->getValue("projectile", "_player")) ||
           Script::asBoolean(actor->getValue("projectile", "_snare"));
}

} // namespace

void ScriptedPlayer::attach(PlayDriver& driver) {
    driver.each = [this](PlayDriver& d) { steer(d); };
}

void ScriptedPlayer::detach(PlayDriver& driver) {
    driver.each = nullptr;
    release(driver);
}

void ScriptedPlayer::release(PlayDriver& driver) {
    for (const SDL_Keycode key : {left, right, fire, power}) {
        driver.keyUp(key);
    }
}

void ScriptedPlayer::steer(PlayDriver& driver) {
    const std::vector<ActorPtr> dolphins = driver.live("Dolphin");
    // A click lets "fire" go though its key is still down: lift the keys, to press them anew next frame.
    const bool clicked = driver.clicks() != m_clicks;
    m_clicks = driver.clicks();
    // Hands off the keys in the pause menu, whose key binding would take them.
    const com::vantrel::Engine* engine = Script::engine;
    const bool paused = engine && engine->isPaused();
    if (dolphins.empty() || clicked || paused) {
        release(driver);
        return;
    }
    ++decisions;
    const ActorPtr& dolphin = dolphins.front();
    const double x = dolphin->getXCenter();
    const double y = dolphin->getYCenter();

    std::vector<ActorPtr> shots;
    for (const ActorPtr& shot : driver.liveWith("projectile")) {
        if (enemyShot(shot)) {
            shots.push_back(shot);
        }
    }
    std::vector<ActorPtr> creatures = driver.liveWith("Enemy");
    // A Puffer spared is not aimed at, and no shot goes up while one is right above.
    bool pufferAbove = false;
    if (sparingPuffers && dodging) {
        std::erase_if(creatures, [&](const ActorPtr& creature) {
            const auto& type = creature->getType();
            if (!type || type->name != "Puffer") {
                return false;
            }
            pufferAbove = pufferAbove ||
                          (creature->getYCenter() < y &&
                           std::abs(creature->getXCenter() - x) < creature->getWidth() / 2 + AIM_SLACK * 2);
            return true;
        });
    }
    const auto nearest = [&](const std::vector<ActorPtr>& among) {
        ActorPtr best;
        double bestDistance = std::numeric_limits<double>::infinity();
        for (const ActorPtr& actor : among) {
            const double distance = std::hypot(actor->getXCenter() - x, actor->getYCenter() - y);
            if (distance < bestDistance) {
                best = actor;
                bestDistance = distance;
            }
        }
        return best;
    };

    double targetX = x;
    if (dodging) {
        if (const ActorPtr creature = nearest(creatures)) {
            targetX = creature->getXCenter();
        }
        if (collecting) {
            // The lowest power-up still coming down on the dolphin's row.
            ActorPtr lowest;
            for (const ActorPtr& drop : driver.live("PowerUp")) {
                if (drop->getYCenter() < y && (!lowest || drop->getYCenter() > lowest->getYCenter())) {
                    lowest = drop;
                }
            }
            if (lowest) {
                targetX = lowest->getXCenter();
            }
        }
        for (const ActorPtr& shot : shots) {
            const double dx = shot->getXCenter() - x;
            const double dy = y - shot->getYCenter();
            if (std::abs(dx) < DODGE_WIDTH && dy > 0 && dy < DODGE_HEIGHT) {
                targetX = x - (dx >= 0 ? 1 : -1) * DODGE_WIDTH * 2;
                break;
            }
        }
    } else if (const ActorPtr threat = nearest(shots.empty() ? creatures : shots)) {
        targetX = threat->getXCenter();
    }

    bool goRight = targetX > x + AIM_SLACK;
    bool goLeft = targetX < x - AIM_SLACK;
    // "Controls Inverted": the other key.
    if (Script::asBoolean(dolphin->getValue("Movement", "_Invert"))) {
        std::swap(goLeft, goRight);
    }
    goRight ? driver.keyDown(right) : driver.keyUp(right);
    goLeft ? driver.keyDown(left) : driver.keyUp(left);
    // The selected power once its icon shows it ready, while there is something to use it on; the basic
    // shot then waits for the energy to reach the power's cost again.
    const bool ready = liveActor(driver, "AbilityIcon", "full") != nullptr;
    const bool usePower = usingPowers && ready && !creatures.empty() && !pufferAbove;
    usePower ? driver.keyDown(power) : driver.keyUp(power);
    const bool fireNow = firing && (!usingPowers || ready) && !pufferAbove;
    fireNow ? driver.keyDown(fire) : driver.keyUp(fire);
}

} // namespace play
