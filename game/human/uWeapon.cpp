// The weapon family's set-up, records and rounds, its holder and slot, lock scores, zoom, charge costs and
// the held frame; lying, aiming and firing live in the other uWeapon files.
#include "uWeapon.h"
#include "GameShared.h"

#include "ZeMatrix.h"
#include "ZeProperty.h"
#include "cGameAreas.h"
#include "cHitTree.h"
#include "cMissionStage.h"
#include "cPlayer.h"
#include "cResMan.h"
#include "sInfoManager.h"
#include "sNetRuleMediator.h"
#include "sNetwork.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "uCtrlCamera.h"
#include "uFighter.h"
#include "uHuman.h"

#include <algorithm>

ZE_CLASS_DEFINE_EX(uWeapon, uCharacter, Unit, 0, ZeClassInfo::FlagAbstract)
cResMan uWeapon::sResMan;

namespace {

constexpr u32 kFlag1Online = 1u << 9;
constexpr u32 kLightGroupHeld = 0x2002;
constexpr u32 kLightGroupFree = 0x4000;
constexpr u32 kHumanSightStatus = 1u << 13;
constexpr u8 kHolderModeNoHits = 10;  // a large unmanned weapon's holder in this mode takes no hits on it
constexpr u32 kSynchroHeldEffect = 1u << 2;
constexpr u32 kHeldEffectLine = 18;
constexpr u32 kSystemNoBullets = sVelderMain::SystemFreeAmmo;
constexpr u32 kItemKindWeapon = 4;
constexpr u32 kWeaponPartNum = 128;
constexpr u8 kMoundGroup = 6;
constexpr u8 kMoundId = 0x81;
constexpr u32 kDesertStage = 0x905;
constexpr u32 kMoundLine = 13;

constexpr auto kCommonEffectList = packEffectIds({uWeapon::kCommonEffect});

using Z = uWeapon::ZoomStep;
constexpr Z kZoomOne[] = {{1.0f, 0, 0}};
constexpr Z kZoomTwo[] = {{1.0f, 0, 0}, {2.0f, 0, 0}};
constexpr Z kZoomThree[] = {{1.0f, 0, 0}, {2.0f, 0, 0}, {3.0f, 0, 0}};
constexpr Z kZoomScope[] = {{1.0f, 0, 0}, {2.0f, 1, 1}, {4.0f, 1, 1}};
constexpr Z kZoomOneB[] = {{1.0f, 1, 0}};
constexpr Z kZoomTwoB[] = {{1.0f, 1, 0}, {2.0f, 1, 0}};
constexpr Z kZoomScopeB[] = {{1.0f, 1, 0}, {2.0f, 1, 1}, {4.0f, 1, 1}};
// The first index is 1 in camera type 2 and 0 otherwise, the second is the record's zoom type.
// Each count must equal the length of its array, because the zoom methods index up to the count
// minus one. The two rows can differ in length: zoom type 3 has three steps in the first row and
// two in the second, so a zoom level valid in one may lie past the end in the other.
constexpr uWeapon::ZoomList kZoomSets[2][uWeapon::kZoomTypeNum] = {
    {{kZoomOne, 1}, {kZoomOne, 1}, {kZoomTwo, 2}, {kZoomThree, 3}, {kZoomScope, 3}},
    {{kZoomOneB, 1}, {kZoomOneB, 1}, {kZoomTwoB, 2}, {kZoomTwoB, 2}, {kZoomScopeB, 3}},
};

/// A charge release cost: weapon id, then the cost at levels 0-1, 2, 3 and 4, online and offline.
struct ChargeCost {
    u8 mWeapon;
    f32 mOnline[4];
    f32 mOffline[4];
};
// Searched by weapon id, so the order of the rows is free, and a weapon without a row pays
// nothing. Offline, weapon 0x47 at level 3 reads column 2 and costs 35.
constexpr ChargeCost kChargeCosts[] = {
    {0x03, {20, 250, 0, 0}, {2, 12, 0, 0}},         {0x4D, {20, 20, 20, 0}, {2, 2, 2, 0}},
    {0x06, {40, 40, 0, 0}, {4, 4, 0, 0}},           {0x0F, {10, 0, 0, 0}, {10, 0, 0, 0}},
    {0x42, {350, 450, 450, 0}, {35, 45, 45, 0}},    {0x46, {400, 500, 500, 0}, {40, 50, 50, 0}},
    {0x47, {200, 400, 600, 800}, {25, 30, 35, 40}}, {0x62, {6, 0, 0, 0}, {6, 0, 0, 0}},
};

}  // namespace

uWeapon::uWeapon() {
    mpCharParam = &mCharParam;
    mpResMan = &sResMan;
    mScrAdj.setup(100.0f, 0.0f, ZeVector3(0.0f, -100.0f, 0.0f), kScrAdjAttribute, 1);
    setJumpRno4();
    mUCharFlag0 &= ~Flag0Abyss;
    setBlendNum(1);
    if (sNetwork::isOnlinePlay())
        mUCharFlag1 |= kFlag1Online;
    mMomentFlag |= kMomentSetReleased;  // no load of the sets is held until the first frame binds them
}

uWeapon::~uWeapon() { releaseResourcesOnce(nullptr); }

// Gives back one load of the sets at most once, however often it is called. `start` clears the
// flag and so opens the next release. A weapon destroyed before it started still has the flag from
// its constructor and releases nothing, which keeps the shared set's loads and releases paired.
// The destructor passes null, so a class with a set of its own has to hand it in through an
// earlier call.
void uWeapon::releaseResourcesOnce(cResMan* classSet) {
    if (mMomentFlag & kMomentSetReleased)
        return;
    mMomentFlag |= kMomentSetReleased;
    if (classSet)
        classSet->release();
    releaseCommonResources();
}

// The effect list is set only once the create call has succeeded; a failure of either step makes
// the whole request false.
bool uWeapon::requestCommonResources() {
    return sResMan.create(0) && sResMan.setEffectList(kCommonEffectList.data(), kCommonEffectList.size());
}

void uWeapon::releaseCommonResources() { sResMan.release(); }

bool uWeapon::bindResources() { return requestCommonResources(); }

