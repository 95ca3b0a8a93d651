#pragma once

#include "com/vantrel/models/collision/Hitbox.h"

#include <memory>
#include <vector>

namespace com::vantrel::models::collision {

// A compound mask whose members are tested one by one; its own rectangle bounds its members.
class Masklist : public Hitbox {
public:
    using MaskPtr = std::shared_ptr<Mask>;

    static const std::string CLASS;

    // The parent is set directly; each mask is then added in order.
    explicit Masklist(const std::vector<MaskPtr>& masks = {}, Actor* parent = nullptr);
    ~Masklist() override;

    // The first member that collides (the game's collision matrix permitting) answers; its bounds become
    // the list's.
    bool collide(Mask& other) override;
    // Every member against every member of the other list, without the matrix.
    bool collideMasklist(Mask& other) override;
    void assignTo(Actor* actor) override;
    // Recomputes the bounds of the members; throws when a member is not a rectangle mask.
    void update() override;

    const MaskPtr& add(const MaskPtr& mask);
    const MaskPtr& remove(const MaskPtr& mask);
    // The index is taken modulo the count ("Mod by 0 Error." on an empty list); the others remain in
    // reverse order.
    void removeAt(int index = 0);
    void removeAll();
    // Modulo the count as removeAt; a negative remainder gives null.
    MaskPtr getMask(int index = 0) const;
    int count() const { return _count; }

    std::vector<MaskPtr> _masks;
    // Scratch for removals; it and _masks change places.
    std::vector<MaskPtr> _temp;
    int _count = 0;

private:
    friend class MaskPlan;
    // The group a member tests with: -1000 becomes its parent's group, for good.
    static int memberGroup(Mask& member);
    void takeBoundsOf(const Mask& member, int otherGroup);
    // The members in order, the matrix permitting, until test(member) holds; that member's bounds become the
    // list's.
    template <class MemberTest>
    bool firstMember(Mask& other, MemberTest&& test);
    // collide(other) for a rectangle mask other.
    bool collideHitboxMember(Hitbox& other);
};

} // namespace com::vantrel::models::collision
