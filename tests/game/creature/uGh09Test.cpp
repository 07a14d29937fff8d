/*
 * Exercises a rolling creature and its variant forms by putting units into a chosen mode and
 * action by hand and stepping their mode handlers one call per frame. Progress is then read back
 * from the step counter mRno3, the busy bit in mStatus, the packed request in mActReqNo and the
 * motion on layer 0. Where a motion has to end or a jump has to land, the test writes that state
 * itself between two calls. Sounds, effects, the stage number and the common resources are shared
 * between cases, so tests drain or reset them before the next case looks.
 */
#include "uGh09.h"
#include "GameAreaSupport.h"
#include "GameShared.h"
#include "GharlRig.h"
#include "ZeProperty.h"
#include "ZePropertyTable.h"
#include "aVelderGame.h"
#include "cPlayer.h"
#include "sHavok.h"
#include "uCtrlPlayer.h"
#include "uGh05.h"
#include "uGh15.h"
#include "uHuman.h"
#include "uShellEffectA3.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

/// The hit sets need the collision system of the rig.
class Gh09Test : public GharlResourceTest {
protected:
    // Builds a unit that is alive and grouped as a creature without running its start routine, so
    // a test can set the kind, life or flags first. The 28 damage nodes give indices 0 to 27,
    // which covers the part nodes and the neighbours the tests probe; without them
    // mHit.getNode(23) would have nothing to return.
    template <class T = uGh09>
    static std::unique_ptr<T> makeCreature() {
        auto creature = std::make_unique<T>();
        creature->setState(cUnit::StateAlive);
        creature->mGroup = uCharacter::GroupCreature;
        addDamageNodes(*creature, 28);
        return creature;
    }
};

TEST(Gh09, theThreeFormsTakeTheirRecordsAndAttackLists) {
    const auto creature = std::make_unique<uGh09>();
    EXPECT_EQ(creature->mLifeMax, 7500.0f);
    EXPECT_EQ(creature->mEnergyMax, 150.0f);
    // Seven entries for parts 0 to 6: four light parts, two heavy ones, and a last entry that
    // expects 0 for the index just past them.
    const s32 lives[] = {800, 800, 800, 800, 4000, 4000, 0};
    for (u32 part = 0; part < std::size(lives); ++part)
        EXPECT_EQ(creature->getPartsLifeMax(part), lives[part]) << part;
    EXPECT_EQ(creature->mAtkParamNum, 3u);
    EXPECT_EQ(creature->mpAtkParamList[2].DestructionLevel, 2048u);
    EXPECT_EQ(creature->getBlendNum(), 2u);
    EXPECT_EQ(creature->mScrAdj.mRadius, 180.0f);
    EXPECT_EQ(creature->mGhLightMapScaleNum, uGh09::kTintNum);
    EXPECT_EQ(creature->getCollisionMask(), 0x18F400u);
    EXPECT_EQ(creature->getMotionNo(0), 4);
    EXPECT_EQ(creature->getMotionNo(29), 150);
    EXPECT_EQ(uGh09::sFootWave.mHitRadius, 50.0f);
    EXPECT_EQ(uGh09::sRollBody.mMoveTimer, 10000.0f);
    // The second form has a resource manager of its own but the same maximum life as the first;
    // the third form below differs in life, parts, attack list and camera.
    const auto rolling = std::make_unique<uGh89>();
    EXPECT_EQ(rolling->mpResMan, &uGh89::sResMan89);
    EXPECT_EQ(rolling->mLifeMax, 7500.0f);
    const auto player = std::make_unique<uGhA2>();
    EXPECT_EQ(player->mLifeMax, 16500.0f);
    EXPECT_EQ(player->getPartsLifeMax(0), 0);
    EXPECT_EQ(player->mAtkParamNum, 6u);
    EXPECT_EQ(player->mpAtkParamList[4].Point, 50);
    EXPECT_EQ(player->getPartsNum(), 0u);
    u32 views = 0;
    const CameraViewParam* view = player->getCameraViewTable(views);
    // The count is asserted before the table is indexed, so a shorter table ends the test here
    // instead of letting view[2] read past its end.
    ASSERT_EQ(views, 4u);
    EXPECT_EQ(view[1].CheckDist, 910.0f);
    EXPECT_EQ(view[2].PosDist, 0.0f);
    EXPECT_EQ(view[2].CenterOfsY, 410.0f);
    // The variable still holds 4 from the call above, so reading 0 afterwards proves that this
    // form writes the count itself and does not merely leave it alone.
    creature->getCameraViewTable(views);
    EXPECT_EQ(views, 0u) << "only the player's form";
    EXPECT_EQ(uGh09::sClassRecord.getId(), 0x03090000u);
    EXPECT_EQ(uGh89::sClassRecord.getId(), 0x03890000u);
    EXPECT_EQ(uGhA2::sClassRecord.getId(), 0x03A20000u);
}

// The names are compared as one joined string, so adding, renaming or moving a property fails
// here, and so does losing the empty name at the end.
TEST(Gh09, thePageFollowsItsOrder) {
    const auto creature = std::make_unique<uGh09>();
    const std::string names = propertyNamesFrom(*creature, "uGh09");
    EXPECT_EQ(names, "uGh09,mGh09Status,mFTimerGh09,mAppearRno,mIsAppearRolling,mDmgDir,mTgtPoint,mSlopeAdj,"
                     "mResMan,,");
}

// Actions 7 and 9 count as rolling by themselves, while 16 and 17 do so only with mIsAppearRolling
// set. Action 22 has that flag set as well and still takes full damage, so the flag alone does not
// protect.
TEST(Gh09, rollingTakesNoDamageAndHalfTheShrinkButTheLoopingRollTakesBoth) {
    const struct {
        u8 mAction;
        bool mIsAppearRolling;
        s32 mDamage;
        s16 mShrink;
    } cases[] = {{7, false, 0, 50},     {9, false, 0, 50},     {16, true, 0, 50},    {17, true, 0, 50},
                 {16, false, 100, 101}, {20, false, 100, 101}, {22, true, 100, 101}, {6, false, 100, 101}};
    for (const auto& c : cases) {
        const auto creature = std::make_unique<uGh09>();
        // The running action is packed with the mode in the low byte and the action in the high
        // byte: action 7 in mode 1 gives 0x0701.
        creature->mActNo = u16(c.mAction << 8 | 1);
        creature->mIsAppearRolling = c.mIsAppearRolling;
        const cHitParam record;
        EXPECT_EQ(creature->filterDamageByNode(100, 3, record), c.mDamage) << int(c.mAction);
        // The odd input shows how the halving rounds: 101 becomes 50 while rolling and stays 101
        // otherwise.
        EXPECT_EQ(creature->filterShrink(101, 3, record), c.mShrink) << int(c.mAction);
        EXPECT_EQ(creature->isRollTurn(), c.mAction == 20 || c.mAction == 22) << int(c.mAction);
    }
}

