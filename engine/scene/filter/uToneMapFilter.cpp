/*
 * Records the full-screen quads that add bloom, ghosts and a star to a view's scene texture and
 * tone-map it in place. A draw handles pending clears, then measures and adapts the luminance,
 * then draws the glares, then composites; the order is fixed because each stage samples what the
 * earlier ones left. Glare targets are taken lazily by the draw and dropped when a change of size
 * or preset makes them stale. The measuring step moves in callbacks recorded with the commands, so
 * it lags behind the recording code, while the adapted-map index changes during recording.
 */
#include "uToneMapFilter.h"

#include "ZeMatrix.h"
#include "ZeMemory.h"
#include "ZeProperty.h"
#include "cTransTexture.h"
#include "rTexture.h"
#include "sRender.h"
#include "sShader.h"
#include "sShaderNames.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>

ZE_CLASS_DEFINE(uToneMapFilter, uFilter, Unit)

namespace {

constexpr u32 kR32Float = ZE_DX10 ? 41 : 114;
constexpr u32 kR32G32Float = ZE_DX10 ? 16 : 115;

// One row per glare type, copied into mGlare by applyGlarePreset. A scale of 0 leaves that glare
// off when the constructor derives the flags, and mStarPattern indexes kPatterns.
struct Preset {
    f32 mBloomScale, mGhostScale, mStarScale;
    s32 mStarPattern;
    f32 mStarInclination;  // degrees
    f32 mChromaticAberration, mAImgSensitivity, mAImgRatio, mAftImgScale;
};
// "Disable", "Camera", "Natural Bloom", "Cheap Lens Camera", "Cross Screen Filter", "Spectral Cross
// Filter", "Snow Cross Filter", "Spectral Snow Cross", "Sunny Cross Filter", "Spectral Sunny Cross",
// "Cine Camera Vert Slits", "Cine Camera Horiz Slits", "Infinite Light Dir".
constexpr Preset kPresets[uToneMapFilter::kPresetNum] = {
    {0.0f, 0.0f, 0.0f, 0, 0.0f, 0.5f, 0.0f, 0.0f, 0.0f},
    {1.2f, 1.0f, 1.0f, 1, 0.0f, 0.5f, 0.125f, 0.9f, 1.0f},
    {1.2f, 0.0f, 0.0f, 0, 0.0f, 0.0f, 0.2f, 0.85f, 0.5f},
    {2.0f, 1.5f, 2.0f, 1, 0.0f, 0.5f, 0.09f, 0.95f, 1.0f},
    {2.0f, 1.7f, 1.5f, 2, 25.0f, 0.5f, 0.1f, 0.93f, 1.0f},
    {2.0f, 1.7f, 1.8f, 2, 70.0f, 1.5f, 0.1f, 0.93f, 1.0f},
    {2.0f, 1.7f, 1.5f, 3, 10.0f, 0.5f, 0.1f, 0.93f, 1.0f},
    {2.0f, 1.7f, 1.8f, 3, 40.0f, 1.5f, 0.1f, 0.93f, 1.0f},
    {2.0f, 1.7f, 1.5f, 5, 0.0f, 0.5f, 0.1f, 0.93f, 1.0f},
    {2.0f, 1.7f, 1.8f, 5, 45.0f, 1.5f, 0.1f, 0.93f, 1.0f},
    {2.0f, 1.5f, 1.0f, 4, 90.0f, 0.5f, 0.1f, 0.93f, 1.0f},
    {2.0f, 1.5f, 1.0f, 4, 0.0f, 0.5f, 0.1f, 0.93f, 1.0f},
    {0.0f, 1.2f, 1.0f, 6, 0.0f, 0.3f, 0.1f, 0.93f, 0.0f}};

// A star's shape: mLines streaks spread evenly over a full turn, each built in mPasses passes.
// mLines may not exceed kStarLineMax, nor mPasses 3, the number of rows in drawStar's colour
// table.
struct Pattern {
    u32 mLines, mPasses;
    f32 mSampleLength, mAttenuation, mInclination;  // degrees
};
// Indexed by star pattern. Row 0 has no lines, so drawGlares skips the star; row 6 is the one
// drawStar turns to follow mInfiniteDir.
constexpr Pattern kPatterns[uToneMapFilter::kStarPatternNum] = {
    {0, 0, 0.0f, 0.0f, 0.0f},   {4, 3, 1.0f, 0.85f, 0.0f}, {4, 3, 1.0f, 0.95f, 0.0f},
    {6, 3, 1.0f, 0.96f, 20.0f}, {2, 3, 1.0f, 0.96f, 0.0f}, {8, 3, 1.0f, 0.88f, 0.0f},
    {1, 3, 1.1f, 0.95f, 0.0f}};

// Tints by sample position along a streak, not by streak: drawStar reads entry k for the k-th of
// its eight samples.
constexpr f32 kChromatic[uToneMapFilter::kStarLineMax][3] = {
    {0.5f, 0.5f, 0.5f}, {0.8f, 0.3f, 0.3f}, {1.0f, 0.2f, 0.2f}, {0.5f, 0.2f, 0.6f},
    {0.2f, 0.2f, 1.0f}, {0.2f, 0.3f, 0.7f}, {0.2f, 0.6f, 0.2f}, {0.3f, 0.5f, 0.3f}};

struct Ghost {
    f32 mScaling;
    f32 mColour[3];
};
constexpr Ghost kGhostSets[2][uToneMapFilter::kGhostNum] = {{{-1.0f, {0.5f, 0.5f, 0.5f}},
                                                             {-2.0f, {0.8f, 0.3f, 0.3f}},
                                                             {-4.0f, {1.0f, 0.2f, 0.2f}},
                                                             {7.0f, {0.5f, 0.2f, 0.6f}},
                                                             {5.0f, {0.2f, 0.2f, 1.0f}},
                                                             {3.0f, {0.2f, 0.3f, 0.7f}},
                                                             {1.2f, {0.2f, 0.6f, 0.2f}},
                                                             {0.4f, {0.3f, 0.5f, 0.3f}}},
                                                            {{-1.4f, {0.85f, 0.79f, 0.84f}},
                                                             {-2.3f, {0.87f, 0.73f, 0.85f}},
                                                             {-4.5f, {0.86f, 0.76f, 0.9f}},
                                                             {10.0f, {0.68f, 0.58f, 0.86f}},
                                                             {4.5f, {0.55f, 0.55f, 0.78f}},
                                                             {2.5f, {0.68f, 0.74f, 0.95f}},
                                                             {1.2f, {0.55f, 0.76f, 0.68f}},
                                                             {0.6f, {0.69f, 0.82f, 0.7f}}}};

// Indexed by the Target enum, so both must change together. Loops that take and clear targets run
// from StarFinal to the end, so the star targets have to stay last.
constexpr const char* kTargetNames[uToneMapFilter::TargetNum] = {
    "BrightPass", "BloomSrc", "BloomTemp", "BloomFinal", "GhostFinal", "Star00",
    "StarFinal",  "Star01",   "Star02",    "Star03",     "Star04",     "Star05",
    "Star06",     "Star07",   "Star08",    "Star09",     "Star10",     "Star11"};

// Addresses rather than values, so a sampler's number is read when bind runs and not while this
// table is initialised.
const u32* const kPointSamplers[8] = {&PointSampler0, &PointSampler1, &PointSampler2, &PointSampler3,
                                      &PointSampler4, &PointSampler5, &PointSampler6, &PointSampler7};
const u32* const kLinearSamplers[8] = {&LinearSampler0, &LinearSampler1, &LinearSampler2, &LinearSampler3,
                                       &LinearSampler4, &LinearSampler5, &LinearSampler6, &LinearSampler7};

/// The pool name of the filter at `address`; the renderer's pool keeps the pointer, so every name lives as
/// long as the program (a name comes back when a new filter takes an old one's place). The names come from
/// the process's memory: a heap the program released before its statics went would take them with it.
const char* poolName(uintptr_t address) {
    // A list node that carries its own text, so one allocation keeps the returned pointer valid.
    // Twenty bytes hold the sixteen hex digits of a 64-bit address and the terminator.
    struct Name {
        Name* mpNext;
        char mText[20];
    };
    static Name* sNames = nullptr;
    char text[20];
    std::snprintf(text, sizeof(text), "%8" PRIxPTR, address);
    for (Name* name = sNames; name; name = name->mpNext) {
        if (std::strcmp(name->mText, text) == 0)
            return name->mText;
    }
    auto* made = static_cast<Name*>(allocStatic(sizeof(Name)));
    if (!made)
        return "";
    made->mpNext = sNames;
    std::memcpy(made->mText, text, sizeof(text));
    sNames = made;
    return made->mText;
}

// Callbacks pass the filter as an integer, which must be made from a uToneMapFilter pointer; a
// base-class pointer could hold a different address.
uToneMapFilter& filterOf(uintptr_t filter) { return *reinterpret_cast<uToneMapFilter*>(filter); }

}  // namespace

