/*
 * Tests a young creature and its variant: the blast records, property pages, neon light, clinging
 * to a mech, the explosion and the shrunken start. The fixture tests build their units with the
 * young() helper, which gives hit and push-apart nodes of known radius, then call one routine
 * directly and read the public fields it changed. The explosion test also reads the shared unit
 * lines, where spawned blasts and effects end up. Those lines outlive a single unit, so they have
 * to be emptied between passes and at teardown.
 */
#include "uGh14.h"
#include "GameShared.h"
#include "GharlRig.h"
#include "ZeProperty.h"
#include "ZePropertyTable.h"
#include "uGh00.h"
#include "uHuman.h"
#include "uRg03.h"
#include "uShellEffectA3.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

/// The young's files for the blasts' effects.
class Gh14Test : public GharlResourceTest {
protected:
    // Blasts still on the shell line are taken off before the base class tears down, which also
    // covers a test that an ASSERT ended early.
    void TearDown() override {
        takeEffects(kShellLine);
        GharlResourceTest::TearDown();
    }
    // Walks the shell line from its top and keeps the units that cast to uShellEffectA3. The
    // pointers are not owned and point at units on the line, so read them before the line is
    // emptied.
    static std::vector<const uShellEffectA3*> blasts() {
        std::vector<const uShellEffectA3*> found;
        for (const cUnit* u = sUnit::spInstance->getLine(kShellLine).getTop(); u; u = u->getNext()) {
            if (const auto* blast = zeCast<uShellEffectA3>(u))
                found.push_back(blast);
        }
        return found;
    }
};

/// A young with a hit set of three damage nodes and a push-apart set of two, every radius 50.
template <class T>
std::unique_ptr<T> young(u8 id) {
    auto unit = std::make_unique<T>();
    unit->setState(cUnit::StateAlive);
    unit->mGroup = uCharacter::GroupCreature;
    unit->mId = id;
    // EXPECT rather than ASSERT, because gtest's fatal assertions need a function returning void
    // and this one returns the unit.
    EXPECT_TRUE(unit->mHit.init(unit.get(), 4, true));
    // Four nodes, one more than the three the start routine shrinks; the fourth serves as the
    // unshrunk reference in that test.
    for (u32 i = 0; i < 4; ++i) {
        cHitTree::Node* node = unit->mHit.addNode(cHitTree::Node::TypeDamage, 0);
        node->mRadius = 50.0f;
    }
    EXPECT_TRUE(unit->mObjAdj.init(unit.get(), 3));
    // Likewise three nodes, of which the start routine shrinks the first two.
    for (u32 i = 0; i < 3; ++i) {
        if (cObjAdjTree::Node* node = unit->mObjAdj.addNode(cObjAdjTree::Node::TypeSoft, 0))
            node->mRadius = 50.0f;
    }
    return unit;
}

TEST(Gh14, theBlastRecordsAreTheSixteenWordsOfEachClass) {
    // Holds just the fields in which the two records differ; values common to both are literals in
    // the loop.
    const struct {
        s32 mPoint;
        s16 mShrink, mBlown, mMuteki;
        u64 mAttribute;
    } rows[] = {{300, 0x03E8, 0x01F4, 25, 35}, {100, 0x0064, 0x0064, 0, 0x00100023}};
    for (u32 i = 0; i < 2; ++i) {
        const cShellA3Param& r = uGh14::sBlast14[i];
        EXPECT_EQ(r.mParam.Point, rows[i].mPoint) << i;
        EXPECT_EQ(r.mParam.ShrinkPoint, rows[i].mShrink) << i;
        EXPECT_EQ(r.mParam.BlownPoint, rows[i].mBlown) << i;
        EXPECT_EQ(r.mParam.HitStopTimer, 3) << i;
        EXPECT_EQ(r.mParam.HitBackTimer, 5) << i;
        EXPECT_EQ(r.mParam.HitBackSpeed, 5.0f) << i;
        EXPECT_EQ(r.mParam.MutekiTimer, rows[i].mMuteki) << i;
        EXPECT_EQ(r.mParam.Attribute, rows[i].mAttribute) << i;
        EXPECT_EQ(r.mParam.DestructionLevel, 16u) << i;
        EXPECT_EQ(r.mMoveTimer, 3.0f) << i;
        EXPECT_EQ(r.mHitRadius, 100.0f) << i;
        EXPECT_EQ(r.mSpeed, 40.0f) << i;
        EXPECT_EQ(r.mAcceleration, 20.0f) << i;
        EXPECT_EQ(r.mSoundLevel, 0u) << i;
    }
    const auto small = std::make_unique<uGh14>();
    EXPECT_EQ(small->mLifeMax, 150.0f);
    EXPECT_EQ(small->mEnergyMax, 10.0f);
    EXPECT_EQ(small->mScrAdj.mRadius, 50.0f);
    EXPECT_EQ(small->mJump.mRno, u32(cJump::PhaseOff));
    EXPECT_EQ(small->mpResMan, &uGh14::sResMan14);
    EXPECT_EQ(std::make_unique<uGh24>()->mpResMan, &uGh24::sResMan24);
}

