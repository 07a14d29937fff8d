// Vertex and index buffers over the Direct3D 10 device.
#include "cTransBuffer.h"

#include "sRender.h"
#include "sRenderCom.h"

#include <d3d10.h>

namespace {

using E = cTrans::Element;

/// The check texts of one buffer class's calls.
struct BufferTexts {
    // The texts go to checkResult beside the result of the matching call; mMapWrite is the one
    // whose value also steers code, in lockBuffer.
    const char* mCreate;
    const char* mCreateManaged;
    const char* mMapManaged;
    const char* mMapDiscard;
    const char* mMapWrite;  // null: the device buffer is always mapped with discard
};

constexpr BufferTexts kVertexTexts = {"IRender->getDevice()->CreateBuffer(&desc,NULL,&mpVertexBuffer)",
                                      "IRender->getDevice()->CreateBuffer(&desc,NULL,&mpManaged)",
                                      "mpManaged->Map(D3D10_MAP_READ_WRITE,0,&mpVertexData)",
                                      "mpVertexBuffer->Map(D3D10_MAP_WRITE_DISCARD,0,&mpVertexData)",
                                      "mpVertexBuffer->Map(D3D10_MAP_WRITE,0,&mpVertexData)"};
constexpr BufferTexts kIndexTexts = {"IRender->getDevice()->CreateBuffer(&desc,NULL,&mpIndexBuffer)",
                                     "IRender->getDevice()->CreateBuffer(&desc,NULL,&mpManaged)",
                                     "mpManaged->Map(D3D10_MAP_READ_WRITE,0,&mpIndexData)",
                                     "mpIndexBuffer->Map(D3D10_MAP_WRITE_DISCARD,0,&mpIndexData)", nullptr};

/// The device buffer by the usage the flags name, and with 0x40 its staging copy.
void createBuffer(u32 size, u32 flags, UINT bind, const BufferTexts& texts, ID3D10Buffer*& buffer,
                  ID3D10Buffer*& managed) {
    D3D10_BUFFER_DESC desc = {};
    desc.ByteWidth = size;
    // Staging is tested first, so it wins over dynamic. It leaves BindFlags at 0, as Direct3D 10
    // allows no pipeline binding for staging resources.
    if (flags & E::FlagStaging) {
        desc.Usage = D3D10_USAGE_STAGING;
        desc.CPUAccessFlags = D3D10_CPU_ACCESS_READ | D3D10_CPU_ACCESS_WRITE;
    } else if (flags & E::FlagDynamic) {
        desc.Usage = D3D10_USAGE_DYNAMIC;
        desc.CPUAccessFlags = D3D10_CPU_ACCESS_WRITE;
        desc.BindFlags = bind;
    } else {
        desc.Usage = D3D10_USAGE_DEFAULT;
        desc.BindFlags = bind;
    }
    sRender::checkResult(sRender::device()->CreateBuffer(&desc, nullptr, &buffer), texts.mCreate);
    // The same desc is reused for the twin, so both have the same size, which CopyResource in
    // unlockBuffer requires. Only usage, CPU access and binding differ.
    if (flags & E::FlagManaged) {
        desc.Usage = D3D10_USAGE_STAGING;
        desc.CPUAccessFlags = D3D10_CPU_ACCESS_READ | D3D10_CPU_ACCESS_WRITE;
        desc.BindFlags = 0;
        sRender::checkResult(sRender::device()->CreateBuffer(&desc, nullptr, &managed), texts.mCreateManaged);
    }
}

// Maps the buffer and keeps the pointer in data for unlockBuffer. FlagLocked lives in the same
// word as the creation flags; a second lock before the unlock returns null and leaves the first
// mapping alone.
void* lockBuffer(u32& flags, ID3D10Buffer* buffer, ID3D10Buffer* managed, const BufferTexts& texts,
                 void*& data) {
    if (flags & E::FlagLocked)
        return nullptr;
    // Set before the buffer test, so a lock without a device buffer also needs its unlock; data
    // stays null and unlockBuffer then makes no device call.
    flags |= E::FlagLocked;
    if (!buffer)
        return nullptr;
    // A managed buffer is mapped through its staging twin, where earlier contents can be read and
    // kept. Discard gives memory with undefined contents, so the caller must then write all it
    // needs.
    if (flags & E::FlagManaged)
        sRender::checkResult(managed->Map(D3D10_MAP_READ_WRITE, 0, &data), texts.mMapManaged);
    else if ((flags & E::FlagDynamic) || !texts.mMapWrite)
        sRender::checkResult(buffer->Map(D3D10_MAP_WRITE_DISCARD, 0, &data), texts.mMapDiscard);
    else
        sRender::checkResult(buffer->Map(D3D10_MAP_WRITE, 0, &data), texts.mMapWrite);
    return data;
}

void unlockBuffer(u32& flags, ID3D10Buffer* buffer, ID3D10Buffer* managed, void*& data) {
    if (!(flags & E::FlagLocked))
        return;
    flags &= ~u32(E::FlagLocked);
    if (data) {
        if (flags & E::FlagManaged) {
            // The twin has to be unmapped before the copy, as Direct3D can't copy from a mapped
            // resource. The whole buffer is copied, however little was written.
            managed->Unmap();
            sRender::device()->CopyResource(buffer, managed);
        } else {
            buffer->Unmap();
        }
    }
    data = nullptr;
}

}  // namespace

