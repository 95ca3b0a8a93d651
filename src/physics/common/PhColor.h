#pragma once

namespace physics::common {

// A colour of the physics debug drawing: channels given from 0 to 1, stored from 0 to 255.
class PhColor {
public:
    PhColor(double rr, double gg, double bb);

    void set(double rr, double gg, double bb);
    // Each setter clamps to [0, 1], scales by 255, truncates, and returns the stored channel.
    double set_r(double rr);
    double set_g(double gg);
    double set_b(double bb);
    // 0xRRGGBB
    int get_color() const { return (_r << 16) | (_g << 8) | _b; }

    int _r = 0;
    int _g = 0;
    int _b = 0;
};

} // namespace physics::common
