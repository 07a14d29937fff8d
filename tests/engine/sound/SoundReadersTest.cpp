/*
 * Checks the units that feed a voice: the ADPCM reader against a direct decode of the same file,
 * the stream reader against a ring filled by the test, and the voice chain that joins reader,
 * pitch and low-pass. Readers put two history samples in front of each block, so new samples start
 * at index 2. A null list means that no block was available, either because the sound has ended or
 * because a stream's next half has not arrived.
 */
#include "AdpcmDecoder.h"
#include "FwseFormat.h"
#include "SampleDescriptor.h"
#include "SoundDspSupport.h"
#include "SoundKernels.h"
#include "SoundTestSupport.h"
#include "sSoundNReaders.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

/// The decoded values of a whole FWSE file, per channel, straight from the decoder.
std::vector<std::vector<s32>> decodeDirect(const std::string& fwse) {
    // The header is copied out because the string's bytes need not be aligned for it.
    FwseHeader header;
    std::memcpy(&header, fwse.data(), sizeof(header));
    std::vector<std::vector<s32>> out(header.mChannelNum, std::vector<s32>(header.mSampleNum));
    // There is room for six channels, so the header's channel count must not exceed that.
    s32* targets[6];
    for (u32 c = 0; c < header.mChannelNum; ++c)
        targets[c] = out[c].data();
    AdpcmDecoder decoder;
    decoder.decode(header.mChannelNum, reinterpret_cast<const u8*>(fwse.data()) + header.mHeaderSize,
                   header.mFileSize - header.mHeaderSize, targets, header.mSampleNum);
    return out;
}

SampleDescriptor describeFwse(const std::string& fwse) {
    FwseHeader header;
    std::memcpy(&header, fwse.data(), sizeof(header));
    SampleDescriptor descriptor;
    // The pointers lead into fwse, which each caller keeps as a local variable for as long as its
    // reader runs.
    const u8* bytes = reinterpret_cast<const u8*>(fwse.data());
    descriptor.set(bytes, header.mHeaderSize, bytes + header.mHeaderSize,
                   header.mFileSize - header.mHeaderSize);
    return descriptor;
}

/// The reader's new samples over `blocks` blocks, per channel (the two history samples left out).
std::vector<std::vector<s32>> readBlocks(sSoundN::AdpcmReadUnit& reader, u32 channels, u32 blocks,
                                         bool& finished) {
    std::vector<std::vector<s32>> out(channels);
    finished = false;
    for (u32 b = 0; b < blocks && !finished; ++b) {
        reader.beginFrame();
        const SampleBufferList* list = sSoundN::DSPUnit::getOutput(&reader, kFrames);
        // Null ends the collection, so out holds whole blocks only and finished tells an ended
        // sound from one that used up its blocks.
        if (!list) {
            finished = true;
            break;
        }
        for (u32 c = 0; c < channels; ++c)
            out[c].insert(out[c].end(), list->mBuffer[c].ints() + 2, list->mBuffer[c].ints() + 2 + kFrames);
        reader.endFrame();
    }
    return out;
}

}  // namespace

TEST(SoundReadUnit, adpcmReadsWhatTheDecoderGivesAndEndsInSilence) {
    // 1,000 frames end inside the fifth block; 960 end with the fourth, which is then the last.
    const struct { u32 mChannels, mLength; } cases[] = {{1, 1000}, {2, 1000}, {6, 1000}, {1, 960}};
    for (const auto& k : cases) {
        const u32 channels = k.mChannels, length = k.mLength;
        SCOPED_TRACE(testing::Message() << channels << " channels, " << length << " frames");
        std::vector<f32> hz;
        // Each channel gets its own frequency (200, 350, 500 Hz and so on), so swapped channels
        // would fail the comparison.
        for (u32 c = 0; c < channels; ++c)
            hz.push_back(200.0f + 150.0f * f32(c));
        const std::string fwse = buildFwse(sineSignal(length, hz, 0.6f), {48000, -1, -1, 0});
        const SampleDescriptor descriptor = describeFwse(fwse);
        const auto direct = decodeDirect(fwse);
        TestBuffers buffers(channels, 4096);
        sSoundN::AdpcmReadUnit reader;
        reader.setOutput(buffers.list());
        reader.setDescriptor(&descriptor);
        reader.reset();
        EXPECT_EQ(reader.getChannelNum(), channels);
        EXPECT_EQ(reader.getSampleKind(), sSoundN::DSPUnit::SampleInteger);
        bool finished = false;
        const auto read = readBlocks(reader, channels, 10, finished);
        EXPECT_TRUE(finished);
        // The length rounds up to whole blocks: 1,000 frames give 1,200 samples, the last 200 of
        // them zero, while 960 give exactly 960 and no extra silent block.
        ASSERT_EQ(read[0].size(), (length + kFrames - 1) / kFrames * kFrames);
        for (u32 c = 0; c < channels; ++c) {
            for (u32 i = 0; i < read[c].size(); ++i)
                ASSERT_EQ(read[c][i], i < length ? direct[c][i] : 0) << "channel " << c << " frame " << i;
        }
        // Both conversion paths give the same floats, the decoded values × 1/491520.
        std::vector<f32> scalar(length);
        std::vector<f32> vector(length);
        soundIntToFloatScalar(scalar.data(), read[0].data(), length);
        soundIntToFloatSse2(vector.data(), read[0].data(), length);
        EXPECT_EQ(scalar, vector);
        for (u32 i = 0; i < length; ++i)
            ASSERT_EQ(scalar[i], f32(direct[0][i]) * (1.0f / 491520.0f)) << i;
    }
}

