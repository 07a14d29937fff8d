/*
 * Keeps a prop intact until a mission bit is set, then swaps it for physics pieces thrown outward
 * and fades it. `update` drives this through `mRno2`: in state 0 it polls the bit, `burst` creates
 * the bodies and moves on to state 1, and from then on the joints follow their bodies. Damage
 * plays no part in starting the burst, as `update` looks at the mission bit alone. The piece
 * layouts belong to the class set, so that set must outlive the bodies.
 */
#include "uOm863f.h"

#include "GameShared.h"
#include "Om86Family.h"
#include "OmShared.h"
#include "ZeMatrix.h"
#include "cObjAdj.h"
#include "cResMan.h"
#include "sHavok.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"

namespace {

constexpr u64 kOm863fNodeAttr = 8;
constexpr u32 kOm863fShownParts = 6;  // parts 0-5: 0 the intact prop, 1-4 the pieces
constexpr u32 kOm863fBurstEffect = 0x040000D7;
constexpr u32 kOm863fDustEffect = 0x050001A9;
constexpr s32 kOm863fBurstSound = 12;
constexpr f32 kCentreDrop = 10.0f;
constexpr f32 kOm863fPush = 1.2f;

}  // namespace

uOm863f::uOm863f() {
    mpResMan = &sResMan;
    mScrAdj.setup(1.0f, 1.0f, ZeVector3(), kScrAdjAttribute, 1);
    for (u32 part = 0; part < kOm863fShownParts; ++part)
        setPartsDisp(part, part == 0);
}

uOm863f::~uOm863f() {
    // Bodies are removed before the set that owns their layouts is given back.
    OmShared::removeBodies(mpPieceBody);
    releaseHeldSet(sResMan);
}

bool uOm863f::requestResources() {
    constexpr u32 kEffects[] = {kOm863fBurstEffect, kOm863fDustEffect};
    constexpr auto list = packEffectIds(kEffects);
    if (!sResMan.create(kPieceNum) || !sResMan.setModel("model\\om\\om863f\\om863f") ||
        !sResMan.setObjAdj("collision\\om\\om863f\\om863f") ||
        !sResMan.setHit("collision\\om\\om863f\\om863f") ||
        !OmShared::setLayouts(sResMan, 1, kPieceNum, "tool\\Havok\\LinkCollision\\om863f_%03u"))
        return false;
    return sResMan.setEffectList(list.data(), list.size()) && sResMan.setSe("OM\\OM_863F\\OM_863F", 0);
}

bool uOm863f::bindResources() {
    if (!holdAndApply(sResMan, requestResources))
        return false;
    return OmShared::bindPieceLayouts(sResMan, mpPieceLayout, 1, kPieceNum);
}

void uOm863f::initRoutine() {
    uOm::initRoutine();
    mDrawPassReq &= u8(~uOm::kDrawPassBit3);
    mRno0 = RoutineUpdate;
    mRno2 = 0;
    mScrAdj.mSleep = true;
    for (u32 i = 0; i < mObjAdj.getNum(); ++i) {
        if (cObjAdjTree::Node* node = mObjAdj.getNode(i))
            node->mAttr |= kOm863fNodeAttr;
    }
    setJumpRno4();
}

// The burst: the intact look and its collision go, each fragment joint becomes a body pushed out from just
// below the centre, and the dust, sound and pad shake play; the fragments then fly for `kFlightFrames`.
void uOm863f::burst() {
    // Shows parts 1 to 4 and hides 0 and 5; the bodies below are chosen by joint, not by these
    // parts.
    for (u32 part = 0; part < kOm863fShownParts; ++part)
        setPartsDisp(part, part != 0 && part != kOm863fShownParts - 1);
    if (cObjAdjTree::Node* node = mObjAdj.getNode(0))
        node->mEntry = false;
    const ZeVector3 centre = getPos() - ZeVector3(0.0f, kCentreDrop, 0.0f);
    const ZeVector3 angles = getAngle();
    sHavok* havok = sHavok::spInstance;
    for (u32 j = 1; j < kPieceNum && havok; ++j) {
        const Joint* joint = j < getJointNum() ? &getJoints()[j] : nullptr;
        // `mNo` indexes `mpPieceBody`, so it has to lie in 1 to 5; the check keeps the write
        // inside the array and slot 0 empty.
        if (!joint || joint->mNo == 0 || joint->mNo >= kPieceNum)
            continue;
        const ZeVector3 at = joint->mWorldMat.translation();
        cPhysicsBody*& body = mpPieceBody[joint->mNo];
        body = OmShared::createBody(*havok, *this, mpPieceLayout[j], at, angles, OmShared::kBodyFlags);
        if (!body)
            continue;
        havok->addContactListener(body, this, 1, 0);
        const ZeVector3 offset = at - centre;
        // A piece right on the centre keeps its near-zero offset, which avoids a division by zero.
        // Otherwise distance does not change the push: a piece 30 along x and level with the
        // object has offset (30, 10, 0), which gives about (1.14, 0.38, 0). The lowered centre
        // supplies the upward share.
        const ZeVector3 direction = length(offset) < 1.1920929e-7f ? offset : normalize(offset);
        havok->applyForce(direction * kOm863fPush, centre, OmShared::kPushTime, body);
    }
    if (sVelderEffect* effects = sVelderEffect::getInstance()) {
        const ZeVector3 at = getPos();
        const ZeVector3 origin;
        effects->requestEffectKind4(kOm863fBurstEffect, 2, &at, nullptr, nullptr, 0, 0, 0, kEffectLine);
        effects->requestEffectKind5(kOm863fDustEffect, &origin, nullptr, nullptr, 0, 0, 0, kEffectLine, -1);
    }
    OmShared::playSetSound(*this, kOm863fBurstSound, getPos(), 1);
    requestPadVibAt(1, 50000, 40000, 15, getPos(), 0, 500.0f);
    // Leaving state 0 is what keeps the burst from running again while the mission bit stays set.
    mRno2 = 1;
    mFTimer0 = kFlightFrames;
}

void uOm863f::update() {
    switch (mRno2) {
    case 0:
        if (OmShared::missionBit(kEventWord, kEventBit))
            burst();
        break;
    case 1: {
        OmShared::writeBackPieces(*this, mpPieceBody, kPieceNum);
        OmShared::breakFade(*this);
        break;
    }
    default:
        break;
    }
}

void uOm863f::updateWorldMatrix() {
    // Comes before the base update, so the poses taken from the bodies are already in place when
    // that runs.
    OmShared::keepPiecePosesUnderRoot(*this, mpPieceBody, 0, kPieceNum);
    uOm86XX::updateWorldMatrix();
}

void uOm863f::onPhysicsContact(const void* record, u32 /*step*/) {
    OmShared::contactImpactEffect(*this, record, kContactSteps);
}

f32 uOm863f::filterDamage(cVelderTree::Node* /*own*/, cVelderTree::Node* /*otherNode*/, cUnit* other,
                          f32 /*damage*/) {
    // The incoming damage is ignored: a mech's hit of 500 and one of 5 both return 1.
    if (mKind)
        return 0.0f;
    return isOfClassGroup(other, GroupMech) ? 1.0f : 0.0f;
}
