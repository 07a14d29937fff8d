/*
 * Tests request tables that refer to packages, speaker sets and a random table: how elements
 * become records, and how these travel through the native file and the XML document. SetUp stores
 * small package and random files and fetches them through the resource manager; the tests build
 * tables over them, convert, save and load back. The fixture, the elements, the package list and
 * the records each hold references to packages, so the counts are followed as well. Another test
 * alters or shortens a good file and expects the load to be refused.
 */
#include "rSoundRequest.h"
#include "SoundFile.h"
#include "SoundTestSupport.h"
#include "ZeMemoryStream.h"
#include "rSoundPackage.h"
#include "rSoundRandom.h"
#include "rSoundSourceADPCM.h"
#include "rSoundSpeakerSetXml.h"
#include "sResource.h"

#include <cstring>

namespace {

using Record = rSoundRequest::Record;

/// A SPAC file of one program (1) with one split (1) over a short tone.
std::string packageFile(float hz) { return buildPackage(buildFwse(sineSignal(200, {hz}, 0.5f))); }

// Gives the native form, which the fixture stores for rSoundRandom to load. convert() has to come
// before saveNative(), since it makes the records from the element list. The single set leaves
// request 11 as the only possible pick.
std::string randomFile() {
    rSoundRandomXml random;
    random.mElementList.setAutoDelete(true);
    auto* set = new rSoundRandomXml::ElementData;
    set->mReqNo = 1;
    set->mRandomReqNo[0] = 11;
    set->mPercent[0] = 100;
    random.mElementList.add(set);
    random.convert();
    ZeMemoryStream out;
    EXPECT_TRUE(random.saveNative(out));
    return bytesOf(out);
}

// Values derive from the number, so a record can be traced to its element: number 10 gives volume
// 110, link 11 and mFreeArea[7] = 30. Fields not set here keep their defaults. The table's list
// takes the element and deletes it when auto-delete is on; the returned pointer is only borrowed,
// for edits before convert().
rSoundRequestXml::ElementData* addElement(rSoundRequestXml& table, u16 number, cResource* package,
                                          cResource* speakerSet = nullptr) {
    auto* element = new rSoundRequestXml::ElementData;
    element->mReqNo = number;
    element->mVol = u8(100 + number % 20);
    element->mLink = s16(number + 1);
    element->mPan = 32;
    element->mPitchShift = -300;
    element->mFreeArea[7] = number * 3;
    element->mDopplerScaler = 0.5f;
    element->mRandomPitchMin = -20;
    // The element takes a reference of its own, besides the caller's. A null package or speaker
    // set leaves the request without one.
    soundHold(element->mpPackage, package);
    soundHold(element->mpSpeakerSet, speakerSet);
    table.mElementList.add(element);
    return element;
}

class SoundRequestTable : public SoundResourceTest {
protected:
    void SetUp() override {
        SoundResourceTest::SetUp();
        writeData("se\\a", "spc", packageFile(500.0f));
        writeData("se\\b", "spc", packageFile(700.0f));
        writeData("se\\rand", "srd", randomFile());
        // The files must be written before this, since get() asks for a load and expects a
        // resource back.
        mpA = get<rSoundPackage>("se\\a");
        mpB = get<rSoundPackage>("se\\b");
        mpRandom = get<rSoundRandom>("se\\rand");
        // The two speaker sets are made directly and have no file behind them, yet they are
        // released like the fetched resources.
        mpSetOne = new rSoundSpeakerSetXml;
        mpSetOne->mSpeakerSetting = 2;
        mpSetOne->mSpeakerPosition[1] = ZeVector3(1.0f, 2.0f, 3.0f);
        mpSetTwo = new rSoundSpeakerSetXml;
        mpSetTwo->mSpeakerSetting = 1;
        mpSetTwo->mCoordinate = 1;
    }
    // Gives back the fixture's one reference to each resource while the base fixture is still up.
    void TearDown() override {
        for (cResource* resource :
             {static_cast<cResource*>(mpA), static_cast<cResource*>(mpB), static_cast<cResource*>(mpRandom),
              static_cast<cResource*>(mpSetOne), static_cast<cResource*>(mpSetTwo)})
            resource->release();
        SoundResourceTest::TearDown();
    }
    template <class T>
    T* get(const char* path) {
        // The path has no extension; the class record says which kind of resource is meant. The
        // reference that comes back belongs to the caller, who has to release() it.
        auto* resource =
            static_cast<T*>(mpManager->getResource(&T::sClassRecord, path, sResource::RequestLoad));
        EXPECT_NE(resource, nullptr) << path;
        return resource;
    }
    /// Four requests over two packages and two speaker sets, with a random table.
    void fill(rSoundRequestXml& table) {
        table.mElementList.setAutoDelete(true);
        addElement(table, 10, mpA, mpSetOne);
        addElement(table, 11, mpB, mpSetOne);
        // Repeats both the number 10 and package mpA, but without a speaker set, so duplicates and
        // shared packages are covered together.
        addElement(table, 10, mpA);
        addElement(table, 12, nullptr, mpSetTwo);
        soundHold(table.mpRandomRequestTable, mpRandom);
        // Works on the element list as it stands, so it has to follow the last addElement().
        table.convert();
    }

