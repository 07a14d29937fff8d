#pragma once
// The data tool's files as the data tests read them: by their path under the data folder, each loaded with
// its own reader.
#include "DataFiles.h"
#include "ZeMemoryStream.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

/// The files `make` gives for `flavour`, made once in this process (they are the same on every run); each
/// call hands out a copy of its own, so that what a case does to its files stays in that case.
inline std::vector<DataFile> madeOnce(std::vector<DataFile> (*make)(DataFlavour), DataFlavour flavour) {
    static std::map<std::pair<std::vector<DataFile> (*)(DataFlavour), DataFlavour>, std::vector<DataFile>>
        made;
    auto [at, isNew] = made.try_emplace({make, flavour});
    if (isNew)
        at->second = make(flavour);
    return at->second;
}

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
