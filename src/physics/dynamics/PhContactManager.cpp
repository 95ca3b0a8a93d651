#include "physics/dynamics/PhContactManager.h"

#include "physics/collision/IBroadPhase.h"
#include "physics/collision/PhDynamicTreeBroadPhase.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhContactFilter.h"
#include "physics/dynamics/PhContactListener.h"
#include "physics/dynamics/PhFixture.h"
#include "physics/dynamics/PhWorld.h"
#include "physics/dynamics/contacts/PhContact.h"

namespace physics::dynamics {

using contacts::PhContact;
using contacts::PhContactEdge;

namespace {

// How many proxies per moved one the search by groups may refresh and still pay.
constexpr std::size_t groupSearchRatio = 32;

void unlinkEdge(PhContactEdge& edge, PhBody* body) {
    if (edge.prev) {
        edge.prev->next = edge.next;
    }
    if (edge.next) {
        edge.next->prev = edge.prev;
    }
    if (&edge == body->m_contactList) {
        body->m_contactList = edge.next;
    }
    std::vector<PhBody::ContactRef>& refs = body->m_contactRefs;
    for (auto it = refs.end(); it != refs.begin();) {
        --it;
        if (it->contact == edge.contact) {
            refs.erase(it);
            break;
        }
    }
}

void linkEdge(PhContactEdge& edge, PhContact* c, PhBody* body, PhBody* other) {
    edge.contact = c;
    edge.other = other;
    edge.prev = nullptr;
    edge.next = body->m_contactList;
    if (body->m_contactList) {
        body->m_contactList->prev = &edge;
    }
    body->m_contactList = &edge;
    body->m_contactRefs.push_back({c, other});
}

} // namespace

PhContactManager::PhContactManager()
    : m_broadPhase(std::make_unique<collision::PhDynamicTreeBroadPhase>()),
      m_contactFilter(&PhContactFilter::ph_defaultFilter),
      m_contactListener(&PhContactListener::ph_defaultListener) {}

PhContactManager::~PhContactManager() = default;

void PhContactManager::addPair(PhFixture* fixtureA, PhFixture* fixtureB) {
    PhBody* bodyA = fixtureA->getBody();
    PhBody* bodyB = fixtureB->getBody();
    if (bodyA == bodyB) {
        return;
    }
    // Nearly every pair is refused by the filter or the bodies: both answers are pure, so they come
    // before the walk over the existing contacts. Only a filter that would throw keeps its place last.
    const int filtered = PhContactFilter::verdict(*fixtureA, *fixtureB);
    if (filtered == 0 || !bodyB->shouldCollide(bodyA)) {
        return;
    }
    for (const PhBody::ContactRef& ref : bodyB->m_contactRefs) {
        if (ref.other == bodyA) {
            const PhFixture* fA = ref.contact->getFixtureA();
            const PhFixture* fB = ref.contact->getFixtureB();
            if ((fA == fixtureA && fB == fixtureB) || (fA == fixtureB && fB == fixtureA)) {
                return;
            }
        }
    }
    if (filtered < 0 && !m_contactFilter->shouldCollide(fixtureA, fixtureB)) {
        return;
    }
    PhContact* c = m_contactFactory.create(fixtureA, fixtureB);
    if (!c) {
        return;
    }
    // The factory may have exchanged the fixtures.
    fixtureA = c->getFixtureA();
    fixtureB = c->getFixtureB();
    bodyA = fixtureA->getBody();
    bodyB = fixtureB->getBody();

    c->m_prev = nullptr;
    c->m_next = m_world->m_contactList;
    if (m_world->m_contactList) {
        m_world->m_contactList->m_prev = c;
    }
    m_world->m_contactList = c;
    linkEdge(c->m_nodeA, c, bodyA, bodyB);
    linkEdge(c->m_nodeB, c, bodyB, bodyA);
    ++m_world->m_contactCount;
}

void PhContactManager::findNewContacts() {
    // Giving every proxy its fixture's group costs a walk over all fixtures, and pays when enough
    // proxies moved: most of their candidates are then passed by in the tree. The groups are read
    // afresh for each such search, since fixtures and bodies may change them at any time.
    collision::IBroadPhase& broadPhase = *m_broadPhase;
    const std::uint64_t* meets = PhContactFilter::groupMasks();
    if (meets == nullptr ||
        broadPhase.getMoveCount() * groupSearchRatio < static_cast<std::size_t>(broadPhase.getProxyCount())) {
        broadPhase.updatePairs(*this);
        return;
    }
    for (PhBody* b = m_world->getBodyList(); b; b = b->getNext()) {
        for (PhFixture* f = b->getFixtureList(); f; f = f->getNext()) {
            if (f->m_proxy) {
                broadPhase.setGroups(f->m_proxy,
                                     PhContactFilter::groupBit(PhContactFilter::effectiveGroup(*f)));
            }
        }
    }
    broadPhase.updatePairs(*this, meets);
}

void PhContactManager::destroy(PhContact* c) {
    if (c->isTouching()) {
        m_contactListener->endContact(c);
    }
    if (c->m_prev) {
        c->m_prev->m_next = c->m_next;
    }
    if (c->m_next) {
        c->m_next->m_prev = c->m_prev;
    }
    if (c == m_world->m_contactList) {
        m_world->m_contactList = c->m_next;
    }
    unlinkEdge(c->m_nodeA, c->getFixtureA()->getBody());
    unlinkEdge(c->m_nodeB, c->getFixtureB()->getBody());
    m_contactFactory.destroy(c);
    --m_world->m_contactCount;
}

void PhContactManager::collide() {
    // The tree's fat boxes hold their fixtures' own boxes, so two fixtures whose boxes overlap have
    // overlapping proxies: the tree's nodes, which lie far from the contacts in memory, are read only
    // for the other pairs. Another broad phase is asked about every pair.
    const bool proxiesHoldBoxes =
        dynamic_cast<const collision::PhDynamicTreeBroadPhase*>(m_broadPhase.get()) != nullptr;
    PhContact* c = m_world->m_contactList;
    while (c) {
        PhFixture* fixtureA = c->getFixtureA();
        PhFixture* fixtureB = c->getFixtureB();
        PhBody* bodyA = fixtureA->getBody();
        PhBody* bodyB = fixtureB->getBody();
        if (!bodyA->isAwake() && !bodyB->isAwake()) {
            c = c->getNext();
            continue;
        }
        if (c->m_flags & PhContact::e_filterFlag) {
            if (!bodyB->shouldCollide(bodyA) || !m_contactFilter->shouldCollide(fixtureA, fixtureB)) {
                PhContact* next = c->getNext();
                destroy(c);
                c = next;
                continue;
            }
            c->m_flags &= ~PhContact::e_filterFlag;
        }
        const bool boxesOverlap = proxiesHoldBoxes && fixtureA->m_aabb.testOverlap(fixtureB->m_aabb);
        if (!boxesOverlap && !m_broadPhase->testOverlap(fixtureA->m_proxy, fixtureB->m_proxy)) {
            PhContact* next = c->getNext();
            destroy(c);
            c = next;
            continue;
        }
        c->update(*m_contactListener);
        c = c->getNext();
    }
}

} // namespace physics::dynamics
