/*
 * Works on files through Win32 handles in two ways: synchronous calls that use the system's file
 * pointer, and overlapped, unbuffered reads for which the object keeps size and position itself.
 * openFile settles which one applies, and read, seek, tell and getSize branch on it. issueRead
 * starts an overlapped read, and wait lets its completion routine run on the calling thread. Path
 * helpers and a folder search make up the rest.
 */
#include "ZeFile.h"

#include "ZeError.h"
#include "ZeMemory.h"
#include "ZePath.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

static_assert(sizeof(OVERLAPPED) <= 32 && alignof(OVERLAPPED) <= 8);

namespace {

char sStartDirectory[ZeFile::kPathMax];

HANDLE handleOf(uintptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// The pending flag lives in the request's event word, which overlapped reads with a completion
// routine leave to the caller.
VOID CALLBACK readDone(DWORD, DWORD, LPOVERLAPPED request) { request->hEvent = nullptr; }

}  // namespace

void ZeFile::failOpen(const char* path) const { fatalError("ERR0A : Failed to open file %s\n", path); }

// Opens for reading, for writing, or both; writing always starts a new empty file. Any other mix of
// modes fails. A failure is fatal unless `isFatal` is false, which returns false instead.
bool ZeFile::openFile(const char* path, u32 mode, bool isFatal) {
    close();
    if (!path)
        path = "";
    // Unbuffered reads go a sector of `kSectorSize` at a time, so a disk of larger sectors is read
    // synchronously.
    if (mode & ModeAsync) {
        ZePathParts parts;
        makeFullPath(parts, path);
        char root[ZePathParts::kPartMax + 1];
        std::snprintf(root, sizeof(root), "%s\\", parts.mFolder);
        DWORD sectorsPerCluster = 0;
        DWORD bytesPerSector = 0;
        DWORD freeClusters = 0;
        DWORD clusters = 0;
        // Clearing the flag makes the switch below take the plain ModeRead case and keeps the flag
        // out of mMode too. A failed query leaves the mode as asked.
        if (GetDiskFreeSpaceA(root, &sectorsPerCluster, &bytesPerSector, &freeClusters, &clusters) &&
            bytesPerSector > kSectorSize)
            mode &= ~u32(ModeAsync);
    }
    HANDLE handle = INVALID_HANDLE_VALUE;
    // The whole mask is compared, so a mix such as ModeWrite | ModeAsync matches no case and goes
    // on as a failed open with the handle still invalid.
    switch (mode) {
    case ModeRead:
        handle = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
        break;
    case ModeWrite:
        handle = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        break;
    case ModeRead | ModeWrite:
        handle = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
        break;
    case ModeRead | ModeAsync:
        // ReadFileEx needs the overlapped flag. Without buffering, the offset, size and memory
        // address of a read must be multiples of the disk's sector size, which is why the sector
        // buffer below is aligned to kSectorSize.
        handle = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OVERLAPPED | FILE_FLAG_NO_BUFFERING, nullptr);
        break;
    default:
        break;
    }
    if (handle == INVALID_HANDLE_VALUE) {
        if (!isFatal)
            return false;
        failOpen(path);
    }
    mHandle = reinterpret_cast<uintptr_t>(handle);
    mMode = mode;
    // Also keeps later synchronous read and write failures from being fatal; the caller then sees
    // only the byte count.
    mIsSoft = !isFatal;
    mSize = 0;
    mPosition = 0;
    std::snprintf(mPath, sizeof(mPath), "%s", path);
    // Asynchronous reads go through a sector buffer of their own.
    if (mode & ModeAsync) {
        // The system keeps no file pointer for overlapped reads, so the size is taken once here
        // and mPosition serves as the pointer.
        mSize = GetFileSize(handle, nullptr);
        mpSector = static_cast<u8*>(zeAlloc(ZeHeapSlot::Temp, kSectorSize, kSectorSize));
    }
    return true;
}

void ZeFile::closeHandle(uintptr_t handle) { CloseHandle(handleOf(handle)); }

u32 ZeFile::read(void* destination, u32 size) {
    if (isAsync())
        return readSectors(destination, size, false);
    DWORD done = 0;
    // Reaching the end of the file is no failure: the call succeeds with fewer bytes than asked,
    // or 0.
    if (!ReadFile(handleOf(mHandle), destination, size, &done, nullptr) && !mIsSoft)
        failOpen(mPath);
    return done;
}

