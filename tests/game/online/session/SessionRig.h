#pragma once
// One machine of a session: a network layer module the test sets up as host or client, the session
// system, the item manager and the rule mediator; messages built by the test are queued for receiving
// and what the machine sends is read back from the module's peer queues.
#include "NetMessageBuilder.h"
#include "cNetGameMessage.h"
#include "sItemManager.h"
#include "sNetRuleMediator.h"
#include "sVelderNetwork.h"
#include "vdNetModule.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace sessiontest {

using M = cNetGameMessage;

using netmessage::build;

class SessionRig : public testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    /// `count` members, this machine `me`, the host `host`; every other member connected.
    void setMembers(u32 count, s32 me, s32 host);
    /// Queues `message` (host order, 552 bytes) as the layer receives it from `sender`, cut to
    /// `payload` bytes after the header (the wire's length when 0).
    void receive(const std::vector<u8>& message, u32 sender, u32 payload = 0);
    /// The payloads (wire order, from the control word on) the module holds for peer `peer`.
    std::vector<std::vector<u8>> sentTo(s32 peer) const;
    /// Payload `bytes` back in host order as a 552-byte block.
    static std::vector<u8> toHost(const std::vector<u8>& bytes);

    sVelderNetwork& net() { return *mpNet; }

    std::unique_ptr<vdNet::Module> mpModule;
    std::unique_ptr<vdNet::ScopedModule> mpScope;
    std::unique_ptr<sVelderNetwork> mpNet;
    std::unique_ptr<sItemManager> mpItems;
    std::unique_ptr<sNetRuleMediator> mpRules;

private:
    sNetwork* mpSavedNet = nullptr;
    sItemManager* mpSavedItems = nullptr;
    sNetRuleMediator* mpSavedRules = nullptr;
};

}  // namespace sessiontest
