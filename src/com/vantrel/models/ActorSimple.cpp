// The actor's simple collision: masks, trial positions, the simple-mode event table and the moves that
// collide through them. Forced inlines, with MaskPairs.cpp's: 9 % of BM_SimpleActorsWalkingIntoWalls.
#include "com/vantrel/Engine.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/Groups.h"
#include "com/vantrel/models/actor/Animation.h"
#include "com/vantrel/models/actor/Collision.h"
#include "com/vantrel/models/actor/Group.h"
#include "com/vantrel/models/collision/Hitbox.h"
#include "com/vantrel/models/collision/Mask.h"
#include "com/vantrel/models/collision/MaskPlan.h"
#include "com/vantrel/models/collision/Masklist.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace com::vantrel::models {

using actor::Collision;
using collision::Hitbox;
using collision::Mask;
using collision::Masklist;

namespace {

bool sideways(const Collision& e) {
    return e.thisFromLeft || e.thisFromRight;
}

bool upright(const Collision& e) {
    return e.thisFromTop || e.thisFromBottom;
}

// This actor's sides from the left and the right (or the top and the bottom) when it moves along an axis by
// dir against other: a tile tells where the move came from, an actor where the two boxes stand.
std::pair<bool, bool> sidesAlong(bool tile, double dir, double mine, double theirs) {
    return {tile ? dir < 0 : mine > theirs, tile ? dir > 0 : theirs > mine};
}

bool inTerrainGroup(const Mask* mask) {
    return mask && mask->groupID == groups::TERRAIN;
}

// The actors a simple move can meet: for each group it tests, those whose boxes touch the box that the move
// can sweep, in the group's order. They and their masks stand still for the move, which runs no other code
// until a region is entered; a trial whose box leaves the swept box, or one after a region was entered,
// walks the whole group instead. One for all actors, so that its storage stays warm: a move runs no other
// move until a region is entered, and from then on it no longer reads what was gathered.
struct MoveCandidates {
    static constexpr int unplanned = -2;
    struct Candidate {
        Actor* actor;
        // Its box as boxesTouch sums it.
        double left;
        double top;
        double right;
        double bottom;
        // The plan of the masks' test, unplanned until a trial needs it, or none.
        int plan;
    };
    std::vector<Candidate> actors;
    // For each collide type but -2, in order, and then for the regions: the group's members (null without
    // a group) and the end of its candidates.
    struct GroupRange {
        const std::vector<std::shared_ptr<Actor>>* members;
        std::size_t end;
    };
    std::vector<GroupRange> groups;
    collision::MaskPlan plans;
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    // Set while a move runs; cleared when a region entered during the move, whose code may have changed
    // what was gathered, and when the move ends.
    bool standing = false;
    // The mover's halfWidth() and halfHeight() as the move began.
    int halfWidth = 0;
    int halfHeight = 0;
};

MoveCandidates moveCandidates;

// The members of the engine's group, read in place (the trials run several times per move).
[[gnu::always_inline]] inline const std::vector<std::shared_ptr<Actor>>* membersOf(const Engine* engine,
                                                                                   int groupID) {
    if (!engine) {
        return nullptr;
    }
    const auto found = engine->groups.find(groupID);
    return found == engine->groups.end() || !found->second ? nullptr : &found->second->list;
}

// Whether the list has the actor; a plain loop, as the lists of a move hold an actor or two.
bool holds(const std::vector<Actor*>& list, const Actor* actor) {
    for (const Actor* each : list) {
        if (each == actor) {
            return true;
        }
    }
    return false;
}

// The mask as a rectangle mask, or null; the family's own classes need no run-time cast.
const Hitbox* asHitbox(const Mask* mask) {
    if (!mask) {
        return nullptr;
    }
    switch (mask->kind()) {
    case Mask::Kind::Plain:
        return nullptr;
    case Mask::Kind::Other:
        return dynamic_cast<const Hitbox*>(mask);
    default:
        return static_cast<const Hitbox*>(mask);
    }
}

} // namespace

