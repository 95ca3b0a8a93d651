#pragma once

#include "physics/collision/PhAABB.h"
#include "physics/collision/PhDynamicTreeNode.h"
#include "physics/collision/PhRayCastInput.h"
#include "physics/common/PhSettings.h"

#include <cstdint>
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
    bool moveProxy(PhDynamicTreeNode* proxy, const PhAABB& aabb, const common::math::PhVec2& displacement) {
        if (holds(proxy, aabb)) {
            return false;
        }
        reinsertProxy(proxy, aabb, displacement);
        return true;
    }
    // Whether the leaf's fattened box still holds aabb, where moveProxy leaves it alone.
    static bool holds(const PhDynamicTreeNode* proxy, const PhAABB& aabb) {
        common::PhSettings::phAssert(proxy->isLeaf());
        return proxy->aabb.contains(aabb);
    }
    // The re-insertion of moveProxy, for a leaf whose fattened box no longer holds aabb.
    void reinsertProxy(PhDynamicTreeNode* proxy, const PhAABB& aabb,
                       const common::math::PhVec2& displacement);
    // Re-inserts that many leaves chosen along m_path.
    void rebalance(int iterations);
    // The proxy's own fattened box.
    const PhAABB& getFatAABB(const PhDynamicTreeNode* proxy) const { return proxy->aabb; }
    dynamics::PhFixture* getUserData(const PhDynamicTreeNode* proxy) const { return proxy->userData; }
    // Calls callback.queryCallback for each leaf whose box overlaps or touches aabb, until it returns false.
    void query(QueryCallback& callback, const PhAABB& aabb);
    // The same search with visit(leaf) in place of the callback, which the compiler may then inline;
    // it also passes by every node whose groups share no bit with meets.
    template <typename Visit>
    void queryWith(const PhAABB& aabb, Visit&& visit, std::uint64_t meets = ~std::uint64_t{0});
    // Gives a leaf its groups and keeps every internal node above it the union of its children's.
    // Inline: the pair search by groups gives every leaf its groups, and most have them already.
    void setGroups(PhDynamicTreeNode* leaf, std::uint64_t groups) {
        if (leaf->groups == groups) {
            return;
        }
        leaf->groups = groups;
        updateGroupsFrom(leaf->parent);
    }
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
    // Makes the nodes from node up the unions of their children's groups, as far as one changes.
    static void updateGroupsFrom(PhDynamicTreeNode* node);

    // Restores the query depth and empties the level's stack, also when a visit throws.
    class QueryLevel {
    public:
        QueryLevel(int& pos, std::vector<PhDynamicTreeNode*>& stack, int level)
            : m_pos(pos), m_stack(stack), m_level(level) {
            m_pos = level + 1;
        }
        ~QueryLevel() {
            m_stack.clear();
            m_pos = m_level;
        }
        QueryLevel(const QueryLevel&) = delete;
        QueryLevel& operator=(const QueryLevel&) = delete;

    private:
        int& m_pos;
        std::vector<PhDynamicTreeNode*>& m_stack;
        int m_level;
    };

    // Every node the tree has made, free ones included; a deque keeps their addresses fixed.
    std::deque<PhDynamicTreeNode> m_nodes;
};

template <typename Visit>
void PhDynamicTree::queryWith(const PhAABB& aabb, Visit&& visit, std::uint64_t meets) {
    if (m_root == nullptr || (m_root->groups & meets) == 0 || !m_root->aabb.testOverlap(aabb)) {
        return;
    }
    const int level = stackQueuePos;
    while (static_cast<int>(stackQueue.size()) <= level) {
        stackQueue.emplace_back();
    }
    std::vector<PhDynamicTreeNode*>& stack = stackQueue[level];
    QueryLevel guard(stackQueuePos, stack, level);

    // Only overlapping nodes are pushed, child2 last so that it is visited first: the leaves come in the
    // order of a walk that pushed every child and tested it when taken.
    stack.push_back(m_root);
    while (!stack.empty()) {
        PhDynamicTreeNode* node = stack.back();
        stack.pop_back();
        if (node->isLeaf()) {
            if (!visit(node)) {
                break;
            }
            continue;
        }
        if ((node->child1->groups & meets) != 0 && node->child1->aabb.testOverlap(aabb)) {
            stack.push_back(node->child1);
        }
        if ((node->child2->groups & meets) != 0 && node->child2->aabb.testOverlap(aabb)) {
            stack.push_back(node->child2);
        }
    }
}

} // namespace physics::collision
