/*
 * Drives the uGh02 creature step by step through hiding, surfacing, its attacks, damage and death.
 * Three numbers steer it: mRno1 picks the mode, mRno2 the action and mRno3 the step within the
 * action. The tests write these, call the matching handler once per frame they want to pass, and
 * set the motion's frame or end state by hand to move the action on. Some results go to state that
 * outlives the creature, such as the music count, the defeat mark, the difficulty, the system
 * flags and the player slot, so tests reset what they rely on or change.
 */
#include "uGh02.h"
#include "CollisionTestSupport.h"
#include "GameShared.h"
#include "GharlRig.h"
#include "ZeProperty.h"
#include "ZePropertyTable.h"
#include "sHavok.h"
#include "sInfoManager.h"
#include "uCtrlCamera.h"
#include "uCtrlPlayer.h"
#include "uHuman.h"
#include "uOm.h"
#include "uShellModelBB.h"
#include "uVelderEffectEdit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr f32 kStageZ = 140000.0f;  // inside the creature's stage rectangle

/// The burrowing creature on the rig, with a hit set of 26 damage nodes when asked.
class Gh02Test : public GharlResourceTest {
protected:
    void SetUp() override {
        GharlResourceTest::SetUp();
        // The count is static. Starting each test at 0 keeps the exact numbers checked below true
        // whatever ran before.
        uGh02::sBgmUserNum = 0;
    }
    void TearDown() override {
        takeEffects(kShellLine);
        dropStageMesh();
        GharlResourceTest::TearDown();
    }
    static std::unique_ptr<uGh02> makeCreature(bool withNodes = false) {
        auto creature = std::make_unique<uGh02>();
        // The creature is not placed, so no frame runs it and its start on the first frame is
        // skipped; state and group are written by hand instead. Tests in which creatures must find
        // each other use place.
        creature->setState(cUnit::StateAlive);
        creature->mGroup = uCharacter::GroupCreature;
        if (withNodes)
            addDamageNodes(*creature, 26);
        return creature;
    }
    /// Ground for both the physics rays and the stage collision, 6000 square around (0, 0, z).
    void addGround(f32 z) {
        // The sizes are half extents: the box reaches 50 up from its centre at y -50, so its top
        // lies at y 0, and 3000 to each side.
        ASSERT_NE(sHavok::spInstance->createBoxBody(1, {3000.0f, 50.0f, 3000.0f}, 0.0f, {0.0f, -50.0f, z}, 2,
                                                    0.0f, 0.0f, 0.5f, 0.0f),
                  nullptr);
        SbcBuilder builder;
        builder.addPart();
        addFloor(builder, 0.0f, z, 3000.0f, 0.0f, false, 0x1000);
        ASSERT_NO_FATAL_FAILURE(addStageMesh(builder));
    }
    /// Mode 0 action `action` run until it leaves the search steps or 300 frames pass.
    static void runAppear(uGh02& creature, u8 action) {
        creature.mRno1 = 0;
        creature.mRno2 = action;
        creature.mRno3 = 0;
        // Step 4 begins the rise. The loop stops on reaching it, before the rise has run, so a
        // test can look at the chosen spot or go on by hand. The limit of 300 keeps a search that
        // never ends from hanging the test.
        for (u32 i = 0; i < 300 && creature.mRno3 < 4; ++i)
            creature.modeAction();
    }
};

TEST(Gh02, theConstructionTakesTheRecordHiddenAndAsleep) {
    const auto creature = std::make_unique<uGh02>();
    EXPECT_EQ(creature->mLifeMax, 50000.0f);
    EXPECT_EQ(creature->mEnergyMax, 2500.0f);
    EXPECT_EQ(creature->mCharParam.mWeight, 4500);
    EXPECT_EQ(uGh02::sParam.mCoreRatio[1], 130);
    EXPECT_EQ(uGh02::sParam.mPartsBreakScore[11], 3000);
    EXPECT_EQ(creature->getPartsLifeMax(11), 3000);
    EXPECT_EQ(creature->getPartsLifeMax(12), 0);
    EXPECT_EQ(creature->mpAtkParamList[0].Point, 1500);
    EXPECT_EQ(creature->mpAtkParamList[1].HitBackTimer, 3);
    EXPECT_TRUE(creature->mIsHiding && creature->mIsInitAppear && creature->mIsInitThreat);
    EXPECT_FALSE(creature->getAttr() & cUnit::AttrTrans) << "the draw flag";
    EXPECT_TRUE(creature->isDrawEnable());
    EXPECT_TRUE(creature->mHit.mSleep && creature->mObjAdj.mSleep && creature->mScrAdj.mSleep);
    // Core nodes run from 13 to 25, checked at both edges. Part n sits on node 13 + n, as the part
    // tests below rely on, so part 11 is node 24 and node 25 is core without a part.
    EXPECT_TRUE(creature->isCoreHit(13) && creature->isCoreHit(25));
    EXPECT_FALSE(creature->isCoreHit(12) || creature->isCoreHit(26));
    EXPECT_FALSE(creature->acceptsHitBack());
    EXPECT_EQ(uGh02::sFiles.mpCloth, std::string("model\\gh\\gh02\\gh02"));
    EXPECT_EQ(uGh02::sClassRecord.getId(), 0x03020000u);
}