// --- Masks ---

void Actor::setShape(MaskPtr mask) {
    if (mask == _mask) {
        return;
    }
    if (_mask) {
        _mask->assignTo(nullptr);
    }
    _mask = std::move(mask);
    if (_mask) {
        _mask->assignTo(this);
    }
}

void Actor::setupMasks(ShapeArg& shape, bool isRegionActor, double width, double height) {
    // Without physics a region is a rectangle of its size in the regions' group, not solid.
    if (isRegionActor && Engine::NO_PHYSICS) {
        HITBOX = std::make_shared<Hitbox>(static_cast<int>(width), static_cast<int>(height), 0, 0, false,
                                          groups::REGIONS);
        shape = HITBOX;
        setShape(HITBOX);
    }
    if (const MaskPtr* mask = std::get_if<MaskPtr>(&shape)) {
        setShape(*mask);
        terrain = true;
    }
}

void Actor::addMaskList(const actor::Animation& animation) {
    if (animation.simpleShapes.isEmpty()) {
        return;
    }
    std::vector<MaskPtr> members;
    if (physicsMode == 1) {
        for (auto item : animation.simpleShapes) {
            if (!item.value) {
                continue;
            }
            // Each actor tests its own copies.
            std::shared_ptr<Hitbox> copy = item.value->clone();
            copy->assignTo(this);
            members.push_back(std::move(copy));
        }
    }
    maskMap[animation.animName] = std::make_shared<Masklist>(members, this);
}

// --- Trial positions ---

// Inline, and used in this unit only: each trial parks the actor and takes it back.
inline void Actor::placeCol() {
    // During a move the size stands as gathered, and so do its halves.
    if (!moveCandidates.standing) {
        recomputeCol();
        return;
    }
    colX = realX - moveCandidates.halfWidth - currOffset.x;
    colY = realY - moveCandidates.halfHeight - currOffset.y;
}

inline void Actor::parkAt(double x, double y) {
    _x = realX;
    _y = realY;
    realX = x;
    realY = y;
    placeCol();
}

inline void Actor::unpark() {
    realX = _x;
    realY = _y;
    placeCol();
}

bool Actor::boxesTouch(const Actor& other) const {
    // Inclusive: boxes that share an edge touch.
    return other.colX <= colX + cacheWidth && other.colY <= colY + cacheHeight &&
           colX <= other.colX + other.cacheWidth && colY <= other.colY + other.cacheHeight;
}

bool Actor::masksAgree(Actor& other, Mask*& used) {
    if (_mask) {
        used = other._mask ? other._mask.get() : other.HITBOX.get();
        return used && Mask::collidePair(*_mask, *used);
    }
    used = other._mask.get();
    return !other._mask || (HITBOX && Mask::collidePair(*other._mask, *HITBOX));
}

Actor* Actor::collide(int groupID, double x, double y) {
    const std::vector<std::shared_ptr<Actor>>* members = membersOf(engine, groupID);
    if (!members) {
        return nullptr;
    }
    Actor* hit = nullptr;
    parkAt(x, y);
    try {
        for (std::size_t i = 0; i < members->size() && !hit; ++i) {
            Actor* e = (*members)[i].get();
            Mask* used = nullptr;
            if (e && !e->recycled && boxesTouch(*e) && e->collidable && e != this && masksAgree(*e, used)) {
                hit = e;
                colMask = used;
            }
        }
    } catch (...) {
        unpark();
        throw;
    }
    unpark();
    return hit;
}

void Actor::collectTouched(const std::vector<std::shared_ptr<Actor>>& members, std::vector<Actor*>& into) {
    for (const std::shared_ptr<Actor>& member : members) {
        Actor* e = member.get();
        Mask* used = nullptr;
        if (e && !e->recycled && boxesTouch(*e) && e->collidable && e != this && masksAgree(*e, used) &&
            std::find(into.begin(), into.end(), e) == into.end()) {
            into.push_back(e);
        }
    }
}

