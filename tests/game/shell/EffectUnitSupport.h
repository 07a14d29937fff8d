#pragma once
// The game's main object over a scratch data folder, with effect files written by the set-data builder,
// scene-box layouts and a camera in viewport 0, for the game effect unit tests.
#include "LayoutFill.h"
#include "SetDataBuilder.h"
#include "VelderTestMain.h"
#include "ZeTestFolder.h"
#include "rEffectSetDataList.h"
#include "rSceneBoxLayout.h"
#include "sCamera.h"
#include "sResource.h"
#include "sSceneBox.h"
#include "uVelderCamera.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace effect_file;

class EffectUnitTest : public testing::Test {
public:
    void SetUp() override {
        mpMain = std::make_unique<VelderTestMain>();
        mpMain->mIsUseTurbo = true;
        std::filesystem::create_directories(mFolder.path() / "nativePC");
        mpMain->getResource()->setRootDirectory(mFolder.path().string().c_str());
    }
    void TearDown() override {
        for (cResource* r : mHeld)
            mpMain->getResource()->release(r);
        std::vector<cResource*>().swap(mHeld);  // its block came from the main object's heaps
        if (mpCamera) {
            sCamera::spInstance->setCamera(0, nullptr);
            delete mpCamera;
        }
        mpMain.reset();
        std::filesystem::current_path(mStart);
    }

    /// A looping element of `type` that emits every frame, with light kind `lightKind`.
    static std::string element(u8 type = 4, u8 lightKind = 0) {
        BlockDesc d;
        d.mType = type;
        d.mBytes = {{ElementParam::kParticleMax, 8}, {ElementParam::kHookNo, lightKind}};
        std::string block = elementBlock(d);
        const u16 one = 1;
        std::memcpy(block.data() + ElementParam::kBurstRange, &one, 2);
        std::memcpy(block.data() + ElementParam::kPeriodRange, &one, 2);
        return block;
    }

protected:
    using Zone = rSceneBoxLayout::LayoutInfo;

    /// Writes a list of `blocks` (group numbers from `groups`, else -1) under an effect path.
    /// `rootWords` are 16-bit values put into the generator header.
    void write(const std::string& path, const std::vector<std::string>& blocks,
               const std::vector<s32>& groups = {}, bool generator = false,
               const std::vector<std::pair<u32, u16>>& rootWords = {}) {
        ListDesc desc;
        desc.mGeneratorMode = generator;
        for (const auto& [at, value] : rootWords)
            desc.mRoot.put<u16>(at, value);
        for (size_t i = 0; i < blocks.size(); ++i)
            desc.mSets.push_back({blocks[i], i < groups.size() ? groups[i] : -1, -1, {}});
        std::string name = path;
        for (char& c : name)
            c = c == '\\' ? '/' : c;
        const std::filesystem::path file = mFolder.path() / "nativePC" / (name + ".esl");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << buildSetDataList(desc);
    }
    /// The same, loaded and held.
    rEffectSetDataList* load(const std::string& path, const std::vector<std::string>& blocks,
                             const std::vector<s32>& groups = {}, bool generator = false,
                             const std::vector<std::pair<u32, u16>>& rootWords = {}) {
        write(path, blocks, groups, generator, rootWords);
        cResource* r = mpMain->getResource()->getResource(&rEffectSetDataList::sClassRecord, path.c_str(),
                                                          sResource::RequestLoad);
        if (r)
            mHeld.push_back(r);
        return static_cast<rEffectSetDataList*>(r);
    }

    /// A prism zone over x0..x1, z0..z1 from y 0 up by 1000.
    static Zone zone(f32 x0, f32 x1, f32 z0, f32 z1, u32 success) {
        Zone z;
        z.mShape = 1;
        z.mSetPos[0] = ZeVector3(x0, 0, z0);
        z.mSetPos[1] = ZeVector3(x0, 0, z1);
        z.mSetPos[2] = ZeVector3(x1, 0, z1);
        z.mSetPos[3] = ZeVector3(x1, 0, z0);
        z.mHeight = 1000.0f;
        z.mPriority = 1;
        z.mSuccess = success;
        return z;
    }
    /// The zones over a grid of (0, 0)-(1600, 1600).
    void setZones(const std::vector<Zone>& zones) {
        auto* layout = new rSceneBoxLayout;
        fillLayout(*layout, zones);
        layout->mGridPoint0 = ZeVector3(1600, 0, 1600);
        layout->mGridPoint1 = ZeVector3(0, 0, 0);
        mpMain->getSceneBox()->setLayout(layout);
    }
    /// A camera in viewport 0 at `eye` looking at `target`.
    uVelderCamera& camera(const ZeVector3& eye, const ZeVector3& target) {
        if (!mpCamera) {
            mpCamera = new uVelderCamera;
            sCamera::spInstance->setCamera(0, mpCamera);
        }
        mpCamera->mCameraPos = eye;
        mpCamera->mTargetPos = target;
        return *mpCamera;
    }

    std::filesystem::path mStart = std::filesystem::current_path();
    ZeTestFolder mFolder;
    std::unique_ptr<VelderTestMain> mpMain;
    std::vector<cResource*> mHeld;
    uVelderCamera* mpCamera = nullptr;
};
