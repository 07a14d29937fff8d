/*
 * Checks a strip resource built from bytes in memory: loading and saving, placing its points,
 * blending between them, copying them out in bulk, and refusing damaged files. The fixture loads a
 * strip of two parts and gives a model plain translations as joint matrices, so expected positions
 * can be worked out by hand. Two joint-number tables are in play, one on the unit and one in its
 * model data, and the placement test depends on the two being different. The damaged-file test
 * builds its own bytes and does not use the fixture.
 */
#include "rEffectStrip.h"
#include "EffectExpect.h"
#include "EffectFileBuilder.h"
#include "EffectResourceFixture.h"
#include "ModelTestSupport.h"
#include "cEffectModel.h"
#include "cModelData.h"

#include <gtest/gtest.h>

using namespace effect_file;

namespace {

using effect_test::expectNear;

/// Joint-number table and offset matrices of a model resource, set directly.
class FixtureModelData : public StubModelData {
public:
    // mpInverseMatrix points into this object's own copy of the offsets, so a copied
    // FixtureModelData would go on pointing at the storage of the object it came from.
    FixtureModelData(const std::vector<ZeMatrix>& offsets, const std::vector<std::pair<u8, u8>>& map)
        : mOffsets(offsets) {
        mJointNum = u32(mOffsets.size());
        mpInverseMatrix = mOffsets.data();
        for (const auto& [number, index] : map)
            mJointMap[number] = index;
    }
    // The vector owns the matrices, so the pointer is cleared before the vector, and after it the
    // base class, is destroyed.
    ~FixtureModelData() override { mpInverseMatrix = nullptr; }

private:
    std::vector<ZeMatrix> mOffsets;
};

/// A model unit with known joint world matrices and its own joint-number table.
class FixtureModel : public cEffectModel {
public:
    // The joint count steers the placement: against a strip that binds two joints, the three
    // joints of the fixture give skinning, and a model cut to one joint is placed by a single
    // joint.
    u32 getJointNum() const override { return u32(mJoints.size()); }
    const u8* getJointMap() const override { return mJointMap; }
    const ZeMatrix& getJointMatrix(u32 index) const override { return mJoints[index]; }
    const ZeMatrix& getUnitMatrix() const override { return mUnit; }
    const cModelData* getModelData() const override { return mpData; }

    std::vector<ZeMatrix> mJoints;
    // Has no defined content until SetUp fills it. An entry is an index into mJoints, and 255
    // stands for no joint.
    u8 mJointMap[256];
    ZeMatrix mUnit = ZeMatrix::identity();
    const cModelData* mpData = nullptr;
};

// Row 3 carries the translation because points are row vectors multiplied from the left of the
// matrix.
ZeMatrix translation(f32 x, f32 y, f32 z) {
    ZeMatrix m = ZeMatrix::identity();
    m.m[3][0] = x, m.m[3][1] = y, m.m[3][2] = z;
    return m;
}

ZeMatrix scaling(f32 s) {
    ZeMatrix m = ZeMatrix::identity();
    m.m[0][0] = m.m[1][1] = m.m[2][2] = s;
    return m;
}

/// Part 0: a path of four points bound to joint numbers 1 and 2; part 1: one triangle.
std::vector<StripPart> twoParts() {
    StripPart path;
    // The arguments are position, direction, joint numbers and byte weights. The weights of a path
    // point add up to 255, for example 128 + 127 for the second one.
    path.mPoints = {stripPoint({0, 0, 0}, {0, 0, 2}, {1, 0, 0, 0}, {255, 0, 0, 0}),
                    stripPoint({1, 0, 0}, {0, 3, 0}, {1, 2, 0, 0}, {128, 127, 0, 0}),
                    stripPoint({2, 1, 0}, {0, 0, 0}, {1, 2, 0, 0}, {0, 255, 0, 0}),
                    stripPoint({3, 3, 0}, {1, 0, 0}, {2, 0, 0, 0}, {255, 0, 0, 0})};
    StripPart surface;
    surface.mPoints = {stripPoint({0, 0, 0}, {1, 0, 0}), stripPoint({3, 0, 0}, {0, 1, 0}),
                       stripPoint({0, 3, 0}, {0, 0, 1})};
    surface.mTriangles = {{0, 1, 2}};
    return {path, surface};
}

class EffectStripTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(loadBytes(mStrip, buildStrip(twoParts(), 2)));
        // With 0xFF in the whole table, joint numbers other than 7 have no joint on this unit.
        std::memset(mModel.mJointMap, 0xFF, sizeof(mModel.mJointMap));
        mModel.mJointMap[7] = 1;  // joint number 7 -> joint index 1
        mModel.mJoints = {translation(0, 0, 100), translation(10, 0, 0), translation(0, 20, 0)};
        mModel.mUnit = translation(0, 0, -5);
        mModel.mpData = &mData;
    }

    ScopedLoadHeaps mHeaps;
    rEffectStrip mStrip;
    // Offsets: index 1 scales by 2, index 2 is the identity; joint numbers 1 and 2 map to indices 1 and 2.
    FixtureModelData mData{{ZeMatrix::identity(), scaling(2.0f), ZeMatrix::identity()}, {{1, 1}, {2, 2}}};
    FixtureModel mModel;
};