void uWeapon::registerProperties(ZePropertyList& list) {
    uCharacter::registerProperties(list);
    using P = ZeProperty;
    list.addPage(this, "Weapon");
    list.add(P("mAreaGroupOrg", P::TypeS8, 0, this, &mAreaGroupOrg));
    list.add(P("mIsInTakeablePosition", P::TypeBool, 0, this, &mIsInTakeablePosition));
    list.add(P("mReaction", P::TypeS16, 0, this, &mReaction));
    list.add(P("mShootInterval", P::TypeF32, 0, this, &mShootInterval));
    list.add(P("mBulletNum", P::TypeS16, 0, this, &mBulletNum));
    list.add(P("mBulletMax", P::TypeS16, 0, this, &mBulletMax));
    list.add(P("mMuzzleJntNo", P::TypeS16, 0, this, &mMuzzleJntNo));
    list.add(P("mReloadTimer", P::TypeF32, 0, this, &mReloadTimer));
    list.add(P("mChargeLevel", P::TypeU8, 0, this, &mChargeLevel));
    list.add(P("mZoomLevel", P::TypeU8, 0, this, &mZoomLevel));
    list.add(P("mIsChange", P::TypeBool, 0, this, &mIsChange));
    list.add(P("mMoveDirJntNo", P::TypeU8, 0, this, &mMoveDirJntNo));
    list.add(P("mMuzzleNum", P::TypeS8, 0, this, &mMuzzleNum));
    list.add(P("mMuzzleInterval", P::TypeF32, 0, this, &mMuzzleInterval));
    list.add(P("mMuzzleIntervalOrg", P::TypeF32, 0, this, &mMuzzleIntervalOrg));
    list.add(P("mCartridgeNum", P::TypeS8, 0, this, &mCartridgeNum));
    list.add(P("mCartridgeInterval", P::TypeF32, 0, this, &mCartridgeInterval));
    list.add(P("mCartridgeIntervalOrg", P::TypeF32, 0, this, &mCartridgeIntervalOrg));
    list.add(P("mShotActReq", P::TypeBool, 0, this, &mShotActReq));
    list.add(P("mShotReadyReq", P::TypeBool, 0, this, &mShotReadyReq));
    list.add(P("mReloadReadyReq", P::TypeBool, 0, this, &mReloadReadyReq));
    list.add(P("mIsDieReady", P::TypeBool, 0, this, &mIsDieReady));
    list.add(P("mIsDieReq", P::TypeBool, 0, this, &mIsDieReq));
    list.add(P("mIsResetWait", P::TypeBool, 0, this, &mIsResetWait));
    list.add(P("mIsDispMarker", P::TypeBool, 0, this, &mIsDispMarker));
    list.add(P("mMarkerPartsNo", P::TypeS8, 0, this, &mMarkerPartsNo));
    list.add(P("mIsAdjust", P::TypeBool, 0, this, &mIsAdjust));
    list.add(P("mIsReceived", P::TypeBool, 0, this, &mIsReceived));
    list.add(P("mRecvBulletMax", P::TypeS16, 0, this, &mRecvBulletMax));
    list.add(P("mRecvStatus", P::TypeS32, 0, this, &mRecvStatus));
    list.add(P("mTimerOutCounter", P::TypeF32, 0, this, &mTimerOutCounter));
    list.add(P("mIsPuppetLastReleaser", P::TypeBool, 0, this, &mIsPuppetLastReleaser));
    list.add(P("mQuaOrg", P::TypeQuaternion, 0, this, &mQuaOrg));
    list.add(P("mReloadRno", P::TypeU8, 0, this, &mReloadRno));
    // The resource set is static, so the page of each weapon shows the same object, unlike the
    // members listed above it.
    list.add(P("mResMan", P::TypeClass, 0, this, &sResMan));
    list.addPageEnd(this);
}

// Records and bullets.

const cWeaponParam* uWeapon::pickParam(const cWeaponParam* table) const {
    if (!table)
        return nullptr;
    // The order of the tests is the priority: online play beats an enemy's control, and both beat
    // the game mode. An enemy's weapon online therefore uses the online record. The table must
    // hold a record at each of these indices, since none is checked here.
    if (sNetwork::isOnlinePlay())
        return &table[cWeaponParam::RecordOnline];
    if (mControlStatus == ControlEnemy)
        return &table[cWeaponParam::RecordEnemy];
    switch (cGameAreas::getGameMode()) {
    case cGameAreas::GameModeScoreAttack:
        return &table[cWeaponParam::RecordScoreAttack];
    case cGameAreas::GameModeAddictive:
        return &table[cWeaponParam::RecordAddictive];
    default:
        return &table[cWeaponParam::RecordStandard];
    }
}

// Picks the weapon's record from `table` and starts it afresh: its life, reaction, shot interval, damage
// mask and a full load.
const cWeaponParam* uWeapon::setParamTable(const cWeaponParam* table) {
    mpParamTable = table;
    mpParam = pickParam(table);
    // With no table the record becomes null and life, timers and rounds keep their old values; the
    // other methods test `mpParam` for this case.
    if (!mpParam)
        return nullptr;
    setLife(f32(mpParam->Durability));
    mReaction = s16(mpParam->Reaction);
    mShootInterval = f32(mpParam->ShootInterval);
    mReloadTimer = 0.0f;
    mDestructionLevel = mpParam->DestructionLevel;
    // The total has to be set first, because the magazine is derived from it. A record with
    // BulletNum 12, BulletReload 30 and BulletMax 90 starts with 12 rounds loaded. With a negative
    // BulletMax the total is -1, which must not reach the magazine, so the second test picks the
    // full 30.
    resetBulletTotal();
    mBulletNum =
        mBulletMax < mpParam->BulletReload && mpParam->BulletMax > 0 ? mBulletMax : mpParam->BulletReload;
    return mpParam;
}

cWeaponState* cWeaponState::of(ZeObject* unit) { return zeCast<uWeapon>(unit); }

const cWeaponState* cWeaponState::of(const ZeObject* unit) { return zeCast<uWeapon>(unit); }

// Chooses the record again for the present play mode and holder, and unlike `selectParamOnly` also
// restores life and rounds. Without a table the current record is returned unchanged.
const cWeaponParam* cWeaponState::selectParam() {
    // The downcast holds only while a `cWeaponState` exists solely as the base part of a uWeapon.
    auto& weapon = static_cast<uWeapon&>(*this);
    if (!weapon.mpParamTable)
        return mpParam;
    const u32 level = weapon.mDestructionLevel;
    // The record starts afresh; the damage mask stays.
    weapon.setParamTable(weapon.mpParamTable);
    weapon.mDestructionLevel = level;
    return mpParam;
}

