#pragma once
// The ring tower controller: a creature without a body that builds the vertical ring tower (core rings,
// weapon rings with their mounted guns, walls), breaks a wall once both cores of its ring are broken and
// hands the rings' guns to the player's mech.
#include "cCharParam.h"
#include "uGharl.h"

class uOmEvRing;
class uOmEvWall;
class uWeapon;

class uGh30 : public uGharl {
    ZE_CLASS(uGh30, uGharl)
public:
    static constexpr u32 kCoreRingNum = 6;
    static constexpr u32 kWepRingNum = 3;
    static constexpr u32 kWallNum = kCoreRingNum;
    static constexpr u32 kWepKindNum = 2;
    static constexpr u32 kCarriedSlotNum = 4;
    static constexpr f32 kTowerX = -562.6876f;
    static constexpr f32 kTowerY = 13488.603f;
    static constexpr f32 kTowerZ = -33910.707f;
    static constexpr f32 kCoreRingY[kCoreRingNum] = {28429.305f, 30190.234f, 33275.5f,
                                                     35152.855f, 39533.352f, 41643.559f};
    static constexpr u8 kCoreRingKind[kCoreRingNum] = {0, 1, 1, 0, 1, 1};
    static constexpr f32 kWepRingY[kWepRingNum] = {26289.992f, 37146.637f, 44787.039f};
    static cResMan sResMan;
    static const cCharParamData sParam;

    uGh30();
    /// Ends every held object, then releases the set and the tower's resources once.
    ~uGh30() override;

    static bool requestResources();
    static void releaseResources();
    /// The tower's resources, then sound slot 3 only.
    bool bindResources() override;
    void registerProperties(ZePropertyList& list) override;
    bool isGunGiver() const override { return true; }
    bool isGunGiverLive() const override { return mIsLive; }
    void requestGunGive(u32 kind) override { mIsWepGiveReq[kind] = true; }
    /// Nothing in demo mode; else the tower at its place, its objects spawned and the weapon rings armed.
    void initRoutine() override;
    void update() override;
    void updateCollision() override;

    /// The shot request of core ring `index`; nothing past the rings or for a missing one.
    void orderCoreRingShot(u32 index);
    /// The same for weapon ring `index`.
    void orderWepRingShot(u32 index);
    /// The first created or alive model-42 mech of line 12 outside demo mode; null without one.
    static uCharacter* findTargetMech();
    /// Carries `weapon` in weapon slot `slot` (0-3) of `carrier` with this controller's side and area;
    /// nothing for another slot, without a carrier or without a weapon.
    void attachWeapon(uCharacter* carrier, u32 slot, uWeapon* weapon);

    bool mIsLive = true;
    bool mIsCoreRing[kCoreRingNum] = {true, true, true, true, true, true};
    bool mIsWepGiveReq[kWepKindNum] = {};  // a gun of kind 0 (spread) or 1 (fixed) for the mech
    uOmEvWall* mpWall[kWallNum] = {};
    uOmEvRing* mpCoreRing[kCoreRingNum] = {};
    uOmEvRing* mpWepRing[kWepRingNum] = {};

protected:
    void start() override;

private:
    void forgetDeadObjects();
    /// Object `index` of its family at height `y`; null when the spawn fails.
    uCharacter* spawnTowerObject(u8 type, u8 kind, u32 index, f32 y);
    void armWeaponRings();
    /// The core rings whose cores are both broken stop, their walls break.
    void checkCoreRings();
    void shutDown();
    void serveWeaponRequests(uCharacter* mech);
};
