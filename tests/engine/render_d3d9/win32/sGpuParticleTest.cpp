// The Direct3D 9 GPU particle system on the Wine device: its ring of six dynamic buffers, the lists' slices
// of the frame's buffer through allocation, removal, layout and resizing, the index pattern and the count.
#include "sGpuParticle.h"
#include "RenderTestDevice.h"
#include "cTransBuffer.h"

#include <cstring>
#include <set>
#include <vector>

namespace {

using G = sGpuParticle;

// Every test starts with a live renderer but no particle system. Each one builds its own on the
// stack, so it is destroyed before the fixture's teardown runs.
class GpuParticles9 : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        create();
    }
    // The buffer's size is in bytes, two to an index. If the lock fails, the result keeps its full
    // length but holds zeros, so a size check still passes and the value checks fail.
    static std::vector<u16> indices(cTrans::IndexBuffer& buffer) {
        std::vector<u16> out(buffer.getSize() / 2);
        if (const void* data = buffer.lock()) {
            std::memcpy(out.data(), data, buffer.getSize());
            buffer.unlock();
        }
        return out;
    }
};

TEST_F(GpuParticles9, aRingOfSixDynamicBuffersTurnsOncePerFrame) {
    G system;
    EXPECT_EQ(G::spInstance, &system);
    ASSERT_EQ(system.getCapacity(), G::kDefaultCapacity);
    ASSERT_EQ(system.getRing().getNum(), G::kRingNum);
    // A particle takes 128 bytes and four vertices, so 32 bytes a vertex.
    EXPECT_EQ(system.getRing().getSize(), G::kDefaultCapacity * 128);
    EXPECT_EQ(system.getRing().getVertexNum(), G::kDefaultCapacity * 4);
    // The set keeps distinct pointers only, so six entries after six frames prove that no buffer
    // came round twice.
    std::set<cTrans::VertexBuffer*> seen;
    for (u32 frame = 0; frame < G::kRingNum; ++frame) {
        system.beginFrame();
        ASSERT_TRUE(system.isFrameActive()) << frame;
        seen.insert(system.getRing().getCurrent());
        system.endFrame();
        EXPECT_FALSE(system.isFrameActive());
    }
    EXPECT_EQ(seen.size(), size_t(G::kRingNum)) << "six frames pass before a buffer is written again";
    const std::vector<u16> pattern = indices(*system.getIndexBuffer());
    ASSERT_EQ(pattern.size(), size_t(G::kDefaultCapacity) * 6);
    const u16 first[6] = {0, 1, 2, 1, 2, 3};
    // The last of the 8,192 particles starts at vertex 8,191 * 4 = 32,764. Its two triangles share
    // the edge between its second and third vertex, like those of the first particle.
    const u16 last[6] = {32764, 32765, 32766, 32765, 32766, 32767};
    for (u32 k = 0; k < 6; ++k) {
        EXPECT_EQ(pattern[k], first[k]) << k;
        EXPECT_EQ(pattern[pattern.size() - 6 + k], last[k]) << k;
    }
    ASSERT_TRUE(system.resize(25000));
    // At 12 bytes a particle (six 16-bit indices), 10,000 particles reach vertex 39,999, while
    // 25,000 would need vertex 99,999, beyond what 16 bits can hold.
    EXPECT_EQ(system.getIndexBuffer()->getSize(), 10000u * 12) << "the index buffer holds 10,000 particles";
}

TEST_F(GpuParticles9, listsTakeSlicesBelowTheCapacityAndRemovedListsGiveThemBack) {
    G system;
    system.beginFrame();
    u8* frame = system.getRing().getLock();
    ASSERT_NE(frame, nullptr);
    G::List* a = system.createList(4096);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->mStart, 0u);
    EXPECT_EQ(a->mpData, frame);
    EXPECT_EQ(a->mFill.load(), 0);
    EXPECT_EQ(system.createList(4096), nullptr) << "4,096 + 4,096 is not below 8,192";
    G::List* c = system.createList(100);
    ASSERT_NE(c, nullptr);
    // The refused request took nothing, so this slice starts right after the first list's 4,096
    // particles.
    EXPECT_EQ(c->mStart, 4096u);
    EXPECT_EQ(c->mpData, frame + 4096 * 128);
    // The count adds up the batches of a list: 7 + 5 = 12.
    c->mBatch[0].mTotal = 7;
    c->mBatch[3].mTotal = 5;
    system.endFrame();
    EXPECT_EQ(system.getParticleCount(), 12);

    // Setting the flag only marks the list. The next beginFrame drops it and lays out the rest
    // from 0, so `a` is not used after that.
    a->mRemove = true;
    system.beginFrame();
    EXPECT_EQ(system.getFirst(), c) << "the removed list is gone";
    EXPECT_EQ(system.getUse(), 100u);
    EXPECT_EQ(c->mStart, 0u) << "its particles go to the lists laid out after it";
    EXPECT_EQ(c->mpData, system.getRing().getLock());
    EXPECT_EQ(c->mBatch[0].mTotal, 0u) << "the layout clears the totals";

    // 100 + 8,000 = 8,100 is below 8,192, so the list gets a slice now and loses it when the ring
    // shrinks.
    G::List* d = system.createList(8000);
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(system.resize(4096)) << "resized in an open frame";
    EXPECT_TRUE(system.isFrameActive()) << "the frame is locked again";
    EXPECT_EQ(c->mpData, system.getRing().getLock());
    EXPECT_EQ(c->mFill.load(), 0);
    EXPECT_EQ(d->mpData, nullptr) << "100 + 8,000 does not fit 4,096: no slice";
    // A list with a slice has a fill of 0, and one without has 1.
    EXPECT_EQ(d->mFill.load(), 1);
    EXPECT_EQ(d->mStart, 0u);

    system.setActive(false);
    EXPECT_EQ(system.createList(1), nullptr);
    system.endFrame();
    system.beginFrame();
    EXPECT_NE(c->mpData, nullptr) << "existing lists keep drawing while inactive";
    system.endFrame();
}

TEST_F(GpuParticles9, withoutARingNothingIsAllocatedAndNoListGetsASlice) {
    G system;
    system.beginFrame();
    G::List* list = system.createList(10);
    // Created while the ring still exists, so that the resize to 0 has an existing list to deal
    // with.
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(system.resize(0));
    EXPECT_FALSE(system.isFrameActive());
    EXPECT_EQ(system.getCapacity(), 0u);
    EXPECT_EQ(system.createList(1), nullptr);
    system.endFrame();
    system.beginFrame();
    EXPECT_FALSE(system.isFrameActive());
    EXPECT_EQ(list->mpData, nullptr);
    EXPECT_EQ(list->mFill.load(), 1);
    system.endFrame();
}

}  // namespace
