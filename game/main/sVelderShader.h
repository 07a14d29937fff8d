#pragma once
// The game's shader system: interface, message, movie and effect textures always load in full detail.
#include "sShader.h"

class sVelderShader : public sShader {
    ZE_CLASS(sVelderShader, sShader)
public:
    sVelderShader() = default;

    /// 0 for paths beginning "etc", "mess", "movie" or "effect" (letter case aside), else the setting.
    u32 getTextureDetail(const char* path) const override;
};