void Actor::collideInto(int groupID, double x, double y, std::vector<Actor*>& into) {
    const std::vector<std::shared_ptr<Actor>>* members = membersOf(engine, groupID);
    if (!members) {
        return;
    }
    parkAt(x, y);
    try {
        collectTouched(*members, into);
    } catch (...) {
        unpark();
        throw;
    }
    unpark();
}

Actor* Actor::collideTypes(const std::vector<int>& groupIDs, double x, double y) {
    const std::size_t before = collidedList.size();
    for (int id : groupIDs) {
        if (id != groups::REGIONS) {
            collideInto(id, x, y, collidedList);
        }
    }
    return collidedList.size() > before ? collidedList.back() : nullptr;
}

Actor* Actor::collideWith(Actor* other, double x, double y) {
    if (!other) {
        return nullptr;
    }
    Actor* hit = nullptr;
    parkAt(x, y);
    try {
        Mask* used = nullptr;
        if (boxesTouch(*other) && collidable && other->collidable && masksAgree(*other, used)) {
            hit = other;
        }
    } catch (...) {
        unpark();
        throw;
    }
    unpark();
    return hit;
}

// --- The event table ---

void Actor::clearCollisionInfoList() {
    if (collisionsCount < 1) {
        return;
    }
    for (auto item : simpleCollisions) {
        if (!item.value) {
            continue;
        }
        item.value->remove = true;
        if (Collision* linked = item.value->linked()) {
            linked->remove = true;
        }
    }
}

void Actor::clearCollidedList() {
    collidedList.clear();
    listChecked = 0;
}

int Actor::alreadyCollided(const Collision& event) {
    return samePairKey(event.maskA, event.maskB, sideways(event), upright(event));
}

namespace {

// samePairKey's event in the table: its slot and key, or null and -1.
[[gnu::always_inline]] inline std::pair<Actor::CollisionPtr*, int>
samePair(runtime::IntHashTable<Actor::CollisionPtr>& table, const Mask* maskA, const Mask* maskB, bool alongX,
         bool alongY) {
    for (auto item : table) {
        const Collision* e = item.value.get();
        if (!e) {
            continue;
        }
        const bool samePair =
            (e->maskA == maskA && e->maskB == maskB) || (e->maskA == maskB && e->maskB == maskA);
        if (!samePair) {
            continue;
        }
        // Against terrain a solid pair holds one event per axis.
        if (!e->solidCollision || (!inTerrainGroup(e->maskA) && !inTerrainGroup(e->maskB)) ||
            (sideways(*e) && alongX) || (upright(*e) && alongY)) {
            return {&item.value, item.key};
        }
    }
    return {nullptr, -1};
}

} // namespace

int Actor::samePairKey(const Mask* maskA, const Mask* maskB, bool alongX, bool alongY) {
    return samePair(simpleCollisions, maskA, maskB, alongX, alongY).second;
}

const Actor::CollisionPtr& Actor::addCollision(const CollisionPtr& event) {
    storeCollision(CollisionPtr(event));
    return event;
}

Collision& Actor::storeCollision(CollisionPtr event) {
    Collision& stored = *event;
    const int k = alreadyCollided(stored);
    if (k == -1) {
        simpleCollisions.replace(collisionsCount, std::move(event));
        ++collisionsCount;
        return stored;
    }
    CollisionPtr* slot = simpleCollisions.find(k);
    // The other actor's counterpart stays the same object and is refilled from the new event.
    const CollisionPtr counterpart = *slot ? (*slot)->linkedCollision.lock() : nullptr;
    Collision::switchData(event, counterpart);
    stored.remove = false;
    if (counterpart) {
        counterpart->remove = false;
    }
    if (*slot && *slot != event) {
        Collision::recycle(std::move(*slot));
    }
    *slot = std::move(event);
    return stored;
}

