/*
 * Checks the dynamic tree by its results and its links: where new leaves go, how fat boxes absorb
 * small moves, how freed nodes come back, and which leaves queries and ray casts reach. The tree
 * hands out raw node pointers, so the tests compare nodes directly and follow m_root, parent and
 * child pointers. RecordingQuery collects visited leaves, while checkSubtree walks a whole tree
 * and verifies it. Queries share the tree's stackQueue, one level for each nested call, with
 * stackQueuePos as the current level.
 */
#include "physics/collision/PhDynamicTree.h"

#include "physics/collision/QueryCallback.h"
#include "runtime/Error.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using physics::collision::PhAABB;
using physics::collision::PhDynamicTree;
using physics::collision::PhDynamicTreeNode;
using physics::collision::PhRayCastInput;
using physics::collision::QueryCallback;
using physics::common::math::PhVec2;
using physics::dynamics::PhFixture;

namespace {

// Stand-ins for fixtures: the tree only stores and returns them.
PhFixture* fixture(int i) {
    // Static storage gives fixture(i) the same address on every call, so pointers can be compared.
    // i must stay below 64.
    static char tokens[64];
    return reinterpret_cast<PhFixture*>(&tokens[i]);
}

PhAABB box(double x0, double y0, double x1, double y1) {
    return PhAABB({x0, y0}, {x1, y1});
}

class RecordingQuery : public QueryCallback {
public:
    std::function<bool(PhDynamicTreeNode*)> onLeaf = [](PhDynamicTreeNode*) { return true; };
    std::vector<PhDynamicTreeNode*> seen;

    bool queryCallback(PhDynamicTreeNode* proxy) override {
        // Recorded before onLeaf runs, so a leaf that stops the query or throws is counted too.
        seen.push_back(proxy);
        return onLeaf(proxy);
    }
};

// Counts the leaves under node and checks that every internal box holds its children's boxes and
// that every node's stored centre is that of its box.
int checkSubtree(const PhDynamicTreeNode* node) {
    // EXPECT_EQ compares doubles exactly, so the stored centre must match this arithmetic to the
    // last bit, not just closely.
    EXPECT_EQ(node->centerX, (node->aabb.upperBound.x + node->aabb.lowerBound.x) * 0.5);
    EXPECT_EQ(node->centerY, (node->aabb.upperBound.y + node->aabb.lowerBound.y) * 0.5);
    if (node->isLeaf()) {
        EXPECT_EQ(node->child2, nullptr);
        return 1;
    }
    EXPECT_EQ(node->child1->parent, node);
    EXPECT_EQ(node->child2->parent, node);
    EXPECT_TRUE(node->aabb.contains(node->child1->aabb));
    EXPECT_TRUE(node->aabb.contains(node->child2->aabb));
    return checkSubtree(node->child1) + checkSubtree(node->child2);
}

} // namespace

TEST(PhDynamicTree, FirstProxyIsTheRootAndTheSecondMakesAnInternalRoot) {
    PhDynamicTree tree;
    PhDynamicTreeNode* first = tree.createProxy(box(0, 0, 1, 1), fixture(1));
    EXPECT_EQ(tree.m_root, first);
    EXPECT_EQ(first->parent, nullptr);
    EXPECT_EQ(tree.getUserData(first), fixture(1));
    EXPECT_EQ(tree.getFatAABB(first), box(0 - 0.1, 0 - 0.1, 1 + 0.1, 1 + 0.1));
    EXPECT_EQ(&tree.getFatAABB(first), &first->aabb);

    PhDynamicTreeNode* second = tree.createProxy(box(3, 3, 4, 4), fixture(2));
    PhDynamicTreeNode* root = tree.m_root;
    ASSERT_FALSE(root->isLeaf());
    // The first leaf keeps its node and becomes child1 under a new parent, so a caller's pointer
    // still names its proxy as the tree grows.
    EXPECT_EQ(root->child1, first);
    EXPECT_EQ(root->child2, second);
    EXPECT_EQ(root->userData, nullptr);
    EXPECT_EQ(root->aabb, box(-0.1, -0.1, 4 + 0.1, 4 + 0.1));
    EXPECT_LT(first->id, second->id);
}

