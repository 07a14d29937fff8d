/*
 * Checks debris objects whose pieces start at a creature's joints, fly outward, fall onto a floor
 * at height 0 and come to rest, after which the object dissolves and ends. The fixture supplies
 * the models, the floor and a DebrisSource standing above it; spawnDebris() links new debris to
 * that source. The first frame after a spawn is the set-up, which reads the source's joints, and
 * flight begins with the second. Random draws are fixed, so speeds and positions can be compared
 * with exact numbers.
 */
#include "uOm4006.h"
#include "../OmTestRig.h"
#include "CollisionTestSupport.h"
#include "FighterTestSupport.h"
#include "cThinkOm40xx.h"
#include "sVelderMain.h"

#include <memory>

namespace {

// Fixed random values, with the spawners still making objects.
constexpr u32 kOm4006SystemFixedRandom = 0x20 | 0x1000000;
// High enough above the floor at 0 that the pieces fly for a while before they land.
constexpr f32 kSourceHeight = 200.0f;

}  // namespace

/// A creature of the tests' own: 60 loose joints 10 apart along x.
class DebrisSource : public uCharacter {
    ZE_CLASS(DebrisSource, uCharacter)
public:
    // Every instance uses the one static set, and the destructor releases it, so the fixture
    // places a single source per test.
    DebrisSource() { mpResMan = &sSet; }
    ~DebrisSource() override { sSet.release(); }
    bool bindResources() override {
        // Stops at the first step that fails and reports false; the model can be applied only once
        // the set holds it.
        return sSet.create(0) && sSet.setModel("model\\test\\src") && sSet.applyModel(this);
    }
    static cResMan sSet;
};
ZE_CLASS_DEFINE(DebrisSource, uCharacter, Unit)
cResMan DebrisSource::sSet;

class uOm4006Test : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        writeModel("model\\test\\src", 60, false);
        writeModel("model\\gh\\gh0b\\om4006", 9, false);
        writeModel("model\\gh\\gh17\\om401c", 9, false);
        // Set before anything is spawned, so the debris makes its draws with the fixed values;
        // TearDown clears the same bits.
        mpMain->mSystemFlag |= kOm4006SystemFixedRandom;
        SbcBuilder builder;
        builder.addPart();
        addFloor(builder, 0, 0, 5000, 0.0f, false, 0x400);
        // A fatal assertion inside a helper returns from that helper alone; the wrapper makes it
        // end SetUp too.
        ASSERT_NO_FATAL_FAILURE(addStageMesh(builder));
        mpSource = place<DebrisSource>({0.0f, kSourceHeight, 0.0f});
        frame();
    }
    void TearDown() override {
        mpMain->mSystemFlag &= ~kOm4006SystemFixedRandom;
        dropStageMesh();
        OmTestRig::TearDown();
    }
    template <class T>
    T* spawnDebris() {
        // The source is linked after the spawn but before the next frame, because the set-up in
        // that frame takes the pieces' start from the source's joints.
        T* debris = spawnFromRecord<T>(mpSource->getPos());
        if (debris)
            debris->mpGenerator = mpSource;
        return debris;
    }

    static bool onSpawnLine(const cUnit* unit) { return movesOnLine(kSpawnLine, unit); }
    DebrisSource* mpSource = nullptr;
};

TEST_F(uOm4006Test, thePiecesStartAtTheCreaturesJointsFallRestAndTheObjectEndsAfterItsDeath) {
    uOm4006* debris = spawnDebris<uOm4006>();
    ASSERT_NE(debris, nullptr);
    frame();
    EXPECT_EQ(debris->mFTimer0, 240.0f);
    EXPECT_EQ(debris->getBlendNum(), 0u) << "the pieces take no motion blend";
    ZeVector3 start[uOm4006::kPieceNum];
    for (u32 i = 0; i < uOm4006::kPieceNum; ++i) {
        // The start points are kept from the source itself, since the pieces move away from them
        // in the next frame.
        mpSource->getJointWorldPos(start[i], uOm4006::kGeneratorJoints[i]);
        EXPECT_NEAR(length(debris->getJoint(i)->mWorldMat.translation() - start[i]), 0.0f, 1e-3f) << i;
    }
    frame();
    EXPECT_EQ(debris->mFTimer0, 240.0f - 1.0f) << "the lifetime, one frame gone";
    for (u32 i = 0; i < uOm4006::kPieceNum; ++i) {
        SCOPED_TRACE(i);
        // One frame of flight from the creature's joint: the draw fixed at 1 gives speed 15 outward.
        const ZeVector3 at = debris->getJoint(i)->mWorldMat.translation();
        EXPECT_NEAR(at.x, start[i].x + (i > 0 ? 15.0f : 0.0f), 1e-3f);
        EXPECT_NEAR(at.y, start[i].y - 1.0f, 1e-3f);
        EXPECT_EQ(debris->getJoint(i)->mAttr & 1, 0) << "no longer animated";
    }
    u32 frames = 1;
    // The count starts at 1 for the flight frame already run. Leaving the loop below 200 frames
    // shows that resting caused the death, not the 240-frame lifetime running out.
    while (frames < 240 && debris->mRno1 != 4) {
        frame();
        ++frames;
    }
    ASSERT_EQ(debris->mRno1, 4) << "the brain requests the death once every piece rests";
    EXPECT_LT(frames, 200u);
    for (u32 i = 0; i < uOm4006::kPieceNum; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(debris->mPieceRest[i], 1);
        // A resting piece sits 1 above the floor's height of 0.
        EXPECT_NEAR(debris->getJoint(i)->mWorldMat.translation().y, 1.0f, 1e-3f) << "on the floor";
    }
    // The cap of 600 makes an object that never leaves its line fail the test instead of hanging
    // it. The expected count is 200 + 60 + 15 = 275 frames, with up to 6 more for the changes
    // between steps.
    u32 dying = 0;
    while (dying < 600 && onSpawnLine(debris)) {
        frame();
        ++dying;
    }
    // The dissolve (radius 5) takes 200 frames.
    EXPECT_GE(dying, 200u + 60u + 15u) << "dissolve, wait and fade";
    EXPECT_LE(dying, 200u + 60u + 15u + 6u) << "the steps' own frames and the end";
    EXPECT_LT(dying, 600u) << "the object ends";
}