TEST(Gh02, thePagesFollowTheirOrder) {
    const auto creature = std::make_unique<uGh02>();
    const std::string names = propertyNamesFrom(*creature, "Gh02");
    EXPECT_EQ(names,
              "Gh02,Gh02 Param,mIsHiding,mIsTail,mIsHitReq,mIsAppearanceEfc,mIsInitAppear,mIsInitThreat,"
              "mIsEatSuccess,mIsEatPlayer,mIsAppearFailed,mAppearRetryCnt,mHitRno,mIsBreath,mBreathRno,"
              "mIsTailShot,mTailShotRno,mTailShotCnt,mIsLiveEfc,mExcursionY,mExcursionDir,"
              "mPartsTransparency,mTailShotTimer,mAppearSeTimer,mChain,,mResMan,,");
}

TEST_F(Gh02Test, anotherCreatureNearbyOrEatingIsSeenButNotItself) {
    uGh02* first = static_cast<uGh02*>(place(new uGh02));
    uGh02* second = static_cast<uGh02*>(place(new uGh02));
    for (uGh02* unit : {first, second})
        unit->setState(cUnit::StateAlive);
    second->setPos(ZeVector3(1000.0f, 0.0f, 0.0f));
    // The reach is 2000 around the given point: the second creature at x 1000 is 1999 from the
    // first point and 2001 from the next. The point at 2900 is 1900 from the second creature
    // itself and 2900 from the first, so a true answer there would mean that it had counted
    // itself.
    EXPECT_TRUE(first->isOtherNear(ZeVector3(2999.0f, 0.0f, 0.0f)));
    EXPECT_FALSE(first->isOtherNear(ZeVector3(3001.0f, 0.0f, 0.0f)));
    EXPECT_FALSE(second->isOtherNear(ZeVector3(2900.0f, 0.0f, 0.0f))) << "itself";
    EXPECT_FALSE(uGh02::isOtherEating(first));
    second->mRno1 = 1;
    second->mRno2 = 17;
    EXPECT_TRUE(uGh02::isOtherEating(first));
    EXPECT_FALSE(uGh02::isOtherEating(second));
    second->mRno2 = 19;
    EXPECT_FALSE(uGh02::isOtherEating(first));
    // A request holds the action in the high byte and the mode in the low one, so 16 << 8 | 1 is
    // 0x1001, action 16 of mode 1. It counts as eating before the action has begun.
    second->mActReqNo = u16(16 << 8 | 1);
    EXPECT_TRUE(uGh02::isOtherEating(first)) << "asked to eat";
    second->setState(cUnit::StateKillRequested);
    EXPECT_FALSE(uGh02::isOtherEating(first));
    EXPECT_FALSE(first->isOtherNear(ZeVector3(1000.0f, 0.0f, 0.0f)));
    remove(first);
    remove(second);
}

TEST_F(Gh02Test, theMusicCountsEachCreatureOnceUntilTheLastIsGone) {
    auto first = makeCreature();
    auto second = makeCreature();
    for (u32 i = 0; i < 3; ++i) {
        // Step 0 is the entry of the hide. Going through it three times must raise the count once,
        // so the creature has to remember that it already counted itself.
        first->mRno3 = 0;
        first->actHide();
    }
    EXPECT_EQ(uGh02::sBgmUserNum, 1u);
    second->actHide();
    EXPECT_EQ(uGh02::sBgmUserNum, 2u);
    // Destroying a creature takes its count back, but only if it had raised one; otherwise the
    // quiet one below would take the count below 0.
    first.reset();
    EXPECT_EQ(uGh02::sBgmUserNum, 1u);
    second.reset();
    EXPECT_EQ(uGh02::sBgmUserNum, 0u);
    auto quiet = makeCreature();
    quiet.reset();
    EXPECT_EQ(uGh02::sBgmUserNum, 0u) << "one that never hid does not count down";
}

