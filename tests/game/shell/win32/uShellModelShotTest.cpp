// The small model shots on the shared device, where their models load: the registry shots flying with the
// velocity a test writes, and the dropped spinning shot falling onto a floor that both the static
// collision and the physics world hold.
#include "CollisionTestSupport.h"
#include "ContactStriker.h"
#include "GameShared.h"
#include "OmTestRig.h"
#include "SbcBuilder.h"
#include "ZeProperty.h"
#include "cHitParam.h"
#include "uShellEffectA3.h"
#include "uShellModelA1.h"
#include "uShellModelA9.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

/// `v` turned by the unit quaternion `q`.
ZeVector3 turn(const ZeQuaternion& q, const ZeVector3& v) {
    // Uses v + 2w(a x v) + 2a x (a x v), with a the vector part, which holds for unit length only.
    // A quarter turn about y, q = (0, 0.7071, 0, 0.7071), on v = (0, 0, 1): t = (1.414, 0, 0), t *
    // w = (1, 0, 0) and a x t = (0, 0, -1), so the sum is (1, 0, 0).
    const ZeVector3 axis(q.x, q.y, q.z);
    const ZeVector3 t = cross(axis, v) * 2.0f;
    return v + t * q.w + cross(axis, t);
}

// A floor at height 0 lies under all tests, and the shots run through the rig's frames on the
// shells' line. The first frame of a shot is its set-up and flight begins with the second, which
// the frame counts below allow for. Effects and sounds are taken from lists that empty on reading,
// so tests read them once per step and clear them before the step they want to measure.
class ShellModelShotTest : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        SbcBuilder builder;
        builder.addPart();
        addFloor(builder, 0.0f, 0.0f, 5000.0f, 0.0f, false, 0x1000);
        // An assertion failing inside the helper would leave the helper alone; the macro makes it
        // end SetUp too.
        ASSERT_NO_FATAL_FAILURE(addStageMesh(builder));
        writeModel("model\\sh\\sha1\\sha1");
        writeModel("model\\sh\\sha9\\sha9");
        writeEffects({uShellModelA1::kDieEffect, uShellModelA9::kGroundEffect, uShellModelA9::kBurstEffect,
                      uShellModelA9::kShotDownEffect});
        mpSound = writeSound("SH\\SH_A904\\SH_A904", 6);
        // Held by the fixture for the whole test, after the files it needs are written, and
        // released in TearDown.
        ASSERT_TRUE(uShellModelA9::requestResources());
    }
    void TearDown() override {
        for (u32 line : {uShellModel::kMoveLine, kEffectLine}) {
            // The top is fetched anew each round because the unit is unlinked before it is
            // deleted. This has to come before the resources and the stage mesh go, since the
            // units may still use both.
            while (cUnit* unit = sUnit::spInstance->getLine(line).getTop()) {
                sUnit::spInstance->removeUnit(unit);
                delete unit;
            }
        }
        uShellModelA9::releaseResources();
        dropStageMesh();
        OmTestRig::TearDown();
    }

    /// A shot made by the class registry from its name, on the shots' line.
    uShellModelA1* fromRegistry(const char* name) {
        const ZeClassInfo* record = ZeClassInfo::findByName(name);
        EXPECT_NE(record, nullptr) << name;
        // The cast is unchecked, so it fits just the names whose class is uShellModelA1 or derives
        // from it; the tests pass uShellModelA1 and uShellModelA2.
        auto* shot = record ? static_cast<uShellModelA1*>(record->create()) : nullptr;
        if (shot) {
            EXPECT_TRUE(sUnit::spInstance->addUnit(uShellModel::kMoveLine, shot));
        }
        return shot;
    }
    /// A dropped shot as its creature makes it: from `start` toward the ground below it at speed 20.
    uShellModelA9* drop(const ZeVector3& start, cUnit* owner = nullptr) {
        // Static because the shot is given its address and flies on after this function has
        // returned.
        static const cHitParamRecord kRecord = {300, 500, 3000, 10, 3, 3.0f, 25, 0, 0, 0, 16, 0.0f};
        // The target has the start's x and z and height 0, which makes the direction straight
        // down.
        auto* shot = new uShellModelA9(start, ZeVector3(start.x, 0.0f, start.z), owner, owner, &kRecord, 0,
                                       75.0f, 120.0f, 20.0f, -0.01f);
        shot->setControlStatus(uCharacter::ControlEnemy);
        EXPECT_TRUE(sUnit::spInstance->addUnit(uShellModel::kMoveLine, shot));
        return shot;
    }
    // Compares addresses along the line and reads nothing through `shot` unless it is found there,
    // so it may be asked about a shot that has already been deleted.
    static bool isAlive(const cUnit* shot) {
        for (const cUnit* u = sUnit::spInstance->getLine(uShellModel::kMoveLine).getTop(); u;
             u = u->getNext()) {
            if (u == shot)
                return u->getState() == cUnit::StateAlive;
        }
        return false;
    }
    // Takes every sound played since the last call and counts those with this number. The others
    // are lost, so two numbers cannot be counted over the same frames. Called without using the
    // result, it clears the list.
    u32 plays(s32 no) const {
        u32 count = 0;
        for (const auto& [request, number] : takeSounds())
            count += request == mpSound && number == no;
        return count;
    }
    /// Frames until the shot stops, at most `limit`.
    u32 framesUntilStopped(uCharacter& shot, u32 limit) {
        // Counts from 1, so a shot that is stopped by the first frame gives 1. A shot that never
        // stops gives limit + 1, which the callers' upper bounds then reject.
        for (u32 n = 1; n <= limit; ++n) {
            frame();
            // Exactly zero: a stop means the speed was cleared, not that the shot became slow.
            if (length(shot.mSpd) == 0.0f)
                return n;
        }
        return limit + 1;
    }
    rSoundRequest* mpSound = nullptr;
};

