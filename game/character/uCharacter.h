#pragma once
// A character: a physics model under a player's or the AI's control.
#include "cHit.h"
#include "cObjAdj.h"
#include "uHavokModel.h"

class cResMan;
class rCloth;
class uCloth;

class uCharacter : public uHavokModel {
    ZE_CLASS(uCharacter, uHavokModel)
public:
    /// Bits of the character flag word.
    enum CharFlag : u32 {
        CharNoObstacle = 0x1,
        CharStartHidden = 0x20000,
    };
    enum EndFlag : u32 { EndDone = 0x1 };
    /// The physics record of a character's body.
    struct PhysicsRecord {
        u8 mReset = 0;  // the body takes the unit's position at the next step
    };

    static constexpr u32 kUnitTableNum = 16;
    static constexpr u32 kMotionSoundNum = 16;
    static constexpr u32 kWeaponSlotNum = 8;
    static constexpr u32 kControlledBit = 0x80000000;  // of `mStatus`: under a controller

    uCharacter() = default;
    /// Deletes the cloth unit.
    ~uCharacter() override;

    /// A new character of class id group << 24 | id << 16 | type << 8 with its four class bytes; null
    /// when no character class has that id.
    static uCharacter* create(u8 group, u8 id, u8 type, u8 kind);

    /// Whether the character takes the player's input now.
    virtual bool isInputAllowed() const { return true; }
    /// Whether part `part` of the character is broken.
    virtual bool isPartsBreak(u32 part) const {
        (void)part;
        return false;
    }
    /// Frames a charged attack of weapon slot 0-2 needs.
    virtual f32 getChargeTime(u32 slot) const {
        (void)slot;
        return 0.0f;
    }
    /// Whether joint `jointNo` may sound its motion's joint sounds.
    virtual bool isJointSoundAllowed(u32 jointNo) const {
        (void)jointNo;
        return true;
    }
    /// Makes the cloth unit over this model when the character has none.
    virtual void createCloth();
    /// Hands `cloth` to the cloth unit as its definition when there is one.
    virtual void clothCall(rCloth* cloth);
    /// Every push-apart node takes the character's weight.
    void applyObjAdjWeight();
    /// Holds `weapon` in weapon slot `slot` (0-7).
    void equipWeapon(u32 slot, uCharacter* weapon);
    /// Stores the control status; a non-zero status marks the character as controlled in `mStatus`.
    void setControlStatus(u8 value);

    /// Group, type and id in one word: group bits 24-31, type 16-23, id 0-15.
    u32 getUnitCode() const { return (u32(mGroup) << 24) | (u32(mType) << 16) | mId; }

    u8 mControlStatus = 0;  // 1: under local control; 1 to 4: a player's or the network's
    u8 mGroup = 0;          // 1 to 5: character groups (2 humans, 3 creatures)
    u16 mId = 0;
    u8 mType = 0;
    u8 mKind = 0;
    u32 mUCharFlag0 = 0;  // 0x2000 in magma, 0x20000 no local sound rules, 0x4000000 motion applied
    u32 mCharFlag = 0;
    u32 mStatus = 0;
    u32 mEndFlag = 0;
    u8 mIsHiddenStart = 0;
    u8 mRno0 = 0;
    PhysicsRecord* mpPhysics = nullptr;
    cObjAdj mObjAdj;
    cHit mHit;
    f32 mWeight = 0.0f;         // the push weight of the parameter block
    uCloth* mpCloth = nullptr;  // made by createCloth, driven by the character; owned
    cUnit* mpUnitTable[kUnitTableNum] = {};
    cResMan* mpResMan = nullptr;            // the class's resource set
    u32 mMotSeqBits = 0;                    // this frame's motion-sequence bits; 16-31 sound
    u32 mMotSeqBitsOld = 0;                 // the previous frame's
    const u16* mpMotionSoundId = nullptr;   // the motion's sound ids by bit 16-31; null: all 0
    uCharacter* mpWp[kWeaponSlotNum] = {};  // held weapons; not owned
};
