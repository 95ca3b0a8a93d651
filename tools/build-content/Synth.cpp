/*
 * Renders JSON recipes into audio, either single effects or whole songs. Reader turns the JSON
 * into checked Layer values, and `renderVoice` adds one sounding of a Layer to a shared buffer
 * through oscillator, filters, envelope and pan. `renderEffect` sounds each layer once, while
 * `renderMusic` sets patterns out in time and sounds an instrument's layers for each note. Both
 * then apply the echo and end in `finish`, which settles offset, edges and level. One Noise object
 * runs through a whole render, so the order of the voices is part of the result.
 */
#include "build-content/Synth.h"

#include "build-content/SoundMeasure.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace content {

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double nyquist = sampleRate / 2.0;
// -1 dBFS
const double peakTarget = std::pow(10.0, -1.0 / 20.0);
// -60 dBFS: anything quieter counts as silence.
constexpr double silence = 0.001;

// Seeded noise: the same seed always gives the same samples, whatever thread renders them.
class Noise {
public:
    // Zero is replaced because a state of zero would stay zero under the shifts and exclusive ors,
    // giving a constant instead of noise.
    explicit Noise(std::uint32_t seed) : m_state(seed ? seed : 0x9e3779b9u) {}
    // A 32-bit xorshift step. The state runs from 1 to 4294967295, so the division and subtraction
    // give values from just above -1 up to 1.
    double next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state / 2147483647.5 - 1.0;
    }

private:
    std::uint32_t m_state;
};

struct Envelope {
    double attack = 0.005, decay = 0, sustain = 1, release = 0.02;
    // The level at time t of a note held for `held` seconds.
    double at(double t, double held) const {
        // Zero times need no special case: with attack or decay at 0 its branch is never entered,
        // so nothing is divided by 0. With attack 0.005, decay 0.1 and sustain 0.5, the level at
        // 0.055 s is 1 - 0.5 * 0.05 / 0.1 = 0.75.
        double level;
        if (t < attack)
            level = t / attack;
        else if (t < attack + decay)
            level = 1 - (1 - sustain) * (t - attack) / decay;
        else
            level = sustain;
        // The release scales whatever level the attack or decay has at time t, so a note let go
        // early keeps moving along that curve while it fades. A release of 0 cuts to silence and
        // skips the division.
        if (t > held) {
            double since = t - held;
            level = since >= release ? 0 : level * (1 - since / release);
        }
        return std::max(0.0, level);
    }
};

// One sound source of a recipe. A `lowpass` or `highpass` of 0 turns that filter off, and `tune`
// multiplies the played frequency. The -1 in `frequencyEnd` is only a placeholder: Reader replaces
// it with `frequency` when the recipe names no end, and code that builds a Layer by hand must set
// it if it reads it.
struct Layer {
    std::string wave = "sine";
    double frequency = 440, frequencyEnd = -1, start = 0, gain = 1, pan = 0, tune = 1;
    double lowpass = 0, highpass = 0, vibratoRate = 0, vibratoDepth = 0;
    Envelope envelope;
};

// Reads the recipe's numbers, each checked where it stands.
class Reader {
public:
    explicit Reader(const JsonSource& source) : m_source(source) {}

    // A missing key gives the fallback, but a key of the wrong type is a fault, so a mistyped
    // value cannot pass as the default. The pointer is the path of the object, and the key is
    // appended to it for the message.
    double number(const Json& object, const std::string& pointer, const char* key, double fallback) const {
        if (!object.contains(key))
            return fallback;
        const Json& value = object[key];
        if (!value.is_number())
            throw m_source.fault(pointer + "/" + key, std::string("'") + key + "' needs a number");
        return value.get<double>();
    }
    // Rejects fields outside the given list, so a misspelt name is reported instead of silently
    // leaving a default in place. It also makes sure the value is an object before its fields are
    // read.
    void checkKeys(const Json& object, const std::string& pointer,
                   std::initializer_list<const char*> known) const {
        if (!object.is_object())
            throw m_source.fault(pointer, "an object was expected here");
        for (auto& item : object.items()) {
            const std::string& key = item.key();
            if (std::none_of(known.begin(), known.end(), [&](const char* k) { return key == k; }))
                throw m_source.fault(pointer + "/" + key, "unknown field '" + key + "'");
        }
    }