TEST_F(Gh02Test, aHitDuringAFlashDoesNotRestartIt) {
    auto creature = makeCreature();
    creature->receiveHit(nullptr, nullptr, nullptr);
    EXPECT_TRUE(creature->mIsHitReq);
    // Each update moves the value by 0.05, so ten of them give 0.5 on the way up. A restart would
    // show as a value back at 0.
    for (u32 i = 0; i < 10; ++i)
        creature->updateHitFlash();
    EXPECT_NEAR(creature->mPartsTransparency, 0.5f, 1e-4f);
    creature->receiveHit(nullptr, nullptr, nullptr);
    EXPECT_NEAR(creature->mPartsTransparency, 0.5f, 1e-4f);
    EXPECT_EQ(creature->mHitRno, 0u);
    u32 frames = 10;
    // The end comes on the 41st update: 20 up to 1, 20 back to 0 and one more that clears the
    // request. The limit of 100 stops the loop if the request is never cleared.
    while (creature->mIsHitReq && frames < 100) {
        creature->updateHitFlash();
        ++frames;
    }
    EXPECT_EQ(frames, 41u) << "20 up, 20 down and the end";
    EXPECT_EQ(creature->mPartsTransparency, 0.0f);
}

TEST_F(Gh02Test, theTailShotVolleyStopsOnceTheActionChanges) {
    auto creature = makeCreature();
    creature->mRno1 = 1;
    creature->mRno2 = 14;
    creature->mIsTailShot = true;
    for (u32 i = 0; i < 17; ++i)
        creature->updateTailShot();
    EXPECT_EQ(creature->mTailShotCnt, 18);
    // Action 15 still belongs to the volley, action 16 does not. The count stays at 18 while the
    // flag falls, so it is the change of action that ends the volley and not the last shot.
    creature->mRno2 = 15;
    creature->updateTailShot();
    EXPECT_TRUE(creature->mIsTailShot);
    creature->mRno2 = 16;
    creature->updateTailShot();
    EXPECT_FALSE(creature->mIsTailShot);
    EXPECT_EQ(creature->mTailShotCnt, 18) << "shots were left";
}

TEST_F(Gh02Test, theTailShotsAreMarkedControlledExactlyWhenTheCreaturesStatusIsNotZero) {
    // The creature's own bit set against its status, so that only the status can give the shots theirs.
    for (u8 status : {uCharacter::ControlNone, uCharacter::ControlPlayer, uCharacter::ControlEnemy}) {
        SCOPED_TRACE(int(status));
        auto creature = makeCreature();
        creature->mRno1 = 1;
        creature->mRno2 = 14;
        creature->mIsTailShot = true;
        creature->mControlStatus = status;
        // Status 0 gets the bit raised and the other two get it cleared. If the shots copied the
        // creature's bit, each pass would fail.
        creature->mStatus = status ? creature->mStatus & ~uCharacter::StatusControlled
                                   : creature->mStatus | uCharacter::StatusControlled;
        for (u32 i = 0; i < 10; ++i)
            creature->updateTailShot();
        const std::vector<uShellModelBB*> shots = unitsOf<uShellModelBB>(kShellLine);
        ASSERT_FALSE(shots.empty());
        for (const uShellModelBB* shot : shots) {
            EXPECT_EQ(shot->mControlStatus, status);
            EXPECT_EQ((shot->mStatus & uCharacter::StatusControlled) != 0, status != 0);
        }
        // The shots must go before the next status is tried, or unitsOf would also return those of
        // this pass.
        takeEffects(kShellLine);
    }
}

TEST_F(Gh02Test, withoutATailJointTheTailShotsStartAtTheWorldOrigin) {
    auto creature = makeCreature();
    creature->setPos(ZeVector3(500.0f, 200.0f, -300.0f));
    // The matrices are brought up to date, so the creature's own place at (500, 200, -300) is
    // there to be used. The shots still start at (0, 0, 0), which shows that a missing joint does
    // not fall back to the body.
    creature->updateLocalMatrix();
    creature->updateWorldMatrix();
    creature->mRno1 = 1;
    creature->mRno2 = 14;
    creature->mIsTailShot = true;
    for (u32 i = 0; i < 10; ++i)
        creature->updateTailShot();
    const std::vector<uShellModelBB*> shots = unitsOf<uShellModelBB>(kShellLine);
    ASSERT_FALSE(shots.empty());
    for (const uShellModelBB* shot : shots) {
        EXPECT_EQ(shot->getPos().x, 0.0f);
        EXPECT_EQ(shot->getPos().y, 0.0f);
        EXPECT_EQ(shot->getPos().z, 0.0f);
    }
    takeEffects(kShellLine);
}

