#pragma once
// A resource manager over a scratch data folder for the effect resource tests, with the files they write
// into its native folder and the reference counts they watch.
#include "SetDataBuilder.h"
#include "ZeTestFolder.h"
#include "cResource.h"
#include "rEffectSetData.h"
#include "sResource.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

/// Every cut of the file `good` short of its whole length, from 0 bytes on, each named "cut at <bytes>".
inline std::vector<std::pair<std::string, std::string>> everyCut(const std::string& good) {
    std::vector<std::pair<std::string, std::string>> files;
    for (size_t cut = 0; cut < good.size(); ++cut)
        files.push_back({"cut at " + std::to_string(cut), good.substr(0, cut)});
    return files;
}

/// The references held on a loaded resource besides the one this asks for; 0 when it is not loaded.
inline s32 effectRefCount(sResource& resources, const ZeClassInfo& record, const char* name) {
    cResource* found = resources.getResource(&record, name, sResource::RequestFindOnly);
    if (!found)
        return 0;
    const s32 count = found->getRefCount() - 1;
    resources.release(found);
    return count;
}

/// Writes `bytes` as the native file `name`.`ext` under `root`.
inline void effectWriteFile(const std::filesystem::path& root, const std::string& name,
                            const std::string& ext, const std::string& bytes) {
    std::filesystem::create_directories(root / "nativePC");
    std::ofstream(root / "nativePC" / (name + "." + ext), std::ios::binary) << bytes;
}

/// Sets an element block to emit one particle, of four at most, in its first step.
inline void effectEmitOne(std::string& block) {
    putValue<u16>(block, ElementParam::kParticleMax, 4);
    putValue<u16>(block, ElementParam::kBurstRange, 1);
    putValue<u16>(block, ElementParam::kPeriodRange, 1);
    putValue<u16>(block, ElementParam::kRepeatRange, 1);
}

/// Set data of `block` written under `root` as "set<N>" (N: the resources `held` so far) and loaded, which it
/// is expected to be; held in `held`.
inline rEffectSetData* effectHeldSetData(sResource& resources, const std::filesystem::path& root,
                                         std::vector<cResource*>& held, const std::string& block) {
    const std::string name = "set" + std::to_string(held.size());
    effectWriteFile(root, name, "esd", effect_file::buildSetData(block));
    auto* data = static_cast<rEffectSetData*>(
        resources.getResource(&rEffectSetData::sClassRecord, name.c_str(), sResource::RequestLoad));
    EXPECT_NE(data, nullptr);
    held.push_back(data);
    return data;
}

class EffectResourceTest : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(mFolder.path() / "nativePC");
        mpResources = new sResource;
        mpResources->setRootDirectory(mFolder.path().string().c_str());
    }
    void TearDown() override {
        delete mpResources;
        std::filesystem::current_path(mStart);
    }

    void write(const std::string& name, const std::string& ext, const std::string& bytes) {
        effectWriteFile(mFolder.path(), name, ext, bytes);
    }
    s32 refCount(const ZeClassInfo& record, const char* name) {
        return effectRefCount(*mpResources, record, name);
    }

    std::filesystem::path mStart = std::filesystem::current_path();
    ZeTestFolder mFolder;
    sResource* mpResources = nullptr;
};
