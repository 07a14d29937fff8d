/*
 * Checks what acts on a particle at its birth and in flight: sampling of point sets, emission
 * directions, forces, facing codes and collisions with the hit effects they spawn. The collision
 * tests share a fixture with a floor at y = 0 and call vfrCollideParticle with a hand-filled
 * motion head, so that each call is one step of the same particle; the last test goes through
 * vfrMotionStep instead. The remaining tests use the plain fixture and call one routine at a time
 * on generators of a playing unit. Several results are bit masks, and the tests compare them whole
 * where the exact combination matters.
 */
#include "CollisionTestSupport.h"
#include "EffectExpect.h"
#include "EffectVFRFixture.h"

#include <gtest/gtest.h>

using namespace effect_test;
using namespace effect_file;
using U = uEffectVFR;

namespace {

/// A floor at y = 0 in a collision system of the test's own, and two small hit lists.
class EffectVFRCollisionTest : public EffectVFRTest {
protected:
    // The base fixture is set up first, since list() is used below. The collision system gets the
    // plain pointer from mMesh, so the mesh has to stay alive as long as the system does.
    void SetUp() override {
        EffectVFRTest::SetUp();
        SbcBuilder scene;
        scene.addPart();
        addFloor(scene, 0, 0, 100, 0);
        mMesh = loadMesh(scene);
        mpCollision = std::make_unique<sCollision>();
        mpCollision->mDefaultType = 1;
        mpCollision->addList(mMesh.get(), 1, false);
        mpBounce = list("bounce", {endlessEntry()});
        mpStop = list("stop", {endlessEntry()});
    }
    void TearDown() override {
        // Taken down in reverse order: the collision system goes while the base fixture and the
        // mesh still exist.
        mpCollision.reset();
        EffectVFRTest::TearDown();
    }
    /// A unit with one generator whose collision block stops by `stopMode` after `bounces` bounces.
    U::Generator& bouncing(u8 stopMode, u16 bounces, uEffectVFR*& unit) {
        VfrEntry e = endlessEntry();
        e.mMotionMode = 1;
        e.randomScalar(1, 0).hitLists("bounce", "stop");
        // In the collision block 0x00 is the stop mode, 0x08 the radius, 0x24 the number of
        // bounces and 0x28 the bounce factor. The word 0x1234 at 0x20 packs the hit effects'
        // settings: its lowest digit 4 is the axis and the next digit 3 the order of a bounce
        // effect, and its top digit 1 is the order of the stop effect.
        e.collision<u8>(0x00, stopMode).collision<f32>(0x08, 0.5f).collision<u16>(0x24, bounces);
        e.collision<f32>(0x28, 0.5f).collision<u16>(0x20, 0x1234);
        // The running number gives each list a name of its own, because one test may call this
        // several times.
        unit = playing(list("bouncing" + std::to_string(mListNo++), {e}));
        return *unit->getGenerator(0);
    }
    // Fills by hand the part of a motion that vfrCollideParticle works on, with radius and bounce
    // factor read from the generator's own block. The rest stays zero, the wait included, so the
    // first call does test for a hit.
    static U::Motion headOf(const U::Generator& g, u8 bounces) {
        U::Motion m = {};
        m.mCollideFlags = U::MotionColliding;
        m.mBounceNum = bounces;
        m.mCollideRadius = vfrRead<f32>(g.mCollision, 0x08);
        m.mBounce = vfrRead<f32>(g.mCollision, 0x28);
        return m;
    }

