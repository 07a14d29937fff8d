// The GPU particle system's draw records on the Wine device: the program's draw of a list's slice, the
// render state and parameters it records, and the sprite emulation through the primitive batcher.
#include "RenderTestDevice.h"
#include "cTransBuffer.h"
#include "sGpuParticle.h"
#include "sPrim.h"
#include "sResource.h"
#include "sShader.h"
#include "sShaderNames.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

using G = sGpuParticle;

// Records into a 256 KB command buffer with the resource and shader systems in place. Nothing is
// executed: the tests read the recorded items, records and parameter slots back from `mTrans`.
class GpuParticleDraws : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        share();
        // The program's engine package, installed by the build into its data folder.
        std::string folder = std::string("Z:") + HV_DATA_FOLDER;
        // The build's folder may use forward slashes; the resource system is given backslashes
        // behind Wine's Z: drive.
        for (char& c : folder)
            c = c == '/' ? '\\' : c;
        mpResource = std::make_unique<sResource>();
        mpResource->setRootDirectory(folder.c_str());
        mpShader = std::make_unique<sShader>();
        // `mTrans` is given pointers into this vector, so it must not be resized once the command
        // memory is set.
        mMemory.assign(0x40000, 0);
        mTrans.setCommandMemory(mMemory.data(), u32(mMemory.size()), mMemory.data(), nullptr, nullptr, 0, 0,
                                nullptr, nullptr, 0, 0);
        mTrans.resetScene(2, 0);
        // The viewport's width of 640 enters the pattern size checked further down.
        mTrans.setCamera(ZeMatrix::identity(), ZeMatrix::identity(), {0, 0, 640, 480});
    }
    /// The recorded items whose records are of `type`, with their keys.
    template <class R>
    std::vector<std::pair<u32, const R*>> records(u32 type) const {
        // The header is read first and the record is cast only if its type matches, so the caller
        // must pair `type` with the right `R`. The pointers returned lead into the command memory.
        std::vector<std::pair<u32, const R*>> out;
        for (u32 i = 0; i < mTrans.getTagNum(); ++i) {
            const cTrans::Item& item = mTrans.getItems()[i];
            const auto* header = static_cast<const cTrans::DrawHeader*>(mTrans.getRecord(item));
            if (header->mType == type)
                out.push_back({item.mKey, static_cast<const R*>(static_cast<const void*>(header))});
        }
        return out;
    }

    void TearDown() override {
        // Released by hand because the fixture's members would otherwise outlive the base class's
        // TearDown. The shader system goes before the resource system that was made ahead of it.
        mpShader.reset();
        mpResource.reset();
        RenderTest::TearDown();
    }

    std::unique_ptr<sResource> mpResource;
    std::unique_ptr<sShader> mpShader;
    std::vector<u8> mMemory;
    cTrans mTrans;
};

