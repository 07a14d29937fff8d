/*
 * Checks how effect particles start and where they are placed under the motion modes: free flight
 * (1 and 2), path (3), node chain (4), offset (5) and axis (6). A test builds an entry with
 * `moving`, has `make` turn it into a unit with one taken particle, then calls a motion function
 * directly and reads the particle's motion block through `motionOf`. `make` also puts the unit's
 * random draws on a cursor of the fixture, so expected values are read from the same random table
 * by position. Entries are written by byte offset, so the offsets must match the motion block's
 * layout.
 */
#include "EffectDirection.h"
#include "EffectExpect.h"
#include "EffectVFRFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <tuple>

using namespace effect_test;
using namespace effect_file;
using U = uEffectVFR;

namespace {

// The motion block lies `mMotionOfs` bytes from the start of the particle, and the cast checks
// nothing: `T` has to be the block type of the mode `g` was set up with, such as `MotionPath` for
// mode 3.
template <class T>
T& motionOf(const U::Generator& g, U::Particle& p) {
    return *reinterpret_cast<T*>(reinterpret_cast<u8*>(&p) + g.mMotionOfs);
}

/// A generator of motion mode `mode` at the origin with unit scale and unit motion vector.
VfrEntry moving(u8 mode) {
    VfrEntry e = endlessEntry();
    e.mMotionMode = mode;
    e.scale({1, 1, 1});
    // Writes 0x50, 0x58 and 0x60: the components stand 8 bytes apart, like the angle bases at 0x10
    // and 0x18 in the tests below.
    for (u32 i = 0; i < 3; ++i)
        e.motion<f32>(0x50 + 8 * i, 1.0f);
    e.motion<f32>(0x68, 1.0f);
    return e;
}

class EffectVFRMotionTest : public EffectVFRTest {
protected:
    /// The generator of a new unit playing `e`, and one particle taken from it, the unit's draws on
    /// `mCursor`.
    U::Generator& make(const VfrEntry& e) {
        // The counter gives each list its own name, so the loops below can call `make` once per
        // case.
        mpUnit = playing(list("motion" + std::to_string(mNo++), {e}));
        // A refused set-up ends the test instead of reading a missing generator.
        if (mpUnit->getGeneratorNum() == 0)
            throw std::runtime_error("no generator for the entry");
        U::Generator& g = *mpUnit->getGenerator(0);
        mpParticle = vfrTakeParticle(g);
        // Set after set-up and after the particle is taken, so nothing those draw can shift the
        // positions a test counts from.
        mCursor = 100;
        mpUnit->useRandomIndex(&mCursor);
        return g;
    }
    // The cursor moves on before the table is read: from 100, draw 0 is entry 101. The mask wraps
    // the position at 4096 entries.
    f32 draw(u32 k) const { return mpSystem->getRandomRateTable()[(101 + k) & 0xFFF]; }

