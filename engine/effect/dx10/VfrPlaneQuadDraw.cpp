/*
 * Builds a quad for each live particle from its half sizes, pivot, plane and pattern cell, and
 * adds it to the batch as one lit quad or as a grid of smaller ones. The draw loop picks the
 * matrix and colour, vfrBuildPlaneQuad fills positions, UVs and the optional normal data, and the
 * loop then adds colour and intensity before anything is emitted. Vertex 0 matters most, since the
 * grid copies its shared values into each small quad.
 */
#include "VfrPlaneQuadDraw.h"

#if ZE_DX10
#include "EffectDirection.h"
#include "EffectKeyTrack.h"
#include "EffectPrimAdd.h"
#include "VfrDrawFrame.h"

#include <cmath>

namespace {

// Bits 0-3 of this word are the plane, 16-19 the pivot, 20-23 the axis mode and 24-31 the grid
// count: 0x02310004 is plane 4, pivot 1, axis 3, grid 2.
constexpr u32 kLayout = 400;
// Four floats, one per corner in the order of localCorner.
constexpr u32 kCornerScale = 448;

/// The vertex slot of corners 0-3 for each corner order.
constexpr u8 kOrder[8][4] = {{0, 1, 2, 3}, {1, 3, 0, 2}, {2, 3, 0, 1}, {3, 1, 2, 0},
                             {1, 0, 3, 2}, {0, 2, 1, 3}, {3, 2, 1, 0}, {2, 0, 3, 1}};

/// Left, right, bottom and top by pivot.
void extents(u32 pivot, f32 a, f32 b, f32 p, f32 q, f32 (&e)[4]) {
    // The quad is always 2a wide and 2b high for pivots 0-9; only its place around the origin
    // changes. With a = 4 and b = 2, pivot 1 spans 0 to 8 across and -4 to 0 upwards, which puts
    // the origin at the top left corner.
    switch (pivot) {
    case 0:
        e[0] = -a, e[1] = a, e[2] = -b, e[3] = b;
        break;
    case 1:
        e[0] = 0, e[1] = 2 * a, e[2] = -2 * b, e[3] = 0;
        break;
    case 2:
        e[0] = -2 * a, e[1] = 0, e[2] = -2 * b, e[3] = 0;
        break;
    case 3:
        e[0] = 0, e[1] = 2 * a, e[2] = 0, e[3] = 2 * b;
        break;
    case 4:
        e[0] = -2 * a, e[1] = 0, e[2] = 0, e[3] = 2 * b;
        break;
    case 5:
        e[0] = -a, e[1] = a, e[2] = -2 * b, e[3] = 0;
        break;
    case 6:
        e[0] = -a, e[1] = a, e[2] = 0, e[3] = 2 * b;
        break;
    case 7:
        e[0] = 0, e[1] = 2 * a, e[2] = -b, e[3] = b;
        break;
    case 8:
        e[0] = -2 * a, e[1] = 0, e[2] = -b, e[3] = b;
        break;
    case 9:
        // A free pivot, p measured from the left and q from the top: p = 0.25, q = 0.5, a = 4, b =
        // 2 give -2 to 6 and -2 to 2.
        e[0] = -2 * p * a, e[1] = (2 - 2 * p) * a, e[2] = (2 * q - 2) * b, e[3] = 2 * q * b;
        break;
    default:
        // Unknown pivots shrink the quad to a point.
        e[0] = e[1] = e[2] = e[3] = 0;
        break;
    }
}

/// Corner i (top left, top right, bottom left, bottom right) in plane `plane` from the extents.
ZeVector3 localCorner(u32 plane, u32 i, const f32 (&e)[4]) {
    // Bit 0 of the corner index selects right over left, bit 1 bottom over top.
    const f32 h = (i & 1) ? e[1] : e[0], v = (i & 2) ? e[2] : e[3];
    switch (plane) {
    case 0:
        return {0, h, v};
    case 1:
        return {0, -h, v};
    case 2:
        return {-h, 0, v};
    case 3:
        return {h, 0, v};
    case 4:
    case 6:
        return {h, v, 0};
    case 5:
        return {-h, v, 0};
    default:
        return {};
    }
}

ZeVector3 mixV(const ZeVector3& a, const ZeVector3& b, f32 t) { return a + (b - a) * t; }

// Draws each polygon particle as a lit quad of its half width and height, with its animation cell's UVs: in
// its own orientation at layout axis 0, else in the camera's frame turned by that axis. A layout grid above 0
// splits the quad into a grid.
// `Lerp` blends the two slots by the interpolation rate; `Faded` applies the view fade and drops faded ones.
template <bool Lerp, bool Faded>
void drawPlaneQuads(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g) {
    using U = uEffectVFR;
    const ZeByteSpan& block = g.mTypeParam;
    const auto [opened, fade, key] = vfrOpenDraw(context, g, unit, Faded);
    // A null batch also covers a faded draw that is not allowed, so nothing below runs for it.
    if (!opened)
        return;
    sPrim::Batch& batch = *opened;
    vfrSetTextures(batch, g);
    const u32 layout = vfrRead<u32>(block, kLayout);
    const u32 axis = (layout >> 20) & 15, grid = layout >> 24;
    ZeMatrix basis = context->getBlock().mViewI;
    vfrAxisBasis(axis, basis);
    const ZeVector3 eye(basis.m[3][0], basis.m[3][1], basis.m[3][2]);
    const f32 t = Lerp ? unit.getTimeInterpolationRate() : 0.0f;
    const u8 byte = vfrRead<u8>(block, 3);
    const u32 flagWord = vfrRead<u32>(block, 12);
    // Turns cell texels into UVs; without a resource record the factor 1.0 leaves them in texels.
    const f32 su = g.mpEntryRes ? g.mpEntryRes->mTexelSize[0] : 1.0f;
    const f32 sv = g.mpEntryRes ? g.mpEntryRes->mTexelSize[1] : 1.0f;
    const VfrDrawFade fading(Faded, fade, g, eye, t);
    for (U::Particle* q = g.mpActiveHead; q; q = q->mpNext) {
        const auto& p = static_cast<const U::PolygonParticle&>(*q);
        const u32 c = p.mState & 1, s = c ^ 1;
        s16 cell[4];
        if (!vfrPatternCell(g, p.mPattern.mNumber,
                            effectPatternIndex(p.mPattern, p.mDraw[s].w, p.mDraw[c].w, t), cell))
            continue;
        const ZeMatrix m = axis != 0 ? (Lerp ? vfrParticleMatrixInLerp(p, p.mOrient, basis, t)
                                             : vfrParticleMatrixIn(p, p.mOrient, basis))
                                     : vfrParticleMatrixLerp(p, p.mOrient, t);
        // The four components are the intensity, half width, half height and pattern position of
        // one slot.
        const ZeVector4& a = p.mDraw[s];
        const ZeVector4& b = p.mDraw[c];
        const f32 value = effectLerp(a.x, b.x, t), halfWidth = effectLerp(a.y, b.y, t),
                  halfHeight = effectLerp(a.z, b.z, t);
        u32 colour = Lerp ? effectLerpColor(p.mColor[s], p.mColor[c], t) : p.mColor[s];
        if constexpr (Faded) {
            const ZeVector3 pos(m.m[3][0], m.m[3][1], m.m[3][2]);
            if (!fading.fadeColours(batch, g, p, pos, t, &colour, 1))
                continue;
        }
        // Zeroed because the builder leaves normal, tangent and byte untouched when the block does
        // not ask for them.
        EffectPrimVertex v[4] = {};
        vfrBuildPlaneQuad(m, v, block, halfWidth, halfHeight, su, sv, cell, p.mPattern.mFlags,
                          p.mFacing | u32(p.mFacingSecondary) << 8);
        // Must run before the emit below, as the grid takes colour and intensity from vertex 0.
        for (EffectPrimVertex& corner : v) {
            corner.mColor = vfrVertexColour(colour);
            corner.mWord = s16(sPrim::Batch::truncSaturate(value * 256.0f));
        }
        if (grid == 0)
            effectAddLitQuad(batch, &v[0], &v[1], &v[2], &v[3], byte, p.mKey[0], s16(flagWord), key);
        else
            vfrEmitQuadGrid(v, batch, p.mKey[0], byte, flagWord, key, grid);
    }
}

}  // namespace