TEST(SoundReadUnit, adpcmLoopsPlayTheStoredFramesAndGoOnFromTheSavedState) {
    for (u32 channels : {1u, 2u}) {
        SCOPED_TRACE(testing::Message() << channels << " channels");
        std::vector<f32> hz(channels, 330.0f);
        // The loop end at 640 falls inside the third block (480 to 719), so one block must hold
        // samples from both sides of the jump.
        const std::string fwse = buildFwse(sineSignal(1000, hz, 0.5f), {48000, 96, 640});
        const SampleDescriptor descriptor = describeFwse(fwse);
        const auto direct = decodeDirect(fwse);
        TestBuffers buffers(channels, 4096);
        sSoundN::AdpcmReadUnit reader;
        reader.setOutput(buffers.list());
        reader.setDescriptor(&descriptor);
        reader.reset();
        bool finished = false;
        // Twelve blocks are 2,880 frames, enough to jump back five times.
        const auto read = readBlocks(reader, channels, 12, finished);
        EXPECT_FALSE(finished);
        for (u32 c = 0; c < channels; ++c) {
            for (u32 i = 0; i < read[c].size(); ++i) {
                // Frames 0 to 639, then frames 96 to 639 over and over.
                const u32 source = i < 640 ? i : 96 + (i - 640) % (640 - 96);
                ASSERT_EQ(read[c][i], direct[c][source]) << "channel " << c << " frame " << i;
            }
        }
    }
}

TEST(SoundReadUnit, streamBlocksWaitForTheirHalfAndResumeWhereTheyStopped) {
    // Rings of 1,920 samples: halves of 960, four blocks each.
    constexpr u32 kRing = 1920;
    std::vector<f32> ring[2] = {std::vector<f32>(kRing), std::vector<f32>(kRing)};
    f32* rings[2] = {ring[0].data(), ring[1].data()};
    TestBuffers buffers(2, 4096);
    sSoundN::StreamReadUnit reader;
    reader.setOutput(buffers.list());
    reader.configure(rings, 2, kRing, 100000, 0, sSoundN::StreamReadUnit::kNoRequest);
    reader.reset();
    // After reset the reader stands in half 1 and asks for half 0, so playing starts at the
    // beginning of the ring once that half is ready.
    EXPECT_EQ(reader.getRefillRequest(), 0u);
    EXPECT_EQ(reader.getCurrentHalf(), 1u);
    u32 written = 0;  // next sample value the "stream thread" writes
    // Values count up across calls, so a skipped or repeated half breaks the sequence; the negated
    // second channel would reveal a swap. Ready is set only after the samples are in place.
    auto fill = [&](u32 half) {
        for (u32 i = 0; i < kRing / 2; ++i) {
            ring[0][half * kRing / 2 + i] = f32(written + i);
            ring[1][half * kRing / 2 + i] = -f32(written + i);
        }
        written += kRing / 2;
        reader.setReady(true);
    };
    u32 expected = 0;
    u32 silent = 0;
    for (u32 b = 0; b < 40; ++b) {
        // The thread serves a request every fifth block only, so some blocks find their half missing.
        if (b % 5 == 0 && reader.getRefillRequest() != sSoundN::StreamReadUnit::kNoRequest &&
            !reader.isReady()) {
            // The request is read before it is cleared, since clearing loses the half's number.
            const u32 half = reader.getRefillRequest();
            reader.clearRefillRequest();
            fill(half);
        }
        reader.beginFrame();
        const SampleBufferList* list = sSoundN::DSPUnit::getOutput(&reader, kFrames);
        reader.endFrame();
        // expected stays as it is for a missing block, so the next block that plays must go on
        // with the very next sample.
        if (!list) {
            ++silent;
            continue;
        }
        for (u32 i = 0; i < kFrames; ++i) {
            ASSERT_EQ(list->mBuffer[0].mpData[2 + i], f32(expected + i)) << "block " << b;
            ASSERT_EQ(list->mBuffer[1].mpData[2 + i], -f32(expected + i)) << "block " << b;
        }
        if (expected > 0) {
            EXPECT_EQ(list->mBuffer[0].mpData[1], f32(expected - 1));
        }  // history from the block before
        expected += kFrames;
    }
    // At most eight requests are served in 40 blocks, each worth four blocks, so at least eight
    // blocks must come back empty.
    EXPECT_GT(silent, 0u);
    EXPECT_GT(expected, 20u * kFrames);
    EXPECT_EQ(reader.getPosition(), expected);
}

