#include "EffectMeshDraw.h"

#include "EffectDirection.h"
#include "EffectParticleInit.h"
#include "EffectTrail.h"
#include "ElementParam.h"
#include "ZeAngle.h"
#include "ZeMath.h"

#include <cmath>
#include <utility>

namespace {

using Element = uEffectEdit::Element;
using Particle = uEffectEdit::Particle;
using ElementParam::read;
using Pattern = rEffectAnimation::Pattern;

}  // namespace

namespace EffectMesh {
namespace {

constexpr u32 kFacingFlag = 0x40;
static_assert(sizeof(ZeVector3) == 16, "the scratch holds 16-byte points");

/// The divisions and rows of a block with their drawn ranges.
struct Grid {
    u32 mDivisions, mFirst, mLast, mRows, mFirstRow, mLastRow, mURepeat, mVRepeat;
    u32 points() const { return mLast - mFirst + 2; }
};

/// False for data that draws nothing: no scratch need, or an empty range of divisions or rows.
bool gridOf(const u8* block, Grid& g) {
    g.mDivisions = read<u16>(block, kDivisions);
    g.mFirst = read<u16>(block, kFirstDivision);
    g.mLast = read<u16>(block, kLastDivision);
    g.mRows = read<u16>(block, kRows);
    g.mFirstRow = read<u16>(block, kFirstRow);
    g.mLastRow = read<u16>(block, kLastRow);
    g.mURepeat = read<u16>(block, kURepeat);
    g.mVRepeat = read<u16>(block, kVRepeat);
    return effectMeshScratchSize(block) != 0 && g.mLast >= g.mFirst && g.mLastRow >= g.mFirstRow;
}

/// The local point at angle index `angle` around the mesh axis, `r` from it and `h` along it.
ZeVector3 meshPoint(u32 axis, s32 angle, f32 r, f32 h) {
    const f32 s = zeSinAngle(angle) * r, c = zeCosAngle(angle) * r;
    switch (axis) {
    case 0:
        return {h, c, s};
    case 1:
        return {s, h, c};
    default:
        return {c, s, h};
    }
}

/// The angle index of division point `k` of `divisions`: (k - divisions / 2) x 2 pi / divisions.
s32 divisionAngle(u32 k, u32 divisions) {
    return radianToAngle((f32(k) - f32(divisions / 2)) * (2.0f * kZePi / f32(divisions)));
}

/// The four vertex records of a particle's faces: colour A, width 1, the wave word, byte 0, no normal.
void startVertices(EffectPrimVertex (&v)[4], const MeshShape& shape) {
    for (EffectPrimVertex& vertex : v) {
        effectFillPrim(vertex, {}, shape.mColorA, 0.0f, 0.0f, 1.0f, s16(shape.mWave), {}, {});
        vertex.mByte = 0;
    }
}

/// With a gradient: vertices 0 and 1 coloured at point `i` of `last`, 2 and 3 at point `i + 1`.
void gradientColours(const u8* block, EffectPrimVertex (&v)[4], const MeshShape& shape, u32 last, u32 i) {
    const u8 mode = block[kGradientMode];
    if (mode == 0)
        return;
    const u8 form = block[kGradientShape];
    const u16 peak = read<u16>(block, kGradientPeak);
    const u32 c0 = effectLerpColor(shape.mColorA, shape.mColorB, effectTrailCurve(mode, form, peak, last, i));
    const u32 c1 =
        effectLerpColor(shape.mColorA, shape.mColorB, effectTrailCurve(mode, form, peak, last, i + 1));
    v[0].mColor = v[1].mColor = c0;
    v[2].mColor = v[3].mColor = c1;
}

/// The texture coordinates of a textured mesh: the cell's four corners, cut around the axis by the u repeat
/// and across by the v repeat. Turned, v runs around and u across.
struct Texturing {
    EffectPrimVertex mCorner[4] = {};
    bool mTurned = false;

    Texturing(const u8* block, const Pattern& cell, u8 mode) {
        mTurned = effectPatternUV(mCorner, read<f32>(block, kUScale), read<f32>(block, kVScale), cell, mode);
    }
    f32& aroundOf(EffectPrimVertex& vertex) const { return mTurned ? vertex.mV : vertex.mU; }
    f32 aroundOf(const EffectPrimVertex& vertex) const { return mTurned ? vertex.mV : vertex.mU; }

