/*
 * Checks the geometry that VFR generators compute for their particles: orientation matrices, the
 * points of strips, trail edges with their history, relaxed node chains, and the colour, mirror
 * and sort key helpers. Parameter blocks are laid out byte by byte with Params, and results are
 * read back from raw particle or shape memory with small memcpy readers, so the offsets in the
 * tests are the record layout itself. Most strip and trail tests take a particle from the
 * generator's pool, set its size and position, run one setup routine and then inspect the type
 * block at mTypeOfs. Where random draws matter, the unit is pointed at a cursor owned by the test
 * or the generator, and its movement counts the draws.
 */
#include "EffectDirection.h"
#include "EffectExpect.h"
#include "EffectVFRFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <tuple>

using namespace effect_test;
using namespace effect_file;
using U = uEffectVFR;

namespace {

// Copies the bytes out and does not cast the pointer, so an offset needs no alignment and no
// object of type T has to live there.
template <class T>
T shapeValueAt(const u8* base, u32 at) {
    T v;
    std::memcpy(&v, base + at, sizeof(T));
    return v;
}

ZeVector3 vectorAt(const u8* base, u32 at) {
    return {shapeValueAt<f32>(base, at), shapeValueAt<f32>(base, at + 4), shapeValueAt<f32>(base, at + 8)};
}

// Cells are 16 bytes apart, but only the first three floats are read; the fourth word may hold
// other data.
ZeVector3 shapeCellAt(const u8* base, u32 i) {
    f32 v[3];
    std::memcpy(v, base + 16 * i, sizeof(v));
    return {v[0], v[1], v[2]};
}

/// A shape record of `k` nodes with its tables, and a parameter block.
struct ShapeBuffer {
    // Room for the header, 48 bytes of tables per node and 16 spare bytes for the alignment. The
    // node count is set here because vfrShapeBuild gets no count of its own and takes it from the
    // shape.
    explicit ShapeBuffer(u16 k) : mBytes(sizeof(U::Shape) + 48 * size_t(k) + 16) { shape().mNodeNum = k; }
    U::Shape& shape() { return *reinterpret_cast<U::Shape*>(aligned()); }
    u8* aligned() {
        // Rounds up to the next multiple of 16, so an address ending in 8 moves on by 8 bytes and
        // one ending in 0 stays.
        return reinterpret_cast<u8*>((reinterpret_cast<uintptr_t>(mBytes.data()) + 15) & ~uintptr_t(15));
    }
    std::vector<u8> mBytes;
};

// A zeroed parameter block that is filled by byte offset. The offset plus the size of the value
// has to stay within the size given to the constructor.
struct Params {
    explicit Params(size_t size = 128) : mBytes(size, 0) {}
    template <class T>
    Params& put(u32 at, T v) {
        std::memcpy(mBytes.data() + at, &v, sizeof(T));
        return *this;
    }
    // The span points into mBytes, so the Params object must live until the call that uses the
    // span has returned.
    ZeByteSpan span() const { return ZeByteSpan(mBytes.data(), u32(mBytes.size())); }
    std::vector<u8> mBytes;
};

}  // namespace

