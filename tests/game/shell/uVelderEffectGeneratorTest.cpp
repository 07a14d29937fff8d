/*
 * Checks what a generator hands to its children and how it reacts to its parent, to wind boxes and
 * to the global force. Each test builds a probe generator over a one-element list and calls a
 * single step directly: createChild(), isSynchroEnd(), move3() or fetchForce(). The scene boxes
 * and the force must be set before the step that reads them.
 */
#include "uVelderEffectGenerator.h"

#include "EffectUnitSupport.h"
#include "sEffect.h"
#include "uCharacter.h"
#include "uVelderEffectEdit.h"

namespace {

// Gives the tests read access to the force and the timer without changing how the generator
// behaves.
class ProbeGenerator : public uVelderEffectGenerator {
public:
    using uVelderEffectGenerator::uVelderEffectGenerator;
    const ZeVector3& force() const { return mForce; }
    u32 timer() const { return getTimer(); }
};

}  // namespace

class VelderEffectGeneratorTest : public EffectUnitTest {
protected:
    std::unique_ptr<ProbeGenerator> generator(uCoord* parent, u32 synchro, u8 light) {
        rEffectSetDataList* list = load("effect\\sl_TS\\ts__10", {element()}, {3}, true);
        auto unit =
            std::make_unique<ProbeGenerator>(list, nullptr, nullptr, parent, 2, synchro, 3, -1, light);
        EXPECT_TRUE(unit->isReady());
        return unit;
    }
};

TEST_F(VelderEffectGeneratorTest, childrenAreListUnitsWithTheGeneratorsLightFlagAndAPositiveSeed) {
    Zone light = zone(0, 400, 0, 400, sSceneBox::SettingEffect);
    light.mEffectColor = 0x00405060u;
    setZones({light});
    for (u8 flag : {u8(0), u8(1)}) {
        SCOPED_TRACE(flag);
        auto unit = generator(nullptr, 0, flag);
        EXPECT_EQ(unit->mIsLight, flag);
        // The child is placed inside the box, so with flag 0 its black light comes from the flag
        // and not from a missed box. Index 1 is the middle byte of 0x00405060, which is 0x50.
        std::unique_ptr<uEffectEdit> child(unit->createChild({100, 0, 100}, nullptr, nullptr, 0x80000007u));
        auto* edit = zeCast<uVelderEffectEdit>(child.get());
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->mIsLight, flag) << "the child looked up its own light in the box";
        EXPECT_EQ(edit->mLightColor[1], flag ? 0x50 : 0);
        EXPECT_EQ(edit->mRootNo, 7) << "the seed without its top bit";
        EXPECT_EQ(edit->mGroupNo, 3);
        EXPECT_EQ(edit->mPartsNo, 255);
    }
}

TEST_F(VelderEffectGeneratorTest, theTieEndsOnALostSynchroBitAndTheWindReplacesTheTimerStep) {
    uCharacter parent;
    parent.mSynchroFlag = 0x1;
    // The parent holds bit 0x1. Mask 0x1 still finds it and goes on, while 0x6 shares no bit with
    // it and ends.
    for (const auto& [mask, ends] : {std::pair{0x1u, false}, std::pair{0x6u, true}}) {
        auto unit = generator(&parent, mask, 0);
        EXPECT_EQ(unit->isSynchroEnd(), ends) << mask;
    }
    auto unit = generator(nullptr, 0x2, 0);
    EXPECT_FALSE(unit->isSynchroEnd()) << "no character parent";

    Zone wind = zone(0, 400, 0, 400, sSceneBox::SettingWind);
    wind.mWindDirection = ZeVector3(0, 1, 0);
    wind.mWindForce = 2.0f;
    setZones({wind});
    // The global force differs from the wind, so the result shows which one was used. Inside the
    // box it is direction x force, (0, 1, 0) x 2 = (0, 2, 0), with nothing of the global 5 added.
    // Outside the box the global force applies.
    sEffect::spInstance->setForceVec(ZeVector3(0, 0, 5));
    unit->setPos({100, 10, 100});
    const u32 timer = unit->timer();
    unit->move3();
    EXPECT_EQ(unit->force(), ZeVector3(0, 2, 0));
    EXPECT_EQ(unit->timer(), timer) << "the generator's timer is not advanced here";
    unit->setPos({1000, 10, 1000});
    unit->move3();
    EXPECT_EQ(unit->force(), ZeVector3(0, 0, 5));
}

TEST_F(VelderEffectGeneratorTest, theGeneratorFollowsItsParentsVisibilityOnly) {
    uCharacter parent;
    parent.mGroup = uCharacter::GroupHuman;
    auto unit = generator(&parent, 0, 0);
    // A force other than zero is needed here, or the zero check below would pass even if
    // fetchForce() had read it.
    sEffect::spInstance->setForceVec(ZeVector3(0, 0, 5));
    const struct {
        const char* mpWhat;
        bool mCulled, mAlive;
        bool mSleeps, mDrawn;
    } cases[] = {
        {"culled", true, true, true, true},
        {"a human not drawn", false, false, false, false},
        {"a human drawn", false, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpWhat);
        parent.mUCharFlag0 = c.mCulled ? u32(uCharacter::Flag0Culling) : 0u;
        parent.setState(c.mAlive ? cUnit::StateAlive : cUnit::StateCreated);
        // Drawing is switched on before each case, so an undrawn result must come from
        // fetchForce(). The sleep flag is not reset, so the second case also shows that it is
        // cleared once the parent is no longer culled.
        unit->setTrans(true);
        unit->fetchForce();
        EXPECT_EQ((unit->getEditFlag() & uEffectEdit::EditSleep) != 0, c.mSleeps);
        EXPECT_EQ((unit->getAttr() & cUnit::AttrTrans) != 0, c.mDrawn);
        EXPECT_EQ(unit->force(), ZeVector3()) << "no force is fetched here";
    }
}
