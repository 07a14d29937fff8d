/*
 * Drives a thrown mine through its actions: it lobs through the air, unfolds where it settles,
 * crawls along its heading and explodes. Each update runs the fuse, applies the action requested
 * last, and lets modeAction dispatch on mRno2, while mRno3 counts the steps inside an action. The
 * contact and damage callbacks trigger a blast only by posting a request, so it starts in a later
 * pass through update. All phases share three hit nodes reached by index, the adjuster mScrAdj
 * whose height and radius size the capsules, and one resource set common to all mines.
 */
#include "uShellModel0B.h"

#include "GameMath.h"
#include "GameShared.h"
#include "ZeProperty.h"
#include "ZeShapes.h"
#include "cGameAreas.h"
#include "cHitParam.h"
#include "cHitUniqueID.h"
#include "cModelShell.h"
#include "cResMan.h"
#include "cShellResSets.h"
#include "cTrans.h"
#include "rTexture.h"
#include "sCollision.h"
#include "sItemManager.h"
#include "sNetRuleMediator.h"
#include "sNetwork.h"
#include "sShaderNames.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uShellEffectAE.h"

#include <algorithm>
#include <cmath>

ZE_CLASS_DEFINE(uShellModel0B, uShellModel01, Unit)

bool cModelShell::isCrawlingMine(const cUnit* unit) { return zeCast<uShellModel0B>(unit) != nullptr; }

namespace {

constexpr u8 kSh0BBlastType = 15;
constexpr u8 kSh0BWaterBurst = 2;
constexpr u32 kCollisionAttr = 0x18F400;
constexpr u32 kMineMaterial = 1;  // the model part drawn with the variant texture
constexpr s32 kDeployMotion = 2;
// Height above the mine of the sensor's upper end, reached at the end of actDeploy and kept by
// actCrawl.
constexpr f32 kSensorTop = 170.0f;
// Holds each effect id that actDeploy and spawnExplosionEffects request. An id added there belongs
// here too, since requestResources hands this list to the resource set.
const u32 kSh0BEffects[] = {0x03000021, 0x040000E4, 0x03000016, 0x03000022, 0x04000125, 0x04000129};
// The index here is also the slot in the resource set, in mpVariantTex and in mTexNo. The online
// choice masks with 3, so it reaches indexes 0 to 3.
const char* const kVariantNames[uShellModel0B::kVariantNum] = {
    "model\\sh\\sh0b\\sh0b_BM-01_A", "model\\sh\\sh0b\\sh0b_BM-01_B", "model\\sh\\sh0b\\sh0b_BM-01_C",
    "model\\sh\\sh0b\\sh0b_BM-01_D"};
// Shared by every mine. Each instance records its own request in mIsResRequested and gives it back
// once in its destructor.
cResMan sSh0BResMan;

// Avoids dividing by a length near zero. actFly passes the vector as its own fallback, so a
// degenerate normal adds next to nothing to the position; afterTransform falls back to straight
// down.
ZeVector3 normalisedOr(const ZeVector3& v, const ZeVector3& fallback) {
    const f32 l = length(v);
    return l >= kTiny ? v * (1.0f / l) : fallback;
}

}  // namespace

// Start and target are both the origin here, so the direction and with it the speed stay zero.
uShellModel0B::uShellModel0B() {
    mType = 0;
    mKind = 0;
    mpResMan = &sSh0BResMan;
    setup(ZeVector3(), ZeVector3(), nullptr, nullptr, false);
}

// The base constructor has already run when this body starts, so the resource set, unit code and
// flight values written here are the ones that stand.
uShellModel0B::uShellModel0B(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group,
                             bool isCopy)
    : uShellModel01(start, target, owner, group, kMineType, isCopy) {
    mpResMan = &sSh0BResMan;
    setUnitCode(kModelId, kMineType);
    setup(start, target, owner, group, isCopy);
}

// Stops the looping crawl sound that actCrawl starts with the same request and number 1. This must
// come before the release, because the request is looked up in the shared set.
uShellModel0B::~uShellModel0B() {
    if (sVelderSound* sound = sVelderSound::spInstance)
        if (rSoundRequest* request = sSh0BResMan.getSound(0))
            sound->stopSe(request, 1, this);
    releaseOnce(mIsResRequested, [] { releaseResources(); });
}

// The chain stops at the first failure and leaves what was already filled in place; cleaning up is
// left to the caller. The effect list is passed as bytes: six ids of four bytes make 24.
bool uShellModel0B::requestResources() {
    if (!sSh0BResMan.create(kVariantNum) || !sSh0BResMan.setModel("model\\sh\\sh0B\\sh0B") ||
        !sSh0BResMan.setMotion("motion\\sh\\sh0B\\sh0B", 0) ||
        !sSh0BResMan.setObjAdj("collision\\sh\\sh0b\\sh0b") ||
        !sSh0BResMan.setSe("SH\\SH_0B08\\SH_0B08", 0) ||
        !sSh0BResMan.setSe("MT\\MT_HAVOK_WP_080B\\MT_HAVOK_WP_080B", kLandSeSlot) ||
        !sSh0BResMan.setSe("WP_COMMON\\WP_COMMON_00\\WP_COMMON_00", kCommonSeSlot) ||
        !sSh0BResMan.setEffectList(reinterpret_cast<const u8*>(kSh0BEffects), u32(sizeof(kSh0BEffects))))
        return false;
    for (u32 i = 0; i < kVariantNum; ++i) {
        if (!sSh0BResMan.setOther(i, &rTexture::sClassRecord, kVariantNames[i]))
            return false;
    }
    // The weak blast on water spawns this burst through addBurst, so its resources have to come in
    // together with the mine's.
    return uShellEffectAE::requestResources(kSh0BWaterBurst);
}

