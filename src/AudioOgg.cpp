#include "AudioOgg.hpp"

#include <AL/al.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Where each channel of a stream of 3 to 8 channels sounds, in Vorbis's
// channel order: -1 left, 1 right, 0 both (centre and low frequencies).
int side(int channel, int channels) {
    static const signed char sides[][8] = {
        {-1, 0, 1},                   // left, centre, right
        {-1, 1, -1, 1},               // front pair, rear pair
        {-1, 0, 1, -1, 1},            // 5.0
        {-1, 0, 1, -1, 1, 0},         // 5.1
        {-1, 0, 1, -1, 1, 0, 0},      // 6.1
        {-1, 0, 1, -1, 1, -1, 1, 0},  // 7.1
    };
    if (channels < 3 || channels > 8) return 0;
    return sides[channels - 3][channel];
}

}  // namespace

int openOgg(std::FILE* file, OggVorbis_File* decoder, OggDescription& description) {
    int result = ov_open(file, decoder, nullptr, 0);
    if (result < 0) return result;
    // The open can leave the decoder at the second stream of a chained file whose first stream
    // fits in one page: the stream, and its description, start at its start.
    ov_raw_seek(decoder, 0);
    description.info = ov_info(decoder, -1);
    description.stereo = description.info == nullptr || description.info->channels != 1;
    description.format = description.stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    description.length = float(ov_time_total(decoder, -1));
    return result;
}

long readFrames(OggVorbis_File* decoder, char* into, int room) {
    const vorbis_info* info = ov_info(decoder, -1);
    const int channels = info != nullptr && info->channels > 0 ? info->channels : 1;
    int section = 0;
    if (channels <= 2) return ov_read(decoder, into, room - room % (2 * channels), 0, 2, 1, &section);

    // Each side of the stereo frame is the mean of its channels and the centre ones, which cannot clip.
    int16_t decoded[4096];
    const int frames = std::min(int(sizeof decoded / sizeof decoded[0]) / channels, room / 4);
    long got = ov_read(decoder, reinterpret_cast<char*>(decoded), frames * channels * 2, 0, 2, 1, &section);
    if (got <= 0) return got;
    const int framesGot = int(got / (2 * channels));
    for (int f = 0; f < framesGot; ++f) {
        long left = 0, right = 0;
        int lefts = 0, rights = 0;
        for (int c = 0; c < channels; ++c) {
            const int value = decoded[f * channels + c];
            const int where = side(c, channels);
            if (where <= 0) left += value, ++lefts;
            if (where >= 0) right += value, ++rights;
        }
        const int16_t stereo[2] = {int16_t(left / lefts), int16_t(right / rights)};
        std::memcpy(into + 4 * f, stereo, sizeof stereo);
    }
    return 4L * framesGot;
}

String errorString(int code) {
    switch (code) {
        case OV_EREAD:
            return "Read from media.";
        case OV_EFAULT:
            return "Internal logic fault (bug or heap/stack corruption.";
        case OV_ENOTVORBIS:
            return "Not Vorbis data.";
        case OV_EBADHEADER:
            return "Invalid Vorbis header.";
        case OV_EVERSION:
            return "Vorbis version mismatch.";
        default:
            return "Unknown Ogg error.";
    }
}
