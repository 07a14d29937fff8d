#pragma once
// Stream over a `ZeFile`, which it uses but does not own.
#include "ZeStream.h"

class ZeFile;

class ZeFileStream : public ZeStream {
    ZE_CLASS(ZeFileStream, ZeStream)
public:
    explicit ZeFileStream(ZeFile* file = nullptr) : mpFile(file) {}

    bool isReadable() const override;
    bool isWritable() const override;
    bool isSeekable() const override { return isReadable() || isWritable(); }
    bool isAsync() const override;
    u32 tell() override;
    /// Closes the file and forgets it; the file object itself is never deleted.
    void close() override;
    u32 read(void* destination, u32 size) override;
    u32 readAsync(void* destination, u32 size) override;
    void wait() override;
    u32 write(const void* source, u32 size) override;
    u32 getSize() override;
    u32 seek(s32 offset, u32 origin) override;
    virtual void setFile(ZeFile* file) { mpFile = file; }

    ZeFile* getFile() const { return mpFile; }

private:
    ZeFile* mpFile = nullptr;  // not owned
};
