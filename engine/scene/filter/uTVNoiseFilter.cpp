/*
 * Gives the picture an analogue-television look in two stages fed by per-frame state. move
 * advances the random noise offset, the blank band's position and the sync burst; draw only reads
 * these, except that it wraps the band, since the screen height is known there. The first stage
 * redraws the whole picture with noise, scanlines and sync distortion and resolves it into the
 * screen texture. The second, optional stage blends the dark band over that result, so it has to
 * follow the resolve.
 */
#include "uTVNoiseFilter.h"

#include "ZeProperty.h"
#include "ZeRandom.h"
#include "cTransTexture.h"
#include "rTexture.h"
#include "sShaderNames.h"

ZE_CLASS_DEFINE(uTVNoiseFilter, uFilter, Unit)

uTVNoiseFilter::uTVNoiseFilter() {
    mPriority = 32;
    // Either texture may be missing: draw tests both the resource and its inner texture before
    // binding.
    mpTVNoiseTexture = loadTexture(kNoisePath);
    mpTVMaskTexture = loadTexture(kMaskPath);
}

uTVNoiseFilter::~uTVNoiseFilter() {
    releaseTexture(mpTVNoiseTexture);
    releaseTexture(mpTVMaskTexture);
}

// The band position and the burst state are left out of the list; move and draw carry them from
// frame to frame.
void uTVNoiseFilter::registerProperties(ZePropertyList& list) {
    uFilter::registerProperties(list);
    using P = ZeProperty;
    list.addGroup(this, "TV Noise");
    list.add(P("mNoisyUVOffset", P::TypeVector3, 0, this, &mNoisyUVOffset));
    list.add(P("mRandomUVOffset", P::TypeBool, 0, this, &mRandomUVOffset));
    list.add(P("mNoisePower", P::TypeF32, 0, this, &mNoisePower));
    list.add(P("mNoisePowerCroma", P::TypeF32, 0, this, &mNoisePowerCroma));
    list.add(P("mScaleY", P::TypeF32, 0, this, &mScaleY));
    list.add(P("mScaleCrCb", P::TypeF32, 0, this, &mScaleCrCb));
    addResource(list, this, "mpTVNoiseTexture", &mpTVNoiseTexture);
    list.addGroup(this, "Scanline");
    list.add(P("mScanlineSize", P::TypeU32, 0, this, &mScanlineSize));
    list.add(P("mScanlineAlpha", P::TypeF32, 0, this, &mScanlineAlpha));
    addResource(list, this, "mpTVMaskTexture", &mpTVMaskTexture);
    list.addGroup(this, "CRT Flicker");
    list.add(P("mEnableBlankScan", P::TypeBool, 0, this, &mEnableBlankScan));
    list.add(P("mBlankSpeed", P::TypeF32, 0, this, &mBlankSpeed));
    list.add(P("mBlankAlpha", P::TypeU8, 0, this, &mBlankAlpha));
    list.add(P("mBlankSize", P::TypeF32, 0, this, &mBlankSize));
    list.addGroup(this, "Shock Noise");
    list.add(P("mShockNoiseFreq", P::TypeF32, 0, this, &mShockNoiseFreq));
    list.add(P("mHSyncNoiseAmplitude", P::TypeF32, 0, this, &mHSyncNoiseAmplitude));
    list.add(P("mVSyncNoiseAmplitude", P::TypeF32, 0, this, &mVSyncNoiseAmplitude));
    list.add(P("mShockDetailReduction", P::TypeF32, 0, this, &mShockDetailReduction));
    list.add(P("mHSyncBlankWidth", P::TypeF32, 0, this, &mHSyncBlankWidth));
    list.add(P("mVSyncBlankWidth", P::TypeF32, 0, this, &mVSyncBlankWidth));
    list.add(P("mVSyncBlankColor", P::TypeVector4, 0, this, &mVSyncBlankColor));
    list.addGroupEnd(this);
}

