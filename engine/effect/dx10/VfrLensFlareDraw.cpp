/*
 * Projects each live particle to the screen and adds one rectangle per flare element of the type
 * block, placed by the particle's screen position. The view fade and the screen edge fade are
 * multiplied into one alpha, which can drop the particle before its elements are looked at. The
 * same edge step yields the diagonal position that turns the elements. Checks on the record and
 * block sizes come before the loop, since the loop reads colours and elements through plain
 * offsets.
 */
#include "VfrLensFlareDraw.h"

#if ZE_DX10
#include "EffectKeyTrack.h"
#include "EffectPrimAdd.h"
#include "VfrDrawFrame.h"
#include "ZeAngle.h"

namespace {

using U = uEffectVFR;

constexpr u32 kCount = 48;
constexpr u32 kMargin = 50;
constexpr u32 kByte = 54;
constexpr u32 kFade = 208;
constexpr u32 kFadeSize = 40;
constexpr u32 kElements = 256;
// The elements lie back to back from offset 256, so three of them need a block of at least 352
// bytes.
constexpr u32 kElementSize = 32;

/// The screen fraction of one coordinate and its overshoot past [0, size].
f32 axisFraction(f32 v, f32 size, f32& over) {
    // The overshoot comes from the unclamped value: on a size of 1920, -20 gives fraction 0 and
    // overshoot 20, and 1950 gives 1 and 30.
    over = v < 0.0f ? -v : v > size ? v - size : 0.0f;
    return v < 0.0f ? 0.0f : v > size ? 1.0f : v / size;
}

template <bool Lerp>
void drawLensFlares(U& unit, cTrans* context, U::Generator& g) {
    const ZeByteSpan& block = g.mTypeParam;
    const ZeByteSpan fade = block.sub(kFade, kFadeSize);
    if (!vfrOcclusionAllowed(fade))
        return;
    sPrim::Batch* opened = vfrBeginBatch(context, g, unit);
    if (!opened)
        return;
    sPrim::Batch& batch = *opened;
    const s32 key = vfrElementDepthKey(g, unit, batch);
    vfrSetTextures(batch, g, true);
    // Two slots of n four-byte colours make 8 x n bytes, 32 for four elements, and must end inside
    // the particle record.
    const u32 n = vfrRead<u8>(block, kCount);
    // The colours of both slots lie in the particle record.
    if (n == 0 || g.mTypeOfs == 0 || u64(g.mTypeOfs) + 8 * u64(n) > g.mParticleSize ||
        !block.contains(kElements, u64(n) * kElementSize))
        return;
    const ZeVector3 eye = vfrCameraPos(*context);
    const cTrans::Rect& rect = context->getBlock().mViewportRect;
    const f32 w = f32(rect.x1 - rect.x0), h = f32(rect.y1 - rect.y0);
    const f32 margin = f32(vfrRead<u16>(block, kMargin));
    const u8 byte = vfrRead<u8>(block, kByte);
    const bool occlusion = (vfrRead<u8>(fade, 0) & 0x2) != 0;
    const f32 t = Lerp ? unit.getTimeInterpolationRate() : 0.0f;
    for (U::Particle* q = g.mpActiveHead; q; q = q->mpNext) {
        const auto& p = static_cast<const U::ScreenRectParticle&>(*q);
        const u32 c = p.mState & 1, s = c ^ 1;
        const ZeVector3 a(p.mPos[s].x, p.mPos[s].y, p.mPos[s].z);
        const ZeVector3 pos = a + (ZeVector3(p.mPos[c].x, p.mPos[c].y, p.mPos[c].z) - a) * t;
        const ZeVector3 axis = p.mWorldDir[s] + (p.mWorldDir[c] - p.mWorldDir[s]) * t;
        const ZeVector4 screen = context->worldToScreenF(pos);
        f32 diagonal = 0.0f;
        const f32 edge = vfrFlareEdgeFade(screen.x, screen.y, w, h, margin, diagonal);
        const f32 alpha = vfrFadeAt(fade, eye, pos, axis) * edge;
        // Written as a negated test so that a NaN alpha is dropped as well.
        if (!(alpha > 0.0f))
            continue;
        if (occlusion)
            vfrOcclusionRecord(batch, pos, vfrRead<f32>(fade, 36));
        const f32 intensity = effectLerp(p.mFade[s], p.mFade[c], t) * alpha;
        const f32 size = effectLerp(p.mSize[s], p.mSize[c], t);
        const s16 value = s16(
            sPrim::Batch::truncSaturate(effectLerp(p.mDrawIntensity[s], p.mDrawIntensity[c], t) * 256.0f));
        const auto* colours = reinterpret_cast<const u32*>(reinterpret_cast<const u8*>(&p) + g.mTypeOfs);
        // Colours are stored slot by slot: with n = 3, element 2 of slot 1 is at index 5.
        for (u32 j = 0; j < n; ++j) {
            const ZeByteSpan e = block.sub(kElements + j * kElementSize, kElementSize);
            u32 colour =
                Lerp ? effectLerpColor(colours[s * n + j], colours[c * n + j], t) : colours[s * n + j];
            colour = vfrFadeAlpha(colour, intensity);
            // Tested after the truncating fade, so an alpha of 3 scaled by 0.3 becomes 0 and adds
            // no rectangle.
            if ((colour >> 24) == 0)
                continue;
            s16 cell[4];
            if (!vfrPatternCell(g, vfrRead<u8>(e, 0), vfrRead<u8>(e, 1), cell))
                continue;
            const u16 flags = vfrRead<u16>(e, 2);
            // Works on a copy, so one element's flag bits don't carry over to the next. Flags
            // 0x300 add 0x600000.
            u32 header = p.mKey[0];
            header += (flags & 0x200) ? 0x400000 : 0;
            header += (flags & 0x100) ? 0x200000 : 0;
            header += (flags & 0x1000) ? 0x800000 : 0;
            const s32 pivot[2] = {vfrRead<s32>(e, 8), vfrRead<s32>(e, 12)};
            // A fixed angle plus a share of the diagonal position, in radians: 2.0 x 0.25 + 0.5
            // gives 1.0 before the conversion to angle units.
            const f32 turn = (vfrRead<f32>(e, 28) * diagonal + vfrRead<f32>(e, 24)) * kZeAnglePerRadian;
            f32 x, y;
            vfrFlarePoint(vfrRead<f32>(e, 20), screen.x, screen.y, w, h, x, y);
            const rEffectAnimation::Pattern rectCell = {
                u16(cell[0]), u16(cell[1]), u16(cell[2]), u16(cell[3]), 0, 0, 0, {}};
            effectAddRect(batch, x, y, pivot, byte, rectCell, vfrVertexColour(colour),
                          vfrRead<f32>(e, 16) * size, header, s16(sPrim::Batch::truncSaturate(turn)), key,
                          value);
        }
    }
}

}  // namespace

f32 vfrFlareEdgeFade(f32 x, f32 y, f32 w, f32 h, f32 margin, f32& q) {
    f32 ox, oy;
    const f32 nx = axisFraction(x, w, ox), ny = axisFraction(y, h, oy);
    q = (nx + ny) * 0.5f;
    f32 e = 1.0f;
    // On a width of 1920 with margin 100, x = 1945 fades to 0.75. If y is also 50 past its edge,
    // the product is 0.375. A margin of 0 takes the 0.0 branch and never divides.
    if (ox > 0.0f)
        e = ox < margin ? 1.0f - ox / margin : 0.0f;
    if (oy > 0.0f)
        e = oy < margin ? e * (1.0f - oy / margin) : 0.0f;
    return e;
}

void vfrDrawLensFlares(U& unit, cTrans* context, U::Generator& g, u8*) {
    drawLensFlares<false>(unit, context, g);
}
void vfrDrawLensFlaresLerp(U& unit, cTrans* context, U::Generator& g, u8*) {
    drawLensFlares<true>(unit, context, g);
}
#endif
