#pragma once
// The wall-walking creature of model 0B: it clings to floors, walls and ceilings, walks, leaps, spits,
// swells and bursts.
#include "GharlModel.h"
#include "cHitParam.h"
#include "uShellEffectA3.h"

class uGh0B : public uGharl {
    ZE_CLASS(uGh0B, uGharl)
public:
    static constexpr f32 kAligned = 0.9999999f;
    static constexpr f32 kLooseTurn = 0.2617994f;
    /// `mScrAdjRno`: how the body holds on to the stage.
    enum Surface : u32 {
        SurfaceAir = 0,        // no foot on a surface
        SurfaceHeld = 1,       // all three feet hold
        SurfaceFrontLost = 2,  // both side feet hold
        SurfaceLeftLost = 3,   // front and right hold
        SurfaceRightLost = 4,  // front and left hold
        SurfaceFrontOnly = 5,  // only the front foot holds
        SurfaceLeftOnly = 6,   // only the left foot holds
        SurfaceRightOnly = 7,  // only the right foot holds
        SurfaceLeap = 8,       // airborne under an action's control
        SurfaceOff = 9,        // no attachment
        SurfaceStick = 10,     // on the ground straight below
        SurfaceFlip = 11,      // up axis turning toward world down
        SurfaceDrop = 12,      // falling until it lands
        SurfaceFallAway = 13,  // falling after a failed edge turn
    };
    static constexpr u32 kEffectNum = 12;
    static constexpr u32 kTintNum = 4;
    static constexpr u32 kProbeMask = 0x18B400;
    static constexpr u32 kStageMask = 0x18F400;
    static constexpr u32 kClimbable = 0x4000;
    static constexpr f32 kEdgeTimeMax = 60.0f;  // frames of edge turning before the creature falls away
    static constexpr u32 kMomentNoSurface = 1u << 3;
    static constexpr u32 kMomentGone = 1u << 24;  // a death that ends the unit: the generator's count falls
    static constexpr u32 kMomentJointOffset = 1u << 29;
    static constexpr u32 kMomentSwelling = 1u << 30;
    static constexpr u32 kBodyJoint = 16;
    static constexpr u32 kBlastNum = 2;
    static const GharlModelFiles sFiles;
    static cResMan sResMan;
    /// Shared by every `uGh0B` and `uGh8B`; the "Gh0B Param" group edits it.
    static cCharParamData sParam;
    static const cHitParamRecord sAttack[1];
    static const DamageScale sDamageScale[1];
    /// The blasts: 0 the plain one, 1 after a completed swelling; record 0 is edited on `uGh1C`'s page.
    static cShellA3Param sBlast[kBlastNum];
    /// The values of `sParam` and `sAttack` as built, for the variants' own copies.
    static cCharParamData baseParam();
    static cHitParamRecord baseAttack();

    /// Two motion layers, the adjuster, the record and tables, the four tints.
    uGh0B();
    ~uGh0B() override;

    static bool requestResources() { return gharl_model::requestResources(sResMan, sFiles); }
    bool bindResources() override { return gharl_model::bindResources(*this, sResMan, sFiles); }
    /// The creature's pages, then "Gh0B" with "GH0B PRIVATE" and the "Gh0B Param" group over the shared
    /// block.
    void registerProperties(ZePropertyList& list) override;
    /// Motion 0, the surface state cleared; kinds 1 and 2 wait hidden, kind 3 glows; the unused part set
    /// hidden; the body effect; joint 16 marked.
    void initRoutine() override;
    /// Root motion by the surface state, the hit and push-apart sets by the motion flags, the alive clock.
    void update() override;
    /// The character's collision; on a death frame one child less on a nest of model 0E or a large walker.
    void updateCollision() override;

