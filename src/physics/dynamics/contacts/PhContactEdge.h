#pragma once

namespace physics::dynamics {
class PhBody;
}

namespace physics::dynamics::contacts {

class PhContact;

// One entry of a body's contact list; each contact owns one edge per body.
class PhContactEdge {
public:
    PhBody* other = nullptr; // the other body of the contact
    PhContact* contact = nullptr;
    PhContactEdge* prev = nullptr;
    PhContactEdge* next = nullptr;
};

} // namespace physics::dynamics::contacts
