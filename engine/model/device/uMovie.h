#pragma once
// The movie family: the decoding player on its own thread (uMoviePlayer.h), the seam its samples come
// through (uMovieReader.h, with the system's media reader in win32/uMovieWmReader.h) and the read stream the
// media reader reads a movie through (win32/uMovieStream.h).
#include "ZeTypes.h"

class uMovie {
public:
    class Stream;
    class Reader;
    class WmReader;
    class Player;
    class PlayerThread;

    /// What the reader tells of a clip.
    struct ClipDesc {
        u32 mVideoWidth = 0;
        u32 mVideoHeight = 0;
        f32 mVideoFrameRate = 0.0f;
        u32 mAudioChannels = 0;
        u32 mAudioSampleRate = 0;
        u32 mAudioBitsPerSample = 0;
        f32 mClipDuration = 0.0f;  // seconds
    };
};
