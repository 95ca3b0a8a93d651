#pragma once

#include "runtime/Dynamic.h"

#include <cstddef>

namespace jom::core {
class JomObject;
} // namespace jom::core

namespace jom::io {
class JomDynamicList;
class JomIntList;
} // namespace jom::io

namespace jomfuzz {

// A walk over everything a file's views reach, bounded by a budget of steps so that lists nested in lists
// of overlapping blocks cannot make it run for ever; dynamic values are followed a few levels deep.
class Walk {
public:
    explicit Walk(long long budget) : m_budget(budget) {}

    // False once the budget is spent.
    bool take() { return m_budget-- > 0; }

    void use(bool value) { m_sink += value; }
    void use(int value) { m_sink += value; }
    void use(std::size_t value) { m_sink += static_cast<double>(value); }
    void use(double value) { m_sink += value; }
    void value(const runtime::Dynamic& value);
    void ints(jom::io::JomIntList& list);
    void values(jom::io::JomDynamicList& list);

    double sink() const { return m_sink; }

private:
    long long m_budget;
    int m_depth = 0;
    double m_sink = 0;
};

// Calls every getter of the record view's class, its parents' included, and walks what they hand back.
void visitRecord(jom::core::JomObject& object, Walk& walk);

} // namespace jomfuzz
