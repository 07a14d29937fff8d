#pragma once
// One weapon parameter record: every weapon class keeps a constant table of five of them.
#include "ZeTypes.h"

#include <cstddef>

struct cWeaponParam {
    /// The table's records: standard play, online play, enemy-held, score attack, addictive.
    enum Record : u32 {
        RecordStandard,
        RecordOnline,
        RecordEnemy,
        RecordScoreAttack,
        RecordAddictive,
        RecordNum
    };
    /// `Status` bits.
    enum StatusBit : u8 { StatusLarge = 1u << 1, StatusTimedReload = 1u << 2, StatusNoRepick = 1u << 4 };
    /// `IsShotType` values.
    enum ShotType : u8 { ShotSingle, ShotContinuous, ShotCharge, ShotSpecial };

    u32 Wep_Id;  // only the low byte is read
    u8 Type;
    u8 Status;
    u8 FirePoint;  // 0 muzzle, 1 the camera's sight line, 2 the player character's joint 10
    char DefName[16];
    u8 IsShotType;
    s8 ShootNum;
    s16 ShootInterval;  // frames
    f32 Range;          // centimetres
    f32 LockRange;
    s32 Durability;
    s32 DurabilityMax;
    u32 DestructionLevel;
    s16 BulletNum;
    s16 BulletReload;
    s16 BulletMax;   // negative: unlimited
    s16 ReloadTime;  // frames
    u16 TargetShake;
    u16 AccuracyDir;
    u16 AccuracyAngle;
    u16 AccuracyArea;  // centimetres
    u16 Reaction;
    u16 VibStart;
    u16 VibEnd;
    u16 VibTime;
    u8 VibLevel;
    u8 ZoomType;
};
static_assert(sizeof(cWeaponParam) == 76, "the weapon record's layout");
static_assert(offsetof(cWeaponParam, IsShotType) == 23 && offsetof(cWeaponParam, Range) == 28 &&
                  offsetof(cWeaponParam, BulletNum) == 48 && offsetof(cWeaponParam, VibLevel) == 72,
              "the weapon record's field offsets");

/// `record` with the changes `change` makes to it: the rows of a table that differ from its first.
template <class Change>
constexpr cWeaponParam withChanges(cWeaponParam record, Change change) {
    change(record);
    return record;
}
