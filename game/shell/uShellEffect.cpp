/*
 * Runs a shot that is an effect and a hit object at once. The set-up helpers build a contact node
 * in mHit; move then runs the flight step, the effect's own move, the late step and the hit
 * update, and move3 reports the first hit and sends the pending pad vibration. mIsEffectOn decides
 * whether the effect base takes part in move, move3 and draw. The sprite helpers serve shots that
 * draw a cell of a texture themselves.
 */
#include "uShellEffect.h"

#include "EffectDirection.h"
#include "GameShared.h"
#include "ZeProperty.h"
#include "cGameAreaHits.h"
#include "cGameAreas.h"
#include "cHitUniqueID.h"
#include "cPlayer.h"
#include "rTexture.h"
#include "sResource.h"
#include "sVelderMain.h"
#include "sVibMgr.h"
#include "uCharacter.h"
#include "uModel.h"

ZE_CLASS_DEFINE_EX(uShellEffect, uVelderEffectEdit, Effect, 0, ZeClassInfo::FlagAbstract)

namespace {

/// The local player's character when it and its controller are created or alive.
const uCharacter* shellEffectLocalCharacter() {
    const cPlayer* player = cPlayer::getLocal();
    const uCharacter* character = player ? player->getChar() : nullptr;
    return character && isLive(character) ? character : nullptr;
}

}  // namespace

cEffectShell* cEffectShell::of(cUnit* unit) { return zeCast<uShellEffect>(unit); }

const cEffectShell* cEffectShell::of(const cUnit* unit) { return zeCast<uShellEffect>(unit); }

// Returns the areas only when they have water, so one null test covers both a missing object and a
// dry area.
cGameAreas* uShellEffect::water() {
    cGameAreas* areas = cGameAreas::getInstance();
    return areas && areas->hasWater() ? areas : nullptr;
}

uShellEffect::uShellEffect() {
    uEffectEdit::init(nullptr, 0, nullptr, nullptr, 0);
    clearVibration();
}

uShellEffect::~uShellEffect() {
    releaseResources();
    mHit.mSleep = true;
    mHit.release();
}

void uShellEffect::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    list.addGroup(this, "Hit Paramter");
    list.add(P("mHit", P::TypeClass, 0, this, &mHit));
    list.add(P("mNetUniqueId", P::TypeU32, 0, this, &mNetUniqueId));
    list.addGroupEnd(this);
    uEffectEdit::registerProperties(list);
}

const char* uShellEffect::getUnitName() const { return cUnit::getUnitName(); }

void uShellEffect::clearVibration() {
    mIsVibRequested = false;
    mVibPriority = mVibLevel = 0;
    mVibStart = mVibEnd = mVibTime = 0;
    mVibPos = ZeVector3();
}

// The members are stored before the node is made, because applyHitParam reads mpHitParam during
// initContactNode. A null row is allowed: the radius and sound level become 0 and the node gets no
// attack values.
bool uShellEffect::setupHit(const ZeVector3& start, const cShellParam* row, u8 type, cUnit* owner,
                            cUnit* group) {
    mStartPos = start;
    mpHitParam = row;
    mShellType = type;
    mpOwner = owner;
    if (!initContactNode(start, start, row ? row->mHitRadius : 0.0f, group))
        return false;
    mSoundLevel = row ? row->mSoundLevel : 0;
    return true;
}

// Prepares a shot that draws itself: with mIsEffectOn off, move, move3 and draw skip the effect
// base. On false there is no usable node, and the position and direction were not set.
bool uShellEffect::setupSpriteShot(const ZeVector3& start, const ZeVector3& target, const cShellParam* row,
                                   u8 type, cUnit* owner, cUnit* group, u8 transMode) {
    setTransMode(transMode);
    setNoFogMode(true);
    if (!setupHit(start, row, type, owner, group))
        return false;
    setPos(start);
    setDir(normalisedOrSelf(target - start));
    mIsEffectOn = false;
    return true;
}

