#pragma once
// The primitives of a model resource drawn as flowing water: a scrolling normal map, four wave bands and
// the Fresnel reflection, without refraction or a grid of its own. Direct3D 10 only.
#include "ZeMatrix.h"
#include "cTrans.h"
#include "uWater.h"

#if ZE_DX10
class cResource;
class rModel;
class rShader;
class rTexture;

class uFlowingWater : public uWater {
    ZE_CLASS(uFlowingWater, uWater)
public:
    static constexpr const char* kShaderPath = "system\\cvshader\\CvFlowingWater";
    static constexpr const char* kNormalMapPath = "system\\texture\\FlowingWaterNormal_NM";
    enum Param : u32 {
        ParamSampler,
        ParamColor,
        ParamReflectColor,
        ParamHeight,
        ParamCycle,
        ParamTime,
        ParamMipLevel,
        ParamNum
    };

    /// The shader set and the normal map loaded at once; the technique and parameters named.
    uFlowingWater();
    /// Releases the shader set, the model and the normal map.
    ~uFlowingWater() override;

    /// `uWater`'s list, then the groups "Coord", "ModelData" and "FlowingWater".
    void registerProperties(ZePropertyList& list) override;
    /// The world matrix and the flow clock.
    void move() override;
    /// The model's visible primitives, merged into strips where they follow on.
    void draw(cTrans* context) override;

    ZeVector3 getAngle() const;
    void setAngle(ZeVector3 angle);
    rModel* getModel() const { return mpModel; }
    /// Holds `model` in place of the one held.
    void setModel(rModel* model);
    rShader* getShader() const { return mpShader; }
    rTexture* getNormalMap() const { return mpNormalMap; }
    u32 getTechnique() const { return mTechnique; }
    u32 getParam(Param param) const { return mParam[param]; }

    ZeVector3 mPos;
    ZeQuaternion mQuat = ZeQuaternion::identity();
    ZeVector3 mScale{1.0f, 1.0f, 1.0f};
    ZeMatrix mWorldMatrix = ZeMatrix::identity();
    ZeVector4 mFresnel;
    ZeVector4 mWaterColor{0.0f, 0.0f, 0.0f, 1.0f};
    ZeVector4 mReflectColor{1.0f, 1.0f, 1.0f, 1.0f};
    ZeVector4 mWaveHeightRatio{1.0f, 0.5f, 0.3f, 0.1f};
    ZeVector4 mWaveCycle{1.0f, 3.0f, 5.0f, 7.0f};
    f32 mWaveHeight = 1.0f;
    f32 mFlowSpeed = 0.0f;
    f32 mFlowTimer = 0.0f;  // in [0, 100)
    f32 mMipLevel = 0.0f;

private:
    cResource* getModelResource() const;
    void setModelResource(cResource* resource);

    rShader* mpShader = nullptr;  // one reference held each
    rModel* mpModel = nullptr;
    rTexture* mpNormalMap = nullptr;
    u32 mTechnique = 0;
    u32 mParam[ParamNum] = {};
};
#endif
