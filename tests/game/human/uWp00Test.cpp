/*
 * Drives the anchor unit uWp00 through throw, stick, hook, reel-in and finish, and reads its
 * fields after each stage. A test puts a holder and then an anchor into the unit world, asks for
 * an action and steps frames with update(). The action asked for sits in the high byte of
 * mActReqNo and its frame code runs in a following update(), so many checks depend on how many
 * updates have passed. Contacts are staged by filling in a hit node or by calling the contact
 * methods directly. Several tests repeat a case with a puppet holder, whose anchor reels in where
 * a normal one would stick or hook.
 */
#include "uWp00.h"
#include "SbcBuilder.h"
#include "WeaponTestSupport.h"
#include "cCharParam.h"
#include "cHitParam.h"
#include "cPlayer.h"
#include "uCamera.h"
#include "uCtrlCamera.h"
#include "uHm00.h"

#include <cstring>

// Fixture that builds the holder, hand and anchor every case starts from. mpHand belongs to the
// anchor bound last by hold(), so in a test that makes several anchors it does not point at the
// hands of the earlier ones.
class Wp00AnchorTest : public WeaponTest {
protected:
    /// An anchor held by a running fighter, its hand at the origin.
    uWp00* anchor(bool puppet = false) {
        // Each call makes its own holder, so two anchors of one test share neither a shot record
        // nor a puppet flag.
        TestFighter* holder = running();
        if (puppet)
            holder->mUCharFlag0 |= uCharacter::Flag0Puppet;
        // Made after every fighter of the test: their first frames would start it.
        auto* unit = new uWp00;
        // Set before the unit joins the world, so that it is already alive when the first update
        // reaches it.
        unit->setState(cUnit::StateAlive);
        EXPECT_TRUE(sUnit::spInstance->addUnit(13, unit));
        // Binding comes last and leaves the position alone; a test that needs another hand
        // position writes it through mpHand afterwards.
        hold(unit, holder);
        return unit;
    }
    /// `holder` holds `unit` by its hand, joint 0 of a model of one joint at the origin.
    void hold(uWp00* unit, TestFighter* holder) {
        // The joints have to exist before getJoint(0) is read. Giving the holder new joints later
        // leaves mpHand pointing into the old set, so it must then be fetched again.
        giveModelJoints(*holder, 1);
        unit->mpOya = holder;
        unit->mOyaJointNo = 0;
        mpHand = holder->getJoint(0);
    }
    static void request(uWp00* unit, u8 action) {
        // The request alone does not run the action. The update that follows does, so on return
        // the action has had exactly its first frame.
        unit->requestActionForce(uCharacter::ModeAction, action);
        unit->update();
    }
    /// `target` made hookable (a model of one joint, `param` reacting to the anchor, some life) with
    /// `partNum` damage parts; the last, on joint 0 and switched on, is returned.
    static cHitTree::Node* hookable(TestFighter& target, cCharParam& param, u32 partNum = 1) {
        giveModelJoints(target, 1);
        param.mAnchorReaction = 3;
        // The address of the caller's local is stored, so the caller has to set mpCharParam back
        // to null before that local goes out of scope; the fighter lives on in the world.
        target.mpCharParam = &param;
        target.mLife = 100.0f;
        EXPECT_TRUE(target.mHit.init(&target, partNum, false));
        cHitTree::Node* part = nullptr;
        // Each pass overwrites `part`, so the last node is the one returned. With a partNum of 0
        // it stays null, which the check below allows for.
        for (u32 i = 0; i < partNum; ++i)
            part = target.mHit.addNode(cHitTree::Node::TypeDamage, cHitTree::Node::ShapeSphere);
        if (part) {
            part->mJnt0 = 0;
            part->mEntry = true;
        }
        return part;
    }

    uModel::Joint* mpHand = nullptr;  // the holder's
};

// Construction alone must leave the unit ready: no action is requested and no frame is run here.
TEST_F(Wp00AnchorTest, theRecordsAndTheRopeAreSetUpAtConstruction) {
    uWp00* unit = anchor();
    ASSERT_NE(unit->mpParam, nullptr);
    // The value agrees with the rope checked below: 16 points times a segment of 75 is 1200,
    // against 1500 in the record.
    EXPECT_EQ(unit->getRange(), 1200.0f) << "the range of the rope, not of the records";
    EXPECT_EQ(unit->mpParam->Range, 1500.0f);
    EXPECT_STREQ(unit->mpParam->DefName, "Hm-Anchor");
    // Only the low byte of the id is compared; the higher bits are left out of the check.
    EXPECT_EQ(unit->mpParam->Wep_Id & 0xFF, 16u);
    EXPECT_LT(unit->mpParam->BulletMax, 0) << "unlimited";
    // Compares whole records byte by byte, so a difference in any field is reported with the index
    // of its record.
    for (u32 i = 1; i < cWeaponParam::RecordNum; ++i)
        EXPECT_EQ(std::memcmp(&uWp00::kParam[i], &uWp00::kParam[0], sizeof(cWeaponParam)), 0) << i;
    ASSERT_EQ(unit->mRope.mVertexNum, 16);
    EXPECT_EQ(unit->mRope.mSegment, 75.0f);
    // Both ends are pinned, point 0 at the hand and point 15 at the hook, while the points between
    // them swing freely. Each hangs from the one before it, as point 7 does from point 6.
    EXPECT_TRUE(unit->mRope.mpVertex[0].mPin);
    EXPECT_TRUE(unit->mRope.mpVertex[15].mPin);
    EXPECT_FALSE(unit->mRope.mpVertex[7].mPin);
    EXPECT_EQ(unit->mRope.mpVertex[7].mParentIdx, 6);
    EXPECT_EQ(unit->mRope.mpVertex[7].mWeight, 2.0f);
    EXPECT_EQ(unit->mRope.mSpringForce, 0.2f);
    EXPECT_EQ(unit->mRope.mMaxSpeed, 300.0f);
    EXPECT_EQ(unit->mRope.mMode, cClothSim::ModeLine);
    // Compares addresses: the unit has to point at the shared static block, not at an equal one.
    EXPECT_EQ(unit->mpAtkParamList, &uWp00::kHitParam);
    EXPECT_EQ(uWp00::kHitParam.ShrinkPoint, 300);
    EXPECT_EQ(uWp00::kHitParam.DestructionLevel, 0x2000u);
}

