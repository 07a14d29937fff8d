/*
 * Checks how a table of stream requests is converted, saved and loaded again. The fixture loads
 * two small Ogg files through the resource manager and adds request elements to an XML table;
 * convert() then turns the elements into records and gives each different sound source one stream
 * source. A saved native file is read into a second table and compared. Elements must be complete
 * before convert(), which builds the records from them. The last test damages saved bytes and
 * expects the loads to fail.
 */
#include "rSoundStreamRequest.h"
#include "SoundFile.h"
#include "SoundTestSupport.h"
#include "ZeMemoryStream.h"
#include "rSoundRandom.h"
#include "rSoundSourceOggVorbis.h"
#include "rSoundSpeakerSetXml.h"
#include "sResource.h"

#include <cstring>

namespace {

using StreamRecord = rSoundStreamRequest::Record;
using StreamSource = rSoundStreamRequest::StreamSource;

// Adds one request with values the tests can tell apart: the volume follows the number (request 1
// gets 91) and the 360 location is 7, so a location taken from the wrong target shows up. The
// element takes its own hold on the source; a caller that created the source still has to release
// it.
rSoundStreamRequestXml::ElementData* addStreamElement(rSoundStreamRequestXml& table, u16 number,
                                                      cResource* source, u32 readType = 0, u32 location = 1) {
    auto* element = new rSoundStreamRequestXml::ElementData;
    element->mReqNo = number;
    element->mReadType = readType;
    element->mDiskLocationWIN = location;
    element->mDiskLocation360 = 7;
    element->mTime = 2000;
    element->mVol = s16(90 + number);
    soundHold(element->mpSource, source);
    table.mElementList.add(element);
    return element;
}

class SoundStreamTable : public SoundResourceTest {
protected:
    void SetUp() override {
        SoundResourceTest::SetUp();
        writeData("bgm\\a", "sngw",
                  buildOgg(sineSignal(9600, {440.0f, 880.0f}, 0.5f), 48000, {"LoopStart=100"}).mBytes);
        writeData("bgm\\b", "sngw", buildOgg(sineSignal(4800, {300.0f}, 0.5f), 48000, {}).mBytes);
        writeData("bgm\\broken", "sngw", std::string(100, 'x'));
        mpA = get("bgm\\a");
        mpB = get("bgm\\b");
    }
    void TearDown() override {
        mpA->release();
        mpB->release();
        SoundResourceTest::TearDown();
    }
    rSoundSource* get(const char* path) {
        auto* source = static_cast<rSoundSource*>(
            mpManager->getResource(&rSoundSourceMusic::sClassRecord, path, sResource::RequestLoad));
        EXPECT_NE(source, nullptr) << path;
        return source;
    }
    /// Two requests on source A (the first streamed from its file through the cache), one on B, one on none.
    void fill(rSoundStreamRequestXml& table) {
        table.mElementList.setAutoDelete(true);
        // The first request decides how A is read, so the order of these calls matters: A gets
        // read type 1 although request 2 asks for 0.
        addStreamElement(table, 1, mpA, 1, 2);
        addStreamElement(table, 2, mpA, 0, 2);
        addStreamElement(table, 3, mpB, 0, 2);
        addStreamElement(table, 4, nullptr);
        table.convert();
    }

