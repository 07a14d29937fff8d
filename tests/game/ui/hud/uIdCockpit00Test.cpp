/*
 * Drives a cockpit without a renderer and checks what each update leaves in its layout items and
 * state fields. A fixture writes a small layout, wires up character, controller and player, and
 * runs single updates, so the tests compare sprite ids, positions, sizes, colours and display
 * flags. Reports such as marks, hits and targets go in before an update. The draw-pass calls
 * matter too: drawExtra() swaps the two mark blocks and canDraw() takes the trial and score
 * panels' items off display. Much of the state lives in shared managers, so fixtures and tests put
 * back what they change.
 */
#include "uIdCockpit00.h"
#include "ScreenTestSupport.h"
#include "aVelderGame.h"
#include "cPlayer.h"
#include "cThink.h"
#include "cWeaponParam.h"
#include "sAreaManager.h"
#include "sInfoManager.h"
#include "sItemManager.h"
#include "sNetRuleMediator.h"
#include "sNetwork.h"
#include "uCharacter.h"
#include "uCtrlPlayer.h"
#include "uIdPda00.h"
#include "uRg03.h"
#include "uWeapon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

/// A cockpit that counts its danger sounds.
class TestCockpit : public uIdCockpit00 {
public:
    explicit TestCockpit(cPlayer* player) : uIdCockpit00(player) {}
    // Replaces the cockpit's own sound call with a count, so a test can tell how often the warning
    // was given and no sound call is made.
    void playDangerSound() override { ++mDangerSounds; }
    // The count is not reset between phases of a test: the danger test expects 3 and later 4 for
    // one further warning.
    s32 mDangerSounds = 0;
};

// Holds all that a cockpit needs to run: the layout, a soldier, its controller, the PDA and the
// player. Derive from it or pass extra items to test a panel whose items are not in the base list.
// When the constructor returns, one update has already run.
struct CockpitFixture : ScreenSystems {
    /// The cockpit in game mode `gameMode` with the layout's items and `extra` ones.
    explicit CockpitFixture(u32 gameMode = 0, const std::vector<ItemSpec>& extra = {}) {
        // Set before the cockpit is built and first updated, because the mode decides which panel
        // appears: with 3 the score panel shows, with 0 or 2 it does not.
        sAreaManager::getInstance()->mGameMode = gameMode;
        // Each row gives name, sprite id, x, y, width and height, with the colour as the eighth
        // value; short rows take the defaults. The tests count on these numbers. The life gauge is
        // 192 wide, so 290 of 1000 life must give 55, and digit items start at the sprite of digit
        // 0, which is 50 for energy and 40 for ammunition.
        std::vector<ItemSpec> items = {{"enemy_mark", 16, 0, 0, 256, 256},
                                       {"lader", 1, 1000, 100},
                                       {"hougaku", 2, 1000, 100},
                                       {"124_lockon", 3, 0, 0, 256, 256, 0, 0xFFFFFFFF, 64, 16},
                                       {"center01", 4},
                                       {"center02", 5},
                                       {"125_hitmark", 6},
                                       {"150_damage_cursole", 7},
                                       {"151_l_damage_cursole", 8},
                                       {"114_nakama_aizu", 9},
                                       {"life", 10, 100, 600, 192, 16, 0, 0xFF00FF00},
                                       {"127_pl_life_damage", 11, 100, 600, 192, 16},
                                       {"life_waku_hm", 12, 90, 590},
                                       {"130_life_waku_hm_1", 12, 90, 590},
                                       {"life_waku_vs", 13, 90, 590},
                                       {"129_life_waku_vs_1", 13, 90, 590},
                                       {"121_danger", 14, 640, 300},
                                       {"k-flx_suuji_4", 50, 200, 650, 256, 256, 0, 0xFF112233},
                                       {"k-flx_suuji_3", 50, 220, 650, 256, 256, 0, 0xFF112233},
                                       {"k-flx_suuji_2", 50, 240, 650, 256, 256, 0, 0xFF112233},
                                       {"k-flx_suuji_1", 50, 260, 650, 256, 256, 0, 0xFF112233},
                                       {"k-flx_waku", 15, 190, 640, 256, 256, 0, 0xFF445566},
                                       {"126_k-flx_waku2", 15, 190, 640},
                                       {"122_bosslife_waku", 17, 400, 40, 400, 16},
                                       {"123_bosslife", 18, 400, 40, 400, 16},
                                       {"128_boss_life_damage", 19, 400, 40, 400, 16},
                                       {"target_hm", 20, 0, 0, 256, 256, 0, 0xFF808080},
                                       {"074_target_hm_1", 21},
                                       {"108_hm_reloadguide", 22},
                                       {"137_hm_laser_0", 23},
                                       {"138_hm_laser_1", 24},
                                       {"085_tamagire_0", 25},
                                       {"086_tamagire_1", 26},
                                       {"075_hm_reload_0", 27, 0, 0, 256, 256, 0, 0xFF010203},
                                       {"076_hm_reload_1", 27},
                                       {"077_hm_reload_2", 27},
                                       {"078_hm_reload_3", 27},
                                       {"079_hm_reload_4", 27},
                                       {"080_hm_reload_5", 27},
                                       {"081_hm_reload_6", 27},
                                       {"082_hm_reload_7", 27},
                                       {"083_hm_reload_8", 27},
                                       {"084_hm_reload_9", 27},
                                       {"101_renda", 159, 600, 500},
                                       {"053_b-button-action", 0, 640, 500},
                                       {"117_noteq_right_0", 0, 0, 0},
                                       {"weapon_waku_right", 0, 1000, 600},
                                       {"weaponill_right", 0, 1000, 600},
                                       {"weaponname_right", 0, 1000, 620},
                                       {"tamakazu_right_3", 40, 1100, 620, 256, 256, 0, 0xFF0A0B0C},
                                       {"tamakazu_right_2", 40, 1120, 620, 256, 256, 0, 0xFF0A0B0C},
                                       {"tamakazu_right_1", 40, 1140, 620, 256, 256, 0, 0xFF0A0B0C},
                                       {"105_mugen_right", 0, 1120, 620}};
        items.insert(items.end(), extra.begin(), extra.end());
        // The layout is on disk before start() runs and before the cockpit is constructed, so
        // whatever loads it finds the complete item list. Items added later than this would not be
        // in it.
        mData.writeLayout("tool\\SprLayout\\cockpit01", items);
        start();
        // A living soldier with 1000 of 1000 life, so a life value in a test reads as tenths of a
        // percent: 290 is 29 % and 310 is 31 %. Tests that need a mech change the group or point
        // the controller at another unit.
        mpChar = std::make_unique<uCharacter>();
        mpChar->setState(cUnit::StateAlive);
        mpChar->mGroup = uCharacter::GroupHuman;
        mpChar->mId = 0;
        mpChar->mLifeMax = 1000.0f;
        mpChar->mLife = 1000.0f;
        mpChar->mEnergy = 1000.0f;
        mpControl = std::make_unique<uCtrlPlayer>();
        mpControl->setState(cUnit::StateAlive);
        mpControl->mpChar = mpChar.get();
        mPlayer.mpCtrlPl = mpControl.get();
        mPlayer.mpPda = &mPda;
        // The player must already hold its controller and PDA here, since the constructor takes
        // the controller from it. The update that follows leaves mCharId at kNoId; the character's
        // id is picked up from the next one on.
        mpCockpit = std::make_unique<TestCockpit>(&mPlayer);
        mpCockpit->move();  // the first frame
    }
    // The cockpit goes first, while the player, controller and character it refers to still exist.
    // The game mode and both flag words then return to 0, so nothing a test set is left in them.
    ~CockpitFixture() {
        mpCockpit.reset();
        sAreaManager::getInstance()->mGameMode = 0;
        mMain.mStatusFlag = 0;
        mMain.mSystemFlag = 0;
    }
    TestCockpit& cockpit() { return *mpCockpit; }
    /// One frame: the update, the draw pass's checks and the block swap.
    void frame() {
        // The order matters. The update places the marks of the block that was swapped in earlier,
        // and the swap comes after it. A mark reported before frame() is therefore counted as
        // drawn at its end but gets its position only in the next update.
        mpCockpit->move();
        // Takes the trial and score panels' items off display, so a test that wants to see those
        // items shown calls move() alone instead of frame().
        mpCockpit->canDraw(nullptr);
        mpCockpit->drawExtra(nullptr);
        // Advanced last, so the update runs with the value the test has set. Tests that call
        // move() directly keep the timer still and choose the phase of a blink themselves.
        mMain.mSystemTimerVF += 1.0f;
    }
    // The result of the search is dereferenced unchecked, so the name must be in the layout. The
    // reference stays usable over later updates, and several tests hold on to one.
    uSprMap& item(const char* name) { return *mpCockpit->findItem(ZeText(name)); }
    /// The block drawn this frame.
    uIdCockpit00::Mark* drawn() { return mpCockpit->mMark[1 - mpCockpit->mMarkBlock]; }
    // mMarkBlock is the index of the block being filled, so the other one, 1 - mMarkBlock, is on
    // screen. With mMarkBlock at 0, the drawn count is mMarkNum[1].
    s16 drawnNum() { return mpCockpit->mMarkNum[1 - mpCockpit->mMarkBlock]; }

    // The members are declared in the order they refer to each other: the controller points to the
    // character, the player to controller and PDA, the cockpit to the player. Destruction in
    // reverse order removes each holder before what it points to.
    std::unique_ptr<uCharacter> mpChar;
    std::unique_ptr<uCtrlPlayer> mpControl;
    uIdPda00 mPda;
    cPlayer mPlayer;
    std::unique_ptr<TestCockpit> mpCockpit;
};

}  // namespace

// The fixture's one update has already run when the body starts, so the kNoId values also show
// that this first update does not take up the character's id.
TEST(Cockpit, theConstructorTakesTheSlotsLiveControllerAndClearsItsState) {
    CockpitFixture fixture;
    TestCockpit& cockpit = fixture.cockpit();
    EXPECT_EQ(cockpit.mpCtrlPl, fixture.mpControl.get());
    EXPECT_EQ(cockpit.mpChar, fixture.mpChar.get());
    ASSERT_NE(cockpit.getResource(), nullptr);
    EXPECT_EQ(cockpit.mCharId, uIdCockpit00::kNoId);
    for (u8 id : cockpit.mWeaponId)
        EXPECT_EQ(id, uIdCockpit00::kNoId);
    for (s32 i = 0; i < 4; ++i)
        EXPECT_EQ(cockpit.mTeamOrder[i], i);
    for (s32 rank : cockpit.mOnlineRank)
        EXPECT_EQ(rank, -1);

    // A cockpit without a player has to stay harmless: it refuses to draw and drops reports. Kind
    // 1 is an ordinary kind that other tests see drawn, so the count of 0 comes from the absent
    // player and not from the kind.
    uIdCockpit00 orphan;
    EXPECT_EQ(orphan.mpPlayer, nullptr);
    EXPECT_FALSE(orphan.canDraw(nullptr));
    orphan.addEnemyMark(1, 3, 0, {}, 0);
    EXPECT_EQ(orphan.mMarkNum[orphan.mMarkBlock], 0) << "no slot";

    // The state alone is enough: the controller still exists, but move3() drops the pointer once
    // the unit asks to be killed. After that canDraw() answers false, as it does without a player.
    fixture.mpControl->setState(cUnit::StateKillRequested);
    cockpit.move3();
    EXPECT_EQ(cockpit.mpCtrlPl, nullptr) << "a dying controller is forgotten";
    EXPECT_FALSE(cockpit.canDraw(nullptr));
}

// A block takes 99 marks. Once it is full, a new mark replaces the farthest stored one if it is
// nearer than that, and is dropped otherwise. The result is independent of the order of the
// reports as long as the distances differ.
TEST(Cockpit, aFullBlockKeepsTheNearestMarksAndShowsThemOnlyAfterTheSwap) {
    CockpitFixture fixture;
    TestCockpit& cockpit = fixture.cockpit();
    // Marks 0-98 at distances 1000 + 10 i, then 51 more at 500 + 20 j.
    for (s32 i = 0; i < 99; ++i)
        cockpit.addEnemyMark(5, 3, 0, {f32(1000 + 10 * i), 0, 0}, u8(i));
    for (s32 j = 0; j < 51; ++j)
        cockpit.addEnemyMark(5, 3, 0, {f32(500 + 20 * j), 0, 0}, u8(200 + j));
    cockpit.addEnemyMark(0, 3, 0, {1, 0, 0}, 0);      // kind 0 is never kept
    cockpit.addEnemyMark(5, 3, 0, {5000, 0, 0}, 99);  // farther than every stored one
    // The pointer is taken before any swap and names this block's memory. It does not follow
    // mMarkBlock, so it must not be read as the block being filled after drawExtra().
    const uIdCockpit00::Mark* filled = cockpit.mMark[cockpit.mMarkBlock];
    EXPECT_EQ(cockpit.mMarkNum[cockpit.mMarkBlock], 99);
    EXPECT_EQ(fixture.drawnNum(), 0) << "nothing drawn in the frame of the reports";
    EXPECT_EQ(filled[99].mItem.mIsDisp, 0) << "record 99 is never appended to";
    // The late marks 500-1480 replaced the 50 farthest early ones (1490-1980); 1500 came too far.
    std::vector<s32> kept;
    // The kept marks are 49 early ones at 1000 to 1480 and 50 late ones at 500 to 1480, 99
    // together. The list is sorted because replacements land in whichever record was farthest, not
    // in order of distance.
    for (u32 i = 0; i < 99; ++i) {
        EXPECT_EQ(filled[i].mItem.mIsDisp, 1);
        kept.push_back(s32(filled[i].mDistance));
    }
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept.front(), 500);
    EXPECT_EQ(kept.back(), 1480);
    EXPECT_TRUE(std::find(kept.begin(), kept.end(), 1490) == kept.end());
    EXPECT_EQ(filled[98].mNumber, 200) << "the farthest record, 98, taken first";
    // The offset is the character's position minus the mark's, so it points from the mark to the
    // character: a mark at x = 1000 and a character at the origin give -1000.
    EXPECT_TRUE(fixture.mpChar->getPos() - filled[0].mOffset == ZeVector3(1000, 0, 0));

    // The swap puts the filled block on screen and hands out the other one with its count at 0.
    // The second swap below then shows that empty block, since nothing was reported in between.
    cockpit.drawExtra(nullptr);
    EXPECT_EQ(fixture.drawnNum(), 99);
    EXPECT_EQ(cockpit.mMarkNum[cockpit.mMarkBlock], 0);
    cockpit.drawExtra(nullptr);
    EXPECT_EQ(fixture.drawnNum(), 0) << "a frame without reports";
    for (u32 i = 0; i < uIdCockpit00::kMarkNum; ++i)
        EXPECT_EQ(fixture.drawn()[i].mItem.mIsDisp, 0);
}

// Records 10 and 20 share the greatest distance, 3000. The new mark at 200 takes record 10, so the
// search for the farthest must move on only for a strictly greater distance. With a
// greater-or-equal test record 20 would be lost instead.
TEST(Cockpit, tiesKeepTheFirstFarthestMark) {
    CockpitFixture fixture;
    TestCockpit& cockpit = fixture.cockpit();
    for (s32 i = 0; i < 99; ++i)
        cockpit.addEnemyMark(5, 3, 0, {i == 10 || i == 20 ? 3000.0f : 100.0f, 0, 0}, u8(i));
    cockpit.addEnemyMark(5, 3, 0, {200, 0, 0}, 150);
    EXPECT_EQ(cockpit.mMark[cockpit.mMarkBlock][10].mNumber, 150);
    EXPECT_EQ(cockpit.mMark[cockpit.mMarkBlock][20].mNumber, 20);
}

