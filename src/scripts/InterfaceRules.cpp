/*
 * Gives the interface sheets their shared press test, actor creation, timed effects, scene texts
 * and list helpers. Timed effects follow one pattern: the actor is turned into a `Dynamic` handle,
 * the task captures the handle, and the actor is looked up again when the task runs, so one that
 * is gone by then is skipped. Sparkles and particles end in `make`, and texts go through `say` to
 * the blocks of "SceneEvents_0". `choosePower` joins most of these parts, using the menu's
 * `_motion` value as a lock between presses.
 */
#include "scripts/InterfaceRules.h"

#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Behavior.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/Font.h"
#include "platform/filters/ColorMatrixFilter.h"
#include "scripts/ContentIds.h"
#include "scripts/GameRules.h"

#include <algorithm>
#include <cmath>

namespace scripts {

using runtime::Dynamic;
using Script = InterfaceRules::Script;

namespace {
// The mouse state that `isPress` accepts as its first argument; other states leave the sheet's
// listener without effect.
constexpr int PRESS = 3;

} // namespace

// The script holds its behaviour weakly, so the pointer is locked for the length of the test; a
// behaviour that no longer exists counts as disabled.
bool InterfaceRules::isEnabled(const Script& script) {
    const auto behavior = script.wrapper.lock();
    return behavior && behavior->enabled;
}

// The order of the tests matters: the list must have an element before `args[0]` is read, and that
// element must be a number before it is read as one. An enabled sheet called with 3 passes, while
// a call with 1 or with no arguments fails.
bool InterfaceRules::isPress(const Script& script, runtime::Args args) {
    return !args.empty() && args[0].isNumber() && args[0].asInt() == PRESS && isEnabled(script);
}

// Gives null when there is no engine or the type is unknown, so a caller that uses the result has
// to test it. The effects below ignore the result, and a missing type then just shows nothing.
InterfaceRules::ActorPtr InterfaceRules::make(int typeID, double x, double y, int layerID) {
    com::vantrel::Engine* engine = Script::engine;
    const auto type = Script::getActorType(typeID);
    if (!engine || !type) {
        return nullptr;
    }
    return Script::createRecycledActorOnLayer(type, x, y, engine->getLayerById(layerID));
}

// The actor is dereferenced at once and must not be null; the timed callers test it first. For a
// centre of (100, 200) the sparkle lands between 85 and 109 across and between 183 and 207 down.
void InterfaceRules::sparkleAt(const ActorPtr& actor, int layerID) {
    const double x = actor->getXCenter() + Script::randomInt(-15, 9);
    const double y = actor->getYCenter() - 5 + Script::randomInt(-12, 12);
    make(SPARKLE, x, y, layerID);
}

// The owner is both the actor the sparkles follow and the one the tasks are bound to. Each pass
// draws its own delay in seconds and turns it into milliseconds, so a `maxDelay` of 0.5 spreads
// them over 0 to 500 ms. A count of zero or less schedules nothing.
void InterfaceRules::sparkles(const ActorPtr& owner, int count, double maxDelay, int layerID) {
    const Dynamic handle = owner->asValue();
    for (int i = 0; i < count; ++i) {
        Script::runLater(Script::randomFloatBetween(0, maxDelay) * 1000,
                         Dynamic::newFunction([handle, layerID](runtime::Args) {
                             if (const auto actor = com::vantrel::models::Actor::fromValue(handle)) {
                                 sparkleAt(actor, layerID);
                             }
                             return Dynamic();
                         }),
                         owner);
    }
}

// Unlike `sparkles`, this separates the actor that is followed from the one the tasks are bound
// to. The target's position is read inside the task, so the particles trail a moving target, and
// those still waiting when it disappears are dropped.
void InterfaceRules::particles(const ActorPtr& owner, const ActorPtr& target, int count, double maxDelay,
                               int spread, int layerID) {
    const Dynamic handle = target->asValue();
    for (int i = 0; i < count; ++i) {
        Script::runLater(Script::randomFloatBetween(0, maxDelay) * 1000,
                         Dynamic::newFunction([handle, spread, layerID](runtime::Args) {
                             if (const auto actor = com::vantrel::models::Actor::fromValue(handle)) {
                                 const double x = actor->getXCenter() + Script::randomInt(-spread, spread);
                                 const double y = actor->getYCenter() + Script::randomInt(-spread, spread);
                                 make(PARTICLE, x, y, layerID);
                             }
                             return Dynamic();
                         }),
                         owner);
    }
}

// Schedules twenty separate tasks, so the particles appear one by one; `burst6` makes its six
// together in a single task.
void InterfaceRules::burst20(const ActorPtr& owner, const ActorPtr& target) {
    particles(owner, target, 20, 0.5, 8, 2);
}

// One delay is drawn for the whole burst. If the target is gone when the task runs, neither the
// particles nor the recycling happen.
void InterfaceRules::burst6(const ActorPtr& owner, const ActorPtr& target, bool recycle) {
    const Dynamic handle = target->asValue();
    Script::runLater(Script::randomFloatBetween(0, 0.2) * 1000,
                     Dynamic::newFunction([handle, recycle](runtime::Args) {
                         const auto actor = com::vantrel::models::Actor::fromValue(handle);
                         if (!actor) {
                             return Dynamic();
                         }
                         for (int i = 0; i < 6; ++i) {
                             const double x = actor->getXCenter() + Script::randomInt(-6, 6);
                             const double y = actor->getYCenter() + Script::randomInt(-6, 6);
                             make(PARTICLE, x, y, 0);
                         }
                         // Recycling comes after the loop because each particle takes its position
                         // from the target's centre.
                         if (recycle) {
                             Script::recycleActor(actor);
                         }
                         return Dynamic();
                     }),
                     owner);
}

// The task holds a handle and looks the target up again after the delay, so a target that no
// longer resolves is left alone.
void InterfaceRules::recycleLater(const ActorPtr& owner, const ActorPtr& target, double ms) {
    const Dynamic handle = target->asValue();
    Script::runLater(ms, Dynamic::newFunction([handle](runtime::Args) {
                         if (const auto held = com::vantrel::models::Actor::fromValue(handle)) {
                             Script::recycleActor(held);
                         }
                         return Dynamic();
                     }),
                     owner);
}

std::vector<InterfaceRules::ActorPtr> InterfaceRules::liveOf(int typeID) {
    return GameRules::liveOfType(typeID);
}

// The filter is set at once and taken off by a task bound to the same actor. The task calls
// `clearFilters` on the whole actor and does not single out the filter set here.
void InterfaceRules::flash(const ActorPtr& actor) {
    actor->setFilter(GameRules::brightnessFilter(100));
    const Dynamic handle = actor->asValue();
    Script::runLater(40, Dynamic::newFunction([handle](runtime::Args) {
                         if (const auto held = com::vantrel::models::Actor::fromValue(handle)) {
                             held->clearFilters();
                         }
                         return Dynamic();
                     }),
                     actor);
}

Dynamic InterfaceRules::sceneValue(std::string_view behavior, std::string_view attribute) {
    return Script::getValueForScene(behavior, attribute);
}

bool InterfaceRules::sceneFlag(std::string_view behavior, std::string_view attribute) {
    return Script::asBoolean(sceneValue(behavior, attribute));
}

Dynamic InterfaceRules::say(std::string_view behavior, std::string_view message,
                            std::initializer_list<Dynamic> args) {
    return GameRules::say(behavior, message, args);
}

void InterfaceRules::click() {
    GameRules::playEffect("bubble1");
}

// The text is wrapped by `GameRules::textValue`, and `removeDraw` wraps it the same way, so a text
// is removed in the form in which it was drawn.
void InterfaceRules::draw(const std::string& text, double x, double y) {
    say("SceneEvents_0", "_customBlock_Draw", {GameRules::textValue(text), x, y});
}

void InterfaceRules::removeDraw(const std::string& text) {
    say("SceneEvents_0", "_customBlock_RemoveDraw", {GameRules::textValue(text)});
}

// For a text that is already a `Dynamic`: it skips the `textValue` conversion, so it should be
// paired with `removeDrawValue`, which skips it too.
void InterfaceRules::drawValue(const Dynamic& text, double x, double y) {
    say("SceneEvents_0", "_customBlock_Draw", {text, x, y});
}

void InterfaceRules::removeDrawValue(const Dynamic& text) {
    say("SceneEvents_0", "_customBlock_RemoveDraw", {text});
}

// The text is passed directly, without `textValue`. `choosePower` uses the number that comes back
// as the x position for `draw`.
double InterfaceRules::centerit(const std::string& text) {
    return GameRules::number(say("SceneEvents_0", "_customBlock_centerit", {text}));
}

// The font measures in scaled pixels, so the width is divided by the engine's scale: 90 at a scale
// of 2 gives 45.
double InterfaceRules::textWidth(const std::string& text) {
    const auto font = Script::getFont(AQUA_FONT);
    return font ? font->getTextWidth(text) / com::vantrel::Engine::SCALE : 0.0;
}

double InterfaceRules::gameNumber(const std::string& name) {
    return GameRules::number(Script::getGameAttribute(name));
}

bool InterfaceRules::gameFlag(const std::string& name) {
    return Script::asBoolean(Script::getGameAttribute(name));
}

// Empty pieces are kept. With "a,,b" the finds at 1 and 2 give "a" and an empty text, and the rest
// from 3 gives "b".
Dynamic InterfaceRules::split(const std::string& text, char separator) {
    Dynamic parts = Dynamic::newArray();
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
        parts.push(text.substr(start, at - start));
        start = at + 1;
    }
    // The piece after the last separator is added outside the loop, so a text without any
    // separator, even an empty one, still yields a list of one.
    parts.push(text.substr(start));
    return parts;
}

