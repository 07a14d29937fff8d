/*
 * Checks that data written through a vertex or index buffer's lock reaches the device, and that a
 * stream-output buffer gets its extra bind flag. The two lock tests fill a buffer, unlock it and
 * compare a staging copy of the device buffer with what was written. The fixture takes the shared
 * renderer, and the tests hand their buffers to releaseElement while it is still published.
 */
#include "cTransBuffer.h"
#include "RenderTestDevice.h"

namespace {

using E = cTrans::Element;

class BufferTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        share(640, 480);
    }
};

TEST_F(BufferTest, aManagedVertexBufferCopiesItsStagingDataOnUnlock) {
    auto* buffer = new cTrans::VertexBuffer();
    buffer->create(64, E::FlagManaged);
    EXPECT_EQ(buffer->getSize(), 64u);
    auto* data = static_cast<u8*>(buffer->lock());
    ASSERT_NE(data, nullptr);
    EXPECT_NE(buffer->getFlags() & E::FlagLocked, 0u);
    EXPECT_EQ(buffer->lock(), nullptr) << "a second lock";
    EXPECT_EQ(buffer->getData(), data) << "the first map stays";
    std::vector<u8> bytes(64);
    for (u32 i = 0; i < 64; ++i)
        bytes[i] = u8(i * 3 + 1);
    // The values stay in `bytes` for the comparison, since getData() is null after the unlock. The
    // largest is 63 * 3 + 1 = 190, so none wraps.
    std::memcpy(data, bytes.data(), 64);
    buffer->unlock();
    EXPECT_EQ(buffer->getFlags() & E::FlagLocked, 0u);
    EXPECT_EQ(buffer->getData(), nullptr);
    buffer->unlock();
    EXPECT_EQ(buffer->getFlags(), u32(E::FlagManaged)) << "a second unlock does nothing";
    EXPECT_EQ(readBack(buffer->getBuffer()), bytes);
    mpRender->releaseElement(buffer);
}

TEST_F(BufferTest, indexBuffersLockWithDiscardOrThroughTheirStagingCopy) {
    for (const u32 flags : {u32(E::FlagDynamic), u32(E::FlagManaged)}) {
        SCOPED_TRACE(flags);
        auto* buffer = new cTrans::IndexBuffer();
        buffer->create(32, flags);
        auto* data = static_cast<u16*>(buffer->lock());
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(buffer->lock(), nullptr);
        for (u16 i = 0; i < 16; ++i)
            data[i] = u16(1000 + i);
        buffer->unlock();
        const std::vector<u8> bytes = readBack(buffer->getBuffer());
        // The 32 bytes hold 16 two-byte indices; the last starts at byte 30 and is 1000 + 15 =
        // 1015.
        u16 first = 0, last = 0;
        std::memcpy(&first, bytes.data(), 2);
        std::memcpy(&last, bytes.data() + 30, 2);
        EXPECT_EQ(first, 1000);
        EXPECT_EQ(last, 1015);
        mpRender->releaseElement(buffer);
    }
}

TEST_F(BufferTest, streamOutputBuffersAreAlsoBoundAsStreamOutputTargets) {
    auto* buffer = new cTrans::VertexBuffer();
    buffer->create(256, E::FlagStreamOut);
    D3D10_BUFFER_DESC desc = {};
    buffer->getBuffer()->GetDesc(&desc);
    EXPECT_EQ(desc.BindFlags, UINT(D3D10_BIND_VERTEX_BUFFER | D3D10_BIND_STREAM_OUTPUT));
    EXPECT_EQ(desc.Usage, D3D10_USAGE_DEFAULT);
    mpRender->releaseElement(buffer);
}

}  // namespace
