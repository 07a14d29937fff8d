/*
 * Checks that the generated fur table is the same on a second call, loads through rFurTable with
 * no tables in it, and equals the file in both data folders.
 */
#include "SystemFurTable.h"
#include "ZeMemoryStream.h"
#include "rFurTable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

TEST(SystemFurTable, anEmptyTableTheSameOnEveryRunAndAsInstalled) {
    const DataFile file = systemFurTable();
    EXPECT_EQ(file.mPath, "nativePC/system/furtable.fur");
    ASSERT_FALSE(file.mBytes.empty());
    EXPECT_EQ(systemFurTable().mBytes, file.mBytes);
    // The file is const, so a copy gives the stream a writable buffer; it is declared first and so
    // outlives the stream.
    std::vector<u8> bytes = file.mBytes;
    ZeMemoryStream stream(bytes.data(), u32(bytes.size()), ZeMemoryStream::AccessRead);
    rFurTable table;
    ASSERT_TRUE(table.load(stream));
    EXPECT_EQ(table.getTables().getLength(), 0u);
    for (const char* folder : {HV_DATA_FOLDER_DX10, HV_DATA_FOLDER_DX9}) {
        std::ifstream installed(std::string("Z:") + folder + "/" + file.mPath, std::ios::binary);
        ASSERT_TRUE(installed.is_open()) << folder;
        EXPECT_EQ(
            std::vector<u8>((std::istreambuf_iterator<char>(installed)), std::istreambuf_iterator<char>()),
            file.mBytes)
            << folder;
    }
}
