#pragma once
// One pillar of a group that glides into formations on request: to its first place, then on a retreat
// request to its second, reporting each; the moving pillars share one pair of looping sounds. Its hits on
// a player show on the cockpit as a mech's do.
#include "uOmBases.h"

class cResMan;

class uOmMovePillar : public uOmEtc {
    ZE_CLASS(uOmMovePillar, uOmEtc)
public:
    static constexpr u32 kClassId = 0x06831100;
    static constexpr u32 kFormationNum = 7;
    static constexpr u32 kPillarNum = 14;
    static constexpr f32 kHeight = -13650.0f;
    static constexpr f32 kGlideSpeed = 20.0f;  // per frame step
    static constexpr f32 kSnapDistance = 10.0f;
    static constexpr f32 kLiftFrames = 30.0f;
    enum Mode : u8 { ModeIdle, ModeMove };
    enum Action : u8 { ActionLift, ActionToFirst, ActionStand, ActionToSecond };
    enum Sound : s32 { SoundLift = 12, SoundLoopA = 13, SoundArrive = 14, SoundLiftB = 15, SoundLoopB = 16 };

    uOmMovePillar();
    /// Stops the shared looping sounds for every pillar, then gives the class set back once.
    ~uOmMovePillar() override;

    void registerProperties(ZePropertyList& list) override;
    bool bindResources() override;
    /// Placed on the second place of its row in formation 0; a number past the table stays where placed.
    void initRoutine() override;
    bool showsHitDirectionAsMech() const override { return true; }
    /// The requests, the return to idle on arrival and the pillar's own mode dispatch.
    void update() override;
    void onHit(cHitTree::Node* node) override;
    virtual void idleRoutine();
    virtual void moveRoutine();

    static bool requestResources();
    static void releaseResources();
    /// Place `second` (0 or 1) of pillar `pillar` in formation `formation`; both within their tables.
    static ZeVector3 formationPos(u32 formation, u32 pillar, u32 second);

    static cResMan sResMan;

    u8 mPillarNo = 0;  // its row in the formation tables, from user word 0
    bool mIsMoveReq = false;
    bool mIsRetreatReq = false;
    bool mIsArrived = true;     // the second place is reached
    bool mIsRetreated = false;  // the first place is reached
    u8 mFormationNo = 0;

private:
    bool hasRow() const { return mPillarNo < kPillarNum; }
    /// Toward `target` by at most the glide speed; true once within the snap distance (then on it).
    bool glide(const ZeVector3& target);
    /// This pillar's claim on the looping sounds given back; the last one stops them.
    void releaseClaim();
    void attachEffect(u32 id, u32 option);
    void playSound(s32 no);
};
