/*
 * Runs a hook on a rope as a set of actions held in mRno2: idle at the holder's hand, flight,
 * stuck to a surface or following a character, reeling in, and a finish that leads back to idle.
 * update runs the current action and then the rope, while flight, contacts, placeAnchor and
 * hookAnchor switch actions through requestActionForce; several actions do their entry work while
 * mRno3 is 0. The transform pass then turns the rope points into joint matrices and takes the hit
 * line from the last one. A hooked character carries a status bit that releaseTarget must clear.
 */
#include "uWp00.h"
#include "GameShared.h"

#include "GameMath.h"
#include "ZeMatrix.h"
#include "cHitParam.h"
#include "cPlayer.h"
#include "cResMan.h"
#include "sCollision.h"
#include "sHavok.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uCtrlCamera.h"
#include "uHuman.h"

#include <algorithm>
#include <cmath>

ZE_CLASS_DEFINE_EX(uWp00, uWeapon, Unit, uWp00::kClassId, 0)
cResMan uWp00::sResMan;

namespace {

// Distance the hook stands back from the touched point, against its flight.
constexpr f32 kStickBack = 21.0f;
constexpr u32 kEffectHit = 0x040000CC;
constexpr s32 kIgnoredMaterial = 19;
constexpr u32 kRopeMask = 0x43800;
constexpr u32 kAnchorSlot = 6;  // the holder's weapon slot whose shot the throw records
constexpr u32 kWp00Flag0Dying = 1u << 2;
constexpr u32 kStatusDied = 1u << 0;
constexpr u32 kStatusUnhookable = 1u << 1;
constexpr u64 kUnhookablePart = 1u << 7;  // of the touched part's flags
constexpr u8 kShellGroup = 5;
constexpr u8 kAnswerHook = 3;
constexpr f32 kReelFactor = 0.8f;
// The longest a rope segment may be for updateReelIn to count the rope as reeled in.
constexpr f32 kReelNear = 20.0f;
constexpr f32 kClawOpenStep = 0.17453294f;
constexpr f32 kClawOpenLimit = 0.5235988f;
constexpr f32 kClawWideStep = 0.34906587f;
constexpr f32 kClawWideLimit = 2.268928f;
constexpr f32 kClawCloseStep = 0.2617994f;
constexpr u16 kVibStart = 40000;
constexpr u16 kVibEnd = 30000;
constexpr u16 kWp00VibTime = 8;
constexpr u32 kRopeLast = uWp00::kRopePointNum - 1;
constexpr u8 kEffectList[] = {0xCC, 0x00, 0x00, 0x04};
constexpr u32 kHiddenPart = 10;
constexpr f32 kHitReach = 20.0f;
constexpr f32 kHitRadius = 3.0f;
constexpr f32 kWp00ProbeReach = 50.0f;
constexpr f32 kHookProbeReach = 100.0f;
constexpr u32 kHitSoundSet = 0x600;
constexpr f32 kHitSoundVolume = 0.8f;
constexpr u32 kHookPart = 1;
constexpr u32 kFlag1OwnJoints = 1u << 13;
constexpr f32 kCameraClamp = 0.7853982f;  // a throw leaves at most 45 degrees off the camera's view

ZeVector3 normalizedOrSame(const ZeVector3& v) {
    const f32 reach = length(v);
    // A vector too short to normalise comes back unchanged rather than being divided by almost
    // zero, so callers must be able to take a zero direction.
    return reach < kTiny ? v : v * (1.0f / reach);
}

/// The shortest turn taking (0, 0, 1) onto `direction`.
ZeQuaternion turnFromForward(const ZeVector3& direction) {
    const ZeVector3 to = normalizedOrSame(direction);
    if (length(to) < kTiny)
        return ZeQuaternion::identity();
    const f32 d = to.z;
    // Near straight back both the cross product and 1 + d approach zero, and normalising them
    // would give a meaningless axis, so a fixed half turn is used.
    if (d < -0.999f)
        return ZeQuaternion(0.0f, 1.0f, 0.0f, 0.0f);  // a half turn about y
    // The half-way quaternion: axis (0, 0, 1) x to, scalar 1 + d, normalised.
    ZeQuaternion q(-to.y, to.x, 0.0f, 1.0f + d);
    // Toward +x the sum is (0, 1, 0, 1) with length 1.414, which gives (0, 0.707, 0, 0.707): a
    // quarter turn about y.
    const f32 n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return ZeQuaternion(q.x / n, q.y / n, q.z / n, q.w / n);
}

}  // namespace

const cWeaponParam uWp00::kParam[cWeaponParam::RecordNum] = {
#define HV_ANCHOR_RECORD                                                                                     \
    {                                                                                                        \
        16, 0, 0x09, 1, "Hm-Anchor", 0, 1, 0, 1500.0f, 6.0f, 500, 500, 0, -1, -1, -1, 0, 0, 0, 0, 0, 0,      \
            30000, 25000, 4, 1, 0                                                                            \
    }
    HV_ANCHOR_RECORD, HV_ANCHOR_RECORD, HV_ANCHOR_RECORD, HV_ANCHOR_RECORD, HV_ANCHOR_RECORD,
#undef HV_ANCHOR_RECORD
};

const cHitParamRecord uWp00::kHitParam = {0, 300, 200, 3, 3, 3.0f, 0, 0, 0, 0, 0x2000, 0.0f};