    // The variants' answers.
    virtual bool usesAltBurstRecord() const { return false; }
    virtual bool isBlastType() const { return false; }
    virtual u32 getBodyEffectId() const { return 0x5000119; }
    /// True unless the three feet hold (state 1) or the state is past the table.
    bool isOffSurface() const { return mScrAdjRno != SurfaceHeld && mScrAdjRno <= SurfaceFallAway; }
    const ZeVector3& setTurnUp(const ZeVector3& up) {
        mTurnUp = up;
        return mTurnUp;
    }

    f32 getLavaDamage() const override { return -mLifeMax; }
    /// The whole life while swelling, 50 for an attack of destruction bit 0x2000.
    s32 filterDamageByNode(s32 damage, u32 node, const cHitParam& record) override;
    bool isCoreHit(u32 node) const override { return node == 1; }
    u32 getFootJointL() const override { return 8; }
    u32 getFootJointR() const override { return 4; }
    f32 getFootEffectScale() const override { return 100.0f; }
    s32 getDownEffectId(u32 /*kind*/) const override { return 0x40000FD; }
    f32 getDownEffectRange() const override { return 200.0f; }
    /// Synchro bit 31 and general effects 121 and 122 on the creature.
    void onShock() override;

    // The surface attachment.
    /// The frame's attachment: the state's steps, the background push, then the feet probed, classified
    /// and fitted.
    void beforeJointUpdate() override;
    /// Casts along the foot instead of straight down, so that feet settle on walls and ceilings.
    bool adjustFoot(Joint& joint, const ZeVector3& point) override;
    /// The six probe points placed by `m`.
    void refreshProbes(const ZeMatrix& m);
    /// The three feet probed from the probe centre; bits 1, 2, 4 for the front, left and right foot.
    void probeFeet(const ZeMatrix& m, u32& mask, u32& count);
    /// 0 no surface, 1 held (the foot moved at most 15 toward it), 2 a surface that is not climbable.
    u32 probeFoot(const ZeVector3& centre, ZeVector3& foot);
    void classifyFeet(u32 count, u32 mask);
    /// The body's axes and position from the three feet.
    void fitToFeet(const ZeVector3& front, const ZeVector3& left, const ZeVector3& right);
    /// The up axis turned toward `direction` by at most `mFallRotSpd` a frame step.
    void turnUpToward(const ZeMatrix& m, const ZeVector3& direction);
    void rotateAboutEdge(const ZeVector3& pivot, const ZeVector3& a, const ZeVector3& b, f32 angle,
                         bool move);
    /// 1 + 3.5 a frame step along `v`.
    void stepToward(const ZeVector3& v);
    /// Off the surface the ray from the probe centre to `point` meets, along its normal turned 45 degrees
    /// about the edge a-b.
    void pushOffEdge(const ZeMatrix& m, const ZeVector3& point, const ZeVector3& a, const ZeVector3& b);
    /// 0 before the body leaves the surface, 1 after it lands on it: one unit in front of the stage.
    void checkClearance(u32 which);
    void enterAirborne(f32 rotSpeed, bool hang);
    /// Airborne at 15 degrees a frame unless held or already airborne.
    void fallIfLoose();
    void moveAirborne(const ZeMatrix& m);
    /// Joint 0's offset for the adjuster when the moment asks for it, then the adjuster's pass and the
    /// jump's ground check on its contacts.
    void adjustAirborne();
    void groundStick(const ZeMatrix& m);
    /// The rotation-and-position matrix of the body.
    ZeMatrix bodyMatrix() const;

    // The actions.
    void act0() override;
    void act1() override;
    void act2() override;
    void act17() override;
    void act18() override;
    /// 0 crouch, 1 leap, 2 rear, 3 spit, 4 swell and burst; the turn toward the player after 0-3.
    void modeHandler1() override;
    /// 0 turn around, 1 pause, 2 creep, 3 and 4 emerge, 5 home, 6 drop, 7 and 8 back off, 9 brace.
    void modeHandler2() override;
    /// The turn toward the target (or home) about the up axis, in the body's plane or, on a wall, through
    /// world up; false without doing anything unless the three feet hold.
    bool turnOnSurface(s32 step, bool toHome);
    /// The spit from joint 0 toward the target, lobbed from a ceiling.
    void spitShell();
    /// `mQuat` about the body's up axis by a 12-bit angle.
    void rotateAboutUp(s32 angle);

