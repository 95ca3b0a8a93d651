/*
 * Lets a script animate its own fields by name, judge loosely typed values, and reach groups and
 * regions through its engine. tweenNumber keeps one tween per field name in attributeTweens, and
 * the abort, pause, unpause and destructor code works on that same map, where an entry stays once
 * made. The value helpers keep no state. The group and region methods test engine before using it,
 * so they can be called on a script that has none.
 */
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/behavior/TimedTask.h"
#include "com/vantrel/models/Region.h"
#include "com/vantrel/models/actor/Group.h"
#include "com/vantrel/utils/motion/TweenFloat.h"
#include "com/vantrel/utils/motion/TweenManager.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"

namespace com::vantrel::behavior {

using runtime::Dynamic;
using utils::motion::TweenFloat;
using utils::motion::TweenManager;

// --- Attribute tweens ---

Script::~Script() {
    // A running tween is held by the tween manager; it must not go on writing into a script that is gone.
    for (const auto& entry : attributeTweens) {
        TweenManager::cancel(*entry.second);
    }
}

// The duration is in seconds. A second call for the same field reuses its tween, so two tweens
// never write to one field at once.
void Script::tweenNumber(std::string_view fieldName, double target, double duration,
                         const utils::motion::EasingFunction* easing) {
    runtime::Object& self = *this;
    if (!runtime::Reflect::hasField(self, fieldName)) {
        throw runtime::TextError("Invalid field:" + std::string(fieldName));
    }
    auto found = attributeTweens.find(fieldName);
    if (found == attributeTweens.end()) {
        // The callback gets the tween as a raw pointer: a shared one, held by the tween's own
        // callback, would keep the tween alive for ever. The name is copied because the caller's
        // view may be gone by the first update.
        auto tween = std::make_shared<TweenFloat>();
        // Weak: the script owns the tween, and the manager may hold it past the script.
        tween->doOnUpdate([script = self.weak_from_this(), raw = tween.get(), name = std::string(fieldName)] {
            if (const std::shared_ptr<runtime::Object> owner = script.lock()) {
                runtime::Reflect::setField(*owner, name, Dynamic(raw->value()));
            }
        });
        found = attributeTweens.emplace(std::string(fieldName), std::move(tween)).first;
    }
    // Read afresh on each call, so a new target takes over from where the field stands: sent from
    // 0 to 80 and turned back at 40, it runs from 40.
    const double start = runtime::Reflect::getField(self, fieldName).asFloat();
    // 0.25 seconds becomes 250; a part of a millisecond is cut off, so 1.2345 becomes 1234.
    found->second->tween(start, target, easing, TimedTask::toMilliseconds(duration * 1000));
}

// A field that was never tweened is no error here, unlike in tweenNumber. The entry stays in the
// map for the next tween of the field.
void Script::abortTweenNumber(std::string_view fieldName) {
    auto found = attributeTweens.find(fieldName);
    if (found != attributeTweens.end()) {
        TweenManager::cancel(*found->second);
    }
}

void Script::pauseTweens() {
    for (const auto& entry : attributeTweens) {
        entry.second->setPaused(true);
    }
}

void Script::unpauseTweens() {
    for (const auto& entry : attributeTweens) {
        entry.second->setPaused(false);
    }
}

// --- Value helpers ---

bool Script::sameAs(const Dynamic& a, const Dynamic& b) {
    return a == b;
}

bool Script::sameAsAny(const Dynamic& value, const Dynamic& a, const Dynamic& b) {
    return value == a || value == b;
}

bool Script::asBoolean(const Dynamic& value) {
    return value.asBool();
}

// Only the sign of direction counts, and 0 means after: "a" with "b" gives true for -1 and false
// for 0 or 1.
bool Script::strCompare(std::string_view a, std::string_view b, int direction) {
    return direction < 0 ? strCompareBefore(a, b) : strCompareAfter(a, b);
}

bool Script::strCompareBefore(std::string_view a, std::string_view b) {
    // char_traits<char> compares as unsigned bytes: UTF-8 text sorts by its character codes.
    return a.compare(b) < 0;
}

// Equal strings are neither before nor after, so both tests give false for them.
bool Script::strCompareAfter(std::string_view a, std::string_view b) {
    return a.compare(b) > 0;
}

double Script::asNumber(const Dynamic& value) {
    return value.asFloat();
}

bool Script::isPrimitive(const Dynamic& value) {
    return value.isBool() || value.isNumber();
}

// 0 and false count as values, which is why primitives are settled first; null and the empty
// string do not.
bool Script::hasValue(const Dynamic& value) {
    if (isPrimitive(value)) {
        return true;
    }
    if (const std::string* text = value.ifString()) {
        return !text->empty();
    }
    return !value.isNull();
}

// Chosen by the type of the value, not its content: 5.5 gives 0, "abc" gives the empty string, and
// whatever is not a boolean, number or string gives an empty Dynamic.
Dynamic Script::getDefaultValue(const Dynamic& value) {
    if (value.isBool()) {
        return false;
    }
    if (value.isNumber()) {
        return 0;
    }
    if (value.isString()) {
        return "";
    }
    return {};
}

// --- Groups and regions ---

std::shared_ptr<models::actor::Group> Script::getGroupByName(std::string_view groupName) {
    return engine ? engine->getGroupByName(groupName) : nullptr;
}

std::shared_ptr<models::Region> Script::getRegion(int regionID) {
    return engine ? engine->regions.get(regionID) : nullptr;
}

// The list is a copy that shares ownership of the regions, so a caller may remove regions while
// walking it.
std::vector<std::shared_ptr<models::Region>> Script::getAllRegions() {
    std::vector<std::shared_ptr<models::Region>> all;
    if (engine) {
        for (const auto& entry : engine->regions) {
            all.push_back(entry.value);
        }
    }
    return all;
}

bool Script::isInRegion(const std::shared_ptr<models::Actor>& actor,
                        const std::shared_ptr<models::Region>& region) {
    // The region is looked up by its ID, so one the engine does not list counts as missing even
    // while the caller still holds it.
    if (!region || !engine || !engine->regions.exists(region->ID)) {
        runtime::trace("Region does not exist.");
        return false;
    }
    return actor && region->containsActor(actor.get());
}

void Script::removeRegion(int regionID) {
    if (engine) {
        engine->removeRegion(regionID);
    }
}

std::shared_ptr<models::Region> Script::createBoxRegion(double x, double y, double width, double height) {
    if (!engine) {
        return nullptr;
    }
    lastCreatedRegion = engine->createBoxRegion(x, y, width, height);
    return lastCreatedRegion;
}

std::shared_ptr<models::Region> Script::createCircularRegion(double x, double y, double radius) {
    if (!engine) {
        return nullptr;
    }
    lastCreatedRegion = engine->createCircularRegion(x, y, radius);
    return lastCreatedRegion;
}

std::vector<std::shared_ptr<models::Actor>>
Script::getActorsInRegion(const std::shared_ptr<models::Region>& region) {
    std::vector<std::shared_ptr<models::Actor>> inside;
    if (!region) {
        return inside;
    }
    // One element per contained entry, in the region's order. Without an engine each element is
    // null, so callers must test them before use.
    for (const auto entry : region->getContainedActors()) {
        inside.push_back(engine ? engine->getActor(entry.value) : nullptr);
    }
    return inside;
}

} // namespace com::vantrel::behavior
