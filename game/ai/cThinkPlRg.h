#pragma once
// The player thinks of the mechs: one leaf per mech model, each starting with its restriction word.
#include "CameraViewParam.h"
#include "cThinkPlayer.h"

#include <initializer_list>

class uRigant;

class cThinkPlRg : public cThinkPlayer {
    ZE_CLASS(cThinkPlRg, cThinkPlayer)
public:
    static constexpr s32 kWalkStick = 12000;
    static constexpr s32 kRunStick = 22000;
    static constexpr u32 kViewNum = 4;
    static constexpr f32 kViewFrames = 20.0f;
    /// `mUCharFlag0` bit of a mech its pilot leaves.
    static constexpr u32 kFlag0Leaving = 1u << 13;

    /// The views the transformations give the mech: near, far and their first-person pair. A: the drill
    /// to its second form, B: back; C: the wheeled mech to its walking form, D: back.
    static const CameraViewParam sViewTableA[kViewNum];
    static const CameraViewParam sViewTableB[kViewNum];
    static const CameraViewParam sViewTableC[kViewNum];
    static const CameraViewParam sViewTableD[kViewNum];

    cThinkPlRg() = default;
    ~cThinkPlRg() override = default;

    /// The form of a transforming mech (the drill's or the wheeled mech's mode); 0 for the others.
    static u8 formOf(const uCharacter* mech);
    /// The mech's action runs (`kStatusBusy`).
    static bool busy(const uCharacter* mech);
    /// The stage condition of the game information holds.
    static bool stageAllows();

    /// The player think's frame, then the downed or the main input routine and the lock-on.
    bool think(uCharacter* character) override;
    u16 selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) override;
    u16 selectDownAction(uCharacter* character, const cHit::DmgInfo* record) override;
    bool isDamageLocked(uCharacter* character) override {
        (void)character;
        return false;
    }
    /// The weapon in reach on the side it lies, or the leave mark while the mech is off its body.
    void findActionObject(uCharacter* character) override;

    /// The pad into mech actions under `mSpec`.
    virtual void operateMech(uCharacter* character);
    /// The bail-out of a downed mech.
    virtual void operateDownedMech(uCharacter* character);
    /// Fires slots 0 and 1 (forced when `isForced` or while not locked); a shot or reload sets `mSubWork`.
    /// Answers slot 1's result.
    virtual u32 fireMechWeapons(uCharacter* character, bool isForced, bool isLocked);
    /// The hit's level from the mech's state and the record's flag word; 0xFFFF for none.
    virtual u16 classifyMechHit(uCharacter* character, const cHit::DmgInfo* record);
    virtual void steerByStick(uCharacter* character, u32 flag);
    virtual bool canStandStill(uCharacter* character) {
        (void)character;
        return true;
    }
    virtual void setIdleMoveVec(uCharacter* character);
    virtual void startIdleMove(uCharacter* character);
    virtual bool allowActions(uCharacter* character) {
        (void)character;
        return false;
    }
    virtual bool allowMove(uCharacter* character) {
        (void)character;
        return false;
    }
    virtual bool blockMove(uCharacter* character) {
        (void)character;
        return false;
    }
    /// The model's knock-down class; 0xFFFF here.
    virtual u16 classifyDown(uCharacter* character, const cHit::DmgInfo* record) {
        (void)character;
        (void)record;
        return 0xFFFF;
    }
    virtual bool checkDismount(uCharacter* character) {
        (void)character;
        return false;
    }

    /// The pick-up or the dismount of trigger 0x1; true when it used the frame.
    bool checkEjectButton(uCharacter* character);

