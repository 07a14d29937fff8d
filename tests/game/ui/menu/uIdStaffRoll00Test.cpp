#include "uIdStaffRoll00.h"
#include "MenuInput.h"
#include "ScreenTestSupport.h"
#include "ZeAllocator.h"
#include "ZeFullHeap.h"
#include "cObjSetSpawner.h"
#include "cPlayer.h"
#include "sAreaManager.h"
#include "sUnit.h"
#include "uCharacter.h"
#include "uCtrlEnemy.h"
#include "uFade.h"
#include "uGh05.h"
#include "uRg42.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct RollFixture : ScreenSystems {
    RollFixture() {
        mData.writeLayout("tool\\SprLayout\\staffroll00", {{"000_dummy", 0, 0, 0}});
        start();
        mpScreen = new uIdStaffRoll00;
        sUnit::spInstance->addUnit(26, mpScreen);
    }
    // The word is held for one move of the units and cleared afterwards, so a button given to one
    // call does not carry over into the next.
    void frame(u32 word = 0) {
        mPad.hold(word);
        sUnit::spInstance->move();
        mPad.hold(0);
    }
    /// The player slots made and the chord held: the hidden game starts and spawns its first creature.
    void startHiddenGame() {
        // The slots are filled before the first frame, so the chord finds a player when it starts
        // the game. The chord comes in a frame of its own, after the screen's first one.
        for (cPlayer*& slot : sAreaManager::getInstance()->mpPlayer)
            slot = new cPlayer;  // the area manager's
        frame();
        frame(uIdStaffRoll00::kPadChord);
    }
    /// The units of class T on the characters' lines.
    template <class T>
    static std::vector<T*> liveUnits() {
        std::vector<T*> units;
        for (const u32 line : cObjSetSpawner::kLiveLines) {
            // Walks a line from its top until there is no next unit. Units of another type give
            // null from the cast and are skipped.
            for (cUnit* unit = sUnit::spInstance->getLine(line).getTop(); unit; unit = unit->getNext()) {
                if (auto* found = zeCast<T>(unit))
                    units.push_back(found);
            }
        }
        return units;
    }

    TestPad mPad;
    uIdStaffRoll00* mpScreen = nullptr;  // the unit manager's
};

}  // namespace

TEST(StaffRoll, theTimelineFirstBuiltOnAScreenLivesOutsideTheMainObjectsHeaps) {
    // The program's statics outlive every main object: a table in one of its heaps is freed at exit.
    RollFixture fixture;
    // The frame comes first so that a screen is running when the table is asked for; a null owner
    // then means that the table's address belongs to none of the allocator's regions.
    fixture.frame();
    EXPECT_EQ(ZeAllocator::findRegionOwner(uIdStaffRoll00::timeline()), nullptr);
}

TEST(StaffRoll, theTimelineHas104RowsEndingOnTheLogoAndBlack) {
    const uIdStaffRoll00::Row* rows = uIdStaffRoll00::timeline();
    u32 logoRows = 0;
    for (u32 i = 0; i < uIdStaffRoll00::kRowNum; ++i) {
        // The comparison adds 0 or 1, so this counts the rows that show the logo page.
        logoRows += rows[i].mPage == uIdStaffRoll00::kLogoPage;
        EXPECT_TRUE(rows[i].mBg < uIdStaffRoll00::kBgNum || rows[i].mBg == uIdStaffRoll00::kNoBg) << i;
    }
    EXPECT_EQ(logoRows, 3u);
    // Row numbers start at 0, so with 104 rows the last is 103, which shows no page. Row 100 is
    // the fade-in of 90 frames shortly before it.
    EXPECT_EQ(rows[100].mKind, uIdStaffRoll00::KindFadeIn);
    EXPECT_FLOAT_EQ(rows[100].mFrames, 90.0f);
    EXPECT_EQ(rows[103].mPage, uIdStaffRoll00::kNoPage);
    EXPECT_EQ(rows[16].mBg, 0);
    EXPECT_EQ(rows[72].mBg, 18);
    EXPECT_EQ(rows[73].mBg, uIdStaffRoll00::kNoBg);
}

