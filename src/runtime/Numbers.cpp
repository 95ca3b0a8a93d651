/*
 * Converts between numbers and text without throwing on malformed input: the parsers read the
 * longest valid prefix and report a missing number as NaN or an empty optional. Integer results
 * wrap modulo 2^32, in parseInt through unsigned arithmetic and in toInt through a floating-point
 * remainder.
 */
#include "runtime/Numbers.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace runtime {
namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t skipSpace(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i]))
        ++i;
    return i;
}

int hexDigit(char c) {
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// For a number too large or too small for a double: whether it is too small (it underflows to 0).
bool isTiny(std::string_view number) {
    // With an exponent, its sign alone decides: "1e-400" is tiny, "1e400" is not.
    auto exponentAt = number.find_first_of("eE");
    if (exponentAt != std::string_view::npos)
        return exponentAt + 1 < number.size() && number[exponentAt + 1] == '-';
    // Without one, a nonzero digit before the point means too large; "0." followed by 400 zeros
    // and a 1 is tiny.
    for (char c : number.substr(0, exponentAt)) {
        if (c == '.')
            break;
        if (c != '0')
            return false;
    }
    return true;
}

} // namespace

std::string Numbers::toText(double number) {
    if (std::isnan(number))
        return "NaN";
    if (std::isinf(number))
        return number > 0 ? "Infinity" : "-Infinity";
    // Negative zero compares equal to 0.0, so it loses its sign here.
    if (number == 0.0)
        return "0";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.15g", number);
    return buffer;
}

double Numbers::parseFloat(std::string_view text) {
    std::size_t i = skipSpace(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // The sign is left out of the range given to from_chars, which rejects a leading plus, and is
    // applied at the end.
    const std::size_t numberStart = i;
    std::size_t digits = 0;
    while (i < text.size() && isDigit(text[i]))
        ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i]))
            ++i, ++digits;
    }
    // Digits on either side of the point suffice, so ".5" and "5." parse, while "." and "-" give
    // NaN.
    if (digits == 0)
        return std::numeric_limits<double>::quiet_NaN();
    // An exponent counts only when digits follow it: "2e" is 2.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j]))
                ++j;
            i = j;
        }
    }
    double value = 0.0;
    auto result = std::from_chars(text.data() + numberStart, text.data() + i, value);
    // On a range error from_chars leaves value untouched, so the result has to be chosen here: 0
    // or infinity.
    if (result.ec == std::errc::result_out_of_range)
        value =
            isTiny(text.substr(numberStart, i - numberStart)) ? 0.0 : std::numeric_limits<double>::infinity();
    return negative ? -value : value;
}

std::optional<int> Numbers::parseInt(std::string_view text) {
    std::size_t i = skipSpace(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Wrapping unsigned arithmetic: a long digit run wraps as the engine's int does, never overflows.
    std::uint32_t value = 0;
    std::size_t digits = 0;
    // The prefix counts only with a hex digit after it; "0xg" takes the decimal branch and gives
    // 0.
    if (i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
        hexDigit(text[i + 2]) >= 0) {
        for (i += 2; i < text.size() && hexDigit(text[i]) >= 0; ++i, ++digits)
            value = value * 16u + static_cast<std::uint32_t>(hexDigit(text[i]));
    } else {
        for (; i < text.size() && isDigit(text[i]); ++i, ++digits)
            value = value * 10u + static_cast<std::uint32_t>(text[i] - '0');
    }
    if (digits == 0)
        return std::nullopt;
    // Negation modulo 2^32 also covers the lowest int: "-2147483648" keeps its bit pattern.
    if (negative)
        value = 0u - value;
    return static_cast<int>(value);
}

int Numbers::toInt(double number) noexcept {
    if (!std::isfinite(number))
        return 0;
    double whole = std::trunc(number);
    if (whole >= -2147483648.0 && whole <= 2147483647.0)
        return static_cast<int>(whole);
    // Casting an out-of-range double straight to int is undefined, so it is first brought into 0
    // to 2^32 - 1: 3000000000 becomes -1294967296, and -3000000000 becomes 1294967296.
    double wrapped = std::fmod(whole, 4294967296.0);
    if (wrapped < 0)
        wrapped += 4294967296.0;
    return static_cast<int>(static_cast<std::uint32_t>(wrapped));
}

} // namespace runtime
