/*
 * Drives ZeFile and its FileInfo search against real files: bytes from pattern() go to disk, are
 * read, sought, resized or searched through the class, and the results are compared with the same
 * pattern. Tests that touch the disk build a ZeTestFolder first and keep their files in it.
 * Asynchronous reads are followed by wait() before the buffer is looked at. Failures that end the
 * program run under EXPECT_EXIT in a child process, so the test program itself goes on. The
 * current directory belongs to the whole process, and the test that changes it puts it back.
 */
#include "ZeFile.h"
#include "ZeError.h"
#include "ZeMemory.h"
#include "ZeProperty.h"
#include "ZeTestFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

// Byte i of every test file: varied, so a shifted copy never matches.
u8 patternByte(u32 i) { return u8((i * 31u) ^ (i >> 8)); }

// The high byte of the index is mixed in so that blocks of 256 bytes differ too: byte 0 is 0,
// while byte 256 is 0x1F00 ^ 1 cut to 8 bits, which is 1.
std::vector<u8> pattern(u32 size) {
    std::vector<u8> bytes(size);
    for (u32 i = 0; i < size; ++i)
        bytes[i] = patternByte(i);
    return bytes;
}

// Replaces any file already at the path. Binary mode keeps a byte of value 10 from being widened
// to a line ending on Windows, and the stream closes on return, so the file is complete before a
// test opens it.
void writeFile(const std::string& path, const std::vector<u8>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Memory aligned for unbuffered reads, with room to start at an odd offset too.
class AlignedBuffer {
public:
    // The extra sector is what lets at(1) still have size bytes behind it.
    explicit AlignedBuffer(u32 size)
        : mpBytes(
              static_cast<u8*>(zeAlloc(ZeHeapSlot::Temp, size + ZeFile::kSectorSize, ZeFile::kSectorSize))) {}
    ~AlignedBuffer() { zeFree(mpBytes); }
    // The destructor frees mpBytes, so a copy would free the same block twice.
    AlignedBuffer(const AlignedBuffer&) = delete;
    AlignedBuffer& operator=(const AlignedBuffer&) = delete;
    u8* at(u32 offset) { return mpBytes + offset; }

private:
    u8* mpBytes;
};

}  // namespace

TEST(File, synchronousWriteReadAndSeek) {
    ZeTestFolder folder;
    const std::string path = folder.file("sync.bin");
    const std::vector<u8> bytes = pattern(100);
    {
        // The inner scope ends the writer before the file is read back from disk.
        ZeFile file(path.c_str(), ZeFile::ModeWrite);
        EXPECT_TRUE(file.isWritable());
        EXPECT_FALSE(file.isReadable());
        EXPECT_EQ(file.write(bytes.data(), 100), 100u);
        EXPECT_EQ(file.getSize(), 100u);
    }
    EXPECT_EQ(readTestFile(path), bytes);

    ZeFile file(path.c_str(), ZeFile::ModeRead);
    EXPECT_STREQ(file.getPath(), path.c_str());
    EXPECT_FALSE(file.isAsync());
    u8 got[120] = {};
    // An offset from the end counts backwards: 100 - 10 = 90. The read of 50 bytes is then cut to
    // the 10 that are left, and the next one gets 0.
    EXPECT_EQ(file.seek(10, ZeFile::OriginEnd), 90u);
    EXPECT_EQ(file.read(got, 50), 10u);
    EXPECT_EQ(0, std::memcmp(got, bytes.data() + 90, 10));
    EXPECT_EQ(file.read(got, 10), 0u);
    EXPECT_EQ(file.seek(5, ZeFile::OriginBegin), 5u);
    EXPECT_EQ(file.seek(3, ZeFile::OriginCurrent), 8u);
    EXPECT_EQ(file.seek(-2, ZeFile::OriginCurrent), 6u);
    EXPECT_EQ(file.tell(), 6u);
    // 0 and 4 are no valid origins, and seek answers 0 for them. That answer looks the same as a
    // successful seek to the start.
    EXPECT_EQ(file.seek(1, 0), 0u);
    EXPECT_EQ(file.seek(1, 4), 0u);

    // Closing also clears the path, the size and the position, so a closed object answers these
    // calls with empty values.
    file.close();
    EXPECT_FALSE(file.isOpen());
    EXPECT_STREQ(file.getPath(), "");
    EXPECT_EQ(file.getSize(), 0u);
    EXPECT_EQ(file.tell(), 0u);
}