// Switches the record without touching life, rounds or damage mask, so `onEquip` can call it
// whenever a weapon changes hands without repairing or refilling it.
void uWeapon::selectParamOnly() {
    if (!mpParamTable)
        return;
    mpParam = pickParam(mpParamTable);
    mReaction = s16(mpParam->Reaction);
    mShootInterval = f32(mpParam->ShootInterval);
    mReloadTimer = 0.0f;
}

void uWeapon::addShootInterval() {
    if (mpParam)
        mShootInterval += f32(mpParam->ShootInterval) + 1.0f;
}

void uWeapon::resetBulletTotal() {
    // A total of -1 marks unlimited rounds, and the methods below test for a negative value before
    // they count with it. Otherwise the total starts at BulletNum, while BulletMax is only its
    // upper limit.
    if (mpParam)
        mBulletMax = mpParam->BulletMax < 0 ? s16(-1) : mpParam->BulletNum;
}

// Spends `-n` rounds from the magazine (and from the total, except for enemies), or adds `n` up to the
// record's magazine and total; false when it cannot.
bool uWeapon::addBullets(s16 n) {
    if (n < 0) {
        // A spend is all or nothing: with 2 rounds loaded, a request for 3 returns false and
        // leaves both counts as they were.
        if (mBulletNum < -n)
            return false;
        mBulletNum = s16(mBulletNum + n);
        // The total includes the rounds in the magazine, so both fall together. An unlimited total
        // of -1 fails the first test and stays -1, and an enemy's total never shrinks here, so its
        // reloads do not run dry.
        if (mBulletMax > 0 && mControlStatus != ControlEnemy)
            mBulletMax = s16(std::max(mBulletMax + n, 0));
        return true;
    }
    // Nothing can be added without a record, to an unlimited weapon or to a total that is already
    // full, and the caller learns this from the false.
    if (!mpParam || mpParam->BulletMax < 0 || mBulletMax >= mpParam->BulletMax)
        return false;
    // Each count stops at its own limit. With 25 of 30 loaded and a total of 50 of 60, adding 20
    // gives 30 and 60.
    mBulletNum = s16(std::min<s32>(mBulletNum + n, mpParam->BulletReload));
    mBulletMax = s16(std::min<s32>(mBulletMax + n, mpParam->BulletMax));
    return true;
}

void uWeapon::reload() {
    if (!mpParam)
        return;
    if (mpParam->BulletMax < 0 || mBulletMax < 0)
        mBulletNum = mpParam->BulletReload;
    else
        mBulletNum = std::min(mpParam->BulletReload, mBulletMax);
}

void uWeapon::setBulletTotal(s32 total) {
    if (!mpParam)
        return;
    // Only the total changes; the magazine may now hold more than it, so a caller follows with
    // `reload` or `setMagazine`, as `initRoutine` does.
    mBulletMax = mpParam->BulletMax < 0 ? s16(-1) : s16(std::clamp<s32>(total, 0, mpParam->BulletMax));
}

void uWeapon::setMagazine(s32 count) {
    if (!mpParam)
        return;
    // The limit comes from `mBulletMax`, so the total has to be set before the magazine. Unlimited
    // weapons ignore the count and load a full magazine.
    if (mpParam->BulletMax < 0 || mBulletMax < 0)
        mBulletNum = mpParam->BulletReload;
    else
        mBulletNum = s16(std::clamp<s32>(count, 0, mBulletMax));
}

u32 uWeapon::getSlotNo() const {
    const uCharacter* owner = zeCast<uCharacter>(mpHolder);
    // `kWeaponSlotNum` stands for no slot and is one past the last valid index, so callers must
    // compare against it before they index with the result. A disabled or dead owner counts as
    // holding nothing even if its slot still points here.
    if (!owner || !owner->isEnable() || owner->isDeadState())
        return kWeaponSlotNum;
    for (u32 i = 0; i < kWeaponSlotNum; ++i) {
        if (owner->mpWp[i] == this)
            return i;
    }
    return kWeaponSlotNum;
}

// Holder, marker, scores.

uCharacter* uWeapon::getHolderChar() const { return zeCast<uCharacter>(mpHolder); }

void uWeapon::clearHolder() {
    mStatus &= ~StatusControlled;
    mOwnerKind = OwnerNone;
    mHandType = 1;
    mControlStatus = ControlNone;
    // The parent and both holder pointers have to go together. `updateCollision` and `updateHeld`
    // rebuild `mpHolder` from the link or the parent, so one left behind would bring the old
    // holder back.
    setParent(nullptr, -1);
    mpHolder = nullptr;
    mpHolderLink = nullptr;
}

// Lets go of the weapon where it falls; `checkEmptyDrop` decides next frame whether it lies there.
void cWeaponState::dropAt(const ZeVector3& position) {
    auto& weapon = static_cast<uWeapon&>(*this);
    // The parent must be read before `clearHolder` removes it. If no character is the parent, the
    // flag keeps the value of the last release.
    if (const auto* parent = zeCast<uCharacter>(weapon.getParent()))
        weapon.mIsPuppetLastReleaser = parent->isPuppet();
    weapon.clearHolder();
    weapon.setPos(position);
    weapon.updateTransform();
    if (!weapon.mIsInvisible) {
        weapon.setTrans(true);
        weapon.mIsHidden = 0;
    }
    weapon.mUCharFlag1 |= uWeapon::kFlag1DropPending;
    // When the releaser is not a puppet, a bullet reset flag taken from an earlier network record
    // no longer applies. For a puppet's release it stays as received.
    if (!weapon.mIsPuppetLastReleaser)
        weapon.mUCharFlag1 &= ~uWeapon::kFlag1ResetBullets;
}

// Online, a puppet player's human shows its weapon's held light while the owner asks for it.
void uWeapon::updateHeldEffect(const uCharacter& holder) {
    if (!sNetwork::isOnlinePlay() || holder.mControlStatus != ControlPlayer || holder.mGroup != GroupHuman ||
        !holder.isPuppet())
        return;
    const auto* human = zeCast<uHuman>(&holder);
    // The light goes off while the weapon sits in the spare slot, when the human is missing or
    // when no light is asked for. Clearing the flag here is what allows a new request later.
    if (holder.mpWp[kSpareSlot] == this || !human || !human->getLightEfcReq()) {
        mIsHeldEffectOn = false;
    } else if (!mIsHeldEffectOn) {
        const u32 id = getHeldEffectId();
        sVelderEffect* effects = sVelderEffect::getInstance();
        if (id != kNoHeldEffect && effects)
            effects->requestEffect(id, nullptr, nullptr, this, 0, kSynchroHeldEffect, 0, kHeldEffectLine);
        // Set even if the weapon has no held effect or the effect system is absent, so the request
        // is tried once each time the light comes on and not on every frame.
        mIsHeldEffectOn = true;
    }
    mSynchroFlag |= kSynchroHeldEffect;
}

