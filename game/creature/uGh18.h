#pragma once
// The winged creature of model 18 that never walks: it flies short routes of its built-in route table,
// steering toward each vertex in turn, with a procedural wing flap, hovers, dives and shots.
#include "GharlModel.h"
#include "cHitParam.h"

/// The route a flying creature follows: the loaded vertices' world positions, the current vertex and a
/// copy of its steering settings.
class cMoveRout : public ZeObject {
public:
    /// One vertex of a route and how the flight toward it is steered.
    struct RouteVertex {
        f32 mAccel = 0.0f;  // added to the speed toward the vertex each frame
        f32 mTime = 0.0f;   // frames left while the vertex is current
        ZeVector3 mPos;     // a local offset, or a world position for absolute use
        f32 mDamp = 0.0f;   // speed factor per frame
        f32 mTopSpeed = 0.0f;
        u8 mIsAdvanceByDist = 0;  // also left within 100 units
        u8 mIsAdvanceOnWall = 0;  // also left after 5 frames against a wall
        u8 mTurnMode = 0;         // 0 none, 1 toward the vertex, 2 toward the target position
        u16 mTurnStep = 0;        // 12-bit angle per frame
    };
    struct VertexData {
        RouteVertex MoveData;
        ZeVector3 VertexPos;
        u32 VertexId = 0;
        u32 VertexNum = 0;
        bool SplineMoveEnd = false;
    };
    static constexpr u32 kVertexMax = 9;
    static constexpr u32 kPosNum = 10;
    static constexpr f32 kResetTopSpeed = 100.0f;

    cMoveRout() { reset(); }
    ~cMoveRout() override = default;

    void registerProperties(ZePropertyList& list) override;
    /// Everything zero, the top speed 100 and no vertices.
    void reset();

    VertexData mVertexData;
    ZeVector3 mWPosArray[kPosNum];
    const RouteVertex* mpVertex = nullptr;  // the loaded route's vertices; static data
};

class uGh18 : public uGharl {
    ZE_CLASS(uGh18, uGharl)
public:
    using RouteVertex = cMoveRout::RouteVertex;
    /// A route of the table: its number, its vertices and their count.
    struct RouteEntry {
        u32 mNo;
        const RouteVertex* mpVertex;
        u32 mNum;
    };
    /// The wing beat: its phase and speed in degrees, and the two bytes that stop it.
    struct Flap : public ZeObject {
        f32 mFlapPhase = 0.0f;
        f32 mFlapSpeed = 100.0f;
        u8 mIsFlapStop = 0;
        u8 mIsFlapHold = 0;
        void reset() {
            mFlapPhase = 0.0f;
            mFlapSpeed = 100.0f;
            mIsFlapStop = mIsFlapHold = 0;
        }
        bool isRunning() const { return mIsFlapStop == 0 && mIsFlapHold == 0; }
    };
    /// How a route action aims its motion blend.
    enum class RouteBlend : u8;
    /// The stage-collision cylinders of the actions.
    enum Preset : u32 { PresetA, PresetB, PresetC, PresetD, PresetE, PresetF, PresetG, PresetH, kPresetNum };

    static constexpr u32 kClassId = 0x03180000;
    static constexpr u32 kRouteNum = 32;
    static constexpr u32 kTintNum = 2;
    static constexpr u32 kAttackNum = 2;
    static constexpr u32 kShotLine = 17;
    static constexpr u32 kCoreNode = 5;
    static constexpr f32 kMechLift = 300.0f;
    static constexpr f32 kNearVertex = 100.0f;
    static constexpr f32 kWallFrames = 5.0f;
    static constexpr u32 kMomentDiving = 1u << 27;  // falling 20 or more this frame
    static constexpr u32 kMomentHold = 1u << 26;    // no flight this frame
    static constexpr u32 kMomentCrash = 1u << 25;   // held against the wall it dived into
    static constexpr u32 kMomentTriple = 1u << 24;  // a kind-5 hit did triple damage
    static constexpr u32 kStatusFrozen = 1u << 6;
    static constexpr u32 kGroundMask = 0x18F400;
    static constexpr u32 kWallMask = 0x63000;
    static const GharlModelFiles sFiles;
    static cResMan sResMan;
    static const cCharParamData sParam;
    static const cHitParamRecord sAttack[kAttackNum];
    static const DamageScale sDamageScale[1];
    static const RouteEntry sRoutes[kRouteNum];

