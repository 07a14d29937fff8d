// The model's device buffers, filled once: default usage on Direct3D 10 from a copy of each block, the
// managed pool on Direct3D 9 straight from the file.
#include "rModel.h"

#include "cTransBuffer.h"
#include "sRender.h"

#if ZE_DX10
#include <d3d10.h>

void rModel::createVertexBuffer(u32 stream, const void* data, u32 size) {
    auto* buffer = new cTrans::VertexBuffer();
    buffer->create(size, 0);
    sRender::spInstance->getDevice()->UpdateSubresource(buffer->getBuffer(), 0, nullptr, data, 0, 0);
    mpVertexBuffer[stream] = buffer;
}

void rModel::createIndexBuffer(const void* data, u32 size) {
    auto* buffer = new cTrans::IndexBuffer();
    buffer->create(size, 0);
    sRender::spInstance->getDevice()->UpdateSubresource(buffer->getBuffer(), 0, nullptr, data, 0, 0);
    mpIndexBuffer = buffer;
}
#else
bool rModel::readBlock(u32 block, u32 size, BlockSource& source) {
    // The buffer is the model's from its creation, so that an unload after a short read gives it back.
    auto fill = [&](auto* buffer) {
        buffer->create(size, cTrans::Element::FlagManaged);
        void* bytes = buffer->lock();
        const bool isRead = bytes && source.read(bytes, size);
        buffer->unlock();
        return isRead;
    };
    if (block == kIndexBlock)
        return fill(mpIndexBuffer = new cTrans::IndexBuffer());
    return fill(mpVertexBuffer[block] = new cTrans::VertexBuffer());
}
#endif
