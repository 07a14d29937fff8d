/*
 * Checks how vertex and index buffers turn creation flags into a Direct3D 9 usage and pool, how
 * their lock behaves, and which of them lose their device buffer around a reset. The tests that
 * make buffers use new and create, compare the device's own description with the expected one, and
 * hand the elements to the renderer's releaseElement instead of deleting them. The reset case
 * calls releaseDevice and restoreDevice directly, without resetting the device. The last test only
 * looks at buffers the renderer holds itself.
 */
#include "cTransBuffer.h"
#include "RenderTestDevice.h"

#include <d3d9.h>

#include <cstring>

namespace {

using E = cTrans::Element;

class RenderBuffers : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        share();
    }
};

TEST_F(RenderBuffers, creationFlagsChooseUsageAndPool) {
    struct Case {
        u32 mFlags;
        DWORD mUsage;
        D3DPOOL mPool;
    };
    // The managed flag decides the pool and the write-only flag the usage, so the last row
    // combines both. Dynamic appears only with the default pool, because Direct3D 9 refuses
    // D3DUSAGE_DYNAMIC in the managed pool.
    const Case kCases[] = {
        {0, 0, D3DPOOL_DEFAULT},
        {E::FlagWriteOnly, D3DUSAGE_WRITEONLY, D3DPOOL_DEFAULT},
        {E::FlagWriteOnly | E::FlagDynamic, D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC, D3DPOOL_DEFAULT},
        {E::FlagManaged, 0, D3DPOOL_MANAGED},
        {E::FlagWriteOnly | E::FlagManaged, D3DUSAGE_WRITEONLY, D3DPOOL_MANAGED},
    };
    for (const Case& c : kCases) {
        auto* vertices = new cTrans::VertexBuffer();
        vertices->create(256, c.mFlags);
        auto* indices = new cTrans::IndexBuffer();
        indices->create(64, c.mFlags);
        // GetDesc is called through these pointers next, so a null one has to end the test here;
        // the streamed flags tell which row failed.
        ASSERT_NE(vertices->getBuffer(), nullptr) << c.mFlags;
        ASSERT_NE(indices->getBuffer(), nullptr) << c.mFlags;
        D3DVERTEXBUFFER_DESC vertexDesc = {};
        vertices->getBuffer()->GetDesc(&vertexDesc);
        EXPECT_EQ(vertexDesc.Size, 256u) << c.mFlags;
        EXPECT_EQ(vertexDesc.Usage, c.mUsage) << c.mFlags;
        EXPECT_EQ(vertexDesc.Pool, c.mPool) << c.mFlags;
        D3DINDEXBUFFER_DESC indexDesc = {};
        indices->getBuffer()->GetDesc(&indexDesc);
        EXPECT_EQ(indexDesc.Size, 64u) << c.mFlags;
        EXPECT_EQ(indexDesc.Format, D3DFMT_INDEX16) << c.mFlags;
        EXPECT_EQ(indexDesc.Usage, c.mUsage) << c.mFlags;
        EXPECT_EQ(indexDesc.Pool, c.mPool) << c.mFlags;
        mpRender->releaseElement(vertices);
        mpRender->releaseElement(indices);
    }
}

TEST_F(RenderBuffers, aSecondLockBeforeUnlockIsRefusedAndTheFirstStaysValid) {
    auto* buffer = new cTrans::VertexBuffer();
    buffer->create(16, E::FlagManaged);
    auto* first = static_cast<u8*>(buffer->lock());
    ASSERT_NE(first, nullptr);
    // A refused lock returns null and must leave the first pointer in getData, since the writer
    // still holds it.
    EXPECT_EQ(buffer->lock(), nullptr);
    EXPECT_EQ(buffer->getData(), first);
    const u8 bytes[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    std::memcpy(first, bytes, sizeof(bytes));
    buffer->unlock();
    EXPECT_EQ(buffer->getData(), nullptr);
    EXPECT_EQ(buffer->getFlags() & E::FlagLocked, 0u);
    buffer->unlock();  // not locked: nothing happens
    const auto* again = static_cast<const u8*>(buffer->lock());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(std::memcmp(again, bytes, sizeof(bytes)), 0);
    buffer->unlock();
    mpRender->releaseElement(buffer);
}

TEST_F(RenderBuffers, defaultPoolBuffersGiveUpTheirDeviceBufferAroundAReset) {
    auto* dynamic = new cTrans::VertexBuffer();
    dynamic->create(64, E::FlagWriteOnly | E::FlagDynamic);
    auto* managed = new cTrans::IndexBuffer();
    managed->create(32, E::FlagManaged);
    auto* system = new cTrans::IndexBuffer();
    system->create(32, E::FlagStaging);
    dynamic->releaseDevice();
    managed->releaseDevice();
    system->releaseDevice();
    EXPECT_EQ(dynamic->getBuffer(), nullptr);
    EXPECT_NE(managed->getBuffer(), nullptr);
    EXPECT_NE(system->getBuffer(), nullptr);
    // Lost and not yet restored: a lock finds nothing to write.
    EXPECT_EQ(dynamic->lock(), nullptr);
    // Unlocking after the failed lock must be harmless, so the two calls can be paired without a
    // check.
    dynamic->unlock();
    // The size and usage given to create, 64 bytes and write-only dynamic, must survive the
    // release, because restoreDevice takes no arguments.
    dynamic->restoreDevice();
    ASSERT_NE(dynamic->getBuffer(), nullptr);
    D3DVERTEXBUFFER_DESC desc = {};
    dynamic->getBuffer()->GetDesc(&desc);
    EXPECT_EQ(desc.Size, 64u);
    EXPECT_EQ(desc.Usage, DWORD(D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC));
    EXPECT_NE(dynamic->lock(), nullptr);
    dynamic->unlock();
    // The casts give the braced list one element type; with mixed pointer types it could not be
    // deduced.
    for (E* element : {static_cast<E*>(dynamic), static_cast<E*>(managed), static_cast<E*>(system)})
        mpRender->releaseElement(element);
}

TEST_F(RenderBuffers, theRendererKeepsTwoDynamicVertexAndIndexBuffers) {
    for (u32 half = 0; half < 2; ++half) {
        const cTrans::VertexBuffer* vertices = mpRender->getDynamicVertexBuffer(half);
        const cTrans::IndexBuffer* indices = mpRender->getDynamicIndexBuffer(half);
        ASSERT_NE(vertices, nullptr);
        ASSERT_NE(indices, nullptr);
        EXPECT_EQ(vertices->getFlags(), sRender::kDynamicFlags);
        EXPECT_EQ(vertices->getSize(), 0x200000u);
        // Sizes are in bytes: 0x80000 indices of two bytes each make 0x100000.
        EXPECT_EQ(indices->getSize(), 0x80000u * 2);
        D3DINDEXBUFFER_DESC desc = {};
        indices->getBuffer()->GetDesc(&desc);
        EXPECT_EQ(desc.Usage, DWORD(D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC));
        EXPECT_EQ(desc.Pool, D3DPOOL_DEFAULT);
    }
}

}  // namespace
