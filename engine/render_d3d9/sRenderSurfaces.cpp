// The frame surfaces' rules that need no device: multisampling by the "MSAA" choice, the shared depth size,
// the gamma ramp, and the frame cleanup.
#include "sRender.h"

sRender::Multisample sRender::multisampleOf(u32 choice) {
    switch (choice) {
    case 1:
        return {2, 0};
    case 2:
        return {4, 0};
    case 3:
    case 6:
        return {8, 0};
    case 5:
        return {4, 2};
    case 7:
        return {4, 4};
    case 8:
        return {8, 2};
    default:
        return {};
    }
}

cRenderDisplay::Size sRender::sharedDepthSize(Size screen) {
    return {screen.w > kSharedDepthSide ? screen.w : kSharedDepthSide,
            screen.h > kSharedDepthSide ? screen.h : kSharedDepthSide};
}

void sRender::computeGammaRamp(const ZeEaseCurve (&curves)[3], u16 (&ramp)[3][256]) {
    for (u32 channel = 0; channel < 3; ++channel) {
        for (u32 i = 0; i < 256; ++i)
            ramp[channel][i] = u16(evalEaseCurve(curves[channel], f32(i) / 256.0f) * 65535.0f);
    }
}

void sRender::setGammaCurves(const ZeEaseCurve& red, const ZeEaseCurve& green, const ZeEaseCurve& blue) {
    mGammaCurve[0] = red;
    mGammaCurve[1] = green;
    mGammaCurve[2] = blue;
    mGammaDirty = 1;
}
