/*
 * Checks the path helpers: separators are normalized, a path is taken apart into its pieces, and
 * the current directory is read into a buffer of limited size. The splitting cases feed raw input
 * and expect normalized pieces, so they depend on the first helper's rules as well.
 */
#include "ZePath.h"
#include "ZeTestFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct NormalizeCase {
    const char* mInput;
    const char* mExpected;
};

struct SplitCase {
    const char* mInput;
    const char* mFullPath;
    const char* mFolder;
    const char* mDirectory;
    const char* mDrive;
    const char* mFileName;
    const char* mName;
    const char* mExtension;
};

}  // namespace

TEST(Path, normalizeTurnsSlashesAndDropsDoubledBackslashes) {
    // A run of three backslashes shrinks to one, while the pair that opens a network path stays
    // and later pairs are merged.
    const NormalizeCase cases[] = {
        {"C:/a/b.txt", "C:\\a\\b.txt"},
        {"C:\\a\\\\b.txt", "C:\\a\\b.txt"},
        {"C:\\a\\\\\\b", "C:\\a\\b"},
        // The pair test sees the next character before it is converted.
        {"C:\\a/\\b", "C:\\a\\\\b"},
        {"C:\\a//b", "C:\\a\\\\b"},
        {"C:\\a\\/b", "C:\\a\\\\b"},
        {"\\\\srv\\\\x", "\\\\srv\\x"},
        // 0x5C as the second byte of a two-byte character is no separator.
        {"C:/\x83\x5C\\b", "C:\\\x83\x5C\\b"},
        {"", ""},
    };
    // The text is changed in place, so each literal is copied to a writable buffer first; an input
    // must fit in 64 bytes with its terminator.
    for (const NormalizeCase& c : cases) {
        char text[64];
        std::strcpy(text, c.mInput);
        normalizePath(text);
        EXPECT_STREQ(text, c.mExpected) << "input " << c.mInput;
    }
}

TEST(Path, fullPathsAreSplitIntoTheirParts) {
    // The extension starts after the first dot of the file name: "archive.tar.gz" gives "archive"
    // and "tar.gz". A network path has "\\" as its drive, and its directory then lacks the leading
    // backslash that "\a" has under a drive letter.
    const SplitCase cases[] = {
        {"C:/a/b.txt", "C:\\a\\b.txt", "C:\\a", "\\a", "C", "b.txt", "b", "txt"},
        {"C:\\a\\\\b.txt", "C:\\a\\b.txt", "C:\\a", "\\a", "C", "b.txt", "b", "txt"},
        {"D:\\x\\archive.tar.gz", "D:\\x\\archive.tar.gz", "D:\\x", "\\x", "D", "archive.tar.gz", "archive",
         "tar.gz"},
        {"C:\\a\\b\\noext", "C:\\a\\b\\noext", "C:\\a\\b", "\\a\\b", "C", "noext", "noext", ""},
        {"C:\\", "C:\\", "C:", "", "C", "", "", ""},
        {"\\\\srv\\share\\f.txt", "\\\\srv\\share\\f.txt", "\\\\srv\\share", "srv\\share", "\\\\", "f.txt",
         "f", "txt"},
        {"C:\\a\\\x83\x5C.txt", "C:\\a\\\x83\x5C.txt", "C:\\a", "\\a", "C", "\x83\x5C.txt", "\x83\x5C",
         "txt"},
    };
    for (const SplitCase& c : cases) {
        ZePathParts parts;
        // The returned text and the stored full path are checked separately, as callers may use
        // either.
        EXPECT_STREQ(makeFullPath(parts, c.mInput), c.mFullPath) << "input " << c.mInput;
        EXPECT_STREQ(parts.mFullPath, c.mFullPath) << "input " << c.mInput;
        EXPECT_STREQ(parts.mFolder, c.mFolder) << "input " << c.mInput;
        EXPECT_STREQ(parts.mDirectory, c.mDirectory) << "input " << c.mInput;
        EXPECT_STREQ(parts.mDrive, c.mDrive) << "input " << c.mInput;
        EXPECT_STREQ(parts.mFileName, c.mFileName) << "input " << c.mInput;
        EXPECT_STREQ(parts.mName, c.mName) << "input " << c.mInput;
        EXPECT_STREQ(parts.mExtension, c.mExtension) << "input " << c.mInput;
    }
}

TEST(Path, currentDirectoryIsReadAndCutToTheBuffer) {
    ZeTestFolder folder;
    ZeCurrentDirectoryScope current(folder.path());
    char buffer[260];
    const u32 length = getCurrentDirectory(buffer, sizeof(buffer));
    EXPECT_EQ(std::string(buffer), folder.path().string());
    EXPECT_EQ(length, std::strlen(buffer));
    // Four bytes cannot hold the folder's path; the result is then length 0 and an empty string,
    // not the first three characters.
    char small[4];
    EXPECT_EQ(getCurrentDirectory(small, sizeof(small)), 0u);
    EXPECT_STREQ(small, "");
}
