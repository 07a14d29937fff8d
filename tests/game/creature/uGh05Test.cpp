/*
 * Checks the creature uGh05 and its relatives uGh14, uGh24 and uGh25, some on a bare object whose
 * handlers are called directly, some on a unit placed in the rig and run by whole frames. Lost
 * life sets a target scale and alpha which the creature then approaches, and the scale reached
 * gives the grade of its blast. mRno1, mRno2 and mRno3 hold the mode, the action and the step, so
 * a test enters an action by writing them and then calls the mode's handler. Blasts are found on
 * the shell line, which has to be emptied between cases that count them.
 */
#include "uGh05.h"
#include "GameShared.h"
#include "GharlRig.h"
#include "MotionBuilder.h"
#include "ZeProperty.h"
#include "ZePropertyTable.h"
#include "cHitUniqueID.h"
#include "sBattle.h"
#include "uGh14.h"
#include "uShellEffectA3.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

/// A live creature with its parameter block and a hit set of `nodeNum` nodes of `type`, all on.
template <class T = uGh05>
std::unique_ptr<T> makeGh05Creature(u32 nodeNum = 4, s32 type = cHitTree::Node::TypeDamage) {
    auto creature = std::make_unique<T>();
    creature->setState(cUnit::StateAlive);
    creature->mGroup = uCharacter::GroupCreature;
    // This id is set whatever T is, so a test of a derived class has to put in its own afterwards,
    // as the pulse test does with 0x25.
    creature->mId = 0x05;
    EXPECT_TRUE(creature->mHit.init(creature.get(), nodeNum, true));
    for (u32 i = 0; i < nodeNum; ++i) {
        cHitTree::Node* node = creature->mHit.addNode(type, 0);
        EXPECT_NE(node, nullptr);
        node->mEntry = true;
        node->mRadius = 50.0f;
    }
    return creature;
}

/// The swelling creature's files: its motions 0-106 of 30 frames each, its bank and effects, the young's
/// model.
class Gh05Test : public GharlResourceTest {
protected:
    void SetUp() override {
        GharlResourceTest::SetUp();
        writeCommon();
        // Thirty joints are enough for joints 22 and 26, which the young and the blast start from.
        // Two tests write a 10-joint model to the same path to take these joints away, and must do
        // so before they place the unit.
        writeModel("model\\gh\\gh05\\gh05", 30);
        std::vector<motion_file::EntryDesc> motions(107);
        for (motion_file::EntryDesc& motion : motions)
            motion.mBaseTrans = {0.0f, 0.0f, 0.0f};  // no root motion
        writeFile("motion\\gh\\gh05\\gh05", "lmt", motion_file::buildLmt(motions));
        writeCollision("collision\\gh\\gh05\\gh05");
        writeSound("GH\\GH_0500\\GH_0500", 4);
        writeEffects({0x500001f, 0x5000020, 0x44, 0x45, 0x0, 0x2, 0x4000080, 0x5000021, 0x9000003, 0x7000008,
                      0xa000005, 0x800000f, 0xa000006, 0x8000010, 0x40000fe, 0x4000139});
        // The young's own motions and effects; it shares the body's model, collision and bank.
        writeFile("motion\\gh\\gh14\\gh14", "lmt", motion_file::buildLmt(motions));
        writeEffects({0x500007F, 0x5000080, 0x9000004, 0x7000009, 0xA000007, 0x8000011, 0xA000008, 0x8000012,
                      0xA7, 0xA8, 0x4000138});
    }
    void TearDown() override {
        // The reverse of SetUp: the shell line is emptied while the rig still stands, and the base
        // class takes the rig down last.
        takeEffects(kShellLine);
        GharlResourceTest::TearDown();
    }
    uGh05* placeAt(const ZeVector3& position, u32 selfBomb = 0) {
        auto* unit = static_cast<uGh05*>(place(new uGh05));
        // The unit belongs to the rig from here on, so tests get rid of it with remove and do not
        // delete it. Kind and user words are filled in before the first frame, because that frame
        // runs the unit's set-up, which reads them. A selfBomb of 0 means no self-destruction.
        unit->setPos(position);
        unit->mKind = 0;
        unit->mUserWork[2] = selfBomb;
        return unit;
    }
    static u32 blastNum() {
        u32 n = 0;
        for (const cUnit* u = sUnit::spInstance->getLine(kShellLine).getTop(); u; u = u->getNext())
            n += zeCast<uShellEffectA3>(u) ? 1 : 0;
        return n;
    }
};