void vfrBuildPlaneQuad(const ZeMatrix& m, EffectPrimVertex (&v)[4], const ZeByteSpan& block, f32 a, f32 b,
                       f32 su, f32 sv, const s16 (&cell)[4], u16 patternFlags, u32 orientation) {
    const u32 layout = vfrRead<u32>(block, kLayout);
    const u32 plane = layout & 15, pivot = (layout >> 16) & 15;
    // The pivot offset as a fraction of the cell: 16 in a cell 64 wide gives 0.25. An empty cell
    // gives 0 instead of dividing by zero. Only pivot 9 uses p and q.
    f32 p = cell[2] != 0 ? f32(vfrRead<s32>(block, 80)) / f32(cell[2]) : 0.0f;
    f32 q = cell[3] != 0 ? f32(vfrRead<s32>(block, 84)) / f32(cell[3]) : 0.0f;
    // The pivot has to follow the picture, so mirroring moves 0.25 to 0.75. This precedes the
    // turn, which works on the mirrored values.
    if (patternFlags & VfrPatternMirrorU)
        p = 1.0f - p;
    if (patternFlags & VfrPatternMirrorV)
        q = 1.0f - q;
    if (patternFlags & VfrPatternTurned) {
        // Saves the old q, which the next line overwrites: p = 0.25, q = 0.5 becomes p = 0.5, q =
        // 0.75.
        const f32 turned = q;
        q = 1.0f - p;
        p = turned;
    }
    f32 e[4];
    extents(pivot, a, b, p, q, e);
    // An order outside 0-7 falls back to the plain one. The UVs below go by slot, so a different
    // order turns or mirrors the picture while the corners stay in place: order 1 puts the top
    // left corner in slot 1, which carries the picture's top right.
    const u8* slot = kOrder[(orientation & 0xFF) < 8 ? orientation & 0xFF : 0];
    for (u32 i = 0; i < 4; ++i) {
        // Corners are measured from the pivot, so a scale of 0 pulls that corner onto the pivot.
        // The scale goes by corner, not by slot.
        const ZeVector3 c = localCorner(plane, i, e) * vfrRead<f32>(block, kCornerScale + 4 * i);
        v[slot[i]].mPos = transformPoint(c, m);
    }
    if (vfrRead<u32>(block, 8) != 0) {
        v[0].mNormal = vfrNormalisedIfLong(transformVector(effectAxisVector(plane), m));
        // Needs the positions of slots 0 and 1, so it comes after the corner loop. On a collapsed
        // quad the short edge stays unscaled and no division by zero occurs.
        v[0].mTangent = vfrNormalisedIfLong(v[1].mPos - v[0].mPos);
        v[0].mByte = u8(orientation >> 8);
    }
    // The cell holds x, y, width and height: x 64 and width 32 at a scale of 1/256 give u from
    // 0.25 to 0.375.
    const f32 u0 = f32(cell[0]) * su, u1 = f32(cell[0] + cell[2]) * su;
    const f32 v0 = f32(cell[1]) * sv, v1 = f32(cell[1] + cell[3]) * sv;
    for (u32 i = 0; i < 4; ++i) {
        v[i].mU = (i & 1) ? u1 : u0;
        v[i].mV = (i & 2) ? v1 : v0;
    }
}

