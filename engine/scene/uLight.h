#pragma once
// Light units: the abstract base that lists itself with the light system for its whole life, and the
// directional, hemisphere and back lights.
#include "ZeShapes.h"
#include "ZeSphericalHarmonics.h"
#include "cUnit.h"

#include <algorithm>

class uCoord;

class uLight : public cUnit {
    ZE_CLASS(uLight, cUnit)
public:
    /// `mAttr` bits.
    enum : u8 {
        ATTR_SH = 0x02,            // adds its spherical-harmonic term to the ambient sum
        ATTR_NEGATIVE = 0x04,      // colour negated in the per-pixel and simple records
        ATTR_DIRECT = 0x08,        // may become a per-pixel light
        ATTR_SIMPLE = 0x10,        // a point light may become a simple light
        ATTR_RANGE = 0x40,         // used only where its reach test succeeds
        ATTR_SPECIAL_PASS = 0x80,  // takes part in passes of kind 16
    };
    /// `mKind` values.
    enum : u8 { KindOther = 0, KindInfinite = 1, KindPoint = 2, KindSpot = 3 };

    using SHCoef = ZeShCoef;

    /// The owner link of a synchronised light: the owner confirms the light every frame before its third
    /// move pass by writing itself and its keys into the confirming fields.
    struct Synchro {
        Synchro() = default;
        /// Owned by `owner` under the keys (which may hold addresses), confirmed for the first frame.
        Synchro(cUnit* owner, uintptr_t key1, uintptr_t key2)
            : mpOwner(owner), mpConfirmOwner(owner), mKey{key1, key2}, mConfirmKey{key1, key2} {}

        cUnit* mpOwner = nullptr;
        cUnit* mpConfirmOwner = nullptr;
        uintptr_t mKey[2] = {};
        uintptr_t mConfirmKey[2] = {};

        /// The third move pass: kills `light` when unconfirmed or when the owner is gone, else makes it
        /// drawn exactly when its owner is and clears the confirmation.
        void move3(cUnit& light);
        void confirm(cUnit* owner, uintptr_t key1, uintptr_t key2) {
            mpConfirmOwner = owner;
            mConfirmKey[0] = key1;
            mConfirmKey[1] = key2;
        }
    };

    /// Lists the light with the light system (a full list leaves it out), then sets the defaults.
    uLight();
    /// Leaves the light list.
    ~uLight() override;

    void registerProperties(ZePropertyList& list) override;

    /// The light's spherical-harmonic contribution at `position`; false when it has none.
    virtual bool getInfluence(const ZeVector3& position, SHCoef& out) const;
    virtual bool overlapsBox(const ZeAabb& box) const;
    virtual bool overlapsSphere(const ZeSphere& sphere) const;

    u8 getAttr() const { return mAttr; }
    u32 getAttrWord() const { return mAttr; }
    /// Bit 0x08 is cleared for lights of kind 0.
    void setAttr(u32 attr);
    u8 getKind() const { return mKind; }
    u32 getPriority() const { return mPriority; }
    void setPriority(u32 priority) { mPriority = u16(priority); }
    u32 getGroup() const { return mGroup; }
    void setGroup(u32 group) { mGroup = group; }
    const ZeVector4& getColor() const { return mColor; }
    void setColor(const ZeVector4& color) { mColor = color; }
    f32 getDiffuseFactor() const { return mColor.w; }
    void setDiffuseFactor(f32 factor) { mColor.w = factor; }

    /// The record of a directional term of `dir` and the colour's red, green and blue times `weight`.
    static void directionalRecord(const ZeVector3& dir, const ZeVector4& color, f32 weight, SHCoef& out);
    /// `in` with each block times `color`'s red, green and blue.
    static void tint(const SHCoef& in, const ZeVector4& color, SHCoef& out);
    /// Copies nine coefficients per channel into the record's blocks of 12.
    static void toRecord(const ZeShColor& color, SHCoef& out);
    /// 1 up to `start`, then falling linearly to 0 at `end`.
    static f32 linearFalloff(f32 distance, f32 start, f32 end);
    /// Distance from `p` to the segment `a`-`b`; a segment shorter than sqrt(0.001) counts as `a`.
    static f32 segmentDistance(const ZeVector3& a, const ZeVector3& b, const ZeVector3& p);
    /// The reach tests through the bounding sphere.
    bool boundOverlapsSphere(const ZeSphere& sphere) const;
    bool boundOverlapsBox(const ZeAabb& box) const;
    /// Null when `unit` is neither created nor alive, else `unit`.
    template <class T>
    static T* dropDead(T* unit) {
        return unit && (unit->getState() == StateCreated || unit->getState() == StateAlive) ? unit : nullptr;
    }
    /// `p` carried as a point (or, with `isPoint` false, as a direction) by `parent`'s matrix `no`.
    static ZeVector3 carry(const uCoord* parent, s32 no, const ZeVector3& p, bool isPoint);

protected:
    u8 mAttr = ATTR_DIRECT;
    u8 mKind = KindOther;
    u16 mPriority = 0;
    u32 mGroup = 3;
    ZeVector4 mColor{1.0f, 1.0f, 1.0f, 1.0f};  // w: the diffuse factor
};

/// A directional light from `mDir`.
class uInfiniteLight : public uLight {
    ZE_CLASS(uInfiniteLight, uLight)
public:
    uInfiniteLight();
    void registerProperties(ZePropertyList& list) override;
    bool getInfluence(const ZeVector3& position, SHCoef& out) const override;
    bool overlapsBox(const ZeAabb&) const override { return true; }
    bool overlapsSphere(const ZeSphere&) const override { return true; }

    ZeVector3 mDir{0.0f, 0.0f, 1.0f};  // towards the light
};

/// Ambient light: `mColor` on the side of `mDir`, `mRevColor` on the other.
class uHemiSphereLight : public uLight {
    ZE_CLASS(uHemiSphereLight, uLight)
public:
    uHemiSphereLight();
    void registerProperties(ZePropertyList& list) override;
    bool getInfluence(const ZeVector3& position, SHCoef& out) const override;
    bool overlapsBox(const ZeAabb&) const override { return true; }
    bool overlapsSphere(const ZeSphere&) const override { return true; }

    ZeVector3 mRevColor;
    ZeVector3 mDir{0.0f, 1.0f, 0.0f};
};

/// Ambient directional light along the view axis of viewport 0's camera.
class uBackLight : public uLight {
    ZE_CLASS(uBackLight, uLight)
public:
    uBackLight();
    bool getInfluence(const ZeVector3& position, SHCoef& out) const override;
    bool overlapsBox(const ZeAabb&) const override { return true; }
    bool overlapsSphere(const ZeSphere&) const override { return true; }
};
