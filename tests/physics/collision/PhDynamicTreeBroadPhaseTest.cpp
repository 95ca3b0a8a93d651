/*
 * Tests the broad phase through its buffer of moved proxies: creating a proxy, or moving one out
 * of its fat box, puts it in m_moveBuffer, and updatePairs searches the tree for those proxies,
 * hands overlapping pairs to a PairCallback and empties the buffer. The small tests fix counts,
 * pair order and buffer contents with hand-picked boxes. Two long random runs then check the
 * search against a second answer: one compares all bodies two by two, the other filters the plain
 * search by group.
 */
#include "physics/collision/PhDynamicTreeBroadPhase.h"

#include "physics/collision/PairCallback.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <set>
#include <utility>
#include <vector>

using physics::collision::PairCallback;
using physics::collision::PhAABB;
using physics::collision::PhDynamicTreeBroadPhase;
using physics::collision::PhDynamicTreeNode;
using physics::collision::PhDynamicTreePair;
using physics::common::math::PhVec2;
using physics::dynamics::PhFixture;

namespace {

// Stand-ins for fixtures: the broad phase only stores and returns them.
std::vector<char> g_tokens(8192);

// The pointer is only an address and must not be dereferenced. at() throws past 8191; the longest
// run here uses 500 + 25 * 8 = 700 numbers.
PhFixture* fixture(std::size_t i) {
    return reinterpret_cast<PhFixture*>(&g_tokens.at(i));
}

// Inverse of fixture(): fixture(5) gives 5. It holds only while g_tokens keeps its storage, so
// nothing may resize the vector.
std::size_t tokenOf(PhFixture* f) {
    return static_cast<std::size_t>(reinterpret_cast<char*>(f) - g_tokens.data());
}

PhAABB box(double x0, double y0, double x1, double y1) {
    return PhAABB({x0, y0}, {x1, y1});
}

class RecordingManager : public PairCallback {
public:
    std::vector<std::pair<PhFixture*, PhFixture*>> pairs;
    void addPair(PhFixture* fixtureA, PhFixture* fixtureB) override {
        pairs.emplace_back(fixtureA, fixtureB);
    }
};

using TokenPair = std::pair<std::size_t, std::size_t>;

// Puts the smaller token first, so a pair met as (7, 3) in one place and (3, 7) in another is one
// key in a set.
TokenPair ordered(std::size_t a, std::size_t b) {
    return a < b ? TokenPair{a, b} : TokenPair{b, a};
}

} // namespace

TEST(PhDynamicTreeBroadPhase, ANewProxyIsCountedAndPairedAtTheNextSearch) {
    PhDynamicTreeBroadPhase broadPhase;
    PhDynamicTreeNode* a = broadPhase.createProxy(box(0, 0, 1, 1), fixture(1));
    RecordingManager first;
    broadPhase.updatePairs(first);
    EXPECT_TRUE(first.pairs.empty());
    EXPECT_EQ(broadPhase.getProxyCount(), 1);

    // Fat boxes [-0.1, 1.1] and [1.1, 2.3] touch, which counts; [3, 4] is too far.
    PhDynamicTreeNode* b = broadPhase.createProxy(box(1.2, 0, 2.2, 1), fixture(2));
    broadPhase.createProxy(box(3, 0, 4, 1), fixture(3));
    EXPECT_EQ(broadPhase.getProxyCount(), 3);
    EXPECT_TRUE(broadPhase.testOverlap(a, b));
    RecordingManager second;
    // Only b and the third proxy are buffered now, yet a is found too: a search starts from moved
    // proxies but looks through the whole tree.
    broadPhase.updatePairs(second);
    ASSERT_EQ(second.pairs.size(), 1u);
    EXPECT_EQ(second.pairs[0], std::make_pair(fixture(1), fixture(2)));
    EXPECT_TRUE(broadPhase.m_moveBuffer.empty());
    EXPECT_EQ(broadPhase.getUserData(b), fixture(2));
    EXPECT_EQ(&broadPhase.getFatAABB(b), &b->aabb);
}

