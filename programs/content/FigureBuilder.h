#pragma once
// Skinned low-polygon models made of coloured boxes and faces: a skeleton whose joint numbers are its
// indices, each box or face bound whole to one joint, in palettes of 32 joints, with vertex colours.
#include "ModelBuilder.h"
#include "ZeVector.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace figure_file {

/// A joint at its bind position in model space; `mParent` 0xFF hangs it from the model.
struct FigureJoint {
    u8 mParent = 0xFF;
    ZeVector3 mPos;
    u8 mNumber = 0xFF;  // the number the code asks for; 0xFF: its index
};

/// A box of half extents `mHalf` around `mCentre` (model space) that moves with `mJoint`, in mesh part
/// `mPart`.
struct FigureBox {
    u8 mJoint = 0;
    ZeVector3 mCentre;
    ZeVector3 mHalf;
    u32 mColour = 0xFFFFFF;  // 0xRRGGBB
    u16 mPart = 0;
};

/// A flat face of four corners (model space) seen from outside in the order lower left, lower right, upper
/// left, upper right; a triangle repeats its upper corner.
struct FigureQuad {
    u8 mJoint = 0;
    ZeVector3 mCorner[4];
    u32 mColour = 0xFFFFFF;  // 0xRRGGBB
    u16 mPart = 0;
};

struct FigureDesc {
    std::vector<FigureJoint> mJoints;  // joints 32p to 32p + 31 make palette p
    std::vector<FigureBox> mBoxes;
    std::vector<FigureQuad> mQuads;  // after the boxes' faces
    u32 mTechnique = 0;              // the material's technique hash
    /// The vertex colours' bytes blue, green, red, alpha, as a colour element reading the word 0xAARRGGBB
    /// takes them; otherwise red, green, blue, alpha, as one of four unsigned bytes does.
    bool mIsBlueFirst = false;
};

/// The vertex kind with one palette of four joints per vertex and a vertex colour.
constexpr u32 kFigureVertexKind = 5;
constexpr u32 kFigureStride = 32;

/// Byte offset of a figure vertex's colour, after its position, joints, normal, tangent and coordinates.
constexpr u32 kFigureColourOffset = 28;

inline u8 unitByte(f32 v) { return u8(std::lround(std::clamp(v * 0.5f + 0.5f, 0.0f, 1.0f) * 255.0f)); }

inline s16 snorm(f32 v) { return s16(std::lround(std::clamp(v, 0.0f, 1.0f) * 32767.0f)); }

