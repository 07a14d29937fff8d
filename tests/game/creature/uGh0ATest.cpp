/*
 * Exercises the sickle creature `uGh0A` by writing its state fields directly, calling one handler
 * or a few frames of `update()`, and reading back motions, hit nodes, part lives and spawned
 * units. Plain `TEST` cases use a bare creature without files, while `Gh0ATest` writes a small set
 * of resource files first and loads a creature from them. An action is chosen by mode in `mRno1`,
 * action in `mRno2` and step in `mRno3`, so a case sets step 0, calls the mode's handler and then
 * forces a motion bit, frame or end state to reach the next step. Spawned shells, pieces and
 * icicles are found through the shared unit lines, which have to be emptied between cases.
 */
#include "uGh0A.h"
#include "CollisionTestSupport.h"
#include "GharlRig.h"
#include "ModelTestSupport.h"
#include "MotionBuilder.h"
#include "ZeProperty.h"
#include "ZePropertyTable.h"
#include "uOm.h"
#include "uOm4012.h"
#include "uOm8304.h"
#include "uOm8305.h"
#include "uOmBossDieIce.h"
#include "uShellEffectA0.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr u64 kPassing = uGh0A::kAttrPassing;
constexpr u32 kSpawnWhileFixed = 0x1000000;

/// A live creature without files.
std::unique_ptr<uGh0A> makeGh0ACreature() {
    // The alive state is set by hand and `initRoutine` has not run, so the creature is not in its
    // start action. Cases that need what that action sets up call `initRoutine` themselves.
    auto creature = std::make_unique<uGh0A>();
    creature->setState(cUnit::StateAlive);
    creature->mGroup = uCharacter::GroupCreature;
    return creature;
}

// Marks the part broken and nothing more: its life, hit nodes and display stay as they were. For
// the full break, with its thrown piece, a case must also set `mIsPartsBreakReq` and call
// `breakParts`.
void gh0ABreakPart(uGh0A& creature, u32 part) { creature.mCharParam.mIsPartsBreak[part] = true; }

/// The sickle creature over the rig: its model of 51 joints, 90 hit and push nodes and motions 0-149.
class Gh0ATest : public GharlResourceTest {
protected:
    // The files must exist before `loaded()` runs, because it loads all four kinds by the paths in
    // `uGh0A::sFiles`. The sizes fit the highest indices the cases touch: joint 49 of 51, push
    // node 11 of 12, hit node 89 of 90 and motion 144 of 150.
    void SetUp() override {
        GharlResourceTest::SetUp();
        writeModel(uGh0A::sFiles.mpModel, 51);
        // Twelve push-apart nodes; hit nodes 72-89 attack, the others take damage.
        rObjAdj adjust;
        adjust.resizeNodes(12);
        writeFile(uGh0A::sFiles.mpCollision, "oba", saveBytes(adjust));
        rHit hitData;
        hitData.resizeNodes(90);
        // Type 0 goes to the 18 attack nodes 72-89 and type 1 to the 72 damage nodes 0-71. Node
        // 71, the core, is therefore the last one that can be hurt.
        for (u32 i = 0; i < 90; ++i)
            static_cast<rHit::Node*>(hitData.getNode(i))->mType = s8(i >= 72 ? 0 : 1);
        writeFile(uGh0A::sFiles.mpCollision, "hit", saveBytes(hitData));
        std::vector<motion_file::EntryDesc> motions(150);
        for (motion_file::EntryDesc& motion : motions)
            motion.mBaseTrans = {0.0f, 0.0f, 0.0f};
        writeFile(uGh0A::sFiles.mpMotion, "lmt", motion_file::buildLmt(motions));
    }
    // Units go first, then the stage mesh, and the base fixture last, so that nothing a case
    // spawned outlives the set-up it was made in.
    void TearDown() override {
        takeEffects(uGh0A::kShellLine);
        // The top unit is fetched anew on each pass, so the loop ends only because `remove` takes
        // that unit off its line. `kObjectLine` is not emptied here, so a case that adds its
        // creature there takes it off again itself.
        for (u32 line : {uGh0A::kShellLine, kSpawnControlLine, kSpawnLine}) {
            while (cUnit* unit = sUnit::spInstance->getLine(line).getTop())
                remove(unit);
        }
        dropStageMesh();
        GharlResourceTest::TearDown();
    }
    /// Fixed random values, with the set spawns still running.
    void fixRandom() { mpMain->mSystemFlag |= sVelderMain::SystemBenchmark | kSpawnWhileFixed; }
    /// A live creature with the rig's model, hit and push data and motions, not yet started.
    std::unique_ptr<uGh0A> loaded() {
        // The checks below are `EXPECT_` macros because the fatal `ASSERT_` forms return without a
        // value and cannot be used in a function that returns a pointer. A failed load is thus
        // reported, but the creature is still handed to the case.
        auto creature = makeGh0ACreature();
        EXPECT_TRUE(creature->loadModel(uGh0A::sFiles.mpModel));
        EXPECT_TRUE(creature->loadHit(uGh0A::sFiles.mpCollision));
        EXPECT_TRUE(creature->loadObjAdj(uGh0A::sFiles.mpCollision));
        EXPECT_TRUE(creature->loadMotion(uGh0A::sFiles.mpMotion, 0));
        return creature;
    }
    // Clearing the lists first leaves this mesh as the sole stage collision, so a probe that finds
    // a ceiling has found the one built by the case.
    void addStage(const SbcBuilder& b) {
        mpMain->getCollision()->clearLists();
        ASSERT_NO_FATAL_FAILURE(addStageMesh(b));
    }
    /// Every unit of class `T` the spawners made, on either spawn line.
    template <class T>
    static std::vector<T*> spawned() {
        // Three lines are searched, the object line included, and their results joined in the
        // order spawn, control, object. The result is a copied list of pointers, so a caller may
        // remove units while walking it.
        std::vector<T*> found = unitsOf<T>(kSpawnLine);
        for (T* t : unitsOf<T>(kSpawnControlLine))
            found.push_back(t);
        for (T* t : unitsOf<T>(kObjectLine))
            found.push_back(t);
        return found;
    }
    /// An active hit record along `direction` at `point` on node `node`.
    static cHit::DmgInfo* hit(uGh0A& creature, const ZeVector3& direction, const ZeVector3& point,
                              u8 node = 0, u64 attribute = 0) {
        // The record is allocated on the first call and reused on later ones, so a second hit
        // overwrites the first. Placement new builds it in memory from the unit heap with 16-byte
        // alignment, and from then on it stays with the creature. A case turns the record inactive
        // by clearing `Flag`, not by freeing it.
        if (!creature.mHit.mpDmgInfo)
            creature.mHit.mpDmgInfo =
                new (zeAlloc(ZeHeapSlot::Unit, sizeof(cHit::DmgInfo), 16)) cHit::DmgInfo;
        cHit::DmgInfo* info = creature.mHit.mpDmgInfo;
        info->Flag = true;
        // The direction is stored as given, without being normalised. One case passes a vector of
        // length 2.
        info->DmgVec = direction;
        info->DmgPos = point;
        info->NodeNo = node;
        info->Attribute = attribute;
        return info;
    }
};

// Pins the tuning values that other cases build on, such as the destruction mask 0x3676 and the
// default timer limits. A deliberate change of a table has to be repeated here.
TEST(Gh0A, theClassItsRecordsAndItsDefaults) {
    const ZeClassInfo* record = ZeClassInfo::findById(0x030A0000);
    ASSERT_EQ(record, &uGh0A::sClassRecord);
    EXPECT_EQ(record->getParent(), &uGharl::sClassRecord);
    const auto creature = makeGh0ACreature();
    EXPECT_EQ(creature->mLifeMax, 32000.0f);
    EXPECT_EQ(creature->mEnergyMax, 1000.0f);
    EXPECT_EQ(uGh0A::sParam.mWeight, 20000);
    EXPECT_EQ(uGh0A::sParam.mDestructionLevel, 0x3676u);
    EXPECT_EQ(uGh0A::sParam.mViewAngle, 1024);
    // With 27 parts the valid indices are 0-26, so index 26 is the last part's score and index 27
    // is the first entry past them, which stays zero.
    EXPECT_EQ(uGh0A::sParam.mPartsBreakScore[26], 500);
    EXPECT_EQ(uGh0A::sParam.mPartsBreakScore[27], 0);
    EXPECT_EQ(uGh0A::sParam.mPartsLife[0], 0) << "a damaging hit breaks a part that never grew back";
    EXPECT_EQ(creature->getBlendNum(), 1u);
    EXPECT_EQ(creature->mpResMan, &uGh0A::sResMan);
    EXPECT_EQ(creature->mpAtkParamList, uGh0A::sAttack);
    EXPECT_EQ(creature->mAtkParamNum, 7u);
    EXPECT_EQ(creature->mGhLightMapScaleNum, 13u);
    EXPECT_EQ(creature->mSetRockTimer, 70.0f);
    EXPECT_EQ(creature->mStaggerTimerMax, 120.0f);
    EXPECT_EQ(creature->mDownTimerMax, 150.0f);
    EXPECT_EQ(creature->mClawScaleLeft, 1.0f);
    EXPECT_TRUE(creature->mBeHelmet);
    EXPECT_EQ(creature->getPartsNum(), 27u);
    EXPECT_EQ(creature->getDieFadeValueCarbon(), 3.8f);
    EXPECT_FALSE(creature->acceptsHitBack());
    struct Attack {
        s32 mPoint;
        s16 mBlown;
        s16 mStop;
        s16 mBack;
        u64 mAttribute;
    };
    // Only the values that differ between the attacks are listed; the ones they share are checked
    // as constants in the loop. The last attribute has a bit above the low 32, so it needs a
    // 64-bit literal.
    const Attack attacks[] = {{900, 5000, 5, 10, 0x5},
                              {800, 5000, 5, 3, 0x5},
                              {600, 5000, 0, 3, 0x5},
                              {500, 2000, 5, 40, 0x5},
                              {600, 5000, 5, 10, 0x5},
                              {900, 5000, 5, 10, 0x5},
                              {100, 5000, 5, 10, 0x20000000001ull}};
    for (u32 i = 0; i < 7; ++i) {
        const cHitParamRecord& r = uGh0A::sAttack[i];
        EXPECT_EQ(r.Point, attacks[i].mPoint) << i;
        EXPECT_EQ(r.ShrinkPoint, 3000) << i;
        EXPECT_EQ(r.BlownPoint, attacks[i].mBlown) << i;
        EXPECT_EQ(r.HitStopTimer, attacks[i].mStop) << i;
        EXPECT_EQ(r.HitBackTimer, attacks[i].mBack) << i;
        EXPECT_EQ(r.MutekiTimer, 25) << i;
        EXPECT_EQ(r.Attribute, attacks[i].mAttribute) << i;
        EXPECT_EQ(r.DestructionLevel, 16u) << i;
    }
    EXPECT_EQ(uGh0A::sBlast[0].mSpeed, 200.0f);
    EXPECT_EQ(uGh0A::sBlast[0].mAcceleration, -0.2f);
    EXPECT_EQ(uGh0A::sBlast[4].mHitRadius, 10000.0f);
    EXPECT_EQ(uGh0A::sBlast[4].mMoveTimer, 20.0f);
    EXPECT_EQ(uGh0A::sBlast[7].mParam.DestructionLevel, 1u);
    EXPECT_EQ(uGh0A::sBlast[6].mParam.Attribute, 0x20000010131ull);
    EXPECT_EQ(uGh0A::sSwingE.mEndFrame, -1.0f);
    EXPECT_EQ(uGh0A::sSwingC.mMotion, 54u);
    EXPECT_EQ(uGh0A::sFiles.mEffectSize, 32u * 4);
    EXPECT_EQ(uGh0A::sFiles.mSpawnNum, 10u);
}