    // Builds a Layer from one JSON object or throws at the first bad field. `length` is the length
    // of the whole sound in seconds; songs pass 0, which turns off the check of the envelope
    // against it.
    Layer layer(const Json& json, const std::string& pointer, double length) const {
        checkKeys(json, pointer,
                  {"wave", "frequency", "frequencyEnd", "start", "gain", "pan", "tune", "lowpass", "highpass",
                   "vibrato", "envelope"});
        Layer layer;
        if (json.contains("wave")) {
            if (!json["wave"].is_string())
                throw m_source.fault(pointer + "/wave", "'wave' needs a text");
            layer.wave = json["wave"].get<std::string>();
            static const char* waves[] = {"sine", "square", "triangle", "saw", "noise"};
            if (std::find(std::begin(waves), std::end(waves), layer.wave) == std::end(waves))
                throw m_source.fault(pointer + "/wave", "unknown wave '" + layer.wave +
                                                            "' (sine, square, triangle, saw or noise)");
        }
        layer.frequency = number(json, pointer, "frequency", layer.frequency);
        layer.frequencyEnd = number(json, pointer, "frequencyEnd", layer.frequency);
        for (const char* key : {"frequency", "frequencyEnd"}) {
            // The tenth character tells the two keys apart: \"frequency\" ends there with its
            // terminating zero, while \"frequencyEnd\" has an 'E'.
            double f = key[9] ? layer.frequencyEnd : layer.frequency;
            if (f <= 0 || f > nyquist)
                throw m_source.fault(pointer + "/" + key,
                                     "the frequency " + std::to_string(f) +
                                         " Hz lies outside 0 to half the sample rate (22050 Hz)");
        }
        layer.start = number(json, pointer, "start", 0);
        layer.tune = number(json, pointer, "tune", 1);
        if (layer.tune <= 0)
            throw m_source.fault(pointer + "/tune", "'tune' is a frequency ratio above 0");
        layer.gain = number(json, pointer, "gain", 1);
        // Pan is clamped where other values out of range are faults.
        layer.pan = std::clamp(number(json, pointer, "pan", 0), -1.0, 1.0);
        layer.lowpass = number(json, pointer, "lowpass", 0);
        layer.highpass = number(json, pointer, "highpass", 0);
        for (const char* key : {"lowpass", "highpass"}) {
            double f = number(json, pointer, key, 0);
            if (f < 0 || f > nyquist)
                throw m_source.fault(pointer + "/" + key,
                                     "the cut-off lies outside 0 to half the sample rate");
        }
        if (json.contains("vibrato")) {
            const Json& v = json["vibrato"];
            checkKeys(v, pointer + "/vibrato", {"rate", "depth"});
            layer.vibratoRate = number(v, pointer + "/vibrato", "rate", 0);
            layer.vibratoDepth = number(v, pointer + "/vibrato", "depth", 0);
        }
        if (json.contains("envelope")) {
            const Json& e = json["envelope"];
            checkKeys(e, pointer + "/envelope", {"attack", "decay", "sustain", "release"});
            layer.envelope.attack = number(e, pointer + "/envelope", "attack", 0.005);
            layer.envelope.decay = number(e, pointer + "/envelope", "decay", 0);
            layer.envelope.sustain = number(e, pointer + "/envelope", "sustain", 1);
            layer.envelope.release = number(e, pointer + "/envelope", "release", 0.02);
            const Envelope& env = layer.envelope;
            if (env.attack < 0 || env.decay < 0 || env.release < 0 || env.sustain < 0 || env.sustain > 1)
                throw m_source.fault(pointer + "/envelope",
                                     "envelope times must be 0 or more, sustain 0 to 1");
            // The small tolerance lets an envelope that exactly fills the sound pass despite
            // rounding. The check runs only when the recipe gives an envelope of its own.
            if (length > 0 && layer.start + env.attack + env.decay + env.release > length + 1e-9)
                throw m_source.fault(pointer + "/envelope", "the envelope is longer than the sound");
        }
        return layer;
    }

private:
    // Held by reference, so the source must outlive the Reader.
    const JsonSource& m_source;
};

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// Every name not listed falls through to noise; Reader has already turned away unknown names in
// recipes.
Wave waveOf(const std::string& name) {
    return name == "sine"       ? Wave::Sine
           : name == "square"   ? Wave::Square
           : name == "triangle" ? Wave::Triangle
           : name == "saw"      ? Wave::Saw
                                : Wave::Noise;
}

