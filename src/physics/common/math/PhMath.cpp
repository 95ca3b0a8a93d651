/*
 * Supplies the random numbers, the bit trick for powers of two and the pooled variants of the
 * vector arithmetic. A pooled variant draws a slot from PhVec2's shared pool, calls the plain
 * inline function without its flag, and stores the result in the slot. The order matters because
 * drawing clears the slot before the operands are read. The random functions share one engine.
 */
#include "physics/common/math/PhMath.h"

#include <cmath>
#include <cstdint>
#include <random>

namespace physics::common::math {

namespace {

std::mt19937_64& generator() {
    // Seeded once, on the first draw; later calls continue the same sequence.
    static std::mt19937_64 engine{std::random_device{}()};
    return engine;
}

// Uniform in [0, 1): the top 53 bits of one draw.
double unitRandom() {
    // A 53-bit integer fits a double exactly, so the largest result is 1 - 2^-53 and never rounds
    // up to 1.
    return static_cast<double>(generator()() >> 11) * 0x1.0p-53;
}

// Each pooled form draws its slot first and reads its arguments afterwards, so an argument that is
// the slot being handed out reads as (0, 0).
PhVec2 fill(const PhVec2& value, PhVec2& slot) {
    slot = value;
    return slot;
}

} // namespace

bool PhMath::isValid(double x) {
    return !std::isnan(x) && !std::isinf(x);
}

PhVec2& PhMath::mulXT(const PhTransform& T, const PhVec2& v, bool) {
    // Drawn before T and v are read, so a v that lives in this slot counts as (0, 0).
    PhVec2& t = PhVec2::getFromPool();
    t = mulXTValue(T, v);
    return t;
}

PhVec2& PhMath::subtractVVPooled(const PhVec2& a, const PhVec2& b) {
    PhVec2& t = PhVec2::getFromPool();
    t = subtractVV(a, b);
    return t;
}

double PhMath::distance(const PhVec2& a, const PhVec2& b) {
    return std::sqrt(distanceSquared(a, b));
}

double PhMath::random() {
    return 2 * unitRandom() - 1;
}

double PhMath::randomRange(double lo, double hi) {
    return unitRandom() * (hi - lo) + lo;
}

// The shifts copy the highest set bit into every lower one, and adding 1 carries past them: 5
// becomes 7, then 8. A power of two moves on to the next, 8 to 16; 0 gives 1, and a negative x
// wraps to 0.
int PhMath::nextPowerOfTwo(int x) {
    auto u = static_cast<std::uint32_t>(x);
    u |= u >> 1;
    u |= u >> 2;
    u |= u >> 4;
    u |= u >> 8;
    u |= u >> 16;
    return static_cast<int>(u + 1);
}

// The caller gets a copy, so later draws can't change it; the slot holds the same value.
PhVec2 PhMath::crossVFPooled(const PhVec2& a, double s) {
    PhVec2& t = PhVec2::getFromPool();
    return fill(crossVF(a, s), t);
}

PhVec2 PhMath::crossFVPooled(double s, const PhVec2& a) {
    PhVec2& t = PhVec2::getFromPool();
    return fill(crossFV(s, a), t);
}

PhVec2 PhMath::mulMVPooled(const PhMat22& A, const PhVec2& v) {
    PhVec2& t = PhVec2::getFromPool();
    return fill(mulMV(A, v), t);
}

PhVec2 PhMath::mulTMVPooled(const PhMat22& A, const PhVec2& v) {
    PhVec2& t = PhVec2::getFromPool();
    return fill(mulTMV(A, v), t);
}

PhVec2 PhMath::mulXPooled(const PhTransform& T, const PhVec2& v) {
    PhVec2& t = PhVec2::getFromPool();
    return fill(mulX(T, v), t);
}

} // namespace physics::common::math