TEST_F(Gh02Test, theFifthTryLooksBehindTheTargetAndTheSixthGivesUp) {
    TestGharl target;
    target.setPos(ZeVector3(0.0f, 0.0f, kStageZ));
    {
        auto creature = makeCreature();
        creature->mpTarget = &target;
        // There is no ground yet, so each try fails; the sixth gives up, sets mIsAppearFailed and
        // leaves the busy bit down.
        runAppear(*creature, 4);
        EXPECT_TRUE(creature->mIsAppearFailed);
        EXPECT_EQ(creature->mAppearRetryCnt, 6u);
        EXPECT_FALSE(creature->mStatus & uGharl::kStatusBusy);
    }
    // This ground reaches 3000 either way from a point 3000 behind the target, which faces +z. The
    // first four tries do not settle on it, and the fifth lands on its middle, straight behind the
    // target.
    addGround(kStageZ - 3000.0f);
    auto creature = makeCreature();
    creature->mpTarget = &target;
    runAppear(*creature, 8);
    EXPECT_FALSE(creature->mIsAppearFailed);
    EXPECT_EQ(creature->mAppearRetryCnt, 5u);
    EXPECT_LT(length(creature->getPos() - ZeVector3(0.0f, 0.0f, kStageZ - 3000.0f)), 1.0f);
    EXPECT_EQ(creature->mRno3, 4);
}

TEST_F(Gh02Test, theCirclingTrailAndTheSurfacingDustRideOnTheCreatureWhileItRaisesTheirOwnBits) {
    writeEffects({0x4000050, 0x4000057});
    addGround(kStageZ);
    const auto attached = [](const uGh02& creature, u32 id) -> const uVelderEffectEdit* {
        for (const uVelderEffectEdit* effect : unitsOf<uVelderEffectEdit>()) {
            if (effect->getUnitName() == effectFile(id) && effect->getModel() == &creature)
                return effect;
        }
        return nullptr;
    };
    auto circling = makeCreature();
    circling->setPos(ZeVector3(0.0f, 0.0f, kStageZ));
    circling->mRno1 = 0;
    circling->mRno2 = 3;
    circling->mRno3 = 0;
    circling->modeAction();
    circling->modeAction();
    EXPECT_EQ(circling->mRno3, 2);
    const uVelderEffectEdit* trail = attached(*circling, 0x4000050);
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->mSynchroFlag, 1u) << "the circling's bit";
    EXPECT_LT(length(trail->getOffsetVec() - ZeVector3(0.0f, 0.0f, -720.0f)), 0.01f) << "behind it";
    takeEffects();

    TestGharl target;
    // A target with mId 6 is surfaced under at its own position, so the rise needs no search
    // around it.
    target.mId = 6;
    target.setPos(ZeVector3(0.0f, 0.0f, kStageZ));
    auto rising = makeCreature();
    rising->mpTarget = &target;
    runAppear(*rising, 4);
    ASSERT_EQ(rising->mRno3, 4);
    rising->modeAction();
    rising->getMotion(0).mFrame = 20.0f;
    rising->modeAction();
    EXPECT_TRUE(rising->mIsAppearanceEfc);
    const uVelderEffectEdit* dust = attached(*rising, 0x4000057);
    ASSERT_NE(dust, nullptr);
    EXPECT_EQ(dust->mSynchroFlag, uGh02::kSynchroAppear) << "it ends with the appearance, not with the body";
    takeEffects();
}

TEST_F(Gh02Test, aTargetOfIdSixIsSurfacedUnderDirectly) {
    TestGharl target;
    target.mId = 6;
    target.setPos(ZeVector3(0.0f, 0.0f, kStageZ));
    addGround(kStageZ);
    auto creature = makeCreature();
    creature->mpTarget = &target;
    runAppear(*creature, 4);
    EXPECT_EQ(creature->mAppearRetryCnt, 0u);
    EXPECT_LT(length(creature->getPos() - target.getPos()), 1.0f);
}

TEST_F(Gh02Test, aPartBreakDropsFourPickupsOf500AndHidesItsBit) {
    auto creature = makeCreature(true);
    uOm::clearSpawnLog();
    creature->mIsPartsBreakReq[6] = true;
    creature->breakParts();
    EXPECT_FALSE(creature->mIsPartsBreakReq[6]);
    // Part 6 maps to damage node 13 + 6 = 19 and to display part 8 + 6 = 14. Node 18 belongs to
    // part 5 and must stay on, so an index one too low is caught.
    EXPECT_FALSE(creature->mHit.getNode(19)->mEntry);
    EXPECT_TRUE(creature->mHit.getNode(18)->mEntry);
    ASSERT_EQ(uOm::getSpawnLogNum(), 1u);
    EXPECT_EQ(uOm::getSpawnCall(0).mAmount, 500u);
    EXPECT_EQ(uOm::getSpawnCall(0).mCount, 4u);
    EXPECT_FALSE(creature->isPartsDisp(14));
}

