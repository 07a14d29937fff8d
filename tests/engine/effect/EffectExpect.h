#pragma once
// The checks and byte writes the effect tests share.
#include "ZeVector.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace effect_test {

/// Each component of `a` within `tolerance` of `b`'s.
inline void expectNear(const ZeVector3& a, const ZeVector3& b, const std::string& what,
                       f32 tolerance = 1e-4f) {
    for (u32 c = 0; c < 3; ++c)
        EXPECT_NEAR(a[c], b[c], tolerance) << what << " component " << c;
}

/// Writes the bytes of `value` at `offset` past `base`.
template <class T>
void putAt(u8* base, u32 offset, T value) {
    std::memcpy(base + offset, &value, sizeof(T));
}

}  // namespace effect_test
