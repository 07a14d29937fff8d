#pragma once
// The variable-frame-rate effect tests' fixture: the main system for the game's frame rate, the effect
// system with its scratch slices, a unit manager, and effect lists written through the resource manager.
#include "EffectFileBuilder.h"
#include "EffectResourceFixture.h"
#include "ZeHeapAllocator.h"
#include "rEffectList.h"
#include "rEffectStrip.h"
#include "sEffectVFR.h"
#include "sGpuParticle.h"
#include "sMain.h"
#include "sUnit.h"
#include "uEffectEdit.h"
#include "uEffectVFR.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace effect_test {

/// An entry that runs for ever at one particle a step: spawn mode 2, endless cycles of long intervals.
inline effect_file::VfrEntry endlessEntry(u8 type = 11) {
    effect_file::VfrEntry e;
    e.mType = type;
    e.rate(1, 0).cycles(0, 0).interval(1000, 0);
    return e;
}

/// An entry of `type` naming the pattern data "cells" (see `writeCells`), with no births of its own.
inline effect_file::VfrEntry texturedEntry(u8 type) {
    effect_file::VfrEntry e = endlessEntry(type);
    e.rate(0, 0).particles(4).scale({1, 1, 1}).randomScalar(1, 0);
    e.mTypeBlock.name(288, "cells");
    return e;
}

/// A renderer that hands type 8 generators the test's GPU particle list, without a device.
class GpuListRenderer : public cEffectRenderer {
public:
    GpuListRenderer() : mpSaved(spInstance) { spInstance = this; }
    ~GpuListRenderer() override { spInstance = mpSaved; }
    View getView(cTrans*) const override { return {}; }
    u32 getModeWord() const override { return 1; }
    void drawElement(uEffectEdit&, cTrans*, uEffectEdit::Element&, u8*, bool) override {}
    void* createGpuList(u32) override { return &mList; }
    void releaseGpuList(void*) override {}

    sGpuParticle::List mList;

private:
    cEffectRenderer* mpSaved;
};

/// A heap of its own in the "Unit" slot for the scope's lifetime.
class UnitHeapScope {
public:
    explicit UnitHeapScope(u32 size = 0x400000)
        : mHeap("Unit", 3, size), mpSaved(zeGetSlot(ZeHeapSlot::Unit)) {
        zeSetSlot(ZeHeapSlot::Unit, &mHeap);
    }
    ~UnitHeapScope() { zeSetSlot(ZeHeapSlot::Unit, mpSaved); }
    UnitHeapScope(const UnitHeapScope&) = delete;
    UnitHeapScope& operator=(const UnitHeapScope&) = delete;

    u32 used() const { return mHeap.getUsedSize(); }

private:
    ZeHeapAllocator mHeap;
    ZeAllocator* mpSaved;
};

class EffectVFRTest : public EffectResourceTest {
protected:
    void SetUp() override {
        EffectResourceTest::SetUp();
        mpMain = std::make_unique<sMain>();
        mpMain->setFps(60.0f);
        mpSystem = std::make_unique<sEffectVFR>();
        mpSystem->setTempBuffSize(8192);
        mpUnits = std::make_unique<sUnit>();
    }
    void TearDown() override {
        mpUnits.reset();
        for (cResource* r : mHeld)
            mpResources->release(r);
        mHeld.clear();
        mpSystem.reset();
        mpMain.reset();
        EffectResourceTest::TearDown();
    }

    template <class T>
    T* hold(const std::string& name, const std::string& ext, const std::string& bytes) {
        write(name, ext, bytes);
        cResource* r = mpResources->getResource(&T::sClassRecord, name.c_str(), sResource::RequestLoad);
        if (r)
            mHeld.push_back(r);
        return static_cast<T*>(r);
    }
    rEffectList* list(const std::string& name, const std::vector<effect_file::VfrEntry>& entries,
                      f32 fps = 60.0f, const effect_file::VfrEntry* unitGenerator = nullptr) {
        return hold<rEffectList>(name, "efl", effect_file::buildVfrList(entries, fps, unitGenerator));
    }
    /// A new alive unit on `line`, owned by the unit manager.
    uEffectVFR* addUnit(u32 line = 8) {
        auto* unit = new uEffectVFR;
        mpUnits->addUnit(line, unit);
        unit->setState(cUnit::StateAlive);
        return unit;
    }
    /// Pattern data "cells": sets of 8 and 4 cells.
    void writeCells() { write("cells", "ean", effect_file::patternAnim({8, 4})); }
    /// `list` with its entries' texture errors cleared: the simulation takes nothing of a texture, which only
    /// a drawing device loads.
    static rEffectList* withoutTextures(rEffectList* effectList) {
        for (u32 i = 0; effectList && i < effectList->getRefsNum(); ++i)
            const_cast<rEffectList::EffectListRefs*>(effectList->getRefs(i))->mErrorFlags &= ~0x7u;
        return effectList;
    }
    uEffectVFR* playing(rEffectList* effectList, u32 line = 8) {
        uEffectVFR* unit = addUnit(line);
        unit->setEffectList(effectList);
        return unit;
    }
    /// One frame of the unit's own passes, in the unit manager's order.
    static void frame(uEffectVFR& unit) {
        unit.move();
        unit.move3();
    }
    /// The units on `line`, in order.
    std::vector<cUnit*> lineUnits(u32 line) const {
        std::vector<cUnit*> units;
        for (cUnit* u = mpUnits->getLine(line).getTop(); u; u = u->getNext())
            units.push_back(u);
        return units;
    }

    std::unique_ptr<sMain> mpMain;
    std::unique_ptr<sEffectVFR> mpSystem;
    std::unique_ptr<sUnit> mpUnits;
    std::vector<cResource*> mHeld;
};

/// Tests of one generator driven by hand: its unit's draws on the generator's cursor, births through the
/// dispatcher and update steps of its type's pass.
class EffectVFRUnitTest : public EffectVFRTest {
protected:
    void SetUp() override {
        EffectVFRTest::SetUp();
        writeCells();
    }
    /// The generator of a new unit playing `e` (its textures not needed).
    uEffectVFR::Generator& make(const effect_file::VfrEntry& e) {
        mpUnit = playing(withoutTextures(list("unit" + std::to_string(mNo++), {e})));
        if (mpUnit->getGeneratorNum() == 0)
            throw std::runtime_error("no generator for the entry");
        uEffectVFR::Generator& g = *mpUnit->getGenerator(0);
        mpUnit->useRandomIndex(&g.mRandomIndex);
        return g;
    }
    /// A particle born through the dispatcher from cursor `cursor`.
    uEffectVFR::Particle& born(uEffectVFR::Generator& g, u32 cursor = 40) {
        uEffectVFR::Particle* p = vfrTakeParticle(g);
        if (!p)
            throw std::runtime_error("the pool is empty");
        g.mRandomIndex = cursor;
        vfrEmitParticle(*mpUnit, g, *p, 0.0f, nullptr);
        return *p;
    }
    /// One update step of the generator's live particles.
    void update(uEffectVFR::Generator& g) {
        g.mParticleNum = 0;
        vfrUpdateRoutine(g.mType)(*mpUnit, g);
    }

    uEffectVFR* mpUnit = nullptr;
    u32 mNo = 0;
};

}  // namespace effect_test
