#include "com/vantrel/models/actor/Collision.h"

#include "com/vantrel/models/actor/ActorType.h"
#include "com/vantrel/models/actor/CollisionPoint.h"
#include "com/vantrel/models/actor/Group.h"
#include "com/vantrel/utils/Utils.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhContactListener.h"
#include "physics/dynamics/PhFixture.h"
#include "physics/dynamics/contacts/PhContact.h"
#include "runtime/SpareLists.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace com::vantrel::models::actor {

std::vector<std::shared_ptr<Collision>> Collision::recycledCollisions;
std::size_t Collision::madeCollisions = 0;
Collision::ResponseTable Collision::collisionResponses;

namespace {

// copyMirrored, inline for switchData. See Actor::moveAndAnimate.
[[gnu::always_inline]] inline void mirrorInto(const Collision& from, Collision& other) {
    // The eight flags of each side lie together in the same order, so the sides swap as two blocks of
    // eight bytes. The first block is written before the second is read, as field by field would.
    std::uint64_t side;
    std::memcpy(&side, &from.otherFromTop, sizeof side);
    std::memcpy(&other.thisFromTop, &side, sizeof side);
    std::memcpy(&side, &from.thisFromTop, sizeof side);
    std::memcpy(&other.otherFromTop, &side, sizeof side);
    other.thisActor = from.otherActor;
    other.thisShape = from.otherShape;
    other.otherActor = from.thisActor;
    other.otherShape = from.thisShape;
    other.actorA = from.actorA;
    if (other.points != from.points) {
        other.points = from.points;
    }
    other.useBounds = from.useBounds;
    other.actorB = from.actorB;
    other.maskA = from.maskA;
    other.maskB = from.maskB;
    other.solidCollision = from.solidCollision;
    other.groupA = from.groupA;
    other.groupB = from.groupB;
}

} // namespace

Collision::Collision() : points(std::make_shared<PointList>()) {
    clear();
}

void Collision::clear() {
    while (!points->empty()) {
        points->pop_back();
    }
    useBounds = remove = solidCollision = false;
    linkedCollision.reset();
    m_linked = nullptr;
    thisFromTop = thisFromLeft = thisFromBottom = thisFromRight = false;
    thisCollidedWithActor = thisCollidedWithTile = thisCollidedWithSensor = thisCollidedWithTerrain = false;
    otherFromTop = otherFromLeft = otherFromBottom = otherFromRight = false;
    otherCollidedWithActor = otherCollidedWithTile = otherCollidedWithSensor = otherCollidedWithTerrain =
        false;
    thisActor = otherActor = actorA = actorB = nullptr;
    thisShape = otherShape = nullptr;
    maskA = maskB = nullptr;
    bounds.setEmpty();
}

// Inline: every reverse dispatch of a pair links two events. See Actor::moveAndAnimate.
[[gnu::always_inline]] inline void Collision::linkTo(const std::shared_ptr<Collision>& other) {
    // A live link to the same address is a link to the same event: a new one there would have had to
    // follow the old one's end, which leaves the weak reference expired.
    if (linked() == other.get() && other) {
        return;
    }
    linkedCollision = other;
    m_linked = other.get();
}

std::shared_ptr<Collision> Collision::switchData(const std::shared_ptr<Collision>& other) {
    if (!other) {
        return nullptr;
    }
    mirrorInto(*this, *other);
    other->linkTo(std::static_pointer_cast<Collision>(shared_from_this()));
    linkTo(other);
    return other;
}

void Collision::switchData(const std::shared_ptr<Collision>& from, const std::shared_ptr<Collision>& to) {
    if (!from || !to) {
        return;
    }
    mirrorInto(*from, *to);
    to->linkTo(from);
    from->linkTo(to);
}

