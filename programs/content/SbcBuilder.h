#pragma once
// Collision mesh builder: triangle soups grouped into parts, written as a collision mesh file
// with quantised box trees over the parts and over each part's triangles.
#include "ZeShapes.h"

#include <string>
#include <vector>

class rCollision;

class SbcBuilder {
public:
    struct Triangle {
        ZeVector3 mCorner[3];  // the normal is (B - A) x (C - B)
        u32 mAttr = 0x100;
    };

    /// Starts a new part; the triangles added next belong to it.
    u32 addPart();
    /// A triangle of the current part; corners are shared within a part.
    void addTriangle(const ZeVector3& a, const ZeVector3& b, const ZeVector3& c, u32 attr = 0x100);
    /// Two triangles (p0, p1, p2) and (p0, p2, p3).
    void addQuad(const ZeVector3& p0, const ZeVector3& p1, const ZeVector3& p2, const ZeVector3& p3,
                 u32 attr = 0x100);

    /// The file. Each node gives each of its six bounds to the child that gains most from it, minima
    /// rounded down and maxima up to whole steps. A flat build keeps the same trees with bounds that
    /// never shrink, so its queries test every triangle.
    std::string build(bool isFlat = false) const;
    /// Loads the file into `mesh`.
    bool load(rCollision& mesh, bool isFlat = false) const;

    u32 getTriangleNum() const;
    const std::vector<std::vector<Triangle>>& getParts() const { return mParts; }

private:
    std::vector<std::vector<Triangle>> mParts;
};
