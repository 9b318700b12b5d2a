#pragma once

// Opening an Ogg Vorbis file for the sound loaders: the decoder on an open
// file and what the stream plays as.

#include <vorbis/vorbisfile.h>

#include <cstdio>

#include "HelperLibString.hpp"

struct OggDescription {
    vorbis_info* info = nullptr;
    int format = 0;  // AL_FORMAT_MONO16 for one channel, AL_FORMAT_STEREO16 for more
    bool stereo = false;
    float length = 0;  // seconds
};

// Opens the decoder on file and describes the stream. Returns ov_open's
// result: when it is negative the file is still open and the caller's.
int openOgg(std::FILE* file, OggVorbis_File* decoder, OggDescription& description);

// Decodes whole 16-bit sample frames into room bytes at into, in the format
// the stream plays as: a stream of more than two channels is folded into two.
// ov_read's result: the bytes written, 0 at the end, negative for a
// decoding error.
long readFrames(OggVorbis_File* decoder, char* into, int room);

// The text of a libvorbisfile open error.
String errorString(int code);
