/*
 * Drives a character's collision services against small built worlds: scaling of hit and push
 * shapes, node switching, foot contacts, falls, ground probes and the loading of member files. The
 * tests write a fighter's fields directly to reach a state, call one service and read return
 * values, out-parameters and fields. Two kinds of ground are in play: static stage collision from
 * SbcBuilder, and physics bodies whose numbers come back as attributes. Flags and contacts persist
 * in a fighter, so the table-driven tests restore them or take a new fighter for the next row.
 * Tests that load files set the resource root to a temporary folder first.
 */
#include "CharacterServicesSupport.h"
#include "ModelTestSupport.h"
#include "MotionBuilder.h"
#include "ZeTestFolder.h"
#include "cCharParam.h"
#include "cHitParam.h"
#include "rHavokConstraintLayout.h"
#include "rHavokLinkCollisionLayout.h"
#include "rHavokVertexLayout.h"
#include "rHit.h"
#include "rMotionList.h"
#include "rObjAdj.h"
#include "sResource.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

constexpr u32 kFloorAttr = 0x1000;  // met by the characters' mask and by the ground probes' mask

/// A fighter that refuses contacts of one kind.
class KindFighter : public TestFighter {
public:
    bool acceptContactKind(u32 kind) const override { return kind != mRefused; }
    // A foot's contact kind is its joint number. The tests use joints 5 to 16, so 99 refuses
    // nothing.
    u32 mRefused = 99;
};

/// A standalone foot joint of number `no` at `position`.
uModel::Joint footJoint(u8 no, const ZeVector3& position) {
    uModel::Joint joint;
    joint.mNo = no;
    joint.mWorldMat.setRow(3, position, 1.0f);
    return joint;
}

}  // namespace

TEST_F(CharacterServicesTest, scaleMultipliesEveryRadiusByTheFactorAndCapsuleEndsByTheScale) {
    TestFighter* fighter = running();
    // Nodes are added into a fixed capacity of two, so init has to come before addNode.
    ASSERT_TRUE(fighter->mHit.init(fighter, 2, false));
    ASSERT_TRUE(fighter->mObjAdj.init(fighter, 2));
    cHitTree::Node* sphere =
        fighter->mHit.addNode(cHitTree::Node::TypeDamage, cVelderTree::Node::ShapeSphere);
    cHitTree::Node* capsule =
        fighter->mHit.addNode(cHitTree::Node::TypeDamage, cVelderTree::Node::ShapeCapsule);
    cObjAdjTree::Node* push = fighter->mObjAdj.addNode(0, cVelderTree::Node::ShapeSphere);
    cObjAdjTree::Node* loose = fighter->mObjAdj.addNode(0, cVelderTree::Node::ShapeCapsule);
    ASSERT_TRUE(sphere && capsule && push && loose);
    sphere->mRadius = 10.0f;
    capsule->mRadius = 5.0f;
    // Giving the capsule an end joint is what lets its ends scale; the loose capsule below goes
    // without one and keeps its ends.
    capsule->mJnt1 = 1;
    capsule->setPoint(0, ZeVector3(1, 2, 3));
    capsule->setPoint(1, ZeVector3(-1, 4, 2));
    push->mRadius = 30.0f;
    push->mRadiusTimeNow = 5;  // a timed change would put the old radius back
    loose->mRadius = 7.0f;
    loose->setPoint(1, ZeVector3(3, 3, 3));  // no end joint: its ends stay
    fighter->mScrAdj.setup(20.0f, 100.0f, ZeVector3(), kFloorAttr, 1);
    fighter->setScale(2.0f, 3.0f, 1.0f, 2.0f);
    // The repeated call shows what compounds. Radii are multiplied by the last argument each time,
    // 10 · 2 · 2 = 40, and the capsule ends by the axis scales, (1, 2, 3) to (2, 6, 3) to (4, 18,
    // 3). The unit's own scale is set, not multiplied, and stays (2, 3, 1).
    fighter->setScale(2.0f, 3.0f, 1.0f, 2.0f);
    EXPECT_TRUE(fighter->getScale() == ZeVector3(2, 3, 1));
    EXPECT_EQ(sphere->mRadius, 40.0f);
    EXPECT_EQ(capsule->mRadius, 20.0f);
    EXPECT_EQ(push->mRadius, 120.0f);
    // The effective radius agrees with the field although a timed change was pending, so scaling
    // has to cancel that change.
    EXPECT_EQ(push->getRadius(), 120.0f);
    EXPECT_EQ(loose->mRadius, 28.0f);
    EXPECT_EQ(fighter->mScrAdj.mRadius, 80.0f);
    EXPECT_TRUE(capsule->mX0 == 4 && capsule->mY0 == 18 && capsule->mZ0 == 3);
    EXPECT_TRUE(capsule->mX1 == -4 && capsule->mY1 == 36 && capsule->mZ1 == 2);
    EXPECT_TRUE(loose->mX1 == 3 && loose->mY1 == 3 && loose->mZ1 == 3);
    // A stage adjust marked for release keeps its radius.
    fighter->mScrAdj.mSleep = true;
    // With a factor of 0.5 the sphere goes from 40 to 20, which shows the call did its work while
    // the sleeping stage adjust was passed over.
    fighter->setScale(1.0f, 1.0f, 1.0f, 0.5f);
    EXPECT_EQ(fighter->mScrAdj.mRadius, 80.0f);
    EXPECT_EQ(sphere->mRadius, 20.0f);
}

