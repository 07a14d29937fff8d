// The tone-map filter: its state, presets, star patterns and targets, the measurement cycle run by its
// queued commands, and the passes of its draw.
#include "uToneMapFilter.h"
#include "ToneMapFixture.h"
#include "ZeHeapAllocator.h"
#include "ZeMemory.h"
#include "ZeProperty.h"
#include "rTexture.h"
#include "sShaderNames.h"
#include "sUnit.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// One degree in radians, so the presets' angles can be written in degrees: 90 of them make about
// 1.5708.
constexpr f32 kDegree = 0.017453292f;

}  // namespace

class ToneMapTest : public FilterTest {
protected:
    /// The passes of technique `technique` drawn, in order.
    std::vector<s32> passes(u32 technique) const {
        // A negative number from passOf marks a draw of some other technique, so those are left
        // out and the order of the rest is kept.
        std::vector<s32> out;
        for (u32 item : itemsOf(cTrans::CommandDraw)) {
            const s32 pass = passOf(record<cTrans::DrawRecord>(item), technique);
            if (pass >= 0)
                out.push_back(pass);
        }
        return out;
    }
    /// The clears recorded before the first draw: those of the clear requests.
    u32 requestedClears() const {
        // Passes may clear their own targets later in the frame, so counting stops at the first
        // draw. In a frame without draws all clears count.
        const std::vector<u32> draws = itemsOf(cTrans::CommandDraw);
        u32 n = 0;
        for (u32 item : itemsOf(cTrans::CommandClear))
            n += draws.empty() || item < draws[0] ? 1 : 0;
        return n;
    }
    /// The pass of the last tone-map draw: the composite.
    u32 composite() const { return mTrans.getSelect() & cTrans::SelectPassMask; }
};

TEST_F(ToneMapTest, aNewFilterHasTheCameraPresetWithItsStarAndTheLuminanceTextures) {
    ToneMap f;
    EXPECT_EQ(f->mPass, 5);
    EXPECT_EQ(f->mPriority, 1u);
    EXPECT_EQ(f["mGlareType"].getInteger(), 1);
    // The preset number carries the no-write flag because the values it stands for are properties
    // of their own and are held separately.
    EXPECT_NE(f["mGlareType"].getFlags() & ZeProperty::FlagNoWrite, 0);
    EXPECT_FLOAT_EQ(f["BloomScale"].getF32(), 1.2f);
    EXPECT_FLOAT_EQ(f["GhostScale"].getF32(), 1.0f);
    EXPECT_FLOAT_EQ(f["StarScale"].getF32(), 1.0f);
    EXPECT_FLOAT_EQ(f["AImgRatio"].getF32(), 0.9f);
    EXPECT_EQ(f["StarLength"].getF32(), 1.0f);
    EXPECT_EQ(f["StarType"].getInteger(), 1);
    const uToneMapFilter::Star& star = f->getStar();
    // The line count is asserted before the loop because the loop reads four lines by index.
    ASSERT_EQ(star.mLineNum, 4u);
    for (u32 i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(star.mLine[i].mInclination, f32(i) * 90.0f * kDegree) << i;
        EXPECT_EQ(star.mLine[i].mPasses, 3u);
        EXPECT_FLOAT_EQ(star.mLine[i].mAttenuation, 0.85f);
    }
    expectVector(star.mColour[3], {0.5f, 0.2f, 0.6f, 0.0f}, "chromatic colour 3");
    for (const char* on : {"EnableToneMapping", "EnableMaxLuminance", "EnableLogLuminance", "EnableBloom",
                           "EnableGhost", "EnableStar"})
        EXPECT_EQ(f[on].getInteger(), 1) << on;
    for (const char* off : {"EnableManual", "EnableAftImg", "BlueShift", "BloomToneMap", "EnableStarHSV"})
        EXPECT_EQ(f[off].getInteger(), 0) << off;
    // A new filter owns its luminance textures but no glare targets yet; those wait for
    // createTargets. All five clear requests are already set, so the first draw starts from known
    // contents.
    EXPECT_FALSE(f->getFlag(uToneMapFilter::FlagTargets));
    EXPECT_EQ(f->getClearRequests(), 0x1Fu);
    EXPECT_FLOAT_EQ(f->mGhostScaling[3], 7.0f);
    expectVector(f->mGhostColors[4], {0.2f, 0.2f, 1.0f, 1.0f}, "ghost colour 4");
    EXPECT_NE(f->mpGhostMask, nullptr);
    // Twenty characters hold the 16 hexadecimal digits of a 64-bit address and the terminator. A
    // shorter address is padded with spaces on the left to eight places.
    char pool[20];
    std::snprintf(pool, sizeof(pool), "%8" PRIxPTR, reinterpret_cast<uintptr_t>(f.mpFilter.get()));
    EXPECT_STREQ(f->getPoolName(), pool) << "the whole address, at least eight places";
    EXPECT_GE(std::strlen(f->getPoolName()), 8u);

    // One float, then two floats a texel, in each program's formats.
    constexpr u32 kOne = ZE_DX10 ? 41 : 114, kTwo = ZE_DX10 ? 16 : 115;
    // Each reduction divides the side by four: 256, 64, 16, 4, 1. The table needs a row for every
    // index below LuminanceNum, as the loop reads it by that count.
    const struct {
        u32 mSize, mFormat;
    } luminance[] = {{256, kOne}, {64, kTwo}, {16, kTwo}, {4, kTwo}, {1, kTwo}, {1, kTwo}, {1, kTwo}};
    for (u32 i = 0; i < uToneMapFilter::LuminanceNum; ++i) {
        const cTrans::Texture* texture = f->getLuminance(i);
        ASSERT_NE(texture, nullptr) << i;
        EXPECT_EQ(texture->getWidth(), luminance[i].mSize) << i;
        EXPECT_EQ(texture->getFormat(), luminance[i].mFormat) << i;
        EXPECT_EQ(texture->getClearColor(), 0xFFFF0000u) << i;
    }
}

