/*
 * Forwards stream calls to the file it holds and answers false or 0 when it holds none, so a
 * stream that never had a file, or was closed, can still be called.
 */
#include "ZeFileStream.h"

#include "ZeFile.h"

ZE_CLASS_DEFINE(ZeFileStream, ZeStream, Default)

bool ZeFileStream::isReadable() const { return mpFile && mpFile->isReadable(); }

bool ZeFileStream::isWritable() const { return mpFile && mpFile->isWritable(); }

bool ZeFileStream::isAsync() const { return mpFile && mpFile->isAsync(); }

u32 ZeFileStream::tell() { return mpFile ? mpFile->tell() : 0; }

void ZeFileStream::close() {
    if (mpFile)
        mpFile->close();
    // With the pointer dropped, a second close does nothing and later reads return 0.
    mpFile = nullptr;
}

u32 ZeFileStream::read(void* destination, u32 size) {
    return isReadable() ? mpFile->read(destination, size) : 0;
}

u32 ZeFileStream::readAsync(void* destination, u32 size) {
    return mpFile ? mpFile->readAsync(destination, size) : 0;
}

void ZeFileStream::wait() {
    if (mpFile)
        mpFile->wait();
}

u32 ZeFileStream::write(const void* source, u32 size) {
    return isWritable() ? mpFile->write(source, size) : 0;
}

u32 ZeFileStream::getSize() { return mpFile ? mpFile->getSize() : 0; }

// An origin above OriginEnd gives 0 without reaching the file.
u32 ZeFileStream::seek(s32 offset, u32 origin) {
    // The file counts its origins from 1.
    return mpFile && origin <= OriginEnd ? mpFile->seek(offset, origin + 1) : 0;
}
