#pragma once
// The program's data folder the build fills, for tests of the shader system over it (HV_DATA_FOLDER).
#include "ZeFile.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

/// The program's data folder, where the build installs the engine's data files.
inline std::string dataFolder() {
    std::string path = std::string("Z:") + HV_DATA_FOLDER;
    for (char& c : path) {
        if (c == '/')
            c = '\\';
    }
    return path;
}

/// Copies the system textures the build made into the data folder `root`, for a shader system over it.
inline void copySystemTextures(const std::string& root) {
    const std::string from = dataFolder() + "\\nativePC\\system\\texture\\";
    const std::string to = root + "\\nativePC\\system\\texture\\";
    ZeFile::createDirectory(to.c_str());
    for (const char* name :
         {"NullWhite", "NullBlack", "NullNormal_NM", "DefaultCube_CM", "font", "CvPCFNoise"}) {
        const std::string file = std::string(name) + ".tex";
        EXPECT_TRUE(CopyFileA((from + file).c_str(), (to + file).c_str(), FALSE)) << from + file;
    }
}

/// Copies the fur table the build made into the data folder `root`: a shader system in a program that has
/// the fur table's class asks for it.
inline void copyFurTable(const std::string& root) {
    const std::string to = root + "\\nativePC\\system\\";
    ZeFile::createDirectory(to.c_str());
    EXPECT_TRUE(CopyFileA((dataFolder() + "\\nativePC\\system\\furtable.fur").c_str(),
                          (to + "furtable.fur").c_str(), FALSE));
}
