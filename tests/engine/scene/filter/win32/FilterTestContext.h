#pragma once
// A recording context for filter tests: the shader system with the engine's package over the program's
// data folder, the program's shared renderer over the test window, and command and vertex memory of the
// test's own.
#include "RenderTestData.h"
#include "RenderTestDevice.h"
#include "ZeProperty.h"
#include "cTransTechnique.h"
#include "cTransTexture.h"
#include "sCamera.h"
#include "sResource.h"
#include "sShader.h"
#include "uCamera.h"
#include "uFilter.h"
#include "uFreeCamera.h"
#include "uMotionBlurFilter.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

/// Deletes a unit through its class's heap.
struct UnitDelete {
    void operator()(cUnit* unit) const { delete unit; }
};
template <class T>
using FilterPtr = std::unique_ptr<T, UnitDelete>;

/// A filter made through its class record, as scene data make them; null for another class.
template <class T = uFilter>
FilterPtr<T> makeFilter(const char* name) {
    const ZeClassInfo* record = ZeClassInfo::findByName(name);
    ZeObject* object = record ? record->create() : nullptr;
    return FilterPtr<T>(static_cast<T*>(ZeClassInfo::dynamicCast(object, &T::sClassRecord)));
}

/// A filter made through its class record, with its property list.
template <class T>
struct ListedFilter {
    explicit ListedFilter(const char* name) : mpFilter(makeFilter<T>(name)) {
        mpFilter->registerProperties(mList);
    }
    ZeProperty& operator[](const char* name) {
        ZeProperty* entry = mList.find(name);
        EXPECT_NE(entry, nullptr) << name;
        return *entry;
    }
    T* operator->() const { return mpFilter.get(); }
    T& operator*() const { return *mpFilter; }
    FilterPtr<T> mpFilter;
    ZePropertyList mList;
};

/// A unit that counts its draws in the motion blur's velocity pass.
class VelocityUnit : public cUnit {
public:
    void draw(cTrans* context) override {
        if (context->getBlock().getPassKind() == cTrans::Block::PassVelocity)
            ++mDraws;
    }
    u32 mDraws = 0;
};

/// The colour views a target record binds: 0 for the renderer's main colour target, 1 for a texture.
inline u32 viewsOf(const cTrans::TargetRecord& record) {
#if ZE_DX10
    return record.mViewNum;
#else
    return record.mpTexture ? 1u : 0u;
#endif
}