TEST_F(Gh02Test, aBrokenPartSwitchesItsNodeOffAndOtherNodesTakeNoPartDamage) {
    auto creature = makeCreature(true);
    // Node 15 is part 2. It starts at 3000: the first hit leaves 2000 and the second takes the
    // rest, which breaks the part and switches its node off.
    EXPECT_TRUE(creature->damagePartHook(15, 1000, 0, 0));
    EXPECT_EQ(creature->getPartsLife(2), 2000);
    EXPECT_TRUE(creature->damagePartHook(15, 2000, 0, 0));
    EXPECT_TRUE(creature->isPartsBreak(2));
    EXPECT_FALSE(creature->mHit.getNode(15)->mEntry);
    // These nodes carry no part: 0 and 12 lie before the first, 25 after the last, and 99 is
    // beyond the 26 nodes of the set. The hook still returns true for them.
    for (u32 node : {0u, 12u, 25u, 99u}) {
        EXPECT_TRUE(creature->damagePartHook(node, 1000, 0, 0)) << node;
        EXPECT_TRUE(creature->mHit.getNode(node < 26 ? node : 0)->mEntry) << node;
    }
}

TEST_F(Gh02Test, theEatCatchesAHumanUnlessItIsInvincibleOrAnEasyPlayerIsSpared) {
    ASSERT_NE(sInfoManager::spInstance, nullptr);
    // The difficulty and the system flag are shared. The loop below uses EXPECT and no ASSERT, so
    // a failed case still reaches the lines that put them back.
    u8& difficulty = sInfoManager::spInstance->mGame.mSingleWork.mDifficulty;
    const u8 oldDifficulty = difficulty;
    const struct {
        const char* mName;
        u8 mGroup;
        u8 mControl;
        f32 mMuteki;
        u8 mDifficulty;
        bool mIsSpareFlag;
        u8 mAction;
        bool mIsCaught, mIsPlayer;
    } cases[] = {
        {"an enemy human", uCharacter::GroupHuman, uCharacter::ControlEnemy, 0.0f, 1, false, 16, true, false},
        {"the player", uCharacter::GroupHuman, uCharacter::ControlPlayer, 0.0f, 1, false, 16, true, true},
        {"the player on easy", uCharacter::GroupHuman, uCharacter::ControlPlayer, 0.0f, 0, false, 16, true,
         true},
        {"the player spared", uCharacter::GroupHuman, uCharacter::ControlPlayer, 0.0f, 0, true, 16, false,
         false},
        {"an enemy on easy with the flag", uCharacter::GroupHuman, uCharacter::ControlEnemy, 0.0f, 0, true,
         16, true, false},
        {"invincible", uCharacter::GroupHuman, uCharacter::ControlPlayer, 5.0f, 1, false, 16, false, false},
        {"a creature", uCharacter::GroupCreature, uCharacter::ControlEnemy, 0.0f, 1, false, 16, false, false},
        {"outside the eat", uCharacter::GroupHuman, uCharacter::ControlPlayer, 0.0f, 1, false, 17, false,
         false},
    };
    // Sparing takes difficulty 0, flag 0x400 and a player together: difficulty 0 without the flag
    // still ends in a catch, and so does the flag with an enemy human. A running mMutekiTimer, the
    // creature group or action 17 instead of 16 prevents the catch.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        difficulty = c.mDifficulty;
        if (c.mIsSpareFlag)
            mpMain->mSystemFlag |= 0x400;
        else
            mpMain->mSystemFlag &= ~0x400u;
        auto creature = makeCreature();
        creature->mRno1 = 1;
        creature->mRno2 = c.mAction;
        auto victim = std::make_unique<uHuman>();
        victim->setState(cUnit::StateAlive);
        victim->mGroup = c.mGroup;
        victim->mControlStatus = c.mControl;
        victim->mMutekiTimer = c.mMuteki;
        creature->onAttackContact(nullptr, nullptr, victim.get());
        EXPECT_EQ(creature->mIsEatSuccess, c.mIsCaught);
        EXPECT_EQ(creature->mIsEatPlayer, c.mIsPlayer);
    }
    mpMain->mSystemFlag &= ~0x400u;
    difficulty = oldDifficulty;
}

