#pragma once
// The timed straight shots: a fixed time of straight flight, speeding up by a step, with a trail, ending
// with an impact effect and sound at the first contact or when the time runs out. Seven kinds share one
// table; the members differ in their sets and in how their argument picks the kind.
#include "cShellResSets.h"
#include "uShellEffect.h"
#include "uShellModel.h"

class uShellModelB1 : public uShellModel {
    ZE_CLASS(uShellModelB1, uShellModel)
public:
    static constexpr u8 kKindNum = 7;
    /// The members whose sets hold the sounds of the effect sets.
    enum Member : u8 { MemberBC, MemberB7, MemberB8, kMemberNum };
    enum Phase : u8 { PhaseLaunch = 0, PhaseFly = 1, PhaseEnd = 2 };
    static const cShellParam kParamTable[kKindNum];

    /// Kinds 0-6 from the members' constructors; a kind past the table kills the shell.
    bool setup(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group, u8 kind);

    void initRoutine() override;
    void update() override;
    void onHitCharacter(const ZeVector3& pos, const ZeVector3& reversed, cUnit* unit, u8 material) override;
    void onHitGeometry(const ZeVector3& pos, const ZeVector3& normal, u32 attr, u8 material) override;

    /// The effect set (0-3) of a kind.
    static u8 effectSetOf(u8 kind);
    /// A member's static set.
    static cResMan& getMemberSet(Member member);

    ZeVector3 mDir;
    f32 mMoveTimer = 0.0f;  // frame steps of flight left
    f32 mSpeed = 0.0f;      // cm a frame step
    f32 mAcceleration = 0.0f;
    u8 mEffectSet = 0;
    u8 mIsInWater = 0;   // when the trail was last requested
    u8 mIsTrailReq = 0;  // the medium changed: the trail is requested again

protected:
    uShellModelB1() = default;
    /// The member's `request`, held by this shell also when it fails part way, then the set's model and
    /// sound.
    bool bindMember(Member member, bool (*request)());
    /// Releases the member's set once when this shell holds it.
    void releaseMember(Member member);

private:
    bool isWaterSet() const { return mEffectSet == 1 || mEffectSet == 2; }
    void requestTrail();
    void stopFlightSound();
    void playImpactSound(const ZeVector3& at);
    /// The unit-hit effect of the set, sets 1 and 2 by material and water.
    void requestUnitHit(const ZeVector3& at, const ZeVector3& dir, u8 material);

    bool mIsResRequested = false;  // the shell holds a load of its member's set
};
