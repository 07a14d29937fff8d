#pragma once
// Element draws recorded into one context over plain memory, with the resources, the primitive and effect
// systems they need.
#include "EffectPrimAdd.h"
#include "EffectResourceFixture.h"
#include "PrimTestWriter.h"
#include "SetDataBuilder.h"
#include "cEffectDraw.h"
#include "rEffectSetData.h"
#include "sEffect.h"
#include "sShader.h"

#include <memory>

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
    /// A block of `type` over "cells" (its name at `nameAt`) with two texture sets and `sizeE` bytes of
    /// section E, emitting one particle in its first step at fixed key 9.
    static std::string block(u8 type, u32 sizeE = 0, u32 nameAt = 192) {
        BlockDesc d;
        d.mType = type;
        d.mSizeE = sizeE;
        d.mNames = {{nameAt, "cells"}};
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
        return b;
    }
    /// A unit at `pos` playing `bytes`, moved once.
    uTestLerpEffect& play(const std::string& bytes, const ZeVector3& pos = {}) {
        const std::string name = "set" + std::to_string(mHeld.size());
        write(name, "esd", buildSetData(bytes));
        auto* data = static_cast<rEffectSetData*>(
            mpResources->getResource(&rEffectSetData::sClassRecord, name.c_str(), sResource::RequestLoad));
        EXPECT_NE(data, nullptr);
        mHeld.push_back(data);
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

}  // namespace effect_test
