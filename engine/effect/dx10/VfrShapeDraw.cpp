/*
 * Draws the ring, sphere and sheet particles of a generator, plain or textured. The four path
 * entry points read the sub-mode from the shape word and go through a table of draw functions to
 * one `drawShapes` template, which opens the batch once, walks the active particle list and builds
 * a matrix and an interpolated or previous state for each particle. That goes to an emitter, which
 * first writes transformed edge or ring points into the slice and then queues faces from them. The
 * slice is scratch memory, rewritten from its start for every particle that is emitted, so nothing
 * in it outlives one emitter call. The grid, fades and drawing options are read from the
 * generator's parameter block at the byte offsets below.
 */
#include "VfrShapeDraw.h"

#if ZE_DX10
#include "EffectMesh.h"
#include "EffectPrimAdd.h"
#include "VfrDrawFrame.h"
#include "ZeAngle.h"
#include "ZeCubic.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>
#include <utility>

namespace {

using U = uEffectVFR;

// The constants down to `kEase` are byte offsets into the parameter block, for `vfrRead`; the
// hexadecimal ones after them are bit masks.
constexpr u32 kDrawFlags = 4;
constexpr u32 kFlagWord = 12;
// Packed word: bits 0-3 sub-mode, 4-7 plane, 16-19 fade kind, 20-23 fade curve, 24-27 axis, and
// the view fade flags from bit 28. For example 0x12010010 gives sub-mode 0, plane 1, kind 1, curve
// 0, axis 2 and the view fade.
constexpr u32 kShapeWord = 352;
constexpr u32 kFadeLength = 356;
// The grid fields from here to `kLastRow` are 16-bit values two bytes apart; their first and last
// entries are both drawn.
constexpr u32 kSegments = 368;
constexpr u32 kSegmentRepeat = 370;
constexpr u32 kFirstSegment = 372;
constexpr u32 kLastSegment = 374;
constexpr u32 kRows = 376;
constexpr u32 kRowRepeat = 378;
constexpr u32 kFirstRow = 380;
constexpr u32 kLastRow = 382;
constexpr u32 kFullAngle = 544;  // f32: fully visible up to this view angle
constexpr u32 kZeroAngle = 548;  // f32: invisible from this view angle
constexpr u32 kEase = 552;       // two f32: the ease curve between them
// This mask is tested on the word at `kDrawFlags`, the next two on the shape word.
constexpr u32 kBorderFade = 0x80000;
constexpr u32 kViewFaded = 0x10000000;
constexpr u32 kOneSided = 0x20000000;

/// The local vector of sine slot `s`, cosine slot `c` and axis slot `a` in the plane of shape word bits 4-7.
ZeVector3 planeVector(u32 plane, f32 s, f32 c, f32 a) {
    // The three results are cyclic shifts of one another, so the handedness, and with it the
    // winding of the faces, is the same in every plane. Any plane value above 1 puts the axis on
    // z.
    switch (plane) {
    case 0:
        return {a, c, s};
    case 1:
        return {s, a, c};
    default:
        return {c, s, a};
    }
}

/// The grid of a shape: segments and rows with their drawn ranges.
struct ShapeGrid {
    // Both ranges are inclusive: first 2 and last 5 draw four segments, which need the five edge
    // points that `points` returns. The 16-bit fields are held as u32, so a loop up to and
    // including a last value of 65535 still ends.
    u32 mSegments, mFirst, mLast, mRows, mFirstRow, mLastRow;

