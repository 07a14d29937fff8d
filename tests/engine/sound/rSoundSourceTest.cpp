/*
 * Tests loading, reading and saving sound sources, both FWSE files with 4-bit samples and Ogg
 * Vorbis. The same bytes go through three kinds of stream, and the kind decides where the data
 * lives afterwards: a file is read on demand, a memory stream's buffer is used in place, and data
 * from another stream is copied into a buffer the source owns. Small helpers wrap these loads so
 * that tests can compare reported facts and saved bytes. Other tests cover the class registry and
 * files that must be refused.
 */
#include "AdpcmDecoder.h"
#include "SoundTestSupport.h"
#include "ZeFile.h"
#include "ZeFileStream.h"
#include "ZeMemoryStream.h"
#include "ZeStreamTestSupport.h"
#include "ZeTestFolder.h"
#include "rSoundSourceADPCM.h"
#include "rSoundSourceOggVorbis.h"

#include <cstring>

namespace {

void writeFile(const std::string& path, const std::string& bytes) {
    ZeFile file(path.c_str(), ZeFile::ModeWrite);
    file.write(bytes.data(), u32(bytes.size()));
}

// The source goes on pointing into the string and makes no copy, so the string must stay alive and
// unchanged for as long as the source is read. The stream itself may go at once.
bool loadFromMemory(rSoundSource& source, std::string& bytes) {
    ZeMemoryStream stream(bytes.data(), u32(bytes.size()), ZeMemoryStream::AccessRead);
    return source.load(stream);
}

/// A stream that is neither a file nor a memory stream, as archive entries arrive.
bool loadFromOther(rSoundSource& source, const std::string& bytes) {
    // This stream ends with the function, so the source can't come back to it later and needs its
    // own copy of the data.
    ZeRecordingStream stream(std::vector<u8>(bytes.begin(), bytes.end()));
    return source.load(stream);
}

std::string savedSource(rSoundSource& source) {
    ZeMemoryStream out;
    EXPECT_TRUE(source.save(out));
    return std::string(reinterpret_cast<const char*>(out.getBuffer()), out.tell());
}

// Asks for 16 bytes more than the source reports, so a read that runs past the end shows as a
// longer string. read() returns the number of bytes it delivered, and the buffer is cut to that.
// Reading is bracketed by open() and close(), because a source loaded from a file isn't left open
// by load().
std::string readAll(rSoundSource& source) {
    std::string bytes(source.getWholeSize() + 16, '\0');
    u32 position = 0;
    source.open();
    bytes.resize(source.read(&position, u32(bytes.size()), bytes.data()));
    source.close();
    return bytes;
}

class SoundSource : public SoundHeapTest {};

TEST_F(SoundSource, fwseLoadsFromAFileAMemoryStreamAndAnyOtherStream) {
    const Signal signal = sineSignal(1000, {440.0f, 660.0f}, 0.5f, 32000);
    std::string bytes = buildFwse(signal, {32000, 100, 900});
    ZeTestFolder folder;
    const std::string path = folder.file("tone.sew");
    writeFile(path, bytes);

    // The same facts must come out whatever the stream was. 1000 samples in 2 channels at 4 bits
    // are 1000 bytes, behind 856 bytes of header. The bit rate is 32000 * 4 * 2 = 256000, and the
    // duration 0.03125 seconds.
    auto checkFacts = [&](const rSoundSourceADPCM& source) {
        EXPECT_EQ(source.getChannelNum(), 2u);
        EXPECT_EQ(source.getSampleNum(), 1000u);
        EXPECT_EQ(source.getBitsPerSample(), 4u);
        EXPECT_EQ(source.getBitRate(), 32000u * 4 * 2);
        EXPECT_FLOAT_EQ(source.getDuration(), 1000.0f / 32000.0f);
        EXPECT_EQ(source.getDataSize(), 1000u);
        EXPECT_EQ(source.getWholeSize(), 856u + 1000u);
        EXPECT_EQ(source.getLoopStart(), 100);
        EXPECT_EQ(source.getLoopEnd(), 900);
        EXPECT_EQ(source.getSampleRate(), 32000u);
    };
    {
        rSoundSourceSE source;
        ZeFile file(path.c_str(), ZeFile::ModeRead);
        ZeFileStream stream(&file);
        ASSERT_TRUE(source.load(stream));
        // Closed before any reading, so the source has to reach the file again through the path it
        // kept.
        file.close();
        checkFacts(source);
        EXPECT_STREQ(source.getFilePath(), path.c_str());
        EXPECT_EQ(source.getMemoryData(), nullptr);
        EXPECT_EQ(source.getOpenCount(), 0);
        // Read on demand, seeking only where the position moved.
        EXPECT_EQ(readAll(source), bytes);
        // Two readers share the source, each with its own position that read() moves on: a goes
        // from 900 to 904 and 908, b from 1800 to 1856. Taking turns forces the source to seek.
        u32 a = 900;
        u32 b = 1800;
        char one[4];
        char two[200];
        source.open();
        EXPECT_EQ(source.read(&a, 4, one), 4u);
        // Only 1856 - 1800 = 56 of the 200 bytes are left, so the read is shortened and doesn't
        // fail.
        EXPECT_EQ(source.read(&b, 200, two), 56u);
        EXPECT_EQ(source.read(&a, 4, one), 4u);
        // The second read at a has overwritten the first, so the buffer holds the bytes from 904.
        EXPECT_EQ(std::string(one, 4), bytes.substr(904, 4));
        EXPECT_EQ(std::string(two, 56), bytes.substr(1800));
        // b now stands at the end of the data, where a read gives 0.
        EXPECT_EQ(source.read(&b, 4, one), 0u);
        source.close();
        EXPECT_EQ(savedSource(source), bytes);
    }
    {
        rSoundSourceSE source;
        ASSERT_TRUE(loadFromMemory(source, bytes));
        checkFacts(source);
        EXPECT_EQ(source.getMemoryData(), reinterpret_cast<const u8*>(bytes.data()));
        EXPECT_FALSE(source.isOwnData());
        EXPECT_STREQ(source.getFilePath(), "");
        EXPECT_EQ(savedSource(source), bytes);
    }
    {
        rSoundSourceSE source;
        ASSERT_TRUE(loadFromOther(source, bytes));
        checkFacts(source);
        EXPECT_TRUE(source.isOwnData());
        // The copy must come from the resource heap, like the source objects that the registry
        // creates.
        EXPECT_TRUE(mResourceHeap.ownsRegion(source.getMemoryData()));
        EXPECT_EQ(savedSource(source), bytes);
        u32 end = source.getWholeSize();
        // 0xFFFFFFF0 + 100 wraps to 84 in 32 bits, which would look like an end inside the file.
        // The start has to be checked by itself for this read to give 0.
        u32 past = 0xFFFFFFF0u;
        char byte;
        EXPECT_EQ(source.read(&end, 1, &byte), 0u);
        EXPECT_EQ(source.read(&past, 100, &byte), 0u);
    }
}

TEST_F(SoundSource, sourceClassesKeepTheirRegistryPlaceExtensionsAndAttributes) {
    struct Case {
        const char* mName;
        const char* mParent;
        const char* mExtension;
        u32 mAttr;
        // The registry parent doesn't settle this: rSoundSourceMusic names rSoundSourceADPCM as
        // its parent, yet asAdpcm() gives null for it and its object has the size of a plain
        // rSoundSource. Code that needs the ADPCM type has to ask asAdpcm().
        bool mIsAdpcm;
    };
    const Case cases[] = {
        {"rSoundSource", "cResource", "", 0x10, false},
        {"rSoundSourceADPCM", "rSoundSource", "", 0x10, true},
        {"rSoundSourceSE", "rSoundSourceADPCM", "sew", 0x10, true},
        {"rSoundSourceSEInterMediate", "rSoundSourceSE", "sew", 0x0C, true},
        {"rSoundSourceOggVorbis", "rSoundSource", "", 0x10, false},
        {"rSoundSourceMusic", "rSoundSourceADPCM", "sngw", 0x10, false},
        {"rSoundSourceMusicInterMediate", "rSoundSourceMusic", "sngw", 0x0C, false},
        {"rSoundSourceEnvironment", "rSoundSourceADPCM", "envw", 0x10, false},
        {"rSoundSourceEnvironmentInterMediate", "rSoundSourceEnvironment", "envw", 0x0C, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        const ZeClassInfo* record = ZeClassInfo::findByName(c.mName);
        ASSERT_NE(record, nullptr);
        EXPECT_STREQ(record->getParent()->getName(), c.mParent);
        auto* source = static_cast<rSoundSource*>(record->create());
        ASSERT_NE(source, nullptr);
        EXPECT_TRUE(mResourceHeap.ownsRegion(source));
        EXPECT_EQ(reinterpret_cast<uintptr_t>(source) % 16, 0u);
        EXPECT_EQ(record->getObjectSize(), c.mIsAdpcm ? sizeof(rSoundSourceADPCM) : sizeof(rSoundSource));
        EXPECT_STREQ(source->getExtension(), c.mExtension);
        EXPECT_EQ(source->getAttr(), c.mAttr);
        EXPECT_EQ(source->asAdpcm() != nullptr, c.mIsAdpcm);
        // create() leaves the object to its caller, so each one is deleted before the next class
        // is tried.
        delete source;
    }
}

TEST_F(SoundSource, badFwseFilesFailWithTheirOffset) {
    // 200 mono samples at 4 bits take 100 bytes, so the whole file has 856 + 100 = 956. The cases
    // step just past that: 957 as a size, or 202 samples, which would need 101 bytes.
    const std::string good = buildFwse(sineSignal(200, {300.0f}, 0.5f), {48000, 40, 120});
    rSoundSourceSE probe;
    std::string copy = good;
    // Shows that the unaltered file loads, so a refusal below comes from the one word that was
    // changed.
    ASSERT_TRUE(loadFromMemory(probe, copy));

    const struct {
        const char* mWhat;
        u32 mOffset;
        u32 mValue;
        // Loop errors are reported at byte 32, the loop start, even when the loop end at 36 was
        // changed. With the start at 40, an end of 71 leaves a loop of 31 samples, and 0xFFFFFFFF
        // makes the end -1 while the start stays set.
        u32 mReported;  // the byte the message names
    } cases[] = {
        {"version 1", 4, 1, 4},
        {"magic", 0, 0x45535747, 0},
        {"file size past the data", 8, 856 + 101, 8},
        {"header size past the file size", 12, 856 + 101, 12},
        {"header size below the loop record", 12, 88 + 128 - 4, 12},
        {"no channels", 16, 0, 16},
        {"seven channels", 16, 7, 16},
        {"more samples than data", 20, 202, 20},
        {"rate 0", 24, 0, 24},
        {"8 bits", 28, 8, 28},
        {"loop start past the samples", 32, 190, 32},
        {"loop end past the samples", 36, 201, 32},
        {"loop shorter than the stored frames", 36, 71, 32},
        {"one loop point only", 36, 0xFFFFFFFF, 32},
    };
    for (const auto& c : cases) {
        std::string bytes = good;
        setU32(bytes, c.mOffset, c.mValue);
        // Declared after the bytes it points into, so it is destroyed before them.
        rSoundSourceSE source;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(loadFromMemory(source, bytes)) << c.mWhat;
        const std::string message = testing::internal::GetCapturedStdout();
        EXPECT_NE(message.find("at byte " + std::to_string(c.mReported)), std::string::npos)
            << c.mWhat << ": " << message;
    }

    // Every cut, including the empty file, and every stream kind.
    testing::internal::CaptureStdout();
    for (size_t cut = 0; cut < good.size(); ++cut) {
        std::string bytes = good.substr(0, cut);
        rSoundSourceSE inMemory;
        rSoundSourceSE copied;
        EXPECT_FALSE(loadFromMemory(inMemory, bytes)) << "cut at " << cut;
        EXPECT_FALSE(loadFromOther(copied, bytes)) << "cut at " << cut;
    }
    testing::internal::GetCapturedStdout();
}

TEST_F(SoundSource, oggSourcesReportWhatTheEncoderWrote) {
    const Signal signal = sineSignal(96000, {440.0f, 550.0f}, 0.5f);
    const struct {
        // Loop points come from the comments, in any order and among others. The last case has the
        // end before the start and two starts, of which the first, 1000, counts and not the later
        // 5. A point that no comment names stays -1.
        std::vector<std::string> mComments;
        s32 mLoopStart;
        s32 mLoopEnd;
    } cases[] = {
        {{"TITLE=tone"}, -1, -1},
        {{"LoopStart=44100"}, 44100, -1},
        {{"ARTIST=x", "LoopEnd=90000", "LoopStart=1000", "LoopStart=5"}, 1000, 90000},
    };
    for (const auto& c : cases) {
        const OggFile ogg = buildOgg(signal, 48000, c.mComments);
        std::string bytes = ogg.mBytes;
        rSoundSourceMusic source;
        ASSERT_TRUE(loadFromMemory(source, bytes));
        EXPECT_EQ(source.getChannelNum(), 2u);
        EXPECT_EQ(source.getSampleNum(), 96000u);
        // 96000 samples at 48000 per second are 2 seconds.
        EXPECT_FLOAT_EQ(source.getDuration(), 2.0f);
        // Vorbis has no fixed number of bits per sample, so the answer is 0.
        EXPECT_EQ(source.getBitsPerSample(), 0u);
        EXPECT_EQ(source.getBitRate(), u32(ogg.mNominalBitRate));
        EXPECT_EQ(source.getLoopStart(), c.mLoopStart);
        EXPECT_EQ(source.getLoopEnd(), c.mLoopEnd);
        EXPECT_EQ(savedSource(source), bytes);
    }
    // The same from a file, read on demand.
    ZeTestFolder folder;
    const std::string path = folder.file("music.sngw");
    writeFile(path, buildOgg(sineSignal(4800, {440.0f}, 0.5f), 48000, {}).mBytes);
    rSoundSourceEnvironment source;
    ZeFile file(path.c_str(), ZeFile::ModeRead);
    ZeFileStream stream(&file);
    ASSERT_TRUE(source.load(stream));
    EXPECT_EQ(source.getChannelNum(), 1u);
    EXPECT_EQ(source.getSampleNum(), 4800u);
    // load() reads what it needs and leaves no open counted on the source.
    EXPECT_EQ(source.getOpenCount(), 0);
}

TEST_F(SoundSource, oggStreamsThatAreNotVorbisOrCutInTheirHeadersFail) {
    // The pattern starts 0, 7, 14, so it lacks the OggS mark that begins an Ogg page.
    std::string notVorbis(5000, '\0');
    for (size_t i = 0; i < notVorbis.size(); ++i)
        notVorbis[i] = char(i * 7);
    testing::internal::CaptureStdout();
    rSoundSourceMusic source;
    EXPECT_FALSE(loadFromMemory(source, notVorbis));
    const OggFile ogg = buildOgg(sineSignal(4800, {440.0f}, 0.5f), 48000, {"LoopStart=1"});
    // Keeps the loop below meaningful: with more than 1000 header bytes, steps of 7 make at least
    // 143 cuts.
    ASSERT_GT(ogg.mHeaderSize, 1000u);
    // The cuts stop where the headers end. Nothing is expected here of a file cut later, inside
    // its audio.
    for (size_t cut = 0; cut < ogg.mHeaderSize; cut += 7) {
        std::string bytes = ogg.mBytes.substr(0, cut);
        rSoundSourceMusic cutSource;
        EXPECT_FALSE(loadFromMemory(cutSource, bytes)) << "cut at " << cut;
    }
    testing::internal::GetCapturedStdout();
}

}  // namespace