namespace {
// The power may be held as a number or as text, so it is converted first. NaN and infinity become
// index 0, because casting them to `int` is undefined; a fraction is cut, so 2.9 reads entry 2.
std::string powerName(const Dynamic& power) {
    const double number = Script::asNumber(power);
    const int index = std::isfinite(number) ? static_cast<int>(number) : 0;
    return InterfaceRules::sceneValue("menu", "_VrennNames").at(index).toString();
}

// The entry after (or before) the selected power. Entries are compared by value, since the shop appends
// a bought power as a number beside the saved texts; a power found nowhere steps from outside the list,
// to the first entry going right and the last going left.
Dynamic steppedPower(const Dynamic& unlocked, const Dynamic& power, int direction) {
    // The list must not be empty, since both directions return an element; `choosePower` tests the
    // length before calling.
    const int count = unlocked.length();
    const double selected = Script::asNumber(power);
    int at = -1;
    // The search stops at the first match, so duplicates count from their first place: in 4, 7, 4
    // with 4 selected, a step right gives 7.
    for (int i = 0; i < count; ++i) {
        if (Script::asNumber(unlocked.at(i)) == selected) {
            at = i;
            break;
        }
    }
    // With three entries, a step right from index 2 wraps to 0 and a step left from index 0 wraps
    // to 2. The -1 of a failed search needs no case of its own: right gives -1 + 1 = 0, and left
    // falls under `at <= 0`.
    if (direction > 0) {
        return unlocked.at(at == count - 1 ? 0 : at + 1);
    }
    return unlocked.at(at <= 0 ? count - 1 : at - 1);
}

} // namespace