TEST_F(Wp00AnchorTest, surfacesStickByTheAngleOfTheirNormalFromUp) {
    const f32 kDeg = 0.017453292f;
    const auto at = [&](f32 degrees) {
        // Tilts the up vector towards +x by the given angle: 0 gives (0, 1, 0) and 90 gives (1, 0,
        // 0).
        return ZeVector3(std::sin(degrees * kDeg), std::cos(degrees * kDeg), 0.0f);
    };
    // The cases bracket both limits. 79 degrees is still no hold and 80.5 is a wall; 114.5 is a
    // wall and 115 already a ceiling, so the upper limit belongs to the ceiling. That case is
    // written in radians (115 x 0.017453292 = 2.0071287) to land on the limit itself. The wall
    // normal of length 3 shows that the length does not matter.
    const struct {
        const char* mName;
        ZeVector3 mNormal;
        u32 mType;
    } cases[] = {
        {"a floor", ZeVector3(0.0f, 1.0f, 0.0f), uWp00::StickNone},
        {"just below the wall limit", at(79.0f), uWp00::StickNone},
        {"at the wall limit", at(80.5f), uWp00::StickWall},
        {"a wall", ZeVector3(0.0f, 0.0f, -3.0f), uWp00::StickWall},
        {"just below the ceiling limit", at(114.5f), uWp00::StickWall},
        {"exactly 115 degrees", ZeVector3(std::sin(2.0071287f), std::cos(2.0071287f), 0.0f),
         uWp00::StickCeiling},
        {"a ceiling", ZeVector3(0.0f, -1.0f, 0.0f), uWp00::StickCeiling},
    };
    // The wall limit is passed in, here as 80 degrees; the ceiling limit is not an argument.
    for (const auto& c : cases)
        EXPECT_EQ(uWp00::classifySurface(c.mNormal, 80.0f), c.mType) << c.mName;
}

