#pragma once
// The stage tests' world: the main object without a renderer, test character, weapon and controller
// classes by class id, object-set images built from the format's records, and resources registered under
// the names the stage looks up.
#include "GameAreaSupport.h"
#include "VelderTestMain.h"
#include "ZeMemoryStream.h"
#include "cEventExecute.h"
#include "cPlayer.h"
#include "cScr.h"
#include "rObjSet.h"
#include "rScrList.h"
#include "sApp.h"
#include "sResource.h"
#include "sUnit.h"
#include "uCharacter.h"
#include "uControl.h"
#include "uCtrlPlayer.h"
#include "uGharl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

/// Class ids of the test classes: type byte 0xF0 for characters, 0xF1 for weapons.
namespace stagetest {
constexpr u8 kType = 0xF0;
constexpr u8 kWeaponType = 0xF1;
constexpr u8 kHumanId = 0x10;
constexpr u8 kHumanId40 = 0x40;
constexpr u8 kMechId = 0x20;
constexpr u8 kMechNoWeapon = 0x03;
constexpr u8 kMechOneWeapon = 0x06;
constexpr u8 kCreatureId = 0x1A;
constexpr u8 kCreatureOther = 0x21;
constexpr u8 kObjectId = 0x30;
constexpr u32 kControlType = 0xF0;
constexpr u32 classId(u8 group, u8 id, u8 type) { return u32(group) << 24 | u32(id) << 16 | u32(type) << 8; }
}  // namespace stagetest

/// A controller that counts its think bindings.
class StageControl : public uControl {
    ZE_CLASS(StageControl, uControl)
public:
    void bindThink() override { ++mBinds; }
    u32 mBinds = 0;
};

class StageCharacter : public uCharacter {
    ZE_CLASS(StageCharacter, uCharacter)
};

// One class per test class id (StageTestClasses.cpp gives the ids).
#define HV_STAGE_CLASS(Name, Base)                                                                           \
    class Name : public Base {                                                                               \
        ZE_CLASS(Name, Base)                                                                                 \
    };
HV_STAGE_CLASS(StageHuman, StageCharacter)
HV_STAGE_CLASS(StageHuman40, StageCharacter)
HV_STAGE_CLASS(StageMech, StageCharacter)
HV_STAGE_CLASS(StageMechBare, StageCharacter)
HV_STAGE_CLASS(StageMechSingle, StageCharacter)
HV_STAGE_CLASS(StageCreature, uGharl)
HV_STAGE_CLASS(StageCreatureOther, uGharl)
HV_STAGE_CLASS(StageObject, StageCharacter)
HV_STAGE_CLASS(StageBetween, StageCharacter)
HV_STAGE_CLASS(StageWeapon01, StageCharacter)
HV_STAGE_CLASS(StageWeapon08, StageCharacter)
HV_STAGE_CLASS(StageWeapon41, StageCharacter)
HV_STAGE_CLASS(StageWeapon33, StageCharacter)
#undef HV_STAGE_CLASS

/// The script of test stage 0x301.
class cScr301 : public cScr {
    ZE_CLASS(cScr301, cScr)
};

/// The main object with the systems the stage uses and no renderer. Each stage has its script list, as
/// the game's data gives every stage it has: an empty one is registered when a list is first looked up.
class StageMain : public VelderTestMain {
public:
    StageMain() { sResource::spLookupHook = standInScrList; }
    ~StageMain() override {
        if (sResource::spLookupHook == standInScrList)
            sResource::spLookupHook = nullptr;
    }

private:
    /// The stand-in stays registered until the main object and its heaps go.
    static void standInScrList(const ZeClassInfo* record, const char* name) {
        sResource* resources = sResource::spInstance;
        if (record != &rScrList::sClassRecord || !resources)
            return;
        if (cResource* found = resources->getResourceById(sResource::makeKey(record, name)))
            found->release();
        else
            resources->createFromEntry(record, name, 0, 2);
    }
};

inline StageMain* makeStageMain() {
    sApp::spMainWindow = nullptr;
    return new StageMain;
}

/// The game area entered on the stage main object; the mission word is cleared at the end.
class GameAreaRig : public testing::Test {
protected:
    void SetUp() override {
        mpMain.reset(makeStageMain());
        mpAreas = sAreaManager::getInstance();
        ASSERT_TRUE(enterGameArea(*mpAreas));
        mpGame = mpAreas->getGameArea();
    }
    void TearDown() override {
        mpMain.reset();
        aVelderGame::mMissionStageNo = 0;
    }
    /// The chapter the game area made, deleted: the tests make their own.
    void dropChapter() {
        delete mpGame->mpChapter;
        mpGame->mpChapter = nullptr;
    }

    std::unique_ptr<StageMain> mpMain;
    sAreaManager* mpAreas = nullptr;
    aVelderGame* mpGame = nullptr;
};

/// The game area's mission on the stage main object, with an event executor, and the local player's slot
/// with its controllers.
class MissionSlotRig : public testing::Test {
protected:
    void SetUp() override {
        mpMain.reset(makeStageMain());
        ASSERT_TRUE(enterGameArea(*sAreaManager::getInstance()));
        ASSERT_NE(stageWaterScript(), nullptr);
        mpMission = cMissionBase::getRunning();
        mpMission->mpEventExecute = new cEventExecute;
        sAreaManager::getInstance()->move();  // the player slots
        cPlayer::resetAll();
        mpSlot = cPlayer::activate(0);
        ASSERT_NE(mpSlot, nullptr);
        mpSlot->createControllers(0);
    }
    /// A new live character on the character line, under the local player's controller.
    uCharacter* controlledCharacter() {
        auto* character = new uCharacter;
        sUnit::spInstance->addUnit(12, character);
        character->setState(cUnit::StateAlive);
        mpSlot->mpCtrlPl->mpChar = character;
        return character;
    }

