#pragma once
// A character that fights on foot, in a mech or as a creature: the action dispatch, the route walk, the
// real-time demo actions, the gaits and the motion-sequence tracking its families build on.
#include "cPathTrace.h"
#include "uCharacter.h"

class uFighter : public uCharacter {
    ZE_CLASS(uFighter, uCharacter)
public:
    static constexpr u32 kActionNum = 247;  // actions with an entry in the dispatch table
    static constexpr u32 kMotSeqWordNum = 2;
    static constexpr u32 kStatusBusy = 1u << 8;  // the action runs
    /// `mMoveGait`.
    enum Gait : u8 { GaitTurn = 0, GaitWalk = 1, GaitRun = 2, GaitNone = 3 };

    uFighter() = default;
    ~uFighter() override = default;

    void registerProperties(ZePropertyList& list) override;
    /// The character's start, then the delay before the last push-apart node joins.
    void init() override;
    /// The character's frame, then the push-apart start delay.
    void move() override;

    /// The mode-0 handler: the routine of the action byte, if any, then `afterAction`.
    void dispatchAction();

    /// The fighter a unit's hits count for: a fighter itself, an effect projectile's owner, a model
    /// projectile's hit parent or a weapon's holder; null unless both the unit and that fighter are created
    /// or alive.
    static uFighter* getOwnerOf(cUnit* unit);
    /// Whether the requested action of `fighter` moves a network puppet only by `mPuppetMovement`.
    static bool isPuppetMoveAction(const uFighter* fighter);
    /// Whether the requested action needs the unit packet sent at the high rate.
    bool isSyncMoveAction() const;
    /// Whether a think's knock-down leaves the fighter its own down action.
    virtual bool isDownPermitted() const { return false; }
    /// Whether a network puppet keeps its own height under the request (mode, action); the families answer.
    virtual bool isKeepHeightAction(u8 mode, u8 action) const {
        (void)mode;
        (void)action;
        return false;
    }
    /// The direction (12-bit angle) of the route node under the character: -1 without a node, 0 without a
    /// path mesh.
    s32 getRouteDir() const;
    void getLavaPos(ZeVector3& out) const { out = mLavaPos; }

    // The action routines; each does nothing here.
    virtual void act0() {}
    virtual void act1() {}
    virtual void act2() {}
    virtual void act3() {}
    virtual void act4() {}
    virtual void act5() {}
    virtual void act6() {}
    virtual void act7() {}
    virtual void act8() {}
    virtual void act9() {}
    virtual void act10() {}
    virtual void act11() {}
    virtual void act12() {}
    virtual void act13() {}
    virtual void act18() {}
    virtual void act17() {}
    virtual void act19() {}
    virtual void act20() {}
    virtual void act22() {}
    virtual void act23() {}
    virtual void act24() {}
    virtual void act25() {}
    virtual void act26() {}
    virtual void act27() {}
    /// The route walk of actions 112 to 123, and of the demo walk and run.
    virtual void actRouteMove();
    /// One frame toward `target`: the gait by the angle to it, its motion and speed, and a turn toward it;
    /// true when facing it. `restart` starts the gait motion again even when it stays.
    virtual bool moveToward(const ZeVector3& target, bool walk, bool restart);
    virtual void act32() {}
    virtual void act33() {}
    virtual void act34() {}
    virtual void act35() {}
    virtual void act36() {}
    virtual void act37() {}
    virtual void act64() {}
    virtual void act66() {}
    virtual void act67() {}
    virtual void act68() {}
    virtual void act65() {}
    virtual void act69() {}
    /// Never called by the dispatcher.
    virtual void auxAction() {}
    /// The dispatcher's last call, whatever the action.
    virtual void afterAction() {}
    virtual void act96() {}
    virtual void act97() {}
    virtual void act98() {}
    virtual void act128() {}
    virtual void act129() {}
    virtual void act130() {}
    virtual void act131() {}
    virtual void act132() {}
    virtual void act133() {}
    virtual void act134() {}
    virtual void act240() {}
    virtual void act241() {}
    virtual void act242() {}
    virtual void act243() {}
    virtual void act244() {}
    virtual void act245() {}
    virtual void act246() {}

    // The state predicates that thinks and other units query.
    virtual bool isMainAct0() const;
    virtual bool isMainAct1() const;
    virtual bool isMainAct2() const;
    virtual bool isMainMode3() const;
    virtual bool isMainAct18() const;
    virtual bool isMainMode4() const;
    virtual bool isMainMode4Act11() const;
    virtual bool isMomentBit14() const;
    virtual bool isExState0() const { return false; }
    virtual bool isExState1() const { return false; }
    virtual bool isExState2() const { return false; }
    virtual bool isExState3() const { return false; }
    virtual bool isExState4() const { return false; }
    virtual bool isExState5() const { return false; }
    virtual bool isExState6() const { return false; }
    virtual bool isExState7() const { return false; }
    virtual bool isExState8() const { return false; }
    virtual bool isExState9() const { return false; }
    virtual bool isAct3() const;
    virtual bool isAct6() const;
    virtual bool isAct24Or25() const;
    virtual bool isAct7() const;
    virtual bool isAct9Start() const;
    virtual bool isAct27() const;
    virtual bool isMode3Act13() const;
    virtual bool isMode3Act14() const;
    virtual bool isMode3Act8() const;
    virtual bool isExState10() const { return false; }
    virtual bool isAct3Alt() const;
    virtual bool isAct10() const;
    virtual bool isExState11() const { return false; }
    virtual bool isExState12() const { return false; }
    virtual bool isExState13() const { return false; }
    virtual bool isExState14() const { return false; }
    virtual bool isExState15() const { return false; }
    virtual bool isExState16() const { return false; }
    virtual bool isExState17() const { return false; }
    /// The claw mechs' queries: the claw phase, its strike window, and the hold byte their claw reads.
    virtual bool isClawPhase() const { return false; }
    virtual bool isClawStrike() const { return false; }
    virtual u8 getClawHold() const { return 0; }

