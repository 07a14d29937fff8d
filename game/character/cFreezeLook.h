#pragma once
// The ice and carbon look of the freeze technique: the sectioning sphere, the colours and the three
// textures a coating or a dissolve draws with.
#include "ZeVector.h"

class ZeObject;
class ZePropertyList;
class cMaterial;
class cTrans;
class rTexture;

struct cFreezeLook {
    /// "tCvMaterialFreeze" when a loaded package defines it, else -1.
    static s32 findTechnique();
    /// Whether `material` is a freeze material.
    static bool isFreezeMaterial(const cMaterial& material);

    /// The ice look's base, normal and mask maps, then the carbon look's: what every character and actor
    /// model loads as it is made.
    static constexpr u32 kMapNum = 6;
    static const char* const kMapNames[kMapNum];

    /// The texture fields an owner of the look lists: the set in use, then the ice and the carbon sets.
    static constexpr u32 kTextureFieldNum = 9;
    /// `fields` as `owner`'s resource properties in `list`, under their field names.
    static void addTextureProperties(ZePropertyList& list, ZeObject* owner,
                                     rTexture** const (&fields)[kTextureFieldNum]);

    /// The look an owner's freeze fields give (its sphere, transmit and fresnel, and the texture set in
    /// use) with the detail normal's factors and the owner's opacity times `transparency`.
    template <class Owner>
    static cFreezeLook of(const Owner& owner, const ZeVector4& normal, f32 transparency) {
        cFreezeLook look;
        look.mSphereCenter = owner.mSphereCenter;
        look.mSphereRadius = owner.mSphereRadius;
        look.mSphereBandWidth = owner.mSphereBandWidth;
        look.mTransmit = owner.mTransmit;
        look.mFresnel =
            ZeVector4(owner.mFresnelFactor, owner.mFresnelBias, owner.mSpecularPow, owner.mEnvmapPower);
        look.mNormal = normal;
        look.mTransparency = owner.mIceTransparency * transparency;
        look.mpBase = owner.mpFreezeTexBase;
        look.mpNormal = owner.mpFreezeTexNormal;
        look.mpMask = owner.mpFreezeTexMask;
        return look;
    }

    /// The look's parameters and textures into the context; the context writes a vector only when it
    /// changed. A missing texture leaves the material's in place.
    void write(cTrans* ctx) const;

    ZeVector3 mSphereCenter;
    f32 mSphereRadius = 0.0f;
    f32 mSphereBandWidth = -1.0f;
    ZeVector3 mTransmit;
    ZeVector4 mFresnel;  // factor, bias, specular power, environment power
    ZeVector4 mNormal;   // the detail normal's factors
    f32 mTransparency = 1.0f;
    const rTexture* mpBase = nullptr;
    const rTexture* mpNormal = nullptr;
    const rTexture* mpMask = nullptr;
};
