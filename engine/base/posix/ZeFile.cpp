/*
 * Implements file access, path operations, directory searches and file times on POSIX calls,
 * passing the paths it is given through zePosixPath first. Opening a file sets its descriptor, its
 * mode and the soft flag, which later decides whether a failed read or write ends with a short
 * count or goes to failOpen. Asynchronous files take another route: read and seek hand over to
 * readSectors and seekAsync, while issueRead records a failure that wait reports. A directory
 * search lives on the heap and carries its position from one find call to the next.
 */
#include "ZeFile.h"

#include "ZeError.h"
#include "ZeMemory.h"
#include "ZePosixPath.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

// Asynchronous reads complete before `issueRead` returns; the request record keeps only the result.
namespace {

char sStartDirectory[ZeFile::kPathMax];

constexpr u64 kFileTimeEpoch = 11644473600ull;  // seconds from 1601 to 1970

struct Request {
    bool mFailed;
};

int fdOf(uintptr_t handle) { return int(handle); }

u64 fileTimeOf(const timespec& time) {
    // Counts 100-nanosecond units since 1601: 1 second and 500 nanoseconds after the 1970 epoch
    // give 116444736010000005.
    return (u64(time.tv_sec) + kFileTimeEpoch) * 10000000ull + u64(time.tv_nsec) / 100;
}

}  // namespace

// issueRead and wait lay a Request over mRequest, so the record has to stay within this bound.
static_assert(sizeof(Request) <= 32);

void ZeFile::failOpen(const char* path) const { fatalError("ERR0A : Failed to open file %s\n", path); }

// Opens for reading, for writing, or both; writing always starts a new empty file, and a folder or any
// other mix of modes fails. A failure is fatal unless `isFatal` is false, which returns false instead.
bool ZeFile::openFile(const char* path, u32 mode, bool isFatal) {
    close();
    if (!path)
        path = "";
    const std::string native = zePosixPath(path);
    int fd = -1;
    switch (mode) {
    case ModeRead:
    case ModeRead | ModeAsync:
        fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
        break;
    case ModeWrite:
        fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        break;
    case ModeRead | ModeWrite:
        fd = ::open(native.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        break;
    default:
        break;
    }
    struct stat info;
    // POSIX lets a folder be opened read-only, so folders are turned away here. The same fstat
    // call supplies the size used below for asynchronous files.
    if (fd >= 0 && (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode))) {
        ::close(fd);
        fd = -1;
    }
    if (fd < 0) {
        if (!isFatal)
            return false;
        failOpen(path);
    }
    mHandle = uintptr_t(fd);
    mMode = mode;
    mIsSoft = !isFatal;
    mSize = 0;
    mPosition = 0;
    std::snprintf(mPath, sizeof(mPath), "%s", path);
    if (mode & ModeAsync) {
        // Only asynchronous files get their size stored here; for the others getSize and tell ask
        // the system each time.
        mSize = u32(info.st_size);
        mpSector = static_cast<u8*>(zeAlloc(ZeHeapSlot::Temp, kSectorSize, kSectorSize));
    }
    return true;
}

void ZeFile::closeHandle(uintptr_t handle) { ::close(fdOf(handle)); }

u32 ZeFile::read(void* destination, u32 size) {
    if (isAsync())
        return readSectors(destination, size, false);
    u32 done = 0;
    while (done < size) {
        const ssize_t got = ::read(fdOf(mHandle), static_cast<u8*>(destination) + done, size - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && mIsSoft)
            break;
        if (got < 0)
            failOpen(mPath);
        // End of file: the caller gets a smaller count than it asked for, which is no error.
        if (got == 0)
            break;
        done += u32(got);
    }
    return done;
}

void ZeFile::wait() {
    auto* request = reinterpret_cast<Request*>(mRequest);
    if (isAsync() && request->mFailed) {
        // Cleared first, so one failed read is reported only once.
        request->mFailed = false;
        failOpen(mPath);
    }
}