    MeshRef mMesh;
    std::unique_ptr<sCollision> mpCollision;
    rEffectList* mpBounce = nullptr;
    rEffectList* mpStop = nullptr;
    u32 mListNo = 0;
};

TEST_F(EffectVFRCollisionTest, bouncesSpawnHitEffectsOnTheSpawnersLineThenTheStopModeHolds) {
    uEffectVFR* unit = nullptr;
    U::Generator& g = bouncing(1, 2, unit);
    ASSERT_FALSE(g.mCollision.empty());
    EXPECT_EQ(g.mParticleScale, 1.0f);
    U::Motion m = headOf(g, 2);
    // Each call starts again at y = 1 and steps by -2 to y = -1, through the floor. Only m is kept
    // between calls, and it carries the bounces left and the wait.
    auto fall = [&](ZeVector3& pos, ZeVector3& delta) {
        const ZeVector3 from = {0, 1, 0}, step = {0, -2, 0};
        pos = from + step;
        delta = step;
        return vfrCollideParticle(pos, *unit, g, m, from, step, delta);
    };
    ZeVector3 pos, delta;
    for (u32 crossing = 1; crossing <= 2; ++crossing) {
        // The radius of 0.5 plus 0.1 puts the particle at y = 0.6. The step (0, -2, 0) is
        // reflected to (0, 2, 0) and halved by the bounce factor to (0, 1, 0). Bit 0x20 marks the
        // bounce.
        EXPECT_EQ(fall(pos, delta), 0x30u) << crossing;
        expectNear(pos, {0, 0.6f, 0}, "0.1 above the radius");
        expectNear(delta, {0, 1, 0}, "reflected, times the speed and the bounce factor");
        EXPECT_EQ(m.mBounceNum, 2u - crossing);
        // The line holds the playing unit itself and one more unit for each bounce so far, the
        // newest at the back.
        const std::vector<cUnit*> line = lineUnits(8);
        ASSERT_EQ(line.size(), 1u + crossing) << "one hit effect per bounce";
        auto* hit = zeCast<uEffectVFR>(line.back());
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->getEffectList(), mpBounce);
        expectNear(hit->getPos(), {0, 0, 0}, "at the hit point");
        EXPECT_EQ(hit->getAxisType(), 4u) << "axis bits 0-3 of the mode word";
        EXPECT_EQ(hit->getOrder(), 3u) << "order bits 4-7";
        // A hit leaves a wait of one step. This call uses it up; without it the second crossing
        // would fall on the skipped step and return 0.
        EXPECT_EQ(fall(pos, delta), 0u) << "the next step skips the test";
    }
    // No bounces are left, so stop mode 1 applies: the particle rests on the floor and the stop
    // list plays. The line then holds the unit, two bounce effects and one stop effect.
    EXPECT_EQ(fall(pos, delta), 0x10u | 0x04);
    expectNear(pos, {0, 0.5f, 0}, "one radius above the hit");
    EXPECT_EQ(m.mCollideFlags & 3, u32(U::MotionStopped));
    const std::vector<cUnit*> line = lineUnits(8);
    ASSERT_EQ(line.size(), 4u);
    EXPECT_EQ(zeCast<uEffectVFR>(line.back())->getEffectList(), mpStop);
    EXPECT_EQ(zeCast<uEffectVFR>(line.back())->getOrder(), 1u) << "order bits 12-15";
}

