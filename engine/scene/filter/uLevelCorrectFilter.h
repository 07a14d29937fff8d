#pragma once
// Maps the view's image through input levels, a gamma and output levels, per channel.
#include "ZeVector.h"
#include "uFilter.h"

class uLevelCorrectFilter : public uFilter {
    ZE_CLASS(uLevelCorrectFilter, uFilter)
public:
    uLevelCorrectFilter();

    /// The groups "Input" and "Output", then the four levels on the 0..255 scale (not written to files).
    void registerProperties(ZePropertyList& list) override;
    /// The standard pass "tCvFilterColorCorrect" 1 with the five level parameters.
    void draw(cTrans* context) override;

    // The levels on the 0..255 scale: each component times 255, stored times 1/255.
    ZeVector4 getInputBlack() const { return scaled(mInBlack, 255.0f); }
    void setInputBlack(const ZeVector4& value) { mInBlack = scaled(value, 0.003921569f); }
    ZeVector4 getInputWhite() const { return scaled(mInWhite, 255.0f); }
    void setInputWhite(const ZeVector4& value) { mInWhite = scaled(value, 0.003921569f); }
    ZeVector4 getOutputBlack() const { return scaled(mOutBlack, 255.0f); }
    void setOutputBlack(const ZeVector4& value) { mOutBlack = scaled(value, 0.003921569f); }
    ZeVector4 getOutputWhite() const { return scaled(mOutWhite, 255.0f); }
    void setOutputWhite(const ZeVector4& value) { mOutWhite = scaled(value, 0.003921569f); }

    ZeVector4 mInBlack{0.0f, 0.0f, 0.0f, 1.0f};  // 0..1 per channel
    ZeVector4 mInWhite{1.0f, 1.0f, 1.0f, 1.0f};
    ZeVector4 mInputGamma{1.0f, 1.0f, 1.0f, 0.0f};  // the fourth is not used
    ZeVector4 mOutBlack{0.0f, 0.0f, 0.0f, 1.0f};
    ZeVector4 mOutWhite{1.0f, 1.0f, 1.0f, 1.0f};

private:
    static ZeVector4 scaled(const ZeVector4& v, f32 s) { return {v.x * s, v.y * s, v.z * s, v.w * s}; }
};