TEST_F(ToneMapTest, aPoolNameMadeWhileAHeapServesTheProgramLivesOutsideEveryHeap) {
    // The program's statics outlive the main object's heaps: a name kept in one would go with it.
    ZeHeapAllocator heap("Default", 0, 0x100000);
    // The old allocator is kept and put back before the local heap is destroyed. The check inside
    // is an EXPECT, since an ASSERT would return early and leave the slot pointing at a heap that
    // no longer exists.
    ZeAllocator* saved = zeGetSlot(ZeHeapSlot::Default);
    zeSetSlot(ZeHeapSlot::Default, &heap);
    {
        // The filter lives in an inner scope so that it gives its memory back while the heap is
        // still in the slot.
        ToneMap f;
        // A null owner means that the name lies in no heap's region.
        EXPECT_EQ(ZeAllocator::findRegionOwner(f->getPoolName()), nullptr);
    }
    zeSetSlot(ZeHeapSlot::Default, saved);
}

// The three values keep the order minimum, middle, maximum, and a value that would break it stops
// at its neighbour: with a middle of 0.18, a minimum of 0.5 becomes 0.18.
TEST_F(ToneMapTest, theSettersKeepTheLimitsAboutTheMiddleAndRefuseWhatNoTableHolds) {
    ToneMap f;
    f["mMinLimit"].setF32(0.5f);
    EXPECT_FLOAT_EQ(f->mMinLimit, 0.18f);
    // The field is written directly to make room below the middle, so that the middle set to 0.01
    // next has a minimum of 0.05 to stop at.
    f->mMinLimit = 0.05f;
    f["mMiddleGray"].setF32(0.01f);
    EXPECT_FLOAT_EQ(f->mMiddleGray, 0.05f);
    f->mMiddleGray = 0.18f;
    f["mMaxLimit"].setF32(0.1f);
    EXPECT_FLOAT_EQ(f->mMaxLimit, 0.18f);

    // Preset and pattern numbers past their tables, and target sizes of 0 or past 4096, are refused.
    for (s32 preset : {-1, 13, 1000}) {
        f["mGlareType"].setInteger(preset);
        EXPECT_EQ(f->getGlareType(), 1) << preset;
    }
    for (s32 pattern : {-1, 7}) {
        f["StarType"].setInteger(pattern);
        EXPECT_EQ(f->getStarType(), 1) << pattern;
    }
    for (u32 size : {0u, 4097u}) {
        f["mSizeBlooms"].setU32(size);
        f["mSizeStars"].setU32(size);
        EXPECT_EQ(f->mSizeBlooms, 128u) << size;
        EXPECT_EQ(f->mSizeStars, 256u) << size;
    }
}

