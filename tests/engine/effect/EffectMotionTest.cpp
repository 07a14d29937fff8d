/*
 * Drives the particle motion code on an element and a particle laid out by hand in plain buffers,
 * without a built effect. The motion part lies directly behind the particle, and the shape record
 * is followed at byte 48 by the collision record. A test fills these records, calls a birth
 * function or sets the motion state itself, then makes steps that flip the particle's slot before
 * moving it. The derived fixture adds a floor and checks the result bits, hooks and states of
 * collisions.
 */
#include "EffectMotion.h"
#include "CollisionTestSupport.h"
#include "EffectCurve.h"
#include "EffectExpect.h"
#include "EffectKeyTrack.h"
#include "ElementParam.h"
#include "sEffect.h"
#include "uCoord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using effect_test::expectNear;
using effect_test::putAt;

using Element = uEffectEdit::Element;
using Particle = uEffectEdit::Particle;
using namespace EffectMotion;

/// Counts the collision hooks with their codes.
class uHookCounter : public uEffectEdit {
public:
    void onParticleBounce(u32 code, const ZeVector3&, const ZeVector3&) override { mBounces.push_back(code); }
    void onParticleHit(u32 code, const ZeVector3&, const ZeVector3&) override { mHits.push_back(code); }

    std::vector<u32> mBounces, mHits;
};

/// An element built by hand over a shape record with a collision record after it, and one particle.
class EffectMotionTest : public testing::Test {
protected:
    void SetUp() override {
        mpEffect = std::make_unique<sEffect>();
        mElement.mWorldMat = ZeMatrix::identity();
        mElement.mWorldDir = {0.0f, 0.0f, 1.0f};
        // The offset at which the motion code finds its part; motion() reads the same place.
        mElement.mShapeOffset = sizeof(Particle);
        mElement.mpShape = mShape;
        mElement.mMoveByte[1] = 6;
    }
    void kind(u8 shapeKind, bool collision = false) {
        mElement.mShapeKind = shapeKind;
        // Null means that the shape has no collision record; the birth then starts a flight that
        // is not tested for hits.
        mElement.mpShapeData = collision ? mShape + 48 : nullptr;
    }
    Particle& particle() { return *reinterpret_cast<Particle*>(mRecord); }
    template <class T>
    T& motion() {
        // The same bytes serve for each kind of motion, so T has to match the shape kind in use.
        return *reinterpret_cast<T*>(mRecord + sizeof(Particle));
    }
    /// One step as the element types make it: flip the slot, move.
    u32 step(uEffectEdit& unit) {
        // Flipping first turns the last position into the previous slot, and the move fills the
        // other one.
        particle().mCur ^= 1;
        ++particle().mWork;
        return unit.moveParticle(mElement, particle());
    }
    const ZeVector3& pos() { return particle().mPos[particle().mCur & 1]; }

    std::unique_ptr<sEffect> mpEffect;
    alignas(16) u8 mShape[304] = {};
    alignas(16) u8 mRecord[sizeof(Particle) + 96] = {};
    Element mElement{};
    uHookCounter mUnit;
};

