#pragma once
// The effect unit's draws over the render contexts and the primitive batcher: the view of a context and
// the draw routines by element type; it also makes the point lights of the light elements.
#include "cEffectLightUnits.h"
#include "uEffectEdit.h"

class cEffectDraw : public cEffectRenderer {
public:
    /// One element type's draw routine.
    using Routine = void (*)(uEffectEdit& unit, cTrans* context, uEffectEdit::Element& element, u8* scratch);
    struct Routines {
        Routine mPlain = nullptr;
        Routine mLerp = nullptr;  // between the last two steps
    };

    /// Installs itself as the effect renderer and its light units as the effect lights.
    cEffectDraw();
    ~cEffectDraw() override;

    View getView(cTrans* context) const override;
    u32 getModeWord() const override;
    void drawElement(uEffectEdit& unit, cTrans* context, uEffectEdit::Element& element, u8* scratch,
                     bool lerp) override;
    void* createGpuList(u32 capacity) override;
    void releaseGpuList(void* list) override;

    /// The routines of an element type; none for types that draw nothing.
    static Routines getRoutines(u32 type);

private:
    cEffectLightUnits mLights;
};
