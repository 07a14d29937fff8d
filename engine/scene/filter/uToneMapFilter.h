#pragma once
// The high-dynamic-range filter: the view's luminance measured over a cycle of frames, an adapted luminance
// that follows it, glare built from the bright parts of the image (bloom with an after-image, ghosts, a star
// of streaks) and the tone-mapped composite written back into the image.
#include "ZeVector.h"
#include "uFilter.h"

#include <atomic>

class uToneMapFilter : public uFilter {
    ZE_CLASS(uToneMapFilter, uFilter)
public:
    /// The flag word: one switch per bit, each published as a bool; bit 28 is internal.
    enum Flag : u32 {
        FlagToneMapping = 1u << 0,
        FlagManual = 1u << 1,
        FlagMaxLuminance = 1u << 2,
        FlagLogLuminance = 1u << 3,
        FlagBloom = 1u << 4,
        FlagGhost = 1u << 5,
        FlagStar = 1u << 6,
        FlagAftImg = 1u << 7,
        FlagBloomToneMap = 1u << 8,
        FlagGhostToneMap = 1u << 9,
        FlagStarToneMap = 1u << 10,
        FlagBlueShift = 1u << 11,
        FlagBloomHSV = 1u << 12,
        FlagGhostHSV = 1u << 13,
        FlagStarHSV = 1u << 14,
        FlagTargets = 1u << 28,  // the glare targets exist
    };
    /// Clear-request bits: the target groups the next draw clears.
    enum ClearRequest : u32 {
        ClearLuminance = 0x01,
        ClearBloom = 0x02,
        ClearStar = 0x04,
        ClearGhost = 0x08,
        ClearAftImg = 0x10,
        ClearAll = 0x1F,
    };
    /// The luminance chain and the two adapted values.
    enum Luminance : u32 { Lum256, Lum64, Lum16, Lum4, Lum1, Adapted0, Adapted1, LuminanceNum };
    /// The pooled glare targets.
    enum Target : u32 {
        TargetBrightPass,
        TargetBloomSrc,
        TargetBloomTemp,
        TargetBloomFinal,
        TargetGhostFinal,
        TargetStar00,
        TargetStarFinal,
        TargetStar01,  // Star01 to Star11 follow in order
        TargetNum = TargetStar01 + 11,
    };
    static constexpr u32 kPresetNum = 13;
    static constexpr u32 kStarPatternNum = 7;
    static constexpr u32 kStarLineMax = 8;
    static constexpr u32 kGhostNum = 8;
    static constexpr u32 kBrightPassSize = 288;
    static constexpr u32 kTargetSizeMax = 4096;
    static constexpr const char* kGhostMaskPath = "system\\filter\\GhostMask";

    /// The glare values in use, filled from a preset.
    struct Glare {
        s32 mPreset = 1;
        f32 mBloomScale = 0.0f;
        f32 mGhostScale = 0.0f;
        f32 mStarScale = 0.0f;
        f32 mStarInclination = 0.0f;  // radians
        f32 mStarLength = 1.0f;
        f32 mChromaticAberration = 0.0f;
        f32 mAImgSensitivity = 0.0f;
        f32 mAImgRatio = 0.0f;
        f32 mAftImgScale = 0.0f;
    };
    /// One streak direction of the star.
    struct StarLine {
        u32 mPasses = 0;
        f32 mSampleLength = 0.0f;
        f32 mAttenuation = 0.0f;
        f32 mInclination = 0.0f;  // radians
    };
    /// The star in use: its pattern's lines, inclination and chromatic colours.
    struct Star {
        s32 mType = 1;
        u32 mLineNum = 0;
        StarLine mLine[kStarLineMax];
        f32 mInclination = 0.0f;  // radians
        ZeVector4 mColour[kStarLineMax];
    };

    /// The luminance textures, the ghost mask, preset 1 ("Camera") with its enable bits and every clear.
    uToneMapFilter();
    /// Releases every texture and target it holds.
    ~uToneMapFilter() override;

    /// The nine groups of the tone mapping, the glare, the bloom, ghost and star and the target sizes.
    void registerProperties(ZePropertyList& list) override;
    /// Measurement, adaptation, glare and the composite written back into the screen texture.
    void draw(cTrans* context) override;

