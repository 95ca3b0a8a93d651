#pragma once

#include <cstdint>

namespace com::vantrel::utils {

// A colour as three channels, nominally 0..1 and not clamped, packed as 0xRRGGBB. The statics read and
// replace single channels of packed colours.
struct RGB {
    double r = 0;
    double g = 0;
    double b = 0;

    RGB() = default;
    explicit RGB(double r, double g = 0, double b = 0) : r(r), g(g), b(b) {}

    void set(double r, double g, double b);
    // out = this + (to - this) t per channel, not clamped; out may be this or to.
    void lerp(const RGB& to, RGB& out, double t) const;

    // Channel * 255 to the nearest integer, not limited to 0..255.
    int getR8() const;
    int getG8() const;
    int getB8() const;
    // The three bytes combined without masking, so an out-of-range channel carries into its neighbour.
    int get24() const;
    // Each channel from the low 8 bits of its value.
    void set24(int r, int g, int b);
    RGB& copy(RGB& out) const;

    static constexpr int BLACK = 0x000000;
    static constexpr int WHITE = 0xffffff;
    static constexpr int RED = 0xff0000;
    static constexpr int GREEN = 0x00ff00;
    static constexpr int BLUE = 0x0000ff;
    static constexpr int CYAN = 0x00ffff;
    static constexpr int MAGENTA = 0xff00ff;
    static constexpr int YELLOW = 0xffff00;

    static int setRGBi(int r, int g, int b);
    // Fractions limited to 0..1 before packing.
    static int setRGBf(double r, double g, double b);
    static int getR(int color);
    static int getG(int color);
    static int getB(int color);
    static double getRf(int color);
    static double getGf(int color);
    static double getBf(int color);
    static int setR(int color, int value);
    static int setG(int color, int value);
    static int setB(int color, int value);
    static int setRf(int color, double value);
    static int setGf(int color, double value);
    static int setBf(int color, double value);
};

} // namespace com::vantrel::utils
