/*
 * Decodes Ogg Vorbis data through stream sources and compares the samples with a direct decode of
 * the same bytes. The fixture builds one two-channel file, source() loads it as a music resource,
 * and stream() wraps that in a StreamSource. openVorbis() then ties a decoder to the source
 * through a Reader, which can point to a byte position of its own so that several decoders can
 * share one source. Each openVorbis() or open() is matched by a close(), made after the decoder is
 * cleared.
 */
#include "SoundTestSupport.h"
#include "ZeFile.h"
#include "ZeFileStream.h"
#include "ZeMemoryStream.h"
#include "rSoundSourceOggVorbis.h"
#include "rSoundStreamRequest.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <memory>

namespace {

using StreamSource = rSoundStreamRequest::StreamSource;

/// Decodes the whole source through a decoder of its own, in pieces of `piece` frames.
Signal decodeAll(StreamSource& stream, u32 piece, u32* position = nullptr) {
    // The position may stay null for a single decoder; decoders that take turns on one source need
    // one each.
    StreamSource::Reader reader{nullptr, position};
    OggVorbis_File file;
    EXPECT_EQ(stream.openVorbis(&reader, &file), 0);
    // The extra piece gives the last call room to write. With 30,000 frames in pieces of 5,000, a
    // seventh call starts at frame 30,000 and returns 0.
    Signal out(stream.getChannelNum(), std::vector<float>(stream.getSampleNum() + piece));
    u32 done = 0;
    for (;;) {
        // There is room for six channel pointers, so the source must not have more channels than
        // that.
        f32* targets[6];
        for (u32 c = 0; c < stream.getChannelNum(); ++c)
            targets[c] = out[c].data() + done;
        const u32 got = stream.decode(&file, targets, piece);
        done += got;
        // A short count marks the end: pieces of 777 give 38 full ones and then 474 frames.
        if (got < piece)
            break;
    }
    // The decoder reads through the stream, so it is cleared while the stream is still open.
    ov_clear(&file);
    stream.close();
    for (auto& channel : out)
        channel.resize(done);
    return out;
}

class SoundStreamSource : public SoundHeapTest {
protected:
    void SetUp() override {
        SoundHeapTest::SetUp();
        // The channels carry different tones, so a swap would show in the comparison. The two loop
        // tags are what getLoopStart() and getLoopEnd() are checked against.
        mOgg = buildOgg(sineSignal(30000, {440.0f, 1000.0f}, 0.5f), 48000, {"LoopStart=100", "LoopEnd=20000"})
                   .mBytes;
        mExpected = decodeOggDirect(mOgg);
        ASSERT_EQ(mExpected.size(), 2u);
        ASSERT_EQ(mExpected[0].size(), 30000u);
        mPath = mFolder.file("tone.sngw");
        ZeFile file(mPath.c_str(), ZeFile::ModeWrite);
        file.write(mOgg.data(), u32(mOgg.size()));
    }
    void TearDown() override {
        // The streams were given pointers to the sources, so they go first.
        mStreams.clear();
        for (rSoundSource* source : mSources)
            source->release();
        SoundHeapTest::TearDown();
    }

    /// A music source read from the file on demand, or held in memory by the resource.
    rSoundSource* source(bool inMemory) {
        auto* music = new rSoundSourceMusic;
        if (inMemory) {
            ZeMemoryStream stream(mOgg.data(), u32(mOgg.size()), ZeMemoryStream::AccessRead);
            EXPECT_TRUE(music->load(stream));
        } else {
            // The file and its stream are gone when this block ends, so later reads must open the
            // file again by its path.
            ZeFile file(mPath.c_str(), ZeFile::ModeRead);
            ZeFileStream stream(&file);
            EXPECT_TRUE(music->load(stream));
        }
        mSources.push_back(music);
        return music;
    }
    // Read type 0 copies a file into memory and 1 reads it as needed. Each stream has its own
    // allocation, so references returned earlier stay valid when the vector grows.
    StreamSource& stream(rSoundSource* from, u32 readType) {
        mStreams.push_back(std::make_unique<StreamSource>());
        mStreams.back()->setSource(from, readType);
        mStreams.back()->setInfo(nullptr);
        return *mStreams.back();
    }