Actor::CollisionPtr Actor::getAllCollisionInfo(double xDir, double yDir) {
    Collision* result = collectEvents(xDir, yDir);
    return result ? std::static_pointer_cast<Collision>(result->shared_from_this()) : nullptr;
}

[[gnu::always_inline]] inline Collision* Actor::collectEvents(double xDir, double yDir) {
    Collision* result = nullptr;
    while (listChecked < static_cast<int>(collidedList.size())) {
        Actor* other = collidedList[static_cast<std::size_t>(listChecked)];
        if (other) {
            colMask = other->_mask.get();
            Collision& stored = refreshEvent(other, xDir, yDir);
            // A new pair: the other actor gets the mirror event.
            if (stored.linkedCollision.expired()) {
                CollisionPtr second = Collision::get();
                Collision::switchData(std::static_pointer_cast<Collision>(stored.shared_from_this()), second);
                other->storeCollision(std::move(second));
            }
            if (stored.solidCollision) {
                result = &stored;
            }
        }
        ++listChecked;
    }
    return result;
}

[[gnu::always_inline]] inline Collision& Actor::refreshEvent(Actor* other, double xDir, double yDir) {
    if (other->isRegion()) {
        // Entering the region runs its code, which may move actors again.
        CollisionPtr event = Collision::get();
        refill(*event, other, xDir, yDir);
        return storeCollision(std::move(event));
    }
    // Which stored event the filled one replaces depends on its masks and sides; against an actor the filling
    // runs no other code, so the stored one can be found first and filled in place.
    bool alongX = false;
    bool alongY = false;
    const bool tile = other->ID == groups::TERRAIN_ACTOR_ID;
    // The vertical sides stand when the move has both directions.
    if (yDir != 0) {
        const auto [top, bottom] = sidesAlong(tile, yDir, colY, other->colY);
        alongY = top || bottom;
    } else if (xDir != 0) {
        const auto [left, right] = sidesAlong(tile, xDir, colX, other->colX);
        alongX = left || right;
    }
    // The slot as simpleCollisions.find would give it for the pair's key.
    CollisionPtr* slot = samePair(simpleCollisions, _mask.get(), colMask, alongX, alongY).first;
    if (!slot || !*slot || slot->use_count() != 1) {
        // New, or held elsewhere too: the holder keeps its event, and the table takes one from the pool.
        CollisionPtr event = Collision::get();
        refill(*event, other, xDir, yDir);
        return storeCollision(std::move(event));
    }
    // Only the table holds the event: refilled in place, as a replacement from the pool would be, with its
    // links and points as they are.
    Collision& stored = **slot;
    refill(stored, other, xDir, yDir);
    stored.remove = false;
    if (Collision* counterpart = stored.linked()) {
        if (counterpart->linked() == &stored) {
            stored.copyMirrored(*counterpart);
        } else {
            Collision::switchData(*slot,
                                  std::static_pointer_cast<Collision>(counterpart->shared_from_this()));
        }
        counterpart->remove = false;
    }
    return stored;
}

[[gnu::always_inline]] inline void Actor::refill(Collision& event, Actor* other, double xDir, double yDir) {
    // What a new event holds in the fields that the filling may leave: a pooled or stored event shows
    // nothing of the pair it served before.
    event.groupA = event.groupB = 0;
    event.thisShape = event.otherShape = nullptr;
    event.useBounds = event.remove = false;
    event.bounds.setEmpty();
    event.thisFromTop = event.thisFromLeft = event.thisFromBottom = event.thisFromRight = false;
    event.otherFromTop = event.otherFromLeft = event.otherFromBottom = event.otherFromRight = false;
    fillCollisionInfo(event, other, xDir, yDir);
}