// Switches a hit part that can take damage; the mounted guns have none, and on four mech models the
// weapon's parts never take hits.
void uWeapon::setHitPartEnable(bool enable, u32 part) {
    if (mId == 0x49 || mId == 0x4A || mId == 0x4F || mId == 0x5F)
        return;
    if (const uCharacter* holder = getHolderChar()) {
        // These holders override the caller: even a request to enable a part turns it off.
        if (holder->mId == 227 || holder->mId == 228 || holder->mId == 231 || holder->mId == 232)
            enable = false;
    }
    // Nodes of other types keep their state, and a part number without a node is ignored, so
    // callers may pass parts that a given model lacks.
    if (cHitTree::Node* node = mHit.getNode(part); node && node->mType == cHitTree::Node::TypeDamage)
        node->mEntry = enable;
}

f32 uWeapon::scoreOf(const ScorePair* table, f32 value) {
    if (!table)
        return 0.0f;
    // Reads exactly four rows, which must be in ascending order of limit. The comparison is
    // strict: with limits 10, 20, 30 and 40 a value of 10 takes the second row's score, and a
    // value of 40 or more scores 0.
    for (u32 i = 0; i < 4; ++i) {
        if (table[i].mLimit > value)
            return table[i].mScore;
    }
    return 0.0f;
}

// The lock score of `target` by how many locks of the owner already hold it, up to three.
f32 uWeapon::getLockCountScore(const uCharacter* owner, const cUnit* target) const {
    if (!mpLockCountScoreTable || !owner)
        return 0.0f;
    // Locks are counted across all weapon slots, not just this weapon's own, and the table needs
    // four entries for 0, 1, 2 and 3 or more. Five locks read entry 3.
    u32 count = 0;
    for (u32 slot = 0; slot < kWeaponSlotNum; ++slot) {
        for (u32 i = 0; i < kMultiLockNum; ++i)
            count += owner->mpMultiLockTarget[slot][i] == target ? 1 : 0;
    }
    return mpLockCountScoreTable[std::min<u32>(count, 3)];
}

f32 uWeapon::getDistanceToPlayer() const {
    const uCharacter* player = getLocalChar();
    // With no living local player the result is 0, which a caller cannot tell from standing on the
    // weapon, so a test for distance reads it as near.
    if (!isAlive(player))
        return 0.0f;
    return length(player->getPos() - getPos());
}

void uWeapon::setMarkerPart(s32 part) {
    mMarkerPartsNo = s8(part);
    if (Joint* joint = getJointNum() ? getJoint(kMarkerJoint) : nullptr)
        joint->mAttr |= 1;
}

void uWeapon::hidePart(u32 part) { setPartsDisp(part, false); }

void uWeapon::hideAllParts() {
    for (u32 part = 0; part < kWeaponPartNum; ++part)
        hidePart(part);
}

void uWeapon::getMuzzlePos(ZeVector3& out) const {
    // A weapon without a muzzle joint, or whose model has no joints yet, gives its own position,
    // so callers always get a usable point.
    const Joint* joint = mMuzzleJntNo >= 0 && getJointNum() ? getJoint(u32(mMuzzleJntNo)) : nullptr;
    out = joint ? joint->mWorldMat.translation() : getPos();
}

void uWeapon::receiveItemState(u32 kind, f32 x, f32 y, f32 z, s32 status, u32 packed) {
    if (kind != kItemKindWeapon)
        return;
    mResetPos = ZeVector3(x, y, z);
    mRecvStatus = status;
    // The low 16 bits of the packed word are the rounds total and bit 16 is the reset flag:
    // 0x1001E means 30 rounds with the flag set. The values are only stored here, and
    // `mIsReceived` marks them as waiting.
    mRecvBulletMax = s16(packed & 0xFFFF);
    mUCharFlag1 = (packed >> 16) & 1 ? mUCharFlag1 | kFlag1ResetBullets : mUCharFlag1 & ~kFlag1ResetBullets;
    mIsReceived = true;
}

// Zoom.

uWeapon::ZoomList uWeapon::getZoomList(u32 zoomType) {
    // An unknown type gives a null pointer with a count of 0, so users of the list must look at
    // the count before they read a step.
    if (zoomType >= kZoomTypeNum)
        return {nullptr, 0};
    return kZoomSets[uCtrlCamera::getCamType() == 2 ? 1 : 0][zoomType];
}

bool uWeapon::zoomIn() {
    if (!mpParam)
        return false;
    const ZoomList list = getZoomList(mpParam->ZoomType);
    // Steps forward and wraps to the first level: three steps run 0, 1, 2, 0. The result is true
    // even for a single step list, where the level stays at 0.
    mZoomLevel = list.mNum && mZoomLevel + 1u < list.mNum ? u8(mZoomLevel + 1) : 0;
    return true;
}

bool uWeapon::zoomOut() {
    if (!mpParam)
        return false;
    const ZoomList list = getZoomList(mpParam->ZoomType);
    // Steps back and wraps from 0 to the last level: three steps run 0, 2, 1, 0. A level beyond
    // the count, left over from a longer list, also lands on the last step, and an empty list
    // gives 0.
    mZoomLevel =
        mZoomLevel == 0 || mZoomLevel > list.mNum ? u8(list.mNum ? list.mNum - 1 : 0) : u8(mZoomLevel - 1);
    return true;
}

void uWeapon::applyZoom(uCtrlCamera* camera) const {
    if (!mpParam || !camera)
        return;
    const ZoomList list = getZoomList(mpParam->ZoomType);
    if (!list.mNum)
        return;
    // The list can be shorter than when the level was chosen, because it depends on the camera
    // type. Level 2 of zoom type 3 is clamped to step 1 in camera type 2; the stored level itself
    // is not changed.
    const ZoomStep& step = list.mpStep[std::min<u32>(mZoomLevel, list.mNum - 1)];
    camera->setZoom(step.mMagnification, step.mFlagA != 0, step.mFlagB != 0, 3.0f, false);
}

// In camera type 2 the local player's held weapon stays drawn unless its zoom step hides it.
bool uWeapon::isHidden() const {
    if (mRno2 == ActionHeld && mpParam && uCtrlCamera::getCamType() == 2) {
        const ZoomList list = getZoomList(mpParam->ZoomType);
        // The range test comes before the step is read, so a stale level or an empty list counts
        // as a plain step and never indexes past the end.
        const bool plainStep =
            mZoomLevel == 0 || mZoomLevel >= list.mNum || list.mpStep[mZoomLevel].mFlagB == 0;
        const uCharacter* holder = getHolderChar();
        if (plainStep && isLocalPlayer(holder))
            return false;
    }
    return uCharacter::isHidden();
}

