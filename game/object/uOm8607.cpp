/*
 * Runs a tank whose look depends on a per-part state mask: each stage change picks one state bit,
 * and showState shows the parts carrying it within the variant's block. Damage reactions move
 * mDamageStage forward, and death goes through startWreck once before the per-frame follow and
 * fade. The class set is reached through mpResMan, so both tank classes share this code while
 * holding separate sets. Layouts are borrowed from that set and the piece bodies are owned here.
 */
#include "uOm8607.h"

#include "GameShared.h"
#include "Om86Family.h"
#include "OmShared.h"
#include "cHit.h"
#include "cResMan.h"
#include "sHavok.h"
#include "sVelderEffect.h"
#include "uShellEffectA3.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uOmInitParam kOm8607InitParam = {900, 350, 3, 0x04017FFF, 21, 20};
constexpr u32 kOm8607OtherNum = 32;
constexpr u32 kOm8607MaterialSlot = 31;
constexpr u32 kOm8607MaterialTable = 21;
constexpr u32 kOm8607DamageEffect = 0x80000023;
constexpr u32 kOm8607DieEffect = 0x800000C1;
constexpr f32 kOm8607StrongPush = 10.0f;
constexpr f32 kOm8607Push = 4.7f;
constexpr f32 kOm8607BlastHeight = 50.0f;
constexpr u32 kOm8607PartsCleared = 100;

constexpr cShellA3Param om8607TankBlast() {
    return om86::blastRow(cHitParamRecord::attack(500, 3000, 3000, 6, 20, 5.0f, 10, 0x23, 0x40), 8.0f, 100.0f,
                          40.0f);
}

bool om8607RequestTank(cResMan& set, const char* model, const u32 (&effects)[3]) {
    const auto list = packEffectIds(effects);
    if (!set.create(kOm8607OtherNum) || !set.setArchive("om8607") || !set.setModel(model) ||
        !set.setObjAdj("collision\\om\\om8607\\om8607") || !set.setHit("collision\\om\\om8607\\om8607") ||
        !set.setSe("OM\\om_8607\\om_8607", 0))
        return false;
    // The end is exclusive: layouts 7 to 30 fill the slots of the same numbers, which leaves slot
    // 31, the last of the 32, for the material sound.
    if (!OmShared::setLayouts(set, uOm8607::kFirstLayout, uOm8607::kFirstLayout + uOm8607::kLayoutNum,
                              "tool\\Havok\\LinkCollision\\om8607_%02u"))
        return false;
    return set.setOtherSe(kOm8607MaterialSlot, "MT\\MT_HAVOK_SOFT_METAL\\MT_HAVOK_SOFT_METAL") &&
           set.setEffectList(list.data(), list.size());
}

}  // namespace

const cShellA3Param uOm8607::kBlast = om8607TankBlast();

uOm8607::uOm8607() : uOm8607(sResMan, sClassRecord.getId()) {}

// The set passed here is the one bound, read for layouts and given back later, so a derived class
// has to pass its own set and id together.
uOm8607::uOm8607(cResMan& set, u32 id) {
    mpResMan = &set;
    mScrAdj.setup(30.0f, 50.0f, ZeVector3(), kScrAdjAttribute, 1);
    mUCharFlag1 &= ~Flag1Alive;
    mDmgHmEfc = mDmgRgEfc = kOm8607DamageEffect;
    mDieEfc = kOm8607DieEffect;
    mGITK = id;
}

uOm8607::~uOm8607() {
    // The bodies were built from layouts that belong to the class set, so they go before the set
    // is given back.
    OmShared::removeBodies(mpPieceBody);
    releaseHeldSet(*mpResMan);
}

bool uOm8607::requestResources() {
    return om8607RequestTank(sResMan, "model\\om\\om8607\\om8607", {kStageEffect, 35, kWreckEffect});
}

bool uOm865c::requestResources() {
    return om8607RequestTank(sResMan, "model\\om\\om8607\\om865c", {35, kStageEffect, kWreckEffect});
}