// The phase counts cycles and only its fraction matters, so it may grow without being wrapped by
// the caller. The triangle starts at 1 and reaches -1 half a cycle later. Only the noise wave
// draws from `noise`, so adding a tonal layer leaves the noise of the others unchanged.
double oscillator(Wave wave, double phase, Noise& noise) {
    double p = phase - std::floor(phase);
    switch (wave) {
    case Wave::Sine:
        return std::sin(2 * pi * p);
    case Wave::Square:
        return p < 0.5 ? 1 : -1;
    case Wave::Triangle:
        return 4 * std::abs(p - 0.5) - 1;
    case Wave::Saw:
        return 2 * p - 1;
    case Wave::Noise:
        break;
    }
    return noise.next();
}

// Renders one voice of a layer, `held` seconds long before its release, added into the channels.
void renderVoice(const Layer& layer, double frequency, double frequencyEnd, double startSeconds, double held,
                 Noise& noise, Audio& out) {
    // The release comes on top of the held time, so a voice held for 0.38 s with a release of 0.02
    // s takes 0.4 s.
    double duration = held + layer.envelope.release;
    auto first = static_cast<std::size_t>(std::llround(startSeconds * sampleRate));
    auto count = static_cast<std::size_t>(std::llround(duration * sampleRate));
    std::size_t frames = out.samples.size() / out.channels;
    double phase = 0, low = 0, highIn = 0, highOut = 0;
    // The factor of a one-pole low-pass: a cut-off of 1000 Hz at 44100 samples a second gives
    // about 0.13. The value 1 makes the filter pass each sample unchanged.
    double lowAlpha = layer.lowpass > 0 ? 1 - std::exp(-2 * pi * layer.lowpass / sampleRate) : 1;
    double highRc = layer.highpass > 0 ? 1 / (2 * pi * layer.highpass) : 0;
    double highAlpha = highRc > 0 ? highRc / (highRc + 1.0 / sampleRate) : 1;
    // Equal-power panning: the squares of the two gains add up to 1. The middle gives about 0.707
    // on each side, and -1 gives left 1 and right 0.
    double left = std::cos((layer.pan + 1) * pi / 4), right = std::sin((layer.pan + 1) * pi / 4);
    Wave wave = waveOf(layer.wave);
    // The sweep is exponential over the voice: one ratio per sample.
    double sweep = count > 0 ? std::pow(frequencyEnd / frequency, 1.0 / static_cast<double>(count)) : 1;
    // Multiplied by `sweep` after every sample. A voice going from 880 to 440 Hz therefore passes
    // about 622 Hz halfway, and `tune` shifts the whole sweep by its ratio.
    double base = layer.tune * frequency;
    // A voice without sustain is silent once it has decayed.
    const Envelope& envelope = layer.envelope;
    double audible = envelope.sustain > 0 ? duration : std::min(duration, envelope.attack + envelope.decay);
    // The test against `frames` cuts off a voice that would run past the end of the buffer.
    for (std::size_t i = 0; i < count && first + i < frames; ++i, base *= sweep) {
        double t = static_cast<double>(i) / sampleRate;
        if (t > audible)
            break;
        double f = base;
        // The depth is a fraction of the frequency: 0.01 at 440 Hz swings between 435.6 and 444.4
        // Hz.
        if (layer.vibratoDepth > 0)
            f *= 1 + layer.vibratoDepth * std::sin(2 * pi * layer.vibratoRate * t);
        // Adding up the phase step by step keeps the wave continuous while sweep and vibrato
        // change the frequency. Computing it as frequency times time would make it jump.
        phase += f / sampleRate;
        double sample = oscillator(wave, phase, noise);
        low += lowAlpha * (sample - low);
        sample = low;
        if (highRc > 0) {
            // Needs the previous input, so `highIn` must be updated after this line and before
            // `sample` is overwritten.
            highOut = highAlpha * (highOut + sample - highIn);
            highIn = sample;
            sample = highOut;
        }
        sample *= layer.gain * layer.envelope.at(t, held);
        // Mono ignores the pan. Any other channel count is written as two interleaved channels.
        if (out.channels == 1) {
            out.samples[first + i] += static_cast<float>(sample);
        } else {
            out.samples[(first + i) * 2] += static_cast<float>(sample * left);
            out.samples[(first + i) * 2 + 1] += static_cast<float>(sample * right);
        }
    }
}