TEST_F(EffectVFRTest, orientationMatricesFollowTheirFlags) {
    VfrEntry e = endlessEntry(4);
    e.scale({1, 1, 1}).randomScalar(1, 0).rotation({0, 0, 0.70710677f, 0.70710677f}).placement(0x300);
    uEffectVFR* unit = playing(list("orient", {e}));
    U::Generator& g = *unit->getGenerator(0);
    const ZeVector3 quarter = {0, 0, kZeHalfPi};
    // Axis 6 ignores the direction even with 0x80: the local part then the generator's frame.
    const ZeMatrix framed = vfrOrientMatrix(quarter, g, 2.0f, *unit, 0, 6, {1, 0, 0}, U::ParticleDirValid);
    // The local part scales (1, 0, 0) to (2, 0, 0) and the quarter turn takes that to (0, 2, 0);
    // the generator's frame is applied last.
    expectNear(transformVector({1, 0, 0}, framed), transformVector({0, 2, 0}, g.mLocalMatrix), "axis 6");
    const ZeMatrix local = vfrOrientMatrix(quarter, g, 2.0f, *unit, 0, 4, {1, 0, 0}, 0x20000 | 0x80);
    expectNear(transformVector({1, 0, 0}, local), {0, 2, 0}, "0x20000 keeps the local part only");
    // A direction exactly opposite the axis: a half turn, no division by zero.
    const ZeMatrix opposite = vfrOrientMatrix({}, g, 1.0f, *unit, 0, 4, {0, 0, -1}, 0x180);
    expectNear(transformVector({0, 0, 1}, opposite), {0, 0, -1}, "+Z onto -Z");
    // One transformed vector does not touch all the elements, so each is tested for a NaN or an
    // infinity that a zero-length turn axis would leave behind.
    for (u32 r = 0; r < 4; ++r)
        for (u32 c = 0; c < 4; ++c)
            EXPECT_TRUE(std::isfinite(opposite.m[r][c]));

    // Bit 16 scales after the turn: the stretch stays on the frame's X whatever the angles.
    const ZeVector3 stretch = {2, 1, 1};
    const ZeMatrix own = vfrOrientMatrixScaled(*unit, stretch, 0, 6, {}, 0x20000, g, quarter);
    expectNear(transformVector({1, 0, 0}, own), {0, 2, 0}, "without bit 16 the particle's own X stretches");
    // The flag is set on the generator itself, so the matrix without it had to be built first.
    g.mDrawFlags |= U::DrawScaleAfterRotation;
    // The turn comes first: X goes to Y, where the stretch has no effect, and Y goes to -X, which
    // is then doubled to -2.
    const ZeMatrix after = vfrOrientMatrixScaled(*unit, stretch, 0, 6, {}, 0x20000, g, quarter);
    expectNear(transformVector({1, 0, 0}, after), {0, 1, 0}, "with bit 16");
    expectNear(transformVector({0, 1, 0}, after), {-2, 0, 0}, "the frame's X stretches");
    // The angles are checked through the matrix they give, since different Euler angles can
    // describe the same turn.
    const ZeVector3 angles =
        vfrDirToAngles({0, 1, 0}, U::ParticleWorldDir | U::ParticleDirValid, *unit, g, 0, 4);
    expectNear(transformVector({0, 0, 1}, effectEulerToMatrix(0, angles)), {0, 1, 0}, "angles of the turn");
}

