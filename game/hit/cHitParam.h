#pragma once
// The parameter blocks of hit nodes: the hit values common to both, what an attack met this frame, and
// the strongest attack that reached a damage node.
#include "ZeVector.h"
#include "cHitTree.h"

#include <cstddef>

class cUnit;

/// Bits of an attack's attribute word (`cHitParamRecord::Attribute`, copied into the attack node's `mAttr`
/// and into the victim's `cHit::DmgInfo::Attribute`); hit nodes keep the same bits in `mAttr`. The code
/// reads the low (bits 0-31) and the high (bits 32-63) half apart. A = the attack node, D = the damage node.
struct cHitAttr {
    enum Low : u32 {
        LowPriority = 0x1,       // A: one hit unit per target, and may prefer the victim's priority nodes
        LowSameStatus = 0x2,     // A: meets owners of its own control status too
        LowMotionDir = 0x4,      // the attack direction is the node's motion since the last frame
        LowInactive = 0x8,       // the node did not move this frame: reset and skipped
        LowCentre = 0x20,        // A: distance and damage direction from the attack's centre
        LowOwnerPlaced = 0x40,   // the owner positions the node through the per-node callback
        LowNoDL100 = 0x80,       // D: not hurt by destruction level 0x100
        LowNoStage = 0x100,      // A: no stage limit, no line-of-sight test
        LowNoTeam = 0x400,       // exempt from the online team test
        LowForward = 0x800,      // contact A: the attack direction is the owner's forward axis
        LowNoDL1 = 0x1000,       // D: not hurt by destruction level 0x1, never hit by rays
        LowBodyAttack = 0x2000,  // a mech's ram with its body
        LowLaser = 0x8000,       // A: the nearest target that stops lasers shortens it
        LowKnockBack = 0x10000,
        LowElectric = 0x100000,
        LowFromParent = 0x800000,  // A: damage direction from the attacker's hit parent
        LowStagger = 0x1000000,
        LowBlowOff = 0x2000000,
        LowAcid = 0x4000000,
        LowStaggerNoMech = 0x20000000,                   // a stagger the mechs take no reaction to
        LowStaggerMask = LowStagger | LowStaggerNoMech,  // nothing in the air takes either
        LowKill = 0x40000000,
        LowDissolve = 0x80000000,  // the victim dies dissolving
    };
    enum High : u32 {
        HighNarrowStage = 0x8,           // A: the capsule stage test sees fewer kinds of face
        HighNoPlayerCreature = 0x10,     // A: misses creature-group characters of control status 1
        HighNotOwnSide = 0x40,           // A: never hits its own top owner's units
        HighExclusive100 = 0x100,        // A and D with it never meet
        HighPlayerOnly = 0x200,          // hits, or is hurt by, control status 1 only
        HighNotPlayer = 0x800,           // A: never hits control status 1
        HighOtherStatus = 0x1000,        // D: hurt only by attackers of another control status
        HighSideways = 0x2000,           // A: damage direction sideways from the attack's axis
        HighGroup1Only = 0x20000,        // A: hits only characters of target group 1
        HighRaisedSight = 0x40000,       // D: line-of-sight targets raised by its radius
        HighExclusive100000 = 0x100000,  // A and D with it never meet
    };
    /// Masks of the attack's destruction-level bits (`cHitParamRecord::DestructionLevel`, the victim's
    /// `cHit::DmgInfo::AtckDestructionLevel`): the attack kinds that push and break objects hardest, and
    /// the middle ones.
    enum Destruction : u32 {
        DestructionStrong = 0x2460,
        DestructionMedium = 0x6F74,
    };
};

/// The hit values, laid out as the 40-byte records that character, weapon and shell classes keep
/// in their tables.
struct cHitParamRecord {
    s32 Point = 0;
    s16 ShrinkPoint = 0;
    s16 BlownPoint = 0;
    s16 HitStopTimer = 0;
    s16 HitBackTimer = 0;
    f32 HitBackSpeed = 0.0f;
    s16 MutekiTimer = 0;
    s16 CriticalRatio = 0;
    u32 Reserved = 0;  // never read
    u64 Attribute = 0;
    u32 DestructionLevel = 0;
    f32 DecPowerRatio = 0.0f;

    /// An attack's values as the tables write them: points, hit stop and push-back, invulnerable frames,
    /// attribute bits, destruction level and critical ratio; no power decay.
    static constexpr cHitParamRecord attack(s32 point, s16 shrink, s16 blown, s16 stop, s16 back,
                                            f32 backSpeed, s16 muteki, u64 attribute, u32 destruction,
                                            s16 critical = 0) {
        cHitParamRecord r{};
        r.Point = point;
        r.ShrinkPoint = shrink;
        r.BlownPoint = blown;
        r.HitStopTimer = stop;
        r.HitBackTimer = back;
        r.HitBackSpeed = backSpeed;
        r.MutekiTimer = muteki;
        r.CriticalRatio = critical;
        r.Attribute = attribute;
        r.DestructionLevel = destruction;
        return r;
    }
};

