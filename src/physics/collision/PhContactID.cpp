#include "physics/collision/PhContactID.h"

namespace physics::collision {

PhContactID::PhContactID(const PhContactID& other)
    : features(other.features), _key(other._key), indexA(other.indexA), indexB(other.indexB),
      typeA(other.typeA), typeB(other.typeB) {
    features._m_id = this;
}

PhContactID& PhContactID::operator=(const PhContactID& other) {
    features._referenceEdge = other.features._referenceEdge;
    features._incidentEdge = other.features._incidentEdge;
    features._incidentVertex = other.features._incidentVertex;
    features._flip = other.features._flip;
    _key = other._key;
    indexA = other.indexA;
    indexB = other.indexB;
    typeA = other.typeA;
    typeB = other.typeB;
    return *this;
}

PhContactID PhContactID::copy() const {
    PhContactID id;
    id.set_key(_key);
    return id;
}

std::uint32_t PhContactID::set_key(std::uint32_t value) {
    _key = value;
    features._referenceEdge = static_cast<int>(_key & 0xFFu);
    features._incidentEdge = static_cast<int>((_key >> 8) & 0xFFu);
    features._incidentVertex = static_cast<int>((_key >> 16) & 0xFFu);
    features._flip = static_cast<int>((_key >> 24) & 0xFFu);
    return value;
}

} // namespace physics::collision
