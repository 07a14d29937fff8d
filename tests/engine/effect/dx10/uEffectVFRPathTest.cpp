/*
 * Checks how the points of ropes, smooth bows and jagged bows are laid out. `PathFixture` supplies
 * the path record, the point area and the particle's path block, and the tests put their inputs
 * into that block by byte offset. The shaping functions write into the fixture's cells, which are
 * then compared. State lives in that memory between calls: a rope step builds on the points before
 * it, and a jagged bow reuses its stored offsets.
 */
#include "EffectExpect.h"
#include "EffectVFRFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace effect_test;
using U = uEffectVFR;

namespace {

/// A path record over its own point area and a particle path block, with both slots equal.
struct PathFixture {
    // `mpPoints` points into this same object, so a copied fixture would still refer to the cells
    // of the first one. Where two tables of `n` points are used, `n` may be 16 at most, as there
    // are 32 cells.
    explicit PathFixture(u8 n) {
        mRecord.mPointNum = n;
        mRecord.mpPoints = reinterpret_cast<u8*>(mCells);
    }
    template <class T>
    void put(u32 at, T v) {
        // A byte copy works at any offset, aligned or not. Nothing checks that `at` plus the size
        // stays within the 176 bytes.
        std::memcpy(mBlock + at, &v, sizeof(T));
    }
    void putBoth(u32 at, const ZeVector3& v) {
        // The two slots are 16 bytes apart. Filling both makes the result independent of the slot
        // a function reads, and copying 12 bytes leaves the 4 between them alone.
        std::memcpy(mBlock + at, &v.x, 12);
        std::memcpy(mBlock + at + 16, &v.x, 12);
    }
    ZeVector3* points() { return mCells; }
    // Begins right behind the N points in use, not at a fixed cell. Jagged bows keep their offsets
    // here.
    ZeVector3* second() { return mCells + mRecord.mPointNum; }

    alignas(16) ZeVector3 mCells[32] = {};
    alignas(16) u8 mBlock[176] = {};
    U::PathRecord mRecord = {};
};

// The span does not own its bytes, so the string has to outlive it; the tests use named locals for
// that.
ZeByteSpan span(const std::string& s) { return {reinterpret_cast<const u8*>(s.data()), u32(s.size())}; }

}  // namespace

TEST(EffectVFRPathTest, ropesLayOutAndHoldTheirSegmentLength) {
    // Only the start pinned, no tangents: every point at H, and it stays there.
    PathFixture collapsed(4);
    // Three segments share the length of 6, but points that lie on one spot give no direction in
    // which to push them apart.
    collapsed.put<f32>(64, 6.0f);
    collapsed.put<f32>(64 + 4, 6.0f);
    collapsed.put<f32>(88, 0.5f);
    const ZeVector3 h = {1, 2, 3};
    vfrResetRope(collapsed.mRecord, collapsed.mBlock, h, {}, 0, 0.0f);
    for (u32 step = 0; step < 3; ++step)
        vfrStepRope(collapsed.mRecord, collapsed.mBlock, h, {}, 0, 0.0f, 1.0f);
    for (u32 i = 0; i < 4; ++i)
        expectNear(collapsed.points()[i], h, "collapsed");

    // A short segment is pushed out to the rest length in one step.
    PathFixture shortRope(2);
    shortRope.put<f32>(64, 3.0f);
    shortRope.put<f32>(68, 3.0f);
    // Set by hand without a reset. With two points the single segment has the whole length of 3 as
    // its rest length.
    shortRope.points()[1] = {0.5f, 0, 0};
    vfrStepRope(shortRope.mRecord, shortRope.mBlock, {}, {}, 0, 0.0f, 1.0f);
    EXPECT_NEAR(length(shortRope.points()[1] - shortRope.points()[0]), 3.0f, 1e-5f);

    // Both ends pinned with two points: nothing moves between them.
    PathFixture pinned(2);
    // 0xC0 pins both ends. They have to stay 9 apart although no length is put in and a start
    // tangent is set.
    pinned.put<u16>(80, 0xC0);
    pinned.put<f32>(84, 1.0f);
    pinned.putBoth(0, {0, 5, 0});
    vfrResetRope(pinned.mRecord, pinned.mBlock, {0, 0, 0}, {9, 0, 0}, 0, 0.0f);
    vfrStepRope(pinned.mRecord, pinned.mBlock, {0, 0, 0}, {9, 0, 0}, 0, 0.0f, 1.0f);
    expectNear(pinned.points()[0], {0, 0, 0}, "start");
    expectNear(pinned.points()[1], {9, 0, 0}, "end");

    // A pre-run count of 0 only lays the rope out.
    PathFixture laid(5), reset(5);
    for (PathFixture* f : {&laid, &reset}) {
        f->putBoth(0, {0, 1, 0});
        // Four segments share 8 along +Y, 2 each, which puts the middle point at 4.
        f->put<f32>(64, 8.0f);
        f->put<f32>(68, 8.0f);
        f->put<f32>(84, 2.0f);
    }
    vfrLayRope(laid.mRecord, laid.mBlock, {}, {}, 0, 0.0f);
    vfrResetRope(reset.mRecord, reset.mBlock, {}, {}, 0, 0.0f);
    // Compares the 32 cells byte by byte, so whatever is kept behind the five points has to agree
    // as well.
    EXPECT_EQ(std::memcmp(laid.mCells, reset.mCells, sizeof(laid.mCells)), 0);
    expectNear(laid.points()[4], {0, 8, 0}, "along the start tangent by the length");
    expectNear(laid.points()[2], {0, 4, 0}, "inner points evenly between");
}

