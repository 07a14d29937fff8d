#pragma once
// The device frame of the element draw tests: a world of one unit per pixel over a grey background, a
// texture "cells" of four cells, and elements played from blocks.
#include "EffectCellFixture.h"
#include "EffectFrameData.h"
#include "EffectPrimAdd.h"
#include "EffectQuad.h"
#include "EffectResourceFixture.h"
#include "RenderFrameTest.h"
#include "SetDataBuilder.h"
#include "cEffectDraw.h"
#include "rEffectSetData.h"
#include "rEffectSetDataList.h"
#include "rTexture.h"
#include "sEffect.h"

#include <functional>
#include <span>

namespace effect_test {

using namespace frametest;

constexpr u32 kBackground = 0xFF404040;

/// A world of one unit per pixel: x and y up from pixel (32, 32) of the target, the camera 10 units before
/// the origin looking down -z; the background cleared grey.
inline void worldScene(cTrans* trans, s32 context) {
    cTrans::Texture* screen = sRender::spInstance->getScreenTexture();
    cTrans::Block& block = trans->getBlock();
    block.mTargetWidth = s32(screen->getWidth());
    block.mTargetHeight = s32(screen->getHeight());
    const f32 w = f32(screen->getWidth()), h = f32(screen->getHeight());
    ZeMatrix view = ZeMatrix::identity(), proj = ZeMatrix::identity();
    view.m[3][2] = -10.0f;
    proj.m[0][0] = 2.0f / w;
    proj.m[1][1] = 2.0f / h;
    proj.m[2][2] = -0.001f;
    proj.m[3][0] = 64.0f / w - 1.0f;
    proj.m[3][1] = 1.0f - 64.0f / h;
    trans->setCamera(view, proj, {0, 0, s32(screen->getWidth()), s32(screen->getHeight())});
    block.mDepthScale = 1.0f;
    if (context != 0)
        return;
    trans->setKeyPass(0);
    trans->setKeyOrder(0);
    trans->setRenderTarget(screen, nullptr, 0, 0, 0, -1, -1);
    trans->addClear(nullptr, cTrans::ClearColour, kBackground, 1.0f, 0);
}

/// A unit that records through its batch with a routine of the test.
class BatchUnit : public cUnit {
public:
    explicit BatchUnit(std::function<void(sPrim::Batch&)> write) : mWrite(std::move(write)) {}
    void draw(cTrans* trans) override { mWrite(*sPrim::spInstance->begin(trans, 10, this)); }
    std::function<void(sPrim::Batch&)> mWrite;
};

class EffectDrawFrame : public Frame {
protected:
    EffectDrawFrame() { mWidth = mHeight = 64; }
    void SetUp() override {
        copyFurTable(mRoot);
        Frame::SetUp();
        mpCamera->mViewports[0].mpScene = &worldScene;
        mpPrim = new sPrim();
        mpEffect = std::make_unique<sEffect>();
        mpDraw = std::make_unique<cEffectDraw>();
        // Four square cells of mCell texels: red, green, blue and white.
        write("cells", "tex", cellTexture(mCell));
        mpTexture = static_cast<rTexture*>(
            mpResource->getResource(&rTexture::sClassRecord, "cells", sResource::RequestLoad));
        ASSERT_NE(mpTexture, nullptr);
    }
    void TearDown() override {
        mpRender->waitRender();
        mpUnits.reset();
        for (cResource* r : mHeld)
            mpResource->release(r);
        mpResource->release(mpTexture);
        mpDraw.reset();
        mpEffect.reset();
        delete mpPrim;
        Frame::TearDown();
    }
    void write(const std::string& name, const std::string& ext, const std::string& bytes) {
        effectWriteFile(std::filesystem::path(mRoot), name, ext, bytes);
    }
    /// One frame after the primitive system's frame start; the picture.
    std::vector<u32> draw() {
        mpPrim->resetFrame();
        frame();
        mpPrim->resetFrame();
        return shown();
    }
    u32 at(const std::vector<u32>& picture, s32 x, s32 y) const {
        return picture[u32(y * mpRender->getBackBufferSize().w + x)] | 0xFF000000;
    }
    /// Every pixel inside [x0, x1) x [y0, y1) near `inside`, every other the background.
    void expectRect(const std::vector<u32>& picture, s32 x0, s32 y0, s32 x1, s32 y1, u32 inside) {
        for (s32 y = 0; y < 64; ++y) {
            for (s32 x = 0; x < 64; ++x) {
                const bool in = x >= x0 && x < x1 && y >= y0 && y < y1;
                const u32 expected = texel(in ? inside : kBackground) | 0xFF000000;
                ASSERT_TRUE(near2(at(picture, x, y), expected))
                    << x << "," << y << ": " << std::hex << at(picture, x, y) << " not " << expected;
            }
        }
    }
    /// A channel of a normal map's pixel between `mLow` and `mHigh`.
    struct NormalCase {
        const char* mName;
        s32 mX, mY;
        u32 mChannel;
        s32 mLow, mHigh;
    };
    /// Each case of a normal map: red, green and blue are x / 2 + 1/2, y / 2 + 1/2 and z / 2 + 1/2 of the
    /// normal, y up the picture.
    void expectNormals(const std::vector<u32>& picture, std::span<const NormalCase> cases) const {
        for (const NormalCase& c : cases) {
            const s32 v = s32((at(picture, c.mX, c.mY) >> (8 * c.mChannel)) & 0xFF);
            EXPECT_GE(v, c.mLow) << c.mName;
            EXPECT_LE(v, c.mHigh) << c.mName;
        }
    }
    /// Every pixel inside [x0, x1) x [y0, y1) drawn over, every other the background.
    void expectCovered(const std::vector<u32>& picture, s32 x0, s32 y0, s32 x1, s32 y1) {
        for (s32 y = 0; y < 64; ++y) {
            for (s32 x = 0; x < 64; ++x) {
                const bool in = x >= x0 && x < x1 && y >= y0 && y < y1;
                ASSERT_NE(near2(at(picture, x, y), texel(kBackground) | 0xFF000000), in) << x << "," << y;
            }
        }
    }
    /// A block of `type` emitting one particle at the origin over a pattern table of the given cells,
    /// texture set "cells", with the blend bytes and colour, and a section E of `sizeE` bytes at its end.
    std::string cellBlock(u8 type, const std::vector<rEffectAnimation::Pattern>& patterns, u8 source,
                          u8 destination, u32 colour, u32 sizeE = 0) {
        effect_file::AnimationDesc cells;
        for (const rEffectAnimation::Pattern& p : patterns) {
            std::array<u8, 16> bytes;
            std::memcpy(bytes.data(), &p, 16);
            cells.mPatterns.push_back(bytes);
        }
        cells.mSeqTable = {0};
        cells.mFrames = {31u << 16};
        const std::string table = "cells" + std::to_string(mHeld.size());
        write(table, "efa", effect_file::buildAnimation(cells));
        effect_file::BlockDesc d;
        d.mType = type;
        d.mTextureSetNum = 1;
        d.mTextures = {"cells", "", ""};
        d.mNames = {{192, table}};
        d.mSizeE = sizeE;
        std::string block = emitting(d, colour);
        block[ElementParam::kKeyBytes] = char(source);
        block[ElementParam::kKeyBytes + 1] = char(destination);
        return block;
    }
    static std::string emitting(const effect_file::BlockDesc& d, u32 colour) {
        return oneParticleBlock(d, colour);
    }
    /// A unit at `pos` playing `block`, moved once.
    uEffectEdit* play(const std::string& block, const ZeVector3& pos = {}) {
        rEffectSetData* data = effectHeldSetData(*mpResource, std::filesystem::path(mRoot), mHeld, block);
        auto* unit = place(new uEffectEdit());
        EXPECT_TRUE(unit->setupSetData(nullptr, 0, nullptr, nullptr, 0, data));
        unit->setPos(pos);
        unit->move();
        return unit;
    }

    /// The unit moved along x to `x` in steps of `step`, one frame each.
    static void walk(uEffectEdit& unit, f32 x, f32 step) {
        for (f32 at = step; at <= x; at += step) {
            unit.setPos({at, 0, 0});
            unit.move();
        }
    }

    u32 mCell = 8;  // texels of a cell of "cells"
    static constexpr u32 kCells[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    sPrim* mpPrim = nullptr;
    std::unique_ptr<sEffect> mpEffect;
    std::unique_ptr<cEffectDraw> mpDraw;
    rTexture* mpTexture = nullptr;
    std::vector<cResource*> mHeld;
};

}  // namespace effect_test
