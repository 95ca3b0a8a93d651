// The direct path of the mask dispatch: for two masks of the family's own classes, the test that the
// registered tables would pick, called directly. The simple moves test several pairs per actor and step,
// and each lookup through the tables cost a chain of virtual calls.
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/GameModel.h"
#include "com/vantrel/models/collision/Grid.h"
#include "com/vantrel/models/collision/Hitbox.h"
#include "com/vantrel/models/collision/Mask.h"
#include "com/vantrel/models/collision/Masklist.h"
#include "com/vantrel/models/collision/Pixelmask.h"
#include "runtime/Error.h"

#include <typeinfo>

namespace com::vantrel::models::collision {

namespace {

constexpr int parentGroup = -1000;
constexpr int regionsGroup = -2;

[[noreturn]] __attribute__((noinline)) void noParent() {
    throw runtime::TextError("Mask must be attached to a parent Entity");
}

} // namespace

// The tests below are kept in one unit with the dispatch, so that the nested calls of a pair's test can be
// inlined into each other.

Actor& Mask::parentOf(const Mask& mask) {
    if (!mask.parent) {
        noParent();
    }
    return *mask.parent;
}

int Masklist::memberGroup(Mask& member) {
    if (member.groupID == parentGroup && member.parent) {
        member.groupID = member.parent->groupID;
    }
    return member.groupID;
}

void Masklist::takeBoundsOf(const Mask& member, int otherGroup) {
    lastBounds = member.lastBounds;
    lastCheckedMask = const_cast<Mask*>(&member);
    lastColID = otherGroup;
}

bool Masklist::collide(Mask& other) {
    const bool skipMatrix = &other.className() == &CLASS || other.groupID == regionsGroup;
    // A member's test may change the list, so the count is read each time.
    for (int i = 0; i < _count && i < static_cast<int>(_masks.size()); ++i) {
        Mask* member = _masks[static_cast<std::size_t>(i)].get();
        if (!member) {
            continue;
        }
        const int group = memberGroup(*member);
        // A group without a row in the matrix collides with nothing.
        if (!skipMatrix && !GameModel::collides(group, other.groupID)) {
            continue;
        }
        if (collideMember(*member, other)) {
            takeBoundsOf(*member, other.groupID);
            return true;
        }
    }
    return false;
}

bool Masklist::collideMember(Mask& member, Mask& other) {
    // The commonest pairs of the simple moves, a rectangle member against another list, a rectangle or a
    // tile grid, go straight to the test the dispatch picks for them.
    if (member.kind() == Kind::Hitbox) {
        switch (other.kind()) {
        case Kind::Masklist:
            parentOf(member);
            return static_cast<Masklist&>(other).Masklist::collide(member);
        case Kind::Hitbox:
            parentOf(member);
            return static_cast<Hitbox&>(member).Hitbox::collideHitbox(other);
        case Kind::Grid:
            parentOf(member);
            return static_cast<Grid&>(other).Grid::collideHitbox(member);
        default:
            break;
        }
    }
    return Mask::collidePair(member, other);
}

bool Hitbox::collideHitbox(Mask& mask) {
    const auto& other = static_cast<const Hitbox&>(mask);
    const Actor& p = parentOf(*this);
    const Actor& q = parentOf(other);
    const double px = p.colX + _x;
    const double py = p.colY + _y;
    const double ox = q.colX + other._x;
    const double oy = q.colY + other._y;
    if (px + _width > ox && py + _height > oy && ox + other._width > px && oy + other._height > py) {
        lastBounds.setTo(px, py, _width, _height);
        lastCheckedMask = this;
        return true;
    }
    return false;
}

Mask::Kind Mask::resolveKind() const {
    // Only the exact classes: a subclass from outside may override any test or register its own.
    const std::type_info& type = typeid(*this);
    if (type == typeid(Mask)) {
        m_kind = Kind::Plain;
    } else if (type == typeid(Hitbox)) {
        m_kind = Kind::Hitbox;
    } else if (type == typeid(Masklist)) {
        m_kind = Kind::Masklist;
    } else if (type == typeid(Grid)) {
        m_kind = Kind::Grid;
    } else if (type == typeid(Pixelmask)) {
        m_kind = Kind::Pixelmask;
    } else {
        m_kind = Kind::Other;
    }
    return m_kind;
}

bool Mask::collidePair(Mask& a, Mask& b) {
    const Kind kindA = a.kind();
    if (kindA == Kind::Other || b.kind() == Kind::Other) {
        return a.collide(b);
    }
    if (kindA == Kind::Masklist) {
        return static_cast<Masklist&>(a).Masklist::collide(b);
    }
    parentOf(a);
    return collideKnown(a, b);
}

// The tables' choice (this side's test for the other's class first, else the other side's for this class):
//   a \ b      Mask                Hitbox              Grid                 Pixelmask
//   Mask       a.collideMask       b.collideMask       b.collideMask        b.collideMask
//   Hitbox     a.collideMask       a.collideHitbox     b.collideHitbox      b.collideHitbox
//   Grid       a.collideMask       a.collideHitbox     none                 a.collidePixelmask
//   Pixelmask  a.collideMask       a.collideHitbox     b.collidePixelmask   a.collidePixelmask
// and a mask list b answers itself (collideMasklist of a is b.collide(a)).
bool Mask::collideKnown(Mask& a, Mask& b) {
    const Kind kindB = b.kind();
    if (kindB == Kind::Masklist) {
        return static_cast<Masklist&>(b).Masklist::collide(a);
    }
    switch (a.kind()) {
    case Kind::Plain:
        switch (kindB) {
        case Kind::Plain:
            return a.Mask::collideMask(b);
        case Kind::Hitbox:
            return static_cast<Hitbox&>(b).Hitbox::collideMask(a);
        case Kind::Grid:
            return static_cast<Grid&>(b).Grid::collideMask(a);
        case Kind::Pixelmask:
            return static_cast<Pixelmask&>(b).Pixelmask::collideMask(a);
        default:
            break;
        }
        break;
    case Kind::Hitbox:
        switch (kindB) {
        case Kind::Plain:
            return static_cast<Hitbox&>(a).Hitbox::collideMask(b);
        case Kind::Hitbox:
            return static_cast<Hitbox&>(a).Hitbox::collideHitbox(b);
        case Kind::Grid:
            return static_cast<Grid&>(b).Grid::collideHitbox(a);
        case Kind::Pixelmask:
            return static_cast<Pixelmask&>(b).Pixelmask::collideHitbox(a);
        default:
            break;
        }
        break;
    case Kind::Grid:
        switch (kindB) {
        case Kind::Plain:
            return static_cast<Grid&>(a).Grid::collideMask(b);
        case Kind::Hitbox:
            return static_cast<Grid&>(a).Grid::collideHitbox(b);
        case Kind::Grid:
            return false;
        case Kind::Pixelmask:
            return static_cast<Grid&>(a).collidePixelmask(b);
        default:
            break;
        }
        break;
    case Kind::Pixelmask:
        switch (kindB) {
        case Kind::Plain:
            return static_cast<Pixelmask&>(a).Pixelmask::collideMask(b);
        case Kind::Hitbox:
            return static_cast<Pixelmask&>(a).Pixelmask::collideHitbox(b);
        case Kind::Grid:
            return static_cast<Grid&>(b).collidePixelmask(a);
        case Kind::Pixelmask:
            return static_cast<Pixelmask&>(a).collidePixelmask(b);
        default:
            break;
        }
        break;
    default:
        break;
    }
    // Not reached for the family's classes.
    return a.collideByChecks(b);
}

} // namespace com::vantrel::models::collision