TEST(Gh14, thePagesOfBothYoungFollowTheSwellingCreatures) {
    const auto unit = std::make_unique<uGh24>();
    const std::string names = propertyNamesFrom(*unit, "Gh14");
    // The order is part of the check: the uGh14 page comes before the uGh24 page, and each closes
    // with its own mResMan entry.
    EXPECT_EQ(names,
              "Gh14,Gh14 Param,,mResMan,,uGh24,uGh24 Param,mNeonRno,mNeonType,mNeonRatio,mNeonKeepTimer,,"
              "mResMan,,");
}

TEST_F(Gh14Test, theNeonOfTypeTwoPeaksAtHalfAndIsBlackAtOrBelowTheThreshold) {
    auto unit = young<uGh24>(0x24);
    // Set by hand because the expected peak of 0.5 belongs to this type.
    unit->mNeonType = 2;
    f32 highest = 0.0f, brightest = 0.0f;
    // 35 updates are enough to rise, hold and start falling without reaching zero, so the state is
    // still 2 afterwards. The maxima are gathered every frame because the peak has passed by the
    // end.
    for (u32 frame = 0; frame < 35; ++frame) {
        unit->updateBodyLight();
        highest = std::max(highest, unit->mNeonRatio);
        brightest = std::max(brightest, unit->mpGhLightMapScale[1].mGreen);
    }
    EXPECT_EQ(unit->mNeonRno, 2) << "risen, held 7 frames and falling";
    EXPECT_FLOAT_EQ(highest, 0.5f);
    // Brightness is the part of the ratio above 0.2, stretched to the full range: (0.5 - 0.2) /
    // 0.8 = 0.375, times 255.
    EXPECT_NEAR(brightest, 0.375f * 255.0f, 0.01f);

    const struct {
        f32 mRatio;
        f32 mGrey;
    } cases[] = {{0.1f, 0.0f}, {0.19999999f, 0.0f}, {0.6f, 0.5f * 255.0f}, {1.0f, 255.0f}};
    // Ratios at or below the threshold give black, with 0.19999999 sitting just under it. Above
    // it, 0.6 gives (0.6 - 0.2) / 0.8 = 0.5 and 1.0 gives full brightness.
    for (const auto& c : cases) {
        // The hold state with time left on its timer keeps the ratio as set, so one update shows
        // the colour for exactly that ratio.
        unit->mNeonRno = 1;
        unit->mNeonKeepTimer = 5.0f;
        unit->mNeonRatio = c.mRatio;
        unit->updateBodyLight();
        for (u32 entry = 1; entry <= 3; ++entry) {
            const uGharl::GhTint& tint = unit->mpGhLightMapScale[entry];
            EXPECT_NEAR(tint.mRed, c.mGrey, 0.01f) << c.mRatio;
            EXPECT_EQ(tint.mRed, tint.mBlue);
            // The factor falls as the ratio rises and has no threshold: 0.1 gives 5.7, 0.6 gives
            // 4.2 and 1.0 gives 3.
            EXPECT_FLOAT_EQ(tint.mFactor, (2.0f - c.mRatio) * 3.0f) << c.mRatio;
        }
        EXPECT_EQ(unit->mpGhLightMapScale[0].mFactor, 1.0f) << "entry 0 untouched";
    }

    // One falling step from 0.01 would pass zero; the ratio must stop at exactly 0, the state
    // return to 0 and a type from 0 to 2 be chosen.
    unit->mNeonRno = 2;
    unit->mNeonRatio = 0.01f;
    unit->updateBodyLight();
    EXPECT_EQ(unit->mNeonRno, 0);
    EXPECT_EQ(unit->mNeonRatio, 0.0f);
    EXPECT_LT(unit->mNeonType, 3) << "a new type of the three";
}

