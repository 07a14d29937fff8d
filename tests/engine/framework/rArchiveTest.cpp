/*
 * Writes archives with rArchiveWriter and reads them back through rArchive, both directly on the
 * calling thread and through the threaded loader. The helpers build repeatable payloads and pack
 * them; tests then load the bytes from a file or from memory and compare entries, sizes, qualities
 * and reference counts. The two readings report failure differently: a direct request returns
 * null, while a queued one returns an archive marked as failed. Damage tests patch single words of
 * a good archive, so they depend on the exact layout: an 8-byte header, 80 bytes per entry, then
 * the packed data.
 */
#include "rArchive.h"
#include "ResFixture.h"
#include "ZeMemoryStream.h"
#include "ZeProperty.h"
#include "rArchiveWriter.h"

#include <cstring>
#include <random>

namespace {

struct PackEntry {
    std::string mName;
    std::string mPayload;  // the rTestText payload
    s32 mLevel = rArchiveWriter::kLevelDefault;
    u32 mQuality = 2;
};

// The write position gives the length, so zero bytes inside the data are kept.
std::string bytesOf(ZeMemoryStream& stream) {
    return std::string(reinterpret_cast<const char*>(stream.getBuffer()), stream.tell());
}

// A fixed seed gives the same bytes on each run. Such data hardly compresses, so its packed size
// stays near the plain size.
std::string noise(u32 size, u32 seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = char(random());
    return bytes;
}

// Whole phrases are appended until the size is reached and the surplus is cut off, so the result
// has exactly `size` bytes and compresses very well.
std::string repeated(u32 size) {
    std::string bytes;
    while (bytes.size() < size)
        bytes += "the archive holds many resources; ";
    bytes.resize(size);
    return bytes;
}

// The copy allows offsets that are not aligned. Neither this nor patchU32 checks bounds: offset +
// 4 must not pass the end of the bytes.
u32 getU32(const std::string& bytes, u32 offset) {
    u32 value = 0;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

void patchU32(std::string& bytes, u32 offset, u32 value) { std::memcpy(bytes.data() + offset, &value, 4); }

/// Loads `bytes` as an archive on the calling thread, as the manager would from a plain file.
bool loadHere(const std::string& bytes) {
    // The stream takes a writable pointer and the input is const, hence the copy. It is declared
    // before the stream so that it outlives it.
    std::string copy = bytes;
    ZeMemoryStream stream(copy.data(), u32(copy.size()), ZeMemoryStream::AccessRead);
    rArchive* archive = static_cast<rArchive*>(rArchive::sClassRecord.create());
    const bool result = archive->load(stream);
    // The archive was created straight from its record, without the manager, so this call drops
    // the creator's reference, after a failed load too.
    archive->release();
    return result;
}

}  // namespace

class ArchiveTest : public ResTest {
protected:
    std::string pack(const std::vector<PackEntry>& entries, bool keys = false) {
        rArchiveWriter writer;
        for (const PackEntry& entry : entries) {
            // textFile() puts 8 bytes in front of the payload, which is why size checks in the
            // tests add 8.
            const std::string bytes = textFile(entry.mPayload);
            EXPECT_TRUE(writer.add(&rTestText::sClassRecord, entry.mName.c_str(), bytes.data(),
                                   u32(bytes.size()), entry.mQuality, entry.mLevel));
        }
        ZeMemoryStream out;
        EXPECT_TRUE(keys ? writer.writeKeys(out) : writer.write(out));
        return bytesOf(out);
    }

    /// The archive `name`, loaded at once (calling thread) or through the loader (threaded).
    rArchive* loadArchive(const char* name, bool threaded, u32 flags = 0) {
        if (!threaded)
            return static_cast<rArchive*>(
                mpManager->getResource(&rArchive::sClassRecord, name, sResource::RequestLoad | flags));
        auto* archive = static_cast<rArchive*>(
            mpManager->getResource(&rArchive::sClassRecord, name, sResource::RequestQueue | flags));
        // Without this wait the caller could look at the archive before its entries are loaded.
        waitIdle();
        return archive;
    }