TEST_F(CharacterServicesTest, nodesAreSwitchedOnlyWithinTheirMembersAndBindOnlyListedAttacks) {
    TestFighter* fighter = running();
    ASSERT_TRUE(fighter->mHit.init(fighter, 2, false));
    ASSERT_TRUE(fighter->mObjAdj.init(fighter, 1));
    cHitTree::Node* attack =
        fighter->mHit.addNode(cHitTree::Node::TypeContact, cVelderTree::Node::ShapeSphere);
    fighter->mObjAdj.addNode(0, cVelderTree::Node::ShapeSphere);
    cHitParamRecord records[2];
    records[0].Point = 111;
    records[1].Point = 222;
    fighter->setAttackParams(records, 2);
    // The arguments are the node, the index into the attack list, the on state, whether to bind,
    // and the unique ID. Index 1 therefore binds the record with Point 222.
    EXPECT_EQ(fighter->setHitNodeState(0, 1, true, true, 42), attack);
    EXPECT_TRUE(attack->mEntry);
    EXPECT_EQ(attack->mUniqueID, 42u);
    EXPECT_EQ(attack->getAtckParam()->mParam.Point, 222);
    // Switching off without binding changes the entry state alone: the ID passed here, 7, and
    // record 0 are both ignored.
    EXPECT_EQ(fighter->setHitNodeState(0, 0, false, false, 7), attack);
    EXPECT_FALSE(attack->mEntry);
    EXPECT_EQ(attack->mUniqueID, 42u) << "without the bind";
    EXPECT_EQ(attack->getAtckParam()->mParam.Point, 222);
    // Index 2 is past the list of two. The node is still switched on and takes ID 43, but it keeps
    // the record it had, so a caller can't tell a bad index from the returned node.
    fighter->setHitNodeState(0, 2, true, true, 43);
    EXPECT_EQ(attack->mUniqueID, 43u);
    EXPECT_EQ(attack->getAtckParam()->mParam.Point, 222) << "past the list: no record";
    EXPECT_EQ(fighter->setHitNodeState(1, 0, true, true, 1), nullptr) << "an empty entry";
    EXPECT_EQ(fighter->setHitNodeState(2, 0, true, true, 1), nullptr) << "beyond the capacity";
    EXPECT_FALSE(fighter->setObjAdjNodeActive(0, false)->mEntry);
    EXPECT_TRUE(fighter->setObjAdjNodeActive(0, true)->mEntry);
    EXPECT_EQ(fighter->setObjAdjNodeActive(1, true), nullptr);
    // The list is a local array, so the fighter drops its pointer to it before the array goes out
    // of scope.
    fighter->setAttackParams(nullptr, 0);
    EXPECT_FALSE(fighter->registerParamTable(&records[0])) << "no running online mission";
}

TEST_F(CharacterServicesTest, everyFamilysAttackNodesTakeEachRecordOfItsList) {
    // A count higher than the class's list fails at the first index tried, but one that is too low
    // passes unnoticed; keep these counts equal to the lists.
    const struct {
        const char* mpName;
        u32 mRecordNum;
    } kCases[] = {
        {"uRg06", 2}, {"uRg07", 3}, {"uRg20", 1}, {"uRg33", 1}, {"uGh00", 11}, {"uGh1A", 2}, {"uGh1B", 4},
    };
    for (const auto& row : kCases) {
        SCOPED_TRACE(row.mpName);
        const ZeClassInfo* record = ZeClassInfo::findByName(row.mpName);
        ASSERT_NE(record, nullptr);
        // The unit is created through its class record and owned here. It is never added to the
        // unit system, which would otherwise share the ownership.
        std::unique_ptr<ZeObject> made(record->create());
        // The cast is unchecked, so a name in the table has to belong to a class derived from
        // uCharacter.
        auto* unit = static_cast<uCharacter*>(made.get());
        ASSERT_NE(unit, nullptr);
        ASSERT_TRUE(unit->mHit.init(unit, 1, false));
        cHitTree::Node* attack =
            unit->mHit.addNode(cHitTree::Node::TypeContact, cVelderTree::Node::ShapeSphere);
        // From the last record down, so that a record past the list's count finds the node unbound.
        for (u32 index = row.mRecordNum; index-- > 0;) {
            unit->setHitNodeState(0, index, true, true, 10 + index);
            ASSERT_NE(attack->getAtckParam(), nullptr) << "record " << index;
            // Compares contents and not addresses, which holds whether the node refers to the
            // record or keeps a copy.
            EXPECT_EQ(attack->getAtckParam()->mParam.Point, unit->mpAtkParamList[index].Point)
                << "record " << index;
            EXPECT_EQ(attack->getAtckParam()->mParam.Attribute, unit->mpAtkParamList[index].Attribute)
                << "record " << index;
        }
    }
}

