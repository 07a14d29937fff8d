/*
 * Turns a path as given into a full one and cuts it into drive, directory, name and extension.
 * `makeFullPath` builds the path in a local buffer, has `normalizePath` settle the separators
 * there and lets `splitPath` fill the caller's parts. A relative path first sends the current
 * directory through `splitPath` as well, to get the folder above it. The searches step by whole
 * characters, so a trail byte equal to a backslash is not taken for one.
 */
#include "ZePath.h"

#include <cstdio>
#include <cstring>

namespace {

/// Bytes in the character at `text`: two for a lead byte that has a trail byte.
u32 charWidth(const char* text) { return (u8(text[0]) & 0x80) && text[1] ? 2 : 1; }

/// The first `c` in `text` outside two-byte characters, or null.
const char* findChar(const char* text, char c) {
    for (; *text; text += charWidth(text)) {
        if (*text == c)
            return text;
    }
    return nullptr;
}

/// The last `c` in `text` outside two-byte characters, or null.
const char* findLastChar(const char* text, char c) {
    const char* last = nullptr;
    for (; *text; text += charWidth(text)) {
        if (*text == c)
            last = text;
    }
    return last;
}

// Copies at most N - 1 bytes and cuts the rest, so the terminator has room. The copy is a
// `memcpy`: `begin` must not point into `dest`.
template <u32 N>
void copyPart(char (&dest)[N], const char* begin, size_t length) {
    if (length > N - 1)
        length = N - 1;
    std::memcpy(dest, begin, length);
    dest[length] = '\0';
}

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool startsWithNoCase(const char* text, const char* prefix, size_t length) {
    // A zero in `text` counts as a mismatch, so a prefix longer than what is left of the folder
    // reads nothing past its end.
    for (size_t i = 0; i < length; ++i) {
        if (!text[i] || lowerAscii(text[i]) != lowerAscii(prefix[i]))
            return false;
    }
    return true;
}

/// `path` (relative, not a network path) joined to `folder` as `makeFullPath` describes.
void joinToFolder(char (&joined)[ZePathParts::kFullMax], const char* folder, const char* path) {
    while (*path == '\\')
        ++path;
    const char* slash = findChar(path, '\\');
    if (slash) {
        const size_t componentLength = size_t(slash - path);
        // With folder "C:\game" and path "game\a.txt" the match comes at offset 3, giving "C:\"
        // plus the path: "C:\game\a.txt". Path "data\a.txt" finds no match and goes below the
        // whole folder.
        for (const char* at = folder; *at; at += charWidth(at)) {
            if (startsWithNoCase(at, path, componentLength)) {
                std::snprintf(joined, sizeof(joined), "%.*s%s", int(at - folder), folder, path);
                return;
            }
        }
    }
    std::snprintf(joined, sizeof(joined), "%s\\%s", folder, path);
}

}  // namespace

const char* makeFullPath(ZePathParts& parts, const char* path) {
    if (!path)
        return parts.mFullPath;
    char joined[ZePathParts::kFullMax];
    if ((path[0] == '\\' && path[1] == '\\') || findChar(path, ':')) {
        copyPart(joined, path, std::strlen(path));
    } else {
        char current[ZePathParts::kPartMax];
        getCurrentDirectory(current, sizeof(current));
        ZePathParts currentParts;
        // The last component of the current directory is split off as a file name, so `mFolder` is
        // the folder above: "C:\game\bin" gives "C:\game".
        splitPath(current, currentParts);
        joinToFolder(joined, currentParts.mFolder, path);
    }
    normalizePath(joined);
    splitPath(joined, parts);
    return parts.mFullPath;
}

void normalizePath(char* text) {
    char* read = text;
    while (*read == '\\')
        ++read;
    char* write = read;
    while (*read) {
        // Drops the first of two backslashes, so a run of three shrinks to one. `write` never
        // passes `read`, which lets the text be rewritten in place.
        if (read[0] == '\\' && read[1] == '\\') {
            ++read;
            continue;
        }
        const u32 width = charWidth(read);
        if (width == 2) {
            *write++ = *read++;
            *write++ = *read++;
            continue;
        }
        *write++ = *read == '/' ? '\\' : *read;
        ++read;
    }
    *write = '\0';
}

// A path starting with a backslash is a network path: its first two characters stand as the drive.
void splitPath(const char* fullPath, ZePathParts& parts) {
    copyPart(parts.mFullPath, fullPath, std::strlen(fullPath));
    const bool isNetwork = fullPath[0] == '\\';
    const char* rest = fullPath;
    if (isNetwork) {
        const size_t driveLength = fullPath[1] ? 2 : 1;
        copyPart(parts.mDrive, fullPath, driveLength);
        rest = fullPath + driveLength;
    } else if (const char* colon = findChar(fullPath, ':')) {
        copyPart(parts.mDrive, fullPath, size_t(colon - fullPath));
        rest = colon + 1;
    } else {
        parts.mDrive[0] = '\0';
    }

    const char* lastSlash = findLastChar(rest, '\\');
    const char* fileName = lastSlash ? lastSlash + 1 : rest;
    // "C:\a\b.tar.gz" has the rest "\a\b.tar.gz": directory "\a", name "b", extension "tar.gz".
    // The last backslash is left out of the directory, so a file in the root gets an empty one.
    copyPart(parts.mDirectory, rest, size_t(fileName - rest) - (lastSlash ? 1 : 0));
    const char* dot = findChar(fileName, '.');
    if (dot) {
        copyPart(parts.mName, fileName, size_t(dot - fileName));
        copyPart(parts.mExtension, dot + 1, std::strlen(dot + 1));
    } else {
        copyPart(parts.mName, fileName, std::strlen(fileName));
        parts.mExtension[0] = '\0';
    }

    if (isNetwork)
        std::snprintf(parts.mFolder, sizeof(parts.mFolder), "\\\\%s", parts.mDirectory);
    else
        std::snprintf(parts.mFolder, sizeof(parts.mFolder), "%s:%s", parts.mDrive, parts.mDirectory);
    if (parts.mExtension[0])
        std::snprintf(parts.mFileName, sizeof(parts.mFileName), "%s.%s", parts.mName, parts.mExtension);
    else
        copyPart(parts.mFileName, parts.mName, std::strlen(parts.mName));
}