TEST_F(EffectVFRCollisionTest, stopModesAndGrowingRadii) {
    // With no bounces allowed the first hit goes straight to the stop mode. Mode 0 ends the
    // particle and mode 5 stops it, both at one radius above the floor. Mode 2 lets it fly on, so
    // its position stays at y = -1, below the floor.
    const struct {
        u8 mStop;
        u32 mResult;
        u8 mState;
        f32 mY;
    } cases[] = {{0, 0x10, U::MotionEnded, 0.5f},
                 {2, 0x18, U::MotionFlying, -1.0f},
                 {5, 0x16, U::MotionStopped, 0.5f}};
    for (const auto& c : cases) {
        uEffectVFR* unit = nullptr;
        U::Generator& g = bouncing(c.mStop, 0, unit);
        U::Motion m = headOf(g, 0);
        ZeVector3 pos = {0, -1, 0}, delta = {0, -2, 0};
        EXPECT_EQ(vfrCollideParticle(pos, *unit, g, m, {0, 1, 0}, {0, -2, 0}, delta), c.mResult)
            << int(c.mStop);
        EXPECT_EQ(m.mCollideFlags & 3, c.mState) << int(c.mStop);
        EXPECT_NEAR(pos.y, c.mY, 1e-4f) << int(c.mStop);
        EXPECT_EQ(m.mCollideWait, 1u);
    }
    uEffectVFR* unit = nullptr;
    U::Generator& g = bouncing(0, 0, unit);
    U::Motion m = headOf(g, 0);
    m.mCollideFlags |= U::kMotionGrowing;
    // The wait keeps the floor test out of the next calls while the radius still grows. Two calls
    // take it from 3 to 1.
    m.mCollideWait = 3;
    // Radius 0.5 grows by the growth at +4 up to the start radius plus the maximum at +12.
    alignas(16) u8 block[0x30] = {};
    const f32 start = 0.5f, growth = 0.25f, most = 0.3f;
    std::memcpy(block + 4, &growth, 4);
    std::memcpy(block + 8, &start, 4);
    std::memcpy(block + 12, &most, 4);
    // The span views the local block, so the shrink value written below takes effect without
    // setting the span again.
    g.mCollision = ZeByteSpan(block, sizeof(block));
    ZeVector3 pos, delta;
    vfrCollideParticle(pos, *unit, g, m, {}, {}, delta);
    EXPECT_FLOAT_EQ(m.mCollideRadius, 0.75f);
    // The first call gave 0.5 + 0.25 = 0.75. This one would reach 1.0, but the limit is 0.5 + 0.3
    // = 0.8, and reaching it also clears the growing bit.
    vfrCollideParticle(pos, *unit, g, m, {}, {}, delta);
    EXPECT_FLOAT_EQ(m.mCollideRadius, 0.8f) << "clamped";
    EXPECT_FALSE(m.mCollideFlags & U::kMotionGrowing);
    EXPECT_EQ(m.mCollideWait, 1u) << "the wait counts down";
    const f32 shrink = -1.0f;
    std::memcpy(block + 4, &shrink, 4);
    // The clamp cleared the bit, so it has to be set again before the radius can change: 0.8 - 1 =
    // -0.2 is below 0.
    m.mCollideFlags |= U::kMotionGrowing;
    EXPECT_EQ(vfrCollideParticle(pos, *unit, g, m, {}, {}, delta), 1u) << "a radius below 0 dies";
}