    /// Division `d`: part d mod (repeat + 1) of the cell's range around, or the whole range.
    void around(EffectPrimVertex (&v)[4], u32 d, u32 repeat) const {
        if (repeat == 0) {
            for (u32 i = 0; i < 4; ++i)
                aroundOf(v[i]) = aroundOf(mCorner[i]);
            return;
        }
        const f32 first = aroundOf(mCorner[0]), second = aroundOf(mCorner[1]);
        const u32 k = d % (repeat + 1);
        const f32 a = f32(k) / f32(repeat + 1), b = f32(k + 1) / f32(repeat + 1);
        for (u32 i = 0; i < 4; ++i)
            aroundOf(v[i]) = first + (second - first) * ((i & 1) ? b : a);
    }
    /// Strip or row `j`: part j mod (repeat + 1) of the cell's range across, or the whole range.
    void across(EffectPrimVertex (&v)[4], u32 j, u32 repeat) const {
        if (repeat != 0) {
            vfrStripSegmentUV(mCorner, j % (repeat + 1), v, 1.0f / f32(repeat + 1), mTurned);
            return;
        }
        for (u32 i = 0; i < 4; ++i)
            (mTurned ? v[i].mU : v[i].mV) = mTurned ? mCorner[i].mU : mCorner[i].mV;
    }
    /// The pole `pole` midway around between vertices `a` and `b`.
    void pole(EffectPrimVertex (&v)[4], u32 pole, u32 a, u32 b) const {
        aroundOf(v[pole]) = (aroundOf(v[a]) + aroundOf(v[b])) * 0.5f;
    }
};

/// What every face of a particle is queued with.
struct Faces {
    EffectBatch& mBatch;
    s32 mKey;
    u32 mFlags;
    s16 mWord;
    u8 mByte;
    const Texturing* mpTexturing;

