/*
 * Gives the breakable props the steps they have in common, from loading their resource sets to
 * shaking, breaking and fading. A prop requests its set, binds the collision layouts from it, and
 * then on each frame copies the physics bodies' transforms into itself or its joints and runs its
 * modes. The routines keep no state of their own: the progress of a reaction or fade lives in the
 * object's step, status bit and timers, so a caller must prepare those first. Piece poses pass
 * through two stages, world matrix first and local matrix second, and the local one is derived
 * from the world one. Contact records from the physics feed the impact sounds and effects, while
 * blasts go out as separate shell units.
 */
#include "OmShared.h"

#include "GameShared.h"
#include "Om86Family.h"
#include "ZeShapes.h"
#include "cGameAreas.h"
#include "cMissionStage.h"
#include "cObjSetRecord.h"
#include "cPlayer.h"
#include "cResMan.h"
#include "rHavokLinkCollisionLayout.h"
#include "sCollision.h"
#include "sHavok.h"
#include "sNetwork.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uCtrlOm.h"
#include "uOm.h"
#include "uShellEffectA3.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr u8 kStepStart = 0;
constexpr u8 kOmSharedStepEnd = 1;
constexpr f32 kOmSharedShakeFrames = 4.0f;
constexpr f32 kShakeWide = 5.0f;
constexpr f32 kShakeNarrow = 2.0f;
constexpr f32 kOmSharedMutekiFloor = 5.0f;
// The same number of frames as om86::kFadeFrames, so contact effects stop where breakFade starts
// to fade the object.
constexpr f32 kBreakFramesLeft = 20.0f;
constexpr f32 kOmSharedImpactVolume = 1.2f;
constexpr f32 kLeanLimit = 0.06f;
constexpr f32 kLeanGrowth = 1.12f;
constexpr s32 kTowerContactSteps = 5;
constexpr f32 kSplashDrop = 750.0f;  // the segment from this far above the object down to it
constexpr u32 kOmSharedSplashEffect = 0x0400012B;
constexpr s32 kSplashVariation = 9;
constexpr const char* kOmSharedWaterBank = "EF\\EF_WATER\\EF_WATER";
constexpr s32 kOmSharedSplashSound = 22;
constexpr s32 kSplashSecondSound = 32;
constexpr f32 kSplashSoundRaise = 10.0f;
constexpr u8 kOmSharedBlastKind = 9;
constexpr u32 kOmSharedShotLine = 17;
constexpr u32 kGroundList = 2;  // the collision list and attributes of the stage's ground
constexpr u32 kGroundAttributes = 0x33000;

// Shakes the object and moves it directly to the end step, so the shake starts once per reaction.
void startShake(uOm& object) {
    OmShared::guardedShake(object, kShakeWide);
    object.mStatus |= uCharacter::StatusDeathAction;
    object.mRno2 = kOmSharedStepEnd;
}

void shakeStep(uOm& object, f32 width) {
    // The callable captures `width` by reference, so it is valid only while this call runs and
    // must not be kept.
    object.reactionStep([&] { OmShared::guardedShake(object, width); });
}

}  // namespace

