// The mechs' homing missile on the shared device: its growing speed, the limited turn, re-aiming at its
// target after the delay while it sees it ahead, tracking lost behind it, being shot down and its blast.
#include "uShellModel0A.h"
#include "CollisionTestSupport.h"
#include "GameShared.h"
#include "OmTestRig.h"
#include "SbcBuilder.h"
#include "cHitParam.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

/// What the missile homes on.
class Sh0ATarget : public uCharacter {
public:
    // Marked alive by hand and never added to a unit line, so it stays where the test puts it.
    explicit Sh0ATarget(const ZeVector3& at) {
        setPos(at);
        setState(cUnit::StateAlive);
    }
};

// Supplies the files, the resources of each type and a living owner. The tests fly one missile at
// a time and step it frame by frame.
class ShellModel0ATest : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        // The model, sound and effect files have to exist before requestResources is called for
        // the types below.
        writeModel("model\\sh\\sh0A\\sh0A");
        writeSound("SH\\SH_0A33\\SH_0A33", 2);
        writeSound("SH\\SH_0A41\\SH_0A41", 2);
        writeSound("WP_COMMON\\WP_COMMON_00\\WP_COMMON_00", 30);
        writeEffects({0x02000007, 0x03000018, 0x040000E0, 0x040000DF, 0x0300004C, 0x0300004B});
        for (u8 type = 0; type < uShellModel0A::kTypeNum; ++type)
            ASSERT_TRUE(uShellModel0A::requestResources(type)) << u32(type);
        mOwner.setState(cUnit::StateAlive);
    }
    void TearDown() override {
        // The order matters: the missiles end while their resources are still held, then the
        // resources and the stage mesh go, and the rig comes down last.
        endAll();
        for (u8 type = 0; type < uShellModel0A::kTypeNum; ++type)
            uShellModel0A::releaseResources(type);
        dropStageMesh();
        OmTestRig::TearDown();
    }
    /// A missile along +Z from 500 up, through its binding frame and its launch.
    uShellModel0A* fire(u8 type, const ZeVector3& aim, cUnit* target = nullptr) {
        auto* missile = new uShellModel0A(ZeVector3(0, 500, 0), aim, target, &mOwner, nullptr, type);
        missile->setControlStatus(3);
        EXPECT_TRUE(sUnit::spInstance->addUnit(uShellModel::kMoveLine, missile));
        // The first frame binds the resources and the second launches. On return the missile is
        // flying (mRno2 is 1), has already made one step and has counted one frame of its
        // re-aiming delay.
        frame(2);
        EXPECT_EQ(missile->getState(), cUnit::StateAlive) << "bound its set";
        EXPECT_EQ(missile->mRno2, 1u);
        return missile;
    }
    /// A floor at height 0 of the sight line's collision list.
    void addFloor() {
        // The floor call below needs its leading ::, because this member has the same name and
        // would hide the free function.
        SbcBuilder builder;
        builder.addPart();
        ::addFloor(builder, 0.0f, 0.0f, 20000.0f, 0.0f, false, 0x1000);
        ASSERT_NO_FATAL_FAILURE(addStageMesh(builder, 2));
    }
    /// Ends the missiles through their dying state and takes their effects.
    void endAll() {
        // A killed unit stays linked until a later frame, so getNext can still be read after kill.
        for (cUnit* u = sUnit::spInstance->getLine(uShellModel::kMoveLine).getTop(); u; u = u->getNext())
            u->kill();
        frame(2);
        takeEffects(uShellModel::kMoveLine);
        takeEffects(kEffectLine);
    }
    static bool closeTo(const ZeVector3& a, const ZeVector3& b, f32 eps = 1e-2f) {
        return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps;
    }
    // Rounding can lift the cosine of two parallel vectors just above 1, where acos gives NaN, so
    // it is capped. Both vectors must have a length: a zero one gives NaN, which fmin turns into
    // 1, and the angle reads as 0.
    static f32 angle(const ZeVector3& a, const ZeVector3& b) {
        return std::acos(std::fmin(1.0f, dot(a, b) / (length(a) * length(b))));
    }

    uCharacter mOwner;
};

