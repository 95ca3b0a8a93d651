/*
 * Stores callbacks in arrays held by actors, regions, the engine and the script itself. For
 * actors, regions and the engine's plain lists, an add method finds a Dynamic slot, listIn turns
 * it into an array, and addListener appends to it and then calls registerWithOwner. Those lists
 * are only filled here, whereas the script's own property-change table is also run here, by
 * propertyChanged. A callback placed under two property keys is recorded in equalityPairs, so that
 * leaving one list during a run takes it out of the other. Engine registrations need the engine
 * pointer set beforehand and are otherwise dropped without a message.
 */
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/Region.h"
#include "com/vantrel/models/Sound.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

#include <algorithm>

namespace com::vantrel::behavior {

namespace {

using runtime::Dynamic;

// The list held in a slot, made when the slot is empty.
Dynamic& listIn(Dynamic& slot) {
    // Anything that is not an array is overwritten, not just an empty slot. The reference returned
    // is the slot itself, so a later push reaches the array its holder keeps.
    if (!slot.isArray()) {
        slot = Dynamic::newArray();
    }
    return slot;
}

// Compares by address: two separate function objects with the same body count as different
// callbacks.
bool contains(const runtime::Array& list, const runtime::Function* callback) {
    return std::any_of(list.begin(), list.end(),
                       [&](const Dynamic& item) { return item.ifFunction() == callback; });
}

// Takes out one entry at most, so a callback listed twice stays in once. A callback that is absent
// leaves the list as it was.
void removeFirst(runtime::Array& list, const runtime::Function* callback) {
    const auto found = std::find_if(list.begin(), list.end(),
                                    [&](const Dynamic& item) { return item.ifFunction() == callback; });
    // Erasing at end() is undefined behaviour, hence the test.
    if (found != list.end()) {
        list.erase(found);
    }
}

} // namespace

// This body does nothing; addListener and addPropertyChangeListener call it after the push, so by
// then the callback is already in the list it is given.
void Script::registerWithOwner(const Dynamic& /*list*/, const Dynamic& /*func*/) {}

// With null as the answer, an update or drawing listener added without an actor goes to the
// engine's list.
models::Actor* Script::ownActor() const {
    return nullptr;
}

// Nothing is checked for duplicates: adding the same callback twice gives two entries. The push
// comes first so that registerWithOwner sees the list with the callback in it.
void Script::addListener(const Dynamic& list, const Dynamic& func) {
    list.push(func);
    registerWithOwner(list, func);
}

// --- Lists of actors ---

namespace {

// True means the target is null and has been reported, so callers register only on false.
bool traceNullActor(const Script& script, const void* target) {
    if (target) {
        return false;
    }
    runtime::trace("Error in " + script.wrapperClassname() + ": Cannot add listener function to null actor.");
    return true;
}

} // namespace

void Script::addWhenCreatedListener(const ActorPtr& a, const Dynamic& func) {
    if (!traceNullActor(*this, a.get())) {
        addListener(listIn(a->whenCreatedListeners), func);
    }
}

void Script::addWhenKilledListener(const ActorPtr& a, const Dynamic& func) {
    if (!traceNullActor(*this, a.get())) {
        addListener(listIn(a->whenKilledListeners), func);
    }
}

// Null is a valid actor here, unlike in the creation and kill listeners. The order is the given
// actor, then ownActor(), then the engine; with none of them the call does nothing and traces
// nothing.
void Script::addWhenUpdatedListener(const ActorPtr& a, const Dynamic& func) {
    models::Actor* target = a ? a.get() : ownActor();
    if (target) {
        addListener(listIn(target->whenUpdatedListeners), func);
    } else if (engine) {
        addListener(listIn(engine->whenUpdatedListeners), func);
    }
}

// Chooses its target by the same three steps as addWhenUpdatedListener.
void Script::addWhenDrawingListener(const ActorPtr& a, const Dynamic& func) {
    models::Actor* target = a ? a.get() : ownActor();
    if (target) {
        addListener(listIn(target->whenDrawingListeners), func);
    } else if (engine) {
        addListener(listIn(engine->whenDrawingListeners), func);
    }
}

void Script::addActorPositionListener(const ActorPtr& a, const Dynamic& func) {
    if (!traceNullActor(*this, a.get())) {
        addListener(listIn(a->positionListeners), func);
        // Counts registrations, not distinct callbacks: adding one function twice raises it by 2.
        // It must move together with the list.
        ++a->positionListenerCount;
    }
}

void Script::addMouseOverActorListener(const ActorPtr& a, const Dynamic& func) {
    if (!traceNullActor(*this, a.get())) {
        addListener(listIn(a->mouseOverListeners), func);
    }
}

void Script::addCollisionListener(const ActorPtr& a, const Dynamic& func) {
    if (!traceNullActor(*this, a.get())) {
        addListener(listIn(a->collisionListeners), func);
        // addSceneCollisionListener raises this same counter on the script's own actor, so it can
        // exceed the length of this actor's collisionListeners.
        ++a->collisionListenerCount;
    }
}

// --- Lists of regions ---

namespace {

// Region counterpart of traceNullActor, with the same meaning of the result.
bool traceNullRegion(const Script& script, const void* target) {
    if (target) {
        return false;
    }
    runtime::trace("Error in " + script.wrapperClassname() +
                   ": Cannot add listener function to null region.");
    return true;
}

} // namespace

void Script::addActorEntersRegionListener(const std::shared_ptr<models::Region>& region,
                                          const Dynamic& func) {
    if (!traceNullRegion(*this, region.get())) {
        addListener(listIn(region->whenActorEntersListeners), func);
    }
}

void Script::addActorExitsRegionListener(const std::shared_ptr<models::Region>& region, const Dynamic& func) {
    if (!traceNullRegion(*this, region.get())) {
        addListener(listIn(region->whenActorExitsListeners), func);
    }
}

// --- Native events: recorded, never produced ---

namespace {

// These numbers go into the "source" field and tell the two kinds of record apart, since both
// kinds share engine->nativeListeners.
constexpr int gameCenterSource = 3;
constexpr int mobileKeyboardSource = 4;

// Wraps the callback in a map, so entries of nativeListeners are records and the function has to
// be read from "listener". registerWithOwner is handed the record too, not the bare callback.
Dynamic nativeRecord(int source, int eventType, const Dynamic& func) {
    Dynamic record = Dynamic::newMap();
    record.set("source", source);
    record.set("type", eventType);
    record.set("listener", func);
    return record;
}

} // namespace

void Script::addMobileKeyboardListener(int eventType, const Dynamic& func) {
    if (engine) {
        addListener(listIn(engine->nativeListeners), nativeRecord(mobileKeyboardSource, eventType, func));
    }
}

void Script::addGameCenterListener(int eventType, const Dynamic& func) {
    if (engine) {
        addListener(listIn(engine->nativeListeners), nativeRecord(gameCenterSource, eventType, func));
    }
}

// --- Lists and tables of the engine ---

void Script::addActorTypeGroupPositionListener(int key, const Dynamic& func) {
    // The table has to exist already; it is not created here, and without it the request is
    // dropped.
    if (engine && engine->typeGroupPositionListeners) {
        addListener(listIn((*engine->typeGroupPositionListeners)[key]), func);
    }
}

void Script::addSceneCollisionListener(int key1, int key2, const Dynamic& func) {
    if (!engine || !engine->collisionListeners) {
        return;
    }
    // Key order matters: keys 3 and 5 fill the slot [3][5], and nothing is written to [5][3].
    addListener(listIn((*engine->collisionListeners)[key1][key2]), func);
    // Only a script with an actor of its own has a counter to raise; the listener is stored either
    // way.
    if (models::Actor* own = ownActor()) {
        ++own->collisionListenerCount;
    }
}

void Script::addKeyStateListener(const std::string& controlName, const Dynamic& func) {
    if (!engine) {
        return;
    }
    // Unlike the type and group tables, this one is made on first use.
    if (!engine->whenKeyPressedListeners) {
        engine->whenKeyPressedListeners = std::make_shared<runtime::Map>();
    }
    runtime::Map& table = *engine->whenKeyPressedListeners;
    // A new array is put in the table before the lookup below, so that the push lands in the list
    // the table holds.
    if (!table.get(controlName).isArray()) {
        table.set(controlName, Dynamic::newArray());
    }
    addListener(table.get(controlName), func);
    engine->hasKeyPressedListeners = true;
}

void Script::addWhenTypeGroupCreatedListener(const std::shared_ptr<runtime::Object>& typeOrGroup,
                                             const Dynamic& func) {
    // The object itself is the key, so a null one is refused along with a missing engine or table.
    if (engine && engine->whenTypeGroupCreatedListeners && typeOrGroup) {
        addListener(listIn((*engine->whenTypeGroupCreatedListeners)[typeOrGroup]), func);
    }
}

void Script::addWhenTypeGroupKilledListener(const std::shared_ptr<runtime::Object>& typeOrGroup,
                                            const Dynamic& func) {
    if (engine && engine->whenTypeGroupDiesListeners && typeOrGroup) {
        addListener(listIn((*engine->whenTypeGroupDiesListeners)[typeOrGroup]), func);
    }
}

void Script::addSoundListener(const Dynamic& soundOrChannel, const Dynamic& func) {
    if (!engine) {
        return;
    }
    // A value holding a Sound is keyed by that object; any other value is read as a channel
    // number, so 2 selects channelListeners[2]. A sound whose table is missing is dropped and does
    // not fall through to the channels.
    if (const std::shared_ptr<models::Sound> sound = soundOrChannel.objectAs<models::Sound>()) {
        if (engine->soundListeners) {
            addListener(listIn((*engine->soundListeners)[sound]), func);
        }
    } else if (engine->channelListeners) {
        addListener(listIn((*engine->channelListeners)[soundOrChannel.asInt()]), func);
    }
}

// The member pointer names which Engine list to fill, so the one-line methods below share a single
// engine check and differ only in the list they pass.
void Script::addToEngineList(Dynamic Engine::*list, const Dynamic& func) {
    if (engine) {
        addListener(listIn(engine->*list), func);
    }
}

void Script::addSwipeListener(const Dynamic& func) {
    addToEngineList(&Engine::whenSwipedListeners, func);
}

void Script::addMultiTouchStartListener(const Dynamic& func) {
    addToEngineList(&Engine::whenMTStartListeners, func);
}

void Script::addMultiTouchMoveListener(const Dynamic& func) {
    addToEngineList(&Engine::whenMTDragListeners, func);
}

void Script::addMultiTouchEndListener(const Dynamic& func) {
    addToEngineList(&Engine::whenMTEndListeners, func);
}

void Script::addAnyKeyPressedListener(const Dynamic& func) {
    addToEngineList(&Engine::whenAnyKeyPressedListeners, func);
}

void Script::addAnyKeyReleasedListener(const Dynamic& func) {
    addToEngineList(&Engine::whenAnyKeyReleasedListeners, func);
}

void Script::addAnyGamepadPressedListener(const Dynamic& func) {
    addToEngineList(&Engine::whenAnyGamepadPressedListeners, func);
}

void Script::addAnyGamepadReleasedListener(const Dynamic& func) {
    addToEngineList(&Engine::whenAnyGamepadReleasedListeners, func);
}

void Script::addMousePressedListener(const Dynamic& func) {
    addToEngineList(&Engine::whenMousePressedListeners, func);
}

void Script::addMouseReleasedListener(const Dynamic& func) {
    addToEngineList(&Engine::whenMouseReleasedListeners, func);
}

void Script::addMouseMovedListener(const Dynamic& func) {
    addToEngineList(&Engine::whenMouseMovedListeners, func);
}

void Script::addMouseDraggedListener(const Dynamic& func) {
    addToEngineList(&Engine::whenMouseDraggedListeners, func);
}

void Script::addFocusChangeListener(const Dynamic& func) {
    addToEngineList(&Engine::whenFocusChangedListeners, func);
}

void Script::addPauseListener(const Dynamic& func) {
    addToEngineList(&Engine::whenPausedListeners, func);
}

void Script::addFullscreenListener(const Dynamic& func) {
    addToEngineList(&Engine::fullscreenListeners, func);
}

void Script::addGameScaleListener(const Dynamic& func) {
    addToEngineList(&Engine::gameScaleListeners, func);
}

void Script::addScreenSizeListener(const Dynamic& func) {
    addToEngineList(&Engine::screenSizeListeners, func);
}

// --- Property-change listeners ---

void Script::addPropertyChangeListener(std::string_view propertyKey, std::string_view propertyKey2,
                                       const Dynamic& func) {
    // Made on the first registration, and again on the first one after clearListeners.
    if (!propertyChangeListeners) {
        propertyChangeListeners = std::make_shared<runtime::Map>();
    }
    runtime::Map& table = *propertyChangeListeners;
    for (std::string_view key : {propertyKey, propertyKey2}) {
        // An empty second key means the callback watches one property, so no list is made for it.
        if (!key.empty() && !table.get(key).isArray()) {
            table.set(key, Dynamic::newArray());
        }
    }
    const Dynamic first = table.get(propertyKey);
    first.push(func);
    registerWithOwner(first, func);
    if (!propertyKey2.empty()) {
        const Dynamic second = table.get(propertyKey2);
        second.push(func);
        // Links the two entries of one callback. With keys "a" and "b" it sits in both lists, and
        // this record lets propertyChanged find the other list when the callback leaves one. The
        // record holds weak references and keeps neither the function nor the lists alive.
        equalityPairs.push_back({func.functionPtr(), first.arrayPtr(), second.arrayPtr()});
        registerWithOwner(second, func);
    }
    // Until this is set, propertyChanged returns at once without a lookup.
    checkProperties = true;
}

// Runs the callbacks listed under the key in order, passing the new value and the list itself,
// which gives a callback the means to remove itself.
void Script::propertyChanged(std::string_view propertyKey, const Dynamic& property) {
    if (!checkProperties || !propertyChangeListeners) {
        return;
    }
    // The lookup adds no entry, so a property without listeners leaves the table unchanged.
    const runtime::Dynamic* found = propertyChangeListeners->find(propertyKey);
    if (!found || !found->isArray()) {
        return;
    }
    // The callbacks may end this script's behaviour or take themselves out of the list.
    const std::shared_ptr<runtime::Object> self = weak_from_this().lock();
    // A handle of its own keeps the array alive if a callback calls clearListeners and the table
    // goes away; the loop then still finishes over this array.
    const Dynamic list = *found;
    runtime::Array& callbacks = *list.ifArray();
    std::array<Dynamic, 2> args{property, list};
    // The size is read again on each pass, so callbacks appended during the run are called in it
    // as well.
    for (std::size_t r = 0; r < callbacks.size(); ++r) {
        // Owning the function here keeps it valid after it has left the list, both during the call
        // and for the comparisons that follow.
        const std::shared_ptr<runtime::Function> f = callbacks[r].functionPtr();
        if (!f) {
            continue;
        }
        // A TextError from one callback is traced and the remaining ones still run; an exception
        // of another type leaves the method.
        try {
            f->call(runtime::Args(args.data(), args.size()));
        } catch (const runtime::TextError& error) {
            runtime::trace(error.text());
        }
        if (contains(callbacks, f.get())) {
            continue;
        }
        // It took itself out: the next callback has moved into its place.
        --r;
        // f is not null here, so records whose callback has expired cannot match.
        const auto pair = std::find_if(equalityPairs.begin(), equalityPairs.end(),
                                       [&](const EqualityPair& p) { return p.callback.lock() == f; });
        if (pair != equalityPairs.end()) {
            for (const auto& other : {pair->first.lock(), pair->second.lock()}) {
                // The current list has already lost the callback, and a list that no longer exists
                // locks to null; only the remaining partner needs the removal.
                if (other && other.get() != &callbacks) {
                    removeFirst(*other, f.get());
                }
            }
            // Erased after the loop, because the loop still reads both lists through this
            // iterator.
            equalityPairs.erase(pair);
        }
    }
}

// Drops only the property table; callbacks stored on actors, regions and the engine stay.
// checkProperties keeps its value, so it is the null table that stops propertyChanged afterwards.
void Script::clearListeners() {
    propertyChangeListeners = nullptr;
}

} // namespace com::vantrel::behavior
