/*
 * Checks how sAreaManager switches areas and what it offers while one is running. Most tests drive
 * it by calling jump and then move once per frame, because an area is released and its successor
 * created over several moves. The rest cover the player slots, the frame limits, story skipping,
 * water queries and the jump menu. State outside the manager matters too: the static mission-stage
 * word is set back to 0 by the tests that change it, and the limits and flags come from a main
 * object that must exist first.
 */
#include "sAreaManager.h"
#include "GameAreaSupport.h"
#include "ZeProperty.h"
#include "aInit.h"
#include "aInit2.h"
#include "aVelderDemo.h"
#include "aVelderGame.h"
#include "cPlayer.h"
#include "sVelderMain.h"
#include "uCharacter.h"
#include "uCtrlPlayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

/// A main object without systems, for its limits and flags.
struct BareMain {
    std::unique_ptr<sVelderMain> mpMain;
    BareMain() {
        // The limit is static and read during construction, so it has to be 0 before the object is
        // made. Raising it to the largest value afterwards keeps it from holding back main objects
        // made later.
        sVelderMain::sSystemAllocLimit = 0;
        mpMain = std::make_unique<sVelderMain>();
        sVelderMain::sSystemAllocLimit = ~0u;
    }
};

/// Moves the manager through the hand-over until area `index` is current (or none is made for it).
void enterArea(sAreaManager& areas, u32 index) {
    // An index without an area still becomes current with mpArea null, so the loop waits for the
    // index and an idle state, not for an object. After 12 frames it gives up, and the caller has
    // to check where it ended.
    for (u32 frame = 0; frame < 12 && !(areas.mAreaIdx == index && areas.mState == 0); ++frame) {
        areas.jump(index);
        areas.move();
    }
}

}  // namespace

TEST(AreaManager, theFirstMoveCreatesAreaZeroAndTheSixteenPlayerSlots) {
    sAreaManager areas;
    EXPECT_EQ(sAreaManager::getInstance(), &areas);
    EXPECT_FALSE(areas.mPlAlloc);
    EXPECT_EQ(areas.mpArea, nullptr);
    // Construction only requests the area; the object itself appears in the first move.
    EXPECT_EQ(areas.mState, sAreaBase::StateCreate) << "area 0 is requested";
    areas.move();
    ASSERT_NE(areas.mpArea, nullptr);
    EXPECT_EQ(areas.mpArea->getClassInfo(), &aInit::sClassRecord);
    EXPECT_TRUE(areas.mPlAlloc);
    for (u32 i = 0; i < sAreaManager::kPlayerNum; ++i) {
        ASSERT_NE(areas.mpPlayer[i], nullptr) << i;
        // Slots must lie on 32-byte boundaries.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(areas.mpPlayer[i]) % 32, 0u) << i;
        EXPECT_EQ(cPlayer::getSlot(s32(i)), areas.mpPlayer[i]) << i;
    }
}

TEST(AreaManager, cleanupDestroysTheSlotsForGoodResetsTheFrontEndChoiceAndStartsAreaZeroAgain) {
    sAreaManager areas;
    // Any later area will do here. It makes the return to area 0 after cleanup a real change.
    enterArea(areas, 2);
    areas.mTitleMenuNo = 2;
    areas.mDemoType = 5;
    areas.mDemoParam = 255;
    areas.mGameMode = 3;
    areas.cleanup();
    EXPECT_EQ(areas.mpArea, nullptr);
    for (cPlayer* slot : areas.mpPlayer)
        EXPECT_EQ(slot, nullptr);
    // This flag is why the next move makes no new slots: it records that they were allocated once,
    // not that they exist now.
    EXPECT_TRUE(areas.mPlAlloc) << "stays set";
    EXPECT_EQ(areas.mTitleMenuNo, 0);
    EXPECT_EQ(areas.mDemoType, 0);
    EXPECT_EQ(areas.mDemoParam, 0);
    EXPECT_EQ(areas.mGameMode, 3) << "survives";
    areas.move();
    ASSERT_NE(areas.mpArea, nullptr);
    EXPECT_EQ(areas.mpArea->getClassInfo(), &aInit::sClassRecord);
    for (u32 i = 0; i < sAreaManager::kPlayerNum; ++i) {
        EXPECT_EQ(areas.mpPlayer[i], nullptr) << "no slots are made again: " << i;
        EXPECT_EQ(cPlayer::getSlot(s32(i)), nullptr) << i;
    }
}