TEST(StaffRoll, startDuringAnyRowEndsWithA30FrameFade) {
    // Pressing start ends the roll for good, so each row number gets a screen of its own.
    for (const u32 rows : {0u, 4u, 5u, 40u}) {
        SCOPED_TRACE(rows);
        RollFixture fixture;
        uIdStaffRoll00& roll = *fixture.mpScreen;
        fixture.frame();  // the first frame: row 0
        EXPECT_EQ(roll.mRowNo, 0);
        // Without input the roll moves on by itself. For row 0 the loop does not run, and start is
        // pressed right after the first frame.
        while (roll.mRowNo < s32(rows))
            fixture.frame();
        // The end flag and phase 1 are set in the frame of the press, but the closing fade is
        // looked for one frame later.
        fixture.frame(menu::kPadStart);
        EXPECT_TRUE(roll.mIsEnded);
        EXPECT_EQ(roll.getPhase(), 1u);
        fixture.frame();
        ASSERT_NE(roll.mpEndFade, nullptr);
        EXPECT_EQ(roll.mpEndFade->mType, uFade::TypeOut);
        // Row 4 still owns a running fade when start arrives. That fade has to stand still beside
        // the closing one, or two fades would play at once.
        if (rows == 4) {  // a fade-in row
            ASSERT_NE(roll.mpRowFade, nullptr);
            EXPECT_TRUE(roll.mpRowFade->mIsStop) << "the row's fade held";
        }
        // Forty frames leave slack around the 30 of the fade. The loop stops early as soon as the
        // status leaves 0.
        for (u32 i = 0; i < 40 && roll.mStatus == 0; ++i)
            fixture.frame();
        EXPECT_EQ(roll.mStatus, 1);
        EXPECT_FALSE(roll.isTrans()) << "no longer drawn";
    }
}

TEST(StaffRoll, theRollRunsThroughEveryRowToItsEnd) {
    RollFixture fixture;
    uIdStaffRoll00& roll = *fixture.mpScreen;
    u32 frames = 0;
    // The limit keeps a roll that never ends from hanging the test; the status check below then
    // fails instead. At the end the row number is 104, one past the last row.
    while (roll.mStatus == 0 && frames < 20000) {
        fixture.frame();
        ++frames;
    }
    EXPECT_EQ(roll.mStatus, 1);
    EXPECT_EQ(roll.mRowNo, 104);
    EXPECT_TRUE(roll.mIsGameClosed) << "the logo page closes the hidden mode";
}

TEST(StaffRoll, withTheHiddenModeOnFadeRowsOnlyWait) {
    for (const bool gameOn : {false, true}) {
        SCOPED_TRACE(gameOn);
        RollFixture fixture;
        uIdStaffRoll00& roll = *fixture.mpScreen;
        // Sets the flag directly, without the chord, before the screen's first frame.
        roll.mIsGameOn = gameOn;
        fixture.frame();
        while (roll.mRowNo < 1)
            fixture.frame();
        EXPECT_EQ(roll.mpRowFade != nullptr, !gameOn) << "row 1 fades in over 15 frames";
        u32 frames = 0;
        while (roll.mRowNo == 1 && frames < 100) {
            fixture.frame();
            ++frames;
        }
        if (gameOn) {
            EXPECT_EQ(frames, 16u) << "a frame to start the row's wait, then its 15";
        }
    }
}

TEST(StaffRoll, spawnTemplatesFollowTheMultiplesOfTenTwentyAndThirty) {
    // A multiple of 30 takes template 2, otherwise a multiple of 20 takes template 1, and the rest
    // take template 0. The order matters for 60 and 120, which divide by both and must give 2.
    // Zero counts as a multiple of 30, while 10 and 50 fall through to 0.
    static constexpr struct {
        s16 mSpawnNum;
        u32 mTemplate;
    } kCases[] = {{0, 2}, {1, 0}, {9, 0}, {10, 0}, {20, 1}, {30, 2}, {40, 1}, {50, 0}, {60, 2}, {120, 2}};
    for (const auto& c : kCases)
        EXPECT_EQ(uIdStaffRoll00::spawnTemplate(c.mSpawnNum), c.mTemplate) << c.mSpawnNum;
}

TEST(StaffRoll, theChordOrTheKeyCodeStartsTheHiddenMode) {
    {
        RollFixture fixture;
        uIdStaffRoll00& roll = *fixture.mpScreen;
        fixture.frame();
        fixture.frame(uIdStaffRoll00::kPadChord & ~0x1000u);
        EXPECT_FALSE(roll.mIsGameOn) << "six of the seven buttons";
        fixture.frame(uIdStaffRoll00::kPadChord);
        EXPECT_TRUE(roll.mIsGameOn);
    }
    // The block above has destroyed its fixture by now, so two sets of the systems never exist at
    // the same time.
    RollFixture fixture;
    uIdStaffRoll00& roll = *fixture.mpScreen;
    fixture.frame();
    // Types one key. The pad is cleared and the keyboard marked as the current input before the
    // move, and the key is let go afterwards so that the next call is a new press.
    auto type = [&](u32 key) {
        fixture.mPad.hold(0);
        fixture.pad().mIsNowPadInput = false;
        fixture.pad().mIsNowKeyBoardInput = true;
        fixture.press({key});
        sUnit::spInstance->move();
        fixture.release();
    };
    for (u32 i = 0; i < 9; ++i)
        type(uIdStaffRoll00::getKeyCode(i));
    // The code is ten keys long, with indices 0 to 9. After nine right keys the wrong one neither
    // advances the step nor resets it, so the tenth key still completes the code.
    type(0x39);  // another key is ignored
    EXPECT_EQ(roll.mCodeStep, 9);
    EXPECT_FALSE(roll.mIsGameOn);
    type(uIdStaffRoll00::getKeyCode(9));
    EXPECT_TRUE(roll.mIsGameOn);
}