TEST_F(Gh02Test, theThreatsAndRoarsPlayTheirMotionsAndTheRoarThatLeavesRemovesItsCreature) {
    const auto yaw = [](const uGh02& creature) {
        // Row 2 of the matrix is the forward direction. atan2(x, z) makes +z angle 0, and the
        // target on +x lies a quarter turn away, so a turn towards it shows clearly in the angle.
        const ZeVector3 f = quatToMatrix(creature.getQuat()).row(2);
        return std::atan2(f.x, f.z);
    };
    const struct {
        u8 mAction;
        u16 mMotion;
        bool mIsTurning;
    } cases[] = {{1, 75, true}, {2, 75, false}, {9, 77, true}, {6, 14, true}, {7, 15, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mAction));
        auto creature = makeCreature();
        creature->mTargetPos = ZeVector3(1000.0f, 0.0f, 0.0f);
        creature->mRno1 = 0;
        creature->mRno2 = c.mAction;
        creature->mRno3 = 0;
        creature->mStatus |= uGharl::kStatusBusy;
        const f32 before = yaw(*creature);
        creature->modeAction();
        EXPECT_TRUE(creature->isPlaying(c.mMotion));
        EXPECT_EQ(std::fabs(yaw(*creature) - before) > 1e-4f, c.mIsTurning);
        creature->getMotion(0).mFrame = 30.0f;
        creature->modeAction();
        EXPECT_TRUE(creature->mStatus & uGharl::kStatusBusy) << "until the motion ends";
        creature->getMotion(0).mState = uModel::Motion::StateEndNear;
        creature->modeAction();
        EXPECT_FALSE(creature->mStatus & uGharl::kStatusBusy);
    }
    // Action 7 ends differently by kind: kind 1 asks for its own removal after the motion, kind 0
    // stays alive.
    for (const u8 kind : {0, 1}) {
        auto creature = makeCreature();
        creature->mKind = kind;
        creature->mRno1 = 0;
        creature->mRno2 = 7;
        creature->mRno3 = 0;
        creature->modeAction();
        creature->getMotion(0).mFrame = 30.0f;
        creature->modeAction();
        creature->getMotion(0).mState = uModel::Motion::StateEndNear;
        creature->modeAction();
        creature->modeAction();
        EXPECT_EQ(creature->getState(), kind == 1 ? cUnit::StateKillRequested : cUnit::StateAlive)
            << int(kind);
    }
    auto idle = makeCreature();
    idle->mRno2 = 11;
    idle->modeAction();
    EXPECT_EQ(idle->mRno3, 0) << "action 11 does nothing";
}

TEST_F(Gh02Test, theHideSinksAndSleepsTheCreatureAndHoldsItsBusyBitForSixtyFrames) {
    auto creature = makeCreature();
    // These fields start opposite to what the hide must leave, so one that it forgets to reset
    // shows up.
    creature->setTrans(true);
    creature->mIsTail = true;
    creature->mIsDamaged = 1;
    creature->mAppearRetryCnt = 3;
    creature->mIsAppearFailed = true;
    creature->mRno2 = 0;
    creature->modeAction();
    EXPECT_FALSE(creature->getAttr() & cUnit::AttrTrans) << "the draw flag";
    EXPECT_TRUE(creature->isDrawEnable());
    EXPECT_TRUE(creature->mIsHiding);
    EXPECT_TRUE(creature->mHit.mSleep && creature->mObjAdj.mSleep && creature->mScrAdj.mSleep);
    EXPECT_FALSE(creature->mIsTail);
    EXPECT_EQ(creature->mIsDamaged, 0);
    EXPECT_EQ(creature->mAppearRetryCnt, 0);
    EXPECT_FALSE(creature->mIsAppearFailed);
    EXPECT_GE(creature->mMutekiTimer, 1.0f);
    // With the call above these 59 make 60, and the busy bit is still up; the 61st call releases
    // it.
    for (u32 frame = 1; frame < 60; ++frame)
        creature->modeAction();
    EXPECT_TRUE(creature->mStatus & uGharl::kStatusBusy);
    creature->modeAction();
    EXPECT_FALSE(creature->mStatus & uGharl::kStatusBusy);
    EXPECT_EQ(uGh02::sBgmUserNum, 1u);
}

