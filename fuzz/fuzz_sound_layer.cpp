// Layered-sound envelopes and control curves as the front end reads them: the same bytes as both files,
// the curve walked over its own inputs and the layers evaluated at every input of their envelopes, so that
// a short file or wild values are caught by the sanitizers.
#include "SoundLayer.h"
#include "ZeMemoryStream.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Both loaders read their own stream over the same bytes; the curve is asked just around each of its
// points and at the ends of the 32-bit range, each envelope layer just around each of its inputs.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 16)
        return 0;
    std::vector<u8> bytes(data, data + size);
    rSoundWed envelope;
    rSoundRrd curve;
    ZeMemoryStream wedStream(bytes.data(), u32(size), ZeMemoryStream::AccessRead);
    ZeMemoryStream rrdStream(bytes.data(), u32(size), ZeMemoryStream::AccessRead);
    const bool hasWed = envelope.load(wedStream) && envelope.hasData();
    const bool hasRrd = curve.load(rrdStream) && curve.hasData();
    volatile u32 sink = 0;
    if (hasRrd) {
        for (u32 i = 0; i < rSoundRrd::kPointNum; ++i) {
            const s32 at = curve.getPoint(i).mInput;
            for (s32 input : {at - 1, at, at + 1, -2147483647 - 1, 2147483647})
                sink = sink + u32(SoundLayer::evaluateCurve(curve, input));
        }
    }
    if (hasWed) {
        sink = sink + u32(envelope.getBaseNumber());
        for (u32 i = 0; i < rSoundWed::kLayerNum; ++i) {
            const rSoundWed::Layer layer = envelope.getLayer(i);
            for (s32 x : layer.mX) {
                for (s64 value : {s64(x) - 1, s64(x), s64(x) + 1}) {
                    if (value < -2147483647 - 1 || value > 2147483647)
                        continue;
                    const SoundLayer result = SoundLayer::evaluate(layer, s32(value));
                    sink = sink + u32(result.mVolume) + u32(result.mSemitones) + u32(result.mCents);
                }
            }
        }
    }
    return 0;
}
