#pragma once
// Model projectiles: characters whose hits count for the unit that fired them.
#include "cModelShell.h"
#include "uCharacter.h"

class cResMan;
struct cShellA3Param;
struct cShellParam;
class uShellEffectA3;
class uShellEffectAE;

class uShellModel : public uCharacter, public cModelShell {
    ZE_CLASS(uShellModel, uCharacter)
public:
    /// No owner, no control status, no attack record; never culled and off the radar.
    uShellModel();

    void registerProperties(ZePropertyList& list) override;
    u8 getClassGroup() const override { return GroupShell; }
    /// The character's post-move pass, then `scanHits`.
    void updateCollision() override;

    /// While running: the first attack node in contact this frame reaches `onHitCharacter` or
    /// `onHitGeometry`; every attack node before it without contact reaches `onNoContact`.
    virtual void scanHits();
    /// A hit on a unit's node: `reversed` is the attack direction negated; `unit` null without one.
    virtual void onHitCharacter(const ZeVector3& pos, const ZeVector3& reversed, cUnit* unit, u8 material) {
        (void)pos;
        (void)reversed;
        (void)unit;
        (void)material;
    }
    /// A hit on the static scene.
    virtual void onHitGeometry(const ZeVector3& pos, const ZeVector3& normal, u32 attr, u8 material) {
        (void)pos;
        (void)normal;
        (void)attr;
        (void)material;
    }
    /// An attack node before the frame's contact that touched nothing.
    virtual void onNoContact() {}

    /// The shortest rotation that turns the unit axis `axis` (+Z or +Y) onto the unit vector `to`; a half
    /// turn about an axis across `axis` when they are opposite.
    static ZeQuaternion arcRotation(const ZeVector3& axis, const ZeVector3& to);
    /// The current attack record, which `applyAttackParam` copies.
    void setAttackParam(const cHitParamRecord* record) { mpAtkParamList = record; }
    /// Copies the current attack record into `node`; nothing for a null node.
    void applyAttackParam(cHitTree::Node* node) const;
    void setStartPos(const ZeVector3& pos) { mStartPos = pos; }
    /// The shell group's unit code: 0x05, the class's model number, type 0, `kind`.
    void setUnitCode(u8 id, u8 kind) {
        mGroup = GroupShell;
        mId = id;
        mType = 0;
        mKind = kind;
    }

    /// Every model shell moves on this line.
    static constexpr u32 kMoveLine = 17;
    /// The stage attributes the members' probes test against.
    static constexpr u32 kCollisionMask = 0x63000;
    /// The moment bit of a member that gave its hold on its resource set back.
    static constexpr u32 kMomentReleased = 1u << 13;
    /// The synchro bit that keeps the trail effect lit.
    static constexpr u32 kSynchroTrail = 1u << 1;
    /// Whether `node` is an attack node: a contact or a ray.
    static bool isAttackNode(const cHitTree::Node* node) {
        return node && (node->mType == cHitTree::Node::TypeContact || node->mType == cHitTree::Node::TypeRay);
    }
    /// Whether `node` is an attack node whose block met a damage node.
    static bool hasMetDamage(const cHitTree::Node* node);
    /// Whether `point` lies under the stage's water.
    static bool isUnderWater(const ZeVector3& point);
    /// The model's forward axis.
    static inline const ZeVector3 kForward{0.0f, 0.0f, 1.0f};
    /// The main object's next random number; 10 without it.
    static u32 nextRandom();
    /// The distance from `a` to `b` across the ground (x and z).
    static f32 horizontalDistance(const ZeVector3& a, const ZeVector3& b);
    /// Sound `no` of bank `name` at `at`, from `emitter` for `unit`.
    static void playAt(const char* name, s32 no, cUnit* emitter, const ZeVector3& at, cUnit* unit);