TEST_F(Gh14Test, onlyAMechContactMakesTheYoungClingAtTheJointLocalPoint) {
    auto unit = young<uGh14>(0x14);
    cHitTree::Node* attack = unit->mHit.getNode(0);
    attack->mType = cHitTree::Node::TypeContact;
    // Fatal on failure, since the next line writes through the parameter block created here.
    ASSERT_TRUE(attack->createParam(cHitTree::Node::TypeContact));
    attack->getAtckParam()->mPos = ZeVector3(30.0f, 40.0f, 50.0f);
    auto human = std::make_unique<uHuman>();
    auto creature = std::make_unique<uGh00>();
    auto mech = std::make_unique<uRg13>();
    for (uCharacter* other :
         {static_cast<uCharacter*>(human.get()), static_cast<uCharacter*>(creature.get())}) {
        cHitTree::Node body;
        body.mJnt0 = 0;
        body.mpUnit = other;
        // Cleared on each pass so that the check sees only what this contact did.
        unit->mIsContact = 0;
        unit->onAttackContact(attack, &body, other);
        EXPECT_EQ(unit->mIsContact, 0);
        EXPECT_EQ(unit->mpHost, nullptr);
    }
    cHitTree::Node body;
    body.mJnt0 = 3;
    body.mpUnit = mech.get();
    unit->onAttackContact(attack, &body, mech.get());
    EXPECT_EQ(unit->mIsContact, 1);
    EXPECT_EQ(unit->mpHost, mech.get());
    EXPECT_EQ(unit->mHostJoint, 3);
    EXPECT_EQ(unit->mLatchOfs, ZeVector3(30.0f, 40.0f, 50.0f)) << "the mech without a model: its own frame";
    // Runs while the young still clings to the mech, so this shows an existing hold being released
    // and not merely a new one refused.
    body.mJnt0 = cVelderTree::Node::kJointNone;
    unit->onAttackContact(attack, &body, mech.get());
    EXPECT_EQ(unit->mpHost, nullptr) << "a node without a joint lets go";
}

TEST_F(Gh14Test, theExplosionSpawnsTheBlastOfItsClassTenAboveTheYoung) {
    writeEffects({0x5000080, 0x50001B2, 0x50001B3});
    for (u8 id : {u8(0x14), u8(0x24)}) {
        // Both passes build a uGh14 and differ only in mId, so the id, not the C++ type, is what
        // selects the record and the effects.
        auto unit = young<uGh14>(id);
        unit->setPos(ZeVector3(100.0f, 200.0f, 300.0f));
        unit->mControlStatus = uCharacter::ControlEnemy;
        unit->explode();
        const std::vector<const uShellEffectA3*> found = blasts();
        // Fatal on failure because found[0] is read next. The second pass also relies on the first
        // blast having been taken off the line.
        ASSERT_EQ(found.size(), 1u) << int(id);
        const uShellEffectA3& blast = *found[0];
        EXPECT_EQ(blast.getRow(), &uGh14::sBlast14[id == 0x24 ? 1 : 0]) << int(id);
        EXPECT_EQ(blast.mShellType, 9);
        EXPECT_EQ(blast.getRadius(), 100.0f) << "the record's radius is kept";
        EXPECT_EQ(blast.mControlStatus, uCharacter::ControlEnemy);
        EXPECT_EQ(blast.getPos(), ZeVector3(100.0f, 210.0f, 300.0f));
        // Every check on the blast comes before this call; do not use the reference after it.
        takeEffects(kShellLine);
        u32 spawnedNum = 0;
        for (const cUnit* u = sUnit::spInstance->getLine(0).getTop(); u; u = u->getNext())
            ++spawnedNum;
        EXPECT_EQ(spawnedNum, id == 0x24 ? 2u : 1u) << int(id);
        // The variant's first burst is a generator row, which spawns no effect unit of its own file.
        const std::vector<std::string> spawned = takeEffects();
        EXPECT_EQ(spawned, std::vector<std::string>{effectFile(id == 0x24 ? 0x50001B3 : 0x5000080)})
            << int(id);
    }
}

TEST_F(Gh14Test, theStartShrinksTheBodyAndItsFirstNodesToAFifth) {
    auto unit = young<uGh14>(0x14);
    unit->initRoutine();
    EXPECT_EQ(unit->getScale(), ZeVector3(0.2f, 0.2f, 0.2f));
    // The swelling creature's random size scaled every node first; the last ones keep it.
    const f32 hitRadius = unit->mHit.getNode(3)->mRadius;
    const f32 adjRadius = unit->mObjAdj.getNode(2)->mRadius;
    // The random size may enlarge the young but never make it smaller than the radius set by the
    // helper.
    EXPECT_GE(hitRadius, 50.0f);
    for (u32 i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(unit->mHit.getNode(i)->mRadius, hitRadius * 0.2f) << i;
    for (u32 i = 0; i < 2; ++i)
        EXPECT_FLOAT_EQ(unit->mObjAdj.getNode(i)->mRadius, adjRadius * 0.2f) << i;
    auto demo = young<uGh14>(0x14);
    // Must be set before initRoutine(), which reads it to decide whether to shrink the body.
    demo->mDemoMode = true;
    demo->initRoutine();
    EXPECT_EQ(demo->getScale(), ZeVector3(1.0f, 1.0f, 1.0f)) << "skipped in a demo";
}

}  // namespace
