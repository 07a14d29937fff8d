#pragma once
// Streams over byte strings for the stage data tests and seeds.
#include "ZeMemoryStream.h"
#include "cResource.h"

#include <cstring>
#include <string>

/// A memory stream that counts its reads and may hand out fewer bytes than its size.
class CountingStream : public ZeMemoryStream {
public:
    CountingStream(std::string& bytes, u32 cut)
        : ZeMemoryStream(bytes.data(), u32(bytes.size()), AccessRead | AccessWrite), mCut(cut) {}

    u32 read(void* destination, u32 size) override {
        ++mReadNum;
        return ZeMemoryStream::read(destination, size > mCut ? size - mCut : 0);
    }

    u32 mReadNum = 0;

private:
    u32 mCut;  // bytes kept back from every read
};

inline std::string stageBytesOf(ZeMemoryStream& stream) {
    return std::string(reinterpret_cast<const char*>(stream.getBuffer()), stream.tell());
}

inline bool stageLoadFrom(cResource& resource, const std::string& bytes) {
    ZeMemoryStream in(const_cast<char*>(bytes.data()), u32(bytes.size()), ZeMemoryStream::AccessRead);
    return resource.load(in);
}

/// What `save` (or `saveNative`) wrote; "" when it failed.
inline std::string stageSaved(cResource& resource, bool isNative) {
    ZeMemoryStream out;
    const bool isSaved = isNative ? resource.saveNative(out) : resource.save(out);
    return isSaved ? stageBytesOf(out) : std::string();
}

template <class T>
T stageValueAt(const std::string& bytes, u32 offset) {
    T value{};
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

/// `document` with the first `from` replaced by `to`; "" when `from` is missing.
inline std::string stageReplaced(std::string document, const std::string& from, const std::string& to) {
    const size_t at = document.find(from);
    return at == std::string::npos ? std::string() : document.replace(at, from.size(), to);
}

/// `document` without the element that starts with `start` (up to and with its closing `end`); "" when
/// it is missing.
inline std::string stageWithout(std::string document, const std::string& start, const std::string& end) {
    const size_t from = document.find(start);
    const size_t to = from == std::string::npos ? from : document.find(end, from);
    return to == std::string::npos ? std::string() : document.erase(from, to + end.size() - from);
}