// Charge energy.

f32 uWeapon::getChargeCost(u8 weapon, u8 level) {
    if (level > 4)
        return 0.0f;
    const bool online = sNetwork::isOnlinePlay();
    if (!online && cGameAreas::getGameMode() == cGameAreas::GameModeAddictive)
        return 0.0f;
    // Levels 0 and 1 share the first column, then each level has its own: level 2 reads column 1
    // and level 4 column 3. The check for levels above 4 keeps this index inside the four columns.
    const u32 column = level <= 1 ? 0 : level - 1u;
    for (const ChargeCost& cost : kChargeCosts) {
        if (cost.mWeapon == weapon)
            return online ? cost.mOnline[column] : cost.mOffline[column];
    }
    return 0.0f;
}

f32 uWeapon::getHoldCost(u8 weapon, u8 level) {
    if (level == 0)
        return 0.0f;
    const bool online = sNetwork::isOnlinePlay();
    if (!online && cGameAreas::getGameMode() == cGameAreas::GameModeAddictive)
        return 0.0f;
    // Only these weapons pay for holding, and only at the level named. Weapon 0x47 at level 4 pays
    // 0.25 online and 0.1 offline, and nothing at level 3.
    const bool pays = (level == 2 && (weapon == 0x03 || weapon == 0x42 || weapon == 0x46)) ||
                      (level == 4 && weapon == 0x47);
    return pays ? (online ? 0.25f : 0.1f) : 0.0f;
}

// The charge's energy cost of this frame: the burner (0x0F) pays a fifth, and the frame time scales the cost
// except in turbo (for most weapons only when frames run long).
void uWeapon::consumeChargeEnergy(uCharacter* holder) {
    if (!holder)
        return;
    const sVelderMain* main = sVelderMain::getInstance();
    // Without the main system the cost is left unscaled, as in turbo.
    const bool turbo = !main || main->mIsUseTurbo;
    const f32 step = frameStep();
    f32 amount = getChargeCost(mId, mChargeLevel);
    // With its cost of 10 at level 1, this weapon pays 2 a frame, or 4 when the frame step is 2
    // outside turbo. Weapon 0x62 is scaled the same way but without the fifth. Both also pay less
    // on short frames, while the other weapons pay the full cost for a step of 1 or below.
    if (mId == 0x0F) {
        amount *= 0.2f;
        if (!turbo)
            amount *= step;
    } else if (mId == 0x62) {
        if (!turbo)
            amount *= step;
    } else if (step > 1.0f && !turbo) {
        amount *= step;
    }
    holder->addEnergy(-amount);
}

void uWeapon::consumeHoldEnergy(uCharacter* holder) {
    if (!holder || mChargeLevel == 0)
        return;
    const sVelderMain* main = sVelderMain::getInstance();
    f32 amount = getHoldCost(mId, mChargeLevel);
    // Here the step scales in both directions, so short frames cost less as well. `updateHeld`
    // calls this after the sustained step has run, so the level used is the one that step left
    // behind.
    if (main && !main->mIsUseTurbo)
        amount *= frameStep();
    holder->addEnergy(-amount);
}

void uWeapon::cancelCharge() {
    if (!mpParam || mpParam->IsShotType != cWeaponParam::ShotCharge)
        return;
    // The charge state is cleared before the two hooks run, so they see level 0 and no pending
    // request. Weapons whose record is not a charge type skip the hooks entirely.
    mStatus &= ~kStatusCharging;
    mChargeLevel = 0;
    mShotReadyReq = false;
    onChargeEnd();
    onChargeCancel();
}

// Life.

void uWeapon::start() {
    // Holders and parents that died between creation and the start are dropped before the base
    // class starts, so no later step follows a dead unit.
    for (cUnit** unit : {&mpHolder, &mpHolderLink}) {
        if (*unit && !isLive(*unit))
            *unit = nullptr;
    }
    if (getParent() && !isLive(getParent()))
        setParent(nullptr, -1);
    // From here on the weapon counts as holding a load of the sets, and the destructor will give
    // it back.
    mMomentFlag &= ~kMomentSetReleased;
    uCharacter::start();
    // The low 16 bits of user work 3 hold the dig count. Zero means that the weapon is not buried,
    // and no mound is made.
    mItemDigCnt = s16(mUserWork[3] & 0xFFFF);
    if (mItemDigCnt == 0)
        return;
    uCharacter* mound = create(kMoundGroup, kMoundId, cMissionStage::getStageNo() == kDesertStage ? 1 : 0, 0);
    if (!mound)
        return;
    mound->mpTarget = this;
    ZeVector3 position = getPos();
    // User work 4 lowers the mound by whole units. It is read as signed, so a negative value
    // raises it.
    if (mUserWork[4] != 0)
        position.y -= f32(s32(mUserWork[4]));
    mound->setPos(position);
    // User work 5 gives the height in tenths: 15 makes a scale of 1.5, and 0 keeps the normal
    // height.
    mound->setScale(1.0f, mUserWork[5] != 0 ? f32(s32(mUserWork[5])) * 0.1f : 1.0f, 1.0f, 1.0f);
    mound->setQuat(getQuat());
    sUnit::spInstance->addUnit(kMoundLine, mound);
}

// Once, when the weapon enters: the pick-up marker for the weapons that show one (hidden until it lies),
// the rounds total of user work 0 loaded, and the stage and unit push asleep. A demo weapon only hides its
// marker.
void uWeapon::initRoutine() {
    const u8 id = mId;
    const bool marked = (id >= 0x01 && id <= 0x06) || (id >= 0x0C && id <= 0x0F) ||
                        (id >= 0x41 && id <= 0x47) || (id >= 0x60 && id <= 0x64) ||
                        (id == 0x08 && mKind != 2 && mKind != 3 && mKind != 6);
    if (marked)
        setMarkerPart(100);
    // A demo weapon returns before the base set-up, so the adjusters, rounds and original area
    // group below are not touched for it.
    if (mDemoMode) {
        if (mMarkerPartsNo >= 0)
            hidePart(u32(mMarkerPartsNo));
        mLightGroup = kLightGroupHeld;
        return;
    }
    uCharacter::initRoutine();
    mUCharFlag1 &= ~kFlag1Held;
    mScrAdj.mSleep = true;
    mObjAdj.mSleep = true;
    if (mUserWork[0] != 0 && mpParam) {
        // Zero in user work 0 keeps the load from the record. Otherwise the total comes first and
        // the reload fills from it: 20 with a magazine of 30 gives 20 loaded.
        setBulletTotal(s32(mUserWork[0]));
        reload();
    }
    if (mMarkerPartsNo >= 0)
        hidePart(u32(mMarkerPartsNo));
    // Kept so that `update` can put the weapon back into its first area group while an enemy holds
    // it.
    mAreaGroupOrg = mAreaGroup;
    mLightGroup = kLightGroupHeld;
}

