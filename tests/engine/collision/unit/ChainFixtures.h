#pragma once
// Hand-made chain definitions and collision shapes, and a model unit whose joints are set directly.
#include "../HandJointedModel.h"
#include "ZeMemoryStream.h"
#include "rChain.h"
#include "uChain.h"
#include "uModel.h"

#include <cstring>
#include <string>
#include <vector>

#if ZE_DX10
/// A model unit whose joints 0 to n - 1 (numbered by index) hang on their parents at local offsets; its
/// world update is the plain product of the local matrices.
class ChainModel : public HandJointedModel<uModel> {
public:
    using JointDesc = HandJoint;
    explicit ChainModel(const std::vector<JointDesc>& joints) : HandJointedModel(joints) {
        updateWorldMatrix();
    }
    void updateLocalMatrix() override { uCoord::updateLocalMatrix(); }
    void updateWorldMatrix() override {
        uCoord::updateLocalMatrix();
        uCoord::updateWorldMatrix();
        for (u32 j = 0; j < mJointNum; ++j) {
            ZeMatrix local;
            mpJoint[j].getMatrix(local);
            const u8 parent = mpJoint[j].mParent;
            mpJoint[j].mWorldMat =
                local * (parent < mJointNum ? mpJoint[parent].mWorldMat : *uCoord::getWorldMatrix(-1));
        }
    }
    ZeVector3 jointPos(u32 j) const { return mpJoint[j].mWorldMat.translation(); }
};

/// One joint record of a hand-made chain definition.
struct JointDesc {
    u32 mJointNo = 0;
    bool mIsFixed = false;
    std::vector<u8> mLinks;
    f32 mMass = 1.0f;
    f32 mSpring = 10.0f;
    f32 mDamping = 0.5f;
    f32 mRadius = 1.0f;
    u32 mModeBits = 0;  // bits 29-31
    f32 mMin[3] = {};
    f32 mMax[3] = {};
};

struct ChainDesc {
    u32 mFlags = 0;  // bit 30: deferred write-back
    std::vector<JointDesc> mJoints;
};

/// A "CHN" file: the header words of the chains, then their records.
inline std::string chainFile(const std::vector<ChainDesc>& chains) {
    std::string data(4 * chains.size(), '\0');
    for (u32 c = 0; c < chains.size(); ++c) {
        const u32 offset = u32(data.size()) - 4 * c;
        const u32 header = u32(chains[c].mJoints.size()) | (offset << 8) | chains[c].mFlags;
        std::memcpy(data.data() + 4 * c, &header, 4);
        for (const JointDesc& j : chains[c].mJoints) {
            uChain::JointRecord r = {};
            r.mWord =
                (j.mIsFixed ? 1u : 0u) | (j.mJointNo << 14) | (u32(j.mLinks.size()) << 26) | j.mModeBits;
            r.mMass = j.mMass;
            for (u32 k = 0; k < j.mLinks.size(); ++k)
                r.mLink[k] = j.mLinks[k];
            std::memcpy(r.mMin, j.mMin, sizeof(r.mMin));
            std::memcpy(r.mMax, j.mMax, sizeof(r.mMax));
            r.mSpring = j.mSpring;
            r.mDamping = j.mDamping;
            r.mRadius = j.mRadius;
            data.append(reinterpret_cast<const char*>(&r), sizeof(r));
        }
    }
    std::string file(16, '\0');
    const u32 header[4] = {rChain::kMagic, 0, u32(chains.size()), u32(data.size())};
    std::memcpy(file.data(), header, sizeof(header));
    return file + data;
}

/// A resource loaded from the bytes; null when they do not load.
template <class T>
T* loadResource(const std::string& bytes) {
    auto* resource = new T;
    ZeMemoryStream in(const_cast<char*>(bytes.data()), u32(bytes.size()), ZeMemoryStream::AccessRead);
    if (resource->load(in))
        return resource;
    resource->release();
    return nullptr;
}

struct ShapeDesc {
    u32 mKind;
    ZeVector3 mP0;
    ZeVector3 mP1;
    f32 mRadius = 0.0f;
    u32 mAttr = 0;
    u32 mJointB = 0;
    u32 mJointA = 0xFFF;
};

inline std::string collisionFile(const std::vector<ShapeDesc>& shapes) {
    std::string file(16, '\0');
    const u32 header[4] = {rChainCol::kMagic, 0, u32(shapes.size()), u32(shapes.size() * 44)};
    std::memcpy(file.data(), header, sizeof(header));
    for (const ShapeDesc& s : shapes) {
        uChain::ShapeRecord r = {};
        r.mWord = s.mAttr | (s.mJointB << 8) | (s.mJointA << 20);
        std::memcpy(r.mP0, &s.mP0, 12);
        r.mKind = s.mKind;
        std::memcpy(r.mP1, &s.mP1, 12);
        r.mRadius = s.mRadius;
        file.append(reinterpret_cast<const char*>(&r), sizeof(r));
    }
    return file;
}

#endif
