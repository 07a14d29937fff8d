/*
 * Resets the configuration to its defaults and copies the limit-break-cancel choice into the main
 * system.
 */
#include "cInfoConfig.h"

#include "sVelderMain.h"

ZE_CLASS_DEFINE(cInfoConfig, ZeObject, System)

void cInfoConfig::setDefaults(u32 kind) {
    (void)kind;
    // Both records are reset before the assignments below; the non-zero defaults go into mTmpData
    // alone.
    mTmpData = {};
    mSaveData = {};
    mTmpData.mIsAutoLock = 1;
    mTmpData.mIsVib = 1;
    mTmpData.mIsSubtitle = 1;
    mTmpData.mCamSpeed = 19;
    mTmpData.mBgmVolume = 75;
    mTmpData.mSeVolume = 50;
    mTmpData.mBrightness = 50;
}

void cInfoConfig::applyLimitBreakCancel() {
    if (auto* main = static_cast<sVelderMain*>(sMain::spInstance))
        main->mIsLimitBreakCancel = mTmpData.mIsLimitBreakCancel != 0;
}