TEST_F(ShellModel0ATest, typeZerosSpeedGrowsByOneAFrameUnit) {
    uShellModel0A* missile = fire(0, ZeVector3(0, 500, 10000));
    std::vector<f32> steps;
    for (u32 i = 0; i < 3; ++i) {
        const ZeVector3 from = missile->getPos();
        frame();
        // Rounded to whole units, since the steps are differences of float positions and would
        // rarely match exactly.
        steps.push_back(std::round(length(missile->getPos() - from)));
    }
    EXPECT_EQ(steps, (std::vector<f32>{21, 22, 23})) << "the launch frame flew 20";
    // The attack capsule covers the last step and reaches 130 beyond it at both ends: 23 + 130 +
    // 130 = 283.
    ZeVector3 tail, tip;
    missile->mHit.getNode(0)->getJointPos(0, tail);
    missile->mHit.getNode(0)->getJointPos(1, tip);
    EXPECT_NEAR(length(tip - tail), 23.0f + 260.0f, 1e-2f) << "130 behind and ahead";
}

// Points add up across hits: 4, then 8, then 10, and the third hit reaches the limit. Node 1 is
// the body that takes the hits, while node 0 carries the attack and later the blast.
TEST_F(ShellModel0ATest, hitsAddingUpToTenPointsShootItDownInTheNextFrame) {
    uShellModel0A* missile = fire(0, ZeVector3(0, 500, 10000));
    uCharacter shooter;
    ASSERT_TRUE(shooter.mHit.init(&shooter, 1, false));
    cHitTree::Node* bullet = shooter.mHit.addNode(cHitTree::Node::TypeContact, cHitTree::Node::ShapeCapsule);
    cHitParamRecord record{};
    bullet->setAtckParam(&record);
    cHitTree::Node* body = missile->mHit.getNode(1);
    ASSERT_NE(body->mpAtckParam, nullptr);
    const s32 points[] = {4, 4, 2};
    // No frame runs between the hits, so receiveHit itself must keep the sum. It just raises the
    // request; the change to the exploding state waits for the next frame.
    for (u32 i = 0; i < 3; ++i) {
        bullet->getAtckParam()->mParam.Point = points[i];
        missile->receiveHit(body, bullet, &shooter);
        EXPECT_EQ(missile->mIsExplosionReq, i == 2 ? 1 : 0) << i;
    }
    frame();
    EXPECT_EQ(missile->mRno2, 2u);
    EXPECT_FLOAT_EQ(missile->mHit.getNode(0)->mRadius, 250.0f);
}

// For type 0 the delay grows with the distance: 5, then 10 beyond 1000 and 15 beyond 2000. The
// target under the floor is 800 ahead and 800 down, about 1131 away, so it belongs to the 10
// group. Where no re-aiming is expected, the delay still marks the frame at which it would have
// happened.
TEST_F(ShellModel0ATest, reAimingWaitsForTheDelayAndNeedsTheTargetInSightAndAhead) {
    addFloor();
    const struct {
        const char* mName;
        u8 mType;
        bool mHasTarget;
        ZeVector3 mTarget;
        f32 mDelay;
        bool mReAims;
    } cases[] = {
        {"near", 0, true, {0, 500, 800}, 5, true},
        {"farther than 1000", 0, true, {0, 500, 1500}, 10, true},
        {"farther than 2000", 0, true, {0, 500, 2500}, 15, true},
        {"type 1", 1, true, {0, 500, 3000}, 30, true},
        {"behind", 0, true, {0, 500, -800}, 5, false},
        {"under the floor", 0, true, {0, -300, 800}, 10, false},
        {"no target", 0, false, {}, 0, false},
    };
    const ZeVector3 aim(0, 500, 10000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        Sh0ATarget target(c.mTarget);
        uShellModel0A* missile = fire(c.mType, aim, c.mHasTarget ? &target : nullptr);
        // For a delay of 5 this gives 4: the launch frame counted one, the loop checks three
        // frames with the old aim, and the frame after it is the fifth. Without a target, 20
        // frames are watched.
        const u32 wait = c.mHasTarget ? u32(c.mDelay) - 1 : 20;  // the launch frame counted one
        for (u32 i = 1; i < wait; ++i) {
            frame();
            ASSERT_TRUE(closeTo(missile->mAimPos, aim)) << "frame " << i;
        }
        frame();
        // The aim point lies 100 above the target's position.
        EXPECT_TRUE(closeTo(missile->mAimPos, c.mReAims ? c.mTarget + ZeVector3(0, 100, 0) : aim));
        if (c.mReAims) {
            // Once the delay is over the aim is renewed without a new wait, so a moved target is
            // followed in the very next frame.
            target.setPos(c.mTarget + ZeVector3(300, 0, 0));
            frame();
            EXPECT_TRUE(closeTo(missile->mAimPos, c.mTarget + ZeVector3(300, 100, 0))) << "it follows";
        }
        // Must come before the target goes out of scope, since the missile was given a pointer to
        // it.
        endAll();
    }
}