TEST_F(Gh02Test, theDeathSinksWaitsForASpotRisesOnceMoreAndEndsDefeated) {
    ASSERT_NE(sInfoManager::spInstance, nullptr);
    sInfoManager::spInstance->mIsGh02Defeated = 0;
    auto creature = makeCreature();
    creature->setPos(ZeVector3(0.0f, 0.0f, kStageZ));
    creature->setPartsAll(true);
    creature->mIsAppearanceEfc = true;
    creature->mRno1 = uCharacter::ModeDie;
    creature->mRno2 = 0;
    creature->mRno3 = 0;
    creature->modeHandler4();
    EXPECT_TRUE(creature->isPlaying(111)) << "the head's sinking";
    EXPECT_TRUE(creature->mStatus & uGharl::kStatusBusy);
    // By frame 20 of the sinking the surfacing dust must have been ended; the end of the motion
    // then hides the creature and leads to step 3.
    creature->getMotion(0).mFrame = 20.0f;
    creature->modeHandler4();
    EXPECT_FALSE(creature->mIsAppearanceEfc);
    creature->getMotion(0).mState = uModel::Motion::StateEndNear;
    creature->modeHandler4();
    EXPECT_TRUE(creature->mIsHiding);
    ASSERT_EQ(creature->mRno3, 3);
    for (u32 frame = 0; frame < 60; ++frame)
        creature->modeHandler4();
    EXPECT_EQ(creature->mRno3, 3) << "no ground for the last rise, no target: it waits";
    EXPECT_EQ(sInfoManager::spInstance->mIsGh02Defeated, 0);

    // Ground 16000 square appears, and the next call finds it, because step 3 keeps looking while
    // it waits. A physics body is enough here; no stage collision is added.
    ASSERT_NE(sHavok::spInstance->createBoxBody(1, {8000.0f, 50.0f, 8000.0f}, 0.0f, {0.0f, -50.0f, kStageZ},
                                                2, 0.0f, 0.0f, 0.5f, 0.0f),
              nullptr);
    creature->modeHandler4();
    ASSERT_EQ(creature->mRno3, 4);
    EXPECT_TRUE(creature->isPlaying(15));
    creature->getMotion(0).mFrame = 30.0f;
    creature->modeHandler4();
    creature->getMotion(0).mState = uModel::Motion::StateEndNear;
    creature->modeHandler4();
    // The end of the last rise hides display parts 16 and 17, passes on to step 0 of action 15 and
    // sets the defeat mark of this class, leaving that of uGh04 alone.
    EXPECT_FALSE(creature->isPartsDisp(16) || creature->isPartsDisp(17));
    EXPECT_EQ(creature->mRno2, 15);
    EXPECT_EQ(creature->mRno3, 0);
    EXPECT_EQ(sInfoManager::spInstance->mIsGh02Defeated, 1);
    EXPECT_EQ(sInfoManager::spInstance->mIsGh04Defeated, 0);
}

TEST_F(Gh02Test, aDeadBodyOutOfSightOrVanishingCountsAsHidden) {
    struct Case {
        bool mIsDrawn;
        u8 mAction;
        u8 mHidden;
    };
    // In action 14 the body counts as hidden when it is not drawn; in action 15 it counts as
    // hidden even while drawn.
    for (const Case& c : {Case{true, 14, 0}, Case{false, 14, 1}, Case{true, 15, 1}}) {
        auto creature = makeCreature();
        creature->setTrans(true);
        creature->setDrawEnable(c.mIsDrawn);
        creature->mIsHidden = 0;
        creature->mRno1 = uCharacter::ModeDie;
        creature->mRno2 = c.mAction;
        creature->mRno3 = 1;
        creature->update();
        EXPECT_EQ(creature->mIsHidden, c.mHidden) << "drawn " << c.mIsDrawn << ", action " << int(c.mAction);
        EXPECT_FALSE(creature->mSynchroFlag & uGh02::kSynchroAlive);
    }
}

TEST_F(Gh02Test, theBreathAndTailShotActionsPlayTheirMotionsUntilTheirEnds) {
    const struct {
        u8 mAction;
        u16 mMotion;
    } cases[] = {{11, 72}, {13, 74}, {14, 79}, {18, 84}};
    // Each of these actions raises the busy bit as it starts its motion and drops it at the
    // motion's end, so the call in between must leave it up.
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mAction));
        auto creature = makeCreature();
        creature->mRno1 = 1;
        creature->mRno2 = c.mAction;
        creature->modeHandler1();
        EXPECT_TRUE(creature->isPlaying(c.mMotion));
        EXPECT_TRUE(creature->mStatus & uGharl::kStatusBusy);
        creature->modeHandler1();
        EXPECT_TRUE(creature->mStatus & uGharl::kStatusBusy);
        creature->getMotion(0).mState = uModel::Motion::StateEndNear;
        creature->modeHandler1();
        EXPECT_FALSE(creature->mStatus & uGharl::kStatusBusy);
    }
    {
        SCOPED_TRACE("the breath frees its busy bit at frame 40");
        auto creature = makeCreature();
        creature->mRno1 = 1;
        creature->mRno2 = 12;
        creature->modeHandler1();
        EXPECT_TRUE(creature->isPlaying(74));
        // Action 12 plays the same motion 74 as action 13 but is released by the frame number: 39
        // is still busy, 40 is free although the motion has not ended.
        creature->getMotion(0).mFrame = 39.0f;
        creature->modeHandler1();
        EXPECT_TRUE(creature->mStatus & uGharl::kStatusBusy);
        creature->getMotion(0).mFrame = 40.0f;
        creature->modeHandler1();
        EXPECT_FALSE(creature->mStatus & uGharl::kStatusBusy);
    }
    {
        SCOPED_TRACE("the long tail shot");
        auto creature = makeCreature();
        creature->mRno1 = 1;
        creature->mRno2 = 15;
        creature->modeHandler1();
        EXPECT_TRUE(creature->isPlaying(80));
        // The first motion is timed by calls and not by its end: one call above and 189 here make
        // 190, and the 191st starts motion 81.
        for (u32 frame = 1; frame < 190; ++frame)
            creature->modeHandler1();
        EXPECT_TRUE(creature->isPlaying(80)) << "190 frames of the first motion";
        creature->modeHandler1();
        EXPECT_TRUE(creature->isPlaying(81));
        EXPECT_TRUE(creature->mStatus & uGharl::kStatusBusy);
        creature->getMotion(0).mState = uModel::Motion::StateEndNear;
        creature->modeHandler1();
        EXPECT_FALSE(creature->mStatus & uGharl::kStatusBusy);
    }
}