TEST_F(EffectVFRTest, pointSetSamplesFollowTheirModeAndOptions) {
    // The strip gets two parts, which the entries choose by number: part 0 is a rail of four
    // points 10 apart on the X axis, part 1 a single triangle.
    StripPart rail, sheet;
    for (u32 i = 0; i < 4; ++i)
        rail.mPoints.push_back(stripPoint({10.0f * f32(i), 0, 0}, {0, 1, 0}));
    sheet.mPoints = {stripPoint({0, 0, 0}, {0, 1, 0}), stripPoint({10, 0, 0}, {0, 1, 0}),
                     stripPoint({0, 0, 10}, {0, 1, 0})};
    sheet.mTriangles = {{0, 1, 2}};
    hold<rEffectStrip>("points", "efs", buildStrip({rail, sheet}));
    // Option bits that are combined with a mode in the low bits of the word: 0 takes the points
    // themselves, 1 to 3 take linear, Hermite and cubic spans, and 4 takes triangles.
    constexpr u32 kSeq = 0x100, kReverse = 0x200, kClosed = 0x800, kCentre = 0x1000;
    // The emission points are spread evenly over the spans. An open rail has three spans, so four
    // points fall on its corners. A closed one has a fourth span back to the start, so three
    // points are 4/3 of a span apart: birth 1 lies a third into the second span, 10 + 3.33 =
    // 13.33, and birth 2 two thirds into the third, 26.67. Later births wrap round.
    const struct {
        const char* mName;
        u32 mWord, mList, mPoints;
        std::vector<f32> mX;
    } cases[] = {
        {"points in order", 0 | kSeq, 0, 0, {0, 10, 20, 30, 0}},
        {"points in reverse", 0 | kReverse, 0, 0, {30, 20, 10, 0, 30}},
        {"four emission points on an open rail", 1 | kSeq, 0, 4, {0, 10, 20, 30, 0}},
        {"three emission points on a closed rail", 1 | kSeq | kClosed, 0, 3, {0, 13.333333f, 26.666666f, 0}},
        {"span centres", 1 | kSeq | kCentre, 0, 0, {5, 15, 25, 5}},
        {"Hermite centres, the last span linear", 2 | kSeq | kCentre, 0, 0, {5, 15, 25}},
        {"cubic centres", 3 | kSeq | kCentre, 0, 0, {5, 15, 25}},
    };
    u32 n = 0;
    for (const auto& c : cases) {
        // The u16 at 0xd2 is the upper half of the u32 at 0xd0, so the word must be written first;
        // in the other order it would set the list number back to 0.
        VfrEntry e = endlessEntry();
        e.pointSet("points")
            .common<u32>(0xd0, c.mWord)
            .common<u16>(0xd2, u16(c.mList))
            .common<u32>(0xd4, c.mPoints);
        for (u32 i = 0; i < 3; ++i)
            e.common<f32>(0x120 + 8 * i, 1.0f);
        uEffectVFR* unit = playing(list("sample" + std::to_string(n++), {e}));
        U::Generator& g = *unit->getGenerator(0);
        for (u32 birth = 0; birth < c.mX.size(); ++birth) {
            // The last argument decides who chooses: true picks a point for this birth and stores
            // the choice in the record, false uses the stored choice. The second call passes birth
            // 99, which must therefore make no difference.
            U::EmitRecord record = {};
            ZeVector3 pos, dir;
            ASSERT_TRUE(vfrSamplePath(dir, g, *unit, pos, record, birth, true)) << c.mName;
            expectNear(pos, {c.mX[birth], 0, 0}, std::string(c.mName) + " birth " + std::to_string(birth));
            expectNear(dir, {0, 1, 0}, c.mName);
            const u32 cursor = *unit->getRandomIndexPtr();
            record.mPoint = {0, 5, 0};
            ZeVector3 again;
            ASSERT_TRUE(vfrSamplePath(dir, g, *unit, again, record, 99, false));
            expectNear(again, {c.mX[birth], 5, 0}, "the stored choice plus the record's offset");
            EXPECT_EQ(*unit->getRandomIndexPtr(), cursor) << "no draw for a stored choice";
        }
    }

    VfrEntry triangle = endlessEntry();
    triangle.pointSet("points").common<u32>(0xd0, 4 | kCentre).common<u16>(0xd2, 1).scale({1, 1, 1});
    // The triangle's centre is (10/3, 0, 10/3), and the factor 2 in these three floats moves it to
    // 20/3.
    for (u32 i = 0; i < 3; ++i)
        triangle.common<f32>(0x120 + 8 * i, 2.0f);
    uEffectVFR* unit = playing(list("triangle", {triangle}));
    U::EmitRecord record = {};
    ZeVector3 pos, dir;
    ASSERT_TRUE(vfrSamplePath(dir, *unit->getGenerator(0), *unit, pos, record, 0, true));
    expectNear(pos, {20.0f / 3.0f, 0, 20.0f / 3.0f}, "the centre of the triangle, scaled by triple C");

    // The strip has parts 0 and 1, so list 5 does not exist. The second generator names no strip
    // at all. Both must answer false.
    VfrEntry empty = endlessEntry();
    empty.common<u32>(0xd0, 0 | kSeq).common<u16>(0xd2, 5).pointSet("points");
    uEffectVFR* missing = playing(list("noList", {empty, endlessEntry()}));
    EXPECT_FALSE(vfrSamplePath(dir, *missing->getGenerator(0), *missing, pos, record, 0, true))
        << "no such list";
    EXPECT_FALSE(vfrSamplePath(dir, *missing->getGenerator(1), *missing, pos, record, 0, true))
        << "no point set";
}

