/*
 * Turns light grid descriptions into file bytes with buildGridEnv() and checks that rGridEnvLight
 * reads the fields back, blends samples at a position and refuses damaged files. A lookup goes
 * from the position to a cell, from the cell's entry to a run in the list table that ends at
 * kNone, and from there to the volumes whose samples are weighted together. Expected values come
 * from the functions that filled the samples, so a wrong index or weight shows up as a wrong
 * number.
 */
#include "GridEnvBuilder.h"
#include "ModelTestSupport.h"

namespace {

constexpr u32 kNone = rGridEnvLight::kNone;
constexpr u32 kSampleFloats = rGridEnvLight::kSampleFloats;

/// The record's float for sample float m: coefficient m / 3 of channel m % 3.
f32 recordValue(const ZeShCoef& record, u32 m) { return record.v[(m % 3) * ZeShCoef::kBlock + m / 3]; }

// The two slopes differ, so a mean taken at a wrong float index does not match: float 4 gives (5 +
// 92) / 2 = 48.5.
f32 constantA(u32 m) { return 1.0f + m; }
f32 constantB(u32 m) { return 100.0f - 2.0f * m; }
/// Linear in every axis, and different for every float of a sample.
f32 linear(u32 m, const ZeVector3& l) { return f32(m) + 2.0f * l.x + 3.0f * l.y - l.z; }

/// Six cells of width 2 along x over [-6, 6] (y and z over [-2, 2]): cell 0 a volume of linear samples at x =
/// -5, cell 1 a volume with one sample along y at -3, cell 2 no list, cell 3 a run that is only a terminator,
/// cell 4 volume A at 3, cell 5 volumes A and B (at 5). Extents 2, fourth values set.
GridEnvDesc stage() {
    GridEnvDesc d;
    d.mGridSize[0] = 6;
    d.mMin[0] = -6;
    d.mMax[0] = 6;
    d.mMin[1] = d.mMin[2] = -2;
    d.mMax[1] = d.mMax[2] = 2;
    d.addVolume({-5, 0, 0}, 4, 3, 2, linear).mExtent[3] = 7.5f;
    d.addVolume({-3, 0, 0}, 2, 1, 2, [](u32 m, const ZeVector3& l) { return 0.5f * m + l.x - 2.0f * l.z; });
    d.addVolume({3, 0, 0}, 2, 2, 2, [](u32 m, const ZeVector3&) { return constantA(m); }).mExtent[3] = -1.0f;
    d.addVolume({5, 0, 0}, 1, 1, 1, [](u32 m, const ZeVector3&) { return constantB(m); });
    // A cell entry is the start of a run in mList. Cell 5 starts at 7 and reads volumes 2 and 3 up
    // to kNone; cell 3 starts at 4, directly on a kNone, so its run is empty; cell 2 holds kNone
    // itself and has no run. Cells 4 and 5 share volume 2.
    d.mList = {0, kNone, 1, kNone, kNone, 2, kNone, 2, 3, kNone};
    d.mCells = {0, 2, kNone, 4, 5, 7};
    return d;
}

using GridEnvLight = ResourceHeapTest;

}  // namespace

