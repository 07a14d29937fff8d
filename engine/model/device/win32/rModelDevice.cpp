// The model's device buffers: default usage, filled once.
#include "rModel.h"

#include "cTransBuffer.h"
#include "sRender.h"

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
