// The grenade launcher's bombs on the shared device with a physics world: the creation routine, the
// set-up, the fuse and its effects, the ballistic step, landings, contacts, hits and the explosion.
#include "BombTestRig.h"
#include "CollisionTestSupport.h"
#include "SbcBuilder.h"
#include "ZeHeapAllocator.h"
#include "ZeMemory.h"
#include "sHavok.h"
#include "sNetRuleMediator.h"
#include "uCtrlPlayer.h"
#include "uOmBases.h"
#include "uShellEffectAE.h"

#include <new>

namespace {

using ShellModel01Test = BombTestRig;

/// A victim whose model has one joint, numbered 7.
class JointedVictim : public Victim {
public:
    /// Gives the joint, at `joint`, once the victim is placed.
    void giveJoint(const ZeVector3& joint) {
        mpJoint = static_cast<uModel::Joint*>(zeAlloc(ZeHeapSlot::Unit, sizeof(uModel::Joint), 32));
        new (mpJoint) uModel::Joint();
        mpJoint->mNo = 7;
        mpJoint->mWorldMat = ZeMatrix::identity();
        // Row 3 of the matrix holds the translation, so the joint stands unrotated at the given
        // world position.
        mpJoint->mWorldMat.setRow(3, joint, 1.0f);
        mJointNum = 1;
        // All entries start as "no joint", so number 7 alone leads to a joint, at index 0. Number
        // 5, used by the joint test below, finds none.
        for (u8& entry : mMap)
            entry = uModel::kNoJoint;
        mMap[7] = 0;
        mpJointMap = mMap;
    }

private:
    // Holds one entry for each value a u8 joint number can take. After giveJoint the model's
    // mpJointMap points into this array, so it is usable only as long as the victim lives.
    u8 mMap[256];
};

/// A stage object to stick to, without files of its own.
class Prop : public uOmEtc {
public:
    bool bindResources() override { return true; }
};

TEST_F(ShellModel01Test, theCreationRoutineBuildsTheClassOfEveryTypeOnMoveLine17) {
    // States the mapping from type to class a second time, apart from the creation routine, so
    // that a change there shows up here. The types not named, 0 to 2, 6 to 11 and 16 to 18, fall
    // through to uShellModel01G.
    const auto classOf = [](u32 type) -> const ZeClassInfo* {
        if (type >= 3 && type <= 5)
            return &uShellModel08::sClassRecord;
        if (type >= 12 && type <= 14)
            return &uShellModel01H::sClassRecord;
        if (type == 15)
            return &uShellModel0B::sClassRecord;
        if (type >= 19 && type <= 21)
            return &uShellModel01D::sClassRecord;
        if (type == 22)
            return &uShellModel18::sClassRecord;
        if (type == 23)
            return &uShellModel19::sClassRecord;
        return &uShellModel01G::sClassRecord;
    };
    for (u32 type = 0; type < 24; ++type) {
        uShellModel* shell =
            uShellModel01::create({}, ZeVector3(0, 0, 100), &mThrower, &mThrower, u8(type), 3, false);
        ASSERT_NE(shell, nullptr);
        EXPECT_EQ(shell->getClassInfo(), classOf(type)) << type;
        // The control byte 3 is stored as it is, and being non-zero it must also set the
        // controlled bit; the zero byte is tried after the loop.
        EXPECT_EQ(shell->mControlStatus, 3) << type;
        EXPECT_TRUE(shell->mStatus & uCharacter::StatusControlled) << type;
        EXPECT_TRUE(onShotLine(shell)) << type;
    }
    // The plain grenade takes a zero byte without the controlled bit.
    uShellModel* quiet = uShellModel01::create({}, ZeVector3(0, 0, 100), &mThrower, &mThrower, 0, 0, false);
    EXPECT_FALSE(quiet->mStatus & uCharacter::StatusControlled);
}

TEST_F(ShellModel01Test, theCreationRoutineTakesEveryClassFromTheUnitHeap) {
    // Two separate heaps are put into the slots so that the address of a shell tells which heap it
    // came from.
    ZeHeapAllocator unitHeap("Unit", 3, 0x800000);
    ZeHeapAllocator effectHeap("Effect", 3, 0x400000);
    ZeAllocator* saved[2] = {zeGetSlot(ZeHeapSlot::Unit), zeGetSlot(ZeHeapSlot::Effect)};
    zeSetSlot(ZeHeapSlot::Unit, &unitHeap);
    zeSetSlot(ZeHeapSlot::Effect, &effectHeap);
    for (u32 type = 0; type < 24; ++type) {
        uShellModel* shell =
            uShellModel01::create({}, ZeVector3(0, 0, 100), &mThrower, &mThrower, u8(type), 3, false);
        ASSERT_NE(shell, nullptr);
        EXPECT_TRUE(unitHeap.ownsRegion(shell)) << type;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(shell) % 16, 0u) << type;
    }
    // The shells have to go while their heap still exists and holds the slot: both heaps are
    // locals that end with this test.
    takeEffects(kShellLine);
    zeSetSlot(ZeHeapSlot::Unit, saved[0]);
    zeSetSlot(ZeHeapSlot::Effect, saved[1]);
}

TEST_F(ShellModel01Test, aTypePastTheTablesFailsItsSetUpWithoutReadingARow) {
    // 24 is the first value past the last type and 255 the largest a u8 holds. The routine still
    // returns an object for them; the failure shows in its state and in the null parameter list.
    for (u32 type : {24u, 100u, 255u}) {
        uShellModel* shell =
            uShellModel01::create({}, ZeVector3(0, 0, 100), &mThrower, &mThrower, u8(type), 3, false);
        ASSERT_NE(shell, nullptr);
        EXPECT_EQ(shell->getClassInfo(), &uShellModel01G::sClassRecord) << type;
        EXPECT_NE(shell->getState(), cUnit::StateCreated) << type << ": killed";
        EXPECT_EQ(shell->mpAtkParamList, nullptr) << type;
    }
    frame(2);
    EXPECT_TRUE(blasts().empty());
}