TEST_F(ShellModel0ATest, anAimPointStraightBehindEndsTrackingForGoodOnlyForTheNarrowCones) {
    const struct {
        u8 mType;
        bool mKeepsTracking;
    } cases[] = {{0, false}, {1, true}, {2, true}, {3, false}};
    const ZeVector3 ahead(0, 500, 4000);
    for (const auto& c : cases) {
        SCOPED_TRACE(u32(c.mType));
        Sh0ATarget target(ahead);
        uShellModel0A* missile = fire(c.mType, ZeVector3(0, 500, 10000), &target);
        const ZeVector3 behind = missile->getPos() - ZeVector3(0, 0, 1000);
        // Set by hand while the delay is still running, so the missile meets an aim point behind
        // it before it can re-aim at the real target ahead.
        missile->mAimPos = behind;
        frame();
        EXPECT_EQ(missile->mIsTracking, c.mKeepsTracking ? 1 : 0);
        // Even the types that keep tracking fly straight on here. Blending two opposite directions
        // stays on their common line: at type 1's rate of 10, 10/180 of the way leaves 0.944 -
        // 0.056 = 0.889 of the old direction and nothing sideways.
        EXPECT_TRUE(closeTo(missile->mDir, ZeVector3(0, 0, 1))) << "no turn";
        // Long enough for type 1's delay of 30 to pass. Types 1 and 2 have found the target again
        // by then, while 0 and 3 must still hold the old point although the target is in front of
        // them.
        frame(30);
        EXPECT_EQ(missile->mIsTracking, c.mKeepsTracking ? 1 : 0);
        EXPECT_TRUE(closeTo(missile->mAimPos, c.mKeepsTracking ? ahead + ZeVector3(0, 100, 0) : behind));
        endAll();
    }
}

// The rate is an upper limit which the blend does not quite reach. At a rate of 10 and a gap of
// 90, t is 0.111 and the turn is atan(0.111 / 0.889), about 7.1 degrees; at a gap of 30 it is
// about 9.9. A gap of 5 is below the rate and is closed in one frame.
TEST_F(ShellModel0ATest, theTurnIsTheBlendOfOldAndWantedDirectionsWithinTheTypesRate) {
    // Weights 1 - m/a and m/a of the two unit vectors a apart turn by atan(t sin a / (1 - t + t cos a)).
    const auto blend = [](f32 rate, f32 gap) {
        const f64 t = f64(rate) / gap, a = gap * 0.017453292;
        return f32(std::atan2(t * std::sin(a), 1.0 - t + t * std::cos(a)) / 0.017453292);
    };
    const struct {
        u8 mType;
        f32 mGap;
        f32 mTurn;
    } cases[] = {{0, 90, blend(1.5f, 90)}, {1, 90, blend(10, 90)}, {1, 30, blend(10, 30)}, {1, 5, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << u32(c.mType) << " at " << c.mGap);
        uShellModel0A* missile = fire(c.mType, ZeVector3(0, 500, 10000));
        const f32 a = c.mGap * 0.017453292f;
        // Measured from where the missile is now, not from its start, so the gap is exact. The
        // point is at the same height, which keeps the turn level.
        missile->mAimPos = missile->getPos() + ZeVector3(std::sin(a), 0, std::cos(a)) * 5000.0f;
        frame();
        EXPECT_NEAR(angle(missile->mDir, ZeVector3(0, 0, 1)) / 0.017453292f, c.mTurn, 1e-2f);
        EXPECT_NEAR(missile->mDir.y, 0.0f, 1e-6f) << "it turns in the plane of the two";
        endAll();
    }
}

