/*
 * Serves the menu screens with actor clean-up and creation, scene texts, timed steps, saving and
 * access to game attributes. The functions keep no state of their own: they read and change the
 * engine, the scene's values and the game attributes through `Script` and `GameRules`. Work that
 * has to wait is passed in as a function, and `later` or `save` runs it from a callback.
 */
#include "scripts/MenuScreens.h"

#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Behavior.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/Font.h"
#include "com/vantrel/models/actor/Group.h"
#include "runtime/Map.h"
#include "runtime/Numbers.h"
#include "runtime/Trace.h"
#include "scripts/ContentIds.h"
#include "scripts/GameRules.h"

namespace scripts {

using com::vantrel::behavior::Script;
using runtime::Dynamic;

namespace {}

bool MenuScreens::alive(const ActorPtr& actor) {
    return actor && !actor->dead && !actor->recycled;
}

std::vector<MenuScreens::ActorPtr> MenuScreens::aliveOfType(int typeID) {
    return GameRules::liveOfType(typeID);
}

void MenuScreens::recycleGroup(int groupID) {
    const auto group = Script::getActorGroup(groupID);
    if (!group) {
        return;
    }
    // A copy: recycling takes the actor out of the group's list.
    const std::vector<ActorPtr> members = group->list;
    // Each actor is tested when its turn comes, so one that was recycled earlier in the same pass
    // is not recycled again.
    for (const ActorPtr& actor : members) {
        if (alive(actor)) {
            Script::recycleActor(actor);
        }
    }
}

// `aliveOfType` returns its own vector, so recycling inside the loop does not disturb the
// iteration.
void MenuScreens::recycleType(int typeID) {
    for (const ActorPtr& actor : aliveOfType(typeID)) {
        Script::recycleActor(actor);
    }
}

// A missing engine takes the same path as an unknown type: the same trace line and a null result.
MenuScreens::ActorPtr MenuScreens::create(int typeID, double x, double y, int layerID) {
    const auto type = Script::getActorType(typeID);
    if (!type || !Script::engine) {
        runtime::trace("No actor type " + std::to_string(typeID));
        return nullptr;
    }
    return Script::createRecycledActorOnLayer(type, x, y, Script::engine->getLayerById(layerID));
}

void MenuScreens::draw(const std::string& text, double x, double y) {
    GameRules::say("SceneEvents_0", "_customBlock_Draw", {GameRules::textValue(text), x, y});
}

void MenuScreens::removeDraw(const std::string& text) {
    GameRules::say("SceneEvents_0", "_customBlock_RemoveDraw", {GameRules::textValue(text)});
}

double MenuScreens::centerit(const std::string& text) {
    return GameRules::number(
        GameRules::say("SceneEvents_0", "_customBlock_centerit", {GameRules::textValue(text)}));
}

// Looks for an exact match, one entry after another; part of a drawn text does not count.
bool MenuScreens::isDrawn(const std::string& text) {
    const Dynamic shown = Script::getValueForScene("SceneEvents_0", "_Draw");
    for (int i = 0; i < shown.length(); ++i) {
        if (shown.at(i) == Dynamic(text)) {
            return true;
        }
    }
    return false;
}

double MenuScreens::textWidth(const std::string& text) {
    const auto font = Script::getFont(AQUA_FONT);
    // A scale of 0 gives a width of 0 and keeps the division below from producing infinity or NaN.
    if (!font || com::vantrel::Engine::SCALE == 0) {
        return 0;
    }
    return font->getTextWidth(text) / com::vantrel::Engine::SCALE;
}

// Booleans and null take the number path too, so they print as figures; a text keeps its own
// spelling.
std::string MenuScreens::numberText(const Dynamic& value) {
    if (value.isNumber() || value.isBool() || value.isNull()) {
        return runtime::Numbers::toText(GameRules::number(value));
    }
    return value.toString();
}

double MenuScreens::sceneNumber(std::string_view behavior, std::string_view field) {
    return GameRules::number(Script::getValueForScene(behavior, field));
}

void MenuScreens::later(double ms, std::function<void()> work, const ActorPtr& actor) {
    Script::runLater(GameRules::chainedDelay(ms),
                     Dynamic::newFunction([work = std::move(work)](runtime::Args) -> Dynamic {
                         // Must be a named object created before `work`: it then lasts until the
                         // step has ended, even by an exception, and covers further `later` calls
                         // made inside it.
                         const GameRules::TaskRun running;
                         work();
                         return {};
                     }),
                     actor);
}

double MenuScreens::randomMs(double a, double b) {
    return Script::randomFloatBetween(a, b) * 1000;
}

// `then` must hold a function, since calling an empty one throws.
void MenuScreens::save(std::function<void()> then) {
    Script::saveGame("mySave", [then = std::move(then)](bool) { then(); });
}

// A missing attribute is replaced silently, one of another kind with a trace. The local `value`
// ends with the call, so the reference relies on the attribute to keep the map alive and should
// not be held while the attribute is replaced.
runtime::Map& MenuScreens::gameMap(const std::string& name) {
    Dynamic value = Script::getGameAttribute(name);
    if (!value.ifMap()) {
        if (!value.isNull()) {
            runtime::trace("Game attribute " + name + " is no map: reset to an empty map");
        }
        value = Dynamic::newMap();
        Script::setGameAttribute(name, value);
    }
    return *value.ifMap();
}

Dynamic MenuScreens::splitList(const std::string& text) {
    return GameRules::splitList(text, ',');
}

bool MenuScreens::enabled(const com::vantrel::behavior::Script& script) {
    const auto behavior = script.wrapper.lock();
    return behavior && behavior->enabled;
}

} // namespace scripts
