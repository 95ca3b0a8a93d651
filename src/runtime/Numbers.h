#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace runtime {

// The engine's conversions between numbers and texts.
class Numbers {
public:
    // Up to 15 significant digits without trailing zeros, so a whole number has no fraction (4.0 gives "4",
    // 0.5 gives "0.5", 1e20 gives "1e+20"); "NaN", "Infinity", "-Infinity"; negative zero gives "0".
    static std::string toText(double number);
    static std::string toText(int number) { return std::to_string(number); }

    // The longest decimal number at the start of the text, after white space ("12px" gives 12, " -1.5e2"
    // gives -150); NaN when the text does not start with one.
    static double parseFloat(std::string_view text);
    // The decimal (or 0x hexadecimal) integer at the start of the text, after white space, wrapped to 32
    // bits; empty when the text does not start with one.
    static std::optional<int> parseInt(std::string_view text);

    // Truncation toward zero, wrapped to 32 bits as the engine's int does; NaN and infinities give 0.
    static int toInt(double number) noexcept;
};

} // namespace runtime