// Choosing a preset and applying it are two steps. Application copies the scales and the star
// pattern, and it turns an enable bit on where the preset's scale is not 0 but leaves a set bit
// alone when the scale is 0.
TEST_F(ToneMapTest, presetsApplyOnlyOnTheDefaultEventAndNeverClearABit) {
    ToneMap f;
    f["mGlareType"].setInteger(12);
    EXPECT_FLOAT_EQ(f->getGlare().mBloomScale, 1.2f) << "stored, not applied";
    f["GlareTypeDefault"].callEvent();
    EXPECT_EQ(f->getGlare().mBloomScale, 0.0f);
    EXPECT_FLOAT_EQ(f->getGlare().mGhostScale, 1.2f);
    EXPECT_EQ(f->getStarType(), 6);
    EXPECT_EQ(f->getStar().mLineNum, 1u);
    EXPECT_FLOAT_EQ(f->getStar().mLine[0].mSampleLength, 1.1f);
    EXPECT_TRUE(f->getFlag(uToneMapFilter::FlagBloom)) << "kept although the bloom scale is 0";
    // The after-image bit was off in the new filter and this preset's scale gives no reason to set
    // it. Preset 5 below does, which shows both sides of the rule.
    EXPECT_FALSE(f->getFlag(uToneMapFilter::FlagAftImg)) << "its scale is 0";
    f["mGlareType"].setInteger(5);
    f["GlareTypeDefault"].callEvent();
    EXPECT_FLOAT_EQ(f->getGlare().mStarInclination, 70.0f * kDegree);
    EXPECT_FLOAT_EQ(f->getGlare().mChromaticAberration, 1.5f);
    EXPECT_TRUE(f->getFlag(uToneMapFilter::FlagAftImg)) << "its scale is 1";

    // Unlike the preset number, the pattern number takes effect at once and rebuilds the lines.
    // Eight lines share a full turn, 45 degrees apart.
    f["StarType"].setInteger(5);
    ASSERT_EQ(f->getStar().mLineNum, 8u);
    for (u32 i = 0; i < 8; ++i)
        EXPECT_NEAR(f->getStar().mLine[i].mInclination, f32(i) * 45.0f * kDegree, 1e-6f) << i;
    f["StarType"].setInteger(3);
    EXPECT_FLOAT_EQ(f->getStar().mInclination, 20.0f * kDegree);
    EXPECT_NEAR(f->getStar().mLine[1].mInclination, 60.0f * kDegree, 1e-6f);
    // Pattern 0 has no lines at all, so code that divides by the line count must allow for it.
    f["StarType"].setInteger(0);
    EXPECT_EQ(f->getStar().mLineNum, 0u);

    f["setDefaultB"].callEvent();
    EXPECT_FLOAT_EQ(f->mGhostScaling[3], 10.0f);
    expectVector(f->mGhostColors[0], {0.85f, 0.79f, 0.84f, 1.0f}, "set B");
    f["setDefaultA"].callEvent();
    EXPECT_FLOAT_EQ(f->mGhostScaling[3], 7.0f);
    expectVector(f->mGhostColors[0], {0.5f, 0.5f, 0.5f, 1.0f}, "set A again");
}