// The placement kind decides how the start routine leaves the creature: hidden with mode 0 action
// 149 requested, rolling in with action 7, lying as a corpse in one of three poses, or standing
// with no request. Kinds 19 and 255 check that values past the known ones fall back to the plain
// start.
TEST_F(Gh09Test, theStartFollowsThePlacementKind) {
    constexpr u16 kNone = uCharacter::kNoAction;
    const struct {
        u8 mKind;
        // The shift binds tighter than the bitwise or, so 1 | 7 << 8 is 0x0701, mode 1 with action
        // 7, and 149 << 8 is mode 0 with action 149.
        u16 mRequest;  // mode | action << 8
        bool mIsHidden;
        bool mIsCorpse;
    } cases[] = {
        {0, kNone, false, false},        {1, 149 << 8, true, false},      {6, 149 << 8, true, false},
        {7, 149 << 8, true, false},      {2, 1 | 7 << 8, false, false},   {3, 1 | 7 << 8, false, false},
        {16, 4 | 131 << 8, false, true}, {17, 4 | 132 << 8, false, true}, {18, 4 | 133 << 8, false, true},
        {19, kNone, false, false},       {255, kNone, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mKind));
        auto creature = makeCreature();
        // Shown and at full life beforehand, so a hidden unit or a life of 0 after the start can
        // only come from initRoutine.
        creature->setTrans(true);
        creature->mLife = creature->mLifeMax;
        creature->mKind = c.mKind;
        creature->initRoutine();
        EXPECT_EQ(creature->mActReqNo, c.mRequest);
        EXPECT_EQ((creature->getAttr() & cUnit::AttrTrans) == 0, c.mIsHidden);
        // Hiding goes through the AttrTrans attribute alone; draw enable stays on even for the
        // hidden kinds, and the hit and both position adjusters sleep instead.
        EXPECT_TRUE(creature->isDrawEnable());
        EXPECT_EQ(creature->mHit.mSleep, c.mIsHidden);
        EXPECT_EQ(creature->mScrAdj.mSleep && creature->mObjAdj.mSleep, c.mIsHidden);
        // Comparing with the whole mask asks for bits 1, 3 and 5 together; a creature with just
        // one or two of them does not count as a corpse.
        EXPECT_EQ((creature->mStatus & 0x2Au) == 0x2Au, c.mIsCorpse);
        EXPECT_EQ(creature->mLife == 0.0f, c.mIsCorpse);
    }
}

TEST_F(Gh09Test, theEntranceSoundPlaysOnItsStageOutsideADemo) {
    writeCommon();
    writeSound("EF\\EF_GH09_TOJO\\EF_GH09_TOJO", 1);
    ASSERT_TRUE(uGharl::requestCommonResources());
    // Drains whatever was played during the setup, so that the count in each case starts from
    // zero.
    takeSounds();
    // The sound needs stage 0x223 and no demo. The stages on either side, 0x222 and 0x224, guard
    // against a range check where an exact match is wanted.
    const struct {
        u32 mStage;
        bool mIsDemo;
        bool mIsPlayed;
    } cases[] = {{0x223, false, true}, {0x223, true, false}, {0x222, false, false}, {0x224, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mStage);
        // The stage number sits above the low byte of the word, so stage 0x223 is stored as
        // 0x22300.
        aVelderGame::mMissionStageNo = c.mStage << 8;
        auto creature = makeCreature();
        creature->mpResMan = &uGharl::mResMan;
        creature->mDemoMode = c.mIsDemo;
        creature->initRoutine();
        EXPECT_EQ(creature->getState(), cUnit::StateAlive);
        const auto plays = takeSounds();
        ASSERT_EQ(plays.size(), c.mIsPlayed ? 1u : 0u);
        if (c.mIsPlayed) {
            EXPECT_EQ(plays[0].second, 0);
        }
        // The shared manager was put in by hand, so it is taken out again before the creature is
        // destroyed and before the common resources are released.
        creature->mpResMan = nullptr;
    }
    // The stage number is static and would carry the last case, 0x22400, into the tests that
    // follow.
    aVelderGame::mMissionStageNo = 0;
    uGharl::releaseCommonResources();
}

TEST_F(Gh09Test, theDeathStartSoundsByTheFreezeExceptForACorpse) {
    writeCommon();
    ASSERT_TRUE(uGharl::requestCommonResources());
    takeSounds();
    const struct {
        u8 mKind;
        bool mIsFrozen;
        s32 mSe;  // -1: none
    } cases[] = {{0, false, 26},  {15, false, 26}, {16, false, -1}, {18, false, -1},
                 {19, false, 26}, {0, true, 33},   {17, true, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mKind));
        auto creature = makeCreature();
        creature->mpResMan = &uGharl::mResMan;
        creature->mKind = c.mKind;
        if (c.mIsFrozen)
            creature->mStatus |= uGharl::kStatusFrozen;
        creature->onDieStart();
        const auto plays = takeSounds();
        ASSERT_EQ(plays.size(), c.mSe < 0 ? 0u : 1u);
        if (c.mSe >= 0) {
            EXPECT_EQ(plays[0].first, uGharl::mResMan.getSound(uGharl::kCommonSoundSlot));
            EXPECT_EQ(plays[0].second, c.mSe);
        }
        creature->mpResMan = nullptr;
    }
    // The effects the deaths left behind are cleared too, so that they do not turn up in a later
    // test's list.
    takeEffects();
    uGharl::releaseCommonResources();
}

// A maximum of 0 must not be divided by. The ratio is taken as 0 although the life is 500, which
// gives the tint of a dying body, red 255 with no green and no blue.
TEST_F(Gh09Test, withoutALifeMaximumTheBodyTintsAsAtNoLife) {
    auto creature = makeCreature();
    creature->mLifeMax = 0.0f;
    creature->mLife = 500.0f;
    creature->update();
    const uGharl::GhTint& body = creature->mpGhLightMapScale[2];
    EXPECT_EQ(body.mRed, 255.0f);
    EXPECT_EQ(body.mGreen, 0.0f) << "ratio 0: pure red";
    EXPECT_EQ(body.mBlue, 0.0f);
}

TEST_F(Gh09Test, theBodyBitNeedsTheUnitDrawnAndDrawEnabled) {
    struct Case {
        bool mIsTrans;
        bool mIsDrawEnable;
        bool mIsBody;
    };
    for (const Case& c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
        auto creature = makeCreature();
        creature->mLife = creature->mLifeMax;
        creature->setTrans(c.mIsTrans);
        creature->setDrawEnable(c.mIsDrawEnable);
        // Cleared before the update, so bit 3 can only be there if this very update set it.
        creature->mSynchroFlag = 0;
        creature->update();
        EXPECT_EQ((creature->mSynchroFlag & (1u << 3)) != 0, c.mIsBody)
            << "drawn " << c.mIsTrans << ", draw enable " << c.mIsDrawEnable;
    }
}

