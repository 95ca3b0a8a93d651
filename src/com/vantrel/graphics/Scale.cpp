/*
 * Holds the shared scale objects and converts between scales and their names.
 */
#include "com/vantrel/graphics/Scale.h"

namespace com::vantrel::graphics {

namespace {
// Made once, in this order, and never replaced.
const Scale scale1(1.0);
const Scale scale1_5(1.5);
const Scale scale2(2.0);
const Scale scale3(3.0);
const Scale scale4(4.0);
} // namespace

// These pointers are set to fixed addresses at compile time, so they are never null.
const Scale* const Scale::_1X = &scale1;
const Scale* const Scale::_1_5X = &scale1_5;
const Scale* const Scale::_2X = &scale2;
const Scale* const Scale::_3X = &scale3;
const Scale* const Scale::_4X = &scale4;

std::string Scale::toString() const {
    // Comparing doubles exactly works here because all five factors have an exact binary form.
    if (value == 1.0) {
        return "1x";
    }
    if (value == 1.5) {
        return "1.5x";
    }
    if (value == 2.0) {
        return "2x";
    }
    if (value == 3.0) {
        return "3x";
    }
    if (value == 4.0) {
        return "4x";
    }
    return "";
}

const Scale* Scale::fromString(std::string_view name) {
    if (name == "1.5x") {
        return _1_5X;
    }
    if (name == "2x") {
        return _2X;
    }
    if (name == "3x") {
        return _3X;
    }
    if (name == "4x") {
        return _4X;
    }
    // "1x" has no test of its own and ends here with the unknown names.
    return _1X;
}

} // namespace com::vantrel::graphics
