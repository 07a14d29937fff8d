/*
 * Checks a Direct3D 10 renderer in two ways: by comparing object and reference counts before and
 * after work, and by reading back the descriptions that Direct3D holds for the objects in use.
 * Four tests share the fixture's mpRender and its device, while the state description test calls a
 * static function and needs neither. Order matters throughout: stencil words and the reduction
 * flag are set before applyStates(), and display settings before reset(). Elements pass from
 * creation, through an optional use mark, to releaseElement(), and the element test then ends
 * frames before it compares counts.
 */
#include "FwTestMain.h"
#include "RenderElementTest.h"
#include "RenderTestDevice.h"
#include "ZeRandom.h"
#include "cTransBuffer.h"
#include "cTransTexture.h"
#include "cTransVertexDecl.h"

#include <algorithm>

namespace {

using E = cTrans::Element;

using RenderTables = RenderElementTest;

}  // namespace

// Each run creates 10,000 buffers over 100 frames and expects both counts to return to where they
// began, whichever number of job threads is set.
TEST_F(RenderTables, manyElementsWithRandomMarksAllGoOnOneAndFourJobThreads) {
    for (const u32 threads : {1u, 4u}) {
        SCOPED_TRACE(threads);
        FwTestMain main;
        main.setFrameThreads(threads);
        const u32 before = mpRender->getElementNum();
        // Direct3D 10 objects hold a reference on their device, so this second count can reveal a
        // buffer that has left the element list but was never freed.
        const ULONG references = deviceReferences();
        // The generator gets the thread count and nothing else, so a failing run can be repeated.
        ZeRandom random(threads);
        std::vector<E*> pending;
        for (u32 frame = 0; frame < 100; ++frame) {
            for (u32 i = 0; i < 100; ++i) {
                auto* buffer = new cTrans::VertexBuffer();
                buffer->create(16, 0);
                // 0 releases an unmarked buffer at once, 1 and 2 release a marked one at once, and
                // 3 marks the buffer and holds it back.
                const u32 dice = random.next() % 4;
                if (dice != 0)
                    buffer->setUseMark();
                if (dice == 3)
                    pending.push_back(buffer);
                else
                    mpRender->releaseElement(buffer);
            }
            // Some held elements are let go a few frames later, with their marks still set.
            while (pending.size() > 20) {
                // The oldest go first. With 20 held over and 25 more added in a frame, 25 are
                // released here: the 20 old ones and 5 of the new.
                mpRender->releaseElement(pending.front());
                pending.erase(pending.begin());
            }
            endFrame();
        }
        for (E* element : pending)
            mpRender->releaseElement(element);
        // The last held buffers still carry their marks, so two more frames end before the counts
        // are read.
        endFrame();
        endFrame();
        EXPECT_EQ(mpRender->getElementNum(), before);
        EXPECT_EQ(deviceReferences(), references);
    }
}