TEST_F(CharacterServicesTest, footContactsAreFilteredStoredAndPutHeelHighOnTheGround) {
    SbcBuilder builder;
    builder.addPart();
    addFloor(builder, 0, 0, 500, 0.0f, false, kFloorAttr);
    addStage(builder);
    // Built by hand because running() hands out a plain TestFighter, which can't refuse a kind.
    // Once added, the unit belongs to the unit system and is not deleted here.
    auto* fighter = new KindFighter;
    fighter->mUCharFlag0 |= uCharacter::Flag0NoCull;
    sUnit::spInstance->addUnit(kLine, fighter);
    frame();
    fighter->mHeelHeight = 8.0f;

    // A foot 3 over the ground is 5 in it: it touches, lands and stands its heel over the ground.
    uModel::Joint foot = footJoint(5, {10, 3, 0});
    EXPECT_TRUE(fighter->adjustFoot(foot, {10, 80, 0}));
    EXPECT_TRUE(nearVec(foot.mWorldMat.translation(), ZeVector3(10, 8, 0), 1e-3f));
    EXPECT_TRUE(foot.mAttr & uModel::Joint::AttrGrounded);
    EXPECT_TRUE(foot.mAttr & uModel::Joint::AttrLanded);
    ASSERT_EQ(fighter->mContactNum, 1u);
    EXPECT_EQ(fighter->mContactKind[0], 5);
    // The stored flag is the touch state from before this call: the first contact stores 0, and
    // the second, made with the joint already grounded, stores kTouch.
    EXPECT_EQ(fighter->mContactFlag[0], 0u) << "stored as it came";
    // At 6 the sole is still 2 under the ground, so the foot touches again. Landed marks the
    // change from air to ground and is therefore off this time.
    foot.mWorldMat.setRow(3, ZeVector3(10, 6, 0), 1.0f);
    EXPECT_TRUE(fighter->adjustFoot(foot, {10, 80, 0}));
    EXPECT_EQ(fighter->mContactFlag[1], uCharacter::Contact::kTouch);
    EXPECT_TRUE(foot.mAttr & uModel::Joint::AttrGrounded);
    EXPECT_FALSE(foot.mAttr & uModel::Joint::AttrLanded) << "landed on the frame before";

    // A foot in the air keeps its place; a foot on a tilted frame is turned upright onto the ground.
    uModel::Joint high = footJoint(6, {-10, 9, 5});
    EXPECT_TRUE(fighter->adjustFoot(high, {-10, 80, 5}));
    EXPECT_TRUE(high.mWorldMat.translation() == ZeVector3(-10, 9, 5));
    EXPECT_FALSE(high.mAttr & uModel::Joint::AttrGrounded);
    uModel::Joint tilted = footJoint(7, {0, 2, 0});
    // These rows pitch the foot about X with a cosine of 0.8 and a sine of 0.6. They have to stay
    // perpendicular and of unit length for the matrix to be a rotation.
    tilted.mWorldMat.setRow(0, ZeVector3(1, 0, 0), 0.0f);
    tilted.mWorldMat.setRow(1, ZeVector3(0, 0.8f, 0.6f), 0.0f);
    tilted.mWorldMat.setRow(2, ZeVector3(0, -0.6f, 0.8f), 0.0f);
    EXPECT_TRUE(fighter->adjustFoot(tilted, {0, 80, 0}));
    EXPECT_TRUE(nearVec(tilted.mWorldMat.row(1), ZeVector3(0, 1, 0), 1e-5f));
    EXPECT_TRUE(nearVec(tilted.mWorldMat.row(2), ZeVector3(0, 0, 1), 1e-5f));
    EXPECT_TRUE(nearVec(tilted.mWorldMat.translation(), ZeVector3(0, 8, 0), 1e-3f));

    // The rejections clear the touch and store nothing.
    const struct {
        const char* mpWhat;
        bool mFootAdjust;
        u32 mMoment;
        u32 mRefused;
        ZeVector3 mPosition;
    } kRejected[] = {
        {"the foot adjustment is off", false, 0, 99, {10, 3, 0}},
        {"contacts ignored this frame", true, uCharacter::MomentNoContact, 99, {10, 3, 0}},
        {"a refused kind", true, 0, 5, {10, 3, 0}},
        {"no ground within reach", true, 0, 99, {900, 3, 0}},
    };
    for (const auto& c : kRejected) {
        SCOPED_TRACE(c.mpWhat);
        // Without this the contacts stored by earlier calls would add to the count checked at the
        // end of the row.
        fighter->clearContacts();
        fighter->mFootAdjust = c.mFootAdjust;
        fighter->mMomentFlag = c.mMoment;
        fighter->mRefused = c.mRefused;
        // Moves the unit along with the foot, so the joint keeps its offset from the unit. In the
        // last row both stand far outside the floor, and the missing ground is what makes the call
        // fail.
        fighter->setPos(c.mPosition - ZeVector3(10, 3, 0));
        uModel::Joint joint = footJoint(5, c.mPosition);
        // Both attributes are set beforehand, since a joint that starts clear couldn't show that a
        // rejection clears them.
        joint.mAttr = uModel::Joint::AttrGrounded | uModel::Joint::AttrLanded;
        EXPECT_FALSE(fighter->adjustFoot(joint, c.mPosition + ZeVector3(0, 80, 0)));
        EXPECT_FALSE(joint.mAttr & (uModel::Joint::AttrGrounded | uModel::Joint::AttrLanded));
        EXPECT_TRUE(joint.mWorldMat.translation() == c.mPosition);
        // The no-ground row expects one contact although the call fails: the contact is stored
        // before the ground is looked for, while the other three rows stop earlier.
        EXPECT_EQ(fighter->mContactNum, c.mFootAdjust && !c.mMoment && c.mRefused == 99 ? 1u : 0u);
    }
    // Puts back what the last row left in the fighter, so the contacts below are accepted.
    fighter->mFootAdjust = true;
    fighter->mMomentFlag = 0;
    fighter->mRefused = 99;
    fighter->setPos({});

    // The seventh contact of a frame is not stored but still placed; the next frame starts afresh.
    fighter->clearContacts();
    for (u8 i = 0; i < 7; ++i) {
        uModel::Joint joint = footJoint(u8(10 + i), {f32(i), 3, 0});
        EXPECT_TRUE(fighter->adjustFoot(joint, {f32(i), 80, 0}));
        EXPECT_NEAR(joint.mWorldMat.translation().y, 8.0f, 1e-3f) << int(i);
    }
    // Six entries fit. Joints 10 to 15 fill them and joint 16 is placed on the ground without a
    // record.
    EXPECT_EQ(fighter->mContactNum, 6u);
    EXPECT_EQ(fighter->mContactKind[5], 15);
    // With the list full a direct call is dropped as well and the count stays within the arrays.
    fighter->addContact(-1, 3);
    EXPECT_EQ(fighter->mContactNum, 6u);
    frame();
    EXPECT_EQ(fighter->mContactNum, 0u);
    // −1 marks an empty entry, so the start of a frame clears the kinds as well as the count.
    EXPECT_EQ(fighter->mContactKind[0], -1);
}

