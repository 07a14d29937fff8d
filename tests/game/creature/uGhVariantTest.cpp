/*
 * Compares variant creature classes with their parents: registry records, file tables, and
 * behaviour after set-up, damage or death. The table tests read static data, while the behaviour
 * tests build a form with makeForm(), put life, parts or flags into a known state and call one
 * routine at a time. Gh16GroundTest adds a stage floor for the ground snap and takes it away again
 * before the base fixture goes. Some tests also change shared state, namely the network flags, the
 * current area and the mission stage number, and put it back themselves.
 */
#include "CollisionTestSupport.h"
#include "GharlRig.h"
#include "aVelderGame.h"
#include "sAreaManager.h"
#include "sNetwork.h"
#include "uGh09.h"
#include "uGh0BVariants.h"
#include "uGh11.h"
#include "uGh15.h"
#include "uGh16.h"
#include "uGhA0.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The state, group and id are set by hand instead of placing the unit, so a test that needs parts,
// life or hit nodes must fill them in itself. The caller owns the result.
template <class T>
std::unique_ptr<T> makeForm(u8 id) {
    auto creature = std::make_unique<T>();
    creature->setState(cUnit::StateAlive);
    creature->mGroup = uCharacter::GroupCreature;
    creature->mId = id;
    return creature;
}

// Goes from the numeric id to the record, checks the parent link, then creates an object through
// the record to see which resource set its constructor chose.
TEST(GhVariant, TheFormsAreRegisteredUnderTheirParentsWithTheirOwnSets) {
    const struct {
        u32 mId;
        const ZeClassInfo* mpParent;
        const cResMan* mpSet;
    } cases[] = {
        {0x03800000, &uGh00::sClassRecord, &uGh80::sResMan},
        {0x03A00000, &uGh00::sClassRecord, &uGhA0::sResMan},
        {0x03160000, &uGh00::sClassRecord, &uGh16::sResMan},
        {0x03960000, &uGh16::sClassRecord, &uGh96::sResMan},
        {0x03A10000, &uGh16::sClassRecord, &uGhA1::sResMan},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mId);
        const ZeClassInfo* record = ZeClassInfo::findById(c.mId);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->getParent(), c.mpParent);
        // The pointer to the base owns the object; the cast below only gives a view of it and must
        // not be deleted.
        std::unique_ptr<ZeObject> made(record->create());
        auto* creature = zeCast<uGh00>(made.get());
        ASSERT_NE(creature, nullptr);
        EXPECT_EQ(creature->mpResMan, c.mpSet);
    }
    // The size is in bytes and an id takes four, so 38 ids make 152.
    EXPECT_EQ(uGh80::sFiles.mEffectSize, 38u * 4);
    EXPECT_EQ(uGhA0::sFiles.mEffectSize, 67u * 4);
    EXPECT_EQ(uGh16::sFiles.mEffectSize, 66u * 4);
    EXPECT_EQ(uGh96::sFiles.mEffectSize, 66u * 4);
    EXPECT_EQ(uGhA1::sFiles.mEffectSize, 69u * 4);
}

// Reads id n from the byte table, lowest byte first. Building it from bytes avoids any demand on
// alignment or on the machine's byte order: the bytes 1C 01 00 04 give 0x0400011C.
u32 effectIdAt(const GharlModelFiles& files, u32 n) {
    const u8* bytes = files.mpEffects + 4 * n;
    return u32(bytes[0]) | u32(bytes[1]) << 8 | u32(bytes[2]) << 16 | u32(bytes[3]) << 24;
}

