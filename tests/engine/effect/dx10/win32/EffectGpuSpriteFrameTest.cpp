// GPU sprites on the Wine device: squares of their sizes textured from their cells, the same squares
// through the primitive batcher, the points in the frame's buffer and the draw records of several views.
#include "EffectDrawFrameFixture.h"
#include "EffectGpuSprite.h"
#include "cTransBuffer.h"
#include "sGpuParticle.h"

#include <d3d10.h>

using namespace effect_test;

namespace {

class GpuSpriteFrame : public EffectDrawFrame {
protected:
    // A viewport of 1,280 pixels: a point's size in pixels is then its size in world units, as the
    // emulation draws it.
    GpuSpriteFrame() {
        mCell = 16;
        mWidth = 1280;
        mHeight = 720;
    }
    void SetUp() override {
        EffectDrawFrame::SetUp();
        mpGpu = std::make_unique<sGpuParticle>();
        write("gpucells", "efa", gpuCellAnimation(16));
    }
    void TearDown() override {
        mpRender->waitRender();
        mpUnits.reset();
        mpGpu.reset();
        EffectDrawFrame::TearDown();
    }
    /// A GPU sprite element at `pos` showing cell `cell` as a square of `side` pixels, opaque.
    uEffectEdit* gpuSprite(const ZeVector3& pos, u8 cell, f32 side) {
        // side = size x cell size x viewport width / 1280
        const f32 width = f32(mpRender->getBackBufferSize().w);
        return play(gpuSpriteBlock(cell, side * 1280.0f / (16.0f * width)), pos);
    }
    /// One frame of the GPU particles around the renderer's frame; the picture.
    std::vector<u32> gpuDraw() {
        mpGpu->beginFrame();
        mpPrim->resetFrame();
        frame();
        mpGpu->endFrame();
        mpPrim->resetFrame();
        return shown();
    }
    /// The whole of a buffer copied out through a staging buffer.
    std::vector<u8> readBuffer(ID3D10Buffer* buffer, u32 size) {
        D3D10_BUFFER_DESC desc = {};
        desc.ByteWidth = size;
        desc.Usage = D3D10_USAGE_STAGING;
        desc.CPUAccessFlags = D3D10_CPU_ACCESS_READ;
        ID3D10Buffer* staging = nullptr;
        std::vector<u8> out(size);
        if (FAILED(device()->CreateBuffer(&desc, nullptr, &staging)))
            return {};
        device()->CopyResource(staging, buffer);
        void* data = nullptr;
        if (SUCCEEDED(staging->Map(D3D10_MAP_READ, 0, &data))) {
            std::memcpy(out.data(), data, size);
            staging->Unmap();
        }
        staging->Release();
        return out;
    }
    /// Pixels inside the squares near their colours, every other the background.
    void expectSquares(const std::vector<u32>& picture, const cTrans::Rect (&rect)[2],
                       const u32 (&colour)[2]) {
        for (s32 y = 0; y < 64; ++y) {
            for (s32 x = 0; x < 64; ++x) {
                u32 expected = kBackground;
                for (u32 i = 0; i < 2; ++i) {
                    if (x >= rect[i].x0 && x < rect[i].x1 && y >= rect[i].y0 && y < rect[i].y1)
                        expected = colour[i];
                }
                expected = texel(expected) | 0xFF000000;
                ASSERT_TRUE(near2(at(picture, x, y), expected))
                    << x << "," << y << ": " << std::hex << at(picture, x, y) << " not " << expected;
            }
        }
    }