cAnchorState* cAnchorState::of(ZeObject* unit) { return zeCast<uWp00>(unit); }

const cAnchorState* cAnchorState::of(const ZeObject* unit) { return zeCast<uWp00>(unit); }

// The rope: 16 points from the hand to the hook, each hanging from the one before, pinned at both ends and
// held straight until it is reeled in.
uWp00::uWp00() {
    mpResMan = &sResMan;
    setParamTable(kParam);
    setAttackParams(&kHitParam, 1);
    mMuzzleJntNo = 0;  // the rope's hand end
    mRope.init(s32(kRopePointNum), kRopeSegment);
    // The loop also ends if init provided no points. The other rope code makes the same test on
    // mpVertex before using it.
    for (u32 i = 0; i < kRopePointNum && mRope.mpVertex; ++i) {
        cClothSim::ClothSimVertex& point = mRope.mpVertex[i];
        point.mHome = point.mPos[0] = point.mPos[1] = point.mVel = ZeVector3();
        if (i > 0) {
            point.mParentIdx = s32(i) - 1;
            point.mWeight = 2.0f;
        }
        // updateReelIn later unpins the hook end so that it can be drawn in.
        point.mPin = i == 0 || i == kRopeLast;
    }
    mRope.mSpringForce = 0.2f;
    mRope.mMaxSpeed = 300.0f;
    mRope.mMode = cClothSim::ModeLine;
    for (ZeQuaternion& turn : mRopeTurn)
        turn = ZeQuaternion::identity();
}

uWp00::~uWp00() {
    // The order matters: the sounds are stopped through the bank in sResMan, so the resources can
    // only be released after that.
    stopClassSounds();
    releaseTarget();
    releaseResourcesOnce(&sResMan);
}

bool uWp00::requestResources() {
    // Bank slots 0 and 3 are the ones bindResources applies.
    return sResMan.create(0) && sResMan.setArchive("wp00") && sResMan.setModel("model\\wp\\wp00\\wp00") &&
           sResMan.setSe("WP\\WP_0000\\WP_0000", 0) &&
           sResMan.setSe("WP_COMMON\\WP_COMMON_00\\WP_COMMON_00", 3) &&
           sResMan.setEffectList(kEffectList, u32(sizeof(kEffectList))) && requestCommonResources();
}

void uWp00::releaseResources() { sResMan.release(); }

// The anchor's model, sounds and its one contact capsule, whose hits count as its holder's.
bool uWp00::bindResources() {
    if (!requestResources() || !sResMan.applyModel(this) || !sResMan.applySound(this, 0) ||
        !sResMan.applySound(this, 3))
        return false;
    mHit.clear();
    if (!mHit.init(this, 1, false))
        return false;
    cHitTree::Node* node = mHit.addNode(cHitTree::Node::TypeContact, cHitTree::Node::ShapeCapsule);
    if (!node)
        return false;
    // The capsule follows no joint. Its ends are world positions that updateHitShape rewrites
    // after each transform.
    node->mJnt0 = node->mJnt1 = cHitTree::Node::kJointNone;
    node->setPoint(0, getPos());
    node->setPoint(1, getPos());
    node->mRadius = kHitRadius;
    node->mAttr = 0;
    node->setAtckParam(&kHitParam);
    // Without a parent the anchor itself is the unit behind the hits.
    node->mpUnit = getParent() ? getParent() : this;
    return true;
}

void uWp00::registerProperties(ZePropertyList& list) {
    uWeapon::registerProperties(list);
    using P = ZeProperty;
    list.addPage(this, "Anchor(uWp00)");
    const auto oya = [&] {
        list.add(P("mpOya", P::TypeClassRef, P::FlagReference, this, reinterpret_cast<ZeObject**>(&mpOya)));
    };
    oya();
    list.add(P("mLength", P::TypeF32, 0, this, &mLength));
    list.add(P("mRange", P::TypeF32, 0, this, &mRange));
    list.add(P("mEmHitJntNo", P::TypeU8, 0, this, &mAnchorJoint));
    list.add(P("mEmHitJntOfs", P::TypeVector3, 0, this, &mAnchorHookPos));
    list.add(P("mFirePos", P::TypeVector3, 0, this, &mFirePos));
    list.add(P("mFireTgt", P::TypeVector3, 0, this, &mFireTgt));
    list.add(P("mHitPos", P::TypeVector3, 0, this, &mHitPos));
    list.add(P("mHitOld", P::TypeVector3, 0, this, &mHitOld));
    list.add(P("mHitVec", P::TypeVector3, 0, this, &mHitVec));
    list.add(P("mStickPlane", P::TypeVector4, 0, this, reinterpret_cast<ZeVector4*>(&mStickPlane)));
    list.add(P("mStickType", P::TypeU32, 0, this, &mStickType));
    list.add(P("mEmHitJntQuat", P::TypeQuaternion, 0, this, &mAnchorHookQuat));
    oya();
    list.add(P("mLength", P::TypeF32, 0, this, &mLength));
    list.addPageEnd(this);
}