TEST(Gh05, theConstructionTakesTheRecordAndOneLayer) {
    const auto creature = std::make_unique<uGh05>();
    EXPECT_EQ(creature->mLifeMax, 1000.0f);
    EXPECT_EQ(creature->mEnergyMax, 100.0f);
    EXPECT_EQ(creature->mCharParam.mWeight, 30);
    EXPECT_EQ(creature->getBlendNum(), 1u);
    EXPECT_EQ(creature->mScrAdj.mRadius, 200.0f);
    EXPECT_EQ(creature->mScrAdjHeight, 90.0f);
    EXPECT_EQ(creature->mGhLightMapScaleNum, uGh05::kTintNum);
    EXPECT_EQ(creature->mNowScale, 1.0f);
    EXPECT_EQ(creature->mNowAlpha, 0.0f);
    EXPECT_EQ(uGh05::sClassRecord.getId(), 0x03050000u);
    EXPECT_EQ(uGh25::sClassRecord.getId(), 0x03250000u);
    // uGh24 counts as both a uGh05 and a uGh14, so a search for either type finds it as well.
    const auto young = std::make_unique<uGh24>();
    EXPECT_TRUE(ZeClassInfo::isKindOf(young.get(), &uGh05::sClassRecord));
    EXPECT_TRUE(ZeClassInfo::isKindOf(young.get(), &uGh14::sClassRecord));
    EXPECT_EQ(uGh05::sChildRecord[0].mId, 0x14);
    EXPECT_EQ(uGh05::sChildRecord[1].mId, 0x24);
}

TEST(Gh05, thePagesOfBothClassesFollowTheirOrder) {
    // uGh25 shows the pages of uGh05 first and its own after them, which is why mResMan turns up
    // twice in the string.
    const auto creature = std::make_unique<uGh25>();
    const std::string names = propertyNamesFrom(*creature, "Gh05");
    EXPECT_EQ(names,
              "Gh05,Gh05 Param,mDefaultHitRad,mNowScale,mTargetScale,mNowAlpha,mTargetAlpha,mIsSelfBomb,"
              "mSelfBombTimer,mIsHitCeiling,mIsHitWallMv,mIsHitWallWt,mHitCeilingTimer,mHitWallMvTimer,"
              "mHitWallWtTimer,,mResMan,,uGh25,uGh25 Param,mNeonRno,mNeonType,mNeonTimer,mNeonRatio,"
              "mNeonKeepTimer,,mResMan,,");
}

TEST_F(Gh05Test, itSwellsAndTurnsOpaqueAsItLosesLifeAndNeverShrinksBack) {
    auto creature = makeGh05Creature();
    creature->mDefaultHitRad = 50.0f;
    // The two update calls merely set targets from the life; beforeJointUpdate moves the scale and
    // alpha toward them a little per call, and 400 calls are enough to arrive. Full life gives
    // scale 1 and alpha 0, no life gives 3 and 1. The radius of node 0 follows as mDefaultHitRad
    // times the scale, 50 * 3 = 150. A target below the present value is not taken, so refilled
    // life changes nothing.
    const auto settle = [&] {
        creature->updateSizeFromLife();
        creature->updateAlphaFromLife();
        for (u32 i = 0; i < 400; ++i)
            creature->beforeJointUpdate();
    };
    settle();
    EXPECT_EQ(creature->mNowScale, 1.0f);
    EXPECT_EQ(creature->mNowAlpha, 0.0f);
    EXPECT_EQ(creature->mMaterialTransparency[1], 0);
    creature->mLife = 0.0f;
    settle();
    EXPECT_NEAR(creature->mNowScale, 3.0f, 1e-3f);
    EXPECT_NEAR(creature->mNowAlpha, 1.0f, 1e-3f);
    EXPECT_GE(creature->mMaterialTransparency[1], 254);
    EXPECT_EQ(creature->mHit.getNode(0)->mRadius, 150.0f);
    EXPECT_EQ(creature->mHit.getNode(1)->mRadius, 50.0f) << "only node 0 swells";
    creature->mLife = creature->mLifeMax;
    settle();
    EXPECT_NEAR(creature->mNowScale, 3.0f, 1e-3f);
    EXPECT_NEAR(creature->mNowAlpha, 1.0f, 1e-3f);
}