    uEffectVFR* mpUnit = nullptr;
    U::Particle* mpParticle = nullptr;
    u32 mCursor = 0;
    u32 mNo = 0;
};

TEST_F(EffectVFRMotionTest, freeFlightStartsFromItsRangesInTheirOrder) {
    for (u8 mode : {1, 2}) {
        for (bool isDir : {false, true}) {
            VfrEntry e = moving(mode);
            // The 4 in the second byte picks +Z as the motion axis, which is where the expected
            // `way` starts from.
            e.motion<u32>(0x04, 4u << 8);
            // A base is followed by its random range: 0x10 and 0x14 give an x angle of 0.1 + 0.2 *
            // draw, 0x18 alone a fixed y of 0.3, and 0x24 without a base a z of 0.5 * draw.
            e.motion<f32>(0x10, 0.1f).motion<f32>(0x14, 0.2f).motion<f32>(0x18, 0.3f).motion<f32>(0x24, 0.5f);
            e.motion<f32>(0x28, 2.0f).motion<f32>(0x2c, 1.0f).motion<f32>(0x30, 0.5f);
            e.motion<f32>(0x40, 0.1f).motion<f32>(0x44, 0.2f);
            U::Generator& g = make(e);
            ZeVector3 dir = {0, 0, 1};
            const u32 flags = isDir ? u32(U::ParticleDirValid) : 0u;
            const u32 bits = mode == 1 ? vfrInitMotionAccel(*mpUnit, g, *mpParticle, dir, flags)
                                       : vfrInitMotionVelocity(*mpUnit, g, *mpParticle, dir, flags);
            const U::MotionFree& m = motionOf<U::MotionFree>(g, *mpParticle);
            // The y angle uses up draw 1 although its range is 0, which is why z reads draw 2.
            const ZeVector3 angles = {0.1f + 0.2f * draw(0), 0.3f, 0.5f * draw(2)};
            const ZeVector3 way = transformVector({0, 0, 1}, effectEulerToMatrix(0, angles));
            // The blend is drawn between the angles and the speed, so with a valid direction speed
            // and acceleration move from draws 3 and 4 to 4 and 5.
            const u32 blend = isDir ? 1 : 0;
            EXPECT_EQ(bits, U::ParticleDirValid | U::ParticleWorldDir);
            expectNear(dir, way, "the motion axis turned by the angles; a blend range of 0 keeps it");
            EXPECT_FLOAT_EQ(m.mSpeed, 2.0f + draw(3 + blend));
            EXPECT_FLOAT_EQ(m.mAccel, 0.1f + 0.2f * draw(4 + blend));
            EXPECT_FLOAT_EQ(m.mGravity, 0.5f);
            EXPECT_EQ(m.mFallSpeed, 0.0f) << "no fall track, no draw";
            expectNear(m.mVelocity, way * m.mSpeed, "velocity");
            if (mode == 1)
                expectNear(m.mAccelVec, way * m.mAccel, "acceleration vector");
            // Without a blend there are six draws: three angles, speed, acceleration, and one more
            // that shows in no value checked here.
            EXPECT_EQ(mCursor, 106u + blend) << "one more draw for the blend with a valid direction";
            EXPECT_EQ(m.mMotionFlags, 0u);
        }
    }

    // Gravity follows the world axis scale unless the block says otherwise; the fall track always does.
    for (u8 options : {0, 2}) {
        VfrEntry e = moving(1);
        // With a y scale of 2, options 0 gives a gravity of 0.5 * 2 = 1 and options 2 leaves it at
        // 0.5, while the fall track's 3 becomes 6 both times.
        e.scale({1, 2, 1}).motion<u8>(0x00, options).motion<f32>(0x30, 0.5f);
        e.motionTrack<u16>(0x3c, vfrTrack({floatKey(0, 3.0f)}));
        U::Generator& g = make(e);
        ZeVector3 dir;
        vfrInitMotionAccel(*mpUnit, g, *mpParticle, dir, 0);
        const U::MotionFree& m = motionOf<U::MotionFree>(g, *mpParticle);
        EXPECT_FLOAT_EQ(m.mGravity, options ? 0.5f : 1.0f) << int(options);
        EXPECT_FLOAT_EQ(m.mFallSpeed, 6.0f) << int(options);
        EXPECT_EQ(m.mMotionFlags, U::MotionFallTrack);
    }
}

// `MotionTurned` tells whether the angles may differ from zero. A non-zero base sets it, and so
// does a followed track, even one whose keys are zero; a birth-only track of zeros is settled at
// birth and leaves it off.
TEST_F(EffectVFRMotionTest, wayModesStartOnTheirWayWithTheirAngleFlags) {
    const struct {
        const char* mName;
        ZeVector3 mAngleBase;
        bool mHasTrack, mIsBirthOnly;
        u16 mFlags;
    } cases[] = {
        {"zero ranges", {}, false, false, U::MotionOnWay},
        {"a turned range", {0, 0.5f, 0}, false, false, U::MotionOnWay | U::MotionTurned},
        {"a followed track of zeros", {}, true, false, U::MotionOnWay | U::MotionTurned | U::MotionDirTrack},
        {"a birth-only track of zeros", {}, true, true, U::MotionOnWay},
    };
    for (const auto& c : cases) {
        VfrEntry e = moving(6);
        e.motion<f32>(0x10, c.mAngleBase.x).motion<f32>(0x18, c.mAngleBase.y).motion<f32>(0x78, 10.0f);
        e.motion<u16>(0x44, 3);
        if (c.mHasTrack)
            e.motionTrack<u16>(0x38, vfrTrack({vectorKey(0, {})}, 0, 0, false, c.mIsBirthOnly));
        U::Generator& g = make(e);
        U::EmitRecord record = {};
        ZeVector3 pos, dir;
        vfrInitMotionAxis(*mpUnit, g, *mpParticle, record, pos, dir, 0);
        const U::MotionAxis& m = motionOf<U::MotionAxis>(g, *mpParticle);
        EXPECT_EQ(m.mMotionFlags, c.mFlags) << c.mName;
        EXPECT_EQ(m.mMotionInt, 3u) << c.mName;
    }

    // Mode 5 without an offset track (set-up refuses a zero offset, so one that leads outside the data)
    // sits at its emission point.
    VfrEntry offset = moving(5);
    offset.motion<u32>(0x70, 0x7FFFFFF0);
    U::Generator& g = make(offset);
    U::EmitRecord record = {};
    record.mPoint = {1, 2, 3};
    ZeVector3 pos;
    // Without a track nothing is added: the emission point comes through unchanged and no flag bit
    // is returned.
    EXPECT_EQ(vfrInitMotionOffset(*mpUnit, g, *mpParticle, record, pos), 0u);
    EXPECT_EQ(pos, ZeVector3(1, 2, 3));
}

TEST_F(EffectVFRMotionTest, pathsPlaceByArcLength) {
    auto strip = [&](const std::string& name, const std::vector<ZeVector3>& points) {
        StripPart part;
        for (const ZeVector3& p : points)
            part.mPoints.push_back(stripPoint(p, {0, 1, 0}));
        hold<rEffectStrip>(name, "efs", buildStrip({part}));
    };
    // Sides of 4 and 3 make the open path 7 long. Closing it adds the straight way back of 5, so
    // the closed length is 12.
    strip("corner", {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}});
    strip("bend", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
    // Two equal points give a path of length 0, where a share of the length cannot be computed by
    // division.
    strip("spot", {{2, 2, 2}, {2, 2, 2}});
    const struct {
        const char* mName;
        const char* mPath;
        u32 mWord, mSamples;
        f32 mDistance, mCursor;
        ZeVector3 mPos;
        f32 mDistanceAfter;
        u32 mBits;
    } cases[] = {
        {"closed, below 0 wraps from the end", "corner", 0x801, 1, -3.0f, 2.5f, {2.4f, 1.8f, 0}, 9.0f, 0},
        {"closed, past the end wraps from the start", "corner", 0x801, 1, 27.0f, 2.5f, {3, 0, 0}, 3.0f, 0},
        {"open, past the end", "corner", 0x001, 1, 8.0f, 0.0f, {4, 3, 0}, 8.0f, 0x400},
        {"open, below 0: the first sample", "corner", 0x001, 1, -1.0f, 0.0f, {0, 0, 0}, -1.0f, 0},
        {"zero length", "spot", 0x001, 1, 1.0f, 0.0f, {2, 2, 2}, 1.0f, 0},
    };
    for (const auto& c : cases) {
        VfrEntry e = moving(3);
        // In the word at 0x78, bit 0x800 closes the path and the low byte picks the curve: 1 in
        // these cases with straight sides, 2 for Hermite below.
        e.path(c.mPath).motion<u32>(0x78, c.mWord).motion<u32>(0x7c, c.mSamples);
        U::Generator& g = make(e);
        // Fills the generator's table of lengths. Placing by distance relies on it, so this comes
        // first.
        vfrPathLengths(*mpUnit, g, true);
        U::MotionPath& m = motionOf<U::MotionPath>(g, *mpParticle);
        m.mDistance[0] = c.mDistance;
        // A parameter of 2.5 lies on the third side. The second case belongs on the first side, so
        // a parameter left from elsewhere must not decide the place.
        m.mPathParam[0] = c.mCursor;
        ZeVector3 pos;
        // First case: -3 wraps to 12 - 3 = 9, which is 2 of the 5 on the way back, so 0.4 from (4,
        // 3, 0) towards the origin: (2.4, 1.8, 0). Second case: 27 - 24 = 3 on the first side. A
        // closed path stores the wrapped distance; an open one keeps its 8 or -1 and puts the
        // particle on an end, returning 0x400 just for the far one.
        EXPECT_EQ(vfrPlaceOnPath(*mpUnit, g, m, pos, 0), c.mBits) << c.mName;
        expectNear(pos, c.mPos, c.mName);
        EXPECT_NEAR(m.mDistance[0], c.mDistanceAfter, 1e-4f) << c.mName;
    }

    // Hermite's last open segment is straight: halfway along it after the curved first one.
    VfrEntry bend = moving(3);
    bend.path("bend").motion<u32>(0x78, 0x002).motion<u32>(0x7c, 4);
    U::Generator& hermite = make(bend);
    vfrPathLengths(*mpUnit, hermite, true);
    // Running lengths, one per sample: with 4 samples a segment, entry 3 is where the first
    // segment ends. The last segment is 10 long, so 5 more is its middle, (10, 5, 0).
    const f32* table = reinterpret_cast<const f32*>(hermite.mpMotionRecord);
    EXPECT_GT(table[3], 10.0f) << "the curved first segment";
    U::MotionPath& onBend = motionOf<U::MotionPath>(hermite, *mpParticle);
    onBend.mDistance[0] = table[3] + 5.0f;
    ZeVector3 straight;
    EXPECT_EQ(vfrPlaceOnPath(*mpUnit, hermite, onBend, straight, 0), 0u);
    expectNear(straight, {10, 5, 0}, "linear on the last segment", 1e-3f);

    // With flag 0x10000 the particle points one step of its speed along the path.
    VfrEntry ahead = moving(3);
    // Start distance 1 (0x70) and speed 2 (0x28): the place a step ahead is at 3, still on the
    // first side of 4, so the direction is exactly +X.
    ahead.path("corner").motion<u32>(0x78, 0x001).motion<u32>(0x7c, 1).motion<f32>(0x28, 2.0f);
    ahead.motion<f32>(0x70, 1.0f);
    U::Generator& g = make(ahead);
    vfrPathLengths(*mpUnit, g, true);
    U::EmitRecord record = {};
    ZeVector3 pos, dir = {0, 0, 1};
    const u32 bits = vfrInitMotionPath(*mpUnit, g, *mpParticle, record, pos, dir, U::ParticleAxis);
    expectNear(pos, {1, 0, 0}, "at the start distance");
    expectNear(dir, {1, 0, 0}, "towards the place a step ahead");
    EXPECT_EQ(bits & (U::ParticleAxis | U::ParticleDirValid), U::ParticleAxis | U::ParticleDirValid);
    // The start distance must survive the look ahead; left at 3, the particle would have skipped a
    // step.
    EXPECT_EQ(motionOf<U::MotionPath>(g, *mpParticle).mDistance[0], 1.0f) << "the distance is put back";
}

TEST_F(EffectVFRMotionTest, axesChainsAndBoundResourcesPlaceTheirParticles) {
    // The axis is 10 long and starts at z = 3. A distance of 12 is cut to 10 and gives 13, and -1
    // is cut to 0 and gives 3. With 0x101 at 0x40 the -1 stands and gives 2, yet 0x400 still
    // reports that the range was left.
    for (const auto& [release, distance, z, bits] : {std::tuple<u32, f32, f32, u32>{0, -1.0f, 3.0f, 0x400},
                                                     {0x101, -1.0f, 2.0f, 0x400},
                                                     {0, 12.0f, 13.0f, 0x400},
                                                     {0, 4.0f, 7.0f, 0}}) {
        VfrEntry e = moving(6);
        e.motion<u32>(0x04, 4u << 8).motion<f32>(0x78, 10.0f).motion<u32>(0x40, release);
        U::Generator& g = make(e);
        U::MotionAxis& m = motionOf<U::MotionAxis>(g, *mpParticle);
        m.mEmitRecord.mPoint = {1, 2, 3};
        m.mDistance[0] = distance;
        ZeVector3 pos;
        EXPECT_EQ(vfrPlaceOnAxis(m, 0, *mpUnit, g, pos), bits) << distance << " " << release;
        expectNear(pos, {1, 2, z}, "along +Z from the emission point");
    }

    VfrEntry chain = moving(4);
    chain.motion<u8>(0x78, 3);
    U::Generator& g = make(chain);
    // Set-up makes the chain's record. The lines below write through this pointer, so a null one
    // has to stop the test here.
    ASSERT_NE(g.mpMotionRecord, nullptr);
    auto& shape = *reinterpret_cast<U::Shape*>(g.mpMotionRecord);
    // The chain is filled by hand, with nodes at x = 0, 1 and 2, so no trail has to be run first.
    // Distance 1.5 falls midway between the last two nodes.
    shape.mNodeNum = 3;
    shape.mLength = 2.0f;
    for (u32 i = 0; i < 3; ++i)
        shape.positions(0)[i] = {f32(i), 0, 0};
    U::MotionTrail& m = motionOf<U::MotionTrail>(g, *mpParticle);
    ZeVector3 pos;
    m.mDistance[0] = 1.5f;
    EXPECT_EQ(vfrPlaceOnTrail(0, g, m, pos, 0), 0u);
    expectNear(pos, {1.5f, 0, 0}, "along the chain");
    m.mDistance[0] = 2.0f;
    EXPECT_EQ(vfrPlaceOnTrail(0, g, m, pos, 0), 0x400u);
    expectNear(pos, {2, 0, 0}, "on the last node at the chain's end");

    StripPart points;
    // One point with opposite normals, so the results differ just by the turn from +Z to the
    // normal. For -Z the cross product of the two is zero and gives no turn axis, which makes the
    // half turn a case of its own.
    points.mPoints = {stripPoint({5, 0, 0}, {0, 0, 1}), stripPoint({5, 0, 0}, {0, 0, -1})};
    hold<rEffectStrip>("normals", "efs", buildStrip({points}));
    for (u32 index : {0u, 1u}) {
        VfrEntry bound = moving(1);
        bound.pointSet("normals").motion<u32>(0x04, 4u << 8).common<u32>(0xd0, 0x100);
        for (u32 i = 0; i < 3; ++i)
            bound.common<f32>(0x120 + 8 * i, 1.0f);
        U::Generator& bg = make(bound);
        U::EmitRecord record = {};
        ZeVector3 p, d;
        // Sampling fills `record` for point `index`; the placement below depends on it.
        ASSERT_TRUE(vfrSamplePath(d, bg, *mpUnit, p, record, index, true));
        expectNear(vfrPlaceOnBoundResource({0, 0, 1}, *mpUnit, bg, record), {5, 0, index == 0 ? 1.0f : -1.0f},
                   index == 0 ? "aligned: no turn" : "opposite: a half turn");
    }
}

}  // namespace