TEST_F(RenderTables, equalCodesShareTheirStateObjects) {
    constexpr u32 kCode = 0x27D042A3;
    // Counts are relative to this start, but the first applyStates() below must still meet a
    // combination that is new to the renderer.
    const u32 start = mpRender->getStateObjectNum();
    mpRender->setStencilWords(0, 0x12345678);
    mpRender->applyStates(kCode, sRender::kDefaultBlend);
    EXPECT_EQ(mpRender->getStateObjectNum(), start + 1);
    mpRender->setStencilWords(0, 0x00001110);
    mpRender->applyStates(kCode, sRender::kDefaultBlend);
    EXPECT_EQ(mpRender->getStateObjectNum(), start + 1) << "stencil off: B plays no part";

    // Taken once the default blend has been applied, so a changed stencil word should add a state
    // object without adding a blend description.
    const u32 blends = mpRender->getBDStateNum();
    mpRender->setStencilWords(0x3, 0xFFFF1138);
    mpRender->applyStates(kCode, sRender::kDefaultBlend);
    EXPECT_EQ(mpRender->getStateObjectNum(), start + 2);
    EXPECT_EQ(mpRender->getBDStateNum(), blends) << "the blend description is the same";

    ID3D10DepthStencilState* depth = nullptr;
    UINT reference = 0;
    device()->OMGetDepthStencilState(&depth, &reference);
    ASSERT_NE(depth, nullptr);
    D3D10_DEPTH_STENCIL_DESC desc = {};
    depth->GetDesc(&desc);
    // The getter hands out a counted reference, which has to be given back or it would keep the
    // state object alive.
    depth->Release();
    // A was 0x3, yet the reference is 1, so the word does not reach the device unchanged. B ends
    // in 0x38: 3 is REPLACE for the pass operation and 8 is ALWAYS for the comparison.
    EXPECT_EQ(reference, 1u);
    EXPECT_TRUE(desc.StencilEnable);
    EXPECT_EQ(desc.FrontFace.StencilPassOp, D3D10_STENCIL_OP_REPLACE);
    EXPECT_EQ(desc.FrontFace.StencilFunc, D3D10_COMPARISON_ALWAYS);

    mpRender->setStencilWords(0, 0x00001110);
    // The flag stays set on the renderer, so it is raised just for this one call and then lowered
    // again.
    mpRender->setReductionTarget(true);
    mpRender->applyStates(kCode, 0x06250625);
    mpRender->setReductionTarget(false);
    ID3D10BlendState* blend = nullptr;
    FLOAT factor[4];
    UINT mask = 0;
    device()->OMGetBlendState(&blend, factor, &mask);
    ASSERT_NE(blend, nullptr);
    D3D10_BLEND_DESC blendDesc = {};
    blend->GetDesc(&blendDesc);
    blend->Release();
    EXPECT_EQ(blendDesc.SrcBlendAlpha, D3D10_BLEND_ONE) << "a reduction target keeps its alpha";
    EXPECT_EQ(blendDesc.DestBlendAlpha, D3D10_BLEND_INV_SRC_ALPHA);
    EXPECT_EQ(blendDesc.SrcBlend, D3D10_BLEND_SRC_ALPHA);
    EXPECT_EQ(blendDesc.RenderTargetWriteMask[0], 0xF);
}