// Each frame: a new random UV offset when asked for, the blank band moved on, and the sync shocks. A shock
// starts by chance (`mShockNoiseFreq` a frame), lasts up to 15 frames and jitters its amplitudes each frame.
void uTVNoiseFilter::move() {
    // The generator is shared, so adding, dropping or reordering a call here changes the numbers
    // every later user gets.
    ZeRandom& random = gZeRandom;
    if (mRandomUVOffset) {
        const f32 u1 = random.nextFloat();
        const f32 u2 = random.nextFloat();
        mNoisyUVOffset = {u2, u1, 0.0f};
    }
    // Runs even while the band is disabled. The position keeps falling until a draw with the band
    // enabled wraps it.
    mBlankPos -= mBlankSpeed;
    // A running burst returns before the chance test, so a new one can't start until it has ended.
    // Horizontal shock varies from 0 up to the burst's amplitude, while the vertical shock and the
    // detail value vary by at most a tenth above theirs.
    if (mShockFrames > 0) {
        const f32 u1 = random.nextFloat();
        const f32 u2 = random.nextFloat();
        const f32 u3 = random.nextFloat();
        mShockNoise.x = u1 * mShockHSync;
        mShockNoise.y = (1.0f + 0.1f * u2) * mShockVSync;
        mShockNoise.z = (1.0f + 0.1f * u3) * mShockDetailReduction;
        --mShockFrames;
        return;
    }
    if (mShockNoiseFreq > random.nextFloat()) {
        // The mask gives 0 to 15, and 0 means no visible burst. The starting frame still falls
        // through to the zeroing below, so a count of 3 shows on the next three moves.
        mShockFrames = random.next() & 0xF;
        const f32 u1 = random.nextFloat();
        const f32 u2 = random.nextFloat();
        const f32 u3 = random.nextFloat();
        // Maps 0..1 to a signed amplitude fixed for the whole burst: 0.75 with an amplitude of 0.2
        // gives 0.5 * 0.2 = 0.1.
        mShockHSync = (2.0f * u1 - 1.0f) * mHSyncNoiseAmplitude;
        mShockVSync = (2.0f * u2 - 1.0f) * mVSyncNoiseAmplitude;
        // Drawn once per burst and left out of the zeroing, so it holds its value until the next
        // burst starts.
        mShockNoise.w = u3;
    }
    mShockNoise.x = mShockNoise.y = mShockNoise.z = 0.0f;
}

