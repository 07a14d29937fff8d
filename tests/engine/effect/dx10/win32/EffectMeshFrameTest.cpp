// Mesh elements on the Wine device: a flat ring draws an annulus, a textured sphere a disc of its cell.
#include "EffectDrawFrameFixture.h"
#include "EffectMesh.h"

#include <cmath>

using namespace effect_test;

namespace {

class MeshFrame : public EffectDrawFrame {
protected:
    /// A mesh element of `kind` about the z axis at the origin, opaque white.
    uEffectEdit* mesh(u8 kind, f32 radiusA, f32 radiusB, f32 heightA, f32 heightB, u16 rows) {
        BlockDesc d;
        d.mType = 10;
        if (kind == 3) {
            AnimationDesc cells;
            cells.mPatterns = {{}};
            std::memcpy(cells.mPatterns[0].data(), &kInset, 8);
            cells.mSeqTable = {0};
            cells.mFrames = {31u << 16};
            write("meshcells", "efa", buildAnimation(cells));
            d.mNames = {{288, "meshcells"}};
            d.mTextureSetNum = 1;
            d.mTextures = {"cells", "", ""};
        }
        std::string b = emitting(d, 0xFFFFFFFF);
        b[ElementParam::kKeyBytes] = 1;  // one, zero: opaque
        setAt<f32>(b, 0xc0, 1.0f);
        for (u32 axis = 0; axis < 3; ++axis)
            setAt<f32>(b, 0xd0 + 16 * axis, 1.0f);
        setAt<f32>(b, EffectMesh::kUScale, 1.0f / 16.0f);
        setAt<f32>(b, EffectMesh::kVScale, 1.0f / 16.0f);
        b[EffectMesh::kKind] = char(kind);
        b[EffectMesh::kAxis] = 2;
        setAt<u16>(b, EffectMesh::kDivisions, 32);
        setAt<u16>(b, EffectMesh::kLastDivision, 31);
        setAt<u16>(b, EffectMesh::kRows, rows);
        setAt<u16>(b, EffectMesh::kLastRow, u16(kind == 3 ? rows - 1 : rows));
        setAt<f32>(b, 0x190, radiusA);
        setAt<f32>(b, 0x198, radiusB);
        setAt<f32>(b, 0x1b0, heightA);
        setAt<f32>(b, 0x1b8, heightB);
        return play(b);
    }
    /// Pixels nearer the centre than `inner` or farther than `outer` the background; those between `from`
    /// and `to` near `colour`.
    void expectBand(const std::vector<u32>& picture, f32 inner, f32 from, f32 to, f32 outer, u32 colour) {
        for (s32 y = 0; y < 64; ++y) {
            for (s32 x = 0; x < 64; ++x) {
                const f32 d = std::hypot(f32(x) + 0.5f - 32.0f, f32(y) + 0.5f - 32.0f);
                u32 expected;
                if (d < inner || d > outer)
                    expected = kBackground;
                else if (d > from && d < to)
                    expected = colour;
                else
                    continue;
                expected = texel(expected) | 0xFF000000;
                ASSERT_TRUE(near2(at(picture, x, y), expected))
                    << x << "," << y << ": " << std::hex << at(picture, x, y) << " not " << expected;
            }
        }
    }

    /// A cell one texel inside the green quarter of "cells", so that filtering stays green.
    static constexpr u16 kInset[4] = {9, 1, 6, 6};
};

TEST_F(MeshFrame, aFlatRingDrawsAnAnnulus) {
    mesh(0, 8.0f, 16.0f, 1.0f, -1.0f, 0);
    expectBand(draw(), 7.0f, 9.0f, 15.0f, 17.0f, 0xFFFFFFFF);
}

TEST_F(MeshFrame, aTexturedSphereCoversADiscWithItsCell) {
    mesh(3, 12.0f, 0.0f, 12.0f, 0.0f, 8);
    expectBand(draw(), 0.0f, -1.0f, 11.0f, 13.0f, kCells[1]);
}

}  // namespace