// Describes states without creating them, so the bit layout of the codes can be checked with no
// device.
TEST(RenderStateDescriptions, followTheCodes) {
    // The first four fields are the inputs to describeStates(), and the rest are the values
    // expected from them.
    struct Case {
        u32 mCode, mBlend, mA, mB;
        BOOL mAlphaToCoverage, mBlendEnable;
        u8 mWriteMask;
        D3D10_CULL_MODE mCull;
        BOOL mScissor, mMultisample, mDepth;
        D3D10_DEPTH_WRITE_MASK mDepthWrite;
        D3D10_COMPARISON_FUNC mDepthFunc;
        BOOL mStencil;
    };
    const Case cases[] = {
        // The block default: depth test and write, less-equal, front culling, scissor and multisampling.
        {0x27D042A3, 0x01220122, 0, 0x1110, FALSE, FALSE, 0xF, D3D10_CULL_FRONT, TRUE, TRUE, TRUE,
         D3D10_DEPTH_WRITE_MASK_ALL, D3D10_COMPARISON_LESS_EQUAL, FALSE},
        // Bit 28 swaps front and back culling; bit 2 asks for alpha to coverage with the default blend.
        {0x37D042A7, 0x01220122, 0, 0x1110, TRUE, FALSE, 0xF, D3D10_CULL_BACK, TRUE, TRUE, TRUE,
         D3D10_DEPTH_WRITE_MASK_ALL, D3D10_COMPARISON_LESS_EQUAL, FALSE},
        {0x10184040, 0x01220122, 0, 0x1110, FALSE, FALSE, 0x0, D3D10_CULL_FRONT, FALSE, FALSE, FALSE,
         D3D10_DEPTH_WRITE_MASK_ZERO, D3D10_COMPARISON_ALWAYS, FALSE},
        // No swap for "none"; no alpha to coverage while blending.
        {0x1088C045, 0x06250625, 1, 0xFFFF1138, FALSE, TRUE, 0x2, D3D10_CULL_NONE, FALSE, FALSE, TRUE,
         D3D10_DEPTH_WRITE_MASK_ZERO, D3D10_COMPARISON_ALWAYS, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mCode);
        // The structures start uninitialised, so describeStates() must write every field compared
        // below.
        D3D10_BLEND_DESC blend;
        D3D10_RASTERIZER_DESC rasterizer;
        D3D10_DEPTH_STENCIL_DESC depth;
        sRender::describeStates(c.mCode, c.mBlend, c.mA, c.mB, blend, rasterizer, depth);
        EXPECT_EQ(blend.AlphaToCoverageEnable, c.mAlphaToCoverage);
        EXPECT_EQ(blend.BlendEnable[0], c.mBlendEnable);
        // Blending is enabled per target in Direct3D 10, and only target 0 may have it on.
        EXPECT_EQ(blend.BlendEnable[1], FALSE);
        // For 0x06250625 the low byte 0x25 masks to 5, SRC_ALPHA, and the next byte is 6,
        // INV_SRC_ALPHA. The default 0x01220122 gives ONE and ZERO, which just replaces the
        // target, so blending is expected off.
        EXPECT_EQ(blend.SrcBlend, D3D10_BLEND(c.mBlend & 0x1F));
        EXPECT_EQ(blend.DestBlend, D3D10_BLEND((c.mBlend >> 8) & 0xFF));
        EXPECT_EQ(blend.RenderTargetWriteMask[0], c.mWriteMask);
        EXPECT_EQ(rasterizer.FillMode, D3D10_FILL_SOLID);
        EXPECT_EQ(rasterizer.CullMode, c.mCull);
        EXPECT_EQ(rasterizer.ScissorEnable, c.mScissor);
        EXPECT_EQ(rasterizer.MultisampleEnable, c.mMultisample);
        EXPECT_TRUE(rasterizer.DepthClipEnable);
        EXPECT_EQ(depth.DepthEnable, c.mDepth);
        EXPECT_EQ(depth.DepthWriteMask, c.mDepthWrite);
        EXPECT_EQ(depth.DepthFunc, c.mDepthFunc);
        EXPECT_EQ(depth.StencilEnable, c.mStencil);
        // 0xFFFF1138 gives 0xFF for both masks, while 0x1110 gives 0 for both.
        EXPECT_EQ(depth.StencilReadMask, u8(c.mB >> 16));
        EXPECT_EQ(depth.StencilWriteMask, u8(c.mB >> 24));
        EXPECT_EQ(depth.BackFace.StencilPassOp, D3D10_STENCIL_OP((c.mB >> 4) & 0xF));
        EXPECT_EQ(depth.FrontFace.StencilDepthFailOp, D3D10_STENCIL_OP((c.mB >> 12) & 0xF));
    }
}

