#pragma once

#include "build-content/JsonSource.h"

#include <cstdint>
#include <string>
#include <vector>

namespace content {

constexpr int sampleRate = 44100;

// Rendered sound: interleaved samples in [-1, 1].
struct Audio {
    int channels = 1;
    std::vector<float> samples;
    double seconds() const {
        return channels ? static_cast<double>(samples.size()) / channels / sampleRate : 0;
    }
};

// An effect recipe: layers of oscillators (sine, square, triangle, saw, seeded noise) with pitch sweeps,
// ADSR envelopes, one-pole low- and high-pass filters, vibrato and a gain, then an echo, normalised to a
// peak of -1 dBFS. Faults throw a SourceError at the value's position.
Audio renderEffect(const JsonSource& source, std::uint32_t seed);

// A song: tempo, instruments (recipes of one layer), patterns of note text and the order of the patterns;
// rendered in stereo and normalised like an effect.
Audio renderMusic(const JsonSource& source, std::uint32_t seed);

// A marked stand-in: a short beep of the length, its pitch from the ID; music is stereo, a soft tone
// every two seconds.
Audio standInEffect(int id, double seconds);
Audio standInMusic(int id, double seconds);

} // namespace content
