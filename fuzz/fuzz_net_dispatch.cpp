// A received game message as a peer sends it: byte 0 names the sender in the layer's header, byte 1 the
// machine's host index, the rest is the payload from the control word on. The conversion and the sender
// rules keep a message or drop it; a kept one goes to the list of its destination, which stays within
// its table, and names only players and item kinds in range; the item manager's reading of an item message
// keeps its player and item kind in range and a reset position finite; a bomb message names a slot of a
// player's row and what it touched, comes from the owner when it is a throw and from the host when it is
// relayed. A personal rule is taken into its record of a table of 16 by the progress rule.
#include "FuzzCheck.h"
#include "cNetGameMessage.h"
#include "cNetReceivedList.h"
#include "cPersonalRule.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

using M = cNetGameMessage;

cNetReceivedList<512> sItemList;
cNetReceivedList<68> sRuleList;
cPersonalRule sRecords[M::kPlayerNum];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > 2 + 1000)
        return 0;
    const u32 payload = u32(size - 2);
    u8 received[M::kHeaderArea + 1000] = {};
    received[0] = u8(payload);
    received[1] = u8(payload >> 8);
    received[2] = 0x20;
    received[M::kLayerSender] = data[0];
    const s32 host = data[1] % 17 == 16 ? -1 : s32(data[1] % 17);
    std::memcpy(received + M::kHeaderArea, data + 2, payload);
    u8 block[M::kSize];
    if (!M::takeReceived(block, received, M::kHeaderArea + payload, host))
        return 0;
    const u32 type = M::getKind(block);
    check(type < M::kTypeNum);
    check(M::getDestination(block) == M::getTypeDestination(type));
    check(M::getProcess(block) == M::ProcessNew);
    check(data[0] < M::kPlayerNum);
    // A character message speaks for its sender's player; a damage report may instead name the victim
    // of the sender's player.
    if (M::isCharacterType(type))
        check(M::getSenderSlot(block) == data[0] ||
              (type == M::KindDamage && M::getU8(block, 66) == data[0]));
    if (type >= 36 && type <= 41 && type != 39)
        check(M::getU8(block, M::kBody + 3) >= 1 && M::getU8(block, M::kBody + 3) <= M::kItemKindMax);
    if (type >= 43 && type <= 45) {
        // A bomb slot of a player's row; a throw from its owner, a relay only from the host.
        check(M::getU8(block, M::ItemPlayer) < M::kPlayerNum && M::getU8(block, M::ItemKind) == 3 &&
              M::getU8(block, M::ItemIndex) < M::kBombNum);
        if (type == 43)
            check(M::getU8(block, M::ItemPlayer) == data[0]);
        else if (M::getU8(block, type == 44 ? M::ItemUpdateFromHost : M::ItemTriggerFromHost) == 1)
            check(s32(data[0]) == host);
        if (type != 43)
            check(M::getU32(block, type == 44 ? M::ItemUpdateTouchedType : M::ItemTriggerTouchedType) <= 3);
    }
    if (type == 49 || type == 51)
        check(s32(data[0]) == host);
    if (type == 50)
        check(M::getU8(block, M::kRecordId) < M::kPlayerNum);
    if (M::ItemFields fields; M::readItemMessage(block, fields)) {
        check(M::getDestination(block) == M::DestItem);
        check(fields.mPlayer < M::kPlayerNum && fields.mKind >= 1 && fields.mKind <= M::kItemKindMax);
        if (type == M::kItemResetType)
            check(std::isfinite(fields.mPosition.x) && std::isfinite(fields.mPosition.y) &&
                  std::isfinite(fields.mPosition.z));
    }
    cNetReceivedList<512>& items = sItemList;
    cNetReceivedList<68>& rules = sRuleList;
    if (M::getDestination(block) == M::DestItem && !items.append(block)) {
        for (u32 i = 0; i < items.getNum(); ++i)
            M(items.get(i)).setDone();
        check(items.append(block) && items.getNum() == 1);
    }
    if (M::getDestination(block) == M::DestRule && !rules.append(block)) {
        rules.clear();
        check(rules.append(block));
    }
    check(items.getNum() <= 512 && rules.getNum() <= 68);
    if (type == 50) {
        cPersonalRule record;
        std::memcpy(&record, block + M::kBody, sizeof(record));
        check(record.id < M::kPlayerNum);
        if (cPersonalRule::isTakenOver(sRecords[record.id], record, host == s32(data[0])))
            sRecords[record.id] = record;
    }
    // Back to the wire and again: the same block.
    u8 again[M::kSize];
    std::memcpy(again, block, sizeof(again));
    check(M::convert(again, false) && M::convert(again, true));
    check(std::memcmp(again, block, sizeof(again)) == 0);
    return 0;
}
