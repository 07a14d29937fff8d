/*
 * Turns a frame's elapsed time into whole effect steps plus a fraction for drawing.
 */
#include "EffectTimeBase.h"

#if ZE_DX10
#include "sMain.h"

#include <algorithm>
#include <cmath>

namespace {

u64 wholeSteps(f32 acc) {
    // The negated test also sends NaN to 0.
    if (!(acc >= 1.0f))
        return 0;
    // Capped before the cast, so an infinite accumulator stays in range.
    return acc >= 4294967295.0f ? 0xFFFFFFFFull : u64(acc);
}

}  // namespace

f32 effectGameFps() { return sMain::spInstance ? sMain::spInstance->getFps() : 60.0f; }

f32 effectStepRate(f32 baseFps, f32 coef, f32 deltaTime) {
    return baseFps / effectGameFps() * coef * deltaTime;
}

EffectTimeStep effectAdvanceTime(f32 acc, f32 rate, f32 restoration, bool isRestartPending, u32 loopFrame) {
    EffectTimeStep step;
    if (isRestartPending) {
        // An accumulator of 2.5 with loopFrame 10 owes 12 and runs 11 steps; the rate is not added
        // on this path.
        const u64 owed = wholeSteps(acc) + loopFrame;
        step.mSteps = owed == 0 ? 0 : owed - 1;
    } else {
        acc += rate;
        // With restoration 0.1, 1.3 becomes 1.2 and 0.95 becomes 1.0.
        if (rate == 1.0f && acc != 1.0f)
            acc = acc < 1.0f ? std::min(acc + restoration, 1.0f) : std::max(acc - restoration, 1.0f);
        step.mSteps = wholeSteps(acc);
    }
    step.mFraction = std::isfinite(acc) && acc > 0.0f ? std::fmod(acc, 1.0f) : 0.0f;
    return step;
}
#endif