    rSoundSource* mpA = nullptr;
    rSoundSource* mpB = nullptr;
};

// The expected flags are sums of bits. 1 is in every case, read type 1 adds 0x100, and then
// location 2 adds 4 and location 3 adds 8, so read type 1 at location 2 gives 0x105. With read
// types 0 and 2 the listed locations change nothing.
TEST(SoundStreamRequest, loadFlagsFollowTheReadTypeAndLocation) {
    const struct {
        u32 mReadType, mLocation, mFlags;
    } cases[] = {{0, 0, 1},     {0, 2, 1},     {0, 3, 1},     {1, 0, 0x101}, {1, 1, 0x101},
                 {1, 2, 0x105}, {1, 3, 0x109}, {1, 4, 0x101}, {2, 2, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(rSoundStreamRequest::sourceLoadFlags(c.mReadType, c.mLocation), c.mFlags)
            << c.mReadType << " " << c.mLocation;
}

TEST_F(SoundStreamTable, requestsOnOneSourceShareOneStreamSourceSetUpByTheFirst) {
    rSoundStreamRequestXml table;
    fill(table);
    ASSERT_EQ(table.getRecordNum(), 4u);
    ASSERT_EQ(table.getSourceNum(), 2u);
    StreamSource* shared = table.getStreamSource(table.getRecord(0));
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(table.getStreamSource(table.getRecord(1)), shared);
    EXPECT_EQ(table.getStreamSource(table.getRecord(3)), nullptr);
    EXPECT_EQ(shared->getSourceResource(), mpA);
    EXPECT_EQ(shared->getReadType(), 1u);
    EXPECT_FALSE(mpB->getAttr() & cResource::AttrStreamed);
    EXPECT_EQ(table.getSource(1).getReadType(), 0u);
    EXPECT_EQ(shared->getSampleNum(), 9600u);
    EXPECT_EQ(shared->getChannelNum(), 2u);
    EXPECT_EQ(shared->getLoopStart(), 100);
    EXPECT_EQ(shared->getDataSize(), mpA->getWholeSize());
    const StreamRecord& first = table.getRecord(0);
    EXPECT_EQ(first.mSourceIndex, 0);
    EXPECT_EQ(table.getRecord(2).mSourceIndex, 1);
    EXPECT_EQ(table.getRecord(3).mSourceIndex, -1);
    EXPECT_EQ(first.mDiskLocation, 2u);
    EXPECT_EQ(first.mTime, 2000u);
    EXPECT_EQ(first.mVol, 91);
    EXPECT_EQ(first.mCategory, 1u);
    EXPECT_EQ(first.mRunSource, 0u);
    EXPECT_EQ(table.findRequest(3), &table.getRecord(2));
    // 65539 equals 3 in its low 16 bits; the search must compare the whole number and not cut it
    // to the u16 that a request stores.
    EXPECT_EQ(table.findRequest(3 + 65536), nullptr);
}

TEST_F(SoundStreamTable, aStreamedSourceIsAskedForWithTheStreamingFlags) {
    // Stand-ins name sources that are not loaded yet, so the conversion's request loads them.
    writeData("bgm\\c", "sngw", buildOgg(sineSignal(4800, {300.0f}, 0.5f), 48000, {}).mBytes);
    writeData("bgm\\d", "sngw", buildOgg(sineSignal(4800, {300.0f}, 0.5f), 48000, {}).mBytes);
    auto* streamed = new rSoundSourceMusic;
    streamed->setPath("bgm\\c");
    auto* copied = new rSoundSourceMusic;
    copied->setPath("bgm\\d");
    rSoundStreamRequestXml table;
    table.mElementList.setAutoDelete(true);
    addStreamElement(table, 1, streamed, 1, 2);
    addStreamElement(table, 2, copied, 0, 2);
    streamed->release();
    copied->release();
    table.convert();
    ASSERT_NE(table.getSource(0).getSourceResource(), nullptr);
    // The conversion does not keep the object it was given: it asks for the resource by path and
    // holds what it gets back, so the pointer differs from the element's.
    EXPECT_NE(table.getSource(0).getSourceResource(), streamed);
    EXPECT_TRUE(table.getSource(0).getSourceResource()->getAttr() & cResource::AttrStreamed);
    EXPECT_FALSE(table.getSource(1).getSourceResource()->getAttr() & cResource::AttrStreamed);
}

TEST_F(SoundStreamTable, nativeFilesRoundTripWithPathsAfterTheTables) {
    rSoundStreamRequestXml table;
    fill(table);
    auto* set = new rSoundSpeakerSetXml;
    set->mSpeakerSetting = 1;
    // Index 2 is the request with number 3. The set is added after fill() has converted, so
    // convert() runs a second time to bring it into the records.
    soundHold(static_cast<rSoundStreamRequestXml::ElementData*>(table.mElementList.get(2))->mpSpeakerSet,
              set);
    set->release();
    table.convert();
    const std::string native = savedBy<rSoundStreamRequest>(table);
    // Fifteen words make up the 60-byte header, so the source records start at byte 60; two of 24
    // bytes each put the requests at 60 + 48 = 108.
    u32 header[15];
    std::memcpy(header, native.data(), sizeof(header));
    EXPECT_EQ(header[2], 2u);
    EXPECT_EQ(header[8], 60u);
    EXPECT_EQ(header[9], 60u + 24 * 2);  // the requests follow the source records
    EXPECT_EQ(header[10], 0xFFFFFFFFu);
    const std::string paths = std::string("bgm\\a\0bgm\\b\0", 12);
    ASSERT_GE(native.size(), paths.size());
    EXPECT_EQ(native.substr(native.size() - paths.size()), paths);  // after table D, unpadded

    rSoundStreamRequest loaded;
    std::string copy = native;
    ASSERT_TRUE(loadBytes(loaded, copy));
    EXPECT_EQ(recordBytesOf(loaded), recordBytesOf(table));
    ASSERT_EQ(loaded.getSourceNum(), 2u);
    for (u32 s = 0; s < 2; ++s) {
        const StreamSource& a = loaded.getSource(s);
        const StreamSource& b = table.getSource(s);
        EXPECT_EQ(a.getSourceResource(), b.getSourceResource()) << s;
        EXPECT_EQ(a.getReadType(), b.getReadType()) << s;
        EXPECT_EQ(a.getSampleNum(), b.getSampleNum()) << s;
        EXPECT_EQ(a.getChannelNum(), b.getChannelNum()) << s;
        EXPECT_EQ(a.getDataSize(), b.getDataSize()) << s;
        EXPECT_EQ(a.getLoopStart(), b.getLoopStart()) << s;
        EXPECT_EQ(a.getLoopEnd(), b.getLoopEnd()) << s;
    }
    EXPECT_EQ(loaded.getSpeakerSet(loaded.getRecord(2)), 0u);
    EXPECT_EQ(savedBy<rSoundStreamRequest>(loaded), native);

    rSoundStreamRequestXml empty;
    EXPECT_EQ(savedBy<rSoundStreamRequest>(empty), "");
    std::string nothing;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(loadBytes(loaded, nothing));
    testing::internal::GetCapturedStdout();
}

TEST_F(SoundStreamTable, theWindowsLocationIsUsedWhateverTheDocumentsTarget) {
    std::string document;
    {
        rSoundStreamRequestXml table;
        table.mElementList.setAutoDelete(true);
        addStreamElement(table, 1, mpB, 1, 3);
        // With the target set to 360 the record would get 7 if the conversion followed it; the
        // expected 3 is the Windows location.
        table.mCurrentTarget = rSoundStreamRequestXml::Target360;
        ZeMemoryStream out;
        ASSERT_TRUE(table.save(out));
        document = bytesOf(out);
    }
    rSoundStreamRequestXml loaded;
    ASSERT_TRUE(loadBytes(loaded, document));
    EXPECT_EQ(loaded.mCurrentTarget, 2u);
    ASSERT_EQ(loaded.getRecordNum(), 1u);
    EXPECT_EQ(loaded.getRecord(0).mDiskLocation, 3u);
    auto* element = static_cast<rSoundStreamRequestXml::ElementData*>(loaded.mElementList.get(0));
    EXPECT_EQ(element->getDiskLocation(), 3u);
    // 5 matches no target: reading gives 0 and writing changes nothing, which the checks at the
    // end confirm, as 9 turns up in none of the three locations.
    element->mCurrentTarget = 5;
    EXPECT_EQ(element->getDiskLocation(), 0u);
    element->setDiskLocation(9);
    element->mCurrentTarget = rSoundStreamRequestXml::TargetPS3;
    element->setDiskLocation(4);
    EXPECT_EQ(element->mDiskLocationPS3, 4u);
    EXPECT_EQ(element->mDiskLocationWIN, 3u);
    EXPECT_EQ(element->mDiskLocation360, 7u);
}

TEST_F(SoundStreamTable, aSourceThatCannotBeHadLeavesItsStreamSourceEmptyAndSavesAnEmptyPath) {
    auto* missing = new rSoundSourceEnvironment;
    missing->setPath("bgm\\broken");
    rSoundStreamRequestXml table;
    table.mElementList.setAutoDelete(true);
    addStreamElement(table, 1, missing);
    addStreamElement(table, 2, mpB);
    missing->release();
    testing::internal::CaptureStdout();
    table.convert();
    testing::internal::GetCapturedStdout();
    // The failed source still takes index 0, so B stays at index 1 and the indices in the records
    // keep their meaning.
    ASSERT_EQ(table.getSourceNum(), 2u);
    EXPECT_EQ(table.getSource(0).getSourceResource(), nullptr);
    EXPECT_EQ(table.getSource(0).getSampleNum(), 0u);
    const std::string native = savedBy<rSoundStreamRequest>(table);
    // The last seven bytes are the lone terminator of the empty path and then the six bytes of B's
    // path.
    EXPECT_EQ(native.substr(native.size() - 7), std::string("\0bgm\\b\0", 7));
}

TEST_F(SoundStreamTable, badFilesFailBeforeAnythingIsFetched) {
    rSoundStreamRequestXml table;
    fill(table);
    const std::string good = savedBy<rSoundStreamRequest>(table);
    // A is shared through the manager, so a load that fetched it would raise this count; an
    // unchanged count shows that the checks come before the first fetch.
    const s32 aCount = mpA->getRefCount();
    const u32 records = 60 + 2 * 24;
    // Each case overwrites one word of a good file: offsets below 60 lie in the header, 60 is the
    // path offset of the first source record, and those from 108 lie in the requests. A source
    // index may be 0, 1 or -1 for none, so both 2 and -2 (0xFFFFFFFE) have to fail.
    const struct {
        const char* mWhat;
        u32 mOffset;
        u32 mValue;
    } cases[] = {
        {"magic", 0, 0x51525454},
        {"version 15", 4, 15},
        {"source count in the billions", 8, 3000000000u},
        {"request count in the billions", 12, 3000000000u},
        {"source records past the file", 32, 0x7FFFFFF0},
        {"request records misaligned", 36, records + 2},
        {"source path outside the file", 60, 0x100000},
        {"source index past the sources", records + 144, 2},
        {"negative source index", records + 144, 0xFFFFFFFEu},
        {"speaker set index without table A", records + 148, 0},
        {"random path outside the file", 40, 0x7FFFFFF0},
        {"table A counted without a table", 16, 1},
    };
    for (const auto& c : cases) {
        std::string bytes = good;
        setU32(bytes, c.mOffset, c.mValue);
        rSoundStreamRequest loaded;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(loadBytes(loaded, bytes)) << c.mWhat;
        EXPECT_NE(testing::internal::GetCapturedStdout().find("at byte"), std::string::npos) << c.mWhat;
        EXPECT_EQ(loaded.getSourceNum(), 0u) << c.mWhat;
        EXPECT_EQ(mpA->getRefCount(), aCount) << c.mWhat << ": nothing fetched";
    }
    // The last path loses its terminator.
    std::string unterminated = good;
    unterminated.back() = 'x';
    rSoundStreamRequest loaded;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(loadBytes(loaded, unterminated));
    // The message names the word that holds the path offset, not the path itself: the second
    // source record starts at 60 + 24 = 84 and its path offset is the first field.
    EXPECT_NE(testing::internal::GetCapturedStdout().find("at byte " + std::to_string(60 + 24 + 0)),
              std::string::npos);
    testing::internal::CaptureStdout();
    // Every shorter length must fail, from no bytes up to one byte short, where only the
    // terminator of the last path is missing.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        std::string bytes = good.substr(0, cut);
        rSoundStreamRequest loaded;
        EXPECT_FALSE(loadBytes(loaded, bytes)) << "cut at " << cut;
    }
    testing::internal::GetCapturedStdout();
}

}  // namespace
