/*
 * Breaks a concrete wall into fragments that a growing sphere around the hit releases one after
 * another. `modeHandler4` calls `startBreak` once, then each frame creates bodies for newly
 * reached fragments, moves those that already have one, and widens the sphere. `startBreak` also
 * spawns a second object of this class in the rubble role, which `initRoutine` tells apart by its
 * user word. Joint, layout and body share one index, 2 to 147.
 */
#include "uOm8642.h"

#include "GameShared.h"
#include "Om86Family.h"
#include "OmShared.h"
#include "cHit.h"
#include "cObjSetRecord.h"
#include "cObjSetSpawner.h"
#include "cResMan.h"
#include "sHavok.h"
#include "sVelderSound.h"

OM86_MEMBER_DEFINE(8642, uOm86XX)
cResMan uOm8642::sResMan;

namespace {

constexpr uOmInitParam kOm8642Param = {5000, 0, 3, 0x80000000, 2, 5};
// Layouts fill slots 2 to 147 and the concrete sound slot 148, so the set needs 149.
constexpr u32 kOm8642OtherNum = 149;
constexpr u32 kOm8642MaterialSlot = 148;
constexpr f32 kOm8642RadToDeg = 57.295776f;
constexpr s32 kContactSteps = 15;
constexpr u32 kWallNodes[2] = {0, 6};
constexpr u32 kRubbleNodes[2] = {7, 11};

}  // namespace

uOm8642::uOm8642() {
    mpResMan = &sResMan;
    mScrAdj.setup(0.0f, 0.0f, ZeVector3(), kScrAdjAttribute, 1);
    mGITK = sClassRecord.getId();
    mDmgHmEfc = mDmgRgEfc = 0;
}

uOm8642::~uOm8642() {
    OmShared::removeBodies(mpPieceBody);
    releaseHeldSet(sResMan);
}

bool uOm8642::requestResources() {
    if (!sResMan.create(kOm8642OtherNum) || !sResMan.setModel("model\\om\\om8642\\om8642") ||
        !sResMan.setObjAdj("collision\\om\\om8642\\om8642") ||
        !sResMan.setHit("collision\\om\\om8642\\om8642") || !sResMan.setSe("OM\\OM_8642\\OM_8642", 0) ||
        !OmShared::setLayouts(sResMan, kFirstPiece, kPieceNum, "tool\\Havok\\LinkCollision\\om8642-%03u"))
        return false;
    // The id is stored low byte first: 276 is 0x0114, which gives the bytes 20, 1, 0, 0.
    const u8 effects[4] = {u8(kBreakEffect), u8(kBreakEffect >> 8), 0, 0};
    return sResMan.setOtherSe(kOm8642MaterialSlot, "MT\\MT_CONC\\MT_CONC") &&
           sResMan.setEffectList(effects, sizeof(effects));
}

void uOm8642::releaseResources() { sResMan.release(); }

bool uOm8642::bindResources() {
    if (!holdAndApply(sResMan, requestResources))
        return false;
    for (u32 slot = kFirstPiece; slot < kPieceNum; ++slot)
        mpPieceLayout[slot] = OmShared::otherLayout(sResMan, slot);
    return sResMan.registerOtherSe(kOm8642MaterialSlot, this, kMaterialTable);
}

// Both ends are included, so {0, 6} switches seven nodes. The hit tree and the collision tree
// change together, and a node missing from one does not stop the other.
void uOm8642::setNodes(u32 first, u32 last, bool on) {
    for (u32 n = first; n <= last; ++n) {
        if (cVelderTree::Node* node = mHit.getNode(n))
            node->mEntry = on;
        if (cVelderTree::Node* node = mObjAdj.getNode(n))
            node->mEntry = on;
    }
}

// The wall shows its whole look with the rubble's nodes off; the rubble (`kRoleWord` set) shows its heap with
// the wall's nodes off and never reacts.
void uOm8642::initRoutine() {
    mRno0 = RoutineUpdate;
    uOm::initRoutine();
    setJumpRno4();
    for (u32 part = 0; part < kPieceNum; ++part)
        uModel::setPartsDisp(part, false);
    setInitParam(&kOm8642Param);
    if (isRubble()) {
        uModel::setPartsDisp(1, true);
        setNodes(kWallNodes[0], kWallNodes[1], false);
        mStatus |= StatusDeathAction;
    } else {
        uModel::setPartsDisp(0, true);
        setNodes(kRubbleNodes[0], kRubbleNodes[1], false);
    }
    // Set after the init parameters, so the object starts with 100 life out of 5000.
    mLife = kStartLife;
}

void uOm8642::update() { uOm::update(); }

void uOm8642::modeHandler3() { OmShared::hitShakeShort(*this); }

void uOm8642::onPhysicsContact(const void* record, u32 /*step*/) {
    OmShared::contactImpactEffect(*this, record, kContactSteps);
}

