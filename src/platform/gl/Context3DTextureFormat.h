#pragma once

namespace platform::gl {

// Requested texture formats. Every one is stored as RGBA8: ES 2.0 has no BGRA storage.
enum class Context3DTextureFormat {
    BGRA,
    BGRA_PACKED,
    BGR_PACKED,
    COMPRESSED,
    COMPRESSED_ALPHA,
    RGBA_HALF_FLOAT
};

} // namespace platform::gl
