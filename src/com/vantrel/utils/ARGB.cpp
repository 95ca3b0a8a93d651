/*
 * Converts colours between four fractional channels and one packed integer, and edits single
 * channels of packed values. Instance methods work on the fractions and round them to bytes when
 * packing; static ones shift and mask the integer directly. The fractional setters clamp first and
 * then go through the byte setters, so they cannot spill into a neighbouring channel.
 */
#include "com/vantrel/utils/ARGB.h"

#include "com/vantrel/utils/detail/ColorChannels.h"

#include <cstdint>

namespace com::vantrel::utils {

using detail::bits;
using detail::byteToUnit;
using detail::unitToByte;
using detail::unitToByteClamped;

void ARGB::set(double alpha, double red, double green, double blue) {
    a = alpha;
    r = red;
    g = green;
    b = blue;
}

void ARGB::lerp(const ARGB& to, ARGB& out, double t) const {
    // Each line reads its channel from both colours before writing it, which is what lets out be
    // one of them. From 0.2 to 0.6 at t = 0.25 the result is 0.3.
    out.a = a + (to.a - a) * t;
    out.r = r + (to.r - r) * t;
    out.g = g + (to.g - g) * t;
    out.b = b + (to.b - b) * t;
}

int ARGB::getA8() const {
    return unitToByte(a);
}
int ARGB::getR8() const {
    return unitToByte(r);
}
int ARGB::getG8() const {
    return unitToByte(g);
}
int ARGB::getB8() const {
    return unitToByte(b);
}

int ARGB::get24() const {
    // A channel above 1 spills over: a green of 1.2 gives 306, or 0x132, whose bit 8 lands in
    // red's lowest bit.
    return (getR8() << 16) | (getG8() << 8) | getB8();
}

int ARGB::get32() const {
    return (getA8() << 24) | (getR8() << 16) | (getG8() << 8) | getB8();
}

void ARGB::set24(int red, int green, int blue) {
    // The mask wraps instead of clamping: 256 becomes 0 and -1 becomes 255. Callers with values
    // out of range must clamp beforehand.
    r = byteToUnit(red & 0xff);
    g = byteToUnit(green & 0xff);
    b = byteToUnit(blue & 0xff);
}

void ARGB::set32(int alpha, int red, int green, int blue) {
    a = byteToUnit(alpha & 0xff);
    set24(red, green, blue);
}

ARGB& ARGB::copy(ARGB& out) const {
    out.a = a;
    out.r = r;
    out.g = g;
    out.b = b;
    return out;
}

int ARGB::setARGBi(int alpha, int red, int green, int blue) {
    return (alpha << 24) | ((red & 0xff) << 16) | ((green & 0xff) << 8) | (blue & 0xff);
}

int ARGB::setARGBf(double alpha, double red, double green, double blue) {
    return (unitToByteClamped(alpha) << 24) | (unitToByteClamped(red) << 16) |
           (unitToByteClamped(green) << 8) | unitToByteClamped(blue);
}

ARGB ARGB::toARGB(int color) {
    return ARGB(getAf(color), getRf(color), getGf(color), getBf(color));
}

int ARGB::getRGB(int color) {
    return color & 0xffffff;
}

int ARGB::setRGB(int color, int red, int green, int blue) {
    return (color & bits(0xff000000)) | (red << 16) | (green << 8) | blue;
}

int ARGB::getA(int color) {
    // The unsigned shift fills with zeros, so an alpha of 0x80 comes out as 128 and not as -128.
    return static_cast<int>(static_cast<std::uint32_t>(color) >> 24);
}
int ARGB::getR(int color) {
    // The mask also removes the sign bits that the shift brings down when alpha is 0x80 or more.
    return (color >> 16) & 0xff;
}
int ARGB::getG(int color) {
    return (color >> 8) & 0xff;
}
int ARGB::getB(int color) {
    return color & 0xff;
}
double ARGB::getAf(int color) {
    return byteToUnit(getA(color));
}
double ARGB::getRf(int color) {
    return byteToUnit(getR(color));
}
double ARGB::getGf(int color) {
    return byteToUnit(getG(color));
}
double ARGB::getBf(int color) {
    return byteToUnit(getB(color));
}

int ARGB::setA(int color, int value) {
    return (color & 0xffffff) | (value << 24);
}
int ARGB::setR(int color, int value) {
    return (color & bits(0xff00ffff)) | ((value & 0xff) << 16);
}
int ARGB::setG(int color, int value) {
    // The value must already lie in 0..255: 0x1ff would set bit 16, which belongs to red.
    return (color & bits(0xffff00ff)) | (value << 8);
}
int ARGB::setB(int color, int value) {
    return (color & bits(0xffffff00)) | value;
}
int ARGB::setAf(int color, double value) {
    return setA(color, unitToByteClamped(value));
}
int ARGB::setRf(int color, double value) {
    return setR(color, unitToByteClamped(value));
}
int ARGB::setGf(int color, double value) {
    // The clamp supplies the range that setG needs, as it does for setB below.
    return setG(color, unitToByteClamped(value));
}
int ARGB::setBf(int color, double value) {
    return setB(color, unitToByteClamped(value));
}

} // namespace com::vantrel::utils