// Once at the start: hidden, on its own joints, with its holder's hand as the rope's start.
void uWp00::initRoutine() {
    // The base routine runs first so that the flags, visibility and action set below are the ones
    // that stand.
    uWeapon::initRoutine();
    mUCharFlag0 &= ~Flag0ForceRequest;
    setTrans(false);
    mUCharFlag1 = (mUCharFlag1 & ~Flag1Alive) | kFlag1OwnJoints;
    mActNo = mActReqNo = 0;
    mRno1 = mRno2 = mRno3 = 0;
    // The hand lookups read these copies and not the parent link, which updateWorldMatrix clears
    // for a moment.
    mpOya = getParent();
    mOyaJointNo = mpOya ? getParentNo() : -1;
    mLength = 0.0f;
    hidePart(kHiddenPart);
    mAreaFlag &= u8(~(1u << 5));
}

uCharacter* uWp00::getOyaChar() const { return zeCast<uCharacter>(mpOya); }

bool uWp00::isOyaPuppet() const {
    const uCharacter* holder = getOyaChar();
    return holder && holder->isPuppet();
}

const uModel::Joint* uWp00::getOyaJoint() const {
    const auto* holder = zeCast<uModel>(mpOya);
    return holder && mOyaJointNo >= 0 ? holder->getJoint(u32(mOyaJointNo)) : nullptr;
}

ZeVector3 uWp00::getHandPos() const {
    const Joint* hand = getOyaJoint();
    // Without a hand joint the anchor's own position is used, so the rope length then measures 0.
    return hand ? hand->mWorldMat.translation() : getPos();
}

void uWp00::playSound(s32 number, const ZeVector3* at) {
    sVelderSound* sound = sVelderSound::spInstance;
    rSoundRequest* request = mpResMan && mpResMan->getItem() ? mpResMan->getSound(0) : nullptr;
    if (!sound || !request)
        return;
    if (at)
        sound->playSeAt(request, number, this, *at, this, 0);
    else
        sound->playSe(request, number, this, this, 0);
}

// Each frame: the anchor's action (idle at the hand, flight, stuck, following, reeling in), then the rope;
// a shot the action fired is handed to the holder's anchor slot.
void uWp00::update() {
    // A holder on its way out is dropped while it still exists, as a parent unit is.
    if (mpOya && !mpOya->isEnable())
        mpOya = nullptr;
    uCharacter* holder = getOyaChar();
    if (!mpOya)
        return;
    // While the holder has this bit the anchor is only hidden; its action and rope stay as they
    // were.
    if (mpOya->getState() == StateAlive && holder && (holder->mStatus & kStatusDied)) {
        setTrans(false);
        return;
    }
    // A shot request lives for one update: cleared here, raised by startFlight and handed over at
    // the end.
    mShotActReq = false;
    // The node is closed before the action runs and only updateFlight opens it again, so the hook
    // can touch something in flight and in no other action.
    if (cHitTree::Node* node = mHit.getNode(0))
        node->mEntry = false;
    // Must precede the switch, which reads the action from mRno2.
    applyActionRequest();
    switch (mRno2) {
    case ActionIdle: {
        setTrans(false);
        // Both position buffers of every point are set to the hand, so the next throw starts from
        // a rope of zero length whichever buffer mDb selects.
        const ZeVector3 hand = getHandPos();
        setPos(hand);
        for (u32 i = 0; i < kRopePointNum && mRope.mpVertex; ++i) {
            cClothSim::ClothSimVertex& point = mRope.mpVertex[i];
            point.mHome = point.mPos[0] = point.mPos[1] = hand;
        }
        mLength = 0.0f;
        return;
    }
    case ActionThrow:
    case ActionAimedShot:
        updateFlight(mRno2 == ActionAimedShot);
        break;
    case ActionWall:
    case ActionCeiling:
        // mRno3 marks the entry work as done, so the sound, the vibration and the claw change
        // happen once per sticking.
        if (mRno3 == 0) {
            onStuck();
            mClawState = ClawOpenWide;
            mRno3 = 1;
        }
        break;
    case ActionClose:
        if (mRno3 == 0) {
            onStuck();
            mClawState = ClawClose;
            mRno3 = 1;
        }
        break;
    case ActionFollow:
        updateFollow();
        break;
    case ActionReelIn:
        updateReelIn();
        break;
    case ActionFinish:
        updateFinish();
        return;
    default:
        break;
    }
    // Idle and finish have already returned above, so this skips the rope only when the action
    // just run has itself switched to one of them.
    if (mRno2 != ActionIdle && mRno2 != ActionFinish)
        updateRope();
    if (mShotActReq && holder) {
        // Slot 6 is bit 0x40. It is or-ed in so that requests already made for other slots
        // survive.
        holder->mShotReq2 |= u8(1u << kAnchorSlot);
        holder->setShootFirePos(mFirePos, kAnchorSlot);
        holder->mShootTargetDir = mFireTgt;
    }
}

void uWp00::onStuck() {
    playSound(kSoundStuck, nullptr);
    const uCharacter* holder = getOyaChar();
    // The pad answers only for a holder under player control; the sound plays for everyone.
    if (holder && holder->mControlStatus == ControlPlayer)
        requestPadVibIfChar(holder, 0, kVibStart, kVibEnd, kWp00VibTime, 0);
}

