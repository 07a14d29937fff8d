#include "cVelderStartup.h"

#include <cstdio>
#include <cstring>

cVelderStartup gVelderStartup;

namespace {

constexpr char kSaveMarker[] = "HVVestraSave-brannoc";

}  // namespace

void parseStartupCommandLine(const char* commandLine, s32 showCommand, cVelderStartup& startup) {
    startup.mSaveFolder[0] = 0;
    startup.mSaveName[0] = 0;
    startup.mIsMediaCenter = false;
    startup.mIsSaveContainerStart = false;
    if (!commandLine || !*commandLine)
        return;
    // Both keywords start with a byte below 0x40, which no double-byte character uses as its second byte,
    // so a byte match is a character match.
    startup.mIsMediaCenter = std::strstr(commandLine, "-mce") != nullptr;
    if (showCommand < 1)
        return;
    const char* keyword = std::strstr(commandLine, "+game");
    // The keyword and one separator come before the path.
    if (!keyword || keyword[5] == 0)
        return;
    char folder[cVelderStartup::kPathMax];
    std::snprintf(folder, sizeof(folder), "%s", keyword + 6);
    char* marker = std::strstr(folder, kSaveMarker);
    if (!marker)
        return;
    marker[sizeof(kSaveMarker) - 1] = 0;
    char* slash = std::strrchr(folder, '\\');
    if (!slash)
        return;
    std::snprintf(startup.mSaveName, sizeof(startup.mSaveName), "%s", slash + 1);
    slash[1] = 0;
    std::snprintf(startup.mSaveFolder, sizeof(startup.mSaveFolder), "%s", folder);
    startup.mIsSaveContainerStart = true;
}
