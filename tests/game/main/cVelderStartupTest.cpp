/*
 * Runs parseStartupCommandLine on one command line after another and compares the media center
 * flag, the save start flag, the folder and the save name it leaves in a cVelderStartup.
 */
#include "cVelderStartup.h"

#include <gtest/gtest.h>

#include <string>

TEST(VelderStartup, theCommandLineGivesTheSaveLocationAndTheMediaCenterFlag) {
    struct Case {
        const char* commandLine;
        s32 show;
        bool mediaCenter;
        bool saveStart;
        const char* folder;
        const char* name;
    };
    // A save start needs a nonzero show value, a folder and the save marker in the file name. The
    // name ends with the marker, so both " and more words" and ".bak" are cut off.
    const Case cases[] = {
        {"", 1, false, false, "", ""},
        {nullptr, 1, false, false, "", ""},
        {"-mce", 1, true, false, "", ""},
        {"+game C:\\Saves\\HVVestra.HVVestraSave-brannoc and more words", 1, false, true, "C:\\Saves\\",
         "HVVestra.HVVestraSave-brannoc"},
        {"+game C:\\Saves\\HVVestra.HVVestraSave-brannoc", 0, false, false, "", ""},
        {"-mce +game D:\\My Games\\x\\Other.HVVestraSave-brannoc.bak", 5, true, true, "D:\\My Games\\x\\",
         "Other.HVVestraSave-brannoc"},
        {"+game C:\\Saves\\NoMarker.sav", 1, false, false, "", ""},
        {"+game HVVestra.HVVestraSave-brannoc", 1, false, false, "", ""},
        {"+game", 1, false, false, "", ""},
        {"x+game", 1, false, false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine ? c.commandLine : "(null)");
        cVelderStartup startup;
        parseStartupCommandLine(c.commandLine, c.show, startup);
        EXPECT_EQ(startup.mIsMediaCenter, c.mediaCenter);
        EXPECT_EQ(startup.mIsSaveContainerStart, c.saveStart);
        EXPECT_STREQ(startup.mSaveFolder, c.folder);
        EXPECT_STREQ(startup.mSaveName, c.name);
    }
}

TEST(VelderStartup, aPathLongerThanTheBuffersIsCutAndNeverOverruns) {
    // The folder comes to 404 characters: "C:\", 400 letters and a backslash.
    const std::string longFolder = "+game C:\\" + std::string(400, 'd') + "\\HVVestra.HVVestraSave-brannoc";
    cVelderStartup startup;
    parseStartupCommandLine(longFolder.c_str(), 1, startup);
    EXPECT_FALSE(startup.mIsSaveContainerStart);

    // Here the folder is short and the name has 261 characters. The folder must stay empty too, so
    // a location is stored whole or not at all.
    const std::string longName = "+game C:\\s\\" + std::string(240, 'n') + ".HVVestraSave-brannoc";
    parseStartupCommandLine(longName.c_str(), 1, startup);
    EXPECT_FALSE(startup.mIsSaveContainerStart);
    EXPECT_STREQ(startup.mSaveFolder, "");
}
