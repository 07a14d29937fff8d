#pragma once
// A flat rectangular mirror: the scene seen in it, rendered each visible frame with the reflected camera
// and a clip plane at the glass into a render-target texture that other materials sample, with an
// optional Gaussian blur; cleared once when the mirror cannot be seen.
#include "ZeMatrix.h"
#include "ZeShapes.h"
#include "cTrans.h"
#include "cUnit.h"

#include <atomic>

class cResource;
class rRenderTargetTexture;
class rShader;
class uCoord;

class uMirror : public cUnit {
    ZE_CLASS(uMirror, cUnit)
public:
    static constexpr const char* kShaderPath = "system\\cvshader\\CvFilter";
    static constexpr u32 kWeightNum = 9;

    /// Draw-pass byte 1, view mask 15; holds the filter package and recomputes the shared weights.
    uMirror();
    /// Releases the package, the output and both targets.
    ~uMirror() override;

    /// The unit's list, then the groups "Coord", "Debug" and "Mirror".
    void registerProperties(ZePropertyList& list) override;
    /// The world matrix (under the parent's joint), the mirror plane and the reflection about it.
    void move() override;
    /// The working targets, made again after the output changed.
    void move3() override { prepareTargets(); }
    /// The reflected scene into the output while visible; the hidden state's single clear otherwise.
    void draw(cTrans* context) override;

    void prepareTargets();
    /// Takes `texture` when it is a render-target texture; anything else is ignored.
    void setRTTex(cResource* texture);
    cResource* getRTTexResource() const;
    rRenderTargetTexture* getRTTex() const { return mpRTTex; }
    f32 getFar() const { return mFar; }
    /// Kept at least 1.
    void setFar(f32 reach);
    /// Euler angles of order ZXY from and to `mQuat`.
    ZeVector3 getAngle() const;
    void setAngle(ZeVector3 angle);
    /// The four visibility tests of `draw` for the current view.
    bool isVisible(const cTrans& context) const;

    /// The weights exp(-k^2 / 2) for k = -4..4, normalised, in all four components.
    static const ZeVector4* getGaussianWeights() { return sWeights; }
    cTrans::Texture* getTempTarget() const { return mpTempTarget; }
    cTrans::Texture* getBlurTarget() const { return mpBlurTarget; }
    bool isCleared() const { return mIsCleared.load(std::memory_order_acquire); }
    rShader* getShader() const { return mpShader; }

    uCoord* mpParent = nullptr;  // not owned
    s32 mParentNo = -1;
    ZeVector3 mPos;
    ZeVector3 mWorldPos;
    ZeQuaternion mQuat = ZeQuaternion::identity();
    ZeMatrix mWmat = ZeMatrix::identity();
    ZePlane mPlane = {0.0f, 0.0f, 1.0f, 0.0f};
    ZeMatrix mReflection;
    f32 mRectSize[2] = {100.0f, 100.0f};
    u32 mClearColor = 0xFF808080;
    u32 mMSAA = 0;
    f32 mDrawDist = 4000000.0f;
    f32 mBlur = 0.0f;
    bool mDisp = false;

private:
    /// Corners C0-C3 of the rectangle in world space.
    void corners(ZeVector3 (&c)[4]) const;
    void drawReflection(cTrans& trans, f32 distance);
    void drawHiddenClear(cTrans& trans);
    /// The 24-byte quad (-1, 1), (-1, -1), (1, 1), (1, -1) as in `copy`, or in the blur's order.
    void drawQuad(cTrans& trans, bool blurOrder) const;
    static void markCleared(uintptr_t unit, uintptr_t);

    static ZeVector4 sWeights[kWeightNum];

    rRenderTargetTexture* mpRTTex = nullptr;  // one reference held
    cTrans::Texture* mpTempTarget = nullptr;  // pooled "RTMirror" of "uMirror"
    cTrans::Texture* mpBlurTarget = nullptr;  // owned
    bool mIsTargetDirty = false;
    std::atomic<bool> mIsCleared = false;
    f32 mFar = 1000.0f;
    rShader* mpShader = nullptr;  // one reference held
    u32 mBlurTechnique = 0;
};
