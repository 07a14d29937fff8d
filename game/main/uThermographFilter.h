#pragma once
// The thermal-vision filter: draws the characters and the stage-script models again into a render target
// with the shaders' heat switch on, then shows that image over the view through a colour ramp.
#include "uFilter.h"

class rRenderTargetTexture;
class rShader;
class rTexture;

class uThermographFilter : public uFilter {
    ZE_CLASS(uThermographFilter, uFilter)
public:
    static constexpr const char* kShaderPath = "system\\shader\\CvThermo";
    static constexpr const char* kRampPath = "system\\filter\\thermo";
    static constexpr const char* kTargetPath = "system\\filter\\CvTempTexture00";
    static constexpr u32 kClearColour = 0xFF000000;
    static constexpr u32 kPassColour = 0xFFFFFFFF;
    /// The sort key's layer and order while the thermal image is drawn, and afterwards.
    static constexpr u32 kThermalLayer = 2;
    static constexpr u32 kRestoreLayer = 6;
    static constexpr u32 kRestoreOrder = 0xFFFFF;

    /// Loads the shader package, the ramp and the render target at once, and looks up the technique and
    /// the parameters it draws with.
    uThermographFilter();
    /// Releases the ramp, the shader package and the render target.
    ~uThermographFilter() override;

    /// The filter's list, then "mpThermo" and "mpRTTex".
    void registerProperties(ZePropertyList& list) override;
    void move() override {}
    /// Nothing while the heat switch is on (inside its own thermal pass), without a colour target in the
    /// render state or without a render target.
    void draw(cTrans* context) override;

    rShader* getShader() const { return mpThermo; }
    rTexture* getRamp() const { return mpRamp; }
    rRenderTargetTexture* getTarget() const { return mpRTTex; }
    /// The shader system's index of the heat switch "gCvThermographEnable".
    u32 getEnableSlot() const { return mEnableSlot; }

    /// Whether the thermal image shows `unit`: characters and stage-script models.
    static bool isThermal(const cUnit* unit);

private:
    rShader* mpThermo = nullptr;
    rTexture* mpRamp = nullptr;
    rRenderTargetTexture* mpRTTex = nullptr;
    u32 mEnableSlot = 0;
};
