#pragma once
// Stage objects that become rigid bodies when they give way: the pipe that topples once its life is used
// up and hurts what it falls on, and the floor plate that breaks into eight pieces, of which the odd ones
// sink when they touch magma.
#include "uOm8301.h"

class cPhysicsBody;
class rHavokLinkCollisionLayout;

class uOm830d : public uOm8301 {
    ZE_CLASS(uOm830d, uOm8301)
public:
    static constexpr u32 kGlowEffect = 0x05000154;
    static constexpr u32 kToppleEffect = 301;
    static constexpr f32 kPushForce = 600.0f;
    static constexpr f32 kPushHeight = 3000.0f;
    static constexpr f32 kLifeFrames = 540.0f;
    static constexpr f32 kAttackFrames = 120.0f;
    static constexpr f32 kReentryFrames = 5.0f;
    static constexpr u32 kAttackNode = 1;

    uOm830d();
    ~uOm830d() override;

    bool bindResources() override;
    /// The records, the glow and the fixed body.
    void initRoutine() override;
    void modeAction() override;
    /// A hit: stays invincible for at least a frame.
    void modeHandler3() override;
    /// The topple: pushed toward the damage point, hurting for 120 frames, gone after 540.
    void modeHandler4() override;
    void onPhysicsContact(const void* record, u32 step) override;

    static bool requestResources();
    static void releaseResources();

    static cResMan sResMan;

    const rHavokLinkCollisionLayout* mpLayout = nullptr;
    f32 mAttackTimer = 0.0f;  // frames since the fall began
};

class uOm830e : public uOm8301 {
    ZE_CLASS(uOm830e, uOm8301)
public:
    static constexpr u32 kPieceNum = 8;
    static constexpr u32 kRowNum = 34;
    static constexpr u32 kBreakEffect = 302;
    static constexpr u32 kMagmaEffect = 0x0400014A;
    static constexpr u8 kMagmaMaterial = 19;
    static constexpr f32 kPieceFrames = 250.0f;
    static constexpr f32 kPushForce = 1.5f;
    static constexpr f32 kSinkSpeed = 2.0f;

    struct Row {
        f32 mX, mZ, mYaw;  // yaw in degrees
    };

    uOm830e();
    ~uOm830e() override;

    bool bindResources() override;
    /// The records, the row's place and the fixed whole plate.
    void initRoutine() override;
    /// The area words, then the pending request and the mode's handler.
    void update() override;
    void modeHandler3() override { breakApart(); }
    void modeHandler4() override { breakApart(); }
    /// Marks the piece of the listener's number when its partner is magma.
    void onPhysicsContact(const void* record, u32 step) override;
    /// The pieces' joints keep their world matrices, relative to joint 0.
    void updateWorldMatrix() override;

    /// The placement row of user word 1; rows past the table read row 0.
    static const Row& getRow(u32 word);
    static bool requestResources();
    static void releaseResources();

    static cResMan sResMan;

    cPhysicsBody* mpBody[kPieceNum + 1] = {};  // 0 the whole plate, 1-8 the pieces
    const rHavokLinkCollisionLayout* mpLayout[kPieceNum + 1] = {};
    u32 mContactMask = 0;  // bit n: piece n touched magma

private:
    void updateAreaWords();
    cPhysicsBody* makeBody(u32 index, const ZeVector3& at);
    void breakApart();
};