    // Nothing is checked here; the emitters reject zero counts and unusable ranges before they
    // divide or index.
    explicit ShapeGrid(const ZeByteSpan& block)
        : mSegments(vfrRead<u16>(block, kSegments)), mFirst(vfrRead<u16>(block, kFirstSegment)),
          mLast(vfrRead<u16>(block, kLastSegment)), mRows(vfrRead<u16>(block, kRows)),
          mFirstRow(vfrRead<u16>(block, kFirstRow)), mLastRow(vfrRead<u16>(block, kLastRow)) {}
    /// Points per edge; 0 when the last segment lies more than one below the first.
    u32 points() const { return mLast + 2 > mFirst ? mLast + 2 - mFirst : 0; }
};

/// Angle index of ring point `k`: the rounding of the single-precision angle in 4096ths by the addition of
/// 1.5 x 2^23.
u32 ringAngle(u32 k, const ShapeGrid& g) {
    // Angles are counted from the middle segment, so the signed cast is needed for the points
    // before it. With 8 segments from 0, point 0 is at -pi and point 8 at +pi.
    const s32 half = s32(g.mSegments / 2);
    const f32 angle = f32(s32(k + g.mFirst) - half) * 6.2831855f * (1.0f / f32(g.mSegments)) * 651.8986f;
    // The large addend leaves the rounded integer in the low mantissa bits, and its half keeps
    // negative angles in two's complement there. Thus -2048 and +2048 both mask to 2048, and a
    // full ring closes on exactly the same table entry without a seam.
    return std::bit_cast<u32>(angle + 12582912.0f) & kZeAngleMask;
}

/// The view fade of a point with normal `n` seen from `eye`.
f32 viewFade(const ZeByteSpan& block, const ZeVector3& n, const ZeVector3& point, const ZeVector3& eye,
             bool oneSided) {
    const ZeVector3 v = vfrNormalisedIfLong(eye - point);
    // Rounding can push the dot product of two unit vectors just past 1, for which `acos` would
    // return NaN; the clamp prevents that.
    f32 d = std::clamp(n.x * v.x + n.y * v.y + n.z * v.z, -1.0f, 1.0f);
    // A two-sided shape folds the angle into 0 to pi/2, so a face seen from behind fades like its
    // front. A one-sided one keeps angles up to pi.
    if (!oneSided)
        d = std::fabs(d);
    const f32 angle = f32(std::acos(f64(d)));
    const f32 full = vfrRead<f32>(block, kFullAngle), zero = vfrRead<f32>(block, kZeroAngle);
    // The order of these two tests protects the division below: it is reached only when full <
    // angle < zero, so the divisor is positive even if the block holds equal or reversed limits.
    if (angle <= full)
        return 1.0f;
    if (angle >= zero)
        return 0.0f;
    const ZeEaseCurve curve{vfrRead<f32>(block, kEase), vfrRead<f32>(block, kEase + 4)};
    // The curve input runs from 1 at the full angle down to 0 at the zero angle: with limits 0.5
    // and 1.5, an angle of 0.75 enters as 0.75.
    return evalEaseCurve(curve, (zero - angle) / (zero - full));
}

/// The alpha byte scaled by `fade`, truncated.
u32 scaledAlpha(u32 colour, f32 fade) {
    // The clamp keeps a fade outside 0 to 1 from spilling past the alpha byte or making the cast
    // to unsigned undefined. Alpha 255 with a fade of 0.3 gives 76.5, stored as 76.
    const f32 a = std::clamp(f32(colour >> 24) * fade, 0.0f, 255.0f);
    return (colour & 0x00FFFFFF) | u32(a) << 24;
}

/// The corner coordinates of a textured shape's cell: mirrored, then turned, U along the segments and V
/// along the rows (turned: V along the segments, U back along the rows).
struct CornerUV {
    explicit CornerUV(const VfrShapeCell& cell) : mIsTurned((cell.mFlags & VfrPatternTurned) != 0) {
        mU0 = f32(cell.mRect[0]) * cell.mUScale;
        mV0 = f32(cell.mRect[1]) * cell.mVScale;
        mU1 = f32(cell.mRect[0] + cell.mRect[2]) * cell.mUScale;
        mV1 = f32(cell.mRect[1] + cell.mRect[3]) * cell.mVScale;
        // The swaps come before the corner tables and change the stored limits themselves, so
        // `segment`, which interpolates between those limits, is mirrored as well.
        if (cell.mFlags & VfrPatternMirrorU)
            std::swap(mU0, mU1);
        if (cell.mFlags & VfrPatternMirrorV)
            std::swap(mV0, mV1);
        // Corners 0 and 1 share the near row and 0 and 2 the near segment side. In the turned
        // table the step from 0 to 1 therefore changes V, and the step from 0 to 2 takes U from
        // `mU1` back to `mU0`.
        const f32 plain[4][2] = {{mU0, mV0}, {mU1, mV0}, {mU0, mV1}, {mU1, mV1}};
        const f32 turned[4][2] = {{mU1, mV0}, {mU1, mV1}, {mU0, mV0}, {mU0, mV1}};
        for (u32 i = 0; i < 4; ++i) {
            mCorner[i].mU = mIsTurned ? turned[i][0] : plain[i][0];
            mCorner[i].mV = mIsTurned ? turned[i][1] : plain[i][1];
        }
    }
    /// Segment `i` of a repeat of `n`: its part of the cell along the segments.
    void segment(EffectPrimVertex (&v)[4], u32 i, u32 n) const {
        // A repeat of `n` spreads the cell over n + 1 segments and then starts again. With n = 3,
        // segment 5 is part 1 and covers 0.25 to 0.5 of the cell.
        const f32 step = 1.0f / f32(n + 1);
        const f32 a = f32(i % (n + 1)) * step, b = f32(i % (n + 1) + 1) * step;
        // Only the coordinate that runs along the segments is written; the one along the rows
        // stays as the caller left it. Odd corners lie on the far side of the segment and take the
        // second value.
        const f32 from = mIsTurned ? mV0 : mU0, to = mIsTurned ? mV1 : mU1;
        const f32 first = from * (1.0f - a) + to * a, second = from * (1.0f - b) + to * b;
        for (u32 c = 0; c < 4; ++c)
            (mIsTurned ? v[c].mV : v[c].mU) = (c & 1) ? second : first;
    }