TEST_F(EffectStripTest, loadsCountsAndSavesTheSameBytes) {
    const std::string file = buildStrip(twoParts(), 2);
    EXPECT_EQ(mStrip.getPartsNum(), 2u);
    EXPECT_EQ(mStrip.getJointNum(), 2u);
    // Four path points and three triangle corners make 7; the single triangle supplies the 3
    // indices.
    EXPECT_EQ(mStrip.getTotalVertexNum(), 7u);
    EXPECT_EQ(mStrip.getTotalIndexNum(), 3u);
    // The first 32 bytes are the file header and do not count as parameter data.
    EXPECT_EQ(mStrip.getParamBuffSize(), file.size() - 32);
    EXPECT_EQ(saveBytes(mStrip), file);
    mStrip.unload();
    EXPECT_EQ(mStrip.getAttr(), 0x16u);
    ZeMemoryStream out;
    EXPECT_FALSE(mStrip.save(out));
}

TEST_F(EffectStripTest, placesPointsWithoutModelThroughAJointOrSkinned) {
    rEffectStrip::Place none;
    none.mScale = {2, 2, 2};
    none.mOffset = {0, 0, 1};
    ZeVector3 pos, dir;
    // The false result says that no model took part, while pos and dir are filled all the same:
    // (1, 0, 0) is scaled to (2, 0, 0) and offset to (2, 0, 1).
    EXPECT_FALSE(mStrip.getPoint(0, 1, none, pos, dir));
    expectNear(pos, {2, 0, 1}, "no model: scale and offset");
    expectNear(dir, {0, 3, 0}, "no model: direction as stored");
    EXPECT_FALSE(mStrip.getPointPos(0, 1, none, pos));
    expectNear(pos, {2, 0, 0}, "position form without offset");

    // Fewer joints on the unit than the strip binds: joint placement.
    FixtureModel small = mModel;
    small.mJoints.resize(1);
    small.mJointMap[7] = 0;
    rEffectStrip::Place joint = none;
    joint.mpModel = &small;
    joint.mJoint = 7;
    EXPECT_TRUE(mStrip.getPoint(0, 1, joint, pos, dir));
    // Scale and offset are applied before the joint: (2, 0, 1) then moves by the 100 in z of joint
    // index 0.
    expectNear(pos, {2, 0, 101}, "joint placement with the offset");
    expectNear(dir, {0, 1, 0}, "joint placement normalises");
    joint.mJoint = 9;  // maps to 255: the unit's own matrix
    EXPECT_TRUE(mStrip.getPoint(0, 1, joint, pos, dir));
    // The unit matrix shifts z by -5, so the scaled and offset z of 1 ends at -4.
    expectNear(pos, {2, 0, -4}, "joint number without a joint");

    rEffectStrip::Place skinned = none;
    skinned.mpModel = &mModel;
    EXPECT_TRUE(mStrip.getPoint(0, 1, skinned, pos, dir));
    // Weights 128 and 127 of (scale 2 x +10 x) and (+20 y), the offset ignored.
    const f32 w0 = 128 * 0.003921569f, w1 = 127 * 0.003921569f;
    expectNear(pos, {2 * 2 * w0 + 2 * w1 + 10 * w0, 20 * w1, 0}, "skinned");
    // Weight 0 of slot 0 leaves that slot out; slot 1 still counts.
    EXPECT_TRUE(mStrip.getPointPos(0, 2, skinned, pos));
    // Point 2 at (2, 1, 0) scales to (4, 2, 0), and joint 2 adds its 20 in y at full weight.
    expectNear(pos, {4, 2 + 20, 0}, "slot 0 with weight 0");
    // The matrix itself holds the weighted sum without the scale of a Place: translation 10 * w0,
    // and 2 * w0 + 1 * w1 on the diagonal.
    const ZeMatrix m = rEffectStrip::skinMatrix(twoParts()[0].mPoints[1], mModel);
    EXPECT_NEAR(m.m[3][0], 10 * w0, 1e-5f);
    EXPECT_NEAR(m.m[0][0], 2 * w0 + w1, 1e-5f);
}