TEST_F(Wp00AnchorTest, aThrowShowsOnItsSecondFrameAndReelsInBeyondTheRange) {
    uWp00* unit = anchor();
    // Placed beyond the range of 1200, so the hook cannot arrive at its target before the range
    // sends it back.
    unit->mTargetPos = ZeVector3(0.0f, 0.0f, 2000.0f);
    request(unit, uWp00::ActionThrow);
    EXPECT_FALSE(unit->getAttr() & cUnit::AttrTrans) << "hidden on the first frame";
    EXPECT_TRUE(unit->isDrawEnable());
    EXPECT_NE(unit->mStatus & uWp00::kStatusFlying, 0u);
    // The flight covers 120 a step. The fire position is 1 ahead of the hand along the flight, and
    // the fire target is one step further on: 1 + 120 = 121.
    EXPECT_EQ(unit->mSpd, ZeVector3(0.0f, 0.0f, 120.0f));
    EXPECT_EQ(unit->mFirePos, ZeVector3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(unit->mFireTgt, ZeVector3(0.0f, 0.0f, 121.0f));
    const auto* holder = static_cast<const uCharacter*>(unit->mpOya);
    // Bit 6 of the request mask and index 6 of the position array name the same slot.
    EXPECT_EQ(holder->mShotReq2, 1u << 6) << "the shot is recorded on the holder's anchor slot";
    EXPECT_EQ(holder->mShootFirePos[6], unit->mFirePos);
    // Despite its name the field receives a point, the same one as mFireTgt, not a unit direction.
    EXPECT_EQ(holder->mShootTargetDir, unit->mFireTgt);
    unit->update();
    EXPECT_TRUE(unit->getAttr() & cUnit::AttrTrans) << "the draw flag";
    EXPECT_TRUE(unit->isDrawEnable());
    // Sits exactly on the range, which must not yet count as beyond it; the 1300 set below does.
    unit->setPos(ZeVector3(0.0f, 0.0f, 1200.0f));
    unit->update();
    EXPECT_EQ(unit->mActReqNo, u16(uWp00::ActionThrow << 8)) << "not beyond the range yet";
    unit->setPos(ZeVector3(0.0f, 0.0f, 1300.0f));
    unit->update();
    EXPECT_EQ(unit->mActReqNo, u16(uWp00::ActionReelIn << 8));
    EXPECT_EQ(unit->getRange(), 1200.0f);

    uWp00* aimed = anchor();
    aimed->mTargetPos = ZeVector3(0.0f, 0.0f, 2000.0f);
    request(aimed, uWp00::ActionAimedShot);
    EXPECT_TRUE(aimed->getAttr() & cUnit::AttrTrans) << "an aimed shot shows at once";
    EXPECT_TRUE(aimed->isDrawEnable());

    uWp00* still = anchor();
    // The vector from hand to target has no length, so there is nothing to normalise. The speed
    // must come out as zero and not as NaN.
    still->mTargetPos = ZeVector3();  // at the hand: the direction stays zero
    request(still, uWp00::ActionThrow);
    EXPECT_EQ(still->mSpd, ZeVector3());
}

TEST_F(Wp00AnchorTest, stickingHoldsTheRopeEndAndReelingEndsAfterThePointsCloseUp) {
    uWp00* unit = anchor();
    unit->mTargetPos = ZeVector3(0.0f, 0.0f, 2000.0f);
    request(unit, uWp00::ActionThrow);
    ZePlane plane;
    // A wall facing back towards the hand, against the flight along +z.
    plane.nz = -1.0f;
    unit->stickToSurface(uWp00::ActionWall, uWp00::StickWall, ZeVector3(0.0f, 0.0f, 500.0f), plane);
    // The hook stops short of the contact point: 500 - 21 = 479. The pinned rope end below takes
    // the same point as its home, so rope and hook stay together.
    EXPECT_EQ(unit->getPos(), ZeVector3(0.0f, 0.0f, 479.0f)) << "21 back along the flight";
    // Masking both bits checks in one comparison that the flying bit went off and the stuck bit
    // came on.
    EXPECT_EQ(unit->mStatus & (uWp00::kStatusFlying | uWp00::kStatusStuck), uWp00::kStatusStuck);
    EXPECT_EQ(unit->mStickType, u32(uWp00::StickWall));
    EXPECT_EQ(unit->mSpd, ZeVector3());
    EXPECT_TRUE(unit->mRope.mpVertex[15].mPin);
    EXPECT_EQ(unit->mRope.mpVertex[15].mHome, ZeVector3(0.0f, 0.0f, 479.0f));
    unit->update();
    EXPECT_EQ(unit->mClawState, u32(uWp00::ClawOpenWide));

    unit->reelIn();
    int frames = 0;
    // Runs until the reel asks for the finish by itself. The limit of 100 frames turns a reel that
    // never ends into a failure instead of a hang.
    while (unit->mActReqNo != u16(uWp00::ActionFinish << 8) && frames < 100) {
        unit->update();
        ++frames;
    }
    ASSERT_LT(frames, 100);
    EXPECT_EQ(unit->mStatus & uWp00::kStatusStuck, 0u);
    EXPECT_GT(unit->mReelTime, 3.0f);
    // Carries on with the same frame count until action 0 runs, by which time the finish has
    // cleared the stick type and the reel time.
    while (unit->mActNo != 0 && frames < 200) {
        unit->update();
        ++frames;
    }
    EXPECT_EQ(unit->mActNo, 0);
    EXPECT_EQ(unit->mStickType, u32(uWp00::StickNone));
    EXPECT_EQ(unit->mReelTime, 0.0f);
    // Being put away clears AttrTrans alone. isDrawEnable() stays true, as it does on the hidden
    // first frame of a throw, so the two must not be taken for one another.
    EXPECT_FALSE(unit->getAttr() & cUnit::AttrTrans) << "the draw flag";
    EXPECT_TRUE(unit->isDrawEnable());
}

TEST_F(Wp00AnchorTest, aThrownHookSticksByTheStageItMeetsUnlessItsHolderIsAPuppet) {
    const ZeVector3 wall(0.0f, 0.0f, -1.0f), ceiling(0.0f, -1.0f, 0.0f), floor(0.0f, 1.0f, 0.0f);
    const struct {
        const char* mName;
        bool mIsPuppet;
        ZeVector3 mNormal;
        s32 mMaterial;
        u8 mAction;
        u32 mStick;
    } cases[] = {
        {"a wall", false, wall, 0, uWp00::ActionWall, uWp00::StickWall},
        {"a ceiling", false, ceiling, 0, uWp00::ActionCeiling, uWp00::StickCeiling},
        {"a floor bounces it back", false, floor, 0, uWp00::ActionReelIn, uWp00::StickNone},
        {"material 19 bounces it back", false, wall, 19, uWp00::ActionReelIn, uWp00::StickNone},
        {"a puppet's hook at a wall", true, wall, 0, uWp00::ActionReelIn, uWp00::StickNone},
        {"a puppet's hook at a ceiling", true, ceiling, 0, uWp00::ActionReelIn, uWp00::StickNone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        uWp00* unit = anchor(c.mIsPuppet);
        // The anchor gets a hit set with a single contact node, whose result fields stand in for a
        // collision with the stage.
        ASSERT_TRUE(unit->mHit.init(unit, 1, false));
        cHitTree::Node* node = unit->mHit.addNode(cHitTree::Node::TypeContact, cHitTree::Node::ShapeSphere);
        ASSERT_NE(node, nullptr);
        unit->mTargetPos = ZeVector3(0.0f, 0.0f, 2000.0f);
        // The throw's first frame runs before the contact is written, so the contact is met by a
        // hook already in flight, on the next update.
        request(unit, uWp00::ActionThrow);
        cAtckParam* contact = node->getAtckParam();
        ASSERT_NE(contact, nullptr);
        contact->mScrHitFlag = true;
        contact->mScrHitPos = ZeVector3(0.0f, 0.0f, 500.0f);
        contact->mScrNormal = c.mNormal;
        contact->mScrMaterial = c.mMaterial;
        unit->update();
        EXPECT_EQ(unit->mActReqNo, u16(c.mAction << 8));
        EXPECT_EQ(unit->mStickType, c.mStick);
        // The stuck bit has to agree with the stick type: set for a wall or ceiling, clear for a
        // hook that bounced back.
        EXPECT_EQ((unit->mStatus & uWp00::kStatusStuck) != 0, c.mStick != uWp00::StickNone);
    }

    SbcBuilder stage;  // a wall across the rope of an aimed shot
    stage.addPart();
    const ZeVector3 a(-100.0f, -100.0f, 300.0f), b(-100.0f, 100.0f, 300.0f), c(100.0f, 100.0f, 300.0f),
        d(100.0f, -100.0f, 300.0f);
    // The same quad is added in both windings, so the wall has a face towards the hand and one
    // towards the hook.
    stage.addQuad(a, b, c, d, 0x800);
    stage.addQuad(a, d, c, b, 0x800);
    addStage(stage);
    for (bool puppet : {false, true}) {
        uWp00* aimed = anchor(puppet);
        aimed->mTargetPos = ZeVector3(0.0f, 0.0f, 2000.0f);
        request(aimed, uWp00::ActionAimedShot);
        // With the hand at the origin and the hook moved to 500, the rope passes through the wall
        // at 300 although the hook itself touches nothing.
        aimed->setPos(ZeVector3(0.0f, 0.0f, 500.0f));
        aimed->update();
        EXPECT_EQ(aimed->mStickType, puppet ? u32(uWp00::StickNone) : u32(uWp00::StickRope)) << puppet;
    }
}

TEST_F(Wp00AnchorTest, theFinishWaitsUntilTheFramesElapsedMatchTheReelTime) {
    // Runs the same reel at a full and at a half time step, to tell time counted in frames from
    // time counted in steps.
    for (f32 delta : {1.0f, 0.5f}) {
        SCOPED_TRACE(testing::Message() << "delta " << delta);
        mpMain->mIsUseTurbo = false;
        mpMain->setDelta(delta);
        uWp00* unit = anchor();
        unit->mTargetPos = ZeVector3(0.0f, 0.0f, 2000.0f);
        request(unit, uWp00::ActionThrow);
        ZePlane plane;
        plane.nz = -1.0f;
        unit->stickToSurface(uWp00::ActionWall, uWp00::StickWall, ZeVector3(0.0f, 0.0f, 500.0f), plane);
        unit->update();
        unit->reelIn();
        for (u32 frame = 0; unit->mActReqNo != u16(uWp00::ActionFinish << 8) && frame < 200; ++frame)
            unit->update();
        ASSERT_EQ(unit->mActReqNo, u16(uWp00::ActionFinish << 8));
        // Copied now, because the finish sets mReelTime back to zero.
        const f32 reel = unit->mReelTime;
        // mReelTime counts frames and mReelElapsed adds up the step. A reel of 12 frames has an
        // elapsed time of 12 at a step of 1, but only 6 at a step of 0.5.
        EXPECT_EQ(unit->mReelElapsed, reel * delta);
        // For that reel of 12 at half a step, the missing 6 take 12 more frames, and one further
        // frame asks for idle, so 13 are expected.
        u32 frames = 0;
        while (unit->mActReqNo != u16(uWp00::ActionIdle << 8) && frames < 500) {
            unit->update();
            ++frames;
        }
        // At a full step the reel time has already elapsed; at half a step the other half takes as many
        // frames as the reel time.
        EXPECT_EQ(frames, delta == 1.0f ? 1u : u32(reel) + 1);
    }
}

TEST_F(Wp00AnchorTest, aPuppetHoldersAnchorOnlyReelsInAtAContact) {
    TestFighter* other = running();
    uWp00* unit = anchor(true);
    unit->mTargetPos = ZeVector3(0.0f, 0.0f, 2000.0f);
    request(unit, uWp00::ActionThrow);
    // A bare node outside any hit set will do, since the expected result is a plain reel-in with
    // no hooked flag on the other fighter.
    cHitTree::Node node;
    unit->onAttackContact(nullptr, &node, other);
    EXPECT_EQ(unit->mActReqNo, u16(uWp00::ActionReelIn << 8));
    EXPECT_EQ(other->mStatus & uWp00::kStatusHooked, 0u);
}

TEST_F(Wp00AnchorTest, aHookedCharacterThatDiesLetsTheHookGoTheNextFrame) {
    TestFighter* target = running(ZeVector3(0.0f, 0.0f, 500.0f));
    uWp00* unit = anchor();
    // Hooks the target directly, without a throw or a hit part, and marks it as hooked at once.
    unit->stickToCharacter(uWp00::ActionFollow, target, 0, ZeVector3(0.0f, 0.0f, 500.0f),
                           ZeQuaternion::identity());
    EXPECT_NE(target->mStatus & uWp00::kStatusHooked, 0u);
    EXPECT_EQ(unit->mStickType, u32(uWp00::StickCharacter));
    target->kill();
    // This update notices the death and only asks for the reel. The hooked flag is cleared in the
    // next one, when the reel action itself runs.
    unit->update();
    EXPECT_EQ(unit->mActReqNo, u16(uWp00::ActionReelIn << 8));
    unit->update();
    EXPECT_EQ(target->mStatus & uWp00::kStatusHooked, 0u) << "the reel lets it go";
}

TEST_F(Wp00AnchorTest, aHookLetsGoWhenTheHookedHitPartIsSwitchedOff) {
    TestFighter* target = running(ZeVector3(0.0f, 0.0f, 500.0f));
    uWp00* unit = anchor();
    cCharParam param;
    // The hooked part is the second, found by its index in the set (its handle stays -1).
    cHitTree::Node* part = hookable(*target, param, 2);
    ASSERT_NE(part, nullptr);
    unit->onAttackContact(nullptr, part, target);
    unit->update();
    // mRno2 holds the action now running, while mActReqNo holds the one asked for, so this shows
    // that the follow really started.
    EXPECT_EQ(unit->mRno2, uWp00::ActionFollow);
    EXPECT_NE(unit->mActReqNo, u16(uWp00::ActionReelIn << 8)) << "the hooked part is on";
    // The target stays alive; switching off the hooked part is enough to end the hold.
    part->mEntry = false;
    unit->update();
    EXPECT_EQ(unit->mActReqNo, u16(uWp00::ActionReelIn << 8));
    target->mpCharParam = nullptr;
}

TEST_F(Wp00AnchorTest, aPartFlaggedAgainstHooksSendsTheHookBack) {
    const struct {
        u64 mAttr;
        bool mIsHooked;
    } cases[] = {{0, true}, {0x40, true}, {0x80, false}, {0x81, false}};
    // Bit 0x80 decides. 0x40 shows that the neighbouring bit has no effect, and 0x81 that another
    // bit set beside it does not bring the hook back.
    for (const auto& c : cases) {
        TestFighter* target = running(ZeVector3(0.0f, 0.0f, 500.0f));
        uWp00* unit = anchor();
        cCharParam param;
        cHitTree::Node* part = hookable(*target, param);
        ASSERT_NE(part, nullptr);
        part->mAttr = c.mAttr;
        unit->mTargetPos = ZeVector3(0.0f, 0.0f, 2000.0f);
        request(unit, uWp00::ActionThrow);
        unit->onAttackContact(nullptr, part, target);
        // Read straight after the contact with no update between, so it is the contact itself that
        // chooses between following and reeling in.
        EXPECT_EQ(unit->mActReqNo, u16((c.mIsHooked ? uWp00::ActionFollow : uWp00::ActionReelIn) << 8))
            << c.mAttr;
        EXPECT_EQ((target->mStatus & uWp00::kStatusHooked) != 0, c.mIsHooked) << c.mAttr;
        target->mpCharParam = nullptr;
    }
}

TEST_F(Wp00AnchorTest, thePulledHolderTurnsWithTheHookedJoint) {
    const auto turnedY = [](f32 radians) {
        ZeMatrix m;
        m.setRotationXYZ(ZeVector3(0.0f, radians, 0.0f));
        // Row 3 of a matrix holds the translation, which keeps the joint at the target's position
        // while it turns.
        m.setRow(3, ZeVector3(0.0f, 0.0f, 500.0f), 1.0f);
        return m;
    };
    // The direction a unit faces: its +z axis turned by its quaternion.
    const auto forward = [](const uCharacter& unit) {
        return transformVector(ZeVector3(0.0f, 0.0f, 1.0f), quatToMatrix(unit.getQuat()));
    };
    TestFighter* target = running(ZeVector3(0.0f, 0.0f, 500.0f));
    cCharParam param;
    cHitTree::Node* part = hookable(*target, param);
    ASSERT_NE(part, nullptr);
    target->getJoint(0)->mWorldMat = turnedY(1.5707964f);  // already turned when it is hooked

    auto* holder = new uHm00;
    holder->setState(cUnit::StateAlive);
    ASSERT_TRUE(sUnit::spInstance->addUnit(13, holder));
    giveModelJoints(*holder, 1);
    auto* unit = new uWp00;
    unit->setState(cUnit::StateAlive);
    ASSERT_TRUE(sUnit::spInstance->addUnit(13, unit));
    unit->mpOya = holder;
    unit->mOyaJointNo = 0;
    unit->mTargetPos = ZeVector3(0.0f, 0.0f, 2000.0f);
    request(unit, uWp00::ActionThrow);
    unit->onAttackContact(nullptr, part, target);
    ASSERT_EQ(unit->mActReqNo, u16(uWp00::ActionFollow << 8));
    // From here the holder takes every pose it is given.
    holder->mStatus |= uHuman::kStatusExternalPose;
    // Set only now, after the hook has caught. With a puppet holder the contact above would have
    // sent the hook back.
    holder->mUCharFlag0 |= uCharacter::Flag0Puppet;
    unit->update();
    const ZeVector3 back = forward(*holder);
    EXPECT_NEAR(back.z, -1.0f, 1e-4f) << "facing back along the flight";
    // The joint goes from a half pi to pi. The holder must turn by the difference, a quarter turn,
    // and not by the joint's full angle.
    target->getJoint(0)->mWorldMat = turnedY(3.1415927f);
    unit->update();
    // The expected facing is built from the measured one, so this checks the turn relative to the
    // moment of hooking.
    const ZeVector3 turned = transformVector(back, turnedY(1.5707964f));
    const ZeVector3 now = forward(*holder);
    EXPECT_NEAR(now.x, turned.x, 1e-4f) << "a quarter turn with the joint";
    EXPECT_NEAR(now.z, turned.z, 1e-4f);
    target->mpCharParam = nullptr;
}

TEST_F(Wp00AnchorTest, theMuzzleIsTheRopesHandEnd) {
    uWp00* unit = anchor();
    // These joints are the anchor's own, not the holder's. The holder's hand, the anchor's joint 0
    // and the hook stand at three different points, so the answer shows which one was used.
    giveModelJoints(*unit, 20);
    const ZeVector3 hand(1.0f, 2.0f, 3.0f);
    unit->getJoint(0)->mWorldMat.setRow(3, hand, 1.0f);  // where the rope leaves the hand
    unit->setPos(ZeVector3(0.0f, 0.0f, 600.0f));         // the flying hook
    ZeVector3 muzzle;
    unit->getMuzzlePos(muzzle);
    EXPECT_EQ(muzzle, hand) << "the player's sight starts at the hand, not at the hook";
}

TEST_F(Wp00AnchorTest, aThrowLeavesWithinFortyFiveDegreesOfThePlayersView) {
    TestFighter* holder = makePlayer(0);
    cPlayer* slot = cPlayer::getSlot(0);
    auto* camera = new uCtrlCamera(0);
    camera->setState(cUnit::StateAlive);
    ASSERT_TRUE(sUnit::spInstance->addUnit(cPlayer::kCameraLine, camera));
    uCamera* view = camera->createCamera();
    ASSERT_NE(view, nullptr);
    // A camera behind the origin aimed at it. A target on the x axis is then 90 degrees off the
    // view, and is brought in to 45: (0.7071, 0, 0.7071). The target at (500, 0, 866) is only 30
    // degrees off and keeps its direction.
    view->mCameraPos = ZeVector3(0.0f, 0.0f, -500.0f);
    view->mTargetPos = ZeVector3(0.0f, 0.0f, 0.0f);  // looking along +z
    slot->mpCtrlCam = camera;
    const f32 kSin45 = 0.70710677f;
    const struct {
        const char* mName;
        u8 mAction;
        bool mIsPuppet;
        ZeVector3 mTarget;
        ZeVector3 mDirection;
    } cases[] = {
        {"a throw square to the view", uWp00::ActionThrow, false, ZeVector3(1000.0f, 0.0f, 0.0f),
         ZeVector3(kSin45, 0.0f, kSin45)},
        {"a throw within the view", uWp00::ActionThrow, false, ZeVector3(500.0f, 0.0f, 866.0254f),
         ZeVector3(0.5f, 0.0f, 0.8660254f)},
        {"a puppet's throw", uWp00::ActionThrow, true, ZeVector3(1000.0f, 0.0f, 0.0f),
         ZeVector3(1.0f, 0.0f, 0.0f)},
        {"an aimed shot", uWp00::ActionAimedShot, false, ZeVector3(1000.0f, 0.0f, 0.0f),
         ZeVector3(1.0f, 0.0f, 0.0f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        auto* unit = new uWp00;
        unit->setState(cUnit::StateAlive);
        ASSERT_TRUE(sUnit::spInstance->addUnit(13, unit));
        hold(unit, holder);
        // All cases share one holder, so the flag is cleared as well as set; otherwise the aimed
        // shot would inherit it from the puppet's throw before it.
        holder->mUCharFlag0 = c.mIsPuppet ? holder->mUCharFlag0 | uCharacter::Flag0Puppet
                                          : holder->mUCharFlag0 & ~uCharacter::Flag0Puppet;
        unit->mTargetPos = c.mTarget;
        request(unit, c.mAction);
        EXPECT_NEAR(unit->mHitVec.x, c.mDirection.x, 1e-4f);
        EXPECT_NEAR(unit->mHitVec.y, c.mDirection.y, 1e-4f);
        EXPECT_NEAR(unit->mHitVec.z, c.mDirection.z, 1e-4f);
        // The speed follows the corrected direction, not the target: for the first case 0.7071 x
        // 120 is about 84.85.
        EXPECT_NEAR(unit->mSpd.x, c.mDirection.x * 120.0f, 1e-2f);
        // Removes this case's anchor so that it does not stay alive on the shared holder during
        // the next one.
        unit->kill();
    }
}

TEST_F(Wp00AnchorTest, theHitLineRunsFromTheLastEndToTwentyAheadAlongTheFlight) {
    uWp00* unit = anchor();
    ASSERT_TRUE(unit->mHit.init(unit, 1, false));
    cHitTree::Node* node = unit->mHit.addNode(cHitTree::Node::TypeContact, cHitTree::Node::ShapeCapsule);
    ASSERT_NE(node, nullptr);
    // Tied to no joint, so the ends read back below are the world points written by
    // updateHitShape().
    node->mJnt0 = node->mJnt1 = cHitTree::Node::kJointNone;
    node->setAtckParam(&uWp00::kHitParam);
    mpHand->mWorldMat = ZeMatrix::identity();
    mpHand->mWorldMat.setRow(3, ZeVector3(10.0f, 20.0f, 30.0f), 1.0f);
    const struct {
        const char* mName;
        ZeVector3 mHitVec;
        ZeVector3 mStored;
    } cases[] = {
        {"along the flight", ZeVector3(0.0f, 0.0f, 4.0f), ZeVector3(0.0f, 0.0f, 1.0f)},
        {"a zero flight stays as it is", ZeVector3(), ZeVector3()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        // Set again for each case, because updateHitShape() moves it on to the new end, ready to
        // be the start of the next frame's line.
        unit->mHitOld = ZeVector3(1.0f, 2.0f, 3.0f);
        unit->mHitVec = c.mHitVec;
        unit->setQuat(ZeQuaternion::identity());
        // The local matrix has to be built before the world matrix, and both before the hit shape,
        // which takes the hook's place and facing from the result.
        unit->updateLocalMatrix();
        unit->updateWorldMatrix();
        unit->updateHitShape();
        // Without a model the unit's own matrix stands for the hook joint: at the hand, facing +z.
        EXPECT_EQ(unit->mHitPos, ZeVector3(10.0f, 20.0f, 50.0f));
        ZeVector3 start, end;
        node->getJointPos(0, start);
        node->getJointPos(1, end);
        EXPECT_EQ(start, ZeVector3(1.0f, 2.0f, 3.0f));
        EXPECT_EQ(end, unit->mHitPos);
        EXPECT_EQ(node->getAtckParam()->mVec, c.mStored);
        EXPECT_EQ(unit->mHitOld, unit->mHitPos);
    }
}

TEST_F(Wp00AnchorTest, theAnchorsMatrixStandsAtTheHandWhateverItsParent) {
    TestFighter* other = running(ZeVector3(500.0f, 0.0f, 0.0f));
    // Gives the parent a real offset of 500, which would show up in the anchor's matrix if the
    // parent were applied.
    other->updateWorldMatrix();
    uWp00* unit = anchor();
    unit->setParent(other, -1);
    mpHand->mWorldMat = ZeMatrix::identity();
    mpHand->mWorldMat.setRow(3, ZeVector3(7.0f, 8.0f, 9.0f), 1.0f);
    unit->setPos(ZeVector3(100.0f, 100.0f, 100.0f));
    unit->setQuat(ZeQuaternion(0.0f, 0.70710677f, 0.0f, 0.70710677f));  // a quarter turn about y
    unit->updateLocalMatrix();
    unit->updateWorldMatrix();
    const ZeMatrix& world = unit->getOwnWorldMatrix();
    EXPECT_EQ(world.translation(), ZeVector3(7.0f, 8.0f, 9.0f)) << "at the hand, not the position";
    // Row 2 is the forward axis. A quarter turn about y carries +z onto +x, so its x becomes 1.
    EXPECT_NEAR(world.row(2).x, 1.0f, 1e-5f) << "turned by the quaternion alone";
    EXPECT_EQ(unit->getParent(), other) << "the parent stays";
    // With no hand joint the matrix falls back to the origin, not to the unit's position of 100 on
    // each axis.
    unit->mOyaJointNo = -1;
    unit->updateLocalMatrix();
    unit->updateWorldMatrix();
    EXPECT_EQ(unit->getOwnWorldMatrix().translation(), ZeVector3()) << "without a hand joint";
}

TEST_F(Wp00AnchorTest, theHandFollowsTheHoldersJointsMadeAnewAndAGoneHolderIsDropped) {
    uWp00* unit = anchor();
    auto* holder = static_cast<TestFighter*>(unit->mpOya);
    // Replaces the joint set after the anchor was bound, so a joint pointer kept from binding
    // would give the old position. The hand has to be looked up through the holder and the joint
    // number.
    giveModelJoints(*holder, 3);  // the holder's joints made anew, as a new model gives them
    holder->getJoint(0)->mWorldMat.setRow(3, ZeVector3(4.0f, 5.0f, 6.0f), 1.0f);
    EXPECT_EQ(unit->getHandPos(), ZeVector3(4.0f, 5.0f, 6.0f)) << "the joint of the holder's new array";
    unit->mOyaJointNo = 7;
    EXPECT_EQ(unit->getOyaJoint(), nullptr) << "a joint number the holder has no joint for";
    // Put back to a valid number, so that the null joint at the end can only come from the dropped
    // holder.
    unit->mOyaJointNo = 0;

    holder->kill();
    unit->update();
    EXPECT_EQ(unit->mpOya, nullptr) << "a killed holder is forgotten before it is deleted";
    EXPECT_EQ(unit->getOyaJoint(), nullptr);
}

TEST_F(Wp00AnchorTest, eachRopeJointTurnsAlongItsSegment) {
    uWp00* unit = anchor();
    // A diagonal throw, so that the rope's direction has both an x and a z part and a swapped axis
    // would be seen.
    unit->mTargetPos = ZeVector3(600.0f, 0.0f, 600.0f);
    request(unit, uWp00::ActionThrow);
    for (int frame = 0; frame < 3; ++frame)
        unit->update();
    const cClothSim& rope = unit->mRope;
    for (u32 i = 1; i < uWp00::kRopePointNum; ++i) {
        // Rope positions are kept in more than one buffer, with mDb choosing the current one. Both
        // points must be read from the same buffer or the segment mixes two frames.
        const ZeVector3 step = rope.mpVertex[i].mPos[rope.mDb] - rope.mpVertex[i - 1].mPos[rope.mDb];
        // A segment this short has no usable direction, and dividing by its length would blow up
        // the result.
        if (length(step) < 1e-3f)
            continue;
        const ZeVector3 axis = quatToMatrix(unit->mRopeTurn[i]).row(2);
        const ZeVector3 along = step * (1.0f / length(step));
        EXPECT_NEAR(axis.x, along.x, 1e-4f) << i;
        EXPECT_NEAR(axis.y, along.y, 1e-4f) << i;
        EXPECT_NEAR(axis.z, along.z, 1e-4f) << i;
    }
    const ZeQuaternion& last = unit->mRopeTurn[uWp00::kRopePointNum - 1];
    // Compared exactly, because the hook takes over the last segment's turn unchanged.
    EXPECT_EQ(unit->getQuat().w, last.w) << "the hook turns as the last segment";
    EXPECT_EQ(unit->getQuat().y, last.y);
}

TEST_F(Wp00AnchorTest, theHookShowsItsFirstPersonPartWhileThePlayersViewIsClose) {
    TestFighter* holder = makePlayer(0);
    auto* camera = new uCtrlCamera(0);
    camera->setState(cUnit::StateAlive);
    ASSERT_TRUE(sUnit::spInstance->addUnit(cPlayer::kCameraLine, camera));
    cPlayer::getSlot(0)->mpCtrlCam = camera;
    const struct {
        const char* mName;
        u32 mStickType;
        bool mIsClose;
    } cases[] = {
        {"flying", uWp00::StickNone, false},
        {"on a wall", uWp00::StickWall, true},
        {"on a rope-crossed surface", uWp00::StickRope, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        auto* unit = new uWp00;
        unit->setState(cUnit::StateAlive);
        ASSERT_TRUE(sUnit::spInstance->addUnit(13, unit));
        unit->setParent(holder, -1);
        unit->mStickType = c.mStickType;
        camera->mIsTarskView = c.mIsClose;
        unit->applyTransparency();
        // Parts 1 and 10 stand in for each other: the close view hides 1 and shows 10, any other
        // view does the reverse, so exactly one of the two is shown.
        EXPECT_EQ(unit->isPartsDisp(1), !c.mIsClose);
        EXPECT_EQ(unit->isPartsDisp(10), c.mIsClose);
        unit->kill();
    }
}

TEST_F(Wp00AnchorTest, theGroundMaterialIsTheOneThePhysicsRayMeets) {
    addPhysicsFloor(7, 8, 9, 10);
    // The first two rays cross the floor in different places and must report the material of the
    // piece they meet, 7 and 10. The third stops at a height of 100, above the floor, and gives 0.
    EXPECT_EQ(uWp00::probeMaterial(ZeVector3(500.0f, 50.0f, 0.0f), ZeVector3(500.0f, -50.0f, 0.0f)), 7);
    EXPECT_EQ(uWp00::probeMaterial(ZeVector3(0.0f, 50.0f, -500.0f), ZeVector3(0.0f, -50.0f, -500.0f)), 10);
    EXPECT_EQ(uWp00::probeMaterial(ZeVector3(0.0f, 500.0f, 0.0f), ZeVector3(0.0f, 100.0f, 0.0f)), 0)
        << "nothing met";
}

// Needs neither the unit world nor the fixture, as setShapeDirection() works on its arguments
// alone. (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8), while a vector of length 1e-8 is stored
// as it came.
TEST(AnchorShape, theShapeDirectionIsStoredNormalisedUnlessTooShort) {
    const struct {
        ZeVector3 mIn;
        ZeVector3 mOut;
    } cases[] = {
        {ZeVector3(3.0f, 0.0f, 4.0f), ZeVector3(0.6f, 0.0f, 0.8f)},
        {ZeVector3(0.0f, -2.0f, 0.0f), ZeVector3(0.0f, -1.0f, 0.0f)},
        {ZeVector3(1e-8f, 0.0f, 0.0f), ZeVector3(1e-8f, 0.0f, 0.0f)},
        {ZeVector3(), ZeVector3()},
    };
    for (const auto& c : cases) {
        cAtckParam block;
        const ZeVector3 answer = setShapeDirection(&block, c.mIn);
        EXPECT_NEAR(block.mVec.x, c.mOut.x, 1e-6f);
        EXPECT_NEAR(block.mVec.y, c.mOut.y, 1e-6f);
        EXPECT_NEAR(block.mVec.z, c.mOut.z, 1e-6f);
        EXPECT_EQ(answer, block.mVec);
        // A null block is allowed: nothing is stored, but the returned direction must be the same.
        EXPECT_EQ(setShapeDirection(nullptr, c.mIn), answer) << "no block";
    }
}