TEST(SoundReadUnit, streamRequestsTheHalfJustLeftAndLoopsByPosition) {
    constexpr u32 kRing = 1920;
    std::vector<f32> ring(kRing);
    f32* rings[1] = {ring.data()};
    TestBuffers buffers(1, 4096);
    sSoundN::StreamReadUnit reader;
    reader.setOutput(buffers.list());
    reader.configure(rings, 1, kRing, 5000, 300, 1000);
    reader.reset();
    // A block that ends on a half's last byte already counts as the next half.
    const u32 expectedRequests[] = {1, 1, 1, 0, 0, 0, 0, 1, 1};
    u32 position = 0;
    for (u32 b = 0; b < 9; ++b) {
        // Ready is set before every block so that missing data plays no part here.
        reader.setReady(true);
        reader.beginFrame();
        ASSERT_NE(sSoundN::DSPUnit::getOutput(&reader, kFrames), nullptr) << b;
        reader.endFrame();
        EXPECT_EQ(reader.getRefillRequest(), expectedRequests[b]) << "block " << b;
        position += kFrames;
        // The position jumps while the ring runs straight on: after the fifth block 1200 becomes
        // 500, and the request still follows the ring.
        if (position >= 1000)
            position = 300 + (position - 1000);
        EXPECT_EQ(reader.getPosition(), position) << "block " << b;
    }
    // Without a loop the length ends the stream.
    reader.configure(rings, 1, kRing, 500, 0, sSoundN::StreamReadUnit::kNoRequest);
    // The reader was in mid-loop, so reset must bring the position back to zero for the new length
    // to count from the start.
    reader.reset();
    bool ended = false;
    for (u32 b = 0; b < 4; ++b) {
        reader.setReady(true);
        reader.beginFrame();
        // Only the last pass counts. 500 frames are two blocks and 20 samples, so the fourth block
        // must get null, and the position stops at 500 rather than at a block border.
        ended = sSoundN::DSPUnit::getOutput(&reader, kFrames) == nullptr;
        reader.endFrame();
    }
    EXPECT_TRUE(ended);
    EXPECT_TRUE(reader.isFinished());
    EXPECT_EQ(reader.getPosition(), 500u);
}

TEST(SoundReadUnit, aVoiceChainRunsReaderPitchAndLowPassOncePerFrame) {
    const std::string fwse = buildFwse(sineSignal(2000, {440.0f}, 0.5f), {48000, -1, -1, 0});
    const SampleDescriptor descriptor = describeFwse(fwse);
    const auto direct = decodeDirect(fwse);
    // The reader needs its own buffers, with room for the history as well as for the samples the
    // pitch unit pulls; the chain's output holds just one block.
    TestBuffers readerBuffers(1, 4096);
    TestBuffers chainBuffers(1, kFrames);
    sSoundN::AdpcmVoiceChain chain;
    chain.getReader().setOutput(readerBuffers.list());
    chain.getReader().setDescriptor(&descriptor);
    chain.setOutput(chainBuffers.list());
    chain.reset();
    // The samples can be compared with the decoder directly only because the low-pass starts out
    // bypassed and the pitch is 0 cents.
    EXPECT_TRUE(chain.getLowPass().isBypass());
    EXPECT_EQ(chain.getChannelNum(), 1u);
    chain.beginFrame();
    const SampleBufferList* first = sSoundN::DSPUnit::getOutput(&chain, kFrames);
    ASSERT_EQ(first, chainBuffers.list());
    EXPECT_EQ(sSoundN::DSPUnit::getOutput(&chain, kFrames), first);  // cached: the reader ran once
    // Two pulls within one frame advance the reader by one block of 240, not 480.
    EXPECT_EQ(chain.getReader().getPosition(), kFrames);
    chain.endFrame();
    // At 0 cents the chain gives the decoded samples two frames late, as floats.
    for (u32 i = 2; i < kFrames; ++i)
        ASSERT_EQ(first->mBuffer[0].mpData[i], f32(direct[0][i - 2]) * (1.0f / 491520.0f)) << i;
}
