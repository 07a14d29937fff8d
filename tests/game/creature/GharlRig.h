#pragma once
// The creature tests' rig: the common creature files and the test creature's own in the data folder.
#include "OmTestRig.h"
#include "TestGharl.h"
#include "UnitLineSupport.h"
#include "cPlayer.h"
#include "uCtrlPlayer.h"
#include "uHuman.h"

#include <memory>
#include <vector>

/// A live creature of class `T` at `position`, in the creature group, its last position the same.
template <class T>
std::unique_ptr<T> liveCreature(const ZeVector3& position = {}) {
    auto creature = std::make_unique<T>();
    creature->setState(cUnit::StateAlive);
    creature->mGroup = uCharacter::GroupCreature;
    creature->setPos(position);
    creature->mOldPos = position;
    return creature;
}

/// Puts `human` under `control` on player slot 0 as the local player's live human; false without the slot.
inline bool attachLocalPlayer(uCtrlPlayer& control, uHuman& human) {
    cPlayer* slot = cPlayer::activate(0);
    if (!slot)
        return false;
    control.setState(cUnit::StateAlive);
    human.setState(cUnit::StateAlive);
    human.mGroup = uCharacter::GroupHuman;
    human.mControlStatus = uCharacter::ControlPlayer;
    control.mpChar = &human;
    slot->mpCtrlPl = &control;
    return true;
}

inline void detachLocalPlayer() {
    if (cPlayer* slot = cPlayer::getSlot(0))
        slot->mpCtrlPl = nullptr;
}

/// A hit set of `count` damage nodes for `creature`, all switched on.
inline void addDamageNodes(uCharacter& creature, u32 count) {
    EXPECT_TRUE(creature.mHit.init(&creature, count, true));
    for (u32 i = 0; i < count; ++i) {
        cHitTree::Node* node = creature.mHit.addNode(cHitTree::Node::TypeDamage, 0);
        EXPECT_NE(node, nullptr);
        node->mEntry = true;
    }
}

inline const std::vector<u32> kCommonIds = {
    0x0000002D, 0x0000002E, 0x0000002F, 0x00000030, 0x00000031, 0x00000032, 0x0000001E, 0x0000001F,
    0x00000020, 0x00000021, 0x00000022, 0x00000023, 0x00000024, 0x00000025, 0x00000026, 0x00000027,
    0x00000028, 0x00000029, 0x0000002A, 0x0000002B, 0x0000002C, 0x00000000, 0x00000001, 0x00000002,
    0x0300002A, 0x04000033, 0x04000034, 0x04000035, 0x04000036, 0x04000037, 0x04000038, 0x04000039,
    0x0400003A, 0x040000FD, 0x040000FE, 0x040000FF, 0x04000100, 0x04000002, 0x0400011D, 0x04000003,
    0x04000004, 0x0400011F, 0x04000120, 0x04000162, 0x04000105, 0x04000106, 0x04000107, 0x04000108,
    0x04000104, 0x04000113};

/// The common creature files in the data folder: the common bank and one effect file per id, all but the
/// last `missing`.
class GharlResourceTest : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        mpMain->setDelta(1.0f);
        TestSpawned::reset();
    }
    void writeMember(bool withModel) {
        if (withModel)
            writeModel(TestGharl::kModel);
        writeMotion(TestGharl::kMotion);
        writeCollision(TestGharl::kCollision);
        writeSound(TestGharl::kSound, 4);
    }
    void writeCommon(u32 missing = 0) {
        writeSound("GH_COMMON\\GH_COMMON_00\\GH_COMMON_00", 64);
        for (size_t i = 0; i + missing < kCommonIds.size(); ++i) {
            const char* path = sVelderEffect::getFilePath(kCommonIds[i]);
            ASSERT_NE(path, nullptr) << kCommonIds[i];
            writeFile(path, "esl", lineTrailEffectList());
        }
    }
    static uGharl* place(uGharl* unit) {
        unit->mUCharFlag0 |= uCharacter::Flag0NoCull;
        EXPECT_TRUE(sUnit::spInstance->addUnit(kObjectLine, unit));
        return unit;
    }
    /// `unit` in routine `mode` at action `action`, from the action's first step.
    static void request(uCharacter& unit, u8 mode, u8 action) {
        unit.mRno1 = mode;
        unit.mRno2 = action;
        unit.mRno3 = 0;
    }
    static void remove(cUnit* unit) {
        sUnit::spInstance->removeUnit(unit);
        delete unit;
    }
    /// Every character on every line removed and deleted; the rig's own units stay.
    static void removeCharacters() {
        for (u32 line = 0; line < sUnit::kLineNum; ++line) {
            cUnit* unit = sUnit::spInstance->getLine(line).getTop();
            while (unit) {
                cUnit* next = unit->getNext();
                if (zeCast<uCharacter>(unit))
                    remove(unit);
                unit = next;
            }
        }
    }
};
