#pragma once
// The game's renderer: the engine renderer with the game's buffer sizes and the brightness option.
#include "sRender.h"

class sVelderRender : public sRender {
    ZE_CLASS(sVelderRender, sRender)
public:
    /// The class factory's sizes.
    sVelderRender();
    /// The engine renderer with these four values and dynamic buffers of 0x400000 bytes and 0x100000
    /// indices.
    sVelderRender(u32 presentInterval, u32 resolutionPreset, u32 frameCommandBytes, u32 unusedSize);

    /// The gamma curve of a brightness option (percent, 50 by default) and curve-select word.
    static ZeEaseCurve brightnessCurve(u32 brightness, u32 curveSelect);
    /// The frame's settings refresh: the brightness.
    void refreshSettings() override { refreshBrightness(); }
    /// Applies the brightness when the game info marks it changed, and clears the mark.
    void refreshBrightness();
    /// Hands the curve of the game info's brightness option and curve select to every channel; the
    /// renderer applies it at its next frame start. Nothing without a game info.
    void applyBrightness();
};