    void triangle(const EffectPrimVertex& a, const EffectPrimVertex& b, const EffectPrimVertex& c) const {
        if (mpTexturing)
            effectAddLitTriangle(mBatch, &a, &b, &c, mByte, mWord, mFlags, mKey);
        else
            effectAddTriangle(mBatch, &a, &b, &c, mWord, mByte, mFlags, mKey);
    }
    void quad(const EffectPrimVertex (&v)[4]) const {
        if (mpTexturing)
            effectAddLitQuadEx(mBatch, &v[0], &v[1], &v[2], &v[3], mByte, mFlags, mWord, mKey);
        else
            effectAddQuad(mBatch, &v[0], &v[1], &v[2], &v[3], mWord, mByte, mFlags, mKey);
    }
};

Faces facesOf(const u8* block, EffectBatch& batch, s32 key, const u32 (&keys)[2],
              const Texturing* texturing) {
    return {batch,
            key,
            keys[0],
            read<s16>(block, ElementParam::kPrimitiveWord),
            block[ElementParam::kPrimitiveByte],
            texturing};
}

/// The ring band: circle A (radius A at +height A) and circle B (radius B at -height B) in the scratch's two
/// arrays, the band between them cut into rows + 1 strips.
void buildRing(const u8* block, const ZeMatrix& matrix, EffectBatch& batch, u8* scratch, s32 key,
               const u32 (&keys)[2], const MeshShape& shape, const Texturing* texturing) {
    Grid g;
    if (!scratch || !gridOf(block, g))
        return;
    const u32 axis = block[kAxis], n = g.points();
    auto* a = reinterpret_cast<ZeVector3*>(scratch);
    ZeVector3* b = a + n;
    for (u32 i = 0; i < n; ++i) {
        const s32 angle = divisionAngle(g.mFirst + i, g.mDivisions);
        a[i] = transformPoint(meshPoint(axis, angle, shape.mRadiusA, shape.mHeightA), matrix);
        b[i] = transformPoint(meshPoint(axis, angle, shape.mRadiusB, -shape.mHeightB), matrix);
    }
    const Faces faces = facesOf(block, batch, key, keys, texturing);
    const f32 step = 1.0f / f32(g.mRows + 1);
    EffectPrimVertex v[4];
    startVertices(v, shape);
    for (u32 d = g.mFirst; d <= g.mLast; ++d) {
        const u32 i = d - g.mFirst;
        const ZeVector3 ends[4] = {a[i], a[i + 1], b[i], b[i + 1]};
        if (texturing)
            texturing->around(v, d, g.mURepeat);
        for (u32 j = g.mFirstRow; j <= g.mLastRow; ++j) {
            gradientColours(block, v, shape, g.mRows + 1, j);
            if (texturing)
                texturing->across(v, j, g.mVRepeat);
            vfrStripSegment(ends, j, v, step);
            faces.quad(v);
        }
    }
}

/// The ellipsoid of rows latitude rows (radius A across, height A along the axis, centred at -height B): fans
/// at the poles for rows 0 and rows - 1, quads between the rows; the scratch's two arrays hold two rows.
void buildSphere(const u8* block, const ZeMatrix& matrix, EffectBatch& batch, u8* scratch, s32 key,
                 const u32 (&keys)[2], const MeshShape& shape, const Texturing* texturing) {
    Grid g;
    if (!scratch || !gridOf(block, g))
        return;
    const u32 axis = block[kAxis], n = g.points(), rows = g.mRows;
    const f32 r = shape.mRadiusA, h = shape.mHeightA, c = shape.mHeightB;
    ZeVector3* older = reinterpret_cast<ZeVector3*>(scratch);
    ZeVector3* newer = older + n;
    auto rowPoints = [&](u32 q, ZeVector3* out) {
        const s32 theta = radianToAngle(f32(q) * (1.0f / f32(rows)) * kZePi);
        const f32 ring = zeSinAngle(theta) * r, height = zeCosAngle(theta) * h - c;
        for (u32 i = 0; i < n; ++i)
            out[i] = transformPoint(meshPoint(axis, divisionAngle(g.mFirst + i, g.mDivisions), ring, height),
                                    matrix);
    };
    if (g.mFirstRow > 0)
        rowPoints(g.mFirstRow, newer);
    const ZeVector3 top = transformPoint(meshPoint(axis, 0, 0.0f, h - c), matrix);
    const ZeVector3 bottom = transformPoint(meshPoint(axis, 0, 0.0f, -h - c), matrix);
    const Faces faces = facesOf(block, batch, key, keys, texturing);
    EffectPrimVertex v[4];
    startVertices(v, shape);
    // Rows past the last pole have no points.
    for (u32 q = g.mFirstRow; q <= g.mLastRow && q < rows; ++q) {
        std::swap(older, newer);
        if (q + 1 < rows)
            rowPoints(q + 1, newer);
        gradientColours(block, v, shape, rows, q);
        if (texturing)
            texturing->across(v, q, g.mVRepeat);
        for (u32 d = g.mFirst; d <= g.mLast; ++d) {
            const u32 i = d - g.mFirst;
            if (texturing)
                texturing->around(v, d, g.mURepeat);
            if (q == 0) {
                v[1].mPos = top;
                v[2].mPos = newer[i];
                v[3].mPos = newer[i + 1];
                if (texturing)
                    texturing->pole(v, 1, 0, 1);
                faces.triangle(v[1], v[2], v[3]);
            } else if (q == rows - 1) {
                v[0].mPos = older[i];
                v[1].mPos = older[i + 1];
                v[2].mPos = bottom;
                if (texturing)
                    texturing->pole(v, 2, 2, 3);
                faces.triangle(v[0], v[1], v[2]);
            } else {
                v[0].mPos = older[i];
                v[1].mPos = older[i + 1];
                v[2].mPos = newer[i];
                v[3].mPos = newer[i + 1];
                faces.quad(v);
            }
        }
    }
}

using Builder = void (*)(const u8*, const ZeMatrix&, EffectBatch&, u8*, s32, const u32 (&)[2],
                         const MeshShape&, const Texturing*);

/// Every live particle of the element through the builder of its mesh kind: the draw matrix (its rotation
/// rows turned toward the eye with key flag 0x40), the shape and, textured, the cell and its texture set.
void drawMeshes(uEffectEdit& unit, cTrans* context, Element& element, u8* scratch, bool lerp) {
    const u8* block = element.mpParam;
    sPrim* prim = sPrim::spInstance;
    if (!scratch || !block || !prim || !context)
        return;
    const u8 kind = block[kKind];
    const u32 need = effectMeshScratchSize(block);
    if (kind > 3 || need == 0 || need > unit.getDrawWorkSize() ||
        reinterpret_cast<uintptr_t>(scratch) % alignof(ZeVector3) != 0)
        return;
    const bool textured = (kind & 1) != 0;
    const Builder build = kind < 2 ? &buildRing : &buildSphere;
    const rEffectAnimation* table = textured ? effectPatternTable(element) : nullptr;
    if (textured && !table)
        return;
    EffectBatch& batch = *prim->begin(context, element.mDrawKind, &unit);
    const s32 key = effectElementKey(batch, element);
    const bool single = textured && effectBindTextures(batch, element);
    const bool facing = (read<u32>(block, ElementParam::kDrawFlag) & kFacingFlag) != 0;
    const ZeMatrix& viewI = context->getBlock().mViewI;
    const ZeVector3 eye(viewI.m[3][0], viewI.m[3][1], viewI.m[3][2]);
    const u32 referenceAxis = block[kAttitude + 14];
    const f32 t = unit.getTimeInterpolationRate();
    for (Particle* particle = element.mpActiveTop; particle; particle = particle->mpNext) {
        ZeMatrix matrix = lerp ? effectMeshMatrixLerp(*particle, t) : effectMeshMatrix(*particle);
        if (facing) {
            // Only the rotation rows turn: the mesh stays at the particle.
            const ZeVector3 pos = matrix.row(3);
            ZeVector3 e = pos - eye;
            const f32 l = std::sqrt(dot(e, e));
            if (l >= kZeEpsilon)
                e = e * (1.0f / l);
            matrix = matrix * effectAlignMatrix(referenceAxis, e);
            matrix.setRow(3, pos, 1.0f);
        }
        MeshShape shape;
        if (lerp)
            effectMeshShapeLerp(shape, *particle, t);
        else
            effectMeshShape(shape, *particle);
        const Part& p = part(*particle);
        if (!textured) {
            build(block, matrix, batch, scratch, key, p.mKey, shape, nullptr);
            continue;
        }
        const rEffectAnimation::FrameEntry* entry = effectPatternEntry(p.mCursor, *table);
        const Pattern* cell = entry ? table->getPattern(entry->mPattern) : nullptr;
        if (!cell)
            continue;
        if (!single)
            effectBindTextureSet(batch, element, cell->mTextureSet);
        const Texturing texturing(block, *cell, p.mCursor.mMode);
        build(block, matrix, batch, scratch, key, p.mKey, shape, &texturing);
    }
}

}  // namespace
}  // namespace EffectMesh