TEST(AreaManager, theAreaTableNamesSixteenAreasAndCreatesTheFirstFour) {
    struct Case {
        u32 mIndex;
        const char* mName;
        const ZeClassInfo* mClass;
    };
    // Indexes 4 to 15 have names but create no object. 16 and 255 lie past the table: they have
    // neither name nor object, yet the manager still accepts them as the current index.
    const Case cases[] = {
        {0, "Init", &aInit::sClassRecord},
        {1, "Init2", &aInit2::sClassRecord},
        {2, "Demo", &aVelderDemo::sClassRecord},
        {3, "Game Main", &aVelderGame::sClassRecord},
        {4, "Color Bar", nullptr},
        {5, "Grid Only", nullptr},
        {6, "-*-*-*-*-*-*-", nullptr},
        {7, "Etc Convert", nullptr},
        {8, "Effect Convert", nullptr},
        {9, "Model Convert", nullptr},
        {10, "Event Archive Make", nullptr},
        {11, "System Archive Convert", nullptr},
        {12, "Mission Archive Convert", nullptr},
        {13, "Stage Archive Convert", nullptr},
        {14, "Event Archive Convert", nullptr},
        {15, "All Archive Convert", nullptr},
        {16, nullptr, nullptr},
        {255, nullptr, nullptr},
    };
    // One manager runs through all rows, so each hand-over starts from the previous row's area,
    // including rows where there is none to release.
    sAreaManager areas;
    for (const Case& c : cases) {
        if (c.mName)
            EXPECT_STREQ(areas.getAreaName(c.mIndex), c.mName) << c.mIndex;
        else
            EXPECT_EQ(areas.getAreaName(c.mIndex), nullptr) << c.mIndex;
        enterArea(areas, c.mIndex);
        ASSERT_EQ(areas.mAreaIdx, c.mIndex);
        EXPECT_EQ(areas.mpArea ? areas.mpArea->getClassInfo() : nullptr, c.mClass) << c.mIndex;
        EXPECT_EQ(areas.getDemoArea() != nullptr, c.mIndex == 2) << c.mIndex;
        EXPECT_EQ(areas.getGameArea() != nullptr, c.mIndex == 3) << c.mIndex;
    }
}

TEST(AreaManager, theGameAreaKeepsTheMissionStageWordAndIsGoneForTheFrameBetweenReleaseAndCreation) {
    // Set before the game area is made, to show that entering it does not reset the word.
    aVelderGame::mMissionStageNo = 0x05123400;
    sAreaManager areas;
    enterArea(areas, 3);
    ASSERT_NE(areas.getGameArea(), nullptr);
    EXPECT_EQ(aVelderGame::mMissionStageNo, 0x05123400u);
    areas.jump(2);
    std::vector<bool> game;
    while (!areas.getDemoArea()) {
        areas.move();
        game.push_back(areas.getGameArea() != nullptr);
        // Ends the test if the hand-over never finishes; the expected run takes seven moves.
        ASSERT_LT(game.size(), 8u);
    }
    // Init, load, the main phase ends, exit, finished, released, created.
    EXPECT_EQ(game, (std::vector<bool>{true, true, true, true, true, false, false}));
    aVelderGame::mMissionStageNo = 0;
}

TEST(AreaManager, theFrameCapAndFloorStayWithinTheMainObjectsLimits) {
    BareMain main;
    // The limits must be in place before the manager is constructed, since it takes its first cap
    // from them. 120.9 is cut to 120, not rounded.
    main.mpMain->mFakeFpsMin = 15.0f;
    main.mpMain->mFakeFpsMax = 120.9f;
    sAreaManager areas;
    EXPECT_EQ(areas.mFrameCap, 120);
    EXPECT_EQ(areas.mFrameFloor, 0);
    struct Case {
        s32 mCap, mFloor, mCapAfter, mFloorAfter;
    };
    // The cap is held between 15 and 120 and the floor between 0 and 120, each on its own. The
    // second row shows this: 3 and 500 become 15 and 120, a floor above the cap.
    const Case cases[] = {{200, -5, 120, 0}, {3, 500, 15, 120}, {60, 30, 60, 30}};
    for (const Case& c : cases) {
        areas.mFrameCap = c.mCap;
        areas.mFrameFloor = c.mFloor;
        areas.move();
        EXPECT_EQ(areas.mFrameCap, c.mCapAfter) << c.mCap;
        EXPECT_EQ(areas.mFrameFloor, c.mFloorAfter) << c.mFloor;
    }
}

