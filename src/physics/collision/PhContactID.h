#pragma once

#include "physics/collision/Features.h"

#include <cstdint>

namespace physics::collision {

// Names a contact point by the features of the two shapes that made it, packed into one 32-bit key:
// byte 0 referenceEdge, byte 1 incidentEdge, byte 2 incidentVertex, byte 3 flip. Points are matched
// from one step to the next by the key alone.
class PhContactID {
public:
    static constexpr int VERTEX = 0;
    static constexpr int FACE = 1;

    PhContactID() { features._m_id = this; }
    // A value copy of every field; the features stay bound to their own id.
    PhContactID(const PhContactID& other);
    PhContactID& operator=(const PhContactID& other);

    // Takes the other's key (and so its features); indexA, indexB, typeA and typeB stay.
    void set(const PhContactID& other) { set_key(other._key); }
    // A new id with this key and the other fields 0.
    PhContactID copy() const;
    std::uint32_t get_key() const { return _key; }
    // Stores the key and unpacks its four bytes into the features.
    std::uint32_t set_key(std::uint32_t value);

    Features features;
    std::uint32_t _key = 0;
    int indexA = 0;
    int indexB = 0;
    int typeA = 0; // VERTEX or FACE
    int typeB = 0;
};

} // namespace physics::collision
