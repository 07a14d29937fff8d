#pragma once
// The per-type draws of the variable-frame-rate effects recorded into one context over plain memory: a
// generator of a list of the test builder, particles filled by hand, the batch's records read back.
#include "EffectVFRFixture.h"
#include "RecordingContext.h"
#include "VfrDrawFrame.h"
#include "sPrim.h"
#include "sShader.h"
#include "uEffectEdit.h"

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace effect_test {

/// Pattern data "cells": set 0 of eight 8 x 8 cells along y = 0, set 1 of four 16 x 16 cells along y = 16.
inline std::string drawCells() {
    effect_file::DataBlock d;
    const auto cellAt = [&d](u32 at, s16 x, s16 y, s16 size) {
        const s16 cell[4] = {x, y, size, size};
        for (u32 k = 0; k < 4; ++k)
            d.put<s16>(at + 2 * k, cell[k]);
    };
    d.reserve(64);
    const u32 a = d.area(8 * 8);
    d.put<u32>(0, a);
    d.put<u16>(4, 8);
    d.put<u16>(6, 8);
    d.put<u16>(8, 8);
    for (u32 i = 0; i < 8; ++i)
        cellAt(a + 8 * i, s16(8 * i), 0, 8);
    const u32 b = d.area(8 * 4);
    d.put<u32>(32, b);
    d.put<u16>(36, 4);
    d.put<u16>(38, 16);
    d.put<u16>(40, 16);
    for (u32 i = 0; i < 4; ++i)
        cellAt(b + 8 * i, s16(16 * i), 16, 16);
    return effect_file::buildAnim(d.mBytes, 0);
}

class VfrDrawTest : public EffectVFRUnitTest {
protected:
    void SetUp() override {
        mpShader = std::make_unique<sShader>();
        EffectVFRUnitTest::SetUp();
        write("cells", "ean", drawCells());
        mpPrim = std::make_unique<sPrim>();
        mMemory.assign(0x20000, 0);
        camera({0, 0, 10});
    }
    void TearDown() override {
        mpPrim.reset();
        EffectVFRUnitTest::TearDown();
        mpShader.reset();
    }
    /// A fresh context whose camera sits at `eye` looking down -z, one depth unit per world unit.
    void camera(const ZeVector3& eye) {
        eyeCamera(mTrans, mMemory, eye);
        mTrans.getBlock().mViewI = ZeMatrix::identity();
        mTrans.getBlock().mViewI.setRow(3, eye, 1.0f);
        mpPrim->resetFrame();
    }
    /// A generator of `type` over "cells" whose type block `setup` finishes, with no particle yet, in a list
    /// of `fps` steps a second.
    uEffectVFR::Generator& generator(u8 type, const std::function<void(effect_file::VfrEntry&)>& setup = {},
                                     f32 fps = 30.0f) {
        effect_file::VfrEntry e = texturedEntry(type);
        if (setup)
            setup(e);
        mpUnit = playing(withoutTextures(list("drawn" + std::to_string(mNo++), {e}, fps)));
        if (mpUnit->getGeneratorNum() == 0)
            throw std::runtime_error("no generator for the entry");
        uEffectVFR::Generator& g = *mpUnit->getGenerator(0);
        while (g.mpActiveHead)
            vfrFreeParticle(g, g.mpActiveHead);
        return g;
    }
    /// A particle of the generator's pool with both slots at `pos`, slot 1 the previous one.
    template <class T>
    T& particle(uEffectVFR::Generator& g, const ZeVector3& pos = {}) {
        uEffectVFR::Particle* p = vfrTakeParticle(g);
        if (!p)
            throw std::runtime_error("the pool is empty");
        p->mState = 0;
        p->mPos[0] = p->mPos[1] = {pos.x, pos.y, pos.z, 0.0f};
        return static_cast<T&>(*p);
    }
    /// Moves the unit until its fraction is `t` (a list of 30 steps a second at 60 frames: 0 or 0.5).
    void fraction(f32 t) {
        for (u32 i = 0; i < 4 && (i == 0 || mpUnit->getTimeInterpolationRate() != t); ++i)
            mpUnit->move();
        ASSERT_EQ(mpUnit->getTimeInterpolationRate(), t);
    }
    /// The records one routine adds, in order.
    std::vector<const sPrim::Record*> draw(VfrDraw routine, uEffectVFR::Generator& g, u8* slice = nullptr) {
        sPrim::Batch& batch = mpPrim->getBatch(0);
        const u32 before = batch.getCount();
        routine(*mpUnit, &mTrans, g, slice);
        return queuedRecords(mTrans, batch, before);
    }
    /// The sort key (bits 8-19) the record was queued with.
    u32 keyOf(u32 index) const {
        return (const_cast<sPrim&>(*mpPrim).getBatch(0).getItems()[index].mKey >> 8) & 0xFFF;
    }
    u8* slice() { return mSlice.data(); }

    std::unique_ptr<sShader> mpShader;
    std::unique_ptr<sPrim> mpPrim;
    cTrans mTrans;
    std::vector<u8> mMemory;
    alignas(16) std::array<u8, 0x8000> mSlice{};
};

}  // namespace effect_test