    std::unique_ptr<sGpuParticle> mpGpu;
};

TEST_F(GpuSpriteFrame, spritesDrawSquaresOfTheirSizesFromTheirCellsOnTheGpuAndThroughTheBatcher) {
    // World x and y run right and up from pixel (32, 32).
    gpuSprite({-12, 10, 0}, 1, 16.0f);
    gpuSprite({14, -12, 0}, 2, 8.0f);
    const cTrans::Rect squares[2] = {{12, 14, 28, 30}, {42, 40, 50, 48}};
    const u32 colours[2] = {kCells[1], kCells[2]};
    for (bool emulation : {false, true}) {
        SCOPED_TRACE(emulation ? "emulation" : "points");
        mpGpu->setPrimEmulation(emulation);
        expectSquares(gpuDraw(), squares, colours);
        EXPECT_EQ(mpGpu->getParticleCount(), 2u);
    }
}

TEST_F(GpuSpriteFrame, theFramesBufferHoldsEachListsPointsAtItsSlice) {
    uEffectEdit* a = gpuSprite({1, 2, 3}, 0, 8.0f);
    uEffectEdit* b = gpuSprite({-4, 5, -6}, 2, 16.0f);
    mpGpu->beginFrame();
    mpPrim->resetFrame();
    frame();
    cTrans::VertexBuffer* buffer = mpGpu->getRing().getCurrent();
    mpGpu->endFrame();
    mpRender->waitRender();
    const std::vector<u8> bytes = readBuffer(buffer->getBuffer(), buffer->getSize());
    ASSERT_EQ(bytes.size(), size_t(buffer->getSize()));
    const f32 width = f32(mpRender->getBackBufferSize().w);
    u32 slice = 0;
    for (uEffectEdit* unit : {a, b}) {
        const auto* list = static_cast<const sGpuParticle::List*>(unit->getElement(0)->mpGpuEmitter);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->mStart, slice);
        const u8* point = bytes.data() + 32 * list->mStart;
        const ZeVector3& pos = unit->getPos();
        f32 xyz[3];
        std::memcpy(xyz, point, 12);
        EXPECT_EQ(xyz[0], pos.x);
        EXPECT_EQ(xyz[1], pos.y);
        EXPECT_EQ(xyz[2], pos.z);
        const u8 white[4] = {0xFF, 0xFF, 0xFF, 0xFF};
        EXPECT_EQ(std::memcmp(point + 12, white, 4), 0);
        u16 size;
        std::memcpy(&size, point + 16, 2);
        const f32 side = unit == a ? 8.0f : 16.0f;
        EXPECT_EQ(size, u16(side * 1280.0f / (16.0f * width) * 256.0f));
        EXPECT_EQ(point[19], unit == a ? 0 : 2);
        const u8 tail[12] = {0, 0, 0, 0, 0x01, 0x80, 0x01, 0x80, 0, 0, 0, 0};
        EXPECT_EQ(std::memcmp(point + 20, tail, 12), 0);
        slice += list->mCount;
    }
}

TEST_F(GpuSpriteFrame, aListIsWrittenOnceAndDrawnInEveryView) {
    uEffectEdit* unit = gpuSprite({0, 0, -5}, 1, 8.0f);
    auto* list = static_cast<sGpuParticle::List*>(unit->getElement(0)->mpGpuEmitter);
    ASSERT_NE(list, nullptr);
    std::vector<u8> memory[2];
    cTrans views[2];
    mpGpu->beginFrame();
    mpPrim->resetFrame();
    for (u32 i = 0; i < 2; ++i)
        plainView(views[i], memory[i], i);
    // The instanced draws of a view with their sort keys.
    auto records = [](const cTrans& view) {
        std::vector<std::pair<u32, const cTrans::DrawInstancedRecord*>> out;
        for (u32 i = 0; i < view.getTagNum(); ++i) {
            const cTrans::Item& item = view.getItems()[i];
            const auto* header = static_cast<const cTrans::DrawHeader*>(view.getRecord(item));
            if (header->mType == cTrans::CommandDrawInstanced)
                out.push_back({item.mKey, static_cast<const cTrans::DrawInstancedRecord*>(header)});
        }
        return out;
    };
    mpDraw->drawElement(*unit, &views[0], *unit->getElement(0), nullptr, false);
    EXPECT_EQ(list->mFill.load(), 1);
    list->mpData[0] ^= 0xFF;  // a second write would put the position back
    const u8 marked = list->mpData[0];
    mpGpu->setForceReduction(true);
    mpDraw->drawElement(*unit, &views[1], *unit->getElement(0), nullptr, false);
    EXPECT_EQ(list->mpData[0], marked) << "the second view writes nothing";
    for (u32 i = 0; i < 2; ++i) {
        const auto drawn = records(views[i]);
        ASSERT_EQ(drawn.size(), 1u) << i;
        EXPECT_EQ(drawn[0].second->mInstanceNum, 1u);
        EXPECT_EQ(drawn[0].second->mTopologyCount, cTrans::TopologyTriangleStrip | 4u << 8);
        const u32 mode = i == 0 ? unit->getElement(0)->mDrawKind & 0xFu : sGpuParticle::kReductionMode;
        EXPECT_EQ(drawn[0].first >> 20 & 0xF, mode) << "forced reduction draws in mode 7";
    }
    mpGpu->endFrame();
    EXPECT_EQ(mpGpu->getParticleCount(), 2u) << "counted in both views";

    // Without a slice the list draws nothing but its particle is counted.
    ASSERT_TRUE(mpGpu->resize(4));
    mpGpu->beginFrame();
    const u32 before = views[0].getTagNum();
    mpDraw->drawElement(*unit, &views[0], *unit->getElement(0), nullptr, false);
    EXPECT_EQ(views[0].getTagNum(), before);
    mpGpu->endFrame();
    EXPECT_EQ(mpGpu->getParticleCount(), 1u);
}

}  // namespace