TEST(PhDynamicTree, MoveInsideTheFatBoxChangesNothing) {
    PhDynamicTree tree;
    PhDynamicTreeNode* proxy = tree.createProxy(box(0, 0, 1, 1), fixture(1));
    tree.createProxy(box(5, 5, 6, 6), fixture(2));
    const PhAABB rootBox = tree.m_root->aabb;

    // A box from 0.05 to 1.05 fits in -0.1 to 1.1, so the huge displacement must have no effect.
    EXPECT_FALSE(tree.moveProxy(proxy, box(0.05, 0, 1.05, 1), {100, 100}));
    EXPECT_EQ(proxy->aabb, box(-0.1, -0.1, 1.1, 1.1));
    EXPECT_EQ(tree.m_root->aabb, rootBox);

    EXPECT_TRUE(tree.moveProxy(proxy, box(0.2, 0, 1.2, 1), {0.2, 0}));
    // Each axis grows by the margin plus twice its displacement: 0.1 + 2 * 0.2 = 0.5 in x, giving
    // -0.3 to 1.7, and only 0.1 in y, where the displacement is 0.
    const double ext = 0.1 + 2.0 * 0.2;
    EXPECT_EQ(proxy->aabb, box(0.2 - ext, 0 - 0.1, 1.2 + ext, 1 + 0.1));
    EXPECT_NEAR(proxy->aabb.lowerBound.x, -0.3, 1e-15);
    EXPECT_NEAR(proxy->aabb.upperBound.x, 1.7, 1e-15);
    EXPECT_EQ(checkSubtree(tree.m_root), 2);
}

TEST(PhDynamicTree, MovingAnInternalNodeFails) {
    PhDynamicTree tree;
    tree.createProxy(box(0, 0, 1, 1), fixture(1));
    tree.createProxy(box(2, 0, 3, 1), fixture(2));
    PhDynamicTreeNode* root = tree.m_root;
    const PhAABB before = root->aabb;
    // Only leaves may move. The failure must come before any change, hence the checks on the root
    // and its box.
    EXPECT_THROW(tree.moveProxy(root, box(10, 10, 11, 11), {0, 0}), runtime::TextError);
    EXPECT_EQ(tree.m_root, root);
    EXPECT_EQ(root->aabb, before);
}

TEST(PhDynamicTree, EqualDistancesDescendIntoChild2) {
    PhDynamicTree tree;
    PhDynamicTreeNode* left = tree.createProxy(box(-3, 0, -2, 1), fixture(1));
    // The two centres lie at -2.5 and 2.5, so a box centred on 0 is 2.5 from both.
    PhDynamicTreeNode* right = tree.createProxy(box(2, 0, 3, 1), fixture(2));
    // Centred between the two: the tie goes to child2 (right), which becomes child1 of the new node.
    PhDynamicTreeNode* middle = tree.createProxy(box(-0.5, 0, 0.5, 1), fixture(3));
    PhDynamicTreeNode* root = tree.m_root;
    EXPECT_EQ(root->child1, left);
    ASSERT_FALSE(root->child2->isLeaf());
    EXPECT_EQ(root->child2->child1, right);
    EXPECT_EQ(root->child2->child2, middle);
    EXPECT_EQ(checkSubtree(root), 3);
}