void ZeFile::wait() {
    auto* request = reinterpret_cast<OVERLAPPED*>(mRequest);
    if (!isAsync())
        return;
    // readDone runs only while the thread that issued the read is in an alertable wait, hence
    // TRUE. SleepEx returns after other completion routines as well, so the flag is tested again.
    while (request->hEvent)
        SleepEx(INFINITE, TRUE);
    // Internal holds the status of the finished request, 0 for success. It is cleared before the
    // report so that a second wait does not report the same error.
    if (request->Internal != 0) {
        request->Internal = 0;
        failOpen(mPath);
    }
}

void ZeFile::issueRead(void* destination, u32 offset, u32 size) {
    auto* request = reinterpret_cast<OVERLAPPED*>(mRequest);
    // Clearing the request also leaves OffsetHigh at 0, so `offset` alone gives the position.
    std::memset(request, 0, sizeof(*request));
    request->Offset = offset;
    // Any non-null value marks the read as pending. It is set before the call because readDone is
    // what clears it.
    request->hEvent = reinterpret_cast<HANDLE>(1);
    if (!ReadFileEx(handleOf(mHandle), destination, size, request, readDone)) {
        // No completion routine follows a read that did not start, so a flag left set would keep
        // wait asleep forever.
        request->hEvent = nullptr;
        failOpen(mPath);
    }
}

u32 ZeFile::write(const void* source, u32 size) {
    DWORD done = 0;
    if (!WriteFile(handleOf(mHandle), source, size, &done, nullptr) && !mIsSoft)
        failOpen(mPath);
    return done;
}

u32 ZeFile::seek(s32 offset, u32 origin) {
    if (isAsync())
        return seekAsync(offset, origin);
    if (!isOpen())
        return 0;
    DWORD method = 0;
    LONG distance = offset;
    switch (origin) {
    case OriginBegin:
        method = FILE_BEGIN;
        break;
    case OriginCurrent:
        method = FILE_CURRENT;
        break;
    case OriginEnd:
        method = FILE_END;
        // An offset from the end counts backwards: seek(10, OriginEnd) goes to ten bytes before
        // the end.
        distance = -offset;
        break;
    default:
        return 0;
    }
    const DWORD position = SetFilePointer(handleOf(mHandle), distance, nullptr, method);
    // A failed move leaves the pointer where it was, and moving by 0 returns that position.
    if (position == INVALID_SET_FILE_POINTER)
        return SetFilePointer(handleOf(mHandle), 0, nullptr, FILE_CURRENT);
    return position;
}

u32 ZeFile::tell() { return isAsync() ? mPosition : seek(0, OriginCurrent); }

u32 ZeFile::getSize() {
    if (isAsync())
        return mSize;
    return isOpen() ? GetFileSize(handleOf(mHandle), nullptr) : 0;
}

void ZeFile::setSize(u32 size) {
    const u32 position = tell();
    // SetEndOfFile cuts or extends the file at the file pointer, so the pointer goes to the new
    // size first and back afterwards.
    seek(s32(size), OriginBegin);
    SetEndOfFile(handleOf(mHandle));
    seek(s32(position), OriginBegin);
}

bool ZeFile::flush() { return isOpen() && FlushFileBuffers(handleOf(mHandle)) != 0; }

