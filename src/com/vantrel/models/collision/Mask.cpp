/*
 * Chooses and runs the test for a pair of masks. Pairs of known classes go to collideKnown, the
 * others through each mask's table of class names and tests.
 */
#include "com/vantrel/models/collision/Mask.h"

#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/collision/CollisionInfo.h"
#include "com/vantrel/models/collision/Masklist.h"

#include <algorithm>

namespace com::vantrel::models::collision {

const std::string Mask::CLASS = "com.vantrel.models.collision.Mask";

Mask::Mask() {
    addCheck(Mask::CLASS, &Mask::collideMask);
    addCheck(Masklist::CLASS, &Mask::collideMasklist);
}

// Keys are compared by address, not by text, so className must be the static CLASS constant
// itself. Registering a class again replaces its test, which lets a subclass constructor override
// a base entry.
void Mask::addCheck(const std::string& className, Test test) {
    for (auto& [name, each] : _check) {
        if (name == &className) {
            each = test;
            return;
        }
    }
    _check.emplace_back(&className, test);
}

Mask::Test Mask::findCheck(const std::string* className) const {
    for (const auto& [name, test] : _check) {
        if (name == className) {
            return test;
        }
    }
    return nullptr;
}

bool Mask::collide(Mask& other) {
    // Called for its check alone, so a mask without a parent throws even when the pair has no
    // test.
    parentOf(*this);
    if (kind() != Kind::Other && other.kind() != Kind::Other) {
        return collideKnown(*this, other);
    }
    return collideByChecks(other);
}

bool Mask::collideByChecks(Mask& other) {
    if (Test test = findCheck(other._class)) {
        return (this->*test)(other);
    }
    if (Test test = other.findCheck(_class)) {
        // The roles are swapped, so a hit is recorded by the other mask.
        return (other.*test)(*this);
    }
    return false;
}

bool Mask::collideMask(Mask& other) {
    const Actor& p = parentOf(*this);
    const Actor& q = parentOf(other);
    if (q.colX < p.colX + p.cacheWidth && q.colY < p.colY + p.cacheHeight && p.colX < q.colX + q.cacheWidth &&
        p.colY < q.colY + q.cacheHeight) {
        lastBounds.setTo(p.colX, p.colY, p.cacheWidth, p.cacheHeight);
        lastCheckedMask = this;
        return true;
    }
    return false;
}

bool Mask::collideMasklist(Mask& other) {
    return other.collide(*this);
}

void Mask::assignTo(Actor* actor) {
    // Set before update, because an override such as Hitbox's reads parent.
    parent = actor;
    if (actor) {
        update();
    }
}

void Mask::projectMask(const platform::geom::Point& axis, CollisionInfo& info) const {
    const Actor& p = parentOf(*this);
    const double ox = p.currOffset.x;
    const double oy = p.currOffset.y;
    const double w = p.cacheWidth;
    const double h = p.cacheHeight;
    // The corners are relative to the origin: a 40 by 20 box with offset (20, 10) spans -20 to 20
    // on the axis (1, 0).
    const double corners[4][2] = {{-ox, -oy}, {w - ox, -oy}, {-ox, h - oy}, {w - ox, h - oy}};
    // The interval starts inverted so that the first corner sets both ends, which also discards
    // what a reused record still held.
    info.min = 9999999999;
    info.max = -9999999999;
    for (const auto& corner : corners) {
        const double projection = corner[0] * axis.x + corner[1] * axis.y;
        info.min = std::min(info.min, projection);
        info.max = std::max(info.max, projection);
    }
}

} // namespace com::vantrel::models::collision
