// The mirror on the device through real frames: a red quad in front of the glass seen in the output at
// its mirrored place, the hidden state's clear and the blur of the image's edge.
#include "FilterFrame.h"
#include "cTransTexture.h"
#include "uMirror.h"

namespace {

/// In the mirror's pass: a quad at z = 100 over x 0 to 3000 and y -3000 to 3000, red at the surface's half
/// scale, drawn through the view of the pass.
class RoomQuad : public cUnit {
public:
    void draw(cTrans* trans) override {
        const cTrans::Block& block = trans->getBlock();
        if (block.getPassKind() != cTrans::Block::PassReflection)
            return;
        constexpr f32 kCorner[4][2] = {{0, 3000}, {0, -3000}, {3000, 3000}, {3000, -3000}};
        uFilter::ScreenVertex strip[4];
        for (u32 i = 0; i < 4; ++i) {
            const ZeVector3 p(kCorner[i][0], kCorner[i][1], 100.0f);
            const ZeMatrix& m = block.mViewProj;
            const f32 w = p.x * m.m[0][3] + p.y * m.m[1][3] + p.z * m.m[2][3] + m.m[3][3];
            const ZeVector3 clip = transformPoint(p, m);
            strip[i] = {clip.x / w, clip.y / w, 0.5f, uFilter::vertexColour(0xFF800000), 0, 0, 0, 0};
        }
        trans->setTechnique(tCvScreenClear, 0);
        trans->getBlock().mDrawState = uFilter::kScreenRaster;
        trans->getBlock().mBlend = uFilter::kBlendOff;
        uFilter::drawStrip(*trans, strip);
    }
};

}  // namespace

class MirrorFrame : public FilterFrame {
protected:
    void SetUp() override {
        FilterFrame::SetUp();
        mEye.mCameraPos = {0.0f, 0.0f, 500.0f};
        mEye.mTargetPos = {0.0f, 0.0f, 0.0f};
        place(new RoomQuad)->setTransMode(2);
        mpOutput = new rRenderTargetTexture();
        mpOutput->createTarget(1, rTexture::Kind2D, 28, 64, 64, false);
        mpMirror = place(new uMirror);
        mpMirror->mRectSize[0] = mpMirror->mRectSize[1] = 400.0f;
        mpMirror->setRTTex(mpOutput);
    }
    void TearDown() override {
        mpRender->waitRender();
        mpOutput->release();
        FilterFrame::TearDown();
    }
    /// Two frames with the mirror's moves, then the output read back.
    void render() {
        for (u32 i = 0; i < 2; ++i) {
            mpMirror->move();
            mpMirror->move3();
            step();
        }
        mpRender->waitRender();
        mOutput = readBack(mpOutput->getTexture()->getTexture(0), 0, 64 * 4, 64);
        ASSERT_EQ(mOutput.size(), size_t(64) * 64 * 4);
    }
    Rgb texel(u32 x, u32 y) const {
        const u8* p = &mOutput[(size_t(y) * 64 + x) * 4];
        return {p[0], p[1], p[2]};
    }

    rRenderTargetTexture* mpOutput = nullptr;
    uMirror* mpMirror = nullptr;
    std::vector<u8> mOutput;
};

TEST_F(MirrorFrame, theOutputShowsTheRoomMirroredThenTheClearColourFromBehind) {
    render();
    // The quad's left edge (x = 0) lies on the mirror's axis: red in the right half, the cleared rest
    // (the clear colour at the surface's scale, brought back to display range) in the left.
    const Rgb right = texel(48, 32), left = texel(16, 32);
    EXPECT_GT(right.r, 240);
    EXPECT_LT(right.g, 10);
    EXPECT_GT(left.g, 240) << "0x80 at half scale, doubled";
    EXPECT_GT(left.r, 240);

    mEye.mCameraPos = {0.0f, 0.0f, -500.0f};
    render();
    const Rgb behind = texel(48, 32);
    EXPECT_NEAR(behind.r, 128, 2) << "cleared to the clear colour";
    EXPECT_NEAR(behind.g, 128, 2);
}

TEST_F(MirrorFrame, aBlurSoftensTheEdgeOfTheImage) {
    render();
    const s32 sharp = texel(31, 32).g - texel(32, 32).g;
    EXPECT_GT(sharp, 200) << "a hard edge between columns 31 and 32";
    mpMirror->mBlur = 2.0f;
    render();
    const Rgb inside = texel(32, 32), outside = texel(31, 32);
    EXPECT_GT(inside.g, 20) << "the white side bleeds in";
    EXPECT_LT(outside.g, 235) << "the red side bleeds out";
    EXPECT_LT(outside.g - inside.g, sharp);
}
