#pragma once
// A stage's sound segments ("seg"): the regions the ambient sound generator plays its sounds in.
#include "ZeVector.h"
#include "cResource.h"

#include <vector>

class rSoundSeg : public cResource {
    ZE_CLASS(rSoundSeg, cResource)
public:
    /// One item: a region with its checks and the actions it runs. The generator writes CHECK and the
    /// OLD fields while it runs.
    struct LayoutInfo {
        u32 mShape = 0;                // "SHAPE": 1 prism, 2 sphere
        ZeVector3 mSetPosC;            // "p->mSetPosC"
        ZeVector3 mSetPos[4];          // "p->mSetPos0" .. "p->mSetPos3"
        f32 mPosY = 0.0f;              // "p->mPosY"
        f32 mHeight = 0.0f;            // "p->mHeight"
        f32 mRadius = 0.0f;            // "p->mRadius"
        u32 mCheck = 0;                // "CHECK"
        f32 mTargetAngle = 0.0f;       // "CHECK TARGET ANGLE", degrees
        f32 mRangeAngle = 0.0f;        // "CHECK RANGE  ANGLE", degrees
        u32 mSuccess = 0;              // "SUCCESS"
        u64 mSeRequestSndFileId = 0;   // "SUCCESS SE REQUEST SND FILE ID"
        s32 mSeRequestNo = 0;          // "SUCCESS SE REQUEST NO"
        u64 mStreamFileId = 0;         // "SUCCESS STREAM FILE ID"
        u64 mSeqRequestSndFileId = 0;  // "SUCCESS SEQ REQUEST SND FILE ID"
        u64 mSeqRequestSeqFileId = 0;  // "SUCCESS SEQ REQUEST SEQ FILE ID"
        s32 mSeqRequestLineNo = 0;     // "SUCCESS SEQ REQUEST LINE NO"
        s32 mVolumeCurvFileNo = 0;     // "SUCCESS VOLUME CURV FILE NO"
        s32 mReverbCurvFileNo = 0;     // "SUCCESS REVERB CURV FILE NO"
        s32 mLfeCurvFileNo = 0;        // "SUCCESS LFE CURV FILE NO"
        s32 mReverbIndexNo = 0;        // "SUCCESS REVERB INDEX NO"
        s32 mVolumeCurvFileOld = -1;   // "SUCCESS VOLUME CURV FILE OLD"
        s32 mReverbCurvFileOld = -1;   // "SUCCESS REVERB CURV FILE OLD"
        s32 mLfeCurvFileOld = -1;      // "SUCCESS LFE CURV FILE OLD"
        s32 mReverbFileOld = 0;        // "SUCCESS REVERB FILE OLD"
        s32 mReverbIndexOld = 0;       // "SUCCESS REVERB INDEX OLD"
        u32 mGeneratorNo = 0;          // "SUCCESS GENERATOR NO"
        f32 mShutoutVolume = 0.0f;     // "SUCCESS SHUTOUT VOLUME", percent
        s32 mTemp[4] = {};             // "SUCCESS TEMP0" .. "SUCCESS TEMP3"
    };

    rSoundSeg() { mAttr = AttrNative; }
    ~rSoundSeg() override = default;

    const char* getExtension() const override { return "seg"; }

    u32 getInfoNum() const { return u32(mInfoList.size()); }
    LayoutInfo* getInfo(u32 index) { return index < mInfoList.size() ? &mInfoList[index] : nullptr; }

    std::vector<LayoutInfo> mInfoList;
};
