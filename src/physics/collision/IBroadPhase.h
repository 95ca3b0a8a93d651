#pragma once

#include "physics/collision/PhAABB.h"
#include "physics/collision/PhDynamicTree.h"
#include "physics/collision/PhDynamicTreeNode.h"
#include "physics/collision/PhRayCastInput.h"

#include <cstddef>
#include <cstdint>

namespace physics::dynamics {
class PhFixture;
}

namespace physics::collision {

class PairCallback;
class QueryCallback;

// What the physics world sees of its broad phase: one proxy per fixture, moves, the pair search,
// box queries and ray casts.
class IBroadPhase {
public:
    virtual ~IBroadPhase() = default;

    virtual PhDynamicTreeNode* createProxy(const PhAABB& aabb, dynamics::PhFixture* userData) = 0;
    virtual void destroyProxy(PhDynamicTreeNode* proxy) = 0;
    virtual void moveProxy(PhDynamicTreeNode* proxy, const PhAABB& aabb,
                           const common::math::PhVec2& displacement) = 0;
    // Whether the two proxies' fattened boxes overlap or touch.
    virtual bool testOverlap(const PhDynamicTreeNode* proxyA, const PhDynamicTreeNode* proxyB) const = 0;
    virtual dynamics::PhFixture* getUserData(const PhDynamicTreeNode* proxy) const = 0;
    virtual const PhAABB& getFatAABB(const PhDynamicTreeNode* proxy) const = 0;
    virtual int getProxyCount() const = 0;
    // Hands each new candidate pair to manager.addPair.
    virtual void updatePairs(PairCallback& manager) = 0;
    // The same, leaving out the pairs whose groups cannot meet: a proxy whose groups are the single bit i
    // meets only the groups of meets[i]; any other proxy meets every group.
    virtual void updatePairs(PairCallback& manager, const std::uint64_t* meets) = 0;
    // The proxy's collision groups as bits, for the search above.
    virtual void setGroups(PhDynamicTreeNode* proxy, std::uint64_t groups) = 0;
    // The proxies moved since the last search.
    virtual std::size_t getMoveCount() const = 0;
    virtual void query(QueryCallback& callback, const PhAABB& aabb) = 0;
    virtual void rayCast(const TreeRayCastCallback& callback, const PhRayCastInput& input) = 0;
    virtual void validate() = 0;
    virtual void rebalance(int iterations) = 0;
};

} // namespace physics::collision
