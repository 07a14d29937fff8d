#pragma once
// The game's entry: the save location taken from the command line, the settings file there, and the run of
// the application.
#include "ZeTypes.h"

struct cVelderStartup {
    static constexpr u32 kPathMax = 260;

    char mStartDirectory[kPathMax] = {};
    char mSaveFolder[kPathMax] = {};  // ends with a backslash only when taken from "+game"
    char mSaveName[kPathMax] = {};    // the save container's file name
    bool mIsMediaCenter = false;      // "-mce" was given
    bool mIsSaveContainerStart = false;
    const wchar_t* mpClassName = nullptr;  // the window class, also the program's name
};

/// Written by the entry before the application exists; read by the storage system afterwards.
extern cVelderStartup gVelderStartup;

/// Reads "-mce" and "+game" from the command line into `startup`. "+game" counts only with a show command
/// of at least 1 and a path holding "HVVestraSave-brannoc" after a backslash; it then gives the save folder
/// (up to that backslash) and the container name (up to the end of the marker).
void parseStartupCommandLine(const char* commandLine, s32 showCommand, cVelderStartup& startup);

/// The program's entry: locates the save folder and its "config.ini", then runs the application with the
/// main object in a window of class `className` whose title ends with `titleSuffix`. Returns the process exit
/// code.
s32 velderWinMain(void* instance, const char* commandLine, s32 showCommand, const wchar_t* className,
                  const wchar_t* titleSuffix = L"");
/// Returns to the program's folder after a "+game" start, otherwise to the start-up directory.
void resetWorkingDirectory();
/// Starts the Media Center shell again after a "-mce" start on a Media Center edition; true when started.
bool relaunchMediaCenter();
