/*
 * Loads whole sound files and copies single records out of them on request; each accessor starts
 * from a zeroed record and asks for the full layout behind the header, not just its own part.
 */
#include "rSoundWed.h"

#include "ZeStream.h"

ZE_CLASS_DEFINE(rSoundBlob, cResource, Resource)
ZE_CLASS_DEFINE(rSoundWed, rSoundBlob, Resource)
ZE_CLASS_DEFINE(rSoundRrd, rSoundBlob, Resource)

namespace {

constexpr u32 kWedHeaderSize = 4;
constexpr u32 kBlockAlignment = 64;  // the sound system reads the blocks in place

}  // namespace

bool rSoundBlob::load(ZeStream& stream) { return mFile.load(stream, kBlockAlignment); }

ZeByteSpan rSoundBlob::data(u32 size) const {
    return ZeByteSpan(mFile.data(), mFile.size()).sub(kWedHeaderSize, size);
}

rSoundWed::Layer rSoundWed::getLayer(u32 index) const {
    Layer layer = {};
    data(kDataSize).read(index * sizeof(Layer), layer);
    return layer;
}

s32 rSoundWed::getBaseNumber() const {
    s32 number = 0;
    // The number follows the 16 layers of 64 bytes, at byte 1024 of the data.
    data(kDataSize).read(kLayerNum * sizeof(Layer), number);
    return number;
}

rSoundRrd::Point rSoundRrd::getPoint(u32 index) const {
    Point point = {};
    data(kDataSize).read(index * sizeof(Point), point);
    return point;
}
