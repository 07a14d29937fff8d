#pragma once
// The part of a character that the folders below the character read and set: the class, routine and action
// numbers, the control status, the status and flag words, life and energy, the last position, the move
// vector, the target and its position, the key seed, the held weapons, the user work, the physics record, the
// resource set, the motion's sound bits, the item record and reset position, the queries they ask and the
// binding of the resource set's push-apart, hit and cloth data. The character (uCharacter) derives from it.
#include "ZeVector.h"
#include "cItemStatus.h"

class cPilotedMech;
class cResMan;
class ZeGeometry;
class ZeObject;
class cUnit;
class rCloth;
class rHit;
class rObjAdj;
class uCharacter;
class uModel;

class cCharacterState {
public:
    /// Bits of `mStatus`.
    enum StatusBit : u32 {
        StatusDeathHandled = 1u << 0,
        StatusAbyss = 1u << 1,
        StatusDissolving = 1u << 2,
        StatusDead = 1u << 3,  // the dissolve finished
        StatusBodyHidden = 1u << 4,
        StatusMechDied = 1u << 5,
        StatusCarbon = 1u << 6,
        StatusDeathAction = 1u << 8,
        StatusKeepLayer2 = 1u << 10,  // layers 2 and 3 keep playing at an action change in mode 0
        StatusKeepLayer3 = 1u << 12,
        StatusAboard = 1u << 13,  // a mech with a pilot, a human riding
        StatusShield = 1u << 14,
        StatusAdhesion = 1u << 15,
        StatusAnchorOut = 1u << 22,
        StatusAnchorPull = 1u << 23,
        StatusFamily24 = 1u << 24,
        StatusFamily25 = 1u << 25,
        StatusCountsDead = 1u << 26,
        StatusHidden = 1u << 27,  // attached effects end
        StatusBoss = 1u << 28,
        StatusBoardable = 1u << 30,
        StatusControlled = 1u << 31,  // set with the control status; the unit outlives its death
    };
    /// Bits of `mUCharFlag0`.
    enum Flag0Bit : u32 {
        Flag0Culling = 1u << 0,
        Flag0SightMode = 1u << 1,  // the searches skip the line of sight
        Flag0LifeOut = 1u << 2,
        Flag0Damaged = 1u << 3,
        Flag0ShrinkOut = 1u << 4,
        Flag0BlownOut = 1u << 5,
        Flag0EnergyEmpty = 1u << 6,
        Flag0HitStopNoFreeze = 1u << 7,
        Flag0Fear = 1u << 8,
        Flag0DamageEffect = 1u << 9,
        Flag0Smoke = 1u << 10,
        Flag0Explosion = 1u << 11,
        Flag0Electric = 1u << 12,
        Flag0Lava = 1u << 13,
        Flag0Adhesion = 1u << 14,
        Flag0Abyss = 1u << 15,
        Flag0Puppet = 1u << 17,  // another machine drives the character
        Flag0DamageSent = 1u << 18,
        Flag0AutoDismount = 1u << 19,  // the think puts the mech's pilot off; the alight voice stays silent
        Flag0ActionDone = 1u << 21,
        Flag0OnAdjustPlane = 1u << 22,
        Flag0WallContact = 1u << 23,
        Flag0ForceRequest = 1u << 24,
        Flag0MotionLoaded = 1u << 26,
        Flag0NearFade = 1u << 27,
        Flag0Falling = 1u << 28,
        Flag0Unscaled = 1u << 29,  // the speed is added without the frame step
        Flag0NoCull = 1u << 30,
        Flag0Radar = 1u << 31,
    };
    /// Bits of `mUCharFlag1`.
    enum Flag1Bit : u32 {
        Flag1NoObstacle = 1u << 0,  // not one of the battle system's sight obstacles
        Flag1SkipThink = 1u << 1,   // a stage object's brain decides nothing
        Flag1DemoDone = 1u << 2,
        Flag1PreStepOnce = 1u << 3,
        Flag1Bit4 = 1u << 4,  // a family's; `testFlag1Bit4`
        Flag1Alive = 1u << 5,
        Flag1ReturnToReset = 1u << 6,
        Flag1NoMotion = 1u << 7,
        Flag1AreaOverForceOff = 1u << 9,
        Flag1Bit10 = 1u << 10,      // cleared when a holder takes the weapon
        Flag1OwnJoints = 1u << 13,  // no motion step; the model computes its own joints
        Flag1WaterNoLimit = 1u << 14,
        Flag1NearFriendlyBox = 1u << 15,
        Flag1ScoreB = 1u << 16,
        Flag1Frozen = 1u << 17,  // no update and no collision update; a player's character starts hidden
        Flag1NoDraw = 1u << 18,
    };
    /// Families of `mGroup`.
    enum Group : u8 {
        GroupHuman = 1,
        GroupMech = 2,
        GroupCreature = 3,
        GroupWeapon = 4,
        GroupShell = 5,  // projectile with a model
        GroupObject = 6,
        GroupNone = 255,
    };
    /// Routines of `mRno0`.
    enum Routine : u8 { RoutineInit = 0, RoutineUpdate = 1, RoutineDie = 2 };
    /// `mControlStatus`.
    enum Control : u8 {
        ControlNone = 0,
        ControlPlayer = 1,
        ControlNpc = 2,
        ControlEnemy = 3,
        ControlObject = 5
    };

    /// The physics record of a character's body.
    struct PhysicsRecord {
        u8 mReset = 0;  // the body takes the unit's position at the next step
    };

    static constexpr u32 kWeaponSlotNum = 8;
    static constexpr u32 kUserWorkNum = 16;
    static constexpr u16 kNoAction = 0xFFFF;