void Actor::fillCollisionInfo(Collision& event, Actor* other, double xDir, double yDir) {
    if (other->isRegion()) {
        other->addActor(this);
        return;
    }
    event.thisActor = event.actorA = this;
    event.otherActor = event.actorB = other;
    event.maskA = _mask.get();
    event.maskB = colMask;
    event.solidCollision = _mask && _mask->solid && colMask && colMask->solid;
    if (const Mask* checked = _mask ? _mask->lastCheckedMask : nullptr) {
        event.groupA = checked->groupID;
        event.groupB = checked->lastColID;
    }
    // A response set between the two groups overrides the masks' solidity.
    const std::string* response = nullptr;
    const auto row = Collision::collisionResponses.find(getGroupID());
    if (row != Collision::collisionResponses.end()) {
        const auto entry = row->second.find(other->getGroupID());
        if (entry != row->second.end()) {
            response = &entry->second;
        }
    }
    const bool sensorResponse = response && *response == "sensor";
    if (response) {
        event.solidCollision = !sensorResponse;
    }
    if (colMask) {
        event.useBounds = true;
        event.bounds = colMask->lastBounds;
    }
    const bool tile = other->ID == groups::TERRAIN_ACTOR_ID;
    if (xDir != 0) {
        std::tie(event.thisFromLeft, event.thisFromRight) = sidesAlong(tile, xDir, colX, other->colX);
        event.otherFromLeft = !event.thisFromLeft;
        event.otherFromRight = !event.thisFromRight;
        event.thisFromTop = event.thisFromBottom = event.otherFromTop = event.otherFromBottom = false;
    }
    if (yDir != 0) {
        std::tie(event.thisFromTop, event.thisFromBottom) = sidesAlong(tile, yDir, colY, other->colY);
        event.otherFromTop = !event.thisFromTop;
        event.otherFromBottom = !event.thisFromBottom;
        event.thisFromLeft = event.thisFromRight = event.otherFromLeft = event.otherFromRight = false;
    }
    event.thisCollidedWithActor = true;
    event.thisCollidedWithTile = tile;
    event.thisCollidedWithSensor = response ? sensorResponse : !(colMask && colMask->solid);
    event.thisCollidedWithTerrain = false;
    event.otherCollidedWithActor = true;
    event.otherCollidedWithTile = tile;
    event.otherCollidedWithSensor = !(_mask && _mask->solid);
    event.otherCollidedWithTerrain = false;
}

double Actor::adjustByWidth(bool right) const {
    const Hitbox* h = _mask ? asHitbox(_mask->lastCheckedMask) : nullptr;
    if (!h) {
        return cacheWidth * 0.5;
    }
    return right ? cacheWidth * 0.5 - (cacheWidth - (h->_x + h->_width)) : cacheWidth * 0.5 - h->_x;
}

double Actor::adjustByHeight(bool bottom) const {
    const Hitbox* h = _mask ? asHitbox(_mask->lastCheckedMask) : nullptr;
    if (!h) {
        return cacheHeight * 0.5;
    }
    return bottom ? cacheHeight * 0.5 - (cacheHeight - (h->_y + h->_height)) : cacheHeight * 0.5 - h->_y;
}

// --- Moves ---

void Actor::moveActorBy(double x, double y, bool noCollision, bool sweep) {
    if (x == 0 && y == 0) {
        return;
    }
    clearCollisionInfoList();
    if (noCollision || !collidable || !HITBOX || HITBOX->collideTypes.empty()) {
        realX += x;
        realY += y;
    } else {
        // What is gathered holds for this move only, also when a test throws.
        struct Ending {
            ~Ending() { moveCandidates.standing = false; }
        } ending;
        gatherCandidates(x, y);
        if (x != 0) {
            moveAxis(0, x, sweep);
        }
        if (y != 0) {
            moveAxis(1, y, sweep);
        }
    }
    recomputeCol();
}

