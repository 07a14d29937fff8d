/*
 * Runs a large structure that stands whole until it is destroyed and then comes apart in a pattern
 * chosen by its placement variant. modeHandler4 opens the collapse by storing the pattern in mRno3
 * and showing fragments in place of the whole parts; updateCollision then drives the matching
 * routine frame by frame. A fragment has one number for its part, joint, layout slot and body, so
 * p means the same throughout. uOm862c reuses all of this with its own set, material sounds and
 * initial values.
 */
#include "uOm8604.h"

#include "GameShared.h"
#include "Om86Family.h"
#include "OmShared.h"
#include "cHit.h"
#include "cObjSetRecord.h"
#include "cObjSetSpawner.h"
#include "cResMan.h"
#include "rHavokLinkCollisionLayout.h"
#include "rHkCollision.h"
#include "rHkMaterial.h"
#include "sHavok.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uOm8303.h"

namespace {

constexpr uOmInitParam k8604Param = {1, 0, 2, 0x80000000, 2, 5};
constexpr uOmInitParam k862cParam = {1, 0, 3, 0x80000000, 5, 5};
constexpr u8 kPatterns[uOm8604::kPatternNum] = {1, 4, 1, 2, 2, 0, 2, 1, 0, 1, 1, 0, 0, 4, 0,
                                                0, 0, 0, 0, 3, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
constexpr u32 kOm8604MaterialSlot = 159;
constexpr u8 kDrawFlagBit1 = 0x2;
constexpr f32 kOm8604RadToDeg = 57.295776f;
constexpr u32 kCompanionWord = 99;
// of the main object's system flags: variants 28 and 29 end
constexpr u32 kEndFlag = sVelderMain::SystemDemoFadeIn;
constexpr u32 kBoxVariant = 19;

// Gives null for a character that is not live, so callers need only one test.
const uCharacter* om8604LocalCharacter() {
    const uCharacter* character = OmShared::localCharacter();
    return isLive(character) ? character : nullptr;
}

bool requestStructure(cResMan& set, bool isConcrete) {
    // 163 slots cover 0 to 162 and 160 cover 0 to 159. The material sounds sit in 159 for both
    // kinds, while the three Havok resources in 160 to 162 are loaded for concrete alone.
    if (!set.create(isConcrete ? 163 : 160) || !set.setArchive("om8604") ||
        !set.setModel(isConcrete ? "model\\om\\om8604\\om8604" : "model\\om\\om862c\\om862c") ||
        !set.setObjAdj("collision\\om\\om8604\\om8604") || !set.setHit("collision\\om\\om8604\\om8604"))
        return false;
    if (isConcrete) {
        const u8 effects[12] = {202, 0, 0, 0, 203, 0, 0, 0, 204, 0, 0, 0};
        if (!set.setSe("OM\\OM_8604\\OM_8604", 0) || !set.setEffectList(effects, sizeof(effects)))
            return false;
    }
    if (!OmShared::setLayouts(set, uOm8604::kFirstPiece, uOm8604::kPieceNum,
                              "tool\\Havok\\LinkCollision\\om8604_%03u") ||
        !set.setOtherSe(kOm8604MaterialSlot, isConcrete ? "MT\\MT_CONC\\MT_CONC" : "MT\\MT_ROCK\\MT_ROCK"))
        return false;
    return !isConcrete || (set.setOther(160, &rHkCollision::sClassRecord, "havokdata\\havs223") &&
                           set.setOther(161, &rHkCollision::sClassRecord, "havokdata\\havs223_1") &&
                           set.setOther(162, &rHkMaterial::sClassRecord, "havokdata\\havs223"));
}

}  // namespace

uOm8604::uOm8604() : uOm8604(sResMan, sClassRecord.getId()) {}

uOm8604::uOm8604(cResMan& set, u32 id) {
    mpResMan = &set;
    mScrAdj.setup(0.0f, 0.0f, ZeVector3(), kScrAdjAttribute, 1);
    mDmgHmEfc = mDmgRgEfc = 0;
    mGITK = id;
}

uOm8604::~uOm8604() {
    // The bodies go first, while the set that their layouts came from is still held.
    OmShared::removeBodies(mpPieceBody);
    if (mpSubUnit)
        mpSubUnit->end();
    releaseHeldSet(*mpResMan);
}

// A variant beyond the table takes the sphere pattern, so a placement word cannot read past the
// end.
u8 uOm8604::patternOf(u32 variant) { return variant < kPatternNum ? kPatterns[variant] : u8(PatternSphere); }

bool uOm8604::requestResources() { return requestStructure(sResMan, true); }

bool uOm862c::requestResources() { return requestStructure(sResMan, false); }

// isSoundBound also chooses what is requested: true loads the concrete kind with its sound bank
// and effects, false the rock kind without them.
bool uOm8604::bindWith(bool isSoundBound, u32 materialTable) {
    cResMan& set = *mpResMan;
    if (!holdAndApply(
            set, [&] { return requestStructure(set, isSoundBound); }, isSoundBound))
        return false;
    for (u32 slot = kFirstPiece; slot < kPieceNum; ++slot)
        mpPieceLayout[slot] = OmShared::otherLayout(set, slot);
    return set.registerOtherSe(kOm8604MaterialSlot, this, materialTable);
}

bool uOm8604::bindResources() { return bindWith(true, 2); }

bool uOm862c::bindResources() { return bindWith(false, 5); }

void uOm8604::spawnCompanion() {
    cObjSetRecord record = OmShared::controlledRecord(uOm8606::sClassRecord.getId());
    record.mThinkId = 0x1B068606;
    for (u32 k = 0; k < 4; ++k)
        record.mParam[k] = kCompanionWord;
    // The factor turns radians into degrees for the record: an angle of 1.5708 becomes 90.
    OmShared::placeRecord(record, getPos(), getAngle() * kOm8604RadToDeg);
    // Starts as null, so mpSubUnit stays null if no unit is handed back.
    uCharacter* unit = nullptr;
    spawnFromSetRecord(record, &unit);
    mpSubUnit = unit;
}

void uOm8604::initRoutine() {
    mRno0 = RoutineUpdate;
    uOm::initRoutine();
    setJumpRno4();
    // Fragments stay hidden until modeHandler4 shows them in place of parts 0 and 1.
    uCharacter::setPartsDisp(false, kFirstPiece, kPieceNum - 1);
    mDrawPassReq &= u8(~kDrawFlagBit1);
    setInitParam(&k8604Param);
    mLife = 100.0f;
    spawnCompanion();
}

void uOm862c::initRoutine() {
    uOm8604::initRoutine();
    setJumpRno4();
    // The base routine has already applied k8604Param, so this class's values must come after it
    // to take effect.
    setInitParam(&k862cParam);
}

void uOm8604::update() {
    // Forgets a companion that is no longer live before anything else uses the pointer;
    // modeHandler4 and the destructor would otherwise call end on it.
    if (mpSubUnit && !isLive(mpSubUnit))
        mpSubUnit = nullptr;
    uOm::update();
    const u32 variant = getUserWork(kVariantWord);
    const sVelderMain* main = sVelderMain::getInstance();
    if ((variant == 28 || variant == 29) && main && (main->mSystemFlag & kEndFlag))
        end();
}

void uOm8604::modeAction() {
    if (getUserWork(kVariantWord) != kBoxVariant)
        return;
    const uCharacter* character = om8604LocalCharacter();
    if (!character)
        return;
    const ZeVector3& at = character->getPos();
    // Only x and z are tested, with open bounds: a character at x 11450 and z -59900 ends the
    // object at any height, while an x of exactly 11300 does not.
    if (at.x > 11300.0f && at.x < 11600.0f && at.z > -60000.0f && at.z < -59800.0f)
        end();
}

void uOm8604::modeHandler3() { OmShared::hitShakeShort(*this); }

void uOm8604::modeHandler4() {
    // collapse and burst advance this step from updateCollision, so the opening below is not
    // repeated once they have begun.
    if (mRno2 != 0)
        return;
    // Has to be stored before updateCollision reads it to choose the routine.
    mRno3 = patternOf(getUserWork(kVariantWord));
    if (mpSubUnit) {
        mpSubUnit->end();
        mpSubUnit = nullptr;
    }
    requestCamQuakeIfPlayer(ZeVector3(1.2f, 3.0f, 1.2f), 60, 3.0f, 4);
    requestPadVib(0, 30000, 10000, 20, 0);
    if (sVelderSound* sound = sVelderSound::spInstance; sound && sResMan.getSound(0))
        sound->playSeAt(sResMan.getSound(0), kBreakSound, this, getPos(), this, 0);
    if (const uCharacter* character = om8604LocalCharacter()) {
        if (sVelderEffect* effects = sVelderEffect::getInstance())
            effects->requestEffect(getPos().x > character->getPos().x ? kRightEffect : kLeftEffect, nullptr,
                                   nullptr, this, 0, 0, 0, kEffectLine);
    }
    const ZeVector3 shake(10.0f, 3.0f, 10.0f);
    startQuake(100.0f, &shake, QuakePosition);
    uModel::setPartsDisp(0, false);
    uModel::setPartsDisp(1, false);
    uCharacter::setPartsDisp(true, kFirstPiece, kPieceNum - 1);
    mStatus |= OmShared::kStatusBusy;
    setContactsAsleep(true);
    mScrAdj.mSleep = true;
}

void uOm8604::takeBreakOrigin() {
    const cHit::DmgInfo* hit = mHit.mpDmgInfo;
    // Without a flagged hit there is no hit position to use, so the collapse spreads from the
    // object's own position.
    mBreakOrigin = hit && hit->Flag ? hit->DmgPos : getPos();
}

// Overwrites the body slot without looking, so callers must ask only for fragments that have no
// body yet. Null comes back when the physics system, the joint or the new body is missing.
cPhysicsBody* uOm8604::createPiece(u32 p) {
    sHavok* havok = sHavok::spInstance;
    const Joint* joint = getJoint(p);
    if (!havok || !joint)
        return nullptr;
    mpPieceBody[p] = OmShared::createBody(*havok, *this, mpPieceLayout[p], joint->mWorldMat.translation(),
                                          getAngle(), OmShared::kBodyFlags);
    return mpPieceBody[p];
}

// With isUnit the push is as strong as scale at any distance. Without it the push grows with
// distance: a scale of 30.5 gives 3050 for a fragment 100 away and 6100 at 200.
void uOm8604::pushPiece(u32 p, f32 scale, bool isUnit) {
    sHavok* havok = sHavok::spInstance;
    const Joint* joint = getJoint(p);
    if (!havok || !joint || !mpPieceBody[p])
        return;
    ZeVector3 d = joint->mWorldMat.translation() - mBreakOrigin;
    if (isUnit && length(d) >= kTiny)
        d = normalize(d);
    havok->applyForce(d * scale, mBreakOrigin, OmShared::kPushTime, mpPieceBody[p]);
}

void uOm8604::followPiece(u32 p) { OmShared::followBody(*this, p, mpPieceBody[p]); }

void uOm8604::countDown() { OmShared::breakFade(*this); }

// One frame of the collapse spreading from `mBreakOrigin`: fragments within the growing reach become
// pushed bodies. The dust rises after 10 frames, the structure leans toward the origin from frame 20 to
// 25, and from frame 25 the reach takes in every fragment within 3000.
void uOm8604::collapse(bool isWide) {
    const f32 speed = om86::gameSpeed();
    const bool isOdd = mRno3 == PatternWideOdd;
    if (mRno2 == 0) {
        takeBreakOrigin();
        // The wide patterns reach 4000 at once. The other one starts at 300 and gains 200 a frame
        // at a game speed of 1: 500 within the first call and 1500 in the sixth, where the growth
        // stops.
        mBreakRadius = isWide ? 4000.0f : 300.0f;
        for (u32 p = kFirstPiece; p < kPieceNum; ++p) {
            const Joint* joint = getJoint(p);
            const bool takes = isOdd ? p % 2 == 1 && p < 123 : !isAlwaysHidden(p);
            if (!takes) {
                uModel::setPartsDisp(p, false);
                continue;
            }
            if (!joint ||
                lengthSq(joint->mWorldMat.translation() - mBreakOrigin) >= mBreakRadius * mBreakRadius)
                continue;
            if (createPiece(p))
                pushPiece(p, isWide ? 120.53f : 30.5203f, isWide);
        }
        mFTimer0 = 225.0f;
        mFTimer1 = 0.0001f;
        mRno2 = 1;
    }
    // Moving to step 2 makes the dust a single request, though the timer stays below 215 from here
    // on.
    if (mRno2 == 1 && mFTimer0 < 215.0f) {
        mRno2 = 2;
        requestOwnEffect(kDustEffect);
    }
    if (mBreakRadius < 1500.0f)
        mBreakRadius += 200.0f * speed;
    // The fixed 3000 replaces the grown reach of the sphere pattern and also narrows the 4000 of
    // the wide ones.
    if (mFTimer0 < 200.0f)
        mBreakRadius = 3000.0f;
    else if (mFTimer0 < 205.0f)
        OmShared::leanToward(*this, mBreakOrigin, mFTimer1);
    // Needed here only for the late drift. That velocity is taken from the object's position and
    // not the fragment's, so fragments freed in the same frame drift alike; an origin 400 away
    // gives a speed of 1.
    sHavok* havok = sHavok::spInstance;
    for (u32 p = kFirstPiece; p < kPieceNum; ++p) {
        if (isAlwaysHidden(p)) {
            uModel::setPartsDisp(p, false);
            continue;
        }
        // A fragment that has a body is only followed, which also keeps createPiece from replacing
        // that body.
        if (mpPieceBody[p]) {
            followPiece(p);
            continue;
        }
        const Joint* joint = getJoint(p);
        // createPiece stands last, so a body is made only for a fragment found within reach. If
        // that fails, the fragment is tried again on the next frame.
        if (!joint ||
            lengthSq(joint->mWorldMat.translation() - mBreakOrigin) >= mBreakRadius * mBreakRadius ||
            !createPiece(p))
            continue;
        // Fragments freed late are pushed less; after frame 25 they only drift toward the origin.
        if (isWide)
            pushPiece(p, 90.53f, true);
        else if (mFTimer0 > 200.0f)
            pushPiece(p, 25.53f, true);
        else if (havok)
            havok->setLinearVelocity((mBreakOrigin - getPos()) * 0.0025f, mpPieceBody[p]);
    }
    countDown();
}

// The burst pattern: only every eighth fragment below 123 flies, pushed from the collapse origin; the rest
// are hidden. The dust rises after five frames and the fragments follow their bodies to the end.
void uOm8604::burst() {
    if (mRno2 == 0) {
        takeBreakOrigin();
        for (u32 p = kFirstPiece; p < kPieceNum; ++p) {
            // Multiples of 8 up to 120 pass, as 128 already lies beyond the limit.
            if (p % 8 != 0 || p >= 123) {
                uModel::setPartsDisp(p, false);
                continue;
            }
            if (createPiece(p))
                pushPiece(p, 30.53f, true);
        }
        mFTimer0 = 100.0f;
        mFTimer1 = 0.0001f;
        mRno2 = 1;
    }
    if (mRno2 == 1 && mFTimer0 < 95.0f) {
        mRno2 = 2;
        requestOwnEffect(kDustEffect);
    }
    for (u32 p = kFirstPiece; p < kPieceNum; ++p)
        followPiece(p);
    countDown();
}

// The collapse runs here, after the collision step, one frame of the placement's pattern at a time.
void uOm8604::updateCollision() {
    uOm86XX::updateCollision();
    // Limits the collapse to living objects in routine 4, where modeHandler4 has chosen the
    // pattern.
    if (mRno1 != 4 || getState() != StateAlive)
        return;
    switch (mRno3) {
    case PatternSphere:
        collapse(false);
        break;
    case PatternWide:
    case PatternWideOdd:
        collapse(true);
        break;
    case PatternBurst:
        burst();
        break;
    case PatternEnd:
        // This pattern has no falling fragments: the object ends at once.
        end();
        break;
    default:
        break;
    }
}

void uOm8604::onPhysicsContact(const void* record, u32 /*step*/) {
    if (sVelderSound* sound = sVelderSound::spInstance; record && sound)
        sound->playImpactSe(*static_cast<const sHavok::ContactRecord*>(record), mCharMaterial, 1.0f);
    OmShared::contactImpactEffect(*this, record, 15);
}

void uOm8604::updateWorldMatrix() {
    // The fragments' poses must be in place before the base call rebuilds the world matrices, or
    // the model would lose the positions of its bodies.
    OmShared::keepPiecePoses(*this, mpPieceBody, kPieceNum);
    uOm86XX::updateWorldMatrix();
}

// Passes its own set and id to the shared constructor, which keeps its resources apart from those
// of uOm8604.
uOm862c::uOm862c() : uOm8604(sResMan, sClassRecord.getId()) {}
