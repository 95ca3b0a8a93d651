/*
 * Measures audio and raises its loudness under a fixed peak. Samples are interleaved: a frame
 * holds one sample per channel, found at frame times channels plus channel. `measure` only reads
 * the audio and fills a SoundLevels, while `reachLevel` changes it in place through rounds of
 * gain, limiting and rescaling, judged by the same loudness functions that `measure` reports.
 * Amplitudes stay linear during the work and become decibels through `toDb`.
 */
#include "build-content/SoundMeasure.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace content {

namespace {

// Minus 1 dBFS as a linear amplitude, about 0.891.
const double ceiling = std::pow(10.0, -1.0 / 20.0);

std::size_t framesOf(double seconds) {
    return static_cast<std::size_t>(std::llround(seconds * sampleRate));
}

double framePeak(const Audio& audio, std::size_t frame) {
    double peak = 0;
    for (int c = 0; c < audio.channels; ++c)
        peak = std::max(peak, static_cast<double>(std::abs(audio.samples[frame * audio.channels + c])));
    return peak;
}

// The RMS of the loudest window of the given length (the whole sound when it is shorter).
double loudestWindow(const Audio& audio, double seconds) {
    std::size_t frames = audio.samples.size() / audio.channels;
    std::size_t window = std::min(frames, framesOf(seconds));
    if (window == 0)
        return 0;
    auto energy = [&](std::size_t frame) {
        double sum = 0;
        for (int c = 0; c < audio.channels; ++c) {
            double s = audio.samples[frame * audio.channels + c];
            sum += s * s;
        }
        return sum;
    };
    // The sum slides along the sound: each frame's energy goes in and the frame that leaves the
    // window comes out, so the cost does not grow with the window. A sum counts only from frame
    // window - 1 on, when the window is full.
    double sum = 0, best = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        sum += energy(i);
        if (i >= window)
            sum -= energy(i - window);
        if (i + 1 >= window)
            best = std::max(best, sum);
    }
    return std::sqrt(std::max(0.0, best) / (window * audio.channels));
}

double wholeRms(const Audio& audio) {
    double sum = 0;
    for (float s : audio.samples)
        sum += static_cast<double>(s) * s;
    return audio.samples.empty() ? 0 : std::sqrt(sum / audio.samples.size());
}

void scale(Audio& audio, double gain) {
    for (float& s : audio.samples)
        s = static_cast<float>(s * gain);
}

// Raises a quiet sound as well as lowering a loud one. Silence is left alone, since no gain could
// bring it to the ceiling.
void toCeiling(Audio& audio) {
    double peak = 0;
    for (float s : audio.samples)
        peak = std::max(peak, static_cast<double>(std::abs(s)));
    if (peak > 0)
        scale(audio, ceiling / peak);
}

// Holds every sample under the ceiling with a gain that falls ahead of each peak (2 ms) and recovers over
// 80 ms, so that the peaks are lowered without clicks.
void limit(Audio& audio) {
    std::size_t frames = audio.samples.size() / audio.channels;
    std::size_t look = framesOf(0.002);
    std::vector<double> target(frames), gain(frames);
    for (std::size_t n = 0; n < frames; ++n) {
        double peak = framePeak(audio, n);
        target[n] = peak > ceiling ? ceiling / peak : 1;
    }
    // The least target over each frame's look-ahead.
    std::deque<std::size_t> window;
    // Runs backwards so that frames n to n + look are already known. Targets in the deque rise
    // from front to back, so the front is the least; a later frame whose target is not below the
    // new one can never be the least again and is dropped.
    for (std::size_t n = frames; n-- > 0;) {
        while (!window.empty() && target[window.back()] >= target[n])
            window.pop_back();
        window.push_back(n);
        while (window.front() > n + look)
            window.pop_front();
        gain[n] = target[window.front()];
    }
    // The gain drops at once but closes only about 63 percent of its distance to 1 in each 80 ms.
    double recover = 1 - std::exp(-1.0 / (0.08 * sampleRate)), held = 1;
    for (std::size_t n = 0; n < frames; ++n) {
        held = std::min(gain[n], held + (1 - held) * recover);
        gain[n] = held;
    }
    // A moving average over the look-ahead: at a peak every averaged gain already covers it.
    double sum = 0;
    std::vector<double> smooth(frames);
    for (std::size_t n = 0; n < frames; ++n) {
        sum += gain[n];
        if (n > look)
            sum -= gain[n - look - 1];
        // The first frames have fewer gains behind them, so they divide by the number summed so
        // far: frame 0 by 1, frame 1 by 2.
        smooth[n] = sum / static_cast<double>(std::min(n + 1, look + 1));
    }
    for (std::size_t n = 0; n < frames; ++n)
        for (int c = 0; c < audio.channels; ++c)
            audio.samples[n * audio.channels + c] =
                static_cast<float>(audio.samples[n * audio.channels + c] * smooth[n]);
}

} // namespace

