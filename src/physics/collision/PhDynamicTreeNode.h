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

    // The next id to give; shared by every tree and never reset.
    static inline int currentID = 0;
};

} // namespace physics::collision
