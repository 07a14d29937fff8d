/*
 * Checks the mech's work around its actions: taking action requests, layering and fading motions,
 * damage vibration, sounds, warnings, body hits and blast shells. Most tests write the inputs
 * straight into the mech's fields, call one update method and read back what it wrote. Layers 0
 * and 1 carry the body and 2 and 3 the arms, while 4 to 7 hold fading copies of earlier body
 * motions. Where frames are counted, one call of the method stands for one frame.
 */
#include "MechTestSupport.h"
#include "uRg04.h"
#include "uShellEffectA3.h"
#include "uWeapon.h"

#include <cmath>

namespace {

using U = uCharacter;

/// A mech whose layers 0 and 1 play motions 3 and 4 at blends 0.8 and 0.6, in mode 0 action 1.
std::unique_ptr<TestRigMech> playing(std::unique_ptr<TestRigMech> m) {
    m->startMotionOnLayer(0, 3, 0.0f, 0.0f, 1.0f, 0);
    m->startMotionOnLayer(1, 4, 0.0f, 0.0f, 1.0f, 0);
    m->getMotion(0).mBlend = 0.8f;
    m->getMotion(1).mBlend = 0.6f;
    // Current and requested action are equal, so nothing is pending. The action number is in the
    // high byte and the mode in the low one: 0x0100 is mode 0, action 1, matching mRno1 and mRno2.
    m->mActNo = m->mActReqNo = 0x0100;
    m->mRno1 = 0;
    m->mRno2 = 1;
    return m;
}

TEST_F(MechTest, EqualRequestChangesNothingUnlessForced) {
    auto m = playing(mech());
    // A step other than 0 marks the action as under way: the equal request leaves it at 3, and the
    // forced one restarts the action from 0 and uses up its flag.
    m->mRno3 = 3;
    EXPECT_FALSE(m->applyActionRequest());
    EXPECT_EQ(m->mRno3, 3);
    m->requestActionForce(0, 1);
    EXPECT_TRUE(m->applyActionRequest());
    EXPECT_EQ(m->mRno3, 0);
    EXPECT_FALSE(m->mUCharFlag0 & uRigant::kFlag0Force);
    EXPECT_EQ(m->mActionCategory, 1);
}

TEST_F(MechTest, AfterGlowKeepsTheOldBodyMotionAndFadesIt) {
    mpMain->setDelta(1.0f);
    auto m = playing(mech());
    m->requestAction(0, 2);
    ASSERT_TRUE(m->applyActionRequest());
    EXPECT_EQ(m->getMotion(4).mMotionNo, 3);
    EXPECT_EQ(m->getMotion(5).mMotionNo, 4);
    EXPECT_FLOAT_EQ(m->getMotion(4).mBlend, 0.8f);
    EXPECT_TRUE(m->getMotion(4).mAttr & 4u);
    EXPECT_EQ(m->getMotion(1).mMotionNo, U::kNoAction);  // layer 1 fades out on the change
    // No new request is pending here, yet the call still advances the fade by one factor of 0.93,
    // from 0.8 to 0.744.
    m->applyActionRequest();
    EXPECT_NEAR(m->getMotion(4).mBlend, 0.8f * 0.93f, 1e-5f);
    // Fourteen more calls make fifteen. The factor alone would still leave about 0.27 of the 0.8,
    // so the layers are emptied rather than left to fade towards zero.
    for (u32 frame = 1; frame < 15; ++frame)
        m->applyActionRequest();
    EXPECT_EQ(m->getMotion(4).mMotionNo, U::kNoAction);
    EXPECT_EQ(m->getMotion(5).mMotionNo, U::kNoAction);
}

TEST_F(MechTest, AfterGlowMovesUpAPairAndSkipsExemptMotions) {
    auto m = playing(mech());
    m->requestAction(0, 2);
    m->applyActionRequest();
    // Motion 31 is kept out of the after-glow, but 8 on layer 1 isn't: the two body layers are
    // judged separately, so layer 5 takes the 8 while 4 stays as it was.
    m->startMotionOnLayer(0, 31, 0.0f, 0.0f, 1.0f, 0);
    m->startMotionOnLayer(1, 8, 0.0f, 0.0f, 1.0f, 0);
    m->requestAction(0, 3);
    m->applyActionRequest();
    EXPECT_EQ(m->getMotion(6).mMotionNo, 3);  // the older pair moved up
    EXPECT_EQ(m->getMotion(7).mMotionNo, 4);
    EXPECT_EQ(m->getMotion(4).mMotionNo, 3);  // 31 never enters: layer 4 keeps fading the old one
    EXPECT_EQ(m->getMotion(5).mMotionNo, 8);
}

TEST_F(MechTest, EightLayersOrNoAfterGlowAndTheDashRuleOfTheRammingFamily) {
    auto few = playing(mech());
    // With four layers there is no room for copies on 4 to 7, so the change leaves no after-glow.
    few->setBlendNum(4);
    few->requestAction(0, 2);
    few->applyActionRequest();
    EXPECT_EQ(few->getMotion(4).mMotionNo, U::kNoAction);

    auto* ram = new uRg04;
    ram->startMotionOnLayer(0, 3, 0.0f, 0.0f, 1.0f, uModel::Motion::AttrNoRoot);
    ram->mActReqNo = 0x0B00;  // mode 0, action 11
    ram->applyActionRequest();
    EXPECT_EQ(ram->getMotion(4).mAttr & 5u, 4u);
    delete ram;
}

TEST_F(MechTest, LayerOneFadesOverTwentyFramesForModel33) {
    for (const auto& [id, frames] : {std::pair<u8, f32>{0x33, 20.0f}, {0x00, 5.0f}}) {
        auto m = playing(mech(id));
        m->requestAction(3, 1);
        m->applyActionRequest();
        EXPECT_FLOAT_EQ(m->getMotion(1).mInterFrame, frames) << int(id);
    }
}

TEST_F(MechTest, WalkMotionsSlowWithBrokenMoveParts) {
    auto m = mech();
    // The x part of -0.5 gives layer 0 motion 35 at blend 0.5, and the z part of 0.75 gives layer
    // 1 motion 33 at 0.75, so the blend is the size of the component. Broken move parts slow the
    // motion to 0.7.
    m->mMoveVec = {-0.5f, 0.0f, 0.75f};
    m->mIsMovePartsBreak = true;
    m->mRno3 = 0;
    m->updateMoveMotion();
    EXPECT_EQ(m->getMotion(0).mMotionNo, 35);
    EXPECT_EQ(m->getMotion(1).mMotionNo, 33);
    EXPECT_FLOAT_EQ(m->getMotion(0).mSpeed, 0.7f);
    EXPECT_FLOAT_EQ(m->getMotion(0).mBlend, 0.5f);
    EXPECT_FLOAT_EQ(m->getMotion(1).mBlend, 0.75f);
}

TEST_F(MechTest, ArmPosesAndTheirEnd) {
    auto m = mech();
    uWeapon left, right;
    left.mId = 0x50;
    right.mShootInterval = 0.0f;
    left.mShootInterval = 0.0f;
    m->mpWp[0] = &left;
    m->mpWp[1] = &right;
    m->mShotReq = 3;
    m->mJump.mRno = cJump::PhaseFall;
    m->startArmShootMotion();
    EXPECT_EQ(m->getMotion(2).mMotionNo, 58);
    EXPECT_EQ(m->getMotion(3).mMotionNo, 52);
    EXPECT_FLOAT_EQ(m->getMotion(2).mBlend, 0.1f);
    m->mJump.mRno = cJump::PhaseGround;
    // Layer 3 is cleared so that the next call has to start the pose again, now on the ground,
    // where it begins at blend 0.25 rather than the 0.1 used in the air.
    m->startMotionOnLayer(3, 0xFFFF, 0, 0, 1, 0);
    m->startArmShootMotion();
    EXPECT_FLOAT_EQ(m->getMotion(3).mBlend, 0.25f);

    m->mStatus |= uRigant::kStatusArmShoot;
    m->mShotReq = 0;
    // One arm near its end is not enough: the status bit falls when both layers report it with no
    // shot requested.
    m->getMotion(2).mState |= uModel::Motion::StateEndNear;
    EXPECT_FALSE(m->endArmShootMotion());  // the right arm's pose still runs
    EXPECT_TRUE(m->mStatus & uRigant::kStatusArmShoot);
    m->getMotion(3).mState |= uModel::Motion::StateEndNear;
    EXPECT_TRUE(m->endArmShootMotion());
    EXPECT_FALSE(m->mStatus & uRigant::kStatusArmShoot);
    // The weapons were declared after the mech and are destroyed before it, so their pointers must
    // be taken out first.
    m->mpWp[0] = m->mpWp[1] = nullptr;
}

TEST_F(MechTest, DamageVibrationByClassAndOnlyForThePlayer) {
    // A hit that breaks both gauges still takes the damage row of the mech's class, with no camera shake.
    cHit::DmgInfo info;
    info.Flag = true;
    info.ShrinkPoint = info.BlownPoint = 30000;
    const auto hurt = [&](U& m) {
        m.mHit.mpDmgInfo = &info;
        m.mLifeMax = m.mLife = 1000.0f;
        EXPECT_EQ(m.applyScriptDamage(10, 0), 10);
        m.mHit.mpDmgInfo = nullptr;
    };
    const std::pair<u8, u16> cases[] = {{0x00, 45000}, {0x01, 30000}, {0x03, 50000}, {0x04, 45000},
                                        {0x20, 45000}, {0x06, 35000}, {0x07, 35000}};
    for (const auto& [id, strength] : cases) {
        SCOPED_TRACE(int(id));
        auto m = mech(id);
        m->mControlStatus = U::ControlPlayer;
        hurt(*m);
        EXPECT_EQ(m->mPadRequest.mActive, 1);
        EXPECT_EQ(m->mPadRequest.mStart, strength);
        EXPECT_EQ(m->mCamRequest.mActive, 0);
    }
    for (u8 control : {U::ControlEnemy, U::ControlNone}) {
        auto m = mech(0x00);
        m->mControlStatus = control;
        hurt(*m);
        EXPECT_EQ(m->mPadRequest.mActive, 0);
        EXPECT_EQ(m->mCamRequest.mActive, 0);
    }
}

TEST_F(MechTest, RingNeedsItsJoint) {
    auto m = mech();
    m->mRingJoint = 0;  // the mech has no joints
    m->mControlStatus = U::ControlEnemy;
    m->mActionCategory = 1;
    m->rotateRing();
    EXPECT_FLOAT_EQ(m->mRingInc, 0.0f);
    EXPECT_FLOAT_EQ(m->mRingCnt, 0.0f);
}

TEST_F(MechTest, EngineChannelsByCategory) {
    auto m = mech();
    m->mControlStatus = U::ControlEnemy;
    // The cases run on one mech and their order counts: the channel switched off is the one left
    // on by the case before. Category 12 changes nothing, so channel 2 is still on when control is
    // dropped below.
    const std::pair<u8, const char*> cases[] = {
        {0, "engine0on"}, {5, "engine0off engine1on"}, {9, "engine1off engine2on"}, {12, ""}};
    for (const auto& [category, calls] : cases) {
        m->mActionCategory = category;
        m->updateEngineSe();
        EXPECT_EQ(m->takeCalls(), calls) << int(category);
    }
    m->mControlStatus = U::ControlNone;
    m->updateEngineSe();
    EXPECT_EQ(m->takeCalls(), "engine2off");
    EXPECT_FALSE(m->mIsEngineSe[0] || m->mIsEngineSe[1] || m->mIsEngineSe[2]);
}

TEST_F(MechTest, BodyHitNodeArmedWhileMovingWithNewIdsEveryTenFrames) {
    struct BodyMech : TestRigMech {
        s32 getBodyHitNode() const override { return 1; }
    };
    auto* m = new BodyMech;
    ASSERT_TRUE(m->mHit.init(m, 2, false));
    m->mHit.addNode(cHitTree::Node::TypeContact, cVelderTree::Node::ShapeSphere);
    m->mHit.addNode(cHitTree::Node::TypeContact, cVelderTree::Node::ShapeSphere);
    m->mStatus |= uRigant::kStatusPiloted;
    m->mActionCategory = 1;
    cHitTree::Node* node = m->mHit.getNode(1);
    node->mUniqueID = ~0u;
    m->updateBodyHit();
    EXPECT_TRUE(node->mEntry);
    EXPECT_NE(node->mUniqueID, ~0u);
    // The first armed frame takes an id; then one every interval of 10 frames.
    for (u32 expected : {9u, 10u, 10u}) {
        const u32 id = node->mUniqueID;
        u32 frames = 0;
        while (node->mUniqueID == id && frames < 30) {
            m->updateBodyHit();
            ++frames;
        }
        EXPECT_EQ(frames, expected);
    }
    m->mActionCategory = 0;
    m->updateBodyHit();
    EXPECT_FALSE(node->mEntry);
    delete m;
    // Without a body node a moving mech arms nothing.
    auto plain = mech();
    plain->mStatus |= uRigant::kStatusPiloted;
    plain->mActionCategory = 1;
    plain->mBodyHitTimer = 4.0f;
    plain->updateBodyHit();
    EXPECT_FALSE(plain->mIsBodyHit);
    EXPECT_FLOAT_EQ(plain->mBodyHitTimer, 4.0f);
}

TEST_F(MechTest, LoopSoundsStopOnce) {
    auto m = mech();
    m->playNamedLoopSe(2, "RG_COMMON\\RG_COMMON", 5, -1, -1.0f);
    EXPECT_EQ(m->mIsLoopSe[2], 1);
    EXPECT_TRUE(m->stopNamedLoopSe(2, "RG_COMMON\\RG_COMMON", 5, m.get()));
    EXPECT_FALSE(m->stopNamedLoopSe(2, "RG_COMMON\\RG_COMMON", 5, m.get()));
    EXPECT_FALSE(m->stopBankLoopSe(9, nullptr, 5, m.get()));  // a flag past the table
}

TEST_F(MechTest, WarningComes150FramesAfterTheDropAndRearms) {
    mpMain->setDelta(1.0f);
    auto m = mech(0x02);  // a model without voices: only the flags tell
    m->mStatus |= uRigant::kStatusPiloted;
    m->mLifeMax = 100.0f;
    // 60 of 100 is above half, so the wait of 150 frames starts at the drop to 40, not here.
    m->mLife = 60.0f;
    m->mEnergy = 1000.0f;
    m->updateWarningVoices();
    m->mLife = 40.0f;
    u32 frames = 0;
    while (!m->mIsWarned[0] && frames < 400) {
        m->updateWarningVoices();
        ++frames;
    }
    EXPECT_EQ(frames, 150u);
    m->mLife = 55.0f;
    m->updateWarningVoices();
    EXPECT_FALSE(m->mIsWarned[0]);
}

TEST_F(MechTest, EachWarningIsReArmedAtItsThresholdAndGivenJustBelowIt) {
    mpMain->setDelta(1.0f);
    struct Case {
        const char* name;
        u32 warning;
        f32 life, energy;  // at the threshold; one point less is below it
        bool energyLow;
    };
    const Case cases[] = {{"half life", 0, 50.0f, 1000.0f, false},
                          {"a fifth of the life", 1, 20.0f, 1000.0f, false},
                          {"energy", 2, 100.0f, 500.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = mech(0x02);
        m->mStatus |= uRigant::kStatusPiloted;
        m->mLifeMax = 100.0f;
        m->mLife = c.life;
        m->mEnergy = c.energy;
        // Marked as given, so that re-arming exactly at the threshold shows: at 50 of 100 the flag
        // falls and the timer returns to 150. One point lower, at 49, the warning comes after 150
        // updates.
        m->mIsWarned[c.warning] = true;
        m->updateWarningVoices();
        EXPECT_FALSE(m->mIsWarned[c.warning]);
        EXPECT_FLOAT_EQ(m->mWarnTimer[c.warning], 150.0f);
        (c.energyLow ? m->mEnergy : m->mLife) -= 1.0f;
        for (u32 frame = 0; frame < 150; ++frame)
            m->updateWarningVoices();
        EXPECT_TRUE(m->mIsWarned[c.warning]);
    }
}

TEST_F(MechTest, MoveDirectionWeights) {
    auto m = mech();
    f32 front = 0.0f, side = 0.0f;
    EXPECT_EQ(m->getMoveDirWeights({0.0f, 0.0f, 0.0f}, front, side), 16u);
    EXPECT_FLOAT_EQ(front, 1.0f);
    EXPECT_FLOAT_EQ(side, 1.0f);
    EXPECT_EQ(m->getMoveDirWeights({0.0f, 0.0f, 1.0f}, front, side), 5u);
    EXPECT_FLOAT_EQ(front, 1.0f);
    EXPECT_FLOAT_EQ(side, 0.0f);
    EXPECT_EQ(m->getMoveDirWeights({-1.0f, 0.0f, -1.0f}, front, side), 6u);
    // A diagonal is split half and half; the component of the unit vector would be about 0.707.
    EXPECT_FLOAT_EQ(front, 0.5f);
}

TEST_F(MechTest, UnderAnchorWithinAnEighthOfAQuarterTurn) {
    auto m = mech();
    uWeapon anchor;
    m->mpWp[3] = &anchor;
    anchor.setPos({0.0f, 500.0f, 0.0f});
    EXPECT_TRUE(m->isUnderAnchor());
    // The same distance of 500 but 0.349 radians, about 20 degrees, off the vertical: roughly 171
    // aside and 470 up, which is too far round to count.
    anchor.setPos({500.0f * std::sin(0.349f), 500.0f * std::cos(0.349f), 0.0f});
    EXPECT_FALSE(m->isUnderAnchor());
    // An empty weapon slot gives false. Clearing it also keeps the mech from holding a local that
    // is destroyed first.
    m->mpWp[3] = nullptr;
    EXPECT_FALSE(m->isUnderAnchor());
}

TEST_F(MechTest, EnemyLightOnceAndItsBitEveryFrame) {
    auto m = mech();
    m->mStatus |= uRigant::kStatusPiloted;
    m->mControlStatus = U::ControlEnemy;
    m->updateEnemyLight();
    EXPECT_TRUE(m->mIsEnemyLightOn);
    EXPECT_TRUE(m->mSynchroFlag & uRigant::kSynchroEnemyLight);
    // Cleared as if a new frame began: the bit has to be set again although the light is already
    // on.
    m->mSynchroFlag = 0;
    m->updateEnemyLight();
    EXPECT_TRUE(m->mSynchroFlag & uRigant::kSynchroEnemyLight);
    m->mControlStatus = U::ControlPlayer;
    m->updateEnemyLight();
    EXPECT_FALSE(m->mIsEnemyLightOn);
}

TEST_F(MechTest, BlastRecordsAndTheShells) {
    const std::tuple<u32, s32, f32> rows[] = {{0, 1200, 300}, {4, 1000, 500}, {7, 300, 200}, {8, 2000, 1100}};
    for (const auto& [entry, damage, radius] : rows) {
        const cShellA3Param* row = uRigant::getBlastRecord(entry);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->mParam.Point, damage);
        EXPECT_FLOAT_EQ(row->mHitRadius, radius);
    }
    EXPECT_EQ(uRigant::getBlastRecord(3)->mParam.Attribute, 0x40031u);
    // Row 8 is the last; the index after it gives null instead of reading past the table.
    EXPECT_EQ(uRigant::getBlastRecord(9), nullptr);
    for (const auto& [id, record] : {std::pair<u8, u32>{0x00, 7}, {0x33, 8}}) {
        auto m = mech(id);
        m->mControlStatus = U::ControlEnemy;
        m->spawnLandingShock();
        auto* shell = zeCast<uShellEffectA3>(sUnit::spInstance->getLine(17).getTop());
        ASSERT_NE(shell, nullptr);
        EXPECT_EQ(shell->getRow(), uRigant::getBlastRecord(record));
        EXPECT_EQ(shell->mControlStatus, U::ControlEnemy);
        // Taken out of the unit line before the delete, so the line keeps no dead pointer and the
        // next getTop() finds the next shell.
        sUnit::spInstance->removeUnit(shell);
        delete shell;
    }
    auto m = mech();
    m->mControlStatus = U::ControlNpc;
    m->setPos({0.0f, 100.0f, 0.0f});
    m->spawnBlastShell();
    auto* shell = zeCast<uShellEffectA3>(sUnit::spInstance->getLine(17).getTop());
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->getRow(), uRigant::getBlastRecord(4));
    EXPECT_EQ(shell->mShellType, 9);
    EXPECT_FLOAT_EQ(shell->getPos().y, 110.0f);
    EXPECT_EQ(shell->getNext(), nullptr);
    sUnit::spInstance->removeUnit(shell);
    delete shell;
}

TEST_F(MechTest, TheDeathExplosionSendsItsBlastOnLandAndOverAnAbyss) {
    // Both flag states must give exactly one shell of row 4; takeShells() empties what it returns,
    // so the second pass can't count the first one's.
    for (const u32 flags : {0u, uRigant::kFlag0Abyss}) {
        SCOPED_TRACE(flags);
        auto m = mech();
        m->mUCharFlag0 = flags;
        m->requestDeathExplosion();
        EXPECT_EQ(takeShells(), std::vector<const cShellA3Param*>{uRigant::getBlastRecord(4)});
    }
}

}  // namespace
