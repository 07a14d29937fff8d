/*
 * Supplies the behaviour that creature classes derived from uGharl share: common resources, death
 * effects, part tints, pad vibration, sounds and random size. bindResources takes a hold on the
 * common set, and the destructor chain gives it back once. Part colours go from calcTint through
 * setLightMapScale into a table owned by the caller, and getMaterialLightMapScale reads them back
 * for each part. Each update drains those colours once the creature is dying or dead. Vibration
 * depends on initRoutine, which picks the table for a player-controlled creature.
 */
#include "uGharl.h"
#include "GameShared.h"

#include "GharlModel.h"
#include "ZeProperty.h"
#include "cGameAreas.h"
#include "cHitParam.h"
#include "cMissionStage.h"
#include "cPlayer.h"
#include "sNetwork.h"
#include "sVelderEffect.h"
#include "sVelderSound.h"
#include "uCtrlCamera.h"

#include <algorithm>

ZE_CLASS_DEFINE_EX(uGharl, uFighter, Unit, 0, ZeClassInfo::FlagAbstract)

namespace {

using Pad = uGharl::GhPadVibEntry;

// Tables 0 (A0 and any other player-controlled creature), 1 (A2), 2 (A4), 3 (A1), 4 (A3).
constexpr Pad kGharlPadVib[5][uGharl::kPadVibNum] = {
    {{0, 40000, 30000, 3},
     {0, 40000, 30000, 8},
     {0, 50000, 40000, 12},
     {0, 35000, 30000, 5},
     {0, 55000, 40000, 9},
     {1, 60000, 50000, 5}},
    {{0, 20000, 10000, 4},
     {0, 40000, 30000, 8},
     {0, 50000, 40000, 14},
     {0, 35000, 30000, 5},
     {0, 55000, 40000, 9},
     {1, 60000, 50000, 3}},
    {{0, 30000, 20000, 4},
     {0, 40000, 30000, 10},
     {0, 50000, 40000, 14},
     {0, 35000, 30000, 5},
     {0, 55000, 40000, 9},
     {1, 60000, 50000, 7}},
    {{1, 30000, 20000, 4},
     {1, 40000, 30000, 8},
     {1, 50000, 40000, 12},
     {1, 35000, 30000, 5},
     {1, 55000, 40000, 9},
     {1, 60000, 50000, 7}},
    {{1, 10000, 5000, 4},
     {1, 40000, 30000, 8},
     {1, 50000, 40000, 14},
     {1, 35000, 30000, 5},
     {1, 55000, 40000, 9},
     {1, 60000, 50000, 4}},
};

constexpr auto kGharlCommonEffects = packEffectIds(cGharlFiles::kCommonEffects);

// The common bank's requests of sound kinds 1-14.
constexpr s32 kCommonSeNo[] = {2, 0, 4, 5, 7, 8, 10, 11, 13, 14, 16, 17, 19, 20};

// Kinds count from 1, so kind 3 reads entry 2 and gives request 4. Kinds 0 and 15 give -1, which
// callers must test for, because 0 is a real request number (kind 2).
s32 commonSeNo(u32 kind) { return kind >= 1 && kind <= 14 ? kCommonSeNo[kind - 1] : -1; }

// Same order as the columns of kGharlPadVib; registerProperties pairs name i with entry i.
const char* const kPadVibName[uGharl::kPadVibNum] = {"FOOT",         "JUMP LANDING", "HIGH JUMP LANDING",
                                                     "STEP LANDING", "FALL LANDING", "ATTACK HIT"};

constexpr f32 kByteScale = 0.003921569f;  // 1 / 255
constexpr f32 kHealthyFactor = 3.0f;
constexpr f32 kWeightMax = 32767.0f;
constexpr f32 kStrengthScale = 0.00778222f;  // 255 / 32767
constexpr u32 kOnlineCollisionMask = 0x6000;

constexpr u32 kSynchroDeath = 1u << 29;
constexpr u8 kCreatureMode = 1;  // the camera controller's creature mode follows it
constexpr u32 kStatusHoldLayer0 = 1u << 26;
constexpr u16 kLayerPause = 0x10;
constexpr u32 kWorkLimit = 100;   // user words at or below keep the block's defaults
constexpr u8 kGeneratorA = 0x0D;  // reads neither word
constexpr u8 kGeneratorB = 0x0E;  // reads word 1 as its count
constexpr s16 kPlayerTurnSpeed = 128;
constexpr u32 kMotionEventTable = 1;  // the sequence table of the motion-event bits

}  // namespace

