#include "AudioOgg.hpp"

#include <AL/al.h>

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