TEST(StaffRoll, withoutRoomForItsLightTheHiddenModeStartsUnlit) {
    RollFixture fixture;
    fixture.frame();
    {
        // The heap is full only during the chord's frame. The light cannot be made then, yet the
        // mode must still start.
        ZeFullHeap full(ZeHeapSlot::Unit);
        fixture.frame(uIdStaffRoll00::kPadChord);
    }
    EXPECT_TRUE(fixture.mpScreen->mIsGameOn);
    EXPECT_EQ(sUnit::spInstance->getLine(29).getTop(), nullptr) << "the light line";
}

TEST(StaffRoll, theLogoPagePausesTheGameLinesThenEndsTheMode) {
    RollFixture fixture;
    uIdStaffRoll00& roll = *fixture.mpScreen;
    fixture.frame();
    fixture.frame(uIdStaffRoll00::kPadChord);
    ASSERT_TRUE(roll.mIsGameOn);
    while (!roll.mIsGameClosed)
        fixture.frame();
    // The pauses are looked at one frame after the logo page has closed the game, while the mode
    // itself is still on.
    fixture.frame();
    EXPECT_TRUE(sUnit::spInstance->getLine(6).isPause());
    EXPECT_TRUE(sUnit::spInstance->getLine(24).isPause());
    EXPECT_GT(roll.mCounterBlink, 80.0f);
    u32 frames = 0;
    while (roll.mIsGameOn && frames < 40) {
        fixture.frame();
        ++frames;
    }
    EXPECT_FALSE(roll.mIsGameOn);
    // The mode goes off by itself 20 to 22 frames after the pause was seen, and both lines must be
    // running again by then.
    EXPECT_GE(frames, 20u);
    EXPECT_LE(frames, 22u);
    EXPECT_FALSE(sUnit::spInstance->getLine(6).isPause());
    EXPECT_FALSE(sUnit::spInstance->getLine(24).isPause());
}

namespace {
// The hook function has no state of its own, so it reaches the test's vector through this pointer,
// which has to be set before the hook is installed.
std::vector<std::string>* spCounterTexts = nullptr;
void recordCounter(const char* text, const sMessage::Box&, const sMessage::TextStyle&) {
    spCounterTexts->push_back(text);
}
}  // namespace

TEST(StaffRoll, theCounterDrawsOnlyAfterTheFirstKill) {
    RollFixture fixture;
    uIdStaffRoll00& roll = *fixture.mpScreen;
    std::vector<std::string> texts;
    spCounterTexts = &texts;
    sMessage::spDrawTextHook = &recordCounter;
    roll.mIsGameOn = true;
    roll.drawCounter(nullptr);
    EXPECT_TRUE(texts.empty());
    roll.mKillNum = 1;
    roll.drawCounter(nullptr);
    // The first draw after a kill sets the size to 50 and the next one shrinks it by 3, to 47.
    EXPECT_EQ(roll.mCounterSize, 50) << "grown with the kill";
    roll.drawCounter(nullptr);
    EXPECT_EQ(roll.mCounterSize, 47);
    // Hook and pointer are cleared before the assertion, which returns from the test when it fails
    // and would otherwise leave them pointing at a destroyed vector.
    sMessage::spDrawTextHook = nullptr;
    spCounterTexts = nullptr;
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "1");
    roll.mIsGameOn = false;
}

