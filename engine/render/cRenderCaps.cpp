/*
 * Picks the multisample and coverage masks for an HDR level and tests or repacks them as "MSAA"
 * choices. Both public queries go through levelMasks, so they judge a level by the same pair of
 * masks.
 */
#include "cRenderCaps.h"

#include <cstring>

// Levels 0 and above 4 fall through to the 8-bit masks.
void cRenderCaps::levelMasks(u32 hdrLevel, u32& multisample, u32& coverage) const {
    if (hdrLevel == 1 || hdrLevel == 2) {
        multisample = mMDRMSAA;
        coverage = mMDRCSAA;
    } else if (hdrLevel == 3 || hdrLevel == 4) {
        multisample = mHDRMSAA;
        coverage = mHDRCSAA;
    } else {
        multisample = mLDRMSAA;
        coverage = mLDRCSAA;
    }
}

u32 cRenderCaps::getMSAAChoices(u32 hdrLevel) const {
    u32 multisample = 0, coverage = 0;
    levelMasks(hdrLevel, multisample, coverage);
    u32 choices = 0x1;
    if (multisample & 0x2)
        choices |= 0x3;
    if (multisample & 0x4)
        choices |= 0x4;
    if (multisample & 0x8)
        choices |= 0x18;
    // Coverage bits 0 to 3 become choices 5 to 8: a mask of 0x5 adds 0xA0, choices 5 and 7.
    if (std::strstr(mDeviceName, "NVIDIA"))
        choices |= (coverage & 0xF) << 5;
    return choices;
}

bool cRenderCaps::isMSAASupported(u32 hdrLevel, u32 choice) const {
    u32 multisample = 0, coverage = 0;
    levelMasks(hdrLevel, multisample, coverage);
    if (choice == 0)
        return true;
    if (choice >= 1 && choice <= 3)
        return (multisample & (1u << choice)) != 0;
    if (choice >= 5 && choice <= 8)
        return (coverage & (1u << (choice - 5))) != 0;
    return false;
}