TEST_F(EffectVFRTest, stripPointsArePlacedAlongTheirLineOrTable) {
    VfrEntry line = endlessEntry(4);
    // Byte 0x40 holds the strip's code and 0x41 its number of points. Together they size the block
    // that a particle has for its strip.
    line.type<u8>(0x40, 4).type<u8>(0x41, 2).scale({1, 1, 1}).randomScalar(1, 0);
    uEffectVFR* unit = playing(list("stripLine", {line}));
    U::Generator& g = *unit->getGenerator(0);
    U::Particle* p = vfrTakeParticle(g);
    // A record just taken is cleared, so size and position are set by hand for both states.
    p->mSize[0] = p->mSize[1] = 1.0f;
    p->mPos[0] = p->mPos[1] = {3, 0, 0, 0};
    // The mode block of strip mode 4: length 5 along +X (line axis code 0), no turn.
    Params mode;
    mode.put<u32>(48, 0x660).put<f32>(56, 5.0f);
    U::EmitRecord record = {};
    vfrStripSetup(*unit, g, *p, 2, 4, 0, 0, mode.span(), {}, 0, record);
    const u8* points = reinterpret_cast<const u8*>(p) + g.mTypeOfs;
    // Point k of state s is cell 2 * s + k. The points are offsets, so point 0 is zero although
    // the particle stands at x = 3.
    for (u32 s = 0; s < 2; ++s) {
        expectNear(shapeCellAt(points, 2 * s), {}, "point 0 at the particle");
        expectNear(shapeCellAt(points, 2 * s + 1), {5, 0, 0}, "point 1 at the full length");
    }

    // Strip mode 0 (and any mode without a routine) leaves the points at the particle's position.
    U::Particle* q = vfrTakeParticle(g);
    q->mPos[0] = {1, 2, 3, 0};
    // The two point lists take cells 0 to 3, two points for each state, so the position list
    // starts at cell 4.
    vfrStripSetup(*unit, g, *q, 2, 7, 0, 0, mode.span(), {}, 0, record);
    const u8* placed = reinterpret_cast<const u8*>(q) + g.mTypeOfs;
    expectNear(shapeCellAt(placed, 4), {1, 2, 3}, "custom mode: the position list");
    expectNear(shapeCellAt(placed, 0), {}, "custom mode: zero points");
    // A mode whose records outgrow the block the type block sized writes nothing.
    U::Particle* r = vfrTakeParticle(g);
    r->mPos[0] = {1, 1, 1, 0};
    // The block was sized for code 4 and is too small for mode 3. The cell is still zero from the
    // clearing of the record.
    vfrStripSetup(*unit, g, *r, 2, 3, 0, 0, mode.span(), {}, 0, record);
    EXPECT_EQ(shapeCellAt(reinterpret_cast<const u8*>(r) + g.mTypeOfs, 0), ZeVector3());
    vfrStripSetup(*unit, g, *r, 2, 5, 3, 0, mode.span(), {}, 0, record);
    EXPECT_TRUE(r->mFlags & 0x800) << "strip mode 5 with a sub-mode above 2 only marks the particle";
}

