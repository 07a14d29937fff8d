#pragma once
// Shadow units on the device, for both programs' tests: a camera, a recording context in a scene of pass
// kind 1, the units made and started, and the values and records their draws leave.
#include "../CameraTestSupport.h"
#include "RenderTestData.h"
#include "RenderTestDevice.h"
#include "cTransTexture.h"
#include "sCamera.h"
#include "sResource.h"
#include "sShader.h"
#include "uFreeCamera.h"
#include "uShadow.h"

#include <cstring>
#include <memory>
#include <vector>

namespace shadowtest {

inline ZeVector4 vectorSlot(const cTrans& context, u32 handle) {
    const auto* value = reinterpret_cast<const ZeVector4*>(context.getSlot(handle));
    return value ? *value : ZeVector4(-1.0f, -1.0f, -1.0f, -1.0f);
}

inline f32 floatSlot(const cTrans& context, u32 handle) {
    const u32 bits = u32(context.getSlot(handle));
    f32 value;
    std::memcpy(&value, &bits, 4);
    return value;
}

/// A camera looking down +z from the origin whose projection has [1][1] = 2, so the block's perspective
/// scale is 1 at the renderer's rate of 0.5; one recording context in a scene of pass kind 1 seen by it.
class ShadowTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        create(320, 240);
        reset();
        mpResource = new sResource();
        mpResource->setRootDirectory(dataFolder().c_str());
        mpShader = new sShader();
        mpShader->setShadowQuality(2);
        mpShader->setShadowResolution(1);
        mpCameras = new sCamera();
        mCamera.setState(cUnit::StateAlive);
        mCamera.mCameraPos = ZeVector3(0.0f, 0.0f, 0.0f);
        mCamera.mTargetPos = ZeVector3(0.0f, 0.0f, 500.0f);
        mCamera.mCameraUp = ZeVector3(0.0f, 1.0f, 0.0f);
        mCamera.mFov = 2.0f * std::atan(0.5f) / 0.017453292f;
        mCamera.mNearPlane = 16.0f;
        mpCameras->setCamera(0, &mCamera);
        mMemory.assign(0x80000, 0);
        mTrans.setCommandMemory(mMemory.data(), u32(mMemory.size()), mMemory.data(), nullptr, nullptr, 0, 0,
                                nullptr, nullptr, 0, 0);
        start();
    }
    void TearDown() override {
        mUnits.clear();
        delete mpCameras;
        delete mpShader;
        delete mpResource;
        RenderTest::TearDown();
    }
    /// A new scene of pass kind 1 under the camera.
    void start() {
        mTrans.clearCommands();
        mTrans.setCommandMemory(mMemory.data(), u32(mMemory.size()), mMemory.data(), nullptr, nullptr, 0, 0,
                                nullptr, nullptr, 0, 0);
        mTrans.resetScene(2, 0);
        cTrans::Block& block = mTrans.getBlock();
        block.setPassKind(cTrans::Block::PassMain);
        ZeMatrix view, proj;
        mCamera.getViewMatrix(&view);
        mCamera.getProjMatrix(&proj);
        mTrans.setCamera(view, proj, {0, 0, 320, 240});
    }
    template <class T>
    T& make() {
        mUnits.push_back(std::make_unique<T>());
        T& unit = static_cast<T&>(*mUnits.back());
        unit.init();
        return unit;
    }
    ZeVector4 vector(const uShadow& unit, uShadow::Param param) const {
        return vectorSlot(mTrans, unit.getParam(param));
    }
    f32 scalar(const uShadow& unit, uShadow::Param param) const {
        return floatSlot(mTrans, unit.getParam(param));
    }
    /// Texture matrix `map` as the receivers got it (its columns in the registers).
    ZeMatrix textureMatrix(const uShadow& unit, u32 map) const {
        const auto* columns = reinterpret_cast<const ZeMatrix*>(
            mTrans.getSlot(unit.getParam(uShadow::Param(uShadow::ParamMatrixNear + map))));
        ZeMatrix t;
        for (u32 r = 0; r < 4; ++r) {
            for (u32 c = 0; c < 4; ++c)
                t.m[r][c] = columns->m[c][r];
        }
        return t;
    }
    static u32 mapNum(const uShadow& unit, bool blocker) {
        u32 n = 0;
        for (u32 i = 0; i < uShadow::kMapNum; ++i)
            n += (blocker ? unit.getBlockerMap(i) : unit.getDepthMap(i)) != nullptr;
        return n;
    }
    /// The records of one command type in recording order.
    template <class T>
    std::vector<const T*> records(u32 type) const {
        std::vector<const T*> out;
        for (u32 i = 0; i < mTrans.getTagNum(); ++i) {
            const auto* record = static_cast<const T*>(mTrans.getRecord(mTrans.getItems()[i]));
            if (record->mType == type)
                out.push_back(record);
        }
        return out;
    }

    sResource* mpResource = nullptr;
    sShader* mpShader = nullptr;
    sCamera* mpCameras = nullptr;
    uFreeCamera mCamera;
    cTrans mTrans;
    std::vector<u8> mMemory;
    std::vector<std::unique_ptr<cUnit>> mUnits;
};

}  // namespace shadowtest
