#pragma once

namespace platform::bytes {

// Byte order of a ByteArray's multi-byte reads and writes. The names avoid glibc's BIG_ENDIAN macros.
enum class Endian { bigEndian, littleEndian };

} // namespace platform::bytes