bool ZeFile::replace(const char* from, const char* to) {
    // An existing target is overwritten, and the call returns once the move is on disk. Moving to
    // another volume fails, as copying is not allowed here.
    return from && to && MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool ZeFile::remove(const char* path) { return path && DeleteFileA(path) != 0; }

bool ZeFile::exists(const char* path) {
    const DWORD attributes = path ? GetFileAttributesA(path) : INVALID_FILE_ATTRIBUTES;
    // A folder of that name does not count as a file.
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool ZeFile::createDirectory(const char* path) {
    ZePathParts parts;
    makeFullPath(parts, path);
    char work[ZePathParts::kPartMax];
    // With mFolder C:\a\b\c and only C:\a present, the first pass fails on the whole path, cuts it
    // to C:\a\b and creates that. The second creates C:\a\b\c. The third can create nothing, runs
    // out of backslashes and returns.
    for (;;) {
        std::snprintf(work, sizeof(work), "%s", parts.mFolder);
        if (!work[0])
            return true;
        // Each pass creates the highest missing folder, then starts again from the whole path.
        while (!CreateDirectoryA(work, nullptr)) {
            char* cut = std::strrchr(work, '\\');
            if (!cut || cut == work)
                return true;
            *cut = '\0';
        }
    }
}

void ZeFile::setCurrentDirectory(const char* path) {
    SetCurrentDirectoryA(path);
    // This copy is what getStartDirectory returns; a directory change made elsewhere does not
    // alter it.
    std::snprintf(sStartDirectory, sizeof(sStartDirectory), "%s", path);
}

const char* ZeFile::getStartDirectory() { return sStartDirectory; }

ZeTime ZeFile::filetimeToTime(u64 fileTime) {
    FILETIME utc;
    utc.dwLowDateTime = DWORD(fileTime);
    utc.dwHighDateTime = DWORD(fileTime >> 32);
    FILETIME local;
    SYSTEMTIME fields;
    // File times are in UTC. The conversion applies the daylight saving rule in force now, not the
    // one at the file's date.
    if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &fields))
        return ZeTime{};
    return makeTime(fields.wYear, fields.wMonth, fields.wDay, fields.wHour, fields.wMinute, fields.wSecond);
}

namespace {

u64 fileTimeValue(const FILETIME& time) { return (u64(time.dwHighDateTime) << 32) | time.dwLowDateTime; }

u32 attrOf(DWORD attributes) {
    struct Pair {
        DWORD mSystem;
        u32 mEngine;
    };
    static constexpr Pair kPairs[] = {
        {FILE_ATTRIBUTE_DIRECTORY, ZeFile::FileInfo::AttrDirectory},
        {FILE_ATTRIBUTE_ARCHIVE, ZeFile::FileInfo::AttrArchive},
        {FILE_ATTRIBUTE_HIDDEN, ZeFile::FileInfo::AttrHidden},
        {FILE_ATTRIBUTE_NORMAL, ZeFile::FileInfo::AttrNormal},
        {FILE_ATTRIBUTE_READONLY, ZeFile::FileInfo::AttrReadOnly},
        {FILE_ATTRIBUTE_SYSTEM, ZeFile::FileInfo::AttrSystem},
    };
    u32 attr = 0;
    // Attributes without a pair in the table are dropped.
    for (const Pair& pair : kPairs) {
        if (attributes & pair.mSystem)
            attr |= pair.mEngine;
    }
    return attr;
}

}  // namespace

ZeFile::FileInfo::~FileInfo() { closeSearch(); }

void ZeFile::FileInfo::closeSearch() {
    if (mSearch != kInvalidHandle)
        FindClose(handleOf(mSearch));
    // The reset lets the destructor and find call this again without closing a handle twice.
    mSearch = kInvalidHandle;
}

// A pattern starts a new search and gives its first entry; null gives the next entry of the search
// under way. After the last entry the handle stays open until a new pattern, closeSearch or the
// destructor.
bool ZeFile::FileInfo::find(const char* pattern) {
    WIN32_FIND_DATAA entry;
    if (pattern) {
        closeSearch();
        const HANDLE search = FindFirstFileA(pattern, &entry);
        if (search == INVALID_HANDLE_VALUE)
            return false;
        mSearch = reinterpret_cast<uintptr_t>(search);
    } else if (mSearch == kInvalidHandle || !FindNextFileA(handleOf(mSearch), &entry)) {
        return false;
    }
    mName.assign(entry.cFileName);
    // The size comes in two halves: high 1 and low 0 make 4294967296 bytes.
    mSize = (u64(entry.nFileSizeHigh) << 32) | entry.nFileSizeLow;
    mAttr = attrOf(entry.dwFileAttributes);
    mCreation = filetimeToTime(fileTimeValue(entry.ftCreationTime));
    mLastAccess = filetimeToTime(fileTimeValue(entry.ftLastAccessTime));
    mLastWrite = filetimeToTime(fileTimeValue(entry.ftLastWriteTime));
    return true;
}