TEST_F(EffectMotionTest, startFadesFollowTheFadeRecord) {
    alignas(16) u8 record[16] = {};
    mElement.mpParamA = record;
    mElement.mKindA = 1;
    // The fade part takes the place of the motion part, which this test does not use.
    mElement.mPartAOffset = sizeof(Particle);
    auto& fade = *reinterpret_cast<uEffectEdit::TimedFade*>(mRecord + sizeof(Particle));
    u32 start = mUnit.getRandomIndex();
    EXPECT_EQ(effectInitTimedFade(mUnit, mElement, particle()), 1.0f);
    // With an all-zero record there is nothing to fade in, so the fade starts in phase 2 at full
    // factor.
    EXPECT_EQ(fade.mPhase, 2u);
    EXPECT_EQ(fade.mCounter, 1u);
    EXPECT_EQ(mUnit.getRandomIndex() - start, 3u) << "count ranges of range 0 still draw";
    putAt<u16>(record, 0, 5);
    // A first count other than 0 starts the fade in phase 0 with factor 0.
    EXPECT_EQ(effectInitTimedFade(mUnit, mElement, particle()), 0.0f);
    EXPECT_EQ(fade.mPhase, 0u);
    EXPECT_EQ(fade.mCounter, 0u);
    EXPECT_EQ(fade.mFactor, 0.0f);
    putAt<u16>(record, 0, 0);
    putAt<u16>(record, 4, 2);
    putAt<u16>(record, 6, 3);
    record[12] = 1;
    putAt<u16>(record, 14, 9);
    mElement.mFlag = uEffectEdit::FlagLoop;
    start = mUnit.getRandomIndex();
    // The table index wraps at 4096. Looking up the entry beforehand makes the drawn keep count
    // predictable.
    const u32 n = mpEffect->getRandomTable()[(start + 2) & 0xFFF];
    effectInitTimedFade(mUnit, mElement, particle());
    EXPECT_EQ(fade.mPhase, 1u);
    // Base 2 with range 3 gives 2 to 5; a table value of 7, for example, gives 2 + 3 = 5.
    EXPECT_EQ(fade.mKeep, 2 + n % 4);
    EXPECT_EQ(fade.mCounter, fade.mKeep);
    EXPECT_EQ(fade.mKeepRepeat, 9u);
    EXPECT_EQ(fade.mKeepFlag & 1u, 1u);

    mElement.mKindA = 3;
    start = mUnit.getRandomIndex();
    // No key table has been set, so the fade has no curve: the factor is 0 and the random sequence
    // stays where it was.
    EXPECT_EQ(effectInitCurveFade(mUnit, mElement, particle()), 0.0f);
    EXPECT_EQ(mUnit.getRandomIndex(), start) << "no curve, no draw";
}

TEST_F(EffectMotionTest, freeFlightLaunchesAlongTheAttitude) {
    kind(1);
    // Attitude: x 1024 (a quarter turn), base axis +Z, order XYZ; speed 2.
    putAt<s16>(mShape, 0, 1024);
    mShape[12] = 4;
    mShape[13] = 0;
    putAt<f32>(mShape, 16, 2.0f);
    mElement.mOffset2 = {0.0f, 0.0f, 0.0f};
    effectBirthFree(mUnit, mElement, particle(), ZeVector3(), 0);
    const EffectEulerRecord attitude = {4, 0, 0, 0};
    // The direction is worked out separately from the same angles, in radians, and scaled by the
    // speed 2 for the comparison.
    const ZeVector3 d =
        effectEulerDir({1.5707964f, 0.0f, 0.0f}, attitude, false, mElement.mWorldDir, nullptr);
    expectNear(motion<Free>().mVelocity, d * 2.0f, "velocity");
    EXPECT_EQ(motion<Free>().mHead.mState, StateFly);

    // With a collision record an angle curve is ignored: the attitude angles are drawn.
    kind(2, true);
    mElement.mParamBits = 2;
    std::string table(32, '\0');
    // The table has eight entries of 4 bytes, so the first free byte for a curve is 32.
    const u32 offset = 32;
    std::memcpy(table.data() + 12, &offset, 4);  // curve 3 (the angle channel)
    std::string curve(8, '\0');
    curve[0] = 1;
    // The key's frame, 0. Its angle words follow, with 2048 where the attitude has nothing, so a
    // launch by the curve would go another way.
    curve.append(4, '\0');
    for (const s16 v : {s16(0), s16(0), s16(2048), s16(0), s16(0), s16(0)})
        curve.append(reinterpret_cast<const char*>(&v), 2);
    table += curve;
    // Taken after the last append, since an append may move the string's storage.
    mElement.mpKeyTable = reinterpret_cast<const u8*>(table.data());
    mElement.mKeyTableSize = u32(table.size());
    // Track i uses curve i, which leads the angle channel to entry 3.
    for (u8 i = 0; i < uEffectEdit::kTrackNum; ++i)
        mElement.mTrackNo[i] = i;
    effectBirthFree(mUnit, mElement, particle(), ZeVector3(), 0);
    expectNear(motion<Free>().mVelocity, d * 2.0f, "attitude, not the curve");
    EXPECT_EQ(motion<Free>().mHead.mState, StateCollide);
    // The same curve is accepted once the shape has no collision record.
    kind(1);
    effectBirthFree(mUnit, mElement, particle(), ZeVector3(), 0);
    EXPECT_TRUE(motion<Free>().mHead.mFlags & FlagAngleCurve);

    // Angles with a variation stay inside it.
    kind(5);
    mElement.mParamBits = 0;
    putAt<s16>(mShape, 0, 100);
    putAt<s16>(mShape, 2, 10);
    for (u32 i = 0; i < 50; ++i) {
        ZeVector3 out;
        effectBirthPathStrip(ZeVector3(), mUnit, mElement, particle(), out);
        const f32 units = motion<StripPath>().mAngles.x / kEffectAngleUnit;
        // 100 with a variation of 10 gives 90 to 110; the extra hundredth allows for the rounding
        // of the way through radians.
        EXPECT_GE(units, 89.99f);
        EXPECT_LE(units, 110.01f);
    }
}

