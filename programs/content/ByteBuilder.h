#pragma once
// Appends plain records to a byte string and overwrites values in it, for the file builders.
#include "ZeTypes.h"

#include <cstring>
#include <string>

template <class T>
void appendBytes(std::string& bytes, const T& value) {
    bytes.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

/// Overwrites the bytes of `value` at `offset`, which the string already holds.
template <class T>
void putValue(std::string& bytes, u32 offset, T value) {
    std::memcpy(bytes.data() + offset, &value, sizeof(T));
}
