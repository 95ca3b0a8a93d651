/*
 * Encodes audio to Ogg Vorbis in memory and decodes it back. The encoder leans on the decoder: a
 * stream that is not silent is decoded again, its peak is measured, and the samples are rescaled
 * and encoded anew while the peak is off. Samples are interleaved on our side, but the Vorbis
 * library keeps one array per channel, so both directions convert. No state is kept between calls,
 * which lets buildSounds encode on several threads.
 */
#include "build-content/OggEncoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

namespace content {

namespace {

constexpr float quality = 0.5f;
constexpr int block = 1024;

// Without 'flush' a page comes out when enough data has gathered; with it, whatever is waiting is
// forced out.
void drain(ogg_stream_state& stream, std::vector<std::uint8_t>& out, bool flush) {
    ogg_page page;
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    }
}

} // namespace

namespace {

std::vector<std::uint8_t> encodeOnce(const Audio& audio, int serial) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, audio.channels, sampleRate, quality) != 0) {
        vorbis_info_clear(&info);
        throw std::runtime_error("the Vorbis encoder refused its settings");
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block vblock;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &vblock);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);

    std::vector<std::uint8_t> out;
    ogg_packet header, commentPacket, codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codebooks);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codebooks);
    // The headers are flushed so that the first audio packet begins on a new page, as Vorbis in
    // Ogg requires.
    drain(stream, out, true);

    std::size_t frames = audio.samples.size() / audio.channels;
    std::size_t done = 0;
    bool ended = false;
    while (!ended) {
        // 2500 frames go in as 1024, 1024 and 452. The fourth round has a count of 0, which tells
        // the library that the input has ended and lets it release its last blocks.
        std::size_t count = std::min<std::size_t>(block, frames - done);
        if (count == 0) {
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (std::size_t i = 0; i < count; ++i)
                for (int c = 0; c < audio.channels; ++c)
                    buffer[c][i] = audio.samples[(done + i) * audio.channels + c];
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
            done += count;
        }
        while (vorbis_analysis_blockout(&dsp, &vblock) == 1) {
            vorbis_analysis(&vblock, nullptr);
            vorbis_bitrate_addblock(&vblock);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                drain(stream, out, false);
                if (packet.e_o_s)
                    ended = true;
            }
        }
        // Ends the loop after the empty write even if no packet carried the end mark.
        if (count == 0)
            ended = true;
    }
    // The last page may not be full, so it is forced out. The clears then run in reverse order of
    // the setup, as the later objects build on the earlier ones.
    drain(stream, out, true);
    ogg_stream_clear(&stream);
    vorbis_block_clear(&vblock);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

float peakOf(const Audio& audio) {
    float peak = 0;
    for (float s : audio.samples)
        peak = std::max(peak, std::abs(s));
    return peak;
}

} // namespace

std::vector<std::uint8_t> encodeOgg(const Audio& audio, int serial) {
    // Lossy coding moves the peak by up to a few tenths of a dB; the sound is scaled until the decoded peak
    // is the source's within 0.1 dB, so that the levels the recipes ask for are the levels heard.
    const float target = peakOf(audio);
    Audio scaled = audio;
    std::vector<std::uint8_t> out = encodeOnce(scaled, serial);
    // Silence has no peak to match and is encoded once. With a target of 0.50 and a decoded peak
    // of 0.52, the ratio is 0.96 or -0.34 dB, so the samples are scaled and encoded again. The
    // ratios build up in 'scaled', and the work is bounded at four corrections.
    for (int round = 0; round < 4 && target > 0; ++round) {
        float decoded = peakOf(decodeOgg(out));
        float ratio = target / decoded;
        if (decoded <= 0 || std::abs(std::log10(ratio) * 20) < 0.1f)
            break;
        for (float& s : scaled.samples)
            s *= ratio;
        out = encodeOnce(scaled, serial);
    }
    return out;
}

namespace {

// A read position over borrowed bytes, which must outlive the decoding.
struct Reading {
    const std::vector<std::uint8_t>* bytes;
    std::size_t at = 0;
};

// Behaves like fread: it copies no more than is left and returns the number of whole items, so 0
// marks the end.
std::size_t readMemory(void* into, std::size_t size, std::size_t count, void* source) {
    auto& reading = *static_cast<Reading*>(source);
    std::size_t n = std::min(size * count, reading.bytes->size() - reading.at);
    std::memcpy(into, reading.bytes->data() + reading.at, n);
    reading.at += n;
    return size ? n / size : 0;
}

} // namespace

Audio decodeOgg(const std::vector<std::uint8_t>& bytes) {
    Reading reading{&bytes};
    OggVorbis_File file;
    // With no seek callback the stream is read straight through; with no close callback the bytes
    // stay with their owner.
    ov_callbacks callbacks{readMemory, nullptr, nullptr, nullptr};
    if (ov_open_callbacks(&reading, &file, nullptr, 0, callbacks) != 0)
        throw std::runtime_error("not an Ogg Vorbis stream");
    Audio audio;
    audio.channels = ov_info(&file, -1)->channels;
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        // A call gives at most 4096 frames, 0 at the end and a negative value on an error. pcm
        // points to the library's own buffers, so the samples are copied out before the next call.
        long frames = ov_read_float(&file, &pcm, 4096, &section);
        if (frames < 0) {
            ov_clear(&file);
            throw std::runtime_error("the Ogg Vorbis stream is damaged");
        }
        if (frames == 0)
            break;
        for (long i = 0; i < frames; ++i)
            for (int c = 0; c < audio.channels; ++c)
                audio.samples.push_back(pcm[c][i]);
    }
    ov_clear(&file);
    return audio;
}

} // namespace content