TEST_F(ShellModel01Test, theSetUpAimsTheThrowAtTheRowSpeedAndTheDiscStraightAt20) {
    // The flight time is the distance over the speed: 800 / 80 = 10, 400 / 80 = 5, 800 / 20 = 40
    // and 100 / 20 = 5. The last row throws along -Z, where turning the bomb's +Z onto the flight
    // takes a half turn.
    const struct {
        u8 mType;
        ZeVector3 mTarget;
        ZeVector3 mSpd;
        f32 mFlightTime;
    } cases[] = {
        {0, ZeVector3(0, 500, 800), ZeVector3(0, 0, 80), 10.0f},
        {12, ZeVector3(400, 500, 0), ZeVector3(80, 0, 0), 5.0f},
        {19, ZeVector3(0, 500, 800), ZeVector3(0, 0, 20), 40.0f},
        {20, ZeVector3(0, 500, -100), ZeVector3(0, 0, -20), 5.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(u32(c.mType));
        uShellModel01* bomb = launch(c.mType, ZeVector3(0, 500, 0), c.mTarget);
        ASSERT_NE(bomb, nullptr);
        EXPECT_TRUE(closeTo(bomb->mSpd, c.mSpd));
        EXPECT_FLOAT_EQ(bomb->mFTimer0, c.mFlightTime);
        EXPECT_TRUE(closeTo(bomb->mDir, normalize(c.mSpd)));
        const ZeVector3 forward = quatToMatrix(bomb->getQuat()).row(2);
        EXPECT_TRUE(closeTo(forward, normalize(c.mSpd))) << "+Z turned onto the flight";
        EXPECT_EQ(bomb->mMoveTimer, 10000.0f);
        EXPECT_EQ(bomb->mChangeCtrlTimer, 10.0f);
        EXPECT_TRUE(closeTo(bomb->mExplosionVec, ZeVector3(0, 1, 0)));
        // The addresses are compared, so the bomb must point at its row in the table itself and
        // not at a copy.
        EXPECT_EQ(bomb->mpAtkParamList, &uShellModel01::kParamTable[c.mType].mShot.mParam);
        EXPECT_EQ(bomb->mpGroupUnit, &mThrower);
        EXPECT_EQ(bomb->mpHitParent, &mThrower);
        EXPECT_FALSE(bomb->mUCharFlag0 & uCharacter::Flag0Puppet);
    }
    // The last argument marks a network copy, which must carry the puppet flag that the thrown
    // bombs above lack.
    EXPECT_TRUE(launch(0, ZeVector3(), ZeVector3(0, 0, 10), true)->mUCharFlag0 & uCharacter::Flag0Puppet);
}

TEST_F(ShellModel01Test, theShortestArcTurnsAnAxisOntoADirectionAndHalfTurnsOntoItsOpposite) {
    const ZeVector3 z(0, 0, 1);
    const ZeVector3 y(0, 1, 0);
    // The last two directions are the special ones. For an opposite or an equal direction the
    // cross product with the axis is zero, so it yields no axis to turn about.
    for (const ZeVector3& to : {ZeVector3(1, 0, 0), ZeVector3(0, 0.6f, 0.8f), ZeVector3(0, 0, -1), z}) {
        const ZeMatrix m = quatToMatrix(uShellModel01::arcRotation(z, to));
        EXPECT_TRUE(closeTo(m.row(2), to)) << to.x << " " << to.y << " " << to.z;
    }
    // The half turn is repeated from +Y because a fixed substitute axis that is perpendicular to Z
    // need not be perpendicular to Y.
    const ZeMatrix down = quatToMatrix(uShellModel01::arcRotation(y, ZeVector3(0, -1, 0)));
    EXPECT_TRUE(closeTo(down.row(1), ZeVector3(0, -1, 0)));
}

TEST_F(ShellModel01Test, aVariantMadeByItsClassRecordIsSetUpAsItsDefaultTypeAtTheOrigin) {
    const struct {
        const ZeClassInfo* mpRecord;
        u8 mType;
        u32 mCode;
    } cases[] = {{&uShellModel01G::sClassRecord, 0, 0x05230000},
                 {&uShellModel01H::sClassRecord, 12, 0x05200000},
                 {&uShellModel01D::sClassRecord, 19, 0x05210000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpRecord->getName());
        // No origin or target is given here, so the throw has zero length. Direction, speed and
        // flight time must come out as zero and not as the result of a division by zero.
        auto* bomb = static_cast<uShellModel01*>(c.mpRecord->create());
        ASSERT_NE(bomb, nullptr);
        EXPECT_EQ(bomb->mShellType, c.mType);
        EXPECT_EQ(bomb->getUnitCode(), c.mCode);
        EXPECT_TRUE(closeTo(bomb->mDir, ZeVector3()));
        EXPECT_TRUE(closeTo(bomb->mSpd, ZeVector3()));
        EXPECT_EQ(bomb->mFTimer0, 0.0f);
        EXPECT_TRUE(closeTo(bomb->getPos(), ZeVector3()));
        delete bomb;
    }
}

TEST_F(ShellModel01Test, onlineAThrownBombRegistersOnceAndRequestsItsMoveACopyNothing) {
    sItemManager& items = *sItemManager::spInstance;
    launch(0);
    EXPECT_EQ(items.getRegisterNum(), 0u) << "offline";
    EXPECT_EQ(items.getRequestNum(), 0u);
    setOnline(true);
    // Six different coordinates are used so that a mix-up of origin and target, or of two axes,
    // would show in the request.
    uShellModel01* thrown = launch(12, ZeVector3(1, 2, 3), ZeVector3(4, 5, 6));
    EXPECT_EQ(items.getRegisterNum(), 1u);
    ASSERT_EQ(items.getRequestNum(), 1u);
    const sItemManager::Request& move = items.getRequest(0);
    EXPECT_EQ(move.mCode, sItemManager::CodeMove);
    EXPECT_EQ(move.mpItem, thrown);
    EXPECT_EQ(move.mIndex, 0);
    EXPECT_TRUE(closeTo(move.mPosition, ZeVector3(1, 2, 3)));
    // The request carries the target point just as it was given, not a normalised direction.
    EXPECT_TRUE(closeTo(move.mDirection, ZeVector3(4, 5, 6)));
    launch(12, ZeVector3(1, 2, 3), ZeVector3(4, 5, 6), true);
    EXPECT_EQ(items.getRegisterNum(), 1u) << "a network copy";
    EXPECT_EQ(items.getRequestNum(), 1u);
    // The flag is set on a bomb that is already registered, so the refusal has to come from the
    // flag and not from a missing registration.
    thrown->mUCharFlag0 |= uCharacter::Flag0Puppet;
    EXPECT_FALSE(items.requestMove(thrown, 0, ZeVector3(), ZeVector3())) << "a network-driven bomb";
    EXPECT_EQ(items.getRequestNum(), 1u);
}

TEST_F(ShellModel01Test, theFuseOfEveryBuiltTypeEqualsTheLaunchersTable) {
    // These types get a physics body and start with the fuse of their table row. Types 0 to 2
    // below fly without that: they hold 180 in the air and take the table's fuse only when they
    // land.
    for (u8 type : {u8(12), u8(13), u8(14), u8(19), u8(20), u8(21)}) {
        uShellModel01* bomb = running(type);
        EXPECT_EQ(bomb->mMoveTimer, uShellModel01::getFuse(type)) << u32(type);
        EXPECT_EQ(requestedAction(*bomb), uShellModel01::ActPhysics) << u32(type);
        EXPECT_NE(bomb->mpHavokBody, nullptr) << u32(type);
    }
    for (u8 type : {u8(0), u8(1), u8(2)}) {
        uShellModel01* bomb = running(type);
        EXPECT_EQ(bomb->mMoveTimer, 180.0f) << u32(type) << ": in the air";
        EXPECT_EQ(requestedAction(*bomb), uShellModel01::ActFall);
        // A null target makes the update a landing, so the bomb lies. With a target the same call
        // makes it stick, as the joint test below does.
        bomb->applyBombUpdate(ZeVector3(0, 5, 0), ZeQuaternion(), nullptr, 0);
        EXPECT_EQ(bomb->mMoveTimer, uShellModel01::getFuse(type)) << u32(type) << ": landed";
        EXPECT_EQ(requestedAction(*bomb), uShellModel01::ActLie);
    }
}

TEST_F(ShellModel01Test, atFrameStep2Point5TheBallisticStepRunsTwoGravityStepsAndAHalf) {
    uShellModel01* bomb = running(0);
    // The flight time is set to 0 because the bomb flies straight while it lasts, and this part
    // needs gravity from the first step.
    bomb->mFTimer0 = 0.0f;
    bomb->mRate.y = 0.0f;
    bomb->mFlySpd = ZeVector3(10, 0, 0);
    ZeVector3 d;
    bomb->stepBallistic(2.5f, d);
    // The expected numbers fit a fall of 4.2 per full step. The two full steps move it by -4.2 and
    // -8.4, together -12.6; the half step adds 2.1 to the fall speed, giving -10.5, and moves the
    // bomb half of (10, -10.5). The whole move is (25, -17.85).
    const f32 length = std::sqrt(100.0f + 10.5f * 10.5f);
    const ZeVector3 half = ZeVector3(10.0f, -10.5f, 0.0f) * (0.5f * length / length);
    EXPECT_TRUE(closeTo(d, ZeVector3(20.0f, -12.6f, 0.0f) + half, 1e-3f)) << d.x << " " << d.y;
    EXPECT_NEAR(bomb->mFlySpd.y, -10.5f, 1e-4f);

    // Flight time, rate and velocity are all set again, so nothing of the fall above carries over
    // into the straight part.
    bomb->mFTimer0 = 5.0f;
    bomb->mRate.y = 0.0f;
    bomb->mFlySpd = ZeVector3(0, 0, 7);
    bomb->stepBallistic(1.0f, d);
    EXPECT_TRUE(closeTo(d, ZeVector3(0, 0, 7))) << "straight while the flight time lasts";
    EXPECT_LT(bomb->mFTimer0, 5.0f);
    bomb->stepBallistic(0.0f, d);
    EXPECT_TRUE(closeTo(d, ZeVector3())) << "a zero step only counts the gravity step";
}

TEST_F(ShellModel01Test, theNearFuseEffectSwitchesAtItsTypesThreshold) {
    // For type 22 the threshold depends on the frame step, 30 at step 1 and 60 at step 2, while
    // type 12 keeps 30 at both.
    const struct {
        u8 mType;
        f32 mStep;
        f32 mThreshold;
        u32 mEffect;
    } cases[] = {{0, 1.0f, 60.0f, 0x06000060},  {19, 1.0f, 60.0f, 0x06000066}, {12, 1.0f, 30.0f, 0x06000062},
                 {12, 2.0f, 30.0f, 0x06000062}, {22, 1.0f, 30.0f, 0x060000EF}, {22, 2.0f, 60.0f, 0x060000EF}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << u32(c.mType) << " at step " << c.mStep);
        uShellModel01* bomb = running(c.mType);
        mpMain->mIsUseTurbo = c.mStep == 1.0f;
        mpMain->setDelta(c.mStep);
        // The result is dropped to clear the effects made while the bomb was started; the lists
        // read below then hold only what the updates add.
        effectsOnLine();
        // The margin of one step plus 1 keeps the timer above the threshold even if the update
        // first takes its step off: type 0 starts at 60 + 1 + 1 = 62.
        bomb->mMoveTimer = c.mThreshold + c.mStep + 1.0f;
        bomb->update();
        EXPECT_TRUE(effectsOnLine().empty()) << "above the threshold";
        EXPECT_TRUE(bomb->mSynchroFlag & 2);
        bomb->mMoveTimer = c.mThreshold;
        // The flags are cleared so that the bit checked below must come from these updates. The
        // second update runs with the timer already past the threshold and must not make the
        // effect again.
        bomb->mSynchroFlag = 0;
        bomb->update();
        bomb->update();
        EXPECT_EQ(effectsOnLine(), std::vector<std::string>{effectFile(c.mEffect)}) << "once";
        EXPECT_TRUE(bomb->mSynchroFlag & 4);
        // The step is put back to 1 at the end of the pass, because the next bomb is started
        // before its own step is set.
        mpMain->mIsUseTurbo = true;
        mpMain->setDelta(1.0f);
    }
}

