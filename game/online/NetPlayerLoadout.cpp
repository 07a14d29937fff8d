/*
 * Rewrites one slot's character description in place: defaults first, then colour, class word and
 * equipment from the slot's personal rule and the session rule. Without a player or mediator
 * nothing changes.
 */
#include "NetPlayerLoadout.h"

#include "cInfoGame.h"
#include "cPlayer.h"
#include "sNetRuleMediator.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr u32 kCreatureClass = 0x03A00000, kCreatureOther = 0x03A40000;
constexpr u32 kCharacterClass = 0x01000000;
constexpr u32 kWeaponBase = 0x04000000, kBombBase = 0x04080000;
constexpr u32 kNetPlayerLoadoutFoxWeapon = 0x040C0000, kFoxBomb = 0x04080001;

}  // namespace

void setNetPlayerLoadout(s32 slot) {
    cPlayer* player = cPlayer::getSlot(slot);
    const sNetRuleMediator* rules = sNetRuleMediator::spInstance;
    if (!player || !rules || slot < 0 || u32(slot) >= sNetRuleMediator::kPlayerNum)
        return;
    const cPersonalRule rule = rules->getPersonalRule(u32(slot));
    cPlayer::PlInfo& info = player->mInfo;
    info.setDefaults();
    // Cleared after the defaults, so entries that the branches below leave alone read 0; a rule 7
    // fox keeps no equipment.
    std::fill(std::begin(info.mEquip), std::end(info.mEquip), 0u);
    info.mColour = u8(rule.teamKind);
    if (rules->isFoxRule7Player(u32(slot))) {
        const s32 role = rule.roleNo;
        // Role 2 gives 0x03A20000; a role outside 0 to 3 gives 0x03A40000.
        info.mClassWord = role >= 0 && role <= 3 ? kCreatureClass + u32(role) * 0x10000 : kCreatureOther;
    } else {
        // A model number past the table (another machine's) takes the first family.
        const u8 code = cInfoGame::getLoadoutCode(rule.modelNo);
        const u8 family = code ? code : cInfoGame::getLoadoutCode(0);
        // Family 2 with pattern 3 gives 0x01020003.
        info.mClassWord = kCharacterClass | u32(family) << 16 | rule.patternNo;
        if (rules->isFoxTeamPlayer(u32(slot))) {
            info.mEquip[0] = kNetPlayerLoadoutFoxWeapon;
            info.mEquip[1] = kFoxBomb;
        } else {
            // The set number goes in the upper half, the bomb kind in the lower: set 2 gives
            // 0x04020000, bomb 1 gives 0x04080001.
            info.mEquip[0] = kWeaponBase + (u32(rules->getStartWeaponSet()) << 16);
            info.mEquip[1] = kBombBase + rules->mBombKind[slot];
        }
        info.mEquip[6] = kWeaponBase;
    }
    info.mSubClassWord = 0;
    std::fill(std::begin(info.mSubEquip), std::end(info.mSubEquip), 0u);
}
