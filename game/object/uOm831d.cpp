#include "uOm831d.h"

#include "GameShared.h"
#include "Om86Family.h"
#include "OmShared.h"
#include "ZeMatrix.h"
#include "cResMan.h"
#include "rHavokLinkCollisionLayout.h"
#include "sHavok.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"

namespace {

constexpr uOmInitParam kOm831dInitParam = {10000, 0, 3, 0, 3, 5};
constexpr u32 kOm831dMetalSlot = 5;
constexpr u32 kLightClear = 0x2002;
constexpr u32 kLightSet = 0x8000;
constexpr s32 kOm831dBurstSound = 12;

}  // namespace

uOm831d::uOm831d() {
    mScrAdj.setup(1.0f, 1.0f, ZeVector3(), kScrAdjAttribute, 1);
    mpResMan = &sResMan;
}

uOm831d::~uOm831d() {
    OmShared::removeBodies(mpPieceBody);
    releaseHeldSet(sResMan);
}

bool uOm831d::requestResources() {
    constexpr u8 kEffects[4] = {u8(kStageEffect), u8(kStageEffect >> 8), u8(kStageEffect >> 16),
                                u8(kStageEffect >> 24)};
    if (!sResMan.create(6) || !sResMan.setModel("model\\om\\om831d\\om831d") ||
        !sResMan.setObjAdj("collision\\om\\om831d\\om831d") ||
        !sResMan.setHit("collision\\om\\om831d\\om831d") || !sResMan.setSe("OM\\OM_831D\\OM_831D", 0))
        return false;
    for (u32 slot = 1; slot < kPieceNum; ++slot) {
        if (!sResMan.setOther(slot, &rHavokLinkCollisionLayout::sClassRecord,
                              "tool\\Havok\\LinkCollision\\om831d_00"))
            return false;
    }
    return sResMan.setOtherSe(kOm831dMetalSlot, "MT\\MT_METAL\\MT_METAL") &&
           sResMan.setEffectList(kEffects, sizeof(kEffects));
}

bool uOm831d::bindResources() {
    if (!holdAndApply(sResMan, requestResources))
        return false;
    return OmShared::bindPieceLayouts(sResMan, mpPieceLayout, 1, kPieceNum) &&
           sResMan.registerOtherSe(kOm831dMetalSlot, this, OmShared::kMetalTable);
}

void uOm831d::initRoutine() {
    mRno0 = RoutineUpdate;
    uOm::initRoutine();
    setJumpRno4();
    for (u32 part = 1; part < kPieceNum; ++part)
        setPartsDisp(part, false);
    mLightGroup = (mLightGroup & ~kLightClear) | kLightSet;
    setInitParam(&kOm831dInitParam);
    mUCharFlag0 |= OmShared::kFlag0Bit30;
}

void uOm831d::updateWorldMatrix() {
    OmShared::keepPiecePosesUnderRoot(*this, mpPieceBody, 0, kPieceNum);
    uOm83XX::updateWorldMatrix();
}

// The burst: sound and stage effect, the fragments shown and made bodies pushed out from the centre by a
// slightly random strength (the draws follow the fragments' order).
void uOm831d::burst() {
    OmShared::playSetSound(*this, kOm831dBurstSound, getPos(), 0);
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->requestStageEffect({sVelderEffect::getFilePath(kStageEffect), 0.0f, 0, 0});
    setContactsAsleep(true);
    setPartsDisp(0, false);
    for (u32 part = 1; part < kPieceNum; ++part)
        setPartsDisp(part, true);
    sHavok* havok = sHavok::spInstance;
    const ZeVector3 angles = getAngle();
    for (u32 i = 1; i < kPieceNum && havok; ++i) {
        const Joint* joint = getJoint(i);
        if (!joint)
            continue;
        const ZeVector3 at = joint->mWorldMat.translation();
        const ZeVector3 d = at - getPos();
        cPhysicsBody*& body = mpPieceBody[i];
        body = OmShared::createBody(*havok, *this, mpPieceLayout[i], at, angles, OmShared::kBodyFlags);
        if (!body)
            continue;
        if (i == 1 || i == 3)
            havok->addContactListener(body, this, 2, 0);
        const u32 n = sVelderMain::drawRandom();
        havok->applyForce(d * (f32(n % 50) * 0.001f + 0.13f), getPos(), OmShared::kPushTime, body);
    }
    mRno2 = 1;
    mFTimer0 = kFlightFrames;
}

// The gate waits for its mission bit and bursts; the fragments then follow their bodies for
// `kFlightFrames`, fading at the end. On its end stage the gate is removed.
void uOm831d::update() {
    if (OmShared::stageNumber() == kEndStage)
        end();
    switch (mRno2) {
    case 0:
        if (OmShared::missionBit(kEventWord, kEventBit))
            burst();
        break;
    case 1:
        OmShared::writeBackPieces(*this, mpPieceBody + 1, kPieceNum - 1, 1);
        mFTimer0 -= om86::gameSpeed();
        if (mFTimer0 <= 0.0f) {
            setTrans(false);
            mRno2 = 2;
        } else if (mFTimer0 < om86::kFadeFrames) {
            scaleTransparency(om86::kFadeFactor);
        }
        break;
    default:
        break;
    }
}
