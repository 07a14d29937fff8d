#pragma once
// The nest: it opens and closes with the local player's place, or starts open and closes for good when
// hit, or first pushes a growing push-apart volume toward the player. Its life is refilled every frame.
#include "uOmBases.h"

class cResMan;

class uOm8300 : public uOm83XX {
    ZE_CLASS(uOm8300, uOm83XX)
public:
    enum NestState : u32 { NestNormal = 0, NestStartedOpen = 1 };
    enum Variant : u32 { VariantNear = 1, VariantOpen = 2, VariantPush = 3 };
    static constexpr u32 kClassId = 0x06830000;
    static constexpr f32 kLife = 10000.0f;
    static constexpr u32 kNestTable = 13;
    static constexpr u32 kOpenEffect = 0x880000C3;
    static constexpr f32 kPushFrames = 30.0f;
    static constexpr f32 kPushNear = 30.0f;
    static constexpr f32 kPushFar = 600.0f;
    static constexpr u32 kOpenSound = 12;

    uOm8300();
    ~uOm8300() override;

    bool bindResources() override;
    /// The variant by stage and user word 1, the scale by word 2, the life of 10000.
    void initRoutine() override;
    /// The pending request and the mode's handler, then the life refilled.
    void update() override;
    /// The character's hit handling, then the hit sounds while the nest is not one that started open.
    void receiveHit(cHitTree::Node* damage, cHitTree::Node* attack, cUnit* attacker) override;
    /// Variants 1 and 3 while the nest state is normal.
    void modeAction() override;
    /// A hit, or variant 3's cycle.
    void modeHandler3() override;
    /// Ends at once.
    void modeHandler4() override;
    /// False for variants 1 and 2: their hits count against no part. A nest that started open still takes
    /// the hit for its brain, and keeps whether a player struck it for the closing's score.
    bool damagePartHook(u32 node, s32 damage, u32 flags, u32 flags2) override;

    static bool requestResources();
    static void releaseResources();

    static cResMan sResMan;

    u32 mNestState = NestNormal;
    u8 mIsPlayerHitKept = 0;  // a player's hit on the open nest, until its closing takes it

private:
    /// (h, f) toward the local player's unit: the horizontal distance and the facing; false without one.
    bool playerRelation(f32& h, f32& f) const;
    /// The turn toward the local player's character, 0-0xFFF: below 0x800 the nest faces it, above it is
    /// turned away; false without a character.
    bool playerYaw(s32& yaw) const;
    void open();
    void close();
    void startPush();
    /// One step of the push volume; true once it has reached its length.
    bool stepPush();
    void setPushLength(f32 z);
    void hitSounds();
    void stepNear();
    /// Variant 3's push, by the local player's (h, f) of `playerRelation`.
    void stepCycle(f32 h, f32 f);
};
