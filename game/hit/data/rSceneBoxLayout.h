#pragma once
// A stage's scene-box layout: zones with their conditions and the weather, fog, wind and light settings
// they provide, over a grid area.
#include "ZeVector.h"
#include "cLayoutResource.h"

class rSceneBoxLayout : public cLayoutResource<rSceneBoxLayout> {
    ZE_CLASS(rSceneBoxLayout, cResource)
public:
    static constexpr cLayoutForm kForm{"sbl", "sbl.xml", 17, 0x12, 0x0F};

    /// One zone's fields, in file order.
    struct LayoutData {
        u32 mPriority = 0;              // "PRIORITY"
        u32 mShape = 1;                 // "SHAPE": 0 none, 1 prism, 2 sphere, other every point
        u32 mCheck = 0;                 // "CHECK": 0x1 facing, 0x4 flag test 1, 0x8 flag test 2
        u32 mSuccess = 0;               // "SUCCESS": the settings provided
        f32 mTargetAngle = 0.0f;        // "CHECK TARGET ANGLE", degrees
        f32 mRangeAngle = 0.0f;         // "CHECK RANGE  ANGLE", degrees
        u32 mTrigger = 0;               // "CHECK TRIGGER"
        u8 mFlag1Ctrl = 0;              // "CHECK FLAG1 CTRL"
        u8 mFlag1Kind = 0;              // "CHECK FLAG1 KIND"
        u16 mFlag1No = 0;               // "CHECK FLAG1 NO"
        u8 mFlag2Ctrl = 0;              // "CHECK FLAG2 CTRL"
        u8 mFlag2Kind = 0;              // "CHECK FLAG2 KIND"
        u16 mFlag2No = 0;               // "CHECK FLAG2 NO"
        u32 mWeatherTypeScroll = 0;     // "SUCCESS WEATHER TYPE SCROLL"
        u32 mWeatherTypeGenerator = 0;  // "SUCCESS WEATHER TYPE GENERATOR"
        f32 mFogStart = 0.0f;           // "SUCCESS FOG START"
        f32 mFogEnd = 0.0f;             // "SUCCESS FOG END"
        ZeVector4 mFogColor;            // "SUCCESS FOG COLOR"
        u32 mEffectColor = 0;           // "SUCCESS EFFECT COLOR", 0xAARRGGBB
        f32 mEffectIntensity = 0.0f;    // "SUCCESS EFFECT INTENSITY"
        f32 mEffectRate = 0.0f;         // "SUCCESS EFFECT RATE"
        f32 mWindForce = 0.0f;          // "SUCCESS WIND FORCE"
        ZeVector3 mWindDirection;       // "SUCCESS WIND DIRECTION"
        u8 mWeatherTimerFix = 0;        // "SUCCESS WEATHER TIMER FIX"
        u32 mWeatherTimer = 0;          // "SUCCESS WEATHER TIMER"
        u32 mWeatherTimerMax = 0;       // "SUCCESS WEATHER TIMER MAX"
        u32 mWeatherTimerMin = 0;       // "SUCCESS WEATHER TIMER MIN"
        u32 mLightColor = 0;            // "SUCCESS LIGHT COLOR", 0xAARRGGBB
        ZeVector3 mLightDirection;      // "SUCCESS LIGHT DIRECTION"
        u32 mObjLightColor = 0;         // "SUCCESS OBJ LIGHT COLOR", 0xAARRGGBB
        f32 mPosY = 0.0f;               // "p->mPosY"
        f32 mHeight = 0.0f;             // "p->mHeight"
        f32 mRadius = 0.0f;             // "p->mRadius"
        ZeVector3 mSetPos[4];           // "p->mSetPos0" .. "p->mSetPos3"; 0 is the sphere's centre
    };

    /// One zone: a prism over four ground corners or a sphere.
    class LayoutInfo : public cLayoutRecord<LayoutData> {
        ZE_CLASS(LayoutInfo, ZeObject)
    public:
        void registerProperties(ZePropertyList& list) override;
    };

    /// "mGridPoint0" and "mGridPoint1".
    void registerLayoutProperties(ZePropertyList& list);
    /// Copies the records and both grid points.
    bool copyInfoList(const rSceneBoxLayout& other);

    ZeVector3 mGridPoint0;  // corners of the grid's area
    ZeVector3 mGridPoint1;
};

class rSceneBoxLayoutXml : public cLayoutResourceXml<rSceneBoxLayout> {
    ZE_CLASS(rSceneBoxLayoutXml, rSceneBoxLayout)
};