void vfrEmitQuadGrid(const EffectPrimVertex (&v)[4], sPrim::Batch& batch, u32 header, u8 byte, u32 flagWord,
                     s32 key, u32 n) {
    // n counts the inner cuts per direction, so n = 2 gives steps of 1/3 and nine quads.
    const f32 step = 1.0f / f32(n + 1);
    // The last index returns exactly 1.0, which the rounded product might miss.
    const auto at = [&](u32 i) { return i > n ? 1.0f : f32(i) * step; };
    const auto corner = [&](u32 col, u32 row, EffectPrimVertex& out) {
        // Starts from vertex 0 to carry its colour, intensity, normal, tangent and byte; only
        // position and UV are replaced.
        out = v[0];
        const f32 s = at(col), t = at(row);
        // Blends along the top and bottom edges, then between them. The far ends take the vertices
        // themselves, so rounding can't move the outer corners of the quad.
        const ZeVector3 top = col > n ? v[1].mPos : mixV(v[0].mPos, v[1].mPos, s);
        const ZeVector3 bottom = col > n ? v[3].mPos : mixV(v[2].mPos, v[3].mPos, s);
        out.mPos = row > n ? bottom : mixV(top, bottom, t);
        out.mU = col > n ? v[1].mU : v[0].mU + (v[1].mU - v[0].mU) * s;
        out.mV = row > n ? v[2].mV : v[0].mV + (v[2].mV - v[0].mV) * t;
    };
    EffectPrimVertex q[4];
    for (u32 col = 0; col <= n; ++col) {
        for (u32 row = 0; row <= n; ++row) {
            // Neighbouring quads compute a shared corner from the same column and row, so their
            // edges meet without gaps.
            corner(col, row, q[0]);
            corner(col + 1, row, q[1]);
            corner(col, row + 1, q[2]);
            corner(col + 1, row + 1, q[3]);
            effectAddLitQuad(batch, &q[0], &q[1], &q[2], &q[3], byte, header, s16(flagWord), key);
        }
    }
}
void vfrDrawPlaneQuads(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8*) {
    drawPlaneQuads<false, false>(unit, context, g);
}
void vfrDrawPlaneQuadsLerp(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8*) {
    drawPlaneQuads<true, false>(unit, context, g);
}
// With Faded set, the fade can drop a particle or scale its alpha before its quad is built.
void vfrDrawFadedPlaneQuads(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8*) {
    drawPlaneQuads<false, true>(unit, context, g);
}
void vfrDrawFadedPlaneQuadsLerp(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8*) {
    drawPlaneQuads<true, true>(unit, context, g);
}
#endif
