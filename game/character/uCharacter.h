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
    static constexpr u32 kUserWorkNum = 16;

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
    /// The kinds of attack the character is about to make, one bit each; 0 for none.
    virtual u32 getAttackKind() const { return 0; }
    /// Element `index` of the user work; an index past it stores nothing and reads 0.
    virtual void setUserWork(u32 index, u32 value) {
        if (index < kUserWorkNum)
            mUserWork[index] = value;
    }
    virtual u32 getUserWork(u32 index) const { return index < kUserWorkNum ? mUserWork[index] : 0; }
    /// The group the hit rules compare: `mGroup`, with the creatures that count as mechs (2) or as
    /// their own group (6).
    virtual s8 getTargetGroup() const;
    /// The hit-flag word; bit 26: the character does not stop laser-type attacks.
    virtual u32 getHitFlagWord() const { return 0; }
    /// Whether node `index` of `mHit` is one of the character's priority nodes.
    virtual bool isPriorityNode(u32 index) const {
        (void)index;
        return false;
    }
    /// Whether the character always prefers its priority nodes.
    virtual bool prefersPriorityNodes() const { return false; }
    /// The attacker's reaction to a resolved hit on `victim`.
    virtual void onAttackContact(cHitTree::Node* attack, cHitTree::Node* damage, cUnit* victim) {
        (void)attack;
        (void)damage;
        (void)victim;
    }
    /// The victim's reaction to a resolved hit by `attacker`.
    virtual void receiveHit(cHitTree::Node* damage, cHitTree::Node* attack, cUnit* attacker) {
        (void)damage;
        (void)attack;
        (void)attacker;
    }
    /// The share `value` of a push between own node `own` and `other`'s node `otherNode` that the
    /// character takes.
    virtual f32 filterDamage(cVelderTree::Node* own, cVelderTree::Node* otherNode, cUnit* other, f32 value) {
        (void)own;
        (void)otherNode;
        (void)other;
        return value;
    }
    /// How far the contact point `position` on carrier node `node` (top face `plane`) moved since the last
    /// frame, for `rider`'s object query `query`.
    virtual ZeVector3 getCarryMove(const cVelderTree::Node* node, const cVelderTree::Node* query,
                                   cUnit* rider, const ZeVector4& plane, const ZeVector3& position) const {
        (void)node;
        (void)query;
        (void)rider;
        (void)plane;
        (void)position;
        return {};
    }
    /// Whether attack id `id` is among the ids that hurt the character lately; false without the
    /// damage-information record.
    bool isHitIdListed(u32 id) const;
    /// Remembers attack id `id` in the ring of the last 16; nothing without the record.
    void addHitId(u32 id);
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

    /// Group, id, type and kind in one word: group bits 24-31, id 16-23, type 8-15, kind 0-7.
    u32 getUnitCode() const {
        return (u32(mGroup) << 24) | (u32(mId & 0xFF) << 16) | (u32(mType) << 8) | mKind;
    }

    u8 mControlStatus = 0;  // 1 player, 2 NPC, 3 enemy, 5 stage object
    u8 mGroup = 0;          // 1 human, 2 mech, 3 creature, 4 weapon, 5 projectile, 6 stage object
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
    ZeVector3 mOldPos;  // last frame's position
    cObjAdj mObjAdj;
    cHit mHit;
    cUnit* mpHitParent = nullptr;  // the unit a model projectile's hits count for; not owned
    cUnit* mpParent = nullptr;     // the unit a weapon or part belongs to; not owned
    cUnit* mpTarget = nullptr;     // not owned
    f32 mWeight = 0.0f;            // the push weight of the parameter block
    uCloth* mpCloth = nullptr;     // made by createCloth, driven by the character; owned
    cUnit* mpUnitTable[kUnitTableNum] = {};
    cResMan* mpResMan = nullptr;            // the class's resource set
    u32 mMotSeqBits = 0;                    // this frame's motion-sequence bits; 16-31 sound
    u32 mMotSeqBitsOld = 0;                 // the previous frame's
    const u16* mpMotionSoundId = nullptr;   // the motion's sound ids by bit 16-31; null: all 0
    uCharacter* mpWp[kWeaponSlotNum] = {};  // held weapons; not owned
    f32 mLifeMax = 0.0f;
    f32 mLife = 0.0f;
    f32 mEnergyMax = 0.0f;
    f32 mEnergy = 0.0f;
    f32 mAddEnergy = 0.0f;  // still to be added gradually
    u32 mUserWork[kUserWorkNum] = {};
    u8 mIsDataBoxActive = 0;  // a data box that may be opened
    u8 mIsDataBoxOpened = 0;
};
