#pragma once
// The arithmetic of layered loop sounds: the control curve and a layer's envelope at a value.
#include "rSoundWed.h"

struct SoundLayer {
    bool mIsAudible = false;
    s32 mVolume = 0;
    s32 mSemitones = 0;
    s32 mCents = 0;

    /// The curve's output at `input`: linear between the first point at or above it and the one before
    /// (or (0, 0)), truncating; 0 above the last point or between equal inputs.
    static s32 evaluateCurve(const rSoundRrd& curve, s32 input);
    /// The layer at control value `value`: silent when empty, below x0 or beyond x3.
    static SoundLayer evaluate(const rSoundWed::Layer& layer, s32 value);
};