    // The limits after mirroring, in texture units.
    f32 mU0, mV0, mU1, mV1;
    bool mIsTurned;
    EffectPrimVertex mCorner[4] = {};
};

/// The ring and sheet emitters: the edge points in the slice, then the quads; an `eye` adds the view fade of
/// each ring point, a `cell` the texture coordinates of lit quads.
void emitBand(bool isSheet, const ZeMatrix& m, const ZeByteSpan& block, sPrim::Batch& batch, u8* slice,
              s32 key, u32 header, const VfrDrawState& state, const ZeVector3* eye,
              const VfrShapeCell* cell) {
    // The slice must have room for two vectors per edge point, plus two floats per point when
    // there is an `eye`; the size is not checked here.
    const ShapeGrid g(block);
    const u32 count = g.points();
    // A zero segment or row count has no angle step or row step.
    if (!slice || count == 0 || g.mSegments == 0 || g.mRows == 0)
        return;
    const u32 shape = vfrRead<u32>(block, kShapeWord), plane = (shape >> 4) & 15;
    // The first edge has size x at height z, the second size y at height w. Equal sizes make a
    // cylinder, equal heights a flat disc, and anything else a cone.
    const f32 size1 = state.mVector.x, size2 = state.mVector.y;
    const f32 height1 = state.mVector.z, height2 = state.mVector.w;
    // Slice layout: all points of the first edge, all points of the second, then their fades in
    // the same order.
    auto* a = reinterpret_cast<ZeVector3*>(slice);
    ZeVector3* b = a + count;
    auto* fadeA = reinterpret_cast<f32*>(b + count);
    f32* fadeB = fadeA + count;
    // The normal's radial and axial parts: a cylinder's is radial, a disc's axial, a cone's between.
    f32 radial = 1.0f, axial = 0.0f;
    if (eye) {
        // Differences below 0.01 count as none, which also keeps the division by `dh` away from
        // zero.
        const f32 dr = std::fabs(size2 - size1), dh = std::fabs(height2 - height1);
        if (dr >= 0.01f && dh < 0.01f) {
            radial = 0.0f;
            axial = 1.0f;
        } else if (dr >= 0.01f) {
            // The pair is proportional to (dh, dr), the perpendicular of the slope: dr = 1 and dh
            // = 2 give radial 1 and axial 0.5. The length does not matter, because the result is
            // normalised after the transform.
            radial = dr;
            axial = dr * dr / dh;
            // The two sign flips keep the normal pointing outwards. A cone that widens with height
            // gets a negative axial part, one that narrows with height a positive one.
            if (size1 > size2)
                axial = -axial;
            if (height2 > height1)
                axial = -axial;
        }
    }
    // A sheet fills no fade arrays, so `isSheet` must come with a null `eye`; the sheet emitters
    // keep to this. With 4 segments from 0 the factor runs from -0.5 to 0.5.
    for (u32 k = 0; k < count && isSheet; ++k) {
        // Along the sine slot from -half / segments of each edge's length.
        const f32 e = f32(s32(k + g.mFirst) - s32(g.mSegments / 2)) * (1.0f / f32(g.mSegments));
        a[k] = transformPoint(planeVector(plane, e * size1, 0.0f, height1), m);
        b[k] = transformPoint(planeVector(plane, e * size2, 0.0f, height2), m);
    }
    for (u32 k = 0; k < count && !isSheet; ++k) {
        // The table holds sines only; the cosine is the sine a quarter turn further on, masked so
        // that the index wraps.
        const u32 angle = ringAngle(k, g);
        const f32 sine = gZeSinTable[angle], cosine = gZeSinTable[(angle + kZeAngleQuarter) & kZeAngleMask];
        a[k] = transformPoint(planeVector(plane, sine * size1, cosine * size1, height1), m);
        b[k] = transformPoint(planeVector(plane, sine * size2, cosine * size2, height2), m);
        if (eye) {
            // One normal serves both edges, since the side is straight between them; the fades
            // still differ because each edge point has its own direction to the eye.
            const ZeVector3 n = vfrNormalisedIfLong(
                transformVector(planeVector(plane, sine * radial, cosine * radial, axial), m));
            const bool oneSided = (shape & kOneSided) != 0;
            fadeA[k] = viewFade(block, n, a[k], *eye, oneSided);
            fadeB[k] = viewFade(block, n, b[k], *eye, oneSided);
        }
    }
    // When last is exactly one below first, the count is 1 and passes the check above, but a
    // single point bounds no segment.
    if (g.mLast < g.mFirst)
        return;

    const u32 colourA = vfrVertexColour(state.mColor[0]), colourB = vfrVertexColour(state.mColor[1]);
    EffectPrimVertex v[4];
    const std::optional<CornerUV> uv = cell ? std::optional<CornerUV>(*cell) : std::nullopt;
    for (u32 c = 0; c < 4; ++c) {
        // Filled once for the whole band; the loops below change only position, colour and texture
        // coordinates.
        effectFillPrim(v[c], {}, colourA, uv ? uv->mCorner[c].mU : 0.0f, uv ? uv->mCorner[c].mV : 0.0f, 1.0f,
                       s16(state.mValue), {}, {});
        v[c].mByte = 0;
    }
    const u32 segmentRepeat = vfrRead<u16>(block, kSegmentRepeat),
              rowRepeat = vfrRead<u16>(block, kRowRepeat);
    const u32 kind = (shape >> 16) & 15, curve = (shape >> 20) & 15;
    const u32 fadeLength = vfrRead<u16>(block, kFadeLength);
    const bool border = (vfrRead<u32>(block, kDrawFlags) & kBorderFade) != 0;
    // Only the low 16 bits of the word are kept.
    const s16 tag = s16(vfrRead<u32>(block, kFlagWord));
    const u8 byte = vfrRead<u8>(block, 3);
    const f32 step = 1.0f / f32(g.mRows);
    for (u32 i = g.mFirst; i <= g.mLast; ++i) {
        const u32 k = i - g.mFirst;
        // Corners 0 and 1 belong to the first edge, 2 and 3 to the second; odd corners are one
        // point further along. This is why the fade code below finds the column with `c & 1` and
        // the row with `c >> 1`.
        const ZeVector3 ends[4] = {a[k], a[k + 1], b[k], b[k + 1]};
        if (uv && segmentRepeat > 0)
            uv->segment(v, i, segmentRepeat);
        for (u32 j = g.mFirstRow; j <= g.mLastRow; ++j) {
            // The colours are set anew for every row, because the view fade and the border below
            // change them in place and would otherwise build up from quad to quad. Kind 0 keeps
            // the first colour over the whole band.
            if (kind == 0) {
                for (EffectPrimVertex& corner : v)
                    corner.mColor = colourA;
            } else {
                // The near colour belongs to row line j and the far one to j + 1, so neighbouring
                // quads have the same colour on their shared line.
                const u32 near =
                    effectLerpColor(colourA, colourB, vfrFadeCurve(j, g.mRows, curve, kind, fadeLength));
                const u32 far =
                    effectLerpColor(colourA, colourB, vfrFadeCurve(j + 1, g.mRows, curve, kind, fadeLength));
                v[0].mColor = v[1].mColor = near;
                v[2].mColor = v[3].mColor = far;
            }
            if (uv && rowRepeat > 0)
                vfrStripSegmentUV(uv->mCorner, j % (rowRepeat + 1), v, 1.0f / f32(rowRepeat + 1),
                                  uv->mIsTurned);
            vfrStripSegment(ends, j, v, step);
            if (eye) {
                // The two edge fades are blended by the row's position, as fades exist only at the
                // edges: with 4 rows, row 1 takes them at 0.25 and 0.5.
                const f32 t[2] = {f32(j) * step, f32(j + 1) * step};
                for (u32 c = 0; c < 4; ++c) {
                    const u32 column = k + (c & 1);
                    const f32 along = t[c >> 1];
                    v[c].mColor =
                        scaledAlpha(v[c].mColor, fadeA[column] * (1.0f - along) + fadeB[column] * along);
                }
            }
            bool turned = false;
            // The border clears only the alpha of corners on the outer rim, so the outermost quads
            // fade out and the colour stays. With a single column or row, only its first side is
            // cleared, as the last one is tested in an else.
            if (border) {
                if (i == g.mFirst)
                    v[0].mColor &= 0x00FFFFFF, v[2].mColor &= 0x00FFFFFF;
                else if (i == g.mLast)
                    v[1].mColor &= 0x00FFFFFF, v[3].mColor &= 0x00FFFFFF;
                if (j == g.mFirstRow)
                    v[0].mColor &= 0x00FFFFFF, v[1].mColor &= 0x00FFFFFF;
                else if (j == g.mLastRow)
                    v[2].mColor &= 0x00FFFFFF, v[3].mColor &= 0x00FFFFFF;
                turned = (i == g.mFirst && j == g.mFirstRow) || (i == g.mLast && j == g.mLastRow);
            }
            // The turned order is a quarter turn of the same four corners, matching the turned
            // table of `CornerUV`. The winding is kept, but different corners land in the two
            // middle slots.
            static constexpr u8 kPlain[4] = {0, 1, 2, 3}, kTurned[4] = {1, 3, 0, 2};
            const u8* o = turned ? kTurned : kPlain;
            if (uv)
                effectAddLitQuadEx(batch, &v[o[0]], &v[o[1]], &v[o[2]], &v[o[3]], byte, header, tag, key);
            else
                effectAddQuad(batch, &v[o[0]], &v[o[1]], &v[o[2]], &v[o[3]], tag, byte, header, key);
        }
    }
}

/// Queues one triangle or quad of a shape, lit with a texture cell.
struct ShapeFaces {
    // A reference, so this object must not outlive the batch it was made with.
    sPrim::Batch& mBatch;
    s32 mKey;
    u32 mHeader;
    s16 mTag;
    u8 mByte;
    bool mIsLit;