// Part 2 owns display bits 8 and 38 and damage node 23. Bit 7 and node 22 are checked as
// neighbours that must survive the break.
TEST_F(Gh09Test, breakingPartTwoHidesItsBitsAndItsNodeButThePlayerKeepsItsParts) {
    auto creature = makeCreature();
    creature->mIsPartsBreakReq[2] = true;
    creature->mIsPartsBreakReq[5] = true;
    creature->breakParts();
    // Both requests are consumed, also the one for part 5, so a break is carried out once and not
    // again on the next call.
    EXPECT_FALSE(creature->mIsPartsBreakReq[2] || creature->mIsPartsBreakReq[5]);
    EXPECT_FALSE(creature->isPartsDisp(8));
    EXPECT_FALSE(creature->isPartsDisp(38));
    EXPECT_TRUE(creature->isPartsDisp(7));
    EXPECT_FALSE(creature->mHit.getNode(23)->mEntry);
    EXPECT_TRUE(creature->mHit.getNode(22)->mEntry);
    auto player = makeCreature();
    // Under player control breakParts returns with the request still pending and the node still in
    // use, so nothing is broken and nothing is consumed.
    player->mControlStatus = uCharacter::ControlPlayer;
    player->mIsPartsBreakReq[2] = true;
    player->breakParts();
    EXPECT_TRUE(player->mIsPartsBreakReq[2]);
    EXPECT_TRUE(player->mHit.getNode(23)->mEntry);
}

// Two outcomes are checked apart: whether a foot gets a contact effect and whether that contact
// starts a pad vibration. Both the running action and the requested one can suppress them, so a
// foot already goes quiet in the frame in which a roll, a death or a dive is requested.
TEST_F(Gh09Test, theFeetsEffectsAndVibrationFollowTheRunningAndTheRequestedAction) {
    constexpr u16 kNone = uCharacter::kNoAction;
    const auto pack = [](u8 mode, u8 action) { return u16(mode | action << 8); };
    const struct {
        const char* mpName;
        u16 mAct, mRequest;
        u16 mMotion;
        // The two columns differ in a single case, the requested jump, where the foot still raises
        // its effect but the pad stays still. For a requested turn the motion decides: 35 lets
        // both through and 4 blocks both.
        bool mIsContact, mIsTouch;
    } kCases[] = {
        {"walking", pack(0, 241), kNone, 0, true, true},
        {"rolling at its target", pack(1, 7), kNone, 0, false, false},
        {"turning in a roll", pack(1, 20), kNone, 0, false, false},
        {"a death requested", pack(0, 0), pack(4, 14), 0, false, false},
        {"the hidden start requested", pack(0, 0), pack(0, 149), 0, false, false},
        {"a turn requested in its turn motion", pack(0, 240), pack(0, 240), 35, true, true},
        {"a turn requested in another motion", pack(0, 240), pack(0, 240), 4, false, false},
        {"a jump requested", pack(0, 243), pack(0, 243), 0, true, false},
        {"a dive requested", pack(0, 0), pack(1, 19), 0, false, false},
        {"another attack requested", pack(0, 0), pack(1, 22), 0, true, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mpName);
        auto creature = makeCreature<uGhA2>();
        // Foot effects need the update routine; the unit at the end of this test is left without
        // it and gets -1 for the same joint 7.
        creature->mRno0 = uCharacter::RoutineUpdate;
        creature->mActNo = c.mAct;
        creature->mActReqNo = c.mRequest;
        creature->getMotion(0).mMotionNo = c.mMotion;
        creature->mControlStatus = uCharacter::ControlPlayer;
        // The vibration is looked up in this table, so it is set by hand here, as is the player
        // control, because no start routine has run to do it.
        creature->mpGhPadVib = uGharl::getPadVibTable(0xA2);
        EXPECT_EQ(creature->getEffectId(7), c.mIsContact ? 0x4000062 : -1);
        EXPECT_EQ(creature->getEffectId(29), c.mIsContact ? 0x4000062 : -1);
        EXPECT_EQ(creature->getEffectId(8), -1) << "no foot";
        creature->onFootContact(7);
        EXPECT_EQ(creature->mPadRequest.mActive, c.mIsTouch ? 1 : 0);
    }
    auto starting = makeCreature();
    EXPECT_EQ(starting->getEffectId(7), -1) << "not before the update routine";
}

TEST(Gh09, theFootstepsJointsAndTheRouteWalksGaits) {
    const auto creature = std::make_unique<uGh09>();
    EXPECT_EQ(creature->getDownEffectId(0), 0x40000FE);
    EXPECT_EQ(creature->getDownEffectRange(), 800.0f);
    // Kinds 1, 2 and 3 have joints 21, 23 and 27. Kinds past the list, such as 4 and 200, fall
    // back to 21 and must not read beyond a table.
    const std::pair<u32, u32> kJoints[] = {{0, 0}, {1, 21}, {2, 23}, {3, 27}, {4, 21}, {200, 21}};
    for (const auto& [kind, joint] : kJoints)
        EXPECT_EQ(creature->getDownEffectJoint(kind), joint) << kind;
    // Stop, walk and turn share their motion numbers across all the forms listed; the run is what
    // tells the rolling kind, with 2, from the swelling kind, with 8.
    const struct {
        const char* mpName;
        std::unique_ptr<uFighter> mpCreature;
        s32 mStop, mWalk, mRun, mTurn;
    } kGaits[] = {
        {"rolling creature", std::make_unique<uGh09>(), 0, 1, 2, 1},
        {"player's rolling creature", std::make_unique<uGhA2>(), 0, 1, 2, 1},
        {"lava creature", std::make_unique<uGh15>(), 0, 1, 2, 1},
        {"swelling creature", std::make_unique<uGh05>(), 0, 1, 8, 1},
        {"neon swelling creature", std::make_unique<uGh25>(), 0, 1, 8, 1},
    };
    for (const auto& g : kGaits) {
        SCOPED_TRACE(g.mpName);
        EXPECT_EQ(g.mpCreature->getStopMotion(), g.mStop);
        EXPECT_EQ(g.mpCreature->getWalkMotion(), g.mWalk);
        EXPECT_EQ(g.mpCreature->getRunMotion(), g.mRun);
        EXPECT_EQ(g.mpCreature->getTurnMotion(), g.mTurn);
    }
    EXPECT_EQ(std::make_unique<uGh05>()->getDownEffectRange(), 200.0f);
}

TEST_F(Gh09Test, thePlayersFormBreaksNoPartsAndItsStepsInLavaSplash) {
    writeEffects({0x400018E});
    const rSoundRequest* magma = writeSound("MT\\MT_MAGMA\\MT_MAGMA", 9);
    auto player = makeCreature<uGhA2>();
    EXPECT_FALSE(player->hasBreakableParts());
    EXPECT_TRUE(makeCreature()->hasBreakableParts());
    takeSounds();
    // The first step is taken without the lava flag and must leave nothing. The same unit then
    // gets the flag and a lava height, so the splash in the second step is due to the lava alone.
    player->onStepTick();
    EXPECT_TRUE(takeEffects().empty()) << "off the lava a step splashes nothing";
    player->mUCharFlag0 |= uCharacter::Flag0Lava;
    player->mLavaPos = ZeVector3(0.0f, -20.0f, 0.0f);
    player->onStepTick();
    EXPECT_EQ(takeEffects(), std::vector<std::string>{effectFile(0x400018E)});
    EXPECT_EQ(takeSounds(), (std::vector<std::pair<const cResource*, s32>>{{magma, 2}}));
    // This unit gets the lava flag but no sound check; it shows that the splash belongs to the
    // player's form and not to being in lava.
    auto plain = makeCreature();
    plain->mUCharFlag0 |= uCharacter::Flag0Lava;
    plain->onStepTick();
    EXPECT_TRUE(takeEffects().empty()) << "the other forms keep the base's silence";
}

