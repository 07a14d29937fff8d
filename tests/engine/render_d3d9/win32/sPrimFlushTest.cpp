// The primitive system's frame pass on the renderer's recording contexts: batches sorted, merged and drawn
// in chunks on the job threads, with the renderer's frame surfaces deciding the layers.
#include "../../render_d3d10/PrimTestWriter.h"
#include "RenderTestDevice.h"
#include "ZeMemoryStream.h"
#include "rShader.h"
#include "sMain.h"
#include "sPrim.h"
#include "sShader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

using namespace primtest;

namespace {

class TestMain : public sMain {
public:
    void setFrameThreads(u32 count) { mJobThreadNumFrame = count; }
};

/// The engine's package, the primitive system and the renderer's eight contexts over one command buffer
/// and one vertex and index memory of the test.
class PrimFlush9 : public RenderTest {
protected:
    static constexpr u32 kSlice = 0x40000, kVertexSlice = 0x10000, kIndexSlice = 0x2000;  // in indices

    void SetUp() override {
        RenderTest::SetUp();
        share();
        mpShader = new sShader();
        std::ifstream file(std::filesystem::path(HV_DATA_FOLDER) / "nativePC/system/shader.bfx",
                           std::ios::binary);
        std::vector<u8> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        ZeMemoryStream stream(bytes.data(), u32(bytes.size()), ZeMemoryStream::AccessRead);
        ASSERT_TRUE(mPackage.load(stream));
        mpPrim = new sPrim();
    }
    void TearDown() override {
        delete mpPrim;
        delete mpShader;
        RenderTest::TearDown();
    }
    void layout() {
        constexpr u32 n = sRender::kTransNum;
        mCommand.assign(n * kSlice, 0);
        mVertices.assign(n * kVertexSlice, 0);
        mIndices.assign(n * kIndexSlice * 2, 0);
        for (u32 i = 0; i < n; ++i) {
            cTrans& trans = mpRender->getTrans(i);
            trans.setCommandMemory(mCommand.data() + i * kSlice, kSlice, mCommand.data(), nullptr,
                                   mVertices.data(), i * kVertexSlice, kVertexSlice, nullptr, mIndices.data(),
                                   i * kIndexSlice, kIndexSlice);
            primScene(trans);
        }
        mpPrim->resetFrame();
    }

    sShader* mpShader = nullptr;
    rShader mPackage;
    sPrim* mpPrim = nullptr;
    std::vector<u8> mCommand, mVertices, mIndices;
};

TEST_F(PrimFlush9, oneAndFourJobThreadsGiveTheSameDrawsInKeyOrder) {
    TestMain main;
    struct Draw {
        u32 mKey, mTopologyCount, mBlend, mVertexNum, mColour;
        bool operator==(const Draw&) const = default;
    };
    std::vector<Draw> draws[2];
    for (u32 run = 0; run < 2; ++run) {
        main.setFrameThreads(run == 0 ? 1 : 4);
        layout();
        // Four units record on the job threads (all on one with one thread). Each primitive is its own run
        // (a depth bucket of its own), so chunk borders change nothing.
        for (u32 c = 0; c < 4; ++c) {
            sPrim::Batch& batch = *mpPrim->begin(&mpRender->getTrans(run == 0 ? 0 : c), 10, this);
            for (u32 i = 0; i < 15; ++i) {
                const u32 n = c * 15 + i;
                ASSERT_TRUE(sprite(batch, (n % 3) ? kAlphaBlend : kAdditive, s32(n * 64 + 5), f32(n * 4), 0,
                                   f32(n * 4 + 8), 8, 0x80000000 | n * 0x040302));
            }
        }
        mpPrim->flush(&mpRender->getTrans(0));
        EXPECT_EQ(mpPrim->getPrimNum(), 60u);
        for (u32 t = 0; t < sRender::kTransNum; ++t) {
            const cTrans& trans = mpRender->getTrans(t);
            for (u32 i = 0; i < trans.getTagNum(); ++i) {
                const cTrans::Item& item = trans.getItems()[i];
                const auto* d = static_cast<const cTrans::DrawRecord*>(trans.getRecord(item));
                if (d->mType != cTrans::CommandDrawIndexed)
                    continue;
                const auto* first = reinterpret_cast<const sPrim::Vertex*>(
                    mVertices.data() + d->mpStream->mSource[0].mOffset + d->mBaseVertex * sPrim::kVertexSize);
                // The low byte is the chunk's number.
                draws[run].push_back(
                    {item.mKey & ~0xFFu, d->mTopologyCount, d->mBlend, d->mVertexNum, first->mColour});
            }
        }
        // The order the render list executes them in.
        std::sort(draws[run].begin(), draws[run].end(),
                  [](const Draw& a, const Draw& b) { return a.mKey < b.mKey; });
    }
    ASSERT_EQ(draws[0].size(), 60u);
    EXPECT_TRUE(draws[0] == draws[1]);
    // Farthest first: the last primitive recorded has the largest depth key.
    EXPECT_EQ(draws[0].front().mColour, recordColour(0x80000000 | 59 * 0x040302));
    EXPECT_EQ(draws[0].front().mVertexNum, 4u);
    EXPECT_EQ(draws[0].front().mTopologyCount, cTrans::TopologyTriangleStrip | 4u << 8);
}

TEST_F(PrimFlush9, withAReducedSceneEveryLayer6DrawMovesToLayer7) {
    // Effect detail 1 has no reduced scene texture; the other levels have one.
    for (u32 detail : {1u, 0u}) {
        SCOPED_TRACE(detail);
        mpRender->setEffectDetail(detail);
        reset();
        ASSERT_EQ(mpRender->getReductionScreenTexture() != nullptr, detail != 1);
        layout();
        cTrans& trans = mpRender->getTrans(0);
        sPrim::Batch& batch = *mpPrim->begin(&trans, 6, this);
        // A near primitive, and one that never moves.
        ASSERT_TRUE(sprite(batch, kAlphaBlend, 4000, 0, 0, 8, 8, 0x80FFFFFF));
        ASSERT_TRUE(sprite(batch, kAlphaBlend | sPrim::FlagNoPass7, 3000, 0, 0, 8, 8, 0x80FFFFFF));
        mpPrim->flush(&trans);
        std::vector<u32> layers;
        for (u32 i = 0; i < trans.getTagNum(); ++i) {
            const cTrans::Item& item = trans.getItems()[i];
            if (static_cast<const cTrans::DrawRecord*>(trans.getRecord(item))->mType ==
                cTrans::CommandDrawIndexed)
                layers.push_back((item.mKey >> 20) & 0xF);
        }
        EXPECT_EQ(layers, (std::vector<u32>{detail == 1 ? 6u : 7u, 6u}));
    }
}

}  // namespace
