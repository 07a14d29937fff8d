#pragma once
// The small operations many breakable props install as their own: updates, damage filters, hit shakes
// and the impact effect and sound of their bodies' contacts.
#include "ZeVector.h"

struct cObjSetRecord;
struct cShellA3Param;
struct ZeMatrix;
class cObjAdj;
class cPhysicsBody;
class cResMan;
class cUnit;
class rHavokLinkCollisionLayout;
class sHavok;
class uCharacter;
class uModel;
class uOm;

namespace OmShared {

/// The flags of the bodies the props break into: small radius.
constexpr u32 kBodyFlags = 0x200;
/// The frames a break's push on a body lasts.
constexpr f32 kPushTime = 30.0f;
/// The break sound's number in a prop's sound set.
constexpr s32 kBreakSound = 12;
/// The contact steps before a body's contact shows its impact.
constexpr s32 kContactSteps = 5;
/// The status bit of an object whose action runs: its brain requests no other.
constexpr u32 kStatusBusy = 0x100;
/// The stage-collision bit of `mUCharFlag1`.
constexpr u32 kStageCollision = 1u << 5;
/// Bit 30 of `mUCharFlag0`.
constexpr u32 kFlag0Bit30 = 1u << 30;
/// The material tables of the props' other sound slots.
constexpr u32 kMetalTable = 3;
constexpr u32 kRockTable = 5;
constexpr u32 kGlassTable = 6;
constexpr u32 kHardMetalTable = 22;
/// The shortest invincibility a hit leaves a prop with.
constexpr f32 kMutekiMin = 30.0f;
/// The collision filter of the pieces a prop breaks into.
constexpr u32 kPieceFilter = 256;
/// No joint: an effect on the unit itself.
constexpr u32 kNoJoint = 255;

/// The stage number of the mission being played.
u32 stageNumber();
/// Whether bit `bit` of mission-event word `word` is set; false without the main object.
bool missionBit(u32 word, u32 bit);
/// The local player's character; null without one.
uCharacter* localCharacter();
/// Whether motion 0 of `model` is near its end.
bool motionEnded(const uModel& model);
/// A body of `layout` of the object's material at `at` with `angles` and `flags`; its mass, damping,
/// friction and restitution all -1.
cPhysicsBody* createBody(sHavok& havok, const uOm& object, const rHavokLinkCollisionLayout* layout,
                         const ZeVector3& at, const ZeVector3& angles, u32 flags);
/// Pushes `body` for kPushTime frames with `strength` from `centre`, away toward `at` (the direction kept
/// unnormalised when shorter than kTiny).
void pushAway(sHavok& havok, cPhysicsBody* body, const ZeVector3& at, const ZeVector3& centre, f32 strength);
/// Takes the bodies out of the physics world.
void removeBodies(cPhysicsBody** bodies, u32 count);
/// The same for every body of an array.
template <u32 N>
void removeBodies(cPhysicsBody* (&bodies)[N]) {
    removeBodies(bodies, N);
}
/// The link-collision layout of "other" slot `slot` of `set`; null without one.
rHavokLinkCollisionLayout* otherLayout(cResMan& set, u32 slot);
/// Link-collision layouts into "other" slots `first` to `end - 1` of `set`, slot s's named by `pattern` with
/// s + `numberOffset`; false at the first that fails.
bool setLayouts(cResMan& set, u32 first, u32 end, const char* pattern, s32 numberOffset = 0);
/// Turns hit and stage-adjust node `index` of the prop on or off.
void setNode(uCharacter& prop, u32 index, bool on);
/// Sets `bits` in the attribute of every node of `set`.
void addNodeAttr(cObjAdj& set, u64 bits);
/// The object's position with its height `y`.
void setHeight(uCharacter& object, f32 y);
/// Scales the first three rows of `m` to length 1, leaving those shorter than kTiny.
void normaliseRows(ZeMatrix& m);
/// Effect `id` attached to `owner` itself with `option`.
void requestAttached(u32 id, cUnit* owner, u32 option);
/// Whether the stage's ground lies within `radius` of `at`; false without the collision system.
bool touchesGround(const ZeVector3& at, f32 radius);
/// The record of a stage object of class `classId`: enabled, with the class's group, id, type and kind bytes.
cObjSetRecord classRecord(u32 classId);
/// As `classRecord`, under the stage-object controller.
cObjSetRecord controlledRecord(u32 classId);
/// The record's position and rotation (degrees).
void placeRecord(cObjSetRecord& record, const ZeVector3& position, const ZeVector3& rotation);

/// The start of a unit's own move: the culling; a stopped unit is killed and false returned, else its old
/// state is saved and its occlusion updated.
bool beginMove(uCharacter& unit);
/// The body's pose, then `uOm::update`.
void updateFromBody(uOm& object);
/// The body's pose, the pending request and the mode's handler; no shake, no mission event.
void updateBodyModes(uOm& object);
/// The pending request and the mode's handler: no body, no shake, no mission event and never broken.
void updateModesOnly(uOm& object);
/// The mode-4 handler of the objects that end at once: the reaction mark set, then `end`.
void endAtOnce(uOm& object);
/// The hit path's damage filter of the members that attacks never destroy (their `filterDamageByNode`): no
/// damage gets through, but counted hits still mark the object, so its brain still reacts.
inline s32 ignoreDamage(s32 /*damage*/) { return 0; }
/// The reaction mark cleared, nothing else.
void clearReactionMark(uOm& object);
/// A four-frame position shake `width` wide in x and z, the invincibility raised to 5 frames at least.
void guardedShake(uOm& object, f32 width);
/// Step 0 starts a short shake and sets the reaction mark; step 1 clears it and stops the object.
void hitShake(uOm& object);
/// As `hitShake`, two units wide instead of five.
void hitShakeNarrow(uOm& object);
/// As `hitShake`, with the mark cleared in the same call and the speed kept.
void hitShakeShort(uOm& object);
/// The impact effect of a contact record once `minSteps` physics steps passed since the previous one.
void impactEffect(const void* record, s32 minSteps);
/// As `impactEffect`, while 20 or more frames of the object's break remain.
void contactImpactEffect(const uOm& object, const void* record, s32 minSteps);
/// The model path "model\om\omNNNN\omNNNN" and the hit and push-apart path "collision\om\omNNNN\omNNNN"
/// of a prop's `digits`.
void formatSetPaths(const char* digits, char (&model)[64], char (&collision)[64]);
/// The set of a prop that breaks into one body: model "model\om\omNNNN\omNNNN", hit and push-apart
/// "collision\om\omNNNN\omNNNN" of `digits`, sound bank `bank` in slot 0, up to four 32-bit effect ids, the
/// body's layout in other slot 0 and, unless null, the material bank `material` in other slot 1.
bool requestSingleSet(cResMan& set, u32 otherNum, const char* digits, const char* bank, const char* layout,
                      const char* material, const u32* effects, u32 effectNum);
/// Model, push-apart, hit and sound slot 0 applied; `layout` borrowed from other slot 0.
bool bindSingleSet(uOm& object, cResMan& set, rHavokLinkCollisionLayout*& layout);
/// The link-collision layouts of other slots `first` to `end` - 1 of `set`, each borrowed into
/// `layouts[slot]`; false at the first slot without one.
bool bindPieceLayouts(cResMan& set, rHavokLinkCollisionLayout** layouts, u32 first, u32 end);
/// Sound `number` of slot 0 of the object's class set at `at`, the object as emitter and owner.
void playSetSound(uOm& object, s32 number, const ZeVector3& at, s32 markLocal);
/// One frame of a collapse's lean toward `origin`: the factor `lean` grows by 1.12 × the frame step up to
/// 0.06, and the x and z of the rotation tip toward the origin by it.
void leanToward(uOm& object, const ZeVector3& origin, f32& lean);
/// The joint of piece `piece` takes its body's position and rotation as its world matrix; nothing without
/// the joint or the body.
void followBody(uOm& object, u32 piece, cPhysicsBody* body);
/// The pose update of a model cut into `count` pieces: the joints of the pieces with a body keep their world
/// matrices through the object's world-matrix update. Piece p is drawn by joint `firstJoint` + p.
void keepPiecePoses(uOm& object, cPhysicsBody* const* bodies, u32 count, u32 firstJoint = 0);
/// The pose update of pieces under joint 0: the joints `first` to `end` - 1 with a body keep their world
/// matrices through the joint update, in joint 0's frame. Piece p is drawn by joint p.
void keepPiecePosesUnderRoot(uOm& object, cPhysicsBody* const* bodies, u32 first, u32 end);
/// The piece write-back after a physics step: each piece with a body and a joint (`firstJoint` + p) takes
/// the body's position and rotation as its joint's world matrix.
void writeBackPieces(uOm& object, cPhysicsBody* const* bodies, u32 count, u32 firstJoint = 0);
/// As `writeBackPieces`, each such joint also taking its local values from its new world matrix: in the
/// object's frame, or with `isUnderParent` in its parent joint's. Nothing without the physics.
void writeBackPieceLocals(uOm& object, cPhysicsBody* const* bodies, u32 count, u32 firstJoint,
                          bool isUnderParent);
/// One frame of a break's fade: `mFTimer0` counts down by the frame step; at 0 the object ends (with
/// `isTransOff` its transparency switched off too), in its last om86::kFadeFrames frames it fades.
void breakFade(uOm& object, bool isTransOff = false);
/// One frame of a fade out over `mFTimer1` frames: `mFTimer0` counts down by `step`, not below 0, and the
/// transparency is its share of `mFTimer1`.
void fadeStep(uOm& object, f32 step);
/// The impact sound of the contact record with the object's material at `volume`, then the impact effect
/// of `contactImpactEffect` after 5 steps.
void contactImpactSoundEffect(const uOm& object, const void* record, f32 volume = 1.0f);
/// The splash of a tower falling into water: where the segment from 750 above the object down to it crosses
/// the stage's water, the water effect and sound 22 of the water bank 10 above the crossing with
/// `isSecondSound`, else at it; with `isSecondSound` sound 32 at the crossing too. False without water.
bool towerSplash(uOm& object, bool isSecondSound);
/// A blast of kind 9 at `at` owned by the object with `online` in online play, else `offline`, on the shot
/// line; nothing when no unit could be made.
void startBlast(uOm& object, const ZeVector3& at, const cShellA3Param& offline, const cShellA3Param& online);
/// The sound of the surface under a contact: a ray from 100 above to 100 below its point on every axis
/// picks the entry of shared table 0.
void contactSurfaceSound(const void* record);
/// The impact sound of each touching side of a contact record, with the object's material.
void contactImpactSound(const uOm& object, const void* record);

}  // namespace OmShared
