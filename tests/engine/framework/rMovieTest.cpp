/*
 * Checks the two ways a movie resource can be held: its bytes in memory, or just the path of a
 * file on disk. Each test writes files under the test root, requests them through the manager by
 * class and compares data, size, path and attributes. The class decides the extension and the
 * folder, so one name can stand for several files. The last test packs both kinds into archives,
 * where an entry has bytes but no file of its own.
 */
#include "rMovie.h"
#include "ResFixture.h"
#include "ZeMemoryStream.h"
#include "rArchive.h"
#include "rArchiveWriter.h"

TEST_F(ResTest, movieInMemoryHoldsTheFileBytes) {
    makeManager();
    // The explicit length of 20 keeps the zero byte and the text after it, which a plain C string
    // would lose.
    const std::string bytes("\x30\x26\xb2\x75movie bytes\0tail", 20);
    writeFile("intro", "mem.wmv", bytes);
    auto* movie = static_cast<rMovie*>(
        mpManager->getResource(&rMovieOnMemory::sClassRecord, "intro", sResource::RequestLoad));
    ASSERT_NE(movie, nullptr);
    EXPECT_TRUE(movie->isOnMemory());
    EXPECT_FALSE(movie->isOnDisk());
    ASSERT_EQ(movie->getDataSize(), bytes.size());
    EXPECT_EQ(std::string(static_cast<const char*>(movie->getData()), movie->getDataSize()), bytes);
    EXPECT_EQ(movie->getFilePath(), nullptr);
    movie->release();

    writeFile("empty", "mem.wmv", "");
    // An empty file counts as a failed load, so the caller gets null and has nothing to release.
    EXPECT_EQ(mpManager->getResource(&rMovieOnMemory::sClassRecord, "empty", sResource::RequestLoad),
              nullptr);
}

TEST_F(ResTest, movieOnDiskKeepsThePathTheManagerOpened) {
    makeManager();
    writeFile("intro", "wmv", "not read");
    auto* movie = static_cast<rMovie*>(
        mpManager->getResource(&rMovieOnDisk::sClassRecord, "intro", sResource::RequestLoad));
    ASSERT_NE(movie, nullptr);
    EXPECT_TRUE(movie->isOnDisk());
    EXPECT_FALSE(movie->isOnMemory());
    EXPECT_EQ(movie->getData(), nullptr);
    EXPECT_EQ(movie->getDataSize(), 0u);
    // The path is the full one, with root, folder and extension, although the request gave just
    // the name.
    EXPECT_EQ(std::string(movie->getFilePath()), mRoot + "\\nativePC\\intro.wmv");
    EXPECT_EQ(movie->getAttr(), 0x810u);
    movie->unload();
    // After unload() the path is an empty string, not null as for a movie in memory.
    EXPECT_STREQ(movie->getFilePath(), "");
    movie->release();
}

TEST_F(ResTest, intermediateMoviesComeFromTheResourceFolder) {
    makeManager();
    // The last argument, false, puts the file into the resource folder that the intermediate
    // classes read.
    writeFile("clip", "mem.wmv", "memory clip", false);
    writeFile("clip", "wmv", "disk clip", false);
    auto* memory = static_cast<rMovie*>(
        mpManager->getResource(&rMovieOnMemoryInterMediate::sClassRecord, "clip", sResource::RequestLoad));
    auto* disk = static_cast<rMovie*>(
        mpManager->getResource(&rMovieOnDiskInterMediate::sClassRecord, "clip", sResource::RequestLoad));
    ASSERT_NE(memory, nullptr);
    ASSERT_NE(disk, nullptr);
    EXPECT_EQ(memory->getAttr(), 0x08u);
    // The two values differ by 0x800, a bit the on-disk movie in the test above has as well.
    EXPECT_EQ(disk->getAttr(), 0x808u);
    EXPECT_EQ(std::string(static_cast<const char*>(memory->getData()), memory->getDataSize()), "memory clip");
    EXPECT_EQ(std::string(disk->getFilePath()), mRoot + "\\resource\\clip.wmv");
    memory->release();
    disk->release();
}

TEST_F(ResTest, moviesInsideArchivesLoadOnlyInMemory) {
    makeManager();
    const std::string bytes = "packed movie";
    for (const bool onDisk : {false, true}) {
        rArchiveWriter writer;
        // The cast gives both arms of the conditional one common pointer type.
        const ZeClassInfo* record = onDisk ? static_cast<const ZeClassInfo*>(&rMovieOnDisk::sClassRecord)
                                           : &rMovieOnMemory::sClassRecord;
        ASSERT_TRUE(writer.add(record, "movie", bytes.data(), u32(bytes.size())));
        ZeMemoryStream out;
        ASSERT_TRUE(writer.write(out));
        writeFile(onDisk ? "disk" : "memory", "arc",
                  std::string(reinterpret_cast<const char*>(out.getBuffer()), out.tell()));
    }
    // Packing the on-disk movie succeeded; it is the load that fails, and on the calling thread
    // one failed entry makes the whole archive request return null.
    EXPECT_EQ(mpManager->getResource(&rArchive::sClassRecord, "disk", sResource::RequestLoad), nullptr);
    auto* archive = static_cast<rArchive*>(
        mpManager->getResource(&rArchive::sClassRecord, "memory", sResource::RequestLoad));
    ASSERT_NE(archive, nullptr);
    const auto* movie = zeCast<rMovie>(archive->getResource(0));
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(movie->getData()), movie->getDataSize()), bytes);
    // The movie belongs to the archive and no reference was added, so its data is compared before
    // this release.
    archive->release();
}
