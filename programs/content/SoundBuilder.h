#pragma once
// Sound files made from signals: FWSE files through the engine's ADPCM decoder, Ogg Vorbis files through
// the encoder, and a plain decode of them.
#include "ZeTypes.h"

#include <string>
#include <vector>

/// One signal per channel, samples in -1..1.
using Signal = std::vector<std::vector<float>>;

/// `frames` frames of a sine per channel; channel c has frequency `hz[c]` and amplitude `level`.
Signal sineSignal(u32 frames, const std::vector<float>& hz, float level, u32 rate = 48000);

struct FwseOptions {
    u32 mRate = 48000;
    s32 mLoopStart = -1;
    s32 mLoopEnd = -1;
    u32 mHeaderSize = 856;  // 0: the least that holds the loop record
};

/// An FWSE file of the signal: per sample the nibble whose decoded value comes closest, the decoder tracked
/// exactly, and the loop record filled by running the decoder to loop start + 32.
std::string buildFwse(const Signal& signal, const FwseOptions& options = {});

/// A SPAC file of one program (1) with one split (1) over the FWSE file; empty when the source does not
/// load.
std::string buildPackage(const std::string& fwse);

/// A sound request table ("SRQ") whose requests `numbers` each play program 1, split 1 of the package
/// `packagePath` at full volume.
std::string buildRequestTable(const std::string& packagePath, const std::vector<u16>& numbers);

struct OggFile {
    std::string mBytes;
    s32 mNominalBitRate = 0;
    u32 mHeaderSize = 0;  // bytes of the pages that hold the three header packets
};

/// An Ogg Vorbis file of the signal made by the encoder at `quality`, with the given comments.
OggFile buildOgg(const Signal& signal, u32 rate, const std::vector<std::string>& comments,
                 float quality = 0.4f);

/// Every sample of an Ogg Vorbis file, per channel, as one plain ov_read_float pass over its bytes gives
/// them.
Signal decodeOggDirect(const std::string& bytes);

/// Bytes as a std::string, for building files.
void putU32(std::string& out, u32 value);
void setU32(std::string& bytes, u32 offset, u32 value);
