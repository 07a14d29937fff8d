#pragma once
// A stage's sound segments ("seg"): the regions the ambient sound generator plays its sounds in.
#include "ZeVector.h"
#include "cLayoutResource.h"

class rSoundSeg : public cLayoutResource<rSoundSeg> {
    ZE_CLASS(rSoundSeg, cResource)
public:
    static constexpr cLayoutForm kForm{"seg", "seg.xml", 2, 0x12, 0x0F};
    static constexpr u32 kBindNum = 3;

    /// One item's fields, in file order. FILE NO fields name sound files by number, FILE ID fields hold
    /// the same files' resource keys.
    struct LayoutData {
        u32 mShape = 1;                // "SHAPE": 1 prism, 2 sphere
        ZeVector3 mSetPosC;            // "p->mSetPosC"
        ZeVector3 mSetPos[4];          // "p->mSetPos0" .. "p->mSetPos3"
        f32 mPosY = 0.0f;              // "p->mPosY"
        f32 mHeight = 0.0f;            // "p->mHeight"
        f32 mRadius = 0.0f;            // "p->mRadius"
        u32 mCheck = 0xC0000000;       // "CHECK"
        f32 mTargetAngle = 0.0f;       // "CHECK TARGET ANGLE", degrees
        f32 mRangeAngle = 0.0f;        // "CHECK RANGE  ANGLE", degrees
        u32 mConditionalNo = 0;        // "CHECK CONDITIONAL NO"
        u32 mSuccess = 0;              // "SUCCESS"
        u32 mSeRequestSndFileNo = 0;   // "SUCCESS SE REQUEST SND FILE NO"
        s32 mSeRequestNo = 0;          // "SUCCESS SE REQUEST NO"
        u32 mStreamFileNo = 0;         // "SUCCESS STREAM FILE NO"
        u32 mSeqRequestSndFileNo = 0;  // "SUCCESS SEQ REQUEST SND FILE NO"
        u32 mSeqRequestSeqFileNo = 0;  // "SUCCESS SEQ REQUEST SEQ FILE NO"
        s32 mSeqRequestLineNo = 0;     // "SUCCESS SEQ REQUEST LINE NO"
        s32 mVolumeCurvFileNo = 0;     // "SUCCESS VOLUME CURV FILE NO"
        s32 mReverbCurvFileNo = 0;     // "SUCCESS REVERB CURV FILE NO"
        s32 mLfeCurvFileNo = 0;        // "SUCCESS LFE CURV FILE NO"
        u32 mAdsrFileNo = 0;           // "SUCCESS ADSR FILE NO"
        u32 mAdsrIndexNo = 0;          // "SUCCESS ADSR INDEX NO"
        u32 mEqlzFileNo = 0;           // "SUCCESS EQLZ FILE NO"
        u32 mEqlzIndexNo = 0;          // "SUCCESS EQLZ INDEX NO"
        u32 mReverbFileNo = 0;         // "SUCCESS REVERB FILE NO"
        s32 mReverbIndexNo = 0;        // "SUCCESS REVERB INDEX NO"
        u64 mSeRequestSndFileId = 0;   // "SUCCESS SE REQUEST SND FILE ID"
        u64 mStreamFileId = 0;         // "SUCCESS STREAM FILE ID"
        u64 mSeqRequestSndFileId = 0;  // "SUCCESS SEQ REQUEST SND FILE ID"
        u64 mSeqRequestSeqFileId = 0;  // "SUCCESS SEQ REQUEST SEQ FILE ID"
        u64 mVolumeCurvFileId = 0;     // "SUCCESS VOLUME CURV FILE ID"
        u64 mReverbCurvFileId = 0;     // "SUCCESS REVERB CURV FILE ID"
        u64 mLfeCurvFileId = 0;        // "SUCCESS LFE CURV FILE ID"
        u64 mAdsrFileId = 0;           // "SUCCESS ADSR FILE ID"
        u64 mEqlzFileId = 0;           // "SUCCESS EQLZ FILE ID"
        u64 mReverbFileId = 0;         // "SUCCESS REVERB FILE ID"
        s32 mVolumeCurvFileOld = 0;    // "SUCCESS VOLUME CURV FILE OLD"
        s32 mReverbCurvFileOld = 0;    // "SUCCESS REVERB CURV FILE OLD"
        s32 mLfeCurvFileOld = 0;       // "SUCCESS LFE CURV FILE OLD"
        u32 mAdsrFileOld = 0;          // "SUCCESS ADSR FILE OLD"
        u32 mEqlzFileOld = 0;          // "SUCCESS EQLZ FILE OLD"
        s32 mReverbFileOld = 0;        // "SUCCESS REVERB FILE OLD"
        u32 mAdsrIndexOld = 0;         // "SUCCESS ADSR INDEX OLD"
        u32 mEqlzIndexOld = 0;         // "SUCCESS EQLZ INDEX OLD"
        s32 mReverbIndexOld = 0;       // "SUCCESS REVERB INDEX OLD"
        u32 mGeneratorNo = 0;          // "SUCCESS GENERATOR NO"
        u32 mShutoutVolume = 0;        // "SUCCESS SHUTOUT VOLUME", percent
        s32 mTemp[4] = {};             // "SUCCESS TEMP0" .. "SUCCESS TEMP3"
    };

    /// One item: a region with its checks and the actions it runs. The generator writes CHECK and the
    /// OLD fields while it runs.
    class LayoutInfo : public cLayoutRecord<LayoutData> {
        ZE_CLASS(LayoutInfo, ZeObject)
    public:
        LayoutInfo() = default;
        LayoutInfo(const LayoutInfo& other);
        LayoutInfo& operator=(const LayoutInfo& other);
        /// Releases the bound resources.
        ~LayoutInfo() override;

        void registerProperties(ZePropertyList& list) override;
        /// Copies the bound resources, each with one more reference.
        void assignBound(const LayoutInfo& other);

        cResource* mpBound[kBindNum] = {};  // sound resources bound at run time; each holds a reference
    };

    /// The family's copy for `setInfo`: the published fields and the bound resources.
    static void assignInfo(LayoutInfo& to, const LayoutInfo& from);
};

class rSoundSegXml : public cLayoutResourceXml<rSoundSeg> {
    ZE_CLASS(rSoundSegXml, rSoundSeg)
public:
    /// A document that cannot be read leaves no records.
    bool load(ZeStream& stream) override;
    /// False without records; a table with an empty array converts.
    bool saveNative(ZeStream& stream) override;
};