void uWp00::startFlight(bool aimed) {
    mStatus |= kStatusFlying;
    // Keeps updateFlight from starting the same flight again on the next frame.
    mRno3 = 1;
    mRope.mIsScrAdj = false;
    mRope.mScrRadius = 20.0f;
    mShotActReq = true;
    const ZeVector3 hand = getHandPos();
    // A target at the hand leaves a zero direction as it is.
    ZeVector3 direction = normalizedOrSame(mTargetPos - hand);
    if (!aimed)
        clampToCamera(direction);
    // An aimed hook appears in the hand at once. A thrown one starts hidden, one unit ahead of the
    // hand.
    if (aimed) {
        mShowDelay = 0;
        setTrans(true);
        setPos(hand);
    } else {
        // updateFlight counts this down later in the same frame, so the hook is shown from the
        // second frame of its flight.
        mShowDelay = 1;
        setTrans(false);
        mFirePos = hand + direction;
        setPos(mFirePos);
    }
    playSound(kSoundLaunch, &getPos());
    mAnchorQuat = turnFromForward(direction);
    setQuat(mAnchorQuat);
    mSpd = direction * kFlightSpeed;
    if (!aimed)
        mFireTgt = mFirePos + mSpd;
    const uCharacter* holder = getOyaChar();
    if (holder)
        holder->getJointWorldPos(mHitOld, 9);
    else
        mHitOld = hand;
    mHitVec = direction;
    mClawState = ClawOpen;
}

void uWp00::clampToCamera(ZeVector3& direction) const {
    const uCharacter* holder = getOyaChar();
    // The direction stays as it is for a puppet, for a holder with no player camera, and when it
    // or the view is too short to turn.
    if (!holder || holder->isPuppet() || length(direction) < kTiny)
        return;
    const s32 slot = cPlayer::findNoByChar(holder);
    const cPlayer* player = slot >= 0 ? cPlayer::getSlot(slot) : nullptr;
    const uCtrlCamera* camera = player ? player->getCtrlCam() : nullptr;
    if (!camera)
        return;
    ZeVector3 position, target;
    camera->getCameraPosTarget(position, target);
    ZeVector3 view = target - position;
    const f32 reach = length(view);
    if (reach < kTiny)
        return;
    view = view * (1.0f / reach);
    // The view is turned toward the throw by at most the clamp: a throw 30 degrees off is kept,
    // one 70 degrees off is cut to 45.
    rotateVecTowards(view, view, direction, kCameraClamp);
    direction = view;
}

u32 uWp00::classifySurface(const ZeVector3& normal, f32 wallDegree) {
    const ZeVector3 n = normalizedOrSame(normal);
    // The angle between the normal and straight up: 0 for a level floor, 90 for an upright wall,
    // 180 for a flat ceiling. Rounding can push n.y just past 1, where acos gives NaN, hence the
    // clamp.
    const f32 angle = std::acos(std::clamp(n.y, -1.0f, 1.0f));
    // Ceilings are tested first, because a ceiling's angle would pass the wall test as well.
    if (angle >= kCeilingAngle)
        return StickCeiling;
    return angle >= wallDegree * kDegree ? StickWall : StickNone;
}

void uWp00::reelIn() {
    // Only asks for the action. Unpinning the rope and letting go of the target happen when
    // updateReelIn first runs; the two timers restart here because updateFinish compares them.
    requestActionForce(ModeAction, ActionReelIn);
    mReelTime = mReelElapsed = 0.0f;
}

// Each frame of the hook's flight: past the range limit it misses and reels in. An aimed shot sticks
// where the rope from the hand crosses a surface; a throw sticks where its hit node meets a wall or a
// ceiling. A floor or an ignored material bounces it back, and a puppet's hook only reels in.
void uWp00::updateFlight(bool aimed) {
    if (mRno3 == 0)
        startFlight(aimed);
    if (!aimed) {
        // A thrown hook shows after a frame's delay, once it has left the hand.
        if (mShowDelay > 0)
            --mShowDelay;
        else
            setTrans(true);
    }
    const ZeVector3 hand = getHandPos();
    // Measured straight from the hand to the hook, and tested before any contact, so a hook beyond
    // the limit misses whatever it touched.
    mLength = length(getPos() - hand);
    if (mLength > kRangeLimit) {
        reelIn();
        playSound(kSoundMiss, nullptr);
        return;
    }
    cHitTree::Node* node = mHit.getNode(0);
    if (aimed) {
        const sCollision* collision = sCollision::spInstance;
        ZeVector3 point;
        ZePlane plane;
        // The whole line from hand to hook is tested and not just this frame's step, so a surface
        // that comes between them also catches the rope.
        if (collision && !isOyaPuppet() &&
            collision->checkSegment(ZeLineSegment(hand, getPos()), &point, &plane, nullptr, 0, kRopeMask)) {
            stickToSurface(ActionWall, StickRope, point, plane);
            return;
        }
        if (node)
            node->mEntry = true;
        return;
    }
    // The contact read here comes from an earlier frame in which the node was open. With none
    // recorded, the node is opened again for the next collision pass.
    const cAtckParam* contact = node ? node->getAtckParam() : nullptr;
    if (!contact || !contact->mScrHitFlag) {
        if (node)
            node->mEntry = true;
        return;
    }
    const ZeVector3 point = contact->mScrHitPos;
    if (contact->mScrMaterial == kIgnoredMaterial) {
        playSound(kSoundMiss, &point);
        reelIn();
        return;
    }
    const sCollision* collision = sCollision::spInstance;
    // 80 degrees serves as the wall limit when there is no collision system to ask.
    const u32 type = classifySurface(contact->mScrNormal, collision ? collision->mWallDegree : 80.0f);
    if (type == StickNone) {
        setPos(point - normalizedOrSame(mSpd) * kStickBack);
        reelIn();
        playHitEffect(point, contact->mScrMaterial);
        return;
    }
    if (isOyaPuppet()) {
        reelIn();
        return;
    }
    const ZeVector3 n = normalizedOrSame(contact->mScrNormal);
    ZePlane plane;
    plane.nx = n.x;
    plane.ny = n.y;
    plane.nz = n.z;
    // Chosen so that n · p + dist is 0 on the surface: a wall with normal (1, 0, 0) touched at x =
    // 300 gives -300.
    plane.dist = -(n.x * point.x + n.y * point.y + n.z * point.z);
    stickToSurface(type == StickCeiling ? ActionCeiling : ActionWall, type, point, plane);
}

