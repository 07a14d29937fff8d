#pragma once
// The models the model benchmarks build: joints over one quad.
#include "ModelBuilder.h"

#include <algorithm>
#include <string>

/// The file of `d` with what a jointed benchmark model needs besides its joints: palettes over every joint in
/// order (32 joints each), one material and one primitive of four zero vertices.
inline std::string buildJointedModel(ModelDesc& d) {
    const u32 jointNum = u32(d.mJoints.size());
    for (u32 first = 0; first < jointNum; first += 32) {
        cModelData::Palette palette = {};
        palette.mJointNum = std::min(32u, jointNum - first);
        for (u32 i = 0; i < palette.mJointNum; ++i)
            palette.mJoint[i] = u8(first + i);
        d.mPalettes.push_back(palette);
    }
    d.mMaterials.push_back(modelMaterial(0x10000, 0, 0));
    d.mPrimitives.push_back(modelPrimitive(0, 0, 0, 4, 0, 3));
    d.mVertex[0].assign(4 * 32, 0);
    d.mIndices = {0, 1, 2, 3};
    d.mVertexNum = 4;
    return buildModel(d);
}

/// Joints 0-7 a spine, every later joint hanging 8 below its parent, each `offset` from its parent.
inline std::string spineModel(u32 jointNum, const ZeVector3& offset) {
    ModelDesc d;
    for (u32 j = 0; j < jointNum; ++j) {
        const u8 parent = j == 0 ? 0xFF : u8(j < 8 ? j - 1 : j - 8);
        addPosedJoint(d, u8(j), parent, offset, 1.0f, 0.5f);
    }
    return buildJointedModel(d);
}