TEST(File, readWriteModeCreatesAnewAndSetSizeKeepsThePosition) {
    ZeTestFolder folder;
    const std::string path = folder.file("both.bin");
    // The 500 bytes are there to be lost: the size of 0 after opening shows that read and write
    // mode together empty an existing file.
    writeFile(path, pattern(500));
    ZeFile file(path.c_str(), ZeFile::ModeRead | ZeFile::ModeWrite);
    EXPECT_EQ(file.getSize(), 0u);
    const std::vector<u8> bytes = pattern(64);
    file.write(bytes.data(), 64);
    file.seek(16, ZeFile::OriginBegin);
    // Cutting 64 bytes to 40 leaves the position at 16, so the read of 64 below gets 40 - 16 = 24
    // bytes, starting with byte 16 of the pattern.
    file.setSize(40);
    EXPECT_EQ(file.tell(), 16u);
    EXPECT_EQ(file.getSize(), 40u);
    u8 got[64] = {};
    EXPECT_EQ(file.read(got, 64), 24u);
    EXPECT_EQ(0, std::memcmp(got, bytes.data() + 16, 24));
}

TEST(File, asynchronousReadsAtAnyOffsetAndSize) {
    ZeTestFolder folder;
    const std::string path = folder.file("async.bin");
    // The 700 extra bytes make the last sector a partial one, so reads up to the end cannot be
    // made of whole sectors alone. With the 2048-byte sectors that the cases below assume, the
    // size is 6844.
    const u32 size = 3 * ZeFile::kSectorSize + 700;
    const std::vector<u8> bytes = pattern(size);
    writeFile(path, bytes);

    struct Case {
        u32 mPosition;
        u32 mSize;
        u32 mExpected;
    };
    const Case cases[] = {
        {2000, 100, 100},         // head sector and tail sector, no middle
        {0, 4096, 4096},          // middle only
        {10, 10, 10},             // inside one sector
        {100, 5000, 5000},        // head, middle and tail
        {4096, 2048, 2048},       // one whole sector
        {2048, 2100, 2100},       // middle and tail
        {1, size - 1, size - 1},  // to the last byte
        {size - 5, 100, 5},       // cut at the end
        {size, 10, 0},            // at the end
        {size + 3000, 10, 0},     // past the end
        {6000, 0, 0},             // nothing asked
    };
    // Shift 0 gives a destination aligned to a sector, shift 1 one that is not. Both must give the
    // same bytes and counts.
    for (u32 shift : {0u, 1u}) {
        for (bool isAsync : {true, false}) {
            for (const Case& c : cases) {
                ZeFile file(path.c_str(), ZeFile::ModeRead | ZeFile::ModeAsync);
                ASSERT_TRUE(file.isAsync());
                EXPECT_EQ(file.getSize(), size);
                // A seek from the beginning is not cut at the end of the file: size + 3000 comes
                // back unchanged, and the read that follows gets 0 bytes.
                EXPECT_EQ(file.seek(s32(c.mPosition), ZeFile::OriginBegin), c.mPosition);
                AlignedBuffer buffer(size + 100);
                // The fill value marks bytes that the read must not touch. The check of the byte
                // just behind the result fails if a whole sector is copied where only part of it
                // was asked for.
                std::memset(buffer.at(0), 0xEE, size + 100);
                const u32 got = isAsync ? file.readAsync(buffer.at(shift), c.mSize)
                                        : file.read(buffer.at(shift), c.mSize);
                // The contents are compared only after wait(), which lets a readAsync still under
                // way finish.
                file.wait();
                const std::string name = "position " + std::to_string(c.mPosition) + " size " +
                                         std::to_string(c.mSize) + " shift " + std::to_string(shift) +
                                         (isAsync ? " readAsync" : " read");
                // Stops the test on a wrong count, since got is the length and the offset used in
                // the checks below.
                ASSERT_EQ(got, c.mExpected) << name;
                EXPECT_EQ(file.tell(), c.mPosition + got) << name;
                // Reads at or past the end have no bytes to compare, and for size + 3000 the
                // source pointer would lie outside the pattern.
                if (got) {
                    EXPECT_EQ(0, std::memcmp(buffer.at(shift), bytes.data() + c.mPosition, got)) << name;
                }
                EXPECT_EQ(*buffer.at(shift + got), 0xEE) << name;
            }
        }
    }
}

