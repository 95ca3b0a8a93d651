#pragma once

#include "build-content/Synth.h"

#include <cstdint>
#include <vector>

namespace content {

// Ogg Vorbis at a fixed quality with the given stream serial number; the same audio and serial always
// give the same bytes.
std::vector<std::uint8_t> encodeOgg(const Audio& audio, int serial);

} // namespace content
