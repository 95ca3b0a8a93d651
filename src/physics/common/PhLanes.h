#pragma once

#include "physics/common/math/PhVec2.h"

#if defined(VANTREL_SIMD) && defined(__SSE2__)
#define PH_LANES_SSE2 1
#include <emmintrin.h>
#endif

namespace physics::common {

// Two doubles side by side, for the axis-aligned box's overlap test, which does the same arithmetic on both
// axes at once: an SSE2 register, or two plain doubles when the build has VANTREL_SIMD off. Each operation
// is one IEEE operation per lane in both forms, so a formula written once gives the same bits either way.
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
    // (v.x, v.y), read whole.
    static PhLanes load(const math::PhVec2& v);
    PhLanes operator-(PhLanes o) const;
    // False in a lane where either is a NaN.
    PhLaneMask operator>(PhLanes o) const;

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
inline PhLanes PhLanes::operator-(PhLanes o) const {
    return PhLanes(_mm_sub_pd(m_v, o.m_v));
}
inline PhLaneMask PhLanes::operator>(PhLanes o) const {
    return PhLaneMask(_mm_cmpgt_pd(m_v, o.m_v));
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
inline PhLanes PhLanes::operator-(PhLanes o) const {
    return {m_lo - o.m_lo, m_hi - o.m_hi};
}
inline PhLaneMask PhLanes::operator>(PhLanes o) const {
    return {m_lo > o.m_lo, m_hi > o.m_hi};
}

#endif

} // namespace physics::common
