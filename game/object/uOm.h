#pragma once
// The stage object: the character family of group 6, its hit effects, shake, fade and network object
// data.
#include "ZeVector.h"
#include "cResMan.h"
#include "uCharacter.h"

/// A stage object's initial values, one static record per class.
struct uOmInitParam {
    s16 mLife;
    s16 mEnergy;
    u8 mAnchorReaction;
    u32 mDestructionLevel;  // the attack kinds that can damage the object
    u32 mMaterial;          // the physics material word
    u16 mScore;
};

class uOm : public uCharacter {
    ZE_CLASS(uOm, uCharacter)
public:
    /// Shake kinds of `startQuake`.
    enum QuakeKind : u32 { QuakeAngle = 0, QuakePosition = 1, QuakeBoth = 2 };
    /// Bits of an effect word: the index in bits 0-23, the request kind in the top bits.
    enum EffectWordBit : u32 {
        EffectIndexMask = 0xFFFFFF,
        EffectWorldPos = 1u << 27,  // at the world hit position, no joint
        EffectAttached = 1u << 28,  // general: attached, no position
        EffectKind3 = 1u << 29,
        EffectKind2 = 1u << 30,
        EffectGeneral = 1u << 31,
    };
    static constexpr u32 kReceiveWordNum = 4;
    static constexpr u32 kDataWordNum = 5;  // the words of an object-data block
    static constexpr u32 kSubCodeState = 3;
    static constexpr u32 kMissionWordBroken = 10;
    static constexpr u32 kUserWorkBrokenEvent = 9;
    static constexpr u32 kEffectLine = 18;  // the trailing value of the hit-effect requests
    static constexpr u64 kHitAttrNoEffect = 1ull << 53;
    static constexpr u32 kMechDestruction = 0x3770;  // destruction classes of the mech-class attacks
    static constexpr f32 kFadeDrawLimit = 0.15f;     // below it the object gives up draw bit 3
    static constexpr u8 kDrawPassBit3 = 0x8;
    static constexpr u32 kMomentSetReleased = 0x2000;  // of `mMomentFlag`: the class set is given back

    uOm();
    ~uOm() override;

    /// `uCharacter`'s pages, then "Om".
    void registerProperties(ZePropertyList& list) override;
    /// Routine 0 of every stage object: the character's set-up, no vertical motion and the screen adjust
    /// asleep while `mKind` is set, the angles cached for the shake; routine 1 from the next frame.
    void initRoutine() override;
    /// The pending request, the mode's handler and the shake; in mode 4 the object is broken and raises
    /// the mission event its user word 9 names.
    void update() override;
    /// The previous action kept; a new or forced request starts its mode, action and step 0.
    bool applyActionRequest() override;
    u8 getAnchorReaction() const override { return mAnchorReaction; }
    /// Damage counts only while `mKind` is clear.
    f32 filterDamage(cVelderTree::Node* own, cVelderTree::Node* otherNode, cUnit* other, f32 damage) override;
    u32 getDestructionMask() const override { return mDestructionLevel; }
    /// An attack kind damages the object only when it meets its destruction level, whatever the node.
    bool canDamageKind(u32 kind, s32 /*node*/) const override { return testDestructionLevel(kind); }
    u16 getScoreA() const override { return mScoreValue; }
    u16 getScoreB() const override { return mScoreValue; }
    void setScoreA(u16 score) override { mScoreValue = score; }
    void setScoreB(u16 score) override { mScoreValue = score; }
    /// The fade factor as draw alpha with the near fade, unless the object sets its alpha itself.
    void updateTransparency() override;
    /// One pick-up of trunc(`amount`) at the object, thrown up; the direction is not used.
    void dropPickups(const ZeVector3& direction, f32 amount) override;
    /// A block of object data for this object: sub-code 3 keeps its first four words until the brain reads
    /// them.
    virtual void receiveObjectData(u32 subCode, const u32* words);

    /// The hit effect for one of the object's own damage nodes struck: the effect word by the attack's
    /// class, or the death word (and the hit set asleep) while dead.
    void onHit(cHitTree::Node* node) override;
    /// True when `mask` shares a bit with `mDestructionLevel`.
    bool testDestructionLevel(u32 mask) const { return (mask & mDestructionLevel) != 0; }
    bool isBroken() const { return mIsBroken != 0; }
    bool isDestroyed() const override { return isBroken(); }

