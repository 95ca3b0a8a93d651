/*
 * Keeps a binary tree of boxes and searches it by box or by segment. A leaf goes in beside the
 * leaf reached by walking towards the nearer centres, under a new internal node, and comes out by
 * letting its sibling take its parent's place. Moving and rebalancing take a leaf out and put the
 * same node back, so its address and id stay the same. An internal box encloses both child boxes
 * and its groups are the union of theirs; the searches prune by these. Unlinked internal nodes and
 * destroyed proxies go to a free list that supplies later nodes.
 */
#include "physics/collision/PhDynamicTree.h"

#include "physics/collision/QueryCallback.h"
#include "physics/common/PhSettings.h"
#include "physics/common/math/PhMath.h"

#include <algorithm>
#include <cmath>

namespace physics::collision {

using common::PhSettings;
using common::math::PhMath;
using common::math::PhVec2;

namespace {

// Bounds the part of the segment from p1 to the given fraction. Min and max put the corners in
// order for any direction: p1 (0, 0), p2 (10, -4) and fraction 0.5 give (0, -2) to (5, 0).
void setSegmentBox(PhAABB& box, const PhVec2& p1, const PhVec2& p2, double fraction) {
    const double tX = p1.x + fraction * (p2.x - p1.x);
    const double tY = p1.y + fraction * (p2.y - p1.y);
    box.lowerBound.set(PhMath::min(p1.x, tX), PhMath::min(p1.y, tY));
    box.upperBound.set(PhMath::max(p1.x, tX), PhMath::max(p1.y, tY));
}

} // namespace

PhDynamicTreeNode* PhDynamicTree::createProxy(const PhAABB& aabb, dynamics::PhFixture* userData) {
    PhDynamicTreeNode* node = allocateNode();
    const double ext = PhSettings::ph_aabbExtension;
    node->aabb.lowerBound.set(aabb.lowerBound.x - ext, aabb.lowerBound.y - ext);
    node->aabb.upperBound.set(aabb.upperBound.x + ext, aabb.upperBound.y + ext);
    node->userData = userData;
    // A recycled node still carries its former groups, so they are set here, before insertLeaf
    // merges them into the nodes above.
    node->groups = ~std::uint64_t{0};
    insertLeaf(node);
    return node;
}

void PhDynamicTree::destroyProxy(PhDynamicTreeNode* proxy) {
    // Unlinking comes first: freeNode overwrites parent, which removeLeaf needs to find the
    // sibling.
    removeLeaf(proxy);
    freeNode(proxy);
}

void PhDynamicTree::reinsertProxy(PhDynamicTreeNode* proxy, const PhAABB& aabb, const PhVec2& displacement) {
    // The leaf is out of the tree while its box changes, since insertLeaf chooses the place and
    // widens the ancestors from the new box. The internal node freed here is the first on the free
    // list, so the insertion can take it again.
    removeLeaf(proxy);
    const double extX =
        PhSettings::ph_aabbExtension + PhSettings::ph_aabbMultiplier * PhMath::abs(displacement.x);
    const double extY =
        PhSettings::ph_aabbExtension + PhSettings::ph_aabbMultiplier * PhMath::abs(displacement.y);
    proxy->aabb.lowerBound.set(aabb.lowerBound.x - extX, aabb.lowerBound.y - extY);
    proxy->aabb.upperBound.set(aabb.upperBound.x + extX, aabb.upperBound.y + extY);
    insertLeaf(proxy);
}

// The bits of m_path, lowest first, choose the way down: 1 goes to child2, 0 to child1. A path of
// 5 (binary 101) takes child2, child1, child2, then child1 from there on. Counting up after each
// leaf switches the side taken at the root, and the count carries over to the next call.
void PhDynamicTree::rebalance(int iterations) {
    if (m_root == nullptr || iterations <= 0) {
        return;
    }
    for (int i = 0; i < iterations; ++i) {
        PhDynamicTreeNode* node = m_root;
        unsigned bit = 0;
        while (!node->isLeaf()) {
            node = ((m_path >> bit) & 1u) != 0 ? node->child2 : node->child1;
            // Wraps after 32 levels, as m_path is read as 32 bits and a deeper tree uses them
            // again.
            bit = (bit + 1) & 31u;
        }
        ++m_path;
        removeLeaf(node);
        insertLeaf(node);
    }
}

void PhDynamicTree::query(QueryCallback& callback, const PhAABB& aabb) {
    // The group mask keeps its default of all bits, so only nodes whose groups are 0 are passed by
    // on that account.
    queryWith(aabb, [&callback](PhDynamicTreeNode* leaf) { return callback.queryCallback(leaf); });
}

void PhDynamicTree::rayCast(const TreeRayCastCallback& callback, const PhRayCastInput& input) const {
    if (m_root == nullptr) {
        return;
    }
    const PhVec2& p1 = input.p1;
    const PhVec2& p2 = input.p2;
    PhVec2 r = p1 - p2;
    r.normalize();
    // v is perpendicular to the segment and serves as the separating axis for the box test below.
    const PhVec2 v = PhMath::crossFV(1.0, r);
    const PhVec2 abs_v = PhMath::absV(v);

    const double maxFraction = input.maxFraction;
    PhAABB segmentAABB;
    setSegmentBox(segmentAABB, p1, p2, maxFraction);

    std::vector<PhDynamicTreeNode*> stack;
    stack.push_back(m_root);
    while (!stack.empty()) {
        PhDynamicTreeNode* node = stack.back();
        stack.pop_back();
        // Limits the search to the segment's clipped reach; the axis test below treats it as an
        // endless line.
        if (!node->aabb.testOverlap(segmentAABB)) {
            continue;
        }
        const PhVec2 c = node->aabb.getCenter();
        const PhVec2 h = node->aabb.getExtents();
        // Distance from the box centre to the line, less the box's half-size along v. For a line
        // on the x axis, centre (5, 3) and half-sizes (1, 1) this is 3 - 1 = 2, so the box is
        // missed.
        const double separation =
            PhMath::abs(v.x * (p1.x - c.x) + v.y * (p1.y - c.y)) - abs_v.x * h.x - abs_v.y * h.y;
        if (separation > 0) {
            continue;
        }
        if (!node->isLeaf()) {
            stack.push_back(node->child1);
            stack.push_back(node->child2);
            continue;
        }
        // Every leaf sees the caller's own segment and maxFraction; the result only prunes the rest.
        const double value = callback(input, node);
        if (value == 0) {
            return;
        }
        // The new reach comes from value alone, without a minimum against earlier results, so the
        // callback controls it. Entries already on the stack are tested against the new box when
        // popped.
        setSegmentBox(segmentAABB, p1, p2, value);
    }
}

// The node must be internal or null. An unchanged union ends the climb, because the nodes above
// depend on this one only through its groups.
void PhDynamicTree::updateGroupsFrom(PhDynamicTreeNode* node) {
    for (; node != nullptr; node = node->parent) {
        const std::uint64_t groups = node->child1->groups | node->child2->groups;
        if (groups == node->groups) {
            return;
        }
        node->groups = groups;
    }
}

PhDynamicTreeNode* PhDynamicTree::allocateNode() {
    if (m_freeList == nullptr) {
        // Out of nodes: half as many again are made at once, so a peak a little past the last one allocates
        // nothing in a step. They are listed in the order of their ids: handed out as if made one by one.
        const std::size_t more = std::max<std::size_t>(1, m_nodes.size() / 2);
        // tail points at the link to fill next: first m_freeList, then the parent of the node just
        // made. The last node's parent stays null and ends the list. With 6 nodes made so far, 3
        // more follow.
        PhDynamicTreeNode** tail = &m_freeList;
        for (std::size_t i = 0; i < more; ++i) {
            PhDynamicTreeNode* made = &m_nodes.emplace_back();
            *tail = made;
            tail = &made->parent;
        }
    }
    PhDynamicTreeNode* node = m_freeList;
    m_freeList = node->parent;
    // Only the links are cleared, which makes the node a leaf for now; box, userData and groups
    // are left for the caller to write.
    node->parent = nullptr;
    node->child1 = nullptr;
    node->child2 = nullptr;
    return node;
}

// The node must already be out of the tree, as its parent becomes the free-list link. The last
// node freed is the first reused.
void PhDynamicTree::freeNode(PhDynamicTreeNode* node) {
    node->parent = m_freeList;
    m_freeList = node;
}

void PhDynamicTree::insertLeaf(PhDynamicTreeNode* leaf) {
    // Every leaf box is written before the leaf goes in: its centre is taken here.
    leaf->boxChanged();
    if (m_root == nullptr) {
        m_root = leaf;
        m_root->parent = nullptr;
        return;
    }
    // The leaf's own centre is (lower + upper) * 0.5, the stored one the same sum the other way round:
    // they differ at most in the payload of a NaN, which makes every norm NaN and every choice child2.
    const double centerX = leaf->centerX;
    const double centerY = leaf->centerY;
    PhDynamicTreeNode* sibling = m_root;
    while (!sibling->isLeaf()) {
        const PhDynamicTreeNode* child1 = sibling->child1;
        const PhDynamicTreeNode* child2 = sibling->child2;
        // fabs, without the branches of PhMath::abs: only the comparison reads the norms, and it
        // cannot tell the two apart (they differ in the sign of a zero alone).
        const double norm1 = std::fabs(child1->centerX - centerX) + std::fabs(child1->centerY - centerY);
        const double norm2 = std::fabs(child2->centerX - centerX) + std::fabs(child2->centerY - centerY);
        // Goes to the child with the smaller |dx| + |dy| between centres, a tie going to child2:
        // offsets (3, 1) and (2, 3) give 4 and 5, so child1.
        sibling = norm1 < norm2 ? sibling->child1 : sibling->child2;
    }

    PhDynamicTreeNode* node1 = sibling->parent;
    PhDynamicTreeNode* node2 = allocateNode();
    node2->parent = node1;
    node2->userData = nullptr;
    node2->aabb.combine(leaf->aabb, sibling->aabb);
    node2->boxChanged();
    node2->groups = leaf->groups | sibling->groups;

    if (node1 != nullptr) {
        if (node1->child1 == sibling) {
            node1->child1 = node2;
        } else {
            node1->child2 = node2;
        }
        node2->child1 = sibling;
        node2->child2 = leaf;
        sibling->parent = node2;
        leaf->parent = node2;
        // Runs once node2 is linked, because it reads the groups through node1's children.
        updateGroupsFrom(node1);
        while (node1 != nullptr) {
            // An ancestor that already holds the new box needs no growth, and neither do those
            // above it, which enclose it.
            if (node1->aabb.contains(node2->aabb)) {
                break;
            }
            node1->aabb.combine(node1->child1->aabb, node1->child2->aabb);
            node1->boxChanged();
            node2 = node1;
            node1 = node1->parent;
        }
    } else {
        node2->child1 = sibling;
        node2->child2 = leaf;
        sibling->parent = node2;
        leaf->parent = node2;
        m_root = node2;
    }
}

// The leaf's own parent pointer is left stale; the callers go on to insert or free the leaf, which
// overwrites it.
void PhDynamicTree::removeLeaf(PhDynamicTreeNode* leaf) {
    if (leaf == m_root) {
        m_root = nullptr;
        return;
    }
    PhDynamicTreeNode* node2 = leaf->parent;
    PhDynamicTreeNode* node1 = node2->parent;
    PhDynamicTreeNode* sibling = node2->child1 == leaf ? node2->child2 : node2->child1;

    // The parent was the root, so the sibling becomes the root and no ancestor is left to update.
    if (node1 == nullptr) {
        m_root = sibling;
        sibling->parent = nullptr;
        freeNode(node2);
        return;
    }
    if (node1->child1 == node2) {
        node1->child1 = sibling;
    } else {
        node1->child2 = sibling;
    }
    sibling->parent = node1;
    freeNode(node2);
    updateGroupsFrom(node1);

    PhAABB oldAABB;
    while (node1 != nullptr) {
        oldAABB.setTo(node1->aabb);
        node1->aabb.combine(node1->child1->aabb, node1->child2->aabb);
        node1->boxChanged();
        if (oldAABB.contains(node1->aabb)) {
            break;
        }
        node1 = node1->parent;
    }
}

} // namespace physics::collision