protected:
    static constexpr u16 actNo(u8 mode, u8 action) { return u16(mode | action << 8); }
    /// The frame's lock: `mUCharFlag0` bit 26 unless the model is exempt.
    static bool isLocked(const uRigant* mech);
    /// The left stick's magnitude and direction; 0 without the local slot.
    static s32 stickMagnitude();
    static ZeVector3 stickDir();
    /// The level-to-action step shared by the damage choices, with the part hit.
    u16 chooseDamage(uCharacter* character, const cHit::DmgInfo* record, u16 level);
    /// The part-hit variant: the mark byte set on a part hit, then the shared choice.
    u16 selectPartHitDamage(uCharacter* character, const cHit::DmgInfo* record);
    /// The air variant of the walkers that jump and hover.
    u16 selectAirDamage(uCharacter* character, const cHit::DmgInfo* record);
    /// `fireMechWeapons` over `slots` in order: a shot or reload of any sets `mSubWork`; the last slot's
    /// result.
    u32 fireSlots(uCharacter* character, std::initializer_list<u32> slots, bool isForced, bool isLocked);
    /// The part hit of the record: `mMomentFlag` bit 19 and 12 when the part breaks.
    static u16 applyPartHit(uCharacter* character, const cHit::DmgInfo* record, u16 answer);
    /// The dash of (0, 3) along the stick, speed = magnitude / 3000; `jointBasis` takes joint 20's turn.
    void dash(uCharacter* character, bool jointBasis);
    /// The dash step of the main routine; true when it used the frame.
    bool tryDash(uRigant* mech, s32 magnitude);
    /// Walk, run or stand by the stick; true when it asked the mech for something.
    bool moveByStick(uRigant* mech, s32 magnitude);
    /// Stand when the model may, else the idle move.
    void standOrIdle(uRigant* mech);
    /// The frame's movement is held back.
    bool isMoveHeld(uRigant* mech, bool locked, u32 motion);
    /// Gives the mech `table` and, with the local camera alive, blends to its far view, or by the camera
    /// type with `byCamType` (far for type 0, near for 1 and 2, no change for the others).
    static void changeMechView(uRigant* mech, const CameraViewParam* table, bool byCamType);
    /// The deep fall, the unpiloted stand and the eject button of the main routine; true when one used
    /// the frame.
    bool runCommonSteps(uRigant* mech);

private:
    bool runAirInput(uRigant* mech, bool hold, s32 magnitude);
    bool runGroundInput(uRigant* mech, bool hold, s32 magnitude);
    bool runActions(uRigant* mech, s32 magnitude);
    void runMovement(uRigant* mech, bool locked, u32 motion, s32 magnitude);
};

// The per-model hooks of the leaves.
#define HV_THINK_PL_RG_HOOKS_NONE
#define HV_THINK_PL_RG_HOOKS_DOWN                                                                            \
    u16 selectDownAction(uCharacter* c, const cHit::DmgInfo* r) override;                                    \
    u16 classifyDown(uCharacter* c, const cHit::DmgInfo* r) override;
#define HV_THINK_PL_RG_HOOKS_PART_DOWN                                                                       \
    HV_THINK_PL_RG_HOOKS_DOWN                                                                                \
    u16 selectDamageAction(uCharacter* c, const cHit::DmgInfo* r) override {                                 \
        return selectPartHitDamage(c, r);                                                                    \
    }
#define HV_THINK_PL_RG_HOOKS_AIR_DOWN                                                                        \
    HV_THINK_PL_RG_HOOKS_DOWN                                                                                \
    u16 selectDamageAction(uCharacter* c, const cHit::DmgInfo* r) override { return selectAirDamage(c, r); }
#define HV_THINK_PL_RG_HOOKS_MODE_DOWN u16 selectDownAction(uCharacter* c, const cHit::DmgInfo* r) override;
#define HV_THINK_PL_RG_HOOKS_DRILL                                                                           \
    HV_THINK_PL_RG_HOOKS_PART_DOWN                                                                           \
    u32 shootWeapon(uCharacter* c, u32 slot, bool force) override;                                           \
    u32 fireMechWeapons(uCharacter* c, bool isForced, bool isLocked) override;                               \
    void steerByStick(uCharacter* c, u32 flag) override;                                                     \
    void setIdleMoveVec(uCharacter* c) override;                                                             \
    bool allowActions(uCharacter* c) override;                                                               \
    bool blockMove(uCharacter* c) override;
#define HV_THINK_PL_RG_HOOKS_CAR                                                                             \
    HV_THINK_PL_RG_HOOKS_MODE_DOWN                                                                           \
    void operateMech(uCharacter* c) override;                                                                \
    void steerByStick(uCharacter* c, u32 flag) override;                                                     \
    bool canStandStill(uCharacter* c) override;                                                              \
    void setIdleMoveVec(uCharacter* c) override;                                                             \
    bool blockMove(uCharacter* c) override;
