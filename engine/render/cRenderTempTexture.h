#pragma once
// A pooled temporary render texture, which the renderer of either program keeps as sRender::TempTexture.
#include "cTrans.h"

class cRenderTempTexture : public ZeObject {
    ZE_CLASS(cRenderTempTexture, ZeObject)
public:
    cRenderTempTexture() = default;
    void registerProperties(ZePropertyList& list) override;

    s32 getRefCount() const;
    u32 getZero() const { return 0; }

    const char* mPoolName = nullptr;  // the caller's, living as long as the program
    const char* mName = nullptr;
    cTrans::Texture* mpTexture = nullptr;
};
