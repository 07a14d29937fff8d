/*
 * Moves and draws two screen-space noise effects that share one drift rule and one draw routine.
 * On an update, the scroll offset advances by the camera's travel and a wind; on a draw, that
 * offset and the camera are sent to the shader, a quad is drawn into the scene texture and the
 * result is resolved back. The eye position closes the loop: a draw stores it and the next update
 * measures travel from it. The two filters differ in their pass, their blend choice and the few
 * extra parameters each supplies through a callback.
 */
#include "uVolumeNoiseFilter.h"

#include "ZeProperty.h"
#include "cTransTexture.h"
#include "rTexture.h"
#include "sShaderNames.h"

ZE_CLASS_DEFINE(uVolumeNoiseFilter, uFilter, Unit)
ZE_CLASS_DEFINE(uNoiseFogFilter, uFilter, Unit)

namespace {

// Drops w, so the fourth component of a wind direction has no effect on the drift.
ZeVector3 xyz(const ZeVector4& v) { return {v.x, v.y, v.z}; }

/// The fields both classes publish in their group "Volume Noise", up to the blend settings.
template <class Filter>
void addNoise(ZePropertyList& list, Filter& filter) {
    using P = ZeProperty;
    uFilter::addResource(list, &filter, "mpVolumeNoiseTexture", &filter.mpVolumeNoiseTexture);
    list.add(P("mColor", P::TypeVector4, 0, &filter, &filter.mColor));
    list.add(P("mTexScale", P::TypeF32, 0, &filter, &filter.mTexScale));
    list.add(P("mBias", P::TypeF32, 0, &filter, &filter.mBias));
}

// Opens no group of its own, so the caller must have "Volume Noise" open. It is separate from
// addNoise because the volume noise lists its ease curve and depth centre between the two.
template <class Filter>
void addDrift(ZePropertyList& list, Filter& filter) {
    using P = ZeProperty;
    list.add(P("mUVWOffset", P::TypeVector3, 0, &filter, &filter.mUVWOffset));
    list.add(P("mDirection", P::TypeVector4, 0, &filter, &filter.mDirection));
    list.add(P("mSpeed", P::TypeF32, 0, &filter, &filter.mSpeed));
    list.add(P("mMoveScale", P::TypeF32, 0, &filter, &filter.mMoveScale));
}

template <class Filter>
void addBlend(ZePropertyList& list, Filter& filter) {
    using P = ZeProperty;
    list.addGroup(&filter, "Blend");
    list.add(P("mSrcBlend", P::TypeU32, 0, &filter, &filter.mSrcBlend));
    list.add(P("mDstBlend", P::TypeU32, 0, &filter, &filter.mDstBlend));
    list.add(P("mBlendOp", P::TypeU32, 0, &filter, &filter.mBlendOp));
}

/// What both draws do around `extra`, which binds and sets what differs: nothing without the screen and
/// its depth; the sort key, the event, the main colour target, the pass, the depth on pair 1, the camera and
/// noise parameters, the quad, the eye kept for the next move and the copy back.
template <class Filter, class Extra>
void drawNoise(cTrans* context, Filter& filter, const char* event, u32 pass, u32 blend, Extra extra) {
    cTrans::TextureBase* const screen = context ? context->getBlock().mpSceneTexture : nullptr;
    cTrans::TextureBase* const depth = context ? context->getBlock().mpSceneDepth : nullptr;
    // Leaving here also leaves mEyePos as it was, so the next update sees no camera travel and
    // only the wind moves the noise.
    if (!screen || !depth)
        return;
    cTrans& trans = *context;
    filter.setSortKey(trans, 0);
    trans.beginEvent(event, uFilter::kWhite);
    trans.setRenderTarget(screen, nullptr, cTrans::TargetMainColour, 0, 0, -1, -1);
    trans.setTechnique(tCvFilterVolumeNoise, 0);
    trans.setPass(pass);
    uFilter::bindPair(trans, 1, depth);
    uVolumeNoiseFilter::setCamera(trans, filter.mUVWOffset);
    // Without a loaded volume the sampler is left untouched and the draw still goes on.
    if (filter.mpVolumeNoiseTexture && filter.mpVolumeNoiseTexture->getTexture())
        trans.setTexture(VolumeSampler, filter.mpVolumeNoiseTexture->getTexture());
    const ZeVector3& o = filter.mUVWOffset;
    trans.setVector(gCvPixelSizeHigh, {f32(screen->getWidth()), f32(screen->getHeight()), 0.0f, 0.0f});
    trans.setVector(gCvNoiseUVWOffset, {o.x, o.y, o.z, filter.mTexScale});
    trans.setVector(gCvNoiseColor, filter.mColor);
    trans.setFloat(gCvNoiseBias, filter.mBias);
    // Must run before the quad is drawn, since it supplies the bindings and constants that only
    // one of the filters uses.
    extra(trans, screen);
    uFilter::drawViewport(trans, screen, blend);
    // Row 3 of the inverse view is the camera's world position. The update reads it later, so the
    // noise follows the camera as of the last draw.
    filter.mEyePos = trans.getBlock().mViewI.row(3);
    uFilter::resolveViewport(trans, screen);
    trans.endEvent();
}

}  // namespace

void uVolumeNoiseFilter::setCamera(cTrans& context, const ZeVector3& offset) {
    const cTrans::Block& block = context.getBlock();
    context.setVector(gCvTVNoiseUVOffset, {offset.x, offset.y, offset.z, 0.0f});
    context.copyMatrix(gCvViewI, block.mViewI);
    // The third column of the view matrix's rotation is the view's z axis expressed in world
    // space.
    context.setVector(gCvDirection, {block.mView.m[0][2], block.mView.m[1][2], block.mView.m[2][2], 0.0f});
    context.setVector(gCvEyePos, eyeOf(context));
}

