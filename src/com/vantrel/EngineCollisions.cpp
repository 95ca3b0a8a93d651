// The engine's collision dispatch: the listeners registered for pairs of actor types and of groups.

#include "com/vantrel/Engine.h"
#include "com/vantrel/models/Actor.h"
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

using PairTable = runtime::IntHashTable<bool>;

// The group a side collides as: its fixture's, or for -1000 the group of the fixture's body's actor.
int sideGroup(const Actor* actor, const physics::dynamics::PhFixture* shape) {
    if (Engine::NO_PHYSICS || !shape) {
        return actor ? actor->groupID : -1000;
    }
    if (shape->groupID != -1000) {
        return shape->groupID;
    }
    const physics::dynamics::PhBody* body = shape->getBody();
    // Every body of the system carries its actor.
    const auto* owner = body ? static_cast<const Actor*>(body->getUserData()) : nullptr;
    return owner ? owner->groupID : -1000;
}

// The inner tables, kept across steps so that a warm step makes none: once the frame loop has emptied the
// pairs of the step, every table made before is free again.
struct PairTablePool {
    std::vector<std::shared_ptr<PairTable>> tables;
    std::size_t next = 0;
};

PairTablePool& pairTablePool() {
    static PairTablePool pool;
    return pool;
}

PairTable& pairsOf(runtime::IntHashTable<std::shared_ptr<PairTable>>& pairs, int id) {
    if (std::shared_ptr<PairTable>* found = pairs.find(id)) {
        return **found;
    }
    PairTablePool& pool = pairTablePool();
    if (pairs.isEmpty()) {
        pool.next = 0;
    }
    // A table still held elsewhere is passed over.
    while (pool.next < pool.tables.size() && pool.tables[pool.next].use_count() > 1) {
        ++pool.next;
    }
    if (pool.next == pool.tables.size()) {
        pool.tables.push_back(std::make_shared<PairTable>(4));
    }
    std::shared_ptr<PairTable>& table = pool.tables[pool.next++];
    table->clear();
    pairs.set(id, table);
    return *table;
}

bool alreadyDispatched(runtime::IntHashTable<std::shared_ptr<PairTable>>& pairs, int id, int otherID) {
    const std::shared_ptr<PairTable>* found = pairs.find(id);
    return found && *found && (*found)->exists(otherID);
}

using ListenerTable = std::map<int, std::map<int, Dynamic>>;

// The list under (k1, k2), or null.
const Dynamic* listOf(const ListenerTable& table, int k1, int k2) {
    const auto row = table.find(k1);
    if (row == table.end()) {
        return nullptr;
    }
    const auto entry = row->second.find(k2);
    return entry == row->second.end() ? nullptr : &entry->second;
}

// Calls the list found under (k1, k2) with the event; a list left empty leaves the table.
void callList(ListenerTable& table, int k1, int k2, const Dynamic& found, Dynamic event) {
    // The list is held in the slot the dispatch gives it, since a callback may drop the entry.
    std::array<Dynamic, 2> values{std::move(event), found};
    Engine::dispatch(values[1], values.data(), 1, "invokeListeners2");
    if (values[1].length() == 0) {
        const auto again = table.find(k1);
        if (again != table.end()) {
            again->second.erase(k2);
        }
    }
}

void callPair(ListenerTable& table, int k1, int k2, Collision& event) {
    if (const Dynamic* found = listOf(table, k1, k2)) {
        callList(table, k1, k2, *found, Dynamic(event.shared_from_this()));
    }
}

// The event seen from the other side, in a pooled event; it goes back to the pool when no listener kept it.
void callMirrored(ListenerTable& table, int k1, int k2, Collision& e, const std::shared_ptr<Collision>& held) {
    const Dynamic* found = listOf(table, k1, k2);
    if (!found) {
        return;
    }
    std::shared_ptr<Collision> mirror = Collision::get();
    // switchData shares the event's points: keep the mirror's own list to give back with it.
    std::shared_ptr<Collision::PointList> own = std::move(mirror->points);
    // The caller's reference still names the event unless a listener took it out of its table.
    if (held.get() == &e) {
        Collision::switchData(held, mirror);
    } else {
        e.switchData(mirror);
    }
    callList(table, k1, k2, *found, Dynamic(mirror));
    if (mirror.use_count() == 1) {
        mirror->points = std::move(own);
        Collision::recycle(std::move(mirror));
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
    // Read without making tables: the tables are made when the pair is marked.
    if (alreadyDispatched(collisionPairs, actor.ID, other->ID) ||
        alreadyDispatched(collisionPairs, other->ID, actor.ID)) {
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
            callMirrored(*table, t2, t1, e, event);
        }
    }
    if (g1 > 0 && g2 > 0) {
        callPair(*table, g1, g2, e);
        if (g1 != g2) {
            callMirrored(*table, g2, g1, e, event);
        }
    }
    pairsOf(collisionPairs, actor.ID).set(other->ID, false);
    pairsOf(collisionPairs, other->ID).set(actor.ID, false);
}

} // namespace com::vantrel
