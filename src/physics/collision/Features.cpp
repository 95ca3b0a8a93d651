/*
 * Each setter keeps the full value in its field and passes it to writeByte, which replaces one
 * byte of the owning id's key. _m_id must therefore be set before any setter runs.
 */
#include "physics/collision/Features.h"

#include "physics/collision/PhContactID.h"

namespace physics::collision {

void Features::writeByte(int shift, int value) {
    // With shift 8 and value 0x103, the mask is 0xFF00 and the byte 0x0300.
    const std::uint32_t mask = 0xFFu << shift;
    const std::uint32_t byte = (static_cast<std::uint32_t>(value) & 0xFFu) << shift;
    _m_id->_key = (_m_id->_key & ~mask) | byte;
}

int Features::set_referenceEdge(int value) {
    _referenceEdge = value;
    writeByte(0, value);
    return value;
}

int Features::set_incidentEdge(int value) {
    _incidentEdge = value;
    writeByte(8, value);
    return value;
}

int Features::set_incidentVertex(int value) {
    _incidentVertex = value;
    writeByte(16, value);
    return value;
}

int Features::set_flip(int value) {
    _flip = value;
    writeByte(24, value);
    return value;
}

} // namespace physics::collision