// The previous id trails the current one by an update: kNoId then 0, and after the change 0 then
// 0x13. Code that reacts to a change has to run within the update, because the change flag is
// already cleared when move() returns.
TEST(Cockpit, theCharacterIdsFollowTheControlledCharacter) {
    CockpitFixture fixture;
    TestCockpit& cockpit = fixture.cockpit();
    fixture.frame();
    EXPECT_EQ(cockpit.mCharId, 0);
    EXPECT_EQ(cockpit.mPrevCharId, uIdCockpit00::kNoId);
    fixture.mpChar->mGroup = uCharacter::GroupMech;
    fixture.mpChar->mId = 0x13;
    fixture.frame();
    EXPECT_EQ(cockpit.mCharId, 0x13);
    EXPECT_EQ(cockpit.mPrevCharId, 0);
    EXPECT_EQ(cockpit.mIsRg03Family, 1);
    EXPECT_EQ(cockpit.mIsCharChanged, 0) << "cleared at the end of the update";
    EXPECT_EQ(cockpit.mIsUpdated, 1);
}

TEST(Cockpit, thePdaKeepsOnlyTheLifeGaugeAndEnergyMovedAndTheStatusBitsHideTheirElements) {
    CockpitFixture fixture;
    TestCockpit& cockpit = fixture.cockpit();
    // A mark is reported and two frames are run, so the radar has gone through a swap and a
    // placing update before anything is checked.
    cockpit.addEnemyMark(5, 3, 0, {100, 0, 0}, 0);
    fixture.frame();
    fixture.frame();
    EXPECT_EQ(fixture.item("lader").mIsDisp, 1);
    EXPECT_EQ(fixture.item("life").mIsDisp, 1);
    EXPECT_EQ(fixture.item("life").mPosHDTV.mX, 100);
    // With the PDA open the radar goes and the gauges move by (32, 72): life from (100, 600) to
    // (132, 672), the last energy digit from x 260 to 292 and its frame from y 640 to 712. All
    // gauge items have to take the same shift or the group falls apart.
    fixture.mPda.mStatus = uIdPda00::StatusOpen;
    fixture.frame();
    EXPECT_EQ(fixture.item("lader").mIsDisp, 0);
    EXPECT_EQ(fixture.item("hougaku").mIsDisp, 0);
    EXPECT_EQ(fixture.item("life").mIsDisp, 1);
    EXPECT_EQ(fixture.item("life").mPosHDTV.mX, 132);
    EXPECT_EQ(fixture.item("life").mPosHDTV.mY, 672);
    EXPECT_EQ(fixture.item("k-flx_suuji_1").mIsDisp, 1);
    EXPECT_EQ(fixture.item("k-flx_suuji_1").mPosHDTV.mX, 292);
    EXPECT_EQ(fixture.item("k-flx_waku").mPosHDTV.mY, 712);
    fixture.mPda.mStatus = 0;

    // Each row sets one status bit by itself and names what must remain. The no-reticle bit leaves
    // both radar and life alone, so a bit must hide its own elements and no others.
    const struct {
        u32 mStatus;
        bool mRadar, mLife;
    } kCases[] = {
        {sVelderMain::StatusNoCockpit, false, false},
        {sVelderMain::StatusNoRadar, false, true},
        {sVelderMain::StatusNoGauges, true, false},
        {sVelderMain::StatusNoReticle, true, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.mStatus);
        fixture.mMain.mStatusFlag = c.mStatus;
        fixture.frame();
        EXPECT_EQ(fixture.item("lader").mIsDisp, c.mRadar ? 1 : 0);
        EXPECT_EQ(fixture.item("life").mIsDisp, c.mLife ? 1 : 0);
        EXPECT_EQ(fixture.item("k-flx_suuji_4").mIsDisp, c.mLife ? 1 : 0);
    }
}

TEST(Cockpit, theAimMarksStopWithThePuppetDemoWhileTheRestRuns) {
    CockpitFixture fixture;
    TestCockpit& cockpit = fixture.cockpit();
    // While this bit is set the update leaves the aim and lock-on reports unread instead of
    // throwing them away, so they take effect in the first update after it clears. The radar keeps
    // running, which shows that only this part is held back.
    fixture.mMain.mSystemFlag = uIdCockpit00::kSystemNoAim;
    cockpit.setAimTarget({1, 2, 3});
    cockpit.setLockMark(0, 1, {4, 5, 6});
    fixture.frame();
    EXPECT_EQ(cockpit.mIsAimReq, 1) << "the request waits";
    EXPECT_EQ(cockpit.mIsAimDisp, 0);
    EXPECT_EQ(cockpit.mLockMark[1].mIsSeen, 1);
    EXPECT_EQ(fixture.item("lader").mIsDisp, 1);
    fixture.mMain.mSystemFlag = 0;
    fixture.frame();
    EXPECT_EQ(cockpit.mIsAimDisp, 1);
    EXPECT_EQ(cockpit.mAimMark[0].mIsDisp, 1);
    // The timer still has its full value after the update that takes the request. The countdown
    // starts with the next one, so the halves are visible after nine more frames and gone after
    // the tenth.
    EXPECT_EQ(cockpit.mAimTimer, uIdCockpit00::kAimTime);
    EXPECT_EQ(cockpit.mLockMark[1].mIsSeen, 0);
    // The halves close in for 10 frames, then hide.
    for (s32 i = 0; i < 9; ++i)
        fixture.frame();
    EXPECT_EQ(cockpit.mIsAimDisp, 1);
    fixture.frame();
    EXPECT_EQ(cockpit.mIsAimDisp, 0);
    EXPECT_EQ(cockpit.mAimMark[0].mIsDisp, 0);
}

TEST(Cockpit, aLockOnTargetMissedForAFrameZoomsInAgain) {
    CockpitFixture fixture;
    TestCockpit& cockpit = fixture.cockpit();
    // The marks are stored four to a group: setLockMark(1, 2) writes entry 1 x 4 + 2 = 6, and
    // setLockMark(0, 1) in the test above writes entry 1.
    uIdCockpit00::LockMark& entry = cockpit.mLockMark[6];
    // A report lasts for one update. The third frame has none, which switches the entry off, and
    // the fourth report counts as a new target: the width is back at 1024 and does not go on from
    // 1008.
    const bool reported[] = {true, true, false, true};
    std::vector<s32> widths;
    for (bool seen : reported) {
        if (seen)
            cockpit.setLockMark(1, 2, {});
        fixture.frame();
        widths.push_back(entry.mItem.mScaleHDTV.mW);
        EXPECT_EQ(entry.mIsOn, seen ? 1 : 0);
    }
    EXPECT_EQ(widths[0], 1024);
    EXPECT_EQ(widths[1], 1008);
    EXPECT_EQ(widths[3], 1024) << "started again";
    // The spin, unlike the zoom, does not start over. Four updates at 16 each give 64, with the
    // unreported third frame counted as well.
    EXPECT_EQ(entry.mItem.mRotNow, 4 * 16) << "spins by its rotA every update";
    // Out-of-range entries are ignored, never written past the eight.
    cockpit.setLockMark(2, 0, {});
    // Index 4 is refused although 0 x 4 + 4 would still fall within the eight entries. Each
    // argument has to be checked against its own limit; a check of the combined index would let
    // this one mark another group's entry.
    cockpit.setLockMark(0, 4, {});
    cockpit.setLockMark(0xFFFFFFFF, 0xFFFFFFFF, {});
    for (const auto& other : cockpit.mLockMark)
        EXPECT_EQ(other.mIsSeen, 0);
}

// Power 600 counts as a heavy hit and power 500 does not, and each kind has its own cursor item. A
// later hit decides anew, so the large cursor must be switched off when the smaller one appears.
TEST(Cockpit, aSecondHitRestartsTheCursorsWithItsPower) {
    CockpitFixture fixture;
    TestCockpit& cockpit = fixture.cockpit();
    cockpit.setDamageMark({0, 0, -500}, 600);
    EXPECT_EQ(cockpit.mIsHeavyHit, 1);
    fixture.frame();
    EXPECT_EQ(cockpit.mIsCursorDisp, 1);
    // The ring starts at 180 and loses 6 an update, so it reads 174 after the first. The hit
    // mark's timer also starts at 180 and is at 179 by then.
    EXPECT_EQ(cockpit.mRingAlpha, 174);
    EXPECT_EQ(fixture.item("151_l_damage_cursole").mIsDisp, 1);
    EXPECT_EQ(cockpit.mHitMarkTimer, 179);
    // Ten more updates take the ring well below its start, so the 174 that follows the second hit
    // can only come from a restart.
    for (s32 i = 0; i < 10; ++i)
        fixture.frame();
    cockpit.setDamageMark({500, 0, 0}, 500);
    fixture.frame();
    EXPECT_EQ(cockpit.mRingAlpha, 174) << "restarted at 180";
    // The cursor holds its full 180 while the ring is still fading.
    EXPECT_EQ(cockpit.mCursorAlpha, 180);
    EXPECT_EQ(cockpit.mIsHeavyHit, 0);
    EXPECT_EQ(fixture.item("150_damage_cursole").mIsDisp, 1);
    EXPECT_EQ(fixture.item("151_l_damage_cursole").mIsDisp, 0);
    EXPECT_EQ(cockpit.mHitMarkTimer, 179);
    // The ring fades over 30 updates, then the cursor over 30 more.
    s32 frames = 1;
    while (cockpit.mIsCursorDisp && frames < 100) {
        fixture.frame();
        ++frames;
    }
    EXPECT_EQ(frames, 59);
}

// The range is exclusive: 6500 away is hidden, 6499 is shown. The widths fit a factor of 1.8 for
// kinds 2, 4 and 6 and of 0.8 in a mech, cut to whole units: 256 x 1.8 = 460.8 gives 460, and 256
// x 1.8 x 0.8 = 368.64 gives 368.
TEST(Cockpit, radarMarksFollowTheRangeTableAndTheKindTable) {
    CockpitFixture fixture;
    TestCockpit& cockpit = fixture.cockpit();
    const uSprMap& compass = fixture.item("hougaku");
    const struct {
        const char* mpName;
        u8 mGroup;
        u8 mKind;
        ZeVector3 mAt;  // marked position; the character stands at the origin
        bool mIsShown;
        s32 mWidth;
    } kCases[] = {
        {"at exactly the range", uCharacter::GroupHuman, 5, {6500, 0, 0}, false, 0},
        {"just inside", uCharacter::GroupHuman, 5, {6499, 0, 0}, true, 256},
        {"kind 2", uCharacter::GroupHuman, 2, {100, 0, 0}, true, 460},
        {"kind 4", uCharacter::GroupHuman, 4, {100, 0, 0}, true, 460},
        {"kind 6", uCharacter::GroupHuman, 6, {100, 0, 0}, true, 460},
        {"kind 1 in a mech", uCharacter::GroupMech, 1, {100, 0, 0}, true, 204},
        {"kind 2 in a mech", uCharacter::GroupMech, 2, {100, 0, 0}, true, 368},
        {"kind 255", uCharacter::GroupHuman, 255, {100, 0, 0}, true, 256},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mpName);
        fixture.mpChar->mGroup = c.mGroup;
        cockpit.addEnemyMark(c.mKind, 3, 0, c.mAt, 0);
        // The swap has to come before the update here, because move() places the marks of the
        // drawn block. In the reverse order the mark would still carry no position or size when it
        // is read.
        cockpit.drawExtra(nullptr);
        cockpit.move();
        const uIdCockpit00::Mark& placed = fixture.drawn()[0];
        EXPECT_EQ(placed.mItem.mIsDisp, c.mIsShown ? 1 : 0);
        if (c.mIsShown) {
            EXPECT_EQ(placed.mItem.mScaleHDTV.mW, c.mWidth);
        }
        // Kind 255 has no row of its own in the table. It must fall back to white at the plain
        // width of 256 and not read past the table's end.
        if (c.mKind == 255) {
            EXPECT_EQ(placed.mItem.mColor, 0xFFFFFFFFu) << "an unlisted kind is white";
        }
        // A second swap retires the block just examined, so the next case starts with nothing on
        // screen and its report is found in record 0.
        cockpit.drawExtra(nullptr);
    }
    // The compass has its centre at (1112, 136) on screen, and the marks are placed around that
    // point.
    EXPECT_EQ(compass.mPosHDTV.mX, 1112);
    // Straight ahead: from (0, 0, -1000) the view toward the sight point at the origin looks along +z.
    fixture.mpChar->mGroup = uCharacter::GroupHuman;
    // The character moves back to z = -1000, so the mark at z = 2000 is 3000 ahead. Ahead is up on
    // the radar: x stays at the centre's 1112 and y is 34 less than 136.
    fixture.mpChar->setPos({0, 0, -1000});
    cockpit.addEnemyMark(5, 3, 0, {0, 0, 2000}, 0);
    cockpit.drawExtra(nullptr);
    cockpit.move();
    const uSprMap& ahead = fixture.drawn()[0].mItem;
    EXPECT_EQ(ahead.mPosHDTV.mX, 1112);
    EXPECT_EQ(ahead.mPosHDTV.mY, 136 - 34);
    cockpit.drawExtra(nullptr);
}

TEST(Cockpit, aFlaggedMarkPassesThroughWhiteOnceEveryEightFrames) {
    CockpitFixture fixture;
    TestCockpit& cockpit = fixture.cockpit();
    s32 white = 0;
    // Sixteen timer values cover two periods of eight, hence two white frames. The third argument
    // of the report is 1 here, where the other tests pass 0, and this turns the flashing on. The
    // timer is set by hand, since move() does not advance it.
    for (s32 n = 0; n < 16; ++n) {
        fixture.mMain.mSystemTimerVF = f32(n);
        cockpit.addEnemyMark(1, 3, 1, {100, 0, 0}, 0);
        cockpit.drawExtra(nullptr);
        cockpit.move();
        if (fixture.drawn()[0].mItem.mColor == 0xFFFFFFFF)
            ++white;
    }
    EXPECT_EQ(white, 2);
    fixture.mMain.mSystemTimerVF = 7.0f;  // factor 0: the base colour
    cockpit.addEnemyMark(1, 3, 1, {100, 0, 0}, 0);
    cockpit.drawExtra(nullptr);
    cockpit.move();
    EXPECT_EQ(fixture.drawn()[0].mItem.mColor, 0xFF00FF00u);
}

TEST(Cockpit, teamSignalsTakeTheirTeamColourAndAnUnknownTeamIsGrey) {
    CockpitFixture fixture;
    TestCockpit& cockpit = fixture.cockpit();
    // The colour comes from the rule record of the reporting slot, so the test changes that record
    // and reports again for slot 3 each time. It does not pass a colour or a team to the cockpit.
    sNetRuleMediator& rules = *sNetRuleMediator::spInstance;
    cPersonalRule rule;
    // Teams 0 to 3 have a colour. Both 4, just past the end, and -7 must give grey, so the team
    // has to be checked as a signed value at both ends before it picks a colour.
    const struct {
        s32 mTeam;
        u32 mRgb;
    } kCases[] = {{0, 0xFF0000}, {1, 0x0000FF}, {2, 0x00FF00}, {3, 0xFFFF00}, {4, 0x808080}, {-7, 0x808080}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mTeam);
        rule.teamKind = c.mTeam;
        rules.setPersonalRule(rule, 3);
        cockpit.setTeamMark({100, 0, 0}, 3);
        // One frame is enough: team signals do not pass through the swapped blocks, so the update
        // of the same frame already shows them. The colour is compared without its top byte.
        fixture.frame();
        const uSprMap& signal = cockpit.mTeamMark[3].mItem;
        EXPECT_EQ(signal.mColor & 0xFFFFFF, c.mRgb);
        EXPECT_EQ(signal.mIsDisp, 1);
    }
    // The rule record belongs to a shared manager, so slot 3 gets team 0 back before the test
    // ends.
    rule.teamKind = 0;
    rules.setPersonalRule(rule, 3);
    cockpit.setTeamMark({0, 0, 0}, 16);  // no such slot
    cockpit.setTeamMark({0, 0, 0}, 255);
}