// Stuck on a wall, a ceiling or where the rope crosses a surface: the hook stands a little back along its
// flight with the material's effect and sound, and the rope's end is pinned there.
void uWp00::stickToSurface(u8 action, u32 stickType, const ZeVector3& point, const ZePlane& plane) {
    // A thrown hook may strike while it is still hidden by its show delay.
    setTrans(true);
    requestActionForce(ModeAction, action);
    mStatus = (mStatus & ~kStatusFlying) | kStatusStuck;
    // The direction has to be read before mSpd is cleared, or there would be nothing to step back
    // along.
    const ZeVector3 flight = normalizedOrSame(mSpd);
    mSpd = ZeVector3();
    // A hook flying along +z that touches at z = 500 comes to rest at z = 479.
    const ZeVector3 position = point - flight * kStickBack;
    setPos(position);
    mStickPlane = plane;
    mStickType = stickType;
    const ZeVector3 reach = normalizedOrSame(mHitVec) * kWp00ProbeReach;
    // The ray runs 50 units to either side of the point along the flight, so it still crosses the
    // surface if the point lies slightly off it.
    const s32 material = probeMaterial(point - reach, point + reach);
    if (sVelderEffect* effect = sVelderEffect::getInstance())
        effect->requestEffectKind4(kEffectHit, material, &position, nullptr, this, 0, 0, 0, kEffectLine);
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->playSeFromTable(material, kHitSoundSet, kHitSoundVolume, position);
    mRope.mMode = cClothSim::ModeLine;
    if (mRope.mpVertex) {
        cClothSim::ClothSimVertex& end = mRope.mpVertex[kRopeLast];
        // Home and both buffers are set together, so the pinned end neither drifts nor is pulled
        // back to its old place.
        end.mHome = end.mPos[0] = end.mPos[1] = position;
        end.mPin = true;
    }
}

void uWp00::stickToCharacter(u8 action, cUnit* target, u8 joint, const ZeVector3& contact,
                             const ZeQuaternion& orientation) {
    setTrans(true);
    requestActionForce(ModeAction, action);
    mStatus = (mStatus & ~kStatusFlying) | kStatusStuck;
    const ZeVector3 flight = normalizedOrSame(mSpd);
    mSpd = ZeVector3();
    mpAnchorHook = target;
    mAnchorJoint = joint;
    mStickType = StickCharacter;
    mAnchorHookPos = contact - flight * kStickBack;
    mAnchorHookQuat = orientation;
    // The stored position is taken as being in the joint's frame and carried into the world by the
    // joint's matrix. A target without that joint has it used as a world position.
    ZeVector3 position = mAnchorHookPos;
    if (const auto* model = zeCast<uModel>(target)) {
        if (const Joint* hooked = model->getJoint(joint))
            position = transformPoint(mAnchorHookPos, hooked->mWorldMat);
    }
    // The character keeps the hooked bit until `releaseTarget` lets it go.
    if (auto* character = zeCast<uCharacter>(target))
        character->mStatus |= kStatusHooked;
    setPos(position);
    const ZeVector3 up(0.0f, kHookProbeReach, 0.0f);
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->playSeFromTable(probeMaterial(position + up, position - up), kHitSoundSet, kHitSoundVolume,
                               position);
    mRope.mMode = cClothSim::ModeLine;
    if (mRope.mpVertex) {
        cClothSim::ClothSimVertex& end = mRope.mpVertex[kRopeLast];
        end.mHome = end.mPos[0] = end.mPos[1] = position;
        end.mPin = true;
    }
}

