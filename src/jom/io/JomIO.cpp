/*
 * Raises the error for a pointer that checkPointer refused. The comparison there is unsigned and
 * catches negative addresses too, so the sign is tested here to choose the wording.
 */
#include "jom/io/JomIO.h"

#include "runtime/Error.h"

#include <cstdint>
#include <string>

namespace jom::io {

void JomIO::refusePointer(int address, std::string_view what) const {
    auto length = static_cast<std::uint32_t>(getLength());
    const char* where =
        address < 0 ? " lies before the start of the data (" : " starts past the end of the data (";
    throw runtime::TextError("jom: " + std::string(what) + " at offset " + std::to_string(address) + where +
                             std::to_string(length) + " bytes)");
}

} // namespace jom::io
