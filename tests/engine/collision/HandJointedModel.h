#pragma once
// Model units whose joints the tests set by hand: joints 0 to n - 1, numbered by index, each on its parent
// at a local translation, mapped one to one.
#include "ZeMemory.h"
#include "uModel.h"

#include <new>
#include <vector>

/// One hand-set joint: its parent's index (0xFF for none) and its translation from the parent.
struct HandJoint {
    u8 mParent;
    ZeVector3 mTrans;
};

template <class Model>
class HandJointedModel : public Model {
public:
    explicit HandJointedModel(const std::vector<HandJoint>& joints) {
        using Joint = typename Model::Joint;
        const u32 count = u32(joints.size());
        this->mpJoint = static_cast<Joint*>(zeAlloc(ZeHeapSlot::Unit, sizeof(Joint) * count, 32));
        for (u32 j = 0; j < count; ++j) {
            new (&this->mpJoint[j]) Joint();
            this->mpJoint[j].mNo = u8(j);
            this->mpJoint[j].mParent = joints[j].mParent;
            this->mpJoint[j].mTrans = joints[j].mTrans;
        }
        this->mJointNum = count;
        for (u32 i = 0; i < 256; ++i)
            mMap[i] = i < count ? u8(i) : Model::kNoJoint;
        this->mpJointMap = mMap;
    }

private:
    u8 mMap[256];
};