    // Each of these five pointers holds one reference until TearDown. For mpA it is the leading 1
    // in the expected counts.
    rSoundPackage* mpA = nullptr;
    rSoundPackage* mpB = nullptr;
    rSoundRandom* mpRandom = nullptr;
    rSoundSpeakerSetXml* mpSetOne = nullptr;
    rSoundSpeakerSetXml* mpSetTwo = nullptr;
};

TEST_F(SoundRequestTable, conversionGathersPackagesAndSpeakerSetsAndLoadsBackTheSameRecords) {
    rSoundRequestXml table;
    fill(table);
    ASSERT_EQ(table.getRecordNum(), 4u);
    const Record& first = table.getRecord(0);
    // Records 0 and 2 both carry number 10, and the first one answers. 65546 would become 10 if
    // cut to 16 bits, so the search must compare the whole number.
    EXPECT_EQ(table.findRequest(10), &first);
    EXPECT_EQ(table.findRequest(10 + 65536), nullptr);
    EXPECT_EQ(table.findRequest(99), nullptr);
    EXPECT_EQ(first.mVol, 110);
    EXPECT_EQ(first.mLink, 11);
    EXPECT_EQ(first.mPan, 32);
    EXPECT_EQ(first.mPitchShift, -300);
    EXPECT_EQ(first.mFreeArea[7], 30);
    // addElement() doesn't set this field or the next three, so these are the defaults.
    EXPECT_EQ(first.mPrioMode, 1);
    EXPECT_EQ(first.mCenterVolume, 127u);
    EXPECT_EQ(first.mVolumeCurveID, -1);
    EXPECT_EQ(first.mEqReverbNo, -1);
    EXPECT_EQ(first.mRandomPitchMin, -20);
    EXPECT_EQ(first.mRunPackage, 0u);
    EXPECT_EQ(first.mRunSpeakerSet, 0u);
    // Indices follow first use: mpA gets 0, mpB gets 1, and the third request shares 0 with the
    // first. -1 means the request has none. Speaker sets are numbered the same way.
    const s32 packages[] = {0, 1, 0, -1};
    const s32 sets[] = {0, 0, -1, 1};
    for (u32 i = 0; i < 4; ++i) {
        EXPECT_EQ(table.getRecord(i).mPackageIndex, packages[i]) << i;
        EXPECT_EQ(table.getRecord(i).mSpeakerSetIndex, sets[i]) << i;
    }
    EXPECT_EQ(table.getPackage(first), mpA);
    EXPECT_EQ(table.getPackage(table.getRecord(3)), nullptr);
    EXPECT_EQ(table.getPackagePathNum(), 2u);
    EXPECT_EQ(table.getSpeakerTables().getSetNum(), 2u);
    // Two speakers come from mpSetOne and one from mpSetTwo.
    EXPECT_EQ(table.getSpeakerTables().getSpeakerNum(), 3u);
    EXPECT_EQ(table.getRandom(), mpRandom);
    // Two element references, one list reference and one per record.
    EXPECT_EQ(mpA->getRefCount(), 1 + 2 + 1 + 2);

    std::string native = savedBy<rSoundRequest>(table);
    rSoundRequest loaded;
    ASSERT_TRUE(loadBytes(loaded, native));
    EXPECT_EQ(recordBytesOf(loaded), recordBytesOf(table));
    EXPECT_EQ(loaded.getPackage(loaded.getRecord(1)), mpB);
    EXPECT_EQ(loaded.getPackage(loaded.getRecord(3)), nullptr);
    EXPECT_EQ(loaded.getRandom(), mpRandom);
    EXPECT_EQ(loaded.getSpeakerTables().getSetNum(), 2u);
    // Speaker 1 is the second of mpSetOne, placed at (1, 2, 3), so component 2 is 3.
    EXPECT_EQ(loaded.getSpeakerTables().getSpeaker(1).mPosition[2], 3.0f);
    EXPECT_EQ(loaded.getSpeakerSet(loaded.getRecord(3)), 1u);
    EXPECT_EQ(savedBy<rSoundRequest>(loaded), native);
    // Clearing must give up every reference the loaded table took, which brings the count back to
    // 6.
    loaded.clear();
    EXPECT_EQ(mpA->getRefCount(), 1 + 2 + 1 + 2);
}

TEST_F(SoundRequestTable, aTwoRequestTableHasTheGoldenLayout) {
    rSoundRequestXml table;
    table.mElementList.setAutoDelete(true);
    addElement(table, 1, mpA);
    addElement(table, 2, nullptr);
    table.convert();
    const std::string native = savedBy<rSoundRequest>(table);
    std::string expected("SREQ", 4);
    // The mark and twelve words make a header of 52 bytes, and a record takes 152, so the path
    // table starts at 52 + 304 = 356.
    const u32 paths = 52 + 2 * 152;
    for (u32 word :
         {14u, 2u, 0u, 0u, 0u, 0u, paths, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu})
        putU32(expected, word);
    ASSERT_GE(native.size(), 52u);
    EXPECT_EQ(native.substr(0, 52), expected);
    std::string tail;
    // The path table has one entry, the offset of its string: 356 + 4 = 360. The string is built
    // with an explicit length to keep its final zero and ends at 365; three zero bytes then pad
    // the file to 368, a multiple of 16.
    putU32(tail, paths + 4);
    tail += std::string("se\\a\0", 5);
    tail += std::string(16 - (paths + 4 + 5) % 16, '\0');
    EXPECT_EQ(native.substr(52 + 304), tail);
    EXPECT_EQ(native.substr(52, 152), recordBytesOf(table).substr(0, 152));

    // Without a random table: none after a load either.
    rSoundRequest loaded;
    std::string copy = native;
    ASSERT_TRUE(loadBytes(loaded, copy));
    EXPECT_EQ(loaded.getRandom(), nullptr);
    EXPECT_EQ(loaded.getPackage(loaded.getRecord(0)), mpA);

    rSoundRequestXml empty;
    EXPECT_EQ(savedBy<rSoundRequest>(empty), "");
    std::string nothing;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(loadBytes(loaded, nothing));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(loaded.getRecordNum(), 0u);
}

TEST_F(SoundRequestTable, badFilesFailBeforeAnythingIsFetched) {
    rSoundRequestXml table;
    fill(table);
    const std::string good = savedBy<rSoundRequest>(table);
    const s32 aCount = mpA->getRefCount();
    u32 header[13];
    std::memcpy(header, good.data(), sizeof(header));
    // Header words 7, 9 and 10 are file offsets. Taken from the good file, they keep the cases
    // below on target if the tables before them change in size.
    const u32 pathTable = header[7];
    const u32 tableA = header[9];
    const u32 tableB = header[10];
    const struct {
        const char* mWhat;
        u32 mOffset;
        // Replaces one word of the good file. Behind the 52 header bytes, offset 136 of the first
        // record is its package index and 140 its speaker set index. 0xFFFFFFF0 reads as -16,
        // which must not pass for the -1 that means none. 3000000000 records of 152 bytes exceed
        // 32 bits, so a size worked out in u32 would wrap.
        u32 mValue;
    } cases[] = {
        {"magic", 0, 0x51455254},
        {"version 13", 4, 13},
        {"request count in the billions", 8, 3000000000u},
        {"table A count in the billions", 12, 3000000000u},
        {"table D count past the file", 24, 1000},
        {"package index past the path table", 52 + 136, 5000},
        {"negative package index", 52 + 136, 0xFFFFFFF0u},
        {"path offset outside the file", pathTable, 0x100000},
        {"path without a terminator", pathTable, u32(good.size() - 1)},
        {"random path outside the file", 32, 0x7FFFFFF0},
        {"table A misaligned", 36, tableA + 2},
        {"table A's speakers past table B", tableA + 8, 2},
        {"table B's curve past table C", tableB + 24, 0},
        {"speaker set index past table A", 52 + 140, 2},
        {"table C counted without a table", 20, 1},
    };
    for (const auto& c : cases) {
        std::string bytes = good;
        setU32(bytes, c.mOffset, c.mValue);
        rSoundRequest loaded;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(loadBytes(loaded, bytes)) << c.mWhat;
        EXPECT_NE(testing::internal::GetCapturedStdout().find("at byte"), std::string::npos) << c.mWhat;
        EXPECT_EQ(loaded.getRecordNum(), 0u) << c.mWhat;
        // The refused table is still alive here, so a package it had taken and kept would raise
        // the count.
        EXPECT_EQ(mpA->getRefCount(), aCount) << c.mWhat << ": nothing fetched";
    }
    testing::internal::CaptureStdout();
    for (size_t cut = 0; cut < good.size(); ++cut) {
        // Tries each shorter length, byte by byte, with a fresh table so that no cut depends on
        // the one before.
        std::string bytes = good.substr(0, cut);
        rSoundRequest loaded;
        EXPECT_FALSE(loadBytes(loaded, bytes)) << "cut at " << cut;
    }
    testing::internal::GetCapturedStdout();
}

TEST_F(SoundRequestTable, theDocumentNamesPackagesAndSpeakerSetsByPath) {
    ZeMemoryStream setOut;
    ASSERT_TRUE(mpSetOne->save(setOut));
    // The document refers to resources by path, and mpSetOne was made without one. Storing it and
    // fetching it again gives a set that can be named.
    writeData("se\\speakers", "sss.xml", bytesOf(setOut), false);
    auto* set = get<rSoundSpeakerSetXml>("se\\speakers");
    std::string document;
    std::string records;
    {
        // The table ends with this scope, so it is gone before the set is released and the
        // document loaded. Only the copied bytes go on.
        rSoundRequestXml table;
        table.mElementList.setAutoDelete(true);
        addElement(table, 5, mpB, set)->mNote.assign("hit");
        addElement(table, 6, nullptr, set);
        soundHold(table.mpRandomRequestTable, mpRandom);
        table.convert();
        records = recordBytesOf(table);
        ZeMemoryStream out;
        ASSERT_TRUE(table.save(out));
        document = bytesOf(out);
    }
    set->release();
    EXPECT_NE(document.find("name=\"SoundRequest\""), std::string::npos);
    rSoundRequestXml loaded;
    ASSERT_TRUE(loadBytes(loaded, document));
    EXPECT_EQ(recordBytesOf(loaded), records);
    EXPECT_EQ(loaded.getRandom(), mpRandom);
    // Both requests use the same speaker set, so it is gathered once.
    EXPECT_EQ(loaded.getSpeakerTables().getSetNum(), 1u);
    EXPECT_STREQ(static_cast<rSoundRequestXml::ElementData*>(loaded.mElementList.get(0))->mNote.c_str(),
                 "hit");
}

}  // namespace