TEST_F(ShellModel01Test, aBombCannotBeHitDuringItsFirstTenFrames) {
    uShellModel01* bomb = running(0);
    // Node 0 is the bomb's attack and node 1 the body that others can hit; the tests below use the
    // same two indices.
    ASSERT_EQ(bomb->mHit.getNum(), 2u);
    for (u32 i = 0; i < 9; ++i) {
        frame();
        EXPECT_FALSE(bomb->mHit.getNode(1)->mEntry) << i;
    }
    // The node is off after the first nine frames and on after two more. The tenth frame itself is
    // not checked, so the test does not fix the exact frame of the switch.
    frame(2);
    EXPECT_TRUE(bomb->mHit.getNode(1)->mEntry);
}

TEST_F(ShellModel01Test, aHitSetsItOffOnlyWithADestructionBitOfTheMask) {
    Victim striker;
    cHitTree::Node* node = striker.place(ZeVector3(0, 0, 0));
    ASSERT_NE(node, nullptr);
    // Level 4 sets the bomb off and 0x1080 does not. Level 4 also fails when the bomb's own node
    // has attribute 0x1000000 or the attacker's has 0x2000, which is bit 13. Without an own node
    // there is no mask to test, and the bomb goes off.
    const struct {
        const char* mName;
        u32 mLevel;
        u64 mAttribute;
        u64 mAttackerAttr;
        bool mOwnNode;
        bool mExplodes;
    } cases[] = {
        {"shared bit", 4, 0, 0, true, true},
        {"no shared bit", 0x1000 | 0x80, 0, 0, true, false},
        {"smoke-like bit without the stage", 4, 0x1000000, 0, true, false},
        {"attacker's bit 13", 4, 0, 0x2000, true, false},
        {"no own node", 0, 0, 0, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        uShellModel01* bomb = running(0);
        cHitTree::Node* own = bomb->mHit.getNode(1);
        own->mpAtckParam->mParam.DestructionLevel = c.mLevel;
        own->mpAtckParam->mParam.Attribute = c.mAttribute;
        cHitTree::Node* attack = nullptr;
        if (c.mAttackerAttr) {
            Victim other;
            // The bomb's own attack node plays the attacker, since the case needs only a node with
            // attribute bits. The table's attribute is written back after the hit.
            attack = bomb->mHit.getNode(0);
            attack->getAtckParam()->mParam.Attribute = c.mAttackerAttr;
        }
        bomb->receiveHit(c.mOwnNode ? own : nullptr, attack, &striker);
        EXPECT_EQ(requestedAction(*bomb) == uShellModel01::ActExplodeStrong, c.mExplodes);
        if (attack)
            attack->getAtckParam()->mParam.Attribute = uShellModel01::kParamTable[0].mShot.mParam.Attribute;
    }
}

TEST_F(ShellModel01Test, detonateSetsOffOnceAndTheBlastFollowsWithItsChainFlag) {
    uShellModel01* bomb = running(0);
    bomb->detonate(ZeVector3(50, 500, 0), 5);
    EXPECT_TRUE(bomb->mIsForce);
    EXPECT_EQ(requestedAction(*bomb), uShellModel01::ActExplodeStrong);
    frame();
    ASSERT_TRUE(bomb->isExploding());
    // The second call brings another place and another kind, so either of them taking effect would
    // show in the position or the requested action.
    bomb->detonate(ZeVector3(900, 0, 0), 4);
    EXPECT_TRUE(closeTo(bomb->getPos(), ZeVector3(50, 500, 0), 1.0f)) << "an exploding bomb ignores it";
    EXPECT_EQ(requestedAction(*bomb), uShellModel01::ActExplodeStrong);
    const auto made = blasts();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->mControlStatus, bomb->mControlStatus);
    // Drawing has two separate switches: the explosion clears the attribute bit, while
    // isDrawEnable stays true.
    EXPECT_FALSE(bomb->getAttr() & cUnit::AttrTrans) << "the draw flag";
    EXPECT_TRUE(bomb->isDrawEnable());
    EXPECT_FALSE(bomb->mHit.getNode(0)->mEntry);
    EXPECT_FALSE(bomb->mHit.getNode(1)->mEntry);
    // Twelve frames go past the ten the explosion lasts, so the bomb must have left its alive
    // state by then.
    frame(12);
    EXPECT_NE(bomb->getState(), cUnit::StateAlive) << "ended after its ten frames";
}