void Actor::gatherCandidates(double dx, double dy) {
    MoveCandidates& c = moveCandidates;
    c.actors.clear();
    c.groups.clear();
    c.plans.clear();
    c.standing = true;
    c.halfWidth = halfWidth();
    c.halfHeight = halfHeight();
    // The trials lie between the start and the rounded destination; a pixel more on each side takes in the
    // rounding of the walk's sums, and a trial outside walks the whole group anyway.
    const auto to = [](double from, double d) {
        return d > 0 ? std::ceil(from + d) : d < 0 ? std::floor(from + d) : from;
    };
    const double x1 = to(realX, dx);
    const double y1 = to(realY, dy);
    c.left = std::min(realX, x1) - 1 - halfWidth() - currOffset.x;
    c.right = std::max(realX, x1) + 1 - halfWidth() - currOffset.x + cacheWidth;
    c.top = std::min(realY, y1) - 1 - halfHeight() - currOffset.y;
    c.bottom = std::max(realY, y1) + 1 - halfHeight() - currOffset.y + cacheHeight;
    for (int id : HITBOX->collideTypes) {
        if (id != groups::REGIONS) {
            gatherGroup(id, c.left, c.top, c.right, c.bottom);
        }
    }
    gatherGroup(groups::REGIONS, c.left, c.top, c.right, c.bottom);
}

[[gnu::always_inline]] inline void Actor::gatherGroup(int id, double left, double top, double right,
                                                      double bottom) {
    MoveCandidates& c = moveCandidates;
    const std::vector<std::shared_ptr<Actor>>* members = membersOf(engine, id);
    if (members) {
        for (const std::shared_ptr<Actor>& member : *members) {
            Actor* e = member.get();
            // The box first: it turns away most members.
            if (e && e->colX <= right && left <= e->colX + e->cacheWidth && e->colY <= bottom &&
                top <= e->colY + e->cacheHeight && !e->recycled && e->collidable && e != this) {
                c.actors.push_back({e, e->colX, e->colY, e->colX + e->cacheWidth, e->colY + e->cacheHeight,
                                    MoveCandidates::unplanned});
            }
        }
    }
    c.groups.push_back({members, c.actors.size()});
}

inline int Actor::planFor(const Actor& candidate) {
    Mask* used = candidate._mask ? candidate._mask.get() : candidate.HITBOX.get();
    return _mask && used ? moveCandidates.plans.add(*_mask, *used, *this) : collision::MaskPlan::none;
}

[[gnu::always_inline]] inline void Actor::collectCandidates(std::size_t end) {
    MoveCandidates& c = moveCandidates;
    const double right = colX + cacheWidth;
    const double bottom = colY + cacheHeight;
    for (std::size_t i = 0; i < end; ++i) {
        MoveCandidates::Candidate& k = c.actors[i];
        // boxesTouch against the box the candidate stands in.
        if (!(k.left <= right && k.top <= bottom && colX <= k.right && colY <= k.bottom)) {
            continue;
        }
        if (k.plan == MoveCandidates::unplanned) {
            k.plan = planFor(*k.actor);
        }
        Mask* used = nullptr;
        const bool agree = k.plan != collision::MaskPlan::none ? c.plans.collide(k.plan, colX, colY)
                                                               : masksAgree(*k.actor, used);
        if (agree && !holds(collidedList, k.actor)) {
            collidedList.push_back(k.actor);
        }
    }
}