TEST(StaffRoll, theHiddenModeSpawnsItsCreaturesUnderTheEnemiesController) {
    RollFixture fixture;
    uIdStaffRoll00& roll = *fixture.mpScreen;
    fixture.startHiddenGame();
    ASSERT_TRUE(roll.mIsGameOn);
    ASSERT_NE(cPlayer::getLocal(), nullptr);
    ASSERT_NE(cPlayer::getLocal()->getChar(), nullptr) << "the player's character";
    for (u32 i = 0; i < 30 && roll.mSpawnNum == 0; ++i)
        fixture.frame();
    ASSERT_EQ(roll.mSpawnNum, 1) << "one spawn after the first wait";
    const uCtrlEnemy* controller = nullptr;
    for (cUnit* unit = sUnit::spInstance->getLine(11).getTop(); unit; unit = unit->getNext()) {
        if (const auto* enemy = zeCast<uCtrlEnemy>(unit))
            controller = enemy;
    }
    ASSERT_NE(controller, nullptr);
    const uCharacter* creature = controller->mpChar;
    ASSERT_NE(creature, nullptr);
    // No creature had been spawned before this one, and spawnTemplate(0) is 2.
    EXPECT_NE(zeCast<uGh25>(creature), nullptr) << "template 2 first";
    EXPECT_EQ(creature->mGroup, uCharacter::GroupCreature);
    // At 240 degrees from the player's yaw, 1000 sideways and 2000 ahead.
    const uCharacter& player = *cPlayer::getLocal()->getChar();
    // The sideways axis is (cos a, -sin a) and the one ahead is (sin a, cos a). With a player yaw
    // of 0, a is 240 degrees, which puts the creature about 2232 below the player in x and about
    // 134 below in z.
    const f32 a = player.getAngle().y + 240.0f * 3.14159265f / 180.0f;
    const ZeVector3 origin = player.getPos(), at = creature->getPos();
    EXPECT_NEAR(at.x, origin.x + 1000.0f * std::cos(a) + 2000.0f * std::sin(a), 1.0f);
    EXPECT_NEAR(at.z, origin.z - 1000.0f * std::sin(a) + 2000.0f * std::cos(a), 1.0f);
    roll.kill();
}

TEST(StaffRoll, aSpawnedCreatureCountsAsAliveAndAsAKillOnceItDies) {
    RollFixture fixture;
    uIdStaffRoll00& roll = *fixture.mpScreen;
    fixture.startHiddenGame();
    ASSERT_TRUE(roll.mIsGameOn);
    ASSERT_EQ(roll.mSpawnNum, 1);
    EXPECT_EQ(roll.mAliveNum, 1);
    EXPECT_EQ(roll.mKillNum, 0) << "nothing killed yet";
    const std::vector<uGh25*> creatures = RollFixture::liveUnits<uGh25>();
    ASSERT_EQ(creatures.size(), 1u) << "on a characters' line";
    creatures[0]->kill();
    // The roll is updated directly, without a move of all units, and must notice the death in this
    // one update: the creature leaves the alive count and enters the kill count.
    roll.update();
    EXPECT_EQ(roll.mAliveNum, 0);
    EXPECT_EQ(roll.mKillNum, 1);
    roll.kill();
}

TEST(StaffRoll, theThreeMannedMechsStandAroundThePlayerEvenFarFromTheOrigin) {
    RollFixture fixture;
    uIdStaffRoll00& roll = *fixture.mpScreen;
    fixture.startHiddenGame();
    ASSERT_TRUE(roll.mIsGameOn);
    uCharacter* player = cPlayer::getLocal() ? cPlayer::getLocal()->getChar() : nullptr;
    ASSERT_NE(player, nullptr);
    // The creature's point would lie beyond 100000 units; the mechs are not turned back for that.
    player->setPos({150000.0f, 0.0f, 0.0f});
    // Writing the second wave, 256 kills and a spent timer by hand lets a single update start the
    // third wave, without playing through the kills.
    roll.mIsWave2 = true;
    roll.mKillNum = 256;
    roll.mSpawnTimer = 0.0f;
    roll.update();
    ASSERT_TRUE(roll.mIsWave3);
    const std::vector<uRg42*> mechs = RollFixture::liveUnits<uRg42>();
    ASSERT_EQ(mechs.size(), 3u);
    // At 0, 120 and 240 degrees from the player's yaw, 1000 sideways and 3000 ahead.
    const ZeVector3 origin = player->getPos();
    for (const uRg42* mech : mechs) {
        const ZeVector3 at = mech->getPos();
        bool placed = false;
        // The order of the mechs on the lines is not assumed, so each is compared with all three
        // places, to within 1 unit. At yaw 0 the first place is x 151000, z 3000.
        for (u32 i = 0; i < 3; ++i) {
            const f32 a = player->getAngle().y + 120.0f * f32(i) * 3.14159265f / 180.0f;
            placed |= std::fabs(at.x - (origin.x + 1000.0f * std::cos(a) + 3000.0f * std::sin(a))) < 1.0f &&
                      std::fabs(at.z - (origin.z - 1000.0f * std::sin(a) + 3000.0f * std::cos(a))) < 1.0f;
        }
        EXPECT_TRUE(placed) << at.x << ", " << at.z;
    }
    roll.kill();
}