void ZeFile::issueRead(void* destination, u32 offset, u32 size) {
    auto* request = reinterpret_cast<Request*>(mRequest);
    request->mFailed = false;
    u32 done = 0;
    while (done < size) {
        // pread takes its own offset and leaves the descriptor's position alone. With offset 4096
        // and 1000 bytes already done, the next call starts at 5096.
        const ssize_t got =
            pread(fdOf(mHandle), static_cast<u8*>(destination) + done, size - done, off_t(offset) + done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            request->mFailed = true;
            return;
        }
        // Reaching the end of the file is not recorded as a failure; the rest of the destination
        // keeps its old contents.
        if (got == 0)
            return;
        done += u32(got);
    }
}

u32 ZeFile::write(const void* source, u32 size) {
    u32 done = 0;
    while (done < size) {
        const ssize_t put = ::write(fdOf(mHandle), static_cast<const u8*>(source) + done, size - done);
        if (put < 0 && errno == EINTR)
            continue;
        // Zero bytes written counts as a failure too, as the loop could otherwise spin without
        // progress.
        if (put <= 0 && mIsSoft)
            break;
        if (put <= 0)
            failOpen(mPath);
        done += u32(put);
    }
    return done;
}

u32 ZeFile::seek(s32 offset, u32 origin) {
    if (isAsync())
        return seekAsync(offset, origin);
    if (!isOpen())
        return 0;
    int whence = SEEK_SET;
    off_t distance = offset;
    switch (origin) {
    case OriginBegin:
        break;
    case OriginCurrent:
        whence = SEEK_CUR;
        break;
    case OriginEnd:
        whence = SEEK_END;
        // Offsets from the end count backwards: 16 means 16 bytes before the end of the file.
        distance = -off_t(offset);
        break;
    default:
        return 0;
    }
    const off_t position = lseek(fdOf(mHandle), distance, whence);
    // A refused move, such as one to before the start, leaves the position where it was, and that
    // position is returned.
    if (position < 0)
        return u32(lseek(fdOf(mHandle), 0, SEEK_CUR));
    return u32(position);
}

u32 ZeFile::tell() { return isAsync() ? mPosition : seek(0, OriginCurrent); }

u32 ZeFile::getSize() {
    if (isAsync())
        return mSize;
    struct stat info;
    return isOpen() && fstat(fdOf(mHandle), &info) == 0 ? u32(info.st_size) : 0;
}

void ZeFile::setSize(u32 size) {
    // Growing a file fills the new part with zeros; the read and write position does not move.
    if (isOpen() && ftruncate(fdOf(mHandle), off_t(size)) != 0)
        failOpen(mPath);
}

bool ZeFile::flush() { return isOpen() && fsync(fdOf(mHandle)) == 0; }

bool ZeFile::replace(const char* from, const char* to) {
    if (!from || !to || std::rename(zePosixPath(from).c_str(), zePosixPath(to).c_str()) != 0)
        return false;
    // Written through: the folder's entry reaches the disk too.
    std::string folder = zePosixPath(to);
    const size_t slash = folder.rfind('/');
    // The slash is kept so that "/a" gives "/" and not an empty name; "b.txt" has no folder part
    // and gives ".".
    folder = slash == std::string::npos ? "." : folder.substr(0, slash + 1);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        // The rename has already happened, so the outcome of this sync does not change the result.
        fsync(fd);
        ::close(fd);
    }
    return true;
}

bool ZeFile::remove(const char* path) { return path && ::unlink(zePosixPath(path).c_str()) == 0; }