TEST_F(EffectStripTest, blendsPointsByEachRule) {
    const rEffectStrip::Place place;
    const ZeVector3 unit = {1, 1, 1};
    ZeVector3 pos, dir;
    struct Case {
        const char* mName;
        u32 mSegment;
        f32 mT;
        ZeVector3 mPos;
    };
    const u32 points[4] = {0, 1, 2, 3};
    const Case cubics[] = {{"second point", 1, 0.0f, {1, 0, 0}},
                           {"fourth point", 2, 1.0f, {3, 3, 0}},
                           {"first point", 0, 0.0f, {0, 0, 0}}};
    for (const Case& c : cubics) {
        // Segment and t add up to one parameter from 0 to 3 over the four points, so segment 2
        // with t = 1 lands on the last point. The curve goes through its points.
        mStrip.evalCubic(0, points, c.mSegment, c.mT, place, pos, dir);
        expectNear(pos, c.mPos, c.mName);
        mStrip.evalCubicLocal(0, points, c.mSegment, c.mT, unit, pos, dir);
        expectNear(pos, c.mPos, c.mName);
    }
    // At a quarter of the way the directions mix to 0.75 * (0, 0, 2) + 0.25 * (0, 3, 0) = (0,
    // 0.75, 1.5) before normalising.
    mStrip.evalLinear(0, 0, 1, 0.25f, place, pos, dir);
    expectNear(pos, {0.25f, 0, 0}, "linear");
    expectNear(dir, normalize(ZeVector3(0, 0.75f, 1.5f)), "linear direction normalised");
    mStrip.evalHermite(0, 0, 1, 2, 0.5f, place, pos, dir);
    // h00 = 0.5, h10 = 0.125, h01 = 0.5, h11 = -0.125 over P0 (0,0,0), P1 (1,0,0), P2 (2,1,0).
    expectNear(pos, {0.125f + 0.5f - 0.125f, -0.125f, 0}, "Hermite");
    // A blend of (0,3,0) and (0,-3,0) would be zero; here point 2's stored zero direction alone.
    mStrip.evalLinear(0, 2, 2, 0.5f, place, pos, dir);
    expectNear(dir, {0, 0, 0}, "zero direction stays zero");
    EXPECT_TRUE(mStrip.evalTriangleLocal(1, 0, {1.0f / 3, 1.0f / 3, 1.0f / 3}, unit, pos, dir));
    expectNear(pos, {1, 1, 0}, "centroid");
    expectNear(dir, normalize(ZeVector3(1, 1, 1)), "triangle direction");
}