TEST(File, asynchronousReadOfAFileLargerThanTheBuffer) {
    ZeTestFolder folder;
    const std::string path = folder.file("large.bin");
    const u32 size = 1000000;
    const std::vector<u8> bytes = pattern(size);
    writeFile(path, bytes);

    ZeFile file(path.c_str(), ZeFile::ModeRead | ZeFile::ModeAsync);
    // 1,000,000 bytes are 15 chunks of 65,536 and one of 16,960, so the 17th call returns 0 and
    // ends the loop.
    const u32 chunk = 64 * 1024;
    AlignedBuffer buffer(chunk);
    std::vector<u8> all;
    for (;;) {
        const u32 got = file.readAsync(buffer.at(0), chunk);
        // The same buffer serves each round, so the read must be finished before its bytes are
        // appended and before the next one starts.
        file.wait();
        if (got == 0)
            break;
        all.insert(all.end(), buffer.at(0), buffer.at(got));
    }
    EXPECT_EQ(all, bytes);
}

TEST(File, asynchronousEdgeCases) {
    ZeTestFolder folder;
    const std::string small = folder.file("small.bin");
    writeFile(small, pattern(15));
    ZeFile file(small.c_str(), ZeFile::ModeRead | ZeFile::ModeAsync);
    u8 got[16] = {};
    file.seek(10, ZeFile::OriginBegin);
    EXPECT_EQ(file.read(got, 10), 5u);
    // In this mode seeks relative to the end or to the current position are held inside the
    // 15-byte file: 15 - 3 = 12, then 12 - 20 becomes 0, then 0 + 100 becomes 15.
    EXPECT_EQ(file.seek(3, ZeFile::OriginEnd), 12u);
    EXPECT_EQ(file.seek(-20, ZeFile::OriginCurrent), 0u);
    EXPECT_EQ(file.seek(100, ZeFile::OriginCurrent), 15u);
    EXPECT_EQ(file.seek(1, 0), 0u);

    const std::string tiny = folder.file("tiny.bin");
    writeFile(tiny, pattern(4));
    // Opens a second file on an object that still has the first one open. The results below must
    // come from the 4-byte file.
    file.open(tiny.c_str(), ZeFile::ModeRead | ZeFile::ModeAsync);
    file.seek(2, ZeFile::OriginBegin);
    // 4 - 5 would be -1 and is held at 0. The position moves there as well, away from the 2 set
    // before, so the read gets all 4 bytes.
    EXPECT_EQ(file.seek(5, ZeFile::OriginEnd), 0u);
    EXPECT_EQ(file.tell(), 0u);
    EXPECT_EQ(file.read(got, 16), 4u);
}

TEST(FileDeathTest, filesThatCannotBeOpenedEndTheProgram) {
    ZeTestFolder folder("hv-test-file-death");
    const std::string missing = folder.file("missing.bin");
    const std::string present = folder.file("present.bin");
    writeFile(present, pattern(8));
    const std::string directory = folder.file("directory");
    std::filesystem::create_directory(directory);
    struct Case {
        const char* mName;
        std::string mPath;
        u32 mMode;
    };
    // The file "present" exists, so the last two cases can fail only because of their mode.
    const Case cases[] = {
        {"missing, read", missing, ZeFile::ModeRead},
        {"missing, asynchronous", missing, ZeFile::ModeRead | ZeFile::ModeAsync},
        {"folder as write target", directory, ZeFile::ModeWrite},
        {"asynchronous without read", present, ZeFile::ModeAsync},
        {"no mode", present, 0},
    };
    for (const Case& c : cases) {
        // The stem leaves out the extension, so the pattern needs no escaped dot: "missing.bin" is
        // looked for as "missing".
        const std::string name = std::filesystem::path(c.mPath).stem().string();
        EXPECT_EXIT(
            {
                zeSetMessageHandler(kZeFatalHandler, fatalToStderr, 0);
                ZeFile file(c.mPath.c_str(), c.mMode);
            },
            testing::ExitedWithCode(1), "ERR0A : Failed to open file .*" + name)
            << c.mName;
    }
}