    // Defined with the character, without a virtual call.
    /// `unit` as a character's state when it is a character; null otherwise.
    static cCharacterState* of(ZeObject* unit);
    static const cCharacterState* of(const ZeObject* unit);
    /// The state of `character`, which may be null.
    static cCharacterState* of(uCharacter* character);
    static const cCharacterState* of(const uCharacter* character);
    /// The character's model unit.
    uModel* asModel();
    const uModel* asModel() const;
    /// `character` as a model unit; null for null.
    static uModel* asModel(uCharacter* character);
    static const uModel* asModel(const uCharacter* character);
    /// Whether `unit` is a character whose class is of family `group` (`getClassGroup`).
    static bool isOfClassGroup(const cUnit* unit, u8 group);
    /// Whether `unit` is a fighter (`uFighter`).
    static bool isFighter(const cUnit* unit);
    /// Whether the character's model has joint `jointNo` (`uHavokModel::hasJoint`).
    bool hasModelJoint(u32 jointNo) const;
    /// The push-apart nodes and the shape of node `index`; null for a missing node or shape.
    u32 getObjAdjShapeNum() const;
    const ZeGeometry* getObjAdjShape(u32 index) const;
    /// The push-apart members set up from `data`, every node then taking the parameter block's weight; false
    /// when the setup fails.
    bool bindObjAdj(rObjAdj* data);
    /// The hit members set up from `data`; false when the setup fails.
    bool bindHit(rHit* data);
    /// The cloth unit made when the character has none (`createCloth`) and handed `cloth`; false when the
    /// character has none after the making.
    bool bindCloth(rCloth* cloth);
    /// The slot emptied with the weapon's release byte set.
    void dropWeaponSlot(u32 slot);

    bool isPuppet() const { return (mUCharFlag0 & Flag0Puppet) != 0; }

    /// Group bits 24-31, id 16-23, type 8-15, kind 0-7.
    u32 getUnitCode() const { return (u32(mGroup) << 24) | (u32(mId) << 16) | (u32(mType) << 8) | mKind; }

    /// The parameter block's broken flag of part `part` (0-31); false without a block.
    virtual bool isPartsBreak(u32 part) const = 0;
    /// Life out, mode 4, fallen into an abyss, death handled or counted as dead.
    virtual bool isDeadState() const = 0;
    /// Runs on every machine once a position reset sent for this unit has been applied to it.
    virtual void onResetPos() {}
    /// Whether the character takes the player's input now.
    virtual bool isInputAllowed() const { return true; }
    /// Frames a charged attack of weapon slot 0-2 needs.
    virtual f32 getChargeTime(u32 /*slot*/) const { return 0.0f; }
    /// Whether joint `jointNo` may sound its motion's joint sounds.
    virtual bool isJointSoundAllowed(u32 /*jointNo*/) const { return true; }
    /// The weapon's bullets in total (-1: unlimited) and in the magazine.
    virtual s16 getBulletTotal() const { return 0; }
    virtual s16 getMagazine() const { return 0; }
    /// The weapon's charge level.
    virtual u8 getChargeLevel() const { return 0; }
    /// What the controllers, the network code and a pilot ask of a mech; null for the other characters.
    virtual cPilotedMech* getPilotedMech() { return nullptr; }
    virtual const cPilotedMech* getPilotedMech() const { return nullptr; }
    /// Element `index` of the user work; an index past it stores nothing and reads 0.
    virtual void setUserWork(u32 index, u32 value) {
        if (index < kUserWorkNum)
            mUserWork[index] = value;
    }
    virtual u32 getUserWork(u32 index) const { return index < kUserWorkNum ? mUserWork[index] : 0; }

    u8 mRno0 = RoutineInit;  // routine
    u8 mRno1 = 0;            // mode; the death routine's step
    u8 mRno2 = 0;            // action
    u8 mRno3 = 0;            // step of the action
    u8 mIsHiddenStart = 0;
    PhysicsRecord* mpPhysics = nullptr;
    // "Basic"
    u8 mGroup = GroupNone;
    u8 mId = 255;
    u8 mType = 255;
    u8 mKind = 255;
    u8 mControlStatus = ControlNone;
    u16 mActNo = kNoAction;  // mode in the low byte, action in the high byte
    u16 mActReqNo = kNoAction;
    u32 mUserWork[kUserWorkNum] = {};
    // "Status", "UCharFlag"
    u32 mStatus = 0;
    u32 mUCharFlag0 = Flag0Radar | Flag0NearFade;
    u32 mUCharFlag1 = Flag1NoObstacle | Flag1Alive;
    // "Life & Energy"
    f32 mLifeMax = 0.0f;
    f32 mLife = 0.0f;
    f32 mOldLife = 0.0f;
    f32 mEnergyMax = 0.0f;
    f32 mEnergy = 0.0f;
    f32 mAddEnergy = 0.0f;  // still to be added gradually
    // "Move", "Target", "Random"
    ZeVector3 mOldPos;  // last frame's position
    ZeVector3 mMoveVec;
    cUnit* mpTarget = nullptr;  // not owned
    ZeVector3 mTargetPos;
    u32 mKeySeed = 0;
    // "Weapon"
    uCharacter* mpWp[kWeaponSlotNum] = {};  // held weapons; not owned

    cResMan* mpResMan = nullptr;           // the class's resource set
    u32 mMotSeqBits = 0;                   // this frame's motion-sequence bits; 16-31 sound
    u32 mMotSeqBitsOld = 0;                // the previous frame's
    const u16* mpMotionSoundId = nullptr;  // the motion's sound ids by bit 16-31; null: all 0
    cItemStatus mItemStatus;               // the record in the item manager's tables
    bool mDemoMode = false;
    s16 mItemDigCnt = 0;
    ZeVector3 mResetPos;

protected:
    ~cCharacterState() = default;
};
