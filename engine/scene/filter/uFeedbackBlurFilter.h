#pragma once
// Trails: each frame the previous frame's result, zoomed about a centre, is blended into the picture, and the
// blend is kept for the next frame.
#include "ZeVector.h"
#include "uFilter.h"

class uFeedbackBlurFilter : public uFilter {
    ZE_CLASS(uFeedbackBlurFilter, uFilter)
public:
    /// Makes the target that keeps the previous frame, at the screen size.
    uFeedbackBlurFilter();
    /// Gives the target back.
    ~uFeedbackBlurFilter() override;

    /// The filter's list, then the group "Feedback Blur".
    void registerProperties(ZePropertyList& list) override;
    /// The blend "tCvFilterFeedbackBlur" 0 (only on the frame after the last draw), then the result kept.
    void draw(cTrans* context) override;

    cTrans::Texture* mpTempTexture = nullptr;  // owned, the previous frame's result
    bool mReset = true;                        // the next blend uses opacity 0
    f32 mAlpha = 0.7f;                         // opacity of the previous frame
    ZeVector4 mCenter{0.5f, 0.5f, 0.0f, 0.0f};
    f32 mBlurStart = 1.0f;
    f32 mBlurWidth = 0.0f;
    u32 mLastFrame = 0;  // the renderer's frame number at the last draw
};
