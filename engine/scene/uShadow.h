#pragma once
// Shadow units: one light's shadow maps, rendered from the light's side for the viewport being drawn, and
// the receiver parameters every shadowed material samples them through. `uShadow` chooses its map-building
// method by type and quality; the four kinds fix one method each.
#include "ZeCubic.h"
#include "ZeMatrix.h"
#include "cTrans.h"
#include "cUnit.h"

#include <initializer_list>

class rTexture;
class uCamera;

class uShadow : public cUnit {
    ZE_CLASS(uShadow, cUnit)
public:
    static constexpr u32 kMapNum = 3;
    static constexpr u32 kRandomNum = 16;
    static constexpr f32 kRandomRadius = 0.0085f;

    /// Map-building methods.
    enum Method : u32 { MethodCascadeLSM = 0, MethodSingleLSM = 1, MethodUniform = 2, MethodSpot = 3 };

    /// The shader parameters the unit looks up, in lookup order.
    enum Param : u32 {
        ParamType,
        ParamPCF,
        ParamMatrixNear,
        ParamMatrixMiddle,
        ParamMatrixFar,
        ParamPCFRadius,
        ParamDepthBias,
        ParamLightDir,
        ParamLightPos,
        ParamMapRange,
        ParamMapRangeGrad,
        ParamThreshold,
        ParamSpotLightParam,
        ParamBorderGradation,
        ParamMaskPow,
        ParamRandomTable,
        ParamRandomFactor,
        ParamInvFactorNear,
        ParamInvFactorMiddle,
        ParamInvFactorFar,
        ParamSamplerNear,
        ParamSamplerMiddle,
        ParamSamplerFar,
#if ZE_DX10
        ParamPointSamplerNear,  // the depth maps again, point-filtered (Direct3D 10 only)
        ParamPointSamplerMiddle,
        ParamPointSamplerFar,
#endif
        ParamBlockerSamplerNear,
        ParamBlockerSamplerMiddle,
        ParamBlockerSamplerFar,
        ParamRandomSampler,
        ParamNum,
    };

    /// What a method hands to the receiver set-up.
    struct Receivers {
        ZeMatrix mTexture[kMapNum] = {ZeMatrix::identity(), ZeMatrix::identity(), ZeMatrix::identity()};
        f32 mFar[kMapNum] = {};
        ZeMatrix mBoundView;
        ZeMatrix mBoundProj;
        ZeVector3 mLightDir;
    };

    /// Looks up the parameters, sets the samplers, draws the random table, takes the noise texture and the
    /// map size "ShadowResolution" gives; no map yet.
    uShadow();
    /// Releases the maps and the noise texture.
    ~uShadow() override;

    void registerProperties(ZePropertyList& list) override;
    /// Creates the maps when there is no depth map 0.
    void init() override;
    /// The quality rules, then the target light.
    void move() override;
    /// Method and PCF level, then the method's maps and receivers; nothing at "ShadowQuality" 0, outside
    /// pass kinds 1, 2 and 16 or without a camera.
    void draw(cTrans* context) override;

    u32 getShadowType() const { return mShadowType; }
    void setShadowType(u32 type);
    u32 getPCF() const { return mPCF; }
    void setPCF(u32 pcf);
    u32 getPCFType() const { return mPCFType; }
    /// Stores the level "ShadowQuality" makes of `level`.
    void setPCFType(u32 level);
    u32 getMapSize() const { return mMapSize; }
    /// Stores the size "ShadowResolution" makes of `size`.
    void setMapSize(u32 size);
    u32 getBlockerMapSize() const { return mBlockerMapSize; }
    void setBlockerMapSize(u32 size);
    bool getBlockerEnable() const { return mBlockerEnable; }
    void setBlockerEnable(bool enable);
    u32 getShadowMethod() const { return mShadowMethod; }
    /// The PCF level of "ShadowQuality" alone: 1 for 1 or 2, 2 for 3, 3 for 4 (Direct3D 10), else 0.
    static u32 getQualityPCF();