TEST(PhDynamicTreeBroadPhase, AMoveInsideTheFatBoxIsNotBuffered) {
    PhDynamicTreeBroadPhase broadPhase;
    PhDynamicTreeNode* a = broadPhase.createProxy(box(0, 0, 1, 1), fixture(1));
    broadPhase.createProxy(box(0.5, 0.5, 1.5, 1.5), fixture(2));
    RecordingManager ignored;
    broadPhase.updatePairs(ignored);

    // The fat box spans -0.1 to 1.1 in x, so a box ending at 1.05 still fits; the later one,
    // ending at 1.5, does not.
    broadPhase.moveProxy(a, box(0.05, 0, 1.05, 1), {0.05, 0});
    EXPECT_TRUE(broadPhase.m_moveBuffer.empty());
    RecordingManager manager;
    broadPhase.updatePairs(manager);
    EXPECT_TRUE(manager.pairs.empty());
    EXPECT_EQ(broadPhase.m_pairCount, 0);

    broadPhase.moveProxy(a, box(0.5, 0, 1.5, 1), {0.5, 0});
    EXPECT_EQ(broadPhase.m_moveBuffer, std::vector<PhDynamicTreeNode*>{a});
}

TEST(PhDynamicTreeBroadPhase, AdjacentRepeatsReachTheManagerOnce) {
    PhDynamicTreeBroadPhase broadPhase;
    broadPhase.createProxy(box(0, 0, 1, 1), fixture(1));
    broadPhase.createProxy(box(0.5, 0, 1.5, 1), fixture(2));
    RecordingManager manager;
    broadPhase.updatePairs(manager);
    // Both proxies are buffered and each one's search finds the other, so m_pairCount counts the
    // pair twice, before the repeat is dropped.
    EXPECT_EQ(broadPhase.m_pairCount, 2);
    ASSERT_EQ(manager.pairs.size(), 1u);
    EXPECT_EQ(manager.pairs[0], std::make_pair(fixture(1), fixture(2)));
}

TEST(PhDynamicTreeBroadPhase, ThreeMovedProxiesGiveSixEntries) {
    PhDynamicTreeBroadPhase broadPhase;
    for (int i = 0; i < 3; ++i) {
        // The boxes start 0.2 apart and are 1 wide, so each overlaps the other two: 3 searches
        // with 2 finds each make 6 entries.
        broadPhase.createProxy(box(i * 0.2, 0, 1 + i * 0.2, 1), fixture(i));
    }
    RecordingManager manager;
    broadPhase.updatePairs(manager);
    EXPECT_EQ(broadPhase.m_pairCount, 6);
    std::multiset<std::pair<PhFixture*, PhFixture*>> seen(manager.pairs.begin(), manager.pairs.end());
    for (auto pair : {std::make_pair(fixture(0), fixture(1)), std::make_pair(fixture(0), fixture(2)),
                      std::make_pair(fixture(1), fixture(2))}) {
        // A repeat is dropped only when it directly follows its twin, so a pair may arrive once or
        // twice, depending on the order of the entries.
        const auto count = seen.count(pair);
        EXPECT_TRUE(count == 1 || count == 2);
    }
    EXPECT_EQ(seen.size(), manager.pairs.size());
}

TEST(PhDynamicTreeBroadPhase, DestroyingAProxyTakesItOutOfTheMoveBuffer) {
    PhDynamicTreeBroadPhase broadPhase;
    PhDynamicTreeNode* a = broadPhase.createProxy(box(0, 0, 1, 1), fixture(1));
    PhDynamicTreeNode* b = broadPhase.createProxy(box(0, 0, 1, 1), fixture(2));
    broadPhase.destroyProxy(a);
    EXPECT_EQ(broadPhase.getProxyCount(), 1);
    EXPECT_EQ(broadPhase.m_moveBuffer, std::vector<PhDynamicTreeNode*>{b});

    // Buffered twice (created, then moved out of its fat box): both entries go.
    PhDynamicTreeNode* c = broadPhase.createProxy(box(0, 0, 1, 1), fixture(3));
    broadPhase.moveProxy(c, box(5, 5, 6, 6), {5, 5});
    EXPECT_EQ(std::count(broadPhase.m_moveBuffer.begin(), broadPhase.m_moveBuffer.end(), c), 2);
    broadPhase.destroyProxy(c);
    EXPECT_EQ(std::count(broadPhase.m_moveBuffer.begin(), broadPhase.m_moveBuffer.end(), c), 0);
    // b is still buffered and gets searched, but no other proxy is left to pair with it.
    RecordingManager manager;
    broadPhase.updatePairs(manager);
    EXPECT_TRUE(manager.pairs.empty());
}

