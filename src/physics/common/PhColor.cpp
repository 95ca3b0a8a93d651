#include "physics/common/PhColor.h"

#include "physics/common/math/PhMath.h"

#include <cmath>

namespace physics::common {

namespace {

int channel(double value) {
    // A NaN channel would make the truncation undefined; it reads as black.
    if (std::isnan(value)) {
        return 0;
    }
    return static_cast<int>(255 * math::PhMath::clamp(value, 0.0, 1.0));
}

} // namespace

PhColor::PhColor(double rr, double gg, double bb) {
    set(rr, gg, bb);
}

void PhColor::set(double rr, double gg, double bb) {
    _r = channel(rr);
    _g = channel(gg);
    _b = channel(bb);
}

double PhColor::set_r(double rr) {
    _r = channel(rr);
    return _r;
}

double PhColor::set_g(double gg) {
    _g = channel(gg);
    return _g;
}

double PhColor::set_b(double bb) {
    _b = channel(bb);
    return _b;
}

} // namespace physics::common
