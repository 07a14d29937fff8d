#pragma once
// The data tool's files as the data tests read them: by their path under the data folder, each loaded with
// its own reader.
#include "DataFiles.h"
#include "ZeMemoryStream.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

/// `files` by their path under the data folder.
inline std::map<std::string, std::vector<u8>> filesByPath(std::vector<DataFile> files) {
    std::map<std::string, std::vector<u8>> byPath;
    for (DataFile& file : files)
        byPath[file.mPath] = std::move(file.mBytes);
    return byPath;
}

/// Loads `bytes` into a new `T` with its own reader; null when it does not load.
template <class T>
T* loadGeneratedFile(std::vector<u8>& bytes) {
    auto* resource = new T;
    ZeMemoryStream stream(bytes.data(), u32(bytes.size()), ZeMemoryStream::AccessRead);
    if (!bytes.empty() && resource->load(stream))
        return resource;
    resource->release();
    return nullptr;
}
