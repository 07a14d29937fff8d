/*
 * Gives hand-built particle histories to the trail, ribbon, curve ribbon and point array draw
 * functions and checks the primitive records that come out. A test configures a generator by
 * writing raw entry fields at byte offsets, places a particle, overwrites its point history in
 * memory, then calls draw with one draw function and a slice. Positions, colours, texture
 * coordinates and record counts are compared with values worked out by hand. Two fixtures carry
 * the helpers, because the two trail kinds lay out their histories differently: one keeps a
 * current and a previous set of points, the other keeps two rails. Interpolating variants are
 * exercised by setting the frame fraction before drawing.
 */
#include "VfrTrailDraw.h"
#include "VfrCurveRibbonDraw.h"
#include "VfrDrawFixture.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace effect_test;
using namespace effect_file;
using U = uEffectVFR;

namespace {

// Both colours have full alpha and differ in red and blue, so a swapped head and tail shows up,
// and a faded alpha can be read directly as 255 times the fade.
constexpr u32 kHead = 0xFF0000FF, kTail = 0xFFFF0000;

// Covers particles whose history is two consecutive sets of n points, the current set first and
// the previous one after it.
class VfrTrailDrawTest : public VfrDrawTest {
protected:
    /// A line generator (type 4) of `n` points with colour fade `fade` and span `span`.
    U::Generator& lines(u32 n, u8 fade = 0, u8 span = 0, u32 drawFlags = 0) {
        // The point count is stored in one byte, so n has to stay below 256. Draw flag 0x20000 is
        // what the moving-run tests pass to restrict drawing to points that moved.
        return generator(4, [&](VfrEntry& e) {
            e.type<u8>(0x41, u8(n)).type<u8>(0x42, fade).type<u8>(0x43, span).type<u32>(4, drawFlags);
        });
    }
    /// A particle at `pos` whose previous history set holds `points` (relative to it).
    template <class T>
    T& trail(U::Generator& g, u32 n, const std::vector<ZeVector3>& points, const ZeVector3& pos = {}) {
        T& p = particle<T>(g, pos);
        // The history starts mTypeOfs bytes into the particle, so it is reached by byte arithmetic
        // rather than through a member of T.
        auto* history = reinterpret_cast<ZeVector4*>(reinterpret_cast<u8*>(&p) + g.mTypeOfs);
        // The n given here must equal the generator's point count, because it also fixes where the
        // previous set begins. Both sets get the same points, so a test of blending has to change
        // one of them afterwards.
        for (u32 i = 0; i < n; ++i) {
            // A list shorter than n is padded with its last point, so a single point makes a trail
            // that stands still. The list must not be empty, since back() needs an element.
            const ZeVector3 v = i < points.size() ? points[i] : points.back();
            history[n + i] = history[i] = {v.x, v.y, v.z, 0.0f};
        }
        // First index is the set, second is head or tail. Equal sets keep the colours constant
        // whatever the frame fraction.
        p.mColor[0][0] = p.mColor[1][0] = kHead;
        p.mColor[0][1] = p.mColor[1][1] = kTail;
        p.mKey[0] = 0x1;
        return p;
    }
    static std::vector<ZeVector3> straight(u32 n, f32 step = 1.0f) {
        std::vector<ZeVector3> out;
        for (u32 i = 0; i < n; ++i)
            out.push_back({f32(i) * step, 0, 0});
        return out;
    }
    static std::vector<u32> colours(const sPrim::Record& r) {
        std::vector<u32> out;
        for (u32 i = 0; i < r.mCount; ++i)
            out.push_back(r.getVertices()[i].mColour);
        return out;
    }
};

TEST_F(VfrTrailDrawTest, wholeTrailsFadeTheirColourAlongThePoints) {
    // Fade 2 with span 4 rises over points 0 to 4 and falls over points 4 to 10, so the tail
    // colour is reached at vertex 4 and the head colour returns at vertex 10.
    U::Generator& g = lines(11, 0x02, 4);
    ASSERT_GT(mpUnit->getDrawWorkSize(), 0u);
    trail<U::LineParticle>(g, 11, straight(11), {0, 5, 0});
    const auto records = draw(&vfrDrawTrailPlainLines, g, slice());
    ASSERT_EQ(records.size(), 1u);
    ASSERT_EQ(records[0]->mCount, 11u);
    const sPrim::Vertex* v = records[0]->getVertices();
    EXPECT_EQ(v[0].mColour, kHead) << "factor 0";
    EXPECT_EQ(v[4].mColour, kTail) << "factor 1 at the span";
    EXPECT_EQ(v[10].mColour, kHead) << "factor 0 at the end";
    EXPECT_EQ(v[3].x, 3.0f);
    EXPECT_EQ(v[3].y, 5.0f) << "history points follow the particle";
}

TEST_F(VfrTrailDrawTest, movingRunsDrawOnlyThePointsThatMoved) {
    U::Generator& g = lines(11, 0x02, 4, 0x20000);
    // Points 0-2 stand still, 3-7 move a unit apart, 8-10 stand still: the run is points 2 to 7.
    std::vector<ZeVector3> points = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    // Adds x = 1 to 5 as points 3 to 7. The next push repeats x = 5 as point 8, and the helper's
    // padding fills points 9 and 10 with it.
    for (u32 i = 1; i <= 5; ++i)
        points.push_back({f32(i), 0, 0});
    points.push_back({5, 0, 0});
    trail<U::LineParticle>(g, 11, points);
    // Padding turns this one point into eleven identical ones, so the particle has no moving
    // segment.
    trail<U::LineParticle>(g, 11, {{0, 0, 0}});
    const auto records = draw(&vfrDrawTrailPlainLines, g, slice());
    ASSERT_EQ(records.size(), 1u) << "the particle that has not moved draws nothing";
    ASSERT_EQ(records[0]->mCount, 6u);
    // Span 4 over 6 points of 11 is 4 x 5 / 10 = 2.
    const std::vector<u32> got = colours(*records[0]);
    // The peak sits at vertex 2 of the run rather than 4, because the span is scaled down to the
    // run's length and the fade restarts at the run's first point.
    EXPECT_EQ(got[0], kHead);
    EXPECT_EQ(got[2], kTail);
    EXPECT_EQ(got[5], kHead);
    EXPECT_EQ(records[0]->getVertices()[0].x, 0.0f);
    EXPECT_EQ(records[0]->getVertices()[5].x, 5.0f);
}

TEST_F(VfrTrailDrawTest, shortTrailsAndMissingSlicesDrawNothing) {
    U::Generator& g = lines(4);
    trail<U::LineParticle>(g, 4, straight(4));
    // The trail itself is drawable with four points, so the null slice is the sole reason for an
    // empty result here.
    EXPECT_TRUE(draw(&vfrDrawTrailPlainLines, g, nullptr).empty());
    EXPECT_EQ(mpPrim->getBatch(0).getTrans(), nullptr) << "no batch opened without a slice";
    // A single point has no segment to draw, even with a valid slice.
    U::Generator& one = lines(1);
    trail<U::LineParticle>(one, 1, {{0, 0, 0}});
    EXPECT_TRUE(draw(&vfrDrawTrailPlainLines, one, slice()).empty()) << "N = 1";
}

TEST_F(VfrTrailDrawTest, lineStripsRunTheirTextureAlongTheCell) {
    U::Generator& g = generator(3, [](VfrEntry& e) { e.type<u8>(0x161, 4); });
    // A 64 x 64 texture.
    auto& refs = const_cast<rEffectList::EffectListRefs&>(*g.mpEntryRes);
    // One texel is 1/64 of the texture, which is 4096 / 64 = 64 units in 4.12 coordinates.
    refs.mTexelSize[0] = refs.mTexelSize[1] = 1.0f / 64.0f;
    auto& p = trail<U::LineStripParticle>(g, 4, straight(4));
    p.mPattern = {0, 1, 4, 3, 0.0f, 0.0f};
    p.mPatternPos[0] = p.mPatternPos[1] = 2.0f;  // cell (32, 16, 16, 16) of set 1
    const auto records = draw(&vfrDrawTrailLines, g, slice());
    ASSERT_EQ(records.size(), 1u);
    const sPrim::Vertex* v = records[0]->getVertices();
    // The cell spans texels 16 to 32 in v, so 1024 to 2048. Points advance by a quarter of 1024,
    // giving 1280 and 1536, but the last point takes the cell's end, 2048, instead of 1792.
    const s16 expectedV[4] = {1024, 1280, 1536, 2048};
    for (u32 i = 0; i < 4; ++i) {
        EXPECT_EQ(v[i].mUV[0], 2048) << i;
        EXPECT_EQ(v[i].mUV[1], expectedV[i]) << "start, 1/4, 2/4, then the end: " << i;
    }
}

TEST_F(VfrTrailDrawTest, fadedStripsScaleAlphaAndSkipWhatFadesOut) {
    // Fade block at 0x1C0: a near ramp from 0 to 20 units, per particle.
    U::Generator& g = generator(4, [](VfrEntry& e) {
        // The u16 at 0x36 holds the offset of the fade block, so the values written from 0x1C0
        // onwards take effect through it.
        e.type<u8>(2, 1).type<u8>(0x41, 3).type<u16>(0x36, 0x1C0).type<u32>(0x1C0, 0x14);
        e.type<f32>(0x1D0, 0.0f).type<f32>(0x1D4, 20.0f).type<f32>(0x1D8, 100.0f).type<f32>(0x1DC, 200.0f);
    });
    // The draw function is passed explicitly below, so this separately checks that an entry with a
    // fade block selects draw type 20.
    EXPECT_EQ(g.mDrawType, 20);
    trail<U::LineParticle>(g, 3, straight(3), {0, 0, 0});   // 10 units away: 0.5
    trail<U::LineParticle>(g, 3, straight(3), {0, 0, 10});  // at the camera: 0
    const auto records = draw(&vfrDrawFadedTrailPlainLines, g, slice());
    ASSERT_EQ(records.size(), 1u);
    for (u32 c : colours(*records[0]))
        EXPECT_EQ(c >> 24, 127u) << "255 x 0.5, truncated";
}

TEST_F(VfrTrailDrawTest, interpolatedTrailsBlendBothHistories) {
    U::Generator& g = lines(3);
    fraction(0.5f);
    auto& p = trail<U::LineParticle>(g, 3, straight(3));
    auto* history = reinterpret_cast<ZeVector4*>(reinterpret_cast<u8*>(&p) + g.mTypeOfs);
    // The helper wrote y = 0 to both sets, so lifting the current one to 4 puts the halfway point
    // at y = 2.
    for (u32 i = 0; i < 3; ++i)
        history[i].y = 4.0f;  // the current set
    // Moves the current position alone. The previous one stays at z = 0, so the blended particle
    // adds z = 1 to its points.
    p.mPos[0] = {0, 0, 2, 0};
    const auto records = draw(&vfrDrawTrailPlainLinesLerp, g, slice());
    ASSERT_EQ(records.size(), 1u);
    // Point 1 combines both blends: x = 1 from the history, y = (0 + 4) / 2 = 2, and z = (0 + 2) /
    // 2 = 1 from the particle position.
    const sPrim::Vertex& v = records[0]->getVertices()[1];
    EXPECT_EQ(ZeVector3(v.x, v.y, v.z), ZeVector3(1, 2, 1));
}

TEST_F(VfrTrailDrawTest, interpolatedMovingRunsAreFoundOnTheBlendedPoints) {
    // The previous history stands still at 0; the current one puts its last two points at x2 and x3.
    const struct {
        const char* mName;
        f32 mX2, mX3;
        u32 mCount;
    } cases[] = {
        {"halfway the last two segments move a unit", 2.0f, 4.0f, 3},
        {"halfway the last segment moves 0.3, at or below the limit", 0.0f, 0.6f, 0},
    };
    for (const auto& c : cases) {
        U::Generator& g = lines(4, 0, 0, 0x20000);
        fraction(0.5f);
        auto& p = trail<U::LineParticle>(g, 4, {{0, 0, 0}});
        auto* history = reinterpret_cast<ZeVector4*>(reinterpret_cast<u8*>(&p) + g.mTypeOfs);
        // In the first case the blended x values are 0, 0, 1, 2, so the run covers points 1 to 3
        // and its vertices lie at 0, 1, 2. In the second they are 0, 0, 0, 0.3, and no segment
        // counts as moving.
        history[2].x = c.mX2;
        history[3].x = c.mX3;
        const auto records = draw(&vfrDrawTrailPlainLinesLerp, g, slice());
        ASSERT_EQ(records.size(), c.mCount ? 1u : 0u) << c.mName;
        // With no record expected, records[0] below would read past the end of an empty vector.
        if (c.mCount == 0)
            continue;
        ASSERT_EQ(records[0]->mCount, c.mCount) << c.mName;
        for (u32 i = 0; i < c.mCount; ++i)
            EXPECT_EQ(records[0]->getVertices()[i].x, f32(i)) << c.mName << " point " << i;
    }
}

TEST_F(VfrTrailDrawTest, ribbonWidthsRunFromHeadToTailByTheirFade) {
    // Side B of a ribbon point is offset by +width in 16ths, biased by 32768.
    const struct {
        const char* mName;
        u8 mFade;
        f32 mWidths[3];
    } cases[] = {
        {"no fade: the head width throughout", 0x00, {2, 2, 2}},
        {"linear", 0x01, {2, 3, 4}},
        {"rise then fall over span 1", 0x02, {2, 4, 2}},
    };
    for (const auto& c : cases) {
        U::Generator& g =
            generator(1, [&c](VfrEntry& e) { e.type<u8>(353, 3).type<u8>(356, c.mFade).type<u8>(357, 1); });
        auto& p = trail<U::RibbonParticle>(g, 3, straight(3));
        // The second component is the head width and the third the tail width, as the expected
        // widths show. Both sets match, so the widths do not depend on the frame fraction.
        p.mDraw[0] = p.mDraw[1] = {0.0f, 2.0f, 4.0f, 0.0f};
        const auto records = draw(&vfrDrawTrailRibbons, g, slice());
        ASSERT_EQ(records.size(), 1u) << c.mName;
        for (u32 i = 0; i < 3; ++i) {
            // Each ribbon point produces two vertices, side A and then side B, hence index 2 * i +
            // 1. The offset is copied out of the vertex's raw option bytes; a width of 3 reads
            // 32768 + 48 = 32816.
            u16 offset;
            std::memcpy(&offset, records[0]->getVertices()[2 * i + 1].mOptions, 2);
            EXPECT_EQ(offset, u16(32768 + c.mWidths[i] * 16)) << c.mName << " point " << i;
        }
    }
}

TEST_F(VfrTrailDrawTest, ribbonsTakeTheCellOfTheirPatternValue) {
    // Set 1 holds 16 x 16 cells along y = 16; texels in 16ths on the ribbon's vertices.
    const struct {
        const char* mName;
        VfrDraw mDraw;
        f32 mFraction;
        s16 mCellX;
    } cases[] = {
        {"the step path: the previous value 2", &vfrDrawTrailRibbons, 0.0f, 32},
        {"halfway from 2 to 3 rounds up to 3", &vfrDrawTrailRibbonsLerp, 0.5f, 48},
    };
    for (const auto& c : cases) {
        U::Generator& g = generator(1, [](VfrEntry& e) { e.type<u8>(353, 3); });
        // The step case leaves the fraction alone and expects the value of set 1. The
        // interpolating case blends 2 and 3 to 2.5, which picks cell 3 at x = 3 x 16 = 48.
        if (c.mFraction != 0.0f)
            fraction(c.mFraction);
        auto& p = trail<U::RibbonParticle>(g, 3, straight(3));
        p.mPattern = {0x8001, 1, 4, 3, 0.0f, 0.0f};
        // The fourth component is the pattern value here. The sets differ in it alone, so the
        // chosen cell tells which value was used.
        p.mDraw[1] = {0.0f, 2.0f, 2.0f, 2.0f};
        p.mDraw[0] = {0.0f, 2.0f, 2.0f, 3.0f};
        const auto records = draw(c.mDraw, g, slice());
        ASSERT_EQ(records.size(), 1u) << c.mName;
        const sPrim::Vertex* v = records[0]->getVertices();
        EXPECT_EQ(v[0].mUV[0], c.mCellX * 16) << c.mName << ": side A at the cell's left";
        EXPECT_EQ(v[1].mUV[0], (c.mCellX + 16) * 16) << c.mName << ": side B at its right";
        EXPECT_EQ(v[0].mUV[1], 16 * 16) << c.mName << ": the head at its top";
        // Three points make six vertices, so index 5 is side B of the last point.
        EXPECT_EQ(v[5].mUV[1], 32 * 16) << c.mName << ": the tail at its bottom";
    }
}

// Covers trails that store two rails in one history: the first capacity entries are rail A and the
// next capacity entries are rail B. There is no second set for the previous step, unlike in the
// fixture above.
class VfrCurveRibbonTest : public VfrDrawTest {
protected:
    U::Generator& ribbons(u8 capacity = 8, u8 steps = 4) {
        return generator(15, [&](VfrEntry& e) { e.type<u8>(0x160, capacity).type<u8>(0x163, steps); });
    }
    /// A particle whose trail holds `points` on rail A (newest first) and the same 10 units up on rail B.
    U::TrailParticle& trail(U::Generator& g, const std::vector<ZeVector3>& points) {
        auto& p = particle<U::TrailParticle>(g);
        // Rail B starts at this capacity, so it is read back from the entry to match the
        // generator. More points than that would make rail A overwrite rail B.
        const u32 capacity = vfrRead<u8>(g.mTypeParam, 0x160);
        auto* history = reinterpret_cast<ZeVector4*>(reinterpret_cast<u8*>(&p) + g.mTypeOfs);
        for (u32 i = 0; i < points.size(); ++i) {
            history[i] = {points[i].x, points[i].y, points[i].z, 0.0f};
            history[capacity + i] = {points[i].x, points[i].y + 10.0f, points[i].z, 0.0f};
        }
        // The number of valid points is kept apart from the capacity. Entries beyond it are left
        // unset by this helper.
        p.mHistoryNum = u32(points.size());
        p.mColor[0][0] = p.mColor[1][0] = kHead;
        p.mColor[0][1] = p.mColor[1][1] = kTail;
        p.mKey[0] = 0x1;
        return p;
    }
    static ZeVector3 pos(const sPrim::Record& r, u32 i) {
        const sPrim::Vertex& v = r.getVertices()[i];
        return {v.x, v.y, v.z};
    }
};

TEST_F(VfrCurveRibbonTest, trailsOfOneTwoAndThreePoints) {
    const struct {
        const char* mName;
        std::vector<ZeVector3> mPoints;
        u32 mQuads;
    } cases[] = {
        {"one point", {{0, 0, 0}}, 0},
        {"two points: one quad whatever the steps", {{0, 0, 0}, {10, 0, 0}}, 1},
        {"three points: three spans through two inserted points", {{0, 0, 0}, {10, 0, 0}, {20, 5, 0}}, 12},
        {"all points at one place", {{3, 3, 3}, {3, 3, 3}, {3, 3, 3}, {3, 3, 3}}, 0},
    };
    // The default of four steps splits every span into four quads. Three points are drawn as four,
    // so 3 spans x 4 steps = 12 quads, while two points are the exception and give one.
    for (const auto& c : cases) {
        U::Generator& g = ribbons();
        trail(g, c.mPoints);
        camera({0, 0, 10});
        EXPECT_EQ(draw(&vfrDrawCurveRibbons, g, slice()).size(), c.mQuads) << c.mName;
    }
}

TEST_F(VfrCurveRibbonTest, aStraightTrailStaysStraightAndContinuousFromHeadToTail) {
    U::Generator& g = ribbons();
    trail(g, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}, {40, 0, 0}});
    const auto quads = draw(&vfrDrawCurveRibbons, g, slice());
    ASSERT_EQ(quads.size(), 16u) << "four spans of four steps";
    for (u32 k = 0; k < quads.size(); ++k) {
        for (u32 i = 0; i < 4; ++i) {
            EXPECT_NEAR(pos(*quads[k], i).y, i < 2 ? 0.0f : 10.0f, 1e-4f) << "quad " << k << " vertex " << i;
            // Bit 0 of the vertex index selects the older end of a quad and bit 1 selects rail B.
            // Spans of 10 units in four steps advance 2.5 per quad, so quad 3 runs from x = 7.5 to
            // 10.
            EXPECT_NEAR(pos(*quads[k], i).x, 2.5f * f32(k + (i & 1)), 1e-3f)
                << "quad " << k << " vertex " << i;
        }
        if (k + 1 < quads.size()) {
            // Neighbouring quads do not share vertices, so the older end of one must match the
            // newer end of the next on rail A here, and on rail B in the check after it.
            EXPECT_EQ(pos(*quads[k], 1), pos(*quads[k + 1], 0)) << "no gap after quad " << k;
            EXPECT_EQ(pos(*quads[k], 3), pos(*quads[k + 1], 2)) << "no gap after quad " << k;
        }
    }
    EXPECT_EQ(quads.front()->getVertices()[0].mColour, kHead) << "the newest end";
    EXPECT_EQ(quads.back()->getVertices()[1].mColour, kTail) << "the oldest end";
}