TEST_F(EffectVFRTest, emissionDirectionsForcesAndSmallRoutines) {
    // Mode 1 points along the offset (0, 5, 0) and mode 2 against it, with the length taken from
    // the scale of 2 and not from the offset. Mode 3 is valid but gives a zero vector.
    const struct {
        u8 mMode;
        bool mIsValid;
        ZeVector3 mDir;
    } modes[] = {{0, false, {}}, {1, true, {0, 2, 0}}, {2, true, {0, -2, 0}}, {3, true, {}}};
    u32 n = 0;
    for (const auto& c : modes) {
        VfrEntry e = endlessEntry();
        e.common<u8>(0xcd, c.mMode).scale({2, 2, 2});
        uEffectVFR* unit = playing(list("emitDir" + std::to_string(n++), {e}));
        // Starts with a value no case expects, which shows that mode 0 clears the vector although
        // it answers false.
        ZeVector3 dir = {9, 9, 9};
        EXPECT_EQ(unit->getEmitDir(*unit->getGenerator(0), {0, 5, 0}, dir), c.mIsValid) << int(c.mMode);
        EXPECT_EQ(dir, c.mDir) << int(c.mMode);
    }

    VfrEntry forced = endlessEntry();
    forced.motion<u32>(0x04, 1);
    uEffectVFR* unit = playing(list("force", {forced, endlessEntry()}));
    mpSystem->setForceVec({0, 0, 3});
    // The unit takes over the system's force here, so this has to run after setForceVec and before
    // applyForce.
    unit->updateForce();
    U::Motion motion = {};
    motion.mMotionValue = 2.0f;
    ZeVector3 pos = {1, 1, 1};
    EXPECT_EQ(unit->applyForce(*unit->getGenerator(0), motion, pos), 0u);
    // The force is multiplied by the motion value: z becomes 1 + 3 x 2 = 7.
    EXPECT_EQ(pos, ZeVector3(1, 1, 7));
    unit->applyForce(*unit->getGenerator(1), motion, pos);
    EXPECT_EQ(pos, ZeVector3(1, 1, 7)) << "without the force bit";

    // The code is put together from three bits: 0x100 adds 4, 0x200 adds 2 and 0x1000 adds 1. The
    // secondary value is 0xFF if exactly one of 0x100 and 0x200 is set, and 0 if neither or both
    // are.
    const struct {
        u32 mOptions;
        u8 mCode, mSecondary;
    } facings[] = {{0, 0, 0},        {0x1000, 1, 0},    {0x200, 2, 0xFF}, {0x1200, 3, 0xFF},
                   {0x100, 4, 0xFF}, {0x1100, 5, 0xFF}, {0x300, 6, 0},    {0x1300, 7, 0}};
    for (const auto& f : facings) {
        u8 code = 9, secondary = 9;
        vfrPolygonFacing(f.mOptions, code, secondary);
        EXPECT_EQ(code, f.mCode) << f.mOptions;
        EXPECT_EQ(secondary, f.mSecondary) << f.mOptions;
    }
    // The base sits at bit 12 and the range at bit 22. A range of 0 gives the base for whatever
    // number is passed in; a range of 3 includes its upper end, so 10 % 4 = 2 is added to 7.
    EXPECT_EQ(vfrPickPacked(7u << 12, 12345), 7u);
    EXPECT_EQ(vfrPickPacked(7u << 12 | 3u << 22, 10), 7u + 10 % 4);
    ZeVector4 trail[6] = {{1, 1, 1, 0}, {2, 2, 2, 0}, {5, 6, 7, 0}, {6, 6, 7, 0}, {5, 9, 7, 0}, {3, 3, 3, 0}};
    // Points 3 and 4 become offsets from point 2: 6 - 5 = 1 in x and 9 - 6 = 3 in y. Point 5 keeps
    // its value.
    vfrRebaseTrail(0, trail, 2);
    EXPECT_EQ(trail[3].x, 1.0f);
    EXPECT_EQ(trail[4].y, 3.0f);
    EXPECT_EQ(trail[5].x, 3.0f) << "only the count points after the base";
}

