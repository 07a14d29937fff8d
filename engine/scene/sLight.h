#pragma once
// The light system: the lists of light units and shadow lights, and the per-draw evaluation that turns
// them into the light records, enable flags and ambient spherical-harmonic constants of the shaders.
#include "ZeShapes.h"
#include "ZeSphericalHarmonics.h"
#include "cRenderLight.h"
#include "cSystem.h"

class cTrans;
class cUnit;
class uLight;
class uShadowLight;

class sLight : public cSystem, public cRenderLight {
    ZE_CLASS(sLight, cSystem)
public:
    static constexpr u32 kListMax = 1024;
    static constexpr u32 kGroupNum = 16;
    static constexpr u32 kRecordMax = 4;  // per-pixel and simple lights the shaders take

    /// A named light group.
    struct Group {
        const char* mpName;
        u32 mValue;
    };

    sLight();
    /// Empties the light list and clears the global pointer.
    ~sLight() override;

    void registerProperties(ZePropertyList& list) override;
    /// Empties the light list; shadow lights stay listed.
    void cleanup() override;
    /// "GROUP_0" = 1 ... "GROUP_15" = 0x8000.
    virtual const Group* getGroupTable() const;
    virtual u32 getGroupNum() const { return kGroupNum; }

    /// False when the list is full.
    bool addLight(uLight* light);
    /// The last light takes the place of the removed one; false when it is not listed.
    bool removeLight(uLight* light);
    bool addShadowLight(uShadowLight* light);
    bool removeShadowLight(uShadowLight* light);
    u32 getLightNum() const { return mLightNum; }
    uLight* getLight(u32 index) const { return mpLight[index]; }
    u32 getShadowLightNum() const { return mShadowLightNum; }
    uShadowLight* getShadowLight(u32 index) const { return mpShadowLight[index]; }

    /// The per-pixel and simple lights and the ambient term of a draw within `sphere` (centre x, y, z, radius
    /// w). With no light every enable flag is off and the ambient term is black.
    void applyLights(cTrans* context, const ZeVector4& sphere, u32 groupMask);
    /// The per-pixel and simple lights of a draw within `box`; no ambient term.
    void applyLightsToBox(cTrans* context, const ZeAabb& box, u32 groupMask);
    /// The ambient term at `position` alone.
    void applySH(cTrans* context, const ZeVector3& position, u32 groupMask) override;
    /// `count` vectors copied into the command memory and bound as the array parameter `parameter`.
    static void uploadArray(cTrans* context, u32 parameter, const ZeVector4* values, u32 count);
    /// Packs three channel blocks of nine coefficients into the seven "gCvSHc" vectors.
    static void uploadSH(const f32* red, const f32* green, const f32* blue, cTrans* context);

    /// Whether a light or shadow light takes part in the context's current viewport: alive with Trans and
    /// draw enable, on no move line or a drawn one, and in the viewport's view mask.
    static bool isDrawable(const cUnit& unit, const cTrans& context);

    static sLight* spInstance;

private:
    /// Where a draw lies, for the overlap tests and the reference position.
    struct Target {
        const ZeSphere* mpSphere;
        const ZeAabb* mpBox;
        ZeVector3 mCenter;
    };
    /// Channel n: the strongest shadow light of group n at the target.
    void gatherShadows(const cTrans& context, const Target& target, u32 groupMask, f32* channel) const;
    /// Steps 2-4 of the sphere and box evaluations.
    void applyTarget(cTrans* context, const Target& target, u32 groupMask);

    uLight* mpLight[kListMax] = {};
    uShadowLight* mpShadowLight[kListMax] = {};
    u32 mLightNum = 0;
    u32 mShadowLightNum = 0;
};