void uShellModel0B::releaseResources() {
    sSh0BResMan.release();
    uShellEffectAE::releaseResources(kSh0BWaterBurst);
}

// The one test behind onAttackContact, filterDamage and onHitCharacter. An empty mech fails it, so
// a flying mine bounces off or settles on it instead of exploding.
bool uShellModel0B::isTriggerUnit(const cUnit* unit) {
    const auto* character = zeCast<uCharacter>(unit);
    if (!character)
        return false;
    return character->mGroup == GroupHuman || character->mGroup == GroupCreature ||
           (character->mGroup == GroupMech && (character->mStatus & StatusAboard));
}

// Aims the lob from `start` at `target` at the flight speed; the fuse runs from the throw.
void uShellModel0B::setup(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group,
                          bool isCopy) {
    const cShellParam& shot = kParamTable[kMineType].mShot;
    mpGroupUnit = group;
    setPos(start);
    mStartPos = start;
    setAttackParam(&shot.mParam);
    mDir = target - start;
    mFTimer0 = length(mDir) / kFlightSpeed;
    // When start and target nearly coincide the raw difference is kept, because dividing by its
    // length would blow up.
    if (length(mDir) >= kTiny)
        mDir = mDir * (1.0f / length(mDir));
    setQuat(arcRotation(ZeVector3(0.0f, 0.0f, 1.0f), mDir));
    mJump.mRno = cJump::PhaseOff;
    mSpd = mDir * kFlightSpeed;
    // Stays clear during the flight; actDeploy sets it when the mine arms.
    mUCharFlag1 &= ~Flag1Alive;
    mScrAdj.setup(10.0f, 20.0f, ZeVector3(), kCollisionAttr, 1);
    mpHitParent = owner;
    // This fuse covers the flight only; actCrawl loads the timer again with kCrawlFuse.
    mMoveTimer = kFlightFuse;
    mShellType = kMineType;
    mContactAttr = 0;
    mSpeed = kFlightSpeed;
    mAcceleration = 0.0f;
    mChangeCtrlTimer = 10.0f;
    mSoundLevel = shot.mSoundLevel;
    mTurnStep = 0;
    // Needs both mDir and the rotation set above, since it measures the direction against the
    // mine's yaw.
    mCrawlSpeed = calcCrawlSpeed();
    mAirAccel = ZeVector3(0.0f, -0.01f, 0.0f);
    mGroundPush = ZeVector3();
    mBounceSeTimer = 0.0f;
    registerThrow(start, target, isCopy);
}

// Projects the throw direction onto the horizontal heading, so a steep throw gives a slow crawl. A
// level throw along +Z has mDir (0, 0, 1) and yaw 0 and gives 4; one pitched up by 60 degrees has
// z = 0.5 and gives 2; one straight up gives 0.
f32 uShellModel0B::calcCrawlSpeed() const {
    const f32 yaw = getAngle().y;
    return 4.0f * (mDir.x * std::sin(yaw) + mDir.z * std::cos(yaw));
}

void uShellModel0B::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    list.addGroup(this, "ShellModel0B Parameter");
    list.add(P("mMoveTimer", P::TypeF32, 0, this, &mMoveTimer));
    list.add(P("mChangeCtrlTimer", P::TypeF32, 0, this, &mChangeCtrlTimer));
    list.add(P("mDir", P::TypeVector3, P::FlagReadOnly, this, &mDir));
    list.add(P("mSpeed", P::TypeF32, 0, this, &mSpeed));
    list.add(P("mAcceleration", P::TypeF32, 0, this, &mAcceleration));
    list.addGroupEnd(this);
    uShellModel::registerProperties(list);
}

// The base call goes first so that the variant texture bound afterwards is the one that remains.
// Without a texture for the variant, the base's binding is left alone.
void uShellModel0B::applyMaterial(cTrans* ctx, cMaterial* material) {
    uShellModel01::applyMaterial(ctx, material);
    const rTexture* texture = mTexNo < kVariantNum ? mpVariantTex[mTexNo] : nullptr;
    if (texture && material && material == getMaterial(kMineMaterial))
        ctx->setTexture(CvSamplerAlbedoMap, texture->getTexture());
}