TEST(GhVariant, aPlayerFormsEffectListIsItsBasesFollowedByItsOwnIds) {
    const struct {
        const GharlModelFiles* mpForm;
        const GharlModelFiles* mpBase;
        u32 mFirstOwn;
        u32 mLastOwn;
    } cases[] = {
        {&uGhA2::sFilesA2, &uGh09::sFiles, 0x400011C, 0x400018E},
        {&uGhA3::sFilesA3, &uGh15::sFiles15, 0x400011C, 0x4000197},
        {&uGhA4::sFilesA4, &uGh11::sFiles, 0x400011C, 0x4000191},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpForm->mpSound);
        const u32 baseNum = c.mpBase->mEffectSize / 4, num = c.mpForm->mEffectSize / 4;
        // Has to stop the test on failure: only with num above baseNum does the index baseNum
        // below lie inside the form's list, so that a first own id exists.
        ASSERT_GT(num, baseNum);
        for (u32 i = 0; i < baseNum; ++i)
            EXPECT_EQ(effectIdAt(*c.mpForm, i), effectIdAt(*c.mpBase, i)) << i;
        EXPECT_EQ(effectIdAt(*c.mpForm, baseNum), c.mFirstOwn);
        EXPECT_EQ(effectIdAt(*c.mpForm, num - 1), c.mLastOwn);
    }
}

TEST(GhVariant, aReskinnedFormTakesItsBasesFilesWithItsOwnModel) {
    const struct {
        const GharlModelFiles* mpForm;
        const GharlModelFiles* mpBase;
        const char* mpModel;
    } cases[] = {
        {&uGh8B::sFiles, &uGh0B::sFiles, "model\\gh\\gh0B\\gh8B"},
        {&uGh89::sFiles89, &uGh09::sFiles, "model\\gh\\gh09\\gh89"},
        {&uGh95::sFiles95, &uGh15::sFiles15, "model\\gh\\gh15\\gh95"},
        {&uGh96::sFiles, &uGh16::sFiles, "model\\gh\\gh16\\gh96"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpModel);
        const GharlModelFiles& form = *c.mpForm;
        const GharlModelFiles& base = *c.mpBase;
        EXPECT_STREQ(form.mpModel, c.mpModel);
        EXPECT_EQ(form.mOtherNum, base.mOtherNum);
        EXPECT_STREQ(form.mpMotion, base.mpMotion);
        EXPECT_STREQ(form.mpCollision, base.mpCollision);
        EXPECT_STREQ(form.mpSound, base.mpSound);
        // The effect table is compared by address, since it is raw bytes without a terminator: the
        // form must point at the very same table. The names above are compared by content.
        EXPECT_EQ(form.mpEffects, base.mpEffects);
        EXPECT_EQ(form.mEffectSize, base.mEffectSize);
        EXPECT_EQ(form.mppSpawnRequest, base.mppSpawnRequest);
        EXPECT_EQ(form.mppSpawnRelease, base.mppSpawnRelease);
        EXPECT_EQ(form.mSpawnNum, base.mSpawnNum);
        EXPECT_EQ(form.mpCloth, base.mpCloth);
    }
}

TEST(GhVariant, ThePlayerFormHasNoPartsToBreakYetTintsItsArmsFromTheirLives) {
    auto creature = makeForm<uGhA0>(0xA0);
    EXPECT_EQ(creature->getPartsNum(), 0u);
    EXPECT_EQ(creature->mLifeMax, 33000.0f);
    EXPECT_EQ(creature->getPartsLifeMax(0), 33000);
    EXPECT_EQ(creature->mScrAdj.mRadius, 240.0f);
    EXPECT_EQ(creature->mpAtkParamList[10].Point, 0);
    EXPECT_EQ(creature->mpAtkParamList[6].DestructionLevel, 256u);
    u32 views = 0;
    ASSERT_NE(creature->getCameraViewTable(views), nullptr);
    EXPECT_EQ(views, 4u);
    // Full life comes first because the tints follow the current life; entries 3 and 4 are then
    // expected at factor 3.
    creature->mLife = creature->mLifeMax;
    creature->updateTints();
    for (u32 entry : {3u, 4u}) {
        EXPECT_TRUE(creature->isLightMapEntrySet(entry)) << entry;
        EXPECT_EQ(creature->mGh00LightMapScale[entry].mFactor, 3.0f) << entry;
    }
}

