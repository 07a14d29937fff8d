#include "sNetRuleMediator.h"

#include "cPlayer.h"
#include "sNetwork.h"
#include "vdNet.h"

#include <cstring>

ZE_CLASS_DEFINE(sNetRuleMediator, cSystem, System)

sNetRuleMediator* sNetRuleMediator::spInstance = nullptr;

namespace {

constexpr u32 kNetIdMask = 0x7FFFFFF;
constexpr u32 kNetIdPlayerShift = 27;

constexpr u32 kBombTableSize = 12;
constexpr u8 kBombTable[kBombTableSize] = {0, 1, 4, 5, 4, 0, 1, 0, 4, 7, 8, 9};
constexpr s32 kRankMax = 199;

}  // namespace

sNetRuleMediator::sNetRuleMediator() {
    mIsMultiThread = 1;
    spInstance = this;
}

sNetRuleMediator::~sNetRuleMediator() {
    if (spInstance == this)
        spInstance = nullptr;
}

void sNetRuleMediator::move() {
    const sNetwork* network = sNetwork::spInstance;
    mMyRuleIndex = network ? s32(network->getMyIndex()) : 0;
    {
        // The rule blocks are not taken yet: every new message is marked processed.
        cSystemLock guard(*this);
        for (u32 i = 0; i < mReceived.getNum(); ++i) {
            cNetGameMessage message(mReceived.get(i));
            if (cNetGameMessage::getProcess(message.data()) != cNetGameMessage::ProcessNew)
                continue;
            message.setU32(cNetGameMessage::OffHeader, (message.getU32(cNetGameMessage::OffHeader) &
                                                        ~u32(cNetGameMessage::HeaderProcessMask)) |
                                                           cNetGameMessage::HeaderDone);
        }
    }
    if (!network || !network->isOnlineMode())
        return;
    s32 active[kTeamNum] = {};
    for (u32 i = 0; i < kPlayerNum; ++i) {
        const cPlayer* slot = cPlayer::getSlot(s32(i));
        const s32 team = getPersonalRule(i).mTeamKind;
        if (slot && slot->isActive() && team >= 0 && u32(team) < kTeamNum)
            ++active[team];
    }
    for (u32 t = 0; t < kTeamNum; ++t)
        mActiveMemberNum[t] = active[t];
}

u32 sNetRuleMediator::setPersonalRule(const PersonalRule& rule, u32 index) {
    cSystemLock guard(*this);
    if (index < kPlayerNum)
        mPersonalRule[index] = rule;
    return index;
}

u32 sNetRuleMediator::allocNetUniqueId(u32 player, u32 count) {
    cSystemLock guard(*this);
    const u32 first = mNetUniqueIdCounter;
    // The counter runs through 1 .. 0x7FFFFFF.
    mNetUniqueIdCounter = u32((u64(first) + kNetIdMask - 1 + count) % kNetIdMask) + 1;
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
    if (network && network->isHost() && vdNet::getMemberCount() >= 2)
        ++mEnvSendNum;
}

bool sNetRuleMediator::requestSendSessionRule() {
    const sNetwork* network = sNetwork::spInstance;
    if (vdNet::getMemberCount() < 2 || !network || !network->isHost())
        return false;
    cSystemLock guard(*this);
    mRequestSendSessionRule = true;
    return true;
}

bool sNetRuleMediator::requestSendMyPersonalRule() {
    const sNetwork* network = sNetwork::spInstance;
    if (vdNet::getMemberCount() < 2 || !network)
        return false;
    cSystemLock guard(*this);
    mRequestSendPersonalRule[network->getMyIndex() % kPlayerNum] = true;
    return true;
}

bool sNetRuleMediator::appendReceived(const u8* message) {
    cSystemLock guard(*this);
    return mReceived.append(message);
}

bool sNetRuleMediator::isSameTeam(u32 a, u32 b, bool self) const {
    if (a >= kPlayerNum || b >= kPlayerNum)
        return false;
    if (a == b)
        return self;
    // Rules 1 and 10 and those past the table are every player for themself.
    if (mGameRule == 1 || mGameRule == 10 || mGameRule < 0 || mGameRule > 11)
        return false;
    return getPersonalRule(a).mTeamKind == getPersonalRule(b).mTeamKind;
}

s32 sNetRuleMediator::getStartWeaponSet() const {
    if (mStartWeapon >= 2 && mStartWeapon <= 6)
        return mStartWeapon;
    if (mStartWeapon >= 7 && mStartWeapon <= 10)
        return mStartWeapon + 5;
    return 1;
}

s32 sNetRuleMediator::getRankPoints(s32 rank) {
    if (rank < 100) {
        constexpr u32 kSixthBits = 0x3E2AAAAB;  // the float nearest 1/6
        f32 sixth;
        std::memcpy(&sixth, &kSixthBits, sizeof(sixth));
        const long double n = rank;
        const long double points = (2 * n + 3) * (n + 2) * (n + 1) * 1.5625L * sixth + 150 * (n + 1);
        return s32(points);
    }
    const f64 x = f64(rank) + 1.0;
    const f64 points =
        ((((3 * x + 6) * x * x * x - 3 * x + 1) * (2 * x + 1) * (x + 1) * 3.720238095238095e-10 + 150) * x) +
        297567;
    return s32(points);
}

s32 sNetRuleMediator::getRankFromPoints(s32 points) {
    if (points < getRankPoints(0))
        return 0;
    s32 rank = 0;
    while (rank < kRankMax - 1 && getRankPoints(rank + 1) <= points)
        ++rank;
    return rank + 1;
}

void sNetRuleMediator::setInitialBombs(u32 offset) {
    cSystemLock guard(*this);
    for (u32 i = 0; i < kPlayerNum; ++i)
        mBombKind[i] = kBombTable[(u64(offset) + i) % kBombTableSize];
}