TEST(Cockpit, theLifeGaugeBlinksInDangerAndTheLagBarDrains) {
    CockpitFixture fixture;
    TestCockpit& cockpit = fixture.cockpit();
    uCharacter& soldier = *fixture.mpChar;
    // 29 % is below the soldier's limit, so the gauge blinks with a period of ten timer steps:
    // green for 0 to 5 and yellow for 6 to 9. The width is 192 x 0.29 = 55.68, cut to 55.
    soldier.mLife = 290.0f;
    std::vector<u32> colours;
    for (s32 n = 0; n < 10; ++n) {
        fixture.mMain.mSystemTimerVF = f32(n);
        cockpit.move();
        colours.push_back(fixture.item("life").mColor & 0xFFFFFF);
    }
    for (s32 n = 0; n < 10; ++n)
        EXPECT_EQ(colours[n], n < 6 ? 0x00FF00u : 0xFFFF00u) << n;
    EXPECT_EQ(fixture.item("life").mScaleHDTV.mW, 55);
    EXPECT_EQ(fixture.item("life_waku_vs").mIsDisp, 0);
    EXPECT_EQ(fixture.item("life_waku_hm").mIsDisp, 1);
    soldier.mLife = 145.0f;
    cockpit.move();
    EXPECT_EQ(fixture.item("life").mScaleHDTV.mW, 27);
    // The bar behind the gauge is at 54 after one update, so it stood at 55 before. It had thus
    // taken the gauge's width directly at the start: draining one unit a time from 192, ten
    // updates would have left it at 182.
    EXPECT_EQ(fixture.item("127_pl_life_damage").mScaleHDTV.mW, 54) << "one unit per frame";
    // A one-time request: the next update sets the lag bar to the gauge's own 27 and clears the
    // flag, so normal draining goes on afterwards.
    cockpit.mIsGaugeSnap = 1;
    cockpit.move();
    EXPECT_EQ(fixture.item("127_pl_life_damage").mScaleHDTV.mW, 27);
    EXPECT_EQ(cockpit.mIsGaugeSnap, 0);
    soldier.mLife = 310.0f;
    // At timer 7 a blinking gauge would be yellow. Green here therefore means that nothing blinks,
    // and not that the test met the green phase.
    fixture.mMain.mSystemTimerVF = 7.0f;
    cockpit.move();
    EXPECT_EQ(fixture.item("life").mColor & 0xFFFFFF, 0x00FF00u) << "no danger at 31 %";
}

// A mech's limit is lower than a soldier's: 25 % is still fine, 19 % is not. The warning is a
// small state machine that ends in state 2, where it stays silent until the life has risen again.
TEST(Cockpit, aMechInDangerWarnsThreeTimesUntilItsLifeRisesAgain) {
    CockpitFixture fixture;
    TestCockpit& cockpit = fixture.cockpit();
    uCharacter& mech = *fixture.mpChar;
    mech.mGroup = uCharacter::GroupMech;
    mech.mLife = 250.0f;  // 25 %: a mech is not in danger yet
    for (s32 i = 0; i < 10; ++i)
        cockpit.move();
    EXPECT_EQ(cockpit.mDangerSounds, 0);
    mech.mLife = 190.0f;
    s32 frames = 0;
    // Each warning takes 8 + 19 + 8 = 35 updates and gives one sound. Three of them and one
    // further update to enter state 2 make 106. The bound of 500 keeps a stuck state from looping
    // for ever.
    while (cockpit.mDangerState != 2 && frames < 500) {
        cockpit.move();
        ++frames;
    }
    EXPECT_EQ(cockpit.mDangerSounds, 3);
    EXPECT_EQ(frames, 3 * (8 + 19 + 8) + 1);
    for (s32 i = 0; i < 100; ++i)
        cockpit.move();
    EXPECT_EQ(cockpit.mDangerSounds, 3) << "not again while in danger";
    // A single update with enough life arms the warning again, and the fourth sound comes in the
    // very next update that finds the life low.
    mech.mLife = 500.0f;
    cockpit.move();
    mech.mLife = 100.0f;
    cockpit.move();
    EXPECT_EQ(cockpit.mDangerSounds, 4);
    // Changing to a soldier resets the state, although the life is still at 10 %. A state kept
    // here would carry over to the next mech.
    mech.mGroup = uCharacter::GroupHuman;
    cockpit.move();
    EXPECT_EQ(cockpit.mDangerState, 0) << "no longer a mech";
}

TEST(Cockpit, theEnergyDigitsAndTheirColours) {
    CockpitFixture fixture;
    TestCockpit& cockpit = fixture.cockpit();
    uCharacter& character = *fixture.mpChar;
    // From the thousands down to the ones. Each digit is sprite 50 plus its value, so 1234 gives
    // 51, 52, 53 and 54.
    const char* kDigits[4] = {"k-flx_suuji_4", "k-flx_suuji_3", "k-flx_suuji_2", "k-flx_suuji_1"};
    const struct {
        const char* mpName;
        u8 mGroup;
        f32 mEnergy, mAdd;
        u16 mSprites[4];
        // 0xFF112233 is the colour written into the layout, so it stands for an unchanged item.
        // Energy still to be added gives orange.
        u32 mColour;
    } kCases[] = {
        {"a soldier at 99.9", uCharacter::GroupHuman, 99.9f, 0.0f, {50, 50, 59, 59}, 0xFFFF0000},
        {"a mech at 600", uCharacter::GroupMech, 600.0f, 0.0f, {50, 56, 50, 50}, 0xFF112233},
        {"a mech at 499", uCharacter::GroupMech, 499.0f, 0.0f, {50, 54, 59, 59}, 0xFFFF0000},
        {"energy to come", uCharacter::GroupHuman, 1234.0f, 5.0f, {51, 52, 53, 54}, 0xFFFFA500},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mpName);
        character.mGroup = c.mGroup;
        character.mEnergy = c.mEnergy;
        character.mAddEnergy = c.mAdd;
        cockpit.move();
        for (u32 i = 0; i < 4; ++i) {
            EXPECT_EQ(fixture.item(kDigits[i]).mSprId, c.mSprites[i]) << i;
            EXPECT_EQ(fixture.item(kDigits[i]).mColor, c.mColour) << i;
        }
    }
    character.mGroup = uCharacter::GroupCreature;
    cockpit.move();
    EXPECT_EQ(fixture.item("k-flx_suuji_4").mIsDisp, 0) << "a creature has no energy";
    character.mGroup = uCharacter::GroupHuman;
    character.mEnergy = 0.0f;
    // The pulse of the frame follows the system timer, so the timer is pinned to get one definite
    // shade of red.
    fixture.mMain.mSystemTimerVF = 20.0f;
    cockpit.move();
    EXPECT_EQ(fixture.item("k-flx_waku").mColor, 0xFFBF0000u) << "the empty frame pulses red";
}

// The boss is reported anew for each frame. An update uses the pointer and sets it back to null,
// so the cockpit does not hold a boss that may be gone by the next frame, and an update without a
// report hides the gauge.
TEST(Cockpit, theBossGaugeShowsOnlyForAFrameItIsReported) {
    CockpitFixture fixture;
    TestCockpit& cockpit = fixture.cockpit();
    uCharacter boss;
    boss.mLifeMax = 2000.0f;
    boss.mLife = 500.0f;
    cockpit.mIsBossDisp = 1;
    cockpit.mpBoss = &boss;
    cockpit.move();
    EXPECT_EQ(fixture.item("123_bosslife").mIsDisp, 1);
    // The gauge is 400 wide: 500 of 2000 life give 100, and 400 of 2000 give 80. The lag bar
    // starts at the full 400 and loses one unit an update, 399 and then 398. Here it does not jump
    // to the gauge's width as the player's does at the start.
    EXPECT_EQ(fixture.item("123_bosslife").mScaleHDTV.mW, 100);
    EXPECT_EQ(fixture.item("128_boss_life_damage").mScaleHDTV.mW, 399) << "drains from its authored width";
    EXPECT_EQ(cockpit.mpBoss, nullptr);
    cockpit.mIsBossDisp = 1;
    cockpit.mpBoss = &boss;
    cockpit.mBossShakeTimer = 20.0f;
    boss.mLife = 400.0f;
    cockpit.move();
    EXPECT_EQ(fixture.item("123_bosslife").mScaleHDTV.mW, 80);
    EXPECT_EQ(fixture.item("128_boss_life_damage").mScaleHDTV.mW, 398);
    // The shake moves the frame at random or by phase, so the test only bounds it: at most 4 units
    // from its layout place at x = 400.
    EXPECT_LE(std::abs(fixture.item("122_bosslife_waku").mPosHDTV.mX - 400), 4);
    cockpit.move();
    EXPECT_EQ(fixture.item("123_bosslife").mIsDisp, 0);
}

// The cockpit sets these values itself, whatever the layout says. The three boss items lie on the
// same place with the same size, so their order depends on 65, 63 and 60 alone.
TEST(Cockpit, theLifeBossAndMashItemsTakeTheirOwnPrioritiesOverTheLayouts) {
    CockpitFixture fixture;
    const struct {
        const char* mpName;
        u32 mPrio;
    } kCases[] = {{"life", 60},         {"127_pl_life_damage", 64},
                  {"101_renda", 62},    {"122_bosslife_waku", 65},
                  {"123_bosslife", 60}, {"128_boss_life_damage", 63}};
    for (const auto& c : kCases)
        EXPECT_EQ(fixture.item(c.mpName).mPrio, c.mPrio) << c.mpName;
}

TEST(Cockpit, theSoldiersReticleBarsFollowItsWeapon) {
    CockpitFixture fixture;
    TestCockpit& cockpit = fixture.cockpit();
    cWeaponParam param{};
    param.BulletNum = 30;
    param.BulletMax = 120;
    param.ReloadTime = 60;
    uWeapon weapon;
    weapon.mpParam = &param;
    fixture.mpChar->mpWp[0] = &weapon;
    // Counts how many of the ten bar items are on display. The names run from 075_hm_reload_0 to
    // 084_hm_reload_9, so number and suffix rise together.
    const auto bars = [&]() {
        s32 shown = 0;
        for (s32 i = 0; i < 10; ++i) {
            char name[24];
            std::snprintf(name, sizeof(name), "%03d_hm_reload_%d", 75 + i, i);
            shown += fixture.item(name).mIsDisp;
        }
        return shown;
    };
    const struct {
        const char* mpName;
        s16 mBullets, mTotal;
        u8 mAction, mStep;
        f32 mReload;
        s32 mBars;
        u32 mRgb;  // of bar 0
        bool mIsLaser;
    } kCases[] = {
        {"a full magazine", 30, 90, 0, 0, 0.0f, 10, 0x010203, false},
        {"one round", 1, 1, 0, 0, 0.0f, 1, 0x010203, false},
        {"half a magazine", 15, 60, 0, 0, 0.0f, 5, 0x010203, false},
        {"halfway through a reload", 0, 60, 1, 11, 30.0f, 5, 0xFFA500, false},
        {"an unlimited weapon", 5, -1, 0, 0, 0.0f, 10, 0x00FFFF, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mpName);
        weapon.mBulletNum = c.mBullets;
        weapon.mBulletMax = c.mTotal;
        weapon.mRno2 = c.mAction;
        weapon.mRno3 = c.mStep;
        weapon.mReloadTimer = c.mReload;
        fixture.frame();
        EXPECT_EQ(bars(), c.mBars);
        EXPECT_EQ(fixture.item("075_hm_reload_0").mColor & 0xFFFFFF, c.mRgb);
        EXPECT_EQ(fixture.item("137_hm_laser_0").mIsDisp, c.mIsLaser ? 1 : 0);
        EXPECT_EQ(fixture.item("target_hm").mIsDisp, c.mIsLaser ? 0 : 1);
        EXPECT_EQ(fixture.item("085_tamagire_0").mIsDisp, 0);
    }
    // Without rounds the warning blinks: shown while the timer mod 30 is 16 or more.
    weapon.mBulletNum = 0;
    // Both the magazine and the total are 0. The timer runs through one whole period below, and
    // the warning is on for the values 16 to 29, which makes 14.
    weapon.mBulletMax = 0;
    s32 blinks = 0;
    for (s32 n = 0; n < 30; ++n) {
        fixture.mMain.mSystemTimerVF = f32(n);
        cockpit.move();
        blinks += fixture.item("085_tamagire_0").mIsDisp;
    }
    EXPECT_EQ(blinks, 14);
    // The weapon is a local declared after the fixture, so it is destroyed first. Without this
    // line the character would hold a dead pointer while the fixture shuts the cockpit down.
    fixture.mpChar->mpWp[0] = nullptr;
}

// Two sources can ask for a prompt: the global event flags and the action objects of the
// controller's thinker. An event goes before an object, and one prompt is shown for several set
// bits.
TEST(Cockpit, theActionPromptShowsTheFirstEventOrActionObjectAndRisesOverAMessageWindow) {
    CockpitFixture fixture;
    TestCockpit& cockpit = fixture.cockpit();
    cThink think;
    fixture.mpControl->mpThink = &think;
    const struct {
        const char* mpName;
        u32 mEvents;
        u16 mObjects;
        bool mIsShown;
        u16 mSprite;
        bool mIsRenda, mIsNoEnergy;
    } kCases[] = {
        {"nothing", 0, 0, false, 0, false, false},
        {"an event before an object", 0x2000000, 0x1, true, 192, false, false},
        {"the first event bit", 0x4800000, 0, true, 191, false, false},
        {"a mash prompt", 0, 0x8000 | 0x1, true, 122, true, false},
        {"bits 4 or 8", 0, 0x8, true, 120, false, false},
        {"no energy", 0, 0x800, true, 118, false, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mpName);
        fixture.mMain.mGlobalEventFlag[0] = c.mEvents;
        think.mActObjFlag = c.mObjects;
        cockpit.move();
        EXPECT_EQ(fixture.item("053_b-button-action").mIsDisp, c.mIsShown ? 1 : 0);
        if (c.mIsShown) {
            EXPECT_EQ(fixture.item("053_b-button-action").mSprId, c.mSprite);
        }
        EXPECT_EQ(fixture.item("101_renda").mIsDisp, c.mIsRenda ? 1 : 0);
        EXPECT_EQ(fixture.item("117_noteq_right_0").mIsDisp, c.mIsNoEnergy ? 1 : 0);
    }
    // These lines read what the last row left on screen. The notice has the place (0, 0) in the
    // layout, so the x of 640 is taken from the prompt, and its alpha is set to 170.
    EXPECT_EQ(fixture.item("117_noteq_right_0").mPosHDTV.mX, 640);
    EXPECT_EQ(fixture.item("117_noteq_right_0").mColor >> 24, 170u);
    EXPECT_EQ(fixture.item("053_b-button-action").mPosHDTV.mY, 500);
    // An open message window lifts the prompt by 96, from 500 to 404, and closing it must bring it
    // back.
    sMessage::spInstance->mIsWindowShown = 1;
    cockpit.move();
    EXPECT_EQ(fixture.item("053_b-button-action").mPosHDTV.mY, 404);
    sMessage::spInstance->mIsWindowShown = 0;
    // The mash prompt steps through sprites 159-161 every 2 frames.
    std::vector<u16> sprites;
    for (s32 i = 0; i < 6; ++i) {
        cockpit.move();
        sprites.push_back(fixture.item("101_renda").mSprId);
    }
    // The step's phase at this point is not fixed, so the pair of equal sprites may be the first
    // and second or the second and third. The timer stands still during these updates, so the step
    // counts updates. It also goes on while the prompt itself is hidden.
    EXPECT_TRUE(sprites[0] == sprites[1] || sprites[1] == sprites[2]) << "each sprite holds 2 frames";
    EXPECT_NE(sprites[0], sprites[2]);
    fixture.mMain.mGlobalEventFlag[0] = 0;
    fixture.mpControl->mpThink = nullptr;
}

