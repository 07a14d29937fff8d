#pragma once
// The light system: turns the scene's lights into the lighting parameters of each draw.
#include "ZeVector.h"
#include "cSystem.h"

class cTrans;
struct ZeAabb;

class sLight : public cSystem {
    ZE_CLASS(sLight, cSystem)
public:
    sLight();
    ~sLight() override;

    /// The per-pixel lights, the simple point lights and the ambient term of the lights of `groupMask` that
    /// reach the sphere (centre x, y, z, radius w). With no light every enable flag is off and the ambient
    /// term is black.
    void applyLights(cTrans* context, const ZeVector4& sphere, u32 groupMask);
    /// The per-pixel and simple point lights of `groupMask` that reach the box; no ambient term.
    void applyLightsToBox(cTrans* context, const ZeAabb& box, u32 groupMask);

    /// The light system; set by the constructor, cleared by the destructor.
    static sLight* spInstance;

private:
    /// The enable flags of the per-pixel and the simple point lights.
    static void uploadEnables(cTrans* context, u32 pixelNum, u32 simpleNum);
};