TEST_F(ShellModelShotTest, theRegistryShotsComeOnlyFromTheirNamesWithTheirCodesAndPublishedValues) {
    struct Case {
        const char* name;
        u32 code;
        f32 speed;
        const char* group;
    };
    const Case cases[] = {{"uShellModelA1", 0x05A10000, 70.0f, "ShellModelA1 Parameter"},
                          {"uShellModelA2", 0x05A20000, 20.0f, "ShellModelA2 Parameter"}};
    for (const Case& c : cases) {
        uShellModelA1* shot = fromRegistry(c.name);
        ASSERT_NE(shot, nullptr) << c.name;
        EXPECT_EQ(shot->getUnitCode(), c.code) << c.name;
        EXPECT_EQ(shot->getClassInfo()->getId(), c.code) << c.name;
        EXPECT_STREQ(shot->getClassInfo()->getParent()->getName(), "uShellModel") << c.name;
        EXPECT_EQ(shot->mSpeed, c.speed) << c.name;
        EXPECT_EQ(shot->mMoveTimer, 120u) << c.name;
        EXPECT_FLOAT_EQ(shot->mAcceleration, -0.01f) << c.name;
        EXPECT_EQ(shot->mpCharParam, &shot->mCharParam) << c.name;
        EXPECT_EQ(shot->mLifeMax, 30) << c.name;
        EXPECT_EQ(shot->getState(), cUnit::StateCreated) << c.name << ": the model was found";
        // The tests that hit a shot rely on this order: they pass node 1, the damage node, to
        // receiveHit.
        ASSERT_EQ(shot->mHit.getNum(), 2u) << c.name;
        EXPECT_EQ(shot->mHit.getNode(0)->mType, cHitTree::Node::TypeContact);
        EXPECT_EQ(shot->mHit.getNode(1)->mType, cHitTree::Node::TypeDamage);
        EXPECT_EQ(shot->mHit.getNode(0)->mRadius, 75.0f);
        ZePropertyList list;
        shot->registerProperties(list);
        // Guards the access to the first entry below.
        ASSERT_GT(list.count(), 0u);
        EXPECT_STREQ(list.at(0)->getName(), c.group) << c.name;
        EXPECT_NE(list.find("ShellModel"), nullptr) << c.name << ": the base's page follows";
    }
}