double toDb(double amplitude) {
    // The floor of -200 keeps the logarithm away from zero. An amplitude of 1 gives 0 dB and 0.1
    // gives -20 dB.
    return amplitude > 1e-10 ? 20 * std::log10(amplitude) : -200;
}

SoundLevels measure(const Audio& audio) {
    SoundLevels levels;
    int channels = audio.channels;
    std::size_t frames = channels ? audio.samples.size() / channels : 0;
    levels.seconds = audio.seconds();
    if (frames == 0)
        return levels;
    double peak = 0;
    for (float s : audio.samples) {
        peak = std::max(peak, static_cast<double>(std::abs(s)));
        levels.clips = levels.clips || std::abs(s) >= 1.0f;
    }
    levels.peak = toDb(peak);
    levels.loudest = toDb(loudestWindow(audio, 0.05));
    levels.rms = toDb(wholeRms(audio));
    // In a sound shorter than the edge, head and tail both cover all of it.
    std::size_t edge = std::min(frames, framesOf(0.005));
    double head = 0, tail = 0;
    for (std::size_t i = 0; i < edge; ++i) {
        head = std::max(head, framePeak(audio, i));
        tail = std::max(tail, framePeak(audio, frames - 1 - i));
    }
    levels.head = toDb(head) - levels.peak;
    levels.tail = toDb(tail) - levels.peak;
    // Stays 0 when the sound is wholly silent, so nearly its full length then counts as silent
    // tail.
    std::size_t last = 0;
    for (std::size_t i = 0; i < frames; ++i)
        if (framePeak(audio, i) > peak * 0.01)
            last = i;
    levels.silentTail = static_cast<double>(frames - 1 - last) / sampleRate;
    for (int c = 0; c < channels; ++c) {
        double sum = 0;
        for (std::size_t i = 0; i < frames; ++i) {
            sum += audio.samples[i * channels + c];
            if (i > 0)
                levels.largestStep = std::max(
                    levels.largestStep, static_cast<double>(std::abs(audio.samples[i * channels + c] -
                                                                     audio.samples[(i - 1) * channels + c])));
        }
        levels.dc = std::max(levels.dc, std::abs(sum / frames));
        levels.joinStep = std::max(
            levels.joinStep,
            static_cast<double>(std::abs(audio.samples[c] - audio.samples[(frames - 1) * channels + c])));
    }
    return levels;
}

// The peak goes to the ceiling first, so the loudness is compared at that peak. Limiting takes
// back part of each gain, hence the rounds: a sound at -15 dB with a target of -12 is scaled by
// about 1.41, limited and measured again. It stops within 0.05 dB of the target or after 12
// rounds, so a very high target may not be reached.
void reachLevel(Audio& audio, double level, bool wholeSound) {
    auto loudness = [&] { return toDb(wholeSound ? wholeRms(audio) : loudestWindow(audio, 0.05)); };
    toCeiling(audio);
    for (int round = 0; round < 12; ++round) {
        double missing = level - loudness();
        if (missing < 0.05)
            break;
        scale(audio, std::pow(10.0, missing / 20));
        limit(audio);
        toCeiling(audio);
    }
}

} // namespace content
