/*
 * Converts colours between three double channels and one integer with red in bits 16 to 23, green
 * in 8 to 15 and blue in 0 to 7. The instance methods pack the stored channels unclamped, while
 * the statics keep no state and return new integers. Their fractional setters clamp first, then go
 * through the byte setters.
 */
#include "com/vantrel/utils/RGB.h"

#include "com/vantrel/utils/detail/ColorChannels.h"

namespace com::vantrel::utils {

using detail::bits;
using detail::byteToUnit;
using detail::unitToByte;
using detail::unitToByteClamped;

void RGB::set(double red, double green, double blue) {
    r = red;
    g = green;
    b = blue;
}

void RGB::lerp(const RGB& to, RGB& out, double t) const {
    out.r = r + (to.r - r) * t;
    out.g = g + (to.g - g) * t;
    out.b = b + (to.b - b) * t;
}

int RGB::getR8() const {
    return unitToByte(r);
}
int RGB::getG8() const {
    return unitToByte(g);
}
int RGB::getB8() const {
    return unitToByte(b);
}

int RGB::get24() const {
    // A green of 256 shifts to 0x010000 and so sets red's lowest bit; a negative channel also sets
    // the bits above its own.
    return (getR8() << 16) | (getG8() << 8) | getB8();
}

void RGB::set24(int red, int green, int blue) {
    // Masking wraps instead of limiting: 256 becomes 0, not 255.
    r = byteToUnit(red & 0xff);
    g = byteToUnit(green & 0xff);
    b = byteToUnit(blue & 0xff);
}

RGB& RGB::copy(RGB& out) const {
    out.r = r;
    out.g = g;
    out.b = b;
    return out;
}

int RGB::setRGBi(int red, int green, int blue) {
    return ((red & 0xff) << 16) | ((green & 0xff) << 8) | (blue & 0xff);
}

int RGB::setRGBf(double red, double green, double blue) {
    return (unitToByteClamped(red) << 16) | (unitToByteClamped(green) << 8) | unitToByteClamped(blue);
}

int RGB::getR(int color) {
    // The mask drops bits above red, including copies of the sign bit.
    return (color >> 16) & 0xff;
}
int RGB::getG(int color) {
    return (color >> 8) & 0xff;
}
int RGB::getB(int color) {
    return color & 0xff;
}
double RGB::getRf(int color) {
    return byteToUnit(getR(color));
}
double RGB::getGf(int color) {
    return byteToUnit(getG(color));
}
double RGB::getBf(int color) {
    return byteToUnit(getB(color));
}

int RGB::setR(int color, int value) {
    // Only red's byte is cleared, so bits 24 to 31 survive.
    return (color & bits(0xff00ffff)) | ((value & 0xff) << 16);
}
int RGB::setG(int color, int value) {
    return (color & bits(0xffff00ff)) | ((value & 0xff) << 8);
}
int RGB::setB(int color, int value) {
    return (color & bits(0xffffff00)) | (value & 0xff);
}
int RGB::setRf(int color, double value) {
    return setR(color, unitToByteClamped(value));
}
int RGB::setGf(int color, double value) {
    return setG(color, unitToByteClamped(value));
}
int RGB::setBf(int color, double value) {
    return setB(color, unitToByteClamped(value));
}

} // namespace com::vantrel::utils