// The luminance maps live as long as the filter, while the glare targets wait for the first draw.
// mGlare.mPreset is set before applyGlarePreset, which reads its row from it, and the switches
// come last because they are derived from the scales.
uToneMapFilter::uToneMapFilter() {
    setGhostDefaults(0);
    // Listed in the order of the luminance enum. Each map has a quarter of the side of the one
    // before, 256, 64, 16, 4 and 1, followed by the two single-texel adapted maps.
    static constexpr struct {
        u32 mSize, mFormat;
    } kLuminance[LuminanceNum] = {{256, kR32Float},  {64, kR32G32Float}, {16, kR32G32Float},
                                  {4, kR32G32Float}, {1, kR32G32Float},  {1, kR32G32Float},
                                  {1, kR32G32Float}};
    if (sRender::spInstance) {
        for (u32 i = 0; i < LuminanceNum; ++i)
            mpLuminance[i] =
                new cTrans::Texture(kLuminance[i].mSize, kLuminance[i].mSize, 1, kLuminance[i].mFormat,
                                    cTrans::Element::FlagRenderTarget, 0xFFFF0000);
    }
    mpGhostMask = loadTexture(kGhostMaskPath);
    mGlare.mPreset = mGlareType;
    applyGlarePreset();
    setSwitch<FlagBloom>(mGlare.mBloomScale != 0.0f);
    setSwitch<FlagGhost>(mGlare.mGhostScale != 0.0f);
    setSwitch<FlagStar>(mGlare.mStarScale != 0.0f);
    // The after-image starts off even when the preset row gives it a scale; glareTypeDefaultEvent
    // does follow the row.
    setSwitch<FlagAftImg>(false);
    mPoolName = poolName(reinterpret_cast<uintptr_t>(this));
}

uToneMapFilter::~uToneMapFilter() {
    releaseTargets();
    for (cTrans::Texture*& texture : mpLuminance)
        releaseTarget(texture);
    releaseTexture(mpGhostMask);
}