// Builds the mine from the shared set and adds three capsule nodes. Their order fixes the indexes
// used everywhere else: 0 is the attack, 1 the body that takes damage, 2 the sensor. Adding or
// moving a node means changing each getNode call and the loop in spawnExplosionEffects.
bool uShellModel0B::bindResources() {
    // Held also when the request fails part way: the destructor releases what it filled.
    mIsResRequested = true;
    if (!requestResources())
        return false;
    if (!sSh0BResMan.applyModel(this) || !sSh0BResMan.applyMotion(this, 0) || !sSh0BResMan.applyObjAdj(this))
        return false;
    for (u32 slot : {0u, kLandSeSlot, kCommonSeSlot}) {
        if (!sSh0BResMan.applySound(this, slot))
            return false;
    }
    // The attack capsule begins at the thrower's joint 0, so the first contact test also covers
    // the gap between thrower and mine. Without an owner model both ends sit at the mine.
    ZeVector3 from = getPos();
    if (const auto* owner = zeCast<uModel>(mpHitParent))
        owner->getJointWorldPos(from, 0);
    if (!mHit.init(this, 3, true))
        return false;
    for (u32 i = 0; i < kVariantNum; ++i)
        mpVariantTex[i] = zeCast<rTexture>(sSh0BResMan.getOther(i));
    const f32 radius = kParamTable[kMineType].mShot.mHitRadius;
    if (cHitTree::Node* attack = mHit.addNode(cHitTree::Node::TypeContact, cHitTree::Node::ShapeCapsule)) {
        attack->setPoint(0, from);
        attack->setPoint(1, getPos());
        attack->mRadius = radius;
        attack->mRadiusTimeNow = 0;
        // While this names the thrower's group the attack spares that side; actDeploy clears it.
        attack->mGroup = reinterpret_cast<uintptr_t>(mpGroupUnit);
        attack->mEntry = true;
        attack->mAttr = 1;
        attack->mUniqueID = cHitUniqueID::newId();
        applyAttackParam(attack);
    }
    if (cHitTree::Node* body = mHit.addNode(cHitTree::Node::TypeDamage, cHitTree::Node::ShapeCapsule)) {
        body->setPoint(0, getPos());
        body->setPoint(1, getPos());
        body->mRadius = radius;
        body->mRadiusTimeNow = 0;
        // Group 0 from the start, so attacks from the mine's own side reach the body as well.
        body->mGroup = 0;
        body->mEntry = true;
        if (body->mpAtckParam)
            body->mpAtckParam->mParam.DestructionLevel = kDestructionMask;
        body->mAttr |= cHitAttr::LowNoTeam;
    }
    // Unlike the other two nodes, whose points are world positions, this one is tied to the owner
    // and takes points relative to the mine. It deals no damage and stays out of the contact tests
    // until actDeploy enters it.
    if (cHitTree::Node* sensor = mHit.addNode(cHitTree::Node::TypeContact, cHitTree::Node::ShapeCapsule)) {
        sensor->mJnt0 = cHitTree::Node::kJointOwner;
        sensor->mJnt1 = cHitTree::Node::kJointOwner;
        sensor->setPoint(0, ZeVector3(0.0f, 30.0f, 0.0f));
        sensor->setPoint(1, ZeVector3(0.0f, 30.0f, 0.0f));
        sensor->mRadius = radius;
        sensor->mRadiusTimeNow = 0;
        sensor->mGroup = reinterpret_cast<uintptr_t>(mpGroupUnit);
        if (sensor->mpAtckParam)
            sensor->mpAtckParam->mParam.Point = 0;
        sensor->mEntry = false;
        sensor->mUniqueID = cHitUniqueID::newId();
    }
    return true;
}

void uShellModel0B::initRoutine() {
    uShellModel01::initRoutine();
    // The base routine can leave the mine in another state; the flight is then not started.
    if (getState() != StateAlive)
        return;
    mpResMan = &sSh0BResMan;
    mRno0 = RoutineUpdate;
    mRno2 = ActFly;
    mSensorSide = 0;
    // The unfold motion is put in place at the throw already, but gets its playing speed only when
    // actDeploy begins.
    uModel::setMotion(0, kDeployMotion, 10.0f, 0.0f, 0.0f, 4);
    // The owner byte and the host's number exist only in a session; offline every mine shows variant 0.
    mTexNo = 0;
    if (sNetwork::isOnlinePlay()) {
        const u32 host =
            sNetRuleMediator::spInstance ? sNetRuleMediator::spInstance->mSessionRule.hostRandom : 0;
        // Owner and host number are summed and the low two bits kept. Owner 5 with a host number
        // of 0x1FE gives 5 + 254 = 259, and 259 & 3 = 3, the last variant.
        mTexNo = u8((mItemStatus.mOwner + (host & 0xFF)) & 3);
    }
    mUCharFlag0 |= Flag0Radar;
    // The object adjuster is woken only for the crawl, and actExplode puts it back to sleep.
    mObjAdj.mSleep = true;
}

// Each frame: the fuse (stopped while the mine unfolds), the timers and the action, then the crawl's
// push out of the stage.
void uShellModel0B::update() {
    const f32 dt = frameStep();
    // The fuse skips an exploding mine because a spent timer requests the blast on each update,
    // which would otherwise keep asking for it again.
    if (mRno2 != ActDeploy && !isExploding()) {
        if (mMoveTimer > 0.0f)
            mMoveTimer -= dt;
        else
            requestAction(ModeAction, ActExplode);
    }
    countDownControl(mChangeCtrlTimer, dt);
    mBounceSeTimer = std::max(mBounceSeTimer - dt, 0.0f);
    // Runs before the action so that requests from the fuse above and from callbacks since the
    // last update take effect now. A request made inside an action waits for the next update.
    applyActionRequest();
    runMode();
    // Only the crawl is corrected this way; the lob resolves its stage contacts itself in actFly.
    // It must follow runMode, which sets the speed for this step.
    if (mRno2 == ActCrawl) {
        ZeVector3 pos = getPos();
        const u32 flags = mScrAdj.adjust(mOldPos, pos, getQuat());
        mScrAdj.applyObjAdj(pos, flags);
        setPos(pos);
    }
}

