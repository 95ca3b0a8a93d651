#include "game/ScriptedPlayer.h"

#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"

#include <cmath>
#include <limits>

namespace play {

namespace {

// How close a shot has to come, in scene pixels, before the dolphin steps aside.
constexpr double DODGE_WIDTH = 9;
constexpr double DODGE_HEIGHT = 45;
// Close enough under its target.
constexpr double AIM_SLACK = 2;

// A shot that hurts or slows the dolphin; "_enemy" marks the shots that hurt creatures, its own among them.
bool enemyShot(const ActorPtr& actor) {
    using com::vantrel::behavior::Script;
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
    for (const SDL_Keycode key : {left, right, fire}) {
        driver.keyUp(key);
    }
}

void ScriptedPlayer::steer(PlayDriver& driver) {
    const std::vector<ActorPtr> dolphins = driver.live("Dolphin");
    // A click lets "fire" go though its key is still down: lift the keys, to press them anew next frame.
    const bool clicked = driver.clicks() != m_clicks;
    m_clicks = driver.clicks();
    // Hands off the keys in the pause menu, whose key binding would take them.
    const com::vantrel::Engine* engine = com::vantrel::behavior::Script::engine;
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
    const std::vector<ActorPtr> creatures = driver.liveWith("Enemy");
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

    const bool goRight = targetX > x + AIM_SLACK;
    const bool goLeft = targetX < x - AIM_SLACK;
    goRight ? driver.keyDown(right) : driver.keyUp(right);
    goLeft ? driver.keyDown(left) : driver.keyUp(left);
    firing ? driver.keyDown(fire) : driver.keyUp(fire);
}

} // namespace play
