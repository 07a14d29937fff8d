#include "EffectSpriteDraw.h"
#include "EffectPrimAdd.h"
#include "EffectResourceFixture.h"
#include "SetDataBuilder.h"
#include "SetDataRefs.h"
#include "cEffectDraw.h"
#include "rEffectSetData.h"
#include "sEffect.h"
#include "sShader.h"

#include <memory>

using namespace effect_test;

/// An effect unit whose interpolation rate the test sets.
class uTestLerpEffect : public uEffectEdit {
    ZE_CLASS(uTestLerpEffect, uEffectEdit)
public:
    void setRate(f32 t) { mTimeInterpolationRate = t; }
};

ZE_CLASS_DEFINE(uTestLerpEffect, uEffectEdit, Unit)

namespace {

template <class T>
void setAt(std::string& bytes, u32 at, T value) {
    std::memcpy(bytes.data() + at, &value, sizeof(T));
}

/// Sprite elements played from set data files and drawn into one recording context at fixed key 9.
class EffectSpriteDraw : public EffectResourceTest {
protected:
    void SetUp() override {
        mpShader = std::make_unique<sShader>();
        EffectResourceTest::SetUp();
        mpPrim = std::make_unique<sPrim>();
        mpEffect = std::make_unique<sEffect>();
        AnimationDesc cells;
        std::array<u8, 16> cell{};
        const u16 size[2] = {8, 16};
        const s16 offsets[2] = {8, -4};
        std::memcpy(cell.data() + 4, size, 4);
        std::memcpy(cell.data() + 8, offsets, 4);
        cell[12] = 5;  // texture set 5
        cells.mPatterns = {cell};
        cells.mSeqTable = {0, 1};
        cells.mFrames = {31u << 16};
        write("cells", "efa", buildAnimation(cells));
        mMemory.assign(0x10000, 0);
        camera({0, 0, -10});
    }
    void TearDown() override {
        mUnits.clear();
        for (cResource* r : mHeld)
            mpResources->release(r);
        mpEffect.reset();
        mpPrim.reset();
        mpShader.reset();
        EffectResourceTest::TearDown();
    }
    /// A fresh context whose camera sits at `eye`.
    void camera(const ZeVector3& eye) {
        mTrans.setCommandMemory(mMemory.data(), u32(mMemory.size()), mMemory.data(), nullptr, nullptr, 0, 0,
                                nullptr, nullptr, 0, 0);
        mTrans.resetScene(2, 0);
        ZeMatrix view = ZeMatrix::identity();
        view.m[3][0] = -eye.x;
        view.m[3][1] = -eye.y;
        view.m[3][2] = -eye.z;
        mTrans.setCamera(view, ZeMatrix::identity(), {0, 0, 64, 64});
        mTrans.getBlock().mDepthScale = 1.0f;
        mpPrim->resetFrame();
    }
    /// A sprite block (type 0 or 12) emitting one particle in its first step at fixed key 9.
    static std::string block(u8 type) {
        BlockDesc d;
        d.mType = type;
        d.mNames = {{192, "cells"}};
        d.mTextureSetNum = 2;
        std::string b = elementBlock(d);
        setAt<u16>(b, ElementParam::kParticleMax, 4);
        setAt<u16>(b, ElementParam::kBurstRange, 1);
        setAt<u16>(b, ElementParam::kPeriodRange, 1);
        setAt<u16>(b, ElementParam::kRepeatRange, 1);
        setAt<u16>(b, ElementParam::kFixedDepthKey, 9);
        setAt<u32>(b, ElementParam::kDrawFlag, 0x20);
        setAt<u32>(b, ElementParam::kColorPair, 0xFF204060);
        setAt<u32>(b, ElementParam::kColorPair + 4, 0xFF204060);
        setAt<f32>(b, 0x120, 1.0f);
        setAt<f32>(b, 0x130, 1.0f);
        return b;
    }
    uTestLerpEffect& play(const std::string& bytes) {
        const std::string name = "set" + std::to_string(mHeld.size());
        write(name, "esd", buildSetData(bytes));
        auto* data = static_cast<rEffectSetData*>(
            mpResources->getResource(&rEffectSetData::sClassRecord, name.c_str(), sResource::RequestLoad));
        EXPECT_NE(data, nullptr);
        mHeld.push_back(data);
        mUnits.push_back(std::make_unique<uTestLerpEffect>());
        uTestLerpEffect& unit = *mUnits.back();
        EXPECT_TRUE(unit.setupSetData(nullptr, 0, nullptr, nullptr, 0, data));
        unit.move();
        return unit;
    }
    /// The sprites one draw records: their records in order.
    std::vector<const sPrim::Record*> draw(uEffectEdit& unit, bool lerp = false) {
        sPrim::Batch& batch = mpPrim->getBatch(0);
        const u32 before = batch.getCount();
        mDraw.drawElement(unit, &mTrans, *unit.getElement(0), nullptr, lerp);
        std::vector<const sPrim::Record*> out;
        for (u32 i = before; i < batch.getCount(); ++i)
            out.push_back(static_cast<const sPrim::Record*>(mTrans.getRecord(batch.getItems()[i])));
        return out;
    }
    static s16 turn(const sPrim::Record& r) {
        s16 word;
        std::memcpy(&word, r.getVertices()[0].mOptions + 2, 2);
        return word;
    }

