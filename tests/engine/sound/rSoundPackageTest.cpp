/*
 * Checks sound packages, which map a program and split number to the settings and sample data of a
 * sound. Tests fill the program and split lists of the XML form, build the tables from them, and
 * look splits up, save them and load them back. One test compares the native file with bytes
 * assembled by hand, another damages single fields of it, and the last goes through the XML
 * document and a resource manager. Two packages are compared by a text of their contents, since
 * their addresses differ.
 */
#include "rSoundPackage.h"
#include "FwseFormat.h"
#include "SoundTestSupport.h"
#include "ZeMemoryStream.h"
#include "rSoundSourceADPCM.h"
#include "sResource.h"

#include <cstdio>
#include <cstring>

namespace {

using Split = rSoundPackage::Split;

// The order matters. The XML form writes its native file with saveNative, while its save writes
// the document; a package loaded from native bytes refuses saveNative and writes the native file
// with save.
std::string spacOf(rSoundPackage& package) {
    ZeMemoryStream out;
    EXPECT_TRUE(package.saveNative(out) || package.save(out));
    return bytesOf(out);
}

bool loadSpac(rSoundPackage& package, std::string& bytes) {
    ZeMemoryStream stream(bytes.data(), u32(bytes.size()), ZeMemoryStream::AccessRead);
    return package.load(stream);
}

/// Two ADPCM sources held in memory: a one-channel one with the full 856-byte header and a two-channel one
/// with the least header that holds its loop record (a stand-alone file still has at least 856 bytes).
class SoundPackage : public SoundHeapTest {
protected:
    void SetUp() override {
        SoundHeapTest::SetUp();
        mBytesA = buildFwse(sineSignal(100, {500.0f}, 0.4f));
        // 600 samples on two channels at 4 bits each take 600 bytes. With the 344-byte header the
        // file has 944, which keeps it above the 856-byte minimum.
        mBytesB = buildFwse(sineSignal(600, {700.0f, 900.0f}, 0.4f), {22050, -1, -1, 0});
        mpA = load(mBytesA, "se\\a");
        mpB = load(mBytesB, "se\\b");
    }
    void TearDown() override {
        mpA->release();
        mpB->release();
        SoundHeapTest::TearDown();
    }

    // The caller gets a reference to release. The path is set by hand because the source comes
    // from memory and not from a resource manager.
    rSoundSourceSE* load(std::string& bytes, const char* path) {
        auto* source = new rSoundSourceSE;
        source->setPath(path);
        ZeMemoryStream stream(bytes.data(), u32(bytes.size()), ZeMemoryStream::AccessRead);
        EXPECT_TRUE(source->load(stream));
        return source;
    }

    static void addProgram(rSoundPackageXml& package, u32 id, u32 volume = 127, s32 pitch = 0) {
        auto* program = new rSoundPackageXml::ProgramData;
        program->mProgramID = id;
        program->mVolume = volume;
        program->mPitch = pitch;
        package.mProgramList.add(program);
    }
    // The settings are derived from the numbers, so that a test can tell which split it got: split
    // 5 has volume 105, pitch -5 and attack time 50, and a split of program 2 has the flanging
    // timer 42. A null source is allowed.
    static void addSplit(rSoundPackageXml& package, u32 program, u32 split, cResource* source) {
        auto* data = new rSoundPackageXml::SplitData;
        data->mProgramID = program;
        data->mSplitID = split;
        data->mVolume = 100 + split;
        data->mPitch = -s32(split);
        data->mAttackTime = 10 * split;
        data->mDecayTime = 20;
        data->mSustainTime = -5;
        data->mSustainLevel = -50;
        data->mReleaseTime = 30;
        data->mFlangingTimer = 40 + program;
        data->setSource(source);
        package.mSplitList.add(data);
    }
    // Makes the lists delete the entries that the two helpers above create with new.
    static void own(rSoundPackageXml& package) {
        package.mProgramList.setAutoDelete(true);
        package.mSplitList.setAutoDelete(true);
    }

