#include "physics/collision/PhDynamicTreeBroadPhase.h"

#include "physics/collision/PairCallback.h"

#include <algorithm>
#include <bit>

namespace physics::collision {

namespace {

// Room for the usual working sizes, so the first steps do not grow the buffers.
constexpr std::size_t initialBufferSize = 256;

} // namespace

PhDynamicTreeBroadPhase::PhDynamicTreeBroadPhase() {
    m_moveBuffer.reserve(initialBufferSize);
    m_pairBuffer.reserve(initialBufferSize);
}

PhDynamicTreeNode* PhDynamicTreeBroadPhase::createProxy(const PhAABB& aabb, dynamics::PhFixture* userData) {
    PhDynamicTreeNode* proxy = m_tree.createProxy(aabb, userData);
    ++m_proxyCount;
    bufferMove(proxy);
    return proxy;
}

void PhDynamicTreeBroadPhase::destroyProxy(PhDynamicTreeNode* proxy) {
    // A proxy moved twice since the last search stands in the buffer twice; the freed node must not
    // be searched, so every remaining entry goes too.
    std::erase(m_moveBuffer, proxy);
    --m_proxyCount;
    m_tree.destroyProxy(proxy);
}

void PhDynamicTreeBroadPhase::moveProxy(PhDynamicTreeNode* proxy, const PhAABB& aabb,
                                        const common::math::PhVec2& displacement) {
    // Most moves stay inside the fattened box: the re-insertion is a call of its own, so that the
    // test alone needs no frame.
    if (!m_tree.holds(proxy, aabb)) {
        reinsertProxy(proxy, aabb, displacement);
    }
}

void PhDynamicTreeBroadPhase::reinsertProxy(PhDynamicTreeNode* proxy, const PhAABB& aabb,
                                            const common::math::PhVec2& displacement) {
    m_tree.reinsertProxy(proxy, aabb, displacement);
    bufferMove(proxy);
}

bool PhDynamicTreeBroadPhase::testOverlap(const PhDynamicTreeNode* proxyA,
                                          const PhDynamicTreeNode* proxyB) const {
    return m_tree.getFatAABB(proxyA).testOverlap(m_tree.getFatAABB(proxyB));
}

void PhDynamicTreeBroadPhase::updatePairs(PairCallback& manager, const std::uint64_t* meets) {
    m_pairCount = 0;
    for (std::size_t i = 0; i < m_moveBuffer.size(); ++i) {
        PhDynamicTreeNode* queryProxy = m_moveBuffer[i];
        cur_queryProxy = queryProxy;
        const std::uint64_t groups = queryProxy->groups;
        // One bit set, tested without has_single_bit: built for no particular processor, that is a call.
        const bool singleGroup = groups != 0 && (groups & (groups - 1)) == 0;
        const std::uint64_t met =
            meets != nullptr && singleGroup ? meets[std::countr_zero(groups)] : ~std::uint64_t{0};
        m_tree.queryWith(
            m_tree.getFatAABB(queryProxy), [this](PhDynamicTreeNode* proxy) { return bufferPair(proxy); },
            met);
    }
    cur_queryProxy = nullptr;
    m_moveBuffer.clear();

    int i = 0;
    while (i < m_pairCount) {
        const PhDynamicTreePair primary = m_pairBuffer[i];
        manager.addPair(m_tree.getUserData(primary.proxyA), m_tree.getUserData(primary.proxyB));
        ++i;
        while (i < m_pairCount && m_pairBuffer[i].proxyA == primary.proxyA &&
               m_pairBuffer[i].proxyB == primary.proxyB) {
            ++i;
        }
    }
}

bool PhDynamicTreeBroadPhase::queryCallback(PhDynamicTreeNode* proxy) {
    return bufferPair(proxy);
}

void PhDynamicTreeBroadPhase::bufferMove(PhDynamicTreeNode* proxy) {
    m_moveBuffer.push_back(proxy);
}

int PhDynamicTreeBroadPhase::comparePairs(const PhDynamicTreePair&, const PhDynamicTreePair&) {
    return 0;
}

} // namespace physics::collision
