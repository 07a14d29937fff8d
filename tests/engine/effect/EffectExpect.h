#pragma once
// The checks the effect tests share.
#include "ZeVector.h"

#include <gtest/gtest.h>

#include <string>

namespace effect_test {

/// Each component of `a` within `tolerance` of `b`'s.
inline void expectNear(const ZeVector3& a, const ZeVector3& b, const std::string& what,
                       f32 tolerance = 1e-4f) {
    for (u32 c = 0; c < 3; ++c)
        EXPECT_NEAR(a[c], b[c], tolerance) << what << " component " << c;
}

}  // namespace effect_test