void Actor::trialInto(double x, double y, bool regions) {
    MoveCandidates& c = moveCandidates;
    parkAt(x, y);
    try {
        bool covered = c.standing && colX >= c.left && colX + cacheWidth <= c.right && colY >= c.top &&
                       colY + cacheHeight <= c.bottom;
        if (regions) {
            Actor* region = nullptr;
            if (covered) {
                const std::size_t begin = c.groups.size() > 1 ? c.groups[c.groups.size() - 2].end : 0;
                for (std::size_t i = begin; i < c.groups.back().end && !region; ++i) {
                    Actor* e = c.actors[i].actor;
                    Mask* used = nullptr;
                    if (boxesTouch(*e) && masksAgree(*e, used)) {
                        region = e;
                        colMask = used;
                    }
                }
            } else {
                unpark();
                region = collide(groups::REGIONS, x, y);
                parkAt(x, y);
            }
            if (region) {
                // The region sees the actor where it stands; what it runs may change the scene, so the rest
                // of the move gathers nothing more.
                unpark();
                c.standing = false;
                region->addActor(this);
                parkAt(x, y);
                covered = false;
            }
        }
        if (covered) {
            // The groups' candidates lie in the groups' order, the regions' last.
            collectCandidates(c.groups.size() > 1 ? c.groups[c.groups.size() - 2].end : 0);
        } else if (HITBOX) {
            // Read afresh: a move that a region's code ran meanwhile gathers into the same store.
            for (int id : HITBOX->collideTypes) {
                const std::vector<std::shared_ptr<Actor>>* members =
                    id != groups::REGIONS ? membersOf(engine, id) : nullptr;
                if (members) {
                    collectTouched(*members, collidedList);
                }
            }
        }
    } catch (...) {
        unpark();
        throw;
    }
    unpark();
}

void Actor::moveAxis(int axis, double distance, bool sweep) {
    const bool horizontal = axis == 0;
    double& real = horizontal ? realX : realY;
    // The trial point on this axis, rounded away from where the actor stands.
    auto away = [&](double d) { return d > 0 ? std::ceil(real + d) : std::floor(real + d); };
    auto testAt = [&](double t, bool regions) {
        trialInto(horizontal ? t : realX, horizontal ? realY : t, regions);
    };
    clearCollidedList();
    // Within a pixel the walk's first trial is the destination's: with no region it could enter there,
    // the walk alone gives what the destination's trial and then the walk would.
    const bool oneTrial = std::abs(distance) <= 1 && [this] {
        const auto* regions = moveCandidates.standing ? moveCandidates.groups.back().members
                                                      : membersOf(engine, groups::REGIONS);
        return !regions || regions->empty();
    }();
    if (!sweep && !oneTrial) {
        // The whole move first: the walk runs only when something stands at the destination.
        testAt(away(distance), false);
        if (collidedList.empty() || !collidedList.back()) {
            real += distance;
            return;
        }
        clearCollidedList();
    }
    // No walk ends at infinity, nor past 2^53, where a 1-px step no longer counts the distance down.
    if (!std::isfinite(distance) || std::abs(distance) >= 9007199254740992.0) {
        real += distance;
        return;
    }
    double rem = distance;
    while (rem != 0) {
        const double step = (rem > 0 ? 1 : -1) * std::min(std::abs(rem), 1.0);
        const std::size_t before = collidedList.size();
        // A region touched on the way gets the actor entered.
        testAt(away(step), true);
        if (collidedList.size() > before && collidedList.back()) {
            // The event stays in the table while the walk reads it.
            if (const Collision* info = collectEvents(horizontal ? step : 0, horizontal ? 0 : step)) {
                // A solid hit: stop flush against the obstacle.
                (horizontal ? xSpeed : ySpeed) = 0;
                if (info->useBounds) {
                    const platform::geom::Rectangle& b = info->bounds;
                    if (horizontal) {
                        real = step > 0 ? b.x - std::ceil(adjustByWidth(true))
                                        : b.x + b.width + std::floor(adjustByWidth(false));
                    } else {
                        real = step > 0 ? b.y - std::ceil(adjustByHeight(true))
                                        : b.y + b.height + std::floor(adjustByHeight(false));
                    }
                }
                return;
            }
        }
        real += step;
        rem -= step;
    }
}

void Actor::moveActorTo(double x, double y, bool noCollision, bool sweep) {
    moveActorBy(x - realX, y - realY, noCollision, sweep);
}

void Actor::moveActorTowards(double x, double y, double distance, bool noCollision, bool sweep) {
    _point.setTo(x - realX, y - realY);
    _point.normalize(distance);
    moveActorBy(_point.x, _point.y, noCollision, sweep);
}

} // namespace com::vantrel::models
