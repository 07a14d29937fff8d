#pragma once
// The missions' voice banks of the radio message window, read by the window and by the data tool that makes
// them.
#include "ZeTypes.h"

struct cMessageVoiceFiles {
    static constexpr u32 kBankNum = 13;
    /// Sound request paths below "SoundN\se", by bank.
    static constexpr const char* kBanks[kBankNum] = {
        "RV\\RV_0000\\RV_0000", "RV\\RV_0100\\RV_0100", "RV\\RV_0200\\RV_0200", "RV\\RV_0300\\RV_0300",
        "RV\\RV_0400\\RV_0400", "RV\\RV_0500\\RV_0500", "RV\\RV_0600\\RV_0600", "RV\\RV_0700\\RV_0700",
        "RV\\RV_0800\\RV_0800", "RV\\RV_0801\\RV_0801", "RV\\RV_0900\\RV_0900", "RV\\RV_1000\\RV_1000",
        "RV\\RV_1001\\RV_1001"};
    /// The highest sound number a bank plays: the window's cues are 1 to 4, its lines from 5.
    static constexpr s32 kHighestSound = 30;
};