TEST_F(ToneMapTest, theTargetsFollowTheEnableBitsAndSizesInTheirOrder) {
    ToneMap f;
    f->createTargets();
    EXPECT_TRUE(f->getFlag(uToneMapFilter::FlagTargets));
    using T = uToneMapFilter;
    // Source targets are 32 texels larger than the glare size they feed, 128 + 32 = 160 and 256 +
    // 32 = 288, while the others keep the plain size.
    const struct {
        u32 mTarget, mSize;
    } made[] = {{T::TargetBrightPass, 288}, {T::TargetBloomSrc, 160},   {T::TargetBloomTemp, 128},
                {T::TargetBloomFinal, 128}, {T::TargetGhostFinal, 128}, {T::TargetStar00, 288},
                {T::TargetStarFinal, 256},  {T::TargetStar01 + 10, 256}};
    for (const auto& m : made) {
        ASSERT_NE(f->getTarget(m.mTarget), nullptr) << m.mTarget;
        EXPECT_EQ(f->getTarget(m.mTarget)->getWidth(), m.mSize) << m.mTarget;
        EXPECT_EQ(f->getTarget(m.mTarget)->getFormat(), ZE_DX10 ? 28u : 21u) << "eight-bit colour";
    }
    EXPECT_EQ(f->getAftImg(), nullptr);
    bool pooled = false;
    // The pool names are compared as strings, since the record may hold a different pointer to the
    // same text.
    for (u32 i = 0; i < mpRender->getTempTextureNum(); ++i)
        pooled = pooled || std::string(mpRender->getTempTextureRecord(i)->mPoolName) == f->getPoolName();
    EXPECT_TRUE(pooled) << "under the filter's own pool";

    // An equal size releases nothing; another one every target, made again at its new size.
    f["mSizeBlooms"].setU32(128);
    EXPECT_TRUE(f->getFlag(uToneMapFilter::FlagTargets));
    // The related sizes follow from the new one: 100 + 32 = 132 for the bloom source, 100 for the
    // ghost and 100 / 2 = 50 for the after-image. The targets are dropped at once and stay null
    // until createTargets runs again.
    f["mSizeBlooms"].setU32(100);
    EXPECT_FALSE(f->getFlag(uToneMapFilter::FlagTargets));
    EXPECT_EQ(f->getTarget(T::TargetBloomSrc), nullptr);
    EXPECT_EQ(f->mSizeBloomSrc, 132u);
    EXPECT_EQ(f->mSizeGhost, 100u);
    EXPECT_EQ(f->mSizeAftImg, 50u);
    // Both switches are changed before the targets are made, so one call has to add the
    // after-image and leave out the star.
    f["EnableAftImg"].setInteger(1);
    f["EnableStar"].setInteger(0);
    f->createTargets();
    EXPECT_EQ(f->getTarget(T::TargetGhostFinal)->getWidth(), 100u);
    EXPECT_EQ(f->getTarget(T::TargetStar00), nullptr);
    ASSERT_NE(f->getAftImg(), nullptr);
    EXPECT_EQ(f->getAftImg()->getWidth(), 50u);
    EXPECT_EQ(f->getAftImg()->getClearColor(), 0xFF000000u);
    // The after-image carries over from frame to frame, so a newly made one asks to be cleared
    // before its contents are first used.
    EXPECT_NE(f->getClearRequests() & uToneMapFilter::ClearAftImg, 0u);
    f["EnableAftImg"].setInteger(1);
    EXPECT_TRUE(f->getFlag(uToneMapFilter::FlagTargets)) << "an unchanged switch keeps the targets";
}

// The Direct3D 9 program fills the small luminance textures with a drawn quad instead (its own test).
#if ZE_DX10
TEST_F(ToneMapTest, theFirstDrawClearsEverythingAndTheClearRequestsAreConsumed) {
    ToneMap f;
    drawFrame(*f);
    EXPECT_EQ(f->getClearRequests(), 0u);
    // Before any pass: the 7 luminance textures, then BrightPass, BloomSrc, BloomTemp, BloomFinal, the 13
    // star targets and GhostFinal (the after-image is off).
    EXPECT_EQ(requestedClears(), 7u + 3 + 1 + 13 + 1);
    // The largest luminance texture is cleared to black and comes first; the others take the red
    // they were created with.
    const auto& first = record<cTrans::ClearRecord>(itemsOf(cTrans::CommandClear)[0]);
    EXPECT_EQ(first.mColour, 0xFF000000u) << "L256 to black";
    EXPECT_EQ(record<cTrans::ClearRecord>(itemsOf(cTrans::CommandClear)[1]).mColour, 0xFFFF0000u)
        << "the others to the clear colour";
    EXPECT_STREQ(record<cTrans::EventRecord>(0).mpName, "ToneMapFilter");
    f["ClearAverage"].callEvent();
    EXPECT_EQ(f->getClearRequests(), 1u);
    drawFrame(*f);
    EXPECT_EQ(requestedClears(), 7u) << "the luminance only";
    // The first frame had already moved the counter to 1, so without a restart this second one
    // would leave 2.
    EXPECT_EQ(f->getMeasureCount(), 1u) << "the cycle starts again";
}
#endif