cResMan uGharl::mResMan;

uGharl::uGharl() {
    mpCharParam = &mCharParam;
    mCharMaterial = kCharMaterial;
    mpResMan = &mResMan;
}

// Derived destructors run before this one. If one of them has already gone through
// releaseChainOnce, the flag it left turns this call into a no-op.
uGharl::~uGharl() { releaseChainOnce(releaseCommonResources); }

// Reacts only to a damage node that belongs to this creature's own hit tree and whose record names
// an attacking node; a null node or any other type is ignored. The sound comes from the creature's
// position, not from the contact point.
void uGharl::playAttackHit(cHitTree::Node* node, u32 bank, s32 se, u32 sparkId) {
    const s32 index = node ? mHit.indexOf(node) : -1;
    const cDmgParam* record =
        index >= 0 && node->mType == cHitTree::Node::TypeDamage ? node->getDmgParam() : nullptr;
    if (!record || !record->mpAtckNode)
        return;
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->playSeAt(bankOf(*this, bank), se, this, getPos(), this, 0);
    spawnAttackHitEffect(node, sparkId, nullptr);
}

// The frozen status picks the effect and the sound together. The sound does not depend on the
// effect manager being present.
void uGharl::playDieStart(const DieEffects& row) {
    const bool isFrozen = (mStatus & kStatusFrozen) != 0;
    if (sVelderEffect* fx = effects()) {
        if (isFrozen)
            fx->requestEffectKind9(row.mFrozenStart, this, row.mFrozenStartFlags, 0);
        else
            fx->requestEffectKind7(row.mStart, this, row.mStartFlags, 0);
    }
    playFixedCommonSe(isFrozen ? row.mFrozenStartSe : row.mStartSe, getPos());
}

// A given position selects the "At" effect id and is passed on to the effect, but the sound is
// still placed at the creature itself.
void uGharl::playDieBody(const DieEffects& row, const ZeVector3* position) {
    const bool isFrozen = (mStatus & kStatusFrozen) != 0;
    if (sVelderEffect* fx = effects()) {
        if (isFrozen)
            fx->requestEffectKind10(position ? row.mFrozenBodyAt : row.mFrozenBody, this, position, 0);
        else
            fx->requestEffectKind8(position ? row.mBodyAt : row.mBody, this, position, 0);
    }
    playFixedCommonSe(isFrozen ? row.mFrozenBodySe : row.mBodySe, getPos());
}

// Meant to be called repeatedly from an action that enters with mRno3 at 0. The first call fires
// the effect and both sounds, starts the timer and returns; later calls only wait in
// endAfterTimer0(), so their arguments no longer matter.
void uGharl::burstThenEnd(u32 effect, s32 ownSe, u32 weaponBank, s32 weaponSe, f32 time) {
    if (mRno3 == 0) {
        mStatus |= kStatusBusy;
        const ZeVector3 at = getPos();
        if (sVelderEffect* fx = sVelderEffect::getInstance())
            fx->requestEffect(effect, &at, nullptr, nullptr, 0, 0, 0, 0);
        if (sVelderSound* sound = sVelderSound::spInstance) {
            sound->playSeAt(bankOf(*this, kOwnBank), ownSe, this, at, this, 0);
            sound->playSeAt(bankOf(*this, weaponBank), weaponSe, this, at, this, 0);
        }
        mFTimer0 = time;
        mRno3 = 1;
        return;
    }
    endAfterTimer0();
}

// Releases only if bindResources got as far as taking the hold. The flag is set either way, so
// whichever destructor gets here first settles the matter for the rest of the chain.
void uGharl::releaseChainOnce(void (*release)()) {
    if (mMomentFlag & kMomentReleased)
        return;
    if (mIsChainHeld)
        release();
    mIsChainHeld = false;
    mMomentFlag |= kMomentReleased;
}