TEST_F(EffectMotionTest, flightStepsUseTheVelocityBeforeAcceleration) {
    kind(1);
    Free& m = motion<Free>();
    m.mHead.mState = StateFly;
    m.mVelocity = {1.0f, 0.0f, 0.0f};
    m.mAccel = {0.0f, -0.5f, 0.0f};
    // The velocity is (1, 0), (1, -0.5) and (1, -1) in the three steps, so y falls by 0, 0.5 and
    // 1.0. Accelerating first would already lower the first step.
    const ZeVector3 expected[] = {{1, 0, 0}, {2, -0.5f, 0}, {3, -1.5f, 0}};
    for (const ZeVector3& e : expected) {
        EXPECT_EQ(step(mUnit), 0x180u);
        expectNear(pos(), e, "free flight");
    }

    mpEffect->setForceVec({0.0f, 0.0f, 4.0f});
    mUnit.fetchForce();
    mElement.mPathByte[3] = 2;
    m.mVelocity = {1.0f, 0.0f, 0.0f};
    // Without acceleration the wind is the only thing left that can change the velocity.
    m.mAccel = {};
    m.mHead.mWindRate = 1.0f;
    // The plain result 0x180 with one more bit, 0x20000, while the velocity follows the wind.
    EXPECT_EQ(step(mUnit), 0x20180u);
    expectNear(m.mVelocity, {0.0f, 0.0f, 4.0f}, "the velocity follows the wind");
    mElement.mPathByte[3] = 1;
    m.mHead.mWindRate = 0.5f;
    // A copy, because pos() refers to whichever slot is current and the step flips it.
    const ZeVector3 before = pos();
    step(mUnit);
    // In this mode the force is added to the position, 4 x 0.5 = 2 along z, on top of the
    // velocity.
    expectNear(pos(), before + m.mVelocity + ZeVector3(0.0f, 0.0f, 2.0f), "moved by the force");

    m.mHead.mState = StateStopped;
    EXPECT_EQ(step(mUnit), 0u);
    m.mHead.mState = StateEnded;
    EXPECT_EQ(step(mUnit), 1u);

    kind(11);
    const ZeVector3 at = pos();
    EXPECT_EQ(step(mUnit), 0u);
    // The step has flipped the slot, so the new slot must have received the old position.
    expectNear(pos(), at, "kind 11 stays");

    // Attached particles move with their element.
    kind(0);
    motion<SpawnPoint>().mPos = {1.0f, 0.0f, 0.0f};
    mElement.mWorldMat.setRow(3, {10.0f, 0.0f, 0.0f}, 1.0f);
    step(mUnit);
    expectNear(pos(), {11.0f, 0.0f, 0.0f}, "attached");
    mElement.mWorldMat.setRow(3, {20.0f, 5.0f, 0.0f}, 1.0f);
    step(mUnit);
    // The spawn point is placed anew by the element's matrix in each step and nothing accumulates:
    // 20 + 1 and 5 + 0.
    expectNear(pos(), {21.0f, 5.0f, 0.0f}, "attached after the element moved");
}

