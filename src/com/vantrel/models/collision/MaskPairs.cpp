// The direct path of the mask dispatch: for two masks of the family's own classes, the test that the
// registered tables would pick, called directly. The simple moves test several pairs per actor and step,
// and each lookup through the tables cost a chain of virtual calls.
#include "com/vantrel/models/collision/Grid.h"
#include "com/vantrel/models/collision/Hitbox.h"
#include "com/vantrel/models/collision/Mask.h"
#include "com/vantrel/models/collision/Masklist.h"
#include "com/vantrel/models/collision/Pixelmask.h"

#include <typeinfo>

namespace com::vantrel::models::collision {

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