    std::unique_ptr<StageMain> mpMain;
    cMissionBase* mpMission = nullptr;
    cPlayer* mpSlot = nullptr;
};

/// Builds an object-set image: the five record tables, then the 128 additional sets.
class ObjSetImage {
public:
    struct Set {
        s32 mStartFlag = 0;
        u32 mTimeValue = 0;
        std::vector<u32> mMembers;
    };

    /// A record of family `family` (0-4) of class (group, id, kStage type) at `position`; its index.
    rObjSet::Record& add(u32 family, u8 group, u8 id, u8 type = stagetest::kType) {
        mRecords[family].push_back({});
        Raw& raw = mRecords[family].back();
        rObjSet::Record& record = raw.mCommon;
        record.mCharEnable = 1;
        record.mCharGroup = group;
        record.mCharId = id;
        record.mCharType = type;
        record.mControlStatus = 3;
        record.mCtrlId = u8(stagetest::kControlType);
        record.mSlotNo = u32(mRecords[family].size() - 1);
        raw.mRider = -1;
        return record;
    }
    /// Weapon `slot` (0-3) of the last record of `family`.
    void weapon(u32 family, u32 slot, u8 group, u8 id, u8 type, u8 kind) {
        u8* block = mRecords[family].back().mWeapon[slot];
        block[0] = 1;
        block[1] = group;
        block[2] = id;
        block[3] = type;
        block[4] = kind;
    }
    void rider(s32 human) { mRecords[1].back().mRider = human; }
    u32 count(u32 family) const { return u32(mRecords[family].size()); }

    std::string build() const {
        std::string out(sizeof(rObjSet::Header), '\0');
        rObjSet::Header header{};
        header.mMagic = rObjSet::kMagic;
        header.mVersion = rObjSet::kVersion;
        for (u32 family = 0; family < rObjSet::kKindNum; ++family)
            header.mCount[family] = u16(mRecords[family].size());
        std::vector<u32> words(rObjSet::kGroupNum);
        for (u32 g = 0; g < rObjSet::kGroupNum; ++g) {
            words[g] = u32(words.size());
            words.push_back(u32(mSets[g].mStartFlag));
            words.push_back(mSets[g].mTimeValue);
            words.push_back(u32(mSets[g].mMembers.size()));
            words.insert(words.end(), mSets[g].mMembers.begin(), mSets[g].mMembers.end());
        }
        header.mGroupWordNum = u16(words.size());
        std::memcpy(out.data(), &header, sizeof(header));
        for (u32 family = 0; family < rObjSet::kKindNum; ++family) {
            for (const Raw& raw : mRecords[family])
                out.append(reinterpret_cast<const char*>(&raw), rObjSet::kRecordSize[family]);
        }
        out.append(reinterpret_cast<const char*>(words.data()), words.size() * 4);
        return out;
    }

    Set mSets[rObjSet::kGroupNum];

private:
    /// A mech's layout holds every family's: the common part, weapon blocks and the rider.
    struct Raw {
        rObjSet::Record mCommon{};
        u8 mWeapon[4][5] = {};
        s32 mRider = -1;
        u8 mReserved[8] = {};
    };
    static_assert(sizeof(Raw) == sizeof(rObjSet::RgRecord));
    std::vector<Raw> mRecords[rObjSet::kKindNum];
};

/// An object set over `bytes` whose tables are placed by the header alone, without the load's checks.
class UncheckedObjSet : public rObjSet {
public:
    explicit UncheckedObjSet(const std::string& bytes) {
        mpImage = static_cast<u8*>(zeAlloc(ZeHeapSlot::Resource, u32(bytes.size()), 16));
        std::memcpy(mpImage, bytes.data(), bytes.size());
        mImageSize = u32(bytes.size());
        mIsPlaced = placeTables();
    }
    bool mIsPlaced = false;
};

/// Registers a resource of `T` under `name` loaded from `bytes`; the caller owns the reference.
template <class T>
T* registerLoaded(const char* name, const std::string& bytes) {
    ZeMemoryStream in(const_cast<char*>(bytes.data()), u32(bytes.size()), ZeMemoryStream::AccessRead);
    return static_cast<T*>(sResource::spInstance->loadFromEntry(&T::sClassRecord, in, name, 2));
}

/// Registers an empty resource of `T` under `name`; the caller owns the reference.
template <class T>
T* registerEmpty(const char* name) {
    return static_cast<T*>(sResource::spInstance->createFromEntry(&T::sClassRecord, name, 0, 2));
}

/// The units on move line `line`.
inline std::vector<cUnit*> unitsOn(u32 line) {
    std::vector<cUnit*> units;
    for (cUnit* unit = sUnit::spInstance->getLine(line).getTop(); unit; unit = unit->getNext())
        units.push_back(unit);
    return units;
}

/// The live screen of class `T` on the screen line; null when there is none.
template <class T>
T* screen() {
    for (cUnit* unit : unitsOn(26)) {
        if (auto* found = zeCast<T>(unit); found && found->isEnable())
            return found;
    }
    return nullptr;
}

/// The live units on move line `line`.
inline u32 liveOn(u32 line) {
    u32 count = 0;
    for (cUnit* unit : unitsOn(line))
        count += unit->isEnable();
    return count;
}