TEST_F(ShellModel01Test, onlineTheExplosionAndALandingAreSentToTheHost) {
    setOnline(true);
    uShellModel01* bomb = running(0);
    sItemManager& items = *sItemManager::spInstance;
    // No stage is built here. The test writes the stage contact into the attack node's parameters
    // and calls modeAction, which reads them as if a collision pass had filled them.
    cAtckParam& block = *bomb->mHit.getNode(0)->getAtckParam();
    const struct {
        s32 mMaterial;
        s32 mCode;
        u8 mAction;
    } cases[] = {{7, sItemManager::CodeBombUpdate, uShellModel01::ActLie},
                 {19, sItemManager::CodeBombTrigger, uShellModel01::ActExplode}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mMaterial);
        const u32 before = items.getRequestNum();
        // The case before has already changed the action, so the bomb is put back into its fall,
        // the state in which a landing is handled.
        bomb->mRno2 = uShellModel01::ActFall;
        block.mScrHitFlag = true;
        block.mScrAttr = 1;
        block.mScrMaterial = c.mMaterial;
        block.mScrNormal = ZeVector3(0, 1, 0);
        block.mScrHitPos = ZeVector3(10, 0, 10);
        bomb->modeAction();
        EXPECT_EQ(requestedAction(*bomb), c.mAction);
        EXPECT_TRUE(closeTo(bomb->getPos(), ZeVector3(10, 5.5f, 10))) << "5.5 off the surface";
        // The requests pile up during the test and are not cleared, so the new one is found at the
        // index that was the count before it.
        ASSERT_EQ(items.getRequestNum(), before + 1);
        const sItemManager::Request& sent = items.getRequest(before);
        EXPECT_EQ(sent.mCode, c.mCode);
        EXPECT_EQ(sent.mpItem, bomb);
        EXPECT_EQ(sent.mTouchedType, sItemManager::TouchedNone);
        EXPECT_TRUE(closeTo(sent.mPosition, ZeVector3(10, 5.5f, 10)));
    }
    // The written contact is withdrawn, or the frame below could treat it as one more landing.
    block.mScrHitFlag = false;
    const u32 before = items.getRequestNum();
    bomb->detonate(bomb->getPos(), 5);
    frame();
    // The frame may send more than one request, so the count only has to grow and the last request
    // is the one looked at.
    ASSERT_GT(items.getRequestNum(), before);
    const sItemManager::Request& last = items.getRequest(items.getRequestNum() - 1);
    EXPECT_EQ(last.mCode, sItemManager::CodeBombTrigger);
    EXPECT_TRUE(last.mIsHeavy) << "kind 1";
}

