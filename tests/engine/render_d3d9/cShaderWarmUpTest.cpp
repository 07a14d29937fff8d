/*
 * Builds a one-technique shader package in memory, reads it back and checks which shader and light
 * combinations the warm-up would draw for it. WarmPackage writes, reads and attaches the technique
 * in its constructor, then hands out the lookup and the light groups that the counting calls take.
 * The log helper lays out a log file as bytes, so entries can be fed in with any count or version.
 * The log reader, the progress bar and the progress value are tested without a package.
 */
#include "cShaderWarmUp.h"

#include "ShaderPackageDx9Fixture.h"
#include "cShaderPackageReaderDx9.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using namespace shader9test;
using TB = cTechniqueBlocks;

/// One technique "tCvWarm" of one pass and three pipelines: 0 plain, 1 a pixel shader with the booleans
/// "gCvLightEnable0" to 2 (registers 0-2) and "gCvFlag" (register 5), 2 a vertex shader that samples a
/// texture. Parameters are attached as their file index + 100.
struct WarmPackage {
    cShaderPackageReaderDx9 mReader;
    std::unique_ptr<TB> mpTechnique{new TB()};
    std::vector<u32> mParameterMap, mSamplerMap;

    WarmPackage() {
        W writer;
        W::Technique& technique = writer.mTechniques.emplace_back();
        technique.mHash = sShader::hashName("tCvWarm");
        technique.mOptions = {{"Kind", 0, {"PLAIN", "BOOLEANS", "FETCH"}}};
        technique.setOptionStrides();
        technique.mCombinations = {W::combination(0, 0), W::combination(0, 1), W::combination(1, 0)};
        technique.mVertexShaders.emplace_back().mCode = byteCode(false, 1);
        W::Shader& fetch = technique.mVertexShaders.emplace_back();
        fetch.mCode = byteCode(false, 2);
        fetch.mReferences = {reference("CvSamplerMatrixMap", sShader::TypeSampler, 1, 0, W::ClassSampler)};
        technique.mPixelShaders.emplace_back().mCode = byteCode(true, 1);
        W::Shader& lit = technique.mPixelShaders.emplace_back();
        lit.mCode = byteCode(true, 2);
        // Light k sits at register k, and the flag added after the loop is the fourth reference
        // but sits at register 5, so reference order and register number differ.
        for (u8 k = 0; k < 3; ++k)
            lit.mReferences.push_back(reference(("gCvLightEnable" + std::to_string(k)).c_str(),
                                                sShader::TypeBool, 1, k, W::ClassBool));
        lit.mReferences.push_back(reference("gCvFlag", sShader::TypeBool, 1, 5, W::ClassBool));
        std::vector<u8> file = bytes(writer);
        ZeMemoryStream stream(file.data(), u32(file.size()), ZeMemoryStream::AccessRead);
        EXPECT_TRUE(mReader.read(stream)) << mReader.getError();
        // The offset of 100 keeps the file's own indices apart from the attached ones, so code
        // that mixed up the two would match no parameter.
        for (u32 i = 0; i < mReader.getParameterNum(); ++i) {
            mParameterMap.push_back(i + 100);
            mSamplerMap.push_back(~0u);
        }
        mpTechnique->attach(mReader.takeDesc(0), mReader.getTechniques()[0].mDescSize, mReader.takeCode(0),
                            mReader.getTechniques()[0].mCodeSize, mParameterMap.data(), mSamplerMap.data());
    }
    /// The attached index of a parameter.
    u32 parameter(const char* name) const {
        for (u32 i = 0; i < mReader.getParameterNum(); ++i) {
            if (mReader.getParameters()[i].mHash == sShader::hashName(name))
                return i + 100;
        }
        // The package has no "gCvLightEnable3" and no simple-light booleans, so groups() fills
        // those places with this value, which no attached index (100 and up) equals.
        return 0xFFFF;
    }
    cShaderWarmUp::Groups groups(u32 full, u32 simple) const {
        cShaderWarmUp::Groups out;
        for (u32 k = 0; k < 4; ++k) {
            out.mParameter[0][k] = parameter(("gCvLightEnable" + std::to_string(k)).c_str());
            out.mParameter[1][k] = parameter(("gCvSimpleLightEnable" + std::to_string(k)).c_str());
        }
        out.mLimit[0] = full;
        out.mLimit[1] = simple;
        return out;
    }
    // The returned function captures this, so the package must outlive it. A hash other than that
    // of "tCvWarm" gives null, as for a technique that is not loaded.
    cShaderWarmUp::Lookup lookup() const {
        return
            [this](u32 hash) { return hash == sShader::hashName("tCvWarm") ? mpTechnique.get() : nullptr; };
    }
    const TB::Shader& litShader() const { return *mpTechnique->getShaderAt(TB::StagePixel, 1); }
};