    std::string mBytesA;
    std::string mBytesB;
    rSoundSourceSE* mpA = nullptr;
    rSoundSourceSE* mpB = nullptr;
};

// The keys in table order, which is the sorted order after a build and not the order of adding.
std::vector<std::pair<u32, u32>> splitKeys(const rSoundPackage& package) {
    std::vector<std::pair<u32, u32>> keys;
    for (u32 i = 0; i < package.getSplitNum(); ++i)
        keys.emplace_back(package.getSplit(i).mProgramID, package.getSplit(i).mSplitID);
    return keys;
}

/// Programs, splits and the sample bytes each split reaches, as comparable values.
std::string describe(const rSoundPackage& package) {
    std::string out;
    char text[96];
    for (u32 p = 0; p < package.getProgramNum(); ++p) {
        const auto& program = package.getProgram(p);
        // A program without splits has no first split and is written as -1.
        const Split* first = package.getFirstSplit(p);
        std::snprintf(text, sizeof(text), "P%u,%u,%u,%d,first %d;", program.mProgramID, program.mSplitNum,
                      program.mVolume, program.mPitch, first ? s32(first->mSplitID) : -1);
        out += text;
    }
    for (u32 i = 0; i < package.getSplitNum(); ++i) {
        // Works on a copy with the source field cleared, because that field says where the source
        // is and may differ between packages with equal contents. The descriptor's values and
        // bytes are added below instead.
        Split split = package.getSplit(i);
        split.mSource = 0;
        out.append(reinterpret_cast<const char*>(&split), sizeof(split));
        if (const SampleDescriptor* d = package.getDescriptor(&package.getSplit(i))) {
            // The loop record is given as a distance from the header, since the pointers
            // themselves differ from package to package.
            std::snprintf(text, sizeof(text), "%u/%u/%u/%d", d->mChannelNum, d->mSampleNum,
                          d->mLoopDataOffset, s32(d->mpLoopRecord - d->mpHeader));
            out += text;
            out.append(reinterpret_cast<const char*>(d->mpHeader), d->mHeaderSize);
            out.append(reinterpret_cast<const char*>(d->mpData), d->mDataSize);
        }
        out += ";";
    }
    return out;
}

TEST_F(SoundPackage, buildSortsSplitsSharesSourcesAndFindsByProgramAndSplit) {
    rSoundPackageXml package;
    own(package);
    addProgram(package, 1, 120, 3);
    addProgram(package, 2);
    addProgram(package, 0x8000);
    addProgram(package, 7);
    addProgram(package, 7);
    addSplit(package, 2, 1, mpA);
    addSplit(package, 1, 5, mpB);
    addSplit(package, 1, 2, mpA);
    addSplit(package, 0x8000, 9, mpB);
    addSplit(package, 7, 1, mpA);
    // Program 3 is not in the program list. Its split still gets a place in the table but has no
    // sample.
    addSplit(package, 3, 3, nullptr);
    package.build();

    // The program 0x8000 gives a negative key and sorts first.
    EXPECT_EQ(splitKeys(package),
              (std::vector<std::pair<u32, u32>>{{0x8000, 9}, {1, 2}, {1, 5}, {2, 1}, {3, 3}, {7, 1}}));
    const Split* first = package.findSplit(1, 2);
    ASSERT_NE(first, nullptr);
    // Programs keep their list order while splits are sorted, so index 0 is program 1 and its
    // splits (1, 2) and (1, 5) lie next to each other.
    EXPECT_EQ(package.getFirstSplit(0), first);
    EXPECT_EQ(package.getProgram(0).mSplitNum, 2u);
    EXPECT_EQ(package.getProgram(0).mVolume, 120u);
    EXPECT_EQ(package.getProgram(0).mPitch, 3);
    EXPECT_EQ(package.findSplit(1, 5), first + 1);
    EXPECT_EQ(package.findSplit(1, 5)->mVolume, 105u);
    EXPECT_EQ(package.findSplit(2, 1)->mFlangingTimer, 42u);
    // Two ways to miss: the program exists without that split, and the program does not exist.
    EXPECT_EQ(package.findSplit(1, 1), nullptr);
    EXPECT_EQ(package.findSplit(4, 1), nullptr);
    // A program listed twice is all zero and cannot be found.
    EXPECT_EQ(package.findSplit(7, 1), nullptr);
    // The two entries for program 7 keep their places 3 and 4 as zero records, so the indexes of
    // the others do not move.
    EXPECT_EQ(package.getProgram(3).mProgramID, 0u);
    EXPECT_EQ(package.getProgram(4).mSplitNum, 0u);

    // One descriptor and one copy of the data per source; a split without a source has none.
    ASSERT_EQ(package.getSourceNum(), 2u);
    const SampleDescriptor* a = package.getDescriptor(package.findSplit(2, 1));
    ASSERT_NE(a, nullptr);
    // Splits that share a source must get the very same descriptor, not an equal copy.
    EXPECT_EQ(package.getDescriptor(package.findSplit(1, 2)), a);
    EXPECT_EQ(package.getDescriptor(package.findSplit(0x8000, 9)),
              package.getDescriptor(package.findSplit(1, 5)));
    EXPECT_EQ(package.getDescriptor(&package.getSplit(4)), nullptr);
    EXPECT_EQ(a->mHeaderSize, 856u);
    // 100 samples at 4 bits each make 50 bytes.
    EXPECT_EQ(a->mDataSize, 50u);
    EXPECT_EQ(a->mSampleNum, 100u);
    EXPECT_EQ(a->mChannelNum, 1u);
    EXPECT_EQ(a->mpLoopRecord, a->mpHeader + 32);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(a->mpHeader), 856), mBytesA.substr(0, 856));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(a->mpData), 50), mBytesA.substr(856));
    const SampleDescriptor* b = package.getDescriptor(package.findSplit(1, 5));
    // 88 bytes followed by a 256-byte loop record: 344, the least header the fixture describes.
    EXPECT_EQ(b->mHeaderSize, 88u + 256u);
    EXPECT_EQ(b->mChannelNum, 2u);
    // The sample data is packed without gaps, so the second source begins right after the 50 bytes
    // of the first.
    EXPECT_EQ(b->mpData, a->mpData + 50);
}