TEST(Cockpit, theWeaponPanelShowsThePictureNameAndAmmunitionOfTheRightHand) {
    CockpitFixture fixture;
    TestCockpit& cockpit = fixture.cockpit();
    cWeaponParam param{};
    param.BulletNum = 30;
    param.BulletMax = 300;
    uWeapon weapon;
    weapon.mpParam = &param;
    const struct {
        const char* mpName;
        u8 mId, mType;
        s16 mTotal;
        u16 mPicture, mLabel;
        u16 mDigits[3];
        u32 mRgb;  // of the digits
        bool mIsUnlimited;
    } kCases[] = {
        {"a weapon with 125 rounds", 3, 0, 125, 62, 72, {41, 42, 45}, 0x0A0B0C, false},
        {"no rounds", 3, 0, 0, 62, 72, {40, 40, 40}, 0xFF0000, false},
        {"at its limit", 100, 0, 300, 279, 268, {43, 40, 40}, 0xFFFF00, false},
        {"a weapon 8 of type 5", 8, 5, 7, 204, 200, {40, 40, 47}, 0x0A0B0C, false},
        {"a weapon 8 of an unlisted type", 8, 42, 7, 67, 77, {40, 40, 47}, 0x0A0B0C, false},
        {"unlimited", 1, 0, -1, 60, 70, {}, 0, true},
    };
    fixture.mpChar->mpWp[0] = &weapon;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mpName);
        weapon.mId = c.mId;
        weapon.mType = c.mType;
        weapon.mBulletMax = c.mTotal;
        cockpit.move();
        EXPECT_EQ(fixture.item("weaponill_right").mSprId, c.mPicture);
        EXPECT_EQ(fixture.item("weaponname_right").mSprId, c.mLabel);
        EXPECT_EQ(fixture.item("105_mugen_right").mIsDisp, c.mIsUnlimited ? 1 : 0);
        const char* kDigits[3] = {"tamakazu_right_3", "tamakazu_right_2", "tamakazu_right_1"};
        for (u32 i = 0; i < 3; ++i) {
            // An unlimited weapon replaces all three digits with one symbol, so both must be
            // switched in the same update or they lie over each other.
            EXPECT_EQ(fixture.item(kDigits[i]).mIsDisp, c.mIsUnlimited ? 0 : 1);
            if (!c.mIsUnlimited) {
                EXPECT_EQ(fixture.item(kDigits[i]).mSprId, c.mDigits[i]) << i;
                EXPECT_EQ(fixture.item(kDigits[i]).mColor & 0xFFFFFF, c.mRgb) << i;
            }
        }
    }
    EXPECT_EQ(fixture.item("105_mugen_right").mColor & 0xFFFFFF, 0xFFFF00u);
    EXPECT_EQ(cockpit.mWeaponId[0], 1);
    // The special characters carry weapon 1 without its picture and name; mode 3 without its count.
    weapon.mBulletMax = 20;
    fixture.mpChar->mControlStatus = uCharacter::ControlPlayer;
    for (u8 mode : {2, 3}) {
        SCOPED_TRACE(int(mode));
        fixture.mMain.mSpCharMode = mode;
        cockpit.move();
        EXPECT_EQ(fixture.item("weaponill_right").mIsDisp, 0);
        EXPECT_EQ(fixture.item("weaponname_right").mIsDisp, 0);
        EXPECT_EQ(fixture.item("tamakazu_right_1").mIsDisp, mode == 2 ? 1 : 0);
    }
    fixture.mMain.mSpCharMode = 0;
    cockpit.move();
    EXPECT_EQ(fixture.item("weaponill_right").mIsDisp, 1);
    fixture.mpChar->mpWp[0] = nullptr;
    cockpit.move();
    // An empty hand resets the id to kNoId, while the previous id keeps the weapon just put away.
    // The panel's frame stays on screen with no weapon in it; the status bit below is what removes
    // the frame.
    EXPECT_EQ(cockpit.mWeaponId[0], uIdCockpit00::kNoId);
    EXPECT_EQ(cockpit.mPrevWeaponId[0], 1);
    EXPECT_EQ(fixture.item("tamakazu_right_1").mIsDisp, 0) << "no weapon";
    EXPECT_EQ(fixture.item("weapon_waku_right").mIsDisp, 1);
    fixture.mMain.mStatusFlag = sVelderMain::StatusNoWeaponPanel;
    cockpit.move();
    EXPECT_EQ(fixture.item("weapon_waku_right").mIsDisp, 0);
}

TEST(Cockpit, reportsWithOutsideValuesStayWithinTheTables) {
    CockpitFixture fixture;
    TestCockpit& cockpit = fixture.cockpit();
    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    // 255 reports go into a block of 99 and each distance is NaN, for which every comparison is
    // false. Neither the search for the farthest mark nor the range check may turn this into an
    // index outside its table.
    for (u32 kind = 1; kind < 256; ++kind)
        cockpit.addEnemyMark(u8(kind), 255, 255, {nan, nan, nan}, 255);
    cockpit.setLockMark(1, 3, {nan, 0, 0});
    cockpit.setAimTarget({nan, nan, nan});
    cockpit.setDamageMark({nan, nan, nan}, -1);
    // The first frame swaps the reports in and the second one places them, which is where the bad
    // values are used. The second swap then shows an empty block, so the test's main demand is
    // that both updates get through.
    fixture.frame();
    fixture.frame();
    EXPECT_EQ(fixture.drawnNum(), 0);
}

namespace {

std::vector<ItemSpec> trialPanelItems() {
    // The two panels have their own base places at y 40 and y 80. The time digits lie at (0, 0),
    // so the positions checked in the tests are set by the cockpit relative to these bases.
    std::vector<ItemSpec> items = {{"200_Trial_Time_Gage", 0, 900, 40},
                                   {"199_Trial_Time_Msg", 0, 900, 40},
                                   {"211_Trial_Total_Time_Gage", 0, 900, 80},
                                   {"210_Trial_Total_Time", 0, 900, 80}};
    // All ten start with the colon's sprite, 232. Digit 0 is the next one, 233, so a digit the
    // cockpit did not set would read as a character below 0.
    for (const char* name : {"161_time_0", "162_time_1", "160_time_colon", "163_time_2", "164_time_3",
                             "165_time_4", "166_time_5", "167_time_colon2", "168_time_6", "169_time_7"})
        items.push_back({name, 232, 0, 0, 128, 128});
    return items;
}

std::vector<ItemSpec> scorePanelItems() {
    std::vector<ItemSpec> items = {{"170_Score_ScoreWin", 0, 1000, 40, 256, 256, 0, 0xFF00FF00},
                                   {"171_Score_ScoreMsg", 0, 1000, 40},
                                   {"172_Score_ComboMsg", 0, 1000, 100},
                                   {"173_Score_ComboWin", 0, 1000, 100},
                                   {"174_Score_AddWin", 0, 1000, 140},
                                   {"175_Score_Plus", 0, 1000, 140},
                                   {"combo_gage_msg", 0, 1000, 170},
                                   {"combo_gage_win", 0, 1000, 170},
                                   {"198_Combo_Time_Gage", 0, 1000, 170, 0, 256, 0, 0xFF00FF00}};
    // Static, so the pointers from c_str() stay valid after the function has returned its list.
    static std::string names[21];
    for (u32 i = 0; i < 9; ++i) {
        // The 21 strings are split in three: 0 to 8 for the score digits numbered from 176, 9 to
        // 17 for the added score from 188, and 18 to 20 for the combo from 185. The combo's
        // numbers lie between the two others, so it needs its own loop.
        names[i] = std::to_string(176 + i) + "_Score_Num_" + std::to_string(i);
        names[9 + i] = std::to_string(188 + i) + "_Add_Num_" + std::to_string(i);
        items.push_back({names[i].c_str(), 40, 0, 0, 256, 256, 0, 0xFF102030});
        items.push_back({names[9 + i].c_str(), 40});
    }
    for (u32 i = 0; i < 3; ++i) {
        names[18 + i] = std::to_string(185 + i) + "_Combo_Num_" + std::to_string(i);
        items.push_back({names[18 + i].c_str(), 50});
    }
    return items;
}

}  // namespace

TEST(CockpitTrialPanel, theBattleTimeTurnsOrangeInItsLastMinuteAndGreyAtTheLimitAndClassFourCountsTheTotal) {
    // 5394.582 frames for 180 s is just under 29.97 a second. The shown time is cut to whole
    // seconds: 1768 frames are 58.99 s and read 0058, 3700 are 123.5 s and read 0203.
    constexpr f32 kLimit = 5394.582f;  // 180 s
    const struct {
        u16 mClass;
        // Class 4 measures battle and total together: 1000 + 4500 = 5500 is past the limit and
        // grey, and 1000 + 3000 = 4000 is in the last minute and orange. Class 2 ignores the
        // total; with 9000 added, its second row would be grey. A negative second limit stands for
        // none, and class 3 with one of 1500 shows yellow.
        f32 mBattle, mTotal, mLimit2;
        u32 mColour;
        const char* mShown;  // the battle time's minutes and seconds
    } cases[] = {
        {2, 1768.0f, 0.0f, -1.0f, 0xFFFFFFFF, "0058"},    {2, 3700.0f, 9000.0f, -1.0f, 0xFFFFA500, "0203"},
        {2, kLimit, 0.0f, -1.0f, 0xFF808080, "0300"},     {3, 1000.0f, 0.0f, 1500.0f, 0xFFFFFF00, "0033"},
        {4, 1000.0f, 4500.0f, -1.0f, 0xFF808080, "0033"}, {4, 1000.0f, 3000.0f, -1.0f, 0xFFFFA500, "0033"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mClass << " " << c.mBattle << " " << c.mTotal);
        CockpitFixture fixture(2, trialPanelItems());
        cInfoGame::TrialWork& trial = fixture.info().mGame.mTrialWork;
        trial.mClass = c.mClass;
        trial.mLastBattleTime = c.mBattle;
        trial.mTime = c.mTotal;
        trial.mTimeLimit[0] = c.mClass == 4 ? kLimit : kLimit;
        trial.mTimeLimit[1] = c.mLimit2;
        fixture.frame();
        std::string shown;
        // Builds the text from the sprite ids, where 233 is digit 0. The colon is left out, so
        // four characters stand for minutes and seconds.
        for (const char* name : {"161_time_0", "162_time_1", "163_time_2", "164_time_3"})
            shown += char('0' + fixture.item(name).mSprId - 233);
        EXPECT_EQ(shown, c.mShown);
        EXPECT_EQ(fixture.item("161_time_0").mColor, c.mColour);
        EXPECT_EQ(fixture.item("160_time_colon").mSprId, 232) << "the colon keeps its sprite";
        EXPECT_EQ(fixture.item("161_time_0").mPosHDTV.mX, 900 + 128);
        EXPECT_EQ(fixture.item("164_time_3").mPosHDTV.mX, 900 + 128 + 55);
        EXPECT_EQ(fixture.item("165_time_4").mPosHDTV.mY, 76) << "the total sits 4 above its base";
        EXPECT_EQ(fixture.item("165_time_4").mColor, 0xFFFFFFFFu);
        trial = {};
    }
}

TEST(CockpitTrialPanel, theTotalStopsAt107861FramesAndThePdaHidesThePanel) {
    CockpitFixture fixture(2, trialPanelItems());
    cInfoGame::TrialWork& trial = fixture.info().mGame.mTrialWork;
    // Uncapped, 200000 frames would be 111 minutes and need a third digit. The cap keeps the
    // minutes within the two digits there are.
    trial.mTime = 200000.0f;
    trial.mTimeLimit[0] = trial.mTimeLimit[1] = -1.0f;
    fixture.frame();
    std::string total;
    for (const char* name : {"165_time_4", "166_time_5", "168_time_6", "169_time_7"})
        total += char('0' + fixture.item(name).mSprId - 233);
    EXPECT_EQ(total, "5958") << "107861 frames are 3598.98 seconds";
    // Only move() is called from here on: frame() ends with canDraw(), which takes the panel's
    // items off display, and the check for a visible panel would fail.
    fixture.cockpit().move();
    EXPECT_EQ(fixture.item("200_Trial_Time_Gage").mIsDisp, 1);
    fixture.mPda.mStatus = uIdPda00::StatusOpen;
    fixture.cockpit().move();
    EXPECT_EQ(fixture.item("200_Trial_Time_Gage").mIsDisp, 0);
    fixture.mPda.mStatus = 0;
    trial = {};
}

// The combo shows one less than the hit count, so 1 hit reads 000 and 5 hits read 004. The score
// stops at nine nines and the combo at 999. A larger value must be capped before it is split into
// digits, since the item count is fixed.
TEST(CockpitScorePanel, theScoreComboAndAddedScoreDrawTheirDigitsAndTheCapsHold) {
    const struct {
        u32 mTotal, mLast;
        u16 mHits;
        const char* mScore;
        const char* mCombo;
    } cases[] = {{1234, 50, 1, "000001234", "000"},
                 {1234567890, 7, 5, "999999999", "004"},
                 {0, 0, 1500, "000000000", "999"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mTotal);
        CockpitFixture fixture(3, scorePanelItems());
        cInfoGame::Chain& chain = fixture.info().mGame.mChain;
        chain.mTotal = c.mTotal;
        chain.mLastScore = c.mLast;
        chain.mHitCount = c.mHits;
        chain.mCount = 2;
        chain.mTimer = 100.0f;
        fixture.frame();
        std::string score, combo;
        char name[32];
        for (u32 i = 0; i < 9; ++i) {
            std::snprintf(name, sizeof(name), "%u_Score_Num_%u", 176 + i, i);
            // Digit 0 is sprite 40 for the score and 50 for the combo, as the layout has them.
            score += char('0' + fixture.item(name).mSprId - 40);
            if (i == 0) {
                // The first digit sits 95 left of the score window's place at x = 1000; the added
                // score's first digit sits 73 left of its own.
                EXPECT_EQ(fixture.item(name).mPosHDTV.mX, 1000 - 95);
                EXPECT_EQ(fixture.item(name).mColor, 0xFF102030u) << "score digit 0's colour";
            }
        }
        for (u32 i = 0; i < 3; ++i) {
            std::snprintf(name, sizeof(name), "%u_Combo_Num_%u", 185 + i, i);
            combo += char('0' + fixture.item(name).mSprId - 50);
        }
        EXPECT_EQ(score, c.mScore);
        EXPECT_EQ(combo, c.mCombo);
        EXPECT_EQ(fixture.item("188_Add_Num_0").mPosHDTV.mX, 1000 - 73);
        chain = {};
    }
}

