// The environment map on the device through real frames, in both programs: six coloured quads around the
// centre rendered into the cube, its blurred level, the periodic blend read back from the output cube, and
// the faces rendered again after a windowed size change.
#include "FilterFrame.h"
#include "cTransTexture.h"
#include "uEnvMap.h"

#include <array>

namespace {

/// In the face pass: one quad 10 units from the centre along each face direction, 60 units a side, in
/// its face's colour. Only the face camera looking at a quad sees all of its corners in front, so each
/// face shows exactly its own quad over the whole face. The colours go in at the surface's half scale.
class FaceQuads : public cUnit {
public:
    void draw(cTrans* trans) override {
        const cTrans::Block& block = trans->getBlock();
        if (block.getPassKind() != cTrans::Block::PassEnvMapFace)
            return;
        for (u32 f = 0; f < uEnvMap::kFaceNum; ++f) {
            const ZeVector3 d = uEnvMap::faceDirection(f), up = uEnvMap::faceUp(f), side = cross(up, d);
            uFilter::ScreenVertex strip[4];
            bool inFront = true;
            for (u32 i = 0; i < 4; ++i) {
                const f32 a = (i & 2) ? 30.0f : -30.0f, b = (i & 1) ? -30.0f : 30.0f;
                const ZeVector3 p = d * 10.0f + side * a + up * b;
                const ZeMatrix& m = block.mViewProj;
                const f32 w = p.x * m.m[0][3] + p.y * m.m[1][3] + p.z * m.m[2][3] + m.m[3][3];
                const ZeVector3 clip = transformPoint(p, m);
                inFront &= w > 0.0f;
                strip[i] = {clip.x / w, clip.y / w, 0.5f, uFilter::vertexColour(half(mColours[f])),
                            0,          0,          0,    0};
            }
            if (!inFront)
                continue;
            trans->setTechnique(tCvScreenClear, 0);
            trans->getBlock().mDrawState = uFilter::kScreenRaster;
            trans->getBlock().mBlend = uFilter::kBlendOff;
            uFilter::drawStrip(*trans, strip);
        }
    }
    static u32 half(u32 argb) {
        u32 out = argb & 0xFF000000;
        for (u32 shift : {0u, 8u, 16u})
            out |= ((((argb >> shift) & 0xFF) + 1) / 2) << shift;
        return out;
    }
    std::array<u32, uEnvMap::kFaceNum> mColours = {};
};

class EnvMapFrame : public FilterFrame {
protected:
    void SetUp() override {
        FilterFrame::SetUp();
        mpQuads = place(new FaceQuads);
        mpQuads->setTransMode(cTrans::Block::PassEnvMapFace);
        mpEnv = place(new uEnvMap);
        mpEnv->mCameraTarget = false;
        mpEnv->init();
    }
    /// Texel (x, y) of face `face` at mip `level` of the output cube.
    Rgb texel(u32 face, u32 level, u32 x, u32 y) {
        const cTrans::TextureBase* cube = mpEnv->getCubeMap()->getTexture();
        const u32 side = cube->getWidth() >> level;
        const std::vector<u8> bytes =
            readBack(cube->getTexture(0), level + face * cube->getLevelCount(), side * 4, side);
        EXPECT_EQ(bytes.size(), size_t(side) * side * 4);
        if (bytes.size() != size_t(side) * side * 4)
            return {};
        const u8* p = &bytes[(size_t(y) * side + x) * 4];
        return {p[0], p[1], p[2]};
    }
    static void expectNear(const Rgb& actual, const Rgb& expected, s32 tolerance, const char* what) {
        EXPECT_NEAR(actual.r, expected.r, tolerance) << what;
        EXPECT_NEAR(actual.g, expected.g, tolerance) << what;
        EXPECT_NEAR(actual.b, expected.b, tolerance) << what;
    }

    FaceQuads* mpQuads = nullptr;
    uEnvMap* mpEnv = nullptr;
};

TEST_F(EnvMapFrame, eachFaceShowsItsQuadAndTheBlurredLevelMixesItsNeighboursAtTheEdges) {
    const std::array<u32, uEnvMap::kFaceNum> colours = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF,
                                                        0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF};
    mpQuads->mColours = colours;
    // A wider blur than the default, so that the edges of level 1 reach well into the neighbours.
    mpEnv->mCubicBlurPow = 256.0f;
    mpEnv->setTrans(true);
    step();
    step();
    ASSERT_FALSE(mpEnv->getTrans());
    for (u32 f = 0; f < uEnvMap::kFaceNum; ++f) {
        SCOPED_TRACE(f);
        expectNear(texel(f, 0, 64, 64), rgb(colours[f]), 2, "mip 0 at the centre");
        expectNear(texel(f, 1, 32, 32), rgb(colours[f]), 2, "mip 1 at the centre");
    }
    // Face 0 (+x): its left edge meets face 4 (+z, cyan), its top edge face 2 (+y, blue).
    const Rgb left = texel(0, 1, 0, 32), top = texel(0, 1, 32, 0);
    EXPECT_GT(left.r, 128) << "mostly its own red";
    EXPECT_GT(left.g, 16) << "with the cyan of its neighbour";
    EXPECT_GT(left.b, 16);
    EXPECT_GT(top.r, 128);
    EXPECT_LT(top.g, 3) << "blue has no green";
    EXPECT_GT(top.b, 16) << "with the blue of its neighbour";
}

TEST_F(EnvMapFrame, thePeriodicOutputMovesFromThePreviousRenderToTheNextOverTheInterval) {
    mpEnv->setUpdateInterval(4);
    mpEnv->setTrans(true);
    // Steps until a frame renders the faces into a cleared cube, with the scene in `colour`.
    auto renderIn = [&](u32 colour) {
        mpQuads->mColours.fill(colour);
        for (u32 i = 0; i < 16; ++i) {
            const bool renders =
                mpEnv->getFrameCounter() == 0 && mpEnv->isCubeValid(0) && mpEnv->isCubeValid(1);
            step();
            if (renders)
                return true;
        }
        return false;
    };
    ASSERT_TRUE(renderIn(0xFFFF0000));
    ASSERT_TRUE(renderIn(0xFF0000FF));
    // Counters 1 and 2 recorded, then counter 2 submitted by the next frame.
    ASSERT_EQ(mpEnv->getFrameCounter(), 1u);
    step();
    step();
    step();
    expectNear(texel(0, 0, 64, 64), {128, 0, 128}, 3, "half red, half blue at counter 2");
}

TEST_F(EnvMapFrame, afterAWindowedSizeChangeTheCubesRenderTheFacesAgain) {
    mpQuads->mColours.fill(0xFFFF0000);
    mpEnv->setTrans(true);
    step();
    step();
    expectNear(texel(0, 0, 64, 64), {255, 0, 0}, 2, "before the change");
    mpRender->changeDisplayMode(false, 800, 450, true);
    reset();
    // The Direct3D 9 device's reset takes the cubes, which come back black; the other program keeps them.
    expectNear(texel(0, 0, 64, 64), ZE_DX10 ? Rgb{255, 0, 0} : Rgb{0, 0, 0}, 2, "after the change");
    mpQuads->mColours.fill(0xFF0000FF);
    mpEnv->setTrans(true);
    step();
    step();
    for (u32 f = 0; f < uEnvMap::kFaceNum; ++f) {
        SCOPED_TRACE(f);
        expectNear(texel(f, 0, 64, 64), {0, 0, 255}, 2, "mip 0 after the change");
        expectNear(texel(f, 1, 32, 32), {0, 0, 255}, 2, "mip 1 after the change");
    }
}

}  // namespace