class cHitParam : public ZeObject {
    ZE_CLASS(cHitParam, ZeObject)
public:
    using Param = cHitParamRecord;

    cHitParam() = default;

    void registerProperties(ZePropertyList& list) override;

    /// Copies the hit values of `record`; false (and nothing changed) for null.
    bool setParam(const Param* record);

    ZeVector3 mVec{0.0f, 0.0f, 1.0f};  // attack direction, or the direction of the damage
    ZeVector3 mPos;                    // hit position
    Param mParam;
};

static_assert(sizeof(cHitParam::Param) == 40);
static_assert(offsetof(cHitParam::Param, Point) == 0 && offsetof(cHitParam::Param, ShrinkPoint) == 4);
static_assert(offsetof(cHitParam::Param, BlownPoint) == 6 && offsetof(cHitParam::Param, HitStopTimer) == 8);
static_assert(offsetof(cHitParam::Param, HitBackTimer) == 10 &&
              offsetof(cHitParam::Param, HitBackSpeed) == 12);
static_assert(offsetof(cHitParam::Param, MutekiTimer) == 16 &&
              offsetof(cHitParam::Param, CriticalRatio) == 18);
static_assert(offsetof(cHitParam::Param, Reserved) == 20 && offsetof(cHitParam::Param, Attribute) == 24);
static_assert(offsetof(cHitParam::Param, DestructionLevel) == 32 &&
              offsetof(cHitParam::Param, DecPowerRatio) == 36);

/// An attack node's block: the hit values it deals and, per frame, the stage geometry and the up to 16
/// targets it met.
class cAtckParam : public cHitParam {
    ZE_CLASS(cAtckParam, cHitParam)
public:
    static constexpr u32 kHitUnitNum = 16;

    /// One target met this frame.
    class HitUnit : public ZeObject {
        ZE_CLASS(HitUnit, ZeObject)
    public:
        HitUnit() = default;

        void reset() { *this = HitUnit(); }

        ZeVector3 mHitPos;
        cUnit* mpTarget = nullptr;
        cHitTree::Node* mpDmgNode = nullptr;  // the damage node met
        f32 mDist = kZeFloatMax;
    };

    cAtckParam() = default;

    void registerProperties(ZePropertyList& list) override;

    /// Clears what the last frame met; the hit values stay.
    void reset();
    /// Unit `index`, or null from 16.
    HitUnit* getHitUnit(u32 index) { return index < kHitUnitNum ? &mHitUnit[index] : nullptr; }
    /// The unit to record a hit on `target` in: the one already holding it, else with all units used the
    /// farthest, else the next free one.
    HitUnit* findUnit(const cUnit* target);
    /// The unit's index; a unit past the used ones is counted.
    u32 addUnit(const HitUnit* unit);
    /// Stage geometry met at `hit`, on a face of `normal` (normalised here), with the stage query's `flags`
    /// and the physics `material`: the attack lands at `pos` and nothing beyond `hit` is met.
    void setStageHit(const ZeVector3& pos, const ZeVector3& hit, const ZeVector3& normal, u32 flags,
                     s32 material);

    HitUnit mHitUnit[kHitUnitNum];
    ZeVector3 mStart;           // first end of the node's shape this frame
    ZeVector3 mEnd;             // second end
    ZeVector3 mScrHitPos;       // where the attack met stage geometry
    ZeVector3 mScrNormal;       // unit normal of the stage face met
    u32 mScrFilter = 0;         // attribute bits 8-29 of the last stage face offered
    u32 mScrAttr = 0;           // hit flags of the stage query
    f32 mScrLen = kZeFloatMax;  // from mStart to mScrHitPos: nothing beyond can be hit
    s32 mScrMaterial = -1;
    s32 mObjMaterial = -1;
    cHitTree::Node* mpDmgNode = nullptr;  // the nearest damage node met
    u32 mHitUnitIndex = 0;                // units in use
    f32 mLaserCancelLen = kZeFloatMax;    // distance of the nearest target that stops a laser
    bool mLaserCancelHit = false;
    bool mScrHitFlag = false;  // stage geometry met and no nearer target
};

/// A damage node's block: the values of the strongest attack that reached it this frame.
class cDmgParam : public cHitParam {
    ZE_CLASS(cDmgParam, cHitParam)
public:
    cDmgParam() = default;

    void registerProperties(ZePropertyList& list) override;

    s32 mNum = 0;  // attacks that reached the node this frame
    cHitTree::Node* mpAtckNode = nullptr;
};
