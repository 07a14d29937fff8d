#pragma once
// Scene boxes: the stage's zones indexed in a 16 x 16 grid, answering which zone gives a point its weather,
// fog, wind and light settings, and driving viewport 0's fog from the zone in front of the camera.
#include "ZeVector.h"
#include "cSystem.h"
#include "rSceneBoxLayout.h"

class uCamera;
class uCoord;

class sSceneBox : public cSystem {
    ZE_CLASS(sSceneBox, cSystem)
public:
    static constexpr u32 kGridNum = 16;
    static constexpr u32 kCellMax = 32;
    static constexpr f32 kBlendFrames = 60.0f;

    /// Settings of a zone's "SUCCESS" word and of a query's mask.
    enum Setting : u32 {
        SettingScroll = 0x1,
        SettingGenerator = 0x2,
        SettingFog = 0x4,
        SettingWind = 0x8,
        SettingObjLight = 0x10,
        SettingLight = 0x20,
        SettingTimer = 0x40,
        SettingEffect = 0x80,
    };
    /// A query's answer: the first two always, the others as the mask asks.
    struct Result {
        u32 mSuccess = 0;
        u32 mPriority = 0;
        u32 mScrollType = 0;
        u32 mGeneratorType = 0;
        f32 mFogStart = 0.0f;
        f32 mFogEnd = 0.0f;
        ZeVector4 mFogColor;
        u32 mEffectColor = 0;
        f32 mEffectIntensity = 0.0f;
        f32 mEffectRate = 0.0f;
        f32 mWindForce = 0.0f;
        ZeVector3 mWindDirection;
        u32 mTimerFix = 0;
        u32 mTimer = 0;
        u32 mTimerMax = 0;
        u32 mTimerMin = 0;
        u32 mLightColor = 0;
        ZeVector3 mLightDirection;
        u32 mObjLightColor = 0;
    };
    /// A linear fog.
    struct Fog {
        ZeVector4 mColor;
        f32 mStart = 0.0f;
        f32 mEnd = 0.0f;
    };
    /// One grid cell: zone indices by ascending priority, -1 past the count.
    struct Cell {
        u32 mNum = 0;
        s32 mEntry[kCellMax];
    };

    /// Resets.
    sSceneBox();
    /// Lets the layout go.
    ~sSceneBox() override;

    void registerProperties(ZePropertyList& list) override;
    /// Fog state 0, fog control off, no layout, empty cells.
    void cleanup() override;
    /// The weather timer, viewport 0's fog and the weather type at the camera.
    void move() override;
    /// Every value to its start: no layout, black fogs, empty cells.
    virtual void reset();

    /// The stage clean-up's way to `cleanup`.
    void callCleanup() { cleanup(); }
    /// Takes over the caller's reference and builds the grid anew from the layout's zones.
    void setLayout(rSceneBoxLayout* layout);
    /// The zone that gives `point` a setting of `mask`; false for none.
    bool query(Result& out, u32 mask, const ZeVector3& point) const;
    bool isWeatherActive() const;

    /// The cell index of `x` between the two bounds, -1 outside.
    static s32 cellOf(f32 x, f32 a, f32 b);
    /// Whether flag `no` of bank `kind` is clear (ctrl 0) or set (ctrl 1).
    static bool testFlag(u8 ctrl, u8 kind, u16 no);
    /// The zone test: its flag tests, then its shape.
    bool isInZone(const rSceneBoxLayout::LayoutInfo& zone, const ZeVector3& point) const;

    rSceneBoxLayout* getLayout() const { return mpLayout; }
    const Cell& getCell(u32 x, u32 z) const { return mCell[x * kGridNum + z]; }
    u32 getDefaultZone() const { return mDefaultZone; }
    f32 getWeatherTimer() const { return mWeatherTimer; }
    u32 getWeatherType() const { return mWeatherType; }
    u8 getInSceneBoxFlag() const { return mInSceneBoxFlag; }
    bool isFogLerpFinish() const { return mIsFogLerpFinish; }

    bool mFogControlFlag = false;
    Fog mWaterFog;
    Fog mSchedulerFog;

private:
    using Zone = rSceneBoxLayout::LayoutInfo;

    void emptyCells();
    void addToCell(s32 x, s32 z, u32 entry);
    void buildGrid();
    void stepWeatherTimer();
    /// Fog steps 1-8 with the character and the camera of this step.
    void controlFog(const uCoord& character, const uCamera& camera);
    /// The fallback fog: water or scheduler fog under fog control, else the viewport's own.
    Fog fallbackFog() const;
    /// One frame of the blend towards the target; true when it finished.
    bool blendStep();
    static Fog viewportFog();
    static void setViewportFog(const Fog& fog);

    ZeVector3 mCameraPos;
    f32 mWeatherTimer = 0.0f;
    f32 mWeatherPhase = 0.0f;
    f32 mWeatherStep = 0.0002f;
    Fog mTargetFog;
    Fog mFog;
    Fog mOldFog;
    f32 mGridMinX = 0.0f;
    f32 mGridMaxX = 0.0f;
    f32 mGridMinZ = 0.0f;
    f32 mGridMaxZ = 0.0f;
    u8 mFogState = 0;
    u32 mDefaultZone = 0;
    bool mIsFogLerpFinish = true;
    u8 mInSceneBoxFlag = 0;
    u8 mInSceneBoxFlagOld = 0;
    f32 mBlendTimer = 0.0f;
    rSceneBoxLayout* mpLayout = nullptr;  // counted reference
    Cell mCell[kGridNum * kGridNum];
    u32 mWeatherType = 0;  // generator type at the camera
};