    // The damage reactions and deaths.
    /// Effect 40 with common sound kinds 0 and 2 on the core node, the creature hit with kinds 3 and 5
    /// elsewhere.
    void onHit(cHitTree::Node* node) override;
    void onDieStart() override;
    void onDieBody(const ZeVector3* direction) override;
    void onAction7A() override;
    void onAction7B() override;
    /// 1 flinch, 2 reel, 3 knocked off, 8 shock, 128 blown off; afterwards moment bit 28.
    void modeHandler3() override;
    /// Lava turns 0, 131 and 132 into 7; 0, 10, 14, 15, 128-132 are the creature's.
    void modeHandler4() override;
    /// Turns the body so that its forward axis, turned by `offset` about the up axis, faces where the
    /// active hit came from; nothing without one.
    void faceHit(s32 offset);
    /// The explosion at joint 16 with record 1 when `isAlt`, else record 0.
    void blast(bool isAlt);
    /// The stage object of the burst thrown along `direction`; nothing for the blast type.
    void burstSpawn(const ZeVector3& direction);

    ZeVector3 mTurnTgt;
    ZeVector3 mTurnUp{0.0f, 1.0f, 0.0f};
    ZeVector3 mPosFT;  // probe points, world space
    ZeVector3 mPosFB;
    ZeVector3 mPosLT;
    ZeVector3 mPosLB;
    ZeVector3 mPosRT;
    ZeVector3 mPosRB;
    ZeQuaternion mWallQuatOld;
    ZeQuaternion mWallQuatNew;
    f32 mWallHokanTimer = 0.0f;
    f32 mWallHokanTimerMax = 0.0f;
    u32 mScrAdjRno = SurfaceAir;
    f32 mFallTimer = 0.0f;          // frames the classification keeps the state
    f32 mRotTimer = 0.0f;           // frames turning over an edge
    f32 mFallRotSpd = 0.34906587f;  // radians a frame the up axis turns while airborne
    f32 mAliveTimer = 0.0f;         // game ticks since the creature appeared
    f32 mDmgRadiusOrg = 0.0f;
    f32 mDmgOfsOrg = 0.0f;
    bool mIsDieHang = false;
    bool mIsDieJump = false;
    bool mIsSelfDestruct = false;  // the swelling completed; not published
    GhTint mTints[kTintNum];

protected:
    /// The creature's shared steps of a variant: its set, record and tables.
    void useClassData(cResMan& set, const cCharParamData& param, const cHitParamRecord* attack,
                      const DamageScale* scale);

private:
    void setLayer0Motion(u16 motion, f32 blend, f32 from, f32 speed, u32 attr);
    /// A looping motion at blend 10 and step 1.
    void startLoop(u16 motion, f32 speed);
    /// A motion played once while busy; `doneStep` once it ended.
    void playOnce(u16 motion, f32 blend, f32 from, u8 doneStep);
    void leap();
    void spit();
    void playSwellSe();
    void swell();
    /// The swelling's pulse of this frame on joint 0, hit node 0 and the light.
    void applyPulse();
    void turnAround();
    void emerge(bool untilFrame60);
    void drop();
    /// The adjuster found ground or a floor this frame.
    bool isLanded() const;
    /// Push-apart node 0 a sphere of 85 centred 25 up.
    void readyBody();
    void knockBackSetUp(f32 z, f32 y);
    void slideBack();
    /// One frame of the slide back; once landed, the body turned up to the hit plane, and true.
    bool slideUntilLanded();
    void flinch();
    void reel();
    void knockedOff();
    void shock();
    void blownOff();
    void knockBackDeathA();
    void knockBackDeath(u16 flight, f32 flightSpeed, f32 z, f32 y, u16 landing, f32 landingBlend);
    void burstDeath();
    void hangDeath();
    void blastDeath();
};