TEST(GhVariant, TheArmouredFormWearsItsPlatesFirstAndTintsFourteenEntries) {
    auto creature = makeForm<uGh16>(0x16);
    EXPECT_TRUE(creature->isArmored());
    EXPECT_EQ(creature->mGhLightMapScaleNum, 14u);
    EXPECT_EQ(creature->mpBlast, uGh16::sBlast);
    EXPECT_EQ(creature->mpDamageScale[0].mShrink, 5.0f);
    EXPECT_EQ(creature->getSlamEffectId(), 0x040000A3u);
    EXPECT_EQ(creature->getBurstEffectId(3), 0x08000030u);
    // Every plate starts with 1000. The first hit of 1000 uses up plate 6 exactly, so the hook
    // returns false and the core flag stays clear. With that plate broken, the second hit of 100
    // returns true and sets the flag.
    for (u32 part = 0; part < 7; ++part)
        creature->setPartsLife(part, 1000);
    EXPECT_FALSE(creature->damagePartHook(0, 1000, 0, 0)) << "plate 6 takes the core hit";
    EXPECT_FALSE(creature->mMomentFlag & uGh00::kMomentCoreHit);
    EXPECT_TRUE(creature->isPartsBreak(6));
    EXPECT_TRUE(creature->damagePartHook(0, 100, 0, 0)) << "then the core";
    EXPECT_TRUE(creature->mMomentFlag & uGh00::kMomentCoreHit);

    // Brings the life to half and takes 500 of the 1000 from part 5, so the four entries checked
    // below share the tint for 0.5. Plate 6 is still broken from the hits above and gives the tint
    // for 0.
    creature->mLife = creature->mLifeMax * 0.5f;
    creature->damagePart(5, -500);
    creature->updateTints();
    const uGharl::GhTint half = uGharl::calcTint(0.5f);
    for (u32 entry : {2u, 5u, 10u, 11u})
        EXPECT_EQ(creature->mGh16LightMapScale[entry].mGreen, half.mGreen) << entry;
    EXPECT_EQ(creature->mGh16LightMapScale[8].mFactor, uGharl::calcTint(0.0f).mFactor) << "the broken plate";
    EXPECT_EQ(creature->mGh16LightMapScale[12].mFactor, 3.0f);
    ZeVector3 foot;
    creature->getFootOffset(foot);
    EXPECT_EQ(foot.z, 120.0f);
    // Only z is scaled to 0 while x and y are doubled, so an offset that used another axis would
    // not come out as 0.
    creature->setScale(ZeVector3(2.0f, 2.0f, 0.0f));
    creature->getFootOffset(foot);
    EXPECT_EQ(foot.z, 0.0f);
    EXPECT_EQ(creature->getDieFadeValueIce(), 2.0f);
}