cTrans::VertexBuffer::~VertexBuffer() {
    comRelease(mpVertexBuffer);
    comRelease(mpManaged);
}

// Old buffers aren't released here, so it is to be called while none is held, as restoreDevice
// does. The size and flags are kept for that later rebuild.
void cTrans::VertexBuffer::create(u32 size, u32 flags) {
    mSize = size;
    mFlags = flags;
    mpVertexData = nullptr;
    const UINT bind = D3D10_BIND_VERTEX_BUFFER | ((flags & FlagStreamOut) ? D3D10_BIND_STREAM_OUTPUT : 0);
    createBuffer(size, flags, bind, kVertexTexts, mpVertexBuffer, mpManaged);
}

void cTrans::VertexBuffer::restoreDevice() {
    // The lock bit is cleared because the new buffer isn't mapped: left set, the next lock would
    // return null. The contents don't come back, only size and usage.
    if (!mpVertexBuffer)
        create(mSize, mFlags & ~u32(FlagLocked));
}

void* cTrans::VertexBuffer::lock() {
    return lockBuffer(mFlags, mpVertexBuffer, mpManaged, kVertexTexts, mpVertexData);
}

void cTrans::VertexBuffer::unlock() { unlockBuffer(mFlags, mpVertexBuffer, mpManaged, mpVertexData); }

cTrans::IndexBuffer::~IndexBuffer() {
    comRelease(mpIndexBuffer);
    comRelease(mpManaged);
}

// Follows VertexBuffer::create, with the index binding alone: FlagStreamOut has no effect here.
void cTrans::IndexBuffer::create(u32 size, u32 flags) {
    mSize = size;
    mFlags = flags;
    mpIndexData = nullptr;
    createBuffer(size, flags, D3D10_BIND_INDEX_BUFFER, kIndexTexts, mpIndexBuffer, mpManaged);
}

void cTrans::IndexBuffer::restoreDevice() {
    if (!mpIndexBuffer)
        create(mSize, mFlags & ~u32(FlagLocked));
}

void* cTrans::IndexBuffer::lock() {
    return lockBuffer(mFlags, mpIndexBuffer, mpManaged, kIndexTexts, mpIndexData);
}

void cTrans::IndexBuffer::unlock() { unlockBuffer(mFlags, mpIndexBuffer, mpManaged, mpIndexData); }