TEST_F(uOm4006Test, thePiecesFlyOffAlongTheCreaturesTurnAsItStandsNotAsItWasLastDrawn) {
    uOm4006* debris = spawnDebris<uOm4006>();
    ASSERT_NE(debris, nullptr);
    frame();
    ASSERT_NE(debris->getJoint(1), nullptr);
    // A quarter turn the creature's drawn matrix does not show yet, then the set-up again.
    mpSource->setAngleY(0.5f * kZePi);
    debris->mSpd = ZeVector3();
    debris->initRoutine();
    const ZeMatrix turn = quatToMatrix(mpSource->getQuat());
    const ZeVector3 along = transformVector(ZeVector3(1.0f, 0.0f, 0.0f), turn);
    // Velocities taken from the stale drawn matrix would still point along x, a quarter turn off,
    // and this difference would be about 1.41 instead of 0.
    EXPECT_NEAR(length(normalize(debris->mPieceVel[1]) - along), 0.0f, 1e-4f);
    EXPECT_NEAR(length(debris->mPieceVel[1]), 15.0f, 1e-3f) << "10 + 5 with the draws fixed";
}

TEST_F(uOm4006Test, aSlowHitRestsAtOnceWithItsLastOrientation) {
    uOm4006* debris = spawnDebris<uOm4006>();
    ASSERT_NE(debris, nullptr);
    frame();
    uModel::Joint* joint = debris->getJoint(0);
    ZeMatrix m = ZeMatrix::identity();
    m.setRow(3, ZeVector3(0.0f, 1.5f, 0.0f), 1.0f);
    joint->mWorldMat = m;
    // The old position moves together with the matrix, so the step starts at 1.5 and not where the
    // piece was flying. Falling at 1, plus the 1 gained per frame, would take it to -0.5, which is
    // through the floor, so this frame must hit.
    debris->mPieceOldPos[0] = m.translation();
    debris->mPieceVel[0] = ZeVector3(0.0f, -1.0f, 0.0f);
    frame();
    EXPECT_EQ(debris->mPieceRest[0], 1);
    const ZeMatrix after = joint->mWorldMat;
    // Further frames must leave a resting piece's position and turn exactly as they were.
    frame(3);
    EXPECT_EQ(joint->mWorldMat.translation(), after.translation());
    EXPECT_EQ(joint->mWorldMat.row(0), after.row(0));
}

TEST_F(uOm4006Test, theLifetimeFollowsTheGameSpeedWhileThePiecesMovePerFrame) {
    uOm4006* debris = spawnDebris<uOm4006>();
    ASSERT_NE(debris, nullptr);
    frame();
    const ZeVector3 before = debris->getJoint(1)->mWorldMat.translation();
    const ZeVector3 velocity = debris->mPieceVel[1];
    const f32 timer = debris->mFTimer0;
    mpMain->mIsUseTurbo = false;
    mpMain->setDelta(2.0f);
    frame();
    // The normal speed is put back before the checks. At delta 2 the timer loses 2, yet the piece
    // still falls by a single step of velocity.y - 1.
    mpMain->setDelta(1.0f);
    mpMain->mIsUseTurbo = true;
    EXPECT_EQ(debris->mFTimer0, timer - 2.0f);
    EXPECT_NEAR(debris->getJoint(1)->mWorldMat.translation().y, before.y + velocity.y - 1.0f, 1e-3f);
}

TEST_F(uOm4006Test, theOtherCreaturesDebrisUsesItsOwnModelAndBrain) {
    uOm401C* debris = spawnDebris<uOm401C>();
    ASSERT_NE(debris, nullptr);
    EXPECT_EQ(debris->mpResMan, &uOm401C::sResMan);
    frame();
    ASSERT_NE(debris->getModel(), nullptr);
    EXPECT_STREQ(debris->getModel()->getPath(), "model\\gh\\gh17\\om401c");
    EXPECT_NE(zeCast<cThinkOm401C>(const_cast<cThink*>(spawnedBrain(debris))), nullptr);
    frame();
    EXPECT_EQ(debris->mFTimer0, 239.0f) << "set up, then one frame of flight";
}