// The header's count is passed separately from the entries, so a test can claim more entries than
// the bytes hold.
std::vector<u8> log(u32 count, const std::vector<cShaderLog::Entry>& entries, u32 version = 1) {
    cShaderLog::Header header;
    header.mCount = count;
    header.mVersion = version;
    std::vector<u8> out(sizeof(header) + entries.size() * sizeof(cShaderLog::Entry));
    std::memcpy(out.data(), &header, sizeof(header));
    // An empty vector's data() may be null, and memcpy must not be given a null pointer even for
    // zero bytes.
    if (!entries.empty())
        std::memcpy(out.data() + sizeof(header), entries.data(), entries.size() * sizeof(cShaderLog::Entry));
    return out;
}

}  // namespace

TEST(ShaderWarmUp, theLightLimitsPermitOnlyUnbrokenRunsOfEachGroup) {
    const WarmPackage package;
    struct Case {
        u32 mFull, mSimple, mPoints;
    };
    // Three full-light booleans and a free one: runs of 0 to min(3, limit) lights, times two.
    const Case cases[] = {{4, 4, 8}, {3, 4, 8}, {2, 4, 6}, {1, 0, 4}, {0, 4, 2}};
    // With a limit of 2 the runs are no light, light 0, or lights 0 and 1: three runs, times two
    // for the free boolean, gives 6. A limit of 4 is capped by the three booleans present: four
    // runs, 8 points. The simple limit changes nothing, since this shader has no boolean of that
    // group.
    for (const Case& c : cases)
        EXPECT_EQ(cShaderWarmUp::permittedNum(package.litShader(), package.groups(c.mFull, c.mSimple)),
                  c.mPoints)
            << "full-light limit " << c.mFull;
    const TB::Shader& plain = *package.mpTechnique->getShaderAt(TB::StagePixel, 0);
    EXPECT_EQ(cShaderWarmUp::permittedNum(plain, package.groups(0, 0)), 1u) << "no booleans: one point";

    // Combination 0b1011: lights 0 and 1 and the free boolean at register 5.
    EXPECT_TRUE(cShaderWarmUp::isPermitted(package.litShader(), 0xB, package.groups(2, 0)));
    // 0x2 sets light 1 without light 0, so it is refused even though the limit of 4 would allow
    // two lights.
    EXPECT_FALSE(cShaderWarmUp::isPermitted(package.litShader(), 0x2, package.groups(4, 4))) << "a gap";
    // Left uninitialised, so the comparison below also shows that booleans() writes all 16
    // registers, not just those the shader uses.
    s32 registers[16];
    cShaderWarmUp::booleans(package.litShader(), 0xB, registers);
    // Bits follow the order of the references, not the registers: bits 0 and 1 of 0xB go to
    // registers 0 and 1, and bit 3, the fourth reference, goes to register 5.
    const s32 expected[16] = {1, 1, 0, 0, 0, 1};
    for (u32 r = 0; r < 16; ++r)
        EXPECT_EQ(registers[r], expected[r]) << "register " << r;
}

TEST(ShaderWarmUp, unusableEntriesAreSkippedAndNotCounted) {
    const WarmPackage package;
    const u32 warm = sShader::hashName("tCvWarm");
    const cShaderWarmUp::Groups groups = package.groups(4, 4);
    struct Case {
        const char* mpWhat;
        cShaderLog::Entry mEntry;
        u32 mPoints, mPointsWithoutFetch;
    };
    // The low byte of a combination is the row and the next byte the column. The table has one row
    // and three columns, so 2 << 8 is the last valid entry, while 3 << 8 and 1 both fall outside
    // it.
    const Case cases[] = {
        {"plain", {warm, 0 << 8}, 1, 1},
        {"booleans", {warm, 1 << 8}, 8, 8},
        {"vertex fetch", {warm, 2 << 8}, 1, 0},
        {"unknown technique", {sShader::hashName("tCvNone"), 0}, 0, 0},
        {"column past the table", {warm, 3 << 8}, 0, 0},
        {"row past the table", {warm, 1}, 0, 0},
    };
    for (const Case& c : cases) {
        const std::vector<u8> file = log(1, {c.mEntry});
        EXPECT_EQ(cShaderWarmUp::total(file.data(), u32(file.size()), package.lookup(), true, groups),
                  c.mPoints)
            << c.mpWhat;
        // With false for vertex texture fetch, only the pipeline whose vertex shader has a sampler
        // drops out; the other counts stay the same.
        EXPECT_EQ(cShaderWarmUp::total(file.data(), u32(file.size()), package.lookup(), false, groups),
                  c.mPointsWithoutFetch)
            << c.mpWhat;
    }
    std::vector<cShaderLog::Entry> all;
    for (const Case& c : cases)
        all.push_back(c.mEntry);
    const std::vector<u8> file = log(u32(all.size()), all);
    // 1 plain + 8 boolean + 1 vertex fetch = 10; the three unusable entries between and after them
    // add nothing and do not end the walk.
    EXPECT_EQ(cShaderWarmUp::total(file.data(), u32(file.size()), package.lookup(), true, groups), 10u);
}