void Collision::takeFilled(const Collision& from, bool groups) {
    thisFromTop = from.thisFromTop;
    thisFromLeft = from.thisFromLeft;
    thisFromBottom = from.thisFromBottom;
    thisFromRight = from.thisFromRight;
    thisCollidedWithActor = from.thisCollidedWithActor;
    thisCollidedWithTile = from.thisCollidedWithTile;
    thisCollidedWithSensor = from.thisCollidedWithSensor;
    thisCollidedWithTerrain = from.thisCollidedWithTerrain;
    otherFromTop = from.otherFromTop;
    otherFromLeft = from.otherFromLeft;
    otherFromBottom = from.otherFromBottom;
    otherFromRight = from.otherFromRight;
    otherCollidedWithActor = from.otherCollidedWithActor;
    otherCollidedWithTile = from.otherCollidedWithTile;
    otherCollidedWithSensor = from.otherCollidedWithSensor;
    otherCollidedWithTerrain = from.otherCollidedWithTerrain;
    thisActor = from.thisActor;
    otherActor = from.otherActor;
    thisShape = from.thisShape;
    otherShape = from.otherShape;
    actorA = from.actorA;
    actorB = from.actorB;
    maskA = from.maskA;
    maskB = from.maskB;
    if (groups) {
        groupA = from.groupA;
        groupB = from.groupB;
    }
    bounds = from.bounds;
    useBounds = from.useBounds;
    remove = from.remove;
    solidCollision = from.solidCollision;
}

void Collision::copyMirrored(Collision& other) const {
    mirrorInto(*this, other);
}

std::shared_ptr<Collision> Collision::get() {
    if (recycledCollisions.empty()) {
        // Dry: half as many again as were made wait in the pool, so a peak a little past the last one
        // takes from it rather than allocate in a step.
        const std::size_t more = runtime::refillCount(recycledCollisions, madeCollisions);
        for (std::size_t i = 1; i < more; ++i) {
            recycledCollisions.push_back(std::make_shared<Collision>());
        }
        return std::make_shared<Collision>();
    }
    std::shared_ptr<Collision> event = std::move(recycledCollisions.back());
    recycledCollisions.pop_back();
    return event;
}

void Collision::recycle(std::shared_ptr<Collision> collision) {
    collision->clear();
    recycledCollisions.push_back(std::move(collision));
}

namespace {

int groupOf(const runtime::Dynamic& value) {
    if (auto type = value.objectAs<ActorType>()) {
        return type->groupID;
    }
    if (auto group = value.objectAs<Group>()) {
        return group->ID;
    }
    return -1;
}

} // namespace

void Collision::addResponse(const runtime::Dynamic& group1, const runtime::Dynamic& group2,
                            const std::string& response) {
    addResponse(groupOf(group1), groupOf(group2), response);
}

void Collision::addResponse(int group1, int group2, const std::string& response) {
    collisionResponses[group1][group2] = response;
    collisionResponses[group2][group1] = response;
    publishSensorResponses();
}

void Collision::publishSensorResponses() {
    // The listener's table is indexed by group, so only groups 0 and up can be mirrored.
    int top = -1;
    for (const auto& [g1, row] : collisionResponses) {
        for (const auto& [g2, text] : row) {
            if (text == "sensor" && g1 >= 0 && g2 >= 0) {
                top = std::max({top, g1, g2});
            }
        }
    }
    physics::dynamics::PhContactListener::SensorResponses table(
        static_cast<std::size_t>(top + 1), std::vector<bool>(static_cast<std::size_t>(top + 1)));
    for (const auto& [g1, row] : collisionResponses) {
        for (const auto& [g2, text] : row) {
            if (text == "sensor" && g1 >= 0 && g2 >= 0) {
                table[static_cast<std::size_t>(g1)][static_cast<std::size_t>(g2)] = true;
            }
        }
    }
    physics::dynamics::PhContactListener::setSensorResponses(std::move(table));
}

void Collision::preSolve(physics::dynamics::contacts::PhContact* contact) {
    const int ga = contact->getFixtureA()->getBody()->groupID;
    const int gb = contact->getFixtureB()->getBody()->groupID;
    const auto row = collisionResponses.find(ga);
    if (row == collisionResponses.end()) {
        return;
    }
    const auto entry = row->second.find(gb);
    if (entry != row->second.end() && entry->second == "sensor") {
        contact->setEnabled(false);
    }
}

void Collision::resetStatics() {
    recycledCollisions = {};
    madeCollisions = 0;
    collisionResponses = {};
    publishSensorResponses();
}

} // namespace com::vantrel::models::actor

namespace com::vantrel::utils {

// Defined beside the class it makes, so that the utilities include nothing of the models.
const std::shared_ptr<models::actor::Collision>& Utils::collision() {
    auto& blank = collisionSlot();
    if (!blank) {
        blank = std::make_shared<models::actor::Collision>();
    }
    return blank;
}

} // namespace com::vantrel::utils
