#pragma once

// Sound files for tests, made on the spot: RIFF/WAVE bytes put together by
// hand and Ogg Vorbis streams encoded with libvorbisenc. Needs nothing of the
// engine, so test tools can use it too.

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace audiotest {

inline void put16(std::string& b, unsigned v) {
    b += char(v & 0xff);
    b += char((v >> 8) & 0xff);
}
inline void put32(std::string& b, uint32_t v) {
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}
inline std::string chunk(const char* id, const std::string& content, uint32_t size) {
    std::string b(id, 4);
    put32(b, size);
    b += content;
    return b;
}
inline std::string chunk(const char* id, const std::string& content) {
    std::string b = chunk(id, content, uint32_t(content.size()));
    if (content.size() % 2) b += '\0';
    return b;
}
// A "fmt " chunk's content.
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
// RIFF header and chunks; the RIFF size counts the form type and the chunks unless given.
inline std::string riff(const std::string& chunks, int64_t riffSize = -1) {
    std::string b = "RIFF";
    put32(b, riffSize < 0 ? uint32_t(chunks.size() + 4) : uint32_t(riffSize));
    return b + "WAVE" + chunks;
}
// A 16-bit mono PCM file of a sine tone.
inline std::string toneWav(double frequency, double seconds, int rate = 44100, double amplitude = 0.5) {
    std::string samples;
    int frames = int(seconds * rate);
    for (int i = 0; i < frames; ++i)
        put16(samples, unsigned(int16_t(std::lround(amplitude * 32767 * std::sin(2 * M_PI * frequency * i / rate)))));
    return riff(chunk("fmt ", fmt(1, 1, uint32_t(rate), 2, 16)) + chunk("data", samples));
}

// An Ogg Vorbis stream of a sine tone on every channel; false when the encoder refuses.
inline bool oggTone(std::string& out, int channels, int rate, double seconds, double frequency = 440,
                    double amplitude = 0.5) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.4f) != 0) {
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
    ogg_stream_init(&stream, 7);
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

    long frames = long(seconds * rate), done = 0;
    while (true) {
        long count = frames - done < 1024 ? frames - done : 1024;
        if (count > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, int(count));
            for (long i = 0; i < count; ++i) {
                float value = float(amplitude * std::sin(2 * M_PI * frequency * double(done + i) / rate));
                for (int c = 0; c < channels; ++c) buffer[c][i] = value;
            }
            done += count;
        }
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

}  // namespace audiotest
