#pragma once
// Appends plain records to a byte string, for the test-side file builders.
#include <string>

template <class T>
void appendBytes(std::string& bytes, const T& value) {
    bytes.append(reinterpret_cast<const char*>(&value), sizeof(T));
}
