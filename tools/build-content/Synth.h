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
    // A song's bar lines, in seconds from its start, as the sequencer lays them.
    std::vector<double> barLines;
    double seconds() const {
        return channels ? static_cast<double>(samples.size()) / channels / sampleRate : 0;
    }
};

// An effect recipe: layers of oscillators (sine, square, triangle, saw, seeded noise) with pitch sweeps,
// ADSR envelopes, one-pole low- and high-pass filters, vibrato and a gain, then an echo, normalised to a
// peak of -1 dBFS; an optional `level` raises the loudest 50 ms to that many dBFS under the same peak. The
// first and last 5 ms are silent and the sound fades in and out over the next 10, so that it starts and
// ends without a click. Faults throw a SourceError at the value's position.
Audio renderEffect(const JsonSource& source, std::uint32_t seed);

// A song: tempo, instruments (a layer, or {"layers": [...]} played together, each layer's `tune` a
// frequency ratio to the note), patterns of note text and the order of the patterns; rendered in stereo
// and normalised like an effect, its `level` the RMS of the whole song. Its bar lines fall every
// `beatsPerBar` beats (4) from the start.
Audio renderMusic(const JsonSource& source, std::uint32_t seed);

// A marked stand-in: a short beep of the length, its pitch from the ID; music is stereo, a soft tone
// every two seconds.
Audio standInEffect(int id, double seconds);
Audio standInMusic(int id, double seconds);

} // namespace content