    /// The record, the tables, two motion layers, airborne and never culled.
    uGh18();
    /// The class's sets given back once.
    ~uGh18() override;

    static bool requestResources() { return gharl_model::requestResources(sResMan, sFiles); }
    static void releaseResources();
    bool bindResources() override { return gharl_model::bindResources(*this, sResMan, sFiles); }
    /// The creature's pages, then "uGh18" with "mMoveRout".
    void registerProperties(ZePropertyList& list) override;

    /// The wing pose, then the world matrices.
    void updateWorldMatrix() override;
    /// Motion 0, preset A, the body glows and everything of the flight cleared; routine 1.
    void initRoutine() override;
    /// The steering cleared, the base step and request, the ground probe, the mode, the flight, the flap,
    /// the tint and the synchro bits with the fall and flight sounds.
    void update() override;

    // The route.
    /// Route `route` as stored; the member stays reset for a route past the table.
    void loadRouteAbsolute(u32 route);
    /// Each vertex turned by `yaw` (12-bit) about `origin`, its y above `yBase`.
    void loadRouteRelative(u32 route, s32 yaw, const ZeVector3& origin, f32 yBase);
    /// The same with no vertex below `groundY`.
    void loadRouteRelativeAboveGround(u32 route, s32 yaw, const ZeVector3& origin, f32 yBase, f32 groundY);
    /// Relative to the facing and position (above the ground found), or absolute; 300 higher for a mech
    /// target.
    void setupRoute(u32 route, f32 yBase, bool relative);
    /// As `setupRoute` at the creature's own height, without the mech lift.
    void setupRouteHere(u32 route, bool relative);
    void advanceVertex();
    /// One frame of route following: the vertex's advance rules, the steering and the turn.
    void routeStep();
    /// The frame's speed from the steering, the received push, the damping and the top speed.
    void integrateFlight();
    /// `mProbeTimer` on by the unit's step; the probe on every third frame.
    void tickGroundProbe();
    /// The ground within 1500 below joint 0 and its effect while airborne.
    void probeGround();
    /// The wing pose of joints 36, 44, 40 and 48 by the flap phase; nothing while a flap byte is set.
    void applyWingPose();
    /// The flap phase on by the flap speed, wrapping at 360; nothing while a flap byte is set.
    void advanceFlap();

    // Motions, sounds and the shot.
    /// The flight blend of the direction of travel (forward 17 or back 16, lean 19 or 18).
    void setFlyBlend(f32 angle, f32 blendFrames, f32 startFrame);
    void setFlyBlendStart() { setFlyBlend(travelAngle(), 10.0f, 0.0f); }
    void setFlyBlendContinue();
    /// The turning blend (25 or 24 over the hover 0) toward `point`.
    void setTurnBlend(f32 angle, f32 blendFrames, f32 startFrame);
    void setTurnBlendStart(const ZeVector3& point, f32 blendFrames) {
        setTurnBlend(angleTo(point), blendFrames, 0.0f);
    }
    void setTurnBlendContinue(const ZeVector3& point);
    /// The wing sound every 15 frames of `mWingSeTimer`.
    void playWingSe();
    /// A `uShellModelB7` from joint 2 along its -Z, on the shot line.
    void fireShot();
    void setPreset(Preset preset);
    /// `a` of the directional blends: the travel direction against the facing, 0..4095 (0 straight ahead,
    /// 2048 straight behind).
    f32 travelAngle() const { return angleTo(getPos() + mMoveDir); }
    f32 angleTo(const ZeVector3& point) const;

