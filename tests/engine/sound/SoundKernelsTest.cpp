/*
 * Compares the sample kernels with plain loops and worked-out arrays: peak, accumulate and scaled
 * copy, the ring operations, and integer-to-float conversion. Results are compared for exact
 * equality, so a faster path must round just as the simple one does.
 */
#include "SoundKernels.h"
#include "SoundDspSupport.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(SoundKernels, blockOperationsMatchPlainLoopsAlignedOrNot) {
    const std::vector<f32> source = testNoise(64, 21);
    alignas(16) f32 a[72];
    alignas(16) f32 b[72];
    // Offsets 1 and 3 put the data 4 and 12 bytes off a 16-byte boundary. The counts cover
    // nothing, one sample, a whole group of four, and groups with a remainder, such as 13 = 3 * 4
    // + 1.
    for (u32 offset : {0u, 1u, 3u}) {
        for (u32 count : {0u, 1u, 4u, 7u, 13u, 48u}) {
            SCOPED_TRACE(testing::Message() << "offset " << offset << " count " << count);
            const f32* in = source.data() + offset;
            f32* out = a + offset;
            f32 peak = 0.0f;
            for (u32 i = 0; i < count; ++i)
                peak = std::max(peak, std::fabs(in[i]));
            EXPECT_EQ(soundPeak(in, count), peak);
            for (f32 gain : {0.0f, 1.0f, -0.75f}) {
                // b keeps the starting values, because accumulating overwrites them in out.
                for (u32 i = 0; i < count; ++i)
                    out[i] = b[offset + i] = f32(i) * 0.5f;
                soundAccumulate(out, in, count, gain);
                for (u32 i = 0; i < count; ++i)
                    ASSERT_EQ(out[i], b[offset + i] + in[i] * gain) << i;
                soundScaledCopy(out, in, count, gain);
                for (u32 i = 0; i < count; ++i)
                    ASSERT_EQ(out[i], in[i] * gain) << i;
            }
        }
    }
}

TEST(SoundKernels, ringOperationsSplitAtTheEnd) {
    std::vector<f32> ring(10, 0.0f);
    const std::vector<f32> source = {1, 2, 3, 4, 5, 6};
    soundRingCopyIn(ring.data(), 10, 7, source.data(), 6);
    EXPECT_EQ(ring, (std::vector<f32>{4, 5, 6, 0, 0, 0, 0, 1, 2, 3}));
    std::vector<f32> out(6, 1.0f);
    // Reading five from index 8 takes 2, 3 and then 4, 5, 6 from the start, doubled; the sixth
    // output stays 1.
    soundRingCopyOut(out.data(), ring.data(), 10, 8, 5, 2.0f);
    EXPECT_EQ(out, (std::vector<f32>{4, 6, 8, 10, 12, 1}));
    soundRingAccumulate(out.data(), ring.data(), 10, 9, 3, -1.0f);
    EXPECT_EQ(out, (std::vector<f32>{1, 2, 3, 10, 12, 1}));
}

TEST(SoundKernels, bothIntegerConversionsGiveTheSameFloats) {
    std::vector<s32> values;
    // -16777217 does not fit a float's 24-bit precision, so rounding is tested too. The lowest
    // value is written as a subtraction because 2147483648 is no int literal.
    for (s32 v : {0, 1, -1, 491520, -491520, 7340033, -16777217, 123456789, 2147483647, -2147483647 - 1})
        values.push_back(v);
    for (u32 i = 0; i < 37; ++i)
        values.push_back(s32(i * 2654435761u));
    std::vector<f32> scalar(values.size());
    std::vector<f32> vector(values.size());
    soundIntToFloatScalar(scalar.data(), values.data(), u32(values.size()));
    soundIntToFloatSse2(vector.data(), values.data(), u32(values.size()));
    for (size_t i = 0; i < values.size(); ++i) {
        ASSERT_EQ(scalar[i], f32(values[i]) * (1.0f / 491520.0f)) << values[i];
        ASSERT_EQ(vector[i], scalar[i]) << values[i];
    }
    std::vector<f32> chosen(values.size());
    soundIntToFloat(chosen.data(), values.data(), u32(values.size()));
    EXPECT_EQ(chosen, scalar);
}