TEST_F(ToneMapTest, theMeasurementCycleRunsItsStepsOverTheFrames) {
    ToneMap f;
    // Counters 0 to 4 and round: the reduction steps on 0 to 3, adaptation only on 4.
    const std::vector<s32> steps[5] = {{0}, {2}, {3, 3}, {4}, {}};
    std::vector<u32> counters;
    for (u32 frame = 0; frame < 10; ++frame) {
        // Counter and adapted index are read before the draw because the draw moves both on.
        const u32 c = f->getMeasureCount(), p = f->getAdaptedIndex();
        counters.push_back(c);
        SCOPED_TRACE(testing::Message() << "counter " << c);
        ASSERT_LT(c, 5u);
        drawFrame(*f);
        std::vector<s32> drawn = passes(tCvFilterToneMap);
        // The drawn list must hold the cycle's steps and the adaptation after them. Glare and
        // composite passes may follow, so only the front of the list is compared.
        ASSERT_GE(drawn.size(), steps[c].size() + 1);
        EXPECT_EQ(std::vector<s32>(drawn.begin(), drawn.begin() + steps[c].size()), steps[c]);
        EXPECT_EQ(drawn[steps[c].size()], 6) << "adaptation every frame";
        // Adaptation reads one texture and writes the other, so the index flips between 0 and 1 on
        // each frame, whichever reduction step that frame runs.
        EXPECT_EQ(f->getAdaptedIndex(), p ^ 1);
    }
    EXPECT_EQ(counters, (std::vector<u32>{0, 1, 2, 3, 4, 0, 1, 2, 3, 4}));
    // The step of counter 1 without the logarithm; in manual mode the counter stays 0.
    f->mFlags &= ~u32(uToneMapFilter::FlagLogLuminance);
    for (const char* scale : {"BloomScale", "GhostScale", "StarScale"})
        f[scale].setF32(0.0f);  // no glare pass sets offsets after the measurement
    // Ten frames have ended on counter 0, so one draw brings the counter to 1 and the next draw
    // runs the step to be checked.
    while (f->getMeasureCount() != 1)
        drawFrame(*f);
    drawFrame(*f);
    EXPECT_EQ(passes(tCvFilterToneMap)[0], 1);
    // The slot holds the address of an array reference, not the values themselves. It keeps the
    // last offsets set, which is why the glare was switched off above.
    const auto* offsets = reinterpret_cast<const sShader::RefArray*>(mTrans.getSlot(gCvSampleOffsets));
    ASSERT_EQ(offsets->mCount, 9u);
    // The nine offsets form a three by three grid. 1 / 192 is 1 / (3 * 64), a third of a texel in
    // a texture 64 wide, and the first and last entries are opposite corners of that grid.
    EXPECT_FLOAT_EQ(offsets->mpData[0].x, -0.0052083335f);
    EXPECT_FLOAT_EQ(offsets->mpData[8].y, 0.0052083335f);
    f["EnableManual"].setInteger(1);
    drawFrame(*f);
    EXPECT_EQ(f->getMeasureCount(), 0u);
    EXPECT_EQ(passes(tCvFilterToneMap), (std::vector<s32>{26 + 8})) << "no measurement, only the composite";

    // Alternate-frame mode doubles the cycle: counters 0 to 7.
    ToneMap g;
    mpRender->setSLI(true);
    drawFrame(*g);
    // These frames let the counter settle into the longer cycle before it is watched.
    for (u32 frame = 0; frame < 10; ++frame)
        drawFrame(*g);
    std::vector<u32> seen;
    // Nine readings in a row cover a cycle of eight from any starting point, so the highest
    // counter is sure to be among them.
    for (u32 frame = 0; frame < 9; ++frame) {
        seen.push_back(g->getMeasureCount());
        drawFrame(*g);
    }
    // The mode belongs to the renderer, not to the filter, so it is turned off again before the
    // check.
    mpRender->setSLI(false);
    reset();
    u32 highest = 0;
    for (u32 c : seen)
        highest = std::max(highest, c);
    EXPECT_EQ(highest, 7u);
}