TEST(AreaManager, skipStoryStepMovesToTheNextStoryGroupOnlyWithTheSkipFlag) {
    BareMain main;
    sAreaManager areas;
    struct Case {
        u32 mSystemFlag;
        s32 mHow;
        u32 mStep;
        bool mResult;
        u32 mWord;  // the mission-stage word after; kept: the word before
    };
    // Marks rows where the word must not change. No row expects this value as a real result, so it
    // cannot be confused with one.
    constexpr u32 kKept = 0xFFFFFFFF;
    // The top byte of the word is the step, and the next digit is the group. From step 3 the
    // result 0x04100000 is step 4 in group 1, and the following row starts from step 4, so the
    // rows form a chain up to 0x38, step 56. Steps 2 and 63 are not in the chain and give 0. A
    // mHow of 1 goes straight to the end from any listed step, while -1 only reports whether
    // skipping is allowed.
    const std::vector<Case> cases = {
        {0, 0, 0, false, kKept},        {0, -1, 0, false, kKept},       {0x4, -1, 3, true, kKept},
        {0x4, 0, 0, true, 0x01000000},  {0x4, 0, 1, true, 0x03000000},  {0x4, 0, 3, true, 0x04100000},
        {0x4, 0, 4, true, 0x07200000},  {0x4, 0, 7, true, 0x0A300000},  {0x4, 0, 10, true, 0x0D300000},
        {0x4, 0, 13, true, 0x0E400000}, {0x4, 0, 14, true, 0x11500000}, {0x4, 0, 17, true, 0x14600000},
        {0x4, 0, 20, true, 0x17600000}, {0x4, 0, 23, true, 0x19600000}, {0x4, 0, 25, true, 0x1A700000},
        {0x4, 0, 26, true, 0x1D700000}, {0x4, 0, 29, true, 0x1F800000}, {0x4, 0, 31, true, 0x22800000},
        {0x4, 0, 34, true, 0x24800000}, {0x4, 0, 36, true, 0x25900000}, {0x4, 0, 37, true, 0x28900000},
        {0x4, 0, 40, true, 0x29A00000}, {0x4, 0, 41, true, 0x2CA00000}, {0x4, 0, 44, true, 0x2EB00000},
        {0x4, 0, 46, true, 0x2FB00000}, {0x4, 0, 47, true, 0x30B00000}, {0x4, 0, 48, true, 0x32B00000},
        {0x4, 0, 50, true, 0x34B00000}, {0x4, 0, 52, true, 0x36B00000}, {0x4, 0, 54, true, 0x37B00000},
        {0x4, 0, 55, true, 0x38B00000}, {0x4, 0, 2, true, 0},           {0x4, 0, 63, true, 0},
        {0x4, 1, 0, true, 0x38B00000},  {0x4, 1, 30, true, 0x38B00000}, {0x5, 0, 36, true, 0x25900000},
    };
    for (const Case& c : cases) {
        main.mpMain->mSystemFlag = c.mSystemFlag;
        // The low digits 412300 are filler that must vanish on a skip and survive when nothing is
        // skipped.
        const u32 before = (c.mStep << 24) | 0x00412300;
        aVelderGame::mMissionStageNo = before;
        areas.mGameMode = 3;
        EXPECT_EQ(areas.skipStoryStep(c.mHow), c.mResult) << c.mStep << " how " << c.mHow;
        EXPECT_EQ(aVelderGame::mMissionStageNo, c.mWord == kKept ? before : c.mWord)
            << c.mStep << " how " << c.mHow;
        // The game mode falls back to 0 exactly when the word is rewritten, so the mode and the
        // stage change together or not at all.
        EXPECT_EQ(areas.mGameMode, c.mWord == kKept ? 3 : 0) << c.mStep << " how " << c.mHow;
    }
    aVelderGame::mMissionStageNo = 0;
}

TEST(AreaManager, playerQueriesSeeOnlySlotsWhoseControllerAndCharacterAreAlive) {
    sAreaManager areas;
    areas.move();
    struct Slot {
        bool mCtrlAlive, mCharAlive;
        ZeVector3 mPos;
    };
    // Slot 0 is 5 from the origin and slot 3 is 12. The two slots with a dead half stand 100 and
    // 200 away, so counting either by mistake would show clearly in the sum.
    const Slot slots[] = {{true, true, {3, 4, 0}},
                          {true, false, {100, 0, 0}},
                          {false, true, {0, 200, 0}},
                          {true, true, {0, 0, 12}}};
    uCtrlPlayer controls[4];
    uCharacter characters[4];
    for (u32 i = 0; i < 4; ++i) {
        controls[i].mpChar = &characters[i];
        characters[i].setPos(slots[i].mPos);
        if (!slots[i].mCtrlAlive)
            controls[i].setState(cUnit::StateKillRequested);
        if (!slots[i].mCharAlive)
            characters[i].setState(cUnit::StateKillRequested);
        areas.mpPlayer[i]->mpCtrlPl = &controls[i];
    }
    // A slot is found only if both its controller and its character are alive; a requested kill
    // already counts as dead.
    const cPlayer* expected[] = {areas.mpPlayer[0], nullptr, nullptr, areas.mpPlayer[3]};
    for (u32 i = 0; i < 4; ++i)
        EXPECT_EQ(areas.findPlayerByChar(&characters[i]), expected[i]) << i;
    EXPECT_EQ(areas.findPlayerByChar(nullptr), nullptr);
    EXPECT_FLOAT_EQ(areas.sumPlayerDistances(ZeVector3(0, 0, 0)), 17.0f);
    // From here slot 0 differs only in z, by 12, and slot 3 by (3, 4), which is 5.
    EXPECT_FLOAT_EQ(areas.sumPlayerDistances(ZeVector3(3, 4, 12)), 12.0f + 5.0f);
    // The controllers and characters are locals declared after the manager and are destroyed
    // first, so the slots must not keep pointing at them.
    for (u32 i = 0; i < 4; ++i)
        areas.mpPlayer[i]->mpCtrlPl = nullptr;
    areas.mpPlayer[0]->mpCtrlPl = nullptr;
    EXPECT_FLOAT_EQ(areas.sumPlayerDistances(ZeVector3(0, 0, 0)), 0.0f) << "no players";
}