TEST_F(CharacterServicesTest, aFallStartsOnlyInTheFallingStateOverNothingWithinItsReach) {
    SbcBuilder builder;
    builder.addPart();
    addFloor(builder, 0, 0, 500, 0.0f, false, kFloorAttr);
    addStage(builder);
    // The fall start and the thinks' deep fall, both over 200; model 0x20's deep fall also looks above.
    const struct {
        const char* mpWhat;
        bool mDeep;
        ZeVector3 mPosition;
        u8 mId;
        u32 mJump;
        u32 mObjAdjFlag;
        bool mStarts;
    } kCases[] = {
        {"falling over nothing", false, {900, 100, 0}, 0, cJump::PhaseFall, 0, true},
        {"falling over the floor within reach", false, {0, 100, 0}, 0, cJump::PhaseFall, 0, false},
        {"falling over the floor out of reach", false, {0, 300, 0}, 0, cJump::PhaseFall, 0, true},
        {"rising over nothing", false, {900, 100, 0}, 0, cJump::PhaseRise, 0, false},
        {"on the ground", false, {900, 100, 0}, 0, cJump::PhaseGround, 0, false},
        {"on another unit's top face", false, {900, 100, 0}, 0, cJump::PhaseFall, 1, false},
        {"deep: falling over nothing", true, {900, 100, 0}, 0, cJump::PhaseFall, 0, true},
        {"deep: over the floor within the depth", true, {0, 150, 0}, 0, cJump::PhaseFall, 0, false},
        {"deep: over the floor past the depth", true, {0, 250, 0}, 0, cJump::PhaseFall, 0, true},
        {"deep: under the floor", true, {0, -50, 0}, 0, cJump::PhaseFall, 0, true},
        {"deep: model 0x20 under the floor", true, {0, -50, 0}, 0x20, cJump::PhaseFall, 0, false},
        {"deep: model 0x20 over nothing", true, {900, 100, 0}, 0x20, cJump::PhaseFall, 0, true},
        {"deep: rising over nothing", true, {900, 100, 0}, 0, cJump::PhaseRise, 0, false},
        {"deep: carried by another unit", true, {900, 100, 0}, 0, cJump::PhaseFall, 2, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mpWhat);
        // Each row needs a new fighter because a started fall leaves Flag0Falling set, and that
        // flag blocks the next start.
        TestFighter* fighter = running(c.mPosition);
        fighter->mId = c.mId;
        fighter->mJump.mRno = c.mJump;
        fighter->mScrAdj.mObjAdjFlag = c.mObjAdjFlag;
        const auto probe = [&] {
            return c.mDeep ? fighter->checkDeepFall(200.0f) : fighter->checkFallStart(200.0f);
        };
        EXPECT_EQ(probe(), c.mStarts);
        // The flag has to agree with the return value, so a probe that refuses must not raise it.
        EXPECT_EQ((fighter->mUCharFlag0 & uCharacter::Flag0Falling) != 0, c.mStarts);
        // After a start the raised flag refuses the repeat; after a refusal the same conditions
        // refuse again. Both kinds of row expect false.
        EXPECT_FALSE(probe()) << "once a fall";
        // Removes the fighter so that it doesn't remain in the world beside the next row's.
        fighter->kill();
    }
}