TEST_F(ShellModel01Test, physicsContactsReactByMaterialAndTheFramesSinceThePrevious) {
    // On material 19 the gap since the last report decides: 5 frames explode the bomb, 4 leave it
    // to the physics. Materials 254 and 255 explode it with gaps of 9 and 0, and material 7 does
    // not even after 9.
    const struct {
        const char* mName;
        u32 mMaterial;
        s32 mSteps;
        u8 mAction;
    } cases[] = {{"water, 5 frames", 19, 5, uShellModel01::ActExplodeStrong},
                 {"water, 4 frames", 19, 4, uShellModel01::ActPhysics},
                 {"kill floor 255", 255, 0, uShellModel01::ActExplode},
                 {"kill floor 254", 254, 9, uShellModel01::ActExplode},
                 {"ground", 7, 9, uShellModel01::ActPhysics}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        uShellModel01* bomb = running(19);
        sHavok::ContactRecord record;
        record.mContactKind = 1;
        record.mMaterialA = c.mMaterial;
        record.mMaterialB = 3;
        record.mStepsSinceReport = c.mSteps;
        // With 0 as the second argument the reaction follows mMaterialA; mMaterialB stays at 3 in
        // all the cases and changes nothing.
        bomb->onPhysicsContact(&record, 0);
        EXPECT_EQ(requestedAction(*bomb), c.mAction);
        if (c.mMaterial < 254) {
            EXPECT_EQ(bomb->mIsBounced, 1) << "the disc's first contact ends its straight phase";
            EXPECT_EQ(bomb->mIsContactSePlayed, 1u);
        }
    }
}

TEST_F(ShellModel01Test, theDiscKeepsItsLaunchVelocityUntilItsFirstContact) {
    uShellModel01* bomb = running(19);
    ASSERT_NE(bomb->mpHavokBody, nullptr);
    ZeVector3 velocity;
    // The body gets a velocity the launch never gave it, so the update is seen to write the launch
    // velocity back.
    sHavok::spInstance->setLinearVelocity(ZeVector3(0, 0, 1), bomb->mpHavokBody);
    bomb->update();
    sHavok::spInstance->getLinearVelocity(velocity, bomb->mpHavokBody);
    EXPECT_TRUE(closeTo(velocity, bomb->mLaunchSpd)) << "re-applied in the straight phase";
    // The flag is set by hand in place of a contact. The same foreign velocity must now survive
    // the update.
    bomb->mIsBounced = 1;
    sHavok::spInstance->setLinearVelocity(ZeVector3(0, 0, 1), bomb->mpHavokBody);
    bomb->update();
    sHavok::spInstance->getLinearVelocity(velocity, bomb->mpHavokBody);
    EXPECT_TRUE(closeTo(velocity, ZeVector3(0, 0, 1)));
}

TEST_F(ShellModel01Test, aGrenadeSticksToAUnitFollowsItAndExplodesWhenItsBodyHides) {
    Victim victim;
    cHitTree::Node* body = victim.place(ZeVector3(0, 500, 100));
    ASSERT_NE(body, nullptr);
    // On the object line the victim takes part in the frames that follow. It is a local, so it has
    // to be removed from the line before the test returns.
    sUnit::spInstance->addUnit(kObjectLine, &victim);
    uShellModel01* bomb = running(0);
    cHitTree::Node* attack = bomb->mHit.getNode(0);
    cAtckParam& block = *attack->getAtckParam();
    // The contact is written by hand: the struck node and a point 30 in front of the victim, on
    // the side the bomb comes from.
    block.mpDmgNode = body;
    block.mPos = ZeVector3(0, 500, 70);
    const u32 id = attack->mUniqueID;
    bomb->onAttackContact(attack, body, &victim);
    EXPECT_EQ(attack->mUniqueID, id) << "a grenade keeps its attack id";
    EXPECT_EQ(requestedAction(*bomb), uShellModel01::ActStick);
    EXPECT_EQ(bomb->mpTarget, &victim);
    EXPECT_TRUE(victim.mStatus & uCharacter::StatusFamily25);
    EXPECT_EQ(bomb->mMoveTimer, 120.0f) << "the fuse restarts";
    frame();
    const ZeVector3 stuck = bomb->getPos();
    // The matrices are refreshed by hand after the move, so that the next frame carries the bomb
    // along with the new position.
    victim.setPos(victim.getPos() + ZeVector3(100, 0, 0));
    victim.updateLocalMatrix();
    victim.updateWorldMatrix();
    frame();
    EXPECT_NEAR(bomb->getPos().x - stuck.x, 100.0f, 1.0f) << "rides on the unit";
    // Hiding the body ends the sticking: the bomb explodes and takes back the StatusFamily25 bit
    // it set on the victim when it stuck.
    victim.mStatus |= uCharacter::StatusBodyHidden;
    frame(2);
    EXPECT_TRUE(bomb->isExploding());
    EXPECT_FALSE(victim.mStatus & uCharacter::StatusFamily25);
    frame(12);
    sUnit::spInstance->removeUnit(&victim);
}