// The hook touched a character: by the character's answer it hooks the struck joint and starts following
// it, or bounces off and reels in (an aimed shot keeps flying through the answers 1 and 2).
void uWp00::onAttackContact(cHitTree::Node* /*attack*/, cHitTree::Node* damage, cUnit* victim) {
    // No hit part is tracked until a hook succeeds further down.
    mTargetHitPart = -1;
    if (isOyaPuppet()) {
        reelIn();
        return;
    }
    if (!damage || !victim)
        return;
    auto* target = zeCast<uCharacter>(victim);
    if (isAlive(target)) {
        if (sVelderSound* sound = sVelderSound::spInstance)
            sound->playSeFromTable(s32(target->mCharMaterial), kHitSoundSet, kHitSoundVolume, getPos());
    }
    // The null test stands before the reads of the target's fields, and `||` stops there. A victim
    // that is not a character sends the hook back.
    if ((damage->mAttr & kUnhookablePart) || !target || target->mGroup == kShellGroup ||
        (target->mUCharFlag0 & kWp00Flag0Dying) || (target->mStatus & kStatusUnhookable)) {
        reelIn();
        return;
    }
    const u8 answer = target->getAnchorReaction();
    if (answer == 1 || answer == 2) {
        if (mRno2 != ActionAimedShot)
            reelIn();
        return;
    }
    // Any remaining answer is ignored and the hook flies on.
    if (answer != kAnswerHook)
        return;
    const s32 joint = damage->mJnt0;
    if (joint < 0) {
        reelIn();
        playHitEffect(getPos(), s32(target->mCharMaterial));
        return;
    }
    const ZeVector3 at = getPos();
    ZeVector3 offset = at;
    const Joint* hooked = target->getJoint(u32(joint));
    // Stored relative to the joint so that the hook moves with the limb. With an unturned joint at
    // x = 100, a hook at x = 90 is kept as -10; when the joint moves to 130, updateFollow puts the
    // hook at 120.
    if (hooked)
        offset = transformPoint(at, inverse(hooked->mWorldMat));
    requestActionForce(ModeAction, ActionFollow);
    mStatus = (mStatus & ~kStatusFlying) | kStatusStuck;
    mSpd = ZeVector3();
    mpAnchorHook = target;
    mAnchorJoint = u8(joint);
    mAnchorHookPos = offset;
    // updateFollow lets go when this node of the character is switched off.
    mTargetHitPart = target->mHit.indexOf(damage);
    // Facing back along the flight, kept in the joint's frame so that the pulled holder turns with it.
    const ZeQuaternion facing = turnFromForward(ZeVector3(-mHitVec.x, 0.0f, -mHitVec.z));
    mAnchorHookQuat = hooked ? normalize(conjugate(matrixToQuat(hooked->mWorldMat)) * facing) : facing;
    target->mStatus |= kStatusHooked;
}

void uWp00::releaseTarget() {
    // Clears the bit but keeps mpAnchorHook. Reel-in, finish and the destructor each call this.
    if (auto* target = zeCast<uCharacter>(mpAnchorHook))
        target->mStatus &= ~kStatusHooked;
}

// Keeps the hook on the hooked joint and pulls the holder along after it; the hook reels in as soon as the
// character dies, leaves its update, loses the joint or the hook, or the holder cannot be posed there.
void uWp00::updateFollow() {
    if (mRno3 == 0) {
        onStuck();
        mClawState = ClawOpenWide;
        mRno3 = 1;
    }
    auto* target = zeCast<uCharacter>(mpAnchorHook);
    const Joint* hooked = target ? target->getJoint(mAnchorJoint) : nullptr;
    const cHitTree::Node* part = target ? target->mHit.getNode(u32(mTargetHitPart)) : nullptr;
    // isAlive comes first, so a missing target ends the chain before its fields are read. The
    // hit-part tests are left out for a puppet holder. Clearing the hooked bit from elsewhere also
    // makes the hook let go.
    const bool lost = !isAlive(target) || target->mLife <= 0.0f || (target->mUCharFlag0 & kWp00Flag0Dying) ||
                      target->mRno0 != RoutineUpdate || !hooked ||
                      (!isOyaPuppet() && (!part || !part->mEntry || target->mHit.mSleep)) ||
                      !(target->mStatus & kStatusHooked);
    if (lost) {
        reelIn();
        return;
    }
    setPos(transformPoint(mAnchorHookPos, hooked->mWorldMat));
    auto* holder = zeCast<uHuman>(mpOya);
    // The hook stays on the target even when there is no living holder to pull.
    if (!isAlive(holder))
        return;
    const cObjAdjTree::Node* push = holder->mObjAdj.getNode(0);
    // The holder is held back from the hook by its own push radius, or by its collision radius
    // when it has no push node.
    const f32 radius = push ? push->mRadius : holder->mScrAdj.mRadius;
    // Undoes the conjugate stored at the contact: while the joint has not turned since then, the
    // result is the original facing.
    const ZeQuaternion turn = normalize(matrixToQuat(hooked->mWorldMat) * mAnchorHookQuat);
    if (!holder->setExternalPose(getPos() - mHitVec * radius, turn))
        reelIn();
}

// Unpins the rope's end and reels it toward the hand each frame until every segment is short, then hands
// over to the finish.
void uWp00::updateReelIn() {
    if (mRno3 == 0) {
        mStatus &= ~(kStatusAimed | kStatusStuck);
        releaseTarget();
        mRno3 = 1;
    }
    // Leaves the straight-line mode so that the points can be drawn in one by one.
    mRope.mMode = cClothSim::ModeSimulate;
    const f32 step = frameStep();
    mClawState = ClawClose;
    if (!mRope.mpVertex)
        return;
    mRope.mpVertex[kRopeLast].mPin = false;
    bool near = true;
    for (u32 i = 1; i < kRopePointNum; ++i) {
        const ZeVector3 gap = mRope.mpVertex[i].mPos[mRope.mDb] - mRope.mpVertex[i - 1].mPos[mRope.mDb];
        // One segment longer than 20 is enough to go on reeling. The lengths are taken before this
        // frame's reel shortens them.
        near = near && length(gap) <= kReelNear;
    }
    mRope.reel(kReelFactor);
    if (!near) {
        // One timer counts frames and the other counts frame steps. They agree at a step of 1 and
        // drift apart at any other.
        mReelTime += 1.0f;
        mReelElapsed += step;
        return;
    }
    mSpd = ZeVector3();
    requestActionForce(ModeAction, ActionFinish);
    // With a step of 0.5 and ten frames of reeling, the totals become 10 + 3 = 13 and 5 + 1.5 =
    // 6.5, so updateFinish waits 13 more frames. With a step of 1 it does not wait.
    mReelTime += 3.0f;
    mReelElapsed += 3.0f * step;
    for (u32 i = 0; i < kRopePointNum; ++i) {
        mRope.mpVertex[i].mVel = ZeVector3();
        mRope.mpVertex[i].mPin = false;
    }
}

