// The engine's collision dispatch: the listeners registered for pairs of actor types and of groups.

#include "com/vantrel/Engine.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/Groups.h"
#include "com/vantrel/models/actor/Collision.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhFixture.h"

#include <array>
#include <vector>

namespace com::vantrel {

using models::Actor;
using models::actor::Collision;
using runtime::Dynamic;

namespace {

// The group a side collides as: its fixture's, or for groups::INHERIT the group of the fixture's body's
// actor.
int sideGroup(const Actor* actor, const physics::dynamics::PhFixture* shape) {
    if (Engine::NO_PHYSICS || !shape) {
        return actor ? actor->groupID : models::groups::INHERIT;
    }
    if (shape->groupID != models::groups::INHERIT) {
        return shape->groupID;
    }
    const physics::dynamics::PhBody* body = shape->getBody();
    // Every body of the system carries its actor.
    const auto* owner = body ? static_cast<const Actor*>(body->getUserData()) : nullptr;
    return owner ? owner->groupID : models::groups::INHERIT;
}

using ListenerTable = std::map<int, std::map<int, Dynamic>>;

// The list under (k1, k2), or null. Inline, as the helpers below: the dispatch looks up three or four
// lists for every pair of touching actors in every step. See Actor::moveAndAnimate.
[[gnu::always_inline]] inline const Dynamic* listOf(const ListenerTable& table, int k1, int k2) {
    const auto row = table.find(k1);
    if (row == table.end()) {
        return nullptr;
    }
    const auto entry = row->second.find(k2);
    return entry == row->second.end() ? nullptr : &entry->second;
}

// Calls the list found under (k1, k2) with the arguments (the event, then a slot for the list); a list left
// empty leaves the table.
void callList(ListenerTable& table, int k1, int k2, std::array<Dynamic, 2>& values) {
    // The list is held in its slot of the arguments, since a callback may drop the entry.
    Engine::dispatch(values[1], values.data(), 1, "invokeListeners2");
    if (values[1].length() == 0) {
        const auto again = table.find(k1);
        if (again != table.end()) {
            again->second.erase(k2);
        }
    }
}

[[gnu::always_inline]] inline void callPair(ListenerTable& table, int k1, int k2, Collision& event) {
    if (const Dynamic* found = listOf(table, k1, k2)) {
        std::array<Dynamic, 2> values{Dynamic(event.shared_from_this()), *found};
        callList(table, k1, k2, values);
    }
}

// The event seen from the other side. The mirror kept in `kept` is refilled when nothing but it holds it;
// one a listener kept is left as it is, and a pooled one takes its place.
[[gnu::always_inline]] inline void callMirrored(Engine::MirrorCall& kept, ListenerTable& table, int k1,
                                                int k2, Collision& e,
                                                const std::shared_ptr<Collision>& held) {
    const Dynamic* found = listOf(table, k1, k2);
    if (!found) {
        return;
    }
    // A listener may dispatch again (the kept call is then busy), and the caller's reference may no
    // longer name the event if a listener took it out of its table: those take a mirror of their own.
    if (kept.call.busy || held.get() != &e) {
        std::shared_ptr<Collision> mirror = Collision::get();
        std::shared_ptr<Collision::PointList> own = std::move(mirror->points);
        e.switchData(mirror);
        std::array<Dynamic, 2> values{Dynamic(mirror), *found};
        callList(table, k1, k2, values);
        // Back to the pool only when no listener kept it: a kept event must keep reading as it was given.
        if (mirror.use_count() == 1) {
            mirror->points = std::move(own);
            Collision::recycle(std::move(mirror));
        }
        return;
    }
    // The pointer and the call's argument hold it; another holder kept it, and it must not change under them.
    if (!kept.event || kept.event.use_count() > 2) {
        kept.event = Collision::get();
        kept.call.args[0] = Dynamic(kept.event);
    }
    // Links and points already in place are left as they are, without count changes.
    Collision::switchData(held, kept.event);
    Engine::dispatchKept(kept.call, kept.call.args[0], *found, "invokeListeners2");
    const runtime::Array* list = kept.call.args[1].ifArray();
    if (list ? list->empty() : kept.call.args[1].length() == 0) {
        const auto again = table.find(k1);
        if (again != table.end()) {
            again->second.erase(k2);
        }
    }
}

} // namespace

void Engine::handleCollision(Actor& actor, const std::shared_ptr<Collision>& event) {
    if (!event) {
        return;
    }
    // The caller holds the event; a listener may still take it out of the table the reference points
    // into, so only the object is used from here on.
    Collision& e = *event;
    Actor* other = e.otherActor;
    if (!other || !collisionListeners) {
        return;
    }
    // Read now: a listener may destroy the other actor.
    const int otherID = other->ID;
    if (collisionPairs.contains(actor.ID, otherID)) {
        return;
    }
    const int t1 = actor.typeID;
    const int t2 = other->typeID;
    const int g1 = sideGroup(e.thisActor, e.thisShape) + Actor::GROUP_OFFSET;
    const int g2 = sideGroup(other, e.otherShape) + Actor::GROUP_OFFSET;
    // Held for the calls: a listener may replace the table.
    const std::shared_ptr<ListenerTable> table = collisionListeners;
    if (t1 >= 0 || t2 >= 0) {
        if (!e.otherCollidedWithTerrain) {
            callPair(*table, t1, t2, e);
        }
        if (t1 != t2) {
            callMirrored(mirrorCalls[0], *table, t2, t1, e, event);
        }
    }
    if (g1 > 0 && g2 > 0) {
        callPair(*table, g1, g2, e);
        if (g1 != g2) {
            callMirrored(mirrorCalls[1], *table, g2, g1, e, event);
        }
    }
    collisionPairs.insert(actor.ID, otherID);
}

void Engine::releaseMirrorCalls() {
    for (MirrorCall& kept : mirrorCalls) {
        if (!kept.call.busy) {
            kept = MirrorCall{};
        }
    }
}

} // namespace com::vantrel