TEST_F(CharacterServicesTest, whatMayDropACharacterIntoAnAbyss) {
    TestFighter* fighter = running();
    // Attributes 254 and 255 count as abyss, 0 is ordinary stage and −1 means nothing was hit.
    // Insurance lets a falling character drop even on attribute 0, the unscaled flag lifts the
    // need to be falling, and a puppet is refused even over 254.
    const struct {
        const char* mpWhat;
        u32 mJump;
        u32 mFlag0;
        bool mInsurance;
        s32 mAttribute;
        bool mFalls;
    } kCases[] = {
        {"falling onto 254", cJump::PhaseFall, 0, false, 254, true},
        {"falling onto 255", cJump::PhaseFall, 0, false, 255, true},
        {"falling onto the stage", cJump::PhaseFall, 0, false, 0, false},
        {"falling onto nothing", cJump::PhaseFall, 0, false, -1, false},
        {"falling, insured", cJump::PhaseFall, 0, true, 0, true},
        {"standing on 254", cJump::PhaseGround, 0, false, 254, false},
        {"standing, unscaled, on 254", cJump::PhaseGround, uCharacter::Flag0Unscaled, false, 254, true},
        {"a puppet falling onto 254", cJump::PhaseFall, uCharacter::Flag0Puppet, false, 254, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mpWhat);
        fighter->mJump.mRno = c.mJump;
        fighter->mJump.mInsuranceAbyss = c.mInsurance;
        // One fighter serves all the rows and the row's flag is added with an OR, so the old flags
        // are saved and put back; otherwise the unscaled flag would still be set in the puppet
        // row.
        const u32 flags = fighter->mUCharFlag0;
        fighter->mUCharFlag0 |= c.mFlag0;
        EXPECT_EQ(fighter->canFallIntoAbyss(c.mAttribute), c.mFalls);
        fighter->mUCharFlag0 = flags;
    }
}

TEST_F(CharacterServicesTest, physicsProbesFindTheBodiesUnderAndAlongTheCharacter) {
    // Four bodies with their own numbers share the floor. The points used here meet 0 at (500,
    // 100), 19 at (100, 500) and 254 at (−500, 100), given as X and Z.
    addPhysicsFloor(0, 19, 254, 255);
    TestFighter* fighter = running({500, 50, 100});
    ZeVector3 point(500, 50, 100);
    // The two distances are offsets along Y from the point, so from 50 the probe runs from 150
    // down to −50. The result is the body's number, where 0 is a hit and −1 a miss; don't test it
    // as a boolean.
    EXPECT_EQ(fighter->testGround(point, 100.0f, -100.0f), 0);
    EXPECT_TRUE(point == ZeVector3(500, 50, 100)) << "the test leaves it";
    // The same probe as testGround, but on a hit it moves the point onto the surface.
    EXPECT_EQ(fighter->checkGround(point, 100.0f, -100.0f), 0);
    EXPECT_TRUE(nearVec(point, ZeVector3(500, 0, 100), 0.5f));
    point = ZeVector3(500, 50, 100);
    // The probe now ends at 50 + 10 = 60, above the floor, so nothing is hit and the point is left
    // as it was.
    EXPECT_EQ(fighter->checkGround(point, 100.0f, 10.0f), -1);
    EXPECT_TRUE(point == ZeVector3(500, 50, 100)) << "nothing hit";
    EXPECT_EQ(fighter->testLine({0, 50, 0}, {100, 0, 500}, {100, -100, 500}), 19);
    ZeVector3 hit;
    EXPECT_EQ(uCharacter::castRay({-500, 100, 100}, {-500, -100, 100}, &hit), 254);
    EXPECT_TRUE(nearVec(hit, ZeVector3(-500, 0, 100), 0.5f));
    // The ray stops at 50, short of the floor. The hit point is optional and may be null.
    EXPECT_EQ(uCharacter::castRay({-500, 100, 100}, {-500, 50, 100}, nullptr), -1);

    // The up-axis ray moves the point only onto the stage body.
    ZeVector3 onStage(500, 50, 100);
    EXPECT_EQ(fighter->castUpAxisRay(onStage, 100.0f, -100.0f), 0);
    EXPECT_TRUE(nearVec(onStage, ZeVector3(500, 0, 100), 0.5f));
    ZeVector3 onLava(100, 50, 500);
    // The body's number is returned whatever was hit, so a caller has to compare it with 0 to
    // learn whether the point was moved.
    EXPECT_EQ(fighter->castUpAxisRay(onLava, 100.0f, -100.0f), 19);
    EXPECT_TRUE(onLava == ZeVector3(100, 50, 500));
    // Turned on its side, the ray runs across the floor.
    fighter->setQuat(ZeQuaternion(0, 0, 0.70710678f, 0.70710678f));
    ZeVector3 sideways(500, 50, 100);
    EXPECT_EQ(fighter->castUpAxisRay(sideways, 100.0f, -100.0f), -1);
    EXPECT_TRUE(sideways == ZeVector3(500, 50, 100));

    sHavok::spInstance->destroyWorld();
    // A cast without a physics world reports a miss, so callers may cast after the world is
    // destroyed.
    EXPECT_EQ(uCharacter::castRay({-500, 100, 100}, {-500, -100, 100}, nullptr), -1) << "no world";
}

