#pragma once

#include "physics/collision/PhAABB.h"
#include "physics/collision/PhDynamicTreeNode.h"
#include "physics/collision/PhRayCastInput.h"

#include <deque>
#include <functional>
#include <vector>

namespace physics::collision {

class QueryCallback;

// A ray-cast callback: returns the fraction that clips the segment from here on; 0 ends the cast.
using TreeRayCastCallback = std::function<double(const PhRayCastInput& input, PhDynamicTreeNode* proxy)>;

// The bounding-volume hierarchy under the broad phase. Leaves are proxies with fattened boxes, internal
// nodes hold the union of their two children. Box queries may nest: each level has its own stack.
class PhDynamicTree {
public:
    PhDynamicTree() = default;
    PhDynamicTree(const PhDynamicTree&) = delete;
    PhDynamicTree& operator=(const PhDynamicTree&) = delete;

    // A new leaf whose box is aabb grown by ph_aabbExtension on every side.
    PhDynamicTreeNode* createProxy(const PhAABB& aabb, dynamics::PhFixture* userData);
    void destroyProxy(PhDynamicTreeNode* proxy);
    // False while the fattened box still holds aabb; otherwise re-inserts the proxy with a box grown
    // by the margin plus twice the displacement, and returns true.
    bool moveProxy(PhDynamicTreeNode* proxy, const PhAABB& aabb, const common::math::PhVec2& displacement);
    // Re-inserts that many leaves chosen along m_path.
    void rebalance(int iterations);
    // The proxy's own fattened box.
    const PhAABB& getFatAABB(const PhDynamicTreeNode* proxy) const { return proxy->aabb; }
    dynamics::PhFixture* getUserData(const PhDynamicTreeNode* proxy) const { return proxy->userData; }
    // Calls callback.queryCallback for each leaf whose box overlaps or touches aabb, until it returns false.
    void query(QueryCallback& callback, const PhAABB& aabb);
    // Calls the callback for every leaf the segment may cross, clipping the segment by its results.
    void rayCast(const TreeRayCastCallback& callback, const PhRayCastInput& input) const;

    PhDynamicTreeNode* allocateNode();
    void freeNode(PhDynamicTreeNode* node);
    void insertLeaf(PhDynamicTreeNode* leaf);
    void removeLeaf(PhDynamicTreeNode* leaf);

    int stackQueuePos = 0; // depth of the box queries in progress
    // Traversal stack of each query depth; a deque keeps the outer stacks in place while inner ones grow.
    std::deque<std::vector<PhDynamicTreeNode*>> stackQueue;
    PhDynamicTreeNode* m_root = nullptr;
    PhDynamicTreeNode* m_freeList = nullptr;
    unsigned m_path = 0;

private:
    // Every node the tree has made, free ones included; a deque keeps their addresses fixed.
    std::deque<PhDynamicTreeNode> m_nodes;
};

} // namespace physics::collision