void echo(Audio& audio, double delay, double feedback) {
    // The delay is rounded to whole frames before it is multiplied by the channels, which keeps
    // each echo in its own channel.
    auto offset = static_cast<std::size_t>(std::llround(delay * sampleRate)) * audio.channels;
    if (offset == 0)
        return;
    // Works forwards in place, so each echo feeds the next: a feedback of 0.3 leaves 1, 0.3, 0.09
    // at successive delays. The buffer does not grow, so echoes past its end are lost.
    for (std::size_t i = offset; i < audio.samples.size(); ++i)
        audio.samples[i] += static_cast<float>(audio.samples[i - offset] * feedback);
}

// Scales to a peak of -1 dBFS; false when the peak is silence or not a number.
bool normalise(Audio& audio) {
    double peak = 0;
    for (float s : audio.samples) {
        // Tested for each sample because std::max would pass over a NaN and the peak would look
        // normal.
        if (!std::isfinite(s))
            return false;
        peak = std::max(peak, static_cast<double>(std::abs(s)));
    }
    // Returns before any scaling, so near silence is not blown up to full level. An empty sound
    // ends here too, with a peak of 0.
    if (peak < silence)
        return false;
    auto gain = static_cast<float>(peakTarget / peak);
    for (float& s : audio.samples)
        s *= gain;
    return true;
}

void applyEcho(const Reader& reader, const Json& root, Audio& audio) {
    if (!root.contains("echo"))
        return;
    reader.checkKeys(root["echo"], "/echo", {"delay", "feedback"});
    echo(audio, reader.number(root["echo"], "/echo", "delay", 0.1),
         reader.number(root["echo"], "/echo", "feedback", 0.3));
}

// Silences the first and last 5 ms and fades over the 10 ms inside them: a shorter fade leaves the
// encoder's spread of the first sound above -40 dB in the silence.
void shapeEdges(Audio& audio) {
    std::size_t frames = audio.samples.size() / audio.channels;
    auto quiet = static_cast<std::size_t>(0.005 * sampleRate),
         fade = static_cast<std::size_t>(0.01 * sampleRate);
    // Stopping at half the frames keeps a frame and its mirror image from meeting, so no sample is
    // scaled twice in a short sound.
    for (std::size_t i = 0; i < std::min(frames / 2, quiet + fade); ++i) {
        // A raised cosine that climbs from 0 towards 1 and stands at 0.5 halfway through the fade.
        // Its slope is flat at both ends, so the fade adds no corner.
        double gain = i < quiet ? 0 : 0.5 - 0.5 * std::cos(pi * static_cast<double>(i - quiet) / fade);
        for (int c = 0; c < audio.channels; ++c) {
            audio.samples[i * audio.channels + c] *= static_cast<float>(gain);
            audio.samples[(frames - 1 - i) * audio.channels + c] *= static_cast<float>(gain);
        }
    }
}

// Takes out any offset the filters and noise leave (a one-pole high-pass near 7 Hz).
void blockDc(Audio& audio) {
    // Each channel keeps its own filter state and steps through the interleaved samples by the
    // channel count.
    for (int c = 0; c < audio.channels; ++c) {
        double previousIn = 0, previousOut = 0;
        for (std::size_t i = c; i < audio.samples.size(); i += audio.channels) {
            double in = audio.samples[i];
            // Passes on changes of the input while the memory of the output shrinks by a
            // thousandth per sample, so a constant offset dies away.
            previousOut = in - previousIn + 0.999 * previousOut;
            previousIn = in;
            audio.samples[i] = static_cast<float>(previousOut);
        }
    }
}

