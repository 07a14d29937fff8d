/*
 * Runs two breakable props through one shared break routine, with a small table per class for the
 * values that differ. The constructors attach a class-wide resource set and show the intact part;
 * bindResources fills the set and borrows a collision layout per piece from it. At mRno2 0,
 * modeHandler4 swaps the look and makes the bodies from those layouts, so binding has to come
 * first. From mRno2 1 on, it carries the bodies' movement back to the joints.
 */
#include "uOm860c.h"

#include "GameShared.h"
#include "Om86Family.h"
#include "OmShared.h"
#include "cResMan.h"
#include "rHavokLinkCollisionLayout.h"
#include "sHavok.h"
#include "sVelderEffect.h"
#include "sVelderSound.h"

constinit ZeClassRecord<uOm860c> uOm860c::sClassRecord{"uOm860c", &uOm86xx::sClassRecord, ZeHeapSlot::Unit,
                                                       0x06860C00, 0};
static const ZeClassRegistration sOm860cRegistration{uOm860c::sClassRecord};
cResMan uOm860c::sResMan;
constinit ZeClassRecord<uOm8648> uOm8648::sClassRecord{"uOm8648", &uOm86xx::sClassRecord, ZeHeapSlot::Unit,
                                                       0x06864800, 0};
static const ZeClassRegistration sOm8648Registration{uOm8648::sClassRecord};
cResMan uOm8648::sResMan;

namespace {

constexpr uOmInitParam k860cParam = {800, 0, 3, 0x04017FFF, 2, 5};
constexpr uOmInitParam k8648Param = {3000, 0, 3, 0x04017FFF, 2, 5};
constexpr const char* kOm860cConcrete = "MT\\MT_CONC\\MT_CONC";
constexpr u32 kOm860cConcreteTable = 2;
constexpr u32 k860cEffect = 206;
constexpr u32 k8648Effect = 277;
constexpr f32 kSoundRaise = 80.0f;
constexpr f32 kOm860cBreakFrames = 180.0f;

/// The values in which the two members differ.
struct Pieced {
    // Index of the last joint that gets a body. Numbering starts at 1 and entry 0 of the class
    // arrays stays null, so this must stay below the class's kPieceNum: 19 against 20, 32 against
    // 33.
    u32 mLastPiece;
    u32 mEffect;
    u32 mIntactPart;
    u32 mLastPart;  // parts 0 to this one are shown at the break, before the intact one is hidden
    bool mIsSoundAtJoint;
};
constexpr Pieced k860c = {19, k860cEffect, 19, 19, true};
constexpr Pieced k8648 = {32, k8648Effect, 0, 79, false};

// Stores the addresses of the set and the parameters, not copies, so both must outlive the prop;
// the callers pass a static set and a namespace constant. breakPieced later reaches its sound bank
// through this mpResMan.
void setupPieced(uOm86xx& prop, cResMan& set, const uOmInitParam& param, u32 id) {
    prop.mpResMan = &set;
    prop.mScrAdj.setup(10.0f, 10.0f, ZeVector3(), kScrAdjAttribute, 1);
    prop.mSwayScale = 0.0f;
    prop.mpInitParam = &param;
    prop.setNetFlag(1);
    prop.mGITK = id;
}

// The first frame of the break: the fragments replace the whole look, the effect and the break sound play
// (at the prop, or above its root joint once the bodies are made), and each fragment joint becomes a body
// pushed from the hit by the attack's strength.
void breakPieced(uOm86xx& prop, const Pieced& desc, rHavokLinkCollisionLayout* const* layouts,
                 cPhysicsBody** bodies) {
    // The range includes the intact part, so hiding that part has to come second. With k860c,
    // parts 0 to 19 go on and 19 goes off, leaving 0 to 18; with k8648, 0 to 79 go on and 0 goes
    // off.
    prop.setPartsDisp(true, 0, desc.mLastPart);
    prop.uModel::setPartsDisp(desc.mIntactPart, false);
    const ZeVector3 at = prop.getPos();
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->requestEffect(desc.mEffect, &at, nullptr, &prop, 0, 0, 0, 0);
    sVelderSound* sound = sVelderSound::spInstance;
    rSoundRequest* bank = prop.mpResMan ? prop.mpResMan->getSound(0) : nullptr;
    if (!desc.mIsSoundAtJoint && sound && bank)
        sound->playSeAt(bank, OmShared::kBreakSound, &prop, at, &prop, 0);

    const cHit::DmgInfo* hit = prop.mHit.mpDmgInfo;
    // A hit record counts only with its Flag set. Without one, the pieces spread from the prop's
    // own position with strength 1.5, the lowest of the three strengths.
    const bool isHit = hit && hit->Flag;
    const ZeVector3 centre = isHit ? hit->DmgPos : prop.getPos();
    const f32 strength = isHit ? om86::pushStrength(hit->AtckDestructionLevel, 50.5f, 30.5f, 1.5f) : 1.5f;
    const ZeVector3 angles = prop.getAngle();
    sHavok* havok = sHavok::spInstance;
    // Without sHavok the loop is skipped, yet the look, the timer and the step still change, so
    // the break goes on without bodies.
    for (u32 i = 1; i <= desc.mLastPiece && havok; ++i) {
        const uModel::Joint* joint = prop.getJoint(i);
        if (!joint)
            continue;
        const ZeVector3 p = joint->mWorldMat.translation();
        bodies[i] = OmShared::createBody(*havok, prop, layouts[i], p, angles, HavokInfo::FlagSmallRadius);
        if (!bodies[i])
            continue;
        OmShared::pushAway(*havok, bodies[i], p, centre, strength);
    }
    if (desc.mIsSoundAtJoint && sound && bank) {
        if (const uModel::Joint* root = prop.getJoint(0)) {
            const ZeVector3 above = root->mWorldMat.translation() + ZeVector3(0.0f, kSoundRaise, 0.0f);
            sound->playSeAt(bank, OmShared::kBreakSound, &prop, above, &prop, 0);
        }
    }
    prop.mStatus |= uCharacter::StatusDeathAction;
    prop.setContactsAsleep(true);
    prop.mFTimer0 = kOm860cBreakFrames;
    // Moves modeHandler4 on to its follow step. Left at 0, the next call would make a second set
    // of bodies and overwrite the pointers to the first.
    prop.mRno2 = 1;
}

// Entry 0 holds no body, so the array is passed from entry 1 on. That makes lastPiece the count as
// well as the last index: entries 1 to 19 are 19 bodies.
void followBodies(uOm86xx& prop, u32 lastPiece, cPhysicsBody* const* bodies) {
    // The joints' local values in the object's frame: the model's joint update rebuilds the world matrices
    // from them.
    OmShared::writeBackPieceLocals(prop, bodies + 1, lastPiece, 1, false);
    OmShared::breakFade(prop);
}

}  // namespace