    std::unique_ptr<sShader> mpShader;
    std::unique_ptr<sPrim> mpPrim;
    std::unique_ptr<sEffect> mpEffect;
    cEffectDraw mDraw;
    cTrans mTrans;
    std::vector<u8> mMemory;
    std::vector<cResource*> mHeld;
    std::vector<std::unique_ptr<uTestLerpEffect>> mUnits;
};

}  // namespace

TEST_F(EffectSpriteDraw, thePlainDrawShowsThePreviousStepAndPivotsOnRequest) {
    std::string turning = block(0);
    setAt<s16>(turning, 0x118, 100);
    setAt<s16>(turning, 0x11C, 5);
    uTestLerpEffect& unit = play(turning);
    std::vector<const sPrim::Record*> drawn = draw(unit);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(turn(*drawn[0]), 100);
    EXPECT_EQ(drawn[0]->getVertices()[0].mColour, 0xFF604020u);
    EXPECT_EQ(mpPrim->getBatch(0).getItems()[0].mKey >> 8 & 0xFFF, 9u) << "the fixed key";
    EXPECT_EQ(drawn[0]->mTextureSet, 0u) << "texture set 5 of two: untextured";
    unit.setRate(0.0f);
    const std::vector<const sPrim::Record*> same = draw(unit, true);
    ASSERT_EQ(same.size(), 1u);
    EXPECT_EQ(std::memcmp(same[0]->getVertices(), drawn[0]->getVertices(), 4 * sizeof(sPrim::Vertex)), 0)
        << "interpolating at fraction 0 draws the previous step";
    unit.setRate(0.58f);
    const std::vector<const sPrim::Record*> between = draw(unit, true);
    ASSERT_EQ(between.size(), 1u);
    EXPECT_EQ(turn(*between[0]), 102) << "102.9 truncated";
    unit.move();
    drawn = draw(unit);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(turn(*drawn[0]), 105);

    // Key flag bit 2 hangs the 8 x 16 cell from its offsets (8, -4) negated.
    std::string hung = block(0);
    setAt<u32>(hung, ElementParam::kDrawFlag, 0x24);
    drawn = draw(play(hung));
    ASSERT_EQ(drawn.size(), 1u);
    const u8 corners[8] = {130, 129, 132, 129, 130, 125, 132, 125};
    for (u32 i = 0; i < 4; ++i) {
        EXPECT_EQ(drawn[0]->getVertices()[i].mExtra[0], corners[2 * i]) << i;
        EXPECT_EQ(drawn[0]->getVertices()[i].mExtra[1], corners[2 * i + 1]) << i;
    }
}

TEST_F(EffectSpriteDraw, facingSpritesFadeByDistanceAndAngle) {
    // The attitude is +x; the eye on +x looks straight at it, the eye on +y from the side.
    struct Case {
        const char* mName;
        ZeVector3 mEye;
        f32 mWidth, mDistance;
        s32 mAlpha;  // -1: not drawn
    } cases[] = {
        {"a quarter of the fade distance", {25, 0, 0}, 0.0f, 100.0f, 191},
        {"at the fade distance", {100, 0, 0}, 0.0f, 100.0f, -1},
        {"facing the eye", {25, 0, 0}, 3.14159265f, 0.0f, 255},
        {"sideways", {0, 25, 0}, 3.14159265f, 0.0f, -1},
    };
    for (const Case& k : cases) {
        std::string facing = block(12);
        setAt<f32>(facing, 0x140, k.mWidth);
        setAt<f32>(facing, 0x144, k.mDistance);
        uTestLerpEffect& unit = play(facing);
        camera(k.mEye);
        const std::vector<const sPrim::Record*> drawn = draw(unit);
        if (k.mAlpha < 0) {
            EXPECT_TRUE(drawn.empty()) << k.mName;
            continue;
        }
        ASSERT_EQ(drawn.size(), 1u) << k.mName;
        EXPECT_EQ(drawn[0]->getVertices()[0].mColour >> 24, u32(k.mAlpha)) << k.mName;
    }
}

TEST_F(EffectSpriteDraw, hiddenElementsStillAge) {
    std::string occluded = block(12);
    occluded[0x148] = 1;
    mpEffect->setOcclusionParticleTrans(false);
    uTestLerpEffect& unit = play(occluded);
    EXPECT_TRUE(draw(unit).empty()) << "the occlusion switch is off";
    const u32 age = unit.getElement(0)->mpActiveTop->mWork;
    unit.move();
    EXPECT_EQ(unit.getElement(0)->mpActiveTop->mWork, age + 1);

    uTestLerpEffect& bare = play(block(0));
    ASSERT_NE(bare.getElement(0)->mpActiveTop, nullptr);
    auto& entry = const_cast<SetDataRefs&>(*bare.getElement(0)->mpSetEntry);
    cResource* table = entry.mpAnim;
    entry.mpAnim = nullptr;
    EXPECT_TRUE(draw(bare).empty()) << "no pattern table";
    bare.move();
    EXPECT_NE(bare.getElement(0)->mpActiveTop, nullptr) << "its particles live on";
    entry.mpAnim = table;
}
