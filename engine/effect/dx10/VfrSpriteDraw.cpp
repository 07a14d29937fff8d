/*
 * Draws one sprite for each live particle of a generator that passes its fade and pattern checks.
 * A single template holds the loop, and the four public functions only choose whether the two
 * state slots are blended and whether the view fade applies. The loop opens a batch once, walks
 * the active list, works out position, values and colour, looks up the pattern cell and adds the
 * sprite. The cell's texels and corners carry over from particle to particle, so the list order
 * affects how often they are rebuilt but not what is drawn.
 */
#include "VfrSpriteDraw.h"

#if ZE_DX10
#include "EffectKeyTrack.h"
#include "EffectPrim.h"
#include "VfrDrawFrame.h"
#include "ZeAngle.h"

namespace {

using U = uEffectVFR;

// Bit of the draw flags at offset 4: when set, the corners are laid out around the pivot at
// offsets 80 and 84 instead of the cell's centre.
constexpr u32 kAnchored = 0x10000;

template <bool Lerp, bool Faded>
void drawVfrSprites(U& unit, cTrans* context, U::Generator& g) {
    const ZeByteSpan& t = g.mTypeParam;
    const auto [opened, fade, key] = vfrOpenDraw(context, g, unit, Faded);
    if (!opened)
        return;
    sPrim::Batch& batch = *opened;
    vfrSetTextures(batch, g);
    // A rate of 0 keeps the unblended forms on slot s in the calls that take both slots, such as
    // the pattern index.
    const f32 rate = Lerp ? unit.getTimeInterpolationRate() : 0.0f;
    const u8 byte = vfrRead<u8>(t, 3);
    const u32 drawFlags = vfrRead<u32>(t, 4);
    const s16 primWord = s16(vfrRead<u32>(t, 12));
    const s32 pivot[2] = {vfrRead<s32>(t, 80), vfrRead<s32>(t, 84)};
    const VfrDrawFade fading(Faded, fade, g, Faded ? vfrCameraPos(*context) : ZeVector3(), rate);
    bool hasShown = false;
    u32 shownCell = 0, shownSet = 0, shownFlags = 0;
    sPrim::Batch::CornerTexels texels({}, 0);
    sPrim::Batch::Corners corners;
    for (U::Particle* q = g.mpActiveHead; q; q = q->mpNext) {
        const auto& p = static_cast<const U::SpriteParticle&>(*q);
        // Bit 0 of the state names slot c and the other slot is s: a state of 1 gives c = 1, s =
        // 0. Blending runs from s at rate 0 to c at rate 1.
        const u32 c = p.mState & 1, s = c ^ 1;
        ZeVector3 pos = {p.mPos[s].x, p.mPos[s].y, p.mPos[s].z};
        ZeVector4 v = p.mDraw[s];
        u32 colour = p.mColor[s];
        if constexpr (Lerp) {
            const ZeVector4& b = p.mDraw[c];
            pos = pos + (ZeVector3(p.mPos[c].x, p.mPos[c].y, p.mPos[c].z) - pos) * rate;
            v = {effectLerp(v.x, b.x, rate), effectLerp(v.y, b.y, rate), effectLerp(v.z, b.z, rate),
                 effectLerp(v.w, b.w, rate)};
            colour = effectLerpColor(colour, p.mColor[c], rate);
        }
        if constexpr (Faded) {
            // Fades at the blended position, so the fade matches where the sprite is drawn; false
            // drops the particle.
            if (!fading.fadeColours(batch, g, p, pos, rate, &colour, 1))
                continue;
        }
        // Particles of a generator mostly show the same cell: its texels and corners are kept from the
        // particle before.
        const u32 cellNo = effectPatternIndex(p.mPattern, p.mPatternPos[s], p.mPatternPos[c], rate);
        if (!hasShown || cellNo != shownCell || p.mPattern.mNumber != shownSet || p.mKey[0] != shownFlags) {
            s16 cell[4];
            // Cleared before the lookup, so after a failed one the next particle looks up its cell
            // again rather than reusing texels that belong to another key.
            hasShown = false;
            if (!vfrPatternCell(g, p.mPattern.mNumber, cellNo, cell))
                continue;
            const sPrim::Batch::TexelRect rect = {u16(cell[0]), u16(cell[1]), u16(cell[2]), u16(cell[3])};
            texels = sPrim::Batch::CornerTexels(rect, p.mKey[0]);
            corners = (drawFlags & kAnchored) ? sPrim::Batch::pivotedCorners(rect, pivot)
                                              : sPrim::Batch::centredCorners(rect);
            hasShown = true;
            shownCell = cellNo;
            shownSet = p.mPattern.mNumber;
            shownFlags = p.mKey[0];
        }
        // The x value goes out in 1/256 steps, so 1.5 becomes 384; the z value is an angle in
        // radians, turned into 16-bit angle units.
        batch.addSpriteTexels(sPrim::TypeSprite, pos, byte, texels, corners, vfrVertexColour(colour),
                              primWord, s16(sPrim::Batch::truncSaturate(v.x * 256.0f)), v.y,
                              sPrim::Batch::valueByte(v.w), p.mKey[0],
                              s16(sPrim::Batch::truncSaturate(v.z * kZeAnglePerRadian)), key);
    }
}

}  // namespace

void vfrDrawSprites(U& unit, cTrans* context, U::Generator& g, u8*) {
    drawVfrSprites<false, false>(unit, context, g);
}

void vfrDrawSpritesLerp(U& unit, cTrans* context, U::Generator& g, u8*) {
    drawVfrSprites<true, false>(unit, context, g);
}

void vfrDrawFadedSprites(U& unit, cTrans* context, U::Generator& g, u8*) {
    drawVfrSprites<false, true>(unit, context, g);
}

void vfrDrawFadedSpritesLerp(U& unit, cTrans* context, U::Generator& g, u8*) {
    drawVfrSprites<true, true>(unit, context, g);
}
#endif