// Covers the weak and the strong blast. update, receiveHit, afterTransform and applyBombUpdate all
// hold back on it, so a blast under way is not disturbed by them.
bool uShellModel0B::isExploding() const { return mRno2 == ActExplode || mRno2 == ActExplodeStrong; }

void uShellModel0B::modeAction() {
    switch (mRno2) {
    case ActExplode:
        actExplode(0);
        break;
    case ActExplodeStrong:
        actExplode(1);
        break;
    case ActFly:
        // The lob's step works in a whole frame's displacement; the speed goes back to per-frame-step units.
        actFly();
        // With a step of 2, a displacement of 6 becomes a speed of 3, which onAttackContact
        // multiplies by the step again to back the mine out. A step of zero keeps the value, as
        // there is nothing to divide by.
        if (const f32 dt = frameStep(); dt != 0.0f)
            mSpd = mSpd * (1.0f / dt);
        break;
    case ActDeploy:
        actDeploy();
        break;
    case ActCrawl:
        actCrawl();
        break;
    default:
        break;
    }
}

// Tells a stage contact from a unit contact: the block is returned only if the node was hit, is an
// attack node and carries the stage flag. The caller reads hit position, normal, attribute and
// material from it.
const cAtckParam* uShellModel0B::stageContact(const cHitTree::Node* node) {
    if (!isNodeHit(node) || !isAttackNode(node))
        return nullptr;
    const cAtckParam* block = node->getAtckParam();
    return block && block->mScrHitFlag ? block : nullptr;
}

// The lob: a wall throws the mine back at half speed; a floor settles it upright to unfold, or sets it off
// on water. Online, the other machines learn where it came down.
void uShellModel0B::actFly() {
    const f32 dt = frameStep();
    stepBallistic(dt, mSpd);
    // Tests the path the mine is about to cover, so it needs the displacement stepBallistic has
    // just written to mSpd.
    crossWater(getPos(), getPos() + mSpd);
    cHitTree::Node* attack = mHit.getNode(0);
    const cAtckParam* block = stageContact(attack);
    if (!block)
        return;
    mContactAttr = block->mScrAttr;
    const ZeVector3 point = block->mScrHitPos;
    const ZeVector3 normal = block->mScrNormal;
    const s32 material = block->mScrMaterial;
    ZeVector3 from;
    // Neither of the two low bits means a wall, so the mine stays in flight; either one leads to
    // the landing below.
    if ((mContactAttr & 3) == 0) {
        requestAction(ModeAction, ActFly);
        // Puts the mine slightly more than its radius off the wall, so the capsule no longer
        // touches it. A radius of 20 gives 21 units.
        setPos(point + normalisedOr(normal, normal) * (attack->mRadius * 1.05f));
        // The copy keeps the incoming velocity intact while reflectVector writes its result into
        // mFlySpd.
        const ZeVector3 flight = mFlySpd;
        reflectVector(mFlySpd, flight, normal, 0.5f);
        mOldPos = attack->getJointPos(0, from);
        // mSpd still holds the displacement into the wall, so it is worked out again from the
        // reflected velocity.
        stepBallistic(dt, mSpd);
        if (mBounceSeTimer <= 0.0f) {
            if (sVelderSound* sound = sVelderSound::spInstance)
                if (rSoundRequest* request = sSh0BResMan.getSound(kLandSeSlot))
                    sound->playSeAt(request, 2, this, getPos(), this, 1);
        }
        // Restarts on silent bounces too, so the sound returns only after a gap of ten frames.
        // With bounces at frames 0, 6 and 12, only the first is heard.
        mBounceSeTimer = 10.0f;
        return;
    }
    const bool toWater = material == s32(kWaterMaterial);
    requestAction(ModeAction, toWater ? u8(ActExplode) : u8(ActDeploy));
    setPos(point);
    mSpd = ZeVector3();
    mSpeed = 0.0f;
    const f32 yaw = getAngle().y;
    // Keeps the yaw alone and drops pitch and roll, so the mine stands level. A yaw of 90 degrees
    // gives the forward vector (1, 0, 0).
    setQuat(arcRotation(ZeVector3(0.0f, 0.0f, 1.0f), ZeVector3(std::sin(yaw), 0.0f, std::cos(yaw))));
    // A new attack id separates the landed mine's contacts from those of the flight.
    attack->mUniqueID = cHitUniqueID::newId();
    sItemManager* items = sItemManager::spInstance;
    if (!sNetwork::isOnlinePlay() || !items)
        return;
    if (toWater)
        items->requestBombTrigger(this, 3, 0, 0, getPos(), 1);
    else
        items->requestBombUpdate(this, 3, 0, 0, getPos(), getQuat());
}

