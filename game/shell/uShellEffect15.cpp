#include "uShellEffect15.h"

#include "cShellResSets.h"
#include "uRg07.h"
#include "uRg42.h"

#include <utility>

ZE_CLASS_DEFINE(uShellEffect15, uShellEffect, Effect)

namespace {

constexpr const char* kBladeBank = "RG\\RG07\\RG_0700";
constexpr const char* kWeaponBank = "WP_COMMON\\WP_COMMON_00\\WP_COMMON_00";
constexpr u32 kBladeEffects[] = {0x0600000C, 0x03000040, 0x03000041};
constexpr u32 kHeavyEffects[] = {0x0600003E};
cResMan sSets[2];
const ShellResDesc kDescs[2] = {
    {nullptr, {kBladeBank, nullptr, nullptr, kWeaponBank}, kBladeEffects, 3, nullptr, 0},
    {nullptr, {kBladeBank, nullptr, nullptr, kWeaponBank}, kHeavyEffects, 1, nullptr, 0}};
const ShellResType kTypes[uShellEffect15::kTypeNum] = {{0}, {0}, {1}, {1}, {1}, {1}, {1}};
const cShellResSets sResSets(sSets, kDescs, kTypes, true);

bool isLive(const cUnit* unit) {
    const u32 state = unit->getState();
    return state == cUnit::StateCreated || state == cUnit::StateAlive;
}

}  // namespace

uShellEffect15::uShellEffect15(cUnit* owner, u32 link, u8 type) : mLink(link), mType(type) {
    mpOwner = owner;
    mShellType = type;
    if (type >= kTypeNum)
        kill();
}

bool uShellEffect15::requestResources(u8 type) { return sResSets.request(type); }
void uShellEffect15::releaseResources(u8 type) { sResSets.release(type); }

s32 uShellEffect15::getBladeIndex(u8 type) {
    constexpr s32 kIndex[kTypeNum] = {1, 0, 1, 0, 4, 3, 2};
    return type < kTypeNum ? kIndex[type] : -1;
}

void uShellEffect15::move() {
    if (!mpOwner || !isLive(mpOwner)) {
        mpOwner = nullptr;
        kill();
        return;
    }
    followOwner();
}

void uShellEffect15::followOwner() {
    if (auto* large = zeCast<uRg42>(mpOwner)) {
        followLargeMech(*large);
        return;
    }
    auto* mech = zeCast<uRg07>(mpOwner);
    if (!mech)
        return;
    if (mLink && !(mech->mSynchroFlag & mLink)) {
        kill();
        return;
    }
    const s32 index = getBladeIndex(mType);
    if (index < 0 || u32(index) >= uRg07::kBladeNum || mType > 1)
        return;
    const bool appear = std::exchange(mech->mIsBladeAppearReq[index], false);
    const bool off = std::exchange(mech->mIsBladeOffReq[index], false);
    const bool blurOn = std::exchange(mech->mIsBladeBlurAppearReq[index], false);
    const bool blurOff = std::exchange(mech->mIsBladeBlurOffReq[index], false);
    if (blurOff)
        mIsBlurOn = false;
    else if (blurOn)
        mIsBlurOn = true;
    if (off)
        mIsBladeShown = false;
    else if (appear)
        mIsBladeShown = true;
    mLength = mech->mBladeLength;
    mParamType = mech->mBladeParamType;
}

void uShellEffect15::followLargeMech(uRg42& mech) {
    if (mLink && !(mech.mSynchroFlag & mLink)) {
        kill();
        return;
    }
    const s32 index = getBladeIndex(mType);
    if (index < 0 || u32(index) >= uRg42::kBladeNum || mType < 2)
        return;
    const bool appear = std::exchange(mech.mIsBladeAppearReq[index], false);
    const bool blurOn = std::exchange(mech.mIsBladeBlurAppearReq[index], false);
    const bool blurOff = std::exchange(mech.mIsBladeBlurOffReq[index], false);
    if (blurOff)
        mIsBlurOn = false;
    else if (blurOn)
        mIsBlurOn = true;
    if (appear)
        mIsBladeShown = true;
    mLength = mech.mBladeLength;
}