TEST(CockpitScorePanel, theComboGaugeEasesTowardItsTimeAndTheFadesRiseWhileAComboRuns) {
    CockpitFixture fixture(3, scorePanelItems());
    cInfoGame::Chain& chain = fixture.info().mGame.mChain;
    chain.mCount = 3;
    chain.mTimer = 239.76f;  // a full gauge: 256
    fixture.frame();
    const s32 first = fixture.item("198_Combo_Time_Gage").mScaleHDTV.mW;
    // The gauge starts at 0 and keeps 0.4 of the distance to its target in each update: 256 -
    // 102.4 = 153.6, cut to 153. The second update brings it nearer without passing the target.
    EXPECT_EQ(first, s32(256 - 256 * 0.4f));
    fixture.frame();
    EXPECT_GT(fixture.item("198_Combo_Time_Gage").mScaleHDTV.mW, first);
    EXPECT_EQ(fixture.item("198_Combo_Time_Gage").mColor & 0x0000FF00, 164u << 8);
    EXPECT_EQ(fixture.item("172_Score_ComboMsg").mColor >> 24, 16u) << "8 a frame while the combo runs";
    // With the count at 0 the alpha no longer rises by 8 but is 8 x 2 = 16. A fade that had gone
    // on would be at 24 after this third frame, so the two rules can be told apart.
    chain.mCount = 0;
    chain.mTimer = 2.0f;
    fixture.frame();
    EXPECT_EQ(fixture.item("175_Score_Plus").mColor >> 24, 16u) << "an ended combo takes 8 x its time";
    chain = {};
}

// The layout holds the score items in all three runs, so only the game mode can make the
// difference. Move() is used alone because canDraw() would hide them.
TEST(CockpitScorePanel, onlyGameModeThreeShowsTheScorePanel) {
    for (const u32 mode : {0u, 2u, 3u}) {
        CockpitFixture fixture(mode, scorePanelItems());
        fixture.cockpit().move();
        EXPECT_EQ(fixture.item("170_Score_ScoreWin").mIsDisp, mode == 3 ? 1 : 0) << mode;
    }
}

