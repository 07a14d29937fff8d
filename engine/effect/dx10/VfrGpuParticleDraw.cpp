/*
 * Turns the live particles of a generator into points in its shared list and submits that list
 * with a texture, pattern values, a packed header and a depth key. The list's fill counter decides
 * which draw writes the points, and later draws only count the particles. The record has to be
 * begun before its texture, pattern values and key can be worked out.
 */
#include "VfrGpuParticleDraw.h"

#if ZE_DX10
#include "EffectKeyTrack.h"
#include "EffectPrim.h"
#include "VfrDrawFrame.h"
#include "rEffectAnim.h"
#include "rTexture.h"

#include <cstring>

namespace {

using U = uEffectVFR;

/// The low 16 bits of trunc(v x 256).
u16 fixed88Saturated(f32 v) { return u16(sPrim::Batch::truncSaturate(v * 256.0f)); }

/// The pattern set's origin (its first cell), cell size, cells in its first row and cell count.
void patternValues(const U::Generator& g, u32 set, sGpuParticle::Batch& batch) {
    // Cleared first, so a generator without pattern data or without cell 0 submits zeros rather
    // than old values.
    batch.mPatternX = batch.mPatternY = 0;
    batch.mCellSize = batch.mCellsPerRow = batch.mCellNum = 0;
    const rEffectAnim* anim = vfrPatternData(g);
    s16 first[4];
    if (!anim || !anim->getCell(set, 0, first))
        return;
    const u32 count = anim->getCellNum(set);
    u16 width = 0;
    anim->getData().read(set * rEffectAnim::kPatternSize + 6, width);
    u32 perRow = 1;
    // Counts the leading cells whose y equals that of cell 0: with y values 0, 0, 0, 32 the count
    // stops at 3. It starts at 1 because cell 0 belongs to its own row.
    for (s16 cell[4]; perRow < count && anim->getCell(set, perRow, cell) && cell[1] == first[1];)
        ++perRow;
    batch.mPatternX = first[0];
    batch.mPatternY = first[1];
    batch.mCellSize = width;
    batch.mCellsPerRow = perRow;
    batch.mCellNum = count;
}

template <bool Lerp>
void drawGpuParticles(U& unit, cTrans* context, U::Generator& g) {
    auto* list = static_cast<sGpuParticle::List*>(g.mpGpuBuffer);
    sGpuParticle* system = sGpuParticle::spInstance;
    if (!list || !context)
        return;
    const f32 t = Lerp ? unit.getTimeInterpolationRate() : 0.0f;
    u32 count = 0;
    // The atomic increment lets just one caller see 1, so two draws never write the same points.
    // This function never sets the counter back.
    if (list->mFill.fetch_add(1) + 1 == 1 && list->mpData) {
        auto* out = reinterpret_cast<VfrGpuPoint*>(list->mpData);
        for (const U::Particle* q = g.mpActiveHead; q; q = q->mpNext, ++count) {
            // Particles past the list's capacity are not written but still counted, so both
            // branches arrive at the same number.
            if (count >= list->mCount)
                continue;
            const auto& p = static_cast<const U::GpuParticle&>(*q);
            // Bit 0 of the state names the current slot: a state of 5 gives c = 1 and s = 0. With
            // t at 0 the blends below yield slot s.
            const u32 c = p.mState & 1, s = c ^ 1;
            VfrGpuPoint point = {};
            point.x = effectLerp(p.mPos[s].x, p.mPos[c].x, t);
            point.y = effectLerp(p.mPos[s].y, p.mPos[c].y, t);
            point.z = effectLerp(p.mPos[s].z, p.mPos[c].z, t);
            // The point's colour bytes are the particle's: red, green, blue, alpha, as the device reads them.
            point.mColour = Lerp ? effectLerpColor(p.mColor[s], p.mColor[c], t) : p.mColor[s];
            point.mSize = fixed88Saturated(effectLerp(p.mScaledSize[s], p.mScaledSize[c], t));
            point.mCell = u8(effectPatternIndex(p.mPattern, p.mPatternPos[s], p.mPatternPos[c], t));
            point.mValue = fixed88Saturated(effectLerp(p.mDrawIntensity[s], p.mDrawIntensity[c], t));
            point.mCorner[0] = point.mCorner[1] = 0x8001;
            std::memcpy(out + count, &point, sizeof(point));
        }
    } else {
        for (const U::Particle* q = g.mpActiveHead; q; q = q->mpNext)
            ++count;
    }
    const ZeByteSpan& block = g.mTypeParam;
    sGpuParticle::Batch& record = list->beginBatch(*context, g.mPrimKind);
    cResource* texture = g.mpEntryRes ? g.mpEntryRes->mpTexture[0] : nullptr;
    record.mpTexture = texture ? zeCast<rTexture>(texture) : nullptr;
    patternValues(g, vfrRead<u8>(block, 66), record);
    // The key depends on the record's sort plane, so this must follow beginBatch.
    const s32 key = vfrGpuDepthKey(record, g, unit);
    const u32 keyWord = vfrRead<u32>(block, 16);
    u32 header = 0;
    // Three 4-bit fields are taken from the key word: 0x01230000 passes 3, then 2 and 1.
    vfrPackKey(u8(keyWord >> 16 & 15), u16(g.mPrimFlags), header, u8(keyWord >> 20 & 15),
               u8(keyWord >> 24 & 15), vfrRead<u16>(block, 64));
    if (system)
        system->addParticles(record, count, header, key);
}

}  // namespace

void vfrDrawGpuParticles(U& unit, cTrans* context, U::Generator& g, u8*) {
    drawGpuParticles<false>(unit, context, g);
}

void vfrDrawGpuParticlesLerp(U& unit, cTrans* context, U::Generator& g, u8*) {
    drawGpuParticles<true>(unit, context, g);
}
#endif