TEST(ShaderLog, aLogIsReadOnlyAsFarAsItsBytesAndItsVersionReach) {
    const std::vector<u8> file = log(3, {{1, 2}, {3, 4}, {5, 6}});
    // The header takes 16 bytes and an entry 8, and a partly present entry does not count: at 31
    // bytes (31 - 16) / 8 gives 1, at all 40 bytes it gives 3.
    for (u32 size = 0; size <= file.size(); ++size) {
        EXPECT_EQ(cShaderLog::check(file.data(), size), size >= 16) << size;
        EXPECT_EQ(cShaderLog::entryNum(file.data(), size), size < 16 ? 0 : (size - 16) / 8) << size;
    }
    const std::vector<u8> beyond = log(1000, {{1, 2}});
    EXPECT_EQ(cShaderLog::entryNum(beyond.data(), u32(beyond.size())), 1u) << "a count beyond the file";
    const cShaderLog::Entry entry = cShaderLog::entry(file.data(), 2);
    EXPECT_EQ(entry.mTechnique, 5u);
    EXPECT_EQ(entry.mCombination, 6u);
    // The versions on either side of 1 are both refused, so a newer log is turned away just like
    // an older one.
    for (const u32 version : {0u, 2u}) {
        const std::vector<u8> other = log(1, {{1, 2}}, version);
        EXPECT_FALSE(cShaderLog::check(other.data(), u32(other.size()))) << version;
    }
    std::vector<u8> magic = file;
    magic[3] = 1;
    EXPECT_FALSE(cShaderLog::check(magic.data(), u32(magic.size())));
}

TEST(ShaderWarmUp, theProgressBarSitsAtTheBottomRightOfTheBackBuffer) {
    cShaderWarmUp::Rect lines[4], fill;
    struct Case {
        u32 mProgress;
        s32 mFillRight;
    };
    // Each progress step is 5 pixels wide: 1014 + 1 * 5 = 1019, and the full 50 steps reach 1014 +
    // 250 = 1264, which is 16 pixels from the right edge of 1280.
    for (const Case& c : {Case{0, 1014}, Case{1, 1019}, Case{50, 1264}}) {
        cShaderWarmUp::bar(1280, 720, c.mProgress, lines, fill);
        EXPECT_EQ(fill.mLeft, 1014) << c.mProgress;
        EXPECT_EQ(fill.mTop, 689) << c.mProgress;
        EXPECT_EQ(fill.mRight, c.mFillRight) << c.mProgress;
        EXPECT_EQ(fill.mBottom, 703) << c.mProgress;
    }
    // In order top, left, bottom and right, each one pixel thick. The fill spans 689 to 703 while
    // the frame's inside spans 688 to 704, which leaves a one-pixel gap above and below it.
    const s32 expected[4][4] = {
        {1014, 687, 1264, 688}, {1013, 688, 1014, 704}, {1014, 704, 1264, 705}, {1264, 688, 1265, 704}};
    for (u32 i = 0; i < 4; ++i) {
        const s32 actual[4] = {lines[i].mLeft, lines[i].mTop, lines[i].mRight, lines[i].mBottom};
        for (u32 k = 0; k < 4; ++k)
            EXPECT_EQ(actual[k], expected[i][k]) << "line " << i << " side " << k;
    }
    // The values fit (done + 1) * 50 / total, capped at 50: 2 * 50 / 10 = 10 and 10 * 50 / 10 =
    // 50, while 1 of 1 would give 100 without the cap.
    EXPECT_EQ(cShaderWarmUp::progress(1, 10), 10u);
    EXPECT_EQ(cShaderWarmUp::progress(9, 10), 50u);
    EXPECT_EQ(cShaderWarmUp::progress(1, 1), 50u) << "the fill stays inside the bar";
}