bool uGharl::requestCommonResources() {
    // Taken before the first load so that a failure at any of the three steps can go back to this
    // point. The && chain skips the steps after a failed one.
    const cResLoadMark mark;
    if (mResMan.create(0) &&
        mResMan.setEffectList(kGharlCommonEffects.data(), u32(kGharlCommonEffects.size())) &&
        mResMan.setSe(kCommonBank, kCommonSoundSlot))
        return true;
    mark.restore();
    return false;
}

void uGharl::releaseCommonResources() { mResMan.release(); }

bool uGharl::bindResources() {
    if (!requestCommonResources())
        return false;
    // Recorded before the sound is applied: if applySound fails, the common set is already loaded
    // and the destructor still has to release it.
    mIsChainHeld = true;
    return mResMan.applySound(this, kCommonSoundSlot);
}

// Pages nest, so each addPage needs its own addPageEnd; the last one closes "Gharl". The vibration
// entries appear only if a table was already chosen when this runs.
void uGharl::registerProperties(ZePropertyList& list) {
    uFighter::registerProperties(list);
    using P = ZeProperty;
    list.addPage(this, "Gharl");
    list.addPage(this, "Common");
    list.add(P("mCoreDamageAcc", P::TypeS32, 0, this, &mCoreDamageAcc));
    list.addPageEnd(this);
    list.addPage(this, "GhLightMapScale");
    list.add(P("mLightMapScaleMaterialU", P::TypeU32, 0, this, &mLightMapScaleMaterialU));
    list.add(P("mLightMapScaleMaterialD", P::TypeU32, 0, this, &mLightMapScaleMaterialD));
    list.add(
        P("mpGhLightMapScale", P::TypeVector4, P::FlagArray, this, mpGhLightMapScale, mGhLightMapScaleNum));
    list.add(P("mGhLightMapScaleNum", P::TypeU32, 0, this, &mGhLightMapScaleNum));
    list.addPageEnd(this);
    list.addPage(this, "GhPadVib");
    if (mpGhPadVib) {
        // Static data: read only.
        auto* table = const_cast<GhPadVibEntry*>(mpGhPadVib);
        for (u32 i = 0; i < kPadVibNum; ++i) {
            list.addGroup(this, kPadVibName[i]);
            list.add(P("level", P::TypeU8, P::FlagReadOnly, this, &table[i].mLevel));
            list.add(P("start", P::TypeU16, P::FlagReadOnly, this, &table[i].mStart));
            list.add(P("end", P::TypeU16, P::FlagReadOnly, this, &table[i].mEnd));
            list.add(P("time", P::TypeU16, P::FlagReadOnly, this, &table[i].mTime));
            list.addGroupEnd(this);
        }
    }
    list.addPageEnd(this);
    list.addPageEnd(this);
}

// Below kTintThreshold the colour is pure red; above it green and blue climb together towards 255.
// The factor falls as the ratio rises: 6 at ratio 0, 4.5 at 0.5 and 3 at 1, which matches
// kHealthyFactor.
uGharl::GhTint uGharl::calcTint(f32 ratio) {
    f32 c = 0.0f;
    if (ratio >= kTintThreshold)
        c = std::clamp((ratio - kTintThreshold) * 1.25f, 0.0f, 1.0f);
    c *= 255.0f;
    return {255.0f, c, c, (2.0f - ratio) * 3.0f};
}

// Folds the factor into the colour on a 0-255 base. Red is always 255, so its channel is simply
// the factor.
ZeVector3 uGharl::calcTintScale(f32 ratio) {
    const GhTint tint = calcTint(ratio);
    return {tint.mFactor, tint.mGreen * tint.mFactor / 255.0f, tint.mBlue * tint.mFactor / 255.0f};
}

