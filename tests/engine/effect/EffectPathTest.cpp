#include "EffectPath.h"
#include "EffectExpect.h"
#include "EffectFileBuilder.h"
#include "EffectPathLength.h"
#include "EffectRope.h"
#include "ModelTestSupport.h"
#include "SetDataRefs.h"
#include "sEffect.h"
#include "uCoord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

using namespace effect_file;

namespace {

using effect_test::expectNear;
using effect_test::putAt;

using Element = uEffectEdit::Element;
using Particle = uEffectEdit::Particle;
using namespace EffectMotion;

/// Part 0: five points along x; part 1: a closed 10 x 40 rectangle; part 2: one triangle.
std::vector<StripPart> pathParts() {
    StripPart line, rectangle, surface;
    for (u32 i = 0; i < 5; ++i)
        line.mPoints.push_back(stripPoint({f32(i), 0, 0}, {0, 1, 0}));
    for (const ZeVector3& p :
         {ZeVector3(0, 0, 0), ZeVector3(10, 0, 0), ZeVector3(10, 0, 40), ZeVector3(0, 0, 40)})
        rectangle.mPoints.push_back(stripPoint(p, {0, 1, 0}));
    surface.mPoints = {stripPoint({0, 0, 0}, {0, 0, 1}), stripPoint({3, 0, 0}, {0, 0, 1}),
                       stripPoint({0, 3, 0}, {0, 0, 1})};
    surface.mTriangles = {{0, 1, 2}};
    return {line, rectangle, surface};
}

/// An element built by hand over the strip above (its spawn and shape strip), with one particle.
class EffectPathTest : public testing::Test {
protected:
    void SetUp() override {
        mpEffect = std::make_unique<sEffect>();
        ASSERT_TRUE(loadBytes(mStrip, buildStrip(pathParts())));
        mRefs.mpStrip = mRefs.mpShapeStrip = &mStrip;
        mElement.mpSetEntry = &mRefs;
        mElement.mWorldMat = ZeMatrix::identity();
        mElement.mWorldDir = {0.0f, 0.0f, 1.0f};
        mElement.mShapeOffset = sizeof(Particle);
        mElement.mpShape = mShape;
        mElement.mMoveByte[1] = 6;
    }
    void TearDown() override { mRefs = SetDataRefs(); }

    /// Spawn path mode, flags, part and regular count.
    void spawnPath(u8 mode, u8 flags, u8 part = 0, u16 count = 0) {
        mElement.mPathByte[0] = part;
        mElement.mPathByte[1] = mode;
        mElement.mPathByte[2] = flags;
        mElement.mMoveWord = count;
    }
    /// A strip path (kind 5) over part `part`, linear, with its length table.
    void stripPath(u8 part, u8 flags, const std::vector<f32>& lengths) {
        mRefs.mpStrip = nullptr;
        mElement.mShapeKind = 5;
        mShape[112] = part;
        mShape[113] = 1;
        mShape[114] = flags;
        mTable = lengths;
        mElement.mpPathWork = reinterpret_cast<u8*>(mTable.data());
    }
    Particle& particle() { return *reinterpret_cast<Particle*>(mRecord); }
    template <class T>
    T& motion() {
        return *reinterpret_cast<T*>(mRecord + sizeof(Particle));
    }
    u32 step() {
        particle().mCur ^= 1;
        ++particle().mWork;
        return mUnit.moveParticle(mElement, particle());
    }
    const ZeVector3& pos() { return particle().mPos[particle().mCur & 1]; }