// Values that draw reads afresh are exposed as plain fields. Those whose change must rebuild
// something, such as the star's lines or the targets, go through setters, since a direct write
// would leave the old lines or sizes in use.
void uToneMapFilter::registerProperties(ZePropertyList& list) {
    uFilter::registerProperties(list);
    using P = ZeProperty;
    using F = uToneMapFilter;
    constexpr u16 kHidden = P::FlagNoWrite;
    constexpr u16 kEvent = P::FlagNoWrite | P::FlagCommand;
    auto f32Field = [&](const char* name, f32* field) { list.add(P(name, P::TypeF32, 0, this, field)); };
#define ZE_SWITCH(name, bit, setter)                                                                         \
    list.add(P(name, P::TypeBool, 0, this, zePropertyGetter<&F::getSwitch<bit>>,                             \
               zePropertySetter<&F::setter<bit>>))

    list.addGroup(this, "ManualToneMapping");
    ZE_SWITCH("EnableManual", FlagManual, setSwitch);
    f32Field("mManualLuminance", &mManualLuminance);
    f32Field("mManualMaxLuminance", &mManualMaxLuminance);

    list.addGroup(this, "ToneMapping");
    ZE_SWITCH("EnableToneMapping", FlagToneMapping, setSwitch);
    list.add(P("ClearAverage", P::TypeEvent32, kEvent, this, &F::clearEvent, ClearLuminance));
    list.add(P("mClearColor", P::TypeColor, 0, this, &mClearColor));
    ZE_SWITCH("EnableLogLuminance", FlagLogLuminance, setSwitch);
    ZE_SWITCH("EnableMaxLuminance", FlagMaxLuminance, setSwitch);
    list.add(P("mPerFrame", P::TypeU32, 0, this, &mPerFrame));
    f32Field("mElapsedTime", &mElapsedTime);
    list.add(P("mMiddleGray", P::TypeF32, 0, this, zePropertyGetter<&F::getMiddleGray>,
               zePropertySetter<&F::setMiddleGray>));
    list.add(P("mMinLimit", P::TypeF32, 0, this, zePropertyGetter<&F::getMinLimit>,
               zePropertySetter<&F::setMinLimit>));
    list.add(P("mMaxLimit", P::TypeF32, 0, this, zePropertyGetter<&F::getMaxLimit>,
               zePropertySetter<&F::setMaxLimit>));
    list.addGroupEnd(this);

    list.addGroup(this, "GlareType");
    list.add(P("mGlareType", P::TypeS32, kHidden, this, zePropertyGetter<&F::getGlareType>,
               zePropertySetter<&F::setGlareType>));
    list.add(P("GlareTypeDefault", P::TypeEvent, kEvent, this, &F::glareTypeDefaultEvent));
    ZE_SWITCH("EnableBloom", FlagBloom, setGlareSwitch);
    f32Field("BloomScale", &mGlare.mBloomScale);
    ZE_SWITCH("EnableGhost", FlagGhost, setGlareSwitch);
    f32Field("GhostScale", &mGlare.mGhostScale);
    ZE_SWITCH("EnableStar", FlagStar, setGlareSwitch);
    f32Field("StarScale", &mGlare.mStarScale);
    ZE_SWITCH("EnableAftImg", FlagAftImg, setGlareSwitch);
    f32Field("AftImgScale", &mGlare.mAftImgScale);
    list.add(P("StarType", P::TypeS32, 0, this, zePropertyGetter<&F::getStarType>,
               zePropertySetter<&F::setStarType>));
    f32Field("StarInclination", &mGlare.mStarInclination);
    f32Field("ChromaticAberration", &mGlare.mChromaticAberration);
    f32Field("AImgSensitivity", &mGlare.mAImgSensitivity);
    f32Field("AImgRatio", &mGlare.mAImgRatio);
    list.addGroupEnd(this);

    list.addGroup(this, "Bloom");
    ZE_SWITCH("BloomToneMap", FlagBloomToneMap, setSwitch);
    f32Field("mBloomThreshold", &mBloomThreshold);
    f32Field("mBloomOffset", &mBloomOffset);
    ZE_SWITCH("EnableBloomHSV", FlagBloomHSV, setSwitch);
    list.add(P("mBloomHSV", P::TypeVector3, 0, this, &mBloomHSV));
    list.add(P("mBloomColor", P::TypeVector4, 0, this, &mBloomColor));
    list.add(P("mAftImgColor", P::TypeVector4, 0, this, &mAftImgColor));
    list.addGroupEnd(this);

    list.addGroup(this, "Ghost");
    addResource(list, this, "mpGhostMask", &mpGhostMask);
    ZE_SWITCH("GhostToneMap", FlagGhostToneMap, setSwitch);
    f32Field("mGhostThreshold", &mGhostThreshold);
    f32Field("mGhostOffset", &mGhostOffset);
    ZE_SWITCH("EnableGhostHSV", FlagGhostHSV, setSwitch);
    list.add(P("mGhostHSV", P::TypeVector3, 0, this, &mGhostHSV));
    list.add(P("mGhostColor", P::TypeVector4, 0, this, &mGhostColor));
    list.addGroupEnd(this);

    list.addGroup(this, "GhostParam", P::FlagNoWrite);
    list.add(P("GhostScaling", P::TypeF32, P::FlagArray, this, mGhostScaling, kGhostNum));
    list.add(P("GhostColor", P::TypeVector4, P::FlagArray, this, mGhostColors, kGhostNum));
    list.add(P("setDefaultA", P::TypeEvent32, kEvent, this, &F::ghostEvent, 0));
    list.add(P("setDefaultB", P::TypeEvent32, kEvent, this, &F::ghostEvent, 1));
    list.addGroupEnd(this);

    list.addGroup(this, "Star");
    ZE_SWITCH("StarToneMap", FlagStarToneMap, setSwitch);
    f32Field("mStarThreshold", &mStarThreshold);
    f32Field("mStarOffset", &mStarOffset);
    ZE_SWITCH("EnableStarHSV", FlagStarHSV, setSwitch);
    list.add(P("mStarHSV", P::TypeVector3, 0, this, &mStarHSV));
    list.add(P("mStarColor", P::TypeVector4, 0, this, &mStarColor));
    f32Field("StarLength", &mGlare.mStarLength);
    list.add(P("mInfiniteDir", P::TypeVector3, 0, this, &mInfiniteDir));
    list.addGroupEnd(this);

    list.addGroup(this, "TextureSize");
    list.add(P("mSizeBlooms", P::TypeU32, 0, this, zePropertyGetter<&F::getSizeBlooms>,
               zePropertySetter<&F::setSizeBlooms>));
    list.add(P("mSizeStars", P::TypeU32, 0, this, zePropertyGetter<&F::getSizeStars>,
               zePropertySetter<&F::setSizeStars>));
    list.addGroupEnd(this);

    list.addGroup(this, "Etc", P::FlagNoWrite);
    list.add(P("ClearAllRT", P::TypeEvent32, kEvent, this, &F::clearEvent, ClearAll));
    ZE_SWITCH("BlueShift", FlagBlueShift, setSwitch);
    list.addGroupEnd(this);
#undef ZE_SWITCH
}

// Stores the number and leaves scales, star and flags as they are; they follow when the
// GlareTypeDefault event applies the row.
void uToneMapFilter::setGlareType(s32 preset) {
    // Numbers past the preset table are refused: applying one would read past it.
    if (preset < 0 || preset >= s32(kPresetNum))
        return;
    mGlareType = preset;
    mGlare.mPreset = preset;
}

// Rebuilds the streaks at once but keeps the preset's scales and inclination. The targets can
// stay, because createTargets takes the full star set whatever the pattern.
void uToneMapFilter::setStarType(s32 pattern) {
    if (pattern < 0 || pattern >= s32(kStarPatternNum))
        return;
    setupStarPattern(mStar, pattern);
}

void uToneMapFilter::setSizeBlooms(u32 size) {
    // A target of no size or past the device's limit would fail its creation.
    if (size == 0 || size > kTargetSizeMax || size == mSizeBlooms)
        return;
    // Bloom and ghost share the BloomSrc and BloomTemp targets, so their sizes move together. A
    // size of 256 gives a source of 288, which leaves 16 texels of border on each side, and an
    // after-image of 128.
    mSizeBlooms = mSizeGhost = size;
    mSizeBloomSrc = size + 32;
    mSizeAftImg = size / 2;
    releaseTargets();
}

void uToneMapFilter::setSizeStars(u32 size) {
    if (size == 0 || size > kTargetSizeMax || size == mSizeStars)
        return;
    mSizeStars = size;
    mSizeStarSrc = size + 32;
    releaseTargets();
}

// Needs mGlare.mPreset inside the table. It leaves mFlags alone, so a caller that wants the glares
// to follow the new scales has to set the flags itself.
void uToneMapFilter::applyGlarePreset() {
    const Preset& row = kPresets[mGlare.mPreset];
    mGlare.mBloomScale = row.mBloomScale;
    mGlare.mGhostScale = row.mGhostScale;
    mGlare.mStarScale = row.mStarScale;
    mGlare.mStarInclination = row.mStarInclination * kZeDegree;
    mGlare.mChromaticAberration = row.mChromaticAberration;
    mGlare.mAImgSensitivity = row.mAImgSensitivity;
    mGlare.mAImgRatio = row.mAImgRatio;
    mGlare.mAftImgScale = row.mAftImgScale;
    setupStarPattern(mStar, row.mStarPattern);
}

void uToneMapFilter::setupStarPattern(Star& star, s32 pattern) const {
    const Pattern& row = kPatterns[pattern];
    star.mType = pattern;
    star.mLineNum = row.mLines;
    star.mInclination = row.mInclination * kZeDegree;
    // Six lines, for example, lie at 0, 60, 120, 180, 240 and 300 degrees, stored in radians;
    // drawStar adds the pattern's own inclination. Entries past mLineNum keep their old contents
    // and are not read.
    for (u32 i = 0; i < row.mLines; ++i)
        star.mLine[i] = {row.mPasses, row.mSampleLength, row.mAttenuation,
                         360.0f / f32(row.mLines) * kZeDegree * f32(i)};
    for (u32 k = 0; k < kStarLineMax; ++k)
        star.mColour[k] = {kChromatic[k][0], kChromatic[k][1], kChromatic[k][2], 0.0f};
}