// Hidden, the anchor waits out the rest of the reel time, then lets go of its target and returns to idle
// with its rope, claws and stick state reset.
void uWp00::updateFinish() {
    setTrans(false);
    if (mReelElapsed < mReelTime) {
        mReelElapsed += frameStep();
        return;
    }
    // Everything below waits for the reel time, so the target is let go and the rope reset in the
    // same frame that asks for idle.
    requestActionForce(ModeAction, ActionIdle);
    mStatus &= ~(kStatusFlying | kStatusStuck);
    mReelTime = mReelElapsed = 0.0f;
    releaseTarget();
    mStickPlane = ZePlane{0.0f, 0.0f, 0.0f, 1.0f};
    mRope.mIsScrAdj = false;
    mRope.mScrRadius = 0.0f;
    mRope.mMode = cClothSim::ModeLine;
    mStickType = StickNone;
    mClawState = ClawReset;
}

// Each frame: the rope runs from the hand to the hook (which it leads while the hook flies or follows a
// character), then each rope joint turns along its segment and the claws move.
void uWp00::updateRope() {
    if (!mRope.mpVertex)
        return;
    cClothSim::ClothSimVertex& first = mRope.mpVertex[0];
    first.mHome = getHandPos();
    cClothSim::ClothSimVertex& end = mRope.mpVertex[kRopeLast];
    // In the stuck actions the home position set on sticking stands, and while reeling in the
    // unpinned end is left to the simulation.
    if (mRno2 == ActionThrow || mRno2 == ActionAimedShot || mRno2 == ActionFollow)
        end.mHome = getPos();
    mRope.move();
    // The hook's position is read back from the rope after the move, so the anchor and the rope's
    // end cannot part.
    setPos(end.mPos[mRope.mDb]);
    // The first joint has no segment before it and takes the anchor's current turn.
    mRopeTurn[0] = getQuat();
    for (u32 i = 1; i < kRopePointNum; ++i) {
        const ZeVector3 step = mRope.mpVertex[i].mPos[mRope.mDb] - mRope.mpVertex[i - 1].mPos[mRope.mDb];
        // A segment with no length has no direction, so its joint repeats the turn of the one
        // before. The anchor itself ends up turned like the last usable segment.
        if (length(step) >= kTiny) {
            mAnchorQuat = turnFromForward(step);
            setQuat(mAnchorQuat);
        }
        mRopeTurn[i] = getQuat();
    }
    updateClaws();
    turnClaws();
}

// The four prongs open about their two axes by `mClawAngle`.
void uWp00::turnClaws() {
    Joint* joints = getJoints();
    const u32 num = getJointNum();
    // Quaternions take half the angle: a claw opened by 30 degrees uses sin 15 = 0.259 and cos 15
    // = 0.966. Opposite prongs get opposite signs and so swing apart.
    const f32 half = 0.5f * mClawAngle;
    const f32 c = std::cos(half);
    const f32 t = std::sin(half);
    const ZeQuaternion turns[4] = {ZeQuaternion(t, 0.0f, 0.0f, c), ZeQuaternion(0.0f, t, 0.0f, c),
                                   ZeQuaternion(-t, 0.0f, 0.0f, c), ZeQuaternion(0.0f, -t, 0.0f, c)};
    // The prongs are the joints right after the rope's, 16 to 19. A model with fewer joints simply
    // turns fewer prongs.
    for (u32 i = 0; i < 4 && joints && kRopePointNum + i < num; ++i)
        joints[kRopePointNum + i].mQuat = turns[i];
}

void uWp00::placeJoints() {
    Joint* joints = getJoints();
    const u32 num = getJointNum();
    if (!joints || !mRope.mpVertex)
        return;
    for (u32 i = 0; i < kRopePointNum && i < num; ++i) {
        ZeMatrix world = quatToMatrix(mRopeTurn[i]);
        // Rope joints take their world position straight from the simulated points and not from a
        // parent joint.
        world.setRow(3, mRope.mpVertex[i].mPos[mRope.mDb], 1.0f);
        joints[i].mWorldMat = world;
    }
    if (num <= kRopePointNum)
        return;
    // The last rope joint must be placed before this, since the remaining joints are set relative
    // to it.
    const ZeMatrix& hook = joints[kRopeLast].mWorldMat;
    for (u32 i = kRopePointNum; i < num; ++i) {
        ZeMatrix local;
        joints[i].getMatrix(local);
        joints[i].mWorldMat = local * hook;
    }
}

void uWp00::updateLocalMatrix() {
    mLocalMatrix = quatToMatrix(getQuat());
    const Joint* hand = getOyaJoint();
    mLocalMatrix.setRow(3, hand ? hand->mWorldMat.translation() : ZeVector3(), 1.0f);
}