TEST(Gh0A, thePageListsItsEntriesInThePagesOrderAndTheSequenceBitsAreRenamed) {
    const auto creature = makeGh0ACreature();
    // The names are compared as a whole list, so adding, dropping or moving a property fails here
    // even when the names themselves are right.
    const std::vector<std::string> names = namedPropertiesFrom(*creature, "Gh0A");
    const std::vector<std::string> expected = {
        "Gh0A",           "mIciclePos",      "mBeHelmet",     "mPowerUpReq",          "mCoreOpenLevel",
        "mCoreOpenTimer", "mCoreRno",        "mCoreTimerMax", "mCoreTimerBase",       "mCoreTimerNow",
        "mWaitEfcTimer",  "mWaitWindTimer",  "mDamageRno",    "mIsRecoverClawLeft",   "mIsRecoverClawRight",
        "mClawScaleLeft", "mClawScaleRight", "mBreakFrameL",  "mBreakFrameR",         "mBreakFrameClaw",
        "mSetRockNum",    "mSetRockTimer",   "mDownTimerMax", "mNeedAdjustTurnWaist", "mStaggerTimerMax"};
    EXPECT_EQ(names, expected);
    // The index of a name is the number of its bit in the motion's sequence word. ACTION at 0 is
    // the value 0x1 and NEAR_WIND at 5 is 0x20; among the event names EFC_SWING_L at 4 is 0x10.
    // Other cases write these bits as plain numbers.
    uCharacter::MotSeqName sequence[uCharacter::kMotSeqNameNum] = {};
    uCharacter::MotSeqName event[uCharacter::kMotSeqNameNum] = {};
    creature->getMotSeqNames(sequence, event);
    EXPECT_STREQ(sequence[0].mpName, "ACTION");
    EXPECT_STREQ(sequence[4].mpName, "Q-HOMING");
    EXPECT_STREQ(sequence[5].mpName, "NEAR_WIND");
    EXPECT_STREQ(event[4].mpName, "EFC_SWING_L");
    EXPECT_STREQ(event[7].mpName, "EFC_ARM_UP_R");
}

