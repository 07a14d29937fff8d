// The GPU particle system on the Wine device: its ring of six dynamic buffers, the lists' slices of the
// frame's buffer through creation, removal, layout and resizing, the draw geometry, the count and the
// blend codes.
#include "sGpuParticle.h"
#include "RenderTestDevice.h"
#include "cTransBuffer.h"

#include <cstring>
#include <set>
#include <vector>

namespace {

using G = sGpuParticle;

class GpuParticles : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        share();
    }
};

TEST_F(GpuParticles, aRingOfSixDynamicBuffersTurnsOncePerFrame) {
    G system;
    EXPECT_EQ(G::spInstance, &system);
    ASSERT_EQ(system.getCapacity(), G::kDefaultCapacity);
    ASSERT_EQ(system.getRing().getNum(), G::kRingNum);
    EXPECT_EQ(system.getRing().getSize(), G::kDefaultCapacity * G::kSlotSize);
    // A set keeps one entry per address, so six entries after six frames mean that no buffer came
    // up twice.
    std::set<cTrans::VertexBuffer*> seen;
    for (u32 frame = 0; frame < G::kRingNum; ++frame) {
        system.beginFrame();
        ASSERT_TRUE(system.isFrameActive()) << frame;
        seen.insert(system.getRing().getCurrent());
        system.endFrame();
        EXPECT_FALSE(system.isFrameActive());
    }
    EXPECT_EQ(seen.size(), size_t(G::kRingNum)) << "six frames pass before a buffer is written again";
    ASSERT_NE(system.getGeometry(), nullptr);
#if !ZE_DX10
    // Two triangles over each particle's four vertices, for at most 10,000 particles.
    G::Geometry& buffer = *system.getGeometry();
    // The indices are 16 bits wide, hence half the byte size: 8,192 particles × 6 indices = 49,152
    // entries.
    std::vector<u16> pattern(buffer.getSize() / 2);
    // If the lock fails, the pattern stays zero and the comparisons below report it.
    if (const void* data = buffer.lock()) {
        std::memcpy(pattern.data(), data, buffer.getSize());
        buffer.unlock();
    }
    ASSERT_EQ(pattern.size(), size_t(G::kDefaultCapacity) * 6);
    const u16 first[6] = {0, 1, 2, 1, 2, 3};
    // The last particle is 8,191, and its first vertex is 4 × 8,191 = 32,764.
    const u16 last[6] = {32764, 32765, 32766, 32765, 32766, 32767};
    for (u32 k = 0; k < 6; ++k) {
        EXPECT_EQ(pattern[k], first[k]) << k;
        EXPECT_EQ(pattern[pattern.size() - 6 + k], last[k]) << k;
    }
    ASSERT_TRUE(system.resize(25000));
    // Six indices of two bytes make 12 bytes per particle. The size stops at 10,000 particles
    // although the capacity is 25,000; their 40,000 vertices are still within reach of a 16-bit
    // index.
    EXPECT_EQ(system.getGeometry()->getSize(), 10000u * 12) << "the index buffer holds 10,000 particles";
#endif
}

TEST_F(GpuParticles, listsTakeSlicesStrictlyBelowTheCapacity) {
    G system;
    EXPECT_EQ(system.createList(8192), nullptr) << "8,192 is not below 8,192";
    G::List* whole = system.createList(8191);
    ASSERT_NE(whole, nullptr);
    // The mark alone frees nothing. The list goes, and its share of the capacity with it, when the
    // next frame begins; `whole` must not be used after that.
    whole->mRemove = true;
    system.beginFrame();
    EXPECT_EQ(system.getUse(), 0u);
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
    // The refused list of 4,096 took no room, so this one starts right behind `a`.
    EXPECT_EQ(c->mStart, 4096u);
    EXPECT_EQ(c->mpData, frame + 4096 * G::kSlotSize);
    // Totals written by hand into two of the list's batches; the end of the frame adds them up to
    // 12.
    c->mBatch[0].mTotal = 7;
    c->mBatch[3].mTotal = 5;
    system.endFrame();
    EXPECT_EQ(system.getParticleCount(), 12u);

    a->mRemove = true;
    system.beginFrame();
    EXPECT_EQ(system.getFirst(), c) << "the removed list is gone";
    EXPECT_EQ(system.getUse(), 100u);
    EXPECT_EQ(c->mStart, 0u) << "its particles go to the lists laid out after it";
    // Slices are laid out anew at the start of a frame, in that frame's buffer, so an `mpData`
    // kept from an earlier frame is stale.
    EXPECT_EQ(c->mpData, system.getRing().getLock());
    EXPECT_EQ(c->mBatch[0].mTotal, 0u) << "the layout clears the totals";

    // Switching the system off stops new lists from being made; the layout still gives the
    // existing ones their slices.
    system.setActive(false);
    EXPECT_EQ(system.createList(1), nullptr);
    system.endFrame();
    system.beginFrame();
    EXPECT_NE(c->mpData, nullptr) << "existing lists keep drawing while inactive";
    system.endFrame();
}

