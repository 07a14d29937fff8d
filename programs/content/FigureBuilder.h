#pragma once
// Skinned low-polygon models made of coloured boxes: a skeleton whose joint numbers are its indices, each
// box bound whole to one joint, in one palette, with vertex colours.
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
};

/// A box of half extents `mHalf` around `mCentre` (model space) that moves with `mJoint`.
struct FigureBox {
    u8 mJoint = 0;
    ZeVector3 mCentre;
    ZeVector3 mHalf;
    u32 mColour = 0xFFFFFF;  // 0xRRGGBB
};

struct FigureDesc {
    std::vector<FigureJoint> mJoints;  // at most 32, the palette's size
    std::vector<FigureBox> mBoxes;
    u16 mPart = 0;
    u32 mTechnique = 0;  // the material's technique hash
};

/// The vertex kind with one palette of four joints per vertex and a vertex colour.
constexpr u32 kFigureVertexKind = 5;
constexpr u32 kFigureStride = 32;

inline u8 unitByte(f32 v) { return u8(std::lround(std::clamp(v * 0.5f + 0.5f, 0.0f, 1.0f) * 255.0f)); }

inline s16 snorm(f32 v) { return s16(std::lround(std::clamp(v, 0.0f, 1.0f) * 32767.0f)); }

/// The model of the description: its joints with their bind matrices, one primitive of every box as a
/// triangle strip, each face's corners in the order (lower left, lower right, upper left, upper right) seen
/// from outside.
inline ModelDesc buildFigure(const FigureDesc& d) {
    ModelDesc m;
    cModelData::Palette palette = {};
    for (size_t j = 0; j < d.mJoints.size(); ++j) {
        const FigureJoint& joint = d.mJoints[j];
        const ZeVector3 offset =
            joint.mParent == 0xFF ? joint.mPos : joint.mPos - d.mJoints[joint.mParent].mPos;
        cModelData::Joint record = {};
        record.mNo = u8(j);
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
        m.mJointMap[j] = u8(j);
        palette.mJoint[palette.mJointNum++] = u8(j);
    }
    if (palette.mJointNum)
        m.mPalettes.push_back(palette);

    ZeVector3 lo(1e30f, 1e30f, 1e30f), hi(-1e30f, -1e30f, -1e30f);
    for (const FigureBox& box : d.mBoxes) {
        lo = ZeVector3(std::min(lo.x, box.mCentre.x - box.mHalf.x),
                       std::min(lo.y, box.mCentre.y - box.mHalf.y),
                       std::min(lo.z, box.mCentre.z - box.mHalf.z));
        hi = ZeVector3(std::max(hi.x, box.mCentre.x + box.mHalf.x),
                       std::max(hi.y, box.mCentre.y + box.mHalf.y),
                       std::max(hi.z, box.mCentre.z + box.mHalf.z));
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
        out.insert(out.end(), {joint, 0, 0, 0, 255, 0, 0, 0});
        out.insert(out.end(), {unitByte(n.x), unitByte(n.y), unitByte(n.z), 255});
        out.insert(out.end(), {unitByte(t.x), unitByte(t.y), unitByte(t.z), 255});
        out.insert(out.end(), {0, 0, 0, 0});  // coordinates: the neutral maps ignore them
        out.insert(out.end(), {u8(colour >> 16), u8(colour >> 8), u8(colour), 255});
    };

    // Each face: its outward normal and an upward axis on it; right = up x normal.
    static const ZeVector3 kFaces[6][2] = {{{0, 0, 1}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}},
                                           {{1, 0, 0}, {0, 1, 0}},  {{-1, 0, 0}, {0, 1, 0}},
                                           {{0, 1, 0}, {0, 0, -1}}, {{0, -1, 0}, {0, 0, 1}}};
    u32 vertex = 0;
    for (const FigureBox& box : d.mBoxes) {
        for (const auto& face : kFaces) {
            const ZeVector3 n = face[0], up = face[1], right = cross(up, n);
            const auto scaled = [&](const ZeVector3& axis) {
                return ZeVector3(axis.x * box.mHalf.x, axis.y * box.mHalf.y, axis.z * box.mHalf.z);
            };
            const ZeVector3 c = box.mCentre + scaled(n), r = scaled(right), u = scaled(up);
            if (!m.mIndices.empty()) {
                // Degenerate joins; the face starts at an even place, so it keeps the winding.
                m.mIndices.push_back(m.mIndices.back());
                m.mIndices.push_back(u16(vertex));
            }
            for (const ZeVector3& corner : {c - r - u, c + r - u, c - r + u, c + r + u}) {
                putVertex(corner, n, right, box.mJoint, box.mColour);
                m.mIndices.push_back(u16(vertex++));
            }
            m.mPolygonNum += 2;
        }
    }
    m.mVertexNum = vertex;
    m.mMaterials.push_back(modelMaterial(d.mTechnique, kFigureVertexKind, kFigureVertexKind));
    cModelData::Primitive primitive =
        modelPrimitive(d.mPart, 0, 0, u32(m.mIndices.size()), 0, u16(vertex ? vertex - 1 : 0));
    primitive.mStride[0] = kFigureStride;
    primitive.mFlags = 0x60;  // casts and receives shadows
    m.mPrimitives.push_back(primitive);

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
