#pragma once
// Base of the screen filters: units that rewrite the image of the view being drawn with full-screen
// passes, ordered among themselves by their stage and priority in the sort key; and the full-screen quad
// that the filters and other screen passes draw with.
#include "cTrans.h"
#include "cUnit.h"

class uFilter : public cUnit {
    ZE_CLASS(uFilter, cUnit)
public:
    static constexpr u32 kStageNum = 8;
    /// The blend word of "no blending" and the raster word of a screen pass: no depth test or write, no
    /// culling, every colour channel, scissor on.
    static constexpr u32 kBlendOff = 0x01220122;
    static constexpr u32 kScreenRaster = 0x07C842A0;

    /// Stage 5, priority 1; drawn only in scenes whose kind has bit 0.
    uFilter();
    ~uFilter() override = default;

    /// The unit's list, then the group "DisplayLevel".
    void registerProperties(ZePropertyList& list) override;

    /// The sort key's layer of a stage: 0, 2, 5, 6, 7, 9, 10, 11; stages past 7 count as 7.
    static u32 passCode(u32 stage);
    /// In the current block: layer = the stage's code, order = (priority + offset) mod 2^20; the sub-scene
    /// bits stay.
    void setSortKey(cTrans& context, u32 offset) const;

    u16 mPass = 5;      // stage, 0 to 7
    u32 mPriority = 1;  // lower draws first within a stage
};

/// One screen-aligned quad over `viewport` (target pixels) reading `source` (texels of a source of
/// `sourceWidth` x `sourceHeight`), with the raster and blend words, vertex colour `colour` (0xAARRGGBB)
/// and second coordinates (s0, t0)-(s1, t1), drawn as a four-vertex strip under the current sort key.
/// Nothing is drawn when the context's vertex space is exhausted.
void drawScreenPass(cTrans& context, const cTrans::Rect& viewport, const cTrans::Rect& source,
                    s32 sourceWidth, s32 sourceHeight, u32 rasterWord, u32 blendWord, u32 colour, f32 s0,
                    f32 t0, f32 s1, f32 t1);