// Never returns null: 0xA0 and any unlisted id get table 0.
const uGharl::GhPadVibEntry* uGharl::getPadVibTable(u8 id) {
    switch (id) {
    case 0xA1:
        return kGharlPadVib[3];
    case 0xA2:
        return kGharlPadVib[1];
    case 0xA3:
        return kGharlPadVib[4];
    case 0xA4:
        return kGharlPadVib[2];
    default:
        return kGharlPadVib[0];
    }
}

// Keeps the caller's pointer, so the array must outlive its use here. A null table forces the
// count to 0, which makes the setters and readers below do nothing.
void uGharl::setLightMapScaleTable(GhTint* table, u32 count) {
    mpGhLightMapScale = table;
    mGhLightMapScaleNum = table ? count : 0;
    for (u32 i = 0; i < mGhLightMapScaleNum; ++i)
        table[i] = GhTint{};
}

void uGharl::setLightMapScale(u32 n, f32 red, f32 green, f32 blue, f32 factor) {
    // Refused once dying or dead, so a late hit cannot brighten a part that fadeLightMap is
    // darkening.
    if (isDyingOrDead() || !mpGhLightMapScale || n >= mGhLightMapScaleNum || n >= kTintEntryMax)
        return;
    mpGhLightMapScale[n] = {red, green, blue, factor};
    // One bit per entry marks it as set, split over two 32-bit words: entry 35 is bit 3 of the
    // second. kTintEntryMax must therefore not exceed 64.
    if (n < 32)
        mLightMapScaleMaterialU |= 1u << n;
    else
        mLightMapScaleMaterialD |= 1u << (n - 32);
}

void uGharl::setPartTint(u32 n, f32 ratio) {
    const GhTint tint = calcTint(ratio);
    setLightMapScale(n, tint.mRed, tint.mGreen, tint.mBlue, tint.mFactor);
}

// The entry stays marked as set, so the part keeps its own white at factor 3 and does not go back
// to the model's scale.
void uGharl::resetPartTint(u32 n) { setLightMapScale(n, 255.0f, 255.0f, 255.0f, kHealthyFactor); }

bool uGharl::isLightMapEntrySet(u32 n) const {
    if (!mpGhLightMapScale || n >= mGhLightMapScaleNum || n >= kTintEntryMax)
        return false;
    return n < 32 ? ((mLightMapScaleMaterialU >> n) & 1) != 0
                  : ((mLightMapScaleMaterialD >> (n - 32)) & 1) != 0;
}

// Lowers brightness by a fixed step per call, not by elapsed time, and returns true only while
// dying or dead.
bool uGharl::fadeLightMap() {
    if (!isDyingOrDead())
        return false;
    const ZeVector3 scale = getLightMapScale();
    uModel::setLightMapScale(ZeVector3(std::max(scale.x - 1.0f, 0.0f), std::max(scale.y - 1.0f, 0.0f),
                                       std::max(scale.z - 1.0f, 0.0f)));
    for (u32 i = 0; i < mGhLightMapScaleNum && mpGhLightMapScale; ++i) {
        GhTint& entry = mpGhLightMapScale[i];
        // A factor of 3 goes to 2, 1 and 0 on successive calls, and the fourth call clears the
        // colour too. Testing before subtracting keeps the factor from going negative.
        if (entry.mFactor < 1.0f)
            entry = {0.0f, 0.0f, 0.0f, 0.0f};
        else
            entry.mFactor -= 1.0f;
    }
    return true;
}

// Parts without an entry of their own follow the whole model's scale. A reset part gives 255 * 3 /
// 255, about 3 in each channel.
ZeVector3 uGharl::getMaterialLightMapScale(u32 part) const {
    if (!isLightMapEntrySet(part))
        return getLightMapScale();
    const GhTint& tint = mpGhLightMapScale[part];
    const f32 scale = tint.mFactor * kByteScale;
    return {tint.mRed * scale, tint.mGreen * scale, tint.mBlue * scale};
}

void uGharl::setDownTimer(f32 time) { mDownTimer = sNetwork::isOnlinePlay() ? time * 0.5f : time; }

u32 uGharl::getCollisionMask() const {
    return sNetwork::isOnlinePlay() ? kOnlineCollisionMask : kScrAdjAttribute;
}

