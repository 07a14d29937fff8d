/*
 * Blurs the scene along rays from a centre, working from a copy of the scene and writing back over
 * the original. Each draw gets the centre, a fade strength and a facing factor from getCentre,
 * copies the viewport into the pooled target, then draws one pass chosen by getPassNo. Strength
 * weakens the tint and facing scales the blur width, so a faded or side-on centre loses its effect
 * gradually. The copy must come before the draw, because the screen texture is then the render
 * target and can't also be the source.
 */
#include "uRadialBlurFilter.h"

#include "ZeMatrix.h"
#include "ZeProperty.h"
#include "cTransTexture.h"
#include "sShaderNames.h"

#include <algorithm>
#include <cmath>

ZE_CLASS_DEFINE(uRadialBlurFilter, uFilter, Unit)

namespace {

// With blending off, this count and anything above it use pass 0; with blending on, it is the
// upper clamp.
constexpr u32 kSampleMax = 16;

/// A projected centre coordinate kept within -0.5 to 1.5; a point on the camera plane gives the middle.
f32 clampCentre(f32 v) { return std::isnan(v) ? 0.5f : std::clamp(v, -0.5f, 1.5f); }

}  // namespace

uRadialBlurFilter::uRadialBlurFilter() {
    mPriority = 4100;
    // May be null, in which case draw returns before touching any state.
    mpTempTexture = takeSceneCopy(sClassRecord.getName());
}

uRadialBlurFilter::~uRadialBlurFilter() { releaseTarget(mpTempTexture); }

void uRadialBlurFilter::registerProperties(ZePropertyList& list) {
    uFilter::registerProperties(list);
    using P = ZeProperty;
    using F = uRadialBlurFilter;
    list.addGroup(this, "Radial Blur");
    list.add(P("mMode", P::TypeU32, 0, this, &mMode));
    list.add(P("mSamples", P::TypeU32, 0, this, &mSamples));
    list.add(P("mBlurStart", P::TypeF32, 0, this, &mBlurStart));
    list.add(P("mBlurWidth", P::TypeF32, 0, this, &mBlurWidth));
    list.add(P("mBrightThreshold", P::TypeF32, 0, this, &mBrightThreshold));
    list.add(P("mColor", P::TypeVector4, 0, this, &mColor));
    list.addGroup(this, "Blend");
    list.add(P("mSrcBlend", P::TypeU32, 0, this, &mSrcBlend));
    list.add(P("mDstBlend", P::TypeU32, 0, this, &mDstBlend));
    list.add(P("mBlendOp", P::TypeU32, 0, this, &mBlendOp));
    list.addGroup(this, "2D");
    list.add(P("mCenter", P::TypeVector4, 0, this, &mCenter));
    list.addGroup(this, "3D");
    list.add(P("mWPos", P::TypeVector3, 0, this, &mWPos));
    // The six range ends go through setters so that an edited start can't pass its end; the other
    // fields are written directly.
    list.add(
        P("mStartZ", P::TypeF32, 0, this, zePropertyGetter<&F::getStartZ>, zePropertySetter<&F::setStartZ>));
    list.add(P("mEndZ", P::TypeF32, 0, this, zePropertyGetter<&F::getEndZ>, zePropertySetter<&F::setEndZ>));
    list.add(
        P("mStartW", P::TypeF32, 0, this, zePropertyGetter<&F::getStartW>, zePropertySetter<&F::setStartW>));
    list.add(P("mEndW", P::TypeF32, 0, this, zePropertyGetter<&F::getEndW>, zePropertySetter<&F::setEndW>));
    list.add(
        P("mStartH", P::TypeF32, 0, this, zePropertyGetter<&F::getStartH>, zePropertySetter<&F::setStartH>));
    list.add(P("mEndH", P::TypeF32, 0, this, zePropertyGetter<&F::getEndH>, zePropertySetter<&F::setEndH>));
}

// The new start is checked against the current end, so to raise both, set the end first: with an
// end of 100, setStartZ(200) stores 99.9999.
void uRadialBlurFilter::setStartZ(f32 value) {
    value = std::max(value, 0.0f);
    mStartZ = value > mEndZ ? mEndZ - kRangeGap : value;
}

void uRadialBlurFilter::setEndZ(f32 value) {
    value = std::max(value, 0.0f);
    mEndZ = value < mStartZ ? mStartZ + kRangeGap : value;
}