    // The four queueing calls take tag, byte and header in three different orders. All are
    // integers here, so each call's own order has to be watched when one is edited.
    void triangle(const EffectPrimVertex& a, const EffectPrimVertex& b, const EffectPrimVertex& c) const {
        if (mIsLit)
            effectAddLitTriangle(mBatch, &a, &b, &c, mByte, mTag, mHeader, mKey);
        else
            effectAddTriangle(mBatch, &a, &b, &c, mTag, mByte, mHeader, mKey);
    }
    void quad(const EffectPrimVertex& a, const EffectPrimVertex& b, const EffectPrimVertex& c,
              const EffectPrimVertex& d) const {
        if (mIsLit)
            effectAddLitQuadEx(mBatch, &a, &b, &c, &d, mByte, mHeader, mTag, mKey);
        else
            effectAddQuad(mBatch, &a, &b, &c, &d, mTag, mByte, mHeader, mKey);
    }
};

/// Angle index of latitude ring `j` of `rows`, rounded as the ring angles are.
u32 latitudeAngle(u32 j, u32 rows) {
    // Half a turn is spread over the rows, so the index runs from 0 at the top pole to 2048 at the
    // bottom; with 4 rows, ring 1 is at 512, or 45 degrees.
    const f32 angle = f32(j) * (1.0f / f32(rows)) * 3.1415927f * 651.8986f;
    return std::bit_cast<u32>(angle + 12582912.0f) & kZeAngleMask;
}

/// The sphere emitters: rings of latitude from pole to pole in the slice's two ring arrays, fans at the poles
/// and quads between the rings; an `eye` adds the view fade of every point, a `cell` texture coordinates.
void emitSphereShape(const ZeMatrix& m, const ZeByteSpan& block, sPrim::Batch& batch, u8* slice, s32 key,
                     u32 header, const VfrDrawState& state, const ZeVector3* eye, const VfrShapeCell* cell) {
    const ShapeGrid g(block);
    const u32 count = g.points(), rows = g.mRows;
    // Two rows at least, the last drawn one above the bottom pole, and non-zero counts: no stale ring is
    // read.
    if (!slice || count == 0 || g.mSegments == 0 || rows < 2 || g.mLastRow > rows - 1 || g.mLast < g.mFirst ||
        g.mLastRow < g.mFirstRow)
        return;
    const u32 shape = vfrRead<u32>(block, kShapeWord), plane = (shape >> 4) & 15;
    // Here x is the radius, z the half height along the axis and w the offset of the centre; y is
    // not used.
    const f32 r = state.mVector.x, h = state.mVector.z, c = state.mVector.w;
    // Two rings of points, then two rings of fades, swapped between upper and lower as the rows
    // advance.
    auto* rings = reinterpret_cast<ZeVector3*>(slice);
    auto* fades = reinterpret_cast<f32*>(rings + 2 * count);
    const bool oneSided = (shape & kOneSided) != 0;
    // The normals go through the rows over their squared lengths; a row shorter than 0.01 is 100 x its axis.
    ZeMatrix normalRows = ZeMatrix::identity();
    for (u32 i = 0; i < 3; ++i) {
        const ZeVector3 row(m.m[i][0], m.m[i][1], m.m[i][2]);
        const f32 length2 = row.x * row.x + row.y * row.y + row.z * row.z;
        ZeVector3 axis;
        axis[i] = 100.0f;
        // For perpendicular rows this is the inverse transpose, which keeps normals right under
        // uneven scaling: a row (2, 0, 0) becomes (0.5, 0, 0). The short-row case avoids a
        // division by almost zero.
        normalRows.setRow(i, std::sqrt(length2) < 0.01f ? axis : row * (1.0f / length2), 0.0f);
    }
    // The local position doubles as the normal. This dereferences `eye`, so it may be called only
    // when there is one.
    const auto fadeOf = [&](const ZeVector3& local, const ZeVector3& point) {
        return viewFade(block, vfrNormalisedIfLong(transformVector(local, normalRows)), point, *eye,
                        oneSided);
    };
    const auto ring = [&](u32 j, u32 which) {
        const u32 latitude = latitudeAngle(j, rows);
        // At ring j the sine of the latitude scales the ring's radius and its cosine the height,
        // from h + c down to c - h.
        const f32 sinPhi = gZeSinTable[latitude] * r;
        const f32 axial = gZeSinTable[(latitude + kZeAngleQuarter) & kZeAngleMask] * h + c;
        for (u32 k = 0; k < count; ++k) {
            const u32 angle = ringAngle(k, g);
            const f32 sine = gZeSinTable[angle],
                      cosine = gZeSinTable[(angle + kZeAngleQuarter) & kZeAngleMask];
            const ZeVector3 local = planeVector(plane, sine * sinPhi, cosine * sinPhi, axial);
            ZeVector3& point = rings[which * count + k];
            point = transformPoint(local, m);
            if (eye)
                fades[which * count + k] = fadeOf(local, point);
        }
    };
    // The poles are single points and are not stored in the rings. With h = 2 and c = 1 they lie
    // at 3 and -1 on the axis.
    const ZeVector3 topLocal = planeVector(plane, 0.0f, 0.0f, h + c);
    const ZeVector3 bottomLocal = planeVector(plane, 0.0f, 0.0f, c - h);
    const ZeVector3 top = transformPoint(topLocal, m), bottom = transformPoint(bottomLocal, m);
    const f32 topFade = eye ? fadeOf(topLocal, top) : 1.0f,
              bottomFade = eye ? fadeOf(bottomLocal, bottom) : 1.0f;

    const std::optional<CornerUV> uv = cell ? std::optional<CornerUV>(*cell) : std::nullopt;
    EffectPrimVertex v[4];
    for (u32 k = 0; k < 4; ++k) {
        // Colour 0 is only a filler; the row loop assigns the colour of every corner before it is
        // queued.
        effectFillPrim(v[k], {}, 0, uv ? uv->mCorner[k].mU : 0.0f, uv ? uv->mCorner[k].mV : 0.0f, 1.0f,
                       s16(state.mValue), {}, {});
        v[k].mByte = 0;
    }
    const u32 segmentRepeat = vfrRead<u16>(block, kSegmentRepeat),
              rowRepeat = vfrRead<u16>(block, kRowRepeat);
    const u32 colourA = vfrVertexColour(state.mColor[0]), colourB = vfrVertexColour(state.mColor[1]);
    const u32 kind = (shape >> 16) & 15, curve = (shape >> 20) & 15;
    const u32 fadeLength = vfrRead<u16>(block, kFadeLength);
    const bool border = (vfrRead<u32>(block, kDrawFlags) & kBorderFade) != 0;
    const ShapeFaces faces{
        batch, key, header, s16(vfrRead<u32>(block, kFlagWord)), vfrRead<u8>(block, 3), uv.has_value()};
    const auto coloured = [&](u32 colour, f32 fade) { return eye ? scaledAlpha(colour, fade) : colour; };
    const auto clear = [](EffectPrimVertex& vertex) { vertex.mColor &= 0x00FFFFFF; };

    // Slot 0 needs a ring beforehand only if drawing starts below the top fan; for row 0 the upper
    // ring is never read.
    u32 lower = 0;
    if (g.mFirstRow > 0)
        ring(g.mFirstRow, 0);
    for (u32 j = g.mFirstRow; j <= g.mLastRow; ++j) {
        const u32 upper = lower;
        // Each row's lower ring becomes the next row's upper one, so a ring is computed once. With
        // 4 rows from 0, ring 1 goes to slot 1, ring 2 to slot 0 and ring 3 to slot 1, where the
        // bottom fan reads it as its upper ring.
        lower ^= 1;
        if (j < rows - 1)
            ring(j + 1, lower);
        u32 cu = colourA, cl = colourA;
        if (kind != 0) {
            cu = effectLerpColor(colourA, colourB, vfrFadeCurve(j, rows, curve, kind, fadeLength));
            cl = effectLerpColor(colourA, colourB, vfrFadeCurve(j + 1, rows, curve, kind, fadeLength));
        }
        // Rows are the outer loop here, so the coordinates along the rows are set once for all
        // segments of the row.
        if (uv && rowRepeat > 0)
            vfrStripSegmentUV(uv->mCorner, j % (rowRepeat + 1), v, 1.0f / f32(rowRepeat + 1), uv->mIsTurned);
        for (u32 i = g.mFirst; i <= g.mLast; ++i) {
            const u32 k = i - g.mFirst;
            if (uv && segmentRepeat > 0) {
                uv->segment(v, i, segmentRepeat);
            } else if (uv) {
                // Without a segment repeat, the coordinate along the segments goes back to the
                // full width of the cell, whatever the row call above left in it.
                for (u32 n = 0; n < 4; ++n)
                    (uv->mIsTurned ? v[n].mV : v[n].mU) =
                        uv->mIsTurned ? uv->mCorner[n].mV : uv->mCorner[n].mU;
            }
            const u32 upperAt = upper * count + k, lowerAt = lower * count + k;
            if (j == 0) {
                // The pole is a copy, so corner 1 keeps its own coordinates. Its U is the middle
                // of the segment: 0.25 and 0.5 give 0.375.
                EffectPrimVertex pole = v[1];
                pole.mPos = top;
                pole.mU = (v[0].mU + v[1].mU) * 0.5f;
                pole.mColor = coloured(cu, topFade);
                v[2].mPos = rings[lowerAt];
                v[3].mPos = rings[lowerAt + 1];
                v[2].mColor = coloured(cl, eye ? fades[lowerAt] : 1.0f);
                v[3].mColor = coloured(cl, eye ? fades[lowerAt + 1] : 1.0f);
                // The border clears ring corners only; the pole keeps its colour.
                if (border && i == g.mFirst)
                    clear(v[2]);
                else if (border && i == g.mLast)
                    clear(v[3]);
                faces.triangle(pole, v[2], v[3]);
            } else if (j == rows - 1) {
                // The bottom fan mirrors the top one: the pole replaces the two lower corners and
                // the stored ring supplies the upper ones.
                EffectPrimVertex pole = v[2];
                pole.mPos = bottom;
                pole.mU = (v[2].mU + v[3].mU) * 0.5f;
                pole.mColor = coloured(cl, bottomFade);
                v[0].mPos = rings[upperAt];
                v[1].mPos = rings[upperAt + 1];
                v[0].mColor = coloured(cu, eye ? fades[upperAt] : 1.0f);
                v[1].mColor = coloured(cu, eye ? fades[upperAt + 1] : 1.0f);
                if (border) {
                    if (i == g.mFirst)
                        clear(v[0]);
                    else if (i == g.mLast)
                        clear(v[1]);
                    if (j == g.mFirstRow)
                        clear(v[0]), clear(v[1]);
                }
                faces.triangle(v[0], v[1], pole);
            } else {
                // The same corner order as in the band: upper ring first, odd corners one point
                // further along.
                const u32 at[4] = {upperAt, upperAt + 1, lowerAt, lowerAt + 1};
                for (u32 n = 0; n < 4; ++n) {
                    v[n].mPos = rings[at[n]];
                    v[n].mColor = coloured(n < 2 ? cu : cl, eye ? fades[at[n]] : 1.0f);
                }
                bool turned = false;
                if (border) {
                    if (i == g.mFirst)
                        clear(v[0]), clear(v[2]);
                    else if (i == g.mLast)
                        clear(v[1]), clear(v[3]);
                    if (j == g.mFirstRow)
                        clear(v[0]), clear(v[1]);
                    else if (j == g.mLastRow)
                        clear(v[2]), clear(v[3]);
                    turned = (i == g.mFirst && j == g.mLastRow) || (i == g.mLast && j == g.mFirstRow);
                }
                // The turned order is the same winding-preserving quarter turn as the band's.
                if (turned)
                    faces.quad(v[1], v[3], v[0], v[2]);
                else
                    faces.quad(v[0], v[1], v[2], v[3]);
            }
        }
    }
}

using Emit = void (*)(const ZeMatrix&, const ZeByteSpan&, sPrim::Batch&, u8*, s32, u32, const VfrDrawState&,
                      const ZeVector3*, const VfrShapeCell*);

// The wrappers give the three shapes one signature, so that `drawShapes` can take any of them as
// an `Emit` pointer.
void emitRing(const ZeMatrix& m, const ZeByteSpan& block, sPrim::Batch& batch, u8* slice, s32 key, u32 header,
              const VfrDrawState& state, const ZeVector3* eye, const VfrShapeCell* cell) {
    emitBand(false, m, block, batch, slice, key, header, state, eye, cell);
}

void emitSphere(const ZeMatrix& m, const ZeByteSpan& block, sPrim::Batch& batch, u8* slice, s32 key,
                u32 header, const VfrDrawState& state, const ZeVector3* eye, const VfrShapeCell* cell) {
    emitSphereShape(m, block, batch, slice, key, header, state, eye, cell);
}

/// Sheets have no view fade.
void emitSheet(const ZeMatrix& m, const ZeByteSpan& block, sPrim::Batch& batch, u8* slice, s32 key,
               u32 header, const VfrDrawState& state, const ZeVector3*, const VfrShapeCell* cell) {
    emitBand(true, m, block, batch, slice, key, header, state, nullptr, cell);
}

/// The per-generator frame of every sub-mode: batch, key, basis, fade, and per particle its frame and state.
template <bool Lerp, bool Faded>
void drawShapes(U& unit, cTrans* context, U::Generator& g, u8* slice, Emit emit, bool textured) {
    const ZeByteSpan& block = g.mTypeParam;
    // Nothing is drawn when no batch could be opened. The key is shared by all particles of the
    // draw, while the header comes from each particle.
    const auto [opened, fade, key] = vfrOpenDraw(context, g, unit, Faded);
    if (!opened)
        return;
    sPrim::Batch& batch = *opened;
    VfrShapeCell cell;
    if (textured) {
        vfrSetTextures(batch, g);
        // Without an entry resource the scale is 1, so the coordinates stay in the units of the
        // cell.
        cell.mUScale = g.mpEntryRes ? g.mpEntryRes->mTexelSize[0] : 1.0f;
        cell.mVScale = g.mpEntryRes ? g.mpEntryRes->mTexelSize[1] : 1.0f;
    }
    const u32 shape = vfrRead<u32>(block, kShapeWord);
    const u32 axis = (shape >> 24) & 15;
    ZeMatrix basis = context->getBlock().mViewI;
    // The eye is the translation row of the inverse view matrix and must be read before
    // `vfrAxisBasis`, which is handed that matrix to change.
    const ZeVector3 eye(basis.m[3][0], basis.m[3][1], basis.m[3][2]);
    if (axis != 0)
        vfrAxisBasis(axis, basis);
    // The comparison is true when any of the top four bits is set, so the one-sided flag alone,
    // 0x20000000, also turns the view fade on.
    const bool viewFaded = shape >= kViewFaded;
    const f32 t = Lerp ? unit.getTimeInterpolationRate() : 0.0f;
    const VfrDrawFade fading(Faded, fade, g, eye, t);
    for (U::Particle* q = g.mpActiveHead; q; q = q->mpNext) {
        // The cast is unchecked, so this draw may be used only for generators whose particles are
        // `ShapeParticle`.
        const auto& p = static_cast<const U::ShapeParticle&>(*q);
        // Bit 0 of the state selects the current one of two stored pattern positions; the other
        // one is the previous. The pattern index is chosen from both and `t`.
        const u32 current = p.mState & 1, previous = current ^ 1;
        // A cell beyond the pattern data draws nothing for the particle.
        if (textured && !vfrPatternCell(g, p.mPattern.mNumber,
                                        effectPatternIndex(p.mPattern, p.mPatternPos[previous],
                                                           p.mPatternPos[current], t),
                                        cell.mRect))
            continue;
        // The one cell object serves all particles, so its rectangle and flags are renewed for
        // each of them before the emit.
        cell.mFlags = p.mPattern.mFlags;
        // With axis 0 the particle's own matrix is used and the basis is left out. The
        // interpolating call also serves the path without interpolation, where `t` is 0.
        const ZeMatrix m = axis != 0 ? (Lerp ? vfrParticleMatrixInLerp(p, p.mOrient, basis, t)
                                             : vfrParticleMatrixIn(p, p.mOrient, basis))
                                     : vfrParticleMatrixLerp(p, p.mOrient, t);
        VfrDrawState state;
        if constexpr (Lerp)
            vfrParticleStateLerp(p.mValues, p.mColor, p.mDrawIntensity, p.mState, t, state);
        else
            vfrParticleStatePrev(p.mValues, p.mColor, p.mDrawIntensity, p.mState, state);
        // The distance fade works on the state's colours, so it has to run before the emitter
        // reads them; a false result skips the particle.
        if constexpr (Faded) {
            const ZeVector3 pos(m.m[3][0], m.m[3][1], m.m[3][2]);
            if (!fading.fadeColours(batch, g, p, pos, t, state.mColor, 2))
                continue;
        }
        emit(m, block, batch, slice, key, p.mKey[0], state, viewFaded ? &eye : nullptr,
             textured ? &cell : nullptr);
    }
}

/// The draw of a sub-mode on a path, or null when the sub-mode draws nothing.
template <bool Lerp, bool Faded>
VfrDraw subModeDraw(u32 subMode) {
    // The table returns the exported draw functions rather than template instances, so a
    // sub-mode's function is the same whether it is called directly or through the dispatch. An
    // unknown sub-mode gives null, which `dispatch` takes as nothing to draw.
    switch (subMode) {
    case VfrShapeRing:
        return Faded ? (Lerp ? &vfrDrawFadedRingsLerp : &vfrDrawFadedRings)
                     : (Lerp ? &vfrDrawRingsLerp : &vfrDrawRings);
    case VfrShapeTexturedRing:
        return Faded ? (Lerp ? &vfrDrawFadedTexturedRingsLerp : &vfrDrawFadedTexturedRings)
                     : (Lerp ? &vfrDrawTexturedRingsLerp : &vfrDrawTexturedRings);
    case VfrShapeSphere:
        return Faded ? (Lerp ? &vfrDrawFadedSpheresLerp : &vfrDrawFadedSpheres)
                     : (Lerp ? &vfrDrawSpheresLerp : &vfrDrawSpheres);
    case VfrShapeTexturedSphere:
        return Faded ? (Lerp ? &vfrDrawFadedTexturedSpheresLerp : &vfrDrawFadedTexturedSpheres)
                     : (Lerp ? &vfrDrawTexturedSpheresLerp : &vfrDrawTexturedSpheres);
    case VfrShapeSheet:
        return Faded ? (Lerp ? &vfrDrawFadedSheetsLerp : &vfrDrawFadedSheets)
                     : (Lerp ? &vfrDrawSheetsLerp : &vfrDrawSheets);
    case VfrShapeTexturedSheet:
        return Faded ? (Lerp ? &vfrDrawFadedTexturedSheetsLerp : &vfrDrawFadedTexturedSheets)
                     : (Lerp ? &vfrDrawTexturedSheetsLerp : &vfrDrawTexturedSheets);
    default:
        return nullptr;
    }
}

template <bool Lerp, bool Faded>
void dispatch(U& unit, cTrans* context, U::Generator& g, u8* slice) {
    // The emitters reject a null slice as well, but stopping here avoids opening a batch for
    // nothing.
    if (!slice)
        return;
    if (VfrDraw draw = subModeDraw<Lerp, Faded>(vfrRead<u32>(g.mTypeParam, kShapeWord) & 15))
        draw(unit, context, g, slice);
}

}  // namespace