TEST_F(ToneMapTest, eachFrameAdaptsFromWhatTheLastRecordedAdaptationWrote) {
    // The renderer runs a frame's queued commands while it records the next one: a frame may be recorded
    // before the frame in front of it has run, or after.
    ToneMap f;
    // This tells which of the two adapted textures the composite has bound, 0 or 1, and gives 2
    // when it is neither.
    auto composed = [&] {
        const uintptr_t view = mTrans.getSlot(PointSampler4);
        for (u32 i = 0; i < 2; ++i) {
            if (view == uintptr_t(f->getLuminance(uToneMapFilter::Adapted0 + i)->getView()))
                return i;
        }
        return 2u;
    };
    std::vector<cTrans::CallbackRecord> pending;
    auto recordFrame = [&] {
        cTrans& trans = scene();
        // The three bits from 10 to 12 are cleared and set to 3, and the other flags of the block
        // are kept.
        trans.getBlock().mFlags = (trans.getBlock().mFlags & ~0x1C00u) | 3u << 10;
        f->draw(&trans);
        // The callbacks are collected instead of called, so that the loop below decides whether a
        // frame's commands run before or after the next frame is recorded.
        for (u32 item : itemsOf(cTrans::CommandCallback))
            pending.push_back(record<cTrans::CallbackRecord>(item));
    };
    // Calls run in the order they were recorded and are then forgotten, so none runs twice and an
    // empty list does nothing.
    auto run = [&] {
        for (const cTrans::CallbackRecord& call : pending)
            call.mpRoutine(call.mArgument, call.mSecond);
        pending.clear();
    };
    std::vector<u32> shown;
    // A true followed by a false records a frame while the one before is still waiting, as at
    // frames 2 and 5; the others find nothing waiting. A choice that changed only when callbacks
    // ran would give frames 1 and 2 the same texture.
    for (const bool ranFirst : {true, true, false, false, true, false, true, true}) {
        if (ranFirst)
            run();
        recordFrame();
        shown.push_back(composed());
        if (!ranFirst)
            run();
    }
    for (u32 i = 0; i < shown.size(); ++i) {
        ASSERT_LT(shown[i], 2u) << "frame " << i;
        if (i > 0) {
            EXPECT_NE(shown[i], shown[i - 1]) << "frame " << i << " adapts into the other texture";
        }
    }
}

// The automatic composite starts at 58. Maximum luminance adds 8, blue shift 16, and the glare
// drawn adds 4 for bloom, 2 for ghost and 1 for star, so bloom and star give 58 + 8 + 5 = 71.
// Manual mode starts at 26 in the same way. Without tone mapping the base is 90, so bloom alone
// gives 94.
TEST_F(ToneMapTest, theCompositePassFollowsTheModeAndTheGlareDrawn) {
    struct Case {
        const char* mWhat;
        u32 mSet, mClear, mHdr;
        f32 mBloom, mGhost, mStar;
        u32 mPass;
    } const cases[] = {
        {"automatic with all glare", 0, 0, 3, 1.2f, 1.0f, 1.0f, 58 + 8 + 7},
        {"bloom and star", 0, 0, 3, 1.2f, 0.0f, 1.0f, 71},
        {"no maximum luminance, no glare", 0, uToneMapFilter::FlagMaxLuminance, 3, 0, 0, 0, 58},
        {"blue shift", uToneMapFilter::FlagBlueShift, 0, 3, 0, 0, 0, 74 + 8},
        {"manual", uToneMapFilter::FlagManual, uToneMapFilter::FlagMaxLuminance, 3, 0, 0, 0, 26},
        {"manual with blue shift", uToneMapFilter::FlagManual | uToneMapFilter::FlagBlueShift,
         uToneMapFilter::FlagMaxLuminance, 3, 0, 0, 0, 42},
        {"HDR mode 0", 0, 0, 0, 0, 0, 0, 90},
        {"no tone mapping", 0, uToneMapFilter::FlagToneMapping, 3, 1.2f, 0, 0, 94},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mWhat);
        // A new filter for each case keeps the flags changed by one case out of the next.
        ToneMap f;
        f->mFlags = (f->mFlags | c.mSet) & ~c.mClear;
        f["BloomScale"].setF32(c.mBloom);
        f["GhostScale"].setF32(c.mGhost);
        f["StarScale"].setF32(c.mStar);
        drawFrame(*f, c.mHdr);
        EXPECT_EQ(composite(), c.mPass);
        const std::vector<s32> drawn = passes(tCvFilterToneMap);
        // Passes 0 to 6 belong to the measurement and its adaptation, so a first pass above 6
        // means that neither ran.
        const bool measured = !drawn.empty() && drawn[0] <= 6;
        EXPECT_EQ(measured, c.mHdr != 0 && !(c.mSet & uToneMapFilter::FlagManual) &&
                                !(c.mClear & uToneMapFilter::FlagToneMapping));
        expectVector(vector(gCvScaleColor), {c.mBloom, c.mGhost, c.mStar, 1.0f}, "glare scales");
        // The shift binds tighter than the mask, so the variant is moved down first and then cut
        // to 21 bits.
        EXPECT_EQ(mTrans.getSelect() >> cTrans::SelectVariantShift & 0x1FFFFF, c.mHdr == 1 ? 0u : 1u);
        if (c.mSet & uToneMapFilter::FlagManual) {
            EXPECT_FLOAT_EQ(scalar(gCvMiddleGray), 1.0f) << "0.18 / 0.18";
        }
        // The draw mask at pass code 8, order 0xFFFFF, after everything of the filter.
        const std::vector<u32> masks = itemsOf(cTrans::CommandSkipMask);
        ASSERT_FALSE(masks.empty());
        EXPECT_EQ(record<cTrans::ValueRecord>(masks.back()).mValue, 1u);
        // The low 24 bits of the key hold the pass code above a 20-bit order, so this is 0x8FFFFF,
        // the last place within pass code 8.
        EXPECT_EQ(mTrans.getItems()[masks.back()].mKey & 0xFFFFFF, 8u << 20 | 0xFFFFFu);
    }
}