TEST_F(CharacterServicesTest, theGroundBelowComesFromTheAdjustPlaneOrTheStaticCollision) {
    SbcBuilder builder;
    builder.addPart();
    addFloor(builder, 0, 0, 2000, 0.0f, false, kFloorAttr);
    addStage(builder);
    // Laid over the same ground as the static floor: the static collision gives the height and the
    // physics body gives the attribute.
    addPhysicsFloor(0, 19, 254, 255);
    TestFighter* fighter = running();
    ZeVector3 position(100, 40, 500);
    s32 attribute = 0;
    EXPECT_TRUE(fighter->findGroundBelow(position, attribute, 50.0f));
    EXPECT_TRUE(nearVec(position, ZeVector3(100, 0, 500), 1e-3f));
    EXPECT_EQ(attribute, 19) << "the body under the hit";
    position = ZeVector3(100, 80, 500);
    // The point is 80 up and the reach is 50. A miss resets the attribute to −1 but leaves the
    // position alone.
    EXPECT_FALSE(fighter->findGroundBelow(position, attribute, 50.0f));
    EXPECT_EQ(attribute, -1);
    EXPECT_TRUE(position == ZeVector3(100, 80, 500));

    // On an adjust plane: the stage adjust's plane and material, not the collision.
    fighter->mUCharFlag0 |= uCharacter::Flag0OnAdjustPlane;
    // The plane is stored as a normal and a distance with n·p + d = 0, so y − 30 = 0.
    fighter->mScrAdj.mHitPlane = ZeVector4(0, 1, 0, -30);  // y = 30
    fighter->mScrAdj.mFloorMaterial = 7;
    position = ZeVector3(100, 40, 500);
    EXPECT_TRUE(fighter->findGroundBelow(position, attribute, 50.0f));
    EXPECT_TRUE(nearVec(position, ZeVector3(100, 30, 500), 1e-3f));
    EXPECT_EQ(attribute, 7);
    // The point is 170 over the plane. The reach of 50 applies to the plane too, with the same −1
    // on a miss.
    position = ZeVector3(100, 200, 500);
    EXPECT_FALSE(fighter->findGroundBelow(position, attribute, 50.0f)) << "the plane is out of reach";
    EXPECT_EQ(attribute, -1);

    // Joint probes need a joint the model maps.
    ZeVector3 point, normal;
    // Set to a value the calls wouldn't produce, to show that a failed probe doesn't write its
    // out-parameters.
    s32 body = 5;
    EXPECT_FALSE(fighter->probeJointGround(0, point, normal, body, 10.0f, -100.0f));
    EXPECT_FALSE(fighter->probeJointGround(255, point, normal, body, 10.0f, -100.0f));
    EXPECT_FALSE(fighter->probeJointGround(256, point, normal, body, 10.0f, -100.0f));
    EXPECT_EQ(body, 5);
}

TEST_F(CharacterServicesTest, waterProbesCopyFewerThanTenWholeRecords) {
    TestFighter* fighter = running();
    // The rows differ in their fields, so the checks can tell which row was copied and into which
    // entry.
    uCharacter::WaterProbe table[10];
    for (u32 i = 0; i < 10; ++i) {
        table[i].mKind = i % 3;
        table[i].mJointA = i;
        table[i].mJointB = 20 + i;
        table[i].mOffsetA = ZeVector3(f32(i), 0, 0);
    }
    const u32 record = sizeof(uCharacter::WaterProbe);
    // The size is given in bytes, not in records, so a caller passes the size of its table.
    fighter->setWaterProbes(table, 9 * record);
    EXPECT_EQ(fighter->mWaterProbeNum, 9u);
    EXPECT_EQ(fighter->mWaterProbe[8].mJointB, 28u);
    EXPECT_TRUE(fighter->mWaterProbe[8].mOffsetA == ZeVector3(8, 0, 0));
    // A table that is too large is refused whole and not cut down: the count of nine and the
    // earlier rows stay.
    fighter->setWaterProbes(table, 10 * record);
    EXPECT_EQ(fighter->mWaterProbeNum, 9u) << "ten are too many";
    // Row 9 of the table carries 9 here, so a 0 shows that nothing was written into the last
    // entry.
    EXPECT_EQ(fighter->mWaterProbe[9].mJointA, 0u);
    // Three and a half records count as three. Starting one row later makes entry 0 carry 1, which
    // proves that the old table was replaced.
    fighter->setWaterProbes(table + 1, 3 * record + record / 2);
    EXPECT_EQ(fighter->mWaterProbeNum, 3u) << "the whole records";
    EXPECT_EQ(fighter->mWaterProbe[0].mJointA, 1u);
    // Less than one whole record leaves an empty table, unlike a table that is too large, which
    // keeps the old one.
    fighter->setWaterProbes(table, record - 1);
    EXPECT_EQ(fighter->mWaterProbeNum, 0u);
    // A null table empties the list even though the size speaks of four records.
    fighter->setWaterProbes(nullptr, 4 * record);
    EXPECT_EQ(fighter->mWaterProbeNum, 0u);
}