TEST_F(GpuParticleDraws, aListIsDrawnFromItsSliceUnderItsKeyBlendAndDepthState) {
    G system;
    ASSERT_TRUE(system.resize(30000));
    system.beginFrame();
    // This list of 100 moves the next one's slice to particle 100, so a draw that ignored the
    // slice's start would be noticed.
    G::List* first = system.createList(100);
    G::List* list = system.createList(25000);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(list, nullptr);
    G::Batch& batch = list->beginBatch(mTrans, 6);
    batch.mCellSize = 8;
    system.addParticles(batch, 0, 0x54000000, 100);
    system.addParticles(batch, 10, 0x54000000, -1);
    EXPECT_EQ(mTrans.getTagNum(), 0u) << "no particles or a negative key record nothing";
    system.addParticles(batch, 25000, 0x54000000, 100);
    // The sort order in the key's low 20 bits: 4095 - 100 = 3995 (0xF9B) in bits 8 to 19, so a
    // larger key argument sorts lower, and bits 6 to 13 of the list's address below it, which tell
    // lists of equal key apart.
    const u32 order = (4095u - 100u) << 8 | (u32(reinterpret_cast<uintptr_t>(list) >> 6) & 0xFF);
#if ZE_DX10
    const auto drawn = records<cTrans::DrawInstancedRecord>(cTrans::CommandDrawInstanced);
    ASSERT_EQ(drawn.size(), 1u);
    // The topology is in the low byte and the count above it: a strip of four vertices, repeated
    // for each particle as an instance.
    EXPECT_EQ(drawn[0].second->mTopologyCount, cTrans::TopologyTriangleStrip | 4u << 8);
    EXPECT_EQ(drawn[0].second->mInstanceNum, 25000u);
    EXPECT_EQ(drawn[0].second->mpStream->mSource[0].mOffset, 100u * 32) << "the points of the list's slice";
    EXPECT_EQ(drawn[0].second->mpStream->mSource[1].mStride, 8u) << "the four corners";
#else
    // Runs of 10,000 particles from the list's first vertex.
    const auto drawn = records<cTrans::DrawRecord>(cTrans::CommandDrawIndexed);
    ASSERT_EQ(drawn.size(), 3u);
    // 25,000 particles split into two full runs and a rest of 5,000.
    const u32 runs[3] = {10000, 10000, 5000};
    for (u32 i = 0; i < 3; ++i) {
        EXPECT_EQ(drawn[i].second->mTopologyCount, cTrans::TopologyTriangles | (2 * runs[i]) << 8) << i;
        EXPECT_EQ(drawn[i].second->mVertexNum, 4 * runs[i]) << i;
        // Four vertices per particle give 400, 40400 and 80400. The base vertex moves from run to
        // run while the indices start at 0 again, so one index pattern serves all the runs.
        EXPECT_EQ(drawn[i].second->mBaseVertex, s32(4 * (100 + 10000 * i))) << i;
        EXPECT_EQ(drawn[i].second->mStartIndex, 0u);
    }
#endif
    for (const auto& [key, record] : drawn) {
        EXPECT_EQ(key & 0xFFFFF, order);
        EXPECT_EQ(key >> 20 & 0xF, 6u) << "the batch's mode";
        EXPECT_EQ(record->mBlend, 0x02A20625u);
        EXPECT_EQ(record->mDrawState, G::kDepthState);
    }
    // The call with key -1 added none of its ten particles to the total.
    EXPECT_EQ(batch.mTotal, 25000u);

    // Forced reduction replaces the batch's mode 6 in the key's bits 20 to 23.
    system.setForceReduction(true);
    system.addParticles(batch, 5, 0, 0);
    EXPECT_EQ(mTrans.getItems()[mTrans.getTagNum() - 1].mKey >> 20 & 0xF, G::kReductionMode);
    system.endFrame();
    // 25,000 + 5: reduced particles are counted like the others.
    EXPECT_EQ(system.getParticleCount(), 25005u);
}

TEST_F(GpuParticleDraws, aListWithoutASliceCountsItsParticlesButDrawsNothing) {
    G system;
    ASSERT_TRUE(system.resize(1000));
    system.beginFrame();
    G::List* first = system.createList(300);
    G::List* second = system.createList(200);
    ASSERT_NE(second, nullptr);
    // Resizing inside the open frame lays the lists out again; the first keeps its 300 particles
    // and the second loses its slice.
    ASSERT_TRUE(system.resize(450));
    ASSERT_EQ(second->mpData, nullptr) << "300 + 200 is not below 450";
    for (G::List* list : {first, second})
        system.addParticles(list->beginBatch(mTrans, 6), 50, 0, 10);
#if ZE_DX10
    const u32 drawType = cTrans::CommandDrawInstanced;
#else
    const u32 drawType = cTrans::CommandDrawIndexed;
#endif
    EXPECT_EQ(records<cTrans::DrawHeader>(drawType).size(), 1u) << "only the list with a slice is drawn";
    system.endFrame();
    // Both batches of 50 count, the undrawn one too.
    EXPECT_EQ(system.getParticleCount(), 100u);
}

