#pragma once

#include "platform/geom/Rectangle.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace physics::dynamics {
class PhFixture;
namespace contacts {
class PhContact;
}
} // namespace physics::dynamics

namespace com::vantrel::models {
class Actor;
namespace collision {
class Mask;
}
} // namespace com::vantrel::models

namespace com::vantrel::models::actor {

class CollisionPoint;

// The collision event handed to collision listeners: who touched whom, with which shapes, on which sides,
// what kind of thing each party is and where the contact points lie. "This" is the receiving actor.
// Actors and shapes are not owned: the events live in their actors' tables.
class Collision : public runtime::Object {
public:
    using PointList = std::vector<std::shared_ptr<CollisionPoint>>;
    // Group ID to group ID to response text.
    using ResponseTable = std::map<int, std::map<int, std::string>>;

    Collision();

    // Empties the points (without giving them to the point pool) and clears every flag and object field;
    // groupA and groupB keep their values.
    void clear();
    // Makes other the mirror of this event and links the two; null gives null.
    std::shared_ptr<Collision> switchData(const std::shared_ptr<Collision>& other);
    // from->switchData(to), for a caller that holds from: the link needs no reference of its own. Links
    // and points already in place are left as they are, without count changes.
    static void switchData(const std::shared_ptr<Collision>& from, const std::shared_ptr<Collision>& to);
    // The linked event while it lives, else null; read without touching its counts.
    Collision* linked() const { return linkedCollision.expired() ? nullptr : m_linked; }
    // Takes what fillCollisionInfo wrote into from (every flag, party, mask, bound and the solidity; the
    // groups only with groups set), leaving the points and the link.
    void takeFilled(const Collision& from, bool groups);

    // An event from the pool (the last one given back), or a new one.
    static std::shared_ptr<Collision> get();
    // Clears the event and gives it to the pool.
    static void recycle(std::shared_ptr<Collision> collision);
    // Stores the response for both orders of the pair; a group is an ActorType (its groupID), a Group
    // (its ID) or anything else (-1).
    static void addResponse(const runtime::Dynamic& group1, const runtime::Dynamic& group2,
                            const std::string& response);
    static void addResponse(int group1, int group2, const std::string& response);
    // Disables the contact for this step when the response between the bodies' groups is "sensor".
    static void preSolve(physics::dynamics::contacts::PhContact* contact);
    static void resetStatics();

    // The flags of this side, then of the other, each in the same order: copyMirrored swaps them as blocks.
    bool thisFromTop = false;
    bool thisFromLeft = false;
    bool thisFromBottom = false;
    bool thisFromRight = false;
    bool thisCollidedWithActor = false;
    bool thisCollidedWithTile = false;
    bool thisCollidedWithSensor = false;
    bool thisCollidedWithTerrain = false;
    bool otherFromTop = false;
    bool otherFromLeft = false;
    bool otherFromBottom = false;
    bool otherFromRight = false;
    bool otherCollidedWithActor = false;
    bool otherCollidedWithTile = false;
    bool otherCollidedWithSensor = false;
    bool otherCollidedWithTerrain = false;
    // Shared with the mirror made by switchData.
    std::shared_ptr<PointList> points;
    Actor* thisActor = nullptr;
    Actor* otherActor = nullptr;
    physics::dynamics::PhFixture* thisShape = nullptr;
    physics::dynamics::PhFixture* otherShape = nullptr;
    Actor* actorA = nullptr;
    Actor* actorB = nullptr;
    collision::Mask* maskA = nullptr;
    collision::Mask* maskB = nullptr;
    int groupA = 0;
    int groupB = 0;
    platform::geom::Rectangle bounds;
    bool useBounds = false;
    bool remove = false;
    bool solidCollision = false;
    // Weak: two linked events must not keep each other alive. Set through switchData and clear only,
    // which keep the raw twin behind linked() with it.
    std::weak_ptr<Collision> linkedCollision;

    static std::vector<std::shared_ptr<Collision>> recycledCollisions;
    // Every event the pool has made, given out or waiting.
    static std::size_t madeCollisions;
    static ResponseTable collisionResponses;

    // Writes this event as seen from the other side into other (the points shared), links untouched.
    void copyMirrored(Collision& other) const;

private:
    // Links this event to other, unless it already is.
    void linkTo(const std::shared_ptr<Collision>& other);

    Collision* m_linked = nullptr;
    // Mirrors the "sensor" responses into the physics world's contact listener.
    static void publishSensorResponses();
};

} // namespace com::vantrel::models::actor