TEST_F(ToneMapTest, theAdaptationStepIsTheFramesShareOfTheRateAtMostOne) {
    sUnit units;
    // The owning pointer lets go here because the raw pointer is handed to the unit line; keeping
    // both would leave two owners.
    auto* filter = makeFilter<uToneMapFilter>("uToneMapFilter").release();
    units.addUnit(3, filter);
    units.getLine(3).setDeltaTime(2.0f);
    filter->mElapsedTime = 0.6f;
    // The line must move before the draw, since the frame's time step reaches the filter through
    // the move.
    units.moveLine(3);
    drawFrame(*filter);
    EXPECT_EQ(scalar(gCvElapsedTime), 1.0f) << "2 x 0.6, clamped";
    // 0.5 * 0.6 = 0.3 stays below the limit, which shows that the earlier 1 came from the clamp
    // and not from a fixed value.
    units.getLine(3).setDeltaTime(0.5f);
    units.moveLine(3);
    drawFrame(*filter);
    EXPECT_FLOAT_EQ(scalar(gCvElapsedTime), 0.3f);
}

TEST_F(ToneMapTest, theStarDrawsItsStreakPassesAndMergesItsLines) {
    ToneMap f;
    f["StarType"].setInteger(4);
    // With ghost and bloom off, the star's merge is the last to set sample weights, so the slot
    // read below still holds them.
    f["GhostScale"].setF32(0.0f);
    f["BloomScale"].setF32(0.0f);
    f["ChromaticAberration"].setF32(0.0f);
    drawFrame(*f);
    const std::vector<s32> drawn = passes(tCvFilterToneMap);
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), 23), 6) << "2 lines x 3 passes";
    EXPECT_EQ(passes(tCvFilterMerge), (std::vector<s32>{2}));
    const auto* weights = reinterpret_cast<const sShader::RefArray*>(mTrans.getSlot(gCvSampleWeights));
    ASSERT_NE(weights, nullptr);
    ASSERT_EQ(weights->mCount, 2u);
    // Each of the two lines weighs 1 / 2, so merging averages them and the brightness does not
    // grow with the number of lines.
    expectVector(weights->mpData[1], {0.5f, 0.5f, 0.5f, 0.5f}, "merge weights");
    EXPECT_EQ(composite(), 58u + 8 + 1) << "the star alone";

    // With no aberration every streak colour is the white (0.63, 0.63, 0.63, 0); row 2 is white whatever it
    // is.
    ZeVector4 colours[3][uToneMapFilter::kStarLineMax];
    f->starColours(colours);
    for (const auto& row : colours) {
        for (const ZeVector4& colour : row)
            expectVector(colour, {0.63f, 0.63f, 0.63f, 0.0f}, "no aberration");
    }
    f["ChromaticAberration"].setF32(1.0f);
    f->starColours(colours);
    // The expected red is 1 - 0.37 / 3, about 0.877, and green and blue are 0.2 + 0.43 / 3, about
    // 0.343. Row 0 goes a third of the way to white and row 2 all of it, so its result is the same
    // with or without aberration.
    expectVector(
        colours[0][2],
        {1.0f + (0.63f - 1.0f) / 3.0f, 0.2f + (0.63f - 0.2f) / 3.0f, 0.2f + (0.63f - 0.2f) / 3.0f, 0.0f},
        "a third of the way to white", 1e-5f);
    expectVector(colours[2][2], {0.63f, 0.63f, 0.63f, 0.0f}, "row 2", 1e-5f);
}