TEST_F(SoundPackage, everySplitAProgramListsIsFoundThoughProgramIdsRepeat) {
    // Program 5 listed twice leaves two all-zero records before program 0: three records of id 0, as the
    // written file keeps them.
    rSoundPackageXml package;
    own(package);
    addProgram(package, 5);
    addProgram(package, 5);
    // The zero records left by program 5 come first and look like program 0. A search that stopped
    // at the first record with a matching number would find no splits.
    addProgram(package, 0);
    addSplit(package, 0, 1, mpA);
    addSplit(package, 0, 2, mpB);
    addSplit(package, 5, 1, mpA);
    package.build();
    std::string spac = spacOf(package);
    rSoundPackage loaded;
    ASSERT_TRUE(loadSpac(loaded, spac));
    // The same checks run on the built tables and on those loaded from the file, as both have to
    // cope with the repeated number.
    for (const rSoundPackage* tables : {static_cast<rSoundPackage*>(&package), &loaded}) {
        ASSERT_EQ(tables->getProgramNum(), 3u);
        for (u32 p = 0; p < 3; ++p) {
            EXPECT_EQ(tables->getProgram(p).mProgramID, 0u) << p;
            const Split* first = tables->getFirstSplit(p);
            // A zero record may have no first split, so the pointer is tested before it is used.
            // Where there is one, each split must be found at its own address in the table.
            for (u32 i = 0; first && i < tables->getProgram(p).mSplitNum; ++i)
                EXPECT_EQ(tables->findSplit(0, first[i].mSplitID), &first[i]) << p << ", " << i;
        }
        EXPECT_EQ(tables->getProgram(2).mSplitNum, 2u);
        EXPECT_NE(tables->getDescriptor(tables->findSplit(0, 2)), nullptr);
        // Split (5, 1) was added, but its program was listed twice and so cannot be found.
        EXPECT_EQ(tables->findSplit(5, 1), nullptr);
        EXPECT_EQ(tables->findSplit(0, 3), nullptr);
    }
}