TEST(GhVariant, TheSetUpHidesTheSkinsPartsWhitensTheArmouredEntriesAndKeepsThePlatesWeakOnline) {
    const struct {
        const char* mName;
        bool mIsOnline;
    } cases[] = {{"offline", false}, {"online", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        sNetwork network;
        // Declared before the creature, so it outlives it: locals are destroyed in reverse order,
        // and the creature may still ask for the network until then.
        network.mNetFlags = c.mIsOnline ? u32(sNetwork::NetFlagOnline) : 0u;
        auto skin = makeForm<uGh96>(0x96);
        for (u32 part = 0; part < 7; ++part)
            skin->setPartsLife(part, 1000);
        // Everything is shown first, so a part found hidden afterwards was hidden by
        // initRoutine().
        skin->setPartsAll(true);
        skin->initRoutine();
        EXPECT_FALSE(skin->isPartsDisp(0));
        EXPECT_FALSE(skin->isPartsDisp(20));
        EXPECT_TRUE(skin->isPartsDisp(30)) << "the skin hides 0-20 instead";
        for (u32 entry : {0u, 1u}) {
            EXPECT_TRUE(skin->isLightMapEntrySet(entry));
            EXPECT_EQ(skin->mGh16LightMapScale[entry].mGreen, 255.0f);
            EXPECT_EQ(skin->mGh16LightMapScale[entry].mFactor, 5.0f);
        }
        // Only parts 4 to 6 drop to a life of 1, and only online; part 0 is checked below as one
        // that keeps its 1000.
        for (u32 part : {4u, 5u, 6u})
            EXPECT_EQ(skin->getPartsLife(part), c.mIsOnline ? 1 : 1000) << part;
        EXPECT_EQ(skin->getPartsLife(0), 1000);
        EXPECT_FALSE(skin->mIsS611) << "not on stage 0x611";
        const ZeVector3 before = skin->getPos();
        skin->beforeJointUpdate();
        EXPECT_TRUE(skin->getPos() == before) << "no ground snap off stage 0x611";
        network.mNetFlags = 0;
    }
}

TEST(GhVariant, TheArmouredLavaDeathGlowsAndKeepsItsFeetAdjusted) {
    const struct {
        const char* mName;
        bool mIsArmored;
    } cases[] = {{"plain", false}, {"armoured", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        // Both branches are converted to a pointer to the base, since the conditional operator
        // finds no common type for two different unique_ptr types.
        std::unique_ptr<uGh00> creature = c.mIsArmored ? std::unique_ptr<uGh00>(makeForm<uGh16>(0x16))
                                                       : std::unique_ptr<uGh00>(makeForm<uGh00>(0x00));
        creature->mRno1 = uCharacter::ModeDie;
        creature->mRno2 = 7;
        creature->mFootAdjust = true;
        creature->modeHandler4();
        EXPECT_TRUE(creature->mStatus & uGharl::kStatusBusy);
        EXPECT_EQ(creature->mAntenna.mGravity, -5.0f) << "the feelers hang";
        // Pretends the motion is about to end, so the second call moves on from step 7 to 14. The
        // flags are cleared first, so bit 5 can only come from that second call.
        creature->getMotion(0).mState = uModel::Motion::StateEndNear;
        creature->mSynchroFlag = 0;
        creature->modeHandler4();
        EXPECT_EQ(creature->mRno2, 14);
        EXPECT_EQ(creature->mFootAdjust, c.mIsArmored);
        EXPECT_EQ((creature->mSynchroFlag & (1u << 5)) != 0, c.mIsArmored);
    }
}

TEST(GhVariant, theArmouredFormsContactEffectMarksOnlyItsTwoCodes) {
    const auto creature = std::make_unique<uGh16>();
    struct Case {
        u32 mCode, mMoment;
        s32 mId;
    };
    // The effect id depends on the code and bit 25 of the moment flags together: code 41 with the
    // bit gives the id one higher, while code 37 without it, and codes 4 and 8 with it, stay at
    // 0x04000099.
    for (const Case& c : {Case{37, 0, 0x04000099}, Case{41, 1u << 25, 0x0400009A},
                          Case{4, 1u << 25, 0x04000099}, Case{8, 1u << 25, 0x04000099}}) {
        creature->mMomentFlag = c.mMoment;
        EXPECT_EQ(creature->getEffectId(c.mCode), c.mId) << c.mCode;
    }
}

/// The stage collision of one floor, given up before the rig goes.
class Gh16GroundTest : public GharlResourceTest {
protected:
    void TearDown() override {
        // The mesh has to go while the base fixture still stands, hence before its TearDown().
        dropStageMesh();
        GharlResourceTest::TearDown();
    }
    void addGround(f32 y) {
        SbcBuilder builder;
        builder.addPart();
        addFloor(builder, 0.0f, 0.0f, 3000.0f, y, false, 0x1000);
        // A fatal failure in here leaves only addGround(), not the test that called it.
        ASSERT_NO_FATAL_FAILURE(addStageMesh(builder));
    }
};

TEST_F(Gh16GroundTest, TheArmouredFormSnapsOntoTheGroundOnlyOnTheLowStage) {
    addGround(-40.0f);
    const struct {
        const char* mName;
        bool mIsS611;
        u8 mJumpPhase;
        f32 mHeight;  // after the snap
    } cases[] = {
        {"on the stage, standing", true, cJump::PhaseGround, -40.0f},
        {"on the stage, in a jump", true, cJump::PhaseOff, 100.0f},
        {"on another stage", false, cJump::PhaseGround, 100.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        auto armour = makeForm<uGh16>(0x16);
        armour->mIsS611 = c.mIsS611;
        armour->mJump.mRno = c.mJumpPhase;
        // The start height of 100 differs from the floor at -40, so the height alone tells whether
        // the snap took place. x and z must stay as they were.
        armour->setPos(ZeVector3(200.0f, 100.0f, -300.0f));
        armour->beforeJointUpdate();
        EXPECT_TRUE(armour->getPos() == ZeVector3(200.0f, c.mHeight, -300.0f)) << armour->getPos().y;
    }
}

TEST_F(Gh16GroundTest, TheArmouredFormWidensItsFlankNodesAndKnowsTheLowStageOnlyInItsGameArea) {
    const struct {
        const char* mName;
        u32 mStage;
        bool mHasArea;
        bool mIsLowStage;
    } cases[] = {
        {"the low stage", 0x611, true, true},
        {"the low stage outside a game area", 0x611, false, false},
        {"another stage", 0x612, true, false},
    };
    sAreaManager* areas = sAreaManager::getInstance();
    ASSERT_NE(areas, nullptr);
    // Each row points the manager at a local area or at null, so the old pointer goes back at the
    // end of the row, before the local area is destroyed.
    cAreaBase* const before = areas->mpArea;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        // The stage number sits above the low byte of the argument: 0x611 becomes 0x61100.
        auto game = std::make_unique<aVelderGame>(c.mStage << 8);
        areas->mpArea = c.mHasArea ? game.get() : nullptr;
        auto creature = makeForm<uGh16>(0x16);
        ASSERT_TRUE(creature->mHit.init(creature.get(), 40, true));
        // Forty nodes cover the highest index checked, 30. They all start at 100, so 80, 120 and
        // 100 tell the narrowed, widened and untouched nodes apart.
        for (u32 i = 0; i < 40; ++i) {
            cHitTree::Node* node = creature->mHit.addNode(cHitTree::Node::TypeDamage, 0);
            ASSERT_NE(node, nullptr);
            node->mX0 = node->mX1 = 100.0f;
        }
        creature->mScrAdj.mRadius = 100.0f;
        creature->initRoutine();
        for (u32 node : {1u, 29u, 2u}) {
            EXPECT_EQ(creature->mHit.getNode(node)->mX0, 80.0f) << node;
            EXPECT_EQ(creature->mHit.getNode(node)->mX1, 80.0f) << node;
        }
        for (u32 node : {3u, 30u, 4u})
            EXPECT_EQ(creature->mHit.getNode(node)->mX0, 120.0f) << node;
        EXPECT_EQ(creature->mHit.getNode(5)->mX0, 100.0f) << "the others keep their shapes";
        EXPECT_EQ(creature->mIsS611, c.mIsLowStage);
        // Compares two truth values, so the radius must be 550 on the low stage and must not be
        // 550 in the other rows.
        EXPECT_EQ(creature->mScrAdj.mRadius == 550.0f, c.mIsLowStage);
        EXPECT_EQ(creature->mScrAdj.mPreciseCheck, c.mIsLowStage);
        areas->mpArea = before;
    }
    // The number is static and would otherwise carry over from the last row into later tests.
    aVelderGame::mMissionStageNo = 0;
}

}  // namespace