TEST_F(GpuParticles, aResizeInAnOpenFrameLaysTheListsOutAgainSkippingWhatDoesNotFit) {
    G system;
    ASSERT_TRUE(system.resize(1000));
    system.beginFrame();
    // 300 + 200 + 100 = 600 fits below 1,000, so all three lists have a slice before the resize.
    G::List* lists[3] = {system.createList(300), system.createList(200), system.createList(100)};
    for (G::List* list : lists)
        ASSERT_NE(list, nullptr);
    ASSERT_TRUE(system.resize(450));
    EXPECT_TRUE(system.isFrameActive()) << "the frame is locked again";
    u8* frame = system.getRing().getLock();
    EXPECT_EQ(lists[0]->mStart, 0u);
    EXPECT_EQ(lists[0]->mpData, frame);
    // A fill count of 1 together with a null `mpData` marks a list without a slice; one with a
    // slice starts at 0.
    EXPECT_EQ(lists[1]->mFill.load(), 1) << "300 + 200 is not below 450";
    EXPECT_EQ(lists[1]->mpData, nullptr);
    EXPECT_EQ(lists[1]->mStart, 0u);
    // 300 + 100 = 400 is below 450, so a later, smaller list still fits after one that was
    // skipped.
    EXPECT_EQ(lists[2]->mStart, 300u) << "the offset did not move past the skipped list";
    EXPECT_EQ(lists[2]->mpData, frame + 300 * G::kSlotSize);
    system.endFrame();
}

TEST_F(GpuParticles, withoutARingNothingIsMadeAndNoListGetsASlice) {
    G system;
    system.beginFrame();
    G::List* list = system.createList(10);
    ASSERT_NE(list, nullptr);
    // A capacity of 0 is accepted. It takes the ring away in the middle of the frame and closes
    // the frame, but the list object stays.
    ASSERT_TRUE(system.resize(0));
    EXPECT_FALSE(system.isFrameActive());
    EXPECT_EQ(system.getCapacity(), 0u);
    EXPECT_EQ(system.createList(1), nullptr);
    // The calls of a frame stay allowed without a ring; `beginFrame` then leaves the frame
    // inactive.
    system.endFrame();
    system.beginFrame();
    EXPECT_FALSE(system.isFrameActive());
    EXPECT_EQ(list->mpData, nullptr);
    EXPECT_EQ(list->mFill.load(), 1);
    system.endFrame();
}

// A plain TEST, since `blendState` is static and needs no device. In the code the source is in the
// low bits, the operation from bit 5 and the destination from bit 8, under a fixed 0x02A2. For
// 0x43000080 these are 3 + 1, 4 + 1 and 4 + 1, which gives 0x5A4.
TEST(GpuParticleBlend, flagWordsGiveBlendCodes) {
    struct Case {
        u32 mFlags;
        u32 mCode;
    };
    // Destination (bits 28-31) and source (24-27) factor indexes + 1, operation (5-7) + 1.
    const Case cases[] = {
        {0x00000000, 0x02A20121}, {0x54000000, 0x02A20625}, {0x5A000000, 0x02A2062B},
        {0x21000020, 0x02A20342}, {0x43000080, 0x02A205A4}, {0x00FFFF1F, 0x02A20121},
    };
    // The last case sets just bits outside the three fields (0 to 4 and 8 to 23) and must give the
    // same code as 0.
    for (const Case& c : cases)
        EXPECT_EQ(G::blendState(c.mFlags), c.mCode) << std::hex << c.mFlags;
}

}  // namespace