/// The model of the description: its joints with their bind matrices, one primitive per mesh part and
/// palette of the faces of its boxes and its faces as a triangle strip, each face's corners in the order
/// (lower left, lower right, upper left, upper right) seen from outside, with one bound record per joint it
/// moves with.
inline ModelDesc buildFigure(const FigureDesc& d) {
    ModelDesc m;
    constexpr u32 kSlots = cModelData::kPaletteJointMax;
    for (size_t j = 0; j < d.mJoints.size(); ++j) {
        const FigureJoint& joint = d.mJoints[j];
        const ZeVector3 offset =
            joint.mParent == 0xFF ? joint.mPos : joint.mPos - d.mJoints[joint.mParent].mPos;
        cModelData::Joint record = {};
        const u8 number = joint.mNumber == 0xFF ? u8(j) : joint.mNumber;
        record.mNo = number;
        record.mParent = joint.mParent;
        record.mSymmetry = 0xFF;
        record.mLength = length(offset);
        record.mOffset[0] = offset.x, record.mOffset[1] = offset.y, record.mOffset[2] = offset.z;
        m.mJoints.push_back(record);
        ZeMatrix local = ZeMatrix::identity();
        local.setRow(3, offset, 1.0f);
        m.mLocal.push_back(local);
        ZeMatrix inverse = ZeMatrix::identity();
        inverse.setRow(3, -joint.mPos, 1.0f);
        m.mInverse.push_back(inverse);
        m.mJointMap[number] = u8(j);
        if (j % kSlots == 0)
            m.mPalettes.push_back({});
        cModelData::Palette& palette = m.mPalettes.back();
        palette.mJoint[palette.mJointNum++] = u8(j);
    }

    // Each box face: its outward normal and an upward axis on it; right = up x normal.
    static const ZeVector3 kFaces[6][2] = {{{0, 0, 1}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}},
                                           {{1, 0, 0}, {0, 1, 0}},  {{-1, 0, 0}, {0, 1, 0}},
                                           {{0, 1, 0}, {0, 0, -1}}, {{0, -1, 0}, {0, 0, 1}}};
    std::vector<FigureQuad> quads;
    for (const FigureBox& box : d.mBoxes) {
        for (const auto& face : kFaces) {
            const ZeVector3 n = face[0], up = face[1], right = cross(up, n);
            const auto scaled = [&](const ZeVector3& axis) {
                return ZeVector3(axis.x * box.mHalf.x, axis.y * box.mHalf.y, axis.z * box.mHalf.z);
            };
            const ZeVector3 c = box.mCentre + scaled(n), r = scaled(right), u = scaled(up);
            quads.push_back(
                {box.mJoint, {c - r - u, c + r - u, c - r + u, c + r + u}, box.mColour, box.mPart});
        }
    }
    quads.insert(quads.end(), d.mQuads.begin(), d.mQuads.end());
    const auto paletteOf = [&](const FigureQuad& quad) { return u32(quad.mJoint) / kSlots; };
    const auto batchOf = [&](const FigureQuad& quad) { return u32(quad.mPart) << 8 | paletteOf(quad); };
    std::stable_sort(quads.begin(), quads.end(),
                     [&](const FigureQuad& a, const FigureQuad& b) { return batchOf(a) < batchOf(b); });

    ZeVector3 lo(1e30f, 1e30f, 1e30f), hi(-1e30f, -1e30f, -1e30f);
    for (const FigureQuad& quad : quads) {
        for (const ZeVector3& p : quad.mCorner) {
            lo = ZeVector3(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
            hi = ZeVector3(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
        }
    }
    // Each joint's bound radius reaches the farthest corner bound to it: the unit's bounds are made of these.
    for (const FigureQuad& quad : quads) {
        if (quad.mJoint >= d.mJoints.size())
            continue;
        f32& radius = m.mJoints[quad.mJoint].mRadius;
        for (const ZeVector3& p : quad.mCorner)
            radius = std::max(radius, length(p - d.mJoints[quad.mJoint].mPos));
    }
    const ZeVector3 size = hi - lo;
    const auto quantise = [&](f32 v, f32 low, f32 extent) {
        return snorm(extent > 0.0f ? (v - low) / extent : 0.0f);
    };
    const auto putVertex = [&](const ZeVector3& p, const ZeVector3& n, const ZeVector3& t, u8 joint,
                               u32 colour) {
        std::vector<u8>& out = m.mVertex[0];
        const s16 position[4] = {quantise(p.x, lo.x, size.x), quantise(p.y, lo.y, size.y),
                                 quantise(p.z, lo.z, size.z), 32767};
        const u8* bytes = reinterpret_cast<const u8*>(position);
        out.insert(out.end(), bytes, bytes + sizeof(position));
        out.insert(out.end(), {u8(joint % kSlots), 0, 0, 0, 255, 0, 0, 0});
        out.insert(out.end(), {unitByte(n.x), unitByte(n.y), unitByte(n.z), 255});
        out.insert(out.end(), {unitByte(t.x), unitByte(t.y), unitByte(t.z), 255});
        out.insert(out.end(), {0, 0, 0, 0});  // coordinates: the neutral maps ignore them
        if (d.mIsBlueFirst)
            out.insert(out.end(), {u8(colour), u8(colour >> 8), u8(colour >> 16), 255});
        else
            out.insert(out.end(), {u8(colour >> 16), u8(colour >> 8), u8(colour), 255});
    };

    u32 vertex = 0;
    for (size_t first = 0; first < quads.size();) {
        size_t end = first;
        while (end < quads.size() && batchOf(quads[end]) == batchOf(quads[first]))
            ++end;
        const u32 firstIndex = u32(m.mIndices.size()), firstVertex = vertex;
        // The box of the part's faces around each joint, in that joint's space.
        std::vector<ZeVector3> jointLo(d.mJoints.size(), ZeVector3(1e30f, 1e30f, 1e30f));
        std::vector<ZeVector3> jointHi(d.mJoints.size(), ZeVector3(-1e30f, -1e30f, -1e30f));
        for (size_t q = first; q < end; ++q) {
            const FigureQuad& quad = quads[q];
            const ZeVector3 across = quad.mCorner[1] - quad.mCorner[0];
            const ZeVector3 n = normalize(cross(across, quad.mCorner[2] - quad.mCorner[0]));
            const ZeVector3 t = normalize(across);
            if (m.mIndices.size() > firstIndex) {
                // Degenerate joins; the face starts at an even place, so it keeps the winding.
                m.mIndices.push_back(m.mIndices.back());
                m.mIndices.push_back(u16(vertex));
            }
            for (const ZeVector3& corner : quad.mCorner) {
                putVertex(corner, n, t, quad.mJoint, quad.mColour);
                m.mIndices.push_back(u16(vertex++));
                if (quad.mJoint < d.mJoints.size()) {
                    const ZeVector3 local = corner - d.mJoints[quad.mJoint].mPos;
                    ZeVector3& a = jointLo[quad.mJoint];
                    ZeVector3& b = jointHi[quad.mJoint];
                    a = ZeVector3(std::min(a.x, local.x), std::min(a.y, local.y), std::min(a.z, local.z));
                    b = ZeVector3(std::max(b.x, local.x), std::max(b.y, local.y), std::max(b.z, local.z));
                }
            }
            m.mPolygonNum += 2;
        }
        u8 boundNum = 0;
        for (size_t j = 0; j < d.mJoints.size(); ++j) {
            if (jointLo[j].x > jointHi[j].x)
                continue;
            cModelData::Bound bound = {};
            bound.mJoint = u32(j);
            const ZeVector3 middle = (jointLo[j] + jointHi[j]) * 0.5f,
                            half = (jointHi[j] - jointLo[j]) * 0.5f;
            const f32 boundSphere[4] = {middle.x, middle.y, middle.z, length(half)};
            std::copy(boundSphere, boundSphere + 4, bound.mSphere);
            const f32 low[3] = {jointLo[j].x, jointLo[j].y, jointLo[j].z};
            const f32 high[3] = {jointHi[j].x, jointHi[j].y, jointHi[j].z};
            std::copy(low, low + 3, bound.mMin);
            std::copy(high, high + 3, bound.mMax);
            for (u32 axis = 0; axis < 3; ++axis)
                bound.mObb[axis][axis] = 1.0f;
            bound.mObb[3][0] = middle.x, bound.mObb[3][1] = middle.y, bound.mObb[3][2] = middle.z;
            bound.mObb[3][3] = 1.0f;
            bound.mExtent[0] = half.x, bound.mExtent[1] = half.y, bound.mExtent[2] = half.z;
            m.mBounds.push_back(bound);
            ++boundNum;
        }
        cModelData::Primitive primitive =
            modelPrimitive(quads[first].mPart, 0, firstIndex, u32(m.mIndices.size()) - firstIndex,
                           u16(firstVertex), u16(vertex - 1), boundNum);
        primitive.mStride[0] = kFigureStride;
        primitive.mFlags = 0x60;  // casts and receives shadows
        primitive.mPalette = u8(paletteOf(quads[first]));
        m.mPrimitives.push_back(primitive);
        first = end;
    }
    m.mVertexNum = vertex;
    cModelData::Material material = modelMaterial(d.mTechnique, kFigureVertexKind, kFigureVertexKind);
    material.mBaseMapAlpha = 1.0f;  // a faded figure blends at its transparency, not at none
    m.mMaterials.push_back(material);

    const ZeVector3 centre = (lo + hi) * 0.5f;
    const f32 sphere[4] = {centre.x, centre.y, centre.z, length(size) * 0.5f};
    std::copy(sphere, sphere + 4, m.mSphere);
    const f32 boxMin[3] = {lo.x, lo.y, lo.z}, boxMax[3] = {hi.x, hi.y, hi.z};
    std::copy(boxMin, boxMin + 3, m.mBoxMin);
    std::copy(boxMax, boxMax + 3, m.mBoxMax);
    m.mLightGroup = 3;
    return m;
}

}  // namespace figure_file