// Drops a holder that is gone; the anchors and the mounted guns end with their holder.
void uWeapon::updateCollision() {
    if (mpHolderLink && !isLive(mpHolderLink))
        mpHolderLink = nullptr;
    if (getParent() && !isLive(getParent()))
        setParent(nullptr, -1);
    uCharacter::updateCollision();
    // The link wins over the parent. Both were cleared of dead units before, and the base class
    // has run, so the holder is rebuilt from current values each frame.
    mpHolder = mpHolderLink ? mpHolderLink : getParent();
    if (!mpHolder && (mId == 0x00 || mId == 0x40 || mId == 0x4F || mId == 0x5F))
        kill();
}

// Each frame: the action or die mode, then the light and area groups of a held weapon and whether it is
// drawn.
void uWeapon::update() {
    applyActionRequest();
    if (mRno1 == ModeAction)
        updateNormalMode();
    else if (mRno1 == ModeDie)
        updateDieMode();
    mLightGroup = mOwnerKind != OwnerNone ? kLightGroupHeld : kLightGroupFree;
    // A player's weapon belongs to no single area group, while an enemy's returns to its original
    // one. A holder without control leaves the group as `onEquip` copied it.
    if (mOwnerKind != OwnerNone) {
        if (mControlStatus == ControlPlayer)
            mAreaGroup = -1;
        else if (mControlStatus == ControlEnemy)
            mAreaGroup = mAreaGroupOrg;
    }
    const bool visible = getState() == StateAlive && (getAttr() & AttrTrans) && isDrawEnable() &&
                         getRenderInfo().getTransparency() > 0.0f;
    // Written last from the final draw state, so it replaces any value that the held step set
    // earlier in the frame.
    mIsHidden = visible ? 0 : 1;
}

// The weapon's action mode each frame: a broken weapon tells its holder and waits to die; otherwise it
// lies free, goes back to its reset point, or in a hand turns the holder's shot and reload requests into
// shots and reload steps before the held step runs.
void uWeapon::updateNormalMode() {
    mShotActReq = false;
    // Dying takes two stages: a dead weapon reports to its holder once and sets `mIsDieReady`,
    // then does nothing more until `mIsDieReq` moves it to the die mode.
    if (mIsDieReq) {
        requestAction(ModeDie, 0);
        return;
    }
    if (mIsDieReady)
        return;
    if (isDeadState()) {
        if (uCharacter* holder = getHolderChar())
            holder->noteBrokenWeapon(mHandType, this);
        mIsDieReady = true;
        return;
    }
    switch (mRno2) {
    case ActionFree:
        updateFree();
        break;
    case ActionReset:
        updateReset();
        break;
    case ActionHeld:
        // A shot request fires this frame; the mounted guns fire through their own request instead.
        if (mShotReq) {
            // Releasing a charge also ends the request to charge; otherwise the idle step could
            // begin another charge straight away.
            if (mpParam && mpParam->IsShotType == cWeaponParam::ShotCharge)
                mShotReadyReq = false;
            if (mId == 0x49 || mId == 0x4A)
                mMountShotActReq = true;
            else
                mShotActReq = true;
            mShotReq = 0;
        }
        if (mShotActReq) {
            // Cleared before `fire` so that `recordShot` sees only a skip set for this shot and
            // not one left from the last.
            mSkipShotRecord = false;
            fire();
            recordShot();
            startMuzzle();
            if (isCartridgeMoment(0))
                startCartridge();
            addShootInterval();
            playShotFeedback();
        }
        if (mReloadReq) {
            if (isTimedReload())
                mReloadReadyReq = true;
            // The request is used up even if the weapon has no timed reload, so it cannot linger
            // until a later frame.
            mReloadReq = 0;
        }
        // Runs after the shot code so that a flash queued with an interval of 0 goes out in the
        // same frame. `updateHeld` must follow in this frame too, because `mShotActReq` is cleared
        // at the top of the next one and the idle step still needs it.
        tickMuzzleAndCartridge();
        updateHeld();
        turnMountedWeapon(getHolderChar());
        break;
    default:
        return;
    }
    // Read again because the held step may have changed or lost the holder.
    const uCharacter* holder = getHolderChar();
    const bool puppet = holder && holder->isPuppet();
    mUCharFlag0 = puppet ? mUCharFlag0 | Flag0Puppet : mUCharFlag0 & ~Flag0Puppet;
    mIsHolderLocal = !puppet;
    updateTakeablePosition();
}

void uWeapon::recordShot() {
    const bool online = sNetwork::isOnlinePlay();
    const sVelderMain* main = sVelderMain::getInstance();
    const sInfoManager* info = sInfoManager::spInstance;
    const uCharacter* holder = getHolderChar();
    bool exempt = false;
    if (!online) {
        exempt = (info && info->mGame.mSingleWork.mDifficulty == 0 && main &&
                  (main->mSystemFlag & kSystemNoBullets)) ||
                 (mId == 0x01 && main && main->isSpChar2(holder)) ||
                 cGameAreas::getGameMode() == cGameAreas::GameModeAddictive;
    } else if (mId == 0x0C) {
        // The hand gun keeps its rounds on the machine of a fox-team player, whoever fires it.
        const sNetRuleMediator* rule = sNetRuleMediator::spInstance;
        const s32 local = rule && rule->mSessionRule.gameRule == kRuleFox ? cPlayer::getLocalNo() : -1;
        exempt = local >= 0 && rule->isFoxTeamPlayer(u32(local));
    }
    // An exempt shot still reports to the holder below; only the rounds are spared. For an enemy,
    // `addBullets` lowers the magazine but not the total.
    if (!exempt)
        addBullets(-1);
    uCharacter* owner = getHolderChar();
    if (!owner || mSkipShotRecord)
        return;
    // The first slot that holds this weapon reports the shot, as one bit per slot: slot 1 sets
    // 0x02. A weapon in no slot reports nothing.
    for (u32 slot = 0; slot < kWeaponSlotNum; ++slot) {
        if (!isHeldWeapon(slot))
            continue;
        owner->mShotReq2 |= u8(1u << slot);
        owner->setShootFirePos(mAimPos, slot);
        owner->mShootTargetDir = owner->mShootTargetPos;
        break;
    }
}