TEST_F(ShellModelShotTest, aRegistryShotFliesWithTheVelocityAndAccelerationItsMakerWritesFacingItsFlight) {
    uShellModelA1* shot = fromRegistry("uShellModelA2");
    ASSERT_NE(shot, nullptr);
    // Place, speed and acceleration are written by hand, since a shot from the registry was given
    // none by a creator.
    shot->setPos(ZeVector3(0.0f, 500.0f, 0.0f));
    shot->mSpd = ZeVector3(10.0f, 0.0f, 0.0f);
    shot->mRate = ZeVector3(0.0f, 1.0f, 0.0f);
    frame(2);  // set-up, then the first flight step
    // Taken after the first flight step, so the checks below measure three plain steps: 3 x 1
    // added to the vertical speed, and 3 x 10 = 30 along x, checked against 29.
    const ZeVector3 from = shot->getPos();
    const ZeVector3 speed = shot->mSpd;
    frame(3);
    EXPECT_NEAR(shot->mSpd.x, 10.0f, 1e-4f);
    EXPECT_NEAR(shot->mSpd.y, speed.y + 3.0f, 1e-4f) << "the acceleration adds every frame";
    EXPECT_GT(shot->getPos().x, from.x + 29.0f);
    EXPECT_GT(shot->getPos().y, from.y);
    // The model's +Z turned onto the velocity.
    const ZeVector3 facing = turn(shot->getQuat(), ZeVector3(0.0f, 0.0f, 1.0f));
    const ZeVector3 flight = normalize(shot->mSpd);
    EXPECT_NEAR(dot(facing, flight), 1.0f, 1e-3f);
    EXPECT_NEAR(length(shot->mFlyDir - flight), 0.0f, 1e-5f);
}

TEST_F(ShellModelShotTest, aRegistryShotEndsOnTheHitPointOfItsLookAheadAndDiesTheNextFrameWithItsEffect) {
    uShellModelA1* shot = fromRegistry("uShellModelA1");
    ASSERT_NE(shot, nullptr);
    shot->setPos(ZeVector3(100.0f, 130.0f, 0.0f));
    shot->mSpd = ZeVector3(0.0f, -60.0f, 0.0f);
    // Frame 1 is the set-up, and two steps of 60 then reach 70 and 10. The next stretch, from 10
    // to -50, meets the floor. Whether it is looked at in the same frame or the following one
    // decides between 3 and 4.
    const u32 frames = framesUntilStopped(*shot, 10);
    EXPECT_GE(frames, 3u) << "130 to 70 to 10 stay above the floor";
    EXPECT_LE(frames, 4u);
    EXPECT_NEAR(shot->getPos().y, 0.0f, 1e-3f) << "placed on the floor's hit point";
    EXPECT_NEAR(shot->getPos().x, 100.0f, 1e-3f);
    // Stopping and dying are separate: the shot is still in its update routine here, and the
    // effect belongs to the next frame.
    EXPECT_EQ(shot->mRno0, uCharacter::RoutineUpdate);
    EXPECT_TRUE(takeEffects(kEffectLine).empty()) << "nothing before the dying action";
    frame();
    EXPECT_EQ(takeEffects(kEffectLine), std::vector<std::string>{effectFile(uShellModelA1::kDieEffect)});
    EXPECT_EQ(shot->mRno0, uCharacter::RoutineDie);
    frame(2);
    EXPECT_FALSE(isAlive(shot));
}

TEST_F(ShellModelShotTest, aRegistryShotIgnoresHitsWhileInvulnerableAndThirtyPointsInAllKillIt) {
    uShellModelA1* shot = fromRegistry("uShellModelA1");
    ASSERT_NE(shot, nullptr);
    shot->setPos(ZeVector3(0.0f, 2000.0f, 0.0f));
    frame(2);
    ContactStriker striker;
    cHitTree::Node* body = shot->mHit.getNode(1);
    // The blow of 40 is more than the 30 points of life, so the timer is the one thing that keeps
    // the shot flying.
    shot->mMutekiTimer = 5.0f;
    shot->receiveHit(body, striker.arm(40), &striker);
    frame();
    EXPECT_EQ(shot->mRno2, 0) << "an invulnerable shot flies on";
    // Cleared before each blow that should count, so that no invulnerable time still running can
    // swallow it.
    shot->mMutekiTimer = 0.0f;
    shot->receiveHit(body, striker.arm(20), &striker);
    frame();
    EXPECT_EQ(shot->mRno2, 0) << "20 of 30";
    shot->mMutekiTimer = 0.0f;
    // 20 + 10 reaches exactly 30, so the shot dies when its life is used up, not just when it is
    // exceeded.
    shot->receiveHit(body, striker.arm(10), &striker);
    frame();
    EXPECT_NE(shot->mRno0, uCharacter::RoutineUpdate) << "30 in all";
    EXPECT_EQ(takeEffects(kEffectLine), std::vector<std::string>{effectFile(uShellModelA1::kDieEffect)});
}

