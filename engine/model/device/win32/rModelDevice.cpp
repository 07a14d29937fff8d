// The model's device buffers, filled once: default usage on Direct3D 10, managed and write-only on
// Direct3D 9.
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
#include <cstring>

namespace {

constexpr u32 kModelBufferFlags = cTrans::Element::FlagWriteOnly | cTrans::Element::FlagManaged;

template <class Buffer>
Buffer* filledBuffer(const void* data, u32 size) {
    auto* buffer = new Buffer();
    buffer->create(size, kModelBufferFlags);
    if (void* bytes = buffer->lock())
        std::memcpy(bytes, data, size);
    buffer->unlock();
    return buffer;
}

}  // namespace

void rModel::createVertexBuffer(u32 stream, const void* data, u32 size) {
    mpVertexBuffer[stream] = filledBuffer<cTrans::VertexBuffer>(data, size);
}

void rModel::createIndexBuffer(const void* data, u32 size) {
    mpIndexBuffer = filledBuffer<cTrans::IndexBuffer>(data, size);
}
#endif