// Row r pulls each tint towards the neutral 0.63 by one third, two thirds or all the way, and the
// aberration then scales the distance from neutral. A red of 1.0 in row 0 becomes about 0.877, and
// with an aberration of 0.5 about 0.753. Row 2 stays neutral for any aberration.
void uToneMapFilter::starColours(ZeVector4 (&table)[3][kStarLineMax]) const {
    const ZeVector4 white = {0.63f, 0.63f, 0.63f, 0.0f};
    for (u32 r = 0; r < 3; ++r) {
        const f32 ratio = f32(r + 1) * 0.33333334f;
        for (u32 k = 0; k < kStarLineMax; ++k) {
            for (u32 i = 0; i < 4; ++i) {
                const f32 a = mStar.mColour[k][i] + (white[i] - mStar.mColour[k][i]) * ratio;
                table[r][k][i] = white[i] + mGlare.mChromaticAberration * (a - white[i]);
            }
        }
    }
}

void uToneMapFilter::setGhostDefaults(u32 set) {
    for (u32 i = 0; i < kGhostNum; ++i) {
        const Ghost& ghost = kGhostSets[set & 1][i];
        mGhostScaling[i] = ghost.mScaling;
        mGhostColors[i] = {ghost.mColour[0], ghost.mColour[1], ghost.mColour[2], 1.0f};
    }
}

// Takes from the renderer's pool only the targets the bloom, ghost and star flags on need; the after-image
// is the filter's own texture and is cleared before its first use.
void uToneMapFilter::createTargets() {
    sRender* render = sRender::spInstance;
    auto take = [&](u32 target, u32 side) {
        if (render)
            mpTarget[target] =
                render->getTempTexture(mPoolName, kTargetNames[target], side, side, kTargetFormat, 0);
    };
    const bool bloom = getFlag(FlagBloom), ghost = getFlag(FlagGhost), star = getFlag(FlagStar);
    if (bloom || ghost || star)
        take(TargetBrightPass, kBrightPassSize);
    if (bloom || ghost) {
        take(TargetBloomSrc, mSizeBloomSrc);
        take(TargetBloomTemp, mSizeBlooms);
        if (bloom) {
            take(TargetBloomFinal, mSizeBlooms);
            if (getFlag(FlagAftImg) && render) {
                mpAftImg = new cTrans::Texture(mSizeAftImg, mSizeAftImg, 1, kTargetFormat,
                                               cTrans::Element::FlagRenderTarget, uFilter::kBlack);
                mClearMask.fetch_or(ClearAftImg, std::memory_order_relaxed);
            }
        }
        if (ghost)
            take(TargetGhostFinal, mSizeGhost);
    }
    if (star) {
        take(TargetStar00, mSizeStarSrc);
        for (u32 target = TargetStarFinal; target < TargetNum; ++target)
            take(target, mSizeStars);
    }
    // Set even when no glare is on, so that draw does not come back here every frame. A glare flag
    // turned on later gets its targets only after releaseTargets has cleared this bit.
    mFlags |= FlagTargets;
}

// Frees the after-image too, so its trail is lost with any change of size. Clearing the flag is
// what makes the next draw call createTargets.
void uToneMapFilter::releaseTargets() {
    for (cTrans::Texture*& target : mpTarget)
        releaseTarget(target);
    releaseTarget(mpAftImg);
    mFlags &= ~u32(FlagTargets);
}

// The counter runs from 0 to limit + 1 and then wraps: with mPerFrame 4 it takes the values 0 to
// 5, a cycle of six frames, and under SLI 0 to 9. The limit must be at least 2 for measuring step
// 3 to come up.
void uToneMapFilter::advanceMeasureStep(uintptr_t filter, uintptr_t) {
    uToneMapFilter& f = filterOf(filter);
    const bool sli = sRender::spInstance && sRender::spInstance->isSLI();
    const u32 limit = sli ? f.mPerFrame * 2 : f.mPerFrame;
    const u32 old = f.mMeasureCount.load(std::memory_order_relaxed);
    f.mMeasureCount.store(limit < old ? 0 : old + 1, std::memory_order_relaxed);
}

void uToneMapFilter::resetMeasureStep(uintptr_t filter, uintptr_t) {
    filterOf(filter).mMeasureCount.store(0, std::memory_order_relaxed);
}

// Replaces the whole mask rather than adding to it; clearTargets records this with 0 to mark its
// requests as done.
void uToneMapFilter::setClearRequests(uintptr_t filter, uintptr_t mask) {
    filterOf(filter).mClearMask.store(u32(mask), std::memory_order_relaxed);
}

// The cast comes before the conversion to an integer, so that filterOf gets back the address of
// the derived object.
void uToneMapFilter::clearEvent(ZeObject* owner, u32 mask) {
    setClearRequests(reinterpret_cast<uintptr_t>(static_cast<uToneMapFilter*>(owner)), mask);
}

void uToneMapFilter::ghostEvent(ZeObject* owner, u32 set) {
    static_cast<uToneMapFilter*>(owner)->setGhostDefaults(set);
}

void uToneMapFilter::glareTypeDefaultEvent(ZeObject* owner, u32) {
    auto& f = *static_cast<uToneMapFilter*>(owner);
    f.applyGlarePreset();
    // Bits are only ever set here, never cleared.
    if (f.mGlare.mBloomScale != 0.0f)
        f.mFlags |= FlagBloom;
    if (f.mGlare.mGhostScale != 0.0f)
        f.mFlags |= FlagGhost;
    if (f.mGlare.mStarScale != 0.0f)
        f.mFlags |= FlagStar;
    if (f.mGlare.mAftImgScale != 0.0f)
        f.mFlags |= FlagAftImg;
    // Flags turned on above may need targets that were not taken before, so all are dropped and
    // the next draw rebuilds them.
    f.releaseTargets();
}

// Leaves the texture bound as the render target, and callers rely on that: they clear and then
// draw their quad without setting the target again.
void uToneMapFilter::clearTarget(cTrans& trans, cTrans::TextureBase* texture, u32 colour) {
    if (!texture)
        return;
    trans.setRenderTarget(texture, nullptr, 0, 0, 0, -1, -1);
    trans.addClear(nullptr, cTrans::ClearColour, colour, 1.0f, 0);
}

// Sets both samplers of the pair, so a shader pass can read the texture through either one and the
// caller need not know which.
void uToneMapFilter::bind(cTrans& trans, u32 pair, cTrans::TextureBase* texture) {
    if (!texture)
        return;
    trans.setTexture(*kPointSamplers[pair], texture);
    trans.setTexture(*kLinearSamplers[pair], texture);
}

// Blending is off, so a quad overwrites its viewport area. Callers pass the source texture's size
// as width and height, and give `source` in its texels.
void uToneMapFilter::quad(cTrans& trans, const cTrans::Rect& viewport, const cTrans::Rect& source, s32 width,
                          s32 height) {
    drawScreenPass(trans, viewport, source, width, height, kScreenRaster, kBlendOff, kWhite, 0.0f, 0.0f, 1.0f,
                   1.0f);
}