    ScopedLoadHeaps mHeaps;
    std::unique_ptr<sEffect> mpEffect;
    rEffectStrip mStrip;
    SetDataRefs mRefs;
    std::vector<f32> mTable;
    alignas(16) u8 mShape[304] = {};
    alignas(16) u8 mRecord[sizeof(Particle) + 96] = {};
    Element mElement{};
    uEffectEdit mUnit;
};

TEST_F(EffectPathTest, spawnPathsChooseTheirPlaceByTheSerialOrAtRandom) {
    struct Case {
        u8 mode, flags, part;
        u16 count;
        std::vector<f32> xs;  // x of the spawn points of serials 0, 1, ...
    };
    const Case cases[] = {
        {0, 0x01, 0, 0, {0, 1, 2, 3, 4, 0, 1}},
        {0, 0x02, 0, 0, {4, 3, 2, 1, 0, 4}},
        {1, 0x01, 0, 3, {0, 2, 4}},       // open: the last regular place is the last point
        {1, 0x09, 1, 4, {0, 10, 10, 0}},  // closed: every corner at fraction 0
        {3, 0x01, 0, 3, {0, 2, 4}},       // cubic: the same places on a straight part
        {2, 0x01, 0, 3, {0, 2, 4}},       // Hermite with its straight last segment
    };
    for (const Case& c : cases) {
        spawnPath(c.mode, c.flags, c.part, c.count);
        for (u32 serial = 0; serial < c.xs.size(); ++serial) {
            SpawnPoint record = {};
            ZeVector3 point, dir;
            EXPECT_FALSE(mUnit.spawnOnPath(mElement, true, serial, record, point, dir));
            EXPECT_NEAR(point.x, c.xs[serial], 1e-4f)
                << int(c.mode) << " flags " << int(c.flags) << " " << serial;
            EXPECT_EQ(record.mWeight0, 0.0f);
            // Read back later from the record, whatever the serial.
            ZeVector3 again, againDir;
            mUnit.spawnOnPath(mElement, false, serial + 1, record, again, againDir);
            expectNear(again, point, "read back");
        }
    }

    // Random count with 0x01: the part is drawn, the segment follows the serial; 0x20 alone keeps the part.
    spawnPath(1, 0x01, 2, 0);
    const u32 cursor = mUnit.getRandomIndex();
    SpawnPoint record = {};
    ZeVector3 point, dir;
    mUnit.spawnOnPath(mElement, true, 6, record, point, dir);
    const u32 part = mpEffect->getRandomTable()[(cursor + 1) & 0xFFF] % 3;
    EXPECT_EQ(record.mPart, part);
    EXPECT_EQ(record.mPoint, 6 % (part == 1 ? 3u : part == 0 ? 4u : 2u));
    spawnPath(1, 0x20, 2, 0);
    mUnit.spawnOnPath(mElement, true, 6, record, point, dir);
    EXPECT_EQ(record.mPart, 2u);

    // Triangles: centred at the centroid; 0x04 gives no direction.
    spawnPath(4, 0x10, 2);
    mUnit.spawnOnPath(mElement, true, 0, record, point, dir);
    expectNear(point, {1, 1, 0}, "centroid");
    expectNear(dir, {0, 0, 1}, "the points' direction");
    spawnPath(4, 0x14, 2);
    mUnit.spawnOnPath(mElement, true, 0, record, point, dir);
    expectNear(dir, {}, "no direction");

    // Nothing to choose from: zero point and direction.
    struct Nothing {
        u8 mode, part;
        u16 count;
    };
    for (const Nothing& c : {Nothing{5, 0, 0}, Nothing{0, 9, 0}, Nothing{1, 9, 2}, Nothing{4, 0, 0}}) {
        spawnPath(c.mode, 0x01, c.part, c.count);
        point = dir = {7, 7, 7};
        EXPECT_FALSE(mUnit.spawnOnPath(mElement, true, 0, record, point, dir));
        expectNear(point, {}, "nothing: point");
        expectNear(dir, {}, "nothing: direction");
    }
}

TEST_F(EffectPathTest, creationTakesSpawnStripsAndAttachedParticlesFollowTheModel) {
    // Free flight from a spawn strip: the path's direction unless it gives none.
    mElement.mShapeKind = 1;
    spawnPath(0, 0x01);
    putAt<f32>(mShape, 16, 2.0f);  // speed
    particle().mSerial = 3;
    mElement.mMoveByte[2] = 0;
    u32 flags = mUnit.createParticle(mElement, particle());
    EXPECT_EQ(flags & 0x1100u, 0x100u);
    expectNear(pos(), {3, 0, 0}, "on point 3");
    expectNear(motion<Free>().mVelocity, {0, 2, 0}, "along the point's direction");
    spawnPath(0, 0x05);
    flags = mUnit.createParticle(mElement, particle());
    EXPECT_EQ(flags & 0x100u, 0u) << "no direction: the element's";
    expectNear(motion<Free>().mVelocity, {0, 0, 2}, "along the element's direction");

    // Attached to a model through the strip: placed in world space, following the model.
    uCoord model;
    model.setState(cUnit::StateAlive);
    model.setPos({100, 0, 0});
    model.updateLocalMatrix();
    model.updateWorldMatrix();
    mUnit.setModel(&model);
    mElement.mShapeKind = 0;
    spawnPath(0, 0x41);
    flags = mUnit.createParticle(mElement, particle());
    EXPECT_EQ(flags & 0x1000u, 0x1000u);
    expectNear(pos(), {103, 0, 0}, "through the model");
    model.setPos({200, 0, 5});
    model.updateLocalMatrix();
    model.updateWorldMatrix();
    EXPECT_EQ(step(), 0x1180u);
    expectNear(pos(), {203, 0, 5}, "carried with the model");
    mUnit.setModel(nullptr);
}

TEST_F(EffectPathTest, stripPlacementWrapsClosedPartsAndStopsOpenOnesAtTheirEnd) {
    StripPath path = {};
    ZeVector3 out;
    stripPath(0, 0, {1, 2, 3, 4});
    struct Case {
        f32 distance, param;
        ZeVector3 at;
        u32 flags;
    };
    for (const Case& c : {Case{-5, 0, {0, 0, 0}, 0}, Case{2.5f, 2.5f, {2.5f, 0, 0}, 0},
                          Case{4, 4, {4, 0, 0}, 0x400}, Case{10, 4, {4, 0, 0}, 0x400}}) {
        path.mDistance[0] = c.distance;
        path.mParam[0] = 0;
        EXPECT_EQ(effectPlacePathStrip(0, mUnit, mElement, path, out), c.flags) << c.distance;
        EXPECT_FLOAT_EQ(path.mParam[0], c.param) << c.distance;
        expectNear(out, c.at, "open part");
    }

    // Closed rectangle of length 100: 250 is 50, searched from 0 whatever the hint.
    stripPath(1, 0x08, {10, 50, 60, 100});
    for (const f32 d : {250.0f, -50.0f}) {
        path.mDistance[1] = d;
        path.mParam[1] = 3.5f;
        EXPECT_EQ(effectPlacePathStrip(1, mUnit, mElement, path, out), 0u);
        EXPECT_FLOAT_EQ(path.mDistance[1], 50.0f);
        EXPECT_FLOAT_EQ(path.mParam[1], 2.0f);
        expectNear(out, {10, 0, 40}, "closed part");
    }

    // Creation at or past the end of an open part answers 0x400.
    stripPath(0, 0, {1, 2, 3, 4});
    putAt<f32>(mShape, 32, 6.0f);  // start distance
    EXPECT_EQ(mUnit.createParticle(mElement, particle()) & 0x400u, 0x400u);
    expectNear(pos(), {4, 0, 0}, "on the last point");
}

TEST_F(EffectPathTest, stripParticlesReleaseIntoFreeFlight) {
    stripPath(0, 0, {1, 2, 3, 4});
    putAt<f32>(mShape, 16, 1.0f);   // path speed
    putAt<u16>(mShape, 120, 3);     // countdown
    mShape[124] = 1;                // release with the displacement
    putAt<f32>(mShape, 128, 0.5f);  // gravity
    putAt<f32>(mShape, 136, 0.0f);
    mUnit.createParticle(mElement, particle());
    expectNear(pos(), {0, 0, 0}, "start");

    // The place flag changes nothing but the position; the refresh places a particle on its path.
    StripPath& path = motion<StripPath>();
    EXPECT_EQ(effectMovePathStrip(mUnit, mElement, particle(), true), 0x800u);
    EXPECT_EQ(effectReplaceParticle(particle(), mUnit, mElement), 0x800u);
    EXPECT_EQ(path.mCountdown, 3u);
    EXPECT_EQ(path.mPathSpeed, 1.0f);
    EXPECT_EQ(path.mDistance[0], 0.0f);

    for (u32 k = 1; k <= 3; ++k) {
        step();
        expectNear(pos(), {f32(k), 0, 0}, "on the path");
        EXPECT_EQ(path.mHead.mFlags & FlagOnPath, FlagOnPath);
        EXPECT_EQ(path.mCountdown, 3 - k);
    }
    EXPECT_EQ(step(), 0x400u) << "released at the end of the part";
    EXPECT_EQ(motion<Head>().mFlags & FlagOnPath, 0u);
    expectNear(motion<Free>().mVelocity, {1, 0, 0}, "the last displacement");
    expectNear(motion<Free>().mAccel, {0, -0.5f, 0}, "gravity");
    const ZeVector3 expected[] = {{5, 0, 0}, {6, -0.5f, 0}, {7, -1.5f, 0}};
    for (const ZeVector3& at : expected) {
        step();
        expectNear(pos(), at, "free flight");
    }
    EXPECT_EQ(effectReplaceParticle(particle(), mUnit, mElement), 0u) << "released: not placed again";
    expectNear(pos(), {7, -1.5f, 0}, "the refresh keeps a released particle's place");

    // Release mode 2 waits for a hit: without one the particle stays at the end of its path.
    mShape[124] = 2;
    std::memset(mRecord, 0, sizeof(mRecord));
    mUnit.createParticle(mElement, particle());
    for (u32 k = 0; k < 8; ++k)
        step();
    EXPECT_EQ(motion<Head>().mFlags & FlagOnPath, FlagOnPath);
    expectNear(pos(), {4, 0, 0}, "held at the end");
}

TEST_F(EffectPathTest, ropesHangTheirSegmentsAndFollowTheirAnchor) {
    alignas(16) u8 params[80] = {};
    putAt<f32>(params, EffectRopeParam::kDamping, 0.0f);
    putAt<f32>(params, EffectRopeParam::kStiffness, 0.5f);
    params[EffectRopeParam::kAttitudeA + 12] = 3;  // -Y
    params[EffectRopeParam::kAttitudeA + 13] = 6;  // no rotation
    constexpr u32 kN = 5;
    alignas(16) u8 buffer[sizeof(EffectRope) + 48 * kN] = {};
    EffectRope& rope = *reinterpret_cast<EffectRope*>(buffer);
    rope.mFlags = EffectRope::FlagElement;
    rope.mNum = kN;
    rope.mSegment = 1.0f;
    effectRopeBirth(mUnit, mElement, params, rope, {});
    for (u32 i = 0; i < kN; ++i) {
        expectNear(rope.points(0)[i], {0, -f32(i), 0}, "straight at birth");
        expectNear(rope.points(1)[i], {0, -f32(i), 0}, "both slots");
    }
    EXPECT_EQ(rope.mTotal, 4.0f);
    for (u32 k = 0; k < 5; ++k)
        effectRopeStep(mUnit, mElement, params, rope, {});
    EXPECT_FLOAT_EQ(rope.mTotal, 4.0f) << "at rest";
    expectNear(rope.points(0)[4], {0, -4, 0}, "at rest");

    // A moved anchor: point 0 at once, the others over the next steps until the lengths hold.
    effectRopeStep(mUnit, mElement, params, rope, {2, 0, 0});
    expectNear(rope.points(0)[0], {}, "point 0 on the anchor");
    EXPECT_LT(rope.points(0)[4].x, -0.5f) << "the end lags behind";
    ZeVector3 last;
    for (u32 k = 0; k < 200; ++k) {
        last = rope.points(0)[4];
        effectRopeStep(mUnit, mElement, params, rope, {2, 0, 0});
    }
    expectNear(rope.points(0)[4], last, "stopped", 1e-3f);
    for (u32 i = 1; i < kN; ++i)
        EXPECT_NEAR(length(rope.points(0)[i] - rope.points(0)[i - 1]), 1.0f, 1e-4f) << i;

    // Blends of two directions along the rope.
    const ZeVector3 a(1, 0, 0), b(0, 1, 0);
    expectNear(effectBlendDirection(a, b, 0.0f, 3, 4), a, "bias 0");
    expectNear(effectBlendDirection(a, b, 1.0f, 1, 4), b, "bias 1");
    expectNear(effectBlendDirection(a, b, 0.5f, 1, 4), {0.75f, 0.25f, 0}, "bias 0.5 is linear");
    expectNear(effectBlendDirection(a, b, 0.25f, 2, 4), {0.75f, 0.25f, 0}, "toward A");

    // Two directions: the rope starts along the blend and settled by the force.
    params[EffectRopeParam::kTwoDirections] = 1;
    params[EffectRopeParam::kAttitudeB + 12] = 0;  // +X
    params[EffectRopeParam::kAttitudeB + 13] = 6;
    putAt<f32>(params, EffectRopeParam::kBias, 1.0f);
    putAt<f32>(params, EffectRopeParam::kForce, 0.0f);
    rope.mFlags = EffectRope::FlagElement;
    effectRopeBirth(mUnit, mElement, params, rope, {});
    expectNear(rope.points(0)[4], {4, 0, 0}, "along B");

    // Fewer than two points: length 0, nothing moves.
    rope.mNum = 1;
    effectRopeStep(mUnit, mElement, params, rope, {5, 5, 5});
    EXPECT_EQ(rope.mTotal, 0.0f);
    expectNear(rope.points(0)[0], {}, "one point");
}

TEST_F(EffectPathTest, ropePathsSkipEmptySegmentsAndEndAtTheRopesEnd) {
    mShape[29] = 4;
    alignas(16) u8 buffer[sizeof(EffectRope) + 48 * 4] = {};
    EffectRope& rope = *reinterpret_cast<EffectRope*>(buffer);
    rope.mNum = 4;
    rope.mTotal = 2.0f;
    const ZeVector3 points[] = {{0, 0, 0}, {0, 0, 0}, {0, -1, 0}, {0, -2, 0}};
    std::memcpy(static_cast<void*>(rope.points(0)), points, sizeof(points));
    mElement.mpPathWork = buffer;
    mElement.mWorldPos = {10, 0, 0};
    RopePath path = {};
    path.mOffset = {0, 0, 1};
    ZeVector3 out;
    for (const auto& [d, y] : {std::pair<f32, f32>{-0.5f, 0.5f}, {0.0f, 0.0f}, {1.5f, -1.5f}}) {
        path.mDistance[0] = d;
        EXPECT_EQ(effectPlacePathRope(0, mElement, path, out, 0), 0u);
        expectNear(out, {10, y, 1}, "on the second segment or later");
    }
    path.mDistance[0] = 2.0f;
    EXPECT_EQ(effectPlacePathRope(0, mElement, path, out, 0), 0x400u);
    expectNear(out, {10, -2, 1}, "the end");
}

TEST(EffectArcLookup, findsTheFractionalSampleOfADistance) {
    const f32 table[4] = {2, 5, 5, 9};
    const struct {
        f32 mDistance, mStart, mSample;
    } cases[] = {
        {1.0f, 0.0f, 0.5f},    // inside the first sample, from 0
        {3.5f, 0.0f, 1.5f},    // halfway through the second
        {5.0f, 0.0f, 3.0f},    // the first entry above it is the last; the flat span is skipped
        {1.0f, 2.7f, 2.0f},    // scanned from sample 2, whose span is flat: no division by zero
        {10.0f, 0.0f, 4.0f},   // past the table: the end index
        {-1.0f, 0.0f, -0.5f},  // below 0: extrapolated back from 0
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(effectArcLookup(table, 4, c.mDistance, c.mStart), c.mSample)
            << c.mDistance << " from " << c.mStart;
}

TEST(EffectRelaxChain, oneStepSpringsDampsDrivesAndBlowsThenHoldsTheSegment) {
    // Point 0 at the origin, point 1 relaxed once toward rest length 1 with stiffness 0.5.
    const ZeVector3 east(1, 0, 0);
    const struct {
        const char* mName;
        ZeVector3 mPoint, mVelocity, mForce;
        f32 mDamping;
        const ZeVector3* mpWind;
        ZeVector3 mPointAfter, mVelocityAfter;
    } cases[] = {
        // Stretched to 3: the spring adds (0, 1, 0), the hold a further (0, 0.5, 0).
        {"stretched", {0, -3, 0}, {}, {}, 0.9f, nullptr, {0, -1, 0}, {0, 1.5f, 0}},
        // Damped to (0, 0, 1), driven to (0, 0, 2), moved to (0, -1, 2) and held back on the unit circle.
        {"damped and driven",
         {0, -1, 0},
         {0, 0, 2},
         {0, 0, 1},
         0.5f,
         nullptr,
         {0, -0.4472136f, 0.8944272f},
         {0, 0.2763932f, 1.4472136f}},
        // At rest, blown by the wind x 0.5 to (0.5, -1, 0) and held back on the unit circle.
        {"blown",
         {0, -1, 0},
         {},
         {},
         0.9f,
         &east,
         {0.4472136f, -0.8944272f, 0},
         {-0.0263932f, 0.0527864f, 0}},
    };
    for (const auto& c : cases) {
        ZeVector3 points[2] = {{}, c.mPoint};
        ZeVector3 velocities[2] = {{}, c.mVelocity};
        const f32 total = effectRelaxChain(points, velocities, 2, 1.0f, 0.5f, c.mDamping, c.mpWind, 0.5f,
                                           [&](u32) { return c.mForce; });
        EXPECT_NEAR(total, 1.0f, 1e-5f) << c.mName;
        expectNear(points[1], c.mPointAfter, c.mName);
        expectNear(velocities[1], c.mVelocityAfter, c.mName);
        expectNear(points[0], {}, c.mName);
    }
    ZeVector3 one[1] = {{0, -3, 0}}, still[1] = {};
    EXPECT_EQ(
        effectRelaxChain(one, still, 1, 1.0f, 0.5f, 0.9f, nullptr, 0.5f, [](u32) { return ZeVector3(); }),
        0.0f);
    expectNear(one[0], {0, -3, 0}, "a single point stays");
}

}  // namespace