bool uGharl::allowCameraControl() const {
    return !(mStatus & StatusAdhesion) && !(mControlStatus == ControlPlayer && mRno1 == kCreatureMode);
}

void uGharl::syncDeathState() {
    // The bit is raised while the body dissolves or lies dead, and no longer once the body is
    // hidden. Nothing here clears it.
    if ((mStatus & (StatusDissolving | StatusDead)) && !(mStatus & StatusBodyHidden))
        mSynchroFlag |= kSynchroDeath;
}

void uGharl::initRoutine() {
    uFighter::initRoutine();
    if (mId != kGeneratorA) {
        if (mUserWork[0] > kWorkLimit)
            setTerritory(s32(mUserWork[0]));
        if (mId != kGeneratorB && mUserWork[1] > kWorkLimit)
            setPatrolArea(s32(mUserWork[1]));
    }
    // Set after the base routine, so these values win over any it leaves in the jump block.
    mJump.mGravity = kJumpFall;
    mJump.mSpd = kJumpFall;
    if (mControlStatus == ControlPlayer) {
        mpGhPadVib = getPadVibTable(mId);
        mTurnSpeed = kPlayerTurnSpeed;
    }
}

void uGharl::startRoutine() {
    // The qualified call bypasses overrides, so a derived initRoutine can call startRoutine
    // without recursing.
    uGharl::initRoutine();
    mRno0 = RoutineUpdate;
}

void uGharl::update() {
    fadeLightMap();
    // Cleared on every update, so code that needs this status has to raise it again each frame.
    mStatus &= ~kStatusPhase;
    if (mStatus & kStatusHoldLayer0)
        getMotion(0).mAttr |= kLayerPause;
    const cPlayer* local = cPlayer::getLocal();
    // Only the creature the local player controls may write the camera flag; otherwise every other
    // creature's update would overwrite it.
    if (!local || local->getChar() != this)
        return;
    if (uCtrlCamera* camera = local->getCtrlCam())
        camera->mIsCreatureMode = mRno1 == kCreatureMode;
}

void uGharl::onAttackContact(cHitTree::Node* attack, cHitTree::Node* damage, cUnit* victim) {
    uFighter::onAttackContact(attack, damage, victim);
    if (mControlStatus != ControlPlayer || !attack || attack->mShape == cHitTree::Node::ShapeNone)
        return;
    if (attack->mType == cHitTree::Node::TypeContact || attack->mType == cHitTree::Node::TypeRay)
        requestPadVibEntry(PadVibAttackHit);
}

bool uGharl::isDeepUnderWater() const {
    const cGameAreas* area = cGameAreas::getInstance();
    return area && area->isDeepUnderWater(mPos);
}

// Deep water takes precedence over the kind, so even an unknown kind gets the water effect there.
// Elsewhere kinds above 1 give -1.
s32 uGharl::getDownEffectId(u32 kind) const {
    if (isDeepUnderWater())
        return 0x4000120;
    return kind == 0 ? 0x4000039 : kind == 1 ? 0x400003A : -1;
}

// Reads the motion now playing on layer 0. A result of 0 can mean no motion, an index out of range
// or a stored 0.
u32 uGharl::getMotionEventParam(u32 n) const {
    const rMotionList::Motion* motion = findMotion(getMotion(0).mMotionNo);
    if (!motion || n >= rMotionList::kSequenceParamNum)
        return 0;
    return motion->mpHeader->mSequence[kMotionEventTable].mParam[n];
}

void uGharl::requestPadVibEntry(u32 k) {
    if (mControlStatus != ControlPlayer || !mpGhPadVib || k >= kPadVibNum)
        return;
    const GhPadVibEntry& entry = mpGhPadVib[k];
    // An entry with zero time counts as empty and sends no request.
    if (entry.mTime != 0)
        requestPadVibIfPlayer(entry.mLevel, entry.mStart, entry.mEnd, entry.mTime, 0);
}

