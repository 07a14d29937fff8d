#pragma once
// A stage's scene-box layout: zones with their conditions and the weather, fog, wind and light settings
// they provide, over a grid area.
#include "ZeVector.h"
#include "cResource.h"

#include <vector>

class rSceneBoxLayout : public cResource {
    ZE_CLASS(rSceneBoxLayout, cResource)
public:
    /// One zone: a prism over four ground corners or a sphere.
    struct LayoutInfo {
        u32 mShape = 0;                 // "SHAPE": 0 none, 1 prism, 2 sphere, other every point
        ZeVector3 mSetPos[4];           // "p->mSetPos0" .. "p->mSetPos3"; 0 is the sphere's centre
        f32 mPosY = 0.0f;               // "p->mPosY"
        f32 mHeight = 0.0f;             // "p->mHeight"
        f32 mRadius = 0.0f;             // "p->mRadius"
        u32 mCheck = 0;                 // "CHECK": 0x4 flag test 1, 0x8 flag test 2
        u8 mFlag1Ctrl = 0;              // "CHECK FLAG1 CTRL"
        u8 mFlag1Kind = 0;              // "CHECK FLAG1 KIND"
        u16 mFlag1No = 0;               // "CHECK FLAG1 NO"
        u8 mFlag2Ctrl = 0;              // "CHECK FLAG2 CTRL"
        u8 mFlag2Kind = 0;              // "CHECK FLAG2 KIND"
        u16 mFlag2No = 0;               // "CHECK FLAG2 NO"
        u32 mPriority = 0;              // "PRIORITY"
        u32 mSuccess = 0;               // "SUCCESS": the settings provided
        u32 mWeatherTypeScroll = 0;     // "SUCCESS WEATHER TYPE SCROLL"
        u32 mWeatherTypeGenerator = 0;  // "SUCCESS WEATHER TYPE GENERATOR"
        f32 mFogStart = 0.0f;           // "SUCCESS FOG START"
        f32 mFogEnd = 0.0f;             // "SUCCESS FOG END"
        ZeVector4 mFogColor;            // "SUCCESS FOG COLOR"
        u32 mEffectColor = 0;           // "SUCCESS EFFECT COLOR"
        f32 mEffectIntensity = 0.0f;    // "SUCCESS EFFECT INTENSITY"
        f32 mEffectRate = 0.0f;         // "SUCCESS EFFECT RATE"
        f32 mWindForce = 0.0f;          // "SUCCESS WIND FORCE"
        ZeVector3 mWindDirection;       // "SUCCESS WIND DIRECTION"
        u8 mWeatherTimerFix = 0;        // "SUCCESS WEATHER TIMER FIX"
        u32 mWeatherTimer = 0;          // "SUCCESS WEATHER TIMER"
        u32 mWeatherTimerMax = 0;       // "SUCCESS WEATHER TIMER MAX"
        u32 mWeatherTimerMin = 0;       // "SUCCESS WEATHER TIMER MIN"
        u32 mLightColor = 0;            // "SUCCESS LIGHT COLOR"
        ZeVector3 mLightDirection;      // "SUCCESS LIGHT DIRECTION"
        u32 mObjLightColor = 0;         // "SUCCESS OBJ LIGHT COLOR"
    };

    rSceneBoxLayout() { mAttr = AttrNative; }
    ~rSceneBoxLayout() override = default;

    const char* getExtension() const override { return "sbl"; }

    u32 getInfoNum() const { return u32(mpLayoutInfoList.size()); }
    const LayoutInfo* getInfo(u32 index) const {
        return index < mpLayoutInfoList.size() ? &mpLayoutInfoList[index] : nullptr;
    }

    std::vector<LayoutInfo> mpLayoutInfoList;
    ZeVector3 mGridPoint0;  // corners of the grid's area
    ZeVector3 mGridPoint1;
};
