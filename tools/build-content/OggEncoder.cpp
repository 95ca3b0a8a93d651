#include "build-content/OggEncoder.h"

#include <stdexcept>
#include <vorbis/vorbisenc.h>

namespace content {

namespace {

constexpr float quality = 0.3f;
constexpr int block = 1024;

void drain(ogg_stream_state& stream, std::vector<std::uint8_t>& out, bool flush) {
    ogg_page page;
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    }
}

} // namespace

std::vector<std::uint8_t> encodeOgg(const Audio& audio, int serial) {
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
    drain(stream, out, true);

    std::size_t frames = audio.samples.size() / audio.channels;
    std::size_t done = 0;
    bool ended = false;
    while (!ended) {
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
        if (count == 0)
            ended = true;
    }
    drain(stream, out, true);
    ogg_stream_clear(&stream);
    vorbis_block_clear(&vblock);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

} // namespace content
