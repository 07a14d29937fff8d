#pragma once
// The material of every model primitive: ten texture maps, bump, specular, environment and lighting
// factors, three UV offsets, fog and the model's light-map scale, uploaded to "tCvMaterialStandard".
#include "cMaterial.h"

class cMaterialStandard : public cMaterial {
    ZE_CLASS(cMaterialStandard, cMaterial)
public:
    /// The maps in their declaration order.
    enum Map : u32 {
        MapNormal,
        MapMask,
        MapShadow,
        MapLight,
        MapGloss,
        MapHeight,
        MapEnv,
        MapDetail,
        MapOcclusion,
        MapAdditional,
        kMapNum
    };
    enum StdAttr : u32 { AttrFog = 0x1, AttrEnvMapBiasShift = 1, AttrUVOffset = 0x10 };
    /// Fragment selections that change what the material does.
    static constexpr u32 kDetailFragment = 3;
    static constexpr u32 kDetailScreen = 2;
    static constexpr u32 kScreenFragment = 5;
    static constexpr u32 kScreenMap = 6;

    cMaterialStandard();
    ~cMaterialStandard() override;

    void registerProperties(ZePropertyList& list) override;
    void setSortKey(cTrans* context, u32 order) const override;
    void apply(cTrans* context, u8 passSelector) const override;
    cMaterial* clone() const override;

    rTexture* getMap(u32 map) const { return map < kMapNum ? mpMap[map] : nullptr; }
    /// The held reference is replaced; the environment map also derives the level offset again.
    void setMap(u32 map, rTexture* texture);
    u32 getEnvMapBias() const { return (mStdAttr >> AttrEnvMapBiasShift) & 7; }
    void setEnvMapBias(u32 bias);
    f32 getEnvMapLod() const { return mEnvMapLod; }
    bool getFog() const { return (mStdAttr & AttrFog) != 0; }
    void setFog(bool on) { setAttr(AttrFog, on); }
    bool isUVOffset() const { return (mStdAttr & AttrUVOffset) != 0; }
    void setUVOffsetFlag(bool on) { setAttr(AttrUVOffset, on); }
    /// Element 0, 1 or 2.
    ZeFloat2 getUVOffset(u32 index) const;
    void setUVOffset(const ZeFloat2& offset, u32 index);
    ZeVector3 getLightMapFactor() const { return {mLightMapFactor.x, mLightMapFactor.y, mLightMapFactor.z}; }
    void setLightMapFactor(const ZeVector3& factor) {
        mLightMapFactor = ZeVector4(factor.x, factor.y, factor.z, 0.0f);
    }
    const ZeVector3& getLightMapScale() const { return mLightMapScale; }
    void setLightMapScale(const ZeVector3& scale) { mLightMapScale = scale; }
    f32 getDetailPower() const { return mDetailParam.x; }
    void setDetailPower(f32 value) { mDetailParam.x = value; }
    f32 getDetailWrap() const { return mDetailParam.y; }
    void setDetailWrap(f32 value) { mDetailParam.y = value; }
    f32 getAmbientOccBias() const { return mDetailParam.w; }
    void setAmbientOccBias(f32 value) { mDetailParam.w = value; }
    f32 getFresnelFactor() const { return mFresnelParam.x; }
    void setFresnelFactor(f32 value) { mFresnelParam.x = value; }
    f32 getFresnelBias() const { return mFresnelParam.y; }
    void setFresnelBias(f32 value) { mFresnelParam.y = value; }
    f32 getSpecularPow() const { return mFresnelParam.z; }
    void setSpecularPow(f32 value) { mFresnelParam.z = value; }
    f32 getEnvMapPower() const { return mFresnelParam.w; }
    void setEnvMapPower(f32 value) { mFresnelParam.w = value; }
    ZeFloat2 getParallaxFactor() const { return {mParallaxParam.x, mParallaxParam.y}; }
    void setParallaxFactor(const ZeFloat2& factor);
    bool getNormalMapFlip() const { return mParallaxParam.z < 0.0f; }
    void setNormalMapFlip(bool on) { mParallaxParam.z = on ? -1.0f : 1.0f; }
    f32 getBaseBlendFactor() const { return mBaseBlendFactor; }
    void setBaseBlendFactor(f32 value) { mBaseBlendFactor = value; }
    const ZeVector4& getDetailParam() const { return mDetailParam; }
    const ZeVector4& getFresnelParam() const { return mFresnelParam; }
    const ZeVector4& getParallaxParam() const { return mParallaxParam; }

protected:
    /// The standard upload; `lightMapScale` replaces "gCvLightMapScale" when given.
    void applyStandard(cTrans* context, u8 passSelector, const ZeVector4* lightMapScale) const;
    /// Derives `mEnvMapLod` from the bias and the environment map's mip count (the default cube's
    /// without a map).
    void updateEnvMapLod();

    f32 mEnvMapLod = 0.0f;
    f32 mBaseBlendFactor = 0.0f;
    u32 mStdAttr = AttrFog;  // Fog, EnvMapBias, the UV-offset flag
    ZeVector4 mLightMapFactor{1.0f, 1.0f, 1.0f, 0.0f};
    ZeVector4 mDetailParam{0.0f, 0.0f, 0.0f, 0.5f};    // DetailPower, DetailWrap, 0, AmbientOccBias
    ZeVector4 mFresnelParam;                           // FresnelFactor, FresnelBias, SpecularPow, EnvMapPower
    ZeVector4 mParallaxParam{0.0f, 0.0f, 1.0f, 0.0f};  // ParallaxFactor x, y, normal-map sign, 0
    ZeVector4 mUVScroll0;
    ZeVector4 mUVScroll1;
    ZeVector3 mLightMapScale{1.0f, 1.0f, 1.0f};
    rTexture* mpMap[kMapNum] = {};  // one reference each

private:
    void setAttr(u32 bit, bool on) { mStdAttr = on ? mStdAttr | bit : mStdAttr & ~bit; }
    /// The detail factor with screen-proportioned coordinates: (aspect × w, w, z, 0).
    ZeVector4 screenDetailFactor(const cTrans* context) const;
    // Property accessors.
    template <u32 Index>
    cResource* getMapResource() const;
    template <u32 Index>
    void setMapResource(cResource* resource);
    u32 getUVOffsetNum() const { return 3; }
};

#if ZE_DX10
/// A standard material drawn with "tCvMaterialFreeze": a freeze sphere and a transmit colour.
class cMaterialFreeze : public cMaterialStandard {
    ZE_CLASS(cMaterialFreeze, cMaterialStandard)
public:
    cMaterialFreeze();
    ~cMaterialFreeze() override = default;

    void registerProperties(ZePropertyList& list) override;
    void apply(cTrans* context, u8 passSelector) const override;

    ZeVector4 mTransmit{0.33f, 0.33f, 0.33f, 1.0f};
    ZeVector4 mTransmit2{0.33f, 0.33f, 0.33f, 1.0f};
    ZeVector3 mSphereCenter;
    f32 mSphereRadius = 0.0f;
    f32 mSphereBandWidth = -1.0f;
};
#endif
