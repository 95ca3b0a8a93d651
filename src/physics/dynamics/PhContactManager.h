#pragma once

#include "physics/collision/PairCallback.h"
#include "physics/dynamics/contacts/PhContactFactory.h"

#include <memory>

namespace physics::collision {
class IBroadPhase;
}
namespace physics::dynamics::contacts {
class PhContact;
}

namespace physics::dynamics {

class PhContactFilter;
class PhContactListener;
class PhFixture;
class PhWorld;

// The world's pair and contact manager: it owns the broad phase, creates a contact for each new pair of
// overlapping fixture boxes that may collide, updates the contacts every step and destroys the ones whose
// boxes part, that the filter refuses or whose fixtures go.
class PhContactManager : public collision::PairCallback {
public:
    PhContactManager();
    ~PhContactManager() override;
    PhContactManager(const PhContactManager&) = delete;
    PhContactManager& operator=(const PhContactManager&) = delete;

    // The broad phase's report of a new overlapping pair.
    void addPair(PhFixture* proxyUserDataA, PhFixture* proxyUserDataB) override;
    void findNewContacts();
    // Ends (reporting a touching contact's end) and removes one contact.
    void destroy(contacts::PhContact* c);
    // The per-step update of every contact with an awake body.
    void collide();

    PhWorld* m_world = nullptr;
    std::unique_ptr<collision::IBroadPhase> m_broadPhase;
    PhContactFilter* m_contactFilter;
    PhContactListener* m_contactListener;
    contacts::PhContactFactory m_contactFactory;
};

} // namespace physics::dynamics