TEST_F(EffectVFRTest, fadeBlocksGiveFadedGeneratorsTheirWorldDirection) {
    // The rotation is a quarter turn about Z, which takes the local +X to the world's +Y.
    VfrEntry e = endlessEntry(4);
    // Fade with the direction pair (type byte 2 bits 0 and 5); the fade block: axis +X (code 0), order 0, no
    // turn.
    e.type<u8>(2, 0x21)
        .type<u16>(0x36, 0x100)
        .type<u32>(0x100, 0x0000)
        .rotation({0, 0, 0.70710677f, 0.70710677f});
    e.placement(0x300);
    uEffectVFR* unit = playing(list("faded", {e}));
    const U::Generator& g = *unit->getGenerator(0);
    EXPECT_EQ(g.mDrawType, 20u) << "the faded line";
    EXPECT_TRUE(g.mDrawFlags & U::DrawDirPair);
    expectNear(g.mLocalDir, {1, 0, 0}, "the local direction");
    expectNear(g.mWorldDir[0], {0, 1, 0}, "turned by the generator's rows");
    EXPECT_EQ(g.mWorldDir[1], g.mWorldDir[0]);
    // The u16 at 0x36 of the type block gives the offset of the fade block, here 0x100.
    EXPECT_EQ(vfrFadeBlock(g.mTypeParam).data(), g.mTypeParam.data() + 0x100);
    U::Generator& writable = *unit->getGenerator(0);
    // Without this bit one update fills both world slots; with it just one slot is written. The
    // new direction lies on the axis of the turn, so it comes out unchanged.
    writable.mDrawFlags |= U::DrawDirSlot;
    writable.mLocalDir = {0, 0, 1};
    vfrUpdateGeneratorDir(writable);
    expectNear(writable.mWorldDir[1], {0, 0, 1}, "the slot of bit 12");
    expectNear(writable.mWorldDir[0], {0, 1, 0}, "the other slot kept");
}

TEST_F(EffectVFRCollisionTest, aBounceStartsTheNextStepFromTheReflectedStepWithoutFall) {
    uEffectVFR* unit = nullptr;
    U::Generator& g = bouncing(1, 2, unit);
    U::Particle* p = vfrTakeParticle(g);
    ASSERT_NE(p, nullptr);
    // The motion data lies inside the particle record, mMotionOfs bytes from its start.
    auto& m = *reinterpret_cast<U::MotionFree*>(reinterpret_cast<u8*>(p) + g.mMotionOfs);
    m = {};
    // The assignment goes through the base type and so fills just the common head. The fields that
    // MotionFree adds keep the zeros set above, which is why the clear comes first.
    static_cast<U::Motion&>(m) = headOf(g, 2);
    m.mVelocity = {0, -2, 0};
    m.mFallSpeed = 0.0f;
    p->mPos[0] = p->mPos[1] = {0, 1, 0, 0};
    // The position has two slots, and mState names the current one. After the flip the step writes
    // its result there, while the other slot holds the position it started from.
    p->mState ^= 1;
    EXPECT_TRUE(vfrMotionStep(g, *p, *unit, nullptr) & 0x20) << "bounced";
    const ZeVector4& at = p->mPos[p->mState];
    expectNear({at.x, at.y, at.z}, {0, 0.6f, 0}, "put back above the floor");
    expectNear(m.mVelocity, {0, 1, 0}, "the reflected step");
    EXPECT_EQ(m.mFallSpeed, 0.0f);
}

}  // namespace
