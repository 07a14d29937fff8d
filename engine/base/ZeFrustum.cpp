#include "ZeFrustum.h"

void frustumCorners(const ZeMatrix& viewProj, ZeVector3 (&corners)[8]) {
    static constexpr f32 kClip[8][3] = {{1, 1, 1},  {1, 1, 0},  {-1, 1, 1},  {-1, 1, 0},
                                        {1, -1, 1}, {1, -1, 0}, {-1, -1, 1}, {-1, -1, 0}};
    const ZeMatrix m = inverse(viewProj);
    for (u32 i = 0; i < 8; ++i) {
        const ZeVector3 p(kClip[i][0], kClip[i][1], kClip[i][2]);
        const f32 w = p.x * m.m[0][3] + p.y * m.m[1][3] + p.z * m.m[2][3] + m.m[3][3];
        corners[i] = transformPoint(p, m) * (1.0f / w);
    }
}

void frustumPlanes(const ZeMatrix& view, const ZeMatrix& proj, ZePlane (&planes)[kZeFrustumPlaneNum]) {
    ZeVector3 c[8];
    frustumCorners(view * proj, c);
    planes[kZeFrustumRight].setFromPoints(c[4], c[1], c[0]);
    planes[kZeFrustumLeft].setFromPoints(c[2], c[3], c[6]);
    planes[kZeFrustumTop].setFromPoints(c[0], c[1], c[2]);
    planes[kZeFrustumBottom].setFromPoints(c[6], c[5], c[4]);
    planes[kZeFrustumFar].setFromPoints(c[0], c[2], c[4]);
    planes[kZeFrustumNear].setFromPoints(c[5], c[3], c[1]);
}