TEST_F(ShellModelShotTest, thePublishedValuesOfARegistryShotChangeNothingInItsFlight) {
    uShellModelA1* plain = fromRegistry("uShellModelA1");
    uShellModelA1* edited = fromRegistry("uShellModelA1");
    ASSERT_TRUE(plain && edited);
    ZePropertyList list;
    edited->registerProperties(list);
    // Each published value is set to something that would show if the flight used it: one frame of
    // time, a speed of 999 and an acceleration of 5.
    list.find("mMoveTimer")->setU32(1);
    list.find("mSpeed")->setF32(999.0f);
    list.find("mAcceleration")->setF32(5.0f);
    // Proves that the edit arrived in the field; without this the equal flights below would say
    // nothing.
    EXPECT_EQ(edited->mSpeed, 999.0f);
    for (uShellModelA1* shot : {plain, edited}) {
        shot->setPos(ZeVector3(0.0f, 1000.0f, 0.0f));
        shot->mSpd = ZeVector3(5.0f, 0.0f, 2.0f);
        shot->mRate = ZeVector3(0.0f, -0.5f, 0.0f);
    }
    frame(8);
    EXPECT_TRUE(isAlive(edited));
    // Compared with exactly 0: both shots go through the same arithmetic, so no tolerance is due.
    EXPECT_EQ(length(plain->getPos() - edited->getPos()), 0.0f);
    EXPECT_EQ(length(plain->mSpd - edited->mSpd), 0.0f);
}

TEST_F(ShellModelShotTest, aShotDroppedStraightDownDriftsTowardNegativeXAndZAndSpinsDrawnFourTimesItsSize) {
    uShellModelA9* shot = drop(ZeVector3(500.0f, 4000.0f, 500.0f));
    EXPECT_EQ(shot->getUnitCode(), 0x05A50000u);
    EXPECT_NEAR(shot->mSpd.y, -20.0f, 1e-5f);
    EXPECT_EQ(shot->mSpd.x, 0.0f);
    frame();  // set-up
    EXPECT_EQ(shot->getScale().x, 4.0f);
    // Read after the set-up frame, so that the difference below comes from ten flight steps alone.
    const ZeQuaternion spin = shot->getJoint(0)->mQuat;
    frame(10);
    // The acceleration of -0.01 is added to each component and not along the flight: ten steps
    // give -0.1 on x and z, and -20 - 0.1 = -20.1 on y.
    EXPECT_NEAR(shot->mSpd.x, -0.1f, 1e-4f) << "0.01 a frame on every axis";
    EXPECT_NEAR(shot->mSpd.z, -0.1f, 1e-4f);
    EXPECT_NEAR(shot->mSpd.y, -20.1f, 1e-4f);
    EXPECT_LT(shot->getPos().x, 500.0f);
    EXPECT_LT(shot->getPos().z, 500.0f);
    const ZeQuaternion now = shot->getJoint(0)->mQuat;
    // Ten steps turn the joint by about 28 degrees. Half of that, 14 degrees, has a sine of about
    // 0.24, so a change above 0.1 leaves ample room.
    EXPECT_GT(std::fabs(now.z - spin.z), 0.1f) << "about 2.8 degrees a frame about the joint's z";
}

TEST_F(ShellModelShotTest, theGroundSoundPlaysOnceOnTheFirstCheckThatFindsABodyWithin1500Below) {
    struct Case {
        const char* name;
        f32 height;
        u32 expected;
    };
    // Both shots hang still, as speed and acceleration are cleared below: one at 1400, within the
    // 1500, the other at 1700 + 620 = 2320, beyond it.
    const Case cases[] = {{"ground near", 1400.0f, 1}, {"ground far", 1700.0f + 31.0f * 20.0f, 0}};
    for (const Case& c : cases) {
        uShellModelA9* shot = drop(ZeVector3(500.0f, c.height, 500.0f));
        shot->mSpd = ZeVector3();
        shot->mAcceleration = 0.0f;
        frame();  // set-up
        // Clears the sounds of the set-up frame.
        plays(uShellModelA9::kGroundSound);
        u32 early = 0;
        for (u32 step = 1; step < 31; ++step) {
            frame();
            early += plays(uShellModelA9::kGroundSound);
        }
        EXPECT_EQ(early, 0u) << c.name << ": no check in the first 30 flight steps";
        frame();
        EXPECT_EQ(plays(uShellModelA9::kGroundSound), c.expected) << c.name << ": the 31st step checks";
        // The flag drops once a body was found and stays up otherwise, so the far shot is still
        // waiting for ground.
        EXPECT_EQ(shot->mIsGroundCheck, c.expected == 0) << c.name;
        u32 later = 0;
        // Longer than the first wait of 31 steps: the near shot must not play again, and the far
        // one still finds nothing.
        for (u32 step = 0; step < 40; ++step) {
            frame();
            later += plays(uShellModelA9::kGroundSound);
        }
        EXPECT_EQ(later, 0u) << c.name;
        // Ends this shot before the next case, so that its sounds cannot be counted there.
        shot->kill();
        frame(2);
    }
}