inline void expectVector(const ZeVector4& actual, const ZeVector4& expected, const char* what,
                         f32 tolerance = 1e-6f) {
    for (u32 i = 0; i < 4; ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << what << " component " << i;
}

/// A camera at `eye` looking down -z with a 90-degree projection over the 1280 x 720 viewport.
inline void lookFrom(cTrans& trans, const ZeVector3& eye) {
    ZeMatrix view;
    view.setLookAt(eye, eye + ZeVector3(0.0f, 0.0f, -1.0f), {0.0f, 1.0f, 0.0f});
    ZeMatrix proj;
    proj.setPerspective(10.0f, 100000.0f, 1.5707964f, 1280.0f / 720.0f);
    trans.setCamera(view, proj, {0, 0, 1280, 720});
}

/// `trans` seen through the camera unit `eye` over the 1280 x 720 viewport.
inline cTrans& seenThrough(cTrans& trans, const uCamera& eye) {
    ZeMatrix view, proj;
    eye.getViewMatrix(&view);
    eye.getProjMatrix(&proj);
    trans.setCamera(view, proj, {0, 0, 1280, 720});
    return trans;
}

class FilterTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        share(640, 480);
        mpResource = new sResource();
        mpResource->setRootDirectory(dataFolder().c_str());
        mpShader = new sShader();
    }
    void TearDown() override {
        for (cTrans::Texture* texture : mTextures)
            mpRender->releaseElement(texture);
        mTextures.clear();
        delete mpShader;
        delete mpResource;
        RenderTest::TearDown();
    }
    /// The context over `size` bytes of command memory and `vertexBytes` of vertex memory, in a scene of
    /// phase 2 on a 1280 x 720 target with that viewport.
    cTrans& start(u32 size = 0x10000, u32 vertexBytes = 0x1000) {
        mMemory.assign(size, 0);
        mVertices.assign(vertexBytes, 0);
        mIndices.assign(0x100, 0);
        mTrans.setCommandMemory(mMemory.data(), size, mMemory.data(), nullptr, mVertices.data(), 0,
                                vertexBytes, nullptr, mIndices.data(), 0, u32(mIndices.size()));
        mTrans.resetScene(2, 0);
        mTrans.getBlock().mTargetWidth = 1280;
        mTrans.getBlock().mTargetHeight = 720;
        mTrans.setViewport({0, 0, 1280, 720});
        return mTrans;
    }
    /// `start` with a 1280 x 720 screen texture and, with `depth`, a screen depth texture in the scene.
    cTrans& scene(bool depth = true) {
        cTrans& trans = start(0x20000, 0x2000);
        if (!mpScreen) {
            mpScreen = target(1280, 720);
            mpDepth = target(1280, 720);
        }
        trans.getBlock().mViewportRect = {0, 0, 1280, 720};
        trans.getBlock().mpSceneTexture = mpScreen;
        trans.getBlock().mpSceneDepth = depth ? mpDepth : nullptr;
        return trans;
    }
    /// One draw of `filter` in a `scene` of HDR mode `hdr`; then the rendering thread's part: the queued
    /// commands run.
    cTrans& drawFrame(uFilter& filter, u32 hdr = 3) {
        cTrans& trans = scene();
        trans.getBlock().mFlags = (trans.getBlock().mFlags & ~0x1C00u) | hdr << 10;
        filter.draw(&trans);
        runCallbacks();
        return trans;
    }
    /// A render target of the test's, released at the end.
    cTrans::Texture* target(u32 width, u32 height) {
        auto* texture =
            new cTrans::Texture(width, height, 1, kTestTargetFormat, cTrans::Element::FlagRenderTarget, 0);
        mTextures.push_back(texture);
        return texture;
    }
    template <class T>
    const T& record(u32 item) const {
        return *static_cast<const T*>(mTrans.getRecord(mTrans.getItems()[item]));
    }
    /// The command type of item `item`.
    u32 type(u32 item) const { return record<u32>(item); }
    /// The command types of every item recorded.
    std::vector<u32> types() const {
        std::vector<u32> out;
        for (u32 i = 0; i < mTrans.getTagNum(); ++i)
            out.push_back(type(i));
        return out;
    }
    /// The items of one command type.
    std::vector<u32> itemsOf(u32 command) const {
        std::vector<u32> out;
        for (u32 i = 0; i < mTrans.getTagNum(); ++i) {
            if (type(i) == command)
                out.push_back(i);
        }
        return out;
    }
    /// The names of the sub-scenes opened, in order.
    std::vector<std::string> subScenes() const {
        std::vector<std::string> out;
        for (u32 item : itemsOf(cTrans::CommandSubScene)) {
            const auto& marker = record<cTrans::SubSceneRecord>(item);
            if (!marker.mEnd)
                out.push_back(marker.mpName);
        }
        return out;
    }
    /// Runs the recorded callbacks as the rendering thread would.
    void runCallbacks() const {
        for (u32 item : itemsOf(cTrans::CommandCallback)) {
            const auto& callback = record<cTrans::CallbackRecord>(item);
            callback.mpRoutine(callback.mArgument, callback.mSecond);
        }
    }
    /// The pass of `technique` whose shaders a draw has (the first of equal ones), -1 for another technique.
    s32 passOf(const cTrans::DrawHeader& draw, u32 technique) const {
        const cTrans::Technique* handle = mpShader->getTechniqueHandle(technique);
        if (!handle || !draw.mpShader || draw.mpShader->mpTechnique != handle)
            return -1;
        for (u32 pass = 0; pass < handle->getPassNum(); ++pass) {
            const u32 combination = handle->getCombination(pass * handle->getPipelineNum());
#if ZE_DX10
            if (combination == draw.mpShader->mCombination)
                return s32(pass);
#else
            if (cTrans::Technique::pixelIndex(combination) == draw.mpShader->mPixel &&
                cTrans::Technique::vertexIndex(combination) == draw.mpShader->mVertex)
                return s32(pass);
#endif
        }
        return -1;
    }
    /// The draws of pass `pass` of `technique`, in order.
    std::vector<u32> drawsOf(u32 technique, s32 pass = 0) const {
        std::vector<u32> out;
        for (u32 item : itemsOf(cTrans::CommandDraw)) {
            if (passOf(record<cTrans::DrawRecord>(item), technique) == pass)
                out.push_back(item);
        }
        return out;
    }
    using ScreenQuad = uFilter::ScreenVertex[4];
    /// The four vertices of a recorded strip of screen vertices.
    void readQuad(const cTrans::DrawRecord& draw, ScreenQuad& quad) const {
        std::memcpy(quad, mVertices.data() + draw.mpStream->mSource[0].mOffset + u32(draw.mBaseVertex) * 32,
                    sizeof(quad));
    }
    /// The float4 a vector slot points at.
    ZeVector4 vector(u32 parameter) const {
        const auto* value = reinterpret_cast<const ZeVector4*>(mTrans.getSlot(parameter));
        return value ? *value : ZeVector4();
    }
    /// The float4 table an array slot points at.
    static std::vector<ZeVector4> table(const cTrans& trans, u32 parameter) {
        const auto* array = reinterpret_cast<const sShader::RefArray*>(trans.getSlot(parameter));
        return array ? std::vector<ZeVector4>(array->mpData, array->mpData + array->mCount)
                     : std::vector<ZeVector4>();
    }
    /// The float a scalar slot holds.
    f32 scalar(u32 parameter) const {
        const u32 bits = u32(mTrans.getSlot(parameter));
        f32 value;
        std::memcpy(&value, &bits, 4);
        return value;
    }

    sResource* mpResource = nullptr;
    sShader* mpShader = nullptr;
    cTrans mTrans;
    std::vector<u8> mMemory;
    std::vector<u8> mVertices;
    std::vector<u16> mIndices;
    cTrans::Texture* mpScreen = nullptr;
    cTrans::Texture* mpDepth = nullptr;
    std::vector<cTrans::Texture*> mTextures;
};

/// A filter test whose camera system's camera 0 is the free camera `mEye`.
class FreeEyeFilterTest : public FilterTest {
protected:
    void SetUp() override {
        FilterTest::SetUp();
        mCameras = std::make_unique<sCamera>();
        mCameras->setCamera(0, &mEye);
    }
    void TearDown() override {
        mCameras.reset();
        FilterTest::TearDown();
    }
    /// The main scene with the camera at height `y` over (800, 800), looking level along +x.
    cTrans& seenFrom(f32 y) {
        mEye.mCameraPos = {800.0f, y, 800.0f};
        mEye.mTargetPos = {1800.0f, y, 800.0f};
        return seenThrough(scene(), mEye);
    }

    std::unique_ptr<sCamera> mCameras;
    uFreeCamera mEye;
};
