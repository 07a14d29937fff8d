#pragma once
// Stream that keeps one window of its bytes in memory and the rest in a scratch file.
#include "ZeStream.h"
#include "ZeText.h"

class ZeFile;

class ZeMemoryCachedStream : public ZeStream {
    ZE_CLASS(ZeMemoryCachedStream, ZeStream)
public:
    static constexpr u32 kDefaultWindowSize = 0x10000;

    /// The scratch file is created at `backingPath` when the first window is written out; a window size
    /// of 0 takes the default. The class factory's stream has no path: set one before it spills.
    explicit ZeMemoryCachedStream(const char* backingPath = nullptr, u32 windowSize = kDefaultWindowSize);
    ~ZeMemoryCachedStream() override;

    void setBackingPath(const char* path) { mBackingPath.assign(path); }

    bool isReadable() const override { return true; }
    bool isWritable() const override { return true; }
    bool isSeekable() const override { return true; }
    u32 tell() override { return mPosition; }
    /// Writes the window out, then frees it and the scratch file object; the stream is empty again.
    void close() override;
    /// Writes the whole window into the scratch file at the window's start.
    void flush() override;
    u32 read(void* destination, u32 size) override;
    u32 write(const void* source, u32 size) override;
    /// Lowers the length to `size` when it is larger; never raises it.
    void resize(u32 size) override;
    u32 getSize() override { return mLength; }
    /// A target beyond the length leaves the position where it is. A target outside the window writes
    /// the window out and loads the window that holds the target; without room for the scratch file the
    /// window and the position stay.
    u32 seek(s32 offset, u32 origin) override;

    u32 getWindowSize() const { return mWindowSize; }
    /// The scratch file, once the first window has been written out.
    ZeFile* getBackingFile() const { return mpFile; }

private:
    /// Walks `size` bytes from the position window by window, handing each piece to
    /// `copyChunk(window bytes, bytes done, piece size)`; moves the window whenever a piece reaches its
    /// end. `extends` raises the length to what was passed. The bytes walked: fewer when the window
    /// cannot move for want of room for the scratch file.
    template <class Copy>
    u32 walk(u32 size, bool extends, Copy copyChunk);

    u8* mpWindow = nullptr;  // mWindowSize bytes from the temporary allocator, from the first write
    u32 mPosition = 0;
    u32 mWindowSize = kDefaultWindowSize;
    u32 mWindowStart = 0;  // stream offset of the window's first byte
    u32 mLength = 0;       // the highest offset written
    ZeText mBackingPath;
    ZeFile* mpFile = nullptr;  // owned, read and write
};