// The two points are the ends of the node's shape; setupHit passes the start twice, so its node
// begins without length. Null means that the hit set or the node could not be made.
cHitTree::Node* uShellEffect::initContactNode(const ZeVector3& from, const ZeVector3& to, f32 radius,
                                              cUnit* group, s32 shape) {
    if (!mHit.init(this, 1, false))
        return nullptr;
    cHitTree::Node* node = mHit.addNode(cHitTree::Node::TypeContact, shape);
    if (!node)
        return nullptr;
    node->setPoint(0, from);
    node->setPoint(1, to);
    // The group is the unit pointer's integer value, so nodes given the same unit share a group.
    node->mGroup = reinterpret_cast<uintptr_t>(group);
    node->mRadius = radius;
    node->mRadiusTimeNow = 0;
    node->mEntry = true;
    node->mUniqueID = cHitUniqueID::newId();
    applyHitParam(node);
    return node;
}

// Unlike initContactNode, this sets neither points nor attack values. A caller that needs them
// must apply them to the returned node, for example with applyHitParam for the attack values.
cHitTree::Node* uShellEffect::initDefaultNode(s32 shape) {
    cHitTree::Node* node =
        mHit.init(this, 1, false) ? mHit.addNode(cHitTree::Node::TypeContact, shape) : nullptr;
    if (!node)
        return nullptr;
    node->mRadius = 50.0f;
    node->mGroup = 0;
    node->mEntry = true;
    node->mUniqueID = cHitUniqueID::newId();
    return node;
}

void uShellEffect::applyHitParam(cHitTree::Node* node) const {
    if (node && mpHitParam)
        node->setAtckParam(&mpHitParam->mParam);
}

void uShellEffect::addMotionGroup(ZePropertyList& list, const char* name, f32* moveTimer, f32* speed,
                                  f32* acceleration) {
    using P = ZeProperty;
    list.addGroup(this, name);
    list.add(P("mShellType", P::TypeU8, 0, this, &mShellType));
    list.add(P("mMoveTimer", P::TypeF32, 0, this, moveTimer));
    list.add(P("mSpeed", P::TypeF32, 0, this, speed));
    list.add(P("mAcceleration", P::TypeF32, 0, this, acceleration));
    list.addGroupEnd(this);
}

// Goes from the animation to its first frame's index, then to that frame's entry and its pattern;
// null as soon as a step finds nothing.
const rEffectAnimation::Pattern* uShellEffect::firstPattern(const rEffectAnimation& table, u32 anim) {
    u32 first = 0;
    const rEffectAnimation::FrameEntry* entry =
        table.getFirstFrame(anim, first) ? table.getFrameEntry(first) : nullptr;
    return entry ? table.getPattern(entry->mPattern) : nullptr;
}

sPrim::Batch* uShellEffect::beginTexturedBatch(sPrim& prim, cTrans* context, rTexture* texture) {
    sPrim::Batch* batch = prim.beginSimple(context, 1, this);
    if (batch)
        batch->setTextureSet(prim.getTextureSetId(texture, nullptr, nullptr));
    return batch;
}

// Both pointers are overwritten without a release of what they held, so they should be empty on
// entry. Each reference is given back by releaseSpriteSheet.
void uShellEffect::loadSpriteSheet(const char* textureName, const char* animName, rTexture*& texture,
                                   rEffectAnimation*& table) {
    texture = static_cast<rTexture*>(
        velderLoadOptional(&rTexture::sClassRecord, textureName, sResource::RequestLoad));
    table = static_cast<rEffectAnimation*>(
        velderLoadOptional(&rEffectAnimation::sClassRecord, animName, sResource::RequestLoad));
}

void uShellEffect::releaseSpriteSheet(rTexture*& texture, rEffectAnimation*& table) {
    cResource::replaceRef(texture);
    cResource::replaceRef(table);
}