// Unfolds where it settled: the sensor switches on as the motion nears its end, then rises to its full
// height over ten frames; anything that touches it on the way sets the mine off.
void uShellModel0B::actDeploy() {
    cHitTree::Node* sensor = mHit.getNode(2);
    if (mRno3 == 0) {
        // Armed: from now on the mine's attack hits its own side too.
        if (cHitTree::Node* attack = mHit.getNode(0))
            attack->mGroup = 0;
        mUCharFlag1 |= Flag1Alive;
        getMotion(0).mSpeed = mBaseMotSpd;
        mRno3 = 1;
        return;
    }
    if (mRno3 == 1) {
        const Motion& motion = getMotion(0);
        // Waits until 38 frames of the motion remain: with 100 frames in all, the sensor comes on
        // at frame 62.
        if (motion.mFrame + 38.0f < motion.mFrameMax)
            return;
        const ZeVector3 pos = getPos();
        if (sVelderSound* sound = sVelderSound::spInstance)
            if (rSoundRequest* request = sSh0BResMan.getSound(0))
                sound->playSeAt(request, 0, this, pos, this, 1);
        mFTimer0 = 0.0f;
        if (sensor)
            sensor->mEntry = true;
        // No unfold effect in shallow water; the deep-water one under deep water.
        const cGameAreas* area = cGameAreas::getInstance();
        u32 unfold = 0x03000021;
        // Deep water is tested first; in the other order a deep point that also counts as under
        // water would lose its effect.
        if (area && area->isDeepUnderWater(pos))
            unfold = 0x03000022;
        else if (area && area->isUnderWater(pos))
            unfold = 0;
        if (sVelderEffect* effect = sVelderEffect::getInstance(); effect && unfold)
            effect->requestEffectKind3(unfold, &pos, nullptr, nullptr, 0, 0, 0, kEffectLine);
        mRno3 = 2;
        return;
    }
    // Tested before the timer moves on, so the update that reaches ten frames still sets the full
    // height and radius before the crawl is requested.
    if (mFTimer0 >= 10.0f) {
        if (sensor)
            sensor->mEntry = false;
        requestAction(ModeAction, ActCrawl);
        return;
    }
    mFTimer0 += frameStep();
    // At 5 frames d is 0.5, the height 85 and the radius 25. At 1 frame the height is 17, but the
    // sensor's upper end is held at 30, the height of its lower end.
    const f32 d = std::min(mFTimer0 * 0.1f, 1.0f);
    const f32 h = kSensorTop * d;
    if (sensor) {
        const cAtckParam* block = sensor->getAtckParam();
        if (isNodeHit(sensor) || (block && block->mScrHitFlag))
            requestAction(ModeAction, ActExplode);
        else
            sensor->setPoint(1, ZeVector3(0.0f, std::max(h, 30.0f), 0.0f));
    }
    // afterTransform sizes the attack and body capsules from these two values, so they grow along
    // with the sensor.
    mScrAdj.mHeight = h;
    mScrAdj.mRadius = 50.0f * d;
}

// Crawls along its heading for the type's fuse, then stops and goes off ten frames later; water under it
// or the stage touching its sensor sets it off sooner. Offline it wanders as it goes.
void uShellModel0B::actCrawl() {
    const f32 dt = frameStep();
    cHitTree::Node* sensor = mHit.getNode(2);
    if (mRno3 == 0) {
        ZeMatrix rotation;
        rotation.setRotationZXY(getAngle());
        // Turns the local forward speed into a world vector with the mine's angles; from here on
        // mSpd is steered in world space.
        mSpd = transformVector(ZeVector3(0.0f, 0.0f, mCrawlSpeed), rotation);
        mSpeed = mCrawlSpeed;
        // Two clocks run during the crawl: this one ends it with a stop and a short wait, while
        // mMoveTimer, counted in update, requests the blast directly if it runs out first.
        mFTimer0 = getFuse(mShellType);
        mMoveTimer = kCrawlFuse;
        mObjAdj.mSleep = false;
        // The sensor changes from a wide column into a thin feeler between heights 100 and 170, so
        // stage parts lower than that do not reach it.
        if (sensor) {
            sensor->setPoint(0, ZeVector3(0.0f, kSensorTop, 0.0f));
            sensor->setPoint(1, ZeVector3(0.0f, 100.0f, 0.0f));
            sensor->mRadius = 1.0f;
            sensor->mRadiusTimeNow = 0;
            sensor->mEntry = true;
        }
        if (sVelderSound* sound = sVelderSound::spInstance)
            if (rSoundRequest* request = sSh0BResMan.getSound(0)) {
                sound->playSeJoint(request, 1, this, this, -1, this, 1);
                sound->setSeParam14(request, 1, this, 0.0f, 0);
            }
        // Falls through to the next step, so the crawl starts moving in the same update.
        mRno3 = 1;
    }
    // The sensor sweeps the two diagonals in turn, one a frame.
    if (mRno3 == 1) {
        if (mFTimer0 > 0.0f) {
            static const ZeVector3 kTop[2] = {ZeVector3(30.0f, 0.0f, 30.0f), ZeVector3(-30.0f, 0.0f, 30.0f)};
            static const ZeVector3 kBottom[2] = {ZeVector3(-12.0f, 0.0f, -12.0f),
                                                 ZeVector3(12.0f, 0.0f, -12.0f)};
            // Side 0 runs from (30, 170, 30) down to (-12, 100, -12), side 1 is its mirror in x.
            // Both lean forward, so the upper end meets a wall ahead first.
            const u32 side = mSensorSide & 1;
            if (sensor) {
                sensor->setPoint(0, kTop[side] + ZeVector3(0.0f, kSensorTop, 0.0f));
                sensor->setPoint(1, kBottom[side] + ZeVector3(0.0f, 100.0f, 0.0f));
            }
            mSensorSide = u8(1 - side);
            mFTimer0 -= dt;
            mContactAttr = mScrAdj.mHitFlag;
            if ((mContactAttr & 1) && mScrAdj.mFloorMaterial == s32(kWaterMaterial))
                requestAction(ModeAction, ActExplode);
            // On the ground the slope pushes it; in the air it falls.
            if (mContactAttr & 0xF) {
                calcGroundPush();
                mSpd = mSpd + mGroundPush;
            } else {
                mSpd = mSpd + mAirAccel;
            }
            if (stageContact(sensor))
                requestAction(ModeAction, ActExplode);
        } else {
            mFTimer1 = 10.0f;
            mSpd = ZeVector3();
            mRno3 = 2;
        }
    } else if (mFTimer1 > 0.0f) {
        mFTimer1 -= dt;
    } else {
        requestAction(ModeAction, ActExplode);
    }
    // Online the mine makes no randomly drawn turns, so its heading stays as thrown.
    if (!sNetwork::isOnlinePlay())
        wander();
}