TEST_F(EffectStripTest, gathersAndFillsPoints) {
    rEffectStrip::Place place;
    place.mOffset = {0, 0, 5};
    f32 pos[12], dir[12];
    const u32 list[] = {3, 0};
    // The output follows the order of the list, three packed floats a point: pos[0] belongs to
    // point 3, and dir[5] is the z of point 0's direction.
    EXPECT_FALSE(mStrip.gatherPoints(0, list, 2, place, pos, dir));
    EXPECT_EQ(pos[0], 3.0f);
    EXPECT_EQ(pos[2], 5.0f);
    EXPECT_EQ(dir[5], 2.0f);
    f32 slots[8] = {0, 0, 0, 42, 0, 0, 0, 43};
    // This form writes four-float slots and leaves the fourth float alone, which the 42 and 43
    // reveal. It also ignores the offset, so z stays 0.
    mStrip.gatherPointPos(0, list, 2, place, slots);
    EXPECT_EQ(slots[3], 42.0f);
    EXPECT_EQ(slots[6], 0.0f);
    EXPECT_EQ(slots[7], 43.0f);
    f32 all[12] = {};
    mStrip.fillPartPos(0, place, all, 4);
    EXPECT_EQ(all[9], 3.0f);
    EXPECT_EQ(all[11], 0.0f);
    // The last argument is the room in points; three slots cannot take the four points of part 0.
    EXPECT_FALSE(mStrip.fillPartPos(0, place, all, 3));
}

TEST_F(EffectStripTest, answersZeroAndFalseOutsideTheStrip) {
    const rEffectStrip::Place place;
    // Starting from 9 makes the zero check at the end meaningful.
    ZeVector3 pos = {9, 9, 9}, dir = {9, 9, 9};
    const u32 outside[] = {0, 1, 2, 4};
    struct Case {
        const char* mName;
        bool mResult;
    };
    const Case cases[] = {
        {"part", mStrip.getPoint(2, 0, place, pos, dir)},
        {"point", mStrip.getPointPos(0, 4, place, pos)},
        {"linear", mStrip.evalLinear(0, 0, 4, 0.5f, place, pos, dir)},
        {"cubic", mStrip.evalCubic(0, outside, 0, 0.5f, place, pos, dir)},
        {"triangle", mStrip.evalTriangle(1, 1, {1, 0, 0}, place, pos, dir)},
        {"gather", mStrip.gatherPointsLocal(1, outside + 3, 1, {1, 1, 1}, &pos.x, &dir.x)},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.mResult) << c.mName;
    }
    EXPECT_EQ(pos, ZeVector3());
}

TEST(EffectStrip, refusesBrokenFiles) {
    ScopedLoadHeaps heaps;
    const std::string good = buildStrip(twoParts());
    std::vector<std::pair<std::string, std::string>> files = everyCut(good);
    // Works on a copy of the good bytes and replaces a single 32-bit value, so one entry tests one
    // broken value.
    auto with = [&](u32 at, u32 value) {
        std::string bytes = good;
        putValue(bytes, at, value);
        return bytes;
    };
    // The part offsets stand at the start of the data and count from there, so part 1 begins at
    // data + part1.
    const u32 data = 32, part1 = getValue<u32>(good, data + 4);
    files.push_back({"magic", with(0, 0x00534646)});
    files.push_back({"version", with(4, 0x20060726)});
    files.push_back({"data size 0", with(8, 0)});
    // The data is the file size less 32, so less 31 claims a single byte too many.
    files.push_back({"data size beyond the file", with(8, u32(good.size()) - 31)});
    files.push_back({"part offset outside", with(data, u32(good.size()))});
    files.push_back({"points beyond the data", with(data + part1, 4)});
    files.push_back({"triangles beyond the data", with(data + part1 + 4, 2)});
    // Behind the part's 8-byte head and three 32-byte points come 16-bit corner numbers; the
    // second becomes 3, while a part with three points allows 0 to 2.
    files.push_back({"triangle point number", with(data + part1 + 8 + 3 * 32 + 2, 3)});
    // At 4 bytes an entry, such a table would need over 8 billion bytes.
    files.push_back({"part table beyond the data", with(16, 0x7FFFFFFF)});
    for (const auto& [name, bytes] : files) {
        rEffectStrip strip;
        EXPECT_FALSE(loadBytes(strip, bytes)) << name;
    }
}

}  // namespace