// The exported emitters choose the features by pointer: a null `eye` means no view fade, a null
// cell unlit faces without texture coordinates.
void vfrEmitRing(const ZeMatrix& m, const ZeByteSpan& block, sPrim::Batch& batch, u8* slice, s32 key,
                 u32 header, const VfrDrawState& state) {
    emitBand(false, m, block, batch, slice, key, header, state, nullptr, nullptr);
}
// The eye is subtracted from points already transformed by `m`, so it must be given in the space
// that `m` leads to.
void vfrEmitRingViewFaded(const ZeMatrix& m, const ZeByteSpan& block, sPrim::Batch& batch, u8* slice, s32 key,
                          u32 header, const VfrDrawState& state, const ZeVector3& eye) {
    emitBand(false, m, block, batch, slice, key, header, state, &eye, nullptr);
}
void vfrEmitTexturedRing(const ZeMatrix& m, const ZeByteSpan& block, sPrim::Batch& batch, u8* slice, s32 key,
                         u32 header, const VfrDrawState& state, const VfrShapeCell& cell) {
    emitBand(false, m, block, batch, slice, key, header, state, nullptr, &cell);
}
void vfrEmitTexturedRingViewFaded(const ZeMatrix& m, const ZeByteSpan& block, sPrim::Batch& batch, u8* slice,
                                  s32 key, u32 header, const VfrDrawState& state, const VfrShapeCell& cell,
                                  const ZeVector3& eye) {
    emitBand(false, m, block, batch, slice, key, header, state, &eye, &cell);
}

