#pragma once
// In-memory stream for tests: writes append to a string; reads hand the string out in pieces.
#include "ZeStream.h"

#include <algorithm>
#include <cstring>
#include <string>

class ZeTestStream : public ZeStream {
public:
    /// Each read delivers at most `piece` bytes.
    explicit ZeTestStream(std::string bytes = {}, u32 piece = 0xFFFFFFFFu)
        : mBytes(std::move(bytes)), mPiece(piece) {}

    bool isReadable() const override { return true; }
    bool isWritable() const override { return true; }
    u32 read(void* destination, u32 size) override {
        const size_t n = std::min<size_t>({size, mPiece, mBytes.size() - mPosition});
        std::memcpy(destination, mBytes.data() + mPosition, n);
        mPosition += n;
        return u32(n);
    }
    u32 write(const void* source, u32 size) override {
        mBytes.append(static_cast<const char*>(source), size);
        mLargestWrite = std::max(mLargestWrite, size);
        ++mWriteNum;
        return size;
    }
    void flush() override { ++mFlushNum; }

    std::string mBytes;
    u32 mPiece;
    size_t mPosition = 0;
    u32 mWriteNum = 0;
    u32 mLargestWrite = 0;
    u32 mFlushNum = 0;
};