TEST_F(SoundPackage, emptyPackagesAndSourcelessSplitsFindNothingToPlay) {
    rSoundPackage empty;
    // A package that was never built or loaded has no tables, and a search in it must simply find
    // nothing.
    EXPECT_EQ(empty.findSplit(0, 0), nullptr);
    rSoundPackageXml package;
    own(package);
    addProgram(package, 1);
    addSplit(package, 1, 1, nullptr);
    package.build();
    EXPECT_EQ(package.getSourceNum(), 0u);
    // The split itself is found; only its descriptor is null. A caller has to test both.
    ASSERT_NE(package.findSplit(1, 1), nullptr);
    EXPECT_EQ(package.getDescriptor(package.findSplit(1, 1)), nullptr);
    // Rebuilding replaces the tables.
    addProgram(package, 2);
    // The second build has to pick up the new entries and the first source, although the earlier
    // build found none.
    addSplit(package, 2, 4, mpA);
    package.build();
    EXPECT_EQ(package.getSourceNum(), 1u);
    EXPECT_NE(package.getDescriptor(package.findSplit(2, 4)), nullptr);
}

TEST_F(SoundPackage, buildLeavesOutEmptyAndForeignEntriesOfTheLists) {
    rSoundPackageXml package;
    own(package);
    addProgram(package, 1);
    package.mProgramList.add(new rSoundPackageXml::SplitData);
    package.mSplitList.add(nullptr);
    package.mSplitList.add(new rSoundPackageXml::ProgramData);
    addSplit(package, 1, 3, mpA);
    package.build();
    EXPECT_EQ(package.getSplitNum(), 1u);
    // The two lists are treated differently. The split table leaves out the null and the foreign
    // entry, while the foreign entry of the program list keeps its place as a record without
    // splits.
    EXPECT_EQ(package.getProgramNum(), 2u);
    EXPECT_EQ(package.getSourceNum(), 1u);
    EXPECT_NE(package.getDescriptor(package.findSplit(1, 3)), nullptr);
    EXPECT_EQ(package.getProgram(1).mSplitNum, 0u);
}