TEST(Gh05, theBlastGradeFollowsTheSwelling) {
    // The upper bound of a grade belongs to it: 1.0 is still grade 0 and 1.5 still grade 1, while
    // 1.5001 is already 2. Below 1 and far above 3 the grade stays at 0 and 2.
    const struct {
        f32 mScale;
        u32 mGrade;
    } cases[] = {{0.5f, 0}, {1.0f, 0}, {1.2f, 1}, {1.5f, 1}, {1.5001f, 2}, {3.0f, 2}, {10.0f, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(uGh05::getBlastGrade(c.mScale), c.mGrade) << c.mScale;
}

TEST_F(Gh05Test, aWeakHitOnABodyNodeSwellsAtOnceAndAKnockBackPushesInstead) {
    const struct {
        const char* mName;
        u8 mNode;
        u64 mAttribute;
        u16 mMotion;
        f32 mScale;
        bool mIsPushed;
    } cases[] = {{"weak", 3, 0, 97, 2.0f, false},
                 {"knock-back", 3, 1, 97, 1.0f, true},
                 {"core", 1, 0, 96, 1.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        auto creature = makeGh05Creature();
        // Half the life of 1000 asks for a scale halfway between 1 and 3, which is the 2.0 of the
        // weak hit. Attribute 1 turns the hit into a push and leaves the target scale at 1, and
        // node 1 is the core, which plays motion 96 and neither swells nor pushes.
        creature->mLife = 500.0f;
        // Filled in by hand in place of a collision: modeHandler3 reads the node, the attribute
        // and the direction of the hit from this record.
        cHit::DmgInfo& record = *creature->mHit.mpDmgInfo;
        record.Flag = true;
        record.NodeNo = c.mNode;
        record.Attribute = c.mAttribute;
        record.DmgVec = ZeVector3(0.0f, 0.0f, 1.0f);
        creature->mRno1 = 3;
        creature->mRno2 = 0;
        creature->modeHandler3();
        EXPECT_TRUE(creature->isPlaying(c.mMotion));
        EXPECT_EQ(creature->mTargetScale, c.mScale);
        EXPECT_EQ(length(creature->mSpd) > 0.0f, c.mIsPushed);
        EXPECT_TRUE(creature->mStatus & uGharl::kStatusBusy);
    }
}

TEST_F(Gh05Test, kindThreeWithASelfDestructionNeitherDiesNorTakesDamage) {
    for (u32 word : {0u, 60u}) {
        auto creature = makeGh05Creature();
        creature->mKind = 3;
        creature->mUserWork[2] = word;
        const cHitParam record;
        EXPECT_EQ(creature->survivesKill(0, 0), word != 0) << word;
        EXPECT_EQ(creature->filterDamageByNode(100, 2, record), word != 0 ? 0 : 100) << word;
    }
    // isCoreHit does more than answer: it sets bit 16 of mUCharFlag1 for node 1 and clears it
    // again for node 0, so the flag reflects the last node asked about.
    auto creature = makeGh05Creature();
    EXPECT_TRUE(creature->isCoreHit(1));
    EXPECT_NE(creature->mUCharFlag1 & (1u << 16), 0u);
    EXPECT_FALSE(creature->isCoreHit(0));
    EXPECT_EQ(creature->mUCharFlag1 & (1u << 16), 0u);
}

TEST_F(Gh05Test, thePulseReArmsHitNodeTwoEveryThirtyFramesWithANewId) {
    auto creature = makeGh05Creature<uGh25>(3, cHitTree::Node::TypeContact);
    creature->mId = 0x25;
    std::vector<u32> renewed;
    creature->mHit.getNode(2)->mUniqueID = cHitUniqueID::newId();  // an id the pulse cannot draw again
    u32 last = creature->mHit.getNode(2)->mUniqueID;
    for (u32 frame = 0; frame < 90; ++frame) {
        creature->updateBodyLight();
        const cHitTree::Node* node = creature->mHit.getNode(2);
        // The node is on in each frame, so a pulse cannot be told by mEntry. It is the change of
        // mUniqueID that marks one.
        ASSERT_TRUE(node->mEntry);
        ASSERT_EQ(node->getAtckParam()->mParam.Point, uGh05::sAttack[5].Point);
        if (node->mUniqueID != last)
            renewed.push_back(frame);
        last = node->mUniqueID;
    }
    // The first call renews the id at once and the second renewal comes 29 calls later, at 29;
    // after that the gap is 30, giving 59 and 89.
    EXPECT_EQ(renewed, (std::vector<u32>{0, 29, 59, 89})) << "at once, then every 30 frames";
    EXPECT_TRUE(creature->isLightMapEntrySet(1) && creature->isLightMapEntrySet(3));
    EXPECT_FALSE(creature->isLightMapEntrySet(4));
    EXPECT_EQ(creature->mGhTint[1].mRed, creature->mGhTint[1].mBlue) << "grey";
}

TEST_F(Gh05Test, theSelfDestructionOfUserWordTwoCountsFrames) {
    uGh05* never = placeAt(ZeVector3(0.0f, 300.0f, 0.0f));
    uGh05* timed = placeAt(ZeVector3(500.0f, 300.0f, 0.0f), 120);
    frame();
    ASSERT_EQ(timed->getState(), cUnit::StateAlive);
    EXPECT_TRUE(timed->mIsSelfBomb);
    EXPECT_FALSE(never->mIsSelfBomb);
    u32 frames = 0;  // after the set-up frame
    // The limit of 400 ends the loop if the unit does not blow up. The frame that ran the set-up
    // is not counted, so a user word of 120 has to give exactly 120 here.
    while (!(timed->mStatus & uCharacter::StatusDeathHandled) && frames < 400) {
        frame();
        ++frames;
    }
    EXPECT_EQ(frames, 120u);
    EXPECT_EQ(blastNum(), 1u);
    frame(200);
    EXPECT_FALSE(never->mStatus & uCharacter::StatusDeathHandled);
}

TEST_F(Gh05Test, withoutATargetItSettlesAHundredAboveTheFloorAndKeepsItsHeightWithoutOne) {
    const struct {
        f32 mX;
        f32 mHeight;
    } cases[] = {{0.0f, 100.0f}, {5000.0f, 300.0f}};  // over the stage's floor at 0, and beside it
    for (const auto& c : cases) {
        auto creature = makeGh05Creature(1);
        creature->mKind = 0;
        creature->setPos(ZeVector3(c.mX, 300.0f, 0.0f));
        creature->mHoverHeight = 200.0f;
        for (u32 i = 0; i < 200; ++i) {
            // adjustHover sets just the speed, so the test moves the creature itself. At 5 a frame
            // at most, the way from 300 down to 100 takes at least 40 frames, well within the 200.
            // The hover height of 200 does not show in the result, as there is no target.
            creature->adjustHover();
            ASSERT_LE(std::fabs(creature->mSpd.y), 5.0f);
            creature->setPos(creature->getPos() + ZeVector3(0.0f, creature->mSpd.y, 0.0f));
        }
        EXPECT_NEAR(creature->getPos().y, c.mHeight, 0.5f) << c.mX;
    }
}

TEST_F(Gh05Test, tenYoungAreTheLimitAndAFailedSpawnCounts) {
    uGh05* unit = placeAt(ZeVector3(0.0f, 300.0f, 0.0f));
    frame();
    ASSERT_NE(sBattle::spInstance, nullptr);
    // This count belongs to the battle and not to the unit, so it is cleared to keep young made
    // elsewhere out of the result.
    sBattle::spInstance->mGh14Cnt = 0;
    unit->mChildNum = 10;
    EXPECT_FALSE(unit->canSpawnChild());
    unit->spawnChildren();
    EXPECT_EQ(unit->mChildNum, 10u);
    // A full round makes four young, as the next test shows. From 8 the limit of ten leaves room
    // for two attempts, and mChildNum goes up by the attempts, not by the young that came of them.
    unit->mChildNum = 8;
    ASSERT_TRUE(unit->canSpawnChild());
    unit->spawnChildren();
    EXPECT_EQ(unit->mChildNum, 10u) << "two attempts, whatever they gave";
}

TEST_F(Gh05Test, withoutJoint22TheYoungCircleTheWorldOrigin) {
    writeModel("model\\gh\\gh05\\gh05", 10);
    uGh05* unit = placeAt(ZeVector3(1000.0f, 300.0f, 0.0f));
    frame();
    ASSERT_NE(sBattle::spInstance, nullptr);
    sBattle::spInstance->mGh14Cnt = 0;
    ASSERT_TRUE(unit->canSpawnChild());
    ASSERT_EQ(unit->getJoint(22), nullptr);
    unit->spawnChildren();
    const std::vector<uGh14*> young = unitsOf<uGh14>();
    ASSERT_EQ(young.size(), 4u);
    // The four places lie 100 from the origin and 50 below it, although the unit stands at (1000,
    // 300, 0): without joint 22 the unit's own position plays no part. The order of the young is
    // left open, so each place looks for a match among them.
    for (const ZeVector3& want : {ZeVector3(0.0f, -50.0f, 100.0f), ZeVector3(100.0f, -50.0f, 0.0f),
                                  ZeVector3(0.0f, -50.0f, -100.0f), ZeVector3(-100.0f, -50.0f, 0.0f)}) {
        EXPECT_TRUE(std::any_of(young.begin(), young.end(),
                                [&](const uGh14* y) { return length(y->getPos() - want) < 0.5f; }))
            << want.x << " " << want.z;
    }
}

TEST_F(Gh05Test, theBlastIsAtJoint26OrWithoutItAtTheCreaturesPositionEvenBeforeItsMatrixFollows) {
    for (const u32 joints : {30u, 10u}) {
        SCOPED_TRACE(joints);
        writeModel("model\\gh\\gh05\\gh05", joints);
        uGh05* unit = placeAt(ZeVector3(0.0f, 300.0f, 0.0f));
        frame();
        unit->mObjAdj.release();  // no push-apart node to take the blast's place
        ASSERT_EQ(unit->mObjAdj.getNode(0), nullptr);
        takeEffects(kShellLine);
        // As the drain's end: moved onto the host and blown up in the same frame.
        unit->setPos(ZeVector3(2000.0f, 40.0f, -500.0f));
        const uModel::Joint* joint = unit->getJoint(26);
        ASSERT_EQ(joint != nullptr, joints == 30u);
        // Worked out before explode is called. With joint 26 the place comes from its matrix,
        // which still holds the pose of the last frame. Without it the position just set counts,
        // giving (2000, 50, -500) after the 10 added to the height; taking the creature's matrix
        // instead would give the old place.
        const ZeVector3 want =
            (joint ? joint->mWorldMat.row(3) : unit->getPos()) + ZeVector3(0.0f, 10.0f, 0.0f);
        unit->explode();
        const uShellEffectA3* blast = nullptr;
        for (const cUnit* u = sUnit::spInstance->getLine(kShellLine).getTop(); u && !blast; u = u->getNext())
            blast = zeCast<uShellEffectA3>(u);
        ASSERT_NE(blast, nullptr);
        EXPECT_LT(length(blast->getPos() - want), 0.01f) << blast->getPos().x << " " << blast->getPos().y;
        remove(unit);
        takeEffects(kShellLine);
    }
}

TEST_F(Gh05Test, aDrainTakesOnlyFromTheLocalPlayersCharacterAndEndsAfterTwentyOneDrains) {
    for (u8 control : {uCharacter::ControlEnemy, uCharacter::ControlPlayer}) {
        SCOPED_TRACE(int(control));
        // The unit is given a plain pointer and no ownership, so it is removed at the end of the
        // pass while the host still exists.
        auto host = std::make_unique<TestGharl>();
        host->mControlStatus = control;
        host->mEnergyMax = host->mEnergy = 1000.0f;
        uGh05* unit = placeAt(ZeVector3(0.0f, 300.0f, 0.0f));
        frame();
        unit->mpHost = host.get();
        unit->mRno1 = 1;
        unit->mRno2 = 14;
        unit->mRno3 = 0;
        for (u32 i = 0; i < 2000 && unit->mRno3 < 2; ++i)
            unit->modeHandler1();
        if (control == uCharacter::ControlPlayer) {
            // 21 drains of 5 make 105, and 1000 - 105 leaves the host 895. The last drain also
            // lets go of the host and sets off the one blast.
            EXPECT_EQ(unit->mDrainEnergy, 105);
            EXPECT_EQ(host->mEnergy, 895.0f);
            EXPECT_EQ(unit->mpHost, nullptr);
            EXPECT_EQ(blastNum(), 1u);
        } else {
            EXPECT_EQ(unit->mDrainEnergy, 0);
            EXPECT_EQ(host->mEnergy, 1000.0f);
            EXPECT_FALSE(unit->mStatus & uGharl::kStatusBusy);
        }
        remove(unit);
        takeEffects(kShellLine);
    }
}

TEST_F(Gh05Test, aHostThatDiesWhileLatchedIsLetGoAndKeepsItsEnergy) {
    for (const u8 action : {13, 14, 15}) {
        SCOPED_TRACE(int(action));
        auto host = std::make_unique<TestGharl>();
        host->setState(cUnit::StateAlive);
        host->mControlStatus = uCharacter::ControlPlayer;
        host->mEnergyMax = host->mEnergy = 1000.0f;
        uGh05* unit = placeAt(ZeVector3(0.0f, 300.0f, 0.0f));
        frame();
        unit->mpHost = host.get();
        unit->mRno1 = 1;
        unit->mRno2 = action;
        unit->mRno3 = 0;
        unit->modeHandler1();
        // Shows that one call keeps hold of a living host, so the release found later is due to
        // the kill. This first call drains nothing yet, which is why the host must still have all
        // of its energy at the end.
        ASSERT_EQ(unit->mpHost, host.get());
        EXPECT_TRUE(unit->mStatus & uGharl::kStatusBusy);
        host->kill();
        for (u32 frame = 0; frame < 90; ++frame)
            unit->modeHandler1();
        EXPECT_EQ(unit->mpHost, nullptr);
        EXPECT_EQ(unit->getParent(), nullptr);
        EXPECT_FALSE(unit->mStatus & uGharl::kStatusBusy);
        EXPECT_EQ(host->mEnergy, 1000.0f) << "nothing drained from the dying host";
        EXPECT_EQ(unit->mDrainEnergy, 0);
        remove(unit);
    }
}

TEST_F(Gh05Test, aFallDeathThatNeverLandsHoldsFrame26) {
    uGh05* unit = placeAt(ZeVector3(5000.0f, 300.0f, 0.0f));
    frame();
    unit->requestActionForce(uCharacter::ModeDie, 0);
    // The motion is 30 frames long and would have run out twice over in this time. There is no
    // floor at x 5000 to end the fall, so the step stays at 1 and the motion is held at frame 26.
    frame(60);
    EXPECT_EQ(unit->mRno3, 1);
    EXPECT_TRUE(unit->isPlaying(106));
    EXPECT_EQ(unit->getMotion(0).mFrame, 26.0f);
    EXPECT_TRUE(unit->getMotion(0).mAttr & uModel::Motion::AttrHold);
}

TEST_F(Gh05Test, theModeZeroActionsPlayTheirMotionsAndHoldTheirBusyBit) {
    const auto yaw = [](const uGh05& unit) {
        const ZeVector3 f = quatToMatrix(unit.getQuat()).row(2);
        return std::atan2(f.x, f.z);
    };
    const struct {
        u8 mAction;
        u16 mMotion;
        bool mIsBusy;
        u32 mBusyCalls;  // calls until the countdown frees it; 0: held until the motion ends, or never busy
    } cases[] = {{0, 0, true, 0},  {1, 1, false, 0}, {2, 1, false, 0}, {3, 8, false, 0},
                 {4, 0, true, 30}, {5, 0, true, 30}, {6, 2, true, 0},  {7, 2, true, 0},
                 {8, 4, true, 0},  {9, 0, true, 30}, {16, 1, true, 31}};
    f32 turns[2] = {};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mAction));
        auto unit = makeGh05Creature();
        unit->mTargetPos = unit->getPos();
        unit->mMoveVec = unit->getPos();
        unit->mRno1 = 0;
        unit->mRno2 = c.mAction;
        unit->mRno3 = 0;
        const f32 before = yaw(*unit);
        unit->modeAction();
        EXPECT_TRUE(unit->isPlaying(c.mMotion));
        EXPECT_EQ((unit->mStatus & uGharl::kStatusBusy) != 0, c.mIsBusy);
        if (c.mAction == 16) {
            EXPECT_TRUE(unit->mObjAdj.mSleep && unit->mScrAdj.mSleep);
        }
        // One call has been made above. For 30 the loop adds 28, which makes 29 with the busy bit
        // still set, and the 30th call clears it. Action 16 needs 31 and wakes its two adjusters
        // by that same call.
        if (c.mBusyCalls != 0) {
            for (u32 call = 1; call < c.mBusyCalls - 1; ++call)
                unit->modeAction();
            EXPECT_TRUE(unit->mStatus & uGharl::kStatusBusy) << "one call before the end";
            unit->modeAction();
            // Without a countdown the busy bit hangs on the motion: a second call changes nothing,
            // and the bit goes once the end state is written.
            EXPECT_FALSE(unit->mStatus & uGharl::kStatusBusy);
        } else if (c.mIsBusy) {
            unit->modeAction();
            EXPECT_TRUE(unit->mStatus & uGharl::kStatusBusy);
            unit->getMotion(0).mState = uModel::Motion::StateEndNear;
            unit->modeAction();
            EXPECT_FALSE(unit->mStatus & uGharl::kStatusBusy);
        }
        if (c.mAction == 16) {
            EXPECT_FALSE(unit->mObjAdj.mSleep || unit->mScrAdj.mSleep) << "awake again";
        }
        // The whole spin is measured, from before the first call to after the 30th. At one unit of
        // 4096 per call that is 30 units, about 2.6 degrees, with opposite signs for actions 4 and
        // 5.
        if (c.mAction == 4 || c.mAction == 5)
            turns[c.mAction - 4] = yaw(*unit) - before;
    }
    EXPECT_NEAR(turns[0], -turns[1], 1e-5f) << "the two spins turn opposite ways";
    EXPECT_NEAR(std::fabs(turns[0]), 30.0f * 2.0f * kZePi / 4096.0f, 1e-4f) << "one unit a frame";

    // The word is read as a signed number, so u32(-10) gives a speed of -10 and the creature
    // sinks. Zero does not mean standing still but selects the default of 5.
    for (const u32 word : {0u, 12u, u32(-10)}) {
        auto unit = makeGh05Creature();
        unit->mUserWork[3] = word;
        unit->mRno1 = 0;
        unit->mRno2 = 9;
        unit->mRno3 = 0;
        unit->modeAction();
        EXPECT_EQ(unit->mSpd.y, word == 0 ? 5.0f : f32(s32(word))) << "user word 3 as the rising speed";
    }
}

