#pragma once
// The tool's files as the build installed them in the programs' data folders.
#include "DataFiles.h"
#include "ZeTestFolder.h"

#include <gtest/gtest.h>

#include <string>

/// Expects `file` in each program's data folder with the bytes it was built with.
inline void expectInstalled(const DataFile& file) {
    for (const char* folder : {HV_DATA_FOLDER_DX10, HV_DATA_FOLDER_DX9})
        EXPECT_EQ(readTestFile(std::string("Z:") + folder + "/" + file.mPath), file.mBytes) << folder;
}