TEST_F(RenderTables, aWindowedSizeChangeRecreatesTheTargetsInTheChosenFormatAndSampleCount) {
    mpRender->setHDRLevel(1);
    // Falls back to level 0 where level 1 is not supported, and the expected sample count follows:
    // 2 or 1.
    const u32 msaa = mpRender->isMSAASupported(1) ? 1 : 0;
    mpRender->setMSAA(msaa);
    // Created before the size change so that the end of the test can show it outlives both resets.
    auto* buffer = new cTrans::VertexBuffer();
    buffer->create(32, E::FlagDynamic);
    mpRender->changeDisplayMode(false, 800, 600, true);
    reset();

    ID3D10Resource* resource = nullptr;
    ASSERT_NE(mpRender->getOffScreenTarget(), nullptr);
    mpRender->getOffScreenTarget()->GetResource(&resource);
    D3D10_TEXTURE2D_DESC desc = {};
    static_cast<ID3D10Texture2D*>(resource)->GetDesc(&desc);
    resource->Release();
    EXPECT_EQ(desc.Width, 800u);
    EXPECT_EQ(desc.Height, 600u);
    EXPECT_EQ(desc.Format, DXGI_FORMAT_R10G10B10A2_UNORM);
    EXPECT_EQ(desc.SampleDesc.Count, msaa ? 2u : 1u);
    EXPECT_EQ(mpRender->getOffScreenSampleCount(), msaa ? 2u : 1u);
    // A separate off-screen depth buffer is expected only with multisampling.
    EXPECT_EQ(mpRender->getOffScreenDepth() != nullptr, msaa != 0);

    mpRender->getDepthStencilSurface()->GetResource(&resource);
    static_cast<ID3D10Texture2D*>(resource)->GetDesc(&desc);
    resource->Release();
    // This depth surface keeps its own 2048 by 2048 size and does not follow the 800 by 600
    // window.
    EXPECT_EQ(desc.Width, 2048u);
    EXPECT_EQ(desc.Height, 2048u);
    EXPECT_EQ(desc.Format, DXGI_FORMAT_R24G8_TYPELESS);

    struct Frame {
        cTrans::Texture* mpTexture;
        u32 mWidth, mHeight, mFormat;
    };
    // The pointers are fetched after one reset and used before the next, since a reset may replace
    // the textures. The cache frame has half the screen's width but its full height.
    const Frame frames[] = {{mpRender->getScreenTexture(), 800, 600, DXGI_FORMAT_R10G10B10A2_UNORM},
                            {mpRender->getScreenZTexture(), 800, 600, DXGI_FORMAT_R16_UNORM},
                            {mpRender->getCacheFrameTexture(), 400, 600, kTestTargetFormat}};
    for (const Frame& frame : frames) {
        ASSERT_NE(frame.mpTexture, nullptr);
        EXPECT_EQ(frame.mpTexture->getWidth(), frame.mWidth);
        EXPECT_EQ(frame.mpTexture->getHeight(), frame.mHeight);
        EXPECT_EQ(frame.mpTexture->getFormat(), frame.mFormat);
        EXPECT_EQ(frame.mpTexture->getFlags(), u32(E::FlagScreenSize | E::FlagRenderTarget));
    }
    EXPECT_EQ(mpRender->getReductionScreenTexture(), nullptr) << "\"EffectDetail\" is 1";
    // The recreated cache frame must hold known contents, not whatever was in memory.
    EXPECT_EQ(readBack(mpRender->getCacheFrameTexture()->getTexture(0), 0, 4, 1),
              (std::vector<u8>{0x00, 0x80, 0x00, 0x80}));

    // Effect detail 0 brings in the reduction textures, at half the screen size each way: 400 by
    // 300. It is followed by a reset before they are looked up.
    mpRender->setEffectDetail(0);
    reset();
    ASSERT_NE(mpRender->getReductionScreenTexture(), nullptr);
    EXPECT_EQ(mpRender->getReductionScreenTexture()->getWidth(), 400u);
    EXPECT_EQ(mpRender->getReductionScreenTexture()->getFormat(), u32(DXGI_FORMAT_R16G16B16A16_FLOAT));
    EXPECT_EQ(mpRender->getScreenReductionZTexture()->getHeight(), 300u);

    ASSERT_NE(buffer->lock(), nullptr) << "elements stay usable";
    buffer->unlock();
    mpRender->releaseElement(buffer);
}

TEST_F(RenderTables, shutdownLeavesNoDeviceObjectAlive) {
    ID3D10Device* device = mpRender->getDevice();
    // This extra reference keeps the device alive after the renderer is deleted, so its final
    // count can be read.
    device->AddRef();
    cTrans::Texture* temp = mpRender->getTempTexture("Pool", "t", 32, 32, kTestTargetFormat, 0);
    // Marked elements are released here with no frame end before shutdown, so deleting the
    // renderer has to free them itself.
    temp->setUseMark();
    mpRender->releaseElement(temp);
    mpRender->applyStates(0x27D042A3, sRender::kDefaultBlend);
    const u32 words[] = {cTrans::VertexDecl::makeWord(0, 0, 3, 1, 0), 0};
    mpRender->releaseElement(mpRender->getVertexDecl(words));
    auto* marked = new cTrans::VertexBuffer();
    marked->create(16, 0);
    marked->setUseMark();
    mpRender->releaseElement(marked);
    delete mpRender;
    // The fixture's member must not be left pointing at the deleted renderer.
    mpRender = nullptr;
    // Zero means the test held the last reference. A leaked texture, buffer, declaration or state
    // object would keep the count above it.
    EXPECT_EQ(device->Release(), 0u);
}
