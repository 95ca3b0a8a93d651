#pragma once

#include "physics/dynamics/contacts/PhContactRegister.h"

#include <array>
#include <memory>
#include <vector>

namespace physics::dynamics {
class PhFixture;
}

namespace physics::dynamics::contacts {

// Knows the contact class of each pair of shape kinds and keeps given-back contacts for reuse. It owns
// every contact it ever made; contacts are never freed before the factory.
class PhContactFactory {
public:
    static constexpr int shapeKindCount = 3;

    PhContactFactory();
    PhContactFactory(const PhContactFactory&) = delete;
    PhContactFactory& operator=(const PhContactFactory&) = delete;

    void initializeRegisters();
    void addType(PhContactCreateFcn createFcn, PhContactDestroyFcn destroyFcn, int type1, int type2);
    // A contact for the pair, reset with the fixtures in the register's order; none when the pair of
    // kinds has no contact class.
    PhContact* create(PhFixture* fixtureA, PhFixture* fixtureB);
    // Gives the contact back to its register's pool.
    void destroy(PhContact* contact);

    // Indexed by the kind of fixture A, then of fixture B; [i][j] and [j][i] are one register.
    std::array<std::array<PhContactRegister*, shapeKindCount>, shapeKindCount> m_registers{};

private:
    std::vector<std::unique_ptr<PhContactRegister>> m_registerStore;
    std::vector<std::unique_ptr<PhContact>> m_contacts;
};

} // namespace physics::dynamics::contacts