TEST(PhDynamicTreeBroadPhase, ValidateAndComparePairsDoNothing) {
    PhDynamicTreeBroadPhase broadPhase;
    broadPhase.createProxy(box(0, 0, 1, 1), fixture(1));
    broadPhase.validate();
    EXPECT_EQ(broadPhase.getProxyCount(), 1);
    PhDynamicTreePair p;
    PhDynamicTreePair q;
    // The two pairs now differ in proxyA, so a result of 0 shows that the comparison ignores the
    // contents.
    q.proxyA = broadPhase.m_tree.m_root;
    EXPECT_EQ(PhDynamicTreeBroadPhase::comparePairs(p, q), 0);
}

// Moving boxes, some destroyed and replaced each step. Every search must report each overlapping
// fat-box pair that has a buffered proxy, and no destroyed fixture; over the run, every pair that
// overlaps now must have been reported at some step.
TEST(PhDynamicTreeBroadPhase, SearchesFindEveryOverlapOfMovedProxies) {
    // A body is known by its token, not its proxy, because the tree may give a destroyed proxy's
    // node to a later body. position is the centre of the box.
    struct Body {
        std::size_t token;
        PhDynamicTreeNode* proxy;
        PhVec2 position;
        PhVec2 velocity;
        double half;
    };
    std::mt19937 rng(20240611);
    std::uniform_real_distribution<double> coordinate(0, 60);
    // Speeds can pass the 0.1 margin, but fat boxes also stretch by twice the displacement. At 0.3
    // a step, a new fat box reaches 0.1 + 2 * 0.3 = 0.7 beyond the tight one, so the next two
    // moves stay inside and the third is buffered.
    std::uniform_real_distribution<double> speed(-0.4, 0.4);
    std::uniform_real_distribution<double> size(0.2, 1.0);

    PhDynamicTreeBroadPhase broadPhase;
    std::vector<Body> bodies;
    std::size_t nextToken = 0;
    const auto tightBox = [](const Body& b) {
        return box(b.position.x - b.half, b.position.y - b.half, b.position.x + b.half,
                   b.position.y + b.half);
    };
    const auto spawn = [&] {
        Body b{nextToken++, nullptr, {coordinate(rng), coordinate(rng)}, {speed(rng), speed(rng)}, size(rng)};
        b.proxy = broadPhase.createProxy(tightBox(b), fixture(b.token));
        bodies.push_back(b);
    };
    for (int i = 0; i < 500; ++i) {
        spawn();
    }

    std::set<TokenPair> accumulated;
    std::set<std::size_t> dead;
    for (int step = 0; step < 25; ++step) {
        SCOPED_TRACE(step);
        for (Body& b : bodies) {
            b.position.add(b.velocity);
            broadPhase.moveProxy(b.proxy, tightBox(b), b.velocity);
        }
        // Some proxies move twice before a search; some of those are then destroyed.
        for (int k = 0; k < 10; ++k) {
            Body& b = bodies[rng() % bodies.size()];
            const PhVec2 jump(speed(rng) * 10, speed(rng) * 10);
            b.position.add(jump);
            broadPhase.moveProxy(b.proxy, tightBox(b), jump);
        }
        for (int k = 0; k < 8; ++k) {
            const std::size_t victim = rng() % bodies.size();
            // Proxy and token must be read before erase shifts the later bodies down. spawn() then
            // restores the count and may get the freed node.
            broadPhase.destroyProxy(bodies[victim].proxy);
            dead.insert(bodies[victim].token);
            bodies.erase(bodies.begin() + static_cast<std::ptrdiff_t>(victim));
            spawn();
        }
        ASSERT_EQ(broadPhase.getProxyCount(), 500);

        // Copied before the search, which empties the buffer. The set folds a proxy buffered twice
        // into one.
        const std::set<PhDynamicTreeNode*> buffered(broadPhase.m_moveBuffer.begin(),
                                                    broadPhase.m_moveBuffer.end());
        RecordingManager manager;
        broadPhase.updatePairs(manager);

        std::map<std::size_t, PhDynamicTreeNode*> live;
        for (const Body& b : bodies) {
            live[b.token] = b.proxy;
        }
        std::set<TokenPair> reported;
        for (auto [fa, fb] : manager.pairs) {
            // Destroyed fixtures are ruled out first, since live.at() would throw for their
            // tokens.
            ASSERT_EQ(dead.count(tokenOf(fa)), 0u);
            ASSERT_EQ(dead.count(tokenOf(fb)), 0u);
            ASSERT_TRUE(broadPhase.testOverlap(live.at(tokenOf(fa)), live.at(tokenOf(fb))));
            // Ids order the pair, not tokens: a young body with a high token may sit on a reused
            // node with a low id. Hence ordered() below.
            ASSERT_LT(live.at(tokenOf(fa))->id, live.at(tokenOf(fb))->id);
            reported.insert(ordered(tokenOf(fa), tokenOf(fb)));
        }
        accumulated.insert(reported.begin(), reported.end());

        for (std::size_t i = 0; i < bodies.size(); ++i) {
            for (std::size_t j = i + 1; j < bodies.size(); ++j) {
                const Body& a = bodies[i];
                const Body& b = bodies[j];
                if (!broadPhase.getFatAABB(a.proxy).testOverlap(broadPhase.getFatAABB(b.proxy))) {
                    continue;
                }
                const TokenPair pair = ordered(a.token, b.token);
                // With neither proxy buffered, the pair may rightly be missing from this search. A
                // fat box appears or changes only when its proxy is buffered, so an earlier search
                // must have reported the overlap, and accumulated has to hold it.
                if (buffered.count(a.proxy) != 0 || buffered.count(b.proxy) != 0) {
                    ASSERT_EQ(reported.count(pair), 1u) << a.token << " " << b.token;
                }
                ASSERT_EQ(accumulated.count(pair), 1u) << a.token << " " << b.token;
            }
        }
    }
}

