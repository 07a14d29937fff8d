/*
 * Builds the default options, lets a caller reset only a part of them, and passes the result on to
 * the pad system and the main object. setDefaults writes the full defaults into mTmpData and then
 * copies back what is to be kept from a snapshot, so whole and partial resets share one set of
 * defaults. A reset alone hands nothing over: applyKeyConfig and applyLimitBreakCancel do that in
 * separate calls.
 */
#include "cInfoConfig.h"

#include <cstring>
#include <iterator>

#include "ZeProperty.h"
#include "cGameNetwork.h"
#include "sStorage.h"
#include "sVelderMain.h"
#include "sVelderPad.h"

namespace {

// Key-assignment entries stored in key tables A and B.
constexpr u32 kKeyTableA[] = {0, 1, 2, 3, 4, 10, 9, 8, 11, 14, 36, 5, 6, 34, 35, 12, 13, 24, 25, 37, 38, 39};
constexpr u32 kKeyTableB[] = {7, 23, 26, 27, 19, 20, 21, 22};

}  // namespace

ZE_CLASS_DEFINE_ALIGNED(cInfoConfig, ZeObject, System, 32)

void cInfoConfig::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    Options& options = mTmpData;
    list.add(P("mTmpData.mIsCamReverse", P::TypeU8, 0, this, &options.mIsCamReverse));
    list.add(P("mTmpData.mIsAutoLock", P::TypeBool, 0, this, &options.mIsAutoLock));
    list.add(P("mTmpData.mIsVib", P::TypeBool, 0, this, &options.mIsVib));
    list.add(P("mTmpData.mIsSubtitle", P::TypeBool, 0, this, &options.mIsSubtitle));
    list.add(P("mTmpData.mCamSpeed", P::TypeU32, 0, this, &options.mCamSpeed));
    list.add(P("mTmpData.mCamType", P::TypeU32, 0, this, &options.mCamType));
    list.add(P("mTmpData.mCtrlType", P::TypeU32, 0, this, &options.mCtrlType));
    list.add(P("mTmpData.mBgmVolume", P::TypeU32, 0, this, &options.mBgmVolume));
    list.add(P("mTmpData.mSeVolume", P::TypeU32, 0, this, &options.mSeVolume));
    list.add(P("mTmpData.mBrightness", P::TypeU32, 0, this, &options.mBrightness));
    list.add(P("mTmpData.mIsLimitBreakCancel", P::TypeBool, 0, this, &options.mIsLimitBreakCancel));
}

// The reset of the options, whole (kind 0) or of one part; the fields a kind keeps are copied back over
// the defaults. Kinds 2 and 3 reset one key set alone, kind 4 only the volumes and the limit-break switch.
void cInfoConfig::setDefaults(u32 kind) {
    // Taken before the clear, since the kinds below restore from it. mSaveData gets no such
    // snapshot and is emptied whatever the kind.
    const Options kept = mTmpData;
    mTmpData = {};
    mSaveData = {};
    mTmpData.mIsAutoLock = 1;
    mTmpData.mIsVib = 1;
    mTmpData.mIsSubtitle = 1;
    mTmpData.mCamSpeed = 19;
    mTmpData.mBgmVolume = 75;
    mTmpData.mSeVolume = 50;
    mTmpData.mBrightness = 50;
    if (const sVelderPad* pad = sVelderPad::spVelderInstance) {
        for (u32 set = 0; set < kKeySetNum; ++set) {
            // The list has 22 entries for 24 slots, so slots 22 and 23 stay zero from the clear.
            // Array set 0 belongs to pad set 1.
            for (u32 i = 0; i < std::size(kKeyTableA); ++i)
                mTmpData.mKeyA[set][i] = pad->getKeyAssign(set + 1, kKeyTableA[i]);
            for (u32 i = 0; i < std::size(kKeyTableB); ++i)
                mTmpData.mKeyB[set][i] = pad->getKeyAssign(set + 1, kKeyTableB[i]);
        }
    }
    const bool online = cGameNetwork::isOnlinePlay();
    Options& now = mTmpData;
    auto keepScalars = [&] {
        // The fresh key tables must be set aside before the old options return, because now is
        // mTmpData itself.
        const Options defaults = now;
        now = kept;
        std::memcpy(now.mKeyA, defaults.mKeyA, sizeof(now.mKeyA));
        std::memcpy(now.mKeyB, defaults.mKeyB, sizeof(now.mKeyB));
    };
    switch (kind) {
    case 1:
        now.mIsLimitBreakCancel = kept.mIsLimitBreakCancel;
        std::memcpy(now.mKeyA, kept.mKeyA, sizeof(now.mKeyA));
        std::memcpy(now.mKeyB, kept.mKeyB, sizeof(now.mKeyB));
        break;
    case 2:
        keepScalars();
        std::memcpy(now.mKeyB, kept.mKeyB, sizeof(now.mKeyB));
        break;
    case 3:
        keepScalars();
        std::memcpy(now.mKeyA, kept.mKeyA, sizeof(now.mKeyA));
        break;
    case 4: {
        const Options defaults = now;
        now = kept;
        now.mBgmVolume = defaults.mBgmVolume;
        now.mSeVolume = defaults.mSeVolume;
        now.mIsLimitBreakCancel = defaults.mIsLimitBreakCancel;
        break;
    }
    case 5:
        now.mIsSubtitle = kept.mIsSubtitle;
        now.mBrightness = kept.mBrightness;
        now.mIsLimitBreakCancel = kept.mIsLimitBreakCancel;
        std::memcpy(now.mKeyA, kept.mKeyA, sizeof(now.mKeyA));
        std::memcpy(now.mKeyB, kept.mKeyB, sizeof(now.mKeyB));
        // Online the current auto lock survives; offline it falls back to 1 and may then be
        // replaced from the profile below.
        if (online)
            now.mIsAutoLock = kept.mIsAutoLock;
        break;
    default:
        break;
    }
    if (!sStorage::spInstance || sStorage::spInstance->getSignInState() == 0)
        return;
    cGameNetwork::readProfile();
    // Kinds 2, 3 and 4 keep the auto lock and the camera reverse, so the profile must not
    // overwrite them.
    if ((kind != 0 && kind != 1 && kind != 5) || !cGameNetwork::hasProfile())
        return;
    // Only a profile value of exactly 1 turns the auto lock on, so 2 gives 0; the camera reverse
    // takes any value but 0 as on.
    if (!online)
        now.mIsAutoLock = cGameNetwork::getProfileValueB() == 1 ? 1 : 0;
    now.mIsCamReverse = cGameNetwork::getProfileValueC() != 0 ? 1 : 0;
}

void cInfoConfig::applyKeyConfig() {
    sVelderPad* pad = sVelderPad::spVelderInstance;
    if (!pad)
        return;
    // Walks the same lists in the same order as setDefaults, so slot 5 of table A means pad entry
    // 10 both ways. Reordering a list would change what the stored slots mean.
    for (u32 set = 0; set < kKeySetNum; ++set) {
        for (u32 i = 0; i < std::size(kKeyTableA); ++i)
            pad->setKeyAssign(set + 1, kKeyTableA[i], u16(mTmpData.mKeyA[set][i]));
        for (u32 i = 0; i < std::size(kKeyTableB); ++i)
            pad->setKeyAssign(set + 1, kKeyTableB[i], u16(mTmpData.mKeyB[set][i]));
    }
}

void cInfoConfig::applyLimitBreakCancel() {
    if (auto* main = sVelderMain::getInstance())
        main->mIsLimitBreakCancel = mTmpData.mIsLimitBreakCancel != 0;
}