TEST_F(SoundPackage, nativeSaveWritesTheGoldenLayoutAndLoadsBackTheSame) {
    rSoundPackageXml package;
    own(package);
    addProgram(package, 2, 90, -7);
    addProgram(package, 1);
    addSplit(package, 2, 1, mpA);
    addSplit(package, 1, 2, mpB);
    addSplit(package, 1, 1, mpA);
    package.build();
    std::string spac = spacOf(package);

    // Sources in split order: A (split (1, 1)), then B.
    std::string expected("SPAC", 4);
    // The header is the four letters and seven words, 32 bytes. After it come the source headers
    // of 856 and 344 bytes, so the programs start at 1232. Two programs of 20 bytes put the splits
    // at 1272, and three splits of 44 bytes put the sample data at 1404.
    const u32 programAt = 32 + 856 + 344;
    for (u32 word : {3u, 2u, 2u, 3u, programAt, programAt + 40, programAt + 40 + 132})
        putU32(expected, word);
    expected += mBytesA.substr(0, 856) + mBytesB.substr(0, 344);
    // Five words a program: number, split count, volume, pitch and a last one that is 0 in both,
    // even though the split of program 2 is the third in the table.
    for (u32 word : {2u, 1u, 90u, u32(-7), 0u, 1u, 2u, 127u, 0u, 0u})
        putU32(expected, word);
    // Eleven words a split, with the values that addSplit derives. The last word is the index of
    // the source in the file: 0 for the first, 1 for the second.
    auto split = [&expected](u32 program, u32 id, u32 source) {
        for (u32 word : {program, id, 100 + id, u32(-s32(id)), 10 * id, 20u, u32(-5), u32(-50), 30u,
                         40 + program, source})
            putU32(expected, word);
    };
    split(1, 1, 0);
    split(1, 2, 1);
    split(2, 1, 0);
    // The headers stand before the tables and the sample data after them, each in the order of the
    // sources.
    expected += mBytesA.substr(856) + mBytesB.substr(344);
    EXPECT_EQ(spac, expected);

    rSoundPackage loaded;
    ASSERT_TRUE(loadSpac(loaded, spac));
    EXPECT_EQ(describe(loaded), describe(package));
    EXPECT_EQ(loaded.getSourceNum(), 2u);
    // The loaded package saves the same file again; its native form is not written.
    ZeMemoryStream again;
    EXPECT_FALSE(loaded.saveNative(again));
    EXPECT_TRUE(loaded.save(again));
    // The stream holds exactly the file, which also shows that the refused saveNative above wrote
    // nothing into it.
    EXPECT_EQ(bytesOf(again), spac);
}

TEST_F(SoundPackage, badSpacFilesFailWithoutReadingOutsideTheFile) {
    rSoundPackageXml package;
    own(package);
    addProgram(package, 1);
    addSplit(package, 1, 1, mpB);
    addSplit(package, 1, 2, nullptr);
    package.build();
    const std::string good = spacOf(package);
    {
        // The unchanged file has to load, otherwise the failures below would prove nothing.
        std::string copy = good;
        rSoundPackage loaded;
        ASSERT_TRUE(loadSpac(loaded, copy));
    }
    // One source header of 344 bytes puts the program table at 376. The splits follow at 396 and
    // the sample data at 484, so each wrong offset below is near the right one: 24 instead of 20
    // bytes past the programs, or room for one split instead of two.
    const u32 programAt = 32 + 344;
    const struct {
        const char* mWhat;
        u32 mOffset;
        u32 mValue;
    } cases[] = {
        {"magic", 0, 0x43415054},
        {"version 2", 4, 2},
        {"source count in the billions", 8, 3000000000u},
        {"program count in the billions", 12, 3000000000u},
        {"split count in the billions", 16, 3000000000u},
        {"program table off by four", 20, programAt + 4},
        {"program table past the file", 20, 0x7FFFFFFF},
        {"split table disagrees with the program count", 24, programAt + 24},
        {"data offset disagrees with the split count", 28, programAt + 20 + 44},
        {"source header size past the file", 32 + 12, 0x10000},
        {"source file size past the file", 32 + 8, 0x10000},
        {"source header smaller than its loop record", 32 + 12, 88 + 255},
        {"source header below its file size", 32 + 8, 300},
        {"source with seven channels", 32 + 16, 7},
        {"split source index past the source count", programAt + 20 + 40, 1},
        {"program's splits past the split table", programAt + 4, 3},
    };
    // The smallest steps over a limit are among the cases: a header one byte short of 344, source
    // index 1 where only 0 exists, and three splits for a program when the table holds two.
    for (const auto& c : cases) {
        std::string bytes = good;
        setU32(bytes, c.mOffset, c.mValue);
        // A new package for each case, so that the search below shows a failed load leaves nothing
        // to find.
        rSoundPackage loaded;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(loadSpac(loaded, bytes)) << c.mWhat;
        const std::string message = testing::internal::GetCapturedStdout();
        EXPECT_NE(message.find("at byte"), std::string::npos) << c.mWhat << ": " << message;
        EXPECT_EQ(loaded.findSplit(1, 1), nullptr) << c.mWhat;
    }

    testing::internal::CaptureStdout();
    // Every shorter length must fail, including cuts that fall within the sample data at the end,
    // where the tables are still whole.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        std::string bytes = good.substr(0, cut);
        rSoundPackage loaded;
        EXPECT_FALSE(loadSpac(loaded, bytes)) << "cut at " << cut;
    }
    testing::internal::GetCapturedStdout();
}