// The last stage for effects and songs alike. The offset goes before the edges are shaped, since
// the filter's tail would otherwise run into the silenced end. `wholeSound` chooses whether the
// level means the RMS of everything or that of the loudest 50 ms.
void finish(const JsonSource& source, const Reader& reader, Audio& audio, bool wholeSound) {
    // The edges first, so that the peak and the level are those of the sound as it ends up.
    blockDc(audio);
    shapeEdges(audio);
    if (!normalise(audio))
        throw source.fault("", "the sound is silent (its peak stays under -60 dBFS) or does not normalise");
    if (source.root().contains("level")) {
        double level = reader.number(source.root(), "", "level", 0);
        // A level of -60 is accepted but -1 is not: the peak is held at -1 dBFS, and the RMS of a
        // sound lies below its peak.
        if (level >= -1 || level < -60)
            throw source.fault("/level", "'level' is a loudness in dBFS between -60 and -1");
        reachLevel(audio, level, wholeSound);
    }
}

} // namespace

// Checks and renders in one pass, layer by layer, so a fault in a later layer throws after earlier
// ones have been rendered; the partial audio is dropped.
Audio renderEffect(const JsonSource& source, std::uint32_t seed) {
    const Json& root = source.root();
    Reader reader(source);
    reader.checkKeys(root, "", {"length", "seed", "gain", "level", "layers", "echo"});
    double length = reader.number(root, "", "length", 0);
    if (!root.contains("length") || length <= 0)
        throw source.fault("/length", "a sound needs a length above 0 seconds");
    // A seed in the recipe wins over the caller's, which pins the noise of that sound.
    Noise noise(root.contains("seed") ? static_cast<std::uint32_t>(reader.number(root, "", "seed", 0))
                                      : seed);
    Audio audio;
    // One sample per frame, as the channel count is left at Audio's default here, while songs set
    // it to two.
    audio.samples.assign(static_cast<std::size_t>(std::llround(length * sampleRate)), 0.0f);
    if (!root.contains("layers") || !root["layers"].is_array() || root["layers"].empty())
        throw source.fault("/layers", "a sound needs a list of layers");
    for (std::size_t i = 0; i < root["layers"].size(); ++i) {
        std::string pointer = "/layers/" + std::to_string(i);
        Layer layer = reader.layer(root["layers"][i], pointer, length);
        // Stretches the voice so that its release ends with the sound: a length of 0.5 s, a start
        // of 0.1 and a release of 0.02 give 0.38 s held. When nothing is left it is held for 0 s
        // and goes straight into the release.
        double held = std::max(0.0, length - layer.start - layer.envelope.release);
        renderVoice(layer, layer.frequency, layer.frequencyEnd, layer.start, held, noise, audio);
    }
    applyEcho(reader, root, audio);
    finish(source, reader, audio, false);
    return audio;
}

