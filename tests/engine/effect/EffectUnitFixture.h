/*
 * Provides the pieces for testing effect units against files that are really loaded. A block is
 * built in memory, written out by setData or setDataList and read back through hold, which records
 * the loaded resource so that TearDown can release it. The unit and effect systems exist from
 * SetUp to TearDown, so units and resources can be made only between the two.
 */
#pragma once
// The effect unit tests' fixture: an effect system, a unit manager and effect files written through the
// resource manager, with the element blocks they share.
#include "EffectExpect.h"
#include "EffectResourceFixture.h"
#include "SetDataBuilder.h"
#include "rEffectSetData.h"
#include "rEffectSetDataList.h"
#include "sEffect.h"
#include "sUnit.h"
#include "uEffectEdit.h"

#include <memory>
#include <vector>

namespace effect_test {

/// A plain line trail block (type 4: it names no resource).
inline effect_file::BlockDesc lineBlock(u16 capacity = 8) {
    effect_file::BlockDesc d;
    d.mType = 4;
    // The capacity goes in as two bytes, low byte first: 0x0108 is stored as 0x08, then 0x01.
    d.mBytes = {{ElementParam::kParticleMax, u8(capacity)},
                {ElementParam::kParticleMax + 1, u8(capacity >> 8)}};
    return d;
}

// Builds the plain line block first and then overwrites its emission fields in place; the fixed
// seed of 0 keeps the block the same for equal arguments.
inline std::string emittingBlock(u16 burst, u16 period, u16 repeat, u16 capacity = 8) {
    std::string block = effect_file::elementBlock(lineBlock(capacity));
    putValue<u16>(block, ElementParam::kBurstRange, burst);
    putValue<u16>(block, ElementParam::kPeriodRange, period);
    putValue<u16>(block, ElementParam::kRepeatRange, repeat);
    putValue<s32>(block, ElementParam::kRandomSeed, 0);
    return block;
}

class EffectUnitTest : public EffectResourceTest {
protected:
    void SetUp() override {
        EffectResourceTest::SetUp();
        mpEffect = std::make_unique<sEffect>();
        mpUnits = std::make_unique<sUnit>();
    }
    void TearDown() override {
        // Units go first, while the resources they play are still held. The releases need
        // mpResources, so they come before the base TearDown.
        mpUnits.reset();
        for (cResource* r : mHeld)
            mpResources->release(r);
        mpEffect.reset();
        EffectResourceTest::TearDown();
    }

    rEffectSetData* setData(const std::string& name, const std::string& block) {
        write(name, "esd", effect_file::buildSetData(block));
        return static_cast<rEffectSetData*>(hold(&rEffectSetData::sClassRecord, name));
    }
    rEffectSetDataList* setDataList(const std::string& name, const effect_file::ListDesc& desc) {
        write(name, "esl", effect_file::buildSetDataList(desc));
        return static_cast<rEffectSetDataList*>(hold(&rEffectSetDataList::sClassRecord, name));
    }
    cResource* hold(const ZeClassInfo* record, const std::string& name) {
        cResource* r = mpResources->getResource(record, name.c_str(), sResource::RequestLoad);
        // A failed load returns null to the caller and is not recorded, so TearDown releases
        // loaded resources alone.
        if (r)
            mHeld.push_back(r);
        return r;
    }
    /// A unit on move line 1, owned by the unit manager.
    uEffectEdit* addUnit() {
        uEffectEdit* unit = new uEffectEdit;
        mpUnits->addUnit(1, unit);
        unit->setState(cUnit::StateAlive);
        return unit;
    }

    std::unique_ptr<sEffect> mpEffect;
    std::unique_ptr<sUnit> mpUnits;
    std::vector<cResource*> mHeld;
};

}  // namespace effect_test