// The blast reuses node 0 and does not move on first. For type 0 the capsule is 260 plus the 20 of
// the launch frame; one more step of flight would make it 281.
TEST_F(ShellModel0ATest, theBlastIsTheAttackNodeWidenedAlongTheLastSegment) {
    const struct {
        u8 mType;
        f32 mRadius;
        s32 mPoint;
        f32 mStep;
    } cases[] = {{0, 250, 1000, 20}, {1, 250, 700, 40}, {2, 10, 3000, 40}, {3, 10, 3000, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(u32(c.mType));
        uShellModel0A* missile = fire(c.mType, ZeVector3(0, 500, 10000));
        // An expired timer is the other way into the explosion, besides being shot down.
        missile->mMoveTimer = 0.0f;
        frame();
        ASSERT_EQ(missile->mRno2, 2u);
        const cHitTree::Node* blast = missile->mHit.getNode(0);
        EXPECT_FLOAT_EQ(blast->mRadius, c.mRadius);
        EXPECT_EQ(blast->getAtckParam()->mParam.Point, c.mPoint);
        // The hit group is the missile's own address, so two missiles that exist at the same time
        // never share one.
        EXPECT_EQ(blast->mGroup, reinterpret_cast<uintptr_t>(missile));
        EXPECT_TRUE(blast->mEntry);
        ZeVector3 tail, tip;
        blast->getJointPos(0, tail);
        blast->getJointPos(1, tip);
        EXPECT_NEAR(length(tip - tail), 260.0f + c.mStep, 1e-2f);
        EXPECT_FALSE(missile->getAttr() & cUnit::AttrTrans) << "the draw flag";
        EXPECT_TRUE(missile->isDrawEnable());
        endAll();
    }
}

// Deleting the missile directly skips the dying state, so its destructor has to let go of the
// voice. This must work both for a voice that already plays and for a sound still waiting to
// start.
TEST_F(ShellModel0ATest, aMissileDeletedWithoutDyingLeavesNoVoiceOnIt) {
    // The sound system's moves after the deletion would read the freed missile.
    for (const bool isStarted : {false, true}) {
        SCOPED_TRACE(isStarted ? "its flight sound plays" : "its flight sound waits to start");
        uShellModel0A* missile = fire(0, ZeVector3(0, 500, 10000));
        // Taken before the deletion and as the base type that mpAttach is compared with.
        // Afterwards just the address is compared and it is never followed.
        const auto* gone = static_cast<const uCoord*>(missile);
        sSoundN& voices = *sVelderSound::spInstance->getSoundN();
        if (isStarted)
            voices.move();
        // Its effects, which follow it, go with it: no unit may point at a deleted one.
        takeEffects(kEffectLine);
        sUnit::spInstance->removeUnit(missile);
        delete missile;
        takeEffects(uShellModel::kMoveLine);
        // Looks once before the sound system moves and once after, since a waiting sound could
        // take up its voice, and the stale pointer with it, in that move.
        for (u32 move = 0; move < 2; ++move) {
            for (u32 v = 0; v < voices.getSeVoiceNum(); ++v)
                EXPECT_NE(voices.getSeVoice(v).mpAttach, gone) << "voice " << v << ", move " << move;
            voices.move();
        }
        takeSounds();
    }
}

// Valid types run from 0 to 3. The constructor itself must request the kill, without a frame being
// run, and must cope with a null target and owner.
TEST_F(ShellModel0ATest, aTypePastTheTableKillsItAtOnce) {
    uShellModel0A missile(ZeVector3(), ZeVector3(0, 0, 1), nullptr, nullptr, nullptr, 4);
    EXPECT_EQ(missile.getState(), cUnit::StateKillRequested);
    EXPECT_FALSE(uShellModel0A::requestResources(4));
}

}  // namespace
