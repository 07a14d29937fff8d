/*
 * Searches and fills the ring of attack ids in the damage-information record.
 */
#include "cHitCharacter.h"

bool cHitCharacter::isHitIdListed(u32 id) const {
    const cHit::DmgInfo* info = mHit.mpDmgInfo;
    if (!info)
        return false;
    for (u32 i = 0; i < info->mHitIdNum && i < cHit::DmgInfo::kHitIdNum; ++i) {
        if (info->mHitId[i] == id)
            return true;
    }
    return false;
}

void cHitCharacter::addHitId(u32 id) {
    cHit::DmgInfo* info = mHit.mpDmgInfo;
    if (!info)
        return;
    // The counter itself is never masked: 17 goes to slot 1, and its wrap from 255 to 0 moves from
    // slot 15 to slot 0.
    info->mHitId[info->mHitIdNext & (cHit::DmgInfo::kHitIdNum - 1)] = id;
    ++info->mHitIdNext;
    if (info->mHitIdNum < cHit::DmgInfo::kHitIdNum)
        ++info->mHitIdNum;
}