bool ZeFile::exists(const char* path) {
    struct stat info;
    return path && stat(zePosixPath(path).c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool ZeFile::createDirectory(const char* path) {
    // The folder part: everything up to the last separator.
    std::string folder = zePosixPath(path);
    const size_t last = folder.rfind('/');
    folder = last == std::string::npos ? "" : folder.substr(0, last);
    // mkdir needs the parent to exist, so levels are made one by one: "a/b/c.txt" makes "a", then
    // "a/b". The search starts at 1 because a leading slash would otherwise yield an empty name. A
    // level that already exists makes mkdir fail, which is ignored so that the walk goes on.
    for (size_t at = folder.find('/', 1); !folder.empty(); at = folder.find('/', at + 1)) {
        mkdir(folder.substr(0, at).c_str(), 0755);
        if (at == std::string::npos)
            break;
    }
    return true;
}

void ZeFile::setCurrentDirectory(const char* path) {
    if (chdir(zePosixPath(path).c_str()) != 0) {
        // As on the system: a missing folder leaves the current directory as it was.
    }
    // Stores the path as the caller gave it, not the converted form.
    std::snprintf(sStartDirectory, sizeof(sStartDirectory), "%s", path);
}

const char* ZeFile::getStartDirectory() { return sStartDirectory; }

ZeTime ZeFile::filetimeToTime(u64 fileTime) {
    const u64 seconds = fileTime / 10000000ull;
    // Times before 1970 give a default ZeTime; the unsigned subtraction below would wrap for them.
    if (seconds < kFileTimeEpoch)
        return ZeTime{};
    const time_t unixTime = time_t(seconds - kFileTimeEpoch);
    tm fields;
    if (!localtime_r(&unixTime, &fields))
        return ZeTime{};
    // The tm fields count years from 1900 and months from 0, and hold local time.
    return makeTime(fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday, fields.tm_hour, fields.tm_min,
                    fields.tm_sec);
}

namespace {

struct Search {
    DIR* mpDir;
    std::string mFolder;   // with its trailing slash, or empty
    std::string mPattern;  // the name part
};

Search* searchOf(uintptr_t handle) { return reinterpret_cast<Search*>(handle); }

}  // namespace

ZeFile::FileInfo::~FileInfo() { closeSearch(); }

void ZeFile::FileInfo::closeSearch() {
    if (mSearch != kInvalidHandle) {
        closedir(searchOf(mSearch)->mpDir);
        delete searchOf(mSearch);
    }
    mSearch = kInvalidHandle;
}

// Starts a search of one folder with a pattern, or with a null pattern goes on with the last one; fills
// the entry with the next name that matches, ignoring case. Names starting with "." count as hidden.
bool ZeFile::FileInfo::find(const char* pattern) {
    if (pattern) {
        closeSearch();
        const std::string native = zePosixPath(pattern);
        const size_t slash = native.rfind('/');
        auto* search = new Search{nullptr, slash == std::string::npos ? "" : native.substr(0, slash + 1),
                                  slash == std::string::npos ? native : native.substr(slash + 1)};
        search->mpDir = opendir(search->mFolder.empty() ? "." : search->mFolder.c_str());
        // closeSearch has already invalidated mSearch, so going on with a null pattern after this
        // failure returns false.
        if (!search->mpDir) {
            delete search;
            return false;
        }
        mSearch = reinterpret_cast<uintptr_t>(search);
    } else if (mSearch == kInvalidHandle) {
        return false;
    }
    Search* search = searchOf(mSearch);
    while (const dirent* entry = readdir(search->mpDir)) {
        // FNM_PERIOD is not given, so "*" also matches names with a leading dot, including "." and
        // "..".
        if (fnmatch(search->mPattern.c_str(), entry->d_name, FNM_CASEFOLD) != 0)
            continue;
        struct stat info;
        // stat follows symbolic links; an entry that has vanished or whose link leads nowhere is
        // passed over.
        if (stat((search->mFolder + entry->d_name).c_str(), &info) != 0)
            continue;
        mName.assign(entry->d_name);
        const bool isDirectory = S_ISDIR(info.st_mode);
        mSize = isDirectory ? 0 : u64(info.st_size);
        mAttr = isDirectory ? AttrDirectory : AttrArchive;
        // Goes by the owner's write bit, not by whether this process may write the file.
        if (!(info.st_mode & S_IWUSR))
            mAttr |= AttrReadOnly;
        if (entry->d_name[0] == '.')
            mAttr |= AttrHidden;
        // This is the time of the last status change, which a change of permissions also moves.
        mCreation = filetimeToTime(fileTimeOf(info.st_ctim));
        mLastAccess = filetimeToTime(fileTimeOf(info.st_atim));
        mLastWrite = filetimeToTime(fileTimeOf(info.st_mtim));
        return true;
    }
    // The exhausted search stays open until a new pattern, closeSearch or the destructor ends it.
    return false;
}