// The hook returns whether the damage is kept, and `getBodyDamage` then gives what the body loses.
// A hit of 300 on a claw or blade costs the body a third, 100, and on the nodes without a life of
// their own the full 300.
TEST(Gh0A, theDamageHookDecidesEachNodesShare) {
    struct Case {
        const char* mName;
        u32 mNode;
        u64 mAttribute;
        s32 mPartLife;  // of the node's part before the hit; -1 none
        bool mIsKept;
        s32 mBody;  // the body's share of 300 once kept
    };
    const Case cases[] = {
        {"claw armour without the passing bit", 14, 0, -1, false, 300},
        {"claw armour with the passing bit", 20, kPassing, -1, true, 300},
        {"right claw armour", 27, 0, -1, false, 300},
        {"left claw", 13, 0, 5000, true, 100},
        {"right claw", 22, 0, 5000, true, 100},
        {"a blade that holds", 33, 0, 5000, false, 100},
        {"a blade that breaks", 45, 0, 200, true, 100},
        {"the core", 71, 0, -1, true, 300},
        {"a plain node", 5, 0, -1, false, 300},
        {"a plain node with the passing bit", 5, kPassing, -1, true, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        auto creature = makeGh0ACreature();
        if (c.mPartLife >= 0) {
            // Turns a hit node into its part. The blades have two nodes each: 31-38 belong to
            // parts 2-5 and 39-46 to parts 6-9. Node 33 gives 2 + (33 - 31) / 2 = 3 and node 45
            // gives 6 + (45 - 39) / 2 = 9. The cases without a part life skip this.
            const u32 part = c.mNode == 13   ? 0
                             : c.mNode == 22 ? 1
                             : c.mNode <= 37 ? 2 + (c.mNode - 31) / 2
                                             : 6 + (c.mNode - 39) / 2;
            creature->setPartsLife(part, c.mPartLife);
        }
        // The hook takes the attribute as two 32-bit halves, low word first. For the blades the
        // result depends on the life left: 5000 - 300 leaves the part standing and returns false,
        // while 200 is used up by 300 and returns true. The claws return true although their part
        // survives.
        EXPECT_EQ(creature->damagePartHook(c.mNode, 300, u32(c.mAttribute), u32(c.mAttribute >> 32)),
                  c.mIsKept);
        EXPECT_EQ(creature->getBodyDamage(c.mNode, 300), c.mBody);
    }
    // While a regrowth runs every part takes an eighth, rounded toward zero.
    auto creature = makeGh0ACreature();
    // Two roundings are tried. 15 / 8 is 1.875 and takes 1 from the claw, 2000 to 1999; 800 / 8
    // takes exactly 100 from the blade of node 35, which is part 2 + (35 - 31) / 2 = 4, leaving
    // 100 of 200.
    creature->setPartsLife(0, 2000);
    creature->setPartsLife(4, 200);
    creature->mMomentFlag |= uGh0A::kMomentRegrowing;
    creature->damagePartHook(13, 15, 0, 0);
    creature->damagePartHook(35, 800, 0, 0);
    EXPECT_EQ(creature->getPartsLife(0), 1999);
    EXPECT_EQ(creature->getPartsLife(4), 100);
}

TEST(Gh0A, theQueriesOfItsParts) {
    auto creature = makeGh0ACreature();
    EXPECT_EQ(creature->getEffectId(0), 0x400006C);
    for (u32 kind : {1u, 2u, 7u, 255u})
        EXPECT_EQ(creature->getEffectId(kind), 0xFF) << "not the -1 that means no effect";
    // These are the first nodes of the two claws, odd-numbered nodes of the blades, and the core.
    // The even node 32 of a blade's pair and the claw armour at 14 do not count.
    for (u32 node : {13u, 22u, 31u, 37u, 39u, 45u, 71u})
        EXPECT_TRUE(creature->isCoreHit(node)) << node;
    for (u32 node : {14u, 32u, 47u, 70u, 88u})
        EXPECT_FALSE(creature->isCoreHit(node)) << node;
    // Table 0 covers the left claw's nodes 13-21 and table 1 begins with the right claw at 22.
    // Table 2 does not take node 25, which lies in the right claw.
    EXPECT_TRUE(creature->isTableNode(0, 13) && creature->isTableNode(0, 21) && creature->isTableNode(1, 22));
    EXPECT_FALSE(creature->isTableNode(1, 13) || creature->isTableNode(0, 22) ||
                 creature->isTableNode(2, 25));
    const cHitParam record;
    // The blow points are passed through unchanged at first, multiplied by 7 in the stagger
    // window, and by 2 while the down timer runs. 10000 x 7 = 70000 would not fit in a signed
    // 16-bit value, so it is held at 32767. The stagger flag is still set when the down timer
    // starts, which shows which of the two is looked at first.
    EXPECT_EQ(creature->filterBlown(100, 0, record), 100);
    creature->mMomentFlag |= uGh0A::kMomentStagger;
    EXPECT_EQ(creature->filterBlown(100, 0, record), 700);
    EXPECT_EQ(creature->filterBlown(10000, 0, record), 32767) << "held inside its 16 bits";
    creature->mDownTimer = 5.0f;
    EXPECT_EQ(creature->filterBlown(100, 0, record), 200) << "down wins over the stagger window";
    creature->mKind = 0;
    EXPECT_TRUE(creature->isCockpitChar());
    creature->mKind = 1;
    EXPECT_FALSE(creature->isCockpitChar());
    // With the right claw and one blade broken, their joints must be reported as absent while
    // neighbours such as 4, 9, 41 and 49 remain. Both ends are tried because an off-by-one in a
    // joint range would hide a piece of an intact part.
    gh0ABreakPart(*creature, 1);
    gh0ABreakPart(*creature, 7);
    for (u32 joint : {5u, 8u, 43u, 44u})
        EXPECT_FALSE(creature->isJointPresent(joint)) << joint;
    for (u32 joint : {4u, 9u, 13u, 33u, 41u, 49u, 0u})
        EXPECT_TRUE(creature->isJointPresent(joint)) << joint;
    // The right claw is still broken here. The kinds 7, 12 and 3 are the same numbers as the
    // joints tried in the foot adjustment case, with the same outcome: 12 is taken, 7 and 3 are
    // not.
    EXPECT_FALSE(creature->acceptContactKind(7));
    EXPECT_TRUE(creature->acceptContactKind(12));
    EXPECT_FALSE(creature->acceptContactKind(3));
}

TEST_F(Gh0ATest, onlyTheIntactClawsFeetTakePartInTheFootAdjustment) {
    auto creature = loaded();
    gh0ABreakPart(*creature, 1);
    gh0ABreakPart(*creature, 7);
    creature->mFootAdjust = true;
    // Joint 7 drops out because the right claw is broken, joint 12 still counts since the left
    // claw is whole, and joint 3 is refused too. A joint that takes part adds exactly one contact,
    // so the count is compared with its value just before the call.
    for (const auto& [jointNo, isFoot] : {std::pair{7u, false}, std::pair{12u, true}, std::pair{3u, false}}) {
        SCOPED_TRACE(jointNo);
        uModel::Joint* joint = creature->getJoint(jointNo);
        ASSERT_NE(joint, nullptr);
        const u32 before = creature->mContactNum;
        creature->adjustFoot(*joint, joint->mWorldMat.translation());
        EXPECT_EQ(creature->mContactNum, before + (isFoot ? 1u : 0u));
    }
}

TEST_F(Gh0ATest, theCoreOpensInTwelveFramesAndStaysOpenWhileTheHelmetNodesStayOffOnceBroken) {
    auto creature = loaded();
    // The level rises by one every second frame through integer division: frame 5 gives 5 / 2 = 2
    // and shows display part 33, frame 12 gives 6 and shows part 37. Node 70 covers the closed
    // core and node 71 the open one; they swap on frame 12, so the core cannot be hit before it is
    // fully open.
    for (u32 frame = 1; frame <= 12; ++frame) {
        creature->update();
        EXPECT_EQ(creature->mCoreOpenLevel, frame / 2) << frame;
        EXPECT_EQ(creature->isPartsDisp(31 + frame / 2), true) << frame;
        EXPECT_EQ(creature->mHit.getNode(71)->mEntry, frame >= 12) << frame;
        EXPECT_EQ(creature->mHit.getNode(70)->mEntry, frame < 12) << frame;
    }
    EXPECT_FALSE(creature->isPartsDisp(31));
    // Ten more frames check that the level is held at 6. Going on at the same pace it would reach
    // 11 and ask for display parts beyond the last stage.
    for (u32 frame = 0; frame < 10; ++frame)
        creature->update();
    EXPECT_EQ(creature->mCoreOpenLevel, 6u);
    EXPECT_TRUE(creature->mHit.getNode(10)->mEntry && creature->mHit.getNode(12)->mEntry);
    EXPECT_TRUE(creature->mSynchroFlag & (1u << 6));
    EXPECT_FALSE(creature->mObjAdj.getNode(9)->mEntry);

    // Part 10 goes with hit node 89 and part 11 with node 88. Both nodes are switched on by hand
    // first, so that node 89 going off can be put down to `beforeJointUpdate`. It is then switched
    // on and cleared again, because anything that re-enables the node, such as an attack, must be
    // undone on each call.
    gh0ABreakPart(*creature, 10);
    creature->setHitNodeState(89, 0, true, false, 0);
    creature->setHitNodeState(88, 0, true, false, 0);
    creature->beforeJointUpdate();
    EXPECT_FALSE(creature->mHit.getNode(89)->mEntry);
    EXPECT_TRUE(creature->mHit.getNode(88)->mEntry) << "part 11 is intact";
    creature->setHitNodeState(89, 0, true, false, 0);
    creature->beforeJointUpdate();
    EXPECT_FALSE(creature->mHit.getNode(89)->mEntry) << "every frame";
}

TEST(Gh0A, theBreakCountersTintsAndRegrowthJointsFollowThePartsEachFrame) {
    auto creature = makeGh0ACreature();
    // The first update runs with every part intact, so the counter must stay at 0. After both
    // claws are marked broken it gains one per update, giving 3 after three frames, while the
    // blades' counter does not move for claws alone.
    creature->update();
    EXPECT_EQ(creature->mBreakFrameL, 0.0f);
    EXPECT_TRUE(creature->mSynchroFlag & 0x8);
    EXPECT_TRUE(creature->mSynchroFlag & 0x30) << "alive and standing";
    gh0ABreakPart(*creature, 0);
    gh0ABreakPart(*creature, 1);
    for (u32 i = 0; i < 3; ++i)
        creature->update();
    EXPECT_EQ(creature->mBreakFrameL, 3.0f);
    EXPECT_EQ(creature->mBreakFrameR, 3.0f);
    EXPECT_EQ(creature->mBreakFrameClaw, 0.0f);
    EXPECT_TRUE(creature->mSynchroFlag & 0x2 && creature->mSynchroFlag & 0x4);
    for (u32 part = 2; part <= 9; ++part)
        gh0ABreakPart(*creature, part);
    creature->update();
    EXPECT_EQ(creature->mBreakFrameClaw, 1.0f);

    // The tints: (255, c, c) at factor 10 + 4 (1 - x), the body in entry 2, the right claw in 3.
    for (f32 ratio : {1.0f, 0.5f, 0.1f}) {
        creature->mLife = creature->mLifeMax * ratio;
        // `setPartsLife` sets the 1000 that the ratio is measured against, and the direct write
        // below then lowers just the current life. At ratio 0.5 the part holds 500, so the claw's
        // tint must come out the same as the body's.
        creature->setPartsLife(1, 1000);
        creature->mCharParam.mPartsLife[1] = s32(1000 * ratio);
        creature->update();
        // Green falls in a straight line from full life to a fifth of it. At 0.5 it is (0.5 - 0.2)
        // x 1.25 x 255 = 95.625 with factor 12; at 0.1 the term is negative, the clamp holds it at
        // 0 and the factor is 13.6.
        const f32 c = std::clamp((ratio - 0.2f) * 1.25f, 0.0f, 1.0f) * 255.0f;
        for (u32 entry : {2u, 3u}) {
            const uGharl::GhTint& tint = creature->mLightMapScaleTable[entry];
            EXPECT_NEAR(tint.mFactor, 10.0f + 4.0f * (1.0f - ratio), 1e-4f) << ratio;
            EXPECT_NEAR(tint.mGreen, c, 1e-3f) << ratio;
            EXPECT_EQ(tint.mRed, 255.0f);
        }
        EXPECT_EQ(creature->mLightMapScaleTable[0].mFactor, 1.0f) << "entries 0 and 1 stay white";
    }
}

TEST_F(Gh0ATest, theRegrowingClawsJointsKeepTheirPosesAndTheBladesGrowATenthACall) {
    auto creature = loaded();
    // The flag is set before the update and cleared before the next, which shows that the joint
    // attribute follows it frame by frame in both directions. Joint 8 lies just outside the left
    // claw's range 9-13 and must stay free.
    creature->mMomentFlag = uGh0A::kMomentRegrowLeft;
    creature->update();
    EXPECT_TRUE(creature->getJoint(9)->mAttr & 1);
    EXPECT_TRUE(creature->getJoint(13)->mAttr & 1);
    EXPECT_FALSE(creature->getJoint(8)->mAttr & 1);
    creature->mMomentFlag = 0;
    creature->update();
    EXPECT_FALSE(creature->getJoint(9)->mAttr & 1);

    // Index 1 of the right arm is part 3, whose joint here is 35. A quaternion of length 2 is
    // given on purpose: scaling it directly by 0.1 would leave 0.2, while normalising first leaves
    // 0.1.
    creature->mIsRecoverClawRight[1] = true;
    creature->mClawScaleRight = 0.0f;
    creature->getJoint(35)->mQuat = ZeQuaternion(0.0f, 0.0f, 0.0f, 2.0f);
    creature->updateWorldMatrix();
    EXPECT_NEAR(creature->mClawScaleRight, 0.1f, 1e-6f);
    EXPECT_NEAR(creature->getJoint(35)->mQuat.w, 0.1f, 1e-6f) << "normalised, then scaled";
    // Together with the call above this makes ten steps of 0.1. The scale must end at exactly 1,
    // not just near it, and the recovery flag must drop at that point so the joint is no longer
    // scaled.
    for (u32 i = 0; i < 9; ++i)
        creature->updateWorldMatrix();
    EXPECT_EQ(creature->mClawScaleRight, 1.0f);
    EXPECT_FALSE(creature->mIsRecoverClawRight[1]);
}

TEST_F(Gh0ATest, aClawBreakThrowsItsPieceAndTenPickUpsAlongTheHit) {
    auto creature = loaded();
    creature->initRoutine();
    // The unit line and the `unique_ptr` both refer to the creature. It is taken off the line at
    // the end of the case, before the pointer destroys it, or the line would keep a dead unit.
    sUnit::spInstance->addUnit(kObjectLine, creature.get());
    uOm::clearSpawnLog();
    hit(*creature, ZeVector3(0.0f, 0.0f, 2.0f), ZeVector3(0.0f, 100.0f, 0.0f), 13);
    // `breakParts` works from the request flags and clears each one it has dealt with, so a part
    // throws its piece once. The broken flag has to be set beside the request, as this case does
    // for parts 0 and 5.
    gh0ABreakPart(*creature, 0);
    creature->mIsPartsBreakReq[0] = true;
    creature->breakParts();
    EXPECT_FALSE(creature->mIsPartsBreakReq[0]);
    EXPECT_FALSE(creature->isPartsDisp(8));
    for (u32 n = 13; n <= 21; ++n)
        EXPECT_FALSE(creature->mHit.getNode(n)->mEntry) << n;
    EXPECT_FALSE(creature->mObjAdj.getNode(6)->mEntry);
    const std::vector<uOm4012*> pieces = spawned<uOm4012>();
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0]->mSetPartsNo, 0);
    EXPECT_EQ(pieces[0]->mpGenerator, creature.get());
    // The hit points along +Z, and the signs matter: the piece flies off at +18 while the pick-ups
    // leave at -40, back towards where the blow came from.
    EXPECT_NEAR(pieces[0]->mSpd.z, 18.0f, 1e-4f);
    ZeVector3 joint9;
    creature->getJointWorldPos(joint9, 9);
    EXPECT_EQ(pieces[0]->getPos(), joint9);
    ASSERT_EQ(uOm::getSpawnLogNum(), 1u);
    const uOm::SpawnCall& call = uOm::getSpawnCall(0);
    EXPECT_EQ(call.mAmount, 1000u);
    EXPECT_EQ(call.mCount, 10u);
    EXPECT_NEAR(call.mVelocity.z, -40.0f, 1e-4f);
    EXPECT_EQ(call.mVelocity.y, 0.0f);

    // A blade broken without an active record: its piece at rest, no pick-ups.
    creature->mHit.mpDmgInfo->Flag = false;
    uOm::clearSpawnLog();
    gh0ABreakPart(*creature, 5);
    creature->mIsPartsBreakReq[5] = true;
    // Part 12 has a request without a broken flag. The request is still used up, but no piece
    // comes of it: the two pieces counted below are the claw's from before and the blade's, part
    // 5, whose hit nodes are 37 and 38.
    creature->mIsPartsBreakReq[12] = true;
    creature->breakParts();
    EXPECT_FALSE(creature->mIsPartsBreakReq[12]);
    EXPECT_FALSE(creature->isPartsDisp(12));
    EXPECT_FALSE(creature->mHit.getNode(37)->mEntry || creature->mHit.getNode(38)->mEntry);
    const std::vector<uOm4012*> after = spawned<uOm4012>();
    ASSERT_EQ(after.size(), 2u);
    for (uOm4012* piece : after) {
        if (piece->mSetPartsNo == 5) {
            EXPECT_EQ(piece->mSpd, ZeVector3());
        }
    }
    EXPECT_EQ(uOm::getSpawnLogNum(), 0u);
    sUnit::spInstance->removeUnit(creature.get());
}