// Does nothing without a context or a scene texture. The glares are taken from the scene before
// the composite writes its tone-mapped result over it.
void uToneMapFilter::draw(cTrans* context) {
    cTrans::TextureBase* const screen = context ? context->getBlock().mpSceneTexture : nullptr;
    if (!screen)
        return;
    cTrans& trans = *context;
    setSortKey(trans, 0);
    trans.beginEvent("ToneMapFilter", kWhite);
    const cTrans::Block& block = trans.getBlock();
    // Bits 10 to 12 of the block's flags: 0x400 gives mode 1 and shader variant 0, 0x800 gives
    // mode 2 and variant 1. Mode 0 also takes variant 1 but skips the automatic tone mapping
    // below.
    const u32 hdrMode = (block.mFlags >> 10) & 0x7;
    const u32 variant = hdrMode == 1 ? 0 : 1;
    const s32 w = s32(screen->getWidth()), h = s32(screen->getHeight());
    const cTrans::Rect viewport = block.mViewportRect;
    // Comes before the clear mask is read, because createTargets may add a request for a new
    // after-image.
    if (!getFlag(FlagTargets))
        createTargets();
    u32 p = getAdaptedIndex();
    u32 c = getMeasureCount();
    // The callbacks reach the filter through this address, so it has to outlive the commands
    // recorded here.
    const uintptr_t self = reinterpret_cast<uintptr_t>(this);

    // The stored step is reset by a callback, so the local copies are zeroed here to make this
    // very frame start at step 0 with adapted map 0.
    if (const u32 mask = getClearRequests()) {
        if (clearTargets(trans, mask))
            c = p = 0;
    }

    // The luminance stage; with alternate-frame rendering the second frame of a pair sits out the long
    // tail of the cycle.
    const sRender* render = sRender::spInstance;
    // Steps 0 to 7 run on both frames, which covers the four that draw; from 8 on the odd frame
    // neither adapts nor advances the counter.
    const bool sit = render && render->isSLI() && render->getFrameParity() != 0 && c >= 8;
    if (!sit) {
        // Manual exposure keeps the counter at 0, so automatic measuring starts with a fresh
        // screen sample when it is switched back on.
        if (getFlag(FlagManual)) {
            trans.addCallback(&resetMeasureStep, self, 0, false);
        } else if (getFlag(FlagToneMapping) && hdrMode != 0) {
            measure(trans, c, screen, variant);
            trans.addCallback(&advanceMeasureStep, self, 0, false);
            // The flip comes before adapt, which writes map p and reads the other one: if the
            // index was 0, p becomes 1, map 0 is the input and map 1 the output. The glares and
            // the composite then read map 1.
            p = mAdaptedIndex ^= 1;
            adapt(trans, p, variant);
        }
    }

    const Glares glares = drawGlares(trans, p, variant);

    // The composite.
    trans.setRenderTarget(screen, nullptr, cTrans::TargetMainColour, 0, 0, -1, -1);
    const bool maxLuminance = getFlag(FlagMaxLuminance);
    // The pass number is a sum: a base for the exposure mode, 8 for the maximum luminance, then 4
    // for bloom, 2 for ghost and 1 for star. Automatic exposure with maximum luminance, bloom and
    // star gives 58 + 8 + 4 + 1 = 71. Without tone mapping the base stays 90.
    u32 pass = 90;
    if (getFlag(FlagManual)) {
        pass = (getFlag(FlagBlueShift) ? 42 : 26) + (maxLuminance ? 8 : 0);
        if (maxLuminance)
            trans.setFloat(gCvMaxLuminance, mManualMaxLuminance * mManualMaxLuminance);
        // There is no luminance map to read in manual mode, so the division is done here: a middle
        // gray of 0.18 over a luminance of 0.5 sends 0.36. mManualLuminance must not be 0.
        trans.setFloat(gCvMiddleGray, mMiddleGray / mManualLuminance);
    } else if (getFlag(FlagToneMapping) && hdrMode != 0) {
        pass = (getFlag(FlagBlueShift) ? 74 : 58) + (maxLuminance ? 8 : 0);
        if (maxLuminance)
            trans.setFloat(gCvMaxLuminance, mManualMaxLuminance);
        bind(trans, 4, mpLuminance[Adapted0 + p]);
        trans.setFloat(gCvMiddleGray, mMiddleGray);
    } else {
        trans.setFloat(gCvMiddleGray, mMiddleGray);
    }
    // Follows what drawGlares drew and not the flags: a glare that is switched on with a scale of
    // 0 has no fresh target to add.
    if (glares.mBloom) {
        pass += 4;
        bind(trans, 1, mpTarget[TargetBloomFinal]);
    }
    if (glares.mStar) {
        pass += 1;
        bind(trans, 2, mpTarget[TargetStarFinal]);
    }
    if (glares.mGhost) {
        pass += 2;
        bind(trans, 3, mpTarget[TargetGhostFinal]);
    }
    bind(trans, 0, screen);
    // This constant held the bright-pass colour while the glares were drawn, so the composite has
    // to load its scales here.
    trans.setVector(gCvScaleColor, {mGlare.mBloomScale, mGlare.mGhostScale, mGlare.mStarScale, 1.0f});
    trans.setTechnique(tCvFilterToneMap, variant);
    trans.setPass(pass);
    quad(trans, viewport, viewport, w, h);
    resolveViewport(trans, screen);
    trans.endEvent();

    // From here on this frame skips the draws and resolves that carry mask bit 1.
    trans.setKeyPassOrder(8, 0xFFFFF);
    trans.addBeginMarker(1);
}

// Records the clears for the requested groups and returns whether the luminance was among them, so
// that draw can restart its cycle. Targets that do not exist are passed over.
bool uToneMapFilter::clearTargets(cTrans& trans, u32 mask) {
    const uintptr_t self = reinterpret_cast<uintptr_t>(this);
    if (mask & ClearLuminance) {
        trans.addCallback(&resetMeasureStep, self, 0, false);
        mAdaptedIndex = 0;
        clearTarget(trans, mpLuminance[Lum256], uFilter::kBlack);
        // Direct3D 9 fills the float targets by drawing.
        for (u32 target : {Lum1, Lum4, Lum16, Lum64, Adapted0, Adapted1}) {
#if ZE_DX10
            clearTarget(trans, mpLuminance[target], mClearColor);
#else
            if (mpLuminance[target])
                fillTarget(trans, mpLuminance[target], mClearColor);
#endif
        }
    }
    // Bloom, ghost and after-image all pass through these work targets, so a request for one of
    // them clears these as well.
    if (mask & (ClearBloom | ClearGhost | ClearAftImg)) {
        for (u32 target : {TargetBrightPass, TargetBloomSrc, TargetBloomTemp})
            clearTarget(trans, mpTarget[target], uFilter::kBlack);
    }
    if (mask & ClearBloom)
        clearTarget(trans, mpTarget[TargetBloomFinal], uFilter::kBlack);
    if (mask & ClearAftImg)
        clearTarget(trans, mpAftImg, uFilter::kBlack);
    if (mask & ClearStar) {
        clearTarget(trans, mpTarget[TargetStar00], uFilter::kBlack);
        for (u32 target = TargetStarFinal; target < TargetNum; ++target)
            clearTarget(trans, mpTarget[target], uFilter::kBlack);
    }
    if (mask & ClearGhost)
        clearTarget(trans, mpTarget[TargetGhostFinal], uFilter::kBlack);
    trans.addCallback(&setClearRequests, self, 0, false);
    return (mask & ClearLuminance) != 0;
}

