#pragma once

#include <stdexcept>
#include <string>

namespace runtime {

// A thrown text. Listener dispatch traces it and goes on; every other error propagates.
class TextError : public std::runtime_error {
public:
    explicit TextError(const std::string& text) : std::runtime_error(text) {}
    std::string text() const { return what(); }
};

// A read or write outside a buffer: a data fault, never a text error.
class OutOfBounds : public std::runtime_error {
public:
    explicit OutOfBounds(const std::string& message) : std::runtime_error(message) {}
};

} // namespace runtime
