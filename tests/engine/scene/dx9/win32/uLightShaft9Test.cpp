// The Direct3D 9 program's light shaft: its slices queued as one triangle list counted in triangles, and
// the pixels it adds through real frames, before and after a device reset.
#include "FilterFrame.h"
#include "ResizeAndBack.h"
#include "uLightShaft.h"

namespace {

/// A shaft along -z from view depth 300 to 1300 in front of the frame's camera (at the origin looking
/// down -z), a 20-degree frustum, without decay.
uLightShaft* aimed(uLightShaft* shaft) {
    shaft->mPosition = ZeVector3(0.0f, 0.0f, -300.0f);
    shaft->mLookAt = ZeVector3(0.0f, 0.0f, -2000.0f);
    shaft->mLSNear = 10.0f;
    shaft->mLSFar = 1000.0f;
    shaft->mLSFov = 20.0f;
    shaft->mDecayAlpha = 0.0f;
    return shaft;
}

}  // namespace

class LightShaft9Frame : public FilterFrame {};

TEST_F(LightShaft9Frame, theSlicesAreOneTriangleListCountedInTriangles) {
    uLightShaft* shaft = aimed(place(new uLightShaft));
    for (const u32 planes : {1u, 16u, 128u}) {
        shaft->mNumPlane = planes;
        cTrans trans;
        std::vector<u8> memory(0x40000), vertices(0x40000);
        trans.setCommandMemory(memory.data(), u32(memory.size()), memory.data(), nullptr, vertices.data(), 0,
                               u32(vertices.size()), nullptr, nullptr, 0, 0);
        trans.resetScene(2, 0);
        ZeMatrix proj;
        proj.setPerspective(10.0f, 100000.0f, 1.5707964f, 16.0f / 9.0f);
        trans.setCamera(ZeMatrix::identity(), proj, {0, 0, kWidth, kHeight});
        trans.getBlock().setPassKind(cTrans::Block::PassMain);
        const u32 before = trans.getTagNum();
        shaft->draw(&trans);
        const cTrans::DrawRecord* draw = nullptr;
        for (u32 i = before; i < trans.getTagNum(); ++i) {
            const auto* record = static_cast<const cTrans::DrawRecord*>(trans.getRecord(trans.getItems()[i]));
            if (record->mType == cTrans::CommandDraw) {
                EXPECT_EQ(draw, nullptr) << "one draw for all slices";
                draw = record;
            }
        }
        ASSERT_NE(draw, nullptr) << planes;
        EXPECT_EQ(draw->mTopologyCount & 0xFF, u32(cTrans::TopologyTriangles));
        const u32 triangles = draw->mTopologyCount >> 8;
        // Each slice across this frustum's axis is a quadrilateral: two triangles.
        EXPECT_EQ(triangles, 2 * planes) << planes;
    }
}

TEST_F(LightShaft9Frame, aWhiteShaftBrightensItsAxisAndLeavesTheRestAtTheClearColour) {
    uLightShaft* shaft = aimed(place(new uLightShaft));
    // 16 planes of alpha 1000 x 0.00025 / 16 each add the half-scale white: a quarter of the display range.
    shaft->mNumPlane = 16;
    shaft->mDeltaAlpha = 0.00025f;
    show();
    const Rgb axis = at(kWidth / 2, kHeight / 2);
    EXPECT_NEAR(axis.r, 64, 4) << "the axis is brightened";
    expectAt(2, 2, {0, 0, 0}, "outside the shaft's projection", 0);
    expectAt(kWidth - 3, kHeight / 2, {0, 0, 0}, "outside the shaft's projection", 0);
    shaft->mDeltaAlpha = 0.0005f;
    show();
    EXPECT_NEAR(at(kWidth / 2, kHeight / 2).r, 2 * axis.r, 3) << "twice the alpha adds twice as much";
}

TEST_F(LightShaft9Frame, theShaftAddsToTheSceneBehindItAndLeavesTheSceneOutsideUnchanged) {
    uLightShaft* shaft = aimed(place(new uLightShaft));
    shaft->mNumPlane = 16;
    shaft->mDeltaAlpha = 0.00025f;
    mpScene->mQuads = {{{0, 0, kWidth, kHeight}, 0xFF404040, 5000.0f}};
    show();
    expectAt(kWidth / 2, kHeight / 2, {128, 128, 128}, "the grey behind and a quarter of white added", 4);
    expectAt(2, 2, {64, 64, 64}, "outside the shaft's projection");
    expectAt(kWidth - 3, kHeight / 2, {64, 64, 64}, "outside the shaft's projection");
}

TEST_F(LightShaft9Frame, aDeviceResetLeavesTheShaftDrawing) {
    uLightShaft* shaft = aimed(place(new uLightShaft));
    shaft->mNumPlane = 16;
    shaft->mDeltaAlpha = 0.00025f;
    show();
    const s32 axis = at(kWidth / 2, kHeight / 2).r;
    ASSERT_GT(axis, 40);
    ASSERT_TRUE(resizeAndBack(*mpRender, kWidth, kHeight, [this] {
        reset();
        step();
    }));
    show();
    EXPECT_NEAR(at(kWidth / 2, kHeight / 2).r, axis, 3) << "the shaft as before the reset";
}