// The rectangle is written only on success. Null also covers an animation without a first pattern,
// so a caller must test the batch before it uses either result.
sPrim::Batch* uShellEffect::beginSpriteBatch(cTrans* context, rTexture* texture,
                                             const rEffectAnimation* table, u32 anim,
                                             sPrim::Batch::TexelRect& rect) {
    sPrim* prim = sPrim::spInstance;
    if (!texture || !table || !prim || !context)
        return nullptr;
    sPrim::Batch* batch = beginTexturedBatch(*prim, context, texture);
    if (!batch)
        return nullptr;
    const rEffectAnimation::Pattern* cell = firstPattern(*table, anim);
    if (!cell)
        return nullptr;
    rect = {cell->mX, cell->mY, cell->mW, cell->mH};
    return batch;
}

// Swaps red and blue, keeps green and scales alpha. With 0x80FF4020 and a fade of 0.5, alpha 128
// becomes 64 and the result is 0x402040FF. The fade should stay within 0 to 1: at 1.1, alpha 255
// becomes 280, and the shift keeps only its low eight bits, 24.
u32 uShellEffect::batchColor(u32 argb, f32 fade) {
    return (argb & 0x0000FF00u) | (argb >> 16 & 0xFFu) | (argb & 0xFFu) << 16 |
           u32(f32(argb >> 24) * fade) << 24;
}

// A valid joint of a model gives the joint's position; a negative or missing joint falls back to
// the unit's own origin. If the target is no coordinate unit either, pos keeps its old value, so
// the caller must have set it.
void uShellEffect::readTargetPos(const cUnit* target, s32 joint, ZeVector3& pos) {
    const auto* model = zeCast<uModel>(target);
    if (model && joint >= 0 && model->getJoint(u32(joint)))
        model->getJointWorldPos(pos, u32(joint));
    else if (const auto* coord = zeCast<uCoord>(target))
        pos = coord->getOwnWorldMatrix().translation();
}

// Two draw modes go into the last argument as bits: with reduction and fog both switched off it is
// 0x1002. setupSpriteShot switches fog off, which gives the 0x1000 part.
u32 uShellEffect::getSpriteKey() const {
    return effectPackKey(0, 4, 1, 0, 0, (getNoReductionMode() ? 0x2u : 0u) | (getNoFogMode() ? 0x1000u : 0u));
}

void uShellEffect::init() {
    // A shot that is not ready is killed here, with its hit set put to sleep first.
    if (!isReady()) {
        mHit.mSleep = true;
        kill();
        return;
    }
    clearVibration();
}

// Ends the flight: a scheduled effect only sleeps and goes on (true); any other shot ends.
bool uShellEffect::endFlight() {
    mControlStatus = 0;
    // True lets move go on with the frame's remaining steps. The hit set is not put to sleep on
    // this path, unlike on the one below.
    if (getSchedulerMode()) {
        setSleep(true);
        return true;
    }
    mHit.mSleep = true;
    kill();
    return false;
}

// Each frame: a shot that leaves the game area ends; otherwise the type's flight, the effect's own move
// while it shows, the late step and the hit set's update. A step that answers false ends the flight (a
// scheduled effect only sleeps).
void uShellEffect::move() {
    // Without an area object there is no limit, and the shot flies on.
    if (const cGameAreaHits* area = cGameAreaHits::getInstance(); area && !area->isInsideBox(mPos)) {
        mHit.mSleep = true;
        kill();
        return;
    }
    // endFlight runs only when moveShell answers false. A scheduled effect gets true from it and
    // carries on below; any other shot has been killed by then and leaves here.
    if (!moveShell() && !endFlight())
        return;
    if (mIsEffectOn) {
        uEffectEdit::move();
        // The effect's move may have ended this very unit, in which case the late step and the hit
        // update must not run any more.
        if (!isLive(this)) {
            mControlStatus = 0;
            mHit.mSleep = true;
            return;
        }
    }
    if (!moveLate() && !endFlight())
        return;
    // Comes after both flight steps, since either may have moved the nodes.
    mHit.update();
}

// The owner can die before its shot does. Clearing the pointer at the start of move3 and after
// fetchForce keeps later steps, such as the alert in dispatchHit, from using a dead unit.
void uShellEffect::dropDeadOwner() {
    if (mpOwner && !isLive(mpOwner))
        mpOwner = nullptr;
}

