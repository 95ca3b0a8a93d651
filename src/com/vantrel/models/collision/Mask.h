#pragma once

#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"

#include <string>
#include <utility>
#include <vector>

namespace com::vantrel::models {
class Actor;
}

namespace com::vantrel::models::collision {

class CollisionInfo;
class Masklist;

// The collision outline of an actor in the simple physics mode. A plain mask stands for its parent's whole
// collision box; subclasses narrow it down. A pair of masks is tested by whichever side registered a test
// for the other's class, this side first, so a subclass needs to know only the classes it can test.
class Mask {
public:
    // A test of this mask against the other; calls a virtual operation, so an override answers.
    using Test = bool (Mask::*)(Mask& other);

    static const std::string CLASS;

    Mask();
    virtual ~Mask() = default;
    Mask(const Mask&) = delete;
    Mask& operator=(const Mask&) = delete;

    // Throws "Mask must be attached to a parent Entity" without a parent.
    virtual bool collide(Mask& other);
    // The whole-box test of the two parents; touching edges do not collide.
    virtual bool collideMask(Mask& other);
    // Other is a mask list: it tests its members itself.
    virtual bool collideMasklist(Mask& other);
    // Null detaches the mask without an update.
    virtual void assignTo(Actor* actor);
    virtual void update() {}
    // The parent's box, relative to its origin, projected on the axis into info's min and max.
    void projectMask(const platform::geom::Point& axis, CollisionInfo& info) const;

    // The full class name of the mask's own class.
    const std::string& className() const { return *_class; }

    // The class of the family a mask is an instance of exactly; Other for any class outside the family,
    // which is tested only through the registered tests.
    enum class Kind : unsigned char { Unresolved, Plain, Hitbox, Grid, Pixelmask, Masklist, Other };
    Kind kind() const { return m_kind != Kind::Unresolved ? m_kind : resolveKind(); }
    // a.collide(b), answered for the family's classes by the same tests without the lookups and the chain
    // of virtual calls.
    static bool collidePair(Mask& a, Mask& b);

    // Throws "Mask must be attached to a parent Entity" when the mask has no parent. Inline: every pair's
    // test checks both parents.
    static Actor& parentOf(const Mask& mask) {
        if (!mask.parent) {
            noParent();
        }
        return *mask.parent;
    }

    Actor* parent = nullptr;
    // -1000: the group of the parent (mask lists replace it).
    int groupID = 0;
    Masklist* list = nullptr;
    // What the last successful test recorded; a failed test leaves it.
    platform::geom::Rectangle lastBounds;
    Mask* lastCheckedMask = nullptr;
    // The group of the other party of the last hit.
    int lastColID = -1;
    bool solid = true;
    // The groups this mask collides with, each once.
    std::vector<int> collideTypes;

protected:
    // Registers the test for masks of the class (a class name constant of this family).
    void addCheck(const std::string& className, Test test);

    const std::string* _class = &CLASS;

private:
    [[noreturn]] static void noParent();
    Test findCheck(const std::string* className) const;
    // The registered tests applied to the pair, in the dispatch's order.
    bool collideByChecks(Mask& other);
    Kind resolveKind() const;
    // a.collide(b) for a that is no mask list, once a's parent is checked; both of the family.
    static bool collideKnown(Mask& a, Mask& b);

    // Resolved at the first test: a constructor cannot see the class it builds a base of.
    mutable Kind m_kind = Kind::Unresolved;

    std::vector<std::pair<const std::string*, Test>> _check;
};

} // namespace com::vantrel::models::collision
