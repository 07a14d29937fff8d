/*
 * Shimmers the view by sampling a copy of the scene at offsets taken from a volume noise. move
 * advances mUVWOffset through the drift helper of uVolumeNoiseFilter; draw sends that offset to
 * the shader and records the eye position for the next move. The constructor takes the textures
 * and the pooled copy, and the destructor gives them back.
 */
#include "uHazeFilter.h"

#include "ZeProperty.h"
#include "cTransTexture.h"
#include "rTexture.h"
#include "sShaderNames.h"
#include "uVolumeNoiseFilter.h"

ZE_CLASS_DEFINE(uHazeFilter, uFilter, Unit)

uHazeFilter::uHazeFilter() {
    mPriority = 0x1020;
    mpVolumeNoiseTexture = loadTexture(uVolumeNoiseFilter::kVolumePath);
    mpHazeSrc = loadTexture(kMaskPath);
    mpTempTexture = takeSceneCopy(sClassRecord.getName());
}

uHazeFilter::~uHazeFilter() {
    releaseTarget(mpTempTexture);
    releaseTexture(mpVolumeNoiseTexture);
    releaseTexture(mpHazeSrc);
}

void uHazeFilter::registerProperties(ZePropertyList& list) {
    uFilter::registerProperties(list);
    using P = ZeProperty;
    list.addGroup(this, "Volume Noise");
    addResource(list, this, "mpVolumeNoiseTexture", &mpVolumeNoiseTexture);
    addResource(list, this, "mpHazeSrc", &mpHazeSrc);
    list.add(P("mNoiseTexScale", P::TypeF32, 0, this, &mNoiseTexScale));
    list.add(P("mInvSrc", P::TypeBool, 0, this, &mInvSrc));
    list.add(P("mHazeScale", P::TypeF32, 0, this, &mHazeScale));
    list.add(P("mUVWOffset", P::TypeVector3, P::FlagReadOnly, this, &mUVWOffset));
    list.add(P("mDirection", P::TypeVector4, 0, this, &mDirection));
    list.add(P("mSpeed", P::TypeF32, 0, this, &mSpeed));
    list.add(P("mMoveScale", P::TypeF32, 0, this, &mMoveScale));
    list.addGroup(this, "Depth&Height");
    list.add(P("mSrcZ", P::TypeBool, 0, this, &mSrcZ));
    list.addGroup(this, "Depth");
    list.add(P("mDepthStart", P::TypeF32, 0, this, &mDepthStart));
    list.add(P("mDepthEnd", P::TypeF32, 0, this, &mDepthEnd));
    list.addGroup(this, "Height");
    list.add(P("mHeightStart", P::TypeF32, 0, this, &mHeightStart));
    list.add(P("mHeightEnd", P::TypeF32, 0, this, &mHeightEnd));
}

void uHazeFilter::move() {
    // mEyePos is the position stored by the last draw that got past its checks, not the eye of the
    // view about to be drawn.
    uVolumeNoiseFilter::drift(mUVWOffset, mPrevEyePos, mEyePos, mDirection, mSpeed, mMoveScale,
                              getDeltaTime());
}

// Distorts a copy of the scene back into it through the volume noise. The haze's strength comes from the
// scene depth and height with `mSrcZ`, else from the `mpHazeSrc` texture (inverted with `mInvSrc`).
void uHazeFilter::draw(cTrans* context) {
    cTrans::TextureBase* const screen = context ? context->getBlock().mpSceneTexture : nullptr;
    cTrans::TextureBase* const depth = context ? context->getBlock().mpSceneDepth : nullptr;
    if (!screen || !depth)
        return;
    cTrans& trans = *context;
    setSortKey(trans, 0);
    copyViewport(trans, screen, mpTempTexture);
    trans.setRenderTarget(screen, nullptr, 0, 0, 0, -1, -1);
    trans.setTechnique(tCvFilterVolumeNoise, 0);
    uVolumeNoiseFilter::setCamera(trans, mUVWOffset);
    if (mSrcZ) {
        trans.setPass(4);
        bindPair(trans, 1, depth);
        // Each range is sent as its start and reciprocal length. Depths 1000 to 30000 give
        // 1/29000, and the default heights run downwards from 100 to 0, which gives -0.01. Equal
        // ends give 0.
        trans.setVector(gCvDepthHeightFactor, {mDepthStart, inverseRange(mDepthStart, mDepthEnd),
                                               mHeightStart, inverseRange(mHeightStart, mHeightEnd)});
    } else {
        trans.setPass(mInvSrc ? 3 : 2);
        bindPair(trans, 1, mpHazeSrc);
    }
    // The resource may be null or have no device texture; the volume sampler then keeps its
    // earlier binding.
    if (mpVolumeNoiseTexture && mpVolumeNoiseTexture->getTexture())
        trans.setTexture(VolumeSampler, mpVolumeNoiseTexture->getTexture());
    trans.setVector(gCvPixelSizeHigh, {f32(screen->getWidth()), f32(screen->getHeight()), 0.0f, 0.0f});
    trans.setVector(gCvNoiseUVWOffset, {mUVWOffset.x, mUVWOffset.y, mUVWOffset.z, mNoiseTexScale});
    trans.setFloat(gCvNoiseScale, mHazeScale);
    bindPair(trans, 0, mpTempTexture);
    drawViewport(trans, screen, kBlendOff);
    // Stored last, for the next move. When several views draw this filter, the last one drawn
    // decides the value.
    mEyePos = trans.getBlock().mViewI.row(3);
}