    ZeTestFolder mFolder;
    std::string mOgg;
    std::string mPath;
    Signal mExpected;
    std::vector<rSoundSource*> mSources;
    std::vector<std::unique_ptr<StreamSource>> mStreams;
};

TEST_F(SoundStreamSource, everyReadTypeDecodesTheSamplesOfADirectDecode) {
    rSoundSource* fromFile = source(false);
    rSoundSource* inMemory = source(true);
    StreamSource& copied = stream(fromFile, 0);
    StreamSource& streamed = stream(fromFile, 1);
    StreamSource& held = stream(inMemory, 1);
    EXPECT_EQ(copied.getSampleNum(), 30000u);
    EXPECT_EQ(copied.getChannelNum(), 2u);
    EXPECT_EQ(copied.getDataSize(), u32(mOgg.size()));
    EXPECT_EQ(copied.getLoopStart(), 100);
    EXPECT_EQ(copied.getLoopEnd(), 20000);

    // Taken before the decode, because that is when the copy is made. The stream keeps the copy
    // after close().
    const u32 used = mResourceHeap.getUsedSize();
    EXPECT_EQ(decodeAll(copied, 5000), mExpected);
    EXPECT_TRUE(copied.isOwnData());
    EXPECT_GT(mResourceHeap.getUsedSize(), used + mOgg.size());  // the one copy of the file
    EXPECT_STREQ(copied.getPath(), "");

    EXPECT_EQ(decodeAll(streamed, 777), mExpected);
    EXPECT_EQ(streamed.getData(), nullptr);
    EXPECT_STREQ(streamed.getPath(), mPath.c_str());
    EXPECT_EQ(streamed.getOpenCount(), 0u);

    // For a source already in memory, read type 1 opens no file: the resource's own bytes are used
    // in place.
    EXPECT_EQ(decodeAll(held, 1024), mExpected);
    EXPECT_EQ(held.getData(), inMemory->getMemoryData());  // never copied
    EXPECT_FALSE(held.isOwnData());
    EXPECT_STREQ(held.getPath(), "");
    EXPECT_EQ(held.getSeekCount(), 0u);
}

TEST_F(SoundStreamSource, twoReadersOfOneFileKeepTheirOwnPlace) {
    StreamSource& shared = stream(source(false), 1);
    // The readers hold the addresses of these positions, so the array must outlive both decoders.
    u32 positions[2] = {};
    StreamSource::Reader readers[2] = {{nullptr, &positions[0]}, {nullptr, &positions[1]}};
    OggVorbis_File files[2];
    ASSERT_EQ(shared.openVorbis(&readers[0], &files[0]), 0);
    ASSERT_EQ(shared.openVorbis(&readers[1], &files[1]), 0);
    EXPECT_EQ(shared.getOpenCount(), 2u);
    Signal out[2] = {Signal(2, std::vector<float>(30000)), Signal(2, std::vector<float>(30000))};
    u32 done[2] = {};
    // Each reader gets twelve turns, some in a row and some alternating. That is at most 24,000 of
    // the 30,000 frames, so neither reaches the end.
    const u32 order[] = {0, 0, 0, 1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 1};
    for (u32 who : order) {
        const u32 frames = std::min(2000u, 30000 - done[who]);
        f32* targets[2] = {out[who][0].data() + done[who], out[who][1].data() + done[who]};
        done[who] += shared.decode(&files[who], targets, frames);
    }
    for (u32 who : {0u, 1u}) {
        for (u32 c = 0; c < 2; ++c) {
            // A call may return fewer frames than asked for, so only the part really decoded is
            // compared.
            out[who][c].resize(done[who]);
            EXPECT_EQ(out[who][c], std::vector<float>(mExpected[c].begin(), mExpected[c].begin() + done[who]))
                << "reader " << who << " channel " << c;
        }
        ov_clear(&files[who]);
        shared.close();
    }
    EXPECT_EQ(shared.getOpenCount(), 0u);

    // At the byte level: a seek on each switch between readers, none while one reads on.
    shared.open();
    // These are byte offsets into the file, and read() moves the one it is given forward by what
    // it read: a goes from 500 to 564 and then 628.
    u32 a = 500;
    u32 b = 1000;
    char buffer[64];
    const struct {
        u32* mpPosition;
        u32 mSeeks;
    } reads[] = {{&a, 1}, {&a, 0}, {&a, 0}, {&b, 1}, {&b, 0}, {&a, 1}, {&b, 1}, {&a, 1}};
    for (const auto& r : reads) {
        const u32 seeks = shared.getSeekCount();
        const u32 at = *r.mpPosition;
        ASSERT_EQ(shared.read(r.mpPosition, 64, buffer), 64u);
        EXPECT_EQ(std::string(buffer, 64), mOgg.substr(at, 64));
        EXPECT_EQ(shared.getSeekCount() - seeks, r.mSeeks) << "at " << at;
    }
    shared.close();
}

TEST_F(SoundStreamSource, seeksStopOneByteShortOfTheEnd) {
    StreamSource& held = stream(source(true), 0);
    u32 position = 0;
    StreamSource::Reader reader{nullptr, &position};
    OggVorbis_File file;
    ASSERT_EQ(held.openVorbis(&reader, &file), 0);
    const u32 size = held.getDataSize();
    // This is the callback the decoder itself uses, called here with the Reader as its data
    // source.
    const auto seek = file.callbacks.seek_func;
    // The rows run in order on one position, so the step of 5 starts from the 10 set just before.
    // A target at or past the end answers -1, yet the position moves to the last byte. An unknown
    // whence answers 0 and goes to 0, whatever the offset.
    const struct {
        int mWhence;
        s64 mOffset;
        int mAnswer;
        u32 mStored;
    } cases[] = {
        {SEEK_END, 0, -1, size - 1},
        {SEEK_SET, s64(size) - 1, int(size) - 1, size - 1},
        {SEEK_SET, 10, 10, 10},
        {SEEK_CUR, 5, 15, 15},
        {SEEK_CUR, s64(size), -1, size - 1},
        {SEEK_SET, 0x100000000ll + 7, 7, 7},  // offsets are taken as 32-bit values
        {7, 123, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(seek(&reader, c.mOffset, c.mWhence), c.mAnswer) << c.mWhence << " " << c.mOffset;
        EXPECT_EQ(position, c.mStored) << c.mWhence << " " << c.mOffset;
    }
    ov_clear(&file);
    held.close();
}

TEST_F(SoundStreamSource, damagedAudioPagesDecodeWhatTheyCan) {
    const OggFile ogg = buildOgg(sineSignal(48000, {300.0f}, 0.5f), 48000, {});
    std::string damaged = ogg.mBytes;
    // The header stays whole so that loading and opening succeed, and the last 300 bytes are kept
    // too. An Ogg page with changed bytes fails its checksum and is dropped, and its samples are
    // lost.
    for (size_t i = ogg.mHeaderSize + 200; i + 300 < damaged.size(); i += 3)
        damaged[i] = char(damaged[i] ^ 0x5A);
    auto* music = new rSoundSourceMusic;
    ZeMemoryStream in(damaged.data(), u32(damaged.size()), ZeMemoryStream::AccessRead);
    ASSERT_TRUE(music->load(in));
    mSources.push_back(music);
    StreamSource& broken = stream(music, 0);
    const Signal decoded = decodeAll(broken, 4000);
    ASSERT_EQ(decoded.size(), 1u);
    // decodeAll() stops at the first short count, so this also shows that damage ends the decode
    // early and doesn't hang it.
    EXPECT_LT(decoded[0].size(), 48000u);
}

}  // namespace