TEST_F(EffectMotionTest, orientationMatricesTurnAndScaleTheirRows) {
    const EffectEulerRecord order0 = {4, 0, 4, 0};
    ZeMatrix m = effectParticleMatrix({}, mUnit, mElement, order0, {1.0f, 2.0f, 3.0f});
    for (u32 r = 0; r < 4; ++r)
        for (u32 c = 0; c < 4; ++c)
            EXPECT_FLOAT_EQ(m.m[r][c], r == c ? (r < 3 ? f32(r + 1) : 1.0f) : 0.0f) << r << c;
    const EffectEulerRecord order9 = {4, 9, 4, 0};
    m = effectParticleMatrix({1.0f, 2.0f, 3.0f}, mUnit, mElement, order9, {2.0f, 0.0f, 1.0f});
    // The angles 1, 2, 3 leave no trace under this order: the diagonal holds just the scales.
    EXPECT_FLOAT_EQ(m.m[0][0], 2.0f);
    EXPECT_FLOAT_EQ(m.m[1][1], 0.0f) << "a zero scale zeroes its row";
    EXPECT_FLOAT_EQ(m.m[2][2], 1.0f);

    uCoord model;
    mUnit.setModel(&model);
    mElement.mShapeKind = 0;
    ZeMatrix turned = ZeMatrix::identity();
    turned.setRotationXYZ({0.0f, 1.5707964f, 0.0f});
    turned.setRow(3, {5.0f, 6.0f, 7.0f}, 1.0f);
    mElement.mWorldMat = turned;
    m = effectParticleMatrix({}, mUnit, mElement, order0, {1.0f, 1.0f, 1.0f});
    for (u32 r = 0; r < 3; ++r)
        for (u32 c = 0; c < 3; ++c)
            EXPECT_NEAR(m.m[r][c], turned.m[r][c], 1e-6f);
    // The rotation of the element's matrix is taken over, its position 5, 6, 7 is not.
    EXPECT_EQ(m.m[3][0], 0.0f);
    EXPECT_EQ(m.m[3][3], 1.0f);
    // The model is a local and the unit outlives it, so the pointer is withdrawn before the test
    // ends.
    mUnit.setModel(nullptr);
}

/// A floor at y = 0 in a collision system of the test's own.
class EffectCollisionTest : public EffectMotionTest {
protected:
    void SetUp() override {
        EffectMotionTest::SetUp();
        SbcBuilder scene;
        scene.addPart();
        addFloor(scene, 0, 0, 100, 0);
        mMesh = loadMesh(scene);
        mSystem.mDefaultType = 1;
        mSystem.addList(mMesh.get(), 1, false);
        kind(2, true);
        // With radius 0.5 a particle touches the floor when its centre is at y = 0.5.
        putAt<f32>(mShape + 48, kCollisionRadius, 0.5f);
        mShape[48 + kBounceCode] = 7;
        mShape[48 + kHitCode] = 9;
    }
    Free& fly(const ZeVector3& from, const ZeVector3& velocity, u16 bounces, f32 restitution, u32 response) {
        putAt<u32>(mShape + 48, kCollisionResponse, response);
        // Both slots get the start, because the step flips the slot before it reads the previous
        // position.
        particle().mPos[0] = particle().mPos[1] = from;
        Free& m = motion<Free>();
        // Clears what an earlier flight left behind, such as a cooldown that would suppress the
        // test for hits.
        m = Free();
        m.mHead.mState = StateCollide;
        m.mHead.mBounces = bounces;
        m.mHead.mRestitution = restitution;
        m.mVelocity = velocity;
        return m;
    }

    // Declared before mSystem and so destroyed after it, since the system was given its bare
    // pointer.
    MeshRef mMesh;
    sCollision mSystem;
};