    /// Small archive of two compressed entries and one stored one.
    std::string smallArchive() {
        // Names of one character would share a key: the last character never enters the hash.
        return pack({{"ent\\alpha", "alpha alpha alpha"},
                     {"ent\\beta", "beta", rArchiveWriter::kLevelStored},
                     {"ent\\gamma", "gamma"}});
    }
};

// The parameter chooses the reading: false loads on the calling thread, true goes through the
// loader. Every test of this suite must hold for both.
class ArchiveReadingTest : public ArchiveTest, public testing::WithParamInterface<bool> {};

TEST_P(ArchiveReadingTest, writtenArchiveReadsBackEntryByEntryByteExact) {
    const bool threaded = GetParam();
    makeManager();
    // The mix covers a payload that shrinks greatly, random data both compressed and stored, tiny
    // neighbours and an empty payload, whose file still has its 8 leading bytes.
    const std::vector<PackEntry> entries = {
        {"stage\\small", "tiny"},
        {"stage\\big", repeated(700000)},  // many blocks and ring chunks
        {"stage\\stored", noise(300000, 1), rArchiveWriter::kLevelStored},
        {"stage\\shared0", "shares a block with its neighbours"},
        {"stage\\shared1", repeated(5000), rArchiveWriter::kLevelStored},
        {"stage\\random", noise(150000, 2)},
        {"stage\\empty", ""},
    };
    writeFile("pack", "arc", pack(entries));
    rArchive* archive = loadArchive("pack", threaded);
    ASSERT_NE(archive, nullptr);
    ASSERT_TRUE(archive->isLoaded());
    ASSERT_EQ(archive->getResourceNum(), entries.size());
    u32 total = 0;
    for (u32 i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(entries[i].mName);
        auto* text = zeCast<rTestText>(archive->getResource(i));
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(text->isLoaded());
        EXPECT_EQ(text->getAttr() & cResource::AttrArchive, cResource::AttrArchive);
        EXPECT_STREQ(text->getPath(), entries[i].mName.c_str());
        EXPECT_EQ(text->getSize(), entries[i].mPayload.size() + 8);
        EXPECT_TRUE(text->text() == entries[i].mPayload);
        total += text->getSize();
    }
    EXPECT_EQ(archive->getTotalSize(), total);
    EXPECT_EQ(archive->getHeldSize(), total);

    // The key list finds what the first archive made.
    writeFile("keys", "arc", pack(entries, true));
    rArchive* keys = loadArchive("keys", threaded);
    ASSERT_NE(keys, nullptr);
    ASSERT_EQ(keys->getResourceNum(), entries.size());
    for (u32 i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(keys->getResource(i), archive->getResource(i));
        // One reference belongs to each archive. The key list stores only names and classes, so it
        // must be loaded while the first archive keeps the resources alive.
        EXPECT_EQ(keys->getResource(i)->getRefCount(), 2);
    }
    // Resources held elsewhere survive their archive.
    cResource* kept = archive->getResource(1);
    kept->addRef();
    keys->release();
    archive->release();
    // The count went from two archives plus addRef(), 3, down to 1 after both releases.
    EXPECT_EQ(kept->getRefCount(), 1);
    EXPECT_EQ(static_cast<rTestText*>(kept)->text(), repeated(700000));
    kept->release();
    // No text object is left, so neither archive kept a reference of its own.
    EXPECT_EQ(rTestText::sLive.load(), 0);
}

TEST_P(ArchiveReadingTest, archiveInsideAnArchiveLoadsAndCountsAsItsKeyList) {
    const bool threaded = GetParam();
    makeManager();
    const std::string inner = pack({{"in\\a", "one"}, {"in\\b", repeated(200000)}, {"in\\c", "three"}});
    rArchiveWriter writer;
    const std::string text = textFile("outer text");
    ASSERT_TRUE(writer.add(&rTestText::sClassRecord, "out\\t", text.data(), u32(text.size())));
    // The inner archive is stored as an ordinary entry whose class is rArchive, so loading the
    // outer one runs the archive loader inside itself.
    ASSERT_TRUE(writer.add(&rArchive::sClassRecord, "out\\inner", inner.data(), u32(inner.size())));
    ZeMemoryStream out;
    ASSERT_TRUE(writer.write(out));
    writeFile("outer", "arc", bytesOf(out));

    rArchive* archive = loadArchive("outer", threaded);
    ASSERT_NE(archive, nullptr);
    ASSERT_TRUE(archive->isLoaded());
    auto* nested = zeCast<rArchive>(archive->getResource(1));
    ASSERT_NE(nested, nullptr);
    ASSERT_EQ(nested->getResourceNum(), 3u);
    EXPECT_EQ(static_cast<rTestText*>(nested->getResource(1))->text(), repeated(200000));
    // The text counts with its full 18 bytes. The nested archive counts as 8 header bytes plus 8
    // per entry, 32 for three, not with the size of what it holds; the sum is 50.
    EXPECT_EQ(archive->getHeldSize(), text.size() + 8 + 8 * 3);

    ZePropertyList list;
    archive->registerProperties(list);
    ZeProperty* count = list.find("ResourceNum");
    ZeProperty* total = list.find("TotalSize");
    ZeProperty* resources = list.find("Resources");
    // All three lookups are checked first, since the lines below go through the pointers.
    ASSERT_TRUE(count && total && resources);
    EXPECT_EQ(count->getU32(), 2u);
    EXPECT_EQ(total->getU32(), text.size() + 8 + 8 * 3);
    EXPECT_EQ(resources->getFlags(), 0xA3);
    EXPECT_EQ(resources->getCount(), 2u);
    // An array property reads one element at a time; the index set here decides which one
    // getObject() returns.
    resources->setIndex(1);
    EXPECT_EQ(resources->getObject(), nested);
    archive->release();
}

TEST_P(ArchiveReadingTest, sameArchiveTwiceIsOneArchiveAndReloadingOnlyAddsReferences) {
    const bool threaded = GetParam();
    makeManager();
    writeFile("pack", "arc", smallArchive());
    rArchive* first = loadArchive("pack", threaded);
    ASSERT_NE(first, nullptr);
    // Taken after the first load, so any later rise would mean that an entry was loaded a second
    // time.
    const s32 loads = rTestText::sLoads.load();
    EXPECT_EQ(loadArchive("pack", threaded), first);
    EXPECT_EQ(first->getRefCount(), 2);
    // Another archive with the same entries only gains references to them.
    writeFile("again", "arc", smallArchive());
    rArchive* again = loadArchive("again", threaded);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isLoaded());
    EXPECT_EQ(rTestText::sLoads.load(), loads);
    EXPECT_EQ(again->getResource(0), first->getResource(0));
    EXPECT_EQ(first->getResource(0)->getRefCount(), 2);
    again->release();
    // Two releases match the two requests that returned this same archive.
    first->release();
    first->release();
}