TEST_F(EffectVFRTest, stripModesFillTheirRecordsFromTheirModeBlocks) {
    // Type 4 generators whose code sizes the block for two points (codes 1 to 3), and type 14 generators,
    // always of code 5, sized by their sub-mode for three points.
    std::vector<VfrEntry> entries;
    // Rows 0 to 2 of the unit have the codes 1 to 3, and rows 3 to 5 the sub-modes 0 to 2. The
    // blocks below refer to the generators by these rows.
    for (u8 code : {1, 2, 3}) {
        VfrEntry e = endlessEntry(4);
        e.type<u8>(0x40, code).type<u8>(0x41, 2).scale({1, 1, 1}).randomScalar(1, 0);
        entries.push_back(e);
    }
    for (u8 sub : {0, 1, 2}) {
        VfrEntry e = endlessEntry(14);
        e.type<u8>(0x41, 3).type<u8>(0x46, sub).scale({1, 1, 1}).randomScalar(1, 0);
        entries.push_back(e);
    }
    uEffectVFR* unit = playing(list("stripModes", entries));
    ASSERT_EQ(unit->getGeneratorNum(), 6u);
    // The unit draws through this variable, so a test can set the starting point and count draws
    // by the difference. It must outlive the unit's use of it.
    u32 cursor = 0;
    unit->useRandomIndex(&cursor);
    auto take = [&](u32 row) {
        U::Generator& g = *unit->getGenerator(row);
        U::Particle* p = vfrTakeParticle(g);
        p->mSize[0] = p->mSize[1] = 1.0f;
        p->mPos[0] = p->mPos[1] = {1, 2, 3, 0};
        u8* block = reinterpret_cast<u8*>(p) + g.mTypeOfs;
        // Fills the block with a pattern after the pool has cleared it, so that a word the setup
        // leaves alone can be told from one it sets to zero.
        std::memset(block, 0xAB, vfrTypeBlockSize(*unit, g.mTypeParam, g.mType));
        return std::make_pair(p, block);
    };
    const U::EmitRecord record = {{4, 5, 6}, 7, 8, 0.25f, 0.5f};

    // Mode 1: scale (2, 1, 1), a quarter turn about z, points (1, 0, 0) and (0, 0, 1) from the point table.
    {
        auto [p, block] = take(0);
        const U::Generator& g = *unit->getGenerator(0);
        Params mode(144);
        mode.put<f32>(0, 2.0f)
            .put<f32>(8, 1.0f)
            .put<f32>(16, 1.0f)
            .put<f32>(64, kZeHalfPi)
            .put<u32>(96, 0x600);
        // The point table starts at 112 with 16 bytes per point: 112 is x of point 0, and 144 - 8
        // = 136 is z of point 1.
        mode.put<f32>(112, 1.0f).put<f32>(144 - 8, 1.0f);
        cursor = 0;
        vfrStripSetup(*unit, *unit->getGenerator(0), *p, 2, 1, 0, 0, mode.span(), {}, 0, record);
        // The values come out exactly as given, yet the draws are still made. Leaving them out
        // would shift the numbers that later users of the cursor receive.
        EXPECT_EQ(cursor, 12u) << "six draws for the scale and six for the angles";
        for (u32 at : {64u, 76u})
            expectNear(vectorAt(block, at), {2, 1, 1}, "both scale slots");
        for (u32 at : {100u, 112u})
            expectNear(vectorAt(block, at), {0, 0, kZeHalfPi}, "both angle slots");
        for (u32 s = 0; s < 2; ++s) {
            // Point 0 is stretched from 1 to 2 on X and turned to (0, 2, 0). Point 1 lies on Z,
            // where neither the stretch nor the turn changes it. The generator's frame follows for
            // both.
            expectNear(shapeCellAt(block, 2 * s), transformVector({0, 2, 0}, g.mLocalMatrix),
                       "stretched, then turned");
            expectNear(shapeCellAt(block, 2 * s + 1), transformVector({0, 0, 1}, g.mLocalMatrix),
                       "on the turn's axis");
        }
    }
    // Mode 2: mode 0's lists, then the emission record without its fourth word.
    {
        auto [p, block] = take(1);
        // The temporary Params lives until the end of the whole call, so its span stays valid
        // throughout.
        vfrStripSetup(*unit, *unit->getGenerator(1), *p, 2, 2, 0, 0, Params().span(), {}, 0, record);
        for (u32 i = 0; i < 2; ++i) {
            EXPECT_EQ(shapeCellAt(block, i), ZeVector3()) << "point list 0";
            EXPECT_EQ(shapeCellAt(block, 2 + i), ZeVector3()) << "point list 1";
            EXPECT_EQ(shapeCellAt(block, 4 + i), ZeVector3(1, 2, 3)) << "the position list";
        }
        // The record follows the six cells of the three lists, 6 x 16 = 96 bytes in.
        EXPECT_EQ(vectorAt(block, 96), ZeVector3(4, 5, 6));
        EXPECT_EQ(shapeValueAt<u32>(block, 108), 0xABABABABu) << "word 3 is not written";
        EXPECT_EQ(shapeValueAt<u32>(block, 112), 7u);
        EXPECT_EQ(shapeValueAt<u32>(block, 116), 8u);
        EXPECT_EQ(shapeValueAt<f32>(block, 120), 0.25f);
        EXPECT_EQ(shapeValueAt<f32>(block, 124), 0.5f);
    }
    // Mode 3: a chain of two nodes rooted at the particle, copied into both point lists.
    {
        auto [p, block] = take(2);
        Params shape;
        shape.put<u8>(4, 3).put<f32>(8, 4.0f).put<f32>(40, 0.5f).put<f32>(48, 1.0f).put<u16>(112, 10);
        vfrStripSetup(*unit, *unit->getGenerator(2), *p, 2, 3, 0, 0, shape.span(), {}, 0, record);
        // The shape lies behind the two point lists: two lists of two cells of 16 bytes make 64.
        auto& head = *reinterpret_cast<U::Shape*>(block + 64);
        EXPECT_EQ(head.mNodeNum, 2u);
        EXPECT_EQ(ZeVector3(head.mRoot[0], head.mRoot[1], head.mRoot[2]), ZeVector3(1, 2, 3))
            << "rooted there";
        // The root is kept apart from the nodes, so node 0 is zero although the chain hangs from
        // (1, 2, 3).
        EXPECT_EQ(shapeCellAt(block, 0), ZeVector3()) << "points from the root";
        EXPECT_LT(shapeCellAt(block, 1).y, 0.0f) << "the free end hangs below it";
        for (u32 i = 0; i < 2; ++i) {
            EXPECT_EQ(shapeCellAt(block, i), head.positions(0)[i]);
            EXPECT_EQ(shapeCellAt(block, 2 + i), head.positions(0)[i]);
        }
    }
    // Mode 5, sub-mode 0: the curve's flags, the segment count and the spacing draw by their options.
    {
        // The tangent option 0x10 draws a spacing, 4 / (3 - 1) = 2 for three points. The count
        // options 0x01 and 0x02 cost one draw as well and clear 0x40 and 0x80 of the flags.
        const struct {
            u8 mTangentOptions, mCountOptions;
            u16 mFlags;
            f32 mSpacing;
            u32 mExtraDraws;
        } curves[] = {{0x00, 0x00, 0xC0, 0.0f, 0},
                      {0x10, 0x00, 0xC0, 2.0f, 1},
                      {0x00, 0x01, 0x80, 0.0f, 1},
                      {0x00, 0x02, 0x40, 0.0f, 1}};
        // The row without options has to stay first in the table: its draws are the baseline from
        // which the extra draws of the later rows are counted.
        u32 plain = 0;
        for (const auto& c : curves) {
            // Each case takes another particle from row 3 and gives none back, so that pool needs
            // at least four records.
            auto [p, block] = take(3);
            Params mode(176);
            mode.put<u8>(0, c.mTangentOptions).put<u8>(4, 4).put<f32>(8, 3.0f).put<f32>(104, 4.0f);
            mode.put<u16>(112, 0x1234);
            cursor = 0;
            vfrStripSetup(*unit, *unit->getGenerator(3), *p, 3, 5, 0, c.mCountOptions, mode.span(), {}, 0,
                          record);
            if (c.mTangentOptions == 0 && c.mCountOptions == 0)
                plain = cursor;
            EXPECT_EQ(cursor - plain, c.mExtraDraws) << int(c.mTangentOptions) << " " << int(c.mCountOptions);
            EXPECT_EQ(shapeValueAt<u16>(block, 80), c.mFlags);
            EXPECT_EQ(shapeValueAt<f32>(block, 148), c.mSpacing) << "the spacing range over N - 1";
            EXPECT_EQ(shapeValueAt<u16>(block, 82), 0x1234u);
            EXPECT_EQ(shapeValueAt<f32>(block, 64), 3.0f);
            EXPECT_EQ(shapeValueAt<f32>(block, 68), 3.0f);
            expectNear(vectorAt(block, 96), {0, 0, 1}, "the raw start tangent on axis +z");
            EXPECT_TRUE(p->mFlags & 0x800);
        }
    }
    // Mode 5, sub-mode 1: a direction opposite the axis turns it half round; direction mode 6 takes the
    // ranges.
    {
        Params opposite;
        opposite.put<u32>(48, 0x5004);
        auto [p, block] = take(4);
        vfrStripSetup(*unit, *unit->getGenerator(4), *p, 3, 5, 1, 0, opposite.span(), {0, 0, -1}, 0x80,
                      record);
        const ZeVector3 angles = vectorAt(block, 32);
        // Opposite vectors have a zero cross product and so give no turn axis. The routine has to
        // choose one itself, and any half turn onto -z will do.
        for (u32 c = 0; c < 3; ++c)
            EXPECT_TRUE(std::isfinite(angles[c]));
        expectNear(transformVector({0, 0, 1}, effectEulerToMatrix(0, angles)), {0, 0, -1}, "+z onto -z");
        expectNear(vectorAt(block, 0), {0, 0, -1}, "direction, state 0");
        expectNear(vectorAt(block, 16), {0, 0, -1}, "direction, state 1");
        EXPECT_EQ(shapeValueAt<u16>(block, 60) & 15, 5u) << "bits 12-15 of the mode word";
        EXPECT_EQ(shapeValueAt<u16>(block, 62), 0u);

        Params ranged;
        ranged.put<u32>(48, 0x600).put<f32>(16, kZeHalfPi).put<f32>(56, 0.75f);
        auto [q, placed] = take(4);
        // The same direction and flag are passed as above. Only the mode word differs, so the
        // result shows that direction mode 6 ignores them and uses the angles of the block.
        vfrStripSetup(*unit, *unit->getGenerator(4), *q, 3, 5, 1, 0, ranged.span(), {0, 0, -1}, 0x80, record);
        expectNear(vectorAt(placed, 32), {0, 0, kZeHalfPi}, "angles from the ranges");
        expectNear(vectorAt(placed, 0), transformVector({0, 1, 0}, unit->getGenerator(4)->mLocalMatrix),
                   "+x turned a quarter about z");
        EXPECT_EQ(shapeValueAt<f32>(placed, 56), 0.75f);
    }
    // Mode 5, sub-mode 2: the orientation, then its countdown values and the cursor at that point.
    {
        U::Generator& g = *unit->getGenerator(5);
        // The unit now draws through the generator's own cursor, because the stored value is
        // compared with mRandomIndex.
        unit->useRandomIndex(&g.mRandomIndex);
        Params counted(112);
        counted.put<u32>(48, 0x600).put<f32>(96, 0.5f).put<u16>(104, 7);
        auto [p, block] = take(5);
        vfrStripSetup(*unit, g, *p, 3, 5, 2, 0, counted.span(), {}, 0, record);
        EXPECT_EQ(shapeValueAt<f32>(block, 80), 0.5f);
        // The count's draw comes after the cursor is stored and moves it on by one, hence the - 1.
        EXPECT_EQ(shapeValueAt<u32>(block, 84), g.mRandomIndex - 1) << "the cursor before the count's draw";
        EXPECT_EQ(shapeValueAt<u32>(block, 88), 7u);
        EXPECT_EQ(shapeValueAt<u16>(block, 62) & 1, 1u);
    }
}