// The search by groups must hand the manager the very pairs of the plain search, in its order, less
// those whose groups cannot meet, while proxies move, die, are born and change their groups. The same
// moved proxies are searched both ways.
TEST(PhDynamicTreeBroadPhase, TheSearchByGroupsKeepsThePlainSearchsOrder) {
    std::mt19937 rng(20261217);
    std::uniform_real_distribution<double> coordinate(0, 40);
    std::uniform_real_distribution<double> jump(-1.5, 1.5);
    // Groups 0 to 4 as bits, bit 63 for every other group, or all bits as a proxy not yet told.
    const std::vector<std::uint64_t> groupChoices = {
        1, 2, 4, 8, 16, std::uint64_t{1} << 63, ~std::uint64_t{0}};
    // Indexed by bit number, each mask tells which groups that group can meet. meets[0] lets group
    // 0 meet groups 1 and 2 and bit 63, but not itself; entries from 5 up keep all bits.
    std::vector<std::uint64_t> meets(64, ~std::uint64_t{0});
    meets[0] = 2 | 4 | (std::uint64_t{1} << 63);
    meets[1] = 1 | (std::uint64_t{1} << 63);
    meets[2] = 1 | 8 | (std::uint64_t{1} << 63);
    meets[3] = 4 | (std::uint64_t{1} << 63);
    meets[4] = std::uint64_t{1} << 63;
    // Both sides must agree. For masks 1 and 8, meets[0] lacks 8, so the pair is left out; for 1
    // and 4, meets[0] has 4 and meets[2] has 1, so it stays. A proxy with all bits set has no
    // single group to look up and meets everyone.
    const auto mayMeet = [&](const PhDynamicTreeNode* a, const PhDynamicTreeNode* b) {
        const auto of = [&](std::uint64_t g) {
            return std::has_single_bit(g) ? meets[std::countr_zero(g)] : ~std::uint64_t{0};
        };
        return (of(a->groups) & b->groups) != 0 && (of(b->groups) & a->groups) != 0;
    };

    PhDynamicTreeBroadPhase broadPhase;
    std::vector<PhDynamicTreeNode*> proxies;
    // Keyed by node: when a freed node is handed out again, its new token replaces the old one.
    std::map<PhDynamicTreeNode*, std::size_t> tokens;
    std::size_t nextToken = 0;
    const auto spawn = [&] {
        const double x = coordinate(rng);
        const double y = coordinate(rng);
        PhDynamicTreeNode* p = broadPhase.createProxy(box(x, y, x + 1, y + 1), fixture(nextToken));
        tokens[p] = nextToken++;
        if (rng() % 4 != 0) {
            broadPhase.setGroups(p, groupChoices[rng() % groupChoices.size()]);
        }
        proxies.push_back(p);
    };
    for (int i = 0; i < 300; ++i) {
        spawn();
    }
    // Empties the buffer of the 300 creations, so the steps below search only what they move or
    // create themselves.
    RecordingManager ignored;
    broadPhase.updatePairs(ignored);

    std::size_t kept = 0;
    std::size_t left = 0;
    for (int step = 0; step < 30; ++step) {
        SCOPED_TRACE(step);
        for (int k = 0; k < 120; ++k) {
            PhDynamicTreeNode* p = proxies[rng() % proxies.size()];
            // A reference into the node, which the move may rewrite, so the new box is computed in
            // full before moveProxy runs. A newly created fat box starts 0.1 below its tight box;
            // adding 0.1 gives back that corner, and d shifts it.
            const PhAABB& fat = broadPhase.getFatAABB(p);
            const PhVec2 d(jump(rng), jump(rng));
            broadPhase.moveProxy(p,
                                 box(fat.lowerBound.x + 0.1 + d.x, fat.lowerBound.y + 0.1 + d.y,
                                     fat.lowerBound.x + 1.1 + d.x, fat.lowerBound.y + 1.1 + d.y),
                                 d);
        }
        for (int k = 0; k < 10; ++k) {
            broadPhase.setGroups(proxies[rng() % proxies.size()], groupChoices[rng() % groupChoices.size()]);
        }
        for (int k = 0; k < 5; ++k) {
            const std::size_t victim = rng() % proxies.size();
            broadPhase.destroyProxy(proxies[victim]);
            proxies.erase(proxies.begin() + static_cast<std::ptrdiff_t>(victim));
            spawn();
        }

        // A copy, because the plain search empties the buffer. Putting the proxies back in the
        // same order, repeats included, gives the second search the same start.
        const std::vector<PhDynamicTreeNode*> moved = broadPhase.m_moveBuffer;
        RecordingManager plain;
        broadPhase.updatePairs(plain);
        for (PhDynamicTreeNode* p : moved) {
            broadPhase.bufferMove(p);
        }
        RecordingManager byGroups;
        broadPhase.updatePairs(byGroups, meets.data());

        std::map<std::size_t, PhDynamicTreeNode*> proxyOf;
        for (auto [p, token] : tokens) {
            proxyOf[token] = p;
        }
        std::vector<std::pair<PhFixture*, PhFixture*>> expected;
        for (auto pair : plain.pairs) {
            if (!mayMeet(proxyOf.at(tokenOf(pair.first)), proxyOf.at(tokenOf(pair.second)))) {
                ++left;
                continue;
            }
            // Leaving out a pair can bring two equal ones together: A, X, A becomes A, A once X is
            // gone. The search by groups reports A once there, so the expected list must too.
            if (expected.empty() || expected.back() != pair) {
                expected.push_back(pair);
            }
        }
        kept += expected.size();
        ASSERT_EQ(byGroups.pairs, expected);
    }
    // Both kinds of pairs were there to be told apart.
    EXPECT_GT(kept, 100u);
    EXPECT_GT(left, 100u);
}