TEST_F(Gh09Test, thePlayersFormSplashesInTheWaterWhereEveryFormRaisesItsDustOnLand) {
    ASSERT_TRUE(enterGameArea(*sAreaManager::getInstance()));
    // The box is centred at height -50 and reaches 50 upward, which puts its top, the ground the
    // probes find, at height 0.
    ASSERT_NE(sHavok::spInstance->createBoxBody(1, {3000.0f, 50.0f, 3000.0f}, 0.0f, {0.0f, -50.0f, 0.0f}, 2,
                                                0.0f, 0.0f, 0.5f, 0.0f),
              nullptr);
    writeEffects(
        {0x4000067, 0x400011D, 0x4000113, 0x4000065, 0x400018A, 0x4000189, 0x4000066, 0x400011F, 0x400018B});
    using Files = std::vector<std::string>;
    const auto files = [](std::initializer_list<u32> ids) {
        Files names;
        for (u32 id : ids)
            names.push_back(effectFile(id));
        return names;
    };
    // The creature stands on the ground at height 0: a surface at 100 crosses the probes of the shock
    // wave (200 above to 100 below) and of the rolling body (250 above to 50 below); one at 1000 is deep.
    const struct {
        const char* mpName;
        bool mIsPlayer;
        bool mHasWater;
        f32 mHeight;
        Files mShock, mRoll, mLanding;
    } cases[] = {
        {"on land", true, false, 0.0f, files({0x4000067}), files({0x4000065}), files({0x4000066})},
        {"shallow water", true, true, 100.0f, files({0x4000113}), files({0x4000189}), files({0x400018B})},
        {"deep water", true, true, 1000.0f, files({0x400011D}), files({0x400018A}), files({0x400011F})},
        {"another form in water", false, true, 100.0f, files({0x4000067}), files({0x4000065}),
         files({0x4000066})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpName);
        // Water is set anew for each case, including the dry one, so that no surface from the case
        // before is left over.
        setStageWater(c.mHasWater, c.mHeight);
        std::unique_ptr<uGh09> creature;
        if (c.mIsPlayer)
            creature = makeCreature<uGhA2>();
        else
            creature = makeCreature();
        // The floor contact is written by hand because no collision pass runs here; the effects
        // below start from this hit flag, floor material and hit position.
        creature->mScrAdj.mHitFlag = 1;
        creature->mScrAdj.mFloorMaterial = 2;
        creature->mScrAdj.mHitPos = ZeVector3();
        takeEffects();
        // The effects are drained after each of the three calls, so every list holds what that one
        // call raised. The order of the calls does not matter for the water, which stays the same
        // within a case.
        creature->spawnShockWave0();
        EXPECT_EQ(takeEffects(), c.mShock);
        creature->updateRollGroundEffect();
        EXPECT_EQ(takeEffects(), c.mRoll);
        creature->spawnRollLanding();
        EXPECT_EQ(takeEffects(), c.mLanding);
        // The shock wave also leaves a shell unit on its own line, which the plain drain does not
        // cover; it is removed here so that it does not live on into the next case.
        takeEffects(kShellLine);
    }
}

TEST_F(Gh09Test, withoutItsFootJointTheShockWaveStartsAtTheCreaturesPosition) {
    auto creature = makeCreature();
    // No model is loaded, so joint 25 does not exist. The wave then has to start from the
    // creature's own position, raised by 10: (700, 0, 300) becomes (700, 10, 300).
    ASSERT_EQ(creature->getJoint(25), nullptr);
    creature->setPos(ZeVector3(700.0f, 0.0f, 300.0f));
    takeEffects(kShellLine);
    creature->spawnShockWave0();
    const uShellEffectA3* wave = nullptr;
    // Walks the shell line from its top and stops at the first unit that is a shock wave, since
    // other shells may share the line.
    for (const cUnit* u = sUnit::spInstance->getLine(kShellLine).getTop(); u && !wave; u = u->getNext())
        wave = zeCast<uShellEffectA3>(u);
    ASSERT_NE(wave, nullptr);
    EXPECT_LT(length(wave->getPos() - ZeVector3(700.0f, 10.0f, 300.0f)), 0.01f)
        << wave->getPos().x << " " << wave->getPos().z;
    takeEffects(kShellLine);
}

// Nodes 21 to 24 stand for parts 0 to 3. The hit of 100 on node 21 takes part 0 from 800 to 700
// and the one on node 24 does the same for part 3, while nodes 0, 20, 25 and 27 wear no part. Part
// 1 keeps its 800 because node 22 is not hit.
TEST_F(Gh09Test, onlyTheFourPartNodesWearTheirParts) {
    auto creature = makeCreature();
    for (u32 node : {0u, 20u, 21u, 24u, 25u, 27u})
        EXPECT_TRUE(creature->damagePartHook(node, 100, 0, 0)) << node;
    EXPECT_EQ(creature->getPartsLife(0), 700);
    EXPECT_EQ(creature->getPartsLife(3), 700);
    EXPECT_EQ(creature->getPartsLife(1), 800);
    EXPECT_EQ(creature->getPartsLife(4), 4000);
}

/// Counts the rolling operations the routines call.
class CountingGh09 : public uGh09 {
public:
    // Neither override calls the base, so the routines can be stepped without effect files or a
    // shell line, and a landing is seen purely as a count.
    void spawnRollLanding() override { ++mLandings; }
    void spawnRollHitShells() override { ++mShells; }
    u32 mLandings = 0;
    u32 mShells = 0;
};

// Mode and action are stored twice because they are read from two places: the mode handlers
// dispatch on mRno1 and mRno2, while queries such as the damage filter look at the packed mActNo.
// Setting one without the other would leave the unit in a mixed state. No start routine runs and
// no damage nodes are added.
std::unique_ptr<CountingGh09> makeRoller(u8 mode, u8 action) {
    auto creature = std::make_unique<CountingGh09>();
    creature->setState(cUnit::StateAlive);
    creature->mRno1 = mode;
    creature->mRno2 = action;
    creature->mActNo = u16(action << 8 | mode);
    return creature;
}

// The two distances lie on either side of 150. The target is straight to the side, a quarter turn
// off the facing, so any homing shows in the y part of the rotation; at 149 the creature keeps
// rolling straight on.
TEST(Gh09Action, theHomingRollTurnsOnlyBeyond150AndTheSideRollsSteerAside) {
    for (f32 distance : {149.0f, 151.0f}) {
        auto creature = makeRoller(1, 7);
        creature->mTargetPos = ZeVector3(distance, 0.0f, 0.0f);
        // The first call enters the roll and makes the hit shells; the second one does the
        // steering that is checked below.
        creature->modeHandler1();
        EXPECT_EQ(creature->mShells, 1u);
        creature->modeHandler1();
        EXPECT_EQ(creature->getQuat().y != 0.0f, distance > 150.0f) << distance;
    }
    // The point to roll at is the target plus an offset of 5000 to the side, turned with the
    // direction to the target. Action 8 takes the side toward -x and action 9 the one toward +x.
    // Straight behind, the half-turn flips the offset, so action 9 gives (-5000, 0, -1000).
    const struct {
        u8 mAction;
        ZeVector3 mTarget;
        ZeVector3 mPoint;
    } cases[] = {
        {8, {0.0f, 0.0f, 1000.0f}, {-5000.0f, 0.0f, 1000.0f}},
        {9, {0.0f, 0.0f, 1000.0f}, {5000.0f, 0.0f, 1000.0f}},
        {9, {0.0f, 0.0f, -1000.0f}, {-5000.0f, 0.0f, -1000.0f}},  // straight behind: a half-turn
        // Up and to the side: the arc from (0, 0, 1) carries (5000, 0, 0) to (2500, -2500, -3535.53).
        {9, {1000.0f, 1000.0f, 0.0f}, {3500.0f, -1500.0f, -3535.534f}},
    };
    for (const auto& c : cases) {
        auto creature = makeRoller(1, c.mAction);
        creature->mTargetPos = c.mTarget;
        creature->modeHandler1();
        EXPECT_LT(length(creature->mTgtPoint - c.mPoint), 0.01f) << int(c.mAction) << " " << c.mTarget.z;
    }
}