TEST_F(EffectVFRTest, trailEdgesAndHistory) {
    std::vector<VfrEntry> trails;
    // The pivot shares the width of 4 between the edges: 0 puts them at 4 and 0, and 0.5 at 2 and
    // -2.
    for (f32 pivot : {0.0f, 0.5f}) {
        VfrEntry e = endlessEntry(15);
        e.type<u8>(0x160, 3).type<u32>(356, 0x662).type<f32>(364, pivot).scale({1, 1, 1}).randomScalar(1, 0);
        trails.push_back(e);
    }
    uEffectVFR* unit = playing(list("trail", trails));
    // Declared outside the loop because the history part goes on with the particle of the last
    // row. It must be paired with generator 1, the one it was taken from.
    U::TrailParticle* p = nullptr;
    for (const auto& [row, a, b] : {std::tuple<u32, f32, f32>{0, 4.0f, 0.0f}, {1, 2.0f, -2.0f}}) {
        U::Generator& g = *unit->getGenerator(row);
        p = reinterpret_cast<U::TrailParticle*>(vfrTakeParticle(g));
        p->mSize[0] = p->mSize[1] = 1.0f;
        p->mDraw[0].y = p->mDraw[1].y = 4.0f;
        vfrTrailReset({}, 0, *p, g, *unit);
        expectNear(p->mEdge[0][0], {0, a, 0}, "edge A along +Y");
        expectNear(p->mEdge[0][1], {0, b, 0}, "edge B");
        // The reset fills both states, so there is no jump from an old edge in the first step.
        EXPECT_EQ(p->mEdge[1][0], p->mEdge[0][0]);
        EXPECT_EQ(p->mHistoryNum, 0u);
    }
    const U::Generator& g = *unit->getGenerator(1);
    const u8* history = reinterpret_cast<const u8*>(p) + g.mTypeOfs;
    // The history holds three cells for edge A and then three for edge B, so cell 3 is the newest
    // of B. After step 5 the cells of A hold x = 5, 4, 3, and the two oldest steps have dropped
    // out.
    for (u32 step = 1; step <= 5; ++step) {
        p->mPos[0] = {f32(step), 0, 0, 0};
        vfrTrailStep(*p, g, *unit, {}, 0);
        EXPECT_EQ(p->mHistoryNum, std::min(step, 3u)) << "grows by one a step up to H";
        EXPECT_EQ(shapeCellAt(history, 0).x, f32(step)) << "the newest edge first";
        EXPECT_EQ(shapeCellAt(history, 3).x, f32(step)) << "edge B history";
    }
    EXPECT_EQ(shapeCellAt(history, 2).x, 3.0f) << "shifted back";
}