// Draws a turn of up to two seconds (at least ten frames), rarely toward the local player and otherwise
// away from them (a negative step), and turns the crawl with the mine.
void uShellModel0B::wander() {
    if (mTurnStep == 0) {
        const sMain* main = sMain::spInstance;
        // At 60 frames a second the span is 120: a draw of 125 gives 5, raised to 10 frames. The
        // turn goes toward the player for 6 of the 120 remainders, one time in twenty. The lower
        // bound of 1 keeps the modulo from dividing by zero.
        const u32 span = std::max(u32((main ? main->getFps() : 60.0f) * 2.0f), 1u);
        mTimer0 = s16(std::max(sVelderMain::drawRandom() % span, 10u));
        mIsTurnToPlayer = u16(sVelderMain::drawRandom() % span) < 6 ? 1 : 0;
        mTurnStep = 1;
        return;
    }
    if (mTimer0 <= 0) {
        mTurnStep = 0;
        return;
    }
    --mTimer0;
    ZeMatrix world = getOwnWorldMatrix();
    // Clears the translation so that the inverse holds rotation only and the position cannot leak
    // into the speed.
    world.setRow(3, ZeVector3(), 1.0f);
    // The speed is taken into the mine's own frame before the turn and brought back with the new
    // yaw after it. Sideways and vertical parts gained from the ground push turn along instead of
    // being lost.
    const ZeVector3 local = transformVector(mSpd, inverse(world));
    turnTowardPlayer(mIsTurnToPlayer ? 4 : -4, 0);
    mSpd = turnVecY(local, getAngle().y);
}

// A random push along the slope's normal under the crawling mine; online only its height is kept.
void uShellModel0B::calcGroundPush() {
    const u32 low = sVelderMain::drawRandom() & 0xF;
    // Of the 16 values, 0 to 9 give no push, 10 to 12 give 0.04 and 13 to 15 give 0.06. On flat
    // ground a draw of 14 yields (0, 0.06, 0), which actCrawl adds to the speed.
    const f32 factor = low < 10 ? 0.0f : low <= 12 ? 0.04f : 0.06f;
    const ZeVector4& plane = mScrAdj.mHitPlane;
    mGroundPush = ZeVector3(plane.x, plane.y, plane.z) * factor;
    if (sNetwork::isOnlinePlay()) {
        mGroundPush.x = 0.0f;
        mGroundPush.z = 0.0f;
    }
}

// Serves both explosion actions. The online trigger carries the same arguments for the weak and
// the strong blast.
void uShellModel0B::actExplode(u8 kind) {
    hideThenEnd(10.0f, [&] {
        mObjAdj.mSleep = true;
        spawnExplosionEffects(kind);
        if (sItemManager* items = sItemManager::spInstance; items && sNetwork::isOnlinePlay())
            items->requestBombTrigger(this, 3, 0, 0, getPos(), 1);
    });
}