INSTANTIATE_TEST_SUITE_P(Readings, ArchiveReadingTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "threaded" : "callingThread";
                         });

TEST_F(ArchiveTest, goldenHeadersAreByteExact) {
    rArchiveWriter writer;
    const std::string text = textFile("hi");
    ASSERT_TRUE(writer.add(&rTestText::sClassRecord, "abc", text.data(), u32(text.size()), 3,
                           rArchiveWriter::kLevelStored));
    ZeMemoryStream out;
    ASSERT_TRUE(writer.write(out));
    const u32 id = rTestText::sClassRecord.getId();
    // The length is given because the header contains zero bytes. The four magic bytes are
    // followed by version 7 and entry count 1, both 16 bits, low byte first.
    std::string expected("ARC\0\x07\x00\x01\x00", 8);
    // The name field is always 64 bytes: three letters and 61 zeros.
    expected += std::string("abc") + std::string(61, '\0');
    expected += std::string({char(id), char(id >> 8), char(id >> 16), char(id >> 24)});
    expected += std::string("\x15\x00\x00\x00", 4);  // packed: 21 bytes
    // The top three bits of the word hold the quality and the lower 29 the size: 3 << 29 is
    // 0x60000000, plus 10.
    expected += std::string("\x0a\x00\x00\x60", 4);  // unpacked 10, quality 3
    expected += std::string("\x58\x00\x00\x00", 4);  // data at 88
    // zlib header, one final stored block of 10 bytes, the data, Adler-32.
    expected += std::string("\x78\x01\x01\x0a\x00\xf5\xff", 7) + text + std::string("\x0a\x4b\x01\xd4", 4);
    EXPECT_EQ(bytesOf(out), expected);

    ZeMemoryStream keys;
    ASSERT_TRUE(writer.writeKeys(keys));
    // A key list has its own magic but the same version and count words. Each entry shrinks from
    // 80 bytes to 8: name hash and class id.
    std::string expectedKeys("ARCS\x07\x00\x01\x00", 8);
    expectedKeys += std::string("\xda\x31\xf4\x32", 4);  // the name hash of abc
    expectedKeys += std::string({char(id), char(id >> 8), char(id >> 16), char(id >> 24)});
    EXPECT_EQ(bytesOf(keys), expectedKeys);
}