TEST_F(GridEnvLight, filesLoadWithEveryFieldAndSaveTheSameBytes) {
    const std::string file = buildGridEnv(stage());
    rGridEnvLight grid;
    EXPECT_STREQ(grid.getExtension(), "lge");
    EXPECT_EQ(grid.getAttr(), 0x12u);
    ZeMemoryStream empty;
    EXPECT_FALSE(grid.save(empty));
    EXPECT_EQ(empty.tell(), 0u);

    ASSERT_TRUE(loadBytes(grid, file));
    EXPECT_EQ(grid.getVolumeNum(), 4u);
    EXPECT_EQ(grid.getVolumeListNum(), 10u);
    EXPECT_EQ(grid.getGridSize(0), 6u);
    EXPECT_EQ(grid.getGridSize(2), 1u);
    EXPECT_EQ(grid.getMin().x, -6.0f);
    EXPECT_EQ(grid.getMax().y, 2.0f);
    // 6 cells over 12 units along x, and 1 cell over 4 units along z.
    EXPECT_EQ(grid.getCellScale().x, 0.5f);
    EXPECT_EQ(grid.getCellScale().z, 0.25f);
    const rGridEnvLight::Volume& linearVolume = *grid.getVolume(0);
    // The matrix takes world positions into the volume, so a centre at x = -5 appears as a
    // translation of +5.
    EXPECT_EQ(linearVolume.mMatrix.m[3][0], 5.0f);
    EXPECT_EQ(linearVolume.mSampleNum[1], 3u);
    EXPECT_EQ(linearVolume.mExtent[2], 2.0f);
    // Float 1 of sample 1: 1 - 1 - 3 + 1 = -2.
    EXPECT_EQ(linearVolume.mpSample[kSampleFloats + 1], linear(1, {-0.5f, -1, -1}));
    EXPECT_EQ(grid.getVolume(4), nullptr);
    // Equal bytes also cover the fourth extent values that stage() sets to 7.5 and -1.
    EXPECT_EQ(saveBytes(grid), file);

    grid.clear();
    EXPECT_EQ(grid.getVolumeNum(), 0u);
    EXPECT_EQ(heapUsed(), 0u);
}

