#pragma once
// Points the program's start-up record at a save container of the test's own.
#include "cVelderStartup.h"

#include <cstdio>
#include <string>

/// The start-up record's save folder `folder` and container name `name`.
inline void setSaveContainer(const std::string& folder, const char* name) {
    std::snprintf(gVelderStartup.mSaveFolder, sizeof(gVelderStartup.mSaveFolder), "%s", folder.c_str());
    std::snprintf(gVelderStartup.mSaveName, sizeof(gVelderStartup.mSaveName), "%s", name);
}
