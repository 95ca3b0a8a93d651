#pragma once

namespace com::vantrel::utils {

// A colour as four channels, nominally 0..1 and not clamped, packed as 0xAARRGGBB. Packed colours are
// bit patterns: with alpha 0x80 or more they are negative as signed integers.
struct ARGB {
    double a = 0;
    double r = 0;
    double g = 0;
    double b = 0;

    ARGB() = default;
    explicit ARGB(double a, double r = 0, double g = 0, double b = 0) : a(a), r(r), g(g), b(b) {}

    void set(double a, double r, double g, double b);
    // out = this + (to - this) t per channel, not clamped; out may be this or to.
    void lerp(const ARGB& to, ARGB& out, double t) const;

    // Channel * 255 to the nearest integer, not limited to 0..255.
    int getA8() const;
    int getR8() const;
    int getG8() const;
    int getB8() const;
    // Bytes combined without masking.
    int get24() const;
    int get32() const;
    // Channels from the low 8 bits of each value; set24 keeps alpha.
    void set24(int r, int g, int b);
    void set32(int a, int r, int g, int b);
    ARGB& copy(ARGB& out) const;

    static constexpr int BLACK = static_cast<int>(0xff000000u);
    static constexpr int WHITE = static_cast<int>(0xffffffffu);
    static constexpr int RED = static_cast<int>(0xffff0000u);
    static constexpr int GREEN = static_cast<int>(0xff00ff00u);
    static constexpr int BLUE = static_cast<int>(0xff0000ffu);
    static constexpr int CYAN = static_cast<int>(0xff00ffffu);
    static constexpr int MAGENTA = static_cast<int>(0xffff00ffu);
    static constexpr int YELLOW = static_cast<int>(0xffffff00u);

    // Only the low 8 bits of a reach the top byte.
    static int setARGBi(int a, int r, int g, int b);
    // Fractions limited to 0..1 before packing.
    static int setARGBf(double a, double r, double g, double b);
    static ARGB toARGB(int color);
    static int getRGB(int color);
    // Replaces red, green and blue without masking them: a value above 0xff overflows into alpha.
    static int setRGB(int color, int r, int g, int b);
    static int getA(int color);
    static int getR(int color);
    static int getG(int color);
    static int getB(int color);
    static double getAf(int color);
    static double getRf(int color);
    static double getGf(int color);
    static double getBf(int color);
    static int setA(int color, int value);
    static int setR(int color, int value);
    // setG and setB do not mask the value either.
    static int setG(int color, int value);
    static int setB(int color, int value);
    static int setAf(int color, double value);
    static int setRf(int color, double value);
    static int setGf(int color, double value);
    static int setBf(int color, double value);
};

} // namespace com::vantrel::utils