TEST_F(GridEnvLight, positionsBlendTheVolumesTheirCellLists) {
    rGridEnvLight grid;
    ZeShCoef record;
    EXPECT_FALSE(grid.getSH(record, {0, 0, 0}));
    ASSERT_TRUE(loadBytes(grid, buildGridEnv(stage())));
    // x = 4 falls in cell (4 + 6) * 0.5 = 5; x = 6 gives 6, which is clamped to 5. A volume weighs
    // 1 up to a distance of 1 from its centre and falls to 0 at its extent of 2, so y = 1.75
    // weighs 0.25. Two full weights are divided by their sum of 2, but a lone 0.25 is not scaled
    // up to 1. An empty run answers with zeros, while a cell without a list gives no answer.
    struct Case {
        const char* mName;
        ZeVector3 mPosition;
        std::function<f32(u32)> mExpected;  // null: no answer
    } const cases[] = {
        {"outside the box", {0, 2.5f, 0}, nullptr},
        {"below the minimum", {-6.5f, 0, 0}, nullptr},
        {"a cell without a list", {-1, 0, 0}, nullptr},
        {"a run that is only a terminator", {1, 0, 0}, [](u32) { return 0.0f; }},
        {"two full-weight volumes give their mean",
         {4, 0, 0},
         [](u32 m) { return (constantA(m) + constantB(m)) * 0.5f; }},
        {"the maximum face is inside: the cell is clamped", {6, 0, 0}, constantB},
        {"a margin at weight 0.25 gives a quarter",
         {3, 1.75f, 0},
         [](u32 m) { return constantA(m) * 0.25f; }},
        {"linear samples are reproduced between sample points",
         {-5 + 0.2f, -0.1f, -0.4f},
         [](u32 m) {
             return linear(m, {0.2f, -0.1f, -0.4f});
         }},
        {"one sample along y: constant along it",
         {-3 - 0.3f, -0.9f, -0.5f},
         [](u32 m) { return 0.5f * m - 0.3f + 1.0f; }},
        {"one sample along y, elsewhere on y",
         {-3 - 0.3f, 0.8f, -0.5f},
         [](u32 m) { return 0.5f * m - 0.3f + 1.0f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        // The -9 shows what getSH() writes: without an answer the record must stay as it was, and
        // an answer must set even the floats from 9 up in each block, to zero.
        for (f32& value : record.v)
            value = -9.0f;
        ASSERT_EQ(grid.getSH(record, c.mPosition), c.mExpected != nullptr);
        for (u32 m = 0; m < kSampleFloats && c.mExpected; ++m)
            EXPECT_NEAR(recordValue(record, m), c.mExpected(m), 1e-4f) << "float " << m;
        for (u32 block = 0; block < 3 && c.mExpected; ++block) {
            for (u32 unused = 9; unused < ZeShCoef::kBlock; ++unused)
                EXPECT_EQ(record.v[block * ZeShCoef::kBlock + unused], 0.0f);
        }
        if (!c.mExpected) {
            EXPECT_EQ(record.v[0], -9.0f);
        }
    }
}

TEST_F(GridEnvLight, badFilesFailEmptyWithoutReadingOrAllocatingPastTheFile) {
    GridEnvDesc small;
    small.addVolume({0, 0, 0}, 1, 1, 1, [](u32 m, const ZeVector3&) { return f32(m); });
    small.mList = {0, kNone};
    small.mCells = {0};
    const std::string good = buildGridEnv(small);
    const u32 recordAt = sizeof(rGridEnvLight::Header);
    const u32 listAt = getValue<u32>(good, 56), cellsAt = getValue<u32>(good, 60);
    auto changed = [&good](std::initializer_list<std::pair<u32, u32>> words) {
        std::string bytes = good;
        for (const auto& [offset, value] : words)
            putValue(bytes, offset, value);
        return bytes;
    };
    auto changedFloat = [&good](u32 offset, f32 value) {
        std::string bytes = good;
        putValue(bytes, offset, value);
        return bytes;
    };
    const u32 size = u32(good.size());
    // The last value is the byte offset of the field to blame, or kNoLine. The overflow cases use
    // counts whose 32-bit product looks small: 0x80000000 * 2 and 0x10000 * 0x10000 both wrap to
    // 0. Extents of 1 or less are refused because the weight falls between 1 and the extent, which
    // needs a span above zero.
    std::vector<BadFile> cases = {
        {"wrong magic", changed({{0, 0x4C544746}}), BadFile::kNoLine},
        {"version 5", changed({{4, 5}}), BadFile::kNoLine},
        {"version 7", changed({{4, 7}}), BadFile::kNoLine},
        {"records past the end", changed({{52, size}}), 52},
        {"records misaligned", changed({{52, recordAt + 2}}), 52},
        {"list table past the end", changed({{56, size}}), 56},
        {"list table misaligned", changed({{56, listAt + 1}}), 56},
        {"cell grid past the end", changed({{60, size}}), 60},
        {"cell grid misaligned", changed({{60, cellsAt + 2}}), 60},
        {"R whose records overflow 32 bits", changed({{8, 0x02AAAAABu}}), 52},
        {"T whose table overflows 32 bits", changed({{12, 0x40000001u}}), 56},
        {"cells whose count overflows 32 bits", changed({{16, 0x80000000u}, {20, 2}}), 60},
        {"cells whose count overflows 64 bits",
         changed({{16, 0xFFFFFFFFu}, {20, 0xFFFFFFFFu}, {24, 0xFFFFFFFFu}}), 60},
        {"no cells along y", changed({{20, 0}}), 20},
        {"minimum not below maximum", changedFloat(36, 1.0f), 36},
        {"sample block past the end", changed({{recordAt + 80, size - 100}}), s32(recordAt + 80)},
        {"sample count 0", changed({{recordAt + 88, 0}}), s32(recordAt + 88)},
        {"samples whose count overflows", changed({{recordAt + 84, 0x10000}, {recordAt + 88, 0x10000}}),
         s32(recordAt + 80)},
        {"an extent of 1", changedFloat(recordAt + 68, 1.0f), s32(recordAt + 68)},
        {"an extent below 1", changedFloat(recordAt + 72, 0.5f), s32(recordAt + 72)},
        {"a list entry naming no volume", changed({{listAt, 1}}), s32(listAt)},
        {"a cell entry past the list table", changed({{cellsAt, 2}}), s32(cellsAt)},
    };
    addCuts(cases, good, 8);

    ScopedLoadHeaps heaps;
    rGridEnvLight grid;
    grid.setPath("test\\grid");
    // A good grid is loaded first and the same object serves all the cases, so a refused load also
    // has to drop what was held before.
    ASSERT_TRUE(loadBytes(grid, good));
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.mName);
        expectRefused(grid, c, "rGridEnvLight: test\\grid");
        ZeShCoef record;
        EXPECT_EQ(grid.getVolumeNum(), 0u);
        EXPECT_FALSE(grid.getSH(record, {0, 0, 0}));
        EXPECT_EQ(heaps.resourceUsed(), 0u);
        EXPECT_EQ(heaps.tempUsed(), 0u);
    }
}
