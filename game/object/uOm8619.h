#pragma once
// The toppling wooden structures: they sway when shot, three parts can be shot off one by one and fall as
// bodies that hurt what they land on, and when the main life runs out the top topples as a body while the
// base stays; the debris fades and a stump remains. uOm866b is the second model, with a weaker strong push,
// fades that always advance and the part-break sound on the part's joint.
#include "ZeVector.h"
#include "uOmBases.h"

class cPhysicsBody;
class cResMan;
class rHavokLinkCollisionLayout;

/// The values in which the two structures differ.
struct Om8619Wood {
    const char* mpArchive;  // null: none
    const char* mpModel;
    const char* mpCollision;
    const char* mpLayouts[3];  // top, base, parts
    f32 mStrongPush;           // of the top for a class-2 break
    bool mIsFadeAdvancing;     // at least 1 a frame, ending at 10 or less
    bool mIsPartSoundOnJoint;
};

class uOm8619 : public uOm86XX {
    ZE_CLASS(uOm8619, uOm86XX)
public:
    static constexpr u32 kPartNum = 3;
    static constexpr u32 kPieceNum = 5;
    static constexpr u32 kFirstPartJoint = 24;
    static constexpr u32 kFirstPartNode = 2;    // damage nodes 2 to 4
    static constexpr u32 kFirstAttackNode = 5;  // attack nodes 5 to 7 of the falling parts
    static constexpr f32 kBreakFrames = 110.0f;
    static constexpr f32 kPartFrames = 220.0f;
    static constexpr s32 kPartLife = 200;
    /// `mBreakState` and `mPartState`.
    enum BreakState : u8 { BreakNone = 0, BreakRequested = 1, BreakFalling = 2, BreakFading = 3 };
    enum PartState : s32 { PartIntact = 0, PartFalling = 1, PartFading = 2, PartGone = 3 };

    uOm8619();
    ~uOm8619() override;

    bool bindResources() override;
    static bool requestResources();
    void initRoutine() override;
    /// `uOm::update`, the parts, the two fixed bodies, the sway and the whole break.
    void update() override;
    /// The part lives or the main life take the damage; false, so the object's own life never changes.
    bool damagePartHook(u32 part, s32 damage, u32 flags, u32 flags2) override;
    /// The base's, then the sway unless a part node was struck or the whole broke.
    void receiveHit(cHitTree::Node* damage, cHitTree::Node* attack, cUnit* attacker) override;
    /// The first stage contact of the toppled top: the impact effect, sound 15 and motion 1, once.
    void onPhysicsContact(const void* record, u32 step) override;
    void updateWorldMatrix() override;

    virtual const Om8619Wood& wood() const;
    /// A break the update has not yet taken, with its direction and power from the hit.
    bool isBreakPending() const;
    void updateParts();
    void showBroken();
    void showDebris();
    void syncTopFromBody();
    void syncPartFromBody(u32 part);
    /// The body of piece 0 to 4 on its joint; the caller removes the old one first.
    void createPieceBody(u32 piece);

    u8 mDamaged = 0;
    u8 mFirstContact = 0;
    u8 mBroken = 0;
    u8 mBodyReady = 0;
    f32 mPushForce = 0.0f;
    u8 mBreakPower = 0;
    f32 mSwayTimer = 0.0f;
    u8 mSwayStep = 0;
    s32 mMainLife = 0;
    s32 mPartLife[kPartNum] = {};
    s32 mPartState[kPartNum] = {};
    f32 mPartTimer[kPartNum] = {};
    u8 mPartLanded[kPartNum] = {};
    u8 mBreakState = BreakNone;
    ZeVector3 mPartPrevPos[kPartNum];
    u16 mBreakDir = 0;
    u16 mPartBreakDir[kPartNum] = {};
    cPhysicsBody* mpPieceBody[kPieceNum] = {};                 // owned
    rHavokLinkCollisionLayout* mpPieceLayout[kPieceNum] = {};  // borrowed from the class set

    static cResMan sResMan;

protected:
    uOm8619(cResMan& set, u32 id);
    /// The fade of `value` by this frame's step; true when it ended.
    bool fade(u8& value) const;
    /// The strength class of the hit in the damage record, when it has one.
    void takeBreakPower(u16& direction);
};

class uOm866b : public uOm8619 {
    ZE_CLASS(uOm866b, uOm8619)
public:
    uOm866b();

    static bool requestResources();
    const Om8619Wood& wood() const override;

    static cResMan sResMan;
};