TEST_F(Gh05Test, theDashFliesAtTheTargetForSixtyFramesOrUntilItsContact) {
    for (const bool isContact : {false, true}) {
        SCOPED_TRACE(isContact ? "contact" : "timed out");
        auto unit = makeGh05Creature();
        // The target is 5000 away in the direction (0.6, 0, 0.8), so a speed of 10 splits into 6
        // along x and 8 along z.
        unit->mTargetPos = ZeVector3(3000.0f, 0.0f, 4000.0f);
        unit->mRno1 = 1;
        unit->mRno2 = 12;
        unit->mRno3 = 0;
        unit->modeHandler1();
        EXPECT_TRUE(unit->isPlaying(48));
        EXPECT_TRUE(unit->mStatus & uGharl::kStatusBusy);
        unit->getMotion(0).mState = uModel::Motion::StateEndNear;
        unit->modeHandler1();
        EXPECT_TRUE(unit->isPlaying(50));
        unit->getMotion(0).mState = 0;
        unit->modeHandler1();
        EXPECT_NEAR(unit->mSpd.x, 6.0f, 1e-3f) << "ten a frame toward the target";
        EXPECT_NEAR(unit->mSpd.z, 8.0f, 1e-3f);
        EXPECT_NEAR(length(unit->mMoveVec), 1.0f, 1e-4f);
        if (isContact) {
            unit->mIsContact = 1;
            unit->modeHandler1();
            EXPECT_TRUE(unit->isPlaying(49));
            EXPECT_TRUE(unit->mStatus & uGharl::kStatusBusy);
            unit->getMotion(0).mState = uModel::Motion::StateEndNear;
            unit->modeHandler1();
        } else {
            // The call that set the speed was the first of the dash. These 58 make it 59, and the
            // 60th ends it without the closing motion 49 that a contact plays.
            for (u32 frame = 1; frame < 59; ++frame)
                unit->modeHandler1();
            EXPECT_TRUE(unit->mStatus & uGharl::kStatusBusy) << "one frame left";
            unit->modeHandler1();
        }
        EXPECT_FALSE(unit->mStatus & uGharl::kStatusBusy);
        EXPECT_EQ(unit->mSpd.x, 0.0f);
        EXPECT_EQ(unit->mSpd.z, 0.0f);
    }
}