TEST_F(Gh0ATest, theDeathIceCarriesTheIntactMaskAndTheDamagePoint) {
    auto creature = loaded();
    creature->setPos(ZeVector3(100.0f, 0.0f, 50.0f));
    hit(*creature, ZeVector3(1.0f, 0.0f, 0.0f), ZeVector3(5.0f, 6.0f, 7.0f));
    gh0ABreakPart(*creature, 1);
    gh0ABreakPart(*creature, 4);
    creature->onDieBody(nullptr);
    const std::vector<uOm4022*> ice = spawned<uOm4022>();
    ASSERT_EQ(ice.size(), 1u);
    // One bit for each of the parts 0-9, set while the part is intact. Parts 1 and 4 are broken,
    // bits 0x2 and 0x10, so 0x12 is taken out of 0x3FF and 0x3ED remains.
    EXPECT_EQ(ice[0]->mIntactMask, 0x3FFu & ~0x12u);
    EXPECT_TRUE(ice[0]->mIsDamageSet);
    EXPECT_EQ(ice[0]->mDamagePos, ZeVector3(5.0f, 6.0f, 7.0f));
    EXPECT_EQ(ice[0]->mDamageVec, ZeVector3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(ice[0]->getPos(), creature->getPos());
    // Without an active record the ice gets neither.
    creature->mHit.mpDmgInfo->Flag = false;
    creature->onDieBody(nullptr);
    const std::vector<uOm4022*> both = spawned<uOm4022>();
    ASSERT_EQ(both.size(), 2u);
    u32 bare = 0;
    // The first ice unit is still on its line, so the new one is found by its content and not by
    // its place in the list. Exactly one of the two may lack both the damage data and the mask.
    for (uOm4022* unit : both)
        bare += !unit->mIsDamageSet && unit->mIntactMask == 0 ? 1 : 0;
    EXPECT_EQ(bare, 1u);
}

TEST_F(Gh0ATest, theStartActionHoldsTheDormantPoseUntilAnotherAction) {
    auto creature = loaded();
    // `initRoutine` chooses mode 2, action 6. That action has no step handler, so `mRno3` stays 0
    // and the pose, motion 144 at speed 0, holds until something else changes the action.
    creature->initRoutine();
    EXPECT_EQ(creature->mRno1, 2);
    EXPECT_EQ(creature->mRno2, 6);
    EXPECT_TRUE(creature->mHit.mSleep);
    EXPECT_TRUE(creature->mUCharFlag1 & (1u << 14));
    EXPECT_EQ(creature->mWaistOffset, -5.0f);
    EXPECT_EQ(creature->mHeelHeight, 260.0f);
    EXPECT_EQ(creature->getRenderInfo().mMotionBlurDist, 6000);
    EXPECT_EQ(creature->mObjAdj.getNode(11)->mRadius, 1100.0f);
    EXPECT_EQ(creature->mHit.getNode(79)->mRadius, 250.0f);
    // A yaw of -90 degrees has y = sin(-45 degrees) = -0.7071 in its quaternion.
    EXPECT_NEAR(creature->getQuat().y, -0.7071068f, 1e-5f) << "a quarter turn back";
    for (u32 frame = 0; frame < 5; ++frame) {
        creature->update();
        EXPECT_EQ(creature->getMotion(0).getMotionNo(), 144u);
        EXPECT_EQ(creature->getMotion(0).mSpeed, 0.0f);
        EXPECT_EQ(creature->mRno3, 0) << "mode 2 has no action 6";
    }
    creature->mRno2 = 0;
    creature->update();
    EXPECT_EQ(creature->getMotion(0).getMotionNo(), 109u);
}

TEST_F(Gh0ATest, swingWavesNeedTheirClawAndOnlyKindZeroSkipsTheLockout) {
    auto creature = loaded();
    // The lambda calls just the effect update, so the lockout timer must run down inside
    // `updateSwingEffect` and each call stands for one frame.
    const auto swing = [&](u32 bits, u32 kind) {
        creature->mMotPrevSeqTri[1] = bits;
        creature->updateSwingEffect(kind);
    };
    gh0ABreakPart(*creature, 0);
    // 0x30 raises both swing bits, 0x10 for the left and 0x20 for the right. The left one is
    // chosen first and its claw is broken, so nothing is made although the right claw could swing.
    // The timer must stay at 0, as a swing that made no wave may not block the next.
    swing(0x30, 1);
    EXPECT_TRUE(unitsOf<uShellEffectA3>(uGh0A::kShellLine).empty())
        << "the left swing bit wins over the right claw";
    EXPECT_EQ(creature->mWaitEfcTimer, 0.0f);
    swing(0x20, 0);
    swing(0x20, 0);
    EXPECT_EQ(unitsOf<uShellEffectA3>(uGh0A::kShellLine).size(), 2u) << "kind 0 on consecutive frames";
    EXPECT_EQ(creature->mWaitEfcTimer, 0.0f);
    // The running total goes 2, 3, 5, 12. Kind 3 adds one wave and sets the timer to 2, the next
    // two calls are swallowed, then kind 4 adds two. Kind 10 adds seven after the timer is cleared
    // by hand.
    swing(0x20, 3);
    EXPECT_EQ(unitsOf<uShellEffectA3>(uGh0A::kShellLine).size(), 3u);
    EXPECT_EQ(creature->mWaitEfcTimer, 2.0f);
    swing(0x20, 3);
    swing(0x20, 3);
    EXPECT_EQ(unitsOf<uShellEffectA3>(uGh0A::kShellLine).size(), 3u) << "two frames locked out";
    swing(0x20, 4);
    EXPECT_EQ(unitsOf<uShellEffectA3>(uGh0A::kShellLine).size(), 5u) << "kinds 3 and 4";
    creature->mWaitEfcTimer = 0.0f;
    swing(0x20, 10);
    EXPECT_EQ(unitsOf<uShellEffectA3>(uGh0A::kShellLine).size(), 12u)
        << "two at the ground and five along the arm";
    creature->mWaitEfcTimer = 0.0f;
    swing(0x20, 7);
    EXPECT_EQ(unitsOf<uShellEffectA3>(uGh0A::kShellLine).size(), 12u) << "a kind without a wave";
    EXPECT_EQ(creature->mWaitEfcTimer, 0.0f);
    for (uShellEffectA3* blast : unitsOf<uShellEffectA3>(uGh0A::kShellLine))
        EXPECT_EQ(blast->mpOwner, creature.get());
}

TEST_F(Gh0ATest, theGroundAndCeilingProbesFindOnlyTheStagesLists) {
    SbcBuilder b;
    // A floor 100 below the origin, so a probe from the zero point answers -100 on a hit and gives
    // back its own height, 0, on a miss.
    addFloor(b, 0.0f, 0.0f, 30000.0f, -100.0f, false, 0x400);
    mpMesh = std::make_unique<MeshRef>(loadMesh(b));
    const struct {
        // The mesh is built once and registered anew under each list type. Types 1 and 3 have the
        // low bit in common and are found; type 2 lacks it and is not.
        u32 mType;
        bool mIsFound;
    } cases[] = {{1, true}, {3, true}, {2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mType);
        mpMain->getCollision()->clearLists();
        ASSERT_NE(mpMain->getCollision()->addList(mpMesh->get(), c.mType, false), nullptr);
        auto creature = loaded();
        ZeVector3 dir;
        s32 body = -1;
        EXPECT_EQ(creature->findSwingGround(0, 13, ZeVector3(), dir, body).y, c.mIsFound ? -100.0f : 0.0f);
    }
}

TEST_F(Gh0ATest, theThirdStampSetsThreeIcicleFallsAndAFourthAddsNone) {
    auto creature = loaded();
    creature->mRno1 = 1;
    creature->mRno2 = 13;
    creature->mRno3 = 0;
    // The first call enters the action and starts motion 72. Later calls see the ACTION bit, which
    // stands for one stamp each, and count it in `mTimer0`.
    creature->modeHandler1();
    EXPECT_EQ(creature->getMotion(0).getMotionNo(), 72u);
    EXPECT_TRUE(creature->mStatus & uGharl::kStatusBusy);
    for (u32 stamp = 1; stamp <= 4; ++stamp) {
        // Starting from 2 tells setting from adding: the result must be 3, where adding three
        // would give 5. The count is then emptied by hand so that a fourth stamp adding more would
        // show up as something other than 0.
        if (stamp == 3)
            creature->mSetRockNum = 2;  // falls still to come: the third stamp sets, not adds
        creature->mMotSeqTri[0] = 1;
        creature->modeHandler1();
        EXPECT_EQ(creature->mSetRockNum, stamp == 3 || stamp == 4 ? (stamp == 3 ? 3u : 0u) : 0u) << stamp;
        if (stamp == 3)
            creature->mSetRockNum = 0;
    }
    EXPECT_EQ(creature->mTimer0, 4);
}

TEST_F(Gh0ATest, anIcicleFallMakesItsRingsUnderTheCeilingWithFixedRandomValues) {
    // The ring sizes, timers and yaw below are exact numbers, so the random values have to be
    // fixed before the creature drops anything.
    fixRandom();
    SbcBuilder b;
    addFloor(b, 0.0f, 3000.0f, 6000.0f, 5000.0f, true, 0x400);  // a ceiling facing down
    // A patch at height 5000 that faces up, far from the ceiling. It is there to show that a
    // surface overhead is not enough; an icicle needs one that faces down.
    addFloor(b, -20000.0f, 0.0f, 500.0f, 5000.0f, false, 0x400);
    addStage(b);
    auto creature = loaded();
    const ZeVector3 centre(0.0f, 0.0f, 6000.0f);
    ASSERT_TRUE(creature->dropIcicles(ZeVector3(0.0f, 4000.0f, 5500.0f), centre));
    const std::vector<uOm8304*> large = spawned<uOm8304>();
    ASSERT_EQ(large.size(), 1u);
    EXPECT_EQ(large[0]->mFTimer0, 30.0f);
    EXPECT_NEAR(std::fabs(large[0]->getQuat().w), 1.0f, 1e-5f) << "facing +Z, away from the creature";
    const std::vector<uOm8308*> ring1 = spawned<uOm8308>();
    const std::vector<uOm8309*> ring2 = spawned<uOm8309>();
    ASSERT_EQ(ring1.size(), 2u);
    ASSERT_EQ(ring2.size(), 4u);
    const auto check = [&](uCharacter* icicle, f32 radius) {
        const ZeVector3 p = icicle->getPos();
        // The distance is measured in the ground plane from the ring's centre, since the height
        // comes from the ceiling: 5000 - 500 = 4500. The two rings lie at radius 1125 with two
        // icicles and at 1550 with four.
        EXPECT_NEAR(std::hypot(p.x - centre.x, p.z - centre.z), radius, 0.5f);
        EXPECT_NEAR(p.y, 4500.0f, 0.5f) << "500 under the ceiling";
        EXPECT_NEAR(icicle->getQuat().y, std::sin(5.0f * 0.017453292f), 1e-5f) << "a yaw of 10 degrees";
        EXPECT_EQ(icicle->mFTimer0, 30.0f);
    };
    for (uOm8308* icicle : ring1)
        check(icicle, 1125.0f);
    for (uOm8309* icicle : ring2) {
        check(icicle, 1550.0f);
        EXPECT_EQ(icicle->getUserWork(uOm8304Base::kShapeWord), 2u);
    }
    // Without a ceiling, or under a floor, an icicle is skipped.
    EXPECT_FALSE(creature->spawnIcicle(ZeVector3(-9000.0f, 0.0f, 0.0f), ZeQuaternion::identity(), 8));
    EXPECT_FALSE(creature->spawnIcicle(ZeVector3(-20000.0f, 0.0f, 0.0f), ZeQuaternion::identity(), 8));
    EXPECT_EQ(spawned<uOm8308>().size(), 2u);
    // A ring that meets no ceiling keeps its count of attempts: the rings around a bare centre make nothing.
    ASSERT_TRUE(creature->dropIcicles(ZeVector3(-20000.0f, 0.0f, 0.0f), ZeVector3(-30000.0f, 0.0f, 0.0f)));
    EXPECT_EQ(spawned<uOm8308>().size(), 2u);
    EXPECT_EQ(spawned<uOm8309>().size(), 4u);
    EXPECT_EQ(spawned<uOm8304>().size(), 2u);
}

TEST_F(Gh0ATest, aChargeRecordsTwoBreathsOfItsMotionAndAimsTheHelmets) {
    auto creature = loaded();
    // At a yaw of 90 degrees the creature faces +X, so the attack vector of both helmet nodes must
    // have x = 1. The world matrices are refreshed at once because no `update()` follows.
    creature->setYawDegrees(90.0f);
    creature->updateWorldMatrix();
    struct Case {
        u8 mAction;
        u8 mFirstKind;
    };
    for (const Case& c : {Case{10, 0}, Case{5, 2}}) {
        SCOPED_TRACE(int(c.mAction));
        creature->mRno1 = 1;
        creature->mRno2 = c.mAction;
        creature->mRno3 = 0;
        creature->modeHandler1();
        std::vector<u32> kinds;
        // The shells are removed as they are counted, so the second action starts with an empty
        // line. Their order on the line does not matter, as the kinds are sorted before the
        // comparison with 0 and 1, or 2 and 3.
        for (uShellEffectA0* shell : unitsOf<uShellEffectA0>(uGh0A::kShellLine)) {
            kinds.push_back(shell->mShellType);
            remove(shell);
        }
        std::sort(kinds.begin(), kinds.end());
        EXPECT_EQ(kinds, (std::vector<u32>{c.mFirstKind, u32(c.mFirstKind + 1)}));
        EXPECT_TRUE(creature->mSynchroFlag & 1);
        for (u32 n : {89u, 88u}) {
            const cAtckParam* attack = creature->mHit.getNode(n)->getAtckParam();
            ASSERT_NE(attack, nullptr) << n;
            EXPECT_NEAR(attack->mVec.x, 1.0f, 1e-4f) << n;
        }
    }
}

TEST_F(Gh0ATest, findIcicleTakesTheNearestAngledLiveStandingIcicleWithinTheArc) {
    auto creature = loaded();
    creature->mIciclePos = ZeVector3(1.0f, 2.0f, 3.0f);
    // No icicle exists yet, so the search fails and must leave the output alone. It is called on
    // the creature's own `mIciclePos`, where a stray write would lose the remembered target.
    EXPECT_FALSE(creature->findIcicle(creature->mIciclePos, 682));
    EXPECT_EQ(creature->mIciclePos, ZeVector3(1.0f, 2.0f, 3.0f));
    const auto stand = [&](const ZeVector3& at, f32 life) {
        auto* icicle = new uOm8305;
        icicle->setPos(at);
        icicle->mLife = life;
        // The unit is put on the line first and made alive after that, as the search skips icicles
        // that are not live. The line keeps it, and `TearDown` removes it.
        EXPECT_TRUE(sUnit::spInstance->addUnit(kSpawnLine, icicle));
        icicle->setState(cUnit::StateAlive);
        return icicle;
    };
    stand(ZeVector3(800.0f, 0.0f, 1000.0f), 100.0f);   // about 39 degrees off: outside
    stand(ZeVector3(0.0f, 0.0f, -1000.0f), 100.0f);    // behind
    stand(ZeVector3(0.0f, 0.0f, 1000.0f), 0.0f);       // straight ahead but broken
    stand(ZeVector3(200.0f, 0.0f, 1000.0f), 100.0f);   // about 11 degrees off
    stand(ZeVector3(-100.0f, 0.0f, 2000.0f), 100.0f);  // about 3 degrees off
    ZeVector3 found;
    ASSERT_TRUE(creature->findIcicle(found, 682));
    // The chosen icicle is 2000 away while the one at 11 degrees is only about 1020 away, so the
    // smaller angle decides and not the distance. The one straight ahead has the best angle but no
    // life left.
    EXPECT_EQ(found, ZeVector3(-100.0f, 0.0f, 2000.0f));
}

TEST_F(Gh0ATest, theTurnInPlaceHandsItsTurnToTheUnitWithoutMovingThePose) {
    auto creature = loaded();
    creature->mTargetPos = ZeVector3(1000.0f, 0.0f, 0.0f);
    creature->mRno3 = 0;
    creature->act17();
    EXPECT_EQ(creature->mRno3, 1);
    EXPECT_TRUE(creature->mStatus & uGharl::kStatusBusy);
    // Jumps to the last step, where the turn that the motion built up in the root joint is handed
    // to the unit.
    creature->mRno3 = 2;
    uModel::Joint* root = creature->getJoint(0);
    ASSERT_NE(root, nullptr);
    // A yaw of 0.4 radians, since a quaternion holds the half angle of 0.2. The product of unit
    // and root rotation is what is seen on screen; it must be the same before and after, with the
    // turn merely moved from one factor to the other.
    root->mQuat = ZeQuaternion(0.0f, std::sin(0.2f), 0.0f, std::cos(0.2f));
    const ZeQuaternion before = creature->getQuat() * root->mQuat;
    creature->act17();
    const ZeQuaternion after = creature->getQuat() * root->mQuat;
    EXPECT_NE(creature->getQuat().y, 0.0f) << "the unit turned";
    // A quaternion and its negative are the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::fabs(dot(before, after)), 1.0f, 1e-5f);
    EXPECT_FALSE(creature->mStatus & uGharl::kStatusBusy);
    EXPECT_EQ(creature->getMotion(0).getMotionNo(), 0u);
}

TEST_F(Gh0ATest, everyActionOfAnyModeRunsOnABareCreatureAndOnTheRigsCreature) {
    // A thin model of two joints, three hit and push nodes and three motions.
    writeModel("model\\gh\\gh0a\\thin", 2);
    writeCollision("collision\\gh\\gh0a\\thin", 3);
    writeFile("motion\\gh\\gh0a\\thin", "lmt", motion_file::buildLmt(std::vector<motion_file::EntryDesc>(3)));
    // Three set-ups run every combination: no resources at all, the full rig, and the thin files
    // in which most joint, node and motion numbers are out of range. There are few checks because
    // the point is that no handler fails when a joint, node or motion it asks for is not there.
    for (u32 config = 0; config < 3; ++config) {
        auto creature = config == 1 ? loaded() : makeGh0ACreature();
        if (config == 2) {
            ASSERT_TRUE(creature->loadModel("model\\gh\\gh0a\\thin"));
            ASSERT_TRUE(creature->loadHit("collision\\gh\\gh0a\\thin"));
            ASSERT_TRUE(creature->loadObjAdj("collision\\gh\\gh0a\\thin"));
            ASSERT_TRUE(creature->loadMotion("motion\\gh\\gh0a\\thin", 0));
        }
        for (u8 kind : {0, 1, 7, 255}) {
            creature->mKind = kind;
            creature->initRoutine();
        }
        // 9 modes x 256 actions x 3 frames make 6912 updates for each set-up. The action numbers
        // go well past those in use, so an unknown action has to fall through without harm.
        for (u32 mode = 0; mode <= 8; ++mode) {
            for (u32 action = 0; action < 256; ++action) {
                creature->mRno1 = u8(mode);
                creature->mRno2 = u8(action);
                creature->mRno3 = 0;
                // Raises the six lowest sequence bits at once, along with both swing bits below,
                // so that branches waiting for a motion event are entered without the motion
                // having to reach it.
                creature->mMotSeqTri[0] = creature->mMotSeq[0] = 0x3F;
                creature->mMotPrevSeqTri[1] = 0x30;
                for (u32 frame = 0; frame < 3; ++frame)
                    creature->update();
                // The status left by a mode 4 action is wiped so that it does not carry over into
                // the next action tried.
                if (mode == 4)
                    creature->mStatus = 0;
            }
        }
        creature->dropIcicleSet();
        creature->mStatus = 0;
        // Requests a break of all 32 entries, more than the creature's 27 parts, so the entries
        // beyond the last part are walked as well.
        for (u32 part = 0; part < 32; ++part)
            creature->mIsPartsBreakReq[part] = true;
        creature->breakParts();
        creature->onDieStart();
        creature->onDieBody(nullptr);
        creature->clearReservedWeapon();
        for (u32 line : {uGh0A::kShellLine, kSpawnControlLine, kSpawnLine}) {
            while (cUnit* unit = sUnit::spInstance->getLine(line).getTop())
                remove(unit);
        }
    }
}

TEST_F(Gh0ATest, destroyingTheCreatureGivesBackEverySetItsChainTook) {
    writeCommon();
    writeSound(uGh0A::sFiles.mpSound, 128);
    writeEffects({0x77,       0x400006C,  0x400006D,  0x400006E,  0x400006F,  0x4000070,  0x4000071,
                  0x4000072,  0x4000073,  0x500004F,  0x5000050,  0x5000051,  0x5000052,  0x5000053,
                  0x5000054,  0x5000055,  0x5000056,  0x5000057,  0x700000B,  0x700000C,  0x700000D,
                  0x700000E,  0x7000024,  0x800003E,  0x8000040,  0x800003F,  0x400013E,  0x400013F,
                  0x4000140,  0x4000141,  0x14C,      0x0600006A, 0x04000074, 0xC4,       0x0600006B,
                  0x04000075, 0x0600006C, 0x04000076, 0x0B00000B, 0x0B000022, 0x0B00000C, 0x0B000023,
                  0x08000015, 0x08000016, 0x08000017, 0x08000018});
    writeModel("model\\gh\\gh0a\\om4012");
    for (u32 i = 0; i < 4; ++i)
        writeChainLayout("tool\\Havok\\Constraint\\om4012_" + std::to_string(i), 3);
    writeHull("tool\\Havok\\Vertex\\om4012_0");
    writeHull("tool\\Havok\\Vertex\\om4012_1");
    writeModel("model\\gh\\gh0A\\om4022");
    writePieces("tool\\Havok\\LinkCollision\\om4022_%02d", 65);
    for (const char* name : {"om8304", "om8308", "om8309", "om830B"}) {
        writeModel(std::string("model\\om\\om8304\\") + name);
        writeCollision(std::string("collision\\om\\om8304\\") + name, 2);
        // `om830B` becomes the bank `OM\OM_830B\OM_830B`. The cast to `u8` is needed because
        // `toupper` is undefined for negative values, which a plain `char` can hold.
        std::string bank = std::string(name).substr(2);
        for (char& c : bank)
            c = char(std::toupper(u8(c)));
        writeSound("OM\\OM_" + bank + "\\OM_" + bank, 13);
    }
    writeBoxLayout("tool\\Havok\\LinkCollision\\om8308", {40.0f, 40.0f, 40.0f}, 1.0f);
    for (u32 i = 0; i < 4; ++i)
        writeBoxLayout("tool\\Havok\\LinkCollision\\om8309_0" + std::to_string(i), {20.0f, 20.0f, 20.0f},
                       1.0f);
    for (u32 i = 0; i < 2; ++i)
        writeBoxLayout("tool\\Havok\\LinkCollision\\om830B_0" + std::to_string(i), {10.0f, 10.0f, 10.0f},
                       1.0f);
    writeSound("SH\\SH_A00A\\SH_A00A", 8);
    for (const char* look :
         {"effect\\sl_GH\\gh0a00", "effect\\sl_GH\\gh0a24", "effect\\sl_GH\\gh0a06", "effect\\sl_GH\\gh0a26"})
        writeFile(look, "esl", lineTrailEffectList());

    // Two creatures share the same resource sets, which are counted by user. One alone could not
    // show the difference between giving back a share and freeing a set that another creature
    // still needs.
    auto* first = static_cast<uGh0A*>(place(new uGh0A));
    auto* second = static_cast<uGh0A*>(place(new uGh0A));
    frame();
    ASSERT_EQ(first->getState(), cUnit::StateAlive);
    ASSERT_EQ(second->getState(), cUnit::StateAlive);
    for (const cResMan* set : {&uGh0A::sResMan, &uGharl::mResMan, &uOm4012::sResMan, &uOm4022::sResMan,
                               &uOm8304::sResMan, &uOm8308::sResMan, &uOm8309::sResMan, &uOm830B::sResMan})
        ASSERT_NE(set->getItem(), nullptr);
    EXPECT_EQ(uOm4012::sResMan.getItem()->mLoadModelNum, 2u);
    EXPECT_EQ(uGharl::mResMan.getItem()->mLoadSoundNum[3], 2u);
    // The counts go 2, 1 and then no item at all. With the first creature gone the sets must still
    // be there for the second; when that one goes too, the managers must hold nothing.
    remove(first);
    EXPECT_EQ(uOm4012::sResMan.getItem()->mLoadModelNum, 1u);
    EXPECT_EQ(uGharl::mResMan.getItem()->mLoadSoundNum[3], 1u);
    remove(second);
    for (const cResMan* set : {&uGh0A::sResMan, &uGharl::mResMan, &uOm4012::sResMan, &uOm4022::sResMan,
                               &uOm8304::sResMan, &uOm8308::sResMan, &uOm8309::sResMan, &uOm830B::sResMan})
        EXPECT_EQ(set->getItem(), nullptr);
    // Taking and returning the breath's set once more shows that the release left its manager
    // usable. The matching release keeps the count balanced for the cases that follow.
    ASSERT_TRUE(uShellEffectA0::requestResources(0)) << "the breath's sets are free to be taken again";
    uShellEffectA0::releaseResources(0);
}

/// The sickle creature with its common sounds recorded by kind.
class RecordingGh0A : public uGh0A {
public:
    // Replaces the playing of the sound, so the glance can be checked by its kind and count
    // without a sound bank.
    void playCommonSe(u32 kind, const ZeVector3& /*position*/) override { mKinds.push_back(kind); }
    std::vector<u32> mKinds;
};

TEST_F(Gh0ATest, aRefusedAttackGlancesOffAndOnlyThePassingBitHurtsAPlainNode) {
    struct Case {
        const char* mName;
        u32 mNode;
        u32 mLevel;  // the attack's destruction level; the creature's mask is 0x3676
        u64 mAttribute;
        std::vector<u32> mKinds;
    };
    // An attack is accepted when its level shares a bit with the mask 0x3676. The low digit 6 has
    // the bits 0x2 and 0x4, so level 0x1 is refused and 0x2 is accepted. Sound kind 1 is the
    // glance.
    const Case cases[] = {
        {"refused on the armour", 14, 0x1, 0, {1}},
        {"refused on the core: no glance", 71, 0x1, 0, {}},
        {"accepted on a plain node", 5, 0x2, 0, {1}},
        {"passing on a plain node", 5, 0x2, kPassing, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        auto creature = std::make_unique<RecordingGh0A>();
        creature->setState(cUnit::StateAlive);
        ASSERT_TRUE(creature->loadHit(uGh0A::sFiles.mpCollision));
        cHitTree::Node* node = creature->mHit.getNode(c.mNode);
        ASSERT_NE(node->mpAtckParam, nullptr) << "a damage node holds the attack's values";
        node->mpAtckParam->mParam.DestructionLevel = c.mLevel;
        node->mpAtckParam->mParam.Attribute = c.mAttribute;
        creature->onHit(node);
        // The call without a node must add nothing to the list, so the expected kinds are those of
        // the first call alone.
        creature->onHit(nullptr);
        EXPECT_EQ(creature->mKinds, c.mKinds);
    }
}

TEST_F(Gh0ATest, theSicklesSwitchByTheirSequenceBitsOnlyWhileTheirClawsAreIntact) {
    auto creature = loaded();
    // Bit 0x4 drives the left sickle's nodes 80-87 and bit 0x8 the right one's nodes 72-79. While
    // the left sickle attacks, push node 6 is off, and it comes back when the attack ends.
    creature->mMotSeq[0] = 0x4;  // KAMA_L
    creature->updateSickleAttack(2);
    for (u32 n = 80; n <= 87; ++n)
        EXPECT_TRUE(creature->mHit.getNode(n)->mEntry) << n;
    EXPECT_FALSE(creature->mObjAdj.getNode(6)->mEntry);
    const u32 id = creature->mHit.getNode(80)->mUniqueID;
    EXPECT_NE(id, 0u) << "a new attack id on the rise";
    // Marks the node as active in the frame before, so the second call is a continuation and not a
    // new swing. A fresh id in mid-swing would make one swing count as several attacks.
    creature->mHit.getNode(80)->mActiveOld = true;
    creature->updateSickleAttack(2);
    EXPECT_EQ(creature->mHit.getNode(80)->mUniqueID, id) << "the swing keeps its id";
    creature->mMotSeq[0] = 0x8;  // KAMA_R
    gh0ABreakPart(*creature, 1);
    creature->updateSickleAttack(2);
    EXPECT_FALSE(creature->mHit.getNode(80)->mEntry);
    EXPECT_TRUE(creature->mObjAdj.getNode(6)->mEntry);
    for (u32 n = 72; n <= 79; ++n)
        EXPECT_FALSE(creature->mHit.getNode(n)->mEntry) << "the right claw is broken: " << n;
    // Both bits are raised, and the left claw is whole, so node 80 would come on if the flag in
    // `mUCharFlag0` did not suppress it.
    creature->mMotSeq[0] = 0xC;
    creature->mUCharFlag0 |= 1u << 2;
    creature->updateSickleAttack(2);
    EXPECT_FALSE(creature->mHit.getNode(80)->mEntry) << "bit 2 switches both sets off";

    // The homing step by side, one more in the fast-homing window.
    creature->mTargetPos = ZeVector3(-1000.0f, 0.0f, 1000.0f);
    // The side that matches the target is worked out from the sign of the angle, so the case does
    // not depend on which way is positive. That side gets the last argument, 1, and the other side
    // the 12; the fast-homing flag turns the 1 into 2.
    const s32 side = creature->getSignedAngleTo(creature->mTargetPos) < 0 ? 1 : 0;
    EXPECT_EQ(creature->pickHomingStep(u32(side), 12, 1), 1);
    EXPECT_EQ(creature->pickHomingStep(u32(1 - side), 12, 1), 12);
    creature->mMomentFlag |= uGh0A::kMomentFastHoming;
    EXPECT_EQ(creature->pickHomingStep(u32(side), 12, 1), 2);
}

TEST_F(Gh0ATest, theRegrowthActionsGiveThePartsBackTheirLives) {
    auto creature = loaded();
    gh0ABreakPart(*creature, 0);
    // The hit node is switched off and the counter set to 50 by hand, so that their return to on
    // and 0 can only be the work of the regrowth.
    creature->setHitNodeState(13, 0, false, false, 0);
    creature->mBreakFrameL = 50.0f;
    creature->mRno1 = 2;
    creature->mRno2 = 1;
    creature->mRno3 = 0;
    creature->modeHandler2();
    EXPECT_EQ(creature->getMotion(0).getMotionNo(), 12u);
    EXPECT_TRUE(creature->mMomentFlag & uGh0A::kMomentRegrowLeft);
    EXPECT_TRUE(creature->mMomentFlag & uGh0A::kMomentRegrowing);
    // The claw comes back once the blend into the regrowth motion is over: at weight 0.5 the part
    // is still broken, at 0 it is restored with a life of 2000. The flags are cleared before that
    // call to show that the finished claw no longer raises its own.
    creature->getMotion(0).mInterWeight = 0.5f;
    creature->modeHandler2();
    EXPECT_TRUE(creature->isPartsBreak(0)) << "not while the blend runs";
    creature->getMotion(0).mInterWeight = 0.0f;
    creature->mMomentFlag = 0;
    creature->modeHandler2();
    EXPECT_FALSE(creature->isPartsBreak(0));
    EXPECT_EQ(creature->getPartsLife(0), 2000);
    EXPECT_EQ(creature->mBreakFrameL, 0.0f);
    EXPECT_TRUE(creature->mHit.getNode(13)->mEntry);
    EXPECT_TRUE(creature->isPartsDisp(8));
    EXPECT_FALSE(creature->mMomentFlag & uGh0A::kMomentRegrowLeft) << "the claw has grown";

    // The blades: the broken ones of each arm, the right at frame 53, the left at 83.
    gh0ABreakPart(*creature, 3);
    // Part 3 belongs to the right arm and part 8 to the left, at the indices 3 - 2 = 1 and 8 - 6 =
    // 2 of their recovery flags. The nodes of part 8 are 39 + 2 x 2 = 43 and the one after it.
    gh0ABreakPart(*creature, 8);
    creature->mBreakFrameClaw = 9.0f;
    creature->mRno2 = 4;
    creature->mRno3 = 0;
    creature->modeHandler2();
    creature->getMotion(0).mFrame = 53.0f;
    creature->modeHandler2();
    EXPECT_EQ(creature->getPartsLife(3), 200);
    EXPECT_TRUE(creature->mIsRecoverClawRight[1]);
    EXPECT_FALSE(creature->mIsRecoverClawRight[0]);
    // The new blade starts at scale 0 and grows later in `updateWorldMatrix`, a tenth a call. The
    // left blade must still be broken at this point, since its own frame has not come.
    EXPECT_EQ(creature->mClawScaleRight, 0.0f);
    EXPECT_TRUE(creature->isPartsBreak(8));
    creature->getMotion(0).mFrame = 83.0f;
    creature->modeHandler2();
    EXPECT_FALSE(creature->isPartsBreak(8));
    EXPECT_TRUE(creature->mIsRecoverClawLeft[2]);
    EXPECT_TRUE(creature->mHit.getNode(43)->mEntry && creature->mHit.getNode(44)->mEntry);
    EXPECT_EQ(creature->mBreakFrameClaw, 0.0f);
}

TEST_F(Gh0ATest, theReactionsPickTheirMotionsAndDropTheirPickUps) {
    struct Case {
        u8 mNode;
        u64 mAttribute;
        u32 mMotion;
        u32 mPickups;
    };
    // The two hits differ in both claw and attribute: node 15 is on the left claw, node 25 on the
    // right with the passing bit. Just the second drops pick-ups, an amount of 800.
    for (const Case& c : {Case{15, 0, 105, 0}, Case{25, kPassing, 104, 800}}) {
        auto creature = loaded();
        uOm::clearSpawnLog();
        hit(*creature, ZeVector3(0.0f, 0.0f, -1.0f), ZeVector3(0.0f, 50.0f, 0.0f), c.mNode, c.mAttribute);
        creature->mRno1 = 3;
        creature->mRno2 = 1;
        creature->mRno3 = 0;
        creature->modeHandler3();
        creature->modeHandler3();
        EXPECT_EQ(creature->getMotion(0).getMotionNo(), c.mMotion) << int(c.mNode);
        EXPECT_EQ(uOm::getSpawnLogNum() ? uOm::getSpawnCall(0).mAmount : 0u, c.mPickups) << int(c.mNode);
        // Setting the end state by hand stands in for playing the motion through; the next call
        // then gives up the busy status.
        creature->getMotion(0).mState |= uModel::Motion::StateEndNear;
        creature->modeHandler3();
        EXPECT_FALSE(creature->mStatus & uGharl::kStatusBusy);
    }
    // A knock-down by the core drops 500 and lies down for the think's time.
    auto creature = loaded();
    uOm::clearSpawnLog();
    hit(*creature, ZeVector3(0.0f, 0.0f, -1.0f), ZeVector3(), 71);
    creature->mDownTimerMax = 40.0f;
    creature->mRno1 = 3;
    creature->mRno2 = 3;
    creature->mRno3 = 0;
    creature->modeHandler3();
    ASSERT_EQ(uOm::getSpawnLogNum(), 1u);
    EXPECT_EQ(uOm::getSpawnCall(0).mAmount, 500u);
    creature->getMotion(0).mState |= uModel::Motion::StateEndNear;
    creature->modeHandler3();
    // The down timer is filled from `mDownTimerMax`, which the case lowered to 40, and not from a
    // fixed number.
    EXPECT_EQ(creature->mDownTimer, 40.0f);
    // The stagger holds for the think's time in its x 7 window.
    creature->mStaggerTimerMax = 3.0f;
    creature->mRno2 = 128;
    creature->mRno3 = 0;
    for (u32 frame = 0; frame < 3; ++frame) {
        // The flag is cleared before each call, so finding it set afterwards shows that the
        // handler raises it anew each frame. With a limit of 3 the status stays busy for three
        // calls and is released on the fourth.
        creature->mMomentFlag = 0;
        creature->modeHandler3();
        EXPECT_TRUE(creature->mMomentFlag & uGh0A::kMomentStagger);
        EXPECT_TRUE(creature->mStatus & uGharl::kStatusBusy) << frame;
    }
    creature->modeHandler3();
    EXPECT_FALSE(creature->mStatus & uGharl::kStatusBusy);
}

TEST_F(Gh0ATest, anIcicleFallKeepsItsDistanceAndTheVanishLeavesOnlyTheBody) {
    SbcBuilder b;
    addFloor(b, 0.0f, 0.0f, 30000.0f, 3000.0f, true, 0x400);
    addStage(b);
    auto creature = loaded();
    struct Case {
        ZeVector3 mTarget;
        f32 mDistance;
    };
    // The drop falls 300 short of the target but is held between 2900 and 4300 from the creature.
    // A target at 3800 gives 3500; one at 1000 would give 700 and is raised to 2900; one at 9000
    // would give 8700 and is lowered to 4300.
    for (const Case& c : {Case{{0.0f, 0.0f, 1000.0f}, 2900.0f}, Case{{0.0f, 0.0f, 9000.0f}, 4300.0f},
                          Case{{0.0f, 0.0f, 3800.0f}, 3500.0f}}) {
        while (cUnit* unit = sUnit::spInstance->getLine(kSpawnLine).getTop())
            remove(unit);
        creature->mTargetPos = c.mTarget;
        creature->dropIcicleSet();
        const std::vector<uOm8304*> large = spawned<uOm8304>();
        ASSERT_EQ(large.size(), 1u) << c.mDistance;
        EXPECT_NEAR(large[0]->getPos().z, c.mDistance, 0.5f);
        EXPECT_NEAR(large[0]->getPos().y, 2000.0f, 0.5f) << "1000 under the ceiling";
    }
    // The stage point the drop moves away from.
    creature->setPos(ZeVector3(21318.0f, 0.0f, 1211.45f - 3500.0f));
    creature->mTargetPos = ZeVector3(21318.0f, 0.0f, 1211.45f + 300.0f);
    while (cUnit* unit = sUnit::spInstance->getLine(kSpawnLine).getTop())
        remove(unit);
    creature->dropIcicleSet();
    const std::vector<uOm8304*> moved = spawned<uOm8304>();
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0]->getPos(), ZeVector3(20840.0f, 1701.0f, 1250.45f));

    // All push nodes are switched on and the set is put to sleep first, so the case shows both
    // halves of the change: the set is woken, and of the twelve nodes just number 11 keeps
    // pushing.
    for (u32 i = 0; i < 12; ++i)
        creature->setObjAdjNodeActive(i, true);
    creature->mObjAdj.mSleep = true;
    creature->mRno1 = 4;
    creature->mRno2 = 15;
    creature->modeHandler4();
    EXPECT_FALSE(creature->mObjAdj.mSleep);
    for (u32 i = 0; i < 12; ++i)
        EXPECT_EQ(creature->mObjAdj.getNode(i)->mEntry, i == 11) << i;
}