void uWp00::updateWorldMatrix() {
    cUnit* parent = getParent();
    const s32 parentNo = getParentNo();
    setParent(nullptr, -1);  // the local matrix is the world matrix
    uWeapon::updateWorldMatrix();
    // Restored before the joints are placed, so only the base call sees the anchor without a
    // parent.
    setParent(parent, parentNo);
    placeJoints();
    // Comes last because the bounds depend on the final joint matrices.
    updateBounds();
}

void uWp00::afterTransform() {
    uWeapon::afterTransform();
    // Has to follow the transform, since the hit line starts from the hook's finished matrix.
    updateHitShape();
}

// The hit line from last frame's point to just ahead of the hook.
void uWp00::updateHitShape() {
    const Joint* hook = getJointNum() > kRopeLast ? getJoint(kRopeLast) : nullptr;
    const ZeMatrix frame = hook ? hook->mWorldMat : *getWorldMatrix(-1);
    // Row 2 is the hook's forward axis; the line ends 20 units ahead of it.
    mHitPos = frame.translation() + normalizedOrSame(frame.row(2)) * kHitReach;
    if (cHitTree::Node* node = mHit.getNode(0)) {
        node->setPoint(0, mHitOld);
        node->setPoint(1, mHitPos);
        if (node->mType == cHitTree::Node::TypeContact || node->mType == cHitTree::Node::TypeRay)
            setShapeDirection(node->getAtckParam(), mHitVec);
    }
    // This frame's end is the next frame's start, so the lines join without gaps and a fast hook
    // cannot pass through a thin target between frames.
    mHitOld = mHitPos;
}

void uWp00::applyTransparency() {
    setDrawAlpha(mTransparency, false);
    // Only a hook held by its rope keeps the unit's transparency; in all other states it is drawn
    // opaque.
    if (mStickType != StickRope)
        mRenderInfo.setTransparency(1.0f);
    bool close = false;
    const auto* holder = zeCast<uCharacter>(getParent());
    if (isAlive(holder)) {
        const s32 slot = cPlayer::findNoByChar(holder);
        const cPlayer* player = slot >= 0 ? cPlayer::getSlot(slot) : nullptr;
        const uCtrlCamera* camera = player ? player->getCtrlCam() : nullptr;
        close = camera && (camera->mIsTarskView || camera->mIsWideView);
    }
    // Either camera view swaps part 1 for part 10, so one of the two is shown at a time.
    setPartsDisp(kHookPart, !close);
    setPartsDisp(kHiddenPart, close);
}

s32 uWp00::probeMaterial(const ZeVector3& from, const ZeVector3& to) {
    sHavok* havok = sHavok::spInstance;
    // No physics system and a ray that meets nothing both end as material 0.
    const s32 material = havok ? havok->castRay(nullptr, from, to) : -1;
    return material < 0 ? 0 : material;
}

void uWp00::playHitEffect(const ZeVector3& point, s32 material) {
    if (sVelderEffect* effect = sVelderEffect::getInstance())
        effect->requestEffectKind4(kEffectHit, material, &point, nullptr, this, 0, 0, 0, kEffectLine);
    playSound(kSoundMiss, &point);
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->playSeFromTable(material, kHitSoundSet, kHitSoundVolume, point);
}

// The direction is returned even when there is no block to store it in.
ZeVector3 setShapeDirection(cAtckParam* block, const ZeVector3& vector) {
    const ZeVector3 direction = normalizedOrSame(vector);
    if (block)
        block->mVec = direction;
    return direction;
}

// The claws open or close a step a frame to their limit, then hold.
void uWp00::updateClaws() {
    switch (mClawState) {
    case ClawReset:
        mClawAngle = 0.0f;
        mClawState = ClawHold;
        break;
    case ClawOpen:
        // About three calls of 10 degrees reach the 30 degree limit. The steps are not scaled by
        // the frame step.
        mClawAngle = std::min(mClawAngle + kClawOpenStep, kClawOpenLimit);
        if (mClawAngle >= kClawOpenLimit)
            mClawState = ClawHold;
        break;
    case ClawOpenWide:
        // From 30 degrees, about five steps of 20 reach the limit of 130.
        mClawAngle = std::min(mClawAngle + kClawWideStep, kClawWideLimit);
        if (mClawAngle >= kClawWideLimit)
            mClawState = ClawHold;
        break;
    case ClawClose:
        // A full close from 130 degrees takes nine steps of 15, the last one cut off at 0.
        mClawAngle = std::max(mClawAngle - kClawCloseStep, 0.0f);
        if (mClawAngle <= 0.0f)
            mClawState = ClawHold;
        break;
    default:
        break;
    }
}

void uWp00::placeAnchor(u8 action, const ZeVector3& position, const ZeQuaternion& turn) {
    // With no hooked unit set, releaseTarget has no character to act on when this anchor is later
    // reeled in.
    mpAnchorHook = nullptr;
    setPos(position);
    setQuat(turn);
    mAnchorQuat = turn;
    requestActionForce(ModeAction, action);
}

void uWp00::hookAnchor(cUnit* unit, u8 joint, const ZeVector3& position, const ZeQuaternion& turn) {
    mpAnchorHook = unit;
    mAnchorJoint = joint;
    // Position and turn must be given in the joint's frame, as updateFollow multiplies both by its
    // matrix. The hooked bit is not set here, yet updateFollow reels in from a character without
    // it, so the character must already carry it.
    mAnchorHookPos = position;
    mAnchorHookQuat = turn;
    requestActionForce(ModeAction, ActionFollow);
}