TEST(Gh09Action, theRollEndHoldsItsPoseInTheAirAndLandsOnce) {
    for (u8 action : {11, 12}) {
        auto ending = makeRoller(1, action);
        for (u32 frame = 0; frame < 2; ++frame) {
            // Cleared before each call, so bit 11 has to be raised again in every frame and cannot
            // be left over from the first.
            ending->mMomentFlag = 0;
            ending->modeHandler1();
            EXPECT_TRUE(ending->mMomentFlag & (1u << 11))
                << "still a rolling routine, action " << int(action);
        }
    }
    auto creature = makeRoller(1, 11);
    creature->modeHandler1();
    EXPECT_EQ(creature->mJump.mRno, u32(cJump::PhaseFall));
    EXPECT_TRUE(creature->mStatus & uGharl::kStatusBusy);
    // No motion data is loaded, so the frame is moved forward by hand. As long as the jump is
    // still falling the motion is held, however many frames pass, and no landing is counted.
    creature->getMotion(0).mFrame = 40.0f;
    for (u32 frame = 0; frame < 5; ++frame) {
        creature->modeHandler1();
        EXPECT_TRUE(creature->getMotion(0).mAttr & uModel::Motion::AttrHold) << frame;
    }
    EXPECT_EQ(creature->mLandings, 0u);
    // The touch-down is set by hand. The second call after it shows that the landing is spawned on
    // the change to the ground and not on every frame spent there.
    creature->mJump.mRno = cJump::PhaseGround;
    creature->modeHandler1();
    creature->modeHandler1();
    EXPECT_FALSE(creature->getMotion(0).mAttr & uModel::Motion::AttrHold);
    EXPECT_EQ(creature->mLandings, 1u);
    // The busy bit goes once the landing motion is near its end, not at the landing itself.
    creature->getMotion(0).mState = uModel::Motion::StateEndNear;
    creature->modeHandler1();
    EXPECT_FALSE(creature->mStatus & uGharl::kStatusBusy);
}

TEST(Gh09Action, theRollingEntrancesStopByTimeOrWhenBlocked) {
    // Free entrances roll for 900 or 600 frames and leave by step 2. Blocked ones leave by step 3,
    // but not at once: although the block is there from the first frame, they still roll for 30 or
    // 15 frames.
    const struct {
        u8 mAction;
        bool mIsBlocked;
        u8 mStep;
        u32 mFrames;
    } cases[] = {{16, false, 2, 900}, {16, true, 3, 30}, {17, false, 2, 600}, {17, true, 3, 15}};
    for (const auto& c : cases) {
        auto creature = makeRoller(1, c.mAction);
        // Far straight ahead, so that neither arriving nor steering can end the roll before the
        // timer or the block does.
        creature->mTargetPos = ZeVector3(0.0f, 0.0f, 100000.0f);
        if (c.mIsBlocked)
            creature->mScrAdj.mHitFlag = 4;
        u32 frames = 0;
        // The limit of 2000 lies above the longest case, so an entrance that fails to end shows up
        // as a wrong count and not as a hang.
        while (creature->mAppearRno < 2 && frames < 2000) {
            creature->modeHandler1();
            ++frames;
            // The roll counts as an attack exactly while the entrance is in step 1, so the frame
            // that leaves that step already reports false.
            EXPECT_EQ(creature->isRollAttack(), creature->mAppearRno == 1) << frames;
        }
        EXPECT_EQ(creature->mAppearRno, c.mStep) << int(c.mAction);
        EXPECT_EQ(frames, c.mFrames) << int(c.mAction) << (c.mIsBlocked ? " blocked" : "");
        EXPECT_FALSE(creature->mIsAppearRolling);
    }
}

TEST(Gh09Action, aRandomWalkEndsAfter300FramesAndTheDropInComesOutWithoutAPlayer) {
    auto walker = makeRoller(0, 145);
    u32 frames = 0;
    // The busy bit is set by the first call, so the test has to come after the body; a plain while
    // loop would end with 0 frames.
    do {
        walker->modeAction();
        ++frames;
    } while ((walker->mStatus & uGharl::kStatusBusy) && frames < 1000);
    EXPECT_EQ(frames, 300u);
    auto hidden = makeRoller(0, 149);
    hidden->mKind = 1;
    hidden->setTrans(false);  // as its hidden start leaves it
    // With no player to wait for, the first call already goes on to step 1. The creature becomes
    // visible in the second call, through the draw attribute, since draw enable was never switched
    // off.
    hidden->modeAction();
    EXPECT_EQ(hidden->mRno3, 1) << "out at once";
    EXPECT_EQ(hidden->getMotion(0).mMotionNo, 16) << "its own numbering, not the common one";
    hidden->modeAction();
    EXPECT_TRUE(hidden->getAttr() & cUnit::AttrTrans) << "shown by the draw flag as it lands";
    EXPECT_TRUE(hidden->isDrawEnable());
}

/// The local player's live human on slot 0.
class Gh09PlayerTest : public Gh09Test {
protected:
    void SetUp() override {
        Gh09Test::SetUp();
        mpControl = std::make_unique<uCtrlPlayer>();
        mpHuman = std::make_unique<uHuman>();
        ASSERT_TRUE(attachLocalPlayer(*mpControl, *mpHuman));
    }
    // The human is detached before it is destroyed, so the game does not keep a pointer to it, and
    // both objects go before the base tears down the heaps they came from.
    void TearDown() override {
        detachLocalPlayer();
        mpHuman.reset();  // from the main object's heaps
        mpControl.reset();
        Gh09Test::TearDown();
    }
    std::unique_ptr<uCtrlPlayer> mpControl;
    std::unique_ptr<uHuman> mpHuman;
};

// The comparison with the territory is strict: at exactly 3000 the creature stays hidden for as
// long as the test looks, and at 2999 it comes out in the next call.
TEST_F(Gh09PlayerTest, theDropInWaitsFacingThePlayerUntilItComesInsideTheTerritory) {
    auto hidden = makeRoller(0, 149);
    hidden->setTrans(false);
    hidden->setTerritory(3000);
    mpHuman->setPos(ZeVector3(3000.0f, 0.0f, 0.0f));
    for (u32 frame = 0; frame < 3; ++frame) {
        hidden->modeAction();
        EXPECT_EQ(hidden->mRno3, 0) << "at the territory distance it stays, frame " << frame;
    }
    EXPECT_TRUE(hidden->mStatus & uGharl::kStatusBusy);
    EXPECT_FALSE(hidden->getAttr() & cUnit::AttrTrans);
    // The player stands a quarter turn off the facing, 1024 of 4096 to a full turn, so a remaining
    // angle below 2 means that the whole turn was made without a gradual step.
    EXPECT_LT(hidden->getAngleTo(mpHuman->getPos()), 2u) << "it turns to the player at once";
    mpHuman->setPos(ZeVector3(2999.0f, 0.0f, 0.0f));
    hidden->modeAction();
    EXPECT_EQ(hidden->mRno3, 1);
    EXPECT_EQ(hidden->getMotion(0).mMotionNo, 15);
}

