#pragma once
// A stage's trigger areas: where the local player sets off messages, area jumps, stage changes, events,
// puppet demos, game-flag operations, screen filters and continue points.
#include "ZeVector.h"
#include "cLayoutResource.h"

class rAreaHitLayout : public cLayoutResource<rAreaHitLayout> {
    ZE_CLASS(rAreaHitLayout, cResource)
public:
    static constexpr cLayoutForm kForm{"ahl", "ahl.xml", 2, 0x12, 0x0F};

    /// One area's fields, in memory order.
    struct LayoutData {
        u32 mShape = 1;            // "SHAPE": 1 four-corner prism, 2 sphere, other never
        ZeVector3 mSetPos[4];      // "p->mSetPos0" .. "p->mSetPos3"; 0 is the sphere's centre
        f32 mPosY = 0.0f;          // "p->mPosY"
        f32 mHeight = 0.0f;        // "p->mHeight"
        f32 mRadius = 0.0f;        // "p->mRadius"
        u32 mCheck = 0;            // "CHECK"
        f32 mTargetAngle = 0.0f;   // "CHECK TARGET ANGLE"
        f32 mRangeAngle = 0.0f;    // "CHECK RANGE  ANGLE"
        u32 mTrigger = 0;          // "CHECK TRIGGER"
        u8 mFlag1Ctrl = 0;         // "CHECK FLAG1 CTRL"
        u8 mFlag1Kind = 0;         // "CHECK FLAG1 KIND"
        u16 mFlag1No = 0;          // "CHECK FLAG1 NO"
        u8 mFlag2Ctrl = 0;         // "CHECK FLAG2 CTRL"
        u8 mFlag2Kind = 0;         // "CHECK FLAG2 KIND"
        u16 mFlag2No = 0;          // "CHECK FLAG2 NO"
        u32 mSuccess = 0;          // "SUCCESS": the actions
        u32 mMessageKind = 0;      // "SUCCESS MESSAGE KIND"
        u32 mMessageNo = 0;        // "SUCCESS MESSAGE NO"
        u32 mMessageFlag = 0;      // "SUCCESS MESSAGE FLAG"
        u32 mAreaJumpNo = 0;       // "SUCCESS AREA JUMP NO"
        u8 mAreaJumpSet = 0;       // "SUCCESS AREA JUMP SET"
        ZeVector3 mAreaJumpPos;    // "SUCCESS AREA JUMP POS  "
        ZeVector3 mAreaJumpAngle;  // "SUCCESS AREA JUMP ANGLE"
        u32 mStageNo = 0;          // "SUCCESS STAGE NO"
        u32 mStageData = 0;        // "SUCCESS STAGE DATA"
        u32 mEventNo = 0;          // "SUCCESS EVENT NO"
        u32 mPuppetNo = 0;         // "SUCCESS PUPPET NO"
        u32 mItemKind = 0;         // "SUCCESS ITEM KIND"
        u8 mSuccessFlag1Ctrl = 0;  // "SUCCESS FLAG1 CTRL"
        u8 mSuccessFlag1Kind = 0;  // "SUCCESS FLAG1 KIND"
        u16 mSuccessFlag1No = 0;   // "SUCCESS FLAG1 NO"
        u16 mObjSetNo = 0;         // "OBJ SET NO"
        u16 mObjSetCtrl = 0;       // "OBJ SET CTRL"
        u16 mFilterSet1 = 0;       // "FILETR SET1"
        u16 mFilterSet2 = 0;       // "FILETR SET2"
        ZeVector3 mContinuePos;    // "CONTINUE POS  "
        ZeVector3 mContinueAngle;  // "CONTINUE ANGLE", degrees
    };

    /// One area with its checks and success actions.
    class LayoutInfo : public cLayoutRecord<LayoutData> {
        ZE_CLASS(LayoutInfo, ZeObject)
    public:
        void registerProperties(ZePropertyList& list) override;
    };
};

class rAreaHitLayoutXml : public cLayoutResourceXml<rAreaHitLayout> {
    ZE_CLASS(rAreaHitLayoutXml, rAreaHitLayout)
};