    // The real-time demo actions; a finished one sets `Flag1DemoDone`.
    virtual void demoStop();
    virtual void demoWalkTo();
    virtual void demoRunTo();
    /// Turn toward `mRtdData`, then move with `moveMotion` until near it.
    void demoMoveTo(s32 (uFighter::*moveMotion)() const);
    /// Toward the yaw y of `mRtdData` (radians) by at most its x (12-bit units) a frame.
    virtual void demoTurn();
    /// Motion x of `mRtdData` until it ends.
    virtual void demoPlayMotion();
    virtual void demoAction5() {}
    virtual void demoAction6() {}

    /// Motion `motion` on layer 0 with 5 interpolation frames at `mBaseMotSpd`; nothing for -1, nor with
    /// `skipIfSame` while layer 0 plays it.
    virtual void playMotion(s32 motion, u16 attr, bool skipIfSame);
    // The gaits' motions; -1 for none.
    virtual s32 getStopMotion() const { return -1; }
    virtual s32 getWalkMotion() const { return -1; }
    virtual s32 getRunMotion() const { return -1; }
    virtual s32 getTurnMotion() const { return -1; }
    /// The point the route walk measures from.
    virtual ZeVector3 getRoutePos() const { return getPos(); }
    /// Layer 0; false without motion layers. A start frame past the motion's end starts on its last frame.
    virtual bool startMotion(s32 motion, f32 interFrame, f32 startFrame, f32 speed, u32 attr);
    /// False, starting nothing, for a layer the model lacks; motion 0xFFFF is passed on unclamped.
    virtual bool startMotionOnLayer(u32 layer, s32 motion, f32 interFrame, f32 startFrame, f32 speed,
                                    u32 attr);

    /// Layer 0's sequence and previous-sequence words, the last frame's and the bits that came on.
    void updateMotSeq() override;
    // Word `i` (0 or 1) of the sequence words; 0 past them.
    u32 getMotSeq(u32 i) const override { return word(mMotSeq, i); }
    u32 getMotSeqOld(u32 i) const override { return word(mMotSeqOld, i); }
    u32 getMotSeqTri(u32 i) const override { return word(mMotSeqTri, i); }
    u32 getMotPrevSeq(u32 i) const override { return word(mMotPrevSeq, i); }
    u32 getMotPrevSeqOld(u32 i) const override { return word(mMotPrevSeqOld, i); }
    u32 getMotPrevSeqTri(u32 i) const override { return word(mMotPrevSeqTri, i); }
    /// A random wait of up to `n` frames plus 4 for each thousand; nothing for 0.
    void setWaitTimer(u32 n) override;
    /// Runs the wait down by the frame step; false once it is out.
    bool tickWaitTimer() override;
    /// The two stages where a hard game does not make the character aware at once.
    bool isSpecialSightStage() const override;
    /// The senses' shortcut is off on the special sight stages.
    bool getEyeParam() const override { return isSpecialSightStage(); }

    cPathTrace mTrace;  // the route walk's follower while route tables are off
    u8 mMoveGait = GaitNone;
    f32 mSetWaitTimer = 0.0f;  // frames
    u32 mMotSeq[kMotSeqWordNum] = {};
    u32 mMotSeqOld[kMotSeqWordNum] = {};
    u32 mMotSeqTri[kMotSeqWordNum] = {};
    u32 mMotPrevSeq[kMotSeqWordNum] = {};
    u32 mMotPrevSeqOld[kMotSeqWordNum] = {};
    u32 mMotPrevSeqTri[kMotSeqWordNum] = {};
    f32 mObjAdjStartTimer = 0.0f;  // frames before the last push-apart node joins
    ZeVector3 mLavaPos;            // the lava surface the character last stood in
    ZeVector3 mPuppetMovement;     // a network puppet's move of this frame
    bool mIsPuppetMoveInCharacter = true;

    void modeAction() override { dispatchAction(); }
    /// The real-time demo: actions 0 to 6.
    void modeHandler7() override;
    void modeHandler9() override { afterAction(); }

private:
    static u32 word(const u32 (&words)[kMotSeqWordNum], u32 i) { return i < kMotSeqWordNum ? words[i] : 0; }
    /// The route walk's end: no speed, step 3 and its marks.
    void endRouteWalk(bool demo, bool keepStatus);
    /// The arrived step's marks, every frame.
    void markRouteArrived(bool demo, bool keepStatus);
    /// Whether nothing of the physics world lies between the position and `target`, both raised by 50.
    bool isWayClear(const ZeVector3& target) const;
    /// The demo action is done.
    void finishDemo() { mUCharFlag1 |= Flag1DemoDone; }
};
