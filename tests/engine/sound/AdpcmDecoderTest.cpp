/*
 * Checks a 4-bit ADPCM decoder against fixed sequences, at its numeric limits and across split
 * reads. Nibbles are taken high half first and dealt to the channels in turn, and each moves its
 * channel's sample and step index, which carry over to the next nibble. The decoder therefore has
 * state between calls: a stream must go through one decoder in order, and each test starts with a
 * new one. The return value of decode() is the number of bytes taken, which the caller uses to
 * find where the next call starts.
 */
#include "AdpcmDecoder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

/// Decodes `frames` frames in pieces of the given lengths; the channels' samples and the bytes taken.
std::vector<std::vector<s32>> decodeInPieces(u32 channels, const std::vector<u8>& data, u32 frames,
                                             const std::vector<u32>& pieces, u32& taken) {
    AdpcmDecoder decoder;
    std::vector<std::vector<s32>> out(channels, std::vector<s32>(frames));
    taken = 0;
    u32 done = 0;
    // Cycles through the piece lengths until all frames are done and cuts the last piece to fit.
    // At least one length must be above zero or the loop never ends.
    for (size_t k = 0; done < frames; ++k) {
        const u32 n = std::min(pieces[k % pieces.size()], frames - done);
        s32* targets[AdpcmDecoder::kChannelMax];
        for (u32 c = 0; c < channels; ++c)
            targets[c] = out[c].data() + done;
        // A piece may end in the middle of a byte. Three mono frames use three nibbles but take 2
        // bytes, so the decoder must keep the spare nibble for the next call.
        taken += decoder.decode(channels, data.data() + taken, u32(data.size()) - taken, targets, n);
        done += n;
    }
    return out;
}

}  // namespace

TEST(AdpcmDecoder, freshStateDecodesGoldenSequences) {
    struct Case {
        u32 mChannels;
        std::vector<u8> mData;
        std::vector<std::vector<s32>> mSamples;
        std::vector<s32> mStepIndex;  // per channel after the last frame
    };
    // The first row by hand: nibble F adds 15 * 7 = 105, nibble 8 adds 1 * 16 to give 121, and
    // nibble 0 subtracts 15 * 14 to give -89. The step index goes 8, 7, 15.
    const Case cases[] = {
        {1, {0xF8, 0x00}, {{105, 121, -89}}, {15}},
        {1, {0xF8, 0x00, 0x7C}, {{105, 121, -89, -554, -620, -80}}, {24}},
        {2, {0xF0, 0x8F, 0x3C}, {{105, 121, -5}, {-105, 135, 441}}, {9, 18}},
        {3, {0xF0, 0x8F, 0x3C}, {{105, 345}, {-105, -249}, {7, 70}}, {16, 10, 2}},
        {6,
         {0xF0, 0x8F, 0x3C, 0x12, 0xEE, 0x77},
         {{105, -103}, {-105, -281}, {7, 98}, {105, 313}, {-63, -72}, {63, 54}},
         {14, 12, 6, 14, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mChannels << " channels, " << c.mData.size() << " bytes");
        const u32 frames = u32(c.mSamples[0].size());
        AdpcmDecoder decoder;
        std::vector<std::vector<s32>> out(c.mChannels, std::vector<s32>(frames));
        s32* targets[AdpcmDecoder::kChannelMax];
        for (u32 k = 0; k < c.mChannels; ++k)
            targets[k] = out[k].data();
        // Half a byte counts as a whole one: 3 mono frames are 3 nibbles and take (3 + 1) / 2 = 2
        // bytes.
        EXPECT_EQ(decoder.decode(c.mChannels, c.mData.data(), u32(c.mData.size()), targets, frames),
                  (c.mChannels * frames + 1) / 2);
        EXPECT_EQ(out, c.mSamples);
        for (u32 k = 0; k < c.mChannels; ++k)
            EXPECT_EQ(decoder.getChannel(k).mStepIndex, c.mStepIndex[k]) << "channel " << k;
    }
}

TEST(AdpcmDecoder, stepIndexClampsAndTheSampleIsNeverClamped) {
    AdpcmDecoder::Channel channel;
    // Nibble 15 raises the index by 8, so 11 steps already reach the top at 88 and the rest must
    // stay there.
    for (u32 i = 0; i < 30; ++i)
        AdpcmDecoder::step(channel, 15);
    EXPECT_EQ(channel.mStepIndex, 88);
    const s32 before = channel.mSample;
    EXPECT_EQ(AdpcmDecoder::step(channel, 15), before + 15 * 32767);
    EXPECT_GT(channel.mSample, 32767 * 15);
    // Nibble 7 lowers the index by 1, so 88 steps reach 0 and the remaining 12 test the lower
    // limit.
    for (u32 i = 0; i < 100; ++i)
        AdpcmDecoder::step(channel, 7);
    EXPECT_EQ(channel.mStepIndex, 0);
    // Past the 32-bit range the accumulator wraps around.
    AdpcmDecoder::Channel high{2147483647 - 10, 88};
    // The expected value is computed unsigned, because signed overflow is undefined in C++.
    EXPECT_EQ(AdpcmDecoder::step(high, 15), s32(u32(2147483647 - 10) + 15u * 32767u));
    AdpcmDecoder::Channel low{-2147483647 - 1 + 10, 88};
    EXPECT_EQ(AdpcmDecoder::step(low, 0), s32(u32(-2147483647 - 1 + 10) - 15u * 32767u));
}

TEST(AdpcmDecoder, piecesOfAnyLengthDecodeAsOneLongRead) {
    std::vector<u8> data(257);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = u8(i * 37 + 11);
    for (u32 channels : {1u, 2u, 3u, 5u, 6u}) {
        SCOPED_TRACE(testing::Message() << channels << " channels");
        // Rounded down to whole frames: 514 nibbles make 102 frames of 5 channels, with 4 nibbles
        // left unread.
        const u32 frames = u32(data.size()) * 2 / channels;
        u32 whole = 0;
        u32 pieced = 0;
        const auto once = decodeInPieces(channels, data, frames, {frames}, whole);
        // All the lengths are odd, so with an odd number of channels the splits often fall inside
        // a byte.
        EXPECT_EQ(decodeInPieces(channels, data, frames, {3, 1, 7, 5}, pieced), once);
        EXPECT_EQ(pieced, whole);
    }
}

TEST(AdpcmDecoder, everyNibbleOfASixChannelStreamIsUsedAndMissingBytesRepeatTheLastValue) {
    const std::vector<u8> data = {0x0F, 0xF0, 0x0F, 0xF0, 0x0F, 0xF0, 0x0F, 0xF0, 0x0F};
    AdpcmDecoder decoder;
    s32 out[6][4] = {};
    s32* targets[6] = {out[0], out[1], out[2], out[3], out[4], out[5]};
    // Three whole frames take 9 bytes; the fourth has none left.
    EXPECT_EQ(decoder.decode(6, data.data(), u32(data.size()), targets, 4), 9u);
    for (u32 c = 0; c < 6; ++c) {
        // Nibble k of the stream goes to channel k mod 6: 0, F, F, 0, 0, F, ...
        const u32 first = (c % 4 == 0 || c % 4 == 3) ? 0 : 15;
        // The first step size is 7, so the first sample is -105 for nibble 0 and 105 for nibble F.
        EXPECT_EQ(out[c][0], (s32(first) * 2 - 15) * 7) << "channel " << c;
        EXPECT_EQ(out[c][3], out[c][2]) << "channel " << c;
    }
}
