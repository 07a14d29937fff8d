#pragma once
// A volumetric shaft of light: the frustum of a projector filled with planes that face the viewer, cut at
// evenly spaced camera depths and drawn additively with a cookie and a moving noise.
#include "ZeCriticalSection.h"
#include "ZeMatrix.h"
#include "cTrans.h"
#include "cUnit.h"

class rShader;
class rTexture;
class uCoord;

class uLightShaft : public cUnit {
    ZE_CLASS(uLightShaft, cUnit)
public:
    static constexpr u32 kVertexMax = 3072;  // 16-byte vertices of the plane block
    static constexpr u32 kPlaneMax = kVertexMax / 12;
    static constexpr u32 kSliceMax = 6;  // crossing points of one plane

    /// The shader parameters the unit writes, in registration order.
    enum Param : u32 {
        ParamIView,
        ParamProj,
        ParamShaftProj,
        ParamShaftPos,
        ParamDeltaAlpha,
        ParamDecayAlpha,
        ParamCookieSampler,
        ParamNoiseSampler,
        ParamNoiseIntensity,
        ParamNoisePhase,
        ParamNum,
    };

    /// Takes the shader, the noise texture, the cookie (the shader system's white texture), the plane block and
    /// the vertex declaration; registers the parameters and the technique and sets the two samplers.
    uLightShaft();
    ~uLightShaft() override;

    void registerProperties(ZePropertyList& list) override;
    /// Drops dead parents, then advances the noise phase.
    void move() override;
    /// The planes of the shaft as one additive triangle list; ordinary scene passes only.
    void draw(cTrans* context) override;

    /// The triangles of the plane at view depth `z` through the frustum `corners` written from `out`; the
    /// position after the last vertex.
    static ZeVector4* addSlice(ZeVector4* out, f32 z, const ZeVector4 (&corners)[8]);

    u32 getParam(Param param) const { return mParam[param]; }
    u32 getTechnique() const { return mTechnique; }
    rShader* getShader() const { return mpShader; }
    f32 getNoisePhase() const { return mNoisePhase; }

    f32 mDeltaAlpha = 0.5f;
    f32 mDecayAlpha = 0.005f;
    u32 mNumPlane = 128;
    f32 mNoiseIntensity = 0.0f;
    f32 mNoisePhaseDT = 0.0f;
    ZeVector3 mPosition{0.0f, 200.0f, 0.0f};
    ZeVector3 mLookAt;
    f32 mLSNear = 10.0f;
    f32 mLSFar = 200.0f;
    f32 mLSFov = 30.0f;
    f32 mLSAspect = 1.0f;
    rTexture* mpCookieTexture = nullptr;
    uCoord* mpPositionParent = nullptr;
    s32 mPositionParentNo = -1;
    uCoord* mpLookAtParent = nullptr;
    s32 mLookAtParentNo = -1;
    bool mEffectPass = true;
    f32 mSwitchDistance = 3000.0f;

private:
    f32 mNoisePhase = 0.0f;
    ZeVector4* mpVertexBuf = nullptr;
    rShader* mpShader = nullptr;
    rTexture* mpNoiseTexture = nullptr;
    cTrans::VertexDecl* mpVertexDecl = nullptr;
    ZeCriticalSection mLock;
    u32 mParam[ParamNum] = {};
    u32 mTechnique = 0;
};
