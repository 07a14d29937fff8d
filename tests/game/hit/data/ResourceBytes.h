#pragma once
// Resources to and from byte strings, and words read or changed inside those bytes.
#include "ZeMemoryStream.h"
#include "cResource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

inline std::string bytesOf(ZeMemoryStream& stream) {
    return std::string(reinterpret_cast<const char*>(stream.getBuffer()), stream.tell());
}

inline bool loadFrom(cResource& resource, const std::string& bytes) {
    ZeMemoryStream in(const_cast<char*>(bytes.data()), u32(bytes.size()), ZeMemoryStream::AccessRead);
    return resource.load(in);
}

/// What the resource writes as its document, or as its native file.
inline std::string saved(cResource& resource, bool isNative) {
    ZeMemoryStream out;
    EXPECT_TRUE(isNative ? resource.saveNative(out) : resource.save(out));
    return bytesOf(out);
}

template <class T>
T valueAt(const std::string& bytes, u32 offset) {
    T value{};
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

template <class T>
std::string withValue(std::string bytes, u32 offset, T value) {
    std::memcpy(bytes.data() + offset, &value, sizeof(T));
    return bytes;
}
