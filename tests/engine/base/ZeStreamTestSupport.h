#pragma once
// Stream doubles for the stream tests.
#include "ZeStream.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <vector>

/// `size` bytes counting up from `start`, wrapping at 256.
inline std::vector<u8> countingBytes(u32 size, u8 start = 0) {
    std::vector<u8> bytes(size);
    std::iota(bytes.begin(), bytes.end(), start);
    return bytes;
}

/// A readable stream over fixed bytes that cannot seek and records the size of every read asked of it.
class ZeRecordingStream : public ZeStream {
public:
    explicit ZeRecordingStream(std::vector<u8> bytes) : mBytes(std::move(bytes)) {}

    bool isReadable() const override { return true; }
    u32 tell() override { return mPosition; }
    u32 getSize() override { return u32(mBytes.size()); }
    u32 read(void* destination, u32 size) override {
        mRequests.push_back(size);
        const u32 n = std::min(size, u32(mBytes.size()) - mPosition);
        std::memcpy(destination, mBytes.data() + mPosition, n);
        mPosition += n;
        return n;
    }

    std::vector<u32> mRequests;

private:
    std::vector<u8> mBytes;
    u32 mPosition = 0;
};
