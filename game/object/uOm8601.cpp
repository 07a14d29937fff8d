#include "uOm8601.h"

#include "Om86Family.h"
#include "OmShared.h"
#include "ZeMatrix.h"
#include "cHitParam.h"
#include "cHitTree.h"
#include "cHitUniqueID.h"
#include "cResMan.h"
#include "rHavokLinkCollisionLayout.h"
#include "sHavok.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"

OM86_MEMBER_DEFINE(8601, uOm86XX)
cResMan uOm8601::sResMan;

namespace {

constexpr uOmInitParam kOm8601InitParam = {300, 0, 1, 0x04017FFF, 22, 5};
constexpr u32 kOm8601HardMetalTable = 21;
constexpr u32 kOm8601DustEffect = 0x040000C1;
constexpr s32 kOm8601LandingSound = 13;
constexpr u32 kNoDamagePieces = 1;  // word 1: the falling pieces do no damage
constexpr u32 kHiddenParts[2] = {0, 7};
constexpr cHitParamRecord kOm8601FallAttack = {1000, 3000, 1000, 5, 10, 5.0f, 10, 0, 0, 0, 0x10, 0.0f};

}  // namespace

uOm8601::uOm8601() {
    mpResMan = &sResMan;
    mUCharFlag1 &= ~OmShared::kStageCollision;
    mGITK = sClassRecord.getId();
}

uOm8601::~uOm8601() {
    OmShared::removeBodies(mpPieceBody);
    releaseHeldSet(sResMan);
}

bool uOm8601::requestResources() {
    return OmShared::requestSingleSet(sResMan, 2, "8601", "OM\\om_8601\\om_8601",
                                      "tool\\Havok\\LinkCollision\\om8601",
                                      "MT\\MT_HAVOK_HARD_METAL\\MT_HAVOK_HARD_METAL", &kOm8601DustEffect, 1);
}

bool uOm8601::bindResources() {
    return requestHeldSet(sResMan, requestResources) && OmShared::bindSingleSet(*this, sResMan, mpLayout) &&
           sResMan.registerOtherSe(1, this, kOm8601HardMetalTable);
}

void uOm8601::initRoutine() {
    mRno0 = RoutineUpdate;
    uOm::initRoutine();
    mScrAdj.mSleep = true;
    setJumpRno4();
    setInitParam(&kOm8601InitParam);
    const ZeVector3 angles = getAngle();
    if (getUserWork(1) == kNoDamagePieces || angles.x != 0.0f || angles.z != 0.0f) {
        setUserWork(1, kNoDamagePieces);
        for (u32 part : kHiddenParts)
            uModel::setPartsDisp(part, false);
    }
    if (getUserWork(2)) {
        setTrans(false);
        setControlStatus(3);  // with `StatusControlled`: its end leaves it in the stage
        mWaitEvent = 1;
    }
}

void uOm8601::modeAction() {
    if (!mWaitEvent)
        return;
    if (!OmShared::missionBit(kEventWord, om86::missionEventBit(getUserWork(2))))
        return;
    setTrans(true);
    mStatus |= StatusDeathAction;
    requestAction(3, 0);
}

// The break: the sound, parts 0 and 7 hidden, the falling attack is armed unless the placement asks for
// harmless fragments, and each fragment joint becomes a body (only the top one reports its landing). They
// follow their bodies and fade at the end of `kBreakFrames`.
void uOm8601::modeHandler3() {
    if (mRno2 == 0) {
        mIsBroken = 1;
        mObjAdj.mSleep = true;
        OmShared::playSetSound(*this, OmShared::kBreakSound, getPos(), 0);
        for (u32 part : kHiddenParts)
            uModel::setPartsDisp(part, false);
        mStatus |= StatusDeathAction;
        if (getUserWork(1) != kNoDamagePieces) {
            if (cHitTree::Node* node = mHit.getNode(kAttackNode)) {
                node->mEntry = true;
                node->mUniqueID = cHitUniqueID::newId();
                node->setAtckParam(&kOm8601FallAttack);
            }
        }
        sHavok* havok = sHavok::spInstance;
        const ZeVector3 angles = getAngle();
        for (u32 i = 0; i < kPieceNum && havok; ++i) {
            ZeVector3 at;
            if (!getJoint(kFirstPieceJoint + i))
                continue;
            getJointWorldPos(at, kFirstPieceJoint + i);
            mpPieceBody[i] = OmShared::createBody(*havok, *this, mpLayout, at, angles, 0);
            if (i == 0 && mpPieceBody[i])
                havok->addContactListener(mpPieceBody[i], this, 1, 0);
        }
        mFTimer0 = kBreakFrames;
        mRno2 = 1;
        return;
    }
    if (mRno2 != 1)
        return;
    OmShared::breakFade(*this);
    OmShared::writeBackPieceLocals(*this, mpPieceBody, kPieceNum, kFirstPieceJoint, true);
}

void uOm8601::onPhysicsContact(const void* record, u32 /*step*/) {
    const auto* contact = static_cast<const sHavok::ContactRecord*>(record);
    if (!contact || !(contact->mMeshFlags & 3) || !mLandArmed)
        return;
    mLandArmed = 0;
    if (cHitTree::Node* node = mHit.getNode(kAttackNode))
        node->mEntry = false;
    const u32 material = (contact->mMeshFlags & 1) ? contact->mMaterialA : contact->mMaterialB;
    const ZeVector3 up(0.0f, 1.0f, 0.0f);
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->requestEffectKind4(kOm8601DustEffect, s32(material), &contact->mPosition, &up, nullptr, 0, 0,
                                    0, kEffectLine);
    OmShared::playSetSound(*this, kOm8601LandingSound, getPos(), 0);
}