// The glares run one after another because each refills the shared bright-pass target; what has to
// last until the composite sits in a final target of its own. A scale of 0, or a star without
// lines, saves the whole chain.
uToneMapFilter::Glares uToneMapFilter::drawGlares(cTrans& trans, u32 p, u32 variant) {
    Glares glares;
    if (getFlag(FlagBloom) || getFlag(FlagGhost) || getFlag(FlagStar)) {
        if (getFlag(FlagBloom) && mGlare.mBloomScale != 0.0f) {
            drawBloom(trans, p, variant);
            glares.mBloom = true;
        }
        if (getFlag(FlagGhost) && mGlare.mGhostScale != 0.0f) {
            drawGhost(trans, p, variant);
            glares.mGhost = true;
        }
        if (getFlag(FlagStar) && mGlare.mStarScale != 0.0f && mStar.mLineNum > 0) {
            drawStar(trans, p, variant);
            glares.mStar = true;
        }
    }
    return glares;
}

// The scene's luminance is measured over several frames, one step a frame: step 0 samples the screen into
// the 256 x 256 map, 1 reduces it to 64 x 64 (in log form with `FlagLogLuminance`), 2 reduces to 16 and 4,
// 3 to the single texel; steps above 3 draw nothing.
void uToneMapFilter::measure(cTrans& trans, u32 c, cTrans::TextureBase* screen, u32 variant) {
    if (c > 3)
        return;
    auto select = [&](u32 pass) {
        trans.setTechnique(tCvFilterToneMap, variant);
        trans.setPass(pass);
        trans.setFloat(gCvMinLuminance, mMinLimit);
        trans.setFloat(gCvMaxLuminance, mMaxLimit);
    };
    const bool log = getFlag(FlagLogLuminance);
    const s32 w = s32(screen->getWidth()), h = s32(screen->getHeight());
    switch (c) {
    case 0:
        trans.setRenderTarget(mpLuminance[Lum256], nullptr, 0, 0, 0, -1, -1);
        select(0);
        bind(trans, 0, screen);
        setSampleOffsets4x4(trans, u32(w), u32(h));
        quad(trans, {0, 0, 256, 256}, trans.getBlock().mViewportRect, w, h);
        setSortKey(trans, 0);
        break;
    case 1: {
        trans.setRenderTarget(mpLuminance[Lum64], nullptr, 0, 0, 0, -1, -1);
        select(log ? 2 : 1);
        bind(trans, 0, mpLuminance[Lum256]);
        ZeVector4 offsets[9];
        // Nine taps in a 3 x 3 grid, 1/192 apart. That is 256 / 192, about 1.33 source texels, so
        // the grid spreads over the 4 x 4 block that one target texel stands for.
        for (s32 i = -1, n = 0; i <= 1; ++i) {
            for (s32 j = -1; j <= 1; ++j)
                offsets[n++] = {f32(i) / 192.0f, f32(j) / 192.0f, 0.0f, 0.0f};
        }
        uFilter::setTable(trans, gCvSampleOffsets, offsets, 9);
        quad(trans, {0, 0, 64, 64}, {0, 0, 256, 256}, 256, 256);
        break;
    }
    case 2:
        // Two reductions in one frame, 64 to 16 and 16 to 4; the second reads what the first has
        // just written.
        for (u32 step = 0; step < 2; ++step) {
            const s32 side = step == 0 ? 64 : 16;
            trans.setRenderTarget(mpLuminance[step == 0 ? Lum16 : Lum4], nullptr, 0, 0, 0, -1, -1);
            select(3);
            bind(trans, 0, mpLuminance[step == 0 ? Lum64 : Lum16]);
            setSampleOffsets4x4(trans, u32(side), u32(side));
            quad(trans, {0, 0, side / 4, side / 4}, {0, 0, side, side}, side, side);
        }
        break;
    default:
        trans.setRenderTarget(mpLuminance[Lum1], nullptr, 0, 0, 0, -1, -1);
        // The choice has to agree with the one made in step 1 of the same cycle, since that step
        // decided whether the maps hold logarithms.
        select(log ? 4 : 5);
        bind(trans, 0, mpLuminance[Lum4]);
        setSampleOffsets4x4(trans, 4, 4);
        trans.setFloat(gCvMiddleGray, mMiddleGray);
        quad(trans, {0, 0, 1, 1}, {0, 0, 4, 4}, 4, 4);
        break;
    }
}

// Also runs on frames where measure draws nothing, so the adapted value keeps following the last
// single-texel result. Two maps alternate so that the pass does not read the texture it writes.
void uToneMapFilter::adapt(cTrans& trans, u32 p, u32 variant) {
    trans.setRenderTarget(mpLuminance[Adapted0 + p], nullptr, 0, 0, 0, -1, -1);
    trans.setTechnique(tCvFilterToneMap, variant);
    trans.setPass(6);
    bind(trans, 0, mpLuminance[Adapted0 + (p ^ 1)]);
    bind(trans, 1, mpLuminance[Lum1]);
    // The cap limits the effect of a long frame: a frame time of 0.5 with mElapsedTime 3 gives
    // 1.5, and 1 is sent.
    trans.setFloat(gCvElapsedTime, std::min(getDeltaTime() * mElapsedTime, 1.0f));
    trans.setFloat(gCvMiddleGray, mMiddleGray);
    quad(trans, {0, 0, 1, 1}, {0, 0, 1, 1}, 1, 1);
}

// Passes 7 to 16 of the technique: 8 adds the hue shift, +2 tone-maps, +2 more with `FlagMaxLuminance`,
// and +4 for manual exposure, which takes its luminances from the members instead of the adapted map.
// The result fills the target inside a 16-texel black border.
void uToneMapFilter::brightPass(cTrans& trans, const ZeVector3& hsv, bool toneMap, bool shiftHSV,
                                f32 threshold, f32 offset, const ZeVector4& colour, u32 p, u32 variant) {
    cTrans::TextureBase* const screen = trans.getBlock().mpSceneTexture;
    cTrans::TextureBase* const target = mpTarget[TargetBrightPass];
    clearTarget(trans, target, uFilter::kBlack);
    // With the hue shift, maximum luminance and manual exposure the sum is 8 + 2 + 2 + 4 = 16, the
    // highest pass; with none of them it stays 7.
    u32 pass = 7;
    if (shiftHSV) {
        pass = 8;
        trans.setVector(gCvShiftHSV, {hsv.x, hsv.y, hsv.z, 0.0f});
    }
    // The glare's own switch is not enough: with neither automatic nor manual exposure on, the
    // scene is used without tone mapping.
    if (toneMap && (getFlag(FlagToneMapping) || getFlag(FlagManual))) {
        pass += 2;
        if (getFlag(FlagMaxLuminance))
            pass += 2;
        if (getFlag(FlagManual)) {
            trans.setFloat(gCvMaxLuminance, mManualMaxLuminance * mManualMaxLuminance);
            // Here this constant carries the manual luminance; the composite sets it again before
            // its own quad.
            trans.setFloat(gCvMiddleGray, mManualLuminance);
            pass += 4;
        } else {
            bind(trans, 4, mpLuminance[Adapted0 + p]);
            trans.setFloat(gCvMiddleGray, mMiddleGray);
        }
    }
    trans.setTechnique(tCvFilterToneMap, variant);
    trans.setPass(pass);
    bind(trans, 0, screen);
    trans.setFloat(gCvBrightPassThreshold, threshold);
    trans.setFloat(gCvBrightPassOffset, offset);
    trans.setVector(gCvScaleColor, colour);
    const s32 b = s32(kBrightPassSize);
    quad(trans, {16, 16, b - 16, b - 16}, trans.getBlock().mViewportRect, s32(screen->getWidth()),
         s32(screen->getHeight()));
}