TEST_F(ArchiveTest, entryQualityFollowsTheArchiveAndTheSizeWord) {
    const struct {
        u32 mArchive, mEntry, mExpected;
    } cases[] = {{2, 3, 3}, {2, 7, 4}, {0, 1, 0}, {4, 0, 2}, {2, 2, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(rArchive::entryQuality(c.mArchive, c.mEntry), c.mExpected) << c.mArchive << " " << c.mEntry;

    rArchive::Entry entry;
    entry.mSizeQuality = 0x60001000;
    EXPECT_EQ(entry.getUnpackedSize(), 4096u);
    EXPECT_EQ(entry.getQuality(), 3u);

    makeManager();
    writeFile("pack", "arc",
              pack({{"quality1", "x", rArchiveWriter::kLevelDefault, 1}, {"quality7", "y", 6, 7}}));
    auto* archive = static_cast<rArchive*>(mpManager->getResource(
        &rArchive::sClassRecord, "pack", sResource::RequestLoad | sResource::RequestQuality3));
    ASSERT_NE(archive, nullptr);
    // The request asks for quality 3, so the entry with 1 gets 3 + 1 - 2 = 2, and the entry with 7
    // is cut from 8 to 4.
    EXPECT_EQ(archive->getResource(0)->getQuality(), 2u);
    EXPECT_EQ(archive->getResource(1)->getQuality(), 4u);
    archive->release();
}

TEST_F(ArchiveTest, emptyKeyListLoadsWithNoResourcesAndUnknownKeysLeaveNullSlots) {
    makeManager();
    // Just a header with a count of 0: a valid file, not a truncated one.
    writeFile("none", "arc", std::string("ARCS\x07\x00\x00\x00", 8));
    rArchive* none = loadArchive("none", false);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->getResourceNum(), 0u);
    none->release();

    // Only the keys are written, and nothing named nobody was ever loaded. The load succeeds all
    // the same, so users of a key list must expect null entries.
    writeFile("unknown", "arc", pack({{"nobody", "x"}}, true));
    rArchive* unknown = loadArchive("unknown", false);
    ASSERT_NE(unknown, nullptr);
    ASSERT_EQ(unknown->getResourceNum(), 1u);
    EXPECT_EQ(unknown->getResource(0), nullptr);
    unknown->release();
}

TEST_F(ArchiveTest, unknownClassFailsTheCallingThreadButLeavesANullSlotWhenThreaded) {
    makeManager();
    std::string bytes = smallArchive();
    // 8 header bytes, one whole entry of 80 and the 64-byte name lead to the class id at 152.
    patchU32(bytes, 8 + 80 + 64, 0x12345678);  // second entry's class id
    writeFile("pack", "arc", bytes);
    EXPECT_EQ(loadArchive("pack", false), nullptr);
    rArchive* archive = loadArchive("pack", true);
    ASSERT_NE(archive, nullptr);
    EXPECT_TRUE(archive->isLoaded());
    EXPECT_EQ(archive->getResource(1), nullptr);
    ASSERT_NE(archive->getResource(2), nullptr);
    // The entry after the unknown one still arrives intact, so skipping a slot does not disturb
    // the rest.
    EXPECT_EQ(static_cast<rTestText*>(archive->getResource(2))->text(), "gamma");
    archive->release();
}

TEST_F(ArchiveTest, brokenArchivesFailCleanlyOnBothReadings) {
    makeManager();
    const std::string good = smallArchive();
    const u32 dataStart = 8 + 3 * 80;
    // Within an entry the packed size is at 68, the size and quality word at 72 and the data
    // offset at 76.
    const u32 firstPacked = getU32(good, 8 + 68);
    const u32 firstUnpacked = getU32(good, 8 + 72);
    const struct {
        const char* mWhat;
        u32 mOffset;  // where the word goes; ~0u cuts the file to mValue bytes
        u32 mValue;
    } cases[] = {
        {"version 6", 4, 0x00030006},
        {"bad magic", 0, 0x00435242},
        {"count far beyond the file", 4, 0xFFFF0007},
        {"offset beyond the file", 8 + 80 + 76, 0x7FFFFFF0},
        {"packed size beyond the file", 8 + 80 + 68, 0xFFFFFFFF},
        {"unpacked size no stream can give", 8 + 72, 0x1FFFFFFF},
        {"offset inside the entry table", 8 + 76, 8},
        {"entries overlapping", 8 + 80 + 76, dataStart + 1},
        {"entry longer than its stream", 8 + 72, firstUnpacked + 1},
        {"entry shorter than its stream", 8 + 72, firstUnpacked - 1},
        {"corrupt deflate data", dataStart + 2, 0xFFFFFFFF},
        {"corrupt checksum", dataStart + firstPacked - 4, 0},
        {"truncated data", ~0u, u32(good.size() - 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mWhat);
        std::string bytes = good;
        if (c.mOffset == ~0u)
            bytes.resize(c.mValue);
        else
            patchU32(bytes, c.mOffset, c.mValue);
        EXPECT_FALSE(loadHere(bytes));
        writeFile("broken", "arc", bytes);
        EXPECT_EQ(loadArchive("broken", false), nullptr);
        rArchive* queued = loadArchive("broken", true);
        ASSERT_NE(queued, nullptr);
        // A queued request has already given out its object, so the failure can only be read from
        // its state, with no entries left behind.
        EXPECT_TRUE(queued->isFailed());
        EXPECT_EQ(queued->getResourceNum(), 0u);
        // Released before the next round writes and requests a file of the same name.
        queued->release();
    }
    // The unpatched bytes still load, so each failure above came from its patch.
    EXPECT_TRUE(loadHere(good));
}

TEST_F(ArchiveTest, archiveCutAtEveryByteFailsWithoutReadingPastItsEnd) {
    makeManager();
    const std::string good = smallArchive();
    // Every length from 0 to one byte short is tried, covering cuts in the header, the entry table
    // and the packed data.
    for (u32 cut = 0; cut < good.size(); ++cut) {
        const std::string bytes = good.substr(0, cut);
        EXPECT_FALSE(loadHere(bytes)) << "cut at " << cut;
    }
    EXPECT_TRUE(loadHere(good));
}

TEST_F(ArchiveTest, compressStreamWritesAZlibStreamAndReportsARefusingTarget) {
    const std::string plain = repeated(100000);
    ZeMemoryStream out;
    rArchive::CompressStream packer(&out);
    EXPECT_EQ(packer.write(plain.data(), u32(plain.size())), plain.size());
    // Deflate holds data back, so the stream is complete, with its last block and checksum, only
    // after close().
    packer.close();
    EXPECT_FALSE(packer.isFailed());
    const std::string packed = bytesOf(out);
    ASSERT_GT(packed.size(), 2u);
    EXPECT_EQ(u8(packed[0]), 0x78);
    EXPECT_EQ(u8(packed[1]), 0x9C);  // default level
    std::string back(plain.size(), '\0');
    // uncompress() reads this as the room available and overwrites it with the number of bytes
    // produced.
    uLongf backSize = uLongf(back.size());
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(back.data()), &backSize,
                         reinterpret_cast<const Bytef*>(packed.data()), uLong(packed.size())),
              Z_OK);
    EXPECT_EQ(back, plain);

    char small[16];
    ZeMemoryStream full(small, sizeof(small), ZeMemoryStream::AccessWrite);
    rArchive::CompressStream refused(&full);
    refused.write(plain.data(), u32(plain.size()));
    // The failure is checked after close(), because a write may only fill the compressor's buffer
    // and not yet reach the 16-byte target.
    refused.close();
    EXPECT_TRUE(refused.isFailed());
}

