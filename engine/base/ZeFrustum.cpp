/*
 * Carries eleven fixed clip-space points through the inverse matrix, then lays each requested
 * plane through three of them, since neighbouring planes share corners.
 */
#include "ZeFrustum.h"

ZeVector3 unprojectPoint(const ZeMatrix& inverseViewProj, f32 x, f32 y, f32 depth) {
    const f32 in[4] = {x, y, depth, 1.0f};
    f32 out[4] = {};
    for (u32 c = 0; c < 4; ++c) {
        // A row vector times the matrix: in[3] = 1 adds row 3 unchanged.
        for (u32 r = 0; r < 4; ++r)
            out[c] += in[r] * inverseViewProj.m[r][c];
    }
    const f32 w = out[3] != 0.0f ? out[3] : 1.0f;
    return {out[0] / w, out[1] / w, out[2] / w};
}

void frustumPlanes(const ZeMatrix& inverseViewProj, ZePlane* planes, u32 count) {
    static constexpr f32 kPoint[11][3] = {{1, 1, 1},  {1, 1, 0},  {-1, 1, 1},  {-1, 1, 0},
                                          {1, -1, 1}, {1, -1, 0}, {-1, -1, 1}, {-1, -1, 0},
                                          {1, 0, 0},  {-1, 0, 0}, {-1, 0, 1}};
    // Each row indexes kPoint: row 0 takes (1, -1, 1), (1, 1, 0) and (1, 1, 1), all at x = 1, the
    // right side. The order of the three decides which way the normal faces.
    static constexpr u32 kPlanePoints[kZeFrustumPlaneMax][3] = {{4, 1, 0}, {2, 3, 6}, {0, 1, 2}, {6, 5, 4},
                                                                {0, 2, 4}, {5, 3, 1}, {8, 9, 10}};
    ZeVector3 p[11];
    for (u32 i = 0; i < 11; ++i)
        p[i] = unprojectPoint(inverseViewProj, kPoint[i][0], kPoint[i][1], kPoint[i][2]);
    for (u32 i = 0; i < count && i < kZeFrustumPlaneMax; ++i)
        planes[i].setFromPoints(p[kPlanePoints[i][0]], p[kPlanePoints[i][1]], p[kPlanePoints[i][2]]);
}