// The muzzle flashes and cartridges that a shot queued, one each interval.
void uWeapon::tickMuzzleAndCartridge() {
    const f32 step = frameStep();
    if (mMuzzleNum > 0) {
        mMuzzleInterval -= step;
        if (mMuzzleInterval <= 0.0f) {
            fireMuzzle();
            --mMuzzleNum;
            // Adding the interval keeps the overshoot, so the average rate does not depend on the
            // frame time: 1 left, a step of 1.5 and an interval of 4 leave 3.5. At most one flash
            // fires per frame, however long the frame was.
            mMuzzleInterval += mMuzzleIntervalOrg;
        }
    }
    if (mCartridgeNum > 0) {
        mCartridgeInterval -= step;
        if (mCartridgeInterval <= 0.0f) {
            ejectCartridge();
            --mCartridgeNum;
            mCartridgeInterval += mCartridgeIntervalOrg;
        }
    }
}

void uWeapon::startMuzzle() {
    // One flash with no wait: the next tick brings the interval to zero or below and fires it at
    // once.
    mMuzzleNum = 1;
    mMuzzleInterval = mMuzzleIntervalOrg = 0.0f;
}

void uWeapon::startCartridge() {
    // A count of 0 queues nothing, so the tick ejects no cartridge; a count of n would eject n,
    // one interval apart.
    mCartridgeNum = 0;
    mCartridgeInterval = mCartridgeIntervalOrg = 0.0f;
}

// Held.

// A held weapon's frame: it follows its holder's visibility and control, then runs the held step (equip,
// idle, sustained shot, reload or melee). A weapon that lost its holder dies, unless online outside net
// play.
void uWeapon::updateHeld() {
    mpHolder = mpHolderLink ? mpHolderLink : getParent();
    uCharacter* holder = getHolderChar();
    if (holder) {
        const bool shown = holder->isTrans();
        if (!shown) {
            setTrans(false);
            mIsHidden = 1;
        } else if (holder->mGroup == GroupHuman && (holder->mStatus & kHumanSightStatus)) {
            // While the human has this status the weapon is marked hidden and its zoom goes back
            // to the first step, but its draw flag is left alone.
            mZoomLevel = 0;
            mIsHidden = 1;
        } else {
            setTrans(true);
            mIsHidden = 0;
            mTransparency = holder->mTransparency;
        }
        if (holder->mControlStatus != mControlStatus) {
            setControlStatus(holder->mControlStatus);
            // A large weapon takes its record and hit parts anew when control changes. The equip
            // step is left out because it calls `onEquip` itself just below.
            if (isParamFlag2() && mControlStatus != ControlNone && mRno3 != StepEquip)
                onEquip();
        }
        if (isParamFlag2() && mControlStatus == ControlNone && mId != 0x4F && mId != 0x5F &&
            holder->mRno1 == kHolderModeNoHits) {
            for (u32 part = 0; part < mHit.getNum(); ++part)
                setHitPartEnable(false, part);
        }
        // Has to come after the visibility block, which would otherwise switch drawing back on for
        // these weapons in the spare slot.
        if (holder->mpWp[kSpareSlot] == this && mId >= 0x0C && mId <= 0x0E)
            setTrans(false);
        updateHeldEffect(*holder);
    } else {
        const sNetwork* network = sNetwork::spInstance;
        if (!sNetwork::isOnlinePlay() || (network && network->mIsInNetPlay)) {
            // Returns before the step switch, so no held step runs without a holder on this path.
            // Online outside net play the steps go on with a null holder, which is why the energy
            // methods check for one.
            mRno0 = RoutineDie;
            return;
        }
    }
    switch (mRno3) {
    case StepEquip:
        onEquip();
        // `onEquip` resets the rotation and works out the carry turn in `mQuaOrg`; applying it
        // here makes the turn visible before the idle step starts.
        setQuat(mQuaOrg);
        mRno3 = StepIdle;
        break;
    case StepIdle:
        updateHeldIdle();
        break;
    case StepSustainBegin:
        beginSustainedShot();
        mRno3 = StepSustain;
        break;
    case StepSustain:
        updateSustainedShot();
        consumeHoldEnergy(holder);
        break;
    // The three end steps set no next step here, so the methods they call have to move `mRno3` on,
    // or the same end step runs again next frame.
    case StepSustainEnd:
        finishSustainedShot();
        break;
    case StepReloadBegin:
        startReload();
        mRno3 = StepReload;
        break;
    case StepReload:
        updateReload();
        break;
    case StepReloadEnd:
        endReload();
        break;
    case StepMeleeBegin:
        startMelee();
        mRno3 = StepMelee;
        break;
    case StepMelee:
        updateMelee();
        break;
    case StepMeleeEnd:
        finishMelee();
        break;
    default:
        break;
    }
}

// Waiting in the hand: starts the charge (a melee for weapon 6), the sustained shot of the weapons that
// fire one or the reload that was asked for, and switches a large weapon's hit parts when its holder or hand
// has changed.
void uWeapon::updateHeldIdle() {
    if (mShotReadyReq) {
        if (mpParam && mpParam->IsShotType == cWeaponParam::ShotCharge) {
            if (u8(mpParam->Wep_Id) == 6) {
                startMelee();
                mRno3 = StepMelee;
            } else {
                beginSustainedShot();
                mRno3 = StepSustain;
            }
        } else {
            mShotReadyReq = false;
        }
    }
    // The checks in this method run in order and each may set the step, so the last one that
    // applies decides it; a pending reload comes last.
    if (mShotActReq && (mId == 0x44 || mId == 0x45 || mId == 0x62 || mId == 0x0F)) {
        beginSustainedShot();
        mRno3 = StepSustain;
    }
    if (mMountShotActReq && (mId == 0x49 || mId == 0x4A)) {
        beginSustainedShot();
        mRno3 = StepSustain;
    }
    if (mReloadReadyReq) {
        startReload();
        mRno3 = StepReload;
        mReloadReadyReq = false;
    }
    // Runs only when the owner kind or hand differs from the values last applied. For a mech with
    // hand type 1, part 1 is on and part 2 off; in human hands both are off, and part 0 is off in
    // either case.
    if (isParamFlag2() && !(mId >= 0x4D && mId <= 0x50) && mId != 0x5F &&
        (mOwnerKind != mAppliedOwnerKind || mHandType != mAppliedHandType)) {
        setHitPartEnable(false, 0);
        setHitPartEnable(mOwnerKind != OwnerHuman && mHandType == 1, 1);
        setHitPartEnable(mOwnerKind != OwnerHuman && mHandType != 1, 2);
        mAppliedOwnerKind = mOwnerKind;
        mAppliedHandType = mHandType;
    }
}

