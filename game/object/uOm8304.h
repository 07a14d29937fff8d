#pragma once
// The breakable physics objects: a large object breaks into sixteen pieces, a medium one into four, each
// piece into two smaller ones, and the smallest fade away. The member is told apart by `mType`.
#include "uOmBases.h"

class cResMan;
class rHavokLinkCollisionLayout;

class uOm8304Base : public uOm83XX {
    ZE_CLASS(uOm8304Base, uOm83XX)
public:
    enum Variant : u32 { VariantDrop = 0, VariantThrown = 1, VariantInherit = 2 };
    enum Member : u8 { TypeLarge = 4, TypeMedium = 8, TypePiece = 9, TypeSmall = 11 };
    static constexpr u32 kVariantWord = 0;
    static constexpr u32 kShapeWord = 1;
    static constexpr f32 kMoveFrames = 150.0f;
    static constexpr f32 kContactDelay = 8.0f;  // frames of flight before a stage contact breaks a piece
    static constexpr f32 kDropFrames = 120.0f;  // a drop that never lands breaks after them
    static constexpr f32 kFadeFrames = 30.0f;
    static constexpr s32 kBreakSound = 12;

    uOm8304Base();
    ~uOm8304Base() override;

    /// `uOm`'s pages, then "Om8304Base".
    void registerProperties(ZePropertyList& list) override;
    /// The unit follows its body while it flies; a small piece that has come to rest disarms itself.
    void updateWorldMatrix() override;
    /// A stage contact breaks a medium object or a piece after 8 frames of flight.
    void onPhysicsContact(const void* record, u32 step) override;
    void initRoutine() override;
    /// The pending request and the mode's handler; no shake, no mission report.
    void update() override;
    /// The appearance named by user word 0: dropped, thrown or with inherited motion.
    void modeAction() override;
    /// The break: the pieces, the sound and the end, or the fade of the smallest.
    void modeHandler4() override;
    /// The whole life for a hit of the sickle creature, its sickle shot or another of the family.
    s32 filterDamageByNode(s32 damage, u32 node, const cHitParam& record) override;
    virtual void playBreakSe();

    /// The body from the member's layout: false without a layout or when the world refuses it.
    bool createBody();
    void setAttack(bool on);
    void setBodyNodes(bool on);
    /// The pieces of the member at their places; the number made.
    u32 makePieces();

    ZeVector3 mLinearVelocity;
    ZeVector3 mAngularVelocity;
    ZeVector3 mDamageVec{0.0f, 1.0f, 0.0f};
    ZeVector3 mDamagePos;
    rHavokLinkCollisionLayout* mpLayout = nullptr;  // borrowed from the member's class set
    f32 mHavokMoveTimerMax = kMoveFrames;
    f32 mHavokMoveTimer = kMoveFrames;  // frames of flight left
    bool mIsHavokMove = false;
    bool mIsAtck = false;
    bool mIsKamaAtck = false;  // the last hit came from the sickle creature or its shot

protected:
    /// The member's set: model, hit and push-apart, sound bank 0 and the layout of `layoutSlot` (-1 none).
    bool bindMemberSet(cResMan& set, s32 layoutSlot, bool adjustFirst);

private:
    void modeDrop();
    void modeLaunch(bool thrown);
    void breakNow();
    uOm8304Base* spawnPiece(u8 type, const ZeVector3& position, const ZeMatrix& rotation, u32 variant,
                            u32 shape);
};

class uOm8304 : public uOm8304Base {
    ZE_CLASS(uOm8304, uOm8304Base)
public:
    uOm8304();
    ~uOm8304() override;
    bool bindResources() override;
    void playBreakSe() override;
    static bool requestResources();
    static cResMan sResMan;
};

class uOm8308 : public uOm8304Base {
    ZE_CLASS(uOm8308, uOm8304Base)
public:
    uOm8308();
    ~uOm8308() override;
    bool bindResources() override;
    void playBreakSe() override;
    static bool requestResources();
    static cResMan sResMan;
};

class uOm8309 : public uOm8304Base {
    ZE_CLASS(uOm8309, uOm8304Base)
public:
    uOm8309();
    ~uOm8309() override;
    bool bindResources() override;
    void playBreakSe() override;
    static bool requestResources();
    static cResMan sResMan;
};

class uOm830B : public uOm8304Base {
    ZE_CLASS(uOm830B, uOm8304Base)
public:
    uOm830B();
    ~uOm830B() override;
    bool bindResources() override;
    void playBreakSe() override;
    static bool requestResources();
    static cResMan sResMan;
};