    void releaseMaps();
    void createMaps();
    cTrans::Texture* getDepthMap(u32 index) const { return mpDepthMap[index]; }
    cTrans::Texture* getBlockerMap(u32 index) const { return mpBlockerMap[index]; }
    const ZeVector4* getRandomTable() const { return mRandomTable; }
    rTexture* getNoiseTexture() const { return mpNoiseTexture; }
    u32 getParam(Param param) const { return mParam[param]; }

    /// The light-space perspective view and projection covering the camera's view between depths a and b.
    void buildLSMMatrices(const uCamera& camera, f32 a, f32 b, ZeMatrix& view, ZeMatrix& proj) const;
    void drawSingleLSM(cTrans* context, const uCamera& camera);
    void drawCascadeLSM(cTrans* context, const uCamera& camera);
    void drawUniform(cTrans* context, const uCamera& camera);
    void drawSpot(cTrans* context);

    /// Renders the casters into depth map `map` from the light's view.
    void castPass(u32 subScene, cTrans* context, u32 map, const ZeMatrix& view, const ZeMatrix& proj,
                  const ZeVector3& lightDir);
    /// Renders the blockers into blocker map `map`.
    void blockPass(u32 subScene, cTrans* context, u32 map, const ZeMatrix& view, const ZeMatrix& proj,
                   const ZeVector3& lightDir);
    /// The receiver parameters, the narrowed culling frustum and the receiver pass; nothing without depth
    /// map 0.
    void setupReceivers(cTrans* context, const Receivers& receivers);

    u32 mShadowType = 0;
    u32 mPCF = 0;
    u32 mShadowGroup = 0;
    ZeVector3 mInfiniteLightDir{0.0f, -1.0f, 0.0f};  // the way the light travels
    f32 mShadowDepthBias = 0.0f;
    ZeVector4 mShadowColor{0.0f, 0.0f, 0.0f, 1.0f};
    ZeVector4 mShadowColorEx{0.0f, 0.0f, 0.0f, 1.0f};
    f32 mShadowViewDistance = 8192.0f;
    ZeVector4 mShadowViewSize{1000.0f, 1000.0f, 0.0f, 0.0f};
    f32 mThreshold0 = 0.083333336f;
    f32 mThreshold1 = 0.25f;
    f32 mBackforwardViewDistance = 4000.0f;
    f32 mShadowSlopeDepthBias = 0.0f;
    f32 mViewDepthBias = 0.0f;
    f32 mAlphaThreshold = 0.125f;
    ZeVector3 mSpotLightPos;
    ZeVector3 mSpotLightDir{0.0f, 0.0f, 1.0f};
    f32 mSpotLightCone = 45.0f;
    f32 mSpotLightSpread = 15.0f;
    f32 mLSMMaxReduction = 0.0f;
    ZeEaseCurve mLSMReductionCurve{0.33333f, 0.66666f};
    f32 mBorderGradation = 0.35f;
    bool mShadowMask = false;
    f32 mShadowMaskPow = 1.0f;
    bool mSeparateShadowColor = false;
    cUnit* mpTargetLight = nullptr;
    bool mTargetLightEnable = false;
    bool mForceHiZ = false;  // published only
    f32 mRandomPCFRadius = kRandomRadius;

protected:
    /// The common groups the kinds start from: "Common" without the type and light direction, "PCF" with
    /// the level itself, "Color", "Mask" and the maps.
    void registerKindProperties(ZePropertyList& list);
    /// A kind's own closed group of the named published fields.
    void addKindGroup(ZePropertyList& list, const char* name, std::initializer_list<const char*> entries);
    /// Drops a dead target; with the target enabled, copies the direction of an infinite light (`infinite`)
    /// and the cone of a spot light (`spot`).
    void followTarget(bool infinite, bool spot);
    /// The kinds' draw: pass kinds 1 and 2 only, the quality's PCF level uploaded.
    void drawKind(cTrans* context);
    /// `method` and PCF level 1, as the kinds' factories leave them.
    void fixMethod(u32 method);

