#pragma once
// The ground wave chain: short waves 350 above the ground, each sweeping 10 frames with two sphere nodes and
// handing over to a successor 400 further along, up to 31 waves.
#include "cShellResSets.h"
#include "uShellEffect.h"

class uShellEffectB9 : public uShellEffect {
    ZE_CLASS(uShellEffectB9, uShellEffect)
public:
    static constexpr s16 kChainMax = 30;  // the last index of a chain
    enum WaveState : u8 { WaveSweep, WaveHandedOver, WaveOff };

    uShellEffectB9();
    /// Wave `chainNo` from the ground below `start` along `dir` (not normalised); kills itself when there is
    /// no ground, the index passes 30 or no hit set is made.
    uShellEffectB9(const ZeVector3& start, const ZeVector3& dir, cUnit* owner, cUnit* group, s16 chainNo);

    bool isReady() override;
    /// The hand-over, the sweep, then the chain timer; false once the wave has handed over.
    bool moveShell() override;

    static bool requestResources();
    static void releaseResources();

    u8 mWaveState = WaveSweep;
    s16 mChainNo = 0;
    f32 mChainTimer = 10.0f;  // frames until the hand-over

private:
    bool setup(ZeVector3 start, const ZeVector3& dir, cUnit* owner, cUnit* group, s16 chainNo);

    cShellResHold mHold;
};
