#pragma once
// Shared by the camera tests: matrix and vector comparisons and the unit fields tests set directly.
#include "ZeMatrix.h"
#include "ZeProperty.h"
#include "cUnit.h"

#include <gtest/gtest.h>

inline void expectNear(const ZeVector3& actual, const ZeVector3& expected, f32 tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline bool equalMatrices(const ZeMatrix& a, const ZeMatrix& b) {
    for (u32 i = 0; i < 4; ++i) {
        for (u32 j = 0; j < 4; ++j) {
            if (a.m[i][j] != b.m[i][j])
                return false;
        }
    }
    return true;
}

/// (p, 1) x M with all four components.
inline ZeVector4 transform4(const ZeVector3& p, const ZeMatrix& m) {
    ZeVector4 r;
    for (u32 j = 0; j < 4; ++j)
        r[j] = p.x * m.m[0][j] + p.y * m.m[1][j] + p.z * m.m[2][j] + m.m[3][j];
    return r;
}

/// The unit's step length, which the unit manager writes before each move.
inline void setDeltaTime(cUnit& unit, f32 frames) {
    ZePropertyList list;
    unit.registerProperties(list);
    list.find("mDeltaTime")->setF32(frames);
}
