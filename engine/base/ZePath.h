#pragma once
// Full paths: joining to the current directory, normalising separators and splitting into parts.
#include "ZeTypes.h"

/// The parts of a full path. Every field is cut to its size and always terminated.
struct ZePathParts {
    static constexpr u32 kFullMax = 512;
    static constexpr u32 kPartMax = 260;

    char mFullPath[kFullMax] = {};
    char mFolder[kPartMax] = {};     // drive, ":" and directory, or "\\" and directory
    char mDirectory[kPartMax] = {};  // from the root backslash up to the last backslash
    char mDrive[kPartMax] = {};      // before the ":", or "\\" for a network path
    char mFileName[kPartMax] = {};   // name and extension
    char mName[kPartMax] = {};
    char mExtension[kPartMax] = {};  // after the name's first "."
};

/// Makes `path` full: a network path or a path holding ":" stays as it is; any other is joined to the
/// folder above the current directory, at the place where that folder already names the path's first
/// component. The result is normalised and split into `parts`; returns its full path (a null path
/// leaves `parts` as they are).
const char* makeFullPath(ZePathParts& parts, const char* path);
/// In place, after any leading backslashes: "/" becomes "\" and a backslash followed by another is
/// dropped. A byte with its top bit set starts a two-byte character.
void normalizePath(char* text);
/// Fills `parts` from a full path.
void splitPath(const char* fullPath, ZePathParts& parts);
/// The process's current directory into `buffer` (cut to `size` − 1 characters); its length.
u32 getCurrentDirectory(char* buffer, u32 size);
