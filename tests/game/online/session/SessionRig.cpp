/*
 * Replaces the session singletons with fresh ones around a network module for each test, and puts
 * the previous ones back afterwards. Incoming messages are queued in the module, and outgoing ones
 * are parsed back out of its raw peer queues.
 */
#include "SessionRig.h"

#include "NetReceive.h"
#include "RecordingNetwork.h"
#include "vdNetMessage.h"

#include <cstring>

namespace sessiontest {

void SessionRig::SetUp() {
    mpSavedNet = sNetwork::spInstance;
    mpSavedItems = sItemManager::spInstance;
    mpSavedRules = sNetRuleMediator::spInstance;
    // The module is scoped before the session system is made and outlives it in TearDown, which
    // undoes these steps in reverse.
    mpModule = std::make_unique<vdNet::Module>();
    mpScope = std::make_unique<vdNet::ScopedModule>(*mpModule);
    mpNet.reset(new sVelderNetwork);
    mpItems.reset(new sItemManager);
    mpRules.reset(new sNetRuleMediator);
    mpNet->mNetFlags = sNetwork::NetFlagOnline;
}

void SessionRig::TearDown() {
    mpRules.reset();
    mpItems.reset();
    mpNet.reset();
    mpScope.reset();
    mpModule.reset();
    sNetwork::spInstance = mpSavedNet;
    sItemManager::spInstance = mpSavedItems;
    sNetRuleMediator::spInstance = mpSavedRules;
}

void SessionRig::setMembers(u32 count, s32 me, s32 host) {
    netmessage::showSession(*mpModule, count, me, host);
}

void SessionRig::receive(const std::vector<u8>& message, u32 sender, u32 payload) {
    netmessage::queueReceived(*mpModule, message.data(), s32(sender), payload ? s32(payload) : -1);
}

std::vector<std::vector<u8>> SessionRig::sentTo(s32 peer) const {
    std::vector<std::vector<u8>> out;
    const vdNetPeer& p = mpModule->mPeer[peer];
    for (const auto& [queue, count] :
         {std::pair{p.mUnreliableQueue, p.mUnreliableCount}, std::pair{p.mReliableQueue, p.mReliableCount}}) {
        // Messages lie back to back, so the next header starts right after the payload's mLength
        // bytes. Unreliable ones come first in the result, whatever the order of sending.
        for (u32 at = 0; at + vdNet::kHeaderSize <= count;) {
            const vdNetHeader header = vdNetHeader::read(queue + at);
            const u8* payload = queue + at + vdNet::kHeaderSize;
            out.emplace_back(payload, payload + header.mLength);
            at += vdNet::kHeaderSize + header.mLength;
        }
    }
    return out;
}

std::vector<u8> SessionRig::toHost(const std::vector<u8>& bytes) {
    // A short payload leaves zeros behind it, and one longer than the room after OffHeader is cut
    // there.
    std::vector<u8> block(M::kSize, 0);
    std::memcpy(block.data() + M::OffHeader, bytes.data(),
                std::min<size_t>(bytes.size(), M::kSize - M::OffHeader));
    M::convert(block.data(), true);
    return block;
}

}  // namespace sessiontest