    /// Life, energy, anchor reaction, destruction level, material and award from `param`.
    void setInitParam(const uOmInitParam* param);
    /// Shakes for `frames` by `size`: degrees for kind 0, position for kind 1, both for kind 2.
    void startQuake(f32 frames, const ZeVector3* size, u32 kind);
    /// The two steps of a hit reaction: step 0 runs `first`, sets the reaction mark (the death-action bit)
    /// and moves to step 1; step 1 clears the mark and stops the object.
    template <class F>
    void reactionStep(F&& first) {
        if (mRno2 == 0) {
            first();
            mStatus |= StatusDeathAction;
            mRno2 = 1;
        } else if (mRno2 == 1) {
            mStatus &= ~StatusDeathAction;
            mSpd = ZeVector3();
        }
    }
    /// One frame of the shake, alternating its sign.
    void updateQuake();
    /// Camera shake and pad vibration of strength 0, 1 or 2; other strengths do nothing.
    void requestQuake(u32 strength);
    /// Multiplies the fade factor by `factor`; below 0.15 the object gives up draw bit 3.
    void scaleTransparency(f32 factor);
    /// This object's request of its class set by `request`: a chain that completes leaves the set held
    /// until `releaseHeldSet`; one that stops partway takes its loads off again at once, from its own set
    /// and from the sets chained behind it, whoever else holds them. A held set is not requested again.
    template <class Request>
    bool requestHeldSet(cResMan& /*set*/, Request&& request) {
        if (mIsSetHeld)
            return true;
        const cResLoadMark mark;
        if (request()) {
            mIsSetHeld = true;
            return true;
        }
        mark.restore();
        return false;
    }
    /// `requestHeldSet` of `set` by `request`, then `applyBodySet`.
    template <class Request>
    bool holdAndApply(cResMan& set, Request&& request, bool withSound = true) {
        return requestHeldSet(set, request) && applyBodySet(set, withSound);
    }
    /// The model, stage adjust and hit of `set` and, with `withSound`, its sound slot 0 applied to the
    /// object; false at the first that fails.
    bool applyBodySet(cResMan& set, bool withSound = true);
    /// Gives this object's loads of `set` back once, and only when its request completed.
    void releaseHeldSet(cResMan& set);
    /// Effect `id` on the object itself, where the effect manager is up.
    void requestOwnEffect(u32 id);
    /// Puts the hit set and the stage adjust to sleep, or wakes them both.
    void setContactsAsleep(bool asleep) {
        mHit.mSleep = asleep;
        mObjAdj.mSleep = asleep;
    }
    /// 1 makes the object take part in network sync.
    void setNetFlag(u8 flag) { mNetFlag = flag != 0; }

    /// A direction in 16 bits: the shares of |x|, |y|, |z| in sixteenths and their signs.
    static u16 packDir(const ZeVector3& direction);
    /// The unit direction of a code; the code 0 gives (0, 1, 0).
    static ZeVector3 unpackDir(u16 code);

    u32 mReceiveData[kReceiveWordNum] = {};
    bool mReceiveFlag = false;  // a block arrived
    bool mNetFlag = false;      // the object takes part in network sync
    u8 mAnchorReaction = 0;
    u32 mDestructionLevel = 0;
    u8 mIsBroken = 0;
    ZeVector3 mInitAng;  // radians; the centre of the rotation shake
    ZeVector3 mQuakeSize;
    f32 mQuakeTimer = 0.0f;  // frames
    f32 mQuakeMaxTimer = 0.0f;
    u32 mQuakeFlag = 0;  // the kind, with the alternating sign in bit 31
    f32 mOmTransparency = 1.0f;
    u32 mOmTransFlag = 0;  // bit 31: the object sets its draw alpha itself
    u32 mDmgHmEfc = 0x800000D8;
    u32 mDmgRgEfc = 0x800000D9;
    u32 mDieEfc = 0x800000DA;
    u32 mGITK = 0;  // the class id, for the classes that keep it
    u16 mScoreValue = 5;
    bool mIsSetHeld = false;  // this object's request of its class set completed: its release is owed

protected:
    /// A member's outer page `page` and within it its parameter page `paramPage`.
    void beginMemberPages(ZePropertyList& list, const char* page, const char* paramPage);
    /// Closes the parameter page, lists `set` (when given) as "mResMan" and closes the outer page.
    void endMemberPages(ZePropertyList& list, cResMan* set);
    /// The hit effect of `onHit` for a damage node struck by an attack whose attribute has none of
    /// `skipAttributes`; general-table words request nothing for an attack of any of `quietLevels`.
    void requestHitEffect(cHitTree::Node* node, u64 skipAttributes, u32 quietLevels);
};