TEST(EffectVFRKey, packsItsFieldsAndKeepsTheLowBits) {
    // Starts with all bits set, so that a field which is only or-ed in would show. Just the low
    // five bits, 31, may survive.
    u32 word = 0xFFFFFFFF;
    vfrPackKey(0x5, 0x123, word, 0x3, 0x6, 0);
    EXPECT_EQ(word, 0x3u << 28 | 0x5u << 24 | 0x123u << 8 | 0x6u << 5 | 31u);
    word = 0x12;
    // The three pattern flags become bits 13 to 15 of the key, which is shifted up by 8. The low
    // bits 0x12 are below 32 and stay.
    vfrPackKey(0, 0, word, 0, 0, 0x200 | 0x100 | 0x1000);
    EXPECT_EQ(word, (0x4000u + 0x2000 + 0x8000) << 8 | 0x12u) << "the pattern bits go into the key";
}

TEST_F(EffectVFRTest, shapeChainsHangFromTheirRootAndRelax) {
    VfrEntry e = endlessEntry();
    e.scale({1, 1, 1}).randomScalar(1, 0);
    uEffectVFR* unit = playing(list("shapes", {e}));
    U::Generator& g = *unit->getGenerator(0);

    // The spacing is the length divided by the gaps between the nodes. A single node has no gap,
    // so the length of 5 in the block must not lead to a division by zero.
    ShapeBuffer one(1);
    Params single;
    single.put<f32>(8, 5.0f).put<f32>(32, 1.0f).put<f32>(40, 0.5f).put<f32>(48, 1.0f).put<u16>(112, 4);
    vfrShapeBuild(*unit, g, one.shape(), single.span(), {}, {}, 0);
    EXPECT_EQ(one.shape().mLength, 0.0f) << "one node: nothing to relax";
    EXPECT_EQ(one.shape().mSpacing, 0.0f) << "and no spacing";

    // At rest under no force the chain keeps still.
    ShapeBuffer rest(5);
    Params still;
    still.put<u8>(4, 3).put<f32>(8, 8.0f).put<f32>(40, 0.5f).put<f32>(48, 1.0f).put<u16>(112, 10);
    vfrShapeBuild(*unit, g, rest.shape(), still.span(), {}, {}, 0);
    // Five nodes have four gaps, so the length of 8 gives steps of 2: 0, -2, -4, -6 and -8.
    for (u32 i = 0; i < 5; ++i) {
        expectNear(rest.shape().velocities()[i], {}, "no velocity");
        expectNear(rest.shape().positions(0)[i], {0, -2.0f * f32(i), 0}, "hanging down at rest length");
    }
    EXPECT_NEAR(rest.shape().mLength, 8.0f, 1e-4f);

    // Two forces blended linearly: down at the root, towards +X at the end.
    ShapeBuffer bent(11);
    Params twoForces;
    twoForces.put<u8>(4, 3).put<u8>(6, 0).put<f32>(8, 10.0f).put<f32>(24, 0.5f).put<f32>(32, 0.2f);
    twoForces.put<f32>(40, 0.5f).put<f32>(48, 1.0f).put<u16>(112, 30);
    vfrShapeBuild(*unit, g, bent.shape(), twoForces.span(), {}, {}, 0);
    // The relaxed curve has no simple formula, so only its two end segments are tested. A part of
    // more than half the length means less than 60 degrees away from the expected direction.
    const ZeVector3* at = bent.shape().positions(0);
    const ZeVector3 root = at[1] - at[0], end = at[10] - at[9];
    EXPECT_LT(root.y, -0.5f * length(root)) << "down at the root";
    EXPECT_GT(end.x, 0.5f * length(end)) << "towards +X at the end";
    EXPECT_TRUE(bent.shape().mShapeFlags & U::Shape::FlagTwoForces);
    EXPECT_GT(bent.shape().mLength, 0.0f);
}

