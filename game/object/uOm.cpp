#include "uOm.h"

#include "sVelderMain.h"

ZE_CLASS_DEFINE_EX(uOm, uCharacter, Unit, 0, ZeClassInfo::FlagAbstract)

uOm::SpawnCall uOm::sSpawnLog[kSpawnLogMax];
std::atomic<u32> uOm::sSpawnLogNum{0};

bool uOm::spawnPickup(const ZeVector3& position, u32 amount, const ZeVector3& velocity, u16 lifetime,
                      bool special) {
    SpawnCall call;
    call.mPosition = position;
    call.mVelocity = velocity;
    call.mAmount = amount;
    call.mCount = 1;
    call.mLifetime = lifetime;
    call.mIsSpecial = special;
    record(call);
    return true;
}

bool uOm::spawnPickups(const ZeVector3& position, u32 amount, const ZeVector3& velocity, u32 count) {
    if (amount == 0 || count == 0)
        return false;
    SpawnCall call;
    call.mPosition = position;
    call.mVelocity = velocity;
    call.mAmount = amount;
    call.mCount = count;
    call.mLifetime = kPickupLifetime;
    record(call);
    return true;
}

u32 uOm::getSpawnLogNum() {
    const u32 num = sSpawnLogNum.load();
    return num < kSpawnLogMax ? num : kSpawnLogMax;
}

void uOm::record(const SpawnCall& call) {
    const u32 index = sSpawnLogNum.fetch_add(1);
    if (index < kSpawnLogMax)
        sSpawnLog[index] = call;
}

void uOm::initRoutine() {
    uCharacter::initRoutine();
    setJumpRno4();
    if (mKind)
        mScrAdj.mSleep = true;
    mInitAng = getAngle();
    mRno0 = RoutineUpdate;
}

void uOm::update() {
    applyActionRequest();
    runMode();
    updateQuake();
    if (mRno1 != ModeDie)
        return;
    mIsBroken = 1;
    if (const u32 event = getUserWork(kUserWorkBrokenEvent)) {
        if (sVelderMain* main = sVelderMain::getInstance())
            main->setMissionEventFlag(0x80000000u >> (event & 31), kMissionWordBroken);
    }
}

f32 uOm::filterDamage(cVelderTree::Node* /*own*/, cVelderTree::Node* /*otherNode*/, cUnit* /*other*/,
                      f32 damage) {
    return mKind ? 0.0f : damage;
}

void uOm::setInitParam(const uOmInitParam* param) {
    if (!param)
        return;
    mLifeMax = mLife = f32(param->mLife);
    mEnergyMax = mEnergy = f32(param->mEnergy);
    mAnchorReaction = param->mAnchorReaction;
    mDestructionLevel = u32(param->mDestructionLevel);
    mCharMaterial = u32(param->mMaterial);
    mScoreValue = param->mScore;
}

void uOm::startQuake(f32 frames, const ZeVector3* size, u8 kind) {
    mQuakeTimer = mQuakeMaxTimer = s32(frames);
    mQuakeSize = size ? *size : ZeVector3();
    mQuakeFlag = kind;
    mInitAng = getAngle();
}

void uOm::updateQuake() {
    if (mQuakeTimer <= 0)
        return;
    constexpr u8 kSign = 0x80;
    mQuakeFlag ^= kSign;
    const f32 span = mQuakeMaxTimer > 0 ? f32(mQuakeMaxTimer) : 1.0f;
    const f32 factor = (mQuakeFlag & kSign) ? f32(mQuakeTimer + 1) / span : -f32(mQuakeTimer) / span;
    const u8 kind = mQuakeFlag & u8(~kSign);
    if (kind == QuakeAngle || kind == QuakeBoth)
        setAngle(mInitAng + mQuakeSize * (factor * kZePi / 180.0f));
    if (kind == QuakePosition || kind == QuakeBoth)
        setPos(getPos() + mQuakeSize * factor);
    --mQuakeTimer;
}

void uOm::scaleTransparency(f32 factor) { mOmTransparency *= factor; }

void uOm::receiveObjectData(u32 subCode, const u32* words) {
    if (subCode != kSubCodeState || !words)
        return;
    for (u32 i = 0; i < kReceiveWordNum; ++i)
        mReceiveData[i] = words[i];
    mReceiveFlag = 1;
}