namespace OmShared {

// The opening of a prop's frame. A false result means the unit was stopped and has been told to
// die: its old state was not saved, and the caller should do no more with this frame.
bool beginMove(uCharacter& unit) {
    unit.updateCulling();
    if (unit.isStopped()) {
        unit.kill();
        return false;
    }
    unit.saveOldState();
    unit.updateOcclusion();
    return true;
}

void updateFromBody(uOm& object) {
    object.readBodyTransform();
    // The qualified name calls uOm's own update even if the object's class overrides it, so an
    // override can use this function without calling itself. The transform is read first so that
    // the update works on the body's present place.
    object.uOm::update();
}

// Digits "4007" give model\om\om4007\om4007 and the matching collision path. Taking the buffers as
// array references keeps sizeof at 64, so an overlong name is cut off instead of running past the
// end.
void formatSetPaths(const char* digits, char (&model)[64], char (&collision)[64]) {
    std::snprintf(model, sizeof(model), "model\\om\\om%s\\om%s", digits, digits);
    std::snprintf(collision, sizeof(collision), "collision\\om\\om%s\\om%s", digits, digits);
}

// Fills a set with one model, one collision path used for both the adjust and hit shapes, a sound
// bank, one layout and its effects. It stops at the first step that fails, and `otherNum` must
// leave room for slot 0.
bool requestSingleSet(cResMan& set, u32 otherNum, const char* digits, const char* bank, const char* layout,
                      const char* material, const u32* effects, u32 effectNum) {
    char model[64], collision[64];
    // Each id takes four bytes, so the list holds at most four effects and `effectNum` must not be
    // larger.
    formatSetPaths(digits, model, collision);
    u8 list[16];
    packEffectIds(list, effects, effectNum);
    return set.create(otherNum) && set.setModel(model) && set.setObjAdj(collision) && set.setHit(collision) &&
           set.setSe(bank, 0) && set.setOther(0, &rHavokLinkCollisionLayout::sClassRecord, layout) &&
           (!material || set.setOtherSe(1, material)) && set.setEffectList(list, effectNum * 4);
}

// The second half of requestSingleSet: applies the set and fetches the layout from slot 0.
// `layout` is written only on success, though the set may already be applied when the result is
// false.
bool bindSingleSet(uOm& object, cResMan& set, rHavokLinkCollisionLayout*& layout) {
    if (!object.applyBodySet(set))
        return false;
    rHavokLinkCollisionLayout* found = otherLayout(set, 0);
    if (!found)
        return false;
    layout = found;
    return true;
}

bool bindPieceLayouts(cResMan& set, rHavokLinkCollisionLayout** layouts, u32 first, u32 end) {
    for (u32 slot = first; slot < end; ++slot) {
        rHavokLinkCollisionLayout* layout = otherLayout(set, slot);
        if (!layout)
            return false;
        // The array is indexed by slot and not from `first`, so it needs at least `end` entries.
        // Layouts stored before a failure stay in it.
        layouts[slot] = layout;
    }
    return true;
}

// The order matters: the transform comes in first and a pending action is applied next, so the
// mode runs with both up to date. updateModesOnly is the same without the body.
void updateBodyModes(uOm& object) {
    object.readBodyTransform();
    object.applyActionRequest();
    object.runMode();
}

void updateModesOnly(uOm& object) {
    object.applyActionRequest();
    object.runMode();
}

void endAtOnce(uOm& object) {
    object.mStatus |= uCharacter::StatusDeathAction;
    object.end();
}

void clearReactionMark(uOm& object) { object.mStatus &= ~uCharacter::StatusDeathAction; }

// Shakes sideways only, as the vertical size is 0, and raises the guard timer to at least 5. A
// longer time already running is never shortened.
void guardedShake(uOm& object, f32 width) {
    const ZeVector3 size(width, 0.0f, width);
    object.startQuake(kOmSharedShakeFrames, &size, uOm::QuakePosition);
    if (object.mMutekiTimer < kOmSharedMutekiFloor)
        object.mMutekiTimer = kOmSharedMutekiFloor;
}

void hitShake(uOm& object) { shakeStep(object, kShakeWide); }

void hitShakeNarrow(uOm& object) { shakeStep(object, kShakeNarrow); }

// Both tests run in one call: step 0 starts the shake and moves to the end step, which the second
// test sees at once. The status bit is therefore down again when the call returns.
void hitShakeShort(uOm& object) {
    if (object.mRno2 == kStepStart)
        startShake(object);
    if (object.mRno2 == kOmSharedStepEnd)
        object.mStatus &= ~uCharacter::StatusDeathAction;
}

// `record` must point at a physics contact record or be null, since the cast checks nothing.
// Contacts reported again before `minSteps` have passed are dropped, which keeps a resting or
// sliding piece from requesting an effect each time.
void impactEffect(const void* record, s32 minSteps) {
    const auto* contact = static_cast<const sHavok::ContactRecord*>(record);
    if (!contact || contact->mStepsSinceReport < minSteps)
        return;
    // The lowest mesh flag says which of the two materials is used: A when it is set, B otherwise.
    const u32 material = (contact->mMeshFlags & 1) ? contact->mMaterialA : contact->mMaterialB;
    const s32 id = uHavokModel::getImpactEffectId(contact);
    if (id == -1)
        return;
    const ZeVector3 up(0.0f, 1.0f, 0.0f);
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->requestEffectKind4(u32(id), s32(material), &contact->mPosition, &up, nullptr, 0, 0, 0,
                                    uOm::kEffectLine);
}

void contactImpactEffect(const uOm& object, const void* record, s32 minSteps) {
    // An object with fewer than 20 frames left is fading, so its pieces make no more effects.
    if (object.mFTimer0 < kBreakFramesLeft)
        return;
    impactEffect(record, minSteps);
}

// Plays from bank 0 of the object's own set, the slot requestSingleSet fills, and stays silent
// without a set or bank.
void playSetSound(uOm& object, s32 number, const ZeVector3& at, s32 markLocal) {
    sVelderSound* sound = sVelderSound::spInstance;
    rSoundRequest* bank = object.mpResMan ? object.mpResMan->getSound(0) : nullptr;
    if (sound && bank)
        sound->playSeAt(bank, number, &object, at, &object, markLocal);
}

void contactSurfaceSound(const void* record) {
    const auto* contact = static_cast<const sHavok::ContactRecord*>(record);
    sHavok* havok = sHavok::spInstance;
    sVelderSound* sound = sVelderSound::spInstance;
    if (!contact || !havok || !sound)
        return;
    const ZeVector3 reach(100.0f, 100.0f, 100.0f);
    // The ray runs through the contact along a diagonal, 100 to each side on every axis, so it can
    // meet floors as well as walls.
    const s32 surface = havok->castRay(nullptr, contact->mPosition + reach, contact->mPosition - reach);
    // Only the low byte of the ray's result names the surface; a result of -1 would become 255.
    sound->playSeFromTable(s32(u32(surface) & 0xFF), 0x500, 1.0f, contact->mPosition);
}

void contactImpactSound(const uOm& object, const void* record) {
    const auto* contact = static_cast<const sHavok::ContactRecord*>(record);
    sVelderSound* sound = sVelderSound::spInstance;
    if (contact && sound)
        sound->playShellImpactSe(*contact, object.mCharMaterial, kOmSharedImpactVolume);
}

// Tips the object a little further toward `origin` on each call. `lean` belongs to the caller and
// must start above zero, because the growth is a multiplication and 0 would stay 0.
void leanToward(uOm& object, const ZeVector3& origin, f32& lean) {
    lean = lean < kLeanLimit ? lean * kLeanGrowth * om86::gameSpeed() : kLeanLimit;
    ZeVector3 d = origin - object.getPos();
    if (length(d) >= kTiny)
        d = normalize(d);
    ZeQuaternion q = object.getQuat();
    // (d.z, 0, -d.x) is the level axis at right angles to the direction, so turning about it tips
    // the top toward the origin. On an otherwise unturned object and a level direction, the limit
    // of 0.06 is a tilt of about 7 degrees.
    q.x = d.z * lean;
    q.z = -d.x * lean;
    object.setQuat(q);
}

void followBody(uOm& object, u32 piece, cPhysicsBody* body) {
    sHavok* havok = sHavok::spInstance;
    uModel::Joint* joint = object.getJoint(piece);
    if (!havok || !joint || !body)
        return;
    ZeVector3 position;
    ZeQuaternion rotation;
    havok->getBodyTransform(position, rotation, body);
    // Sets the world matrix alone. The joint's local pose is unchanged until one of the
    // keepPiecePoses functions derives it.
    joint->mWorldMat = om86::pieceWorld(position, rotation);
}

void keepPiecePoses(uOm& object, cPhysicsBody* const* bodies, u32 count, u32 firstJoint) {
    // The object's frame is built from its position and rotation only and inverted once for all
    // the pieces.
    ZeMatrix world = quatToMatrix(object.getQuat());
    world.setRow(3, object.getPos(), 1.0f);
    const ZeMatrix toObject = inverse(world);
    for (u32 p = 0; p < count; ++p) {
        // Body p belongs to joint firstJoint + p. A piece without a body is skipped and keeps its
        // pose.
        uModel::Joint* joint = bodies[p] ? object.getJoint(firstJoint + p) : nullptr;
        if (joint)
            om86::setPieceLocal(*joint, toObject);
    }
}

// Like keepPiecePoses but relative to joint 0, and here a body and its joint share the same index,
// so `bodies` must reach up to `end`.
void keepPiecePosesUnderRoot(uOm& object, cPhysicsBody* const* bodies, u32 first, u32 end) {
    const uModel::Joint* root = object.getJoint(0);
    if (!root)
        return;
    const ZeMatrix toRoot = inverse(root->mWorldMat);
    for (u32 p = first; p < end; ++p) {
        if (uModel::Joint* joint = bodies[p] ? object.getJoint(p) : nullptr)
            om86::setPieceLocal(*joint, toRoot);
    }
}

void writeBackPieces(uOm& object, cPhysicsBody* const* bodies, u32 count, u32 firstJoint) {
    for (u32 p = 0; p < count; ++p)
        followBody(object, firstJoint + p, bodies[p]);
}

// Does the work of writeBackPieces and keepPiecePoses in one pass, for objects whose pieces may
// hang under other joints.
void writeBackPieceLocals(uOm& object, cPhysicsBody* const* bodies, u32 count, u32 firstJoint,
                          bool isUnderParent) {
    sHavok* havok = sHavok::spInstance;
    if (!havok)
        return;
    const ZeMatrix toObject = inverse(object.getOwnWorldMatrix());
    for (u32 p = 0; p < count; ++p) {
        uModel::Joint* joint = bodies[p] ? object.getJoint(firstJoint + p) : nullptr;
        if (!joint)
            continue;
        ZeVector3 position;
        ZeQuaternion rotation;
        havok->getBodyTransform(position, rotation, bodies[p]);
        joint->mWorldMat = om86::pieceWorld(position, rotation);
        if (isUnderParent)
            om86::setPieceLocalUnderParent(object, *joint, toObject);
        else
            om86::setPieceLocal(*joint, toObject);
    }
}

// Counts mFTimer0 down and ends the object at zero. From a longer time with a step of 1, the
// factor is applied on 19 calls, for 19 down to 1 frames left; it is applied once per call
// whatever the step.
void breakFade(uOm& object, bool isTransOff) {
    object.mFTimer0 -= om86::gameSpeed();
    if (object.mFTimer0 <= 0.0f) {
        object.end();
        if (isTransOff)
            object.setTrans(false);
    } else if (object.mFTimer0 < om86::kFadeFrames) {
        object.scaleTransparency(om86::kFadeFactor);
    }
}

void fadeStep(uOm& object, f32 step) {
    object.mFTimer0 = object.mFTimer0 - step > 0.0f ? object.mFTimer0 - step : 0.0f;
    // mFTimer1 is the full length of the fade and must not be zero. With a length of 20, 6 frames
    // left and a step of 1, the result is 5 / 20 = 0.25.
    object.mOmTransparency = object.mFTimer0 / object.mFTimer1;
}

// The sound is requested for each contact, while the effect also has to pass the five-step gap and
// the test for a fading object.
void contactImpactSoundEffect(const uOm& object, const void* record, f32 volume) {
    const auto* contact = static_cast<const sHavok::ContactRecord*>(record);
    if (sVelderSound* sound = sVelderSound::spInstance; contact && sound)
        sound->playImpactSe(*contact, object.mCharMaterial, volume);
    contactImpactEffect(object, record, kTowerContactSteps);
}

// True means that a water surface was found above the object, whether or not a splash could be
// shown or heard. A surface more than 750 above lies outside the segment.
bool towerSplash(uOm& object, bool isSecondSound) {
    const cGameAreas* areas = cGameAreas::getInstance();
    const ZeVector3 base = object.getPos();
    ZeVector3 crossing;
    if (!areas || !areas->hasWater() ||
        !areas->getWaterCrossing(crossing, base + ZeVector3(0.0f, kSplashDrop, 0.0f), base))
        return false;
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->requestEffectKind4(kOmSharedSplashEffect, kSplashVariation, &crossing, nullptr, nullptr, 0,
                                    0, 0, uOm::kEffectLine);
    if (sVelderSound* sound = sVelderSound::spInstance) {
        // With two sounds the first is lifted 10 above the surface and the second stays on it; a
        // single sound is played on the surface itself.
        const ZeVector3 first =
            isSecondSound ? crossing + ZeVector3(0.0f, kSplashSoundRaise, 0.0f) : crossing;
        sound->playSeByNameAt(kOmSharedWaterBank, kOmSharedSplashSound, &object, first, &object, 0);
        if (isSecondSound)
            sound->playSeByNameAt(kOmSharedWaterBank, kSplashSecondSound, &object, crossing, &object, 0);
    }
    return true;
}

// Spawns a break's blast with the row for offline or online play. The shell is given the address
// of the caller's own row, not of a copy made here.
void startBlast(uOm& object, const ZeVector3& at, const cShellA3Param& offline, const cShellA3Param& online) {
    const cShellA3Param& row = sNetwork::isOnlinePlay() ? online : offline;
    sUnit* units = sUnit::spInstance;
    void* memory = units ? uVelderEffectEdit::allocUnit(sizeof(uShellEffectA3)) : nullptr;
    if (!memory)
        return;
    auto* blast = new (memory)
        uShellEffectA3(at, at, &object, &object, &row, kOmSharedBlastKind, 0, 0, uShellEffectA3::kOwnRadius);
    blast->mControlStatus = object.mControlStatus;
    // If the unit list refuses the shell, nothing else owns it, so it is deleted here.
    if (!units->addUnit(kOmSharedShotLine, blast))
        delete blast;
}

// Drops the low byte and keeps the next 12 bits: 0x30512 gives 0x305.
u32 stageNumber() { return (cMissionStage::mMissionStageNo >> 8) & 0xFFF; }

// `bit` is a mask and not a bit number; om86::missionEventBit(1), for example, is 0x40000000.
// `word` must be a valid index, and the answer is false when there is no main object.
bool missionBit(u32 word, u32 bit) {
    const sVelderMain* main = sVelderMain::getInstance();
    return main && (main->mMissionEventFlag[word] & bit);
}

uCharacter* localCharacter() {
    const cPlayer* player = cPlayer::getLocal();
    return player ? player->getChar() : nullptr;
}

// Looks at motion 0 only, so motions blended in other slots do not count.
bool motionEnded(const uModel& model) { return model.getMotion(0).mState & uModel::Motion::StateEndNear; }

cPhysicsBody* createBody(sHavok& havok, const uOm& object, const rHavokLinkCollisionLayout* layout,
                         const ZeVector3& at, const ZeVector3& angles, u32 flags) {
    return havok.createShapeBody(s32(object.mCharMaterial), layout, -1.0f, at, angles, flags, -1.0f, -1.0f,
                                 -1.0f, -1.0f);
}

void pushAway(sHavok& havok, cPhysicsBody* body, const ZeVector3& at, const ZeVector3& centre, f32 strength) {
    ZeVector3 d = at - centre;
    // When the two points coincide there is no direction, so the near-zero vector is left as it is
    // rather than divided by its length.
    if (length(d) >= kTiny)
        d = normalize(d);
    // The direction has length 1, so `strength` is the size of the force: from (0, 0, 0) toward
    // (3, 0, 4) with strength 10 it is (6, 0, 8).
    havok.applyForce(d * strength, centre, kPushTime, body);
}

void removeBodies(cPhysicsBody** bodies, u32 count) {
    if (sHavok* havok = sHavok::spInstance) {
        // The address of each slot is passed, so removeBody can change the caller's array. Empty
        // slots are passed on as well.
        for (u32 i = 0; i < count; ++i)
            havok->removeBody(&bodies[i]);
    }
}

rHavokLinkCollisionLayout* otherLayout(cResMan& set, u32 slot) {
    cResource* found = nullptr;
    if (!set.getOtherHavokLinkCollisionLayout(slot, &found))
        return nullptr;
    // The cast is unchecked and relies on the slot having been filled with this resource class, as
    // requestSingleSet and setLayouts do.
    return static_cast<rHavokLinkCollisionLayout*>(found);
}

bool setLayouts(cResMan& set, u32 first, u32 end, const char* pattern, s32 numberOffset) {
    for (u32 slot = first; slot < end; ++slot) {
        char name[64];
        // `pattern` must hold exactly one %u. The unsigned sum wraps, so a negative offset works:
        // slot 2 with offset -2 makes number 0. Slots set before a failure remain set.
        std::snprintf(name, sizeof(name), pattern, slot + u32(numberOffset));
        if (!set.setOther(slot, &rHavokLinkCollisionLayout::sClassRecord, name))
            return false;
    }
    return true;
}

// Switches the hit node and the adjust node of the same index together, so what can be struck and
// what blocks stay in step. An index missing from one tree is skipped there.
void setNode(uCharacter& prop, u32 index, bool on) {
    if (cHitTree::Node* node = prop.mHit.getNode(index))
        node->mEntry = on;
    if (cObjAdjTree::Node* node = prop.mObjAdj.getNode(index))
        node->mEntry = on;
}

void addNodeAttr(cObjAdj& set, u64 bits) {
    for (u32 i = 0; i < set.getNum(); ++i) {
        if (cObjAdjTree::Node* node = set.getNode(i))
            node->mAttr |= bits;
    }
}

void setHeight(uCharacter& object, f32 y) {
    ZeVector3 position = object.getPos();
    position.y = y;
    object.setPos(position);
}

// Scales the three axis rows to length 1 and leaves row 3, the translation, alone; (0, 3, 4, 0)
// becomes (0, 0.6, 0.8, 0). A row of almost no length is skipped to avoid dividing by zero.
void normaliseRows(ZeMatrix& m) {
    for (u32 r = 0; r < 3; ++r) {
        f32* row = m.m[r];
        const f32 len = std::sqrt(row[0] * row[0] + row[1] * row[1] + row[2] * row[2] + row[3] * row[3]);
        if (len < kTiny)
            continue;
        for (u32 c = 0; c < 4; ++c)
            row[c] /= len;
    }
}

void requestAttached(u32 id, cUnit* owner, u32 option) {
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->requestEffectKind5(id, nullptr, nullptr, owner, kNoJoint, option, 0, kEffectLine, 0);
}

bool touchesGround(const ZeVector3& at, f32 radius) {
    const sCollision* collision = sCollision::spInstance;
    // Without the collision service the answer is false, the same as for no contact.
    if (!collision)
        return false;
    ZeSphere sphere;
    sphere.x = at.x;
    sphere.y = at.y;
    sphere.z = at.z;
    sphere.r = radius;
    sCollision::CheckParam param;
    param.mListMask = kGroundList;
    param.mAttrMask = kGroundAttributes;
    return collision->overlapSphere(sphere, param);
}

// Splits a class id into its bytes, highest first: the id for digits 4007, 0x06400700, gives group
// 0x06, id 0x40, type 0x07 and kind 0. Position and rotation are left for placeRecord.
cObjSetRecord classRecord(u32 classId) {
    cObjSetRecord record;
    record.mEnabled = 1;
    record.mGroup = u8(classId >> 24);
    record.mId = u8(classId >> 16);
    record.mType = u8(classId >> 8);
    record.mKind = u8(classId);
    return record;
}

cObjSetRecord controlledRecord(u32 classId) {
    cObjSetRecord record = classRecord(classId);
    record.mHasController = 1;
    // Takes the same byte of the controller's class id that classRecord stores as mId.
    record.mControllerType = u8(uCtrlOm::kClassId >> 16);
    return record;
}

void placeRecord(cObjSetRecord& record, const ZeVector3& position, const ZeVector3& rotation) {
    for (u32 k = 0; k < 3; ++k) {
        record.mPosition[k] = position[k];
        record.mRotation[k] = rotation[k];
    }
}

}  // namespace OmShared