TEST_F(EffectVFRTest, colourAndMirrorDrawsFollowTheirBits) {
    uEffectVFR* unit = playing(list("colours", {endlessEntry()}));
    u32 cursor = 0;
    unit->useRandomIndex(&cursor);
    const u32 pair[2] = {0x80FF0000u, 0x00000000u};
    // The number of draws depends on the bits: without any of the low four there is none, even
    // with 0x10. 0x0F shares one draw, while 0x1F takes four and 0x14 two.
    const struct {
        u8 mBits;
        u32 mDraws;
    } colours[] = {{0x00, 0}, {0x10, 0}, {0x0F, 1}, {0x1F, 4}, {0x14, 2}};
    for (const auto& c : colours) {
        // Set back before each call, so that the difference from 20 is the draws of this case
        // alone.
        cursor = 20;
        u32 out = 0;
        vfrRandomColor(*unit, pair, c.mBits, out);
        EXPECT_EQ(cursor - 20, c.mDraws) << int(c.mBits);
        if (c.mBits == 0) {
            EXPECT_EQ(out, pair[0]);
        }
    }
    cursor = 20;
    u32 mixed = 0;
    // Red, the low byte, is 0 in both colours, so its mix is 0 for whatever number is drawn. Blue
    // 0xFF and alpha 0x80 would fall towards the second colour's 0 if bit 0x04 touched them.
    vfrRandomColor(*unit, pair, 0x04, mixed);
    const f32 x = mpSystem->getRandomRateTable()[21];
    EXPECT_EQ(mixed & 0xFF, 0u) << "red: (1 - x) x second + x x first of 0";
    EXPECT_EQ((mixed >> 16) & 0xFF, 0xFFu) << "blue untouched";
    EXPECT_EQ(mixed >> 24, 0x80u) << "alpha untouched " << x;

    uEffectVFR* other = playing(list("mirror", {endlessEntry()}));
    // The string is just an 80-byte buffer for the type block, whose flags sit at byte 64. Both
    // mirror bits are set and must still be set in the result.
    std::string typeBlock(80, '\0');
    const u16 flags = 0x0C00;
    std::memcpy(typeBlock.data() + 64, &flags, 2);
    cursor = 40;
    other->useRandomIndex(&cursor);
    const u16 result = vfrRandomMirror(ZeByteSpan(typeBlock.data(), 80), *other);
    EXPECT_EQ(cursor, 42u) << "two draws whatever they add";
    EXPECT_EQ(result & 0x0C00, 0x0C00u);

    // At a factor of 0.5 the modes 1 and 3 halve the alpha, 0x80 to 0x40. Mode 4 keeps the alpha
    // and halves the colours, 10, 20, 30 to 08, 10, 18 in hex, and mode 0 changes nothing.
    const struct {
        u8 mMode;
        u32 mOut;
    } fades[] = {{3, 0x40102030u}, {4, 0x80081018u}, {0, 0x80102030u}, {1, 0x40102030u}};
    for (const auto& f : fades) {
        U::Generator g{};
        g.mEmitMode = f.mMode;
        u32 out = 0;
        EXPECT_EQ(vfrFadeColor(0x80102030u, out, g, 0.5f), f.mOut) << int(f.mMode);
    }
    cursor = 9;
    // The draw is made even if it cannot change the result, so the cursor's path does not depend
    // on the width of the range.
    EXPECT_EQ(other->randomRangeInt(7, 0), 7u);
    EXPECT_EQ(cursor, 10u) << "a range of 0 still moves the cursor";
}
