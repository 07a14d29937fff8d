#pragma once
// Copies the scene drawn so far into a shared render-target texture at a chosen place of the draw order,
// for materials and effects drawn later to sample.
#include "cUnit.h"

class rTexture;

class uScreenMap : public cUnit {
    ZE_CLASS(uScreenMap, cUnit)
public:
    static constexpr const char* kTexturePath = "system\\filter\\CvTempSceneTexture";

    /// Draw-pass byte 1, view mask 15; the shared texture loaded at once.
    uScreenMap();
    /// Releases the texture.
    ~uScreenMap() override;

    /// The unit's list, the group "DisplayLevel", then "mpScreenMap".
    void registerProperties(ZePropertyList& list) override;
    /// The copy at group `mPass` and order `mPriority` over the texture's rectangle.
    void draw(cTrans* context) override;

    rTexture* getScreenMap() const { return mpScreenMap; }

    u16 mPass = 6;      // sort-key group, low 4 bits
    s32 mPriority = 0;  // sort-key order, low 20 bits

private:
    rTexture* mpScreenMap = nullptr;  // one reference held
};
