#pragma once
// Two machines in one process for the network tests of the characters: machine A's player is the sender,
// machine B's the receiver, both slots active; each machine's `enter` makes its systems the current ones.
#include "CharacterServicesSupport.h"
#include "RecordingNetwork.h"
#include "cPlayer.h"
#include "uCtrlPlayer.h"

#include <memory>

template <class Machine>
class TwoMachineTest : public CharacterServicesTest {
protected:
    static constexpr s32 kSender = 0;    // machine A's player, a puppet on machine B
    static constexpr s32 kReceiver = 1;  // machine B's own player

    void SetUp() override {
        CharacterServicesTest::SetUp();
        cPlayer::activate(kSender);
        cPlayer::activate(kReceiver);
        mpA = std::make_unique<Machine>(kSender);
        mpB = std::make_unique<Machine>(kReceiver);
    }
    void TearDown() override {
        for (s32 i = 0; i < 2; ++i) {
            if (cPlayer* slot = cPlayer::getSlot(i))
                slot->mpCtrlPl = nullptr;
        }
        mpA.reset();
        mpB.reset();
        CharacterServicesTest::TearDown();
    }
    /// The player controller of `plNo` for `character` on the current machine, past its start step.
    uCtrlPlayer* controller(uCharacter* character, s32 plNo) {
        auto* made = static_cast<uCtrlPlayer*>(uControl::create(uControl::TypePlayer));
        made->mPlNo = plNo;
        made->mpChar = character;
        made->bindThink();
        EXPECT_TRUE(sUnit::spInstance->addUnit(uControl::LinePlayerCtrl, made));
        frame();
        return made;
    }
    netmessage::RecordingNetwork& net() {
        return *static_cast<netmessage::RecordingNetwork*>(sNetwork::spInstance);
    }

    std::unique_ptr<Machine> mpA;
    std::unique_ptr<Machine> mpB;
};