bool uOm8607::bindResources() {
    cResMan& set = *mpResMan;
    // The request functions are static and cannot be overridden, so the address of the set decides
    // which one loads it.
    const bool second = &set == &uOm865c::sResMan;
    if (!holdAndApply(set, second ? uOm865c::requestResources : uOm8607::requestResources))
        return false;
    // Entry k holds layout k + 7 and serves joint k + 1; joint 0 has no layout.
    for (u32 k = 0; k < kLayoutNum; ++k)
        mpPieceLayout[k] = OmShared::otherLayout(set, kFirstLayout + k);
    return set.registerOtherSe(kOm8607MaterialSlot, this, kOm8607MaterialTable);
}

// Part 3 stays visible through both damage stages and disappears only in the wreck. Parts 25 to 35
// have no bits, so showState hides them in every state.
u16 uOm8607::partFlags(u32 i) {
    if (i <= 2)
        return PartIntact;
    if (i == 3)
        return PartIntact | PartStage1 | PartStage2;
    if (i <= 6)
        return PartStage2;
    if (i <= 24)
        return PartWreck;
    if (i >= 36 && i < kTablePartNum)
        return PartStage1;
    return 0;
}

void uOm8607::showPart(u32 i, bool on) {
    // A variant word of any value names no part past the mask.
    const u64 part = u64(getUserWork(kVariantWord)) * kVariantParts + i;
    if (part < kPartMax)
        uModel::setPartsDisp(u32(part), on);
}

void uOm8607::showState(u16 state) {
    for (u32 i = 0; i < kTablePartNum; ++i)
        showPart(i, (partFlags(i) & state) != 0);
}

// The arrays here hold 25 entries. An override that returns more must also replace startWreck and
// getPieceBody, since both index those arrays with joint numbers below this limit.
u32 uOm8607::pieceJointNum() const { return std::min(getJointNum(), kJointMax); }

// The intact parts show; a placement's damage word starts the tank with that percentage of its life and
// runs the reaction silently, so that the stages already passed show from the start.
void uOm8607::initRoutine() {
    mRno0 = RoutineUpdate;
    uOm::initRoutine();
    // Clears two blocks of 50 parts, so nothing of the other variant stays visible.
    uCharacter::setPartsDisp(false, 0, kOm8607PartsCleared - 1);
    // The variant word has to be set before the loop below, because showPart reads it to find the
    // block.
    if (mType == kSecondModelType)
        setUserWork(kVariantWord, 1);
    for (u32 i = 0; i < kTablePartNum; ++i) {
        if (partFlags(i) & PartIntact)
            showPart(i, true);
    }
    setInitParam(&kOm8607InitParam);
    if (const u32 damage = getUserWork(kPreDamageWord)) {
        mStatus |= OmShared::kStatusBusy;
        // The word is the life left, not the damage taken: with a maximum of 1000, a word of 50
        // leaves 500 and leads to stage 1, while 30 leaves 300 and passes both stages in one
        // reaction.
        mLife = f32(damage) * mLifeMax * 0.01f;
        requestAction(3, 0);
        mIsSilentReaction = 1;
    }
}

void uOm8607::modeAction() { mIsSilentReaction = 0; }

// A hit shakes the tank unless the reaction is silent; a life below 75 % and then below 35 % enters the next
// damage stage once with its sound (and, unless silent, its effect); the parts of the stage reached show.
void uOm8607::modeHandler3() {
    // The pass after the reaction drops the silence, so it covers a single reaction and later hits
    // shake and show effects again.
    if (mRno2 != 0) {
        mIsSilentReaction = 0;
        mStatus &= ~OmShared::kStatusBusy;
        return;
    }
    startReactionShake();
    sVelderEffect* effects = sVelderEffect::getInstance();
    // The stage must equal `from`, so a threshold fires once and a stage is never undone if life
    // rises. The calls below run in ascending order, which lets one heavy hit go from 0 to 2 and
    // play both sounds.
    const auto enterStage = [&](f32 share, u32 from, s32 sound) {
        if (mLife >= share * mLifeMax || mDamageStage != from)
            return;
        OmShared::playSetSound(*this, sound, getPos(), 0);
        mDamageStage = from + 1;
        if (!mIsSilentReaction && effects)
            effects->requestEffect(kStageEffect, nullptr, nullptr, this, 0, 0, 0, kEffectLine);
    };
    enterStage(0.75f, 0, kStage1Sound);
    enterStage(0.35f, 1, kStage2Sound);
    // The state bits lie four apart to match this shift: stage 1 gives 0x0010 and stage 2 gives
    // 0x0100.
    showState(u16(1u << (4 * mDamageStage)));
    mStatus |= OmShared::kStatusBusy;
    mRno2 = 1;
}