void uTVNoiseFilter::draw(cTrans* context) {
    cTrans::TextureBase* const screen = context ? context->getBlock().mpSceneTexture : nullptr;
    if (!screen)
        return;
    cTrans& trans = *context;
    const cTrans::Rect viewport = trans.getBlock().mViewportRect;
    const f32 height = f32(screen->getHeight());
    setSortKey(trans, 0);
    // The noise pass samples the screen texture, so it goes through the main colour target and is
    // resolved back afterwards.
    trans.setRenderTarget(screen, nullptr, cTrans::TargetMainColour, 0, 0, -1, -1);
    cTrans::TextureBase* const noise = mpTVNoiseTexture ? mpTVNoiseTexture->getTexture() : nullptr;
    cTrans::TextureBase* const mask = mpTVMaskTexture ? mpTVMaskTexture->getTexture() : nullptr;
    // An empty sampler reads opaque black on the Direct3D 9 device (nothing in the other program): without
    // a mask the scan lines would darken every row there.
    const f32 scanlineAlpha = ZE_DX10 || mask ? mScanlineAlpha : 0.0f;
    trans.setTechnique(tCvFilterTVNoise, 0);
    trans.setVector(gCvTVNoiseUVOffset, {mNoisyUVOffset.x, mNoisyUVOffset.y, mNoisyUVOffset.z, 0.0f});
    trans.setVector(gCvTVNoiseScanline, {f32(mScanlineSize), scanlineAlpha, 0.0f, 0.0f});
    // Chroma noise is sent as an absolute power: the defaults give 0.15 * 0.25 = 0.0375.
    trans.setVector(gCvTVNoisePower, {mNoisePower, mNoisePower * mNoisePowerCroma, mScaleY, mScaleCrCb});
    bindPair(trans, 0, screen);
    if (noise)
        trans.setTexture(TVNoiseSampler, noise);
    if (mask)
        trans.setTexture(TVMaskSampler, mask);
    trans.setVector(gCvTVNoiseHVSync, mShockNoise);
    trans.setVector(gCvTVNoiseBlankWidth, {mHSyncBlankWidth + 1.0f, mVSyncBlankWidth + 1.0f, 0.0f, 0.0f});
    trans.setVector(gCvTVNoiseBlankColor, mVSyncBlankColor);
    // One mask texel per pixel; a missing or empty mask repeats twice.
    f32 s1 = 2.0f, t1 = 2.0f;
    // The size test also keeps the divisions from dividing by zero. A 1280-wide screen with a
    // 256-wide mask repeats it 5 times.
    if (mask && mpTVMaskTexture->getWidth() > 0 && mpTVMaskTexture->getHeight() > 0) {
        s1 = f32(screen->getWidth()) / f32(mpTVMaskTexture->getWidth());
        t1 = height / f32(mpTVMaskTexture->getHeight());
    }
    drawScreenPass(trans, viewport, viewport, s32(screen->getWidth()), s32(screen->getHeight()),
                   kScreenRaster, kBlendOff, kWhite, 0.0f, 0.0f, s1, t1);
    resolveViewport(trans, screen);
    // Rebound before the early return below, so the screen texture is the target on leaving
    // whether or not the band is drawn.
    trans.setRenderTarget(screen, nullptr, 0, 0, 0, -1, -1);
    if (!mEnableBlankScan)
        return;
    const f32 half = mBlankSize * 0.5f;
    // At exactly -mBlankSize the band's top edge touches the screen bottom; below that it is out
    // of view and restarts just above the top. With a height of 720 and the default size and
    // speed, it goes 0, -144, -288, then -432, which wraps to 720.
    if (mBlankPos < -mBlankSize)
        mBlankPos = height;

    trans.setTechnique(tCvFilterTVNoise, 0);
    trans.setPass(1);
    const f32 w = f32(viewport.x1 - viewport.x0), h = f32(viewport.y1 - viewport.y0);
    // The first stage may have left other values here, so the viewport constants are set again for
    // the band's pass.
    trans.setVector(gCvViewportSizeInv, {1.0f / w, 1.0f / h, w, h});
    cTrans::Block& block = trans.getBlock();
    block.mDrawState = kScreenRaster;
    block.mBlend = kBandBlend;
    // Heights in pixels from the bottom of the screen.
    auto clipY = [height](f32 y) { return 2.0f * y / height - 1.0f; };
    // Only the alpha byte is set, so the band is black; an alpha of 32 covers about 32 / 255, or
    // 13 percent, of the picture.
    const u32 band = vertexColour(u32(mBlankAlpha) << 24);
    auto quad = [&](f32 bottom, u32 bottomColour, f32 top, u32 topColour) {
        // Strip order is bottom left, top left, bottom right, top right. clipY maps pixel heights
        // to clip space: on a 720-high screen 0 gives -1, 360 gives 0 and 720 gives 1.
        const ScreenVertex strip[4] = {{-1.0f, clipY(bottom), 0.0f, bottomColour, 0.0f, 0.0f, 0.0f, 0.0f},
                                       {-1.0f, clipY(top), 0.0f, topColour, 0.0f, 1.0f, 0.0f, 1.0f},
                                       {1.0f, clipY(bottom), 0.0f, bottomColour, 1.0f, 0.0f, 1.0f, 0.0f},
                                       {1.0f, clipY(top), 0.0f, topColour, 1.0f, 1.0f, 1.0f, 1.0f}};
        drawStrip(trans, strip);
    };
    // The lower half has an even alpha and the upper half fades to nothing, giving a hard leading
    // edge and a soft tail as the band falls. With size 360 at position 0, it is even from 0 to
    // 180 and fades from 180 to 360.
    quad(mBlankPos, band, mBlankPos + half, band);
    quad(mBlankPos + half, band, mBlankPos + mBlankSize, 0);
}