TEST_F(ShellModel01Test, aBombStuckAtAJointNumberRidesOnThatJointAndStaysWhereTheModelMapsNone) {
    const ZeVector3 joint(300, 200, 100);
    const struct {
        const char* mName;
        u8 mJointNo;
        bool mIsOnJoint;
    } cases[] = {
        {"a number the model maps", 7, true},
        {"a number the model lacks", 5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        JointedVictim victim;
        ASSERT_NE(victim.place(ZeVector3(0, 500, 100)), nullptr);
        victim.giveJoint(joint);
        uShellModel01* bomb = running(0);
        // Kept for the number the model does not map, where the bomb must stay at this place and
        // not jump to the bare offset.
        const ZeVector3 before = bomb->getPos();
        // The position passed in is an offset from the joint: (0, 10, 0) on the joint at (300,
        // 200, 100) puts the bomb at (300, 210, 100).
        bomb->applyBombUpdate(ZeVector3(0, 10, 0), ZeQuaternion(), &victim, c.mJointNo);
        frame();
        ASSERT_EQ(bomb->mRno2, uShellModel01::ActStick);
        EXPECT_TRUE(closeTo(bomb->getPos(), c.mIsOnJoint ? joint + ZeVector3(0, 10, 0) : before));
        // The victim is destroyed at the end of this pass, so the bomb's pointer to it is dropped
        // before more frames run.
        bomb->mpTarget = nullptr;
        frame(12);
        takeEffects(kEffectLine);
        takeEffects(kShellLine);
    }
}

TEST_F(ShellModel01Test, aBombOnAStageObjectGoesOffOnceTheObjectIsDestroyedLyingOnlyOnline) {
    const struct {
        const char* mName;
        bool mIsOnline;
        bool mIsStuck;
        bool mIsDestroyed;
        bool mGoesOff;
    } cases[] = {
        {"stuck, destroyed", false, true, true, true},
        {"stuck, standing", false, true, false, false},
        {"stuck online, destroyed", true, true, true, true},
        {"lying offline, destroyed", false, false, true, false},
        {"lying online, destroyed", true, false, true, true},
        {"lying online, standing", true, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        setOnline(c.mIsOnline);
        Prop prop;
        prop.setState(cUnit::StateAlive);
        prop.setPos(ZeVector3(0, 500, 100));
        uShellModel01* bomb = running(0);
        bomb->applyBombUpdate(ZeVector3(0, 10, 0), ZeQuaternion(), c.mIsStuck ? &prop : nullptr, 0xFF);
        // For a lying bomb the update passes a null target, so the object it lies on is set here.
        // For a stuck bomb the line repeats the target just passed.
        bomb->mpTarget = &prop;
        frame();
        ASSERT_EQ(bomb->mRno2, c.mIsStuck ? uShellModel01::ActStick : uShellModel01::ActLie);
        if (c.mIsDestroyed) {
            // The prop is on no unit line, so frame() does not move it; its destroyed mode is
            // requested and run by hand.
            prop.requestAction(uCharacter::ModeDie, 0);
            prop.update();
            ASSERT_TRUE(prop.isDestroyed()) << "its destroyed mode ran";
        }
        frame(2);
        EXPECT_EQ(bomb->isExploding(), c.mGoesOff);
        // The units go before the prop does, since the bomb still points at it and the prop ends
        // with this pass.
        takeEffects(kEffectLine);
        takeEffects(kShellLine);
    }
}

TEST_F(ShellModel01Test, onlineABombStuckToAPlayerGoesOffWhenThePlayerLeavesTheSession) {
    setOnline(true);
    Victim human;
    ASSERT_NE(human.place(ZeVector3(0, 500, 100)), nullptr);
    human.mGroup = uCharacter::GroupHuman;
    human.mControlStatus = uCharacter::ControlPlayer;
    constexpr s32 kSlot = 3;
    cPlayer* player = cPlayer::activate(kSlot);
    ASSERT_NE(player, nullptr);
    uCtrlPlayer controller;
    controller.setState(cUnit::StateAlive);
    // The links run from player slot 3 to the controller and from there to the victim. Together
    // with the group and control status set above, they make the victim the character of a player
    // whose session state can be looked up.
    controller.mpChar = &human;
    player->mpCtrlPl = &controller;
    sNetRuleMediator& rules = *sNetRuleMediator::spInstance;
    // This is a copy, so a change to it counts only after storePersonalRule has written it back to
    // the same slot.
    cPersonalRule rule = rules.getPersonalRule(kSlot);
    rule.isValid = 1;
    rules.storePersonalRule(rule, kSlot);

    uShellModel01* bomb = running(0);
    bomb->applyBombUpdate(ZeVector3(0, 10, 0), ZeQuaternion(), &human, 0xFF);
    frame(3);
    EXPECT_EQ(bomb->mRno2, uShellModel01::ActStick);
    EXPECT_FALSE(bomb->isExploding()) << "a player still in the session";
    rule.isValid = 0;
    rules.storePersonalRule(rule, kSlot);
    frame(2);
    EXPECT_TRUE(bomb->isExploding()) << "the player left";
    takeEffects(kEffectLine);
    takeEffects(kShellLine);
    // The controller and the victim are locals, while the player slot was handed out from
    // elsewhere, so the links are cut before both go out of scope.
    player->mpCtrlPl = nullptr;
    controller.mpChar = nullptr;
    rules.resetPersonalRules();
}

TEST_F(ShellModel01Test, aBouncingBombCountsEachContactAsANewAttackAndTheOwnersUnitIsIgnored) {
    Victim victim;
    cHitTree::Node* body = victim.place(ZeVector3(0, 500, 100));
    sUnit::spInstance->addUnit(kObjectLine, &victim);
    uShellModel01* bomb = running(12);
    cHitTree::Node* attack = bomb->mHit.getNode(0);
    cAtckParam& block = *attack->getAtckParam();
    block.mpDmgNode = body;
    block.mPos = ZeVector3(0, 500, 70);
    const u32 first = attack->mUniqueID;
    bomb->onAttackContact(attack, body, &victim);
    const u32 second = attack->mUniqueID;
    bomb->onAttackContact(attack, body, &victim);
    EXPECT_NE(first, second);
    EXPECT_NE(second, attack->mUniqueID);
    EXPECT_NE(requestedAction(*bomb), uShellModel01::ActStick) << "the heavy grenade bounces";
    // The push is measured from the contact point and not from where the bomb was: 70 - 9.05 =
    // 60.95. The second contact therefore ends at the same place and does not add another 9.05.
    EXPECT_TRUE(closeTo(bomb->getPos(), ZeVector3(0, 500, 70 - 9.05f))) << "pushed back 9.05 off the unit";

    uShellModel01* grenade = running(0);
    // The victim gets the grenade's control status and the thrower as its parent, which makes it
    // one of the owner's units. The contact itself is like the one that made a grenade stick in
    // the test further up.
    victim.mControlStatus = grenade->mControlStatus;
    victim.mpHitParent = &mThrower;
    cHitTree::Node* own = grenade->mHit.getNode(0);
    own->getAtckParam()->mpDmgNode = body;
    own->getAtckParam()->mPos = ZeVector3(0, 500, 70);
    const u32 kept = own->mUniqueID;
    grenade->onAttackContact(own, body, &victim);
    EXPECT_EQ(grenade->mpTarget, nullptr) << "a unit of the owner's";
    EXPECT_NE(requestedAction(*grenade), uShellModel01::ActStick);
    EXPECT_EQ(own->mUniqueID, kept) << "the standard grenade keeps one id";
    sUnit::spInstance->removeUnit(&victim);
}

TEST_F(ShellModel01Test, aBounceWhosePathCrossesTheStageEndsThreeOffItWithItsVelocityReflectedAgain) {
    SbcBuilder builder;
    builder.addPart();
    addFloor(builder, 0.0f, 0.0f, 500.0f, 525.0f, false, 0x1000);
    MeshRef mesh = loadMesh(builder);
    ASSERT_NE(mpMain->getCollision()->addList(mesh.get(), 1, false), nullptr);  // the queries' default list
    const struct {
        const char* mName;
        f32 mOldHeight;  // where the bomb was before the contact
        // 528 is the floor's 525 plus 3. In the second case the path from 522 to 530 - 9.05 =
        // 520.95 lies wholly under the floor, so the pushed position stays.
        f32 mHeight;
        // The unit leaves 0.9 of the -10, which is -9. Crossing the floor then turns this upward
        // and keeps 0.3 of it, 2.7.
        f32 mVelocity;
    } cases[] = {
        // The contact 30 under the unit's centre pushes the bomb 9.05 down, to 520.95: through the floor at
        // 525 from above; (0, -10, 0) reflected on the unit's normal (0, -1, 0), then on the floor's.
        {"crossing the floor", 550.0f, 528.0f, 2.7f},
        {"staying under it", 522.0f, 520.95f, -9.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        Victim victim;
        cHitTree::Node* body = victim.place(ZeVector3(100, 560, 37));
        sUnit::spInstance->addUnit(kObjectLine, &victim);
        uShellModel01* bomb = running(12);
        ASSERT_NE(bomb->mpHavokBody, nullptr);
        sHavok::spInstance->setLinearVelocity(ZeVector3(0, -10, 0), bomb->mpHavokBody);
        bomb->mOldPos = ZeVector3(100, c.mOldHeight, 37);  // off the floor's diagonal
        cHitTree::Node* attack = bomb->mHit.getNode(0);
        cAtckParam& block = *attack->getAtckParam();
        block.mpDmgNode = body;
        block.mPos = ZeVector3(100, 530, 37);
        bomb->onAttackContact(attack, body, &victim);
        EXPECT_TRUE(closeTo(bomb->getPos(), ZeVector3(100, c.mHeight, 37), 1e-2f))
            << bomb->getPos().x << "," << bomb->getPos().y << "," << bomb->getPos().z;
        ZeVector3 velocity;
        sHavok::spInstance->getLinearVelocity(velocity, bomb->mpHavokBody);
        EXPECT_TRUE(closeTo(velocity, ZeVector3(0, c.mVelocity, 0), 1e-2f))
            << velocity.x << "," << velocity.y << "," << velocity.z;
        sUnit::spInstance->removeUnit(&victim);
        // The bomb is killed and swept by a frame, so that it is out of the way of the next case,
        // which uses the same place.
        bomb->kill();
        frame();
    }
    // The lists are cleared while the local reference still holds the mesh they were built from.
    mpMain->getCollision()->clearLists();
}

TEST_F(ShellModel01Test, theExplosionAndImpactEffectsStayWhereTheyWereAskedForAndOutliveTheBomb) {
    const ZeVector3 at(300, 500, 200);
    const ZeVector3 contactAt(320, 480, 200);
    uShellModel01* bomb = running(19);
    bomb->setPos(at);
    // Clears what the launch made, so the two effects counted below are the flash and the impact,
    // in the order of the expected positions.
    effectsOnLine();
    bomb->spawnExplosionEffects(0);  // in the air: the bare flash at the bomb
    sHavok::ContactRecord record;
    record.mContactKind = 3;
    record.mMaterialA = 7;
    record.mStepsSinceReport = 9;
    record.mLinearVelocityA = ZeVector3(100, 0, 0);
    record.mPosition = contactAt;
    bomb->onPhysicsContact(&record, 0);
    const std::vector<uVelderEffectEdit*> made = unitsOf<uVelderEffectEdit>(uShellModel01::kEffectLine);
    ASSERT_EQ(made.size(), 2u);
    // The bomb is removed before the checks, because an effect tied to it would end or move along
    // with it.
    bomb->kill();
    frame();
    const ZeVector3 expected[] = {at, contactAt};
    for (size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(made[i]->getUnitName());
        EXPECT_TRUE(closeTo(made[i]->getPos(), expected[i], 1.0f));
        // An effect without elements would let the loop below pass without checking anything.
        ASSERT_GT(made[i]->getElementNum(), 0u);
        for (u32 e = 0; e < made[i]->getElementNum(); ++e)
            EXPECT_FALSE(made[i]->getElement(e)->mState & uEffectEdit::StateEmitDone) << "not cut short";
    }
}

TEST_F(ShellModel01Test, onMaterial19TheExplosionIsTheWaterBurstSaveForThePlasmaBombs) {
    cResource* layout = mpMain->getResource()->getResource(&rHavokLinkCollisionLayout::sClassRecord,
                                                           "tool\\Havok\\LinkCollision\\ShMod01_Heavy",
                                                           sResource::RequestLoad);
    ASSERT_NE(layout, nullptr);
    const struct {
        u8 mType;
        s32 mMaterial;
        bool mIsBurst;
        u8 mChain;
    } cases[] = {
        {0, 19, true, 0}, {12, 19, true, 0}, {19, 19, true, 0}, {22, 19, true, 0}, {3, 19, false, 0},
        {0, 7, false, 1}, {12, 7, false, 1}, {22, 7, false, 1}, {3, 7, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << u32(c.mType) << " on " << c.mMaterial);
        // A box around the ground from -4 to 4 under the bomb.
        cPhysicsBody* ground = sHavok::spInstance->createShapeBody(
            c.mMaterial, static_cast<rHavokLinkCollisionLayout*>(layout), 0.0f, ZeVector3(3000, 0, 3000),
            ZeVector3(), 2, -1, -1, -1, -1);
        ASSERT_NE(ground, nullptr);
        uShellModel01* bomb = running(c.mType);
        // The bomb hangs at 30, above the box's top at 4, so the material has to be found by
        // looking down from the bomb.
        bomb->setPos(ZeVector3(3000, 30, 3000));
        bomb->spawnBlast(0);
        u32 bursts = 0;
        for (cUnit* u = sUnit::spInstance->getLine(uShellModel::kMoveLine).getTop(); u; u = u->getNext()) {
            // The line also holds the bomb and perhaps a blast, for which the cast gives null; of
            // the bursts only type 2 counts as the water burst.
            const auto* burst = zeCast<uShellEffectAE>(u);
            bursts += burst && burst->mShellType == 2 ? 1 : 0;
        }
        const std::vector<uShellEffectA3*> made = blasts();
        EXPECT_EQ(bursts, c.mIsBurst ? 1u : 0u);
        // The burst replaces the blast: a case must produce exactly one of the two, never both.
        ASSERT_EQ(made.size(), c.mIsBurst ? 0u : 1u);
        if (!c.mIsBurst) {
            EXPECT_EQ(made[0]->mIsChain, c.mChain);
        }
        takeEffects(uShellModel::kMoveLine);  // the bomb with what it made
        // The box is removed at the end of the pass, or the next case would find two grounds at
        // the same place, possibly of different materials.
        sHavok::spInstance->removeBody(&ground);
    }
    // Gives back the reference taken by getResource, after the last body built from the layout has
    // been removed.
    layout->release();
}

TEST_F(ShellModel01Test, theStandardGrenadeAndTheDiscHaveALandingSoundTheHeavyGrenadeNone) {
    const struct {
        u8 mType;
        bool mHasSlot1;
    } cases[] = {{0, true}, {19, true}, {12, false}};
    for (const auto& c : cases) {
        uShellModel01* bomb = running(c.mType);
        EXPECT_EQ(bomb->mpResMan->getSound(1) == mpLandSe, c.mHasSlot1) << u32(c.mType);
        // The check above would also pass for type 12 if the slot held some other sound, so this
        // one asks that the slot be empty.
        EXPECT_EQ(bomb->mpResMan->getSound(1) != nullptr, c.mHasSlot1) << u32(c.mType);
    }
}

TEST_F(ShellModel01Test, aShellWithoutALiveOwnerStartsItsCapsuleAtItsOwnPosition) {
    auto* bomb = zeCast<uShellModel01>(
        uShellModel01::create(ZeVector3(30, 400, 0), ZeVector3(30, 400, 100), nullptr, nullptr, 0, 3, false));
    // The bomb has not been through a frame yet, so its resources and hit nodes are bound by hand
    // before they are read.
    ASSERT_TRUE(bomb->bindResources());
    ZeVector3 from;
    EXPECT_TRUE(closeTo(bomb->mHit.getNode(0)->getJointPos(0, from), ZeVector3(30, 400, 0)));
    EXPECT_EQ(bomb->mHit.getNode(0)->mRadius, 20.0f);
    EXPECT_EQ(bomb->mHit.getNode(1)->mRadius, 40.0f);
    // The body node starts switched off, which agrees with the first frames during which a bomb
    // cannot be hit.
    EXPECT_FALSE(bomb->mHit.getNode(1)->mEntry);
}

TEST_F(ShellModel01Test, thePagesOfTheFamilyAndItsMembersCloseTheirLists) {
    uShellModel01H bomb;
    ZePropertyList list;
    bomb.registerProperties(list);
    std::vector<std::string> names;
    for (u32 i = 0; i < list.count(); ++i)
        names.push_back(list.at(i)->getName());
    // The entries before this name come from the base classes and are left out; from here on the
    // list must match to its very end.
    const auto page = std::find(names.begin(), names.end(), "ShellModel01");
    ASSERT_NE(page, names.end());
    // The empty names are the closing entries. In both pages mResMan stands between the group's
    // end and the page's end, so it is outside the group but still on the page.
    const std::vector<std::string> expected = {"ShellModel01",
                                               "ShellModel01 Param",
                                               "mMoveTimer",
                                               "mChangeCtrlTimer",
                                               "mNoHitSeTimer",
                                               "mDir",
                                               "mSpeed",
                                               "mAcceleration",
                                               "mExplosionVec",
                                               "mEmHitJntNo",
                                               "mEmHitJntOfs",
                                               "mIsForce",
                                               "mIsEfcChange",
                                               "",
                                               "mResMan",
                                               "",
                                               "ShellModel01H",
                                               "ShellModel01H Param",
                                               "",
                                               "mResMan",
                                               ""};
    EXPECT_EQ(std::vector<std::string>(page, names.end()), expected);

    // The family's and the member's group, page, group end and page end, with their flags.
    using P = ZeProperty;
    struct Entry {
        std::string mName;
        u16 mType;
        u16 mFlags;
        // The defaulted comparison covers name, type and flags, and lets the two vectors be
        // compared as a whole.
        bool operator==(const Entry&) const = default;
    };
    std::vector<Entry> frame;
    for (u32 i = u32(page - names.begin()); i < list.count(); ++i) {
        const u16 type = list.at(i)->getType();
        if (type == P::TypeGroup || type == P::TypePageBegin || type == P::TypeGroupEnd ||
            type == P::TypePageEnd)
            frame.push_back({list.at(i)->getName(), type, list.at(i)->getFlags()});
    }
    // The group opens before the page and also closes before it, so the two pairs overlap and are
    // not nested.
    const std::vector<Entry> expectedFrame = {
        {"ShellModel01", P::TypeGroup, 6},  {"ShellModel01 Param", P::TypePageBegin, 2},
        {"", P::TypeGroupEnd, 2},           {"", P::TypePageEnd, 2},
        {"ShellModel01H", P::TypeGroup, 6}, {"ShellModel01H Param", P::TypePageBegin, 2},
        {"", P::TypeGroupEnd, 2},           {"", P::TypePageEnd, 2}};
    EXPECT_TRUE(frame == expectedFrame);
}

TEST_F(ShellModel01Test, badInputFromTheOnlineLayerAndThePhysicsWorldIsIgnoredSafely) {
    uShellModel01* bomb = running(0);
    // A joint number without a target means nothing: 200 is passed over and the bomb lies at the
    // given position.
    bomb->applyBombUpdate(ZeVector3(5, 6, 7), ZeQuaternion(), nullptr, 200);
    EXPECT_EQ(requestedAction(*bomb), uShellModel01::ActLie);
    EXPECT_TRUE(closeTo(bomb->getPos(), ZeVector3(5, 6, 7)));
    // A contact without a record must return without touching the bomb; the detonation that
    // follows shows that it still works as usual.
    bomb->onPhysicsContact(nullptr, 0);
    bomb->detonate(ZeVector3(), 9);
    EXPECT_EQ(requestedAction(*bomb), uShellModel01::ActExplode) << "an unknown kind explodes plainly";
    frame();
    // A late update reaches a bomb that is already exploding. It must not bring the bomb back to
    // lying, so 14 frames later the bomb has still ended.
    bomb->applyBombUpdate(ZeVector3(), ZeQuaternion(), nullptr, 0);
    frame(14);
    EXPECT_NE(bomb->getState(), cUnit::StateAlive);
}

}  // namespace
