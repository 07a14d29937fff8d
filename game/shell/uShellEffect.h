#pragma once
// Effect-only projectiles: one capsule attack node, a fixed frame order (flight, effect, hit test) and at
// most one hit a frame handed back to the member class; the hit rules read it as a cEffectShell.
#include "cEffectShell.h"
#include "cHit.h"
#include "rEffectAnimation.h"
#include "sPrim.h"
#include "uVelderEffectEdit.h"

class cGameAreas;

class uShellEffect : public uVelderEffectEdit, public cEffectShell {
    ZE_CLASS(uShellEffect, uVelderEffectEdit)
public:
    uShellEffect();
    /// The stage's area manager when the stage has water; null otherwise.
    static cGameAreas* water();
    /// Releases the effect and the hit set.
    ~uShellEffect() override;

    void registerProperties(ZePropertyList& list) override;
    /// Kills the shell when `isReady` answers false.
    void init() override;
    /// Area box, flight, effect, late step, hit update; every end puts the hit set to sleep.
    void move() override;
    /// Owner check, the effect's post-move, the hit resolve, the hit hand-over and the vibration.
    void move3() override;
    void draw(cTrans* context) override;
    void fetchForce() override;
    const char* getUnitName() const override;

    /// Members test that their resources are loaded.
    virtual bool isReady() { return true; }
    /// The member's flight step; false ends the shell.
    virtual bool moveShell() { return true; }
    /// A step after the effect has moved; false ends the shell.
    virtual bool moveLate() { return true; }
    /// Hands the frame's first resolved hit to `onHitCharacter` or `onHitGeometry`.
    virtual void dispatchHit();
    /// A hit on a unit's damage node: `reversed` is the attack direction negated; `unit` null without one.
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

    /// Records a pad vibration for the end of this frame: the higher priority wins, then the one nearer
    /// the local player's character; start and end scaled by `range` / distance, capped at 1.
    void requestPadVibration(u8 level, u16 start, u16 end, u16 time, const ZeVector3& pos, u8 priority,
                             f32 range);
    /// Sends the recorded request, if any.
    void flushPadVibration();
    /// Copies the shell's row into an attack node; nothing for null.
    void applyHitParam(cHitTree::Node* node) const;
    void setStartPos(const ZeVector3& pos) { mStartPos = pos; }
    /// The sort key of the sprite bars that members draw themselves: additive blending, with the unit's
    /// no-reduction (2) and no-fog (0x1000) blend flags.
    u32 getSpriteKey() const;
    /// The set-up every member runs: the row, type and owner, one capsule attack node at `start` grouped
    /// with `group`, a fresh attack id; false when the hit set or its node cannot be made.
    bool setupHit(const ZeVector3& start, const cShellParam* row, u8 type, cUnit* owner, cUnit* group);
    /// The set-up of a member that draws its own sprites: trans mode `transMode` without fog, `setupHit`,
    /// then the position at `start`, the direction toward `target` and the effect off; false when the hit
    /// set fails.
    bool setupSpriteShot(const ZeVector3& start, const ZeVector3& target, const cShellParam* row, u8 type,
                         cUnit* owner, cUnit* group, u8 transMode);
    /// A one-node hit set: a switched-on contact of `shape` over `from`-`to` of `radius`, grouped by `group`,
    /// with a new attack id and the shell's row; null when the set or its node cannot be made.
    cHitTree::Node* initContactNode(const ZeVector3& from, const ZeVector3& to, f32 radius, cUnit* group,
                                    s32 shape = cHitTree::Node::ShapeCapsule);
    /// The hit set of a member made without a row: one switched-on contact node of `shape`, radius 50,
    /// ungrouped, with a new attack id; null when the set or its node cannot be made.
    cHitTree::Node* initDefaultNode(s32 shape);
    /// Where `target` is aimed at: joint `joint`'s world place when the model has that joint, else its
    /// origin; `pos` is kept for a unit that is neither.
    static void readTargetPos(const cUnit* target, s32 joint, ZeVector3& pos);
    /// A simple batch of one draw for this shell in `context`, with `texture` alone as its texture set;
    /// null when none begins.
    sPrim::Batch* beginTexturedBatch(sPrim& prim, cTrans* context, rTexture* texture);
    /// The pattern of the first frame of animation `anim` in `table`, or null.
    static const rEffectAnimation::Pattern* firstPattern(const rEffectAnimation& table, u32 anim);
    /// Loads the sprite sheet of a member that draws its own sprites: texture `textureName` and animation
    /// table `animName`, each null when it cannot be had.
    static void loadSpriteSheet(const char* textureName, const char* animName, rTexture*& texture,
                                rEffectAnimation*& table);
    /// Gives back the references `loadSpriteSheet` took, the texture first.
    static void releaseSpriteSheet(rTexture*& texture, rEffectAnimation*& table);
    /// `beginTexturedBatch` over `texture` with `rect` set to the first frame of animation `anim` of
    /// `table`; null when the sheet, the prim system, the context, the batch or the frame is missing.
    sPrim::Batch* beginSpriteBatch(cTrans* context, rTexture* texture, const rEffectAnimation* table,
                                   u32 anim, sPrim::Batch::TexelRect& rect);
    /// A colour of the members' ARGB tables in the sprite batch's order (red in the low byte), its alpha
    /// scaled by `fade`.
    static u32 batchColor(u32 argb, f32 fade);
    /// A member's row: `attack`, then its move timer, hit radius and speed.
    static constexpr cShellParam makeRow(const cHitParamRecord& attack, f32 timer, f32 radius, f32 speed);
    /// Publishes a member's group `name`: the type, then its move timer, speed and acceleration.
    void addMotionGroup(ZePropertyList& list, const char* name, f32* moveTimer, f32* speed,
                        f32* acceleration);
    /// The attack node, or null before the set-up.
    cHitTree::Node* getAttackNode() const { return mHit.getNode(0); }

    cHit mHit;
    u32 mSoundLevel = 0;
    u8 mShellType = 0;
    ZeVector3 mStartPos;
    bool mIsEffectOn = true;
    bool mIsVibRequested = false;
    u8 mVibPriority = 0;
    u8 mVibLevel = 0;
    u16 mVibStart = 0;
    u16 mVibEnd = 0;
    u16 mVibTime = 0;
    ZeVector3 mVibPos;

private:
    void clearVibration();
    /// The end of the flight: the hit set sleeps, then the shell sleeps under "SchedulerMode" (true) or is
    /// killed (false).
    bool endFlight();
    void dropDeadOwner();
};

constexpr cShellParam uShellEffect::makeRow(const cHitParamRecord& attack, f32 timer, f32 radius, f32 speed) {
    cShellParam r = {};
    r.mParam = attack;
    r.mMoveTimer = timer;
    r.mHitRadius = radius;
    r.mSpeed = speed;
    return r;
}
