#pragma once
// A human variant with joints of its own at given world matrices, for the tests that need a skeleton
// without a model file.
#include "ZeMemory.h"
#include "uHuman.h"

#include <new>
#include <vector>

/// `Base` with joints 0 to n - 1 at `worlds`, every joint-map entry below n naming its own joint.
template <class Base>
class JointedHuman : public Base {
public:
    void giveJoints(const std::vector<ZeMatrix>& worlds) {
        const u32 count = u32(worlds.size());
        this->mpJoint =
            static_cast<uModel::Joint*>(zeAlloc(ZeHeapSlot::Unit, sizeof(uModel::Joint) * count, 32));
        for (u32 j = 0; j < count; ++j) {
            new (&this->mpJoint[j]) uModel::Joint();
            this->mpJoint[j].mNo = u8(j);
            this->mpJoint[j].mWorldMat = worlds[j];
        }
        this->mJointNum = count;
        for (u32 i = 0; i < 256; ++i)
            mMap[i] = i < count ? u8(i) : uModel::kNoJoint;
        this->mpJointMap = mMap;
    }
    uModel::Joint& joint(u32 index) { return this->mpJoint[index]; }
    /// Joint `index` takes the number `numbers[index]`; the map names no joint for any other number.
    void numberJoints(const std::vector<u8>& numbers) {
        for (u32 i = 0; i < 256; ++i)
            mMap[i] = uModel::kNoJoint;
        for (u32 j = 0; j < numbers.size() && j < this->mJointNum; ++j) {
            this->mpJoint[j].mNo = numbers[j];
            mMap[numbers[j]] = u8(j);
        }
    }

private:
    u8 mMap[256];
};

/// A world matrix at `position` with no turn.
inline ZeMatrix placedAt(const ZeVector3& position) {
    ZeMatrix m = ZeMatrix::identity();
    m.setRow(3, position, 1.0f);
    return m;
}
