/*
 * Copies contact ids by value while each id's features stay tied to that id's own key.
 */
#include "physics/collision/PhContactID.h"

namespace physics::collision {

PhContactID::PhContactID(const PhContactID& other)
    : features(other.features), _key(other._key), indexA(other.indexA), indexB(other.indexB),
      typeA(other.typeA), typeB(other.typeB) {
    // The feature setters write through this pointer, so set_flip here must change byte 3 of this
    // _key and not the source's.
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

} // namespace physics::collision
