#pragma once
// Model unit of a stage sky: every material drawn with the sky technique over two base maps blended by a
// rate, at the highest solid priority.
#include "uModel.h"

class rShader;
class rTexture;

class uModelSky : public uModel {
    ZE_CLASS(uModelSky, uModel)
public:
    static constexpr u32 kBaseMapNum = 2;
    static constexpr u32 kSkyPriority = 3;

    /// Requests the sky shaders and finds the sky technique.
    uModelSky();
    /// Releases the base maps and the sky shaders.
    ~uModelSky() override;

    /// Group "BaseMaps": "mpBaseMap" (two textures), "mLerp".
    void registerProperties(ZePropertyList& list) override;
    /// The model unit's world update, then the highest solid priority on every material.
    void updateWorldMatrix() override;
    /// The material applied; then the sky technique with a variant by the base maps' encodings, the
    /// blend, the base maps, their light-map scales and the blend factor.
    void applyMaterial(cTrans* context, cMaterial* material) override;

    rTexture* getBaseMap(u32 index) const { return index < kBaseMapNum ? mpBaseMap[index] : nullptr; }
    /// Release the old texture, reference the new one.
    void setBaseMap0(rTexture* texture) { replaceBaseMap(0, texture); }
    void setBaseMap1(rTexture* texture) { replaceBaseMap(1, texture); }
    rShader* getSkyShader() const { return mpSkyShader; }
    u32 getSkyTechnique() const { return mSkyTechnique; }

    f32 mLerp = 0.0f;  // blend from base map 0 to base map 1

private:
    void replaceBaseMap(u32 index, rTexture* texture);
    cResource* getBaseMapEntry(u32 index) const;
    void setBaseMapEntry(cResource* resource, u32 index);
    u32 getBaseMapNum() const { return kBaseMapNum; }

    rTexture* mpBaseMap[kBaseMapNum] = {};  // one reference each
    rShader* mpSkyShader = nullptr;         // one reference, kept for the unit's life
    u32 mSkyTechnique = 0;
};
