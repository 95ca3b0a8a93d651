/*
 * Encodes a 440 Hz sine as an Ogg Vorbis stream in memory and can save it to a file. Samples go
 * through the Vorbis encoder in chunks, its packets go into an Ogg stream, and finished pages are
 * appended to the output. The headers must go out first, and the encoder must be told of the end
 * so that its last blocks are released.
 */
#include "platform/media/OggWriter.h"

#include <cmath>
#include <fstream>
#include <numbers>
#include <stdexcept>
#include <vorbis/vorbisenc.h>

namespace {

// The page only points into memory owned by libogg, which the next call on the stream may reuse,
// so both parts are copied at once.
void append(std::vector<std::uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

} // namespace

std::vector<std::uint8_t> makeOggTone(double seconds, int rate, int channels) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.1f) != 0)
        throw std::runtime_error("vorbis encoder set-up failed");
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    std::vector<std::uint8_t> out;
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    // Flushing forces the headers out even though they do not fill a page. The format wants the
    // audio to begin on a fresh page.
    while (ogg_stream_flush(&stream, &page) != 0)
        append(out, page);

    const long frames = std::lround(seconds * rate);
    const long chunk = 1024;
    // For 0.25 s at 44100 Hz there are 11025 frames: ten chunks of 1024, one of 785, then a round
    // with count 0 that ends the stream.
    for (long done = 0;;) {
        long count = std::min(chunk, frames - done);
        if (count > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (long i = 0; i < count; ++i) {
                // The phase comes from the absolute frame number, so the wave runs on without a
                // jump between chunks.
                float v =
                    0.3f * static_cast<float>(std::sin(2 * std::numbers::pi * 440.0 * (done + i) / rate));
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = v;
            }
        }
        // A count of 0 marks the end of the stream.
        vorbis_analysis_wrote(&dsp, static_cast<int>(std::max(0L, count)));
        // One chunk may complete no block or several, so the loop drains whatever is ready,
        // including the tail after the end mark.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                // Unlike a flush, this yields a page only when enough data has gathered, or at the
                // end of the stream.
                while (ogg_stream_pageout(&stream, &page) != 0)
                    append(out, page);
            }
        }
        // Leaves only after the end mark has been written and drained. Leaving earlier would lose
        // the last blocks.
        if (count <= 0)
            break;
        done += count;
    }
    while (ogg_stream_flush(&stream, &page) != 0)
        append(out, page);

    // Freed in reverse order of set-up: the block belongs to the DSP state, which in turn refers
    // to the info, so the info goes last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

void writeOggTone(const std::string& path, double seconds, int rate, int channels) {
    std::vector<std::uint8_t> bytes = makeOggTone(seconds, rate, channels);
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file)
        throw std::runtime_error("cannot write " + path);
}