TEST_F(ArchiveTest, cancelledAndTooDeeplyNestedArchivesFail) {
    makeManager();
    std::string bytes = smallArchive();
    ZeMemoryStream stream(bytes.data(), u32(bytes.size()), ZeMemoryStream::AccessRead);
    auto* cancelled = static_cast<rArchive*>(rArchive::sClassRecord.create());
    // The cancel state is set before load() and the data is good, so the cancellation alone makes
    // it fail.
    cancelled->addState(cResource::StateCancel);
    EXPECT_FALSE(cancelled->load(stream));
    EXPECT_EQ(cancelled->getResourceNum(), 0u);
    cancelled->release();

    // Each archive holds the one before it; the text at the bottom is kNestMax + 1 archives down.
    const std::string text = textFile("deep");
    std::string nested;
    for (u32 depth = 0; depth <= rArchive::kNestMax; ++depth) {
        rArchiveWriter writer;
        const std::string name = "nest\\level" + std::to_string(depth);
        if (depth == 0)
            ASSERT_TRUE(writer.add(&rTestText::sClassRecord, name.c_str(), text.data(), u32(text.size())));
        else
            ASSERT_TRUE(writer.add(&rArchive::sClassRecord, name.c_str(), nested.data(), u32(nested.size())));
        ZeMemoryStream out;
        ASSERT_TRUE(writer.write(out));
        nested = bytesOf(out);
        // After the round for `depth`, `nested` is depth + 1 archives deep. The round that reaches
        // exactly kNestMax must still load; the next and last one goes one deeper and must fail.
        if (depth + 1 == rArchive::kNestMax) {
            EXPECT_TRUE(loadHere(nested));
        }
    }
    EXPECT_FALSE(loadHere(nested));
}