void drawMesh(uEffectEdit& unit, cTrans* context, Element& element, u8* scratch) {
    using namespace EffectMesh;
    drawMeshes(unit, context, element, scratch, false);
}

void drawMeshLerp(uEffectEdit& unit, cTrans* context, Element& element, u8* scratch) {
    using namespace EffectMesh;
    drawMeshes(unit, context, element, scratch, true);
}

void effectBuildRing(const u8* block, const ZeMatrix& matrix, EffectBatch& batch, u8* scratch, s32 key,
                     const u32 (&keys)[2], const MeshShape& shape) {
    using namespace EffectMesh;
    buildRing(block, matrix, batch, scratch, key, keys, shape, nullptr);
}

void effectBuildSphere(const u8* block, const ZeMatrix& matrix, EffectBatch& batch, u8* scratch, s32 key,
                       const u32 (&keys)[2], const MeshShape& shape) {
    using namespace EffectMesh;
    buildSphere(block, matrix, batch, scratch, key, keys, shape, nullptr);
}

void effectBuildTexturedRing(const u8* block, const ZeMatrix& matrix, EffectBatch& batch, u8* scratch,
                             s32 key, const u32 (&keys)[2], const MeshShape& shape, const Pattern& cell,
                             u8 mode) {
    using namespace EffectMesh;
    const Texturing texturing(block, cell, mode);
    buildRing(block, matrix, batch, scratch, key, keys, shape, &texturing);
}

void effectBuildTexturedSphere(const u8* block, const ZeMatrix& matrix, EffectBatch& batch, u8* scratch,
                               s32 key, const u32 (&keys)[2], const MeshShape& shape, const Pattern& cell,
                               u8 mode) {
    using namespace EffectMesh;
    const Texturing texturing(block, cell, mode);
    buildSphere(block, matrix, batch, scratch, key, keys, shape, &texturing);
}
