// Full paths on a system with drive letters.
#include "ZePath.h"
#include "ZeTestFolder.h"

#include <gtest/gtest.h>

#include <string>

TEST(Path, relativePathsJoinTheFolderAboveTheCurrentDirectory) {
    ZeTestFolder folder;
    const std::filesystem::path maps = folder.path() / "zwork" / "zdata" / "zmaps";
    std::filesystem::create_directories(maps);
    ZeCurrentDirectoryScope current(maps);
    const std::filesystem::path work = folder.path() / "zwork";

    const struct {
        const char* mInput;
        const char* mExpected;
    } cases[] = {
        // The first component is found in the folder above the current directory.
        {"zdata\\x.bin", "zdata\\x.bin"},
        {"\\zdata\\x.bin", "zdata\\x.bin"},
        {"ZDATA\\x.bin", "ZDATA\\x.bin"},
        // Not found, or no folder at all: the folder above the current directory, then the path.
        {"y.bin", "zdata\\y.bin"},
        {"other\\z.bin", "zdata\\other\\z.bin"},
    };
    for (const auto& c : cases) {
        ZePathParts parts;
        EXPECT_EQ(std::string(makeFullPath(parts, c.mInput)), (work / c.mExpected).string())
            << "input " << c.mInput;
    }
    ZePathParts parts;
    EXPECT_STREQ(makeFullPath(parts, "\\\\srv\\s\\f"), "\\\\srv\\s\\f");
    EXPECT_STREQ(makeFullPath(parts, nullptr), "\\\\srv\\s\\f");
}