    u32 mShadowMethod = MethodCascadeLSM;
    u32 mPCFType = 1;
    bool mBlockerEnable = false;

private:
    /// The full list, or with `isKind` the list the kinds start from.
    void addProperties(ZePropertyList& list, bool isKind);
    /// Method by quality for a candidate of 0 or 1; 2 and 3 stay.
    static u32 qualityMethod(u32 candidate);
    /// Stores a changed method and rebuilds the maps.
    void changeMethod(u32 method);
    /// The camera of the context's viewport, or null.
    static uCamera* viewportCamera(const cTrans* context);
    /// "CvShadowType" and "CvShadowPCF", then the method's routine.
    void drawMethod(cTrans* context, u32 pcf);
    /// The caster and blocker passes of map `map` from the sub-scene numbers at `subScene`.
    void renderMap(u32& subScene, cTrans* context, u32 map, const ZeMatrix& view, const ZeMatrix& proj,
                   const ZeVector3& lightDir);
    /// One pass into `target` for pass kind `kind`.
    void mapPass(u32 subScene, cTrans* context, u32 kind, const char* name, cTrans::Texture* target,
                 const ZeMatrix& view, const ZeMatrix& proj, const ZeVector3& lightDir, bool isCast);
    /// Sub-scene numbers for `mapNum` maps.
    u32 allocSubScenes(u32 mapNum) const;
    /// The shadow range of the LSM methods and its reduction factor for the share `share`.
    void lsmRange(const cTrans* context, const uCamera& camera, f32 share, f32& near, f32& range,
                  f32& factor) const;
    /// Random-disc PCF needs the noise texture on the device.
    bool isRandomDiscReady() const;
    void setRandomFilter(cTrans* context, const Receivers& receivers, f32 mapSize);

    cTrans::Texture* mpDepthMap[kMapNum] = {};
    cTrans::Texture* mpBlockerMap[kMapNum] = {};
    ZeVector4 mRandomTable[kRandomNum];
    rTexture* mpNoiseTexture = nullptr;
    u32 mMapSize = 1024;
    u32 mBlockerMapSize = 256;
    u32 mParam[ParamNum] = {};
};

/// Three cascaded light-space perspective maps.
class uCascadeLSM : public uShadow {
    ZE_CLASS(uCascadeLSM, uShadow)
public:
    uCascadeLSM() { fixMethod(MethodCascadeLSM); }
    void registerProperties(ZePropertyList& list) override;
    /// The target light's direction only; no quality rules.
    void move() override { followTarget(true, false); }
    void draw(cTrans* context) override { drawKind(context); }
};

/// One light-space perspective map.
class uSingleLSM : public uShadow {
    ZE_CLASS(uSingleLSM, uShadow)
public:
    uSingleLSM() { fixMethod(MethodSingleLSM); }
    void registerProperties(ZePropertyList& list) override;
    void move() override { followTarget(true, false); }
    void draw(cTrans* context) override { drawKind(context); }
};

/// One orthographic map around the camera's target.
class uUniformShadow : public uShadow {
    ZE_CLASS(uUniformShadow, uShadow)
public:
    uUniformShadow() { fixMethod(MethodUniform); }
    void registerProperties(ZePropertyList& list) override;
    void move() override { followTarget(true, false); }
    void draw(cTrans* context) override { drawKind(context); }
};

/// One perspective map from a spot position.
class uSpotShadow : public uShadow {
    ZE_CLASS(uSpotShadow, uShadow)
public:
    uSpotShadow() { fixMethod(MethodSpot); }
    void registerProperties(ZePropertyList& list) override;
    void move() override { followTarget(false, true); }
    void draw(cTrans* context) override { drawKind(context); }
};
