/*
 * Checks the laser sight in two parts: how a beam is cut into strips, and how the unit copies its
 * owner's beam. The cutting is tested through a static function with a callback, so it needs no
 * unit or resource. The unit tests use a shooter whose beam points can be set freely, and call
 * move() to carry a change over to the sight.
 */
#include "uVelderEffectLaserSight.h"

#include "EffectUnitSupport.h"
#include "uCharacter.h"

#include <cmath>

namespace {

/// A shooter whose weapon logic left these beam points.
class Shooter : public uCharacter {
public:
    ZeVector3 getLaserStartPos() const override { return mStart; }
    ZeVector3 getLaserEndPos() const override { return mEnd; }
    bool isLaserHit() const override { return mHit; }
    ZeVector3 mStart, mEnd;
    bool mHit = false;
};

struct Strip {
    ZeVector3 mFrom, mTo;
    u32 mFromColor, mToColor;
};

// Collects the strips in the order they are emitted, which runs from the beam's end back to its
// start. The checks on the first and last strip depend on that order.
std::vector<Strip> strips(const ZeVector3& start, const ZeVector3& end, bool hit, f32 divide) {
    std::vector<Strip> out;
    uVelderEffectLaserSight::forEachStrip(start, end, hit, 0x00FFFFFF, divide,
                                          [&](const ZeVector3& a, u32 ca, const ZeVector3& b, u32 cb) {
                                              out.push_back({a, b, ca, cb});
                                          });
    return out;
}

}  // namespace

TEST(VelderEffectLaserSightBeam, theBeamIsAFadingEndThenEqualSolidSegmentsOfTheDivideDistance) {
    const ZeVector3 origin;
    // Without a hit the last 50 units fade, and the rest is divided: 250 gives a fade and 200 /
    // 200 = 1 solid part. On a hit the whole length is divided and the count rounded down, so 450
    // / 200 gives 2 parts of 225. A solid beam has at least 1 part and at most 1000, and a divide
    // distance of 0 or less gives 1.
    const struct {
        const char* mpWhat;
        f32 mLength;
        bool mHit;
        f32 mDivide;
        u32 mStrips;
        bool mFades;
    } cases[] = {
        {"length 0", 0.0f, false, 200.0f, 0, false},
        {"length 0 on a hit", 0.0f, true, 200.0f, 0, false},
        {"shorter than the fade", 30.0f, false, 200.0f, 1, true},
        {"fade and one solid part", 250.0f, false, 200.0f, 2, true},
        {"a hit: no fade", 450.0f, true, 200.0f, 2, false},
        {"divide beyond the length", 120.0f, true, 500.0f, 1, false},
        {"at most 1000 segments", 5000.0f, true, 1.0f, 1000, false},
        {"divide 0", 400.0f, true, 0.0f, 1, false},
        {"divide below 0", 400.0f, false, -5.0f, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpWhat);
        const ZeVector3 end(0, 0, c.mLength);
        const std::vector<Strip> out = strips(origin, end, c.mHit, c.mDivide);
        ASSERT_EQ(out.size(), c.mStrips);
        // front() and back() need at least one strip.
        if (out.empty())
            continue;
        EXPECT_EQ(out.front().mFrom, end) << "drawn from the end";
        EXPECT_EQ(out.front().mFromColor, c.mFades ? 0u : 0x00FFFFFFu);
        EXPECT_EQ(out.back().mTo, origin) << "the last point is the start exactly";
        if (c.mFades) {
            // The fade can't be longer than the beam: length 250 leaves 200, and length 30 leaves
            // 0.
            EXPECT_NEAR(out.front().mTo.z, c.mLength - std::min(50.0f, c.mLength), 1e-3f);
        }
        // Compared exactly, because a strip has to start at the very point where the one before it
        // ended, or the beam would show gaps.
        for (size_t i = 1; i < out.size(); ++i)
            EXPECT_EQ(out[i].mFrom, out[i - 1].mTo);
    }
    // Beyond 1000 x the divide distance the segments are equal and longer than it.
    const std::vector<Strip> many = strips(origin, {0, 0, 5000}, true, 1.0f);
    for (const Strip& s : {many.front(), many[500], many.back()})
        EXPECT_NEAR(length(s.mTo - s.mFrom), 5.0f, 1e-2f);
}

class VelderEffectLaserSightTest : public EffectUnitTest {};

TEST_F(VelderEffectLaserSightTest, theSightFollowsItsOwnersBeamAndEndsWithItsSynchroBit) {
    // Must come before the set is written below, since this case depends on there being none.
    uVelderEffectLaserSight missing(nullptr, 2);
    EXPECT_EQ(missing.getState(), u32(cUnit::StateKillRequested)) << "no effect set: the sight kills itself";

    write(uVelderEffectLaserSight::kSetPath, {element()}, {0});
    Shooter owner;
    owner.mStart = {0, 10, 0};
    owner.mEnd = {0, 10, 300};
    owner.mSynchroFlag = 0x2;
    uVelderEffectLaserSight sight(&owner, 0x2);
    ASSERT_EQ(sight.getState(), u32(cUnit::StateCreated));
    EXPECT_EQ(sight.mpChar, &owner);
    EXPECT_EQ(sight.getPos(), owner.mStart);
    EXPECT_EQ(sight.mEndPos, owner.mEnd);
    EXPECT_EQ(sight.mLaserColor, 0x00FFFFFFu);
    EXPECT_EQ(sight.mDivideDist, 200.0f);
    EXPECT_EQ(sight.mSynchroFlag, 0x2u);

    // The start stays at (0, 10, 0), so the beam is now (30, 0, 0) and its unit direction (1, 0,
    // 0).
    owner.mEnd = {30, 10, 0};
    owner.mHit = true;
    sight.move();
    EXPECT_EQ(sight.getState(), u32(cUnit::StateCreated));
    EXPECT_EQ(sight.mEndPos, owner.mEnd);
    EXPECT_TRUE(sight.mHitFlag);
    EXPECT_EQ(sight.getDir(), ZeVector3(1, 0, 0));
    // The sight was tied to bit 0x2, which the owner no longer has.
    owner.mSynchroFlag = 0x1;
    sight.move();
    EXPECT_EQ(sight.getState(), u32(cUnit::StateKillRequested)) << "ended within one frame";

    // Without an owner the beam keeps its default points and never ends through one.
    uVelderEffectLaserSight alone(nullptr, 0x2);
    EXPECT_EQ(alone.getPos(), ZeVector3());
    EXPECT_EQ(alone.mEndPos, ZeVector3(0, 0, 200));
    alone.move();
    EXPECT_EQ(alone.getState(), u32(cUnit::StateCreated));
    EXPECT_EQ(alone.getDir(), ZeVector3(0, 0, 1));
}