// Prepares a step without drawing it: target cleared and bound, pass chosen, source on pair 0. The
// caller then loads its sample table and draws the quad.
void uToneMapFilter::glareStep(cTrans& trans, cTrans::TextureBase* target, u32 pass,
                               cTrans::TextureBase* source, u32 variant) {
    clearTarget(trans, target, uFilter::kBlack);
    trans.setTechnique(tCvFilterToneMap, variant);
    trans.setPass(pass);
    bind(trans, 0, source);
}

// Leaves its result in BloomTemp and uses `target` only as a stop on the way. The caller completes
// the blur with a second 15-weight pass from BloomTemp back into `target`, with the last argument
// false. `side` must be the size of both.
void uToneMapFilter::blurBrightPass(cTrans& trans, cTrans::TextureBase* target, s32 side, u32 variant) {
    const s32 b = s32(kBrightPassSize), sb = s32(mSizeBloomSrc);
    glareStep(trans, mpTarget[TargetBloomSrc], 17, mpTarget[TargetBrightPass], variant);
    setSampleOffsets2x2(trans, mSizeBlooms, mSizeBlooms);
    quad(trans, {16, 16, sb - 16, sb - 16}, {16, 16, b - 16, b - 16}, b, b);
    glareStep(trans, target, 19, mpTarget[TargetBloomSrc], variant);
    setGaussianWeights13(trans, u32(sb), u32(sb), 0.0f);
    // With a side of 256 the source is 288 wide and its inner part runs from 16 to 272, again 256
    // texels, so this step keeps the scale. Near the edges the kernel reaches into the black
    // border.
    quad(trans, {0, 0, side, side}, {16, 16, sb - 16, sb - 16}, sb, sb);
    glareStep(trans, mpTarget[TargetBloomTemp], 21, target, variant);
    setGaussianWeights15(trans, u32(side), true);
    quad(trans, {0, 0, side, side}, {0, 0, side, side}, side, side);
}

void uToneMapFilter::drawBloom(cTrans& trans, u32 p, u32 variant) {
    const s32 m = s32(mSizeBlooms), sa = s32(mSizeAftImg);
    brightPass(trans, mBloomHSV, getFlag(FlagBloomToneMap), getFlag(FlagBloomHSV), mBloomThreshold,
               mBloomOffset, mBloomColor, p, variant);
    blurBrightPass(trans, mpTarget[TargetBloomFinal], m, variant);
    if (!getFlag(FlagAftImg)) {
        glareStep(trans, mpTarget[TargetBloomFinal], 21, mpTarget[TargetBloomTemp], variant);
        setGaussianWeights15(trans, u32(m), false);
        quad(trans, {0, 0, m, m}, {0, 0, m, m}, m, m);
        return;
    }
    // Takes the place of the plain second blur and also reads mpAftImg, which holds what the
    // previous frame's bloom left there.
    glareStep(trans, mpTarget[TargetBloomFinal], 22, mpTarget[TargetBloomTemp], variant);
    bind(trans, 1, mpAftImg);
    setGaussianWeights15(trans, u32(m), false);
    const f32 scale = mGlare.mAftImgScale;
    trans.setVector(gCvTextureColor, {mAftImgColor.x * scale, mAftImgColor.y * scale, mAftImgColor.z * scale,
                                      mGlare.mAImgRatio});
    quad(trans, {0, 0, m, m}, {0, 0, m, m}, m, m);
    // Refreshed last, from the finished bloom, so the trail feeds back into the next frame and not
    // into this one.
    glareStep(trans, mpAftImg, 18, mpTarget[TargetBloomFinal], variant);
    setSampleOffsets2x2(trans, u32(sa), u32(sa));
    trans.setFloat(gCvBrightPassThreshold, mGlare.mAImgSensitivity);
    quad(trans, {0, 0, sa, sa}, {0, 0, m, m}, m, m);
}

// GhostFinal is used twice: first for the blurred bright image and then, once that has gone
// through the mask into BloomSrc, for the ghosts themselves. The steps therefore cannot change
// places.
void uToneMapFilter::drawGhost(cTrans& trans, u32 p, u32 variant) {
    const s32 g = s32(mSizeGhost), sb = s32(mSizeBloomSrc);
    brightPass(trans, mGhostHSV, getFlag(FlagGhostToneMap), getFlag(FlagGhostHSV), mGhostThreshold,
               mGhostOffset, mGhostColor, p, variant);
    blurBrightPass(trans, mpTarget[TargetGhostFinal], g, variant);
    glareStep(trans, mpTarget[TargetGhostFinal], 21, mpTarget[TargetBloomTemp], variant);
    setGaussianWeights15(trans, u32(g), false);
    quad(trans, {0, 0, g, g}, {0, 0, g, g}, g, g);

    // The source: the blurred bright image turned about the centre, through the mask.
    clearTarget(trans, mpTarget[TargetBloomSrc], uFilter::kBlack);
    trans.setTechnique(tCvFilterToneMap, variant);
    trans.setPass(24);
    const rTexture* mask = mpGhostMask;
    if (!mask && sShader::spInstance)
        mask = sShader::spInstance->getSysTexture(0);
    if (mask && mask->getTexture()) {
        trans.setTexture(LinearSampler0, mask->getTexture());
        trans.setTexture(PointSampler0, mask->getTexture());
    }
    bind(trans, 1, mpTarget[TargetGhostFinal]);
    // In this one-entry table the scale sits in x, while the ghost table loaded into the same
    // constant below carries its scalings in w.
    const ZeVector4 turn = {-1.0f, 0.0f, 0.0f, 0.0f};
    uFilter::setTable(trans, gCvSampleScales, &turn, 1);
    quad(trans, {16, 16, sb - 16, sb - 16}, {0, 0, g, g}, g, g);

    glareStep(trans, mpTarget[TargetGhostFinal], 25, mpTarget[TargetBloomSrc], variant);
    ZeVector4 ghosts[kGhostNum];
    for (u32 i = 0; i < kGhostNum; ++i)
        ghosts[i] = {mGhostColors[i].x, mGhostColors[i].y, mGhostColors[i].z, mGhostScaling[i]};
    uFilter::setTable(trans, gCvSampleScales, ghosts, kGhostNum);
    quad(trans, {0, 0, g, g}, {16, 16, sb - 16, sb - 16}, sb, sb);
}