// The limit is tried one degree to either side on both sides of the facing: 59 keeps rolling and
// 61 leaves the roll, with motion 139 toward +x and 138 toward -x.
TEST_F(Gh09PlayerTest, theHomingEntranceTurnsAsSoonAsThePlayerIsSixtyDegreesOffItsFacing) {
    const struct {
        f32 mDegrees;  // of the player off the facing, toward +x
        u8 mAppearRno;
        u16 mMotion;  // of the turn; 0: still rolling
    } cases[] = {{0.0f, 1, 0},    {59.0f, 1, 0},    {-59.0f, 1, 0},
                 {61.0f, 2, 139}, {-61.0f, 2, 138}, {180.0f, 2, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mDegrees);
        // The angle is measured from the facing +z toward +x, which is why the sine goes to x and
        // the cosine to z: 61 degrees puts the player at about (2624, 0, 1454).
        const f32 yaw = c.mDegrees * kZePi / 180.0f;
        mpHuman->setPos(ZeVector3(3000.0f * std::sin(yaw), 0.0f, 3000.0f * std::cos(yaw)));
        auto creature = makeRoller(1, 17);
        creature->modeHandler1();
        EXPECT_EQ(creature->mAppearRno, c.mAppearRno);
        EXPECT_EQ(creature->mpTarget, mpHuman.get());
        if (c.mAppearRno == 2) {
            EXPECT_FALSE(creature->mIsAppearRolling);
            EXPECT_EQ(creature->mRno3, 1) << "the turn starts in the same frame";
            // At 180 degrees either side is as near, so that case leaves the motion open with 0.
            if (c.mMotion != 0) {
                EXPECT_EQ(creature->getMotion(0).mMotionNo, c.mMotion);
            }
        }
    }
}

// Left and right each have a narrow and a wide motion. The target (1000, 0, 1000) is 45 degrees
// off, 512 of 2048, and so narrow; (300, 0, -1000) is about 163 degrees off, near 1858, and so
// past the limit of 1536.
TEST_F(Gh09Test, theTurnOnTheSpotPicksItsMotionBySideAndWidthAndTheWalksTurnAtTheirSteps) {
    const struct {
        ZeVector3 mTarget;
        bool mIsWide;  // more than 1536 of 2048 off the facing
    } cases[] = {{{1000.0f, 0.0f, 1000.0f}, false},
                 {{-1000.0f, 0.0f, 1000.0f}, false},
                 {{300.0f, 0.0f, -1000.0f}, true},
                 {{-300.0f, 0.0f, -1000.0f}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mTarget.x) + ", " + std::to_string(c.mTarget.z));
        auto creature = makeCreature();
        creature->mTargetPos = c.mTarget;
        const s32 a = creature->getSignedAngleTo(c.mTarget);
        // An angle of 0 has no side and would start no turn at all, so the expected motion below
        // would mean nothing.
        ASSERT_NE(a, 0);
        creature->mRno1 = 0;
        creature->mRno2 = 148;
        creature->modeAction();
        // Negative angles take the odd numbers, 21 or 23 when wide, and positive ones the even
        // numbers, 22 or 24.
        const u32 expected = a < 0 ? (c.mIsWide ? 23 : 21) : (c.mIsWide ? 24 : 22);
        EXPECT_EQ(creature->getMotion(0).getMotionNo(), expected);
        EXPECT_TRUE(creature->mStatus & uGharl::kStatusBusy);
        creature->getMotion(0).mState = uModel::Motion::StateEndNear;
        creature->modeAction();
        EXPECT_FALSE(creature->mStatus & uGharl::kStatusBusy);
    }
    auto ahead = makeCreature();
    ahead->mTargetPos = ZeVector3(0.0f, 0.0f, 1000.0f);
    ahead->mRno2 = 148;
    ahead->modeAction();
    EXPECT_EQ(ahead->mRno3, 0) << "nothing to turn";
    EXPECT_FALSE(ahead->mStatus & uGharl::kStatusBusy);

    f32 turns[2] = {};
    // Both walks get a target a quarter turn away, far more than either step, so each frame turns
    // by its full amount and the two can be compared.
    for (const u8 action : {146, 147}) {
        auto creature = makeCreature();
        creature->mTargetPos = ZeVector3(1000.0f, 0.0f, 0.0f);
        creature->mRno2 = action;
        // Row 2 of the rotation is the facing direction; the angle between its values before and
        // after the call is the step made in one frame.
        const ZeVector3 before = quatToMatrix(creature->getQuat()).row(2);
        creature->modeAction();
        EXPECT_EQ(creature->getMotion(0).getMotionNo(), 2u);
        const ZeVector3 after = quatToMatrix(creature->getQuat()).row(2);
        // Rounding can carry the dot product of two nearly equal unit vectors slightly past 1,
        // where acos gives NaN; the clamp prevents that.
        turns[action - 146] = std::acos(std::clamp(dot(before, after), -1.0f, 1.0f));
    }
    EXPECT_NEAR(turns[1], 2.0f * turns[0], 1e-4f) << "24 against 12 a frame";
    EXPECT_GT(turns[0], 0.0f);
}