uRadialBlurFilter::Centre uRadialBlurFilter::getCentre(const cTrans& context) const {
    Centre c;
    c.mX = mCenter.x;
    c.mY = mCenter.y;
    const cTrans::Block& block = context.getBlock();
    // The 2D fade multiplies a vertical and a horizontal factor. With the default 0.5 to 1 range,
    // a centre at x = 1.25 lies 0.75 from the middle and gives (1 - 0.75) / (1 - 0.5) = 0.5.
    if (mMode == Mode2D) {
        const f32 dx = std::fabs(0.5f - c.mX), dy = std::fabs(0.5f - c.mY);
        if (dx > mEndW || dy > mEndH)
            c.mStrength = 0.0f;
        // An empty range has already set the strength to 0 past its start.
        if (dy > mStartH && mEndH != mStartH)
            c.mStrength *= (mEndH - dy) / (mEndH - mStartH);
        if (dx > mStartW && mEndW != mStartW)
            c.mStrength *= (mEndW - dx) / (mEndW - mStartW);
    } else if (mMode == Mode3D) {
        // Row-vector transform of the point. Clip z is skipped because only the screen position is
        // needed.
        const ZeMatrix& vp = block.mViewProj;
        const ZeVector3& p = mWPos;
        const f32 x = p.x * vp.m[0][0] + p.y * vp.m[1][0] + p.z * vp.m[2][0] + vp.m[3][0];
        const f32 y = p.x * vp.m[0][1] + p.y * vp.m[1][1] + p.z * vp.m[2][1] + vp.m[3][1];
        const f32 w = p.x * vp.m[0][3] + p.y * vp.m[1][3] + p.z * vp.m[2][3] + vp.m[3][3];
        c.mX = clampCentre((x / w + 1.0f) * 0.5f);
        // y is negated because clip space points up while viewport units run down from the top.
        c.mY = clampCentre((-y / w + 1.0f) * 0.5f);
        const ZeVector3 toPoint = p - block.mViewI.row(3);
        const f32 r = length(toPoint);
        if (r > mEndZ)
            c.mStrength = 0.0f;
        else if (r > mStartZ)
            c.mStrength = (mEndZ - r) / (mEndZ - mStartZ);
        // The view matrix's third column is the camera's z axis in world space. Facing is 1 when
        // the point lies exactly against that axis, 0 at a right angle and negative on the other
        // side, where it reverses the blur width in draw.
        const ZeVector3 forward = {block.mView.m[0][2], block.mView.m[1][2], block.mView.m[2][2]};
        c.mFacing = -dot(normalize(forward), normalize(toPoint));
    }
    return c;
}

u32 uRadialBlurFilter::getPassNo() const {
    // Unblended passes are 0 to 15 and blended ones 16 to 30, so the two sets don't overlap: 8
    // samples give pass 8 unblended and 22 blended. Blended counts below 2 are raised to 2.
    if (mBlendOp == 0)
        return mSamples < kSampleMax ? mSamples : 0;
    return 14 + std::clamp(mSamples, 2u, kSampleMax);
}

void uRadialBlurFilter::draw(cTrans* context) {
    cTrans::TextureBase* const screen = context ? context->getBlock().mpSceneTexture : nullptr;
    // The centre is placed in texels of the copy: without it there is nothing to blur from.
    if (!screen || !mpTempTexture)
        return;
    cTrans& trans = *context;
    const cTrans::Rect viewport = trans.getBlock().mViewportRect;
    setSortKey(trans, 0);
    trans.beginEvent("RadialBlurFilter", kWhite);
    const Centre c = getCentre(trans);
    copyViewport(trans, screen, mpTempTexture);
    trans.setRenderTarget(screen, screen, 0, 0, 0, -1, -1);
    const f32 a = c.mStrength;
    ZeVector4 tint = {mColor.x, mColor.y, mColor.z, mColor.w * a};
    u32 blend = blendWordFromProperties(mSrcBlend, mDstBlend, mBlendOp, kAlphaMax);
    if (mBlendOp == 0) {
        // Without blending the pass replaces the picture, so the tint moves towards white instead
        // of losing alpha: strength 0.25 with a colour of 0.6 gives 0.15 + 0.75 = 0.9, and
        // strength 0 leaves a tint of 1.
        tint = {a * mColor.x + 1.0f - a, a * mColor.y + 1.0f - a, a * mColor.z + 1.0f - a,
                a * mColor.w + 1.0f - a};
        blend = kBlendOff;
    }
    trans.setTechnique(tCvFilterRadialBlur, 0);
    trans.setPass(getPassNo());
    trans.setFloat(gCvBlurStart, mBlurStart);
    trans.setFloat(gCvBlurWidth, mBlurWidth * c.mFacing);
    const f32 tw = f32(mpTempTexture->getWidth()), th = f32(mpTempTexture->getHeight());
    // Turns the centre from viewport units into the copy's texture coordinates. For a viewport 0
    // to 640 wide in a 1280 texture, 0.5 becomes 320 / 1280 = 0.25.
    trans.setVector(gCvScreenCenter,
                    {(f32(viewport.x0) + f32(viewport.x1 - viewport.x0) * c.mX) / tw,
                     (f32(viewport.y0) + f32(viewport.y1 - viewport.y0) * c.mY) / th, 0.0f, 0.0f});
    trans.setVector(gCvScaleColor, tint);
    trans.setFloat(gCvBrightPassThreshold, mBrightThreshold);
    bindPair(trans, 0, mpTempTexture);
    drawViewport(trans, mpTempTexture, blend);
    trans.endEvent();
}