void uWeapon::startReload() {
    mReloadTimer = mpParam ? f32(mpParam->ReloadTime) : 0.0f;
    playMotion(2);
    playReloadSound();
    playReloadEffect();
    mReloadRno = 0;
}

void uWeapon::updateReload() {
    if (mReloadRno == 0 && isCartridgeMoment(1) && ejectsOnReload()) {
        startCartridge();
        // Marks the cartridges of this reload as started, so the moment cannot start them twice;
        // `startReload` resets it.
        mReloadRno = 1;
    }
    if (isReloadDone())
        mRno3 = StepReloadEnd;
}

bool uWeapon::isReady() const {
    // Unlike `isReloadDone` this changes nothing, so it can be asked any number of times in a
    // frame.
    if (mReloadTimer > 0.0f)
        return false;
    const Motion& layer = getMotion(0);
    return layer.getMotionNo() != kReloadMotion || (layer.mState & Motion::StateEndNear);
}

bool uWeapon::isEmptyOf(s16 count) const {
    if (!mpParam)
        return false;
    // Weapons with limited rounds are empty when the given count is below 1. Unlimited ones depend
    // on energy instead: they are empty only if a living fighter is the parent and has none left,
    // and weapon 0 is never empty in that case.
    if (mpParam->BulletMax >= 0)
        return count < 1;
    const auto* owner = zeCast<uFighter>(getParent());
    return isAlive(owner) && mId != 0 && owner->mEnergy <= 0.0f;
}

// Runs the reload time down; true when it is over and the reload motion nears its end.
bool uWeapon::isReloadDone() {
    if (!isTimedReload())
        return false;
    // Each call takes one frame step off the timer, so call it once per frame. The timer and the
    // motion must both be over: a time that ends first waits for the motion to near its end, and a
    // short motion waits for the time.
    mReloadTimer -= frameStep();
    if (mReloadTimer > 0.0f)
        return false;
    const Motion& layer = getMotion(0);
    if (layer.getMotionNo() == kReloadMotion && !(layer.mState & Motion::StateEndNear))
        return false;
    mReloadTimer = 0.0f;
    resetMotion();
    return true;
}

void uWeapon::resetMotion() {
    // The base motion is restored only if motions were loaded; other weapons have nothing to go
    // back to.
    if (mUCharFlag0 & Flag0MotionLoaded)
        setMotion(0, 0, 0.0f, 0.0f, mBaseMotSpd, 4);
}

void uWeapon::setJointVectors(u32 index, const ZeVector3& vector) {
    Motion& layer = getMotion(0);
    if (!layer.mpWork || index >= getJointNum())
        return;
    JointWork& work = layer.mpWork[index];
    work.mQuat = ZeQuaternion(vector.x, vector.y, vector.z, work.mQuat.w);
    work.mTrans = vector;
    work.mScale = vector;
}

// A large weapon's hit parts by its holder and hand: weapons 0x4D, 0x4E and 0x50 by hand, the others only
// on a mech.
void uWeapon::switchLargeHitParts() {
    if (mId == 0x4F || mId == 0x5F)
        return;
    // These three use part 0 for hand type 1 and part 1 otherwise, whoever holds them. The other
    // weapons keep part 0 off and use parts 1 and 2.
    if (mId == 0x4D || mId == 0x4E || mId == 0x50) {
        setHitPartEnable(mHandType == 1, 0);
        setHitPartEnable(mHandType != 1, 1);
    } else {
        const bool mech = mOwnerKind == OwnerMech;
        setHitPartEnable(false, 0);
        setHitPartEnable(mech && mHandType == 1, 1);
        setHitPartEnable(mech && mHandType != 1, 2);
    }
    // Recording what was applied stops `updateHeldIdle` from switching the parts again until the
    // owner or hand changes.
    mAppliedOwnerKind = mOwnerKind;
    mAppliedHandType = mHandType;
}

// Taken into a hand: the weapon's record, holder's area, motion and timers start afresh; in the spare slot
// of a human it takes the spare slot's carry turn. Offline, a weapon once taken vanishes when it later lies
// far from the player or for long.
void uWeapon::onEquip() {
    mUCharFlag1 &= ~kFlag1Held;
    setQuat(ZeQuaternion::identity());
    mQuaOrg = ZeQuaternion::identity();
    mIsChange = true;
    mZoomLevel = 0;
    mIsResetWait = false;
    mHit.mSleep = true;
    // Must come before the timers are cleared below, because it sets the shot interval from the
    // record. Cleared afterwards, the interval lets a freshly taken weapon fire without a wait.
    selectParamOnly();
    const uCharacter* holder = getHolderChar();
    if (holder)
        mAreaGroup = holder->mAreaGroup;
    resetMotion();
    mShootInterval = 0.0f;
    mReloadTimer = 0.0f;
    // Once taken, the weapon no longer counts as buried.
    mItemDigCnt = 0;
    if (holder && holder->mGroup == GroupHuman && holder->mpWp[kSpareSlot] == this) {
        ZeMatrix turn;
        // The angles are in radians, about 109, -90 and -30 degrees. The turn is only stored here;
        // the equip step applies it.
        turn.setRotationZXY(ZeVector3(1.902409f, -1.5707964f, -0.5235988f));
        mQuaOrg = matrixToQuat(turn);
        if (mId == 0x05)
            setPos(ZeVector3(-10.0f, 20.0f, 0.0f));
    }
    setHitEnable(false, 1);
    if (isParamFlag2())
        switchLargeHitParts();
    if (!sNetwork::isOnlinePlay()) {
        // Restarts the lying time with each pick-up, so a weapon dropped again gets the full time
        // and not the rest of an earlier one.
        mLieTimer = kDisposableLieTime;
        mIsBlinking = false;
        mIsDisposable = true;
    }
    mIsDispMarker = false;
    if (mMarkerPartsNo >= 0)
        hidePart(u32(mMarkerPartsNo));
    mAreaFlag |= kAreaFlagHeld;
    mIsHeldEffectOn = false;
}
