/*
 * Checks that addPaletteAndPrimitive splits joints into palettes in array order, with indices
 * running on from one palette to the next.
 */
#include "ModelUnitTestSupport.h"

#include <gtest/gtest.h>

TEST(ModelUnitTestSupport, aModelOfMoreJointsThanAPaletteHoldsGetsAPaletteForEveryThirtyTwo) {
    // For 70 joints, (70 + 31) / 32 gives 3 palettes, the last holding 70 - 64 = 6; zero joints
    // still give one empty palette.
    const struct {
        u32 mJointNum;
        std::vector<u32> mPaletteSizes;
    } cases[] = {{0, {0}}, {2, {2}}, {32, {32}}, {40, {32, 8}}, {70, {32, 32, 6}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mJointNum);
        ModelDesc d;
        for (u32 j = 0; j < c.mJointNum; ++j)
            d.mJoints.push_back(modelJoint(u8(j), 0xFF, 0xFF, {}, 1.0f));
        addPaletteAndPrimitive(d, 0);
        // Fatal, because the loop below indexes mPaletteSizes by palette.
        ASSERT_EQ(d.mPalettes.size(), c.mPaletteSizes.size());
        u32 next = 0;
        for (size_t p = 0; p < d.mPalettes.size(); ++p) {
            const cModelData::Palette& palette = d.mPalettes[p];
            EXPECT_EQ(palette.mJointNum, c.mPaletteSizes[p]) << "palette " << p;
            // The second bound limits the reads even when mJointNum is too large.
            for (u32 i = 0; i < palette.mJointNum && i < cModelData::kPaletteJointMax; ++i)
                EXPECT_EQ(palette.mJoint[i], next++) << "palette " << p << " entry " << i;
        }
        EXPECT_EQ(next, c.mJointNum) << "every joint in order";
    }
}
