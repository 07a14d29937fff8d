/*
 * Queues an element's particles as one batch of its GPU particle list. Both entry points run the
 * same routine and differ only in the interpolation flag handed to the point writer. The routine
 * checks the element, writes the points or counts the particles, fills the batch with the pattern
 * grid and texture, then adds it with a flag word and a depth key. The key reads the batch's mode,
 * sort plane and transform, so it can only be taken after beginBatch.
 */
#include "EffectGpuSpriteDraw.h"

#include "EffectGpuSprite.h"
#include "ElementParam.h"
#include "SetDataRefs.h"
#include "rTexture.h"
#include "sPrim.h"

namespace {

using Element = uEffectEdit::Element;
using ElementParam::read;

void drawGpuSprites(uEffectEdit& unit, cTrans* context, Element& element, bool lerp) {
    auto* list = static_cast<sGpuParticle::List*>(element.mpGpuEmitter);
    sGpuParticle* system = sGpuParticle::spInstance;
    const SetDataRefs* entry = element.mpSetEntry;
    EffectGpuSprite::PatternList pattern;
    if (!list || !system || !context || !entry || entry->mTextureSetNum != 1 ||
        !effectGpuPatternList(element, pattern))
        return;
    u32 count = 0;
    // fetch_add returns the count before the add, so one draw alone sees 0 and writes: the first
    // gets 0 + 1 == 1, the second 2 and only counts.
    if (list->mFill.fetch_add(1) + 1 == 1 && list->mpData) {
        count = effectWriteGpuPoints(unit, element, pattern.mFirstPattern, list->mpData, list->mCount, lerp);
    } else {
        // The points the first view of the frame wrote are drawn again.
        for (const uEffectEdit::Particle* particle = element.mpActiveTop; particle;
             particle = particle->mpNext)
            ++count;
    }
    sGpuParticle::Batch& batch = list->beginBatch(*context, element.mDrawKind);
    batch.mPatternX = pattern.mX;
    batch.mPatternY = pattern.mY;
    batch.mCellsPerRow = pattern.mPerRow;
    batch.mCellNum = pattern.mCellNum;
    batch.mCellSize = pattern.mCellSize;
    cResource* texture = entry->getTexture(0, 0);
    batch.mpTexture = texture ? zeCast<rTexture>(texture) : nullptr;
    system->addParticles(batch, count, effectGpuFlagWord(element), effectGpuElementKey(batch, element));
}

}  // namespace

u32 effectGpuFlagWord(const Element& element) {
    const u8* bytes = element.mpParam + ElementParam::kKeyBytes;
    // Bits 0-4 stay clear, and the shift by 28 keeps just the low four bits of byte 1. Bytes 1, 2,
    // 3 with no primitive flags give 0x21000060.
    return u32(bytes[1]) << 28 | u32(bytes[0] & 15) << 24 | (element.mPrimFlag & 0xFFFF) << 8 |
           u32(bytes[2] & 7) << 5;
}

s32 effectGpuElementKey(const sGpuParticle::Batch& batch, const Element& element) {
    const u32 keyFlags = read<u32>(element.mpParam, ElementParam::kDrawFlag);
    if ((batch.mMode & 0xF) == 5)
        return 4095;
    if (keyFlags & 0x20)
        return read<u16>(element.mpParam, ElementParam::kFixedDepthKey);
    const ZeVector4& plane = batch.mSortPlane;
    const ZeVector3& pos = element.mWorldPos;
    const f32 scale = batch.mpTrans ? batch.mpTrans->getBlock().mDepthScale : 0.0f;
    const f32 depth = (plane.x * pos.x + plane.y * pos.y + plane.z * pos.z + plane.w) * scale;
    s32 key;
    // Written as a negated test so that NaN also becomes -1. Both limits are checked before the
    // cast, which is undefined for a float outside s32.
    if (!(depth > -2147483520.0f))
        key = -1;
    else
        key = depth >= f32(sPrim::kDepthKeyMax) ? s32(sPrim::kDepthKeyMax) : s32(depth);
    // The cast dropped the fraction, so a depth of -0.5 is already 0 here, while -7.9 is -7 and
    // needs the flag to be raised.
    return key < 0 && (keyFlags & 0x2) ? 0 : key;
}

void drawGpuSprite(uEffectEdit& unit, cTrans* context, Element& element, u8*) {
    drawGpuSprites(unit, context, element, false);
}

void drawGpuSpriteLerp(uEffectEdit& unit, cTrans* context, Element& element, u8*) {
    drawGpuSprites(unit, context, element, true);
}