TEST(AreaManager, waterQueriesAnswerOnlyInTheGameArea) {
    sAreaManager areas;
    const ZeVector3 deep(0, 0, 0);
    ZeVector3 crossing;
    f32 height = 0.0f;
    // The demo area shows that having some area is not enough: every query must answer no, or
    // null.
    enterArea(areas, 2);
    EXPECT_FALSE(areas.hasWater());
    EXPECT_FALSE(areas.isUnderWater(deep));
    EXPECT_FALSE(areas.isDeepUnderWater(deep));
    EXPECT_FALSE(areas.getWaterHeight(height));
    EXPECT_FALSE(areas.getWaterCrossing(crossing, ZeVector3(0, 400, 0), ZeVector3(0, 0, 0)));
    EXPECT_EQ(areas.getWaterUnit(), nullptr);

    enterArea(areas, 3);
    // The game area alone has no water either; the stage must supply it.
    EXPECT_FALSE(areas.hasWater()) << "no chapter";
    setStageWater(true, 300.0f);
    EXPECT_TRUE(areas.hasWater());
    ASSERT_TRUE(areas.getWaterHeight(height));
    EXPECT_FLOAT_EQ(height, 300.0f);
    // The segment runs from y 400 down to 0, so it meets the surface at 300.
    ASSERT_TRUE(areas.getWaterCrossing(crossing, ZeVector3(0, 400, 0), ZeVector3(0, 0, 0)));
    EXPECT_FLOAT_EQ(crossing.y, 300.0f);
    struct Case {
        f32 mY;
        bool mUnder, mDeep;
    };
    // Both limits are strict. At 300, exactly on the surface, a point is not under water, and at
    // 50, which is 250 below it, a point is not yet deep; 49 is.
    const Case cases[] = {{0.0f, true, true},
                          {49.0f, true, true},
                          {50.0f, true, false},
                          {299.0f, true, false},
                          {300.0f, false, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(areas.isUnderWater(ZeVector3(0, c.mY, 0)), c.mUnder) << c.mY;
        EXPECT_EQ(areas.isDeepUnderWater(ZeVector3(0, c.mY, 0)), c.mDeep) << c.mY;
    }
}

TEST(AreaManager, theJumpMenuListsReloadAndEveryNamedArea) {
    sAreaManager areas;
    ZePropertyList list;
    areas.registerSystemMenu(list);
    std::vector<std::string> entries;
    for (u32 i = 0; i < list.count(); ++i) {
        const ZeProperty* p = list.at(i);
        entries.push_back(std::to_string(p->getType()) + " " + p->getName() + " " +
                          std::to_string(p->getCount()));
    }
    std::vector<std::string> expected = {"25  0", "26 Area    Jump 0", "24 Reload 0"};
    // The value is the index that the entry passes on as its jump target, as the callback below
    // shows.
    for (u32 i = 0; i < sAreaManager::kAreaNum; ++i)
        expected.push_back("28 " + std::string(areas.getAreaName(i)) + " " + std::to_string(i));
    expected.push_back("27  0");
    EXPECT_EQ(entries, expected);
    // The entries call the switcher: jump to 2 on a running area 0.
    areas.move();
    // Three entries come before the areas, so position 5 is area 2. The move above is needed
    // because the jump is flagged on the running area, and before the first move there is none. No
    // further move follows, so the checks see only the request.
    list.at(5)->callEvent();
    EXPECT_EQ(areas.mNextAreaIdx, 2u);
    EXPECT_TRUE(areas.mpArea->mJumpFlg);
}
