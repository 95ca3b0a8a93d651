#pragma once

#include <memory>

namespace physics::dynamics::contacts {

class PhContact;

using PhContactCreateFcn = std::unique_ptr<PhContact> (*)();
using PhContactDestroyFcn = void (*)(PhContact*);

// One cell of the contact factory's table: the contact class of a pair of shape kinds and the pool of
// its given-back contacts. Both orders of a pair share one register.
class PhContactRegister {
public:
    PhContactCreateFcn createFcn = nullptr; // none for a pair without a contact class
    PhContactDestroyFcn destroyFcn = nullptr;
    int primary = 0;           // the shape kind that goes first (fixture A)
    PhContact* pool = nullptr; // most recently given back, linked through the contacts' m_next
    int poolCount = 0;
    int made = 0; // every contact of the kind, given out or waiting
};

} // namespace physics::dynamics::contacts