class SoundPackageDocument : public SoundResourceTest {};

TEST_F(SoundPackageDocument, theXmlFormNamesItsSourcesByPathAndRebuildsOnLoad) {
    writeData("se\\a", "sew", buildFwse(sineSignal(100, {500.0f}, 0.4f)));
    writeData("se\\b", "sew", buildFwse(sineSignal(64, {600.0f, 300.0f}, 0.4f), {48000, 0, 32}));
    auto* a = static_cast<rSoundSourceSE*>(mpManager->getResource(&rSoundSourceSE::sClassRecord, "se\\a", 1));
    auto* b = static_cast<rSoundSourceSE*>(mpManager->getResource(&rSoundSourceSE::sClassRecord, "se\\b", 1));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    std::string document;
    // Both strings outlive the block below and the package does not, so the later load cannot
    // borrow from its tables.
    std::string described;
    {
        rSoundPackageXml package;
        package.mProgramList.setAutoDelete(true);
        package.mSplitList.setAutoDelete(true);
        auto* program = new rSoundPackageXml::ProgramData;
        program->mProgramID = 4;
        program->mComment.assign("door");
        package.mProgramList.add(program);
        // Split 3 is added before split 1, so the build has to sort them; 1 uses the first source
        // and 3 the second.
        for (u32 id : {3u, 1u}) {
            auto* split = new rSoundPackageXml::SplitData;
            split->mProgramID = 4;
            split->mSplitID = id;
            split->mSustainLevel = -20;
            split->setSource(id == 1 ? a : b);
            package.mSplitList.add(split);
        }
        package.build();
        // Described after the build, which fills the tables that the description reads.
        described = describe(package);
        ZeMemoryStream out;
        ASSERT_TRUE(package.save(out));
        document = bytesOf(out);
    }
    EXPECT_NE(document.find("<class name=\"SoundPackage\" type=\"rSoundPackageXml\""), std::string::npos);
    EXPECT_NE(document.find("path=\"se\\b\""), std::string::npos);
    // The package has dropped its references at the end of the block, and now the test's own go
    // too. Loading the document has to ask for the sources by path.
    a->release();
    b->release();

    rSoundPackageXml loaded;
    ZeMemoryStream in(document.data(), u32(document.size()), ZeMemoryStream::AccessRead);
    // No build() follows: loading must rebuild the tables, and the next check on the split list
    // shows that it also makes the list own its entries.
    ASSERT_TRUE(loaded.load(in));
    EXPECT_TRUE(loaded.mSplitList.isAutoDelete());
    // The description includes the header and sample bytes, so this proves that the right source
    // was found for each split and not only that the numbers agree.
    EXPECT_EQ(describe(loaded), described);
    EXPECT_EQ(loaded.getSourceNum(), 2u);
    // The comment travels in the document only; the five words of a native program record have no
    // place for it.
    EXPECT_STREQ(static_cast<rSoundPackageXml::ProgramData*>(loaded.mProgramList.get(0))->mComment.c_str(),
                 "door");
    // The first ten characters of the document are not a complete one, so loading them has to
    // fail.
    ZeMemoryStream garbage(document.data(), 10, ZeMemoryStream::AccessRead);
    rSoundPackageXml other;
    EXPECT_FALSE(other.load(garbage));
}

}  // namespace
