#pragma once
// The options: the live option block and the committed copy that the save game carries.
#include "ZeObject.h"

class cInfoConfig : public ZeObject {
    ZE_CLASS(cInfoConfig, ZeObject)
public:
    static constexpr u32 kKeySetNum = 3;
    static constexpr u32 kKeyANum = 24;
    static constexpr u32 kKeyBNum = 8;

    /// The option block, as the save game stores it.
    struct Options {
        u8 mIsCamReverse;
        u8 mIsAutoLock;
        u8 mIsVib;
        u8 mIsSubtitle;
        u32 mCamSpeed;
        u32 mCamType;
        u32 mCtrlType;
        u32 mBgmVolume;
        u32 mSeVolume;
        u32 mBrightness;  // percent
        u8 mIsLimitBreakCancel;
        u8 mPad[3];
        u32 mKeyA[kKeySetNum][kKeyANum];
        u32 mKeyB[kKeySetNum][kKeyBNum];
    };
    static_assert(sizeof(Options) == 416);

    cInfoConfig() { setDefaults(0); }
    ~cInfoConfig() override = default;

    /// The option block's scalars.
    void registerProperties(ZePropertyList& list) override;

    /// Clears both blocks and writes the defaults into the live one (the key tables from the pad system's
    /// assignments of sets 1-3), then puts back what `kind` keeps: 1 limit-break cancel and the key tables,
    /// 2 the scalars and key table B, 3 the scalars and key table A, 4 all but the volumes and limit-break
    /// cancel, 5 subtitles, brightness, limit-break cancel, the key tables and online the auto lock. With a
    /// signed-in user the profile is read; kinds 0, 1 and 5 take the auto lock (offline) and the camera
    /// reverse from it.
    void setDefaults(u32 kind);
    /// Hands the key tables to the pad system.
    void applyKeyConfig();
    /// Copies the limit-break cancel into the main object.
    void applyLimitBreakCancel();

    Options mTmpData = {};
    Options mSaveData = {};
};