// The sphere reads the state's vector differently from the ring and sheet, so one state cannot be
// passed on between the shapes unchanged.
void vfrEmitSphere(const ZeMatrix& m, const ZeByteSpan& block, sPrim::Batch& batch, u8* slice, s32 key,
                   u32 header, const VfrDrawState& state) {
    emitSphereShape(m, block, batch, slice, key, header, state, nullptr, nullptr);
}
void vfrEmitSphereViewFaded(const ZeMatrix& m, const ZeByteSpan& block, sPrim::Batch& batch, u8* slice,
                            s32 key, u32 header, const VfrDrawState& state, const ZeVector3& eye) {
    emitSphereShape(m, block, batch, slice, key, header, state, &eye, nullptr);
}
void vfrEmitTexturedSphere(const ZeMatrix& m, const ZeByteSpan& block, sPrim::Batch& batch, u8* slice,
                           s32 key, u32 header, const VfrDrawState& state, const VfrShapeCell& cell) {
    emitSphereShape(m, block, batch, slice, key, header, state, nullptr, &cell);
}
void vfrEmitTexturedSphereViewFaded(const ZeMatrix& m, const ZeByteSpan& block, sPrim::Batch& batch,
                                    u8* slice, s32 key, u32 header, const VfrDrawState& state,
                                    const VfrShapeCell& cell, const ZeVector3& eye) {
    emitSphereShape(m, block, batch, slice, key, header, state, &eye, &cell);
}

