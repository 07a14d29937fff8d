#pragma once
// Cloth definitions made in code, and a chain model with the model resource the cloth set-up reads its
// bind pose from.
#include "ChainFixtures.h"
#include "rClothXml.h"
#include "rModel.h"
#include "uCloth.h"

#include <vector>

#if ZE_DX10
/// A model resource with only the inverse bind-pose matrices.
class BindPoseModel : public rModel {
public:
    explicit BindPoseModel(const std::vector<ZeMatrix>& inverse) : mInverse(inverse) {
        mpInverseMatrix = mInverse.data();
        mJointNum = u32(mInverse.size());
    }
    ~BindPoseModel() override {
        mpInverseMatrix = nullptr;
        mJointNum = 0;
    }

private:
    std::vector<ZeMatrix> mInverse;
};

/// A chain model whose bind pose is its first pose, with its model resource.
class ClothModel : public ChainModel {
public:
    explicit ClothModel(const std::vector<JointDesc>& joints) : ChainModel(joints) {
        std::vector<ZeMatrix> inverse;
        for (u32 j = 0; j < getJointNum(); ++j) {
            ZeMatrix m = ZeMatrix::identity();
            m.setRow(3, -jointPos(j), 1.0f);
            inverse.push_back(m);
        }
        mpModel = new BindPoseModel(inverse);
    }
};

struct ChainSpec {
    std::vector<u32> mJoints = {1, 2, 3, 4};
    u32 mType = 0;
    u32 mAxis = 0;
    bool mApplyWpos = false;
    u32 mIteration = 2;
    f32 mGravity = 1.0f;
    f32 mTailLength = 8.0f;
    struct Limit {
        u32 mIndex, mType, mTarget;
        ZeVector3 mMin, mMax;
    };
    std::vector<Limit> mConstraints;
};

inline ChainSpec::Limit pin(u32 index) { return {index, 0, 0, {}, {}}; }

/// An editable definition with one chain per spec, its records built.
inline rClothXml* makeDefinition(const std::vector<ChainSpec>& specs) {
    auto* cloth = new rClothXml;
    for (const ChainSpec& spec : specs) {
        cloth->appendChain();
        auto* chain = zeCast<rClothXml::Chain>(cloth->mChains.get(cloth->mChains.getLength() - 1));
        chain->mChainType = spec.mType;
        chain->mAxis = spec.mAxis;
        chain->mApplyWpos = spec.mApplyWpos;
        chain->mIteration = spec.mIteration;
        chain->mGravity = spec.mGravity;
        for (u32 joint : spec.mJoints)
            chain->mIndexList.add(new rClothXml::Index(joint));
        chain->mTailLength = spec.mTailLength;
        for (const ChainSpec::Limit& limit : spec.mConstraints) {
            auto* constraint = new rClothXml::Constraint;
            constraint->mIndex = limit.mIndex;
            constraint->mType = limit.mType;
            constraint->mTargetJnt = limit.mTarget;
            constraint->mMin = limit.mMin;
            constraint->mMax = limit.mMax;
            chain->mConstraintList.add(constraint);
        }
    }
    cloth->build(*cloth);
    return cloth;
}

#endif