TEST_F(Gh05Test, theBurnOutShowsTheFlamesOfItsKindThenBurstsAndTheBlastDeathsEnd) {
    const struct {
        // Effect numbers allowed for each id; 68 and 69 are the files 0x44 and 0x45 written in
        // SetUp, 167 and 168 are 0xA7 and 0xA8. The id is changed on an ordinary uGh05 after its
        // set-up, so the flames depend on mId and not on the class. An empty list means that
        // nothing may be shown.
        u8 mId;
        std::vector<u32> mFlames;
    } kinds[] = {{0x05, {68, 69}}, {0x14, {167, 168}}, {0x25, {}}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(int(k.mId));
        uGh05* unit = placeAt(ZeVector3(0.0f, 300.0f, 0.0f));
        frame();
        // Drops the effects of the set-up frame, which would otherwise be taken for flames.
        takeEffects();
        unit->mId = k.mId;
        unit->mRno1 = 3;
        unit->mRno2 = 8;
        unit->mRno3 = 0;
        unit->modeHandler3();
        EXPECT_TRUE(unit->isPlaying(107));
        const std::vector<std::string> shown = takeEffects();
        EXPECT_EQ(shown.empty(), k.mFlames.empty());
        for (const std::string& name : shown) {
            bool isFlame = false;
            for (u32 id : k.mFlames)
                isFlame = isFlame || name == effectFile(id);
            EXPECT_TRUE(isFlame) << name;
        }
        EXPECT_EQ(blastNum(), 0u);
        unit->getMotion(0).mState = uModel::Motion::StateEndNear;
        unit->modeHandler3();
        EXPECT_EQ(blastNum(), 1u) << "bursts at the motion's end";
        EXPECT_NE(unit->mStatus & uCharacter::StatusDeathHandled, 0u);
        remove(unit);
        takeEffects(kShellLine);
    }
    // Both deaths end in one blast. Action 3 bursts in its first call, while action 7 spends that
    // call on starting motion 97 and bursts in the second, without waiting for the motion to end.
    for (const u8 action : {3, 7}) {
        SCOPED_TRACE(int(action));
        uGh05* unit = placeAt(ZeVector3(0.0f, 300.0f, 0.0f));
        frame();
        unit->mRno1 = uCharacter::ModeDie;
        unit->mRno2 = action;
        unit->mRno3 = 0;
        unit->modeHandler4();
        if (action == 7) {
            EXPECT_TRUE(unit->isPlaying(97));
            EXPECT_EQ(blastNum(), 0u);
            unit->modeHandler4();
        }
        EXPECT_EQ(blastNum(), 1u);
        EXPECT_NE(unit->mStatus & uCharacter::StatusDeathHandled, 0u);
        remove(unit);
        takeEffects(kShellLine);
    }
}

