#pragma once

#include "build-content/Synth.h"

namespace content {

// The levels the sound checks and the loudness targets use, in dBFS unless said otherwise.
struct SoundLevels {
    double seconds = 0;
    double peak = -200;     // the largest sample
    double loudest = -200;  // the RMS of the loudest 50 ms
    double rms = -200;      // the RMS of the whole sound
    double dc = 0;          // the mean sample, largest over the channels
    double head = -200;     // the largest sample of the first 5 ms, in dB relative to the peak
    double tail = -200;     // likewise for the last 5 ms
    double silentTail = 0;  // seconds after the last sample above -40 dB relative to the peak
    double largestStep = 0; // the largest change between two neighbouring samples of a channel
    double joinStep = 0;    // the change from the last sample to the first, as when the sound follows itself
    bool clips = false;     // a sample at or beyond full scale
};

SoundLevels measure(const Audio& audio);

double toDb(double amplitude);

// Raises the loudness (the loudest 50 ms, or the whole sound's RMS) to `level` dBFS with the peak held at
// -1 dBFS: a look-ahead limiter lowers the peaks, and the sound is brought back up. A sound already as loud
// is left as it is.
void reachLevel(Audio& audio, double level, bool wholeSound);

} // namespace content
