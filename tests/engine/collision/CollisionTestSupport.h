#pragma once
// Meshes and helpers shared by the collision tests.
#include "SbcBuilder.h"
#include "sCollision.h"

#include <gtest/gtest.h>

#include <utility>

/// Owns a mesh on its own reference; the system's references come and go on top of it.
struct MeshRef {
    MeshRef() : mpMesh(new rCollision) {}
    ~MeshRef() {
        if (mpMesh)
            mpMesh->release();
    }
    MeshRef(const MeshRef&) = delete;
    MeshRef& operator=(const MeshRef&) = delete;
    MeshRef(MeshRef&& other) noexcept : mpMesh(other.mpMesh) { other.mpMesh = nullptr; }
    MeshRef& operator=(MeshRef&& other) noexcept {
        std::swap(mpMesh, other.mpMesh);
        return *this;
    }

    rCollision* get() const { return mpMesh; }
    rCollision* operator->() const { return mpMesh; }

    rCollision* mpMesh;
};

/// The builder's mesh, loaded; fails the test when it does not load.
inline MeshRef loadMesh(const SbcBuilder& builder, bool isFlat = false) {
    MeshRef mesh;
    EXPECT_TRUE(builder.load(*mesh.get(), isFlat));
    return mesh;
}

/// A square of side 2 × `half` at height `y`, facing up (or down).
inline void addFloor(SbcBuilder& builder, f32 cx, f32 cz, f32 half, f32 y, bool isDown = false,
                     u32 attr = 0x100) {
    const ZeVector3 p0(cx - half, y, cz - half), p1(cx - half, y, cz + half), p2(cx + half, y, cz + half),
        p3(cx + half, y, cz - half);
    if (isDown)
        builder.addQuad(p0, p3, p2, p1, attr);
    else
        builder.addQuad(p0, p1, p2, p3, attr);
}

inline ZeLineSegment segment(f32 x0, f32 y0, f32 z0, f32 x1, f32 y1, f32 z1) {
    return ZeLineSegment(ZeVector3(x0, y0, z0), ZeVector3(x1, y1, z1));
}

inline ZeSphere sphereAt(f32 x, f32 y, f32 z, f32 r) { return sphereAt(ZeVector3(x, y, z), r); }
