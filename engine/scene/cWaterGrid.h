#pragma once
// The divided grid of the water rectangles: the unit square of the x-z plane as one indexed triangle strip
// with degenerate joins, with its vertex declaration, scaled to the rectangle by the unit's world matrix.
#include "cTrans.h"

class cWaterGrid {
public:
    static constexpr s32 kDivideMax = 96;
    static constexpr u32 kVertexSize = 56;
    /// Position, coordinates, tangent, binormal, normal.
    struct Vertex {
        f32 mPosition[3];
        f32 mUV[2];
        f32 mTangent[3];
        f32 mBinormal[3];
        f32 mNormal[3];
    };
    static_assert(sizeof(Vertex) == kVertexSize);

    /// The declaration, with a renderer.
    cWaterGrid();
    /// Releases the declaration and the buffers.
    ~cWaterGrid();
    cWaterGrid(const cWaterGrid&) = delete;
    cWaterGrid& operator=(const cWaterGrid&) = delete;

    /// A division count kept within 1..96.
    static s32 clampDivide(s32 count);
    /// (x + 1) (z + 1) vertices and the strip, in buffers with a staging copy; nothing without a renderer.
    void build(s32 x, s32 z);
    /// The strip's drawn index count: 2 z (x + 2) - 2.
    u32 getIndexNum() const { return u32(2 * mZ * (mX + 2) - 2); }
    /// The declaration, the index buffer and the vertex stream of the grid.
    void bind(cTrans& trans) const;
    /// The strip under the current key and state (Direct3D 9 counts its primitives); nothing without buffers.
    void draw(cTrans& trans) const;

    cTrans::VertexBuffer* getVertexBuffer() const { return mpVertexBuffer; }
    cTrans::IndexBuffer* getIndexBuffer() const { return mpIndexBuffer; }

private:
    void releaseBuffers();

    cTrans::VertexDecl* mpVertexDecl = nullptr;
    cTrans::VertexBuffer* mpVertexBuffer = nullptr;
    cTrans::IndexBuffer* mpIndexBuffer = nullptr;
    s32 mX = 1, mZ = 1;
};