ZeVector3 uOm8642::throwVelocity(const ZeVector3& position, const ZeVector3& origin) {
    // Only the side along z counts. A wall at z 100 hit at z 40 gives 60, normalized to 1, so (0,
    // 0, 5); hit at z 160 it gives (0, 0, -5).
    ZeVector3 d(0.0f, 0.0f, position.z - origin.z);
    if (length(d) >= kTiny)
        d = normalize(d);
    return d * kThrowSpeed;
}

void uOm8642::spawnRubble() const {
    cObjSetRecord record = OmShared::controlledRecord(sClassRecord.getId());
    record.mParam[0] = 1;
    // This sets the role word. Without it the new object would be another whole wall instead of
    // rubble.
    record.mParam[1] = 1;
    // The record takes degrees while `getAngle` gives radians, hence the factor.
    OmShared::placeRecord(record, getPos(), getAngle() * kOm8642RadToDeg);
    spawnFromSetRecord(record);
}

// The first frame of the break: the rubble object left in its place, the effect, sound and shakes, the
// fragments shown and the reach started from the hit.
void uOm8642::startBreak() {
    spawnRubble();
    requestOwnEffect(kBreakEffect);
    if (sVelderSound* sound = sVelderSound::spInstance; sound && sResMan.getSound(0))
        sound->playSeAt(sResMan.getSound(0), kBreakSound, this, getPos(), this, 0);
    requestCamQuakeIfPlayer(ZeVector3(0.0f, 30.0f, 0.0f), 20, 1.0f, 0);
    requestPadVib(0, 30000, 10000, 20, 0);
    const ZeVector3 shake(10.0f, 3.0f, 10.0f);
    startQuake(100.0f, &shake, QuakePosition);
    uModel::setPartsDisp(0, false);
    for (u32 part = 1; part < kPieceNum; ++part)
        uModel::setPartsDisp(part, true);
    const cHit::DmgInfo* hit = mHit.mpDmgInfo;
    // With no flagged hit the wall's own position is the origin, so `throwVelocity` gives zero and
    // the fragments start without a throw.
    mBreakOrigin = hit && hit->Flag ? hit->DmgPos : getPos();
    mBreakRadius = kStartRadius;
    requestCamQuakeIfPlayer(ZeVector3(1.2f, 3.0f, 1.2f), 60, 3.0f, 4);
    mStatus |= StatusDeathAction;
    mFTimer0 = kBreakFrames;
    mFTimer1 = 0.0001f;
    mObjAdj.mSleep = true;
    mScrAdj.mSleep = true;
    mRno2 = 1;
}

// Each frame of the break: fragments the growing reach has met become bodies, all thrown along world z away
// from the hit, and follow their bodies; the wall leans toward the hit for ten frames before the reach jumps
// to `kWideRadius`, and the fragments fade and the object ends with the break timer.
void uOm8642::modeHandler4() {
    // There is no return after the start, so fragments within the first 300 units get their bodies
    // on this same frame.
    if (mRno2 == 0)
        startBreak();
    const f32 speed = om86::gameSpeed();
    // From here the radius is set afresh each frame, so the growth below no longer adds up.
    if (mFTimer0 < 150.0f) {
        mBreakRadius = kWideRadius;
    } else if (mFTimer0 < 160.0f) {
        OmShared::leanToward(*this, mBreakOrigin, mFTimer1);
    }
    const ZeVector3 velocity = throwVelocity(getPos(), mBreakOrigin);
    sHavok* havok = sHavok::spInstance;
    const f32 reach = mBreakRadius * mBreakRadius;
    for (u32 p = kFirstPiece; p < kPieceNum && havok; ++p) {
        Joint* joint = getJoint(p);
        if (!joint)
            continue;
        if (mpPieceBody[p]) {
            OmShared::followBody(*this, p, mpPieceBody[p]);
            continue;
        }
        const ZeVector3 at = joint->mWorldMat.translation();
        // Squared lengths are compared: at radius 300 the limit is 90000, so a fragment 299 away
        // (89401) is released and one exactly 300 away waits.
        if (lengthSq(at - mBreakOrigin) >= reach)
            continue;
        // The throw is given once, at creation. If creation fails the slot stays null, and the
        // fragment is tried again on later frames while it is in reach.
        mpPieceBody[p] = havok->createShapeBody(s32(mCharMaterial), mpPieceLayout[p], kPieceMass, at,
                                                getAngle(), 0, 0.01f, 0.05f, 35.0f, 0.2f);
        if (mpPieceBody[p])
            havok->setLinearVelocity(velocity, mpPieceBody[p]);
    }
    // At speed 1 the radius runs 300, 800, 1300 and so on to 9800, then stops at 10300; the limit
    // ends the growth but does not clamp the value.
    if (mBreakRadius < kRadiusLimit)
        mBreakRadius += kRadiusGrowth * speed;
    OmShared::breakFade(*this);
}

void uOm8642::updateWorldMatrix() {
    OmShared::keepPiecePoses(*this, mpPieceBody, kPieceNum);
    uOm86XX::updateWorldMatrix();
}