TEST_F(CharacterServicesTest, memberFilesBuildTheMembersWithTheBlocksWeightAndLayoutsComeWithAReference) {
    ZeTestFolder folder;
    // Native files in "nativePC", the documents of the tables without a binary form in "resource".
    const auto write = [&folder](const char* name, const char* extension, const std::string& bytes,
                                 const char* top = "nativePC") {
        // Opening a stream doesn't create folders, so they have to exist before the file is
        // written.
        std::filesystem::create_directories(folder.path() / top / "chara");
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before a load reads it.
        std::ofstream(folder.path() / top / "chara" / (std::string(name) + "." + extension), std::ios::binary)
            .write(bytes.data(), long(bytes.size()));
    };
    rHit hit;
    hit.resizeNodes(3);
    // The handles are 20, 21 and 22, so finding 22 in node 2 later proves that the order of the
    // file is kept.
    for (u32 i = 0; i < 3; ++i)
        static_cast<rHit::Node*>(hit.getNode(i))->mHandle = s32(20 + i);
    write("members", "hit", saveBytes(hit));
    rObjAdj adjust;
    adjust.resizeNodes(2);
    write("members", "oba", saveBytes(adjust));
    cLayoutResourceXml<rHavokConstraintLayout> constraints;
    // The three layouts get different sizes, 2, 1 and 3, so a layout delivered to the wrong
    // pointer would show in its count.
    ASSERT_TRUE(constraints.resizeInfo(2));
    write("members", rHavokConstraintLayout::kForm.mpExtension, saveBytes(constraints, true));
    cLayoutResourceXml<rHavokLinkCollisionLayout> links;
    ASSERT_TRUE(links.resizeInfo(1));
    write("members", rHavokLinkCollisionLayout::kForm.mpExtension, saveBytes(links, true));
    rHavokVertexLayout vertices;
    ASSERT_TRUE(vertices.resizeInfo(3));
    write("members", rHavokVertexLayout::kForm.mpXmlExtension, saveBytes(vertices), "resource");
    // The names passed to the loads are resolved under this root, so it is set before the first of
    // them.
    mpMain->getResource()->setRootDirectory(folder.path().string().c_str());

    TestFighter* fighter = running();
    cCharParam block;
    block.mWeight = 35;
    // The block is a local object; the pointer is taken back below before the block goes out of
    // scope.
    fighter->mpCharParam = &block;
    ASSERT_TRUE(fighter->loadObjAdj("chara\\members"));
    ASSERT_EQ(fighter->mObjAdj.getNum(), 3u) << "the file's two and a fighter's own";
    for (u32 i = 0; i < 3; ++i) {
        if (const cObjAdjTree::Node* node = fighter->mObjAdj.getNode(i)) {
            // The weight comes from the block and reaches the fighter's own node as well as the
            // two from the file.
            EXPECT_EQ(node->mWeight, 35.0f) << i;
        }
    }
    ASSERT_TRUE(fighter->loadHit("chara\\members"));
    ASSERT_EQ(fighter->mHit.getNum(), 3u);
    EXPECT_EQ(fighter->mHit.getNode(2)->mHandle, 22);
    // Loading also ties the nodes to the unit that owns the tree, which the file can't hold.
    EXPECT_EQ(fighter->mHit.getNode(2)->mpUnit, fighter);

    // The physics layouts go to their out-pointers with the lookup's reference.
    rHavokConstraintLayout* constraint = nullptr;
    rHavokLinkCollisionLayout* link = nullptr;
    rHavokVertexLayout* vertex = nullptr;
    ASSERT_TRUE(fighter->loadHavokConstraint(&constraint, "chara\\members"));
    ASSERT_TRUE(fighter->loadHavokLinkCollision(&link, "chara\\members"));
    ASSERT_TRUE(fighter->loadHavokVertex(&vertex, "chara\\members"));
    EXPECT_EQ(constraint->getInfoNum(), 2u);
    EXPECT_EQ(link->getInfoNum(), 1u);
    EXPECT_EQ(vertex->getInfoNum(), 3u);
    for (cResource* layout : {static_cast<cResource*>(constraint), static_cast<cResource*>(link),
                              static_cast<cResource*>(vertex)}) {
        // The count of 1 is the reference the lookup hands to the caller. It has to be released
        // once for each successful load, or the layout stays in memory.
        EXPECT_EQ(layout->getRefCount(), 1);
        layout->release();
    }

    // A missing file keeps the members as they are.
    EXPECT_FALSE(fighter->loadObjAdj("chara\\absent"));
    EXPECT_FALSE(fighter->loadHit("chara\\absent"));
    EXPECT_EQ(fighter->mObjAdj.getNum(), 3u);
    EXPECT_EQ(fighter->mHit.getNum(), 3u);

    // Without a block the nodes keep their own weight.
    fighter->mpCharParam = nullptr;
    // A weight unlike the block's 35, so a value left over from the earlier load can't pass for
    // this one.
    fighter->mObjAdj.getNode(0)->mWeight = 7.0f;
    fighter->applyObjAdjWeight();
    EXPECT_EQ(fighter->mObjAdj.getNode(0)->mWeight, 7.0f);
    // The members give their data back while the test's data folder is still the root.
    fighter->mHit.release();
    fighter->mObjAdj.release();
}

