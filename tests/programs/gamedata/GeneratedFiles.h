#pragma once
// The data tool's files as the data tests read them: by their path under the data folder, each loaded with
// its own reader.
#include "DataFiles.h"
#include "ZeMemoryStream.h"
#include "cPhysicsPack.h"
#include "rCollision.h"
#include "rSoundPackage.h"
#include "rSoundRequest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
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

/// Whether `bytes` loads with `T`'s own reader.
template <class T>
bool loadsAs(std::vector<u8>& bytes) {
    T* resource = loadGeneratedFile<T>(bytes);
    if (resource)
        resource->release();
    return resource != nullptr;
}

/// A data set whose every file a test reads: a file it asks for that is missing or that its reader refuses
/// fails the test, and so, when the set goes, does every file no one read.
class EveryFileRead {
public:
    explicit EveryFileRead(std::vector<DataFile> files) : mFiles(filesByPath(std::move(files))) {}
    ~EveryFileRead() {
        for (const auto& [path, bytes] : mFiles)
            ADD_FAILURE() << path << " is not read here";
    }
    /// Expects "nativePC/<path>" in the set and `check` to take it; it counts as read.
    void read(const std::string& path, const std::function<bool(std::vector<u8>&)>& check) {
        SCOPED_TRACE(path);
        auto found = mFiles.find("nativePC/" + path);
        ASSERT_NE(found, mFiles.end());
        EXPECT_TRUE(check(found->second));
        mFiles.erase(found);
    }
    /// "nativePC/<path>" counts as read by another test.
    void readElsewhere(const std::string& path) { mFiles.erase("nativePC/" + path); }
    /// The static collision mesh "<path>.sbc", which its reader loads and checks.
    void readCollision(const std::string& path) {
        read(path + ".sbc", [](std::vector<u8>& bytes) {
            auto* collision = loadGeneratedFile<rCollision>(bytes);
            const bool ok = collision && collision->check();
            if (collision)
                collision->release();
            return ok;
        });
    }
    /// What every stage has by its number (0x810: stage8/s810): its collision mesh, its physics pack of one
    /// system with the pack's word-aligned companion, and its sound bank.
    void readStage(u32 stage) {
        char name[64];
        std::snprintf(name, sizeof(name), "scr/stage%x/s%03x/s%03x", stage >> 8, stage, stage);
        readCollision(name);
        std::snprintf(name, sizeof(name), "havokdata/havs%03x", stage);
        read(std::string(name) + ".hkx", [](std::vector<u8>& bytes) {
            cPhysicsPack pack;
            return pack.open(bytes.data(), u32(bytes.size())) && pack.getSystemNum() == 1;
        });
        read(std::string(name) + ".hkm",
             [](std::vector<u8>& bytes) { return !bytes.empty() && bytes.size() % 4 == 0; });
        std::snprintf(name, sizeof(name), "SoundN/se/ST/ST_%04x/ST_%04x", stage, stage);
        read(std::string(name) + ".spc", loadsAs<rSoundPackage>);
        read(std::string(name) + ".srq", loadsAs<rSoundRequest>);
    }

private:
    std::map<std::string, std::vector<u8>> mFiles;
};