TEST_F(GpuParticleDraws, withoutATextureThePatternIsOneCellAtTheOrigin) {
    G system;
    system.beginFrame();
    G::List* list = system.createList(10);
    ASSERT_NE(list, nullptr);
    G::Batch& batch = list->beginBatch(mTrans, 6);
    batch.mCellSize = 8;
    // An origin and a cell layout that differ from the expected result, so the test shows that
    // they are dropped when the batch has no texture.
    batch.mPatternX = batch.mPatternY = 16;
    batch.mCellsPerRow = 3;
    batch.mCellNum = 6;
    system.addParticles(batch, 10, 0, 0);
    // The slot of a vector parameter holds the vector's address, unlike the row and total counts
    // below, which are in the slots themselves.
    const auto* pattern =
        reinterpret_cast<const ZeVector4*>(mTrans.getSlot(system.getParameter(G::ParamPatternSize)));
    ASSERT_NE(pattern, nullptr);
    EXPECT_EQ(pattern->x, 0.0f);
    EXPECT_EQ(pattern->y, 0.0f);
    EXPECT_EQ(pattern->z, 8.0f);
    // 8 × 640 / 1280 = 4.
    EXPECT_EQ(pattern->w, 8.0f * 640.0f / 1280.0f) << "pixels per size unit follow the viewport's width";
    const auto* texture =
        reinterpret_cast<const ZeVector4*>(mTrans.getSlot(system.getParameter(G::ParamInvTextureSize)));
    ASSERT_NE(texture, nullptr);
    // Without a texture the inverse size is 1 on both axes.
    EXPECT_EQ(texture->x, 1.0f);
    EXPECT_EQ(texture->y, 1.0f);
    // Integers in both programs: the Direct3D 9 execution turns them into float registers.
    EXPECT_EQ(mTrans.getSlot(system.getParameter(G::ParamPatternRowNum)), 1u);
    EXPECT_EQ(mTrans.getSlot(system.getParameter(G::ParamPatternTotalNum)), 1u);
    system.endFrame();
}

TEST_F(GpuParticleDraws, emulationQueuesSpritesOfThePointsCells) {
    G system;
    sPrim prim;
    prim.resetFrame();
    system.setPrimEmulation(true);
    system.setForceReduction(true);
    system.beginFrame();
    G::List* list = system.createList(2);
    ASSERT_NE(list, nullptr);
    // Clears both slots, since the test then writes just the fields it needs: the centre at byte
    // 0, the size at 16 and the cell at 19.
    std::memset(list->mpData, 0, 2 * G::kSlotSize);
    const f32 centre[3] = {1.0f, 2.0f, 3.0f};
    std::memcpy(list->mpData, centre, 12);
    // The size has eight fractional bits: 512 / 256 = 2.0.
    const u16 size = 512;
    std::memcpy(list->mpData + 16, &size, 2);
    list->mpData[19] = 7;  // cell 7 of 6: cell 1
    G::Batch& batch = list->beginBatch(mTrans, 6);
    batch.mCellSize = 8;
    batch.mCellsPerRow = 3;
    batch.mCellNum = 6;
    system.addParticles(batch, 1, 0, 5);
    // The sprites are queued in the primitive system's batch for this context's index, while their
    // records are in the context's own command memory.
    const sPrim::Batch& sprites = prim.getBatch(mTrans.getIndex());
    ASSERT_EQ(sprites.getCount(), 1u);
    const auto* record = static_cast<const sPrim::Record*>(mTrans.getRecord(sprites.getItems()[0]));
    const sPrim::Vertex& v = record->getVertices()[0];
    EXPECT_EQ(v.x, 1.0f);
    EXPECT_EQ(v.z, 3.0f);
    // 7 mod 6 is cell 1; with three cells per row that is column 1, row 0, and at 8 texels per
    // cell U is 8 and V is 0.
    EXPECT_EQ(v.mUV[0], 8) << "cell 1 at column 1";
    EXPECT_EQ(v.mUV[1], 0) << "of row 0";
    s16 scale;
    std::memcpy(&scale, v.mOptions, 2);
    EXPECT_EQ(scale, 512) << "scale 2.0";
    // Forced reduction is on in this test, yet the key base keeps the batch's mode 6.
    EXPECT_EQ(sprites.getKeyBase() & 0xF, 6u) << "forced reduction does not apply to emulation";
    system.endFrame();
}

TEST_F(GpuParticleDraws, switchesAreBooleansInDirect3D10AndFloatRegistersInDirect3D9) {
    mTrans.setSwitch(gCvFogEnable, true);
    // 0x3F800000 is the bit pattern of 1.0f. Off is 0 in both renderers, because 0.0f has no bits
    // set.
    EXPECT_EQ(mTrans.getSlot(gCvFogEnable), ZE_DX10 ? 1u : 0x3F800000u);
    mTrans.setSwitch(gCvFogEnable, false);
    EXPECT_EQ(mTrans.getSlot(gCvFogEnable), 0u);
}

}  // namespace
