#pragma once

#include "build-content/Synth.h"

#include <cstdint>
#include <vector>

namespace content {

// Ogg Vorbis at a fixed quality with the given stream serial number; the same audio and serial always
// give the same bytes, and the decoded peak is the audio's within 0.1 dB.
std::vector<std::uint8_t> encodeOgg(const Audio& audio, int serial);

// Decodes an Ogg Vorbis stream as the player will hear it; a stream that does not decode throws.
Audio decodeOgg(const std::vector<std::uint8_t>& bytes);

} // namespace content