TEST_F(ShellModelShotTest, aShotShotDownRequestsItsEffectAtOnceAndBurstsNextFrameIntoTheBlast) {
    uShellModelA9* shot = drop(ZeVector3(500.0f, 3000.0f, 500.0f));
    frame(2);
    ContactStriker striker;
    shot->receiveHit(shot->mHit.getNode(1), striker.arm(30), &striker);
    // Taken before any frame runs, so the effect must come from receiveHit itself.
    EXPECT_EQ(takeEffects(kEffectLine), std::vector<std::string>{effectFile(uShellModelA9::kShotDownEffect)});
    // Read before the next frame, as the blast is measured from the place of the hit.
    const ZeVector3 stop = shot->getPos();
    plays(uShellModelA9::kBurstSound);
    frame();
    EXPECT_EQ(takeEffects(kEffectLine), std::vector<std::string>{effectFile(uShellModelA9::kBurstEffect)});
    EXPECT_EQ(plays(uShellModelA9::kBurstSound), 1u);
    uShellEffectA3* blast = nullptr;
    // The blast is put on the same line as the shot and is found by its class.
    for (cUnit* u = sUnit::spInstance->getLine(uShellModel::kMoveLine).getTop(); u; u = u->getNext()) {
        if (auto* found = zeCast<uShellEffectA3>(u))
            blast = found;
    }
    ASSERT_NE(blast, nullptr);
    // The tolerance of 25 is wider than one fall step of 20, so the blast may be placed before or
    // after a last step.
    EXPECT_NEAR(length(blast->mStartPos - (stop + ZeVector3(0.0f, 10.0f, 0.0f))), 0.0f, 25.0f)
        << "10 above where the shot stopped";
    EXPECT_EQ(blast->getRadius(), 500.0f);
    EXPECT_EQ(blast->mMoveTimer, 10.0f);
    EXPECT_EQ(blast->mShellType, 9);
    EXPECT_EQ(blast->mControlStatus, uCharacter::ControlEnemy);
}

TEST_F(ShellModelShotTest, aShotBurstsOnTheFloorWithAnImpactEffectThenTheBurstsEffectAndSound) {
    uShellModelA9* shot = drop(ZeVector3(500.0f, 300.0f, 500.0f));
    // 300 / 20 makes about 15 steps; the set-up frame adds one and the look-ahead can save one,
    // hence 14 to 16.
    const u32 frames = framesUntilStopped(*shot, 30);
    EXPECT_GE(frames, 14u) << "about 20 down a frame from 300";
    EXPECT_LE(frames, 16u);
    EXPECT_NEAR(shot->getPos().y, 0.0f, 1e-3f);
    const std::vector<std::string> impact = takeEffects(kEffectLine);
    // The list covers all frames since the drop, so a single entry also means that no effect was
    // requested during the fall.
    ASSERT_EQ(impact.size(), 1u) << "the physics floor lies under the impact";
    // Either of the two effects is accepted; the test leaves open which one the floor gives.
    EXPECT_TRUE(impact[0] == effectFile(uShellModelA9::kGroundEffect) ||
                impact[0] == effectFile(uShellModelA9::kBurstEffect));
    // Clears the sounds of the fall and the impact, so the count below is that of the burst frame.
    plays(uShellModelA9::kBurstSound);
    frame();
    EXPECT_EQ(takeEffects(kEffectLine), std::vector<std::string>{effectFile(uShellModelA9::kBurstEffect)});
    EXPECT_EQ(plays(uShellModelA9::kBurstSound), 1u);
    EXPECT_EQ(shot->mRno0, uCharacter::RoutineDie);
}

}  // namespace
