#pragma once
// Model projectiles: characters whose hits count for the unit that fired them.
#include "uCharacter.h"

class uShellModel : public uCharacter {
    ZE_CLASS(uShellModel, uCharacter)
public:
    /// No owner, no control status, no attack record; never culled and off the radar.
    uShellModel();

    void registerProperties(ZePropertyList& list) override;
    /// The character's post-move pass, then `scanHits`.
    void updateCollision() override;

    /// Whether the projectile shows on the radar.
    virtual bool isRadarShown() const { return false; }
    /// While running: the first attack node in contact this frame reaches `onHitCharacter` or
    /// `onHitGeometry`; every attack node before it without contact reaches `onNoContact`.
    virtual void scanHits();
    /// A hit on a unit's node: `reversed` is the attack direction negated; `unit` null without one.
    virtual void onHitCharacter(const ZeVector3& pos, const ZeVector3& reversed, cUnit* unit, u8 material) {
        (void)pos;
        (void)reversed;
        (void)unit;
        (void)material;
    }
    /// A hit on the static scene.
    virtual void onHitGeometry(const ZeVector3& pos, const ZeVector3& normal, u32 attr, u8 material) {
        (void)pos;
        (void)normal;
        (void)attr;
        (void)material;
    }
    /// An attack node before the frame's contact that touched nothing.
    virtual void onNoContact() {}

    /// The shortest rotation that turns the unit axis `axis` (+Z or +Y) onto the unit vector `to`; a half
    /// turn about an axis across `axis` when they are opposite.
    static ZeQuaternion arcRotation(const ZeVector3& axis, const ZeVector3& to);
    /// The current attack record, which `applyAttackParam` copies.
    void setAttackParam(const cHitParamRecord* record) { mpAtkParamList = record; }
    /// Copies the current attack record into `node`; nothing for a null node.
    void applyAttackParam(cHitTree::Node* node) const;
    void setStartPos(const ZeVector3& pos) { mStartPos = pos; }
    /// The shell group's unit code: 0x05, the class's model number, type 0, `kind`.
    void setUnitCode(u8 id, u8 kind) {
        mGroup = GroupShell;
        mId = id;
        mType = 0;
        mKind = kind;
    }

    /// Every model shell moves on this line.
    static constexpr u32 kMoveLine = 17;

    u8 mShellType = 0;  // the member's table row and resource set
    ZeVector3 mStartPos;
    u32 mSoundLevel = 0;  // 0-5: how far a hit alerts creatures

protected:
    /// The mode step of most members: `modeAction` only while the mode is 0.
    void runShellMode() {
        if (mRno1 == ModeAction)
            modeAction();
    }
};

/// The grenade that follows its target unit.
class uShellModel0A : public uShellModel {
    ZE_CLASS(uShellModel0A, uShellModel)
public:
    static constexpr u8 kTypeNum = 4;

    uShellModel0A() = default;
    uShellModel0A(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* targetUnit);

    /// The type's set; false for a type past the table.
    static bool requestResources(u8 type);
    static void releaseResources(u8 type);

    ZeVector3 mTargetPos;
    cUnit* mpOwnerUnit = nullptr;   // not owned
    cUnit* mpTargetUnit = nullptr;  // not owned
};

/// The straight-flying explosive shells.
class uShellModel40 : public uShellModel {
    ZE_CLASS(uShellModel40, uShellModel)
public:
    static constexpr u8 kShellTypeNum = 12;

    uShellModel40() = default;
    uShellModel40(const ZeVector3& start, const ZeVector3& aim, cUnit* owner, cUnit* group, u8 type);

    /// The direct-hit record of shell `type`; a type past the table reads row 0.
    static const cHitParamRecord& getHitRow(u8 type);

    ZeVector3 mAimPos;
    cUnit* mpOwnerUnit = nullptr;  // not owned
    cUnit* mpGroupUnit = nullptr;  // not owned
};

/// The fast piercing shell.
class uShellModelB2 : public uShellModel {
    ZE_CLASS(uShellModelB2, uShellModel)
public:
    static constexpr u32 kTypeNum = 7;

    uShellModelB2() = default;
    /// A type past the table becomes 0.
    uShellModelB2(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group, u8 type);

    /// The type's set; false for a type past the table.
    static bool requestResources(u8 type);
    static void releaseResources(u8 type);

    ZeVector3 mTargetPos;
    cUnit* mpOwnerUnit = nullptr;  // not owned
    cUnit* mpGroupUnit = nullptr;  // not owned
};

/// The launcher shell of the option-part mech: kind 10 when its flag is 0, else 0.
class uShellModelB5 : public uShellModel {
    ZE_CLASS(uShellModelB5, uShellModel)
public:
    uShellModelB5() = default;
    uShellModelB5(const ZeVector3& start, const ZeVector3& aim, cUnit* owner, cUnit* group, u8 flag);

    static bool requestResources();
    static void releaseResources();

    ZeVector3 mAimPos;
    cUnit* mpOwnerUnit = nullptr;  // not owned
    cUnit* mpGroupUnit = nullptr;  // not owned
};
