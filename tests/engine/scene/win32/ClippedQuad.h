#pragma once
// A horizontal quad for the mirror passes of the water units.
#include "FilterFrame.h"

/// In the mirror passes, a horizontal quad at height `mHeight` over x and z from -200 to 200 in `mColour`
/// (at the surfaces' half scale). Direct3D 10 draws it only while it lies on the side of the surface that
/// the pass's clip plane keeps, as a clipping surface shader would keep it; Direct3D 9 always draws it, and
/// the device's user clip plane cuts it.
class ClippedQuad : public cUnit {
public:
    ClippedQuad(f32 height, u32 colour) : mHeight(height), mColour(colour) {}
    void draw(cTrans* trans) override {
        const cTrans::Block& block = trans->getBlock();
        if (block.getPassKind() != cTrans::Block::PassReflection)
            return;
        constexpr f32 kCorner[4][2] = {{-200, -200}, {-200, 200}, {200, -200}, {200, 200}};
        const auto* plane =
            ZE_DX10 ? reinterpret_cast<const ZeVector4*>(trans->getSlot(gCvClipPlane)) : nullptr;
        uFilter::ScreenVertex strip[4];
        for (u32 i = 0; i < 4; ++i) {
            const ZeVector3 p(kCorner[i][0], mHeight, kCorner[i][1]);
            if (plane && p.x * plane->x + p.y * plane->y + p.z * plane->z + plane->w < 0.0f)
                return;
            const ZeMatrix& m = block.mViewProj;
            const f32 w = p.x * m.m[0][3] + p.y * m.m[1][3] + p.z * m.m[2][3] + m.m[3][3];
            const ZeVector3 clip = transformPoint(p, m);
            strip[i] = {clip.x / w, clip.y / w, clip.z / w, uFilter::vertexColour(mColour), 0, 0, 0, 0};
        }
        trans->setTechnique(tCvScreenClear, 0);
        trans->getBlock().mDrawState = 0x07C842A3;  // depth test and write, no culling
        trans->getBlock().mBlend = uFilter::kBlendOff;
        uFilter::drawStrip(*trans, strip);
    }
    f32 mHeight;
    u32 mColour;
};
