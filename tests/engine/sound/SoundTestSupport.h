#pragma once
// Fixtures of the sound tests: heaps whose use is checked, and FWSE and Ogg Vorbis files made from signals.
#include "ZeHeapAllocator.h"
#include "ZeTestFolder.h"

class rSoundDirectionalCurveXml;
class sResource;

#include <gtest/gtest.h>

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

/// A directional curve file whose first curve goes from `zero` to `pi` over the (angle, value) points.
rSoundDirectionalCurveXml* makeDirectional(f32 zero, f32 pi, const std::vector<std::pair<f32, f32>>& points);

/// Bytes as a std::string, for building files.
void putU32(std::string& out, u32 value);
void setU32(std::string& bytes, u32 offset, u32 value);

/// Puts test heaps in the "Resource" and "Temp" slots and checks at the end that their use is back where
/// it began.
class SoundHeapTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    ZeHeapAllocator mResourceHeap{"SoundTestResource", 3, 32u << 20};
    ZeHeapAllocator mTempHeap{"SoundTestTemp", 3, 8u << 20};

private:
    ZeAllocator* mpOldResource = nullptr;
    ZeAllocator* mpOldTemp = nullptr;
};

/// A resource manager over a scratch data folder, on top of the checked heaps.
class SoundResourceTest : public SoundHeapTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Writes `bytes` as `name`.`ext` under the native folder (or the resource folder).
    void writeData(const std::string& name, const std::string& ext, const std::string& bytes,
                   bool native = true);

    ZeTestFolder mFolder;
    sResource* mpManager = nullptr;

private:
    std::string mStartDirectory;
};