TEST_F(Gh0ATest, theChainNodesLieBetweenTheirJointPairs) {
    auto creature = loaded();
    creature->initRoutine();
    creature->setQuat(ZeQuaternion::identity());
    creature->updateWorldMatrix();
    ASSERT_NE(creature->mHit.mpCallback, nullptr);
    struct Case {
        u32 mNode;
        f32 mY;  // joint j stands at height 10 j
    };
    // Joint heights are multiples of ten, so a result such as 17.5 or 21 can only come from a
    // point between two joints. Nodes 53 and 66 are the two ends of the range that follows the
    // chain.
    for (const Case& c :
         {Case{53, 21.0f}, Case{56, 28.0f}, Case{57, 13.0f}, Case{59, 17.5f}, Case{66, 17.5f}}) {
        cHitTree::Node* node = creature->mHit.getNode(c.mNode);
        ASSERT_NE(node, nullptr);
        // The node's own offsets are zeroed, so the height read back is the point that the
        // callback worked out and nothing else.
        node->mX0 = node->mY0 = node->mZ0 = node->mX1 = node->mY1 = node->mZ1 = 0.0f;
        creature->mHit.mpCallback(creature->mHit.mpCallbackObject, c.mNode, node);
        ZeVector3 end0, end1;
        node->getShapeEnds(&end0, &end1);
        EXPECT_NEAR(end0.y, c.mY, 1e-3f) << c.mNode;
    }
    cHitTree::Node* other = creature->mHit.getNode(67);
    other->setShape(other->mRadius, nullptr, nullptr);
    ZeVector3 before, after;
    other->getShapeEnds(&before, nullptr);
    creature->mHit.mpCallback(creature->mHit.mpCallbackObject, 67, other);
    other->getShapeEnds(&after, nullptr);
    EXPECT_EQ(before, after) << "only nodes 53-66 follow the chain";
    ZeVector3 axis;
    EXPECT_TRUE(creature->getEffectOffset(12, axis));
    EXPECT_EQ(axis, ZeVector3(0.0f, 0.0f, 1.0f));
    EXPECT_FALSE(creature->getEffectOffset(8, axis));
}

