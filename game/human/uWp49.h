#pragma once
// The spread beam gun: mounted beside its mech, five short beams a volley.
#include "uWeapon.h"

class uWp49 : public uWeapon {
    ZE_CLASS(uWp49, uWeapon)
public:
    static const cWeaponParam kParam[cWeaponParam::RecordNum];

    uWp49();
    ~uWp49() override;
    u8 getBeamGunKind() const override { return BeamGunSpread; }
    void registerProperties(ZePropertyList& list) override;
    bool bindResources() override;
    static bool requestResources();
    void initRoutine() override;
    void update() override;
    void beforeJointUpdate() override;
    void afterTransform() override;
    void onEquip() override;
    void beginSustainedShot() override;
    void updateSustainedShot() override;
    void finishSustainedShot() override;
    void fire() override;

    /// Whether `holder` mounts the beam guns: a mech of `mId` 0x42.
    static bool isMountHolder(const cUnit* holder);
    /// The step toward the hovering point beside `holder`, 2000 along its X axis times `side`: 5 per cent of
    /// the way; zero at the point.
    static ZeVector3 getHoverStep(const uCoord& gun, const uCoord& holder, f32 side);
    /// The unmounted rotation: facing straight away from `holder`, upright.
    static ZeQuaternion getAwayQuat(const ZeQuaternion& quat, const ZeVector3& position,
                                    const ZeVector3& holder);
    /// The gun's place by `holder`: unmounted, at the holder's joint of the gun's user word 0, facing away;
    /// mounted and `hover` set, `getHoverStep` on `side` taken as its speed and moved by.
    static void placeByHolder(uCharacter& gun, const uCharacter& holder, bool isMount, bool hover, f32 side);
    /// `aim` turned from `barrel` toward `target` (both directions in `inverseReference`'s frame) by 16
    /// angle units at most, z cleared; the gun's rotation `aim` times `orig`.
    static ZeQuaternion turnAim(ZeQuaternion& aim, const ZeQuaternion& orig, const ZeMatrix& inverseReference,
                                const ZeVector3& target, const ZeVector3& barrel);
    /// Whether the local player's character aims within 90 degrees of the direction from joint 0 to `start`.
    bool isLocalAimCovering(const ZeVector3& start) const;

    static cResMan sResMan;

    bool mIsMount = false;  // mounted beside a mech of `mId` 0x42
    u8 mChargeRno = 0;      // the shot's step, 0 to 2
    ZeQuaternion mQuatOrig = ZeQuaternion::identity();
    ZeQuaternion mQuatLocal = ZeQuaternion::identity();
};
