#pragma once

#include "physics/collision/PhAABB.h"

#include <cstdint>

namespace physics::dynamics {
class PhFixture;
}

namespace physics::collision {

// A node of the dynamic tree. A leaf is a proxy: its box is the fixture's fattened box.
class PhDynamicTreeNode {
public:
    PhDynamicTreeNode() : id(currentID++) {}
    PhDynamicTreeNode(const PhDynamicTreeNode&) = delete;
    PhDynamicTreeNode& operator=(const PhDynamicTreeNode&) = delete;

    bool isLeaf() const { return child1 == nullptr; }

    // Given once at creation and kept when the node is recycled; unique across all trees.
    const int id;
    dynamics::PhFixture* userData = nullptr; // the fixture of a proxy; null for an internal node
    PhAABB aabb;
    // A leaf's collision groups as bits, all of them until its owner says; an internal node's, the union
    // of its children's. The pair search skips a node with none its query proxy may meet.
    std::uint64_t groups = ~std::uint64_t{0};
    PhDynamicTreeNode* parent = nullptr; // for a free node, the next free node
    PhDynamicTreeNode* child1 = nullptr;
    PhDynamicTreeNode* child2 = nullptr;
    // The centre of aabb, (upper + lower) * 0.5, kept for the insertion walk, which reads it at every
    // level; the tree refreshes it with boxChanged() whenever it writes the box of a node in it.
    double centerX = 0;
    double centerY = 0;

    void boxChanged() {
        centerX = (aabb.upperBound.x + aabb.lowerBound.x) * 0.5;
        centerY = (aabb.upperBound.y + aabb.lowerBound.y) * 0.5;
    }

    // The next id to give; shared by every tree and never reset.
    static inline int currentID = 0;
};

} // namespace physics::collision