// The flash, sound, pad shake and blast of a blast of `kind` (1 the strong one); the weak blast on water is
// only a burst of spray.
void uShellModel0B::spawnExplosionEffects(u8 kind) {
    ZeVector3 ground = getPos();
    // Works on a copy of the position, so the blast stays at the mine. A material of -1 leads to
    // the effect that needs no ground.
    const s32 material = checkGround(ground, 200.0f, -50.0f);
    const ZeVector3 pos = getPos();
    sVelderSound* sound = sVelderSound::spInstance;
    rSoundRequest* crawlSe = sSh0BResMan.getSound(0);
    if (sound && crawlSe)
        sound->stopSe(crawlSe, 1, this);
    sVelderEffect* effect = sVelderEffect::getInstance();
    const cGameAreas* area = cGameAreas::getInstance();
    const bool onWater = material == s32(kWaterMaterial);
    if (area && area->isUnderWater(pos)) {
        const u32 id = kind ? 0x04000129 : 0x04000125;
        if (effect)
            effect->requestEffectKind4(id, 33, &pos, nullptr, nullptr, 0, 0, 0, kEffectLine);
        if (sound)
            sound->playSeByNameAt(kShellWaterBank, kind ? 25 : 24, this, pos, this, 0);
        ZeVector3 crossing;
        // Searches straight down from 10000 units above to find the surface over the mine, where a
        // second effect and sound are played.
        if (area->getWaterCrossing(crossing, pos + ZeVector3(0.0f, 10000.0f, 0.0f), pos)) {
            if (effect)
                effect->requestEffectKind4(id, 9, &crossing, nullptr, nullptr, 0, 0, 0, kEffectLine);
            if (sound) {
                const ZeVector3 above = crossing + ZeVector3(0.0f, 10.0f, 0.0f);
                sound->playSeByNameAt(kShellWaterBank, kind ? 22 : 21, this, above, this, 0);
                if (!kind)
                    sound->playSeByNameAt(kShellWaterBank, 32, this, above, nullptr, 0);
            }
        }
    } else if (effect && !(kind == 0 && onWater)) {
        if (material == -1)
            effect->requestEffectKind3(0x03000016, &pos, nullptr, nullptr, 0, 0, 0, kEffectLine);
        else
            effect->requestEffectKind4(0x040000E4, material, &pos, &kUp, nullptr, 0, 0, 0, getMoveLine() + 1);
    }
    if (sound)
        if (rSoundRequest* request = sSh0BResMan.getSound(kCommonSeSlot))
            sound->playSeJoint(request, 11, this, this, -1, this, 1);
    if (kind)
        requestPadVibAt(1, 55000, 45000, 18, pos, 0, 500.0f);
    else
        requestPadVibAt(1, 45000, 35000, 18, pos, 0, 500.0f);
    const ZeVector3 centre = pos + ZeVector3(0.0f, 10.0f, 0.0f);
    // Only the weak blast is replaced by spray; a strong one on water still gets its full attack.
    if (kind == 0 && onWater)
        addBurst(centre, kUp, kSh0BWaterBurst);
    else
        addBlast(centre, centre, &kParamTable[kMineType].mBlast[kind ? 1 : 0], kSh0BBlastType, 1);
    // Takes all three nodes out of the contact tests, leaving the damage to the blast or burst
    // just added.
    for (u32 i = 0; i < 3; ++i) {
        if (cHitTree::Node* node = mHit.getNode(i))
            node->mEntry = false;
    }
}

// The lobbed mine met a unit: a human, a creature or a manned mech sets it off; off a flat top of a box
// node it settles to unfold, off anything else it bounces.
void uShellModel0B::onAttackContact(cHitTree::Node* attack, cHitTree::Node* damage, cUnit* victim) {
    if (!attack || !damage || !isAttackNode(attack))
        return;
    cAtckParam* block = attack->getAtckParam();
    if (!block)
        return;
    auto* other = zeCast<uCharacter>(victim);
    const u32 state = other ? other->getState() : StateNone;
    // The material is read only from a unit that is created or alive; otherwise the sound is asked
    // for with -1.
    const s32 material =
        other && (state == StateCreated || state == StateAlive) ? s32(other->mCharMaterial) : -1;
    playBounceSe(block->mPos, material, false);
    // Some stage objects never hold the mine.
    if (other && other->mGroup == GroupObject && other->mId == 0x86) {
        const u8 variant = other->mType;
        if (variant == 71 || variant == 74 || variant == 75 || variant == 76)
            return;
    }
    const bool trigger = isTriggerUnit(victim);
    mpTarget = other;
    if (!other)
        return;
    if (trigger) {
        requestAction(ModeAction, ActExplodeStrong);
        mSpd = ZeVector3();
        mSpeed = 0.0f;
        return;
    }
    // Beyond this point only a flying mine reacts; one that unfolds or crawls ignores units that
    // do not trigger it.
    if (mRno2 != ActFly)
        return;
    ZeVector3 away;
    getNodeDirTo(away, damage, block->mPos);
    // Takes back one step of travel so the mine is out of the unit before it settles or bounces.
    // mSpd is per frame unit, hence the factor.
    setPos(getPos() - mSpd * frameStep());
    ZeVector3 from;
    mOldPos = attack->getJointPos(0, from);
    attack->mUniqueID = cHitUniqueID::newId();
    constexpr f32 kSettleAngle = 0.2617994f;
    const bool boxNode =
        damage->mShape == cHitTree::Node::ShapeAabb || damage->mShape == cHitTree::Node::ShapeObb;
    // The limit is 15 degrees in radians. On a box's top the contact direction is straight up, the
    // angle is 0 and the mine settles; on its side the angle is 90 degrees and it bounces.
    if (angleBetween(kUp, away) < kSettleAngle && boxNode) {
        requestAction(ModeAction, ActDeploy);
        mSpd = ZeVector3();
        mSpeed = 0.0f;
        const f32 yaw = getAngle().y;
        setQuat(arcRotation(ZeVector3(0.0f, 0.0f, 1.0f), ZeVector3(std::sin(yaw), 0.0f, std::cos(yaw))));
        if (sItemManager* items = sItemManager::spInstance; items && sNetwork::isOnlinePlay())
            items->requestBombUpdate(this, 3, 0, 0, getPos(), getQuat());
        return;
    }
    const ZeVector3 flight = mFlySpd;
    // Keeps less speed than the 0.5 used against stage walls.
    reflectVector(mFlySpd, flight, away, 0.3f);
}

