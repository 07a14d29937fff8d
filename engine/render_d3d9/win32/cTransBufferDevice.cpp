// Vertex and index buffers over the Direct3D 9 device.
#include "cTransBuffer.h"

#include "sRender.h"
#include "sRenderCom.h"

#include <d3d9.h>

namespace {

using E = cTrans::Element;

// The pool is chosen separately from the managed flag, which has no usage bit.
DWORD bufferUsage(u32 flags) {
    return ((flags & E::FlagWriteOnly) ? D3DUSAGE_WRITEONLY : 0) |
           ((flags & E::FlagDynamic) ? D3DUSAGE_DYNAMIC : 0);
}

// Direct3D keeps managed buffers across a device reset, while those in the default pool must be
// released before it.
D3DPOOL bufferPool(u32 flags) { return (flags & E::FlagManaged) ? D3DPOOL_MANAGED : D3DPOOL_DEFAULT; }

/// The lock of either buffer kind: refused while locked (and marked locked even without a device buffer).
template <class Buffer>
void* lockBuffer(u32& flags, Buffer* buffer, void*& data, const char* discardText, const char* writeText) {
    // A second lock gets null and leaves the first holder's pointer valid.
    if (flags & E::FlagLocked)
        return nullptr;
    // Set before the buffer is checked, so a lock without a device buffer still has to be paired
    // with an unlock.
    flags |= E::FlagLocked;
    if (!buffer)
        return nullptr;
    // Discard is valid for dynamic buffers alone and drops the old contents, so the caller must
    // write again everything it will draw. Offset and size 0 lock the whole buffer.
    if (flags & E::FlagDynamic)
        sRender::checkResult(buffer->Lock(0, 0, &data, D3DLOCK_DISCARD | D3DLOCK_NOSYSLOCK), discardText);
    else
        sRender::checkResult(buffer->Lock(0, 0, &data, D3DLOCK_NOSYSLOCK), writeText);
    return data;
}

// Does nothing on an unlocked buffer, which lets releaseDevice call it without asking. The stored
// pointer is cleared because the memory may not be used after the unlock.
template <class Buffer>
void unlockBuffer(u32& flags, Buffer* buffer, void*& data, const char* text) {
    if (!(flags & E::FlagLocked))
        return;
    flags &= ~u32(E::FlagLocked);
    if (buffer)
        sRender::checkResult(buffer->Unlock(), text);
    data = nullptr;
}

}  // namespace

cTrans::VertexBuffer::~VertexBuffer() { comRelease(mpVertexBuffer); }

// Keeps size and flags so that restoreDevice can repeat the call. The device pointer is
// overwritten without a release, so it must be empty on entry.
void cTrans::VertexBuffer::create(u32 size, u32 flags) {
    mFlags = flags;
    mSize = size;
    mpVertexData = nullptr;
    sRender::checkResult(
        sRender::device()->CreateVertexBuffer(size, bufferUsage(flags), 0, bufferPool(flags), &mpVertexBuffer,
                                              nullptr),
        "IRender->getDevice()->CreateVertexBuffer(size,usage,0,(D3DPOOL)pool,&mpVertexBuffer,NULL)");
}

void cTrans::VertexBuffer::releaseDevice() {
    // Buffers marked as kept stay as they are. Others end their lock first and then give up the
    // device buffer.
    if (!(mFlags & E::kKeptOnReset)) {
        unlock();
        comRelease(mpVertexBuffer);
    }
}

// Rebuilds a buffer that has no device object, with its old size and usage but not its contents,
// which must be written again. The locked flag is removed, since a lock attempted meanwhile would
// otherwise make the new buffer refuse its first lock.
void cTrans::VertexBuffer::restoreDevice() {
    if (!mpVertexBuffer)
        create(mSize, mFlags & ~u32(FlagLocked));
}

void* cTrans::VertexBuffer::lock() {
    return lockBuffer(mFlags, mpVertexBuffer, mpVertexData,
                      "mpVertexBuffer->Lock(offset,size,&mpVertexData,D3DLOCK_DISCARD | D3DLOCK_NOSYSLOCK)",
                      "mpVertexBuffer->Lock(offset,size,&mpVertexData,D3DLOCK_NOSYSLOCK)");
}

void cTrans::VertexBuffer::unlock() {
    unlockBuffer(mFlags, mpVertexBuffer, mpVertexData, "mpVertexBuffer->Unlock()");
}

cTrans::IndexBuffer::~IndexBuffer() { comRelease(mpIndexBuffer); }

// Indices are 16-bit and the size is in bytes, so 6 indices need 12, and an index cannot exceed
// 65535.
void cTrans::IndexBuffer::create(u32 size, u32 flags) {
    mFlags = flags;
    mSize = size;
    mpIndexData = nullptr;
    sRender::checkResult(sRender::device()->CreateIndexBuffer(size, bufferUsage(flags), D3DFMT_INDEX16,
                                                              bufferPool(flags), &mpIndexBuffer, nullptr),
                         "IRender->getDevice()->CreateIndexBuffer(size,usage,D3DFMT_INDEX16,(D3DPOOL)pool,&"
                         "mpIndexBuffer,NULL)");
}

// Follows the same rule as the vertex buffer: unlock before release, and leave kept buffers alone.
void cTrans::IndexBuffer::releaseDevice() {
    if (!(mFlags & E::kKeptOnReset)) {
        unlock();
        comRelease(mpIndexBuffer);
    }
}

void cTrans::IndexBuffer::restoreDevice() {
    if (!mpIndexBuffer)
        create(mSize, mFlags & ~u32(FlagLocked));
}

// Null means already locked or no device buffer; the two texts name the failed call for the
// dynamic and the plain case.
void* cTrans::IndexBuffer::lock() {
    return lockBuffer(mFlags, mpIndexBuffer, mpIndexData,
                      "mpIndexBuffer->Lock(0,0,&mpIndexData,D3DLOCK_DISCARD | D3DLOCK_NOSYSLOCK)",
                      "mpIndexBuffer->Lock(0,0,&mpIndexData,D3DLOCK_NOSYSLOCK)");
}

void cTrans::IndexBuffer::unlock() {
    unlockBuffer(mFlags, mpIndexBuffer, mpIndexData, "mpIndexBuffer->Unlock()");
}
