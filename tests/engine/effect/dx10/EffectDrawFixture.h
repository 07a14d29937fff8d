#pragma once
// Element draws recorded into one context over plain memory, with the resources, the primitive and effect
// systems they need.
#include "EffectPrimAdd.h"
#include "EffectResourceFixture.h"
#include "PrimTestWriter.h"
#include "RecordingContext.h"
#include "SetDataBuilder.h"
#include "cEffectDraw.h"
#include "rEffectSetData.h"
#include "sEffect.h"
#include "sShader.h"

#include <functional>
#include <memory>
#include <span>

/// An effect unit whose interpolation rate the test sets.
class uTestLerpEffect : public uEffectEdit {
    ZE_CLASS(uTestLerpEffect, uEffectEdit)
public:
    void setRate(f32 t) { mTimeInterpolationRate = t; }
};

namespace effect_test {

using primtest::recordColour;

/// Elements played from set data files and drawn into one recording context at fixed key 9, over pattern
/// table "cells" (one 8 x 16 cell with offsets (8, -4) and texture set 5).
class EffectDrawTest : public EffectResourceTest {
protected:
    void SetUp() override {
        mpShader = std::make_unique<sShader>();
        EffectResourceTest::SetUp();
        mpPrim = std::make_unique<sPrim>();
        mpEffect = std::make_unique<sEffect>();
        effect_file::AnimationDesc cells;
        std::array<u8, 16> cell{};
        const u16 size[2] = {8, 16};
        const s16 offsets[2] = {8, -4};
        std::memcpy(cell.data() + 4, size, 4);
        std::memcpy(cell.data() + 8, offsets, 4);
        cell[12] = 5;  // texture set 5
        cells.mPatterns = {cell};
        cells.mSeqTable = {0, 1};
        cells.mFrames = {31u << 16};
        write("cells", "efa", effect_file::buildAnimation(cells));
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
        eyeCamera(mTrans, mMemory, eye);
        mpPrim->resetFrame();
    }
    /// A block of `type` over "cells" (its name at `nameAt`) with two texture sets and `sizeE` bytes of
    /// section E, emitting one particle in its first step at fixed key 9.
    static std::string block(u8 type, u32 sizeE = 0, u32 nameAt = 192) {
        effect_file::BlockDesc d;
        d.mType = type;
        d.mSizeE = sizeE;
        d.mNames = {{nameAt, "cells"}};
        d.mTextureSetNum = 2;
        std::string b = effect_file::elementBlock(d);
        effectEmitOne(b);
        putValue<u16>(b, ElementParam::kFixedDepthKey, 9);
        putValue<u32>(b, ElementParam::kDrawFlag, 0x20);
        putValue<u32>(b, ElementParam::kColorPair, 0xFF204060);
        putValue<u32>(b, ElementParam::kColorPair + 4, 0xFF204060);
        return b;
    }
    /// A unit at `pos` playing `bytes`, moved once.
    uTestLerpEffect& play(const std::string& bytes, const ZeVector3& pos = {}) {
        rEffectSetData* data = effectHeldSetData(*mpResources, mFolder.path(), mHeld, bytes);
        mUnits.push_back(std::make_unique<uTestLerpEffect>());
        uTestLerpEffect& unit = *mUnits.back();
        EXPECT_TRUE(unit.setupSetData(nullptr, 0, nullptr, nullptr, 0, data));
        unit.setPos(pos);
        unit.move();
        return unit;
    }
    /// The records one draw adds, in order.
    std::vector<const sPrim::Record*> draw(uEffectEdit& unit, bool lerp = false) {
        sPrim::Batch& batch = mpPrim->getBatch(0);
        const u32 before = batch.getCount();
        mDraw.drawElement(unit, &mTrans, *unit.getElement(0), nullptr, lerp);
        return queuedRecords(mTrans, batch, before);
    }
    /// A view fade seen from `mEye` over the angle and distance ranges; the alpha drawn, -1 when nothing is.
    struct ViewFadeCase {
        const char* mName;
        ZeVector3 mEye;
        f32 mAngleRange, mDistanceRange;
        s32 mAlpha;
    };
    /// Plays `bytes` with each case's ranges at `angleAt` and `distanceAt` and draws it from the case's eye
    /// with `drawOf`: nothing, or one record whose first vertex (every vertex with `isEveryVertex`) has the
    /// case's alpha.
    void expectViewFades(const std::string& bytes, u32 angleAt, u32 distanceAt,
                         std::span<const ViewFadeCase> cases,
                         const std::function<std::vector<const sPrim::Record*>(uEffectEdit&)>& drawOf,
                         bool isEveryVertex = false) {
        for (const ViewFadeCase& k : cases) {
            std::string b = bytes;
            putValue<f32>(b, angleAt, k.mAngleRange);
            putValue<f32>(b, distanceAt, k.mDistanceRange);
            uTestLerpEffect& unit = play(b);
            camera(k.mEye);
            const std::vector<const sPrim::Record*> drawn = drawOf(unit);
            if (k.mAlpha < 0) {
                EXPECT_TRUE(drawn.empty()) << k.mName;
                continue;
            }
            ASSERT_EQ(drawn.size(), 1u) << k.mName;
            for (u32 i = 0; i < (isEveryVertex ? drawn[0]->mCount : 1u); ++i)
                EXPECT_EQ(drawn[0]->getVertices()[i].mColour >> 24, u32(k.mAlpha)) << k.mName;
        }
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

}  // namespace effect_test