TEST_F(EffectCollisionTest, bouncesReflectAndFinalHitsStopEndOrPassThrough) {
    Free& m = fly({0.0f, 2.0f, 0.0f}, {1.0f, -2.0f, 0.0f}, 2, 0.5f, 0x01 | 0x02);
    // The bit 0x10 reports contact in the four flights of this test; 0x20 is added for the bounce.
    EXPECT_EQ(step(mUnit), 0x180u | 0x10 | 0x20);
    expectNear(pos(), {1.0f, 0.6f, 0.0f}, "bounced: 0.1 above the radius", 1e-3f);
    // The floor turns (1, -2) into (1, 2), and the restitution 0.5 makes it (0.5, 1).
    expectNear(m.mVelocity, ZeVector3(1.0f, 2.0f, 0.0f) * 0.5f, "reflected and halved", 1e-4f);
    EXPECT_EQ(mUnit.mBounces, (std::vector<u32>{7}));

    Free& hit = fly({0.0f, 1.0f, 0.0f}, {0.0f, -2.0f, 0.0f}, 0, 0.0f, 0x02 | 0x08 | 0x10);
    // With no bounces left the contact is final. These response bits end the particle, so the next
    // step returns 1.
    EXPECT_EQ(step(mUnit), 0x180u | 0x10 | 0x04 | 0x02);
    expectNear(pos(), {0.0f, 0.5f, 0.0f}, "one radius above", 1e-3f);
    EXPECT_EQ(hit.mHead.mState, StateEnded);
    EXPECT_EQ(mUnit.mHits, (std::vector<u32>{9}));
    EXPECT_EQ(step(mUnit), 1u);

    Free& stop = fly({0.0f, 1.0f, 0.0f}, {0.0f, -2.0f, 0.0f}, 0, 0.0f, 0x04 | 0x20);
    // This response stops the particle instead: the result has 0x08, and later steps return 0.
    EXPECT_EQ(step(mUnit), 0x180u | 0x10 | 0x08);
    EXPECT_EQ(stop.mHead.mState, StateStopped);
    EXPECT_EQ(step(mUnit), 0u);

    Free& through = fly({0.0f, 1.0f, 0.0f}, {0.0f, -2.0f, 0.0f}, 0, 0.0f, 0);
    EXPECT_EQ(step(mUnit), 0x180u | 0x10);
    expectNear(pos(), {0.0f, -1.0f, 0.0f}, "flies on through the floor");
    EXPECT_EQ(through.mHead.mState, StateFly);
    // Sends the particle back up through the floor, from -1 to 2, where a tested flight would
    // report contact.
    through.mVelocity = {0.0f, 3.0f, 0.0f};
    EXPECT_EQ(step(mUnit), 0x180u) << "never tested again";
}

TEST_F(EffectCollisionTest, cooldownsSkipTestsAndFallingBouncesLoseTheirFallSpeed) {
    putAt<u16>(mShape + 48, kCollisionCooldown, 3);
    // The start at y = 0.3 is already inside the radius, so the first step touches the floor, and
    // five bounces are enough for the test.
    Free& m = fly({0.0f, 0.3f, 0.0f}, {0.0f, -1.0f, 0.0f}, 5, 1.0f, 0x01);
    EXPECT_TRUE(step(mUnit) & 0x20);
    EXPECT_EQ(m.mHead.mCooldown, 3u);
    m.mVelocity = {0.0f, -1.0f, 0.0f};
    for (u32 i = 0; i < 3; ++i) {
        // Puts the particle back within reach of the floor, so a missing contact bit can only come
        // from the cooldown.
        particle().mPos[0] = particle().mPos[1] = {0.0f, 0.3f, 0.0f};
        EXPECT_EQ(step(mUnit), 0x180u) << "cooling down " << i;
    }
    particle().mPos[0] = particle().mPos[1] = {0.0f, 0.3f, 0.0f};
    // The three cooldown steps are used up, so the fourth tests again.
    EXPECT_TRUE(step(mUnit) & 0x10);

    kind(4, true);
    putAt<u16>(mShape + 48, kCollisionCooldown, 0);
    particle().mPos[0] = particle().mPos[1] = {0.0f, 0.6f, 0.0f};
    Falling& f = motion<Falling>();
    f = Falling();
    f.mHead.mState = StateCollide;
    f.mHead.mBounces = 1;
    f.mHead.mRestitution = 1.0f;
    // The particle has no velocity of its own, so whatever it has after the bounce comes from the
    // fall.
    f.mVelocity = {0.0f, 0.0f, 0.0f};
    f.mDrag = 1.0f;
    f.mFallSpeed = 1.0f;
    f.mGravity = 0.5f;
    EXPECT_TRUE(step(mUnit) & 0x20);
    EXPECT_EQ(f.mFallSpeed, 0.0f);
    // The fall of the step is 1 + 0.5 = 1.5. It is turned upwards into the velocity, and the fall
    // speed starts again from 0.
    expectNear(f.mVelocity, {0.0f, 1.5f, 0.0f}, "the step's fall reflected");
}

}  // namespace