    // The actions.
    void act0() override;
    void modeAction() override;
    void modeHandler1() override;
    void modeHandler2() override;
    void modeHandler3() override;
    void modeHandler4() override;
    virtual void actFlyRandomRoute();
    virtual void actFlyRoute5();
    virtual void actApproachHigh();
    virtual void actFlyRoute12();
    virtual void actFlyRoute11();
    virtual void actFlyRoute13();
    virtual void actFlyRoute14();
    virtual void actFlyRoute15();
    virtual void actHoverA();
    virtual void actHoverB();
    virtual void actGroundBlast();
    virtual void actFlyRoute23();
    virtual void actFlyRoute24();
    virtual void actFlyRoute25();
    virtual void actFlyRoute26();
    virtual void actFlyRoute27();
    virtual void actFlyRoute28();
    virtual void actFlyRoute29();
    virtual void actFlyRoute30();
    virtual void actFlyRoute23B();
    virtual void actReturnHome();
    virtual void actFlyRoute9();
    virtual void actShoot();
    virtual void actSwoop();
    virtual void actDive();
    virtual void actRamRoute8();
    virtual void actDieFall();
    virtual void actDieCrash();

    // Damage and death.
    bool damagePartHook(u32 node, s32 damage, u32 flags, u32 flags2) override;
    /// Three times the damage of nodes 1, 2 and 5 once part 0 or 1 is broken.
    s32 getBodyDamage(u32 node, s32 damage) const override;
    bool hasBreakableParts() const override { return true; }
    bool isCoreHit(u32 node) const override { return node == kCoreNode; }
    /// The motion's damage table 0 (the triple) for nodes 0-2 and the core.
    bool isTableNode(u32 value, u32 node) const override {
        return value == 0 && (node <= 2 || node == kCoreNode);
    }
    void breakParts() override;
    void onHit(cHitTree::Node* node) override;
    f32 getDieFadeValueIce() const override { return 2.4f; }
    f32 getDieFadeValueCarbon() const override { return 1.4f; }
    void onShock() override;
    void onDieStart() override;
    void onDieBody(const ZeVector3* position) override;
    void onAction7A() override;
    void onAction7B() override;

    cMoveRout mMoveRout;
    Flap mFlap;
    GhTint mGhTint[kTintNum];
    ZeVector3 mGroundPos;
    u8 mIsGroundFound = 0;
    u8 mIsGroundFoundOld = 0;  // cleared at init
    s32 mGroundBodyId = -1;
    ZeVector3 mMoveDir;
    u8 mEffectVariant = 0;
    f32 mMaxSpeed = 0.0f;
    f32 mSpeedDamp = 0.0f;
    f32 mFlySeTimer = 0.0f;
    f32 mWallTimer = 0.0f;
    f32 mWingSeTimer = 0.0f;
    f32 mProbeTimer = 0.0f;
    ZeVector3 mSteerDir;
    f32 mSteerAccel = 0.0f;
    f32 mShotFrame = 0.0f;

private:
    bool isBroken() const { return isPartsBreak(0) || isPartsBreak(1); }
    void motion(u32 layer, u32 number, f32 blend, f32 start, u32 attr);
    /// The route action's frame: the route loaded at step 0, then the blend and the route step; the busy
    /// bit cleared once the route ends.
    template <class Load>
    void flyRoute(Load&& load, RouteBlend blend, bool airborne);
    void routeByTarget(u32 route, f32 height, RouteBlend blend, bool airborne);
    f32 targetHeight(f32 add) const { return mTargetPos.y + add; }
    u32 rand4() const;
    u32 rand5() const;
    void groundEffect(u32 id, const ZeVector3& at, const ZeVector3* dir, s32 body);
    void effectOnSelf(u32 id, u32 synchro);
    rSoundRequest* ownSe() const;
    void damageFlinch(u16 number);
    void damageBlend();
    void damageFall();
    void damageFallen(u16 number, bool preset, bool hold);
    void damageStand();
    void dieVanishFall();
};