TEST_F(CharacterServicesTest, badBanksMotionsAndPartsChangeNothing) {
    // A motion list of two entries, loaded into bank 3.
    ZeTestFolder folder;
    std::filesystem::create_directories(folder.path() / "nativePC" / "chara");
    std::vector<motion_file::EntryDesc> entries(2);
    const std::string bytes = motion_file::buildLmt(entries);
    // The file sits under nativePC with its extension, while the load below names it as
    // chara\attr; both parts are added when the name is resolved.
    std::ofstream(folder.file("nativePC\\chara\\attr.lmt"), std::ios::binary)
        .write(bytes.data(), long(bytes.size()));
    mpMain->getResource()->setRootDirectory(folder.path().string().c_str());
    TestFighter* fighter = running();
    ASSERT_TRUE(fighter->loadMotion("chara\\attr", 3));
    const rMotionList* list = fighter->getMotionList(3);
    ASSERT_NE(list, nullptr);
    fighter->setMotionAttr(3, 1, 0xF0000000);
    // Attributes are added and not replaced: 0xF0000000 with 0x1 gives 0xF0000001. A second call
    // can't clear a bit.
    fighter->setMotionAttr(3, 1, 0x1);
    EXPECT_EQ(list->getMotion(1)->mAttr, 0xF0000001u);
    EXPECT_EQ(list->getMotion(0)->mAttr, 0u);
    // Four ways to miss: motion 2 in a list of two, bank 16, a bank number with all bits set, and
    // bank 2, into which this test loads nothing. None may touch the loaded list.
    fighter->setMotionAttr(3, 2, 0x4);
    fighter->setMotionAttr(16, 1, 0x4);
    fighter->setMotionAttr(0xFFFFFFFF, 0, 0x4);
    fighter->setMotionAttr(2, 0, 0x4);
    EXPECT_EQ(list->getMotion(1)->mAttr, 0xF0000001u);
    EXPECT_EQ(list->getMotion(0)->mAttr, 0u);

    cCharParam block;
    fighter->mpCharParam = &block;
    s32 lives[cCharParam::kPartsNum];
    bool broken[cCharParam::kPartsNum];
    // Copies of both arrays are taken before the bad calls, so a stray write to a valid part is
    // caught as well.
    std::memcpy(lives, block.mPartsLife, sizeof(lives));
    std::memcpy(broken, block.mIsPartsBreak, sizeof(broken));
    // The two large numbers turn negative when read as signed, so a signed comparison against the
    // upper limit alone would let them through.
    for (u32 part : {32u, 33u, 0xFFFFFFFFu, 0x80000000u}) {
        SCOPED_TRACE(part);
        fighter->setPartsLife(part, 50);
        fighter->setPartsBreak(part, true);
        // False here means that no part was damaged; the life and its maximum then read as 0 for
        // such a part.
        EXPECT_FALSE(fighter->damagePart(part, -10));
        EXPECT_EQ(fighter->getPartsLife(part), 0);
        EXPECT_EQ(fighter->getPartsLifeMax(part), 0);
        EXPECT_FALSE(fighter->isPartsBreak(part));
        // Returns nothing to check: the call has to come back without reaching outside the part
        // arrays, which the comparison below covers for the block.
        fighter->updatePartsDisp(part);
    }
    EXPECT_EQ(std::memcmp(block.mPartsLife, lives, sizeof(lives)), 0);
    EXPECT_EQ(std::memcmp(block.mIsPartsBreak, broken, sizeof(broken)), 0);
    // The block is a local object, so the fighter must not keep its address past this test.
    fighter->mpCharParam = nullptr;
    // Empties bank 3 before the temporary folder goes. The list pointer taken above may not be
    // used after this.
    fighter->setMotionList(nullptr, 3);
}