TEST_F(Gh09Test, theShortModeTwoActionsHoldAsTheirStatusAndTheirLandingSay) {
    // Writes mode and action again on each call but leaves mRno3 alone, so a routine starts on the
    // first call and continues on the later ones.
    const auto run = [](uGh09& creature, u8 action) {
        creature.mRno1 = 2;
        creature.mRno2 = action;
        creature.modeHandler2();
    };
    const auto endMotion = [](uGh09& creature) {
        creature.getMotion(0).mState = uModel::Motion::StateEndNear;
    };
    const auto isBusy = [](const uGh09& creature) { return (creature.mStatus & uGharl::kStatusBusy) != 0; };
    constexpr u32 kHold = 1u << 24;
    {
        SCOPED_TRACE("action 0 held by status bit 24");
        auto creature = makeCreature();
        creature->mStatus |= kHold;
        run(*creature, 0);
        EXPECT_TRUE(creature->isPlaying(64));
        // Twenty frames under the hold bit must not count toward the end: after the bit is
        // cleared, six more frames still leave the creature busy and the seventh releases it.
        for (u32 frame = 0; frame < 20; ++frame)
            run(*creature, 0);
        EXPECT_TRUE(isBusy(*creature)) << "the motion runs and the bit holds it";
        creature->mStatus &= ~kHold;
        for (u32 frame = 0; frame < 6; ++frame)
            run(*creature, 0);
        EXPECT_TRUE(isBusy(*creature)) << "six frames counted";
        run(*creature, 0);
        EXPECT_FALSE(isBusy(*creature));
    }
    {
        SCOPED_TRACE("action 1 clears the hold");
        auto creature = makeCreature();
        creature->mStatus |= kHold;
        run(*creature, 1);
        EXPECT_TRUE(creature->isPlaying(65));
        // The entry of action 1 takes the bit away itself, so the hold that action 0 waits on
        // cannot outlast the switch to action 1.
        EXPECT_FALSE(creature->mStatus & kHold);
        run(*creature, 1);
        EXPECT_TRUE(isBusy(*creature));
        endMotion(*creature);
        run(*creature, 1);
        EXPECT_FALSE(isBusy(*creature));
    }
    {
        SCOPED_TRACE("action 2 pauses in the air until it lands");
        auto creature = makeCreature();
        run(*creature, 2);
        EXPECT_TRUE(creature->isPlaying(66));
        EXPECT_EQ(creature->mJump.mRno, u32(cJump::PhaseFall));
        // Falling holds the motion in place for any number of frames; it is the ground phase, set
        // by hand below, that releases it and moves the routine to step 2.
        for (u32 frame = 0; frame < 10; ++frame) {
            run(*creature, 2);
            EXPECT_TRUE(creature->getMotion(0).mAttr & uModel::Motion::AttrHold) << frame;
        }
        creature->mJump.mRno = cJump::PhaseGround;
        run(*creature, 2);
        EXPECT_FALSE(creature->getMotion(0).mAttr & uModel::Motion::AttrHold);
        EXPECT_EQ(creature->mRno3, 2);
        EXPECT_TRUE(isBusy(*creature));
        endMotion(*creature);
        run(*creature, 2);
        EXPECT_FALSE(isBusy(*creature));
    }
    {
        SCOPED_TRACE("action 3 and the actions past it");
        auto creature = makeCreature();
        run(*creature, 3);
        EXPECT_TRUE(creature->isPlaying(67));
        endMotion(*creature);
        run(*creature, 3);
        EXPECT_FALSE(isBusy(*creature));
        // Actions 0 to 3 play motions 64 to 67. Number 4 has no routine, so it must neither
        // advance the step nor leave the creature busy.
        auto idle = makeCreature();
        run(*idle, 4);
        EXPECT_EQ(idle->mRno3, 0);
        EXPECT_FALSE(isBusy(*idle));
    }
}