// Larger and heavier creatures give a stronger effect. With scale 1 on three axes the length is
// about 1.732, so weight 10000 becomes 17320 and then 134 of 255. The cap at 32767 corresponds to
// 255.
u8 uGharl::getHitEffectStrength() const {
    if (!mpCharParam)
        return 0;
    const f32 weight = std::min(length(getScale()) * f32(mpCharParam->mWeight), kWeightMax);
    return u8(std::clamp(weight * kStrengthScale, 0.0f, 255.0f));
}

rSoundRequest* uGharl::getCommonSeBank() const { return bankOf(*this, kCommonSoundSlot); }

void uGharl::playFixedCommonSe(s32 no) {
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->playSe(getCommonSeBank(), no, this, this, 0);
}

void uGharl::playFixedCommonSe(s32 no, const ZeVector3& position) {
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->playSeAt(getCommonSeBank(), no, this, position, this, 0);
}

void uGharl::playFixedOwnSe(s32 no, const ZeVector3& position) {
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->playSeAt(bankOf(*this, kOwnBank), no, this, position, this, 0);
}

// Takes a kind from 1 to 14, unlike the playFixed methods, which take the request number itself. A
// param of -1 leaves the sound's parameter alone; any other value is applied after the request,
// with the same bank, number and owner.
void uGharl::playCommonSeAt(u32 kind, uCoord* unit, s32 joint, f32 param) {
    const s32 no = commonSeNo(kind);
    sVelderSound* sound = sVelderSound::spInstance;
    if (no < 0 || !sound)
        return;
    rSoundRequest* bank = getCommonSeBank();
    sound->playSeJoint(bank, no, this, unit, joint, this, 0);
    if (param != -1.0f)
        sound->setSeParam14(bank, no, this, param, 0);
}

void uGharl::playCommonSe(u32 kind, const ZeVector3& position) {
    const s32 no = commonSeNo(kind);
    if (sVelderSound* sound = sVelderSound::spInstance; no >= 0 && sound)
        sound->playSeAt(getCommonSeBank(), no, this, position, this, 0);
}

void uGharl::setRandomSize() {
    // A random size of 1, 1.1 or 1.2; a few members take 0.8, 1 or 1.2, and number 0x18 and the player's
    // forms keep 1.
    const u32 k = nextRandomOr10() % 3;
    f32 s = 1.0f + 0.1f * f32(k);
    // This switch settles s and the next one turns it into a scale, so an id may pass through
    // both: 0xA2 gets s = 1 here and is then drawn at 0.5.
    switch (mId) {
    case 0x0F:
    case 0x1D:
    case 0x8F:
    case 0x9D:
        s = 0.8f + 0.2f * f32(k);
        break;
    case 0x18:
    case 0xA0:
    case 0xA1:
    case 0xA2:
    case 0xA3:
    case 0xA4:
        s = 1.0f;
        break;
    default:
        break;
    }
    // Some members are drawn at half or double size (numbers 0x16 and 0x96 at plain double on stage
    // 0x611), number 0x18 at 0.4.
    switch (mId) {
    case 0x09:
    case 0x89:
    case 0xA2:
        // The fourth value keeps s unhalved: at s = 1.2 the model is drawn at 0.6 and the fourth
        // value is 1.2.
        setScale(s * 0.5f, s * 0.5f, s * 0.5f, s);
        break;
    case 0x16:
    // The fourth value carries s once more than the drawn size does. At s = 1.2 that is 2.4 drawn
    // and 2.88 in the fourth; on stage 0x611 it is a fixed 2 drawn and 2.4 in the fourth.
    case 0x96: {
        const cGameAreas* areas = cGameAreas::getInstance();
        if (areas && areas->isGameArea() && cMissionStage::getStageNo() == 0x611)
            setScale(2.0f, 2.0f, 2.0f, 2.0f * s);
        else
            setScale(2.0f * s, 2.0f * s, 2.0f * s, 2.0f * s * s);
        break;
    }
    case 0xA1:
        setScale(2.0f * s, 2.0f * s, 2.0f * s, 2.0f * s * s);
        break;
    // Ignores s completely, so this id has one fixed size.
    case 0x18:
        setScale(0.4f, 0.4f, 0.4f, 1.0f);
        break;
    default:
        setScale(s, s, s, s);
        break;
    }
}
