#pragma once
// Game messages as the tests build them: the control word of the type's destination and the fields the
// receivers check.
#include "cNetGameMessage.h"

#include <vector>

namespace netmessage {

/// A host-order 552-byte message of `type`: character messages name `player` in the state word, item
/// messages as acting player (with item kind 1, the bomb messages kind 3), a personal rule as its record.
inline std::vector<u8> build(u32 type, u32 player, bool reliable = false) {
    using M = cNetGameMessage;
    std::vector<u8> bytes(M::kSize, 0);
    M message(bytes.data());
    const u32 destination = M::getTypeDestination(type);
    u32 subKind = 0;
    if (destination == M::DestItem)
        subKind = M::kItemSubKind;
    else if (destination == M::DestRule)
        subKind = M::kRuleSubKind;
    message.setControl(destination, type, subKind, reliable);
    if (destination == M::DestCharacter)
        message.setU32(M::OffWord40, player << M::WordSlotShift);
    if (destination == M::DestItem) {
        message.setU8(M::kBody + 1, u8(player));
        message.setU8(M::kBody + 3, type >= 43 && type <= 45 ? 3 : 1);  // a bomb for its messages
    }
    if (type == 50)
        message.setU8(M::kRecordId, u8(player));
    return bytes;
}

}  // namespace netmessage