#define HV_THINK_PL_RG_HOOKS_PERMIT                                                                          \
    bool allowActions(uCharacter* c) override;                                                               \
    bool allowMove(uCharacter* c) override;
#define HV_THINK_PL_RG_HOOKS_ARMED                                                                           \
    HV_THINK_PL_RG_HOOKS_PERMIT                                                                              \
    u32 shootWeapon(uCharacter* c, u32 slot, bool force) override;                                           \
    u32 fireMechWeapons(uCharacter* c, bool isForced, bool isLocked) override;
#define HV_THINK_PL_RG_HOOKS_STANCE                                                                          \
    bool canStandStill(uCharacter* c) override;                                                              \
    void setIdleMoveVec(uCharacter* c) override;
#define HV_THINK_PL_RG_HOOKS_WALKER                                                                          \
    HV_THINK_PL_RG_HOOKS_PERMIT                                                                              \
    u16 selectDamageAction(uCharacter* c, const cHit::DmgInfo* r) override;                                  \
    u16 selectDownAction(uCharacter* c, const cHit::DmgInfo* r) override;                                    \
    void operateMech(uCharacter* c) override;                                                                \
    u16 classifyMechHit(uCharacter* c, const cHit::DmgInfo* r) override;                                     \
    u16 classifyDown(uCharacter* c, const cHit::DmgInfo* r) override;                                        \
    bool checkDismount(uCharacter* c) override;
#define HV_THINK_PL_RG_HOOKS_CANNON                                                                          \
    u16 selectDamageAction(uCharacter* c, const cHit::DmgInfo* r) override;                                  \
    u16 classifyMechHit(uCharacter* c, const cHit::DmgInfo* r) override;

#define HV_THINK_PL_RG_LEAF(Name, Group, Spec, Hooks)                                                        \
    class Name : public Group {                                                                              \
        ZE_CLASS(Name, Group)                                                                                \
    public:                                                                                                  \
        Name() { mSpec = Spec; }                                                                             \
        Hooks                                                                                                \
    };
