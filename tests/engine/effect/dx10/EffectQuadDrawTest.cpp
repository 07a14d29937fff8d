/*
 * Plays effects made of quad blocks and checks the records their draw queues: geometry and packing
 * for the oriented type, fading and occlusion for the glare type. The blocks are byte strings
 * patched at fixed offsets, which the fixture plays and draws.
 */
#include "EffectQuadDraw.h"
#include "EffectDrawFixture.h"
#include "EffectQuad.h"

using namespace effect_test;

namespace {

class EffectQuadDraw : public EffectDrawTest {
protected:
    /// A quad block (type 2 or 14) of value 0.5 with its cell mapped over a 16 x 16 texture.
    static std::string quad(u8 type) {
        std::string b = block(type);
        putValue<f32>(b, 184, 0.5f);  // value
        // A scale of 1/16 per texel maps the 8 x 16 cell to U 0 to 0.5 and V 0 to 1, stored times
        // 4096 as 2048 and 4096 in the test below.
        putValue<f32>(b, EffectQuad::kUScale, 1.0f / 16.0f);
        putValue<f32>(b, EffectQuad::kVScale, 1.0f / 16.0f);
        putValue<f32>(b, 288, 1.0f);  // width
        putValue<f32>(b, 296, 1.0f);  // height
        return b;
    }
};

TEST_F(EffectQuadDraw, orientedQuadsQueueOneLitQuadOverTheirCorners) {
    uTestLerpEffect& unit = play(quad(2));
    const std::vector<const sPrim::Record*> drawn = draw(unit);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0]->mFlags & 0x1F, 3u);
    EXPECT_EQ(drawn[0]->mCount, 4u);
    // The expected corners are read from the live particle, so the test covers the copy into the
    // record and not how the corners are computed.
    const EffectQuad::Part& p = EffectQuad::part(*unit.getElement(0)->mpActiveTop);
    const s16 uv[4][2] = {{0, 0}, {2048, 0}, {0, 4096}, {2048, 4096}};
    for (u32 i = 0; i < 4; ++i) {
        const sPrim::Vertex& v = drawn[0]->getVertices()[i];
        EXPECT_EQ(v.x, p.mCorner[i].x);
        EXPECT_EQ(v.y, p.mCorner[i].y);
        EXPECT_EQ(v.z, p.mCorner[i].z);
        EXPECT_EQ(v.mUV[0], uv[i][0]) << i;
        EXPECT_EQ(v.mUV[1], uv[i][1]) << i;
        EXPECT_EQ(v.mUV[3], 128) << "trunc(value x 256)";
        EXPECT_EQ(v.mColour, recordColour(0xFF204060));
    }
}

TEST_F(EffectQuadDraw, glareQuadsFadeByDistanceAndAngle) {
    // The attitude is +x (axis mode 0); the eye on +x looks straight at it, the eye on +y from the side.
    const ViewFadeCase cases[] = {
        {"half the distance range", {50, 0, 0}, 0.0f, 100.0f, 127},
        {"at the distance range", {100, 0, 0}, 0.0f, 100.0f, -1},
        {"facing the eye", {25, 0, 0}, 3.14159265f, 0.0f, 255},
        {"edge-on", {0, 25, 0}, 3.14159265f, 0.0f, -1},
    };
    ASSERT_NO_FATAL_FAILURE(expectViewFades(quad(14), EffectQuad::kViewAngleRange, EffectQuad::kDistanceRange,
                                            cases, [&](uEffectEdit& u) { return draw(u); }));

    std::string occluded = quad(14);
    // The byte makes the quad depend on the effect system's occlusion switch.
    occluded[EffectQuad::kOcclusionFlag] = 1;
    mpEffect->setOcclusionParticleTrans(false);
    EXPECT_TRUE(draw(play(occluded)).empty()) << "the occlusion switch is off";
    mpEffect->setOcclusionParticleTrans(true);
    EXPECT_EQ(draw(play(occluded)).size(), 1u) << "the switch on";
}

}  // namespace
