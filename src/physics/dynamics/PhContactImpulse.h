#pragma once

#include <vector>

namespace physics::dynamics {

// The normal and friction impulses of each point of one solved contact, handed to the listener's postSolve.
// One shared record: only the first point-count entries of a report mean anything.
class PhContactImpulse {
public:
    std::vector<double> normalImpulses;
    std::vector<double> tangentImpulses;
};

} // namespace physics::dynamics
