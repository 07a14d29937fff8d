#pragma once
// The profile record of one render phase, which the renderer of either program keeps as sRender::Pass.
#include "ZeObject.h"

class cRenderPass : public ZeObject {
    ZE_CLASS(cRenderPass, ZeObject)
public:
    cRenderPass() = default;
    void registerProperties(ZePropertyList& list) override;

    u8 mEnable = 1;
    const char* mName = "";
    u32 mFillMode = 2;
    u32 mVSGPR = 64;  // vertex-shader register budget
    u32 mCommand = 0, mMesh = 0, mMaterial = 0, mVShader = 0, mPShader = 0, mVSConstant = 0, mPSConstant = 0,
        mDrawState = 0, mBlendState = 0, mSamplerState = 0, mPolygon = 0, mPrimitive = 0, mClear = 0,
        mResolve = 0;
};