TEST(PhDynamicTree, FreedNodesAreReusedWithTheirIds) {
    PhDynamicTree tree;
    PhDynamicTreeNode* only = tree.createProxy(box(0, 0, 1, 1), fixture(1));
    const int id = only->id;
    tree.destroyProxy(only);
    EXPECT_EQ(tree.m_root, nullptr);
    PhDynamicTreeNode* next = tree.createProxy(box(4, 4, 5, 5), fixture(2));
    // The freed node itself comes back, id included, so neither pointer nor id tells an old proxy
    // from a new one.
    EXPECT_EQ(next, only);
    EXPECT_EQ(next->id, id);
    EXPECT_EQ(next->userData, fixture(2));
    EXPECT_EQ(tree.m_root, next);

    // Removing a leaf frees its parent and then itself; both come back, the leaf first.
    PhDynamicTreeNode* a = tree.createProxy(box(0, 0, 1, 1), fixture(3));
    PhDynamicTreeNode* internal = a->parent;
    tree.destroyProxy(a);
    EXPECT_EQ(tree.m_root, next);
    EXPECT_EQ(next->parent, nullptr);
    PhDynamicTreeNode* b = tree.createProxy(box(0, 0, 1, 1), fixture(4));
    EXPECT_EQ(b, a);
    EXPECT_EQ(b->parent, internal);
    EXPECT_EQ(tree.m_root, internal);
}

TEST(PhDynamicTree, QueryStopsWhenTheCallbackSaysSo) {
    PhDynamicTree tree;
    for (int i = 0; i < 4; ++i) {
        tree.createProxy(box(i, 0, i + 0.5, 1), fixture(i));
    }
    RecordingQuery stopAtFirst;
    stopAtFirst.onLeaf = [](PhDynamicTreeNode*) { return false; };
    tree.query(stopAtFirst, box(-10, -10, 10, 10));
    EXPECT_EQ(stopAtFirst.seen.size(), 1u);
    // Stopping early leaves unvisited nodes on the level's stack; it must be cleared and the level
    // given back, or a later query would start from leftovers.
    EXPECT_EQ(tree.stackQueuePos, 0);
    EXPECT_TRUE(tree.stackQueue[0].empty());

    RecordingQuery all;
    tree.query(all, box(-10, -10, 10, 10));
    EXPECT_EQ(all.seen.size(), 4u);
    RecordingQuery touching;
    // Leaf 2's fat box ends at (2.6, 1.1), just the corner of this query, and touching counts.
    // Leaf 3 starts at 2.9, beyond 2.8.
    tree.query(touching, box(2.6, 1.1, 2.8, 2));
    ASSERT_EQ(touching.seen.size(), 1u);
    EXPECT_EQ(touching.seen[0]->userData, fixture(2));
}

TEST(PhDynamicTree, QueriesNestOnTheirOwnLevels) {
    PhDynamicTree tree;
    for (int i = 0; i < 5; ++i) {
        tree.createProxy(box(i * 2, 0, i * 2 + 1, 1), fixture(i));
    }
    RecordingQuery plain;
    tree.query(plain, box(-10, -10, 20, 20));

    RecordingQuery inner;
    RecordingQuery outer;
    int innerLevel = -1;
    outer.onLeaf = [&](PhDynamicTreeNode* proxy) {
        // The inner query starts while the outer one still has nodes waiting on level 0, so it
        // must work on level 1 and leave those alone.
        if (proxy == plain.seen[1]) {
            innerLevel = tree.stackQueuePos;
            tree.query(inner, box(3.9, 0, 4.1, 1));
        }
        return true;
    };
    tree.query(outer, box(-10, -10, 20, 20));
    EXPECT_EQ(innerLevel, 1);
    ASSERT_EQ(inner.seen.size(), 1u);
    EXPECT_EQ(inner.seen[0]->userData, fixture(2));
    EXPECT_EQ(outer.seen, plain.seen);
    EXPECT_EQ(tree.stackQueuePos, 0);
    EXPECT_EQ(tree.stackQueue.size(), 2u);
}

TEST(PhDynamicTree, QueryOnAnEmptyTreeTouchesNothing) {
    PhDynamicTree tree;
    RecordingQuery query;
    tree.query(query, box(-1, -1, 1, 1));
    EXPECT_TRUE(query.seen.empty());
    EXPECT_TRUE(tree.stackQueue.empty());
}

