#pragma once

namespace physics::collision {

class PhContactID;

// The four feature bytes of a contact id, as a writable view: each setter also writes the low 8 bits
// of its value into its byte of the owning id's key. The setters are defined in PhContactID.h, beside
// the key they write.
class Features {
public:
    int get_referenceEdge() const { return _referenceEdge; }
    int set_referenceEdge(int value);
    int get_incidentEdge() const { return _incidentEdge; }
    int set_incidentEdge(int value);
    int get_incidentVertex() const { return _incidentVertex; }
    int set_incidentVertex(int value);
    int get_flip() const { return _flip; }
    int set_flip(int value);

    int _referenceEdge = 0;  // key bits 0-7
    int _incidentEdge = 0;   // key bits 8-15
    int _incidentVertex = 0; // key bits 16-23
    int _flip = 0;           // key bits 24-31
    PhContactID* _m_id = nullptr;

private:
    void writeByte(int shift, int value);
};

} // namespace physics::collision