// The trial and score panels are drawn by canDraw() itself. It then clears the items' display
// flags, or the general pass over the layout would draw them a second time. The next update must
// set the flags again, which is why two frames are checked.
TEST(CockpitPanels, theModePanelsDrawTheirItemsThemselvesSoTheLayoutsPassSkipsThem) {
    const struct {
        u32 mMode;
        std::vector<ItemSpec> mItems;
        const char* mpItem;
    } cases[] = {{2, trialPanelItems(), "200_Trial_Time_Gage"},
                 {2, trialPanelItems(), "161_time_0"},
                 {3, scorePanelItems(), "170_Score_ScoreWin"},
                 {3, scorePanelItems(), "176_Score_Num_0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpItem);
        CockpitFixture fixture(c.mMode, c.mItems);
        for (u32 frameNo = 0; frameNo < 2; ++frameNo) {
            fixture.cockpit().move();
            EXPECT_EQ(fixture.item(c.mpItem).mIsDisp, 1) << "shown by the update, frame " << frameNo;
            fixture.cockpit().canDraw(nullptr);
            EXPECT_EQ(fixture.item(c.mpItem).mIsDisp, 0) << "drawn once, frame " << frameNo;
        }
    }
}

namespace {

/// A cockpit in an online match whose data posts the test sets.
class PanelCockpit : public TestCockpit {
public:
    using TestCockpit::TestCockpit;
    // Stands in for the post data, so a test can set the count and the owners directly. The count
    // may exceed the table of 32, as one test does with 40.
    u32 dataPostNum() const override { return mPostNum; }
    // Posts past the table are reported as -1, which the panel treats as a free post, so the
    // test's own array is not read beyond its end.
    s32 dataPostTeam(u32 post) const override { return post < 32 ? mPostTeam[post] : -1; }
    u32 mPostNum = 0;
    s32 mPostTeam[32] = {};
};

std::vector<ItemSpec> teamPanelItems() {
    // The local player's row is authored at y 100 and the rows of the others at y 130. The
    // expected positions below are these places plus a row offset.
    return {{"148_datapost_0", 38, 300, 40},    {"149_datapost_1", 39, 300, 40},
            {"202_Egg_0", 40, 500, 40},         {"201_Egg_1", 41, 500, 40},
            {"142_gage_team", 42, 100, 100},    {"139_waku_team_0", 43, 100, 100},
            {"140_waku_team_1", 43, 100, 100},  {"143_mark_kojin", 44, 100, 100},
            {"155_stock_team", 45, 100, 100},   {"157_gage_team_1", 46, 100, 100},
            {"144_waku_tanin_0", 47, 100, 130}, {"145_waku_tanin_1", 47, 100, 130},
            {"146_mark_tanin", 48, 100, 130},   {"147_gage_tanin", 49, 100, 130},
            {"156_stock_kojin", 50, 100, 130},  {"158_gage_tanin_1", 51, 100, 130},
            {"141_mark_team", 52, 100, 200},    {"158_team_gage", 53, 100, 200},
            {"154_team_name_red", 54, 0, 0},    {"155_team_name_blue", 55, 0, 0},
            {"157_team_name_green", 56, 0, 0},  {"156_team_name_yellow", 57, 0, 0},
            {"159_foxflag", 58, 600, 100},      {"161_time_0", 233, 0, 0},
            {"162_time_1", 233, 0, 0},          {"163_time_2", 233, 0, 0},
            {"164_time_3", 233, 0, 0}};
}

/// The cockpit of an online match under rule mode `rule`; players `players` valid, each in team `team`.
struct PanelFixture : CockpitFixture {
    // The base fixture has already built an offline cockpit over the same player. The panel is a
    // second one with its own items, so panel tests look items up through panel() and not through
    // item(), which reads the first. Player i is put in team i modulo 4.
    explicit PanelFixture(s32 rule, u32 players = 2) : CockpitFixture(0, teamPanelItems()) {
        mpPanel = std::make_unique<PanelCockpit>(&mPlayer);
        sNetwork::spInstance->mNetFlags = sNetwork::NetFlagOnline;
        sNetRuleMediator& rules = *sNetRuleMediator::spInstance;
        rules.mSessionRule.gameRule = rule;
        // One member in each team makes all four count as present. A team with 0 members is ranked
        // last and its row is hidden.
        for (u32 k = 0; k < 4; ++k)
            rules.mSessionRule.teamMemberNum[k] = 1;
        for (u32 i = 0; i < players; ++i)
            setPlayer(i, s32(i % 4));
        // The first update comes after the rule and the players are set, so the panel is already
        // laid out for the rule when the test body starts.
        mpPanel->move();
    }
    // The panel is destroyed before the session rule and player records are cleared. All of these
    // are shared, so a rule left over here would put the next cockpit online.
    ~PanelFixture() {
        mpPanel.reset();
        sNetwork::spInstance->mNetFlags = 0;
        sNetRuleMediator& rules = *sNetRuleMediator::spInstance;
        rules.mSessionRule = {};
        rules.resetPersonalRules();
        info().mGame.mNetWork = {};
    }
    // Writes a fresh record, so a name set earlier for this slot is lost. A test that wants to
    // keep it reads the record, changes it and stores it again.
    void setPlayer(u32 slot, s32 team) {
        cPersonalRule rule;
        rule.isValid = 1;
        rule.teamKind = team;
        sNetRuleMediator::spInstance->setPersonalRule(rule, slot);
    }
    // Does for the panel what frame() does for the base cockpit. Frame() would leave the panel
    // untouched.
    void step() {
        mpPanel->move();
        mpPanel->canDraw(nullptr);
        mpPanel->drawExtra(nullptr);
        mMain.mSystemTimerVF += 1.0f;
    }
    PanelCockpit& panel() { return *mpPanel; }
    std::unique_ptr<PanelCockpit> mpPanel;
};

}  // namespace

TEST(CockpitTeamPanel, personalWarPotentialShowsStocksOf5001PointsAndTheRemainderAsABar) {
    PanelFixture fixture(1, 3);
    PanelCockpit& panel = fixture.panel();
    ASSERT_EQ(sNetwork::spInstance->getMyIndex(), 0u);
    const struct {
        s32 mPoints, mStock, mBar;
        bool mStockShown;
    } kCases[] = {{12000, 2, 306, true},
                  {0, 0, 0, false},
                  {-400, 0, 0, false},
                  {15000, 2, 767, true},
                  {5000, 0, 767, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mPoints);
        fixture.info().mGame.mNetWork.warPotentialPerson[1] = c.mPoints;
        fixture.step();
        EXPECT_EQ(panel.mStock[1], c.mStock);
        EXPECT_EQ(panel.mPanelRow[1][uIdCockpit00::PanelGauge1].mScaleHDTV.mW, c.mBar);
        EXPECT_EQ(panel.mPanelRow[1][uIdCockpit00::PanelStock].mIsDisp, c.mStockShown ? 1 : 0);
        EXPECT_EQ(panel.mPanelRow[1][uIdCockpit00::PanelFrame0].mIsDisp, 1);
    }
    // The local row has its own, brighter colours. Row 1 has the ones for all others, and its
    // gauge background is black.
    EXPECT_EQ(panel.mPanelRow[0][uIdCockpit00::PanelFrame0].mColor, 0xFFDC7800u) << "the local row";
    EXPECT_EQ(panel.mPanelRow[0][uIdCockpit00::PanelGauge1].mColor, 0xFF48A0B4u);
    EXPECT_EQ(panel.mPanelRow[1][uIdCockpit00::PanelFrame0].mColor, 0xFFA85800u);
    EXPECT_EQ(panel.mPanelRow[1][uIdCockpit00::PanelGauge1].mColor, 0xFF507098u);
    EXPECT_EQ(panel.mPanelRow[1][uIdCockpit00::PanelGauge].mColor, 0xFF000000u);
    EXPECT_EQ(panel.mPanelRow[3][uIdCockpit00::PanelFrame0].mIsDisp, 0) << "an inactive slot has no row";

    fixture.mMain.mStatusFlag = sVelderMain::StatusNoTeamPanel;
    fixture.step();
    EXPECT_EQ(panel.mPanelRow[0][uIdCockpit00::PanelFrame0].mIsDisp, 0);
}

namespace {
struct DrawnText {
    std::string mText;
    u32 mColour;
};
// The hook is a plain function and cannot capture a list, so the target is passed through this
// pointer. It is null outside the test that records, and the hook then drops the text.
std::vector<DrawnText>* spDrawn = nullptr;
void recordText(const char* text, const sMessage::Box&, const sMessage::TextStyle& style) {
    if (spDrawn)
        spDrawn->push_back({text, style.mColour});
}
/// The colour `text` was drawn in, or 0 when it was not drawn.
u32 drawnColour(const std::vector<DrawnText>& drawn, const std::string& text) {
    // The first match wins, so a text drawn twice gives its first colour. The 0 for an absent text
    // cannot be taken for a drawn one, since the colours used have a full alpha.
    for (const DrawnText& line : drawn) {
        if (line.mText == text)
            return line.mColour;
    }
    return 0;
}
}  // namespace

TEST(CockpitTeamPanel, playerNamesShowInTheirRowsAndLowRanksShowDashesUntilNamed) {
    PanelFixture fixture(1, 5);
    static constexpr const char* kNames[5] = {"Local", "Second", "Third", "Fourth", "Fifth"};
    for (u32 i = 0; i < 5; ++i) {
        cPersonalRule rule = sNetRuleMediator::spInstance->getPersonalRule(i);
        std::snprintf(rule.name, sizeof(rule.name), "%s", kNames[i]);
        sNetRuleMediator::spInstance->setPersonalRule(rule, i);
        // 1000, 900, 800, 700 and 600 rank the players in slot order. The first three ranks show
        // names, and the last two show the ten dashes that are counted below.
        fixture.info().mGame.mNetWork.warPotentialPerson[i] = 1000 - s32(i) * 100;
    }
    std::vector<DrawnText> drawn;
    spDrawn = &drawn;
    sMessage::spDrawTextHook = recordText;
    fixture.step();
    EXPECT_EQ(drawnColour(drawn, "Local"), 0xFFFFA500u) << "the local row in orange";
    EXPECT_EQ(drawnColour(drawn, "Third"), 0xFFFFFFFFu);
    EXPECT_EQ(drawnColour(drawn, "Fourth"), 0u);
    EXPECT_EQ(drawnColour(drawn, "Fifth"), 0u);
    EXPECT_EQ(
        std::count_if(drawn.begin(), drawn.end(), [](const DrawnText& d) { return d.mText == "----------"; }),
        2);

    // One frame at the top is enough for the name to be drawn and remembered. After falling back
    // to the last place the player keeps the name, while the fourth, who has not been named yet,
    // still has dashes.
    fixture.info().mGame.mNetWork.warPotentialPerson[4] = 5000;  // to the top, then back
    fixture.step();
    fixture.info().mGame.mNetWork.warPotentialPerson[4] = 0;
    // Emptied so that the checks see the last frame alone; the frame before also drew the fifth
    // name.
    drawn.clear();
    fixture.step();
    EXPECT_EQ(drawnColour(drawn, "Fifth"), 0xFFFFFFFFu) << "a name once drawn stays";
    EXPECT_EQ(drawnColour(drawn, "Fourth"), 0u);
    // Both the hook and the pointer are cleared because the list is a local. A text drawn after
    // the test would otherwise be written into a dead vector.
    sMessage::spDrawTextHook = nullptr;
    spDrawn = nullptr;
}

TEST(CockpitTeamPanel, swappedRanksSlideAtLeastOnePixelAFrameAndSnapAtTheirPlaces) {
    PanelFixture fixture(1, 3);
    PanelCockpit& panel = fixture.panel();
    cInfoGame::NetWork& net = fixture.info().mGame.mNetWork;
    net.warPotentialPerson[0] = 300;
    net.warPotentialPerson[1] = 200;
    net.warPotentialPerson[2] = 100;
    // Rows move a part of the way each update, so 60 updates give them time to settle.
    for (s32 i = 0; i < 60; ++i)
        fixture.step();
    // Not high-definition: h 20, rows below the local one 12 further.
    EXPECT_EQ(panel.mRowOffset[0], 0);
    // A row is 20 high and those below the local one get 12 more: rank 1 is at 20 + 12 = 32 and
    // rank 2 at 40 + 12 = 52.
    EXPECT_EQ(panel.mRowOffset[1], 32);
    EXPECT_EQ(panel.mRowOffset[2], 52);
    EXPECT_EQ(panel.mPanelRow[2][uIdCockpit00::PanelMark].mPosHDTV.mY, 130 + 52);

    net.warPotentialPerson[2] = 400;  // to the top
    s32 previous[3] = {panel.mRowOffset[0], panel.mRowOffset[1], panel.mRowOffset[2]};
    s32 frames = 0;
    while (panel.mRowOffset[2] != 0 && frames < 60) {
        fixture.step();
        ++frames;
        // At least one pixel per frame is what ends the slide. An easing step cut to whole pixels
        // would become 0 near the goal and the row would never arrive.
        EXPECT_LE(panel.mRowOffset[2], previous[2] - 1) << frames;
        EXPECT_GE(panel.mRowOffset[0], previous[0]);
        for (u32 r = 0; r < 3; ++r)
            previous[r] = panel.mRowOffset[r];
    }
    EXPECT_GT(frames, 3) << "the row slides over several frames";
    EXPECT_EQ(panel.mPlayerRank[2], 0);
    for (s32 i = 0; i < 60; ++i)
        fixture.step();
    // The extra 12 apply only below the local row. The local row at rank 1 is at 20, and the row
    // after it at 40 + 12 = 52.
    EXPECT_EQ(panel.mRowOffset[0], 20) << "the local row now ranks second";
    EXPECT_EQ(panel.mRowOffset[1], 52);

    fixture.mMain.mIsHiDef = true;
    for (s32 i = 0; i < 60; ++i)
        fixture.step();
    // In high definition a row is 14 high and the gap 6, so rank 2 is at 34. The flag is turned
    // off again right after.
    EXPECT_EQ(panel.mRowOffset[1], 2 * 14 + 6);
    fixture.mMain.mIsHiDef = false;
}

TEST(CockpitTeamPanel, aTeamTakingAllPostsButOneStartsTheBlinkOnce) {
    PanelFixture fixture(2, 4);
    PanelCockpit& panel = fixture.panel();
    panel.mPostNum = 4;
    // Team 0 has two of the four posts, the third is free and team 1 has the last. One more for
    // team 0 makes three, all posts but one, which is what starts the blink.
    const s32 start[4] = {0, 0, -1, 1};
    std::copy(start, start + 4, panel.mPostTeam);
    fixture.step();
    EXPECT_EQ(panel.mPanelBlinkTimer, 0.0f);
    // Each post uses two neighbouring items, so post 2 is at 4 and 5 and post 3 at 6 and 7. A held
    // post takes the sprites 216 and 217; a free one keeps 38 and 39 from the layout and is grey.
    EXPECT_EQ(panel.mDataPost[0][0].mSprId, 216);
    EXPECT_EQ(panel.mDataPost[0][1].mSprId, 217);
    EXPECT_EQ(panel.mDataPost[0][0].mColor, 0xFFE04040u);
    EXPECT_EQ(panel.mDataPost[0][6].mColor, 0xFF4080E0u);
    EXPECT_EQ(panel.mDataPost[0][4].mSprId, 38) << "a free post";
    EXPECT_EQ(panel.mDataPost[0][5].mSprId, 39);
    EXPECT_EQ(panel.mDataPost[0][4].mColor, 0xFF808080u);
    EXPECT_EQ(panel.mDataPost[1][0].mColor, 0xFF702020u) << "the row below in the dark shade";
    EXPECT_EQ(panel.mDataPost[1][4].mColor, 0xFF404040u);
    EXPECT_EQ(panel.mDataPost[0][8].mIsDisp, 0) << "only the posts there are";

    panel.mPostTeam[2] = 0;  // the third post
    fixture.step();
    // The timer has its full value after the update that sees the change, and 150 further updates
    // bring it to 0.
    EXPECT_EQ(panel.mPanelBlinkTimer, uIdCockpit00::kPanelBlinkTime);
    s32 yellow = 0, frames = 0;
    while (panel.mPanelBlinkTimer > 0.0f && frames < 400) {
        fixture.step();
        ++frames;
        yellow += panel.mDataPost[0][0].mColor == 0xFFE0E040u ? 1 : 0;
        // All posts of the team have to change colour together, the newly taken one included, so
        // the two comparisons must agree in every frame.
        EXPECT_EQ(panel.mDataPost[0][4].mColor == 0xFFE0E040u, panel.mDataPost[0][0].mColor == 0xFFE0E040u);
    }
    EXPECT_EQ(frames, 150);
    EXPECT_GT(yellow, 40);
    EXPECT_LT(yellow, 110);
    // The team still holds three posts. The blink depends on reaching that number and not on
    // having it, or it would start again as soon as it ended.
    for (s32 i = 0; i < 20; ++i)
        fixture.step();
    EXPECT_EQ(panel.mPanelBlinkTimer, 0.0f) << "not again while the holding stays";
    EXPECT_EQ(panel.mDataPost[0][0].mColor, 0xFFE04040u);
}

TEST(CockpitTeamPanel, dataPostCopiesComeInPairsAndEggsUnderTheEggRules) {
    // Rule 2 has data posts; 9 and 11 use the egg pictures, which have their own base at x = 500.
    // The pairs are 24 apart, so the third pair is at 348 or 548. The second set lies 50 below the
    // first, at y 90.
    for (const s32 rule : {2, 9, 11}) {
        SCOPED_TRACE(rule);
        PanelFixture fixture(rule);
        const PanelCockpit& panel = fixture.panel();
        const bool egg = rule >= 9;
        for (u32 k = 0; k < uIdCockpit00::kDataPostPairNum; ++k) {
            const uSprMap& first = panel.mDataPost[0][k * 2];
            const uSprMap& second = panel.mDataPost[0][k * 2 + 1];
            EXPECT_EQ(first.mSprId, egg ? 40 : 38);
            EXPECT_EQ(second.mSprId, egg ? 41 : 39);
            EXPECT_EQ(first.mPrio, 65u);
            // The second picture of a pair has the lower priority, 64 against 65, so the order
            // within a pair is fixed although both have the same place.
            EXPECT_EQ(second.mPrio, 64u);
            EXPECT_EQ(first.mBasePosHDTV.mX, (egg ? 500 : 300) + 24 * s32(k));
            EXPECT_EQ(panel.mDataPost[1][k * 2].mBasePosHDTV.mY, 40 + 50);
            EXPECT_EQ(panel.mDataPost[1][k * 2].mBasePosHDTV.mX, first.mBasePosHDTV.mX);
        }
    }
}

TEST(CockpitTeamPanel, teamWarPotentialFillsTheGaugeAndShowsTheFoxFlag) {
    PanelFixture fixture(3);
    PanelCockpit& panel = fixture.panel();
    sNetRuleMediator::spInstance->mSessionRule.foxTeam = 1;
    // The points of the fox team are what counts, here team 1's, although the local player is in
    // team 0. The full gauge is 768, so half gives 384.
    fixture.info().mGame.mNetWork.warPotentialTeam[1] = 2500;  // half of the goal's hundredth
    fixture.step();
    EXPECT_EQ(panel.mTeamFrame[uIdCockpit00::PanelGauge1].mScaleHDTV.mW, 384);
    EXPECT_EQ(panel.mTeamFrame[uIdCockpit00::PanelFrame0].mColor, 0xFFE04040u);
    ASSERT_NE(panel.mpFoxFlag, nullptr);
    EXPECT_EQ(panel.mpFoxFlag->mIsDisp, 1);
    sNetRuleMediator::spInstance->mSessionRule.foxTeam = 0;
}

TEST(CockpitTeamPanel, teamPointsRankTheTeamRowsAndTheLocalMarkerTakesItsColour) {
    const s32 points[4] = {100, 400, 300, 200};
    {
        // The inner scope destroys this fixture before the next one is built. Its destructor takes
        // the session offline and clears the rules, which would otherwise undo what the second
        // fixture sets up.
        PanelFixture fixture(0, 4);
        PanelCockpit& panel = fixture.panel();
        std::copy(points, points + 4, fixture.info().mGame.mNetWork.warPotentialTeam);
        for (s32 i = 0; i < 60; ++i)
            fixture.step();
        EXPECT_EQ(panel.mTeamRank[1], 0);
        EXPECT_EQ(panel.mTeamRank[0], 3);
        EXPECT_EQ(panel.mTeamRowOffset[1], 0);
        // Rank 3 with 18 a row gives 54. The gap of 6 is added only to rows below the local team,
        // not to the local team's own row.
        EXPECT_EQ(panel.mTeamRowOffset[0], 3 * 18) << "the local team itself";
        EXPECT_EQ(panel.mTeamItem[0][uIdCockpit00::TeamMarkItem].mColor, 0xFFE04040u);
        EXPECT_EQ(panel.mTeamItem[2][uIdCockpit00::TeamNameItem].mPosHDTV.mX, 100);
    }
    PanelFixture fixture(5, 4);
    PanelCockpit& panel = fixture.panel();
    // Rule 5 ranks by another count than rule 0. With 500, team 0 now leads, and team 1's row gets
    // 18 + 6 = 24.
    std::copy(points, points + 4, fixture.info().mGame.mNetWork.kfpCountTeam);
    fixture.info().mGame.mNetWork.kfpCountTeam[0] = 500;
    for (s32 i = 0; i < 60; ++i)
        fixture.step();
    EXPECT_EQ(panel.mTeamRowOffset[0], 0);
    EXPECT_EQ(panel.mTeamRowOffset[1], 18 + 6) << "below the local team";
    // The gauge bit removes the bars alone; the team names must stay readable.
    fixture.mMain.mStatusFlag = sVelderMain::StatusNoGauges;
    fixture.step();
    EXPECT_EQ(panel.mTeamItem[1][uIdCockpit00::TeamGaugeItem].mIsDisp, 0);
    EXPECT_EQ(panel.mTeamItem[1][uIdCockpit00::TeamNameItem].mIsDisp, 1);
}

// Rule, team, fox team and post owner come from other machines and may have any value. Each row
// puts at least one of them outside its table or at its edge, and the panel has to get through two
// updates with it.
TEST(CockpitTeamPanel, recordsFromOtherMachinesNeverIndexPastTheTables) {
    const struct {
        s32 mRule, mTeam;
        u32 mPosts;
        s32 mPostTeam;
    } kCases[] = {{12, 0, 0, 0},  {-1, 0, 0, 0}, {99, 0, 0, 0},  {2, 7, 4, 7},  {2, -3, 4, -3},
                  {2, 0, 40, 0},  {1, 9, 0, 0},  {0, 4, 0, 0},   {5, -2, 0, 0}, {6, 5, 20, 5},
                  {11, 0, 16, 0}, {9, 8, 0, 0},  {10, 12, 0, 0}, {3, 0, 0, 0},  {7, 6, 0, 0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mRule);
        SCOPED_TRACE(c.mTeam);
        PanelFixture fixture(c.mRule, 16);
        PanelCockpit& panel = fixture.panel();
        for (u32 i = 0; i < 16; ++i)
            fixture.setPlayer(i, c.mTeam);
        panel.mPostNum = c.mPosts;
        for (s32& team : panel.mPostTeam)
            team = c.mPostTeam;
        sNetRuleMediator::spInstance->mSessionRule.foxTeam = c.mTeam;
        // A NaN among the times must not upset the ranking: each comparison with it is false, so a
        // sort that relies on a strict order could run past its range.
        fixture.info().mGame.mNetWork.GHEggKeepTime[3] = std::numeric_limits<f32>::quiet_NaN();
        fixture.step();
        fixture.step();
        if (c.mRule == 2 && (c.mPostTeam < 0 || c.mPostTeam > 3)) {
            EXPECT_EQ(panel.mDataPost[0][0].mColor, 0xFF808080u) << "an unknown team is grey";
            EXPECT_EQ(panel.mDataPost[1][0].mColor, 0xFF404040u);
        }
        // Rules 0 to 11 are known. Anything else is stored as -1, which gives later code one value
        // to test before it uses the rule as an index.
        if (c.mRule < 0 || c.mRule > 11) {
            EXPECT_EQ(panel.mPanelRule, -1);
        }
        sNetRuleMediator::spInstance->mSessionRule.foxTeam = 0;
    }
}

TEST(CockpitTeamPanel, signedNumbersAndTeamTimesAreFormattedAsTheRowsShowThem) {
    const struct {
        s32 mValue, mWidth;
        bool mZero;
        const char* mpText;
    } kSigned[] = {{42, 4, true, "+0042"},
                   {-42, 4, false, "-  42"},
                   {7, -1, false, "7"},
                   {-7, -1, true, "-7"},
                   {0, 2, true, "+00"},
                   {123456, 3, true, "+123456"},
                   {INT32_MIN, 2, true, "-2147483648"}};
    for (const auto& c : kSigned) {
        char text[16];
        uIdCockpit00::formatSigned(c.mValue, c.mWidth, c.mZero, text);
        EXPECT_STREQ(text, c.mpText) << c.mValue;
    }
    const struct {
        f32 mFrames;
        // Parts of a second are rounded up at 30 frames each: 1 frame is 1 s, 30 are still 1 and
        // 31 are 2. This differs from the trial clock, which cuts. The cap of 5999 is 99 minutes
        // and 59 seconds, the most that four digits show, and NaN gives 0.
        s32 mSeconds;
    } kTimes[] = {{0.0f, 0},   {1.0f, 1},      {29.9f, 1},
                  {30.0f, 1},  {31.0f, 2},     {1768.0f, 59},
                  {-50.0f, 0}, {1.0e9f, 5999}, {std::numeric_limits<f32>::quiet_NaN(), 0}};
    for (const auto& c : kTimes)
        EXPECT_EQ(uIdCockpit00::teamTimeSeconds(c.mFrames), c.mSeconds) << c.mFrames;
}

namespace {

std::vector<ItemSpec> weaponPanelItems() {
    // The places matter for the slide test: the pick-up frame at (900, 520) and the third weapon's
    // at (1000, 400) are where a new right weapon starts from. The frame height of 200 and the
    // shrinking items' 100 and 70 are the limits that the animations run into.
    return {{"089_wpwaku_right0", 0, 1000, 400},
            {"get_waku_right", 0, 900, 520, 256, 200},
            {"weaponill_get_right", 0, 900, 520},
            {"weaponname_get_right", 0, 900, 540},
            {"tamaget_right_3", 40, 920, 540},
            {"tamaget_right_2", 40, 940, 540},
            {"tamaget_right_1", 40, 960, 540},
            {"106_mugen_rightget", 0, 940, 540},
            {"get_waku_left", 0, 700, 520, 256, 200},
            {"weaponill_get_left", 0, 700, 520},
            {"weaponname_get_left", 0, 700, 540},
            {"tamaget_left_3", 40, 720, 540},
            {"tamaget_left_2", 40, 740, 540},
            {"tamaget_left_1", 40, 760, 540},
            {"103_mugen_leftget", 0, 740, 540},
            {"087_wpwaku80_left_0", 0, 600, 400},
            {"116_weapon_right_anim", 0, 1000, 600, 256, 100},
            {"115_weapon_left_anim", 0, 800, 600, 256, 70}};
}

/// A live weapon unit of `id` with `rounds`.
std::unique_ptr<uWeapon> makeWeapon(u8 id, s16 rounds) {
    auto weapon = std::make_unique<uWeapon>();
    weapon->setState(cUnit::StateAlive);
    // The group is what makes the unit a pick-up candidate: the same pointer with a mech's group
    // is ignored.
    weapon->mGroup = uCharacter::GroupWeapon;
    weapon->mId = id;
    weapon->mBulletMax = rounds;
    return weapon;
}

}  // namespace

TEST(CockpitWeaponPanel, pickupCandidatesShowInTheirPanelsAndTheFrameGrowsFromNothing) {
    CockpitFixture fixture(0, weaponPanelItems());
    TestCockpit& cockpit = fixture.cockpit();
    auto first = makeWeapon(3, 25);
    auto second = makeWeapon(5, 7);
    // The first candidate goes to the left panel. The second one, mpRideReservedRg, can also hold
    // something other than a weapon, so its group has to be checked first.
    fixture.mpChar->mpGetReservedWep = first.get();
    fixture.frame();
    EXPECT_EQ(fixture.item("weaponill_get_left").mIsDisp, 1);
    EXPECT_EQ(fixture.item("weaponill_get_left").mSprId, 62);
    EXPECT_EQ(fixture.item("tamaget_left_2").mSprId, 42);
    EXPECT_EQ(fixture.item("get_waku_left").mPrio, 65u);
    EXPECT_EQ(fixture.item("get_waku_right").mIsDisp, 0) << "no second candidate";
    // The frame's height grows by 64 an update: 64, 128, 192, and then it stops at the layout's
    // 200 and not at 256.
    const s32 kGrowth[] = {128, 192, 200, 200};
    EXPECT_EQ(fixture.item("get_waku_left").mScaleHDTV.mH, 64);
    for (const s32 height : kGrowth) {
        fixture.frame();
        EXPECT_EQ(fixture.item("get_waku_left").mScaleHDTV.mH, height);
    }
    // The growth starts over because the pointer differs from the one seen in the last update,
    // though both units are weapons.
    fixture.mpChar->mpGetReservedWep = second.get();  // another candidate restarts the frame
    fixture.frame();
    EXPECT_EQ(fixture.item("get_waku_left").mScaleHDTV.mH, 64);
    EXPECT_EQ(fixture.item("weaponill_get_left").mSprId, 64);

    const struct {
        const char* mpName;
        u8 mSecondId;
        u8 mSecondGroup;
        bool mLeft, mRight;
        u16 mLeftPicture;
    } kCases[] = {{"a second weapon on the right", 4, uCharacter::GroupWeapon, true, true, 64},
                  {"a second weapon 8 takes the left", 8, uCharacter::GroupWeapon, true, false, 67},
                  {"a mech is no candidate", 4, uCharacter::GroupMech, true, false, 64}};
    auto other = makeWeapon(0, 9);
    other->mType = 42;  // no row of the type table
    fixture.mpChar->mpRideReservedRg = other.get();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mpName);
        other->mId = c.mSecondId;
        other->mGroup = c.mSecondGroup;
        fixture.frame();
        EXPECT_EQ(fixture.item("weaponill_get_left").mIsDisp, c.mLeft ? 1 : 0);
        EXPECT_EQ(fixture.item("weaponill_get_right").mIsDisp, c.mRight ? 1 : 0);
        EXPECT_EQ(fixture.item("weaponill_get_left").mSprId, c.mLeftPicture);
    }
    // Both weapons die before the fixture, so the character must let go of them. The frame after
    // this shows that the cockpit forgets its remembered candidate too.
    fixture.mpChar->mpGetReservedWep = nullptr;
    fixture.mpChar->mpRideReservedRg = nullptr;
    fixture.frame();
    EXPECT_EQ(fixture.item("get_waku_left").mIsDisp, 0);
    EXPECT_EQ(cockpit.mpPickupSeen[0], nullptr);
}