// The two edges are straight lines of lengths x and y at heights z and w, so unequal lengths give
// a trapezium.
void vfrEmitSheet(const ZeMatrix& m, const ZeByteSpan& block, sPrim::Batch& batch, u8* slice, s32 key,
                  u32 header, const VfrDrawState& state) {
    emitBand(true, m, block, batch, slice, key, header, state, nullptr, nullptr);
}
void vfrEmitTexturedSheet(const ZeMatrix& m, const ZeByteSpan& block, sPrim::Batch& batch, u8* slice, s32 key,
                          u32 header, const VfrDrawState& state, const VfrShapeCell& cell) {
    emitBand(true, m, block, batch, slice, key, header, state, nullptr, &cell);
}

// These four differ only in interpolation and distance fade; the view fade comes from the shape
// word on all four paths.
void vfrDrawShapes(U& unit, cTrans* context, U::Generator& g, u8* slice) {
    dispatch<false, false>(unit, context, g, slice);
}
void vfrDrawShapesLerp(U& unit, cTrans* context, U::Generator& g, u8* slice) {
    dispatch<true, false>(unit, context, g, slice);
}
void vfrDrawFadedShapes(U& unit, cTrans* context, U::Generator& g, u8* slice) {
    dispatch<false, true>(unit, context, g, slice);
}
void vfrDrawFadedShapesLerp(U& unit, cTrans* context, U::Generator& g, u8* slice) {
    dispatch<true, true>(unit, context, g, slice);
}