// Angles run from 0 to 4095 for a full turn. The back is the half-open range from 1024 up to 3072
// and the second half starts at 2048, so a hit at exactly 1024, straight from the side, already
// counts as back while still lying in half 0.
TEST(Gh09Damage, aHitFromTheSideCountsAsBackAndAsTheFirstHalf) {
    const struct {
        s32 mAngle;
        u32 mBack;
        u32 mHalf;
    } cases[] = {{0, 0, 0},    {1023, 0, 0}, {1024, 1, 0}, {2047, 1, 0},
                 {2048, 1, 1}, {3071, 1, 1}, {3072, 0, 1}, {4095, 0, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(uGh09::getHitBack(c.mAngle), c.mBack) << c.mAngle;
        EXPECT_EQ(uGh09::getHitHalf(c.mAngle), c.mHalf) << c.mAngle;
    }
}

TEST_F(Gh09Test, aLightHitOnNodeZeroPlaysOneMotionAndTheOthersBlendTwo) {
    for (u8 node : {0, 5}) {
        auto creature = makeCreature();
        cHit::DmgInfo& info = *creature->mHit.mpDmgInfo;
        info.Flag = true;
        info.NodeNo = node;
        // The hit is written straight into the damage record. Node 0 then leaves layer 1 empty
        // with motion 101 alone on layer 0, while another node blends 96 and 99.
        info.DmgVec = ZeVector3(0.0f, 0.0f, -1.0f);  // from the front
        creature->mRno1 = 3;
        creature->mRno2 = 0;
        creature->modeHandler3();
        EXPECT_EQ(creature->getMotion(0).mMotionNo, node == 0 ? 101 : 96) << int(node);
        EXPECT_EQ(creature->getMotion(1).mMotionNo, node == 0 ? uModel::kNoMotion : 99) << int(node);
    }
}

// The plain knock-downs stay busy until their motion ends. Action 131 shares motion 133 with
// action 130 but may let go earlier, and the shocked actions hand on to one another through
// requests.
TEST(Gh09Damage, theKnockDownsAndTheShockedChainPlayTheirMotionsAndHandOnByThemselves) {
    const auto motion = [](const uGh09& creature) { return creature.getMotion(0).getMotionNo(); };
    const auto endMotion = [](uGh09& creature) {
        creature.getMotion(0).mState = uModel::Motion::StateEndNear;
    };
    const struct {
        u8 mAction;
        u32 mMotion;
    } downs[] = {{130, 133}, {132, 119}, {133, 135}};
    for (const auto& d : downs) {
        SCOPED_TRACE(int(d.mAction));
        auto creature = makeRoller(3, d.mAction);
        creature->modeHandler3();
        EXPECT_EQ(motion(*creature), d.mMotion);
        EXPECT_TRUE(creature->mStatus & uGharl::kStatusBusy);
        creature->modeHandler3();
        EXPECT_TRUE(creature->mStatus & uGharl::kStatusBusy);
        endMotion(*creature);
        creature->modeHandler3();
        EXPECT_FALSE(creature->mStatus & uGharl::kStatusBusy);
    }
    // Either trigger alone has to end the knock-down: the sequence bit without the frame, or frame
    // 178 without the bit. Both also raise bit 24 of mMomentFlag, and the call before shows that
    // without them it stays busy.
    for (const bool isByFrame : {false, true}) {
        SCOPED_TRACE(isByFrame ? "knock-down B by its frame" : "knock-down B by its sequence bit");
        auto creature = makeRoller(3, 131);
        creature->modeHandler3();
        EXPECT_EQ(motion(*creature), 133u);
        creature->modeHandler3();
        EXPECT_TRUE(creature->mStatus & uGharl::kStatusBusy);
        if (isByFrame)
            creature->getMotion(0).mFrame = 178.0f;
        else
            creature->mMotSeq[0] = 1u << 4;  // "FREE2"
        creature->modeHandler3();
        EXPECT_FALSE(creature->mStatus & uGharl::kStatusBusy);
        EXPECT_NE(creature->mMomentFlag & (1u << 24), 0u);
    }
    {
        SCOPED_TRACE("the shocked chain");
        auto creature = makeRoller(3, 134);
        creature->modeHandler3();
        EXPECT_EQ(motion(*creature), creature->mDmgDir ? 137u : 136u);
        endMotion(*creature);
        creature->modeHandler3();
        EXPECT_EQ(creature->mActReqNo, u16(3 | 135 << 8)) << "lies shocked next";
        // The request is just recorded, since nothing here carries it out. The next link therefore
        // runs on a fresh creature with the side copied over, which picks 125 or 126 to match the
        // fall.
        const s16 side = creature->mDmgDir;
        auto lying = makeRoller(3, 135);
        lying->mDmgDir = side;
        // With the electric state already over, the lying action asks for the next one, 136, as
        // soon as its second call.
        lying->mUCharFlag0 &= ~uCharacter::Flag0Electric;
        lying->modeHandler3();
        EXPECT_EQ(motion(*lying), side ? 126u : 125u);
        lying->modeHandler3();
        EXPECT_EQ(lying->mActReqNo, u16(3 | 136 << 8)) << "gets up once the shock is over";
    }
    for (const u8 action : {136, 137}) {
        for (const s16 side : {0, 1}) {
            SCOPED_TRACE(std::to_string(action) + " side " + std::to_string(side));
            auto creature = makeRoller(3, action);
            creature->mDmgDir = side;
            creature->modeHandler3();
            // The side is added to the first motion of a pair: action 136 uses 111 and 112, action
            // 137 uses 142 and 143. The side is then reset to 0, so it does not leak into a later
            // hit.
            EXPECT_EQ(motion(*creature), u32((action == 136 ? 111 : 142) + side));
            EXPECT_EQ(creature->mDmgDir, 0);
            endMotion(*creature);
            creature->modeHandler3();
            EXPECT_FALSE(creature->mStatus & uGharl::kStatusBusy);
        }
    }
}

// Deaths with a motion move on to action 14 within the same mode once that motion ends, by
// changing mRno2 directly and not by a request. Corpses instead take a held pose on the first call
// and keep their own action.
TEST(Gh09Damage, theDeathsInMotionsEndInTheDissolveAndTheCorpsesHoldTheirPoses) {
    const auto motion = [](const uGh09& creature) { return creature.getMotion(0).getMotionNo(); };
    const struct {
        u8 mAction;
        // Action 0 may start with either of two motions, so the check accepts a set; the other
        // deaths have one each.
        std::vector<u32> mMotions;  // any of them
    } deaths[] = {{0, {140, 141}}, {3, {113}}, {128, {136}}, {129, {121}}, {130, {135}}};
    for (const auto& d : deaths) {
        SCOPED_TRACE(int(d.mAction));
        auto creature = makeRoller(uCharacter::ModeDie, d.mAction);
        creature->modeHandler4();
        EXPECT_NE(std::find(d.mMotions.begin(), d.mMotions.end(), motion(*creature)), d.mMotions.end())
            << motion(*creature);
        EXPECT_TRUE(creature->mStatus & uGharl::kStatusBusy);
        creature->modeHandler4();
        EXPECT_EQ(creature->mRno2, d.mAction) << "until the motion ends";
        creature->getMotion(0).mState = uModel::Motion::StateEndNear;
        creature->modeHandler4();
        EXPECT_EQ(creature->mRno2, 14) << "then the dissolve";
    }
    const struct {
        u8 mAction;
        u32 mPose;
    } corpses[] = {{131, 52}, {132, 50}, {133, 136}};
    for (const auto& c : corpses) {
        SCOPED_TRACE(int(c.mAction));
        auto creature = makeRoller(uCharacter::ModeDie, c.mAction);
        creature->modeHandler4();
        EXPECT_EQ(motion(*creature), c.mPose);
        EXPECT_TRUE(creature->getMotion(0).mAttr & uModel::Motion::AttrHold) << "a held pose";
        EXPECT_TRUE(creature->mStatus & uGharl::kStatusBusy);
        // Forty frames without a change of action show that a corpse does not fall through to
        // action 14 as the other deaths do.
        for (u32 frame = 0; frame < 40; ++frame)
            creature->modeHandler4();
        EXPECT_EQ(creature->mRno2, c.mAction) << "the corpse stays in its dissolve";
    }
}

TEST(Gh09Damage, theLyingShockLastsAsLongAsTheElectricState) {
    auto creature = makeRoller(3, 135);
    creature->mUCharFlag0 |= uCharacter::Flag0Electric;
    // The lying action has no time limit of its own: after 500 frames nothing is requested, and
    // the first call after the electric flag is cleared requests action 136 in mode 3, packed as
    // 0x8803.
    for (u32 frame = 0; frame < 500; ++frame)
        creature->modeHandler3();
    EXPECT_EQ(creature->mActReqNo, uCharacter::kNoAction);
    creature->mUCharFlag0 &= ~uCharacter::Flag0Electric;
    creature->modeHandler3();
    EXPECT_EQ(creature->mActReqNo, u16(136 << 8 | 3)) << "gets up";
}

TEST(Gh09Damage, theWaitAfterTheDissolveFollowsTheChapterAndThePlayer) {
    // The first two words differ only in the digit above the stage, 1 against 0, and that changes
    // the wait from 450 to 15. Player control brings it back to 15 even with the digit at 1.
    const struct {
        u32 mStageWord;
        u8 mControl;
        f32 mWait;
    } cases[] = {{0x00122300, uCharacter::ControlEnemy, 450.0f},
                 {0x00022300, uCharacter::ControlEnemy, 15.0f},
                 {0x00122300, uCharacter::ControlPlayer, 15.0f}};
    for (const auto& c : cases) {
        aVelderGame::mMissionStageNo = c.mStageWord;
        auto creature = makeRoller(4, 14);
        creature->mControlStatus = c.mControl;
        EXPECT_EQ(creature->getDieWait(), c.mWait) << std::hex << c.mStageWord << " " << int(c.mControl);
    }
    // Static state again; the last word used would otherwise reach the tests that run after this
    // one.
    aVelderGame::mMissionStageNo = 0;
}

// Unlike the tests above, this one writes the creature's files and places it as a real unit,
// because the light map scale needs a loaded model to act on.
TEST_F(Gh09Test, everyFrameOfTheDyingModeForcesTheLightMapScaleToZero) {
    writeCommon();
    writeModel("model\\gh\\gh09\\gh09", 30);
    writeMotion("motion\\gh\\gh09\\gh09");
    writeCollision("collision\\gh\\gh09\\gh09");
    writeSound("GH\\GH_0900\\GH_0900", 4);
    writeEffects({0x4000062, 0x40000FE, 0x600004F, 0x400005E, 0x400005F, 0x4000060, 0x75,
                  0x76,      0x2,       0x74,      0x73,      0x4000067, 0x4000068, 0x4000065,
                  0x4000066, 0x9000005, 0x700000A, 0xA000009, 0x8000013, 0xA00000A, 0x8000014});
    // The pointer is handed over to the placement and must not be deleted here; remove below ends
    // the unit.
    auto* unit = static_cast<uGh09*>(place(new uGh09));
    frame();
    ASSERT_EQ(unit->getState(), cUnit::StateAlive);
    ASSERT_EQ(unit->getLightMapScale(), ZeVector3(1.0f, 1.0f, 1.0f)) << "a standard material";
    unit->requestActionForce(uCharacter::ModeDie, 0);
    for (u32 frame = 0; frame < 5; ++frame) {
        // The scale is put back to 1 before each call, so a handler that zeroed it just once on
        // entry would fail in the second round. The qualified name calls the model's own setter
        // directly.
        unit->uModel::setLightMapScale(ZeVector3(1.0f, 1.0f, 1.0f));
        unit->modeHandler4();
        EXPECT_EQ(unit->getLightMapScale(), ZeVector3(0.0f, 0.0f, 0.0f)) << frame;
    }
    remove(unit);
    // The unit is gone by now, so the static resource manager is asked instead; an item still held
    // here would mean that removal did not undo the load.
    EXPECT_EQ(uGh09::sResMan.getItem(), nullptr) << "the unit's load given back";
}

}  // namespace