TEST(CockpitWeaponPanel, aNewRightWeaponSlidesHomeAndALeftChangeShrinksItsItem) {
    CockpitFixture fixture(0, weaponPanelItems());
    TestCockpit& cockpit = fixture.cockpit();
    auto rifle = makeWeapon(3, 25);
    auto pistol = makeWeapon(1, -1);
    auto third = makeWeapon(5, 4);
    fixture.mpChar->mpWp[0] = rifle.get();
    // The right hand is slot 0 and the third weapon has the last slot. The panel compares both
    // with the previous update to decide where a new weapon came from.
    fixture.mpChar->mpWp[uCharacter::kWeaponSlotNum - 1] = third.get();
    fixture.frame();
    EXPECT_EQ(cockpit.mIsSliding, 0) << "nothing slides on the first update";
    fixture.frame();

    const struct {
        const char* mpName;
        uWeapon* mpRight;
        uWeapon* mpThird;
        s32 mFromX, mFromY;  // the frame's start, minus its home (1000, 600)
    } kCases[] = {{"a picked-up weapon comes from the pick-up panel", pistol.get(), third.get(), -100, -80},
                  {"a swap comes from the third panel", third.get(), pistol.get(), 0, -200}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mpName);
        fixture.mpChar->mpWp[0] = c.mpRight;
        fixture.mpChar->mpWp[uCharacter::kWeaponSlotNum - 1] = c.mpThird;
        fixture.frame();
        ASSERT_EQ(cockpit.mIsSliding, 1);
        const uSprMap& frame = fixture.item("weapon_waku_right");
        // The first step already moved a fifth.
        EXPECT_EQ(frame.mPosHDTV.mX, 1000 + c.mFromX - c.mFromX / 5);
        // The slide closes a fifth of the distance in the first update: from 520 to 536 for the
        // pick-up and from 400 to 440 for the swap. The other items of the panel keep their
        // distance to the frame.
        EXPECT_EQ(frame.mPosHDTV.mY, 600 + c.mFromY - c.mFromY / 5);
        EXPECT_EQ(fixture.item("weaponname_right").mPosHDTV.mY - frame.mPosHDTV.mY, 20)
            << "the panel follows";
        EXPECT_EQ(fixture.item("116_weapon_right_anim").mScaleHDTV.mH, 100 - 32);
        s32 previous = std::abs(frame.mPosHDTV.mY - 600) + std::abs(frame.mPosHDTV.mX - 1000);
        s32 frames = 0;
        while (cockpit.mIsSliding && frames < 100) {
            fixture.frame();
            ++frames;
            const s32 left = std::abs(frame.mPosHDTV.mY - 600) + std::abs(frame.mPosHDTV.mX - 1000);
            // The rest has to shrink in every frame, or the slide could stop short of home with
            // mIsSliding still set.
            EXPECT_LT(left, previous) << frames;
            previous = left;
        }
        EXPECT_EQ(frame.mPosHDTV.mX, 1000);
        EXPECT_EQ(frame.mPosHDTV.mY, 600);
        EXPECT_EQ(fixture.item("tamakazu_right_1").mPosHDTV.mX, 1140);
        EXPECT_EQ(fixture.item("116_weapon_right_anim").mIsDisp, 0);
    }

    fixture.mpChar->mpWp[1] = rifle.get();
    fixture.frame();
    // The item loses 32 an update: 38, 6, and then 0, since 70 - 96 would be negative. It is
    // hidden once it has no height.
    const s32 kHeights[] = {70 - 32, 70 - 64, 0};
    EXPECT_EQ(fixture.item("115_weapon_left_anim").mScaleHDTV.mH, kHeights[0]);
    EXPECT_EQ(fixture.item("115_weapon_left_anim").mIsDisp, 1);
    for (u32 i = 1; i < 3; ++i) {
        fixture.frame();
        EXPECT_EQ(fixture.item("115_weapon_left_anim").mScaleHDTV.mH, kHeights[i]);
    }
    EXPECT_EQ(fixture.item("115_weapon_left_anim").mIsDisp, 0);
    EXPECT_EQ(cockpit.mIsSliding, 0) << "a left change does not slide the right panel";
    for (u32 slot = 0; slot < 2; ++slot)
        fixture.mpChar->mpWp[slot] = nullptr;
    fixture.mpChar->mpWp[uCharacter::kWeaponSlotNum - 1] = nullptr;
}

namespace {

/// Objective markers in the game info and an active local slot, for the fixture's life.
struct ObjectiveMarkers {
    /// `player` as the active slot 0.
    explicit ObjectiveMarkers(cPlayer& player) : mpPrevious(sAreaManager::getInstance()->mpPlayer[0]) {
        // Puts the fixture's player into slot 0 and marks it active, because the objective
        // functions look for the local player there. The previous entry is kept for the
        // destructor.
        sAreaManager::getInstance()->mpPlayer[0] = &player;
        player.mInfo.mPlayStatus |= cPlayer::StatusActive;
        // The stage word holds the chapter above the stage: 0x100100 is chapter 1, 0x140100 has
        // stage 0x401 and 0x000100 has no chapter.
        aVelderGame::mMissionStageNo = 0x100100;  // chapter 1
    }
    ~ObjectiveMarkers() {
        // Goes before the slot is put back, because getSlot(0) must still find the player whose
        // flag was set. Declare this object after the fixture, so that it is destroyed while that
        // player exists.
        cPlayer::getSlot(0)->mInfo.mPlayStatus &= ~u32(cPlayer::StatusActive);
        sAreaManager::getInstance()->mpPlayer[0] = mpPrevious;
        aVelderGame::mMissionStageNo = 0;
        for (auto& marker : sInfoManager::spInstance->mGame.mObjectiveMarker)
            marker = {};
    }
    /// Marker `index` of order `order` at `pos`, shown and not finished.
    uCharacter& add(u32 index, u32 order, const ZeVector3& pos) {
        auto& unit = mUnits[index];
        unit = std::make_unique<uCharacter>();
        unit->setState(cUnit::StateAlive);
        // The marker's order is kept in the unit's second work value, and the game looks for
        // objectives by that number, not by the index in the table.
        unit->setUserWork(1, order);
        unit->setPos(pos);
        sInfoManager::spInstance->mGame.mObjectiveMarker[index] = {unit.get(), 1, 0};
        return *unit;
    }
    cPlayer* mpPrevious;
    std::unique_ptr<uCharacter> mUnits[cInfoGame::kObjectiveMarkerNum];
};

}  // namespace

TEST(CockpitObjective, theNextObjectiveFollowsTheHighestOrderNearThePoint) {
    CockpitFixture fixture;
    ObjectiveMarkers markers(fixture.mPlayer);
    sInfoManager& info = *sInfoManager::spInstance;
    cInfoGame& game = info.mGame;
    markers.add(0, 1, {100, 0, 0});
    // At (9000, 4000) the distance is 9849, just within the range. This makes 2 the highest order
    // near the origin, and the next objective is the one with order 3, wherever it is. Order 7 is
    // too far away to count.
    markers.add(1, 2, {9000, 0, 4000});  // within 10,000
    markers.add(2, 3, {30000, 0, 0});
    markers.add(3, 7, {20000, 0, 0});  // far: not the highest near
    EXPECT_EQ(game.getNearObjectiveOrder({0, 0, 0}), 2);
    ZeVector3 next;
    ASSERT_TRUE(info.getNextObjectivePos(next, {0, 0, 0}));
    EXPECT_EQ(next.x, 30000.0f);

    const struct {
        const char* mpName;
        u32 mIndex;
        u8 mShown, mFinished;
        u8 mHighest;
    } kCases[] = {{"a finished marker does not count", 1, 1, 1, 1},
                  {"a hidden marker does not count", 1, 0, 0, 1},
                  {"shown again", 1, 1, 0, 2}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mpName);
        game.mObjectiveMarker[c.mIndex].mIsShown = c.mShown;
        game.mObjectiveMarker[c.mIndex].mIsFinished = c.mFinished;
        EXPECT_EQ(game.getNearObjectiveOrder({0, 0, 0}), c.mHighest);
    }
    EXPECT_EQ(game.getNearObjectiveOrder({0, 0, -10000}), 255) << "exactly 10,000 away is not near";
    // Without its top bit 0x83 would be 3, an order that exists, so the bit itself must be what
    // refuses it. 255 as an answer means that no marker is near.
    EXPECT_FALSE(info.getObjectivePos(next, 0x83)) << "bit 0x80";
    EXPECT_FALSE(info.getObjectivePos(next, 5)) << "no such order";
    // The next order is the near one plus one, 2 + 1 = 3. When that unit is going away there is no
    // next objective; the search does not pass on to order 7.
    markers.mUnits[2]->setState(cUnit::StateKillRequested);
    EXPECT_FALSE(info.getNextObjectivePos(next, {0, 0, 0})) << "the next one is gone";
    sNetwork::spInstance->mNetFlags = sNetwork::NetFlagOnline;
    EXPECT_EQ(game.getNearObjectiveOrder({0, 0, 0}), 255) << "online";
    sNetwork::spInstance->mNetFlags = 0;
    cPlayer::getSlot(0)->mInfo.mPlayStatus &= ~u32(cPlayer::StatusActive);
    EXPECT_FALSE(info.getObjectivePos(next, 1)) << "no local player";
}

TEST(CockpitObjective, theOfflineArrowFadesInToAtMost224AndNeedsAChapter) {
    CockpitFixture fixture(0, {{"109_mokutekichi", 30, 0, 0}});
    TestCockpit& cockpit = fixture.cockpit();
    ObjectiveMarkers markers(fixture.mPlayer);
    markers.add(0, 1, {100, 0, 0});
    // The marker with order 1 is near, so the arrow aims at order 2. At 15000 it is outside the
    // near range and stays the next one.
    markers.add(1, 2, {0, 0, 15000});  // the next one, beyond the near range
    const uSprMap& arrow = fixture.item("109_mokutekichi");
    s32 previous = 0;
    for (s32 i = 0; i < 40; ++i) {
        fixture.frame();
        EXPECT_EQ(arrow.mIsDisp, 1);
        EXPECT_LE(cockpit.mObjectiveAlpha, 224);
        // The alpha rises by 8 a frame and reaches 224 after 28 of the 40 frames; the rest show
        // that it stays there.
        EXPECT_EQ(cockpit.mObjectiveAlpha, std::min(previous + 8, 224));
        EXPECT_EQ(arrow.mColor >> 24, cockpit.mObjectiveAlpha);
        previous = cockpit.mObjectiveAlpha;
    }
    const u16 ahead = arrow.mRot;
    markers.mUnits[1]->setPos({0, 0, -15000});
    fixture.frame();
    // A full turn is 4096, so half of it is 2048. The mask keeps the difference positive when the
    // angle has wrapped round, and one unit is left for rounding.
    EXPECT_NEAR((arrow.mRot - ahead) & 0xFFF, 2048, 1) << "a target behind turns the arrow half round";

    const struct {
        const char* mpName;
        u32 mWord;
    } kHidden[] = {{"chapter bits 0", 0x000100}, {"stage 0x401", 0x140100}, {"stage 0x402", 0x140200}};
    for (const auto& c : kHidden) {
        SCOPED_TRACE(c.mpName);
        aVelderGame::mMissionStageNo = c.mWord;
        // Long enough for the arrow to fade away completely. The fade-in then starts from 0 again,
        // with 8 after the first frame, which shows that the alpha was not merely hidden.
        for (s32 i = 0; i < 40; ++i)
            fixture.frame();
        EXPECT_EQ(arrow.mIsDisp, 0);
        EXPECT_EQ(cockpit.mObjectiveAlpha, 0);
        aVelderGame::mMissionStageNo = 0x100100;
        fixture.frame();
        EXPECT_EQ(cockpit.mObjectiveAlpha, 8);
        EXPECT_EQ(arrow.mIsDisp, 1);
    }
}

TEST(CockpitObjective, onlineUnderRuleSixTheArrowPointsAtOrderZeroWithItsHeightFactor) {
    CockpitFixture fixture(0, {{"109_mokutekichi", 30, 0, 0}});
    TestCockpit& cockpit = fixture.cockpit();
    ObjectiveMarkers markers(fixture.mPlayer);
    uCharacter& goal = markers.add(0, 0, {0, 0, 3000});
    sNetwork::spInstance->mNetFlags = sNetwork::NetFlagOnline;
    sNetRuleMediator::spInstance->mSessionRule.gameRule = 6;
    const struct {
        f32 mHeight;
        u8 mAlpha;
    } kCases[] = {{0.0f, 255}, {-799.0f, 255}, {2900.0f, 127}, {-5000.0f, 51}, {9000.0f, 51}};
    const uSprMap& arrow = fixture.item("109_mokutekichi");
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mHeight);
        goal.setPos({0, c.mHeight, 3000});
        fixture.frame();
        EXPECT_EQ(cockpit.mObjectiveAlpha, c.mAlpha);
        EXPECT_EQ(arrow.mIsDisp, 1);
    }
    sNetRuleMediator::spInstance->mSessionRule.gameRule = 5;
    fixture.frame();
    EXPECT_EQ(arrow.mIsDisp, 0) << "other rules have no target";
    sNetRuleMediator::spInstance->mSessionRule.gameRule = 0;
    sNetwork::spInstance->mNetFlags = 0;
}