uOm860c::uOm860c() {
    setupPieced(*this, sResMan, k860cParam, sClassRecord.getId());
    mDrawOffBits = 2;
    setPartsDisp(false, 0, 19);
    uModel::setPartsDisp(19, true);
}

uOm860c::~uOm860c() {
    // The bodies were made from layouts that belong to the set, so they go before the set is
    // released.
    OmShared::removeBodies(mpPieceBody, kPieceNum);
    releaseHeldSet(sResMan);
}

bool uOm860c::requestResources() {
    // The 21 entries are 0 to 20: layouts sit at 1 to 19, so that entry and piece number agree,
    // and the material sound takes 20.
    if (!sResMan.create(21) || !sResMan.setModel("model\\om\\om860c\\om860c") ||
        !sResMan.setObjAdj("collision\\om\\om860c\\om860c") ||
        !sResMan.setHit("collision\\om\\om860c\\om860c") ||
        !OmShared::setLayouts(sResMan, 1, kPieceNum, "tool\\Havok\\LinkCollision\\om860c_%u", -1))
        return false;
    const u8 effects[4] = {u8(k860cEffect), u8(k860cEffect >> 8), 0, 0};
    return sResMan.setOtherSe(20, kOm860cConcrete) && sResMan.setSe("OM\\om_860c\\om_860c", 0) &&
           sResMan.setEffectList(effects, sizeof(effects));
}

bool uOm860c::bindResources() {
    if (!holdAndApply(sResMan, requestResources, false))
        return false;
    return OmShared::bindPieceLayouts(sResMan, mpPieceLayout, 1, kPieceNum) &&
           sResMan.registerOtherSe(20, this, kOm860cConcreteTable) && sResMan.applySound(this, 0);
}

void uOm860c::modeHandler4() {
    if (mRno2 == 0)
        breakPieced(*this, k860c, mpPieceLayout, mpPieceBody);
    else if (mRno2 == 1)
        followBodies(*this, k860c.mLastPiece, mpPieceBody);
}

uOm8648::uOm8648() {
    setupPieced(*this, sResMan, k8648Param, sClassRecord.getId());
    setPartsDisp(false, 0, 79);
    uModel::setPartsDisp(0, true);
}

uOm8648::~uOm8648() {
    OmShared::removeBodies(mpPieceBody, kPieceNum);
    releaseHeldSet(sResMan);
}

bool uOm8648::requestResources() {
    if (!sResMan.create(34) || !sResMan.setModel("model\\om\\om8648\\om8648") ||
        !sResMan.setObjAdj("collision\\om\\om8648\\om8648") ||
        !sResMan.setHit("collision\\om\\om8648\\om8648") || !sResMan.setSe("OM\\OM_8648\\OM_8648", 0) ||
        !OmShared::setLayouts(sResMan, 1, kPieceNum, "tool\\Havok\\LinkCollision\\om8648-%02u"))
        return false;
    // An effect number takes four bytes, low byte first. 277 is 256 + 21, so the list starts with
    // 21, 1.
    const u8 effects[4] = {u8(k8648Effect), u8(k8648Effect >> 8), 0, 0};
    return sResMan.setOtherSe(33, kOm860cConcrete) && sResMan.setEffectList(effects, sizeof(effects));
}

bool uOm8648::bindResources() {
    if (!holdAndApply(sResMan, requestResources))
        return false;
    return OmShared::bindPieceLayouts(sResMan, mpPieceLayout, 1, kPieceNum) &&
           sResMan.registerOtherSe(33, this, kOm860cConcreteTable);
}

void uOm8648::modeHandler4() {
    if (mRno2 == 0)
        breakPieced(*this, k8648, mpPieceLayout, mpPieceBody);
    else if (mRno2 == 1)
        followBodies(*this, k8648.mLastPiece, mpPieceBody);
}
