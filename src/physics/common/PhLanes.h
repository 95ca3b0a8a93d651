#pragma once

#include "physics/common/math/PhVec2.h"

#include <cmath>

#if defined(VANTREL_SIMD) && defined(__SSE2__)
#define PH_LANES_SSE2 1
#include <emmintrin.h>
#endif

namespace physics::common {

// Two doubles side by side, for the axis-aligned box's tests and unions, which do the same arithmetic on
// both axes at once: an SSE2 register, or two plain doubles when the build has VANTREL_SIMD off. Each
// operation is one IEEE operation per lane in both forms, so a formula written once gives the same bits
// either way. min(a, b) and max(a, b) pick as a < b ? a : b and a > b ? a : b do (b for a NaN), as SSE2 does.
class PhLanes;

// A comparison's result per lane.
class PhLaneMask {
public:
    // Bit 0 for the first lane, bit 1 for the second.
    int bits() const;
    bool none() const { return bits() == 0; }
    PhLaneMask operator|(PhLaneMask o) const;

private:
    friend class PhLanes;
#if PH_LANES_SSE2
    explicit PhLaneMask(__m128d m) : m_m(m) {}
    __m128d m_m;
#else
    PhLaneMask(bool lo, bool hi) : m_lo(lo), m_hi(hi) {}
    bool m_lo;
    bool m_hi;
#endif
};

class PhLanes {
public:
    PhLanes() = default;
    PhLanes(double lo, double hi);
    static PhLanes splat(double v) { return {v, v}; }
    static PhLanes zero() { return splat(0.0); }
    // (v.x, v.y), read and written whole.
    static PhLanes load(const math::PhVec2& v);
    void store(math::PhVec2& v) const;
    double lo() const;
    double hi() const;
    PhLanes operator-(PhLanes o) const;
    static PhLanes min(PhLanes a, PhLanes b);
    static PhLanes max(PhLanes a, PhLanes b);

    // False in a lane where either is a NaN; unordered is true there alone.
    PhLaneMask operator>(PhLanes o) const;
    static PhLaneMask unordered(PhLanes a, PhLanes b);

private:
#if PH_LANES_SSE2
    explicit PhLanes(__m128d v) : m_v(v) {}
    __m128d m_v;
#else
    double m_lo;
    double m_hi;
#endif
};

#if PH_LANES_SSE2

inline int PhLaneMask::bits() const {
    return _mm_movemask_pd(m_m);
}
inline PhLaneMask PhLaneMask::operator|(PhLaneMask o) const {
    return PhLaneMask(_mm_or_pd(m_m, o.m_m));
}

inline PhLanes::PhLanes(double lo, double hi) : m_v(_mm_set_pd(hi, lo)) {}
inline PhLanes PhLanes::load(const math::PhVec2& v) {
    static_assert(sizeof(math::PhVec2) == 2 * sizeof(double));
    return PhLanes(_mm_loadu_pd(&v.x));
}
inline void PhLanes::store(math::PhVec2& v) const {
    _mm_storeu_pd(&v.x, m_v);
}
inline double PhLanes::lo() const {
    return _mm_cvtsd_f64(m_v);
}
inline double PhLanes::hi() const {
    return _mm_cvtsd_f64(_mm_unpackhi_pd(m_v, m_v));
}

inline PhLanes PhLanes::operator-(PhLanes o) const {
    return PhLanes(_mm_sub_pd(m_v, o.m_v));
}
inline PhLanes PhLanes::min(PhLanes a, PhLanes b) {
    return PhLanes(_mm_min_pd(a.m_v, b.m_v));
}
inline PhLanes PhLanes::max(PhLanes a, PhLanes b) {
    return PhLanes(_mm_max_pd(a.m_v, b.m_v));
}

inline PhLaneMask PhLanes::operator>(PhLanes o) const {
    return PhLaneMask(_mm_cmpgt_pd(m_v, o.m_v));
}
inline PhLaneMask PhLanes::unordered(PhLanes a, PhLanes b) {
    return PhLaneMask(_mm_cmpunord_pd(a.m_v, b.m_v));
}

#else

inline int PhLaneMask::bits() const {
    return static_cast<int>(m_lo) | (static_cast<int>(m_hi) << 1);
}
inline PhLaneMask PhLaneMask::operator|(PhLaneMask o) const {
    return {m_lo || o.m_lo, m_hi || o.m_hi};
}

inline PhLanes::PhLanes(double lo, double hi) : m_lo(lo), m_hi(hi) {}
inline PhLanes PhLanes::load(const math::PhVec2& v) {
    return {v.x, v.y};
}
inline void PhLanes::store(math::PhVec2& v) const {
    v.set(m_lo, m_hi);
}
inline double PhLanes::lo() const {
    return m_lo;
}
inline double PhLanes::hi() const {
    return m_hi;
}

inline PhLanes PhLanes::operator-(PhLanes o) const {
    return {m_lo - o.m_lo, m_hi - o.m_hi};
}
inline PhLanes PhLanes::min(PhLanes a, PhLanes b) {
    return {a.m_lo < b.m_lo ? a.m_lo : b.m_lo, a.m_hi < b.m_hi ? a.m_hi : b.m_hi};
}
inline PhLanes PhLanes::max(PhLanes a, PhLanes b) {
    return {a.m_lo > b.m_lo ? a.m_lo : b.m_lo, a.m_hi > b.m_hi ? a.m_hi : b.m_hi};
}

inline PhLaneMask PhLanes::operator>(PhLanes o) const {
    return {m_lo > o.m_lo, m_hi > o.m_hi};
}
inline PhLaneMask PhLanes::unordered(PhLanes a, PhLanes b) {
    return {std::isnan(a.m_lo) || std::isnan(b.m_lo), std::isnan(a.m_hi) || std::isnan(b.m_hi)};
}

#endif

} // namespace physics::common