TEST(CockpitTeamPanel, eggTimesFillThePlayerBarsAndEggsStillToDeliverRankTheTeamsLowestFirst) {
    {
        PanelFixture fixture(10, 3);
        PanelCockpit& panel = fixture.panel();
        // The gauge's full value is set by hand, so the shares are simple: 100 of 1000 gives 76,
        // 400 gives 307, and 2000 is held at the full 768. Here the longest time ranks first.
        for (f32& max : panel.mGaugeMax)
            max = 1000.0f;
        const f32 keep[3] = {100.0f, 400.0f, 2000.0f};
        std::copy(keep, keep + 3, fixture.info().mGame.mNetWork.GHEggKeepTime);
        fixture.step();
        const u8 kRanks[3] = {2, 1, 0};
        const s32 kBars[3] = {76, 307, 768};  // a share of the gauge, full past it
        for (u32 r = 0; r < 3; ++r) {
            EXPECT_EQ(panel.mPlayerRank[r], kRanks[r]) << r;
            EXPECT_EQ(panel.mPanelRow[r][uIdCockpit00::PanelGauge1].mScaleHDTV.mW, kBars[r]) << r;
            EXPECT_EQ(panel.mPanelRow[r][uIdCockpit00::PanelStock].mIsDisp, 0) << "egg times have no stocks";
        }
        for (f32& time : fixture.info().mGame.mNetWork.GHEggKeepTime)
            time = 0.0f;
    }
    PanelFixture fixture(9, 4);
    PanelCockpit& panel = fixture.panel();
    cInfoGame::NetWork& net = fixture.info().mGame.mNetWork;
    // What counts is carried minus delivered: 3, 1, 1 and 5. The smallest ranks first, and teams 1
    // and 2 keep their order at 1 each.
    const s32 carried[4] = {3, 1, 3, 5}, delivered[4] = {0, 0, 2, 0};
    std::copy(carried, carried + 4, net.GHEggCarryNumTeam);
    std::copy(delivered, delivered + 4, net.dataPostCountTeam);
    for (s32 i = 0; i < 200; ++i)
        fixture.step();
    const u8 kRanks[4] = {2, 0, 1, 3};  // 3, 1, 1 and 5 still to deliver; equals keep their order
    for (u32 k = 0; k < 4; ++k)
        EXPECT_EQ(panel.mTeamRank[k], kRanks[k]) << k;
    EXPECT_EQ(panel.mTeamRowOffset[0], 2 * 32);
    EXPECT_EQ(panel.mTeamRowOffset[1], 0);
}

TEST(CockpitTeamPanel, teamTimesRankLowestFirstAndANewHolderOfPostZeroBlinks) {
    PanelFixture fixture(6, 4);
    PanelCockpit& panel = fixture.panel();
    const f32 times[4] = {900.0f, 300.0f, 600.0f, 0.0f};
    std::copy(times, times + 4, fixture.info().mGame.mTeamKeepTime);
    // Team 2 has 600, which would rank it between 300 and 900, but with no members it goes last
    // and its row is hidden.
    sNetRuleMediator::spInstance->mSessionRule.teamMemberNum[2] = 0;  // an absent team ranks last
    panel.mPostNum = 1;
    panel.mPostTeam[0] = 1;
    // 200 updates let the rows settle and also outlast the 150 of the blink that the first holder
    // started.
    for (s32 i = 0; i < 200; ++i)
        fixture.step();
    const u8 kRanks[4] = {2, 1, 3, 0};
    for (u32 k = 0; k < 4; ++k)
        EXPECT_EQ(panel.mTeamRank[k], kRanks[k]) << k;
    EXPECT_EQ(panel.mTeamRowOffset[0], 2 * 32);
    EXPECT_EQ(panel.mTeamItem[2][uIdCockpit00::TeamMarkItem].mIsDisp, 0);
    EXPECT_EQ(panel.mTeamItem[1][uIdCockpit00::TeamMarkItem].mSprId, 216) << "the holder's row";
    EXPECT_EQ(panel.mTeamItem[0][uIdCockpit00::TeamMarkItem].mSprId, 38);
    EXPECT_EQ(panel.mPanelBlinkTimer, 0.0f) << "the first holder's blink is over";

    // The blink starts when post 0 changes hands. The new holder's row then alternates with
    // yellow, 8 of the next 20 frames, and keeps the holder's sprite throughout.
    panel.mPostTeam[0] = 3;
    fixture.step();
    EXPECT_EQ(panel.mPanelBlinkTimer, uIdCockpit00::kPanelBlinkTime);
    s32 yellow = 0;
    for (s32 i = 0; i < 20; ++i) {
        fixture.step();
        yellow += panel.mTeamItem[3][uIdCockpit00::TeamMarkItem].mColor == 0xFFE0E040u ? 1 : 0;
        EXPECT_EQ(panel.mTeamItem[3][uIdCockpit00::TeamMarkItem].mSprId, 216);
    }
    EXPECT_EQ(yellow, 8);
    sNetRuleMediator::spInstance->mSessionRule.teamMemberNum[2] = 1;
    for (f32& time : fixture.info().mGame.mTeamKeepTime)
        time = 0.0f;
}

TEST(CockpitObjective, theDataPostRulesAimAtThePostOrTheTeamsGoal) {
    CockpitFixture fixture(0, {{"109_mokutekichi", 30, 0, 0}});
    TestCockpit& cockpit = fixture.cockpit();
    ObjectiveMarkers markers(fixture.mPlayer);
    sItemManager& items = *sItemManager::spInstance;
    sNetwork::spInstance->mNetFlags = sNetwork::NetFlagOnline;
    cPersonalRule me;
    me.isValid = 1;
    me.teamKind = 1;
    sNetRuleMediator::spInstance->setPersonalRule(me, 0);
    auto post = makeWeapon(100, 1);
    post->setPos({0, 0, 4000});
    // The work value is the team plus one, so 2 stands for team 1, which is the local player's
    // team here, and the 3 used in one row is team 2.
    post->setUserWork(0, 2);  // team 1's
    ASSERT_TRUE(items.setItem(sItemManager::TableWeapon, 5, post.get()));
    uCharacter goal;
    goal.setState(cUnit::StateAlive);
    // Id, type and the team in the work value together mark this object as team 1's goal for a
    // carrier under rule 9.
    goal.mId = 0x71;
    goal.mType = 7;
    goal.setUserWork(0, 2);
    goal.setPos({4000, 0, 0});
    ASSERT_TRUE(items.setItem(sItemManager::TableObject, 3, &goal));
    uCharacter holder;
    const uSprMap& arrow = fixture.item("109_mokutekichi");

    const struct {
        const char* mpName;
        s32 mRule;
        bool mHeld, mCarrying;
        u32 mPostTeamWork;
        bool mShown;
        f32 mTargetX;  // the target's x: 0 the post, 4000 the goal
    } kCases[] = {
        {"rule 10: a free post", 10, false, false, 2, true, 0.0f},
        {"rule 11: a held post while not carrying", 11, true, false, 2, true, 0.0f},
        {"rule 10: the carrier has no target", 10, true, true, 2, false, 0.0f},
        {"rule 9: the own team's post", 9, false, false, 2, true, 0.0f},
        {"rule 9: another team's post", 9, false, false, 3, false, 0.0f},
        {"rule 9: a carrier aims at its goal", 9, true, true, 2, true, 4000.0f},
        {"rule 8 has no target", 8, false, false, 2, false, 0.0f},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mpName);
        sNetRuleMediator::spInstance->mSessionRule.gameRule = c.mRule;
        post->mpHolder = c.mHeld ? &holder : nullptr;
        post->setUserWork(0, c.mPostTeamWork);
        fixture.mpChar->mpWp[0] = c.mCarrying ? post.get() : nullptr;
        fixture.frame();
        EXPECT_EQ(arrow.mIsDisp, c.mShown ? 1 : 0);
        if (c.mShown) {
            EXPECT_EQ(cockpit.mObjectiveAlpha, 255);
            // The arrow turns as the yaw toward the target does.
            const u16 rot = arrow.mRot;
            // Both objects are moved to the opposite side, which changes the arrow only if it
            // really aims at the expected one. They are put back afterwards for the next row.
            goal.setPos({-c.mTargetX, 0, 0});
            post->setPos({0, 0, c.mTargetX == 0.0f ? -4000.0f : 4000.0f});
            fixture.frame();
            EXPECT_NE(arrow.mRot, rot);
            goal.setPos({4000, 0, 0});
            post->setPos({0, 0, 4000});
        }
    }
    fixture.mpChar->mpWp[0] = nullptr;
    // The item tables are shared and hold plain pointers, so both entries are removed before the
    // post and the goal are destroyed.
    items.setItem(sItemManager::TableWeapon, 5, nullptr);
    items.setItem(sItemManager::TableObject, 3, nullptr);
    sNetRuleMediator::spInstance->mSessionRule.gameRule = 0;
    sNetwork::spInstance->mNetFlags = 0;
}

TEST(CockpitWeaponPanel, theDrillMechsRightGunIsUnlimitedAndItsLeftCountsTheMechsOwnShells) {
    CockpitFixture fixture(0, {{"weapon_waku_left", 0, 800, 600},
                               {"weaponill_left", 0, 800, 600},
                               {"weaponname_left", 0, 800, 620},
                               {"tamakazu_left_3", 40, 820, 620},
                               {"tamakazu_left_2", 40, 840, 620},
                               {"tamakazu_left_1", 40, 860, 620},
                               {"102_mugen_left", 0, 840, 620}});
    TestCockpit& cockpit = fixture.cockpit();
    auto left = makeWeapon(3, 7);
    auto drill = std::make_unique<uRg03>();
    uRg03& mech = *drill;
    mech.setState(cUnit::StateAlive);
    mech.mGroup = uCharacter::GroupMech;
    // The mech's own 25 shells and the left weapon's 7 rounds differ, so the digits tell which
    // number is shown: 0, 2, 5 for a drill and 0, 0, 7 for any other mech.
    mech.mBulletNum = 25;
    mech.mpWp[1] = left.get();
    fixture.mpControl->mpChar = &mech;
    const struct {
        u8 mId;
        bool mIsDrill;
    } kCases[] = {{0x03, true}, {0x13, true}, {0x53, true}, {0x33, false}, {0x01, false}};
    const char* const kRight[3] = {"tamakazu_right_3", "tamakazu_right_2", "tamakazu_right_1"};
    const char* const kLeft[3] = {"tamakazu_left_3", "tamakazu_left_2", "tamakazu_left_1"};
    for (const auto& c : kCases) {
        SCOPED_TRACE(int(c.mId));
        mech.mId = c.mId;
        fixture.frame();
        EXPECT_EQ(fixture.item("105_mugen_right").mIsDisp, c.mIsDrill ? 1 : 0);
        if (c.mIsDrill) {
            EXPECT_EQ(fixture.item("105_mugen_right").mColor & 0xFFFFFF, 0xFFFF00u);
            EXPECT_EQ(fixture.item("weaponill_right").mSprId, 169) << "the picture of entry 81";
            EXPECT_EQ(fixture.item("weaponname_right").mSprId, 179);
        }
        const u16 leftDigits[3] = {40, u16(c.mIsDrill ? 42 : 40), u16(c.mIsDrill ? 45 : 47)};
        for (u32 i = 0; i < 3; ++i) {
            // The right hand is empty in all cases. A drill still shows a picture, a name and the
            // unlimited symbol there, so that panel cannot depend on a weapon being present.
            EXPECT_EQ(fixture.item(kRight[i]).mIsDisp, 0) << "no right weapon";
            EXPECT_EQ(fixture.item(kLeft[i]).mIsDisp, 1);
            EXPECT_EQ(fixture.item(kLeft[i]).mSprId, leftDigits[i]) << i;
        }
    }
    EXPECT_EQ(fixture.item("102_mugen_left").mIsDisp, 0);
    // The controller gets its soldier back, and one update makes the cockpit take that over,
    // before the mech goes out of scope.
    fixture.mpControl->mpChar = fixture.mpChar.get();
    cockpit.move();
    mech.mpWp[1] = nullptr;
}

TEST(CockpitBoostGauge, theFillFollowsTheHoverTimeLeftOnlyForALiveMechAndStaysWithThePda) {
    CockpitFixture fixture(
        0, {{"135_boostgage_0", 0, 244, 600, 256, 256}, {"136_boostgage_1", 0, 246, 602, 256, 19456}});
    auto unit = std::make_unique<uRg03>();
    uRg03& mech = *unit;
    mech.setState(cUnit::StateAlive);
    mech.mGroup = uCharacter::GroupMech;
    mech.mId = 0x03;
    fixture.mpControl->mpChar = &mech;
    const struct {
        const char* mpName;
        f32 mTime, mTimeMax;
        s32 mHeight;
    } kCases[] = {{"full", 90.0f, 90.0f, 19456},
                  {"a third left", 30.0f, 90.0f, 6485},
                  {"more than the limit", 120.0f, 90.0f, 19456},
                  {"no hover", 0.0f, 0.0f, 0},
                  {"a negative time", -5.0f, 90.0f, 0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mpName);
        mech.mHoverTime = c.mTime;
        mech.mHoverTimeMax = c.mTimeMax;
        fixture.frame();
        EXPECT_EQ(fixture.item("135_boostgage_0").mIsDisp, 1);
        EXPECT_EQ(fixture.item("136_boostgage_1").mIsDisp, 1);
        EXPECT_EQ(fixture.item("136_boostgage_1").mScaleHDTV.mH, c.mHeight);
    }
    fixture.mPda.mStatus = uIdPda00::StatusOpen;
    fixture.frame();
    // Unlike life and energy, this gauge neither hides nor moves when the PDA opens.
    EXPECT_EQ(fixture.item("136_boostgage_1").mIsDisp, 1) << "the PDA leaves the boost gauge";
    EXPECT_EQ(fixture.item("136_boostgage_1").mPosHDTV.mX, 246) << "and in its place";
    fixture.mPda.mStatus = 0;
    fixture.mMain.mStatusFlag = sVelderMain::StatusNoGauges;
    fixture.frame();
    EXPECT_EQ(fixture.item("136_boostgage_1").mIsDisp, 0);
    fixture.mMain.mStatusFlag = 0;
    // The mech is still the controlled unit; its die mode alone is enough to hide the gauge.
    mech.mRno1 = uCharacter::ModeDie;
    fixture.frame();
    EXPECT_EQ(fixture.item("135_boostgage_0").mIsDisp, 0) << "a dead mech";
    fixture.mpControl->mpChar = fixture.mpChar.get();
    fixture.frame();
    EXPECT_EQ(fixture.item("135_boostgage_0").mIsDisp, 0) << "a soldier";
    EXPECT_EQ(fixture.item("136_boostgage_1").mIsDisp, 0);
}

TEST(CockpitWeaponPanel, underRuleThreeTheFoxTeamsWeapon12IsUnlimited) {
    PanelFixture fixture(3);
    auto weapon = makeWeapon(12, 50);
    fixture.mpChar->mpWp[0] = weapon.get();
    const struct {
        const char* mpName;
        s32 mRule, mFoxTeam;
        u8 mId;
        bool mIsUnlimited;
    } kCases[] = {{"the local player on the fox team", 3, 0, 12, true},
                  {"another team is the fox team", 3, 1, 12, false},
                  {"another weapon", 3, 0, 3, false},
                  {"rule 7", 7, 0, 12, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mpName);
        sNetRuleMediator::spInstance->mSessionRule.gameRule = c.mRule;
        sNetRuleMediator::spInstance->mSessionRule.foxTeam = c.mFoxTeam;
        weapon->mId = c.mId;
        fixture.step();
        // Looked up in the panel, since this is the cockpit that step() updates. The base
        // fixture's item() would read the other cockpit's copy, which does not change here.
        EXPECT_EQ(fixture.panel().findItem(ZeText("105_mugen_right"))->mIsDisp, c.mIsUnlimited ? 1 : 0);
        EXPECT_EQ(fixture.panel().findItem(ZeText("tamakazu_right_1"))->mIsDisp, c.mIsUnlimited ? 0 : 1);
    }
    fixture.mpChar->mpWp[0] = nullptr;
}
