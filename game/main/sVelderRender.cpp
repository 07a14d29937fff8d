/*
 * Turns the brightness option into a gamma curve and hands the same curve to three channels. The
 * work is gated by a bit in sInfoManager's mConfigChange, cleared once the curve has been handed
 * on.
 */
#include "sVelderRender.h"

#include "sInfoManager.h"

#include <algorithm>

ZE_CLASS_DEFINE(sVelderRender, sRender, System)

sVelderRender::sVelderRender() : sVelderRender(0, 0, 0x1000000, 0x400000) {}

sVelderRender::sVelderRender(u32 presentInterval, u32 resolutionPreset, u32 frameCommandBytes, u32 unusedSize)
    : sRender(presentInterval, resolutionPreset, frameCommandBytes, unusedSize, 0x400000, 0x100000) {}

ZeEaseCurve sVelderRender::brightnessCurve(u32 brightness, u32 curveSelect) {
    const f32 v = f32(brightness) * 0.01f;
    f32 low = 0, high = 0;
    // Brightness 50 gives v = 0.5: select 0 yields 0.333 and 0.667, other selects 0.65 and 0.95.
    if (curveSelect == 0) {
        low = (v + 0.5f) * 0.33333334f;
        high = (v + 0.5f) * 0.6666667f;
    } else {
        low = v + 0.15f;
        high = low + 0.3f;
    }
    // At brightness 100 with select 1, 1.15 and 1.45 both clamp to 1.
    return {std::clamp(low, 0.0f, 1.0f), std::clamp(high, 0.0f, 1.0f)};
}

void sVelderRender::refreshBrightness() {
    sInfoManager* info = sInfoManager::spInstance;
    if (!info || !(info->mConfigChange & sInfoManager::kChangeBrightness))
        return;
    applyBrightness();
    info->mConfigChange &= ~sInfoManager::kChangeBrightness;
}

void sVelderRender::applyBrightness() {
    const sInfoManager* info = sInfoManager::spInstance;
    if (!info)
        return;
    const ZeEaseCurve curve = brightnessCurve(info->mConfig.mTmpData.mBrightness, u32(info->mCurveSelect));
    setGammaCurves(curve, curve, curve);
}
