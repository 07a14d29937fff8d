#pragma once
// Water units on the device through real frames: a red floor below the water level drawn in the main scene
// and in the sub-scenes of pass byte 2, and a camera above the water.
#include "FilterFrame.h"

#include <algorithm>
#include <cstdlib>

/// A floor at height `mHeight` over x from -1500 to 1500 and z from -1500 to `mNearZ` (in front of the
/// camera), red at the surface's half scale, drawn with its depth through the view of every scene of pass
/// byte 1 or 2.
class FloorQuad : public cUnit {
public:
    void draw(cTrans* trans) override {
        const cTrans::Block& block = trans->getBlock();
        const u32 pass = block.mFlags & 0xFF;
        if (pass != 1 && pass != 2)
            return;
        const f32 kCorner[4][2] = {{-1500, -1500}, {-1500, mNearZ}, {1500, -1500}, {1500, mNearZ}};
        uFilter::ScreenVertex strip[4];
        f32 depth = 0.0f;
        for (u32 i = 0; i < 4; ++i) {
            const ZeVector3 p(kCorner[i][0], mHeight, kCorner[i][1]);
            const ZeMatrix& m = block.mViewProj;
            const f32 w = p.x * m.m[0][3] + p.y * m.m[1][3] + p.z * m.m[2][3] + m.m[3][3];
            const ZeVector3 clip = transformPoint(p, m);
            strip[i] = {clip.x / w, clip.y / w, clip.z / w, uFilter::vertexColour(mColour), 0, 0, 0, 0};
            depth += std::clamp(clip.z / w, 0.0f, 1.0f) / 4.0f;
        }
        auto quad = [&](u32 layer, u32 colour) {
            trans->setKeyPass(layer);
            trans->setKeyOrder(0);
            trans->setTechnique(tCvScreenClear, 0);
            trans->getBlock().mDrawState = 0x07C842A3;  // depth test and write, no culling
            trans->getBlock().mBlend = uFilter::kBlendOff;
            for (uFilter::ScreenVertex& v : strip)
                v.mColour = colour;
            uFilter::drawStrip(*trans, strip);
        };
        quad(2, uFilter::vertexColour(mColour));
        // The Direct3D 9 program's depth texture, which the filters read: the corners' mean depth, enough
        // for the distances the tests look at.
        if (!ZE_DX10 && block.mpSceneDepth)
            quad(1, uFilter::vertexColour(0xFF000000 | u32(depth * 16777215.0f)));
    }
    f32 mHeight = -100.0f;
    f32 mNearZ = 300.0f;
    u32 mColour = 0xFF800000;
};

class WaterFrame : public FilterFrame {
protected:
    void SetUp() override {
        FilterFrame::SetUp();
        mpFloor = place(new FloorQuad);
        mpFloor->setTransMode(3);
        lookFrom({0.0f, 500.0f, 600.0f});
    }
    void lookFrom(const ZeVector3& eye, const ZeVector3& target = {0.0f, 0.0f, 0.0f}) {
        mEye.mCameraPos = eye;
        mEye.mTargetPos = target;
    }
    /// Row of the first pixel from the top of column `x` whose red lies within `tolerance` of `red`; -1
    /// when none.
    s32 firstRowNear(s32 x, s32 red, s32 tolerance) const {
        for (s32 y = 0; y < kHeight; ++y) {
            if (std::abs(at(x, y).r - red) <= tolerance)
                return y;
        }
        return -1;
    }
    /// The texel (x, y) of a texture of the screen's size read back.
    Rgb texel(cTrans::Texture* texture, s32 x, s32 y) {
        mpRender->waitRender();
        const std::vector<u8> texels = readBack(texture->getTexture(0), 0, u32(kWidth) * 4, u32(kHeight));
        if (texels.size() < size_t(kWidth) * kHeight * 4)
            return {-1, -1, -1};
        const u8* p = &texels[(size_t(y) * kWidth + size_t(x)) * 4];
        return {p[0], p[1], p[2]};
    }

    FloorQuad* mpFloor = nullptr;
};