namespace {

// "C4", "F#3", "Bb5" as a frequency; 0 when the text is not a note.
double noteFrequency(const std::string& note) {
    // Semitones from A within the same octave, which starts at C.
    static const std::map<char, int> steps{{'C', -9}, {'D', -7}, {'E', -5}, {'F', -4},
                                           {'G', -2}, {'A', 0},  {'B', 2}};
    if (note.size() < 2 || !steps.count(note[0]))
        return 0;
    int semitone = steps.at(note[0]);
    std::size_t at = 1;
    if (note[at] == '#')
        ++semitone, ++at;
    else if (note[at] == 'b')
        --semitone, ++at;
    // Exactly one digit must remain after the optional sharp or flat. The length is compared
    // first, so \"C#\" is refused before a character past its end is looked at.
    if (at + 1 != note.size() || !std::isdigit(static_cast<unsigned char>(note[at])))
        return 0;
    int octave = note[at] - '0';
    // Twelve equal steps to the octave, counted from A4 at 440 Hz. F#3 is -4 + 1 - 12 = -15
    // semitones, about 185 Hz.
    return 440.0 * std::pow(2.0, (semitone + (octave - 4) * 12) / 12.0);
}

// Bar signs separate words just as spaces do and yield no token, so they take up no step and are
// there for the reader of the track.
std::vector<std::string> tokens(const std::string& text) {
    std::vector<std::string> out;
    std::string word;
    for (char c : text) {
        if (c == ' ' || c == '|') {
            if (!word.empty())
                out.push_back(word), word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty())
        out.push_back(word);
    return out;
}

} // namespace

// Checks instruments, patterns and order before the first note is rendered, so the rendering loops
// can look up names and notes without testing them again.
Audio renderMusic(const JsonSource& source, std::uint32_t seed) {
    const Json& root = source.root();
    Reader reader(source);
    reader.checkKeys(root, "",
                     {"tempo", "stepsPerBeat", "beatsPerBar", "length", "level", "instruments", "patterns",
                      "order", "echo"});
    double tempo = reader.number(root, "", "tempo", 120);
    double perBeat = reader.number(root, "", "stepsPerBeat", 4);
    double perBar = reader.number(root, "", "beatsPerBar", 4);
    if (tempo <= 0 || perBeat <= 0 || perBar <= 0)
        throw source.fault("/tempo", "the tempo, the steps per beat and the beats per bar must be above 0");
    // Seconds per step: at tempo 120 with 4 steps per beat this is 0.125.
    double stepSeconds = 60.0 / tempo / perBeat;
    for (const char* key : {"instruments", "patterns", "order"})
        if (!root.contains(key))
            throw source.fault("", std::string("a song needs '") + key + "'");
    std::map<std::string, std::vector<Layer>> instruments;
    for (auto& [name, json] : root["instruments"].items()) {
        std::string pointer = "/instruments/" + name;
        // An instrument is either an object with a list of `layers` or a single layer written
        // directly. Both end up as a list, so the rendering loop treats them alike.
        if (json.is_object() && json.contains("layers")) {
            reader.checkKeys(json, pointer, {"layers"});
            if (!json["layers"].is_array() || json["layers"].empty())
                throw source.fault(pointer + "/layers", "an instrument's 'layers' is a list of layers");
            for (std::size_t i = 0; i < json["layers"].size(); ++i)
                instruments[name].push_back(
                    reader.layer(json["layers"][i], pointer + "/layers/" + std::to_string(i), 0));
        } else {
            instruments[name].push_back(reader.layer(json, pointer, 0));
        }
    }
    struct Pattern {
        int steps = 0;
        // Points into the JSON held by `source`, so it stays valid only as long as that does.
        const Json* tracks = nullptr;
    };
    std::map<std::string, Pattern> patterns;
    for (auto& [name, json] : root["patterns"].items()) {
        std::string pointer = "/patterns/" + name;
        reader.checkKeys(json, pointer, {"steps", "tracks"});
        Pattern pattern{static_cast<int>(reader.number(json, pointer, "steps", 16)), &json["tracks"]};
        for (auto& [instrument, text] : json["tracks"].items()) {
            std::string at = pointer + "/tracks/" + instrument;
            if (!instruments.count(instrument))
                throw source.fault(at, "no instrument '" + instrument + "'");
            if (!text.is_string())
                throw source.fault(at, "a track is a text of notes");
            auto notes = tokens(text.get<std::string>());
            for (std::size_t i = 0; i < notes.size(); ++i) {
                if (notes[i] != "." && notes[i] != "-" && noteFrequency(notes[i]) == 0)
                    throw source.fault(at, "'" + notes[i] + "' is not a note, '.' or '-'");
                // Only the start of a note is bound to the pattern. Holds and rests may go on past
                // its last step, so a held note can sound into the next pattern.
                if (static_cast<int>(i) >= pattern.steps && notes[i] != "." && notes[i] != "-")
                    throw source.fault(at, "the note '" + notes[i] + "' at step " + std::to_string(i) +
                                               " starts outside its pattern of " +
                                               std::to_string(pattern.steps) + " steps");
            }
        }
        patterns[name] = pattern;
    }
    double total = 0;
    for (std::size_t i = 0; i < root["order"].size(); ++i) {
        const Json& name = root["order"][i];
        if (!name.is_string() || !patterns.count(name.get<std::string>()))
            throw source.fault("/order/" + std::to_string(i), "the order names no pattern");
        total += patterns[name.get<std::string>()].steps * stepSeconds;
    }
    // Defaults to the sum of the ordered patterns. A shorter length cuts notes off, and a longer
    // one leaves room for releases and echoes.
    double length = reader.number(root, "", "length", total);
    Audio audio;
    audio.channels = 2;
    audio.samples.assign(static_cast<std::size_t>(std::llround(length * sampleRate)) * 2, 0.0f);
    double barSeconds = perBar * perBeat * stepSeconds;
    // The tolerance keeps the bar line that falls on the end of the song: bars of 2 s in a song of
    // 4 s give 0, 2 and 4.
    for (double bar = 0; bar <= length + 1e-9; bar += barSeconds)
        audio.barLines.push_back(bar);
    Noise noise(seed);
    double at = 0;
    for (const Json& name : root["order"]) {
        const Pattern& pattern = patterns[name.get<std::string>()];
        for (auto& [instrument, text] : pattern.tracks->items()) {
            auto notes = tokens(text.get<std::string>());
            for (std::size_t i = 0; i < notes.size(); ++i) {
                double f = noteFrequency(notes[i]);
                // Rests and hold signs have no frequency and are skipped. Holds were already
                // counted by the note before them.
                if (f == 0)
                    continue;
                // Counts the note's own step and each '-' right after it: \"C4 - - .\" is held for
                // 3 steps, or 0.375 s at 0.125 s a step.
                std::size_t held = 1;
                while (i + held < notes.size() && notes[i + held] == "-")
                    ++held;
                for (const Layer& layer : instruments[instrument]) {
                    // In a song the layer's own frequencies give only the shape of the sweep. A
                    // layer going from 440 to 220 has a ratio of 0.5, so every note falls by an
                    // octave.
                    double ratio = layer.frequencyEnd / layer.frequency;
                    renderVoice(layer, f, f * ratio, at + i * stepSeconds + layer.start, held * stepSeconds,
                                noise, audio);
                }
            }
        }
        // Moves on by the declared steps, not by the number of tokens, so a short track leaves a
        // rest and the tracks of a pattern stay aligned.
        at += pattern.steps * stepSeconds;
    }
    applyEcho(reader, root, audio);
    finish(source, reader, audio, true);
    return audio;
}

// A beep whose pitch depends on the id, from 330 to 1200 Hz in steps of 30 for ids from 0 up, so
// neighbouring ids can be told apart. Id 7 gives 540 Hz.
Audio standInEffect(int id, double seconds) {
    Audio audio;
    audio.samples.assign(static_cast<std::size_t>(std::llround(seconds * sampleRate)), 0.0f);
    Layer beep;
    beep.wave = "square";
    beep.frequency = beep.frequencyEnd = 330 + (id % 30) * 30;
    beep.gain = 0.5;
    // Together with the 0.7 held below, the release fills the requested length exactly.
    beep.envelope.release = seconds * 0.3;
    Noise noise(static_cast<std::uint32_t>(id));
    renderVoice(beep, beep.frequency, beep.frequency, 0, seconds * 0.7, noise, audio);
    normalise(audio);
    return audio;
}

// A soft tone of one pitch repeated every 2 s, chosen by id among ten pitches from 220 to 418 Hz
// for ids from 0 up.
Audio standInMusic(int id, double seconds) {
    Audio audio;
    audio.channels = 2;
    audio.samples.assign(static_cast<std::size_t>(std::llround(seconds * sampleRate)) * 2, 0.0f);
    Layer tone;
    tone.wave = "triangle";
    tone.frequency = tone.frequencyEnd = 220 + (id % 10) * 22;
    tone.gain = 0.3;
    tone.envelope.attack = 0.05;
    tone.envelope.release = 0.4;
    Noise noise(static_cast<std::uint32_t>(id));
    // Each tone lasts 0.9 s with its release, and the condition leaves a full second for it, so
    // none is cut off. In 5 s they start at 0 and 2.
    for (double t = 0; t + 1 < seconds; t += 2)
        renderVoice(tone, tone.frequency, tone.frequency, t, 0.5, noise, audio);
    normalise(audio);
    return audio;
}

} // namespace content
