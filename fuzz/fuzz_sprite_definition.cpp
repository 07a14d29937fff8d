// Sprite definitions: the data bound and parsed, then the bounds of every sprite (all pieces and each one)
// and every sprite drawn and warped into a test batch that only adds the corners up.
#include "ZeMemoryStream.h"
#include "cSprAnm.h"
#include "rSprAnm.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr u32 kSpriteMax = 2048;
constexpr u32 kPieceMax = 64;  // single-piece bounds for the first pieces of a sprite

struct SumBatch : cSprAnm::QuadSink {
    void addPiece(const cSprAnm::PieceQuad& quad) override {
        for (u32 k = 0; k < 4; ++k)
            mSum = mSum + quad.mX[k] + quad.mY[k] + f32(quad.mU[k] + quad.mV[k]);
    }
    volatile f32 mSum = 0.0f;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20)
        return 0;
    auto* resource = new rSprAnm;
    ZeMemoryStream stream(const_cast<uint8_t*>(data), u32(size), ZeMemoryStream::AccessRead);
    resource->load(stream);
    cSprAnm::Definition definition;
    if (!definition.bind(resource))
        return 0;
    SumBatch batch;
    const f32 x[4] = {0.0f, 300.0f, -20.0f, 320.0f}, y[4] = {0.0f, 10.0f, 200.0f, 190.0f};
    for (u32 sprite = 0; sprite < definition.getSpriteNum() && sprite < kSpriteMax; ++sprite) {
        u32 bounds[2];
        for (u32 flags : {0u, 0x4u})
            definition.getBounds(bounds, sprite, flags, -1);
        for (u32 piece = 0; piece < definition.getPieceNum(sprite) && piece < kPieceMax; ++piece)
            definition.getBounds(bounds, sprite, 0x4, s32(piece));
        definition.layoutSprite(batch, sprite, 0x4 | 0x8, 640, 360, 384, 192, 700, 0x5000);
        definition.layoutSprite(batch, sprite, 0x10 | 0x40, -70000, 12345, -256, 100000, 0, 0);
        definition.layoutSpriteQuad(batch, sprite, 0x4, x, y, 0);
    }
    for (u32 i = 0; i < definition.getSequenceNum(); ++i)
        batch.mSum = batch.mSum + f32(definition.getSequenceStart(i) + definition.getSequenceFrameNum(i));
    return 0;
}
