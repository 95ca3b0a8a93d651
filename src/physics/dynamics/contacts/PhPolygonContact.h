#pragma once

#include "physics/dynamics/contacts/PhContact.h"

#include <memory>

namespace physics::dynamics::contacts {

// The contact of two polygons.
class PhPolygonContact : public PhContact {
public:
    PhPolygonContact() : PhContact(true) {}
    static std::unique_ptr<PhContact> create();
    // Nothing: the factory keeps the contact for reuse.
    static void destroy(PhContact* contact);

    void evaluate() override;
};

} // namespace physics::dynamics::contacts