#define HV_THINK_PL_RG_LEAVES(X)                                                                             \
    X(cThinkPlRg00, cThinkPlRg, 0x18020000, 0x1118C9FC, HV_THINK_PL_RG_HOOKS_PART_DOWN)                      \
    X(cThinkPlRg50, cThinkPlRg00, 0x18025000, 0x1118C9FC, HV_THINK_PL_RG_HOOKS_NONE)                         \
    X(cThinkPlRg01, cThinkPlRg, 0x18020100, 0x0015F8FC, HV_THINK_PL_RG_HOOKS_AIR_DOWN)                       \
    X(cThinkPlRg51, cThinkPlRg01, 0x18025100, 0x0015F8FC, HV_THINK_PL_RG_HOOKS_NONE)                         \
    X(cThinkPlRg02, cThinkPlRg, 0x18020200, 0x00000044, HV_THINK_PL_RG_HOOKS_NONE)                           \
    X(cThinkPlRg03, cThinkPlRg, 0x18020300, 0x0032CBE4, HV_THINK_PL_RG_HOOKS_DRILL)                          \
    X(cThinkPlRg13, cThinkPlRg03, 0x18021300, 0x0032CBE4, HV_THINK_PL_RG_HOOKS_NONE)                         \
    X(cThinkPlRg53, cThinkPlRg03, 0x18025300, 0x0032CBE4, HV_THINK_PL_RG_HOOKS_NONE)                         \
    X(cThinkPlRg04, cThinkPlRg, 0x18020400, 0x0010CFFC, HV_THINK_PL_RG_HOOKS_AIR_DOWN)                       \
    X(cThinkPlRg54, cThinkPlRg04, 0x18025400, 0x0010CFFC, HV_THINK_PL_RG_HOOKS_NONE)                         \
    X(cThinkPlRg05, cThinkPlRg, 0x18020500, 0x0000C8FC, HV_THINK_PL_RG_HOOKS_DOWN)                           \
    X(cThinkPlRg55, cThinkPlRg05, 0x18025500, 0x0000C8FC, HV_THINK_PL_RG_HOOKS_NONE)                         \
    X(cThinkPlRg20, cThinkPlRg05, 0x18022000, 0x0220C844, HV_THINK_PL_RG_HOOKS_WALKER)                       \
    X(cThinkPlRg06, cThinkPlRg, 0x18020600, 0x0012C8F4, HV_THINK_PL_RG_HOOKS_CAR)                            \
    X(cThinkPlRg16, cThinkPlRg06, 0x18021600, 0x0010C8F4, HV_THINK_PL_RG_HOOKS_NONE)                         \
    X(cThinkPlRg56, cThinkPlRg06, 0x18025600, 0x0012C8F4, HV_THINK_PL_RG_HOOKS_NONE)                         \
    X(cThinkPlRg66, cThinkPlRg06, 0x18026600, 0x0010C8F4, HV_THINK_PL_RG_HOOKS_NONE)                         \
    X(cThinkPlRg07, cThinkPlRg, 0x18020700, 0x86D040F8, HV_THINK_PL_RG_HOOKS_PERMIT)                         \
    X(cThinkPlRg08, cThinkPlRg, 0x18020800, 0x1118C9FC, HV_THINK_PL_RG_HOOKS_DOWN)                           \
    X(cThinkPlRg30, cThinkPlRg, 0x18023000, 0x0015F8FC, HV_THINK_PL_RG_HOOKS_DOWN)                           \
    X(cThinkPlRg80, cThinkPlRg30, 0x18028000, 0x0015F8FC, HV_THINK_PL_RG_HOOKS_NONE)                         \
    X(cThinkPlRg31, cThinkPlRg, 0x18023100, 0x0010CFFC, HV_THINK_PL_RG_HOOKS_DOWN)                           \
    X(cThinkPlRg81, cThinkPlRg31, 0x18028100, 0x0010CFFC, HV_THINK_PL_RG_HOOKS_NONE)                         \
    X(cThinkPlRg32, cThinkPlRg, 0x18023200, 0x0010CFFC, HV_THINK_PL_RG_HOOKS_DOWN)                           \
    X(cThinkPlRg82, cThinkPlRg32, 0x18028200, 0x0010CFFC, HV_THINK_PL_RG_HOOKS_NONE)                         \
    X(cThinkPlRg33, cThinkPlRg, 0x18023300, 0x0010CBFD, HV_THINK_PL_RG_HOOKS_STANCE)                         \
    X(cThinkPlRg34, cThinkPlRg, 0x18023400, 0x0015F8FC, HV_THINK_PL_RG_HOOKS_DOWN)                           \
    X(cThinkPlRg84, cThinkPlRg34, 0x18028400, 0x0015F8FC, HV_THINK_PL_RG_HOOKS_NONE)                         \
    X(cThinkPlRg40, cThinkPlRg, 0x18024000, 0x0010CDFC, HV_THINK_PL_RG_HOOKS_DOWN)                           \
    X(cThinkPlRg41, cThinkPlRg, 0x18024100, 0x083048FC, HV_THINK_PL_RG_HOOKS_ARMED)                          \
    X(cThinkPlRg42, cThinkPlRg, 0x18024200, 0x0018C9FD, HV_THINK_PL_RG_HOOKS_NONE)                           \
    X(cThinkPlRgE0, cThinkPlRg, 0x1802E000, 0x00000044, HV_THINK_PL_RG_HOOKS_CANNON)                         \
    X(cThinkPlRgE1, cThinkPlRg, 0x1802E100, 0x20000044, HV_THINK_PL_RG_HOOKS_NONE)                           \
    X(cThinkPlRgE2, cThinkPlRg, 0x1802E200, 0x20000044, HV_THINK_PL_RG_HOOKS_NONE)                           \
    X(cThinkPlRgFB, cThinkPlRg, 0x1802FB00, 0x0000C87C, HV_THINK_PL_RG_HOOKS_NONE)
#define HV_THINK_PL_RG_DECLARE(Name, Group, Id, Spec, Hooks) HV_THINK_PL_RG_LEAF(Name, Group, Spec, Hooks)
HV_THINK_PL_RG_LEAVES(HV_THINK_PL_RG_DECLARE)
#undef HV_THINK_PL_RG_DECLARE
#undef HV_THINK_PL_RG_LEAF