TEST_F(Gh0ATest, theAwakeningBlastsOnItsActionAndTheWindBlowsEveryFourFrames) {
    auto creature = loaded();
    creature->mRno1 = 2;
    creature->mRno2 = 5;
    creature->mRno3 = 0;
    creature->modeHandler2();
    EXPECT_EQ(creature->getMotion(0).getMotionNo(), 144u);
    EXPECT_TRUE(creature->mStatus & uGharl::kStatusBusy);
    // The motion has started but its ACTION bit has not come, so there must be no blast yet. It
    // follows on the call that sees the bit, with row 6 of the table.
    EXPECT_TRUE(unitsOf<uShellEffectA3>(uGh0A::kShellLine).empty());
    creature->mMotSeqTri[0] = 1;  // ACTION
    creature->modeHandler2();
    const std::vector<uShellEffectA3*> blasts = unitsOf<uShellEffectA3>(uGh0A::kShellLine);
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_EQ(blasts[0]->getRow(), &uGh0A::sBlast[6]);
    remove(blasts[0]);

    // NEAR_WIND: a blast of record 7 under joint 21, then four frames of rest.
    creature->mRno1 = 1;
    creature->mRno2 = 30;
    // The wind bit stays raised for all ten calls, so the spacing comes from the wait timer alone:
    // a blast on call 0, four calls of rest, and the next on call 5. Each blast is removed once
    // counted, or it would be counted again on the next pass.
    creature->mMotSeqTri[0] = 0x20;
    u32 blown = 0;
    for (u32 frame = 0; frame < 10; ++frame) {
        creature->modeHandler1();
        for (uShellEffectA3* blast : unitsOf<uShellEffectA3>(uGh0A::kShellLine)) {
            EXPECT_EQ(blast->getRow(), &uGh0A::sBlast[7]);
            ++blown;
            remove(blast);
        }
    }
    EXPECT_EQ(blown, 2u) << "frames 0 and 5";

    // The interrupted turn: the body turns onto the root joint.
    creature->mNeedAdjustTurnWaist = true;
    // Places the root joint off to the side, as a turn broken off halfway would leave it. The body
    // must then turn, and the request flag must drop so that the correction is made once.
    creature->getJoint(0)->mWorldMat.setRow(3, ZeVector3(700.0f, 0.0f, 700.0f), 1.0f);
    const ZeQuaternion before = creature->getQuat();
    creature->clearReservedWeapon();
    EXPECT_FALSE(creature->mNeedAdjustTurnWaist);
    EXPECT_NE(creature->getQuat().y, before.y);
    creature->clearReservedWeapon();
    EXPECT_FALSE(creature->mHit.getNode(80)->mEntry) << "the intact sickles are switched off";

    // The death start fades the music and hands over to the dissolve when its motion ends.
    creature->mRno1 = 4;
    creature->mRno2 = 0;
    creature->mRno3 = 0;
    creature->modeHandler4();
    EXPECT_EQ(creature->getMotion(0).getMotionNo(), 112u);
    creature->getMotion(0).mState |= uModel::Motion::StateEndNear;
    creature->modeHandler4();
    EXPECT_EQ(creature->mRno2, 14);
}

}  // namespace