    /// Makes the glare targets and the after-image that the enable bits call for; sets bit 28.
    void createTargets();
    /// Gives every glare target and the after-image back; clears bit 28.
    void releaseTargets();
    /// The current glare record's preset copied into it, with its star pattern.
    void applyGlarePreset();
    /// The star record filled from pattern `pattern` (0 to 6).
    void setupStarPattern(Star& star, s32 pattern) const;
    /// The star's pass colours: row r (pass r of the last three) the chromatic colours moved (r + 1) / 3 of
    /// the way to the white (0.63, 0.63, 0.63, 0), then scaled about the white by the chromatic aberration.
    void starColours(ZeVector4 (&table)[3][kStarLineMax]) const;
    /// Ghost tables of set A (0) or B (1).
    void setGhostDefaults(u32 set);

    // Commands the rendering thread runs in the frame's order: the filter and an argument.
    static void advanceMeasureStep(uintptr_t filter, uintptr_t);
    static void resetMeasureStep(uintptr_t filter, uintptr_t);
    static void setClearRequests(uintptr_t filter, uintptr_t mask);

    bool getFlag(u32 bit) const { return (mFlags & bit) != 0; }
    u32 getFlags() const { return mFlags; }
    u32 getMeasureCount() const { return mMeasureCount.load(std::memory_order_relaxed); }
    /// The adapted texture the last recorded adaptation wrote.
    u32 getAdaptedIndex() const { return mAdaptedIndex; }
    u32 getClearRequests() const { return mClearMask.load(std::memory_order_relaxed); }
    const char* getPoolName() const { return mPoolName; }
    cTrans::Texture* getLuminance(u32 index) const { return mpLuminance[index]; }
    cTrans::Texture* getTarget(u32 index) const { return mpTarget[index]; }
    cTrans::Texture* getAftImg() const { return mpAftImg; }
    const Glare& getGlare() const { return mGlare; }
    const Star& getStar() const { return mStar; }

    // Accessor properties.
    template <u32 Bit>
    bool getSwitch() const {
        return getFlag(Bit);
    }
    /// The switches without side effects.
    template <u32 Bit>
    void setSwitch(bool on) {
        mFlags = on ? mFlags | Bit : mFlags & ~Bit;
    }
    /// The glare switches: a change gives the targets back, to be made again at the next draw.
    template <u32 Bit>
    void setGlareSwitch(bool on) {
        const u32 before = mFlags;
        setSwitch<Bit>(on);
        if (mFlags != before)
            releaseTargets();
    }
    f32 getMiddleGray() const { return mMiddleGray; }
    void setMiddleGray(f32 value) { mMiddleGray = value > mMinLimit ? value : mMinLimit; }
    f32 getMinLimit() const { return mMinLimit; }
    void setMinLimit(f32 value) { mMinLimit = value < mMiddleGray ? value : mMiddleGray; }
    f32 getMaxLimit() const { return mMaxLimit; }
    void setMaxLimit(f32 value) { mMaxLimit = value > mMiddleGray ? value : mMiddleGray; }
    s32 getGlareType() const { return mGlareType; }
    /// Stores the preset number (0 to 12; others are refused) without applying it.
    void setGlareType(s32 preset);
    s32 getStarType() const { return mStar.mType; }
    /// Sets up pattern `pattern` (0 to 6; others are refused); the targets stay.
    void setStarType(s32 pattern);
    u32 getSizeBlooms() const { return mSizeBlooms; }
    /// A new side (1 to 4096; others are refused) resizes the bloom, ghost and after-image targets.
    void setSizeBlooms(u32 size);
    u32 getSizeStars() const { return mSizeStars; }
    /// A new side (1 to 4096; others are refused) resizes the star targets.
    void setSizeStars(u32 size);

