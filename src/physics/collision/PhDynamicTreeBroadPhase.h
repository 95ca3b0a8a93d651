#pragma once

#include "physics/collision/IBroadPhase.h"
#include "physics/collision/PhDynamicTree.h"
#include "physics/collision/PhDynamicTreePair.h"
#include "physics/collision/QueryCallback.h"

#include <vector>

namespace physics::collision {

// The world's broad phase: a dynamic tree plus the proxies that moved since the last pair search.
// During the search it is the tree's query callback and collects pairs into a reused buffer.
class PhDynamicTreeBroadPhase : public IBroadPhase, public QueryCallback {
public:
    PhDynamicTreeBroadPhase();

    PhDynamicTreeNode* createProxy(const PhAABB& aabb, dynamics::PhFixture* userData) override;
    void destroyProxy(PhDynamicTreeNode* proxy) override;
    void moveProxy(PhDynamicTreeNode* proxy, const PhAABB& aabb,
                   const common::math::PhVec2& displacement) override;
    bool testOverlap(const PhDynamicTreeNode* proxyA, const PhDynamicTreeNode* proxyB) const override;
    dynamics::PhFixture* getUserData(const PhDynamicTreeNode* proxy) const override {
        return m_tree.getUserData(proxy);
    }
    const PhAABB& getFatAABB(const PhDynamicTreeNode* proxy) const override {
        return m_tree.getFatAABB(proxy);
    }
    int getProxyCount() const override { return m_proxyCount; }
    void updatePairs(PairCallback& manager) override { updatePairs(manager, nullptr); }
    void updatePairs(PairCallback& manager, const std::uint64_t* meets) override;
    void setGroups(PhDynamicTreeNode* proxy, std::uint64_t groups) override {
        m_tree.setGroups(proxy, groups);
    }
    std::size_t getMoveCount() const override { return m_moveBuffer.size(); }
    bool queryCallback(PhDynamicTreeNode* proxy) override;
    void query(QueryCallback& callback, const PhAABB& aabb) override { m_tree.query(callback, aabb); }
    void rayCast(const TreeRayCastCallback& callback, const PhRayCastInput& input) override {
        m_tree.rayCast(callback, input);
    }
    void validate() override {}
    void rebalance(int iterations) override { m_tree.rebalance(iterations); }

    // The search's work for one leaf: a pair of it and the query proxy into the pair buffer.
    // Inline, as the search runs it for every leaf it meets.
    bool bufferPair(PhDynamicTreeNode* proxy) {
        if (proxy == cur_queryProxy) {
            return true;
        }
        if (m_pairCount == static_cast<int>(m_pairBuffer.size())) {
            m_pairBuffer.emplace_back();
        }
        PhDynamicTreePair& pair = m_pairBuffer[m_pairCount];
        if (proxy->id < cur_queryProxy->id) {
            pair.proxyA = proxy;
            pair.proxyB = cur_queryProxy;
        } else {
            pair.proxyA = cur_queryProxy;
            pair.proxyB = proxy;
        }
        ++m_pairCount;
        return true;
    }
    // The re-insertion of moveProxy and its entry in the move buffer.
    void reinsertProxy(PhDynamicTreeNode* proxy, const PhAABB& aabb,
                       const common::math::PhVec2& displacement);
    // Appends the proxy to the move buffer, also when it is there already.
    void bufferMove(PhDynamicTreeNode* proxy);
    static int comparePairs(const PhDynamicTreePair& pair1, const PhDynamicTreePair& pair2);

    PhDynamicTree m_tree;
    int m_proxyCount = 0;
    std::vector<PhDynamicTreeNode*> m_moveBuffer;
    std::vector<PhDynamicTreePair> m_pairBuffer; // grows on demand, reused by later searches
    int m_pairCount = 0;
    PhDynamicTreeNode* cur_queryProxy = nullptr;
};

} // namespace physics::collision
