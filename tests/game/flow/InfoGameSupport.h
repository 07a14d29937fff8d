#pragma once
// The main object with its player slots, for the game-state record's tests.
#include "FwLive.h"
#include "VelderTestMain.h"
#include "aVelderGame.h"
#include "cPlayer.h"
#include "sAreaManager.h"
#include "sInfoManager.h"
#include "sNetRuleMediator.h"
#include "sUnit.h"
#include "uCtrlPlayer.h"
#include "uFighter.h"
#include "uWeapon.h"
#include "vdNet.h"

#include <cstring>

/// A player controller that makes its characters from the first slot's record and counts its binds.
class TestCtrlPlayer : public uCtrlPlayer {
    ZE_CLASS(TestCtrlPlayer, uCtrlPlayer)
public:
    bool createCharacters(bool reuseWeapons, uCharacter* weapon0, uCharacter* weapon1) override {
        (void)reuseWeapons, (void)weapon0, (void)weapon1;
        const cPlayer::PlInfo& info = cPlayer::getSlot(0)->mInfo;
        mpChar = make(info.mClassWord);
        mpSubChar = info.mSubClassWord ? make(info.mSubClassWord) : nullptr;
        ++mCreates;
        return true;
    }
    void bindThink() override { ++mBinds; }

    u32 mCreates = 0;
    u32 mBinds = 0;

private:
    static uCharacter* make(u32 classWord) {
        auto* character = new uFighter;
        character->mGroup = u8(classWord >> 24);
        character->mId = u8(classWord >> 16);
        sUnit::spInstance->addUnit(7, character);
        return character;
    }
};

/// The main object, its player slots made and reset, and slot 0 active; the shared state the record reads
/// is put back at the end.
struct InfoGameFixture {
    VelderTestMain* mpMain = nullptr;

    InfoGameFixture() {
        mpMain = new VelderTestMain;
        sAreaManager::getInstance()->move();  // the first move makes the player slots
        cPlayer::resetAll();
        cPlayer::activate(0);
        aVelderGame::mMissionStageNo = 0;
    }
    ~InfoGameFixture() {
        delete mpMain;
        aVelderGame::mMissionStageNo = 0;
        vdNet::state() = vdNet::State{};
        fwLiveProfileStore() = {};
    }

    sInfoManager& info() { return *sInfoManager::spInstance; }
    cInfoGame& game() { return info().mGame; }
    sAreaManager& areas() { return *sAreaManager::getInstance(); }
    sNetRuleMediator& rules() { return *sNetRuleMediator::spInstance; }
    cPlayer& slot(s32 index) { return *cPlayer::getSlot(index); }

    /// A live character of `classWord` on `line`.
    template <class T = uFighter>
    T* character(u32 classWord, u32 line = 12) {
        auto* unit = new T;
        unit->mGroup = u8(classWord >> 24);
        unit->mId = u8(classWord >> 16);
        unit->mType = u8(classWord >> 8);
        unit->mKind = u8(classWord);
        sUnit::spInstance->addUnit(line, unit);
        return unit;
    }
    /// A live weapon with its ammunition in weapon slot `slot` of `holder`.
    uWeapon* weapon(uCharacter* holder, u32 slot, u32 classWord, u16 ammoA, u16 ammoB) {
        uWeapon* unit = character<uWeapon>(classWord, 14);
        unit->mBulletMax = s16(ammoA);
        unit->mBulletNum = s16(ammoB);
        holder->equipWeapon(unit, slot);
        return unit;
    }
    /// Slot 0's player controller: a test controller on line 6.
    TestCtrlPlayer* controller() {
        auto* controller = new TestCtrlPlayer;
        sUnit::spInstance->addUnit(6, controller);
        slot(0).mpCtrlPl = controller;
        return controller;
    }
};

template <class T>
T readAt(const u8* block, u32 offset) {
    T value;
    std::memcpy(&value, block + offset, sizeof(T));
    return value;
}

template <class T>
void writeAt(u8* block, u32 offset, T value) {
    std::memcpy(block + offset, &value, sizeof(T));
}
