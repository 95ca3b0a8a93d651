#pragma once

#include <stdexcept>

namespace platform::bytes {

// A read past the end of a ByteArray: a data fault that propagates, never a text error.
class EOFError : public std::runtime_error {
public:
    EOFError() : std::runtime_error("End of file was encountered") {}
};

} // namespace platform::bytes
