// Two machines in one process over the network layers on loopback: a player walking on machine A is
// followed by its puppet think on machine B.
#include "CharacterServicesSupport.h"
#include "NetMachines.h"
#include "NetReceive.h"
#include "RecordingNetwork.h"
#include "TwoMachineSupport.h"
#include "cThinkNetPuppet.h"
#include "sItemManager.h"
#include "sVelderNetwork.h"
#include "uCtrlPlayer.h"
#include "vdNetMessage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

/// Machine A's player think: the character runs a circle of radius 600 at run speed (10 a frame) in a
/// movement action the controller keeps sending, then stops, which starts a new action.
class WalkThink : public cThink {
    ZE_CLASS(WalkThink, cThink)
public:
    static constexpr u8 kRunAction = 5;

    bool think(uCharacter* character) override {
        const u16 wanted = mIsWalking ? u16(kRunAction << 8) : 0;
        mActReqFlag = character->mActReqNo != wanted ? 1 : 0;
        character->requestAction(0, u8(wanted >> 8));
        if (!mIsWalking)
            return true;
        constexpr f32 kRadius = 600.0f;
        mAngle += 10.0f / kRadius;
        const ZeVector3 next(kRadius * std::sin(mAngle), 0.0f, kRadius * std::cos(mAngle));
        character->mMoveVec = normalize(next - character->getPos());
        character->setPos(next);
        character->setYawDegrees(mAngle * 57.29578f + 90.0f);
        return true;
    }
    bool mIsWalking = true;
    f32 mAngle = 0.0f;
};
constexpr u8 kWalkerModel = 0xFD;  // a human model without a player think of its own
ZE_CLASS_DEFINE_EX(WalkThink, cThink, Unit,
                   u32(uControl::FamilyPlayer) << 24 | uCharacter::GroupHuman << 16 | kWalkerModel << 8, 0)

/// One machine's unit manager, network system and item tables; `enter` makes them the current ones. What
/// the network system sends goes on to its send queue.
struct Machine {
    explicit Machine(s32 myIndex)
        : mpSaved{sUnit::spInstance, sNetwork::spInstance, sItemManager::spInstance} {
        mpUnits = std::make_unique<sUnit>();
        mpNet = std::make_unique<netmessage::RecordingNetwork>(myIndex);
        mpNet->mIsForwarding = true;
        mpItems = std::make_unique<sItemManager>();
        leave();
    }
    ~Machine() {
        mpUnits.reset();
        leave();
    }
    void enter() {
        sUnit::spInstance = mpUnits.get();
        sNetwork::spInstance = mpNet.get();
        sItemManager::spInstance = mpItems.get();
    }
    void leave() {
        sUnit::spInstance = mpSaved.mpUnits;
        sNetwork::spInstance = mpSaved.mpNet;
        sItemManager::spInstance = mpSaved.mpItems;
    }
    struct Saved {
        sUnit* mpUnits;
        sNetwork* mpNet;
        sItemManager* mpItems;
    } mpSaved;
    std::unique_ptr<sUnit> mpUnits;
    std::unique_ptr<netmessage::RecordingNetwork> mpNet;
    std::unique_ptr<sItemManager> mpItems;
};

class PuppetFollowTest : public TwoMachineTest<Machine> {
protected:
    /// A running human of model 0 on the current machine.
    TestFighter* human() {
        auto* made = new TestFighter;
        made->mUCharFlag0 |= uCharacter::Flag0NoCull;
        EXPECT_TRUE(sUnit::spInstance->addUnit(kLine, made));
        frame();
        made->mRno0 = uCharacter::RoutineUpdate;
        made->mGroup = uCharacter::GroupHuman;
        made->mId = 0;
        made->mType = 0;
        made->mLife = made->mLifeMax = 100.0f;
        return made;
    }
};

TEST_F(PuppetFollowTest, aPlayerWalkingACurveIsFollowedWithinTheArrivalRadius) {
    mpA->enter();
    TestFighter* walker = human();
    walker->mId = kWalkerModel;
    uCtrlPlayer* local = controller(walker, kSender);
    auto* walk = zeCast<WalkThink>(local->mpThink);
    mpA->leave();
    ASSERT_NE(walk, nullptr);
    mpB->enter();
    TestFighter* twin = human();
    uCtrlPlayer* remote = controller(twin, kSender);
    cPlayer::getSlot(kSender)->mpCtrlPl = remote;
    remote->mIsReady = 1;
    mpB->leave();

    nettest::NetMachines link(2);
    ASSERT_TRUE(link.formSession(2, 1));
    u32 clock = 500;
    size_t taken = 0;
    const auto step = [&] {
        mpMain->mSystemTimerVF = f32(++clock);
        mpA->enter();
        net().clearSent();
        link[0].with([&] {
            net().setSynchronized(true);
            frame();
            net().flush();
        });
        const u32 sent = net().getSentNum();
        mpA->leave();
        EXPECT_TRUE(link.runUntil([&] { return link[1].mReceived.size() >= taken + sent; }, 5.0f));
        mpB->enter();
        for (; taken < link[1].mReceived.size(); ++taken) {
            link[1].with([&] {
                netmessage::queueRaw(link[1].module(), link[1].mReceived[taken]);
                net().receiveAll();
            });
        }
        frame();
        mpB->leave();
    };
    for (u32 i = 0; i < 180; ++i)
        step();
    ASSERT_NE(zeCast<cThinkNetPuppet>(remote->mpThink), nullptr);
    EXPECT_GT(length(twin->getPos()), 100.0f) << "the puppet moved";
    walk->mIsWalking = false;
    for (u32 i = 0; i < 90; ++i)
        step();
    EXPECT_LE(lengthSq(twin->getPos() - walker->getPos()), 13.690001f)
        << twin->getPos().x << " " << twin->getPos().z << " / " << walker->getPos().x << " "
        << walker->getPos().z;
}

}  // namespace
