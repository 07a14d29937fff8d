#pragma once
// The engine's file object: synchronous reads and writes, unbuffered overlapped reads in 2,048-byte
// sectors, directory searches, folder creation and file times.
#include "ZeObject.h"
#include "ZeText.h"
#include "ZeTime.h"

class ZeFile : public ZeObject {
    ZE_CLASS(ZeFile, ZeObject)
public:
    enum Mode : u32 {
        ModeRead = 1,
        ModeWrite = 2,
        ModeAsync = 4,  // with ModeRead: unbuffered, overlapped
    };
    enum Origin : u32 { OriginBegin = 1, OriginCurrent = 2, OriginEnd = 3 };  // OriginEnd counts back
    static constexpr u32 kSectorSize = 2048;
    static constexpr u32 kPathMax = 260;

    class FileInfo;

    /// A closed file, or one opened at once when `path` is given.
    explicit ZeFile(const char* path = nullptr, u32 mode = 0);
    ~ZeFile() override;

    /// Modes 1 (read), 2 (write, created anew), 3 (both, created anew) and 5 (asynchronous read); mode 5
    /// falls back to 1 on volumes with sectors above 2,048 bytes. A file that cannot be opened, or any
    /// other mode, ends the program with "ERR0A : Failed to open file %s\n". Returns true.
    virtual bool open(const char* path, u32 mode);
    /// As `open` for modes 1 to 3, but false when the file cannot be opened; a file opened this way reports
    /// failed reads and writes as short counts instead of ending the program. For files the player owns.
    bool tryOpen(const char* path, u32 mode);
    /// Writes the system's buffers of the file through to the disk; false on failure.
    bool flush();
    virtual void close();
    /// The bytes read; the data is in place on return. Reads past the end are cut at the end.
    virtual u32 read(void* destination, u32 size);
    /// In asynchronous mode the whole sectors of the request may still be landing on return: `wait` on
    /// the same thread before touching `destination`. They go straight into `destination` when that
    /// part of it is 2,048-byte aligned; otherwise the call completes as `read` does.
    virtual u32 readAsync(void* destination, u32 size);
    /// Sleeps alertably until an outstanding asynchronous read has landed.
    virtual void wait();
    virtual u32 write(const void* source, u32 size);
    /// The new position; origins are `Origin` values, others return 0.
    virtual u32 seek(s32 offset, u32 origin);
    virtual u32 tell();
    virtual u32 getSize();
    virtual void setSize(u32 size);
    virtual bool isReadable() const { return (mMode & ModeRead) != 0; }
    virtual bool isWritable() const { return (mMode & ModeWrite) != 0; }
    virtual bool isAsync() const { return (mMode & ModeAsync) != 0; }

    const char* getPath() const { return mPath; }
    bool isOpen() const { return mHandle != kInvalidHandle; }

    /// Creates the folder part of `path`'s full form with every missing parent (a folder is passed with
    /// a trailing backslash). Returns true.
    static bool createDirectory(const char* path);
    /// Replaces `to` with `from` in one step, written through; false on failure.
    static bool replace(const char* from, const char* to);
    static bool remove(const char* path);
    /// True when `path` names a file (not a folder) that exists; nothing is opened.
    static bool exists(const char* path);
    /// Sets the process's current directory and keeps the path as the start-up directory.
    static void setCurrentDirectory(const char* path);
    static const char* getStartDirectory();
    /// A system file time (100 ns units since 1601, UTC) as a local calendar time value, seconds kept.
    static ZeTime filetimeToTime(u64 fileTime);

private:
    static constexpr uintptr_t kInvalidHandle = ~uintptr_t(0);

    /// The asynchronous read; `leaveRunning` lets the aligned middle sectors land after the return.
    u32 readSectors(void* destination, u32 size, bool leaveRunning);
    /// The asynchronous mode's own position: a seek from the end counts back, others clamp to the size.
    u32 seekAsync(s32 offset, u32 origin);
    static void closeHandle(uintptr_t handle);
    /// Reads the sector at `offset` into the sector buffer and waits for it.
    void readSector(u32 offset);
    /// Issues one overlapped read of whole sectors; the completion clears the pending flag.
    void issueRead(void* destination, u32 offset, u32 size);
    [[noreturn]] void failOpen(const char* path) const;
    bool openFile(const char* path, u32 mode, bool isFatal);

    uintptr_t mHandle = kInvalidHandle;
    u32 mMode = 0;
    u32 mSize = 0;      // taken at open, asynchronous mode only
    u32 mPosition = 0;  // own read position, asynchronous mode only
    char mPath[kPathMax] = {};
    alignas(8) unsigned char mRequest[32] = {};  // the system's overlapped-request record
    u8* mpSector = nullptr;                      // kSectorSize bytes, asynchronous mode only
    bool mIsSoft = false;                        // opened by tryOpen
};

/// One directory entry, published as properties; `find` walks a directory search.
class ZeFile::FileInfo : public ZeObject {
    ZE_CLASS(FileInfo, ZeObject)
public:
    enum Attr : u32 {
        AttrDirectory = 0x01,
        AttrArchive = 0x02,
        AttrHidden = 0x04,
        AttrNormal = 0x08,
        AttrReadOnly = 0x10,
        AttrSystem = 0x20,
    };

    FileInfo() = default;
    ~FileInfo() override;

    /// With a pattern, starts a new search; with null, goes on with the open one. False when nothing
    /// (further) matches; the record then keeps its last entry.
    bool find(const char* pattern);
    /// "Folder" for a folder, else the name after its first dot ("" without one or for a leading dot).
    const char* getType() const;
    /// Every field read-only, and "Type" computed.
    void registerProperties(ZePropertyList& list) override;

    u64 getSize() const { return mSize; }
    const ZeText& getName() const { return mName; }
    u32 getAttr() const { return mAttr; }
    ZeTime getLastWrite() const { return mLastWrite; }

private:
    void closeSearch();

    u64 mSize = 0;
    ZeText mName;
    u32 mAttr = 0;
    ZeTime mCreation;
    ZeTime mLastAccess;
    ZeTime mLastWrite;
    uintptr_t mSearch = kInvalidHandle;
};