// In the functions below, the first template argument is interpolation and the second the distance
// fade. They must agree with the function's place in `subModeDraw`, since nothing else ties the
// two together.
void vfrDrawRings(U& unit, cTrans* context, U::Generator& g, u8* slice) {
    drawShapes<false, false>(unit, context, g, slice, &emitRing, false);
}
void vfrDrawRingsLerp(U& unit, cTrans* context, U::Generator& g, u8* slice) {
    drawShapes<true, false>(unit, context, g, slice, &emitRing, false);
}
void vfrDrawFadedRings(U& unit, cTrans* context, U::Generator& g, u8* slice) {
    drawShapes<false, true>(unit, context, g, slice, &emitRing, false);
}
void vfrDrawFadedRingsLerp(U& unit, cTrans* context, U::Generator& g, u8* slice) {
    drawShapes<true, true>(unit, context, g, slice, &emitRing, false);
}
// The last argument turns on the texture set-up and the per-particle cell, and with them the lit
// faces.
void vfrDrawTexturedRings(U& unit, cTrans* context, U::Generator& g, u8* slice) {
    drawShapes<false, false>(unit, context, g, slice, &emitRing, true);
}
void vfrDrawFadedTexturedRings(U& unit, cTrans* context, U::Generator& g, u8* slice) {
    drawShapes<false, true>(unit, context, g, slice, &emitRing, true);
}
void vfrDrawTexturedRingsLerp(U& unit, cTrans* context, U::Generator& g, u8* slice) {
    drawShapes<true, false>(unit, context, g, slice, &emitRing, true);
}
void vfrDrawFadedTexturedRingsLerp(U& unit, cTrans* context, U::Generator& g, u8* slice) {
    drawShapes<true, true>(unit, context, g, slice, &emitRing, true);
}
void vfrDrawSpheres(U& unit, cTrans* context, U::Generator& g, u8* slice) {
    drawShapes<false, false>(unit, context, g, slice, &emitSphere, false);
}
void vfrDrawSpheresLerp(U& unit, cTrans* context, U::Generator& g, u8* slice) {
    drawShapes<true, false>(unit, context, g, slice, &emitSphere, false);
}
void vfrDrawFadedSpheres(U& unit, cTrans* context, U::Generator& g, u8* slice) {
    drawShapes<false, true>(unit, context, g, slice, &emitSphere, false);
}
void vfrDrawFadedSpheresLerp(U& unit, cTrans* context, U::Generator& g, u8* slice) {
    drawShapes<true, true>(unit, context, g, slice, &emitSphere, false);
}
void vfrDrawTexturedSpheres(U& unit, cTrans* context, U::Generator& g, u8* slice) {
    drawShapes<false, false>(unit, context, g, slice, &emitSphere, true);
}
void vfrDrawTexturedSpheresLerp(U& unit, cTrans* context, U::Generator& g, u8* slice) {
    drawShapes<true, false>(unit, context, g, slice, &emitSphere, true);
}
void vfrDrawFadedTexturedSpheres(U& unit, cTrans* context, U::Generator& g, u8* slice) {
    drawShapes<false, true>(unit, context, g, slice, &emitSphere, true);
}
void vfrDrawFadedTexturedSpheresLerp(U& unit, cTrans* context, U::Generator& g, u8* slice) {
    drawShapes<true, true>(unit, context, g, slice, &emitSphere, true);
}
// Sheets ignore the view fade bits of the shape word, because `emitSheet` drops the eye.
void vfrDrawSheets(U& unit, cTrans* context, U::Generator& g, u8* slice) {
    drawShapes<false, false>(unit, context, g, slice, &emitSheet, false);
}
void vfrDrawSheetsLerp(U& unit, cTrans* context, U::Generator& g, u8* slice) {
    drawShapes<true, false>(unit, context, g, slice, &emitSheet, false);
}
void vfrDrawFadedSheets(U& unit, cTrans* context, U::Generator& g, u8* slice) {
    drawShapes<false, true>(unit, context, g, slice, &emitSheet, false);
}
void vfrDrawFadedSheetsLerp(U& unit, cTrans* context, U::Generator& g, u8* slice) {
    drawShapes<true, true>(unit, context, g, slice, &emitSheet, false);
}
void vfrDrawTexturedSheets(U& unit, cTrans* context, U::Generator& g, u8* slice) {
    drawShapes<false, false>(unit, context, g, slice, &emitSheet, true);
}
void vfrDrawFadedTexturedSheets(U& unit, cTrans* context, U::Generator& g, u8* slice) {
    drawShapes<false, true>(unit, context, g, slice, &emitSheet, true);
}
void vfrDrawTexturedSheetsLerp(U& unit, cTrans* context, U::Generator& g, u8* slice) {
    drawShapes<true, false>(unit, context, g, slice, &emitSheet, true);
}
void vfrDrawFadedTexturedSheetsLerp(U& unit, cTrans* context, U::Generator& g, u8* slice) {
    drawShapes<true, true>(unit, context, g, slice, &emitSheet, true);
}
#endif