TEST_F(Gh02Test, theDamageReactionsMarkTheDamageAndWaitForTheirMotions) {
    for (const auto& [action, motion] : {std::pair<u8, u16>{1, 115}, {2, 114}}) {
        SCOPED_TRACE(int(action));
        auto creature = makeCreature();
        creature->mRno1 = 3;
        creature->mRno2 = action;
        creature->mRno3 = 0;
        creature->modeHandler3();
        EXPECT_TRUE(creature->isPlaying(motion));
        EXPECT_EQ(creature->mIsDamaged, 1);
        EXPECT_TRUE(creature->mStatus & uGharl::kStatusBusy);
        creature->modeHandler3();
        EXPECT_TRUE(creature->mStatus & uGharl::kStatusBusy);
        creature->getMotion(0).mState = uModel::Motion::StateEndNear;
        creature->modeHandler3();
        EXPECT_FALSE(creature->mStatus & uGharl::kStatusBusy);
    }
}

TEST_F(Gh02Test, theSwallowHoldsThePlayersCameraAndTheReleaseGivesItBackOnce) {
    cPlayer* slot = cPlayer::activate(0);
    ASSERT_NE(slot, nullptr);
    auto camera = std::make_unique<uCtrlCamera>(0);
    auto controller = std::make_unique<uCtrlPlayer>();
    auto human = std::make_unique<uHuman>();
    camera->setState(cUnit::StateAlive);
    controller->setState(cUnit::StateAlive);
    human->setState(cUnit::StateAlive);
    human->mGroup = uCharacter::GroupHuman;
    // The creature gets to the camera and to the swallowed human through player slot 0, so the
    // slot needs both a camera and a controller whose mpChar is that human.
    controller->mpChar = human.get();
    slot->mpCtrlCam = camera.get();
    slot->mpCtrlPl = controller.get();
    auto creature = makeCreature();
    creature->mIsEatSuccess = creature->mIsEatPlayer = true;
    creature->mRno1 = 1;
    creature->mRno2 = 17;
    creature->mRno3 = 0;
    creature->modeHandler1();
    EXPECT_EQ(camera->mMode, u32(uCtrlCamera::ModeFixedView));
    EXPECT_EQ(camera->mFixedTgt, creature->getPos()) << "the mouth, or the body without joints";
    EXPECT_EQ(camera->mFixedPos, creature->getPos() + ZeVector3(0.0f, 1000.0f, 1500.0f));
    EXPECT_FALSE(human->mIsEatEnd);
    creature->getMotion(0).mState = uModel::Motion::StateEndNear;
    creature->modeHandler1();
    EXPECT_TRUE(human->mIsEatEnd);
    EXPECT_EQ(creature->mIsCamRestoreReq, 1u);
    // Cleared by hand so that a second release would be seen, since the handler is called again
    // after the motion has ended.
    human->mIsEatEnd = false;
    creature->modeHandler1();
    EXPECT_FALSE(human->mIsEatEnd) << "released once";
    // The camera comes back with a delay: four updates leave it in the fixed view, the fifth
    // returns it to follow and clears the request.
    for (u32 frame = 0; frame < 4; ++frame)
        creature->updateCamRestore();
    EXPECT_EQ(camera->mMode, u32(uCtrlCamera::ModeFixedView));
    creature->updateCamRestore();
    EXPECT_EQ(camera->mMode, u32(uCtrlCamera::ModeFollow));
    EXPECT_EQ(creature->mIsCamRestoreReq, 0u);
    // The slot outlives this test, while the camera and the controller are destroyed at its end,
    // so its pointers must be cleared.
    slot->mpCtrlCam = nullptr;
    slot->mpCtrlPl = nullptr;
}

}  // namespace