void uShellEffect::move3() {
    dropDeadOwner();
    if (mIsEffectOn)
        uEffectEdit::move3();
    mHit.updateActive();
    dispatchHit();
    // Last in the frame's work, so a vibration that a hit hook requests goes out in this same
    // call.
    flushPadVibration();
}

// The first contact node that struck something alerts the owner's enemies and calls the wall hook (a hit
// on the scene alone) or the character hook.
void uShellEffect::dispatchHit() {
    for (u32 i = 0; i < mHit.getNum(); ++i) {
        cHitTree::Node* node = mHit.getNode(i);
        if (!isNodeHit(node) || node->mType != cHitTree::Node::TypeContact)
            continue;
        cAtckParam* record = node->getAtckParam();
        // A node without an attack record does not end the search; the next node is tried.
        if (!record)
            continue;
        if (auto* owner = zeCast<uCharacter>(mpOwner))
            owner->alertEnemies(record->mPos, mSoundLevel);
        // A contact that struck both the scene and a unit has a non-zero index and goes to the
        // character hook, so the unit takes precedence over the wall.
        if (record->mScrHitFlag && record->mHitUnitIndex == 0) {
            onHitGeometry(record->mPos, record->mScrNormal, record->mScrAttr, u8(record->mScrMaterial));
        } else {
            // The struck node can be missing, so onHitCharacter has to accept a null unit.
            cUnit* unit = record->mpDmgNode ? record->mpDmgNode->mpUnit : nullptr;
            // The hook gets the reverse of the recorded vector: (1, 2, 3) arrives as (-1, -2, -3).
            onHitCharacter(record->mPos, ZeVector3(-record->mVec.x, -record->mVec.y, -record->mVec.z), unit,
                           u8(record->mObjMaterial));
        }
        return;
    }
}

void uShellEffect::fetchForce() {
    uEffectEdit::fetchForce();
    dropDeadOwner();
}

void uShellEffect::draw(cTrans* context) {
    if (mIsEffectOn)
        uEffectEdit::draw(context);
}

// Holds at most one request until flushPadVibration sends it. The start and end strengths are full
// within `range` of the local character and fall off beyond it: at range 1000 and distance 4000
// the scale is 0.25, so a start of 200 is stored as 50. The level and time are not scaled, and
// without a local character the scale stays 1.
void uShellEffect::requestPadVibration(u8 level, u16 start, u16 end, u16 time, const ZeVector3& pos,
                                       u8 priority, f32 range) {
    const uCharacter* local = shellEffectLocalCharacter();
    f32 scale = 1.0f;
    if (local) {
        const f32 distance = length(pos - local->getPos());
        // A distance of 0 is handled apart to avoid dividing by it.
        scale = distance > 0.0f ? range / distance : 1.0f;
        if (scale > 1.0f)
            scale = 1.0f;
    }
    // A pending request of no lower priority gives way only to a nearer one.
    bool take = !mIsVibRequested || mVibPriority < priority;
    // With priority 2 pending at distance 500, a request of priority 1 at distance 300 replaces
    // it, while one at 600 is dropped. Without a local character there is no distance to compare,
    // so only a higher priority can replace a pending request.
    if (!take && local)
        take = length(mVibPos - local->getPos()) > length(pos - local->getPos());
    if (!take)
        return;
    mIsVibRequested = true;
    mVibPriority = priority;
    mVibLevel = level;
    mVibStart = u16(f32(start) * scale);
    mVibEnd = u16(f32(end) * scale);
    mVibTime = time;
    mVibPos = pos;
}

void uShellEffect::flushPadVibration() {
    if (!mIsVibRequested)
        return;
    // Without a vibration manager the request is dropped, not kept for a later frame, as the flag
    // is cleared either way.
    if (sVibMgr::spInstance)
        sVibMgr::spInstance->requestPadWorld(mVibLevel, mVibStart, mVibEnd, mVibTime, mVibPos, mVibPriority,
                                             -1.0f);
    // Clearing the flag is enough: the next request is then taken whatever its priority and
    // overwrites the old values.
    mIsVibRequested = false;
}
