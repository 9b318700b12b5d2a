#pragma once

// Sound files from samples a caller computes: 16-bit PCM WAV and Ogg Vorbis
// (libvorbisenc). Header-only and free of the engine, so asset tools and the
// tests' sound fixtures write their files alike.

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

namespace soundfile {

// The sample of one channel at one frame, about -1 to 1.
using Samples = std::function<float(long frame, int channel)>;

inline void put16(std::string& b, unsigned v) {
    b += char(v & 0xff);
    b += char((v >> 8) & 0xff);
}

inline void put32(std::string& b, uint32_t v) {
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}

// A "fmt " chunk's content; tag 1 is PCM.
inline std::string fmt(unsigned tag, unsigned channels, uint32_t rate, unsigned blockAlign, unsigned bits) {
    std::string b;
    put16(b, tag);
    put16(b, channels);
    put32(b, rate);
    put32(b, rate * blockAlign);
    put16(b, blockAlign);
    put16(b, bits);
    return b;
}

// Everything of a plain PCM WAV file before its dataBytes of samples: the
// RIFF header, the "fmt " chunk and the data chunk's header.
inline std::string pcmWavHeader(unsigned channels, uint32_t rate, unsigned bits, uint32_t dataBytes) {
    std::string b = "RIFF";
    put32(b, 4 + 8 + 16 + 8 + dataBytes);
    b += "WAVEfmt ";
    put32(b, 16);
    b += fmt(1, channels, rate, channels * (bits / 8), bits);
    b += "data";
    put32(b, dataBytes);
    return b;
}

// A RIFF/WAVE file of 16-bit PCM, the channels interleaved; samples beyond
// -1 to 1 are clipped.
inline std::string pcm16Wav(int channels, int rate, long frames, const Samples& sample) {
    std::string data;
    data.reserve(size_t(frames) * size_t(channels) * 2);
    for (long i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
            const float v = std::fmax(-1.0f, std::fmin(1.0f, sample(i, c)));
            put16(data, unsigned(int16_t(std::lround(v * 32767))));
        }
    }
    return pcmWavHeader(unsigned(channels), uint32_t(rate), 16, uint32_t(data.size())) + data;
}

// An Ogg Vorbis stream at a variable bit rate of the given quality (-0.1 to
// 1); false when the encoder refuses the channels or rate. Streams of
// different serial numbers, one after another, make a chained file.
inline bool vorbis(std::string& out, int channels, int rate, long frames, const Samples& sample, float quality = 0.4f,
                   int serial = 7) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);
    out.clear();
    ogg_page page;
    ogg_packet packet;
    auto flushPages = [&](bool all) {
        while (all ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
            out.append(reinterpret_cast<char*>(page.header), size_t(page.header_len));
            out.append(reinterpret_cast<char*>(page.body), size_t(page.body_len));
        }
    };
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    flushPages(true);

    long done = 0;
    while (true) {
        const long count = frames - done < 1024 ? frames - done : 1024;
        if (count > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, int(count));
            for (long i = 0; i < count; ++i)
                for (int c = 0; c < channels; ++c) buffer[c][i] = sample(done + i, c);
            done += count;
        }
        // A count of 0 tells the encoder the stream has ended.
        vorbis_analysis_wrote(&dsp, int(count));
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                flushPages(false);
            }
        }
        if (count == 0) break;
    }
    flushPages(true);
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return true;
}

}  // namespace soundfile
