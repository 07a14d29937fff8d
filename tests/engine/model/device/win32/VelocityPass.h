#pragma once
// A unit that draws the velocity image of the units in a pass of its own, for the model tests of both
// programs (include it in one file of a test program: it defines its class record).
#include "cTransTexture.h"
#include "cUnit.h"
#include "sShaderNames.h"
#include "sUnit.h"

namespace {

/// Draws every unit's velocity pass (pass kind 32) into `mpTarget` in a sub-scene of its own, with the
/// scene's camera and previous view-projection and a velocity scale of 1; the target starts cleared to
/// 0x00808080 (no motion, alpha 0).
class VelocityPass : public cUnit {
    ZE_CLASS(VelocityPass, cUnit)
public:
    VelocityPass() { setTransMode(1); }
    void draw(cTrans* context) override {
        const cTrans::Block& scene = context->getBlock();
        const ZeMatrix view = scene.mView, proj = scene.mProj;
        const cTrans::Rect rect = scene.mViewportRect;
        const uintptr_t previous = context->getSlot(gCvPrevViewProj);
        if (!mpTarget || !context->beginSubScene(cTrans::allocSubScene(1), 32, "Velocity", 0xFFFFFFFF))
            return;
        context->setKeyPass(0);
        context->setKeyOrder(0);
        context->setRenderTarget(mpTarget, mpTarget, 0, 0, 0, -1, -1);
        context->addClear(nullptr, cTrans::ClearColour | cTrans::ClearDepth, 0x00808080, 1.0f, 0);
        context->setCamera(view, proj, rect);
        context->setSlot(gCvPrevViewProj, previous);
        context->setVector(gCvVelocityFactor, ZeVector4(1.0f, 0.0f, 0.0f, 0.0f));
        sUnit::spInstance->draw(context, context->getViewportIndex(), 32);
        context->endSubScene();
    }
    cTrans::Texture* mpTarget = nullptr;
};

ZE_CLASS_DEFINE(VelocityPass, cUnit, Unit)

}  // namespace
