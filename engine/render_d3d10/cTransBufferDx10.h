#pragma once
// Vertex and index buffers on the Direct3D 10 device, with an optional staging copy that is mapped in their
// place.
#include "cTransElement.h"

struct ID3D10Buffer;

class cTrans::VertexBuffer : public cTrans::Element {
    ZE_CLASS(cTrans::VertexBuffer, cTrans::Element)
public:
    VertexBuffer() = default;
    ~VertexBuffer() override;

    void registerProperties(ZePropertyList& list) override;
    /// Re-creates the device buffer when it is missing.
    void restoreDevice() override;

    /// Creates the device buffer (and the staging copy with 0x40) by the usage the flags name.
    void create(u32 size, u32 flags);
    /// The mapped memory; null when already locked or without a device buffer.
    void* lock();
    /// Unmaps; with 0x40 copies the staging copy whole into the device buffer. Nothing unless locked.
    void unlock();

    u32 getSize() const { return mSize; }
    ID3D10Buffer* getBuffer() const { return mpVertexBuffer; }
    void* getData() const { return mpVertexData; }

private:
    ID3D10Buffer* mpVertexBuffer = nullptr;
    void* mpVertexData = nullptr;       // the current map; null while unlocked
    ID3D10Buffer* mpManaged = nullptr;  // staging copy (0x40)
    u32 mSize = 0;                      // bytes
};

class cTrans::IndexBuffer : public cTrans::Element {
    ZE_CLASS(cTrans::IndexBuffer, cTrans::Element)
public:
    IndexBuffer() = default;
    ~IndexBuffer() override;

    void registerProperties(ZePropertyList& list) override;
    void restoreDevice() override;

    /// As the vertex buffer's; indices are 16-bit.
    void create(u32 size, u32 flags);
    /// As the vertex buffer's, except that the device buffer is always mapped with discard.
    void* lock();
    void unlock();

    u32 getSize() const { return mSize; }
    ID3D10Buffer* getBuffer() const { return mpIndexBuffer; }
    void* getData() const { return mpIndexData; }

private:
    ID3D10Buffer* mpIndexBuffer = nullptr;
    void* mpIndexData = nullptr;
    u32 mSize = 0;
    ID3D10Buffer* mpManaged = nullptr;
};
