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
    std::uint32_t set_key(std::uint32_t value) {
        _key = value;
        features._referenceEdge = static_cast<int>(_key & 0xFFu);
        features._incidentEdge = static_cast<int>((_key >> 8) & 0xFFu);
        features._incidentVertex = static_cast<int>((_key >> 16) & 0xFFu);
        features._flip = static_cast<int>((_key >> 24) & 0xFFu);
        return value;
    }

    Features features;
    std::uint32_t _key = 0;
    int indexA = 0;
    int indexB = 0;
    int typeA = 0; // VERTEX or FACE
    int typeB = 0;
};

// --- The feature setters, inline: the colliders set them for every clip point ---

inline void Features::writeByte(int shift, int value) {
    const std::uint32_t mask = 0xFFu << shift;
    const std::uint32_t byte = (static_cast<std::uint32_t>(value) & 0xFFu) << shift;
    _m_id->_key = (_m_id->_key & ~mask) | byte;
}

inline int Features::set_referenceEdge(int value) {
    _referenceEdge = value;
    writeByte(0, value);
    return value;
}

inline int Features::set_incidentEdge(int value) {
    _incidentEdge = value;
    writeByte(8, value);
    return value;
}

inline int Features::set_incidentVertex(int value) {
    _incidentVertex = value;
    writeByte(16, value);
    return value;
}

inline int Features::set_flip(int value) {
    _flip = value;
    writeByte(24, value);
    return value;
}

} // namespace physics::collision
