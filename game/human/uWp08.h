#pragma once
// The hand grenade: one class for every grenade kind, which picks the look, the records, the sounds and
// the projectile a throw makes.
#include "uWeapon.h"

class uShellModel;

class uWp08 : public uWeapon {
    ZE_CLASS(uWp08, uWeapon)
public:
    uWp08();
    ~uWp08() override;
    void registerProperties(ZePropertyList& list) override;
    bool bindResources() override;
    static bool requestResources();
    static void releaseResources();
    void initRoutine() override;
    void onDrop() override;
    void onEquip() override;
    void playSoundHookA() override;
    void getMuzzlePos(ZeVector3& out) const override;
    void fire() override;
    /// The records of the grenade's kind.
    virtual void selectParamByKind();

    /// The projectile of `type` from `start` toward `target` on the shot line; null when none was made.
    static uShellModel* createShell(const ZeVector3& start, const ZeVector3& target, cUnit* unitA,
                                    cUnit* unitB, u8 type, u8 controlStatus, bool isRemote);
    /// The kind `kind` stands for: kinds without a grenade, and the online-only ones offline, are kind 0.
    static u8 getEffectiveKind(u8 kind);
    /// The five records of grenade kind `kind`.
    static const cWeaponParam* getKindTable(u8 kind);
    /// The base shot type of a throw of `kind`, and whether the network mode is added.
    static u8 getKindShotType(u8 kind, bool& addsNetMode);

    static cResMan sResMan;
};
