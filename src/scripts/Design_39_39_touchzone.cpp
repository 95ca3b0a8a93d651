/*
 * Handles pointer input for a scene. Two press listeners and one release listener run side by
 * side, and each does nothing while the owning behaviour is disabled. The first press listener
 * looks for interface actors under the pointer, and only a press that hits none of them, above the
 * bottom band, holds "fire" down until the release. The second ignores that result and matches the
 * press against creatures, storing a name in the "title" behaviour and then sending it an event.
 */
#include "scripts/Design_39_39_touchzone.h"

#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Behavior.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/actor/ActorType.h"
#include "com/vantrel/models/actor/Group.h"
#include "runtime/Registry.h"
#include "scripts/ContentIds.h"
#include "scripts/GameRules.h"

#include <vector>

namespace scripts {

using com::vantrel::behavior::Script;
using ActorPtr = std::shared_ptr<com::vantrel::models::Actor>;

namespace {
// With a screen height of 320, a press at y 289 can still fire, while one at 290 or lower down
// cannot.
constexpr double BOTTOM_BAND = 30;
// How long the simulated "ammo1" key stays down before its timed release.
constexpr double TAP_MS = 50;

// Has to be asked before pressInside or typeName, since both dereference the pointer unchecked.
bool alive(const ActorPtr& actor) {
    return actor && !actor->dead && !actor->recycled;
}

// Strictly inside: a press on an edge misses.
bool pressInside(const ActorPtr& actor) {
    const double x = Script::getMousePressedX();
    const double y = Script::getMousePressedY();
    // An actor at x 100 with width 40 is hit from just above 100 to just below 140.
    return actor->getX() < x && x < actor->getX() + actor->getWidth() && actor->getY() < y &&
           y < actor->getY() + actor->getHeight();
}

// An actor without a type gives an empty name. In pressedForControls that name differs from
// "BuffIcon", so such a piece still counts as a control and stops the shot.
std::string typeName(const ActorPtr& actor) {
    return actor->getType() ? actor->getType()->name : std::string();
}

} // namespace

void Design_39_39_touchzone::registerClass(runtime::Registry& registry) {
    using T = Design_39_39_touchzone;
    registry.define<T>("scripts.Design_39_39_touchzone", "com.vantrel.behavior.SceneScript")
        .field("_Game", &T::_Game)
        .field("_On", &T::_On)
        .field("_FireID", &T::_FireID)
        .field("_Pause", &T::_Pause)
        .field("_StatSkip", &T::_StatSkip)
        .field("_Stats", &T::_Stats)
        .field("_BigScreen", &T::_BigScreen)
        .field("_SlideID", &T::_SlideID)
        .field("_SlideX", &T::_SlideX);
    Script::setNameMap("scripts.Design_39_39_touchzone", {{"Game", "_Game"},
                                                          {"On", "_On"},
                                                          {"FireID", "_FireID"},
                                                          {"Pause", "_Pause"},
                                                          {"StatSkip", "_StatSkip"},
                                                          {"Stats", "_Stats"},
                                                          {"BigScreen", "_BigScreen"},
                                                          {"SlideID", "_SlideID"},
                                                          {"SlideX", "_SlideX"}});
}

// A wrapper that has already expired counts as disabled.
bool Design_39_39_touchzone::enabled() const {
    const auto behavior = wrapper.lock();
    return behavior && behavior->enabled;
}

// Each listener asks enabled() when it is called, so switching the behaviour off or on takes
// effect without touching the registrations.
void Design_39_39_touchzone::init() {
    addMousePressedListener(runtime::Dynamic::newFunction([this](runtime::Args) {
        if (enabled()) {
            pressedForControls();
        }
        return runtime::Dynamic();
    }));
    addMousePressedListener(runtime::Dynamic::newFunction([this](runtime::Args) {
        if (enabled()) {
            pressedForCreatures();
        }
        return runtime::Dynamic();
    }));
    addMouseReleasedListener(runtime::Dynamic::newFunction([this](runtime::Args) {
        if (enabled()) {
            released();
        }
        return runtime::Dynamic();
    }));
}

void Design_39_39_touchzone::pressedForControls() {
    if (Script::engine && Script::engine->isPaused()) {
        return;
    }
    // Cleared after the pause check, so a press during a pause keeps the result of the last one.
    _On = false;
    if (const auto shopButton = Script::getActorType(SHOP_BUTTON)) {
        for (const ActorPtr& button : Script::getActorsOfType(shopButton)) {
            if (alive(button) && pressInside(button)) {
                _On = true;
            }
        }
    }
    if (const auto group = Script::getActorGroup(INTERFACE_GROUP)) {
        // Copied so that the loop keeps its own list, even if the group's list changes while keys
        // are simulated.
        const std::vector<ActorPtr> pieces = group->list;
        for (const ActorPtr& piece : pieces) {
            if (!alive(piece) || !pressInside(piece)) {
                continue;
            }
            const std::string name = typeName(piece);
            // A press on a "BuffIcon" alone leaves _On false, so it goes through to "fire" as if
            // nothing were there.
            if (name != "BuffIcon") {
                _On = true;
            }
            if (name == "EnergyBar" || name == "AbilityIcon") {
                Script::simulateKeyPress("ammo1");
                // The key is let go by a timer and not by released(), which handles "fire" alone.
                // The callback captures nothing, so it does not depend on this object still
                // existing.
                Script::runLater(TAP_MS, runtime::Dynamic::newFunction([](runtime::Args) {
                                     Script::simulateKeyRelease("ammo1");
                                     return runtime::Dynamic();
                                 }));
            }
        }
    }
    if (!_On && Script::getMousePressedY() < Script::getScreenHeight() - BOTTOM_BAND) {
        Script::simulateKeyPress("fire");
    }
}

// Has no pause check and does not look at _On, so one tap can both fire and pick a creature.
void Design_39_39_touchzone::pressedForCreatures() {
    if (!Script::asBoolean(Script::getValueForScene("title", "_creatures")) || !Script::engine) {
        return;
    }
    // The pointers are copied out first because the event sent below may add or remove actors
    // while the loop runs.
    std::vector<ActorPtr> actors;
    for (const auto& item : Script::engine->allActors) {
        actors.push_back(item.value);
    }
    for (const ActorPtr& creature : actors) {
        if (!alive(creature) || !creature->isOnScreenCache || !creature->hasBehavior("Enemy") ||
            !pressInside(creature)) {
            continue;
        }
        // Stored before the event is sent, so that the name is in place when the handler runs.
        // With overlapping creatures each one sends its event, and the last one visited leaves its
        // name here.
        Script::setValueForScene("title", "_action", typeName(creature));
        GameRules::playEffect("bubble1");
        Script::sayToScene("title", "_customEvent_action");
    }
}

// Runs for every release while enabled, including one whose press hit a button and never pressed
// "fire".
void Design_39_39_touchzone::released() {
    Script::simulateKeyRelease("fire");
}

} // namespace scripts