TEST(EffectVFRPathTest, bowsLieOnTheLineOrBendByTheirAmount) {
    const std::string block(128, '\0');
    const ZeVector3 h = {0, 0, 0}, e = {4, 0, 0};
    // Two points: only the ends.
    PathFixture two(2);
    // A mark in the first cell behind the two points, to reveal a write past them.
    two.mCells[2] = {7, 7, 7};
    vfrShapeBow(0, e, h, 0.0f, two.mRecord, span(block), two.mBlock);
    expectNear(two.points()[0], h, "start");
    expectNear(two.points()[1], e, "end");
    EXPECT_EQ(two.mCells[2], ZeVector3(7, 7, 7)) << "nothing past the table";

    for (u32 arc : {0u, 1u}) {
        PathFixture flat(5);
        flat.put<u32>(60, arc);
        flat.putBoth(0, {0, 1, 0});
        vfrShapeBow(0, e, h, 0.0f, flat.mRecord, span(block), flat.mBlock);
        for (u32 i = 0; i < 5; ++i)
            expectNear(flat.points()[i], {f32(i), 0, 0}, "amount 0: evenly on the line");
    }
    PathFixture arc(5);
    arc.put<u32>(60, 1);
    // The bend is full halfway along and nothing at the ends: (2, 0, 0) rises by 2 to (2, 2, 0).
    arc.put<f32>(56, 2.0f);
    arc.putBoth(0, {0, 1, 0});
    vfrShapeBow(0, e, h, 0.0f, arc.mRecord, span(block), arc.mBlock);
    expectNear(arc.points()[2], {2, 2, 0}, "the middle point by the full bow");
    expectNear(arc.points()[0], h, "ends unmoved");
}

TEST_F(EffectVFRTest, jaggedBowsKeepTheirOffsetsUntilAsked) {
    std::string block(128, '\0');
    const u32 word = 1u << 25;
    std::memcpy(&block[48], &word, 4);
    const ZeVector3 h = {0, 0, 0};
    PathFixture f(5);
    f.put<f32>(80, 1.0f);
    // Bit 0 at 62 asks for new offsets. The draw counter at 84 is still 0, so the draws are
    // entries 1 to 3, and taking off 0.5 centres them on zero.
    f.put<u16>(62, 1);
    vfrShapeJaggedBow(f.mRecord, span(block), f.mBlock, h, {0, 0, -4}, 0, 0.0f);
    const ZeVector3 offset = f.second()[1];
    const f32* table = mpSystem->getRandomRateTable();
    // The chord along -Z turns the drawn offsets half a turn about +Y: x and z negated.
    EXPECT_NEAR(offset.x, -(table[1] - 0.5f), 1e-5f);
    EXPECT_NEAR(offset.y, table[2] - 0.5f, 1e-5f);
    EXPECT_NEAR(offset.z, -(table[3] - 0.5f), 1e-5f);
    u16 flags = 0;
    std::memcpy(&flags, f.mBlock + 62, 2);
    EXPECT_EQ(flags & 1, 0) << "the request is taken";
    // A chord twice as long, without a new request. Point 1 of 5 lies a quarter along, at z = -2,
    // and the stored offset is added without growing with the chord.
    vfrShapeJaggedBow(f.mRecord, span(block), f.mBlock, h, {0, 0, -8}, 0, 0.0f);
    EXPECT_EQ(f.second()[1], offset) << "no new draws";
    expectNear(f.points()[1], ZeVector3(0, 0, -2) + offset, "the same offset on the new bow");
}

TEST_F(EffectVFRTest, aJaggedBowWithoutInnerPointsStillTakesTheRequest) {
    std::string block(128, '\0');
    const u32 word = (1u << 24) | (1u << 25);
    std::memcpy(&block[48], &word, 4);
    // With one point, start and end share a cell and the end wins; with two, nothing lies between
    // them.
    for (u8 n : {u8(1), u8(2)}) {
        PathFixture f(n);
        f.put<f32>(80, 1.0f);
        f.put<u16>(62, 1);
        // A counter of 7 shows that it was left alone; starting from 0, a reset would go
        // unnoticed.
        f.put<u32>(84, 7);
        vfrShapeJaggedBow(f.mRecord, span(block), f.mBlock, {1, 2, 3}, {0, 0, -4}, 0, 0.0f);
        u16 flags = 0;
        u32 counter = 0;
        std::memcpy(&flags, f.mBlock + 62, 2);
        std::memcpy(&counter, f.mBlock + 84, 4);
        EXPECT_EQ(flags & 1, 0) << "the request is taken, N = " << u32(n);
        EXPECT_EQ(counter, 7u) << "no inner point, no draw, N = " << u32(n);
        expectNear(f.points()[n - 1], {0, 0, -4}, "the last point is the end");
        if (n == 2)
            expectNear(f.points()[0], {1, 2, 3}, "the first point is the start");
    }
}
