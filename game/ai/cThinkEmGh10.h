#pragma once
// The think of the route-running boss of model 10 on stages 0x223 and 0x224: its route, walls, areas,
// climb and check points, the zones around its body and its attack waiting times.
#include "ZeVector.h"
#include "cThinkEnemy.h"

class cThinkEmGh10 : public cThinkEnemy {
    ZE_CLASS(cThinkEmGh10, cThinkEnemy)
public:
    /// A route or check point: position and radius.
    struct RootPoint {
        f32 x, y, z, radius;
    };
    /// A wall triangle; the fourth value of each corner is padding.
    struct WallTriangle {
        f32 v[3][4];
    };
    /// A zone in which the player is out of reach.
    struct Area {
        f32 xMin, zMin, xMax, zMax, yMin;
    };
    /// A climbing point with its 12-bit direction.
    struct ClimbPoint {
        f32 x, y, z, direction;
    };
    /// The zones around the body, in the boss's own horizontal frame.
    enum Zone : u32 { ZoneFront, ZoneRear, ZoneLongBand, ZoneMidFront, ZoneFarRear, kZoneNum };
    static constexpr u32 kAttackKindNum = 12;
    static constexpr s32 kAttackWait[kAttackKindNum] = {180, 210, 300, 30,  150, 150,
                                                        600, 360, 600, 600, 600, 450};

    /// The stage's tables by the stage number; none on other stages.
    cThinkEmGh10();
    ~cThinkEmGh10() override = default;

    void registerProperties(ZePropertyList& list) override;
    /// Only a part break of a whole group of four: 128, 129 or 130.
    u16 selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) override;
    u16 selectDownAction(uCharacter* character, const cHit::DmgInfo* record) override;
    u8 checkCondition(uCharacter* character, u32 code, s32 argument) override;
    u8 execCommand(uCharacter* character, u32 code, s32 argument) override;
    void resetTargetSelect() override;
    /// The boss never leaves combat by itself: a target lost too long is only dropped.
    void modeBattle(uCharacter* character) override;
    void actStandby(uCharacter* character) override;
    void actSearch(uCharacter* character) override;
    void actBattle(uCharacter* character) override;

    /// Whether the way from `a` to `b` is blocked: by the wall triangles in order, or by static collision
    /// raised by 100 with `mScrCheckNormal`.
    bool isLineBlocked(const ZeVector3& a, const ZeVector3& b) const;
    /// Command 1: `mRootTarget` or its neighbour in the travel direction; `mRootNotFound` without one
    /// (nothing without a route table).
    void selectNextRoot(uCharacter* character);
    /// Whether `position` lies inside `zone` of the boss.
    static bool isInZone(const uCharacter* boss, Zone zone, const ZeVector3& position);
    /// The index of the area holding `position`, or -1.
    s32 findArea(const ZeVector3& position) const;
    /// The neighbour of route point `index` in the travel direction.
    s32 stepRoot(s32 index) const;
    /// Condition 34: the route point nearest the target with a free line is one of the next two.
    bool isNearestFreeRootAhead(const ZeVector3& target) const;

    s32 mRootTarget = 0;
    s32 mRootTargetOld = 0;
    bool mRootClockwise = false;  // true runs to lower indices
    bool mScrCheckNormal = false;
    const RootPoint* mpRootTbl = nullptr;     // static data
    const WallTriangle* mpWallTbl = nullptr;  // static data
    const Area* mpAreaTbl = nullptr;          // static data
    const Area* mpArea2Tbl = nullptr;         // always null
    s32 mSpare = 0;
    const ClimbPoint* mpClimbTbl = nullptr;  // static data
    const RootPoint* mpCheckTbl = nullptr;   // static data
    s32 mRootNum = 0;
    s32 mWallNum = 0;
    s32 mAreaNum = 0;
    s32 mArea2Num = 0;
    s32 mSpareNum = 0;
    s32 mClimbNum = 0;
    s32 mCheckNum = 0;
    s32 mPassCount = 0;
    bool mNewRoot = false;
    bool mRootNotFound = false;
    s32 mAtckWaitTime[kAttackKindNum] = {};

private:
    /// The unit's route target from point `index`.
    void copyRootTarget(uCharacter* character, s32 index) const;
};