TEST(PhDynamicTree, AThrowingCallbackLeavesTheLevelsAsTheyWere) {
    PhDynamicTree tree;
    tree.createProxy(box(0, 0, 1, 1), fixture(1));
    tree.createProxy(box(2, 0, 3, 1), fixture(2));
    RecordingQuery throwing;
    // The return type is spelled out because a body that only throws would deduce void, which
    // onLeaf cannot take.
    throwing.onLeaf = [](PhDynamicTreeNode*) -> bool { throw runtime::TextError("boom"); };
    EXPECT_THROW(tree.query(throwing, box(-1, -1, 4, 2)), runtime::TextError);
    // The exception passes through query(), which must still clear its level and step back, or the
    // next query would run one level too deep.
    EXPECT_EQ(tree.stackQueuePos, 0);
    EXPECT_TRUE(tree.stackQueue[0].empty());
    RecordingQuery after;
    tree.query(after, box(-1, -1, 4, 2));
    EXPECT_EQ(after.seen.size(), 2u);
}

TEST(PhDynamicTree, RayCastVisitsTheLeavesOnTheSegment) {
    PhDynamicTree tree;
    for (int i = 0; i < 6; ++i) {
        tree.createProxy(box(i * 2, 0, i * 2 + 1, 1), fixture(i));
    }
    tree.createProxy(box(0, 5, 1, 6), fixture(10));

    std::vector<PhFixture*> hits;
    const PhRayCastInput input({-1, 0.5}, {20, 0.5}, 1);
    tree.rayCast(
        [&](const PhRayCastInput& sub, PhDynamicTreeNode* proxy) {
            EXPECT_EQ(sub.p1, input.p1);
            EXPECT_EQ(sub.maxFraction, 1);
            hits.push_back(proxy->userData);
            return sub.maxFraction;
        },
        input);
    EXPECT_EQ(hits.size(), 6u);
    EXPECT_EQ(std::count(hits.begin(), hits.end(), fixture(10)), 0);

    int calls = 0;
    tree.rayCast(
        [&](const PhRayCastInput&, PhDynamicTreeNode*) {
            ++calls;
            // A fraction of 0 ends the cast at once.
            return 0.0;
        },
        input);
    EXPECT_EQ(calls, 1);

    // A returned fraction clips the box that prunes the rest: only leaves before x = 4 remain.
    hits.clear();
    tree.rayCast(
        [&](const PhRayCastInput&, PhDynamicTreeNode* proxy) {
            hits.push_back(proxy->userData);
            // The segment is 21 long from x = -1, so 4 / 21 cuts it at x = 3. Leaf 1 spans 1.9 to
            // 3.1 and stays in reach; leaf 2 starts at 3.9.
            return 4.0 / 21;
        },
        input);
    ASSERT_FALSE(hits.empty());
    // The first leaf was visited before any clipping, so it may be any of the six.
    for (std::size_t i = 1; i < hits.size(); ++i) {
        EXPECT_TRUE(hits[i] == fixture(0) || hits[i] == fixture(1));
    }
}

TEST(PhDynamicTree, RebalanceKeepsEveryLeaf) {
    PhDynamicTree empty;
    empty.rebalance(5);
    EXPECT_EQ(empty.m_root, nullptr);

    PhDynamicTree tree;
    for (int i = 0; i < 12; ++i) {
        // Integer division makes a grid of 4 columns and 3 rows: i = 7 gives column 3, row 1.
        tree.createProxy(box(i % 4, i / 4, i % 4 + 0.5, i / 4 + 0.5), fixture(i));
    }
    PhDynamicTreeNode* root = tree.m_root;
    tree.rebalance(0);
    EXPECT_EQ(tree.m_root, root);
    EXPECT_EQ(tree.m_path, 0u);
    tree.rebalance(7);
    // m_path grows by one per iteration: 0 iterations left it at 0, and 7 bring it to 7.
    EXPECT_EQ(tree.m_path, 7u);
    EXPECT_EQ(checkSubtree(tree.m_root), 12);

    PhDynamicTree single;
    PhDynamicTreeNode* leaf = single.createProxy(box(0, 0, 1, 1), fixture(1));
    // A lone leaf has no parent or sibling, and must still be the root afterwards.
    single.rebalance(3);
    EXPECT_EQ(single.m_root, leaf);
}
