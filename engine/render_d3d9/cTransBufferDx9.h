#pragma once
// Vertex and index buffers on the Direct3D 9 device: write-only, dynamic and managed by their creation
// flags; default-pool buffers give up their device buffer around a device reset.
#include "cTransElement.h"

struct IDirect3DVertexBuffer9;
struct IDirect3DIndexBuffer9;

class cTrans::VertexBuffer : public cTrans::Element {
    ZE_CLASS(cTrans::VertexBuffer, cTrans::Element)
public:
    VertexBuffer() = default;
    ~VertexBuffer() override;

    void registerProperties(ZePropertyList& list) override;
    /// Releases the device buffer unless it survives a reset (managed, 0x10 or system memory).
    void releaseDevice() override;
    /// Re-creates the device buffer when it is missing.
    void restoreDevice() override;

    /// Creates the device buffer: 1 write-only, 2 dynamic, 0x40 managed pool (else the default pool).
    void create(u32 size, u32 flags);
    /// The whole buffer, discarded when dynamic; null when already locked or without a device buffer.
    void* lock();
    /// Nothing unless locked.
    void unlock();

    u32 getSize() const { return mSize; }
    IDirect3DVertexBuffer9* getBuffer() const { return mpVertexBuffer; }
    void* getData() const { return mpVertexData; }

private:
    IDirect3DVertexBuffer9* mpVertexBuffer = nullptr;
    void* mpVertexData = nullptr;  // the current lock; null while unlocked
    u32 mSize = 0;                 // bytes
};

class cTrans::IndexBuffer : public cTrans::Element {
    ZE_CLASS(cTrans::IndexBuffer, cTrans::Element)
public:
    IndexBuffer() = default;
    ~IndexBuffer() override;

    void registerProperties(ZePropertyList& list) override;
    void releaseDevice() override;
    void restoreDevice() override;

    /// As the vertex buffer's; indices are 16-bit.
    void create(u32 size, u32 flags);
    void* lock();
    void unlock();

    u32 getSize() const { return mSize; }
    IDirect3DIndexBuffer9* getBuffer() const { return mpIndexBuffer; }
    void* getData() const { return mpIndexData; }

private:
    IDirect3DIndexBuffer9* mpIndexBuffer = nullptr;
    void* mpIndexData = nullptr;
    u32 mSize = 0;
};