// Builds each streak in passes of eight samples and then averages the streaks into StarFinal.
// Star01 and Star02 are work targets shared by all lines; from Star04 on, each target keeps one
// finished line.
void uToneMapFilter::drawStar(cTrans& trans, u32 p, u32 variant) {
    const s32 b = s32(kBrightPassSize), t = s32(mSizeStars), ss = s32(mSizeStarSrc);
    brightPass(trans, mStarHSV, getFlag(FlagStarToneMap), getFlag(FlagStarHSV), mStarThreshold, mStarOffset,
               mStarColor, p, variant);
    clearTarget(trans, mpTarget[TargetStar00], uFilter::kBlack);
    trans.setTechnique(tCvFilterToneMap, variant);
    trans.setPass(19);
    setGaussianWeights13(trans, u32(b), u32(b), 0.0f);
    bind(trans, 0, mpTarget[TargetBrightPass]);
    quad(trans, {16, 16, ss - 16, ss - 16}, {16, 16, b - 16, b - 16}, b, b);

    ZeVector4 colours[3][kStarLineMax];
    starColours(colours);
    // The preset's tilt and the pattern's own add up: preset row 6 has 10 degrees and its pattern
    // 3 has 20, so the first of the six lines lies at 30.
    f32 t0 = mGlare.mStarInclination + mStar.mInclination;
    f32 lengthFactor = 1.0f;
    if (mStar.mType == 6) {
        // The light's direction on screen, and its length there.
        const ZeVector3 d = transformVector(mInfiniteDir, trans.getBlock().mView);
        // For a unit direction this is 1 when the light lies flat in the screen plane, and it
        // nears 0 as the light turns along the view axis, which shortens the streak.
        lengthFactor = std::sqrt(d.x * d.x + d.y * d.y);
        f32 dx = d.x, dy = d.y;
        if (lengthFactor >= kZeEpsilon) {
            dx /= lengthFactor;
            dy /= lengthFactor;
        }
        // Rounding could push dy just outside -1 to 1, where acos gives no number. A direction of
        // (1, 0) yields 90 degrees and lowers t0 by that much; (-1, 0) raises it by the same
        // amount.
        const f32 a = std::acos(std::clamp(dy, -1.0f, 1.0f));
        t0 = dx < 0.0f ? t0 + a : t0 - a;
    }
    const cTrans::Rect& v = trans.getBlock().mViewportRect;
    const f32 wv = f32(v.x1 - v.x0), hv = f32(v.y1 - v.y0);
    // The starting exponent for the fade, about 0.08 for a 1280 x 720 viewport. A larger viewport
    // makes it smaller, so the light fades less from sample to sample.
    const f32 s0 = (std::atan(3.14159265f / 8.0f) + 0.1f) * 280.0f / (wv + hv) * 1.2f;
    u32 drawn = 0;
    for (u32 i = 0; i < mStar.mLineNum; ++i) {
        const StarLine& line = mStar.mLine[i];
        const f32 angle = t0 + line.mInclination;
        // Dividing by the width here and by the height below turns a length in pixels into texture
        // coordinates, so a streak is equally long at any angle.
        f32 stepX = std::sin(angle) * mGlare.mStarLength / wv * line.mSampleLength * lengthFactor;
        f32 stepY = std::cos(angle) / hv * mGlare.mStarLength * line.mSampleLength * lengthFactor;
        f32 s = s0;
        u32 source = TargetStar00, work = 1;
        for (u32 pass = 0; pass < line.mPasses; ++pass) {
            const bool last = pass + 1 == line.mPasses;
            const u32 destination = last ? TargetStar01 + 3 + i : TargetStar01 + work - 1;
            ZeVector4 offsets[8], weights[8];
            for (u32 k = 0; k < 8; ++k) {
                // The first of three passes takes the neutral row 2 and the last takes row 0, the
                // most tinted, so colour comes in with the widest sample spacing.
                const ZeVector4& colour = colours[line.mPasses - 1 - pass][k];
                // The factor rises through 0.5, 1 and 1.5 over the passes. At k = 0 the power is
                // 1, so that sample gets the factor alone.
                const f32 fade = std::pow(line.mAttenuation, f32(k) * s) * f32(pass + 1) * 0.5f;
                weights[k] = {colour.x * fade, colour.y * fade, colour.z * fade, colour.w * fade};
                offsets[k] = {f32(k) * stepX, f32(k) * stepY, 0.0f, 0.0f};
                // A sample 0.9 of the texture away or more is dropped: its zero weight adds
                // nothing.
                if (std::fabs(offsets[k].x) >= 0.9f || std::fabs(offsets[k].y) >= 0.9f)
                    offsets[k] = weights[k] = {};
            }
            trans.setRenderTarget(mpTarget[destination], nullptr, 0, 0, 0, -1, -1);
            trans.setTechnique(tCvFilterToneMap, variant);
            trans.setPass(23);
            uFilter::setTable(trans, gCvSampleOffsets, offsets, 8);
            uFilter::setTable(trans, gCvSampleWeights, weights, 8);
            bind(trans, 0, mpTarget[source]);
            // Star00 has the 16-texel border, so only its inner part is read; the work targets are
            // filled to the edge.
            if (source == TargetStar00)
                quad(trans, {0, 0, t, t}, {16, 16, ss - 16, ss - 16}, ss, ss);
            else
                quad(trans, {0, 0, t, t}, {0, 0, t, t}, t, t);
            // The offsets reach 7 steps in the first pass, 56 in the second and 448 in the third,
            // so three passes of eight samples cover 512 evenly spaced points. The exponent grows
            // with the spacing to keep the fade tied to distance.
            stepX *= 8.0f;
            stepY *= 8.0f;
            s *= 8.0f;
            source = TargetStar01 + work - 1;
            work = work == 1 ? 2 : 1;
            ++drawn;
        }
    }
    // Also binds StarFinal for the merge below; if no line was drawn it simply stays black.
    clearTarget(trans, mpTarget[TargetStarFinal], uFilter::kBlack);
    if (drawn == 0)
        return;
    trans.setTechnique(tCvFilterMerge, variant);
    // The merge pass is chosen by the number of inputs. Line i sits on sampler pair i, so the
    // eight pairs are the upper limit for lines.
    trans.setPass(mStar.mLineNum);
    for (u32 i = 0; i < mStar.mLineNum; ++i)
        bind(trans, i, mpTarget[TargetStar01 + 3 + i]);
    // Makes the merge an average: four lines weigh 0.25 each, so extra lines do not raise the
    // total.
    const f32 share = 1.0f / f32(mStar.mLineNum);
    ZeVector4 weights[kStarLineMax];
    for (u32 i = 0; i < mStar.mLineNum; ++i)
        weights[i] = {share, share, share, share};
    uFilter::setTable(trans, gCvSampleWeights, weights, mStar.mLineNum);
    quad(trans, {0, 0, t, t}, {0, 0, t, t}, t, t);
}