TEST_F(VfrCurveRibbonTest, theColourFollowsTheLengthNotThePointIndex) {
    U::Generator& g = ribbons(8, 1);
    // Spans of 10 and 30 units: the middle point lies a quarter of the way along.
    trail(g, {{0, 0, 0}, {10, 0, 0}, {40, 0, 0}, {41, 0, 0}});
    const auto quads = draw(&vfrDrawCurveRibbons, g, slice());
    ASSERT_EQ(quads.size(), 3u);
    // The whole trail is 41 units long, so the point at x = 10 lies at about 0.244. A fade by
    // point index would put it at 1/3.
    const f32 a = 10.0f / 41.0f;
    // The expected blend goes through the same conversion and packing as a vertex colour, so the
    // two packed values can be compared directly.
    EXPECT_EQ(quads[0]->getVertices()[1].mColour,
              sPrim::packColour(vfrVertexColour(effectLerpColor(kHead, kTail, a))));
}

TEST_F(VfrCurveRibbonTest, theCellRunsAlongTheRibbonByItsLengthOrAcrossItWhenTurned) {
    // Spans of 10, 10 and 20 units: the along-coordinates 0, 1/4, 1/2 and 1. Cell 0 is texels 0 to 8 of a
    // 64 x 64 texture: 0 to 512 in 4.12.
    const f32 along[4] = {0.0f, 0.25f, 0.5f, 1.0f};
    // Flag 0 runs the cell along the ribbon in u, and 0x1000 turns it so that the length runs in
    // v.
    for (const u16 flags : {u16(0), u16(0x1000)}) {
        U::Generator& g = ribbons(8, 1);
        auto& refs = const_cast<rEffectList::EffectListRefs&>(*g.mpEntryRes);
        refs.mTexelSize[0] = refs.mTexelSize[1] = 1.0f / 64.0f;
        trail(g, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {40, 0, 0}}).mPattern = {flags, 0, 8, 7, 0.0f, 0.0f};
        const auto quads = draw(&vfrDrawCurveRibbons, g, slice());
        ASSERT_EQ(quads.size(), 3u) << flags;
        for (u32 k = 0; k < 3; ++k) {
            for (u32 i = 0; i < 4; ++i) {
                // The length coordinate depends on the vertex's end and the edge on its rail. For
                // quad 1, vertices 0 and 2 get 128 and vertices 1 and 3 get 256.
                const s16 runs = s16(512.0f * along[k + (i & 1)]), edge = (i & 2) ? 512 : 0;
                // Turned, rail A keeps the cell's right edge and rail B its left.
                const s16 u = flags ? s16(512 - edge) : runs, v = flags ? runs : edge;
                const sPrim::Vertex& vertex = quads[k]->getVertices()[i];
                EXPECT_EQ(vertex.mUV[0], u) << "flags " << flags << " quad " << k << " vertex " << i;
                EXPECT_EQ(vertex.mUV[1], v) << "flags " << flags << " quad " << k << " vertex " << i;
            }
        }
    }
}

