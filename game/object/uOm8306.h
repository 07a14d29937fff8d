#pragma once
// Metal structures that carry riders: the animated structure that starts when the player comes near, the
// lift that rises under the player and returns when the player falls far below it, and the platform that
// travels once between two points.
#include "uOmBases.h"

class cResMan;

class uOm8306 : public uOm83XX {
    ZE_CLASS(uOm8306, uOm83XX)
public:
    static constexpr u32 kMoveLine = 5;
    static constexpr u32 kMetalTable = 3;
    static constexpr u32 kFireStage = 0x204;
    static constexpr u32 kEndStage = 0x205;
    static constexpr f32 kTriggerRange = 350.0f;
    static constexpr const char* kFireSound = "EF\\EF_RG_FIRE\\EF_RG_FIRE";
    static inline const ZeVector3 kFirePlace{-18415.0f, 1582.0f, -13413.0f};

    uOm8306();
    ~uOm8306() override;

    bool bindResources() override;
    void initRoutine() override;
    void update() override;
    void onHit(cHitTree::Node* /*node*/) override {}
    /// The carrying joint's movement this frame, turned about the pivot for the rider's place; never up.
    ZeVector3 getCarryMove(const cVelderTree::Node* node, const cVelderTree::Node* query, cUnit* rider,
                           const ZeVector4& plane, const ZeVector3& position) const override;

    static bool requestResources();

    static cResMan sResMan;

    ZeVector3 mOldJointPos;
    f32 mOldJointYaw = 0.0f;
    // The frame's carry: each rider's turn is added into it, as the riders are pushed one after another.
    mutable ZeVector3 mCarryMove;
    f32 mCarryYaw = 0.0f;  // radians
    u32 mIsFireSound = 0;

protected:
    /// Moves the object to the carriers' move line.
    void moveToCarrierLine();
    /// `mCarryMove` with the rider turned about `pivot`; the rider's yaw turned too when `turnRider`.
    ZeVector3 carry(cUnit* rider, const ZeVector3& pivot, bool turnRider) const;
};

/// Rises when the local player stands close; sent back below its start when the player falls far below.
class uOm830c : public uOm8306 {
    ZE_CLASS(uOm830c, uOm8306)
public:
    static constexpr f32 kTop = -12974.0f;
    static constexpr f32 kTopStart = -15055.0f;  // its start when the game mode puts it at the top
    static constexpr f32 kTriggerRange = 150.0f;
    static constexpr f32 kSpecialTriggerRange = 200.0f;
    static constexpr f32 kFallBack = 300.0f;

    uOm830c();
    ~uOm830c() override;

    bool bindResources() override;
    void initRoutine() override;
    void update() override;
    ZeVector3 getCarryMove(const cVelderTree::Node* node, const cVelderTree::Node* query, cUnit* rider,
                           const ZeVector4& plane, const ZeVector3& position) const override;

    static bool requestResources();

    static cResMan sResMan;

    u32 mIsStarted = 0;
};

/// On its stage, carries the stage's edit-data unit between two points once the player passed a line.
class uOm8319 : public uOm8306 {
    ZE_CLASS(uOm8319, uOm8306)
public:
    static constexpr u32 kStage = 0x502;
    static constexpr u32 kRiderSlot = 6;
    static inline const ZeVector3 kStart{-70050.0f, -13431.0f, -78742.0f};
    static inline const ZeVector3 kEnd{-72073.0f, -11425.0f, 0.0f};
    static constexpr f32 kTriggerX = -65000.0f;
    static constexpr f32 kTravelFrames = 200.0f;

    uOm8319();
    ~uOm8319() override;

    bool bindResources() override;
    void initRoutine() override;
    void update() override;
    /// Its own displacement, the rider not turned.
    ZeVector3 getCarryMove(const cVelderTree::Node* node, const cVelderTree::Node* query, cUnit* rider,
                           const ZeVector4& plane, const ZeVector3& position) const override;

    static bool requestResources();

    static cResMan sResMan;

    ZeVector3 mOwnOldPos;
    mutable ZeVector3 mOwnMove;
    cUnit* mpRider = nullptr;  // the edit-data unit carried, not owned
};
