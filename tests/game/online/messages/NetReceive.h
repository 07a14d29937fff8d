#pragma once
// Game messages handed to a network layer module as it receives them from a peer.
#include "cNetGameMessage.h"
#include "vdNetModule.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace netmessage {

/// Queues the host-order 552-byte `message` in `m`'s game queue from `sender` (the player its state word
/// names when -1), cut to `payload` bytes after the header (the type's wire length when -1).
inline void queueReceived(vdNet::Module& m, const u8* message, s32 sender = -1, s32 payload = -1) {
    using M = cNetGameMessage;
    std::vector<u8> wire(message, message + M::kSize);
    if (!M::convert(wire.data(), false)) {
        // A type without a layout: only the control word in network order.
        std::memcpy(wire.data(), message, M::kSize);
        for (u32 i = 0; i < 4; ++i)
            wire[M::OffHeader + i] = message[M::OffHeader + 3 - i];
    }
    const u32 length = payload >= 0 ? u32(payload) : M::getBodyLength(M::getKind(message)) + M::kWireHead;
    if (m.mGameCount + vdNet::kHeaderSize + length > vdNet::kGameQueueSize)
        return;
    vdNetHeader header;
    header.mLength = u16(length);
    header.mType = vdNet::KindGameData;
    header.mSender = u8(sender >= 0 ? u32(sender) : M::getSenderSlot(message));
    u8* at = m.mGameQueue + m.mGameCount;
    header.write(at);
    std::memset(at + vdNet::kHeaderSize, 0, length);
    std::memcpy(at + vdNet::kHeaderSize, wire.data() + M::OffHeader,
                std::min<u32>(length, M::kSize - M::OffHeader));
    m.mGameCount += vdNet::kHeaderSize + length;
}

/// Queues a message as another module's layer handed it over (its header and wire-order payload).
inline void queueRaw(vdNet::Module& m, const std::vector<u8>& received) {
    if (m.mGameCount + received.size() > vdNet::kGameQueueSize)
        return;
    std::memcpy(m.mGameQueue + m.mGameCount, received.data(), received.size());
    m.mGameCount += u32(received.size());
}

}  // namespace netmessage
