#pragma once
// Stream over the system clipboard: reads the data of one format, or collects bytes that `close` hands
// to the clipboard.
#include "ZeMemoryBlock.h"
#include "ZeStream.h"

class ZeClipboardStream : public ZeStream {
    ZE_CLASS(ZeClipboardStream, ZeStream)
public:
    enum Mode : u32 { ModeClosed = 0, ModeRead = 1, ModeWrite = 2 };
    static constexpr u32 kFormatText = 1;  // the system's plain-text format
    static constexpr u32 kWriteSize = 4096;

    ZeClipboardStream() = default;
    ~ZeClipboardStream() override;

    /// Opens the clipboard and holds its data of `format` for reading; false (and closed) when the
    /// clipboard is busy or holds no such data.
    bool openRead(u32 format);
    /// Starts an empty growing block whose bytes `close` puts on the clipboard under `format`; false
    /// when memory runs out.
    bool openWrite(u32 format);

    bool isReadable() const override { return mMode == ModeRead && mBlock.mpBuffer; }
    bool isWritable() const override { return mMode == ModeWrite && mBlock.mpBuffer; }
    bool isSeekable() const override { return true; }
    u32 tell() override { return mBlock.mPosition; }
    /// Writing: the bytes up to the position, with a zero byte after them, go to the clipboard (which
    /// is emptied first). Reading: the clipboard data is let go. Both close the clipboard.
    void close() override;
    u32 read(void* destination, u32 size) override;
    u32 readAsync(void* destination, u32 size) override { return read(destination, size); }
    u32 write(const void* source, u32 size) override;
    void resize(u32 size) override;
    u32 getSize() override { return mBlock.mSize; }
    u32 seek(s32 offset, u32 origin) override { return mBlock.seek(offset, origin); }

    u32 getMode() const { return mMode; }
    u32 getFormat() const { return mFormat; }

private:
    ZeMemoryBlock mBlock;
    u32 mFormat = 0;
    uintptr_t mGlobal = 0;  // the clipboard data held while reading
    u32 mMode = ModeClosed;
};