TEST_F(Gh05Test, actionsOutsideTheTablesFallBackToTheirModesDefaults) {
    uGh05* unit = placeAt(ZeVector3(0.0f, 300.0f, 0.0f));
    frame();
    const struct {
        u8 mMode;
        u8 mAction;
        u8 mFallBack;
    } cases[] = {{0, 10, 0}, {0, 200, 0}, {1, 9, 12}, {1, 255, 12}};
    for (const auto& c : cases) {
        unit->mRno1 = c.mMode;
        unit->mRno2 = c.mAction;
        // A step left over from another action. The fallback has to start its action from the
        // beginning, so after one call the step is 1; had the 3 been kept, the default action
        // would have been entered halfway. Action 10 shows that a gap inside the table is treated
        // like a number beyond it.
        unit->mRno3 = 3;
        unit->runMode();
        EXPECT_EQ(unit->mRno2, c.mFallBack) << int(c.mMode) << " " << int(c.mAction);
        EXPECT_EQ(unit->mRno3, 1) << int(c.mMode) << " " << int(c.mAction);
    }
    unit->mRno1 = 1;
    // The three latching actions with no host to hold: they must finish at once and not stay busy
    // or attached to a parent.
    for (u8 latch : {13, 14, 15}) {
        unit->mRno2 = latch;
        unit->mRno3 = 0;
        unit->mpHost = nullptr;
        unit->runMode();
        EXPECT_FALSE(unit->mStatus & uGharl::kStatusBusy) << int(latch);
        EXPECT_EQ(unit->getParent(), nullptr);
    }
}

}  // namespace
