/*
 * Implements the vector operations that need matrices, text or the pool of temporaries. The pool
 * is a ring over a fixed array: getFromPool hands out slots in order and wraps at the end, and
 * freePool only rewinds the position. Its state is global, so all pooled calls in the program
 * advance the same position.
 */
#include "physics/common/math/PhVec2.h"

#include "physics/common/math/PhMat22.h"
#include "physics/common/math/PhMath.h"

#include <array>
#include <charconv>
#include <cmath>

namespace physics::common::math {

namespace {

// The slots live for the whole process; a fixed array keeps every handed-out reference valid.
std::array<PhVec2, PhVec2::poolCapacity> s_pool;
// s_poolSize is the high-water mark of slots used and never shrinks; s_pooli is the next index to
// hand out.
int s_poolSize = 0;
int s_pooli = 0;

std::string numberText(double value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    // to_chars writes the shortest text that reads back as the same double, at most 24 characters,
    // and no terminator.
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

} // namespace

void PhVec2::mulM(const PhMat22& A) {
    // Both results are computed before x is overwritten, since ty still needs the old x.
    const double tx = A.col1.x * x + A.col2.x * y;
    const double ty = A.col1.y * x + A.col2.y * y;
    x = tx;
    y = ty;
}

void PhVec2::mulTM(const PhMat22& A) {
    const double tx = PhMath::dot(*this, A.col1);
    const double ty = PhMath::dot(*this, A.col2);
    x = tx;
    y = ty;
}

PhVec2& PhVec2::getNegativePooled() const {
    // The draw comes before x and y are read, so a vector that is itself the next slot is cleared
    // first and its value lost.
    PhVec2& t = getFromPool();
    const double nx = -x;
    const double ny = -y;
    t.x = nx;
    t.y = ny;
    return t;
}

PhVec2 PhVec2::copy(bool pooled) const {
    if (!pooled) {
        return *this;
    }
    PhVec2& t = getFromPool();
    const PhVec2 v = *this;
    t = v;
    return t;
}

// Cross product of the edges this-b and b-c: (0, 0), (1, 0), (1, 1) gives 1.
double PhVec2::winding(const PhVec2& b, const PhVec2& c) const {
    const PhVec2 e1 = b - *this;
    const PhVec2 e2 = c - b;
    return e1.x * e2.y - e1.y * e2.x;
}

bool PhVec2::isValid() const {
    return PhMath::isValid(x) && PhMath::isValid(y);
}

std::string PhVec2::toString() const {
    return "(" + numberText(x) + ", " + numberText(y) + ")";
}

PhVec2& PhVec2::getFromPool() {
    int i = s_pooli;
    // The wrap waits for the next draw, so after slot 500 pooli() reports 501 until then.
    if (i >= poolCapacity) {
        s_pooli = 0;
        i = 0;
    }
    PhVec2& v = s_pool[i];
    if (i < s_poolSize) {
        v.y = 0;
        v.x = 0;
    } else {
        v = PhVec2();
        // Draws go in order, so i equals s_poolSize here and the mark grows by one.
        s_poolSize = i + 1;
    }
    s_pooli = i + 1;
    return v;
}

void PhVec2::freePool() {
    s_pooli = 0;
}

int PhVec2::pooli() {
    return s_pooli;
}

int PhVec2::poolSize() {
    return s_poolSize;
}

PhVec2& PhVec2::poolSlot(int index) {
    // at() throws std::out_of_range for an index outside the array; a slot not drawn yet reads as
    // (0, 0).
    return s_pool.at(index);
}

} // namespace physics::common::math