// Runs in two stages: at once the old name is removed and the power stepped, and 120 ms later the
// new name is drawn. `_motion` lives in the menu scene and not in the button, so a press on either
// chooser blocks both until it is released.
void InterfaceRules::choosePower(ActorScript& chooser, int direction) {
    if (sceneFlag("menu", "_motion")) {
        return;
    }
    Script::setValueForScene("menu", "_motion", true);
    chooser.actor->switchAnimation("0");
    // The lock is released after 250 ms, later than the 120 ms redraw, so the next press finds the
    // new name already on screen when it removes it.
    Script::runLater(250, Dynamic::newFunction([](runtime::Args) {
                         Script::setValueForScene("menu", "_motion", false);
                         return Dynamic();
                     }),
                     chooser.actor);
    click();
    for (const auto& dolphin : liveOf(DOLPHIN)) {
        // This has to come before the power is changed: the name to remove is worked out from the
        // power still selected.
        removeDraw(powerName(dolphin->getValue("Movement", "_power")));
        const Dynamic unlocked = dolphin->getValue("Movement", "_unlockedpowers");
        // With no unlocked powers the selection stays as it is, and the same name is drawn again
        // below.
        if (unlocked.length() > 0) {
            dolphin->setValue("Movement", "_power",
                              steppedPower(unlocked, dolphin->getValue("Movement", "_power"), direction));
        }
        const Dynamic handle = dolphin->asValue();
        const Dynamic button = chooser.actor->asValue();
        // The power is read again when the task runs, so the name drawn is that of the power held
        // at that time. On a screen 600 high it is placed at y = 318.
        Script::runLater(120, Dynamic::newFunction([handle, button](runtime::Args) {
                             const auto held = com::vantrel::models::Actor::fromValue(handle);
                             const auto self = com::vantrel::models::Actor::fromValue(button);
                             if (held) {
                                 const std::string name = powerName(held->getValue("Movement", "_power"));
                                 draw(name, centerit(name), Script::getScreenHeight() * 0.53);
                             }
                             // Tested apart from the dolphin, so the button returns to animation
                             // "1" even when the dolphin is gone.
                             if (self) {
                                 self->switchAnimation("1");
                             }
                             return Dynamic();
                         }),
                         chooser.actor);
    }
}

// A value that is no array counts as holding nothing, so callers need not check the kind first.
bool InterfaceRules::holds(const Dynamic& list, const Dynamic& value) {
    const runtime::Array* items = list.ifArray();
    return items && std::find(items->begin(), items->end(), value) != items->end();
}

// The `const` covers only the reference: the array behind it is changed in place. Taking 2 out of
// 2, 5, 2 leaves 5, 2.
void InterfaceRules::removeFrom(const Dynamic& list, const Dynamic& value) {
    runtime::Array* items = list.ifArray();
    if (!items) {
        return;
    }
    const auto found = std::find(items->begin(), items->end(), value);
    // A value that is not in the list must skip the erase, as erasing `end()` is undefined.
    if (found != items->end()) {
        items->erase(found);
    }
}

} // namespace scripts