// A damaging attack (or the touch of weapon 0, the anchor) sets off the strong blast; a low stagger attack
// only while the mine is on the ground.
void uShellModel0B::receiveHit(cHitTree::Node* damage, cHitTree::Node* attack, cUnit* attacker) {
    if (!isAttackNode(attack))
        return;
    const cAtckParam* block = attack->getAtckParam();
    if (!block)
        return;
    // An attack without damage is normally ignored, which leaves this one weapon as the exception.
    if (block->mParam.Point == 0) {
        const auto* weapon = zeCast<uCharacter>(attacker);
        if (!weapon || weapon->mGroup != GroupWeapon || weapon->mId != 0)
            return;
    }
    if (mMutekiTimer > 0 || isExploding())
        return;
    const cHitParam* received = damage ? damage->mpAtckParam : nullptr;
    if (received && (received->mParam.Attribute & cHitAttr::LowStaggerMask)) {
        const sCollision* collision = sCollision::spInstance;
        const ZeVector3 pos = getPos();
        // Probes the stage from 15 units below the mine to 15 above. If nothing is found, the low
        // attack passes without effect.
        const ZeLineSegment segment(pos - ZeVector3(0.0f, 15.0f, 0.0f), pos + ZeVector3(0.0f, 15.0f, 0.0f));
        if (collision && collision->checkSegment(segment, nullptr, nullptr, nullptr, 2, kCollisionMask))
            requestAction(ModeAction, ActExplodeStrong);
        return;
    }
    requestAction(ModeAction, ActExplodeStrong);
}

// Uses the damage query as one more trigger; the value itself goes on to the base unchanged.
f32 uShellModel0B::filterDamage(cVelderTree::Node* own, cVelderTree::Node* otherNode, cUnit* other,
                                f32 value) {
    if (isTriggerUnit(other))
        requestAction(ModeAction, ActExplodeStrong);
    return uShellModel01::filterDamage(own, otherNode, other, value);
}

// The attack capsule follows the lob's path in flight; on the ground both nodes rise from where the mine
// was to the sensor's top at the adjuster's radius.
void uShellModel0B::afterTransform() {
    if (isExploding())
        return;
    const f32 height = mScrAdj.mHeight;
    const f32 radius = mScrAdj.mRadius;
    const ZeVector3 top = getPos() + ZeVector3(0.0f, height, 0.0f);
    if (cHitTree::Node* attack = mHit.getNode(0)) {
        attack->setPoint(0, mOldPos);
        attack->setPoint(1, mRno2 == ActFly ? getPos() : top);
        attack->mRadius = radius;
        attack->mRadiusTimeNow = 0;
        // Gives the attack its direction of travel. A mine at rest has no direction, so straight
        // down stands in.
        if (isAttackNode(attack) && attack->mpAtckParam)
            attack->mpAtckParam->mVec = normalisedOr(mSpd, ZeVector3(0.0f, -1.0f, 0.0f));
    }
    if (cHitTree::Node* body = mHit.getNode(1)) {
        body->setPoint(0, mOldPos);
        body->setPoint(1, top);
        body->mRadius = radius;
        body->mRadiusTimeNow = 0;
    }
}

void uShellModel0B::onHitCharacter(const ZeVector3& pos, const ZeVector3& reversed, cUnit* unit,
                                   u8 material) {
    (void)pos;
    (void)reversed;
    (void)material;
    if (isTriggerUnit(unit))
        requestAction(ModeAction, ActExplodeStrong);
}

void uShellModel0B::onHitGeometry(const ZeVector3& pos, const ZeVector3& normal, u32 attr, u8 material) {
    (void)pos;
    (void)normal;
    (void)material;
    // Only the unfolding mine listens here; flight and crawl read their stage contacts through
    // stageContact.
    if (mRno2 == ActDeploy && (attr & 8))
        requestAction(ModeAction, ActExplode);
}

// Another machine's word on where the mine came down: on the stage it unfolds there; on a unit only its
// turn is taken.
void uShellModel0B::applyBombUpdate(const ZeVector3& position, const ZeQuaternion& rotation, cUnit* unit,
                                    u8 joint) {
    (void)joint;
    // An update that arrives after the blast has begun must not send the mine back to unfolding.
    if (isExploding())
        return;
    mSpd = ZeVector3();
    mSpeed = 0.0f;
    setQuat(rotation);
    if (unit)
        return;
    setPos(position);
    requestAction(ModeAction, ActDeploy);
}