    ZeVector3 mStartPos;
    u32 mSoundLevel = 0;  // 0-5: how far a hit alerts creatures

protected:
    /// The mode step of most members: `modeAction` only while the mode is 0.
    void runShellMode() {
        if (mRno1 == ModeAction)
            modeAction();
    }
    /// `release` once, when `held` says the member holds its resources and has not given them back; then the
    /// moment bit marks them given back.
    template <class F>
    void releaseOnce(bool held, F&& release) {
        if (held && !(mMomentFlag & kMomentReleased)) {
            release();
            mMomentFlag |= kMomentReleased;
        }
    }
    /// Lights trail effect `effect` on the shell with `kSynchroTrail` and sets `trailOn`.
    void lightTrail(u32 effect, u8& trailOn);
    /// The gravity steps due after `stepCount` of them by `stepTime` frames of flight, at most `most`.
    static u32 dueSteps(f32 stepTime, s32 stepCount, u32 most);
    /// The trail across the water line, one step at `inWater`: while the shell stays on one side it is kept
    /// on (requested when off) with `kSynchroTrail`; a crossing switches a lit trail off, and requests it
    /// when it is off already.
    template <class F>
    void keepTrailAcrossWater(u8 inWater, u8& inWaterOld, u8& trailOn, F&& requestTrail) {
        if (inWater == inWaterOld) {
            if (!trailOn)
                requestTrail();
            mSynchroFlag |= kSynchroTrail;
            trailOn = 1;
        } else if (trailOn) {
            trailOn = 0;
        } else {
            requestTrail();
        }
        inWaterOld = inWater;
    }
    /// A binding held from its first step, also when the request fails part way: `held` set, then
    /// `request`, then the model and sound slot 0 of `set`; false at the first failure.
    bool bindHeldSet(bool& held, bool (*request)(), cResMan& set);
    /// Counts the control timer `timer` down by `dt`; once it has run out, gives control back.
    void countDownControl(f32& timer, f32 dt);
    /// The start of a timed flight's frame: while `counting`, the move timer `moveTimer` runs down by `dt`
    /// and, once out, requests `endAction`; then the control timer, the action request and the mode.
    void runTimedFlight(f32& moveTimer, f32& changeCtrlTimer, bool counting, u8 endAction, f32 dt);
    /// Gives control back and ends the shell.
    void endShell() {
        setControlStatus(ControlNone);
        end();
    }
    /// Counts `mFTimer0` down by the frame step; once it has run out, `endShell`.
    void endAfterWait();
    /// The first step of a hidden end: while `mRno3` is 0, hides the shell, moves `mRno3` to 1 and sets
    /// `mFTimer0` to `wait`; false on the later steps.
    bool beginHiddenWait(f32 wait);
    /// A hidden end: on its first step `beginHiddenWait` of `wait` and then `first`; then `endAfterWait`.
    template <class F>
    void hideThenEnd(f32 wait, F&& first) {
        if (beginHiddenWait(wait))
            first();
        else
            endAfterWait();
    }
    /// Publishes a member's flight fields: the move and control timers, the direction, the speed, the
    /// acceleration and the explosion direction.
    void addFlightProperties(ZePropertyList& list, f32* moveTimer, f32* changeCtrlTimer, ZeVector3* dir,
                             f32* speed, f32* acceleration, ZeVector3* explosionVec);
    /// Node 0 over `from`-`to`; an attack node's block takes `dir` as the attack direction.
    void aimAttack(const ZeVector3& from, const ZeVector3& to, const ZeVector3& dir);
    /// Node 0 armed again with `record`: the shell's attack record, a switched-on attack of `radius` grouped
    /// with the shell itself, with a new attack id.
    void rearmAttack(const cHitParamRecord* record, f32 radius);
    /// Node 1 over `from`-`to`.
    void placeBody(const ZeVector3& from, const ZeVector3& to);
    /// Switches the two hit nodes off.
    void switchOffHits();
    /// A blast of `row` from `start` toward `target` for the owner, grouped with this shell and carrying its
    /// control status, added on the move line; null when out of memory.
    uShellEffectA3* addBlast(const ZeVector3& start, const ZeVector3& target, const cShellA3Param* row,
                             u8 type, u8 isChain);
    /// A burst of `kind` at `origin` along `dir` for the owner, grouped with this shell and carrying its
    /// control status, added on the move line; null when out of memory.
    uShellEffectAE* addBurst(const ZeVector3& origin, const ZeVector3& dir, u8 kind);
    /// A straight flight's start from `start` toward `aim` on `row`: the position and start, the row's attack
    /// record, `dir` toward the aim with the row's speed along it and the falling rate, the nose on `dir`,
    /// the owner, and both capsules of the row's radius at the start; false when a capsule fails. The
    /// shell then no longer counts as alive.
    bool launchStraight(const cShellParam& row, const ZeVector3& start, const ZeVector3& aim, cUnit* owner,
                        cUnit* group, ZeVector3& dir);
    /// Turns the shell to the yaw from `start` toward `aim`, in whole steps of a 4096-step turn, and sets its
    /// speed to `speed` along that facing.
    void faceSteppedYaw(const ZeVector3& start, const ZeVector3& aim, f32 speed);
    /// The tail of a shot from `start`: under `owner`'s root joint at the height of `start`, or `start` for
    /// an owner without a root joint.
    static ZeVector3 rootTail(const cUnit* owner, const ZeVector3& start);
    /// Makes the hit tree of `nodes` nodes (with damage records when `withDamageInfo`) and its node 0: a
    /// switched-on capsule attack over `from`-`to` of `radius`, grouped by `group`, with a new attack id and
    /// the current attack record; null on failure.
    cHitTree::Node* initAttackCapsule(const ZeVector3& from, const ZeVector3& to, f32 radius, cUnit* group,
                                      u32 nodes = 2, bool withDamageInfo = true);
    /// Adds that capsule attack node to the hit tree made; null on failure.
    cHitTree::Node* addAttackCapsule(const ZeVector3& from, const ZeVector3& to, f32 radius, cUnit* group);
    /// Adds the capsule damage node over `from`-`to` of `radius`, grouped by `group`; null on failure.
    cHitTree::Node* addBodyCapsule(const ZeVector3& from, const ZeVector3& to, f32 radius, cUnit* group,
                                   bool entry);
};