void uVolumeNoiseFilter::drift(ZeVector3& offset, ZeVector3& previousEye, const ZeVector3& eye,
                               const ZeVector4& direction, f32 speed, f32 moveScale, f32 dt) {
    // The factor is 1/1280: with moveScale 1 and dt 1, an eye that moves 12.8 units shifts the
    // offset by 0.01. With moveScale 0 the camera has no influence.
    offset += (eye - previousEye) * (0.00078125f * moveScale * dt);
    offset += xyz(direction) * (speed * dt);
    for (u32 i = 0; i < 3; ++i) {
        // The overshoot is discarded, not carried over: 0.9995 + 0.001 gives 1.0005, which becomes
        // exactly -1. The strict comparison below then leaves that -1 alone; with <= it would flip
        // straight back to 1.
        if (offset[i] > 1.0f)
            offset[i] = -1.0f;
        if (offset[i] < -1.0f)
            offset[i] = 1.0f;
    }
    // Without this the same travel would be added again at each update.
    previousEye = eye;
}

uVolumeNoiseFilter::uVolumeNoiseFilter() {
    mPriority = 8;
    mpVolumeNoiseTexture = loadTexture(kVolumePath);
}

uVolumeNoiseFilter::~uVolumeNoiseFilter() { releaseTexture(mpVolumeNoiseTexture); }

void uVolumeNoiseFilter::registerProperties(ZePropertyList& list) {
    uFilter::registerProperties(list);
    using P = ZeProperty;
    list.addGroup(this, "Volume Noise");
    addNoise(list, *this);
    list.add(P("mEaseCurve", P::TypeEaseCurve, 0, this, &mEaseCurve));
    list.add(P("mDepthCenter", P::TypeF32, 0, this, &mDepthCenter));
    addDrift(list, *this);
    addBlend(list, *this);
}

void uVolumeNoiseFilter::move() {
    drift(mUVWOffset, mPrevEyePos, mEyePos, mDirection, mSpeed, mMoveScale, getDeltaTime());
}

void uVolumeNoiseFilter::draw(cTrans* context) {
    const bool blended = mBlendOp != 0;
    // With mBlendOp at 0, its default here, the source and destination indices are ignored and
    // pass 0 is drawn with blending off; other values select pass 1 and the word built from all
    // three.
    const u32 blend =
        blended ? blendWordFromProperties(mSrcBlend, mDstBlend, mBlendOp, kAlphaMax) : kBlendOff;
    drawNoise(context, *this, "VolumeNoiseFilter", blended ? 1 : 0, blend,
              [this](cTrans& trans, cTrans::TextureBase* screen) {
                  // Pair 0 carries the scene's picture, next to the depth that drawNoise has put
                  // on pair 1.
                  bindPair(trans, 0, screen);
                  trans.setVector(gCvEase, {mEaseCurve.p1, mEaseCurve.p2, 0.0f, 0.0f});
                  trans.setFloat(gCvFocus, mDepthCenter);
              });
}

uNoiseFogFilter::uNoiseFogFilter() {
    mPriority = 8;
    mpVolumeNoiseTexture = loadTexture(uVolumeNoiseFilter::kVolumePath);
}

uNoiseFogFilter::~uNoiseFogFilter() { releaseTexture(mpVolumeNoiseTexture); }

void uNoiseFogFilter::registerProperties(ZePropertyList& list) {
    uFilter::registerProperties(list);
    using P = ZeProperty;
    // addBlend opens its own group, so "Volume Noise" has to be opened after it, or the noise
    // fields would follow the "Blend" heading.
    addBlend(list, *this);
    list.addGroup(this, "Volume Noise");
    addNoise(list, *this);
    addDrift(list, *this);
    list.addGroup(this, "Depth");
    list.add(P("mDepthStart", P::TypeF32, 0, this, &mDepthStart));
    list.add(P("mDepthEnd", P::TypeF32, 0, this, &mDepthEnd));
    list.addGroup(this, "Height");
    list.add(P("mHeightStart", P::TypeF32, 0, this, &mHeightStart));
    list.add(P("mHeightEnd", P::TypeF32, 0, this, &mHeightEnd));
}

void uNoiseFogFilter::move() {
    uVolumeNoiseFilter::drift(mUVWOffset, mPrevEyePos, mEyePos, mDirection, mSpeed, mMoveScale,
                              getDeltaTime());
}

// Unlike the volume noise, mBlendOp has no special case at 0: pass 5 and a built blend word are
// used whatever its value.
void uNoiseFogFilter::draw(cTrans* context) {
    // The fog reads only the depth and the volume: the picture is not bound.
    drawNoise(context, *this, "NoiseFogFilter", 5,
              blendWordFromProperties(mSrcBlend, mDstBlend, mBlendOp, uVolumeNoiseFilter::kAlphaMax),
              [this](cTrans& trans, cTrans::TextureBase*) {
                  // Depth takes x and y, height z and w, each as a start followed by its inverse
                  // range. By default depth runs upward from 1000 to 30000 while height runs
                  // downward from 100 to 0, so the two ranges have opposite directions.
                  trans.setVector(gCvDepthHeightFactor,
                                  {mDepthStart, inverseRange(mDepthStart, mDepthEnd), mHeightStart,
                                   inverseRange(mHeightStart, mHeightEnd)});
              });
}