    u32 mFlags = FlagToneMapping | FlagMaxLuminance | FlagLogLuminance;
    f32 mManualLuminance = 0.18f;
    f32 mManualMaxLuminance = 2.0f;
    u32 mClearColor = 0xFFFF0000;  // 0xAARRGGBB of the luminance clears
    f32 mMiddleGray = 0.18f;
    f32 mElapsedTime = 0.1f;  // adaptation rate per frame
    f32 mMaxLimit = 1.0f;
    f32 mMinLimit = 0.05f;
    f32 mBloomThreshold = 2.0f;
    f32 mBloomOffset = 1.0f;
    ZeVector4 mBloomColor{1.0f, 1.0f, 1.0f, 1.0f};
    ZeVector3 mBloomHSV;
    ZeVector4 mAftImgColor{1.0f, 1.0f, 1.0f, 1.0f};
    f32 mStarThreshold = 4.0f;
    f32 mStarOffset = 1.0f;
    ZeVector4 mStarColor{1.0f, 1.0f, 1.0f, 1.0f};
    ZeVector3 mStarHSV;
    f32 mGhostThreshold = 3.0f;
    f32 mGhostOffset = 2.0f;
    ZeVector4 mGhostColor{1.0f, 1.0f, 1.0f, 1.0f};
    ZeVector3 mGhostHSV{0.0f, -1.0f, 0.0f};
    u32 mPerFrame = 3;  // the measurement cycle runs mPerFrame + 2 frames
    ZeVector3 mInfiniteDir{0.0f, 1.0f, 0.0f};
    u32 mSizeBlooms = 128;
    u32 mSizeBloomSrc = 160;  // mSizeBlooms + 32
    u32 mSizeAftImg = 64;     // mSizeBlooms / 2
    u32 mSizeGhost = 128;     // mSizeBlooms
    u32 mSizeStars = 256;
    u32 mSizeStarSrc = 288;           // mSizeStars + 32
    rTexture* mpGhostMask = nullptr;  // one reference held
    s32 mGlareType = 1;
    f32 mGhostScaling[kGhostNum] = {};
    ZeVector4 mGhostColors[kGhostNum];

private:
    /// The glare effects drawn this frame.
    struct Glares {
        bool mBloom = false;
        bool mGhost = false;
        bool mStar = false;
    };
    /// The targets of the clear requests in `mask`; true when the luminance chain restarted.
    bool clearTargets(cTrans& trans, u32 mask);
    /// The bloom, ghost and star effects that are on and not scaled to nothing.
    Glares drawGlares(cTrans& trans, u32 p, u32 variant);
    /// The measurement step of counter `c` with source sizes of the screen `screen`.
    void measure(cTrans& trans, u32 c, cTrans::TextureBase* screen, u32 variant);
    /// Moves A[p] toward the measured luminance.
    void adapt(cTrans& trans, u32 p, u32 variant);
    /// The bright pass of one glare effect into "BrightPass".
    void brightPass(cTrans& trans, const ZeVector3& hsv, bool toneMap, bool shiftHSV, f32 threshold,
                    f32 offset, const ZeVector4& colour, u32 p, u32 variant);
    /// Clears `target`, selects `pass` of the technique's `variant` and reads `source` through pair 0.
    void glareStep(cTrans& trans, cTrans::TextureBase* target, u32 pass, cTrans::TextureBase* source,
                   u32 variant);
    /// The bright pass reduced into "BloomSrc", blurred by 13 taps into `target` (`side` texels a side) and
    /// by 15 vertical taps into "BloomTemp".
    void blurBrightPass(cTrans& trans, cTrans::TextureBase* target, s32 side, u32 variant);
    void drawBloom(cTrans& trans, u32 p, u32 variant);
    void drawGhost(cTrans& trans, u32 p, u32 variant);
    void drawStar(cTrans& trans, u32 p, u32 variant);
    /// Sets `texture` as target and clears its colour; a missing texture is skipped.
    static void clearTarget(cTrans& trans, cTrans::TextureBase* texture, u32 colour);
    /// `texture` on sampler pair `pair` (0 to 7).
    static void bind(cTrans& trans, u32 pair, cTrans::TextureBase* texture);
    /// The standard quad over `viewport` from `source` of a `size` x `size` (or w x h) source.
    static void quad(cTrans& trans, const cTrans::Rect& viewport, const cTrans::Rect& source, s32 width,
                     s32 height);

    /// The event handlers of the tool menu.
    static void clearEvent(ZeObject* owner, u32 mask);
    static void ghostEvent(ZeObject* owner, u32 set);
    static void glareTypeDefaultEvent(ZeObject* owner, u32);

    // Flipped where the adaptation is recorded, not by a queued command: the rendering thread runs a frame
    // while the next is recorded, and a frame that sits the adaptation out must read what the last
    // recorded one writes, not the texture the next one writes.
    u32 mAdaptedIndex = 0;
    std::atomic<u32> mMeasureCount{0};
    std::atomic<u32> mClearMask{ClearAll};
    cTrans::Texture* mpLuminance[LuminanceNum] = {};  // owned
    cTrans::Texture* mpTarget[TargetNum] = {};        // pooled under mPoolName
    cTrans::Texture* mpAftImg = nullptr;              // owned: it keeps the after-image between frames
    Glare mGlare;
    Star mStar;
    const char* mPoolName = "";  // the object's address in hexadecimal, kept for the program's life
};
