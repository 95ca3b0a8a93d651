#pragma once

#include <string>
#include <string_view>

namespace com::vantrel::graphics {

// An asset scale: the factor of one folder of images. The five shared values are compared by identity,
// so fromString hands out those very objects and never a new one.
class Scale {
public:
    explicit Scale(double factor) : value(factor) {}

    static const Scale* const _1X;
    static const Scale* const _1_5X;
    static const Scale* const _2X;
    static const Scale* const _3X;
    static const Scale* const _4X;

    // "1x", "1.5x", "2x", "3x", "4x" for the exact factors; "" for any other.
    std::string toString() const;
    // Exact, case-sensitive names; anything else gives _1X.
    static const Scale* fromString(std::string_view name);

    double value;
};

} // namespace com::vantrel::graphics
