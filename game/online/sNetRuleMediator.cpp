/*
 * Keeps the match rules shared between threads: each player's personal rule, the environment's
 * state and the counter behind network-wide unit ids. Writers take the system lock.
 */
#include "sNetRuleMediator.h"

#include "sNetwork.h"
#include "vdNet.h"

ZE_CLASS_DEFINE(sNetRuleMediator, cSystem, System)

sNetRuleMediator* sNetRuleMediator::spInstance = nullptr;

namespace {

constexpr u32 kNetIdMask = 0x7FFFFFF;
constexpr u32 kNetIdPlayerShift = 27;

}  // namespace

sNetRuleMediator::sNetRuleMediator() {
    mIsMultiThread = 1;
    spInstance = this;
}

sNetRuleMediator::~sNetRuleMediator() {
    if (spInstance == this)
        spInstance = nullptr;
}

u32 sNetRuleMediator::setPersonalRule(const PersonalRule& rule, u32 index) {
    cSystemLock guard(*this);
    // An index past the last player stores nothing, yet is still returned.
    if (index < kPlayerNum)
        mPersonalRule[index] = rule;
    return index;
}

u32 sNetRuleMediator::allocNetUniqueId(u32 player, u32 count) {
    cSystemLock guard(*this);
    const u32 first = mNetUniqueIdCounter;
    // The counter runs through 1 .. 0x7FFFFFF.
    mNetUniqueIdCounter = u32((u64(first) + kNetIdMask - 1 + count) % kNetIdMask) + 1;
    // Player 3 with counter 5 gives 0x18000005.
    return first | player << kNetIdPlayerShift;
}

s32 sNetRuleMediator::getWarPotential(s32 gauge) {
    constexpr s32 kPotential[] = {5000, 10000, 15000, 20000};
    return kPotential[gauge >= 0 && gauge < 4 ? gauge : 0];
}

void sNetRuleMediator::fillEnvironment(bool finished, f32 schedulerFrame, u8 timeOut) {
    cSystemLock guard(*this);
    mIsEnvFinished = finished;
    mEnvSchedulerFrame = schedulerFrame;
    mIsEnvTimeOut = timeOut;
}

void sNetRuleMediator::requestEnvironmentSend() {
    const sNetwork* network = sNetwork::spInstance;
    // isHost is also true for a lone machine, hence the separate member count.
    if (network && network->isHost() && vdNet::getMemberCount() >= 2)
        ++mEnvSendNum;
}