TEST(FileDeathTest, writingAFileOpenedForReadingEndsTheProgram) {
    ZeTestFolder folder("hv-test-file-death-write");
    const std::string path = folder.file("readonly.bin");
    writeFile(path, pattern(8));
    // Opening succeeds here and the write is what fails, yet the message is the one for a file
    // that cannot be opened.
    EXPECT_EXIT(
        {
            zeSetMessageHandler(kZeFatalHandler, fatalToStderr, 0);
            ZeFile file(path.c_str(), ZeFile::ModeRead);
            file.write("x", 1);
        },
        testing::ExitedWithCode(1), "ERR0A : Failed to open file .*readonly");
}

TEST(File, createDirectoryMakesEveryMissingParent) {
    ZeTestFolder folder;
    const std::filesystem::path a = folder.path() / "a";
    std::filesystem::create_directory(a);
    // The part behind the last separator counts as a file name, so a/b/c creates only a/b. The
    // trailing backslash further down makes the last part a folder too.
    EXPECT_TRUE(ZeFile::createDirectory((a / "b" / "c").string().c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(a / "b"));
    EXPECT_FALSE(std::filesystem::exists(a / "b" / "c"));
    EXPECT_TRUE(ZeFile::createDirectory(((a / "b" / "c" / "d").string() + "\\").c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(a / "b" / "c" / "d"));
    // A folder that exists already counts as success.
    EXPECT_TRUE(ZeFile::createDirectory(((a / "b").string() + "\\").c_str()));
}

TEST(File, currentDirectoryIsSetAndKept) {
    ZeTestFolder folder;
    const std::filesystem::path previous = std::filesystem::current_path();
    ZeFile::setCurrentDirectory(folder.path().string().c_str());
    EXPECT_EQ(std::filesystem::current_path(), folder.path());
    EXPECT_EQ(std::string(ZeFile::getStartDirectory()), folder.path().string());
    // Reached even after a failed check, because the checks above are EXPECT and not ASSERT. It
    // runs before the folder object is destroyed, so the process no longer stands in that folder
    // by then.
    std::filesystem::current_path(previous);
}

TEST(File, fileTimesBecomeCalendarSecondsWithoutTheFraction) {
    // 2020-01-15 12:34:56.5 UTC in 100 ns units since 1601.
    const u64 fileTime = (1579091696ull + 11644473600ull) * 10000000ull + 5000000ull;
    // 11644473600 is the number of seconds from 1601 to 1970. Taking it off leaves 1579091696.5,
    // and the half second is dropped, not rounded up.
    EXPECT_EQ(ZeFile::filetimeToTime(fileTime).mValue, 1579091696);
}

TEST(FileInfo, searchesListEntriesWithTheirKindsAndTypes) {
    ZeTestFolder folder;
    writeFile(folder.file("data.tar.gz"), pattern(300));
    writeFile(folder.file(".cfg"), pattern(2));
    std::filesystem::create_directory(folder.path() / "sub.dir");

    ZeFile::FileInfo info;
    // A null pattern asks for the next entry of a running search, so without one the answer is
    // false.
    EXPECT_FALSE(info.find(nullptr));
    EXPECT_FALSE(info.find(folder.file("*.none").c_str()));
    EXPECT_FALSE(info.find(folder.file("missing.bin").c_str()));

    struct Seen {
        u64 mSize = 0;
        u32 mAttr = 0;
        std::string mType;
    };
    std::map<std::string, Seen> seen;
    // The first call starts the search and the null calls step through it. Each entry is copied
    // into the map because the next step refills the same info object.
    for (bool more = info.find(folder.file("*").c_str()); more; more = info.find(nullptr))
        seen[info.getName().c_str()] = Seen{info.getSize(), info.getAttr(), info.getType()};
    EXPECT_FALSE(info.find(nullptr));

    // Counts are checked by name, so other entries that "*" may match do no harm. The check also
    // comes before operator[], which would insert an empty record for a missing name.
    ASSERT_EQ(seen.count("data.tar.gz"), 1u);
    EXPECT_EQ(seen["data.tar.gz"].mSize, 300u);
    // The type starts behind the first dot, not the last. A leading dot starts no type, so ".cfg"
    // has an empty one, and a folder is "Folder" whatever dots its name has.
    EXPECT_EQ(seen["data.tar.gz"].mType, "tar.gz");
    EXPECT_EQ(seen["data.tar.gz"].mAttr & ZeFile::FileInfo::AttrDirectory, 0u);
    ASSERT_EQ(seen.count(".cfg"), 1u);
    EXPECT_EQ(seen[".cfg"].mType, "");
    ASSERT_EQ(seen.count("sub.dir"), 1u);
    EXPECT_EQ(seen["sub.dir"].mType, "Folder");
    EXPECT_NE(seen["sub.dir"].mAttr & ZeFile::FileInfo::AttrDirectory, 0u);

    ASSERT_TRUE(info.find(folder.file("data.tar.gz").c_str()));
    const s64 now = s64(std::time(nullptr));
    // A day of tolerance still catches a wrong epoch or unit.
    EXPECT_LE(std::abs(info.getLastWrite().mValue - now), 24 * 3600);
}

TEST(FileInfo, publishesItsFieldsReadOnlyWithTheComputedType) {
    ZeTestFolder folder;
    writeFile(folder.file("archive.tar.gz"), pattern(1234));
    ZeFile::FileInfo info;
    ASSERT_TRUE(info.find(folder.file("archive.tar.gz").c_str()));
    ZePropertyList list;
    info.registerProperties(list);

    struct Entry {
        const char* mName;
        u16 mType;
    };
    const Entry expected[] = {
        {"mName", ZeProperty::TypeString},    {"mSize", ZeProperty::TypeU64},
        {"mAttr", ZeProperty::TypeU32},       {"Type", ZeProperty::TypeCString},
        {"mCreation", ZeProperty::TypeTime},  {"mLastAccess", ZeProperty::TypeTime},
        {"mLastWrite", ZeProperty::TypeTime},
    };
    // The count must match before the loop uses at(i) for each expected entry.
    ASSERT_EQ(list.count(), std::size(expected));
    for (u32 i = 0; i < std::size(expected); ++i) {
        EXPECT_STREQ(list.at(i)->getName(), expected[i].mName) << i;
        EXPECT_EQ(list.at(i)->getType(), expected[i].mType) << i;
        EXPECT_EQ(list.at(i)->getFlags() & ZeProperty::FlagReadOnly, ZeProperty::FlagReadOnly) << i;
    }
    EXPECT_STREQ(list.find("mName")->getText(), "archive.tar.gz");
    EXPECT_EQ(list.find("mSize")->getU64(), 1234u);
    EXPECT_STREQ(list.find("Type")->getText(), "tar.gz");
    EXPECT_EQ(list.find("mLastWrite")->getU64(), u64(info.getLastWrite().mValue));
}

TEST(File, registeredClassesCreateClosedObjects) {
    ZeObject* object = ZeClassInfo::findByName("ZeFile")->create();
    ZeFile* file = zeCast<ZeFile>(object);
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(file->isOpen());
    EXPECT_FALSE(file->isReadable());
    delete file;
    ZeObject* info = ZeClassInfo::findByName("ZeFile::FileInfo")->create();
    EXPECT_NE(zeCast<ZeFile::FileInfo>(info), nullptr);
    // Deletes through the ZeObject pointer, which relies on a virtual destructor in that base.
    delete info;
}