TEST_F(VfrCurveRibbonTest, aFullTrailShrinksItsOldestEndOnTheInterpolatedPath) {
    U::Generator& g = ribbons(3, 1);
    fraction(0.5f);
    // Three points fill the capacity of 3. At fraction 0.5 the oldest one, at x = 20, is drawn
    // halfway towards its predecessor at x = 10, so the ribbon ends at 15.
    trail(g, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    const auto quads = draw(&vfrDrawCurveRibbonsLerp, g, slice());
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_NEAR(pos(*quads.back(), 1).x, 15.0f, 1e-4f) << "rail A pulled halfway to its predecessor";
    EXPECT_NEAR(pos(*quads.back(), 3).x, 15.0f, 1e-4f) << "rail B too";
}

TEST_F(VfrCurveRibbonTest, aTrailSteppedTwiceAFrameKeepsOnlyPointsFarFromTheLastKeptOnEitherRail) {
    const struct {
        const char* mName;
        f32 mRailBLift;  // extra height of rail B's second point
        std::vector<f32> mQuadStarts;
    } cases[] = {
        // 0, 20 and 40 survive; the three points become four.
        {"points within ten units on both rails drop", 0.0f, {0.0f, 20.0f / 3.0f, 80.0f / 3.0f}},
        {"a point far from the last kept on rail B only stays", 20.0f, {0.0f, 5.0f, 20.0f}},
    };
    for (const auto& c : cases) {
        // At 120 steps a second and 60 frames a second the unit runs two steps a frame.
        U::Generator& g = generator(
            15, [](VfrEntry& e) { e.type<u8>(0x160, 8).type<u8>(0x163, 1); }, 120.0f);
        // Moving the unit may emit particles of its own, so the active list is emptied afterwards.
        // That leaves the trail built below as the one particle whose quads are counted.
        mpUnit->move();
        while (g.mpActiveHead)
            vfrFreeParticle(g, g.mpActiveHead);
        // Establishes the premise of the test: dropping close points is expected when the unit
        // runs more than one step per frame.
        ASSERT_GT(mpUnit->getStepRate(), 1.0f);
        // Distances are taken from the last kept point. On level rails 5 is dropped for being 5
        // from 0, and 26 for being 6 from 20. The ribbon through 0, 20 and 40 then has inserted
        // points at 20/3 and 80/3 in place of the middle one.
        U::TrailParticle& p = trail(g, {{0, 0, 0}, {5, 0, 0}, {20, 0, 0}, {26, 0, 0}, {40, 0, 0}});
        // Index 8 + 1 is the second point of rail B, the capacity being 8. A lift of 20 puts it
        // about 20.6 from the first point, so 5 stays; 26 still drops, and the four points 0, 5,
        // 20 and 40 give three quads.
        reinterpret_cast<ZeVector4*>(reinterpret_cast<u8*>(&p) + g.mTypeOfs)[8 + 1].y += c.mRailBLift;
        const auto quads = draw(&vfrDrawCurveRibbons, g, slice());
        ASSERT_EQ(quads.size(), c.mQuadStarts.size()) << c.mName;
        for (u32 k = 0; k < quads.size(); ++k)
            EXPECT_NEAR(pos(*quads[k], 0).x, c.mQuadStarts[k], 1e-4f) << c.mName << " quad " << k;
        EXPECT_NEAR(pos(*quads.back(), 1).x, 40.0f, 1e-4f) << c.mName << ": the oldest point ends the ribbon";
    }
}

TEST_F(VfrTrailDrawTest, pointArraysDrawTheirPointsUnblendedWhileColoursBlend) {
    U::Generator& g = generator(14, [](VfrEntry& e) { e.type<u8>(0x41, 3).type<u8>(0x46, 1); });
    // The point table is dereferenced below, so a null one has to end the test here.
    ASSERT_NE(g.mpPathTable, nullptr);
    fraction(0.5f);
    // Distinct, nonzero current and previous positions would show in the vertices if the
    // particle's position were added to the array points.
    auto& p = particle<U::LineParticle>(g, {7, 7, 7});
    p.mPos[0] = {9, 9, 9, 0};
    p.mColor[1][0] = p.mColor[1][1] = 0xFF000000;
    p.mColor[0][0] = p.mColor[0][1] = 0xFF0000FE;
    // The points live outside the particle, in the table record selected by its index, so there is
    // one copy of them and nothing to blend.
    auto& path = reinterpret_cast<U::PathRecord*>(g.mpPathTable)[p.mIndex];
    auto* points = reinterpret_cast<ZeVector4*>(path.mpPoints);
    for (u32 i = 0; i < 3; ++i)
        points[i] = {f32(i), 1, 2, 0};
    const auto records = draw(&vfrDrawArrayPlainLinesLerp, g, slice());
    ASSERT_EQ(records.size(), 1u);
    ASSERT_EQ(records[0]->mCount, 3u);
    const sPrim::Vertex& v = records[0]->getVertices()[2];
    EXPECT_EQ(ZeVector3(v.x, v.y, v.z), ZeVector3(2, 1, 2)) << "the array's own point";
    // Red is 0x00 in the previous set and 0xFE in the current one, so halfway it is 0x7F.
    EXPECT_EQ(v.mColour, sPrim::packColour(vfrVertexColour(0xFF00007F))) << "the colour halfway";
}

TEST_F(VfrTrailDrawTest, pointArraysDrawEveryPointWhateverTheMovingRunFlag) {
    U::Generator& g =
        generator(14, [](VfrEntry& e) { e.type<u8>(0x41, 3).type<u8>(0x46, 1).type<u32>(4, 0x20000); });
    auto& p = particle<U::LineParticle>(g);
    p.mKey[0] = 0x1;
    auto* points =
        reinterpret_cast<ZeVector4*>(reinterpret_cast<U::PathRecord*>(g.mpPathTable)[p.mIndex].mpPoints);
    // Identical points contain no moving segment, so a draw that obeyed the flag 0x20000 would
    // give no record, as in the moving-run test above.
    for (u32 i = 0; i < 3; ++i)
        points[i] = {4, 4, 4, 0};
    const auto records = draw(&vfrDrawArrayPlainLines, g, slice());
    ASSERT_EQ(records.size(), 1u) << "points that do not move still draw";
    EXPECT_EQ(records[0]->mCount, 3u);
}

TEST_F(VfrCurveRibbonTest, aFadedRibbonOfFadeZeroLeavesTheOthersDrawn) {
    // Per-particle near ramp from 0 to 20 units: the particle at the camera fades to 0.
    U::Generator& g = generator(15, [](VfrEntry& e) {
        e.type<u8>(0x160, 8).type<u8>(0x163, 1).type<u8>(2, 1).type<u16>(0x36, 0x1C0).type<u32>(0x1C0, 0x14);
        e.type<f32>(0x1D0, 0.0f).type<f32>(0x1D4, 20.0f).type<f32>(0x1D8, 100.0f).type<f32>(0x1DC, 200.0f);
    });
    // The fade block makes this entry select draw type 26, checked here because the draw function
    // is named explicitly below.
    ASSERT_EQ(g.mDrawType, 26);
    trail(g, {{0, 0, 0}, {10, 0, 0}});
    U::TrailParticle& atCamera = trail(g, {{0, 0, 0}, {10, 0, 0}});
    // Both sets are moved, so the distance to the camera is 0 in either. The first particle stays
    // 10 units away and fades to 10 / 20 = 0.5.
    atCamera.mPos[0] = atCamera.mPos[1] = {0, 0, 10, 0};
    const auto quads = draw(&vfrDrawFadedCurveRibbons, g, slice());
    // Each two-point trail would give one quad, so a single quad means that the particle at the
    // camera was skipped without ending the loop for the other.
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0]->getVertices()[0].mColour >> 24, 127u) << "the other at half alpha";
}

}  // namespace