void uOm8607::startReactionShake() {
    if (mIsSilentReaction)
        return;
    const ZeVector3 size(3.0f, 3.0f, 3.0f);
    startQuake(4.0f, &size, QuakePosition);
    mMutekiTimer = std::fmax(mMutekiTimer, 5.0f);
}

// The wreck's first frame: the sound, the effect and the wreck parts; with a hit record the even joints
// become bodies thrown along the hit (harder for a strong attack) and the odd ones' wreck parts are hidden.
// The blast follows and the wreck timer starts.
void uOm8607::startWreck() {
    OmShared::playSetSound(*this, kWreckSound, getPos(), 0);
    requestOwnEffect(kWreckEffect);
    showState(PartWreck);
    const cHit::DmgInfo* hit = mHit.mpDmgInfo;
    sHavok* havok = sHavok::spInstance;
    // Without a usable hit record no piece is thrown and all wreck parts stay visible; the blast
    // below still happens.
    if (hit && hit->Flag && havok) {
        const ZeVector3 push =
            hit->DmgVec *
            ((hit->AtckDestructionLevel & cHitAttr::DestructionStrong) ? kOm8607StrongPush : kOm8607Push);
        const ZeVector3 origin = hit->DmgPos;
        // Starts at 1 because the layout index is j - 1. The joint number also serves as the part
        // number when an odd piece is hidden.
        for (u32 j = 1; j < pieceJointNum(); ++j) {
            if (j % 2) {
                if (partFlags(j) & PartWreck)
                    showPart(j, false);
                continue;
            }
            const Joint* joint = getJoint(j);
            if (!joint)
                continue;
            mpPieceBody[j] =
                OmShared::createBody(*havok, *this, mpPieceLayout[j - 1], joint->mWorldMat.translation(),
                                     getAngle(), OmShared::kBodyFlags);
            // Creation can yield no body, and such a joint gets neither listener nor force. The
            // listener routes the piece's impacts to onPhysicsContact.
            if (mpPieceBody[j]) {
                havok->addContactListener(mpPieceBody[j], this, 1, 0);
                havok->applyForce(push, origin, OmShared::kPushTime, mpPieceBody[j]);
            }
        }
    }
    const ZeVector3 at = getPos() + ZeVector3(0.0f, kOm8607BlastHeight, 0.0f);
    OmShared::startBlast(*this, at, kBlast, kBlast);
    mStatus |= OmShared::kStatusBusy;
    mFTimer0 = kWreckFrames;
    setContactsAsleep(true);
    // Marks the start as done; otherwise bodies and blast would be created again on the next
    // frame.
    mRno2 = 1;
}

void uOm8607::modeHandler4() {
    if (mRno2 == 0) {
        startWreck();
        return;
    }
    // Bodies are fetched through the virtual getter, so a layer with its own piece array is
    // followed by this same loop.
    for (u32 j = 0; j < pieceJointNum(); ++j)
        OmShared::followBody(*this, j, getPieceBody(j));
    OmShared::breakFade(*this);
}

void uOm8607::onPhysicsContact(const void* record, u32 /*step*/) {
    OmShared::contactImpactEffect(*this, record, OmShared::kContactSteps);
}

void uOm8607::updateWorldMatrix() {
    // Uses the fixed limit rather than pieceJointNum, because mpPieceBody is this class's array
    // and a layer's larger limit would read past its 25 entries.
    OmShared::keepPiecePoses(*this, mpPieceBody, std::min(getJointNum(), kJointMax));
    uOm86XX::updateWorldMatrix();
}

// Both names resolve to this class's own statics, which is what makes bindResources choose the
// second model.
uOm865c::uOm865c() : uOm8607(sResMan, sClassRecord.getId()) {}
