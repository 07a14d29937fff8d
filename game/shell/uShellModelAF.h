#pragma once
// The arcing shots: a steady horizontal speed toward the target on a parabola through a raised midpoint,
// an attack node and a slightly larger node that reacts to blows; the first contact or the flight time
// ends them with an impact effect and sound.
#include "ZeMatrix.h"
#include "uShellEffect.h"
#include "uShellModel.h"

class cResMan;

class uShellModelAF : public uShellModel {
    ZE_CLASS(uShellModelAF, uShellModel)
public:
    static constexpr u8 kModelId = 0xB6;  // both members
    static constexpr u8 kKindNum = 3;
    static constexpr f32 kScatterReach = 300.0f;
    enum Member : u8 { MemberBB, MemberB6, kMemberNum };
    enum Phase : u8 { PhaseLaunch = 0, PhaseFly = 1, PhaseEnd = 2 };
    static const cShellParam kParamTable[kKindNum];
    static const s32 kScatterTable[4];  // by the single game's difficulty

    /// `heightFactor` 0 puts the apex half the run above the start; `scatter` moves the target by the
    /// difficulty's chance. A kind past the table fails.
    bool setup(const ZeVector3& start, const ZeVector3& target, f32 heightFactor, f32 speed, u8 scatter,
               cUnit* owner, cUnit* group, u8 kind);

    void initRoutine() override;
    void update() override;
    void onHitCharacter(const ZeVector3& pos, const ZeVector3& reversed, cUnit* unit, u8 material) override;
    void onHitGeometry(const ZeVector3& pos, const ZeVector3& normal, u32 attr, u8 material) override;
    /// Request `no` of the shell's own set: attached to `unit`'s `joint`, or at `pos` without a unit.
    virtual void playShellSe(s32 no, const ZeVector3& pos, s32 joint, uCoord* unit) = 0;
    /// Stops request `no` of the shell's own set for `unit`, or for the shell without one.
    virtual void stopShellSe(s32 no, cUnit* unit) = 0;

    /// The height of the curve at `point`'s distance along the flight.
    f32 getArcHeight(const ZeVector3& point) const;
    static cResMan& getMemberSet(Member member);

    u8 mEffectSet = 0;  // 1 for kinds 0 and 2, 0 for kind 1
    ZeVector3 mDir;
    f32 mMoveTimer = 0.0f;
    ZeMatrix mArcMtx = ZeMatrix::identity();  // turns the launch direction onto +X
    f32 mArcA = 0.0f;
    f32 mArcB = 0.0f;
    f32 mArcC = 0.0f;

protected:
    uShellModelAF() = default;
    /// `playShellSe` and `stopShellSe` on `set`.
    void playOn(cResMan& set, s32 no, const ZeVector3& pos, s32 joint, uCoord* unit);
    void stopOn(cResMan& set, s32 no, cUnit* unit);
    /// The member's `request`, held by this shell also when it fails part way, then the set's model and
    /// sound.
    bool bindMember(Member member, bool (*request)());
    void releaseMember(Member member);

private:
    void fitArc(const ZeVector3& start, const ZeVector3& target, f32 heightFactor);
    f32 arcDistance(const ZeVector3& point) const;
    void requestTrail();
    /// Request 2 of the small shot's set at `at`.
    void playSmallImpact(const ZeVector3& at);
    void hitEffect(const ZeVector3& at, const ZeVector3& dir, s32 variation);

    bool mIsResRequested = false;  // the shell holds a load of its member's set
};
