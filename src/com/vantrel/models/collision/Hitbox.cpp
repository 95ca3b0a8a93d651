/*
 * Tests a rectangle, offset from its parent's collision box, against another parent's whole box,
 * and tells the enclosing mask list when the rectangle changes. The setters share setField, which
 * notifies only when the value differs.
 */
#include "com/vantrel/models/collision/Hitbox.h"

#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/collision/Masklist.h"

namespace com::vantrel::models::collision {

const std::string Hitbox::CLASS = "com.vantrel.models.collision.Hitbox";

Hitbox::Hitbox(int width, int height, int x, int y, bool solid, int groupID)
    : _width(width), _height(height), _x(x), _y(y) {
    _class = &CLASS;
    lastBounds.width = width;
    lastBounds.height = height;
    this->solid = solid;
    this->groupID = groupID;
    addCheck(Hitbox::CLASS, static_cast<Test>(&Hitbox::collideHitbox));
}

std::shared_ptr<Hitbox> Hitbox::clone() const {
    return std::make_shared<Hitbox>(_width, _height, _x, _y, solid, groupID);
}

int Hitbox::setField(int& field, int value) {
    if (field == value) {
        return field;
    }
    field = value;
    if (list) {
        list->update();
    } else if (parent) {
        // Without a list Hitbox's own update does nothing, so this call matters only for an
        // override.
        update();
    }
    return field;
}

bool Hitbox::collideMask(Mask& other) {
    const Actor& p = parentOf(*this);
    const Actor& q = parentOf(other);
    const double px = p.colX + _x;
    const double py = p.colY + _y;
    // The comparisons are strict: with px 10 and _width 20, a box starting at 30 only touches and
    // is no hit.
    if (px + _width > q.colX && py + _height > q.colY && q.colX + q.cacheWidth > px &&
        q.colY + q.cacheHeight > py) {
        // The part that was hit: this rectangle.
        lastBounds.setTo(px, py, _width, _height);
        lastCheckedMask = this;
        return true;
    }
    return false;
}

void Hitbox::update() {
    if (parent && list) {
        list->update();
    }
}

} // namespace com::vantrel::models::collision
