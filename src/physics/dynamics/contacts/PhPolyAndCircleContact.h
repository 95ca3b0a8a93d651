#pragma once

#include "physics/dynamics/contacts/PhContact.h"

#include <memory>

namespace physics::dynamics::contacts {

// The contact of a polygon (fixture A) and a circle (fixture B).
class PhPolyAndCircleContact : public PhContact {
public:
    PhPolyAndCircleContact() : PhContact(true) {}
    static std::unique_ptr<PhContact> create();
    // Nothing: the factory keeps the contact for reuse.
    static void destroy(PhContact* contact);

    // Throws "Assertion Failed" unless fixture A holds the polygon and fixture B the circle.
    void reset(PhFixture* fixtureA, PhFixture* fixtureB) override;
    void evaluate() override;
};

} // namespace physics::dynamics::contacts
