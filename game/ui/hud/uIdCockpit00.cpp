/*
 * Runs a player's in-game HUD: reticle, lock and aim marks, radar, gauges, weapon panels, prompts
 * and the online, score-attack or trial panel. onFirstFrame finds the layout items by name and
 * fills private copies; update then sets sprites, colours and visibility each frame, while canDraw
 * and drawExtra handle what needs the render context or is drawn by hand. Other code reports
 * marks, hits and aim targets through setters that store them for a later update or draw. Radar
 * marks pass through two blocks, one being filled while the other is shown. A layout may lack an
 * item, so item pointers can be null.
 */
#include "uIdCockpit00.h"

#include "GameShared.h"
#include "MenuInput.h"
#include "cGameAreas.h"
#include "cMissionStage.h"
#include "cPlayer.h"
#include "cTrans.h"
#include "sInfoManager.h"
#include "sItemManager.h"
#include "sMessage.h"
#include "sNetRuleMediator.h"
#include "sNetwork.h"
#include "sPrim.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uCharacter.h"
#include "uCtrlCamera.h"
#include "uCtrlPlayer.h"
#include "uRg03.h"
#include "uShellEffect.h"
#include "uShellModel.h"
#include "uWeapon.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

ZE_CLASS_DEFINE(uIdCockpit00, uSprLayout, Unit)

cResMan uIdCockpit00::sResMan;

namespace {

// Plain RGB values with a zero top byte: cockpitSetRgb replaces only the low 24 bits, and code
// that needs an opaque colour adds 0xFF000000 itself.
constexpr u32 kRed = 0x00FF0000;
constexpr u32 kGreen = 0x0000FF00;
constexpr u32 kBlue = 0x000000FF;
constexpr u32 kOrange = 0x00FFA500;

constexpr s32 kRadarX = 1112;
constexpr s32 kRadarY = 136;
constexpr s32 kTeamMarkY = 186;
// With a range of 6500 the scale is 75 / 6500, about 0.0115 pixels a unit, so a mark 650 units
// away sits some 7 pixels from the centre.
constexpr f32 kRadarPixels = 75.0f;  // the range's edge from the centre
// 4096 / 2π, as a full turn has 4096 steps: a quarter turn of 1.5708 radians comes to about 1024.
// The next constant is the inverse.
constexpr f32 kYawTo12Bit = 651.8986f;
constexpr f32 k12BitToRadian = 0.0015339808f;
constexpr s32 kDangerSoundNo = 18;
// Both times run down by the step delta. One showing of the banner is 8 in, 19 held and 8 out, 35
// together.
constexpr f32 kDangerFade = 8.0f;
constexpr f32 kDangerHold = 19.0f;

// Used by position: 0 is the life bar and 1 its lag bar; 2 and 3 stay on show for a soldier, 4 and
// 5 for the others.
constexpr const char* kLifeItems[6] = {
    "life", "127_pl_life_damage", "life_waku_hm", "130_life_waku_hm_1", "life_waku_vs", "129_life_waku_vs_1"};
// Highest place first, to match the place values 1000, 100, 10 and 1 in updateEnergyDigits.
constexpr const char* kEnergyItems[4] = {"k-flx_suuji_4", "k-flx_suuji_3", "k-flx_suuji_2", "k-flx_suuji_1"};
constexpr const char* kBossItems[3] = {"122_bosslife_waku", "123_bosslife", "128_boss_life_damage"};
// Used by position: for an unlimited weapon updateReticle hides 0 and 1 and shows 3 and 4, and
// placeReticle colours 0 and 4 by what the sight is on.
constexpr const char* kSoldierReticle[5] = {"target_hm", "074_target_hm_1", "108_hm_reloadguide",
                                            "137_hm_laser_0", "138_hm_laser_1"};
// Items 3-5, 8 and 9 belong to the right hand.
constexpr const char* kMechReticle[10] = {"target_left",         "target_left_1",       "153_centmark_left",
                                          "target_right",        "target_right_1",      "154_centmark_right",
                                          "131_lasertarget_l_0", "132_lasertarget_l_1", "133_lasertarget_r_0",
                                          "134_lasertarget_r_1"};
// Runs parallel to kMechReticle above and the MechReticle enum below. A change of order in one has
// to be made in the other two, because the code mixes loop indices and enumerators.
constexpr bool kMechRight[10] = {false, false, false, true, true, true, false, false, true, true};
enum MechReticle : u32 {
    TargetLeft,
    TargetLeft1,
    CentreLeft,
    TargetRight,
    TargetRight1,
    CentreRight,
    LaserLeft0,
    LaserLeft1,
    LaserRight0,
    LaserRight1
};
enum BarSet : u32 { BarsSoldier, BarsLeft, BarsRight };
constexpr const char* kBarFormat[3] = {"%03u_hm_reload_%u", "%03u_l_reload_%u", "%03u_r_reload_%u"};
// The bars of a set are numbered upward from here, so bar 3 of the left set is item 54 + 3, named
// "057_l_reload_3".
constexpr u32 kBarFirst[3] = {75, 54, 64};  // the number of bar 0
/// A weapon's picture and name sprites by its `mId` (or, for `mId` 8, by its `mType`).
struct WeaponPicture {
    u8 mId;
    u16 mPicture, mName;
};
// Id 255 ends the table and so cannot be listed as a weapon. The order of the rows is free, since
// findPicture scans from the front and takes the first match.
constexpr WeaponPicture kWeaponPictures[] = {
    {1, 60, 70},    {2, 61, 71},    {3, 62, 72},    {4, 63, 73},    {5, 64, 74},    {6, 65, 75},
    {7, 66, 76},    {8, 67, 77},    {95, 182, 183}, {96, 273, 262}, {97, 275, 264}, {100, 279, 268},
    {12, 269, 258}, {13, 270, 259}, {14, 271, 260}, {15, 272, 261}, {65, 162, 172}, {66, 163, 173},
    {67, 164, 174}, {68, 165, 175}, {69, 166, 176}, {70, 167, 177}, {98, 276, 265}, {71, 168, 178},
    {72, 169, 179}, {73, 182, 183}, {74, 182, 183}, {77, 170, 183}, {78, 171, 181}, {79, 182, 183},
    {80, 214, 215}, {81, 169, 179}, {82, 182, 183}, {99, 274, 263}, {255, 0, 0}};
// Searched by mType when a weapon's id is 8. A type without a row here falls back to the row for
// id 8 in the table above, picture 67 and name 77.
constexpr WeaponPicture kWeaponTypePictures[] = {{0, 205, 201}, {1, 202, 198}, {2, 67, 77}, {3, 203, 199},
                                                 {4, 67, 77},   {5, 204, 200}, {6, 67, 77}, {7, 203, 199},
                                                 {8, 277, 266}, {9, 278, 267}, {255, 0, 0}};
constexpr u8 kTypedWeapon = 8;
constexpr u8 kDataPostWeapon = 100;
constexpr u8 kCockpitFoxWeapon = 12;
constexpr u32 kDrillGunPicture = 81;
constexpr u8 kGoalId = 0x71;
constexpr u8 kNumberedMarkKind = 10;  // online: the yellow radar mark drawn with its number
constexpr u8 kSpCharWeapon = 1;       // the special characters' weapon, shown without its panel
// The action-object bit whose prompt also pulses the "117_noteq_right_0" warning.
constexpr u32 kWarningPromptBit = 0x800;
constexpr u8 kGoalType = 7;
constexpr u8 kObjectiveAlphaMax = 224;
// The sprite of digit 0 on the weapon panels; the other digits follow it, so a 7 is sprite 47.
constexpr u16 kAmmoDigits = 40;

/// The entry of `id` in `table`, or null at the end marker.
const WeaponPicture* findPicture(const WeaponPicture* table, u32 id) {
    // Only the 255 row stops this loop, so a table without one would be read past its end.
    for (; table->mId != 255; ++table) {
        if (table->mId == id)
            return table;
    }
    return nullptr;
}

// Distance from the character to the sight point within which an object or a flagged scene hit
// turns the centre mark green. Red and blue do not depend on it.
constexpr f32 kAimRangeSoldier = 1200.0f;
constexpr f32 kAimRangeOther = 5000.0f;
// The hand numbers index both the character's mpWp array and the rows of kPair in updateReticle.
constexpr u32 kRightHand = 0;
constexpr u32 kLeftHand = 1;

/// The radar's look of a mark kind.
struct MarkLook {
    u16 mSprite;
    u32 mColour;
    // Only permits blinking: the mark's own mFlag has to be set as well before updateRadar moves
    // the colour toward white.
    bool mIsBlink;
    // Multiplied with the item's authored scale and the range's icon scale. A size of 1.8 on a
    // mech's radar gives 1.8 x 0.8 = 1.44 times the authored size.
    f32 mSize;
};
// Indexed by mark kind. The top byte is the full alpha, which updateRadar multiplies by the
// distance and height fades. Kinds 1 to 6 are the enemies: they are drawn after the others and
// share one look online.
constexpr MarkLook kMarkLook[14] = {
    {16, 0x00000000, false, 1.0f},  {225, 0xFF00FF00, true, 1.0f},  {225, 0xFF00FF00, true, 1.8f},
    {226, 0xFF0000FF, true, 1.0f},  {226, 0xFF0000FF, true, 1.8f},  {16, 0xFFFF0000, true, 1.0f},
    {16, 0xFFFF0000, true, 1.8f},   {226, 0xFF0080FF, false, 1.8f}, {227, 0xFFEF8000, false, 1.0f},
    {227, 0xFFEF4000, false, 1.0f}, {227, 0xFFFFFF00, false, 1.0f}, {227, 0xFFC8C864, false, 1.0f},
    {227, 0xFFFFFFFF, false, 1.0f}, {226, 0xFFFFFF00, false, 1.0f},
};
// Kinds the table does not list (above 13) look like kind 12.
constexpr MarkLook kOtherMarkLook = {227, 0xFFFFFFFF, false, 1.0f};
// Indexed by getTeamKind, 0 to 3; any other value takes the grey below. The alpha byte is dropped
// by cockpitSetRgb, so the colour does not disturb the fade that a signal keeps in its own alpha.
constexpr u32 kTeamColour[4] = {0xFFFF0000, 0xFF0000FF, 0xFF00FF00, 0xFFFFFF00};
constexpr u32 kNoTeamColour = 0xFF808080;

/// Range, fade start, full-alpha height, zero-alpha height and icon scale of the radar.
struct RadarRange {
    // Alpha falls in a straight line between mFade and mRange, and again between the two heights.
    // On a non-mech's radar a mark 6000 units away has 1 - 500 / 1000 = 0.5, and one 1900 units
    // higher or lower has 1 - 1100 / 2200 = 0.5.
    f32 mRange, mFade, mFullHeight, mZeroHeight, mScale;
};
constexpr RadarRange kRangeMechWide = {39000.0f, 33000.0f, 9600.0f, 24000.0f, 0.8f};
constexpr RadarRange kRangeMech = {6500.0f, 5500.0f, 1600.0f, 4000.0f, 0.8f};
constexpr RadarRange kRangeOther = {6500.0f, 5500.0f, 800.0f, 3000.0f, 1.0f};
constexpr u32 kWideRadarStage = 0x622;

// May return null, which the helpers below turn into 0: no status bit is set, and the timer stands
// still.
sVelderMain* cockpitVelderMain() { return sVelderMain::getInstance(); }

u32 cockpitStatusFlag() {
    const sVelderMain* main = cockpitVelderMain();
    return main ? main->mStatusFlag : 0;
}

u32 cockpitSystemFlag() {
    const sVelderMain* main = cockpitVelderMain();
    return main ? main->mSystemFlag : 0;
}

// Cut to a whole number so that callers can take remainders of it for flickers and pulses.
s32 systemTimer() {
    const sVelderMain* main = cockpitVelderMain();
    return main ? s32(main->mSystemTimerVF) : 0;
}

u8 hdTvMode() {
    const sVelderMain* main = cockpitVelderMain();
    return main ? main->mHdTvMode : 0;
}

/// The item's colour with its red, green and blue from `rgb`; its alpha stays.
void cockpitSetRgb(uSprMap* item, u32 rgb) {
    item->mColor = (item->mColor & 0xFF000000) | (rgb & 0x00FFFFFF);
}

/// `setAlpha` with the value held to 0-255, for an item that may be missing.
void fadeItem(uSprMap* item, s32 alpha) {
    // Callers pass plain arithmetic that can leave the byte range. An idle score fade, for
    // instance, is the chain timer times 8, which passes 255 once the timer reaches 32.
    if (item)
        menu::setAlpha(item, u32(std::clamp(alpha, 0, 255)));
}

/// A yaw in radians as a 12-bit angle; 0 for a yaw that is not a number.
u16 to12Bit(f32 yaw) { return std::isfinite(yaw) ? u16(s32(yaw * kYawTo12Bit) & 0xFFF) : 0; }

/// The signed spin of an item's `rotA`.
s32 spinStep(u16 rotA) { return rotA <= 4095 ? s32(rotA) : -s32((0xFFFF - rotA) & 0xFFF); }

/// Radar colour bytes moved toward white by the blink factor of this frame.
u32 blink(u32 colour, s32 timer) {
    // Over eight timer steps b runs from 0.125 to 1 and the factor goes 0.25, 0.5, 0.75, 1, 0.75,
    // 0.5, 0.25, 0, so the colour swells to white and returns to itself.
    const f32 b = f32(timer % 8 + 1) * 0.125f;
    const f32 factor = b < 0.5f ? 2.0f * b : 1.0f - (b - 0.5f) * 2.0f;
    u32 out = 0;
    // The loop takes the alpha byte along, but the kinds that blink have alpha 0xFF, which leaves
    // no room to move. A byte of 0 at factor 0.5 becomes 127.
    for (u32 shift = 0; shift < 32; shift += 8) {
        const u32 base = (colour >> shift) & 0xFF;
        out |= (base + u32(f32(255 - base) * factor)) << shift;
    }
    return out;
}

}  // namespace

// Takes the controller only while it is live, and the character only through a live controller.
// Made without them, the cockpit holds null, and update and canDraw stop early for as long as the
// controller is missing.
uIdCockpit00::uIdCockpit00(cPlayer* player) : mpPlayer(player) {
    if (player && isLive(player->mpCtrlPl)) {
        mpCtrlPl = player->mpCtrlPl;
        mpChar = isLive(mpCtrlPl->mpChar) ? mpCtrlPl->mpChar : nullptr;
    }
    // The result is dropped on purpose of flow only: a failed setup does not stop construction,
    // and update returns by itself while mpResource is null.
    setup();
    for (s32& rank : mOnlineRank)
        rank = -1;
}

uIdCockpit00::~uIdCockpit00() {
    // The player slot holds a plain pointer to this screen, so the cockpit reports its own end
    // before the object is gone.
    cPlayer::forgetScreen(this);
    // The manager is a static member shared by the cockpits; this call pairs with the create call
    // in setup.
    sResMan.release();
}

// Drops a controller that has died, so that the later steps of the frame find null instead of a
// stale pointer. update and canDraw both test for that null.
void uIdCockpit00::move3() {
    if (mpCtrlPl && !isLive(mpCtrlPl))
        mpCtrlPl = nullptr;
}

// The steps build on each other: the shared resource manager comes first, then the layout, then
// the base class's setup. A failure at one step returns false and leaves out the rest.
bool uIdCockpit00::setup() {
    if (!sResMan.create(0))
        return false;
    if (!loadLayout(kLayoutNumber))
        return false;
    return uSprLayout::setup();
}

// Accepts null, so callers need not test for items that the layout lacks. The flag is written as
// exactly 0 or 1, because drawing code compares it with 1.
void uIdCockpit00::show(uSprMap* item, bool on) {
    if (item)
        item->mIsDisp = on ? 1 : 0;
}

// Starts again from the authored place on each call, so the shift for the open PDA does not add up
// over the frames.
void uIdCockpit00::placeBase(uSprMap* item, bool pda) {
    if (!item)
        return;
    item->mPosHDTV = item->mBasePosHDTV;
    if (pda) {
        item->mPosHDTV.mX += kPdaShiftX;
        item->mPosHDTV.mY += kPdaShiftY;
    }
}

// Hides the layout, then lets each step look up its own items. The last two steps choose items by
// the current game rule and mode, so both have to be settled by now; a later change is not picked
// up here.
void uIdCockpit00::onFirstFrame() {
    setItemsDisp(false);
    prepareMarks();
    prepareCopies();
    prepareRadar();
    prepareReticle();
    prepareGauges();
    prepareWeaponPanel();
    initDataPostItems();
    prepareModePanels();
}

// Once at the first frame: the online panel, or the score-attack or trial panel's items for the game mode.
// The trial's two total-time items sit 4 pixels above their authored place.
void uIdCockpit00::prepareModePanels() {
    if (sNetwork::isOnlinePlay()) {
        // Online play ends here, so the score and trial items are looked up only offline.
        initTeamPanel();
        return;
    }
    if (cGameAreas::getGameMode() == cGameAreas::GameModeScoreAttack) {
        // The loop stores name i at index i, so the order has to match the enumerators, such as
        // ComboGauge and ScorePlus, with which updateScorePanel and drawScorePanel pick single
        // items.
        static constexpr const char* kNames[ScoreItemNum] = {
            "170_Score_ScoreWin", "171_Score_ScoreMsg", "172_Score_ComboMsg",
            "173_Score_ComboWin", "174_Score_AddWin",   "175_Score_Plus",
            "combo_gage_msg",     "combo_gage_win",     "198_Combo_Time_Gage"};
        for (u32 i = 0; i < ScoreItemNum; ++i)
            mpScoreItem[i] = item(kNames[i]);
        char name[24];
        for (u32 i = 0; i < 9; ++i) {
            // The layout numbers each set upward from its first item: 176_Score_Num_0 to
            // 184_Score_Num_8, 188_Add_Num_0 to 196_Add_Num_8 and 185_Combo_Num_0 to
            // 187_Combo_Num_2.
            std::snprintf(name, sizeof(name), "%u_Score_Num_%u", 176 + i, i);
            mpScoreDigit[i] = item(name);
            std::snprintf(name, sizeof(name), "%u_Add_Num_%u", 188 + i, i);
            mpAddDigit[i] = item(name);
        }
        for (u32 i = 0; i < 3; ++i) {
            std::snprintf(name, sizeof(name), "%u_Combo_Num_%u", 185 + i, i);
            mpComboDigit[i] = item(name);
        }
        // An idle fade of 0 stays at 0, so the combo window and the added score remain transparent
        // until a chain raises them.
        mScoreFadeA = mScoreFadeB = 0;
    } else if (cGameAreas::isTrialBattle()) {
        static constexpr const char* kNames[4] = {"200_Trial_Time_Gage", "199_Trial_Time_Msg",
                                                  "211_Trial_Total_Time_Gage", "210_Trial_Total_Time"};
        // Each set is two digits of minutes, the colon and two digits of seconds. Index 2 is the
        // colon, whose sprite drawTrialTime leaves alone.
        static constexpr const char* kTimes[2][5] = {
            {"161_time_0", "162_time_1", "160_time_colon", "163_time_2", "164_time_3"},
            {"165_time_4", "166_time_5", "167_time_colon2", "168_time_6", "169_time_7"}};
        for (u32 i = 0; i < 4; ++i) {
            mpTrialItem[i] = item(kNames[i]);
            // Only the current place is raised, not the base. drawTrialPanel therefore reads the
            // total's height from mPosHDTV, which keeps its digits level with the raised gauge.
            if (i >= 2 && mpTrialItem[i])
                mpTrialItem[i]->mPosHDTV.mY = mpTrialItem[i]->mBasePosHDTV.mY - 4;
        }
        for (u32 set = 0; set < 2; ++set) {
            for (u32 i = 0; i < 5; ++i)
                mpTrialTime[set][i] = item(kTimes[set][i]);
        }
    }
}

// Once at the first frame: the six weapon panels' items by name; the unlimited mark draws over the
// panel (priority 60 against 65).
void uIdCockpit00::prepareWeaponPanel() {
    // One row for each panel, in the order of the panel indices: frame, picture, name, the
    // hundreds, tens and units digits, and the unlimited mark. The last panel has no such mark,
    // hence its nullptr.
    static constexpr const char* kNames[WeaponPanelNum][7] = {
        {"weapon_waku_right", "weaponill_right", "weaponname_right", "tamakazu_right_3", "tamakazu_right_2",
         "tamakazu_right_1", "105_mugen_right"},
        {"weapon_waku_left", "weaponill_left", "weaponname_left", "tamakazu_left_3", "tamakazu_left_2",
         "tamakazu_left_1", "102_mugen_left"},
        {"089_wpwaku_right0", "092_weaponill80_right", "094_weaponnm80_right", "100_tamakazu80R_3",
         "099_tamakazu80R_2", "098_tamakazu80R_1", "107_mugen_right80"},
        {"get_waku_left", "weaponill_get_left", "weaponname_get_left", "tamaget_left_3", "tamaget_left_2",
         "tamaget_left_1", "103_mugen_leftget"},
        {"get_waku_right", "weaponill_get_right", "weaponname_get_right", "tamaget_right_3",
         "tamaget_right_2", "tamaget_right_1", "106_mugen_rightget"},
        {"087_wpwaku80_left_0", "091_weaponill80_left", "093_weaponnm80_left", "097_tamakazu80L_3",
         "096_tamakazu80L_2", "095_tamakazu80L_1", nullptr}};
    for (u32 slot = 0; slot < WeaponPanelNum; ++slot) {
        WeaponPanel& panel = mWeaponPanel[slot];
        panel.mpFrame = item(kNames[slot][0]);
        panel.mpPicture = item(kNames[slot][1]);
        panel.mpName = item(kNames[slot][2]);
        for (u32 i = 0; i < 3; ++i)
            panel.mpDigit[i] = item(kNames[slot][3 + i]);
        panel.mpUnlimited = kNames[slot][6] ? item(kNames[slot][6]) : nullptr;
        for (uSprMap* part : {panel.mpFrame, panel.mpPicture, panel.mpName, panel.mpDigit[0],
                              panel.mpDigit[1], panel.mpDigit[2]}) {
            if (part)
                part->mPrio = 65;
        }
        if (panel.mpUnlimited)
            panel.mpUnlimited->mPrio = 60;
    }
    // Index 0 belongs to the right hand and 1 to the left, the same order as the first two entries
    // of mWeaponId.
    mpChangeAnim[0] = item("116_weapon_right_anim");
    mpChangeAnim[1] = item("115_weapon_left_anim");
    for (uSprMap* change : mpChangeAnim)
        show(change, false);
    mIsSliding = 0;
    // With nothing seen yet, the first pick-up candidate counts as new, and its panel opens from
    // height 0.
    mpPickupSeen[0] = mpPickupSeen[1] = nullptr;
}

void uIdCockpit00::prepareReticle() {
    for (u32 i = 0; i < 5; ++i)
        mpSoldierReticle[i] = item(kSoldierReticle[i]);
    for (u32 i = 0; i < 10; ++i)
        mpMechReticle[i] = item(kMechReticle[i]);
    for (u32 set = 0; set < 3; ++set) {
        for (u32 bar = 0; bar < 10; ++bar) {
            char name[24];
            // A name such as "075_hm_reload_0" takes 15 characters, so the buffer of 24 holds it
            // with its end mark.
            std::snprintf(name, sizeof(name), kBarFormat[set], kBarFirst[set] + bar, bar);
            mpBars[set][bar] = item(name);
        }
    }
    mpEmpty[0] = item("085_tamagire_0");
    mpEmpty[1] = item("086_tamagire_1");
}

// Once at the first frame: both blocks of radar marks, the two halves of the auto-aim mark and the eight
// lock-on marks copied from their layout items, all hidden; the aim and lock marks in red.
void uIdCockpit00::prepareMarks() {
    mpMarkItem = item("enemy_mark");
    // Each mark has a sprite of its own because many marks are drawn in one frame with different
    // places, colours and scales. The layout item serves only as their pattern.
    for (auto& block : mMark) {
        for (Mark& mark : block) {
            if (mpMarkItem)
                mark.mItem.copyFrom(*mpMarkItem);
            mark.mItem.mIsDisp = 0;
        }
    }
    static constexpr const char* kAimItems[2] = {"center01", "center02"};
    for (u32 i = 0; i < 2; ++i) {
        if (const uSprMap* from = item(kAimItems[i]))
            mAimMark[i].copyFrom(*from);
        cockpitSetRgb(&mAimMark[i], kRed);
        mAimMark[i].mIsDisp = 0;
    }
    const uSprMap* lock = item("124_lockon");
    for (LockMark& entry : mLockMark) {
        if (lock)
            entry.mItem.copyFrom(*lock);
        cockpitSetRgb(&entry.mItem, kRed);
        entry.mItem.mIsDisp = 0;
        entry.mItem.mPrio = 60;
        entry.mItem.mSrcAlpha = 4;
        entry.mItem.mDstAlpha = 5;
        entry.mItem.mOpAlpha = 0;
    }
}

// Once at the first frame: the hit mark and the two damage cursors centred on the radar in red, and the
// sixteen team-mate signals copied from their item in blue, all hidden.
void uIdCockpit00::prepareCopies() {
    static constexpr const char* kCursors[2] = {"150_damage_cursole", "151_l_damage_cursole"};
    mpHitMark = item("125_hitmark");
    for (u32 i = 0; i < 2; ++i)
        mpCursor[i] = item(kCursors[i]);
    for (uSprMap* damage : {mpHitMark, mpCursor[0], mpCursor[1]}) {
        if (!damage)
            continue;
        // The base place is moved along with the current one, so that resetting an item to its
        // base leaves it on the radar's centre.
        damage->mPosHDTV = damage->mBasePosHDTV = {kRadarX, kRadarY};
        cockpitSetRgb(damage, kRed);
        damage->mIsDisp = 0;
        damage->mSrcAlpha = 4;
        damage->mDstAlpha = 5;
        damage->mOpAlpha = 0;
    }
    const uSprMap* signal = item("114_nakama_aizu");
    for (TeamMark& mate : mTeamMark) {
        if (signal)
            mate.mItem.copyFrom(*signal);
        mate.mItem.mIsDisp = 0;
        // Zero means that no signal runs. setTeamMark sets the flag to 1 and updateRadar clears it
        // when the pulse has faded out.
        mate.mActive = 0;
        mate.mItem.mPosHDTV = {kRadarX, kTeamMarkY};
        mate.mItem.mSrcAlpha = 4;
        mate.mItem.mDstAlpha = 5;
        mate.mItem.mOpAlpha = 0;
        cockpitSetRgb(&mate.mItem, kBlue);
    }
}

// The disc, the compass and the arrow share one centre. The compass matters beyond its picture:
// radarPos and radarYaw read its mRot as the radar's rotation, and radarPos takes its place as the
// origin for the marks.
void uIdCockpit00::prepareRadar() {
    mpRadar = item("lader");
    mpCompass = item("hougaku");
    mpObjective = item("109_mokutekichi");
    for (uSprMap* radar : {mpRadar, mpCompass, mpObjective}) {
        if (radar)
            radar->mPosHDTV = radar->mBasePosHDTV = {kRadarX, kRadarY};
    }
}

// Once at the first frame: the gauges' and prompts' items by name; the no-energy warning sits at (640, 560).
// The life bar draws over its lag bar, and the boss bar over its lag bar and both under the frame.
void uIdCockpit00::prepareGauges() {
    for (u32 i = 0; i < 6; ++i)
        mpLife[i] = item(kLifeItems[i]);
    if (mpLife[0])
        mpLife[0]->mPrio = 60;
    mpDanger = item("121_danger");
    for (u32 i = 0; i < 4; ++i)
        mpEnergy[i] = item(kEnergyItems[i]);
    mpEnergyFrame[0] = item("k-flx_waku");
    mpEnergyFrame[1] = item("126_k-flx_waku2");
    static constexpr u32 kBossPrio[3] = {65, 60, 63};
    for (u32 i = 0; i < 3; ++i) {
        mpBossItem[i] = item(kBossItems[i]);
        if (mpBossItem[i])
            mpBossItem[i]->mPrio = kBossPrio[i];
    }
    mpBoost[0] = item("135_boostgage_0");
    mpBoost[1] = item("136_boostgage_1");
    mpPrompt[0] = item("101_renda");
    if (mpPrompt[0])
        mpPrompt[0]->mPrio = 62;
    mpPrompt[1] = item("053_b-button-action");
    mpPrompt[2] = item("117_noteq_right_0");
    if (uSprMap* noEnergy = mpPrompt[2]) {
        noEnergy->mPosHDTV = noEnergy->mBasePosHDTV = {640, 560};
        // updateActionPrompt later rewrites the colour channels but keeps this alpha of 0xAA, so
        // the warning stays slightly transparent while it pulses.
        noEnergy->mColor = 0xAA000000 | kRed;
        noEnergy->mSrcAlpha = 4;
        noEnergy->mDstAlpha = 5;
        noEnergy->mOpAlpha = 0;
    }
}

// Each frame: takes the slot's character and its family, then shows or hides every part of the cockpit by
// the main object's status bits, the PDA and the game mode.
void uIdCockpit00::update() {
    uSprLayout::update();
    if (!mpResource || !mpPlayer || !mpCtrlPl)
        return;
    mpChar = mpPlayer->getChar();
    // The steps below read mpChar without testing it, so none of them may run before the player
    // has a character.
    if (!mpChar)
        return;
    // The first character replaces kNoId and does not count as a change. A later switch sets
    // mIsCharChanged for this frame, which keeps updateWeaponPanel from animating the new
    // character's weapons as if they had just been taken up.
    mPrevCharId = mCharId;
    mCharId = mpChar->mId;
    if (mCharId != mPrevCharId && mPrevCharId != kNoId)
        mIsCharChanged = 1;

    // While the scope is shown, updateReticle hides the normal reticle and placeReticle leaves it
    // where it is.
    const uCtrlCamera* camera = mpPlayer->getCtrlCam();
    mIsScopeDisp = camera && camera->mZoomCtrl.mIsDispScope ? 1 : 0;
    const u8 id = mpChar->mId;
    const bool mech = mpChar->mGroup == uCharacter::GroupMech;
    // The reticle and the weapon panels have their own looks for these mechs.
    mIsRg03Family = mech && (id == 0x03 || id == 0x13 || id == 0x33 || id == 0x53);
    mIsRg06Family = mech && (id == 0x06 || id == 0x16 || id == 0x56 || id == 0x66);
    // This mech keeps its centre marks but loses the target pairs. Its weapon slots are treated as
    // empty, and its pick-up panels stay hidden.
    mIsRg07 = mech && id == 0x07;

    const bool pda = mpPlayer->isPdaOpen();
    // Each part needs its own status bit clear as well as StatusNoCockpit. An open PDA hides the
    // reticle, radar, panels and prompts, while the life and energy gauges stay and are moved by
    // placeBase.
    const u32 s = cockpitStatusFlag();
    const bool creature = mpChar->mGroup == uCharacter::GroupCreature;
    const bool shown = !(s & sVelderMain::StatusNoCockpit);
    const bool aim = shown && !pda && !(s & sVelderMain::StatusNoReticle);
    const bool radar = shown && !pda && !(s & sVelderMain::StatusNoRadar);
    const bool gauges = shown && !(s & sVelderMain::StatusNoGauges);
    updateReticle(aim && !creature);
    // This step and the next keep their animation running and take no notice of the flag; whether
    // the marks appear is decided on the drawing side, in canDraw.
    updateAimMarks(aim);
    updateLockMarks(aim);
    updateRadar(radar);
    updateDamageCursors(shown && !pda);
    updateHitMark(radar);
    updateLifeGauge(gauges, pda);
    // Under the leader-mech rule no mech shows its energy.
    const bool energy =
        gauges && !creature && !(sNetRuleMediator::currentGameRule() == kRuleLeaderMech && mech);
    updateEnergyDigits(energy, pda);
    updateEnergyFrame(energy, pda);
    updateWeaponPanel(shown && !pda && !(s & sVelderMain::StatusNoWeaponPanel) && !creature);
    updateActionPrompt(shown && !pda && !(s & sVelderMain::StatusNoActionPrompt));
    if (sNetwork::isOnlinePlay()) {
        updateTeamPanel(shown && !pda && !(s & sVelderMain::StatusNoTeamPanel));
    } else {
        const bool panel = shown && !pda && !(s & sVelderMain::StatusNoGauges);
        if (cGameAreas::isTrialBattle())
            updateTrialPanel(panel);
        else if (cGameAreas::getGameMode() == cGameAreas::GameModeScoreAttack)
            updateScorePanel(panel);
    }
    updateBossGauge(gauges && !pda);
    updateBoostGauge(gauges);

    // Counts updates rather than step time. drawFlash turns what is left of it into the alpha of a
    // white quad.
    if (mFlashTimer > 0)
        --mFlashTimer;
    // The gauge snap and the character change last one frame.
    mIsUpdated = 1;
    // Cleared only after updateLifeGauge and updateWeaponPanel have read them. Cleared sooner, a
    // requested snap would be lost, and a character change would set off the weapon slides.
    mIsGaugeSnap = 0;
    mIsCharChanged = 0;
}

// Besides answering whether the layout may be drawn, this does the work that needs the render
// context. It has to run before the layout's own pass, since it places the reticle items which
// that pass then draws. The character is fetched anew, because the one update saw may have died or
// been replaced since.
bool uIdCockpit00::canDraw(cTrans* context) {
    if (!mpPlayer)
        return false;
    const uCtrlPlayer* controller = mpPlayer->getCtrlPl();
    mpChar = controller && isLive(controller->mpChar) ? controller->mpChar : nullptr;
    if (!mpCtrlPl || !mpChar)
        return false;
    const bool pda = mpPlayer->isPdaOpen();
    const u32 s = cockpitStatusFlag();
    const bool aim = !(cockpitSystemFlag() & kSystemNoAim) && !pda &&
                     !(s & (sVelderMain::StatusNoReticle | sVelderMain::StatusNoCockpit));
    if (aim) {
        placeReticle(context, true);
        drawLockMarks(context, true);
        drawAimMarks(context, true);
    }
    if (sNetwork::isOnlinePlay()) {
        drawTeamPanel(context,
                      !pda && !(s & (sVelderMain::StatusNoCockpit | sVelderMain::StatusNoTeamPanel)));
    } else if (!pda && !(s & (sVelderMain::StatusNoCockpit | sVelderMain::StatusNoGauges))) {
        // The panels draw their layout items here; hidden again, the layout's own pass skips them. The
        // next update shows them anew.
        if (cGameAreas::isTrialBattle()) {
            drawTrialPanel(context);
            updateTrialPanel(false);
        } else if (cGameAreas::getGameMode() == cGameAreas::GameModeScoreAttack) {
            drawScorePanel(context);
            updateScorePanel(false);
        }
    }
    drawDamageCursors(context, !pda && !(s & sVelderMain::StatusNoCockpit));
    drawFlash(context, mFlashTimer > 0);
    return true;
}

// Each frame in score attack: the combo window and the added score fade in while a chain runs and fade with
// its timer; the combo gauge shows the timer's share of 239.76 frames (8 seconds).
void uIdCockpit00::updateScorePanel(bool visible) {
    for (const auto& [items, count] : {std::pair<uSprMap* const*, u32>{mpScoreItem, u32(ScoreItemNum)},
                                       {mpScoreDigit, 9u},
                                       {mpComboDigit, 3u},
                                       {mpAddDigit, 9u}}) {
        for (u32 i = 0; i < count; ++i)
            show(items[i], visible);
    }
    const sInfoManager* info = sInfoManager::spInstance;
    if (!visible || !info)
        return;
    const cInfoGame::Chain& chain = info->mGame.mChain;
    // The score digits' authored colour serves as the panel's normal text colour; kBaseColour is
    // used when the first digit is missing.
    const u32 base = mpScoreDigit[0] ? mpScoreDigit[0]->mBaseColor : kBaseColour;
    // Yellow marks a chain that is still running. The yellow keeps the old alpha while the base
    // colour brings its own, but fadeItem overwrites the alpha of this item further down in both
    // cases.
    if (uSprMap* combo = mpComboDigit[0])
        combo->mColor = chain.mIsChain ? (combo->mColor & 0xFF000000) | menu::kYellowRgb : base;
    for (uSprMap* label : {mpScoreItem[ComboMsg], mpScoreItem[ScorePlus]}) {
        if (label)
            label->mColor = base;
    }
    const f32 t = std::max(chain.mTimer, 0.0f);
    const f32 step = sVelderMain::getStepDelta();
    // An active value climbs by 8 a frame and stops at 255, after about 32 frames from 0. An idle
    // one follows the timer instead: at t = 20 it is 160, and it reaches 0 together with the
    // timer. An idle value of 0 is left alone, so nothing lights up when there was nothing to
    // show.
    const auto fade = [&](u16& value, bool idle) {
        if (idle) {
            if (value > 0)
                value = u16(std::min(s32(t * 8.0f), 0xFFFF));
        } else if (value < 255) {
            value = u16(std::min(s32(value) + s32(8.0f * step), 255));
        }
    };
    // Fade B drives the added score and the gauge and needs a count of 1; fade A drives the combo
    // window and needs 2. Below 31 both go over to the timer, where t times 8 is about 248, so the
    // change from full alpha is hardly a step.
    fade(mScoreFadeB, chain.mCount == 0 || t < 31.0f);
    fade(mScoreFadeA, chain.mCount < 2 || t < 31.0f);
    const f32 r = t / 239.76f;
    if (uSprMap* gauge = mpScoreItem[ComboGauge]) {
        // A timer of 119.88 gives r = 0.5 and a target of 128. Starting from 0, the gauge goes to
        // 128 - 51.2, cut to 76, in this frame.
        const s32 d = s32(r * 256.0f);
        s32& w = gauge->mScaleHDTV.mW;
        // The gauge grows 60 % of the way each frame and drops at once.
        w = w < d ? s32(f32(d) - f32(d - w) * 0.4f) : d;
        // Green follows the time left: 164 with the timer at 239.76 and 82 at half of that. Red,
        // blue and alpha keep their bits here, and the alpha is set by the next statement.
        const u32 green = u32(std::clamp(s32(r * 164.0f), 0, 255));
        gauge->mColor = (gauge->mColor & 0xFFFF00FF) | green << 8;
        // With the fade at 255 the alpha is 63 at r = 1 and 95 at r = 0.5, so the gauge grows more
        // solid as time runs out, until the falling fade takes over.
        fadeItem(gauge, s32((2.0f - r) * 64.0f * f32(mScoreFadeB) / 256.0f));
    }
    fadeItem(mpScoreItem[ComboWin], mScoreFadeA / 2);
    fadeItem(mpScoreItem[AddWin], mScoreFadeB / 2);
    fadeItem(mpScoreItem[ComboGaugeWin], mScoreFadeB / 2);
    fadeItem(mpComboDigit[0], mScoreFadeA);
    fadeItem(mpScoreItem[ComboMsg], mScoreFadeA);
    fadeItem(mpScoreItem[ScorePlus], mScoreFadeB);
    fadeItem(mpScoreItem[ComboGaugeMsg], mScoreFadeB);
}

// Writes the value with leading zeros, highest place first; `first` is the sprite of digit 0. With
// three digits the divisor starts at 100, so 57 gives 0, 5 and 7. Places above the row are cut off
// by the remainder, which is why callers cap the value. A missing item leaves a gap, as the
// divisor moves on regardless.
void uIdCockpit00::drawDigits(cTrans* context, uSprMap* const* digits, u32 count, u32 value, u32 first, s32 x,
                              s32 y, s32 step, u32 colour) {
    u32 divisor = 1;
    for (u32 i = 1; i < count; ++i)
        divisor *= 10;
    for (u32 i = 0; i < count; ++i, divisor /= 10) {
        uSprMap* digit = digits[i];
        if (!digit)
            continue;
        digit->mSprId = u16(first + value / divisor % 10);
        digit->mPosHDTV = {x + step * s32(i), y};
        digit->mColor = colour;
        drawSprMap(context, this, mpSprAnm, digit, hdTvMode(), nullptr, 0.0f);
    }
}

// Drawn by `canDraw` in score attack: the score, the combo count (hits after the first) and the last added
// score, each capped to the digits it has.
void uIdCockpit00::drawScorePanel(cTrans* context) {
    const sInfoManager* info = sInfoManager::spInstance;
    if (!info || !mpScoreItem[ScoreWin])
        return;
    const cInfoGame::Chain& chain = info->mGame.mChain;
    const u8 mode = hdTvMode();
    const auto draw = [&](uSprMap* shown) {
        if (shown)
            drawSprMap(context, this, mpSprAnm, shown, mode, nullptr, 0.0f);
    };
    draw(mpScoreItem[ScoreWin]);
    draw(mpScoreItem[ScoreMsg]);
    // The digits are placed relative to their window, so moving the window in the layout takes
    // them along.
    const sprMap::Point win = mpScoreItem[ScoreWin]->mPosHDTV;
    const u32 scoreColour = mpScoreDigit[0] ? mpScoreDigit[0]->mBaseColor : kBaseColour;
    drawDigits(context, mpScoreDigit, 9, std::min<u32>(chain.mTotal, 999999999), 40, win.mX - 95, win.mY + 8,
               20, scoreColour);
    if (const uSprMap* label = mpScoreItem[ComboMsg]; label && mpComboDigit[0]) {
        // Five hits show as 004, and a single hit shows as 000.
        const u32 combo = chain.mHitCount >= 2 ? std::min<u32>(chain.mHitCount - 1u, 999) : 0;
        drawDigits(context, mpComboDigit, 3, combo, 50, label->mPosHDTV.mX - 75, label->mPosHDTV.mY - 4, 24,
                   mpComboDigit[0]->mColor);
    }
    draw(mpScoreItem[ComboWin]);
    draw(mpScoreItem[ComboMsg]);
    if (const uSprMap* add = mpScoreItem[AddWin]) {
        // The digits of the added score take the whole colour of the ScorePlus item, including the
        // alpha that updateScorePanel has faded, so they fade together with it.
        const u32 colour = mpScoreItem[ScorePlus] ? mpScoreItem[ScorePlus]->mColor : kBaseColour;
        drawDigits(context, mpAddDigit, 9, std::min<u32>(chain.mLastScore, 999999999), 40,
                   add->mPosHDTV.mX - 73, add->mPosHDTV.mY + 14, 20, colour);
    }
    for (const u32 i : {u32(AddWin), u32(ScorePlus), u32(ComboGaugeMsg), u32(ComboGaugeWin), u32(ComboGauge)})
        draw(mpScoreItem[i]);
}

void uIdCockpit00::updateTrialPanel(bool visible) {
    for (uSprMap* panel : mpTrialItem)
        show(panel, visible);
    for (auto& set : mpTrialTime) {
        for (uSprMap* time : set)
            show(time, visible);
    }
}

void uIdCockpit00::drawTrialTime(cTrans* context, s32 x, s32 y, f32 frames, u32 colour, u32 set) {
    static constexpr s32 kOffset[5] = {0, 15, 27, 40, 55};
    const s32 seconds = s32(std::max(frames, 0.0f) * 0.03336681f);
    const s32 minutes = seconds / 60;
    // The -1 stands for the colon, which is placed and coloured like the digits but keeps its
    // sprite. The minutes start again at 00 after 99.
    const s32 digit[5] = {minutes / 10 % 10, minutes % 10, -1, seconds % 60 / 10, seconds % 10};
    for (u32 i = 0; i < 5; ++i) {
        uSprMap* time = mpTrialTime[set][i];
        if (!time)
            continue;
        if (digit[i] >= 0)
            time->mSprId = u16(233 + digit[i]);
        time->mPosHDTV = {x + kOffset[i], y};
        time->mColor = colour;
        time->mScaleHDTV = {256, 256};
        drawSprMap(context, this, mpSprAnm, time, hdTvMode(), nullptr, 0.0f);
    }
}

void uIdCockpit00::drawTrialPanel(cTrans* context) {
    const sInfoManager* info = sInfoManager::spInstance;
    if (!info)
        return;
    // The trial's class 4 battles are timed by the run's total.
    constexpr u16 kTotalTimedClass = 4;
    constexpr f32 kLastMinute = 1798.194f;
    const cInfoGame::TrialWork& trial = info->mGame.mTrialWork;
    const f32 c = trial.mLastBattleTime;
    const f32 total = trial.mTime;
    // The time that is held against the limits: the current battle alone, or the run's total plus
    // the current battle for class 4.
    const f32 f = trial.mClass == kTotalTimedClass ? total + c : c;
    const f32 g1 = trial.mTimeLimit[0], g2 = trial.mTimeLimit[1];
    u32 colour = 0xFF000000 | menu::kWhiteRgb;
    // A negative limit is not set. A set one turns the time grey once reached and gives it a
    // warning colour in the minute before.
    if (g1 >= 0.0f) {
        if (f >= g1)
            colour = 0xFF808080;
        else if (f >= g1 - kLastMinute)
            colour = 0xFF000000 | kOrange;
    }
    // Tested after the first limit, so its colour wins. With limits of 3600 and 7200 and a time of
    // 5500, the first test gives grey, but 7200 - 1798 is already passed, so the time ends up
    // yellow. At 4000 this test changes nothing and the grey stays.
    if (g2 >= 0.0f) {
        if (f >= g2)
            colour = 0xFF808080;
        else if (f >= g2 - kLastMinute)
            colour = 0xFF000000 | menu::kYellowRgb;
    }
    const u8 mode = hdTvMode();
    if (const uSprMap* gauge = mpTrialItem[0])
        drawTrialTime(context, gauge->mBasePosHDTV.mX + 128, gauge->mBasePosHDTV.mY, c, colour, 0);
    for (u32 i = 0; i < 2; ++i) {
        if (mpTrialItem[i])
            drawSprMap(context, this, mpSprAnm, mpTrialItem[i], mode, nullptr, 0.0f);
    }
    // The cap of 107861 frames comes to 3598 whole seconds, so the total stops at 59:58.
    if (const uSprMap* gauge = mpTrialItem[2])
        drawTrialTime(context, gauge->mBasePosHDTV.mX + 128, gauge->mPosHDTV.mY,
                      std::min(total + c, 107861.0f), 0xFF000000 | menu::kWhiteRgb, 1);
    for (u32 i = 2; i < 4; ++i) {
        if (mpTrialItem[i])
            drawSprMap(context, this, mpSprAnm, mpTrialItem[i], mode, nullptr, 0.0f);
    }
}

void uIdCockpit00::drawExtra(cTrans* context) {
    if (!mpPlayer || !mpPlayer->isPdaOpen()) {
        if (!(cockpitStatusFlag() & (sVelderMain::StatusNoCockpit | sVelderMain::StatusNoRadar)))
            drawMarks(context);
    }
    // The blocks are swapped whether or not the marks were drawn, so reports made under a hidden
    // radar do not pile up. This may happen only once a frame: a second swap would empty the block
    // that has just been filled.
    swapMarks();
}

// After the layout's pass: the radar marks reported last frame, then the team-mates' signals. Other kinds go
// first, then steady enemies, then blinking enemies; online, numbered marks carry their number.
void uIdCockpit00::drawMarks(cTrans* context) {
    // A hidden disc takes its marks with it, but a disc that is missing from the layout does not.
    if (!context || (mpRadar && mpRadar->mIsDisp != 1) || !mpResource)
        return;
    Mark* block = mMark[1 - mMarkBlock];
    const u8 mode = hdTvMode();
    for (u32 pass = 0; pass < 3; ++pass) {
        for (u32 i = 0; i < kMarkNum; ++i) {
            Mark& mark = block[i];
            const bool enemy = mark.mKind >= 1 && mark.mKind <= 6;
            // Each mark falls into exactly one pass: a non-enemy into 0, an enemy with mFlag clear
            // into 1, an enemy with mFlag set into 2. Later passes draw over earlier ones, which
            // leaves blinking enemies on top.
            const bool inPass = pass == 0 ? !enemy : enemy && (mark.mFlag != 0) == (pass == 2);
            if (inPass)
                drawSprMap(context, this, mpSprAnm, &mark.mItem, mode, nullptr, 0.0f);
        }
    }
    if (sNetwork::isOnlinePlay()) {
        if (sMessage* message = sMessage::spInstance) {
            sMessage::TextStyle style = menu::style(0xFF000000 | menu::kYellowRgb, 0x4000);
            for (u32 i = 0; i < kMarkNum; ++i) {
                const Mark& mark = block[i];
                if (mark.mKind != kNumberedMarkKind || mark.mItem.mIsDisp != 1)
                    continue;
                const sMessage::Box box = {f32(mark.mItem.mPosHDTV.mX) - 6.0f,
                                           correctAspect(f32(mark.mItem.mPosHDTV.mY) - 18.0f), 18.0f, 18.0f};
                // The stored number counts from 0, so a mark with number 0 is labelled 1.
                message->drawNumber(context, s32(mark.mNumber) + 1, box, -1, style, false);
            }
        }
    }
    for (TeamMark& mate : mTeamMark)
        drawSprMap(context, this, mpSprAnm, &mate.mItem, mode, nullptr, 0.0f);
}

// The block just filled becomes the one shown, and the other is opened for new reports. Only its
// count and display flags are reset; addEnemyMark writes the remaining fields when it takes an
// entry.
void uIdCockpit00::swapMarks() {
    mMarkBlock = u8(1 - mMarkBlock);
    mMarkNum[mMarkBlock] = 0;
    for (Mark& mark : mMark[mMarkBlock])
        mark.mItem.mIsDisp = 0;
}

// The radar shows this frame's marks next frame, after the blocks swap.
void uIdCockpit00::addEnemyMark(u8 kind, u8 group, u8 flag, const ZeVector3& position, u8 number) {
    // Kind 0 stands for no mark and is not stored. The character is needed because the mark is
    // kept relative to it.
    if (!mpResource || !mpPlayer || !mpCtrlPl || !mpChar || kind == 0)
        return;
    // The vector runs from the mark to the character, the direction radarPos is given for enemy
    // marks and team signals alike. It is taken now, so the radar shows the positions at the time
    // of the report.
    const ZeVector3 offset = mpChar->getPos() - position;
    const f32 distance = length(offset);
    Mark(&block)[kMarkNum] = mMark[mMarkBlock];
    s16& count = mMarkNum[mMarkBlock];
    Mark* into = nullptr;
    // Entries are appended up to the limit. After that a new mark takes the place of the farthest
    // stored one, provided that one is farther than itself, and is dropped otherwise. With stored
    // distances of 900, 4000 and 2500, a mark at 1000 replaces the 4000.
    if (count < kMarkAppendMax) {
        into = &block[count++];
        into->mItem.mIsDisp = 1;
    } else {
        for (Mark& stored : block) {
            if (stored.mDistance > distance && (!into || stored.mDistance > into->mDistance))
                into = &stored;
        }
        if (!into)
            return;
    }
    into->mKind = kind;
    into->mGroup = group;
    into->mFlag = flag;
    into->mNumber = number;
    into->mOffset = offset;
    into->mDistance = distance;
}

// A report during a running pulse only moves the signal: its alpha, and with it the pulse, carries
// on from where it was.
void uIdCockpit00::setTeamMark(const ZeVector3& position, u8 slot) {
    if (!mpChar || slot >= kTeamMarkNum)
        return;
    mTeamMark[slot].mOffset = mpChar->getPos() - position;
    mTeamMark[slot].mActive = 1;
}

// Has to be called again for each frame that the lock lasts, as drawLockMarks clears mIsSeen. A
// first report sets animation state 0, which starts the shrinking from scale 1024; later ones only
// move the mark. A group or index out of range is ignored.
void uIdCockpit00::setLockMark(u32 group, u32 index, const ZeVector3& position) {
    if (group >= kLockGroupNum || index >= kLockMarkNum)
        return;
    LockMark& entry = mLockMark[group * kLockMarkNum + index];
    entry.mIsSeen = 1;
    if (!entry.mIsOn) {
        entry.mIsOn = 1;
        entry.mAnmState = 0;
    }
    entry.mPos = position;
}

// Only stores the request. drawAimMarks takes it, because the screen point needs the render
// context; of two reports before a draw, the last one counts.
void uIdCockpit00::setAimTarget(const ZeVector3& position) {
    mIsAimReq = 1;
    mAimPos = position;
}

// Raises two requests, since updateHitMark and updateDamageCursors each consume their own. The
// heavy flag selects the second cursor; a power equal to kHeavyHit still counts as light.
void uIdCockpit00::setDamageMark(const ZeVector3& vector, s32 power) {
    mIsHitMarkReq = 1;
    mIsCursorReq = 1;
    mDamageVec = vector;
    mIsHeavyHit = power > kHeavyHit ? 1 : 0;
}

// Gives red for an enemy, blue for a player-controlled character, green for a near object or a
// near flagged scene hit, and otherwise the base colour. A unit that is dead or not a character
// leaves the base colour. The caller has to make sure that mpPlayer and mpChar are set.
u32 uIdCockpit00::aimColour(u32 base) const {
    const uCtrlCamera* camera = mpPlayer->getCtrlCam();
    if (!camera)
        return base;
    const f32 range = mpChar->mGroup == uCharacter::GroupHuman ? kAimRangeSoldier : kAimRangeOther;
    const bool near = length(camera->mSightPos - mpChar->getPos()) < range;
    if (const cUnit* fire = camera->mpFireUnit) {
        const auto* target = zeCast<uCharacter>(fire);
        if (!target || target->isDeadState())
            return base;
        if (target->mControlStatus == uCharacter::ControlEnemy)
            return kRed;
        // Weapons and both shell classes are left out, so one of them under the sight does not
        // turn the mark blue even when it has the player's control status.
        if (target->mControlStatus == uCharacter::ControlPlayer &&
            target->mGroup != uCharacter::GroupWeapon && !zeCast<uShellEffect>(fire) &&
            !zeCast<uShellModel>(fire))
            return kBlue;
        if (target->mGroup == uCharacter::GroupObject && near)
            return kGreen;
        return base;
    }
    return (camera->mFireHitScr & 0xC) && near ? kGreen : base;
}

// At draw time: the reticle, its bars and the empty warning on the sight's screen point (the last one found
// without a camera), the centre marks coloured by what the sight is on. A mech's right-hand items sit 16
// pixels right of the point and the others 16 left, except for the drill mechs.
void uIdCockpit00::placeReticle(cTrans* context, bool visible) {
    if (!visible || !isLive(mpCtrlPl) || !isLive(mpChar) || mIsScopeDisp == 1)
        return;
    if (const uCtrlCamera* camera = mpPlayer->getCtrlCam(); camera && context)
        context->worldToScreen(camera->mSightPos, mReticlePos[0], mReticlePos[1]);
    const s32 x = mReticlePos[0], y = mReticlePos[1];
    // The point comes from worldToScreen in screen pixels, so AttrPixelPos marks the place as
    // such. For the same reason the layout distances added below go through scaleX and scaleY
    // first.
    const auto place = [](uSprMap* at, s32 px, s32 py) {
        if (!at)
            return;
        at->mPosHDTV = {px, py};
        at->mAttrFlag |= AttrPixelPos;
    };
    // Starts from the authored colour each time, so the mark returns to it as soon as the sight
    // leaves the target.
    const auto colour = [this](uSprMap* at) {
        if (at)
            cockpitSetRgb(at, aimColour(at->mBaseColor));
    };
    for (uSprMap* empty : mpEmpty)
        place(empty, x, y - s32(scaleY(8.0f)));
    if (mpChar->mGroup == uCharacter::GroupHuman) {
        for (uSprMap* at : mpSoldierReticle)
            place(at, x, y);
        // Of these two, updateReticle shows item 0 for a limited weapon and item 4 for an
        // unlimited one, so both are coloured here.
        colour(mpSoldierReticle[0]);
        colour(mpSoldierReticle[4]);
        for (uSprMap* bar : mpBars[BarsSoldier])
            place(bar, x, y + s32(scaleY(26.0f)));
        return;
    }
    const s32 shift = mIsRg03Family ? 0 : s32(scaleX(16.0f));
    for (u32 i = 0; i < 10; ++i)
        place(mpMechReticle[i], kMechRight[i] ? x + shift : x - shift, y);
    colour(mpMechReticle[CentreLeft]);
    colour(mpMechReticle[CentreRight]);
    // The bars lie 40 pixels outside their hand's reticle: 16 + 40 = 56 where the hands are moved
    // apart, and 40 alone where they are not.
    const s32 side = s32(scaleX(mIsRg03Family ? 40.0f : 56.0f));
    for (uSprMap* bar : mpBars[BarsLeft])
        place(bar, x - side, y);
    for (uSprMap* bar : mpBars[BarsRight])
        place(bar, x + side, y);
}

// Lights the first `count` bars and hides the others. kBaseColour acts as a marker here: it gives
// each bar its own authored colour back, alpha included, while any other value replaces only red,
// green and blue.
void uIdCockpit00::showBars(uSprMap* const (&bars)[10], s32 count, u32 rgb) {
    for (s32 i = 0; i < 10; ++i) {
        uSprMap* bar = bars[i];
        if (!bar)
            continue;
        bar->mIsDisp = i < count ? 1 : 0;
        if (rgb == kBaseColour)
            bar->mColor = bar->mBaseColor;
        else
            cockpitSetRgb(bar, rgb);
    }
}

// Goes from the general to the special: hide the bars and warnings, show the set that fits the
// character, then let families, weapons and modes switch single parts. Later steps overrule
// earlier ones, so their order is part of the result.
void uIdCockpit00::updateReticle(bool visible) {
    for (auto& set : mpBars) {
        for (uSprMap* bar : set)
            show(bar, false);
    }
    for (uSprMap* empty : mpEmpty)
        show(empty, false);
    visible = visible && mIsScopeDisp != 1 && isLive(mpCtrlPl) && isLive(mpChar);
    const bool soldier = visible && mpChar->mGroup == uCharacter::GroupHuman;
    for (uSprMap* at : mpSoldierReticle)
        show(at, soldier);
    for (uSprMap* at : mpMechReticle)
        show(at, visible && !soldier);
    if (!visible)
        return;
    // This branch and the next return before the weapon loop, so these mechs get neither bars nor
    // the empty warning.
    if (mIsRg07) {
        for (u32 i : {TargetRight, TargetRight1, TargetLeft, TargetLeft1})
            show(mpMechReticle[i], false);
        return;
    }
    if (mIsRg03Family) {
        if (!sNetwork::isOnlinePlay() && cGameAreas::getGameMode() == cGameAreas::GameModeAddictive) {
            for (u32 i : {TargetRight, TargetRight1, TargetLeft, LaserLeft0, LaserLeft1})
                show(mpMechReticle[i], false);
        } else {
            for (u32 i : {TargetRight, TargetRight1, LaserLeft0, LaserLeft1})
                show(mpMechReticle[i], false);
        }
        return;
    }
    // Per hand: the laser pair replaces the reticle pair of an unlimited weapon.
    static constexpr u32 kPair[2][4] = {{TargetRight, TargetRight1, LaserRight0, LaserRight1},
                                        {TargetLeft, TargetLeft1, LaserLeft0, LaserLeft1}};
    // The laser parts start hidden, and only an unlimited weapon brings them back in the loop
    // below.
    for (u32 i : {LaserLeft0, LaserLeft1, LaserRight0, LaserRight1})
        show(mpMechReticle[i], false);
    show(mpSoldierReticle[3], false);
    show(mpSoldierReticle[4], false);
    // The starting values make the warning need at least one weapon, and all of those found have
    // to be empty. A character without weapons gets no warning, and one loaded weapon is enough to
    // prevent it.
    bool present = false, allEmpty = true;
    for (u32 hand : {kRightHand, kLeftHand}) {
        // A soldier has a single set of bars, so only the first hand is looked at.
        if (soldier && hand == kLeftHand)
            break;
        const auto* weapon = zeCast<uWeapon>(mpChar->mpWp[hand]);
        if (!weapon)
            continue;
        present = true;
        uSprMap* const(&bars)[10] = mpBars[soldier ? BarsSoldier : hand == kRightHand ? BarsRight : BarsLeft];
        const cWeaponParam* param = weapon->mpParam;
        // A reserve of -1 stands for unlimited ammunition: the reticle pair gives way to the laser
        // pair, and the ten bars are lit in cyan.
        if (weapon->mBulletMax == -1) {
            if (soldier) {
                show(mpSoldierReticle[0], false);
                show(mpSoldierReticle[1], false);
                show(mpSoldierReticle[3], true);
                show(mpSoldierReticle[4], true);
            } else {
                show(mpMechReticle[kPair[hand][0]], false);
                show(mpMechReticle[kPair[hand][1]], false);
                show(mpMechReticle[kPair[hand][2]], true);
                show(mpMechReticle[kPair[hand][3]], true);
            }
            showBars(bars, 10, 0x0000FFFF);
        } else if (weapon->mRno2 == 1 && weapon->mRno3 >= 10 && weapon->mRno3 <= 12) {
            // While reloading, the bars fill up as the timer falls: a timer of 45 with a
            // ReloadTime of 90 shows 10 - 5 = 5 bars. Without a usable time the divisor is 1,
            // which avoids a division by zero.
            const f32 time = param && param->ReloadTime > 0 ? f32(param->ReloadTime) : 1.0f;
            showBars(bars, std::clamp(10 - s32(weapon->mReloadTimer / time * 10.0f), 0, 10), kOrange);
        } else {
            // The bars show the loaded rounds as a share of the magazine: 15 of 30 gives 5. One of
            // 30 would be cut to 0, so any loaded round shows at least one bar.
            const f32 magazine = param && param->BulletNum > 0 ? f32(param->BulletNum) : 1.0f;
            s32 count = std::min(10, s32(f32(weapon->mBulletNum) / magazine * 10.0f));
            if (weapon->mBulletNum >= 1)
                count = std::max(1, count);
            showBars(bars, std::max(0, count), kBaseColour);
        }
        // A weapon whose parameters give a negative BulletMax is judged by the character's energy,
        // the others by their own reserve.
        const bool empty = param && param->BulletMax < 0 ? mpChar->mEnergy <= 0.0f : weapon->mBulletMax < 1;
        allEmpty = allEmpty && empty;
    }
    if (mIsRg06Family) {
        for (u32 i : {TargetLeft, TargetLeft1, LaserLeft0, LaserLeft1})
            show(mpMechReticle[i], false);
    }
    // Weapon 100 is the one findObjective treats as the carried egg. Holding it online ends the
    // update here, so it does not bring up the ammunition warning.
    const auto* right = zeCast<uWeapon>(mpChar->mpWp[kRightHand]);
    if (sNetwork::isOnlinePlay() && right && right->mId == kDataPostWeapon)
        return;
    if (!sNetwork::isOnlinePlay() && cGameAreas::getGameMode() == cGameAreas::GameModeAddictive) {
        for (uSprMap* bar : mpBars[BarsLeft])
            show(bar, false);
        show(mpSoldierReticle[1], false);
        show(mpSoldierReticle[2], false);
        show(mpMechReticle[TargetLeft], false);
        show(mpMechReticle[TargetRight], false);
        return;
    }
    // The warning blinks, showing for 14 of every 30 timer steps, at remainders 16 to 29.
    if (present && allEmpty && systemTimer() % 30 >= 16) {
        for (uSprMap* empty : mpEmpty)
            show(empty, true);
    }
}

// Each frame: a new lock-on mark starts at scale 1024 and shrinks by 16 a frame to its own size; every mark
// spins by its rotation speed.
void uIdCockpit00::updateLockMarks(bool) {
    const f32 step = sVelderMain::getStepDelta();
    for (LockMark& entry : mLockMark) {
        uSprMap& copy = entry.mItem;
        // State 0 is a new mark, 1 a shrinking one and 2 one that has reached its own size.
        // setLockMark puts a mark back to 0.
        if (entry.mAnmState == 0) {
            copy.mScaleHDTV = {1024, 1024};
            entry.mAnmState = 1;
        } else if (entry.mAnmState == 1) {
            const s32 shrink = s32(16.0f * step);
            copy.mScaleHDTV.mW = std::max(0, copy.mScaleHDTV.mW - shrink);
            copy.mScaleHDTV.mH = std::max(0, copy.mScaleHDTV.mH - shrink);
            // Only the width is compared. Once it has dropped below the authored width, both sides
            // are set to the authored scale, which removes the overshoot of the last step.
            if (copy.mScaleHDTV.mW < copy.mBaseScaleHDTV.mW) {
                copy.mScaleHDTV = copy.mBaseScaleHDTV;
                entry.mAnmState = 2;
            }
        }
        // The mask keeps the angle within 12 bits for either direction: 10 with a spin of -20
        // gives -10, which becomes 4086.
        copy.mRotNow = u16(s32(f32(copy.mRotNow) + f32(spinStep(copy.mRotA)) * step) & 0xFFF);
    }
}

// Each draw: the marks reported this frame at their screen points; a mark not reported is off, so its next
// report starts it anew.
void uIdCockpit00::drawLockMarks(cTrans* context, bool visible) {
    if (!visible || !mpResource)
        return;
    const bool camera = mpPlayer && mpPlayer->getCtrlCam();
    for (LockMark& entry : mLockMark) {
        entry.mItem.mIsDisp = 0;
        if (entry.mIsSeen) {
            s32 x = 0, y = 0;
            if (camera && context)
                context->worldToScreen(entry.mPos, x, y);
            entry.mItem.mPosHDTV = {x, y};
            entry.mItem.mAttrFlag |= AttrPixelPos | AttrKeepAspect;
            entry.mItem.mIsDisp = 1;
            if (context)
                drawSprMap(context, this, mpSprAnm, &entry.mItem, hdTvMode(), nullptr, 0.0f);
        } else {
            entry.mIsOn = 0;
        }
        entry.mIsSeen = 0;
    }
}

// Each frame for 10 frames after an aim report: the two halves close in on the target a pixel a frame.
void uIdCockpit00::updateAimMarks(bool) {
    // drawAimMarks sets the timer to kAimTime when it takes a report. When the time is up, both
    // halves stay hidden until the next report.
    if (!mIsAimDisp)
        return;
    const f32 step = sVelderMain::getStepDelta();
    mAimTimer -= step;
    if (mAimTimer <= 0.0f) {
        mIsAimDisp = 0;
        mAimMark[0].mIsDisp = mAimMark[1].mIsDisp = 0;
        return;
    }
    mAimMark[0].mPosHDTV.mY = s32(f32(mAimMark[0].mPosHDTV.mY) + step);
    mAimMark[1].mPosHDTV.mY = std::max(0, s32(f32(mAimMark[1].mPosHDTV.mY) - step));
}

// A new aim report places the halves 24 pixels above and below the target's screen point.
void uIdCockpit00::drawAimMarks(cTrans* context, bool visible) {
    if (!visible)
        return;
    if (mIsAimReq) {
        mIsAimDisp = 1;
        mAimTimer = kAimTime;
        s32 x = 0, y = 0;
        if (context && mpPlayer && mpPlayer->getCtrlCam())
            context->worldToScreen(mAimPos, x, y);
        // Screen y grows downward, so half 0 starts above the target and half 1 below it, and
        // updateAimMarks moves the two toward each other.
        const s32 gap = s32(scaleY(24.0f));
        mAimMark[0].mPosHDTV = {x, y - gap};
        mAimMark[1].mPosHDTV = {x, y + gap};
        for (uSprMap& half : mAimMark) {
            half.mAttrFlag |= AttrPixelPos;
            half.mIsDisp = 1;
        }
        mIsAimReq = 0;
    }
    if (mIsAimDisp && mpResource && context) {
        for (uSprMap& half : mAimMark)
            drawItem(context, &half, hdTvMode());
    }
}

// Turns the horizontal part of the offset by the compass angle, scales it to pixels and adds the
// radar's centre; the height is left to the alpha in updateRadar. With no rotation and a scale of
// 75 / 6500, an x offset of 650 gives 7.5, cut to 7. updateRadar has to set the scale and the
// compass angle beforehand.
void uIdCockpit00::radarPos(const ZeVector3& offset, s32& x, s32& y) const {
    const f32 theta = f32(mpCompass ? mpCompass->mRot : 0) * k12BitToRadian;
    const f32 c = std::cos(theta), s = std::sin(theta);
    const f32 rx = c * offset.x + s * offset.z;
    const f32 ry = -s * offset.x + c * offset.z;
    const sprMap::Point centre = mpCompass ? mpCompass->mPosHDTV : sprMap::Point{kRadarX, kRadarY};
    x = centre.mX + s32(rx * mRadarScale);
    y = centre.mY + s32(ry * mRadarScale);
}

// Turns the offset as radarPos does, sets it off from the character's position and asks the
// character for the yaw to that point. Only the direction counts, so the radar's scale plays no
// part. mpChar must not be null.
u16 uIdCockpit00::radarYaw(const ZeVector3& offset) const {
    const f32 theta = f32(mpCompass ? mpCompass->mRot : 0) * k12BitToRadian;
    const f32 c = std::cos(theta), s = std::sin(theta);
    const ZeVector3 from = mpChar->getPos();
    const ZeVector3 to = {from.x + c * offset.x + s * offset.z, from.y, from.z - s * offset.x + c * offset.z};
    return to12Bit(mpChar->getAngleToPos(to));
}

// Each frame: the radar turns with the camera's view; last frame's marks are placed in range, faded toward
// the edge and by height difference, and team-mates' signals grow and fade out from their report.
void uIdCockpit00::updateRadar(bool visible) {
    // The arrow is hidden first, and updateObjectiveArrow shows it again at the end when there is
    // something to point at. The mark item stays hidden, as only its copies are drawn.
    show(mpMarkItem, false);
    show(mpObjective, false);
    if (!visible) {
        show(mpRadar, false);
        show(mpCompass, false);
        return;
    }
    for (uSprMap* disc : {mpRadar, mpCompass}) {
        if (disc) {
            disc->mIsDisp = 1;
            disc->mAttrFlag |= AttrKeepAspect;
        }
    }
    if (!mpCompass) {
        updateObjectiveArrow();
        return;
    }
    // A mech's radar fades marks over a greater height and draws them smaller; on the wide stage it also
    // reaches six times as far.
    const bool mech = mpChar->mGroup == uCharacter::GroupMech;
    const RadarRange& range = !mech                                            ? kRangeOther
                              : cMissionStage::getStageNo() == kWideRadarStage ? kRangeMechWide
                                                                               : kRangeMech;
    mRadarRange = range.mRange;
    // Kept in a member because radarPos needs it for the marks and signals placed below.
    mRadarScale = kRadarPixels / range.mRange;
    const uCtrlCamera* camera = mpPlayer->getCtrlCam();
    const ZeVector3 sight = camera ? camera->mSightPos : ZeVector3();
    // The radar turns against the view: a yaw of 1024 becomes 3072. A yaw of 0 gives 4096, a full
    // turn, which is the same direction as 0. This has to come before the marks are placed, since
    // radarPos reads the angle.
    mpCompass->mRot = u16(4096 - to12Bit(mpChar->getAngleToPos(sight)));

    const s32 timer = systemTimer();
    const bool online = sNetwork::isOnlinePlay();
    // Enemy marks of last frame: the block being filled now is not complete yet.
    Mark* block = mMark[1 - mMarkBlock];
    const s32 count = std::min<s32>(mMarkNum[1 - mMarkBlock], kMarkNum);
    for (s32 i = 0; i < count; ++i) {
        Mark& mark = block[i];
        uSprMap& icon = mark.mItem;
        const ZeVector3& o = mark.mOffset;
        const f32 d = std::sqrt(o.x * o.x + o.z * o.z);
        // Written as a negated comparison so that a distance that is not a number hides the mark
        // as well.
        if (!(d < range.mRange)) {
            icon.mIsDisp = 0;
            continue;
        }
        const f32 distanceAlpha =
            d < range.mFade ? 1.0f
                            : std::clamp(1.0f - (d - range.mFade) / (range.mRange - range.mFade), 0.0f, 1.0f);
        radarPos(o, icon.mPosHDTV.mX, icon.mPosHDTV.mY);
        const f32 h = std::fabs(o.y);
        const f32 heightAlpha =
            h < range.mFullHeight ? 1.0f
            : h > range.mZeroHeight
                ? 0.0f
                : std::clamp(1.0f - (h - range.mFullHeight) / (range.mZeroHeight - range.mFullHeight), 0.0f,
                             1.0f);
        MarkLook look = mark.mKind < 14 ? kMarkLook[mark.mKind] : kOtherMarkLook;
        if (mark.mKind == 0)
            icon.mIsDisp = 0;
        // Online, every enemy kind shows as the same red mark.
        if (online && mark.mKind >= 1 && mark.mKind <= 6) {
            look.mSprite = 16;
            look.mColour = 0xFFFF0000;
        }
        u32 colour = look.mColour;
        if (look.mIsBlink && mark.mFlag)
            colour = blink(colour, timer);
        icon.mSprId = look.mSprite;
        icon.mScaleHDTV = {s32(f32(icon.mBaseScaleHDTV.mW) * look.mSize * range.mScale),
                           s32(f32(icon.mBaseScaleHDTV.mH) * look.mSize * range.mScale)};
        // The two fades multiply: a look with alpha 255 at half distance fade and half height fade
        // is drawn with 63.
        const u32 alpha = u32(f32(colour >> 24) * distanceAlpha * heightAlpha);
        icon.mColor = (colour & 0x00FFFFFF) | alpha << 24;
        icon.mAttrFlag |= AttrKeepAspect;
    }

    // Team-mates' signals: each report starts a pulse that grows while it fades, then ends.
    const f32 fade = 13.0f * sVelderMain::getStepDelta();
    const sNetRuleMediator* rules = sNetRuleMediator::spInstance;
    for (u32 slot = 0; slot < kTeamMarkNum; ++slot) {
        TeamMark& mate = mTeamMark[slot];
        if (mate.mActive != 1)
            continue;
        uSprMap& signal = mate.mItem;
        const ZeVector3& o = mate.mOffset;
        const bool inRange = std::sqrt(o.x * o.x + o.z * o.z) < range.mRange;
        if (inRange)
            radarPos(o, signal.mPosHDTV.mX, signal.mPosHDTV.mY);
        // Out of range the signal is only hidden. Its pulse still runs down below, so it does not
        // start late when the team-mate comes back into range.
        signal.mIsDisp = inRange ? 1 : 0;
        const s32 team = rules ? rules->getTeamKind(slot) : -1;
        cockpitSetRgb(&signal, team >= 0 && team < 4 ? kTeamColour[team] : kNoTeamColour);
        // At 13 a frame a pulse that begins at 255 is down to 8 after 19 frames, and the twentieth
        // ends it.
        const s32 alpha = s32(signal.mColor >> 24) - s32(fade);
        if (alpha < 0) {
            // The alpha goes back to full here, so that the next report begins a complete pulse.
            menu::setAlpha(&signal, 0xFF);
            signal.mScaleHDTV = {256, 0};
            mate.mActive = 0;
            signal.mIsDisp = 0;
        } else {
            menu::setAlpha(&signal, u32(alpha));
            // The size grows as the alpha falls: at alpha 125 it is 130 / 255 of 256, cut to 130.
            const s32 size = s32(f32(255 - alpha) / 255.0f * 256.0f);
            signal.mScaleHDTV = {size, size};
        }
        signal.mAttrFlag |= AttrKeepAspect;
    }
    updateObjectiveArrow();
}

// Called each frame by the objective arrow. Offline it asks the mission's info for the next objective; online
// the egg-post rule points at the post, and the egg rules at the home goal while carrying or else at an egg.
bool uIdCockpit00::findObjective(ZeVector3& target, f32& q) const {
    // Full strength is the default; only the egg-post rule lowers it.
    q = 1.0f;
    const u32 word = cMissionStage::mMissionStageNo;
    const u32 stage = cMissionStage::getStageNo();
    if (((word >> 20) & 0xF) == 0 || stage == 0x401 || stage == 0x402)
        return false;
    sInfoManager* info = sInfoManager::spInstance;
    if (!info)
        return false;
    const ZeVector3 pos = mpChar->getPos();
    if (!sNetwork::isOnlinePlay())
        return info->getNextObjectivePos(target, pos);
    const s32 rule = sNetRuleMediator::currentGameRule();
    if (rule == kRuleTeamEggPost) {
        if (!info->getObjectivePos(target, 0))
            return false;
        // A height difference of 2900 gives 1 - 2100 / 4200 = 0.5, so the arrow is drawn at half
        // strength.
        const f32 h = std::fabs(pos.y - target.y);
        // The arrow fades with height difference from 800 to 5000 units, down to a fifth.
        q = h < 800.0f ? 1.0f : h > 5000.0f ? 0.2f : std::clamp(1.0f - (h - 800.0f) / 4200.0f, 0.2f, 1.0f);
        return true;
    }
    // Relies on the egg rules being consecutive enumerators from kRuleEggCarry to
    // kRuleTeamEggKeep, as does the choice of items in initDataPostItems.
    if (rule < kRuleEggCarry || rule > kRuleTeamEggKeep)
        return false;
    const sItemManager* items = sItemManager::spInstance;
    const sNetRuleMediator* rules = sNetRuleMediator::spInstance;
    const sNetwork* network = sNetwork::spInstance;
    if (!items || !rules || !network)
        return false;
    const u32 me = network->getMyIndex();
    const s32 myTeam = me < kPanelRowNum ? rules->getTeamKind(me) : -1;
    const uWeapon* held = zeCast<uWeapon>(mpChar->mpWp[0]);
    const bool carrying = held && held->mId == kDataPostWeapon;
    // The unit's first work value holds the team number plus one, so a value of 3 means team 2.
    const auto isMyTeam = [&](const uCharacter* unit) { return s32(unit->getUserWork(0)) - 1 == myTeam; };
    // A carrier is led to the first goal object of its own team. When there is none the search
    // ends without a target rather than going on to the eggs.
    if (rule == kRuleEggCarry && carrying) {
        for (s32 n = 0; n < 64; ++n) {
            const auto* goal = zeCast<uCharacter>(items->getItem(sItemManager::TableObject, n, 0, true));
            if (goal && goal->mId == kGoalId && goal->mType == kGoalType && isMyTeam(goal)) {
                target = goal->getPos();
                return true;
            }
        }
        return false;
    }
    for (s32 n = 0; n < 128; ++n) {
        const auto* post = zeCast<uWeapon>(items->getItem(sItemManager::TableWeapon, n, 0, true));
        if (!post || post->mId != kDataPostWeapon)
            continue;
        // The player holding the egg has nothing to point at.
        if (post->mpHolder && rule != kRuleEggCarry && carrying)
            return false;
        // Under the egg-carry rule only an egg with the player's own team number counts; the other
        // rules take the first one found.
        if (rule == kRuleEggCarry && !isMyTeam(post))
            continue;
        target = post->getPos();
        return true;
    }
    return false;
}

// Each frame: the arrow on the radar points to the objective. Online it takes the objective's height factor
// as its alpha; offline it fades in and out by 8 a frame, up to 224.
void uIdCockpit00::updateObjectiveArrow() {
    if (!mpObjective)
        return;
    ZeVector3 target;
    f32 q = 1.0f;
    const bool found = findObjective(target, q);
    if (sNetwork::isOnlinePlay()) {
        // updateRadar has already hidden the arrow, so online it disappears at once, while the
        // offline branches below let it fade.
        if (!found)
            return;
        mObjectiveAlpha = u8(std::clamp(s32(q * 255.0f), 0, 255));
    } else if (found) {
        // From 0 the arrow takes 28 updates to reach 224. Neither this step nor the one down is
        // scaled by the step delta.
        if (mObjectiveAlpha < kObjectiveAlphaMax)
            mObjectiveAlpha = u8(std::min<s32>(mObjectiveAlpha + 8, kObjectiveAlphaMax));
    } else {
        mObjectiveAlpha = u8(std::max(s32(mObjectiveAlpha) - 8, 0));
        if (mObjectiveAlpha <= 8)
            return;
    }
    mpObjective->mIsDisp = 1;
    menu::setAlpha(mpObjective, mObjectiveAlpha);
    mpObjective->mAttrFlag |= AttrKeepAspect;
    // While the arrow fades out there is no target, so it keeps the direction it had last.
    if (found) {
        const ZeVector3 pos = mpChar->getPos();
        mpObjective->mRot = radarYaw({target.x - pos.x, 0.0f, target.z - pos.z});
    }
}

// Each frame after a hit: the hit mark on the radar points toward the attacker and fades over 180 frames.
void uIdCockpit00::updateHitMark(bool visible) {
    show(mpHitMark, false);
    if (!visible) {
        // A hit that arrives while the radar is hidden is dropped rather than shown late.
        mIsHitMarkReq = 0;
        mIsHitMarkDisp = 0;
        return;
    }
    if (mIsHitMarkReq) {
        mIsHitMarkDisp = 1;
        mHitMarkTimer = u8(kHitMarkTime);
        mIsHitMarkReq = 0;
    }
    if (!mIsHitMarkDisp)
        return;
    if (mHitMarkTimer <= 1) {
        mIsHitMarkDisp = 0;
        return;
    }
    --mHitMarkTimer;
    if (!mpHitMark)
        return;
    mpHitMark->mIsDisp = 1;
    // The timer doubles as the alpha, which is why the mark loses one step of alpha in each
    // update.
    menu::setAlpha(mpHitMark, mHitMarkTimer);
    // Worked out anew each frame, unlike the damage cursor's angle, so the mark stays right while
    // the radar turns beneath it.
    mpHitMark->mRot = radarYaw(mDamageVec);
    mpHitMark->mAttrFlag |= AttrKeepAspect;
}

// Each frame after a hit: the damage cursor (light or heavy) points toward the attacker; a ring copy of it
// grows and fades first, then the cursor fades, by 6 of alpha a frame.
void uIdCockpit00::updateDamageCursors(bool visible) {
    if (!mpCursor[0] || !mpCursor[1])
        return;
    mpCursor[0]->mIsDisp = mpCursor[1]->mIsDisp = 0;
    mRing.mIsDisp = 0;
    // Hiding ends a running cursor and drops a waiting request, so an old hit does not appear when
    // the cockpit returns.
    if (!visible) {
        mIsCursorDisp = 0;
        mIsCursorReq = 0;
        return;
    }
    bool first = false;
    // A new hit restarts both phases from full even while an earlier one is still on show.
    if (mIsCursorReq) {
        mIsCursorDisp = 1;
        mCursorAlpha = 180;
        mRingAlpha = 180;
        mRingScale = 256;
        mIsCursorReq = 0;
        first = true;
    }
    if (!mIsCursorDisp)
        return;
    // The ring goes first: 29 steps of 6 take it from 180 to 6. The next frame sets it to 0 and
    // the cursor begins to fade in the same way. Testing against 7 before subtracting keeps the
    // bytes from wrapping below 0.
    if (mRingAlpha >= 7) {
        mRingAlpha = u8(mRingAlpha - 6);
    } else {
        mRingAlpha = 0;
        if (mCursorAlpha < 7) {
            mCursorAlpha = 0;
            mIsCursorDisp = 0;
            return;
        }
        mCursorAlpha = u8(mCursorAlpha - 6);
    }
    uSprMap* cursor = mpCursor[mIsHeavyHit ? 1 : 0];
    cursor->mIsDisp = 1;
    menu::setAlpha(cursor, mCursorAlpha);
    // The ring is rebuilt from the chosen cursor each frame, so its own alpha and scale have to be
    // written after the copy.
    mRing.copyFrom(*cursor);
    menu::setAlpha(&mRing, mRingAlpha);
    mRingScale += 16;
    mRing.mScaleHDTV = {mRingScale, mRingScale};
    // The direction is taken once per hit, so the cursor does not follow the camera.
    if (first) {
        const u16 rot = radarYaw(mDamageVec);
        mpCursor[0]->mRot = mpCursor[1]->mRot = mRing.mRot = rot;
    }
}

// Each draw: the cursors 100 pixels from the sight's screen point toward the attacker; the ring closes in by
// 8 pixels as it fades.
void uIdCockpit00::drawDamageCursors(cTrans* context, bool visible) {
    if (!visible || !context || !mIsCursorDisp || !mpCursor[0] || !mpCursor[1])
        return;
    if (const uCtrlCamera* camera = mpPlayer->getCtrlCam()) {
        s32 sx = 0, sy = 0;
        context->worldToScreen(camera->mSightPos, sx, sy);
        const f32 theta = f32(mpCursor[0]->mRot) * k12BitToRadian;
        // Angle 0 puts an item straight above the sight point, as the sine is 0 and the cosine 1,
        // and 1024, a quarter turn, puts it to the left. The distances are layout pixels, scaled
        // for the screen on each axis.
        const auto place = [&](uSprMap* at, f32 distance) {
            at->mPosHDTV = {s32(f32(sx) - scaleX(distance * std::sin(theta))),
                            s32(f32(sy) - scaleY(distance * std::cos(theta)))};
            at->mAttrFlag |= AttrPixelPos;
        };
        place(mpCursor[0], 100.0f);
        place(mpCursor[1], 100.0f);
        // The ring starts 100 pixels out, is at 96 when its alpha has fallen to 90, and ends at
        // 92.
        place(&mRing, 100.0f - (1.0f - f32(mRingAlpha) / 180.0f) * 8.0f);
    }
    const u8 mode = hdTvMode();
    drawItem(context, mpCursor[0], mode);
    drawItem(context, mpCursor[1], mode);
    drawItem(context, &mRing, mode);
}

// Each frame: the life bar (192 pixels for a soldier, 456 otherwise) and its lag bar, which shrinks a pixel a
// frame behind it; below 20 % (a mech) or 30 % the bar flickers yellow and the danger warning may start.
void uIdCockpit00::updateLifeGauge(bool visible, bool pda) {
    show(mpDanger, false);
    const bool live = isLive(mpCtrlPl) && isLive(mpChar);
    visible = visible && live;
    for (uSprMap* gauge : mpLife)
        show(gauge, visible);
    bool danger = false;
    if (visible) {
        const bool soldier = mpChar->mGroup == uCharacter::GroupHuman;
        show(mpLife[soldier ? 4 : 2], false);
        show(mpLife[soldier ? 5 : 3], false);
        // A character without a maximum counts as empty, which also avoids a division by zero.
        const f32 ratio =
            mpChar->mLifeMax > 0.0f ? std::clamp(mpChar->mLife / mpChar->mLifeMax, 0.0f, 1.0f) : 0.0f;
        const bool mech = mpChar->mGroup == uCharacter::GroupMech;
        danger = ratio < (mech ? 0.2f : 0.3f);
        const s32 full = soldier ? 192 : 456;
        const s32 width = s32(ratio * f32(full));
        if (uSprMap* bar = mpLife[0]) {
            bar->mScaleHDTV.mW = width;
            // In danger the bar is yellow for 4 of every 10 timer steps and green for the rest.
            cockpitSetRgb(bar, danger && systemTimer() % 10 >= 6 ? menu::kYellowRgb : kGreen);
        }
        // The cap covers a change from a mech's 456-pixel bar to a soldier's 192, where the old
        // lag would stick out past the new bar.
        mLagWidth = std::min(mLagWidth, full);
        // The lag follows at once when life has risen, on the first update and when a snap is
        // requested. Otherwise it trails behind the bar, so that the part just lost stays visible
        // for a while.
        if (mLagWidth <= width || !mIsUpdated || mIsGaugeSnap)
            mLagWidth = width;
        else
            mLagWidth = std::max(0, s32(f32(mLagWidth) - sVelderMain::getStepDelta()));
        if (uSprMap* lag = mpLife[1])
            lag->mScaleHDTV.mW = mLagWidth;
        for (uSprMap* gauge : mpLife) {
            if (gauge && gauge->mIsDisp)
                placeBase(gauge, pda);
        }
    }
    // Also called for a hidden gauge, with danger false, which lets a banner that waits in state 2
    // become ready again.
    updateDangerWarning(danger);
}

void uIdCockpit00::playDangerSound() { menu::playSound(kDangerSoundNo); }

// The DANGER banner of a mech in danger: three times, a sound, a fade-in, a hold and a fade-out; then it
// waits until the danger has passed before it can start again. It stops once the character is no longer a
// live mech.
void uIdCockpit00::updateDangerWarning(bool danger) {
    const bool liveMech = mpChar && mpChar->mGroup == uCharacter::GroupMech && !mpChar->isDeadState();
    // State 0 is idle, 1 is showing, and 2 waits for the danger to pass. A start falls through to
    // the steps below, so the first sound plays in the same frame.
    if (mDangerState == 0) {
        if (danger && liveMech) {
            mDangerState = 1;
            mDangerStep = 0;
        }
        if (mDangerState == 0)
            return;
    }
    if (mDangerState == 2) {
        if (!danger)
            mDangerState = 0;
        return;
    }
    if (!liveMech) {
        mDangerState = 0;
        return;
    }
    // Without the banner item there is nothing to show, so the warning goes straight to waiting.
    // This also keeps the steps below from using a null item.
    if (!mpDanger) {
        mDangerState = 2;
        return;
    }
    const f32 step = sVelderMain::getStepDelta();
    // Shared by the first showing and the repeats, so each of them plays the sound and starts from
    // alpha 0.
    const auto start = [&]() {
        mDangerTimer = kDangerFade;
        mDangerStep = 1;
        playDangerSound();
        mpDanger->mIsDisp = 1;
        menu::setAlpha(mpDanger, 0);
    };
    // Step 0 starts the first of three showings; 1 fades in, 2 holds, 3 fades out and repeats.
    switch (mDangerStep) {
    case 0:
        // Two repeats after the first make three showings of about 35 frames each.
        mDangerRepeat = 2;
        start();
        break;
    case 1:
        // updateLifeGauge hides the banner at the start of each frame, so each step has to show it
        // again.
        mpDanger->mIsDisp = 1;
        // The alpha is taken before the timer moves: with 8 left it is 0, and with 4 left it is
        // 127.
        menu::setAlpha(mpDanger, u32((1.0f - mDangerTimer / kDangerFade) * 255.0f));
        mDangerTimer -= step;
        if (mDangerTimer <= 0.0f) {
            mDangerTimer = kDangerHold;
            mDangerStep = 2;
            menu::setAlpha(mpDanger, 255);
        }
        break;
    case 2:
        mpDanger->mIsDisp = 1;
        mDangerTimer -= step;
        if (mDangerTimer <= 0.0f) {
            mDangerTimer = kDangerFade;
            mDangerStep = 3;
        }
        break;
    default:
        mpDanger->mIsDisp = 1;
        menu::setAlpha(mpDanger, u32(std::max(0.0f, mDangerTimer) / kDangerFade * 255.0f));
        mDangerTimer -= step;
        if (mDangerTimer <= 0.0f) {
            if (mDangerRepeat > 0) {
                --mDangerRepeat;
                start();
            } else {
                mDangerState = 2;
                menu::setAlpha(mpDanger, 0);
            }
        }
        break;
    }
}

// Each frame: the four energy digits, orange while energy is being added and red below 100 (a soldier) or
// 500.
void uIdCockpit00::updateEnergyDigits(bool visible, bool pda) {
    const s32 value = mpChar ? s32(mpChar->mEnergy) : 0;
    const s32 low = mpChar && mpChar->mGroup == uCharacter::GroupHuman ? 100 : 500;
    static constexpr s32 kPlace[4] = {1000, 100, 10, 1};
    for (u32 i = 0; i < 4; ++i) {
        uSprMap* digit = mpEnergy[i];
        show(digit, visible);
        if (!digit || !visible)
            continue;
        // The digits start at sprite 50, so an energy of 1234 uses 51, 52, 53 and 54. Places above
        // the thousands are dropped.
        digit->mSprId = u16(50 + value / kPlace[i] % 10);
        placeBase(digit, pda);
        // Energy being added is tested first, so a digit turns orange even while the energy is
        // still low enough for red.
        if (mpChar->mAddEnergy > 0.0f)
            cockpitSetRgb(digit, kOrange);
        else if (mpChar->mEnergy < f32(low))
            cockpitSetRgb(digit, kRed);
        else
            digit->mColor = digit->mBaseColor;
    }
}

// Each frame: the energy frame pulses red over 32 frames while the energy is empty.
void uIdCockpit00::updateEnergyFrame(bool visible, bool pda) {
    for (uSprMap* frame : mpEnergyFrame) {
        show(frame, visible);
        if (frame && visible)
            placeBase(frame, pda);
    }
    uSprMap* frame = mpEnergyFrame[0];
    if (!frame || !visible)
        return;
    if (mpChar->mEnergy == 0.0f) {
        // Red climbs in steps of 16 from 0 to 240, then falls from 255 to 15. Green and blue are
        // cleared, while the alpha stays.
        const s32 c = systemTimer() % 32;
        const u32 red = u32(c < 16 ? 16 * c : 255 - 16 * (c - 16));
        frame->mColor = (frame->mColor & 0xFF000000) | red << 16;
    } else {
        frame->mColor = frame->mBaseColor;
    }
}

void uIdCockpit00::updateBoostGauge(bool visible) {
    // The cast also serves as the test of kind: a character that is not a uRigant gives null, and
    // the gauge is hidden.
    const auto* mech = zeCast<uRigant>(mpChar);
    const bool shown = visible && mech && !mech->isDeadState();
    for (uSprMap* gauge : mpBoost)
        show(gauge, shown);
    uSprMap* fill = mpBoost[1];
    if (!shown || !fill)
        return;
    const f32 full =
        mech->mHoverTimeMax > 0.0f ? std::clamp(mech->mHoverTime / mech->mHoverTimeMax, 0.0f, 1.0f) : 0.0f;
    // Scaled from the authored height, so half the hover time leaves half the bar whatever was
    // shown before.
    fill->mScaleHDTV.mH = s32(f32(fill->mBaseScaleHDTV.mH) * full);
}

// Each frame: a new right-hand weapon slides its panel in from the third panel when the two swapped, else
// from the pick-up panel; a change on either hand restarts its change bar. Neither happens on the first
// update or when the character changes.
void uIdCockpit00::updateWeaponPanel(bool visible) {
    // The first, second and last weapon slots of the character feed panels 0, 1 and 2 in this
    // order.
    static constexpr u32 kSlots[3] = {0, 1, uCharacter::kWeaponSlotNum - 1};
    for (u32 i = 0; i < 3; ++i) {
        mPrevWeaponId[i] = mWeaponId[i];
        const auto* weapon = zeCast<uWeapon>(mpChar->mpWp[kSlots[i]]);
        mWeaponId[i] = weapon ? weapon->mId : kNoId;
    }
    if (mIsUpdated && !mIsCharChanged) {
        if (mWeaponId[0] != mPrevWeaponId[0] && mWeaponPanel[PanelRight].mpFrame) {
            // The two slots have traded weapons when each new id equals the other's old one. Two
            // weapons with the same id do not register, because the right-hand id then stays the
            // same.
            const bool swap = mWeaponId[0] == mPrevWeaponId[2] && mWeaponId[2] == mPrevWeaponId[0];
            const uSprMap* from =
                swap ? mWeaponPanel[PanelThird].mpFrame : mWeaponPanel[PanelPickupRight].mpFrame;
            if (from) {
                const sprMap::Point home = mWeaponPanel[PanelRight].mpFrame->mBasePosHDTV;
                // The offset leads from the panel's home to the source panel. With the source at
                // (900, 600) and the home at (1000, 650) it is (-100, -50); animateWeaponPanel
                // then brings it back to zero.
                mSlideOffset = {from->mBasePosHDTV.mX - home.mX, from->mBasePosHDTV.mY - home.mY};
                mIsSliding = 1;
            }
            if (uSprMap* change = mpChangeAnim[0])
                change->mScaleHDTV.mH = change->mBaseScaleHDTV.mH;
        }
        if (mWeaponId[1] != mPrevWeaponId[1]) {
            if (uSprMap* change = mpChangeAnim[1])
                change->mScaleHDTV.mH = change->mBaseScaleHDTV.mH;
        }
    }
    for (u32 i = 0; i < 3; ++i) {
        // Passing null for this mech makes its three slots count as empty even when it holds
        // weapons.
        const auto* weapon = mIsRg07 ? nullptr : zeCast<uWeapon>(mpChar->mpWp[kSlots[i]]);
        updateWeaponSlot(i, weapon, visible);
    }
    updatePickupPanels(visible && !mIsRg07);
    // The extra left panel has no weapon behind it, so only its frame, picture and name appear.
    updateWeaponSlot(PanelExtraLeft, nullptr, visible && mIsRg06Family);
    animateWeaponPanel(visible);
}

// Shows up to two weapons that the character has reserved, one from mpGetReservedWep and one from
// mpRideReservedRg. A unit that is dead or not a weapon counts as none, which hides its panel.
void uIdCockpit00::updatePickupPanels(bool visible) {
    const auto candidate = [](uCharacter* unit) -> const uWeapon* {
        return isLive(unit) && unit->mGroup == uCharacter::GroupWeapon ? zeCast<uWeapon>(unit) : nullptr;
    };
    const uWeapon* shown[2] = {candidate(mpChar->mpGetReservedWep), candidate(mpChar->mpRideReservedRg)};
    // A weapon with id 8 from the second pointer moves to the left panel, displaces what was there
    // and leaves the right one empty.
    if (shown[1] && shown[1]->mId == kTypedWeapon) {
        shown[0] = shown[1];
        shown[1] = nullptr;
    }
    static constexpr u32 kPanels[2] = {PanelPickupLeft, PanelPickupRight};
    for (u32 i = 0; i < 2; ++i) {
        updateWeaponSlot(kPanels[i], shown[i], visible && shown[i]);
        uSprMap* frame = mWeaponPanel[kPanels[i]].mpFrame;
        // A new candidate folds its frame to height 0, and the frame then grows by 64 a frame up
        // to its authored height. The same weapon seen again simply goes on growing.
        if (shown[i] != mpPickupSeen[i] && shown[i] && frame)
            frame->mScaleHDTV.mH = 0;
        // The pointer is remembered only for this comparison and is not followed. Storing null
        // when the weapon goes makes the panel open afresh when it comes back.
        mpPickupSeen[i] = shown[i];
        if (frame && shown[i]) {
            const s32 grown = frame->mScaleHDTV.mH + s32(64.0f * sVelderMain::getStepDelta());
            frame->mScaleHDTV.mH = std::min(grown, frame->mBaseScaleHDTV.mH);
        }
    }
}

// Each frame after the panels are filled: the change bars lose 32 pixels of height a frame, and the slide
// closes a fifth of the way (at least a pixel) until the panel is home.
void uIdCockpit00::animateWeaponPanel(bool visible) {
    const f32 step = sVelderMain::getStepDelta();
    for (uSprMap* change : mpChangeAnim) {
        if (!change)
            continue;
        change->mScaleHDTV.mH = std::max(0, change->mScaleHDTV.mH - s32(32.0f * step));
        change->mIsDisp = visible && change->mScaleHDTV.mH > 0 ? 1 : 0;
    }
    if (!mIsSliding)
        return;
    const auto approach = [](s32& offset) {
        if (offset == 0)
            return;
        // Whole-number division gives 23 a move of 4 and 19 a move of 3. Below 5 it would give 0,
        // so the offset then moves by one pixel; that way it reaches exactly 0, which the end test
        // needs.
        s32 move = offset / 5;
        if (move == 0)
            move = offset > 0 ? 1 : -1;
        offset -= move;
    };
    approach(mSlideOffset.mX);
    approach(mSlideOffset.mY);
    const WeaponPanel& panel = mWeaponPanel[PanelRight];
    // The parts are moved together from their authored places, so the panel keeps its arrangement
    // while it slides.
    for (uSprMap* part : {panel.mpFrame, panel.mpPicture, panel.mpName, panel.mpDigit[0], panel.mpDigit[1],
                          panel.mpDigit[2], panel.mpUnlimited}) {
        if (part)
            part->mPosHDTV = {part->mBasePosHDTV.mX + mSlideOffset.mX,
                              part->mBasePosHDTV.mY + mSlideOffset.mY};
    }
    // At this point the parts have just been placed with an offset of zero, so they rest on their
    // authored places when the slide ends.
    if (mSlideOffset.mX == 0 && mSlideOffset.mY == 0)
        mIsSliding = 0;
}

namespace {

/// A panel's picture and name from the weapon table's entry `id`.
void showPicture(uSprMap* picture, uSprMap* name, u32 id) {
    // An id without a row leaves both sprites as they were.
    if (const WeaponPicture* entry = findPicture(kWeaponPictures, id)) {
        if (picture)
            picture->mSprId = entry->mPicture;
        if (name)
            name->mSprId = entry->mName;
    }
}

/// A panel's unlimited mark, in yellow.
void showUnlimited(uSprMap* mark) {
    if (mark) {
        mark->mIsDisp = 1;
        cockpitSetRgb(mark, menu::kYellowRgb);
    }
}

}  // namespace

// Shows the whole panel, then takes away what does not apply. The cases are tried in order, and
// the first three return early: a drill mech's empty right slot, an empty slot, and unlimited
// ammunition. What remains is a counted weapon with three digits.
void uIdCockpit00::updateWeaponSlot(u32 slot, const uWeapon* weapon, bool visible) {
    WeaponPanel& panel = mWeaponPanel[slot];
    for (uSprMap* part : {panel.mpFrame, panel.mpPicture, panel.mpName, panel.mpDigit[0], panel.mpDigit[1],
                          panel.mpDigit[2], panel.mpUnlimited})
        show(part, visible);
    show(panel.mpUnlimited, false);
    if (!visible)
        return;
    // The drill mechs' built-in guns: the right one unlimited as entry 81, the left one counting the mech's
    // own shells.
    const u8 id = mpChar->mId;
    // Narrower than mIsRg03Family: id 0x33 belongs to that family but is not counted as a drill
    // mech here.
    const bool drill = mpChar->mGroup == uCharacter::GroupMech && (id == 0x03 || id == 0x13 || id == 0x53);
    if (!weapon && drill && slot == PanelRight) {
        showPicture(panel.mpPicture, panel.mpName, kDrillGunPicture);
        for (uSprMap* digit : panel.mpDigit)
            show(digit, false);
        showUnlimited(panel.mpUnlimited);
        return;
    }
    if (!weapon) {
        for (uSprMap* digit : panel.mpDigit)
            show(digit, false);
        return;
    }
    const WeaponPicture* picture = nullptr;
    if (weapon->mId == kTypedWeapon)
        picture = findPicture(kWeaponTypePictures, weapon->mType);
    if (!picture)
        picture = findPicture(kWeaponPictures, weapon->mId);
    if (picture) {
        if (panel.mpPicture)
            panel.mpPicture->mSprId = picture->mPicture;
        if (panel.mpName)
            panel.mpName->mSprId = picture->mName;
    }
    s32 value = weapon->mBulletMax;
    if (drill && slot == PanelLeft) {
        if (const auto* mech = zeCast<uRg03>(mpChar))
            value = mech->mBulletNum;
    }
    // Besides a value of -1, offline play in addictive mode and the right hand of a drill mech
    // also count as unlimited.
    bool unlimited =
        value == -1 ||
        (!sNetwork::isOnlinePlay() && cGameAreas::getGameMode() == cGameAreas::GameModeAddictive) ||
        (drill && slot == PanelRight);
    // Under rule 3 the fox team's right-hand weapon 12 never runs out.
    if (slot == PanelRight && weapon->mId == kCockpitFoxWeapon && sNetwork::isOnlinePlay()) {
        const sNetRuleMediator* rules = sNetRuleMediator::spInstance;
        const u32 me = sNetwork::spInstance->getMyIndex();
        unlimited = unlimited || (rules && me < kPanelRowNum && rules->isFoxTeamPlayer(me));
    }
    if (unlimited) {
        for (uSprMap* digit : panel.mpDigit)
            show(digit, false);
        showUnlimited(panel.mpUnlimited);
        return;
    }
    // With no parameters the limit is 0, so any value above 0 is shown in yellow.
    const s32 limit = weapon->mpParam ? weapon->mpParam->BulletMax : 0;
    // The special characters of modes 2 and 3 carry weapon 1 without its panel; mode 3 hides its count too.
    const sVelderMain* main = cockpitVelderMain();
    if (main && !sNetwork::isOnlinePlay() && weapon->mId == kSpCharWeapon &&
        (main->isSpChar1(mpChar) || main->isSpChar2(mpChar))) {
        show(panel.mpPicture, false);
        show(panel.mpName, false);
        if (main->isSpChar2(mpChar)) {
            for (uSprMap* digit : panel.mpDigit)
                show(digit, false);
        }
    }
    static constexpr s32 kPlace[3] = {100, 10, 1};
    for (u32 i = 0; i < 3; ++i) {
        uSprMap* digit = panel.mpDigit[i];
        if (!digit)
            continue;
        // A negative value is shown as 0, and places above the hundreds are dropped.
        digit->mSprId = u16(kAmmoDigits + std::max(0, value) / kPlace[i] % 10);
        // Zero is tested before the limit, so an empty weapon is red even when its limit is 0.
        // Yellow marks a count at or above the weapon's BulletMax.
        if (value == 0)
            cockpitSetRgb(digit, kRed);
        else if (value >= limit)
            cockpitSetRgb(digit, menu::kYellowRgb);
        else
            digit->mColor = digit->mBaseColor;
    }
}

void uIdCockpit00::updateActionPrompt(bool visible) {
    const sMessage* message = sMessage::spInstance;
    const bool window = message && message->mIsWindowShown;
    for (uSprMap* prompt : mpPrompt) {
        if (!prompt)
            continue;
        prompt->mIsDisp = 0;
        // The prompts move up 96 pixels while a message window is open. The place is taken from
        // the base each time, so the shift does not add up.
        prompt->mPosHDTV.mY = prompt->mBasePosHDTV.mY - (window ? 96 : 0);
    }
    uSprMap* renda = mpPrompt[0];
    if (renda && !(cockpitSystemFlag() & sVelderMain::SystemPauseScreen)) {
        // The mash prompt steps through sprites 159, 160 and 161, one every two frames. Adding 2
        // instead of resetting the timer keeps the remainder, so the pace stays even at uneven
        // steps.
        mRendaTimer -= sVelderMain::getStepDelta();
        if (mRendaTimer <= 0.0f) {
            mRendaTimer += 2.0f;
            mRendaFrame = u8((mRendaFrame + 1) % 3);
        }
        renda->mSprId = u16(159 + mRendaFrame);
    }
    uSprMap* button = mpPrompt[1];
    if (!button || !visible)
        return;
    // The first event bit or action-object bit that has a prompt, its sprite and whether the mash prompt
    // shows with it.
    struct Prompt {
        u32 mBits;
        u16 mSprite;
        bool mIsRenda;
    };
    // Events are searched before objects, and within a list the earlier entry wins, so the order
    // sets the priority. An entry may hold several bits: 0xC matches either of its two.
    static constexpr Prompt kEventPrompts[4] = {
        {0x4000000, 191, false}, {0x2000000, 192, false}, {0x1000000, 193, false}, {0x800000, 124, false}};
    static constexpr Prompt kObjectPrompts[9] = {
        {0x2000, 194, true}, {0x8000, 122, true}, {0x4000, 123, true},  {0x1, 119, false},  {0x2, 121, false},
        {0xC, 120, false},   {0x10, 126, false},  {0x1000, 118, false}, {0x800, 118, false}};
    const sVelderMain* main = cockpitVelderMain();
    const u32 events = main ? main->mGlobalEventFlag[0] : 0;
    const Prompt* found = nullptr;
    for (const Prompt& prompt : kEventPrompts) {
        if (!found && (events & prompt.mBits))
            found = &prompt;
    }
    // A dead controller offers no action objects, which leaves only the event prompts.
    const u32 objects = isLive(mpCtrlPl) ? mpCtrlPl->getThinkActObjects() : 0;
    for (const Prompt& prompt : kObjectPrompts) {
        if (!found && (objects & prompt.mBits))
            found = &prompt;
    }
    if (!found)
        return;
    button->mIsDisp = 1;
    button->mSprId = found->mSprite;
    show(renda, found->mIsRenda);
    // Bit 0x1000 uses the same sprite 118 but brings no warning. As 0x800 is last in the list, the
    // warning appears only when no other prompt applies.
    if (found->mBits == kWarningPromptBit && mpPrompt[2]) {
        const s32 c = systemTimer() % 32;
        const u32 red = u32(c < 16 ? 16 * c : 255 - 16 * (c - 16));
        mpPrompt[2]->mIsDisp = 1;
        mpPrompt[2]->mColor = (mpPrompt[2]->mColor & 0xFF000000) | red << 16;
    }
}

// Each frame: the boss gauge shows while `showBoss` is called that frame; it shakes by up to 4 pixels while
// the shake timer runs, and its lag bar shrinks a pixel a frame behind the life.
void uIdCockpit00::updateBossGauge(bool visible) {
    for (uSprMap* boss : mpBossItem)
        show(boss, false);
    if (!visible)
        return;
    mBossShakeTimer -= sVelderMain::getStepDelta();
    sVelderMain* main = cockpitVelderMain();
    if (mBossShakeTimer > 0.0f && main) {
        // Two draws from the main object's random numbers each shaking frame.
        mBossShake[0] = f32(s32(main->getRandom().next() & 7) - 4);
        // The mask gives 0 to 7, so each offset lies between -4 and 3 pixels.
        mBossShake[1] = f32(s32(main->getRandom().next() & 7) - 4);
    } else {
        mBossShake[0] = mBossShake[1] = 0.0f;
    }
    // A maximum of 0 or less counts as no life left, as in the player's own gauge.
    if (mIsBossDisp == 1 && mpBoss) {
        const f32 ratio =
            mpBoss->mLifeMax > 0.0f ? std::clamp(mpBoss->mLife / mpBoss->mLifeMax, 0.0f, 1.0f) : 0.0f;
        const s32 dx = s32(mBossShake[0]), dy = s32(mBossShake[1]);
        for (uSprMap* boss : {mpBossItem[0], mpBossItem[1]}) {
            if (!boss)
                continue;
            boss->mIsDisp = 1;
            boss->mPosHDTV = {boss->mBasePosHDTV.mX + dx, boss->mBasePosHDTV.mY + dy};
        }
        s32 width = 0;
        if (uSprMap* bar = mpBossItem[1]) {
            width = s32(f32(bar->mBaseScaleHDTV.mW) * ratio);
            bar->mScaleHDTV.mW = width;
        }
        if (mpBossItem[0])
            mpBossItem[0]->mScaleHDTV.mW = mpBossItem[0]->mBaseScaleHDTV.mW;
        if (uSprMap* lag = mpBossItem[2]) {
            lag->mIsDisp = 1;
            // The lag bar takes over the place of the life bar, so both shake together.
            if (mpBossItem[1])
                lag->mPosHDTV = mpBossItem[1]->mPosHDTV;
            // The lag jumps up at once when the boss gains life, and on the way down it stops at
            // the bar's width.
            lag->mScaleHDTV.mW =
                lag->mScaleHDTV.mW > width
                    ? std::max(width, s32(f32(lag->mScaleHDTV.mW) - sVelderMain::getStepDelta()))
                    : width;
        }
    }
    // Cleared after use, so the boss has to be reported again for the next update. The pointer is
    // thus not kept into a frame in which the boss may no longer exist.
    mIsBossDisp = 0;
    mpBoss = nullptr;
}

// Covers the viewport with white whose alpha is 13 for each count left on the timer: 10 gives 130.
// The timer has to stay at 19 or less, alpha 247, because 20 would overflow the byte.
void uIdCockpit00::drawFlash(cTrans* context, bool on) {
    sPrim* prim = sPrim::spInstance;
    if (!on || !context || !prim)
        return;
    s32 width = 0, height = 0;
    viewportSize(width, height);
    if (sPrim::Batch* batch = prim->beginSimple(context, 2, this))
        batch->addQuad(0.0f, 0.0f, f32(width), f32(height), 0.0f,
                       menu::kWhiteRgb + u32(mFlashTimer) * 0x0D000000u, sPrim::sDefaultQuadHeader, -1, 256);
}

namespace {

constexpr u32 kPanelTeamColour[4] = {0xFFE04040, 0xFF4080E0, 0xFF10D870, 0xFFE0E040};
constexpr u32 kPanelNoTeamColour = 0xFF808080;
// The team colours at half brightness, for the lower row of posts and the team slots.
constexpr u32 kPanelTeamShade[4] = {0xFF702020, 0xFF204070, 0xFF086C38, 0xFF707020};
constexpr u32 kPanelNoTeamShade = 0xFF404040;
constexpr u32 kBlinkColour = 0xFFE0E040;
// The score given to an absent team when the highest ranks first, low enough to put it behind a
// present team with any score above it.
constexpr s32 kNoTeam = -999;

u32 panelTeamColour(s32 team) { return team >= 0 && team < 4 ? kPanelTeamColour[team] : kPanelNoTeamColour; }

u32 panelTeamShade(s32 team) { return team >= 0 && team < 4 ? kPanelTeamShade[team] : kPanelNoTeamShade; }

/// Moves `offset` 20 % of the way to `target`, at least one pixel, snapping within two.
void easeRow(s32& offset, s32 target) {
    // With a target of 100 a row at 0 goes to 20, 36 and 48. From 4 pixels away it moves one pixel
    // at a time until the last two are closed in one step.
    const s32 d = target - offset;
    if (std::abs(d) <= 2) {
        offset = target;
        return;
    }
    s32 step = s32(f32(d) * 0.2f);
    if (step == 0)
        step = d > 0 ? 1 : -1;
    offset += step;
}

/// Ranks of `count` values: highest first (`lowFirst` lowest first); equal values keep their order.
void rankValues(const s32* value, u32 count, bool lowFirst, u8* rank) {
    // Counts how many entries come before each one, so the ranks are 0 to count - 1 with none used
    // twice: 30, 50, 50 ranks as 2, 0, 1.
    for (u32 i = 0; i < count; ++i) {
        u32 r = 0;
        for (u32 j = 0; j < count; ++j) {
            const bool before = lowFirst ? value[j] < value[i] : value[j] > value[i];
            if (before || (value[j] == value[i] && j < i))
                ++r;
        }
        rank[i] = u8(r);
    }
}

// Called with null it only hides the copy and leaves its other data as it is.
void copyItem(uSprMap& to, const uSprMap* from) {
    if (from)
        to.copyFrom(*from);
    to.mIsDisp = 0;
}

/// A time in frames as a whole number held to 0 … 2^26, so sixteen of them add up safely; 0 for one that is
/// not a number.
s32 wholeFrames(f32 frames) { return std::isfinite(frames) ? s32(std::clamp(frames, 0.0f, 67108864.0f)) : 0; }

// Works from the authored place, so the offset is the row's whole displacement rather than a step.
void placeRow(uSprMap& row, s32 offset) {
    row.mPosHDTV.mX = row.mBasePosHDTV.mX;
    row.mPosHDTV.mY = row.mBasePosHDTV.mY + offset;
}

}  // namespace

u32 uIdCockpit00::dataPostNum() const {
    const sItemManager* items = sItemManager::spInstance;
    return items ? items->getDataPostNum() : 0;
}

// A result below 0 means that no team holds the post; updateDataPostPanel draws such a post in
// grey.
s32 uIdCockpit00::dataPostTeam(u32 post) const {
    const sItemManager* items = sItemManager::spInstance;
    return items ? items->getDataPostTeam(post) : -1;
}

// Fills two rows of post pairs, the columns 24 pixels apart and the rows 50: the third pair of the
// second row is moved by (48, 50). The base place is moved too, so the copies have their own home.
void uIdCockpit00::initDataPostItems() {
    const s32 rule = sNetRuleMediator::currentGameRule();
    const bool egg = rule >= kRuleEggCarry && rule <= kRuleTeamEggKeep;
    const uSprMap* first = item(egg ? "202_Egg_0" : "148_datapost_0");
    const uSprMap* second = item(egg ? "201_Egg_1" : "149_datapost_1");
    for (u32 row = 0; row < 2; ++row) {
        for (u32 k = 0; k < kDataPostPairNum; ++k) {
            const uSprMap* from[2] = {first, second};
            for (u32 i = 0; i < 2; ++i) {
                uSprMap& post = mDataPost[row][k * 2 + i];
                copyItem(post, from[i]);
                post.mPrio = i == 0 ? 65 : 64;
                post.mBasePosHDTV.mX += s32(24 * k);
                post.mBasePosHDTV.mY += s32(50 * row);
                post.mPosHDTV = post.mBasePosHDTV;
            }
        }
    }
}

// Once at the first frame online: the gauge's full value (the egg time or the war potential setting) and the
// copies of the team frame, player rows and team rows that the rule mode shows.
void uIdCockpit00::initTeamPanel() {
    const sNetRuleMediator* rules = sNetRuleMediator::spInstance;
    const s32 rule = sNetRuleMediator::currentGameRule();
    // An unknown rule becomes -1. updateTeamPanel and drawTeamPanel both stop on it, which also
    // keeps it from being used as an index into the table of update methods.
    mPanelRule = rule >= 0 && rule < kGameRuleNum ? rule : -1;
    const uSprMap* slot = item("142_gage_team");
    for (uSprMap& team : mTeamSlot)
        copyItem(team, slot);
    static constexpr const char* kTimeItems[4] = {"161_time_0", "162_time_1", "163_time_2", "164_time_3"};
    for (u32 i = 0; i < 4; ++i)
        copyItem(mTeamTime[i], item(kTimeItems[i]));
    f32 gauge = 1.0f;
    if (rules) {
        gauge = rule == kRulePersonalEggKeep || rule == kRuleTeamEggKeep
                    ? f32(rules->mEggTimeSetting[1])
                    : f32(sNetRuleMediator::getWarPotential(rules->mSessionRule.warPotentialGauge));
    }
    // Held above 0, because the row updates divide by it.
    for (f32& max : mGaugeMax)
        max = gauge > 0.0f ? gauge : 1.0f;
    // The copies are hidden before the switch fills in those its rule needs, so a part the rule
    // does not use starts out hidden.
    for (auto& team : mTeamItem) {
        for (uSprMap& copy : team)
            copyItem(copy, nullptr);
    }
    for (uSprMap& frame : mTeamFrame)
        copyItem(frame, nullptr);
    for (auto& row : mPanelRow) {
        for (uSprMap& copy : row)
            copyItem(copy, nullptr);
    }
    for (uSprMap*& single : mpPanelItem)
        single = nullptr;

    static constexpr const char* kTeamNames[4] = {"154_team_name_red", "155_team_name_blue",
                                                  "157_team_name_green", "156_team_name_yellow"};
    // The team rows: a mark, a gauge and, for some rules, the team's name.
    const auto teamRows = [&](const char* mark, const char* gaugeItem, bool names) {
        // Each team has its own copies of the same mark and gauge items; only the name item
        // differs from team to team.
        for (u32 k = 0; k < kTeamNum; ++k) {
            copyItem(mTeamItem[k][TeamMarkItem], item(mark));
            copyItem(mTeamItem[k][TeamGaugeItem], item(gaugeItem));
            if (names) {
                uSprMap& name = mTeamItem[k][TeamNameItem];
                copyItem(name, item(kTeamNames[k]));
                name.mPosHDTV = name.mBasePosHDTV = {100, 180};
            }
        }
    };
    // The team frame and the sixteen player rows.
    const auto frameAndRows = [&](const char* mark, const char* gaugeItem, const char* stock) {
        static constexpr const char* kFrame[PanelItemNum] = {"139_waku_team_0", "140_waku_team_1",
                                                             "143_mark_kojin",  "142_gage_team",
                                                             "155_stock_team",  "157_gage_team_1"};
        for (u32 i = 0; i < PanelItemNum; ++i)
            copyItem(mTeamFrame[i], item(kFrame[i]));
        mTeamFrame[PanelFrame1].mPrio = 65;
        const char* row[PanelItemNum] = {"144_waku_tanin_0", "145_waku_tanin_1", mark, gaugeItem, stock,
                                         "158_gage_tanin_1"};
        for (u32 r = 0; r < kPanelRowNum; ++r) {
            for (u32 i = 0; i < PanelItemNum; ++i)
                copyItem(mPanelRow[r][i], item(row[i]));
            mPanelRow[r][PanelFrame1].mPrio = 65;
            // The ranks begin in slot order, until updatePlayerRows sorts the rows by points.
            mPlayerRank[r] = u8(r);
        }
    };
    // The rows and single items of each rule mode.
    switch (mPanelRule) {
    case kRuleTeamWarPotential:
    case kRulePersonalWarPotential:
    case kRuleFox:
    case kRuleLeaderMech:
    case kRuleFoxCreature:
    case kRuleUnlisted:
        mpPanelItem[0] = item("152_team_mark_carpet");
        mpPanelItem[1] = item("153_gage_limit_l");
        teamRows("141_mark_team", "158_team_gage", true);
        frameAndRows("146_mark_tanin", "147_gage_tanin", "156_stock_kojin");
        break;
    case kRuleKfp:
        mpPanelItem[0] = item("209_KFP_msg");
        mpPanelItem[1] = item("200_Trial_Time_Gage");
        teamRows("141_mark_team", "158_team_gage", true);
        break;
    case kRuleTeamEggPost:
    case kRuleTeamEggKeep:
        teamRows("159_gage_limit_s", "158_team_gage", false);
        break;
    case kRuleEggCarry:
        teamRows("203_gage_limit_m", "158_team_gage", false);
        break;
    case kRulePersonalEggKeep:
        frameAndRows("206_egg_time_waku", "208_egg_time_gage", "207_egg_time_sheet");
        break;
    // The data-post rule arrives here too: its marks come from initDataPostItems and its slots
    // from the copies made above.
    default:
        break;
    }
    for (uSprMap* single : mpPanelItem)
        show(single, false);
    mpFoxFlag = item("159_foxflag");
    show(mpFoxFlag, false);
    // Nothing blinks, and every row starts at its base place.
    mPanelBlinkTimer = 0.0f;
    mBlinkTeam = -1;
    mIsPosTaken = 0;
    // The drawn-name flags are reset along with the offsets, so names start out masked by dashes
    // again.
    for (u32 r = 0; r < kPanelRowNum; ++r)
        mRowOffset[r] = mIsNameDrawn[r] = 0;
    for (u32 k = 0; k < kTeamNum; ++k)
        mTeamRowOffset[k] = 0;
}

// What the rules' update methods need to know for one frame, gathered once by updateTeamPanel. It
// refers to the managers' own data, so it must not be kept beyond the call.
struct uIdCockpit00::TeamPanelFrame {
    const sNetRuleMediator& mRules;
    const sInfoManager& mInfo;
    const cInfoGame::NetWork& mNet;
    u32 mMe = 0;
    // Stays -1 when the local player has no row, in which case no team counts as the player's own.
    s32 mMyTeam = -1;
    bool mIsHiDef = false;
    bool mIsBlinkOn = false;
    bool mIsPresent[kTeamNum] = {};
};

// Each update begins with everything hidden, so a rule's method only has to switch on what it
// shows. drawTeamPanel goes by the same flags.
void uIdCockpit00::hideTeamPanel() {
    for (auto& team : mTeamItem) {
        for (uSprMap& copy : team)
            copy.mIsDisp = 0;
    }
    for (uSprMap& frame : mTeamFrame)
        frame.mIsDisp = 0;
    for (auto& row : mPanelRow) {
        for (uSprMap& copy : row)
            copy.mIsDisp = 0;
    }
    for (uSprMap& team : mTeamSlot)
        team.mIsDisp = 0;
    for (auto& row : mDataPost) {
        for (uSprMap& post : row)
            post.mIsDisp = 0;
    }
    for (uSprMap& digit : mTeamTime)
        digit.mIsDisp = 0;
    for (uSprMap* single : mpPanelItem)
        show(single, false);
    show(mpFoxFlag, false);
}

void uIdCockpit00::updateTeamPanel(bool visible) {
    hideTeamPanel();
    const sNetRuleMediator* rules = sNetRuleMediator::spInstance;
    const sInfoManager* info = sInfoManager::spInstance;
    const sNetwork* network = sNetwork::spInstance;
    if (!visible || !rules || !info || mPanelRule < 0 || mPanelRule >= kGameRuleNum)
        return;
    TeamPanelFrame frame{*rules, *info, info->mGame.mNetWork};
    frame.mMe = network ? network->getMyIndex() : 0;
    frame.mMyTeam = frame.mMe < kPanelRowNum ? rules->getTeamKind(frame.mMe) : -1;
    const sVelderMain* main = cockpitVelderMain();
    frame.mIsHiDef = main && main->mIsHiDef;
    const bool blinking = mPanelBlinkTimer > 0.0f;
    // The blink is on for 4 of every 10 steps, at remainders 6 to 9, for as long as the timer
    // runs.
    frame.mIsBlinkOn = blinking && s32(mPanelBlinkTimer) % 10 > 5;
    if (blinking)
        mPanelBlinkTimer = std::max(0.0f, mPanelBlinkTimer - sVelderMain::getStepDelta());
    // A team counts as present when the session's rule gives it at least one member.
    for (u32 k = 0; k < kTeamNum; ++k)
        frame.mIsPresent[k] = rules->mSessionRule.teamMemberNum[k] > 0;

    using Update = void (uIdCockpit00::*)(const TeamPanelFrame&);
    // Indexed by the rule number, so the entries have to stay in the order of the rule
    // enumerators. The range was checked at the top of this method.
    static constexpr Update kUpdates[kGameRuleNum] = {
        &uIdCockpit00::updateTeamWarPotentialPanel,      // kRuleTeamWarPotential
        &uIdCockpit00::updatePersonalWarPotentialPanel,  // kRulePersonalWarPotential
        &uIdCockpit00::updateDataPostPanel,              // kRuleDataPost
        &uIdCockpit00::updateFoxPanel,                   // kRuleFox
        &uIdCockpit00::updateTeamWarPotentialPanel,      // kRuleLeaderMech
        &uIdCockpit00::updateKfpPanel,                   // kRuleKfp
        &uIdCockpit00::updateTeamTimePanel,              // kRuleTeamEggPost
        &uIdCockpit00::updateFoxPanel,                   // kRuleFoxCreature
        &uIdCockpit00::updateTeamWarPotentialPanel,      // kRuleUnlisted
        &uIdCockpit00::updateTeamTimePanel,              // kRuleEggCarry
        &uIdCockpit00::updateEggTimePanel,               // kRulePersonalEggKeep
        &uIdCockpit00::updateTeamTimePanel,              // kRuleTeamEggKeep
    };
    (this->*kUpdates[mPanelRule])(frame);
}

// Each frame: the valid players' rows ordered by `value`, highest first, each easing to its place; rows
// ranked below the local player's sit 6 pixels lower (12 at standard definition).
void uIdCockpit00::updatePlayerRows(const TeamPanelFrame& frame, const s32* value, bool egg) {
    s32 points[kPanelRowNum];
    // A valid player has at least 0 points, so the -1 of an empty slot ranks last and also marks
    // the row to be skipped.
    for (u32 r = 0; r < kPanelRowNum; ++r)
        points[r] = frame.mRules.isValidPlayer(r) ? std::max(value[r], 0) : -1;
    rankValues(points, kPanelRowNum, false, mPlayerRank);
    // Without a local row the rank is set to the row count, which no rank exceeds, so no row is
    // moved down.
    const u32 myRank = frame.mMe < kPanelRowNum ? mPlayerRank[frame.mMe] : kPanelRowNum;
    const s32 h = frame.mIsHiDef ? 14 : 20;
    for (u32 r = 0; r < kPanelRowNum; ++r) {
        if (points[r] < 0)
            continue;
        const s32 p = points[r];
        s32 bar = 0;
        if (egg) {
            mStock[r] = 0;
            // Egg time fills the bar as a share of the configured time and is held at the full
            // 768.
            bar = s32(std::min(f32(p) / mGaugeMax[r], 1.0f) * 768.0f);
        } else {
            // Every 5001 points make a stock; the bar shows the rest.
            mStock[r] = s32(f32(p) * 1.9996e-4f);
            // With 12000 points the stocks are 2.3995, cut to 2. The remaining 1998 points give a
            // bar of 0.3995 x 768, cut to 306.
            bar = s32(f32(p - mStock[r] * 5001) * 1.9996e-4f * 768.0f);
        }
        const s32 e = mPlayerRank[r] > myRank ? 6 + (frame.mIsHiDef ? 0 : 6) : 0;
        // For rank 3 at high definition, with the local player at rank 1, the row eases toward 3 x
        // 14 + 6 = 48.
        easeRow(mRowOffset[r], s32(mPlayerRank[r]) * h + e);
        const bool local = r == frame.mMe;
        uSprMap* row = mPanelRow[r];
        for (u32 i = 0; i < PanelItemNum; ++i) {
            row[i].mIsDisp = 1;
            placeRow(row[i], mRowOffset[r]);
        }
        const u32 rowFrame = local ? 0xFFDC7800 : 0xFFA85800;
        row[PanelFrame0].mColor = row[PanelFrame1].mColor = rowFrame;
        row[PanelGauge].mColor = 0xFF000000;
        row[PanelGauge1].mColor = local ? 0xFF48A0B4 : 0xFF507098;
        row[PanelGauge1].mScaleHDTV.mW = bar;
        // Under the egg rule the stock is 0, so this item is hidden there too. Its place is still
        // kept up to date, because drawTeamPanel puts the player's time on it.
        if (mStock[r] == 0)
            row[PanelStock].mIsDisp = 0;
    }
    for (uSprMap& teamFrame : mTeamFrame)
        teamFrame.mIsDisp = 1;
}

// Ranks the present teams by value and eases their rows to rank times spacing. With `below` set,
// teams behind the player's own sit 6 pixels lower, which leaves a gap after it.
void uIdCockpit00::updateTeamRows(const TeamPanelFrame& frame, const s32* value, bool lowFirst, s32 spacing,
                                  bool below) {
    s32 ranked[kTeamNum];
    // An absent team gets the value that sorts last for the chosen direction, so the present teams
    // take the first ranks without holes.
    for (u32 k = 0; k < kTeamNum; ++k)
        ranked[k] = frame.mIsPresent[k] ? value[k] : (lowFirst ? std::numeric_limits<s32>::max() : kNoTeam);
    rankValues(ranked, kTeamNum, lowFirst, mTeamRank);
    const u32 myRank = frame.mMyTeam >= 0 && frame.mMyTeam < 4 ? mTeamRank[frame.mMyTeam] : kTeamNum;
    for (u32 k = 0; k < kTeamNum; ++k) {
        if (!frame.mIsPresent[k])
            continue;
        const s32 e = below && mTeamRank[k] > myRank ? 6 : 0;
        easeRow(mTeamRowOffset[k], s32(mTeamRank[k]) * spacing + e);
        for (uSprMap& copy : mTeamItem[k]) {
            copy.mIsDisp = 1;
            placeRow(copy, mTeamRowOffset[k]);
        }
    }
}

void uIdCockpit00::updatePersonalWarPotentialPanel(const TeamPanelFrame& frame) {
    updatePlayerRows(frame, frame.mNet.warPotentialPerson, false);
}

void uIdCockpit00::updateEggTimePanel(const TeamPanelFrame& frame) {
    s32 egg[kPanelRowNum];
    for (u32 r = 0; r < kPanelRowNum; ++r)
        egg[r] = wholeFrames(frame.mNet.GHEggKeepTime[r]);
    updatePlayerRows(frame, egg, true);
}

// Each frame under the data-post rule: each post's pair of copies in its holder's colour; a team that comes
// to hold all posts but one makes the held posts blink.
void uIdCockpit00::updateDataPostPanel(const TeamPanelFrame& frame) {
    const u32 n = std::min(dataPostNum(), kDataPostPairNum);
    s32 held[kTeamNum] = {};
    s32 team[kDataPostPairNum];
    for (u32 i = 0; i < n; ++i) {
        team[i] = dataPostTeam(i);
        if (team[i] >= 0 && team[i] < s32(kTeamNum))
            ++held[team[i]];
    }
    s32 leader = -1;
    for (u32 k = 0; k < kTeamNum; ++k) {
        // With five posts a team holding four is the leader. From three posts up only one team can
        // hold all but one; with two posts both holders can qualify, and the later team number is
        // taken.
        if (n >= 2 && u32(held[k]) == n - 1)
            leader = s32(k);
    }
    // The blink starts only when the leader changes. Holding every post is not all but one, so the
    // leader is then cleared, and falling back to all but one starts the blink again.
    if (leader >= 0 && leader != mBlinkTeam)
        mPanelBlinkTimer = kPanelBlinkTime;
    mBlinkTeam = leader;
    for (u32 i = 0; i < n; ++i) {
        const bool isHeld = team[i] >= 0;
        const u32 colour =
            isHeld ? (frame.mIsBlinkOn ? kBlinkColour : panelTeamColour(team[i])) : kPanelNoTeamColour;
        for (u32 j = 0; j < 2; ++j) {
            uSprMap& post = mDataPost[0][i * 2 + j];
            post.mIsDisp = 1;
            post.mSprId = u16(isHeld ? 216 + j : 38 + j);
            post.mColor = colour;
            uSprMap& below = mDataPost[1][i * 2 + j];
            below.mIsDisp = 1;
            // The lower row shows the same holder in the darker shade and does not take part in
            // the blink.
            below.mColor = panelTeamShade(team[i]);
        }
    }
    for (u32 k = 0; k < kTeamNum; ++k) {
        mTeamSlot[k].mIsDisp = 1;
        mTeamSlot[k].mColor = frame.mIsPresent[k] ? panelTeamShade(s32(k)) : kPanelNoTeamShade;
    }
}

void uIdCockpit00::updateFoxPanel(const TeamPanelFrame& frame) {
    // A goal of 0 is replaced by 1, so that the division below has a usable divisor.
    const f32 gauge = frame.mRules.mFoxGoal != 0.0f ? frame.mRules.mFoxGoal : 1.0f;
    const f32 v = f32(frame.mInfo.getTeamWarPotential());
    static constexpr u32 kColours[4] = {0xFFE04040, 0xFFDC7800, 0xFF000000, 0xFF48A0B4};
    static constexpr PanelItem kItems[4] = {PanelFrame0, PanelFrame1, PanelGauge, PanelGauge1};
    for (u32 i = 0; i < 4; ++i) {
        mTeamFrame[kItems[i]].mIsDisp = 1;
        mTeamFrame[kItems[i]].mColor = kColours[i];
    }
    // The value is measured against a hundredth of the goal: a goal of 10000 and a value of 50
    // give 0.5 and a width of 384. The sign is dropped.
    mTeamFrame[PanelGauge1].mScaleHDTV.mW = s32(std::fabs(v / (gauge * 0.01f)) * 768.0f);
    show(mpFoxFlag, true);
}

void uIdCockpit00::updateKfpPanel(const TeamPanelFrame& frame) {
    updateTeamRows(frame, frame.mNet.kfpCountTeam, false, 18, true);
    // With the gauges switched off the marks and gauges of the teams go, but the team names stay
    // on.
    if (cockpitStatusFlag() & sVelderMain::StatusNoGauges) {
        for (u32 k = 0; k < kTeamNum; ++k)
            mTeamItem[k][TeamMarkItem].mIsDisp = mTeamItem[k][TeamGaugeItem].mIsDisp = 0;
    }
    for (uSprMap* single : mpPanelItem)
        show(single, true);
}

// The lowest value ranks first here. Under the egg-carry rule it is the carry number less the post
// count, so 5 and 2 give 3; the other rules use the team's keep time in whole frames.
void uIdCockpit00::updateTeamTimePanel(const TeamPanelFrame& frame) {
    s32 value[kTeamNum] = {};
    for (u32 k = 0; k < kTeamNum; ++k) {
        value[k] = mPanelRule == kRuleEggCarry
                       ? frame.mNet.GHEggCarryNumTeam[k] - frame.mNet.dataPostCountTeam[k]
                       : wholeFrames(frame.mInfo.mGame.mTeamKeepTime[k]);
    }
    updateTeamRows(frame, value, true, 32, false);
    if (mPanelRule != kRuleTeamEggPost)
        return;
    // This rule looks only at post 0, and without posts nobody holds it.
    const s32 holder = dataPostNum() > 0 ? dataPostTeam(0) : -1;
    // A new holder starts the blink. Losing the post does not, but it clears the remembered team,
    // so the same team blinks again when it retakes the post.
    if (holder != mBlinkTeam && holder >= 0)
        mPanelBlinkTimer = kPanelBlinkTime;
    mBlinkTeam = holder;
    for (u32 k = 0; k < kTeamNum; ++k) {
        mTeamItem[k][TeamMarkItem].mSprId = u16(s32(k) == holder ? 216 : 38);
        mTeamItem[k][TeamGaugeItem].mSprId = u16(s32(k) == holder ? 217 : 39);
        uSprMap& mark = mTeamItem[k][TeamMarkItem];
        mark.mColor = s32(k) == holder && frame.mIsBlinkOn ? kBlinkColour : mark.mBaseColor;
    }
}

void uIdCockpit00::updateTeamWarPotentialPanel(const TeamPanelFrame& frame) {
    updateTeamRows(frame, frame.mNet.warPotentialTeam, false, 18, true);
    const s32 myTeam = frame.mMyTeam;
    // Only the local team's mark is recoloured, which sets it apart from the others.
    if (myTeam >= 0 && myTeam < s32(kTeamNum) && frame.mIsPresent[myTeam])
        mTeamItem[myTeam][TeamMarkItem].mColor = panelTeamColour(myTeam);
    for (u32 k = 0; k < kTeamNum; ++k) {
        s32& w = mTeamItem[k][TeamGaugeItem].mScaleHDTV.mW;
        const s32 target =
            s32(std::clamp(f32(frame.mNet.warPotentialTeam[k]) / mGaugeMax[k], 0.0f, 1.0f) * 768.0f);
        // The gauge covers 40 % of the remaining way in each update: from 0 toward 768 it goes to
        // 307 and then 491. A remainder of one or two pixels is cut to no move, so it can rest
        // that far from the target.
        w += s32(f32(target - w) * 0.4f);
    }
    for (uSprMap* single : mpPanelItem)
        show(single, true);
}

void uIdCockpit00::drawPanelNumber(cTrans* context, f32 x, f32 y, s32 value, u32 colour, f32 size,
                                   s32 digits) {
    sMessage* message = sMessage::spInstance;
    if (!message)
        return;
    sMessage::TextStyle style = menu::style(colour, 0x4000);
    message->drawNumber(context, value, {x, y - 8.0f, size, size}, digits, style, false);
}

// A negative width prints the plain number without a plus sign. Otherwise the sign comes first and
// the padding applies to the digits after it: 42 at width 5 gives "+00042" with zero fill and "+
// 42" without.
void uIdCockpit00::formatSigned(s32 value, s32 width, bool zeroFill, char (&out)[16]) {
    if (width < 0) {
        std::snprintf(out, sizeof(out), "%d", value);
        return;
    }
    // Negating as an unsigned number also works for the smallest s32, whose magnitude does not fit
    // a signed one.
    const u32 magnitude = value < 0 ? 0u - u32(value) : u32(value);
    // At most 11 digits, the sign and the end mark take 13 of the 16 bytes.
    const s32 padded = std::min(width, 11);
    if (zeroFill)
        std::snprintf(out, sizeof(out), "%c%0*u", value < 0 ? '-' : '+', padded, magnitude);
    else
        std::snprintf(out, sizeof(out), "%c%*u", value < 0 ? '-' : '+', padded, magnitude);
}

void uIdCockpit00::drawSignedNumber(cTrans* context, f32 x, f32 y, s32 value, u32 colour, f32 size, s32 width,
                                    bool zeroFill) {
    sMessage* message = sMessage::spInstance;
    if (!message)
        return;
    char text[16];
    formatSigned(value, width, zeroFill, text);
    sMessage::TextStyle style = menu::style(colour, 0x4000);
    message->drawText(context, text, {x, y - 8.0f, size, size}, style);
}

// Adds just under one second before cutting, so a started second counts: 2 frames give 1, and 30
// frames still give 1. The cap of 5999 is 99:59, the most that four digits show. A time that is
// not finite gives 0.
s32 uIdCockpit00::teamTimeSeconds(f32 frames) {
    const f32 seconds = (std::max(frames, 0.0f) + 28.9699f) * 0.03336681f;
    return std::isfinite(seconds) ? s32(std::min(seconds, 5999.0f)) : 0;
}

// The rows share these four digit copies. Each call sets, shows and draws them in turn and hides
// them again, so nothing of one row's time is left over for another pass.
void uIdCockpit00::drawTeamTime(cTrans* context, f32 x, f32 y, f32 frames) {
    static constexpr s32 kOffset[4] = {0, 12, 25, 40};
    const s32 seconds = teamTimeSeconds(frames);
    const s32 minutes = seconds / 60;
    const s32 digit[4] = {minutes / 10 % 10, minutes % 10, seconds % 60 / 10, seconds % 10};
    for (u32 i = 0; i < 4; ++i) {
        uSprMap& time = mTeamTime[i];
        time.mSprId = u16(233 + digit[i]);
        time.mPosHDTV = {s32(x) + kOffset[i], s32(y)};
        time.mIsDisp = 1;
        drawSprMap(context, this, mpSprAnm, &time, hdTvMode(), nullptr, 0.0f);
        time.mIsDisp = 0;
    }
}

void uIdCockpit00::drawPlayerName(cTrans* context, u32 slot, f32 x, f32 y) {
    sMessage* message = sMessage::spInstance;
    const sNetRuleMediator* rules = sNetRuleMediator::spInstance;
    const sNetwork* network = sNetwork::spInstance;
    if (!message || !rules || slot >= kPanelRowNum)
        return;
    const bool local = network && network->getMyIndex() == slot;
    const cPersonalRule rule = rules->getPersonalRule(slot);
    // The buffer is zeroed and one longer than the fixed-length field, so the text ends properly
    // even when the name fills the field completely.
    char name[cPersonalRule::kNameLength + 1] = {};
    std::memcpy(name, rule.name, cPersonalRule::kNameLength);
    // A name appears once its player is the local one or has reached the first three ranks. The
    // flag then stays set, so the name remains when the player falls back; until then dashes are
    // drawn.
    if (local || mPlayerRank[slot] < 3)
        mIsNameDrawn[slot] = 1;
    constexpr u32 kNameChars = 15;
    const f32 size = local ? 16.0f : 12.0f;
    sMessage::TextStyle style = menu::style(local ? 0xFF000000 | kOrange : 0xFFFFFFFF, 0x4000);
    const sMessage::Box box = {x + 24.0f, y - 8.0f, size, size};
    if (!mIsNameDrawn[slot])
        message->drawText(context, "----------", box, style);
    else
        message->drawTextScroll(context, name, box, f32(kNameChars) * size, s32(kNameChars), mScrollTimer,
                                style);
}

// Drawn each frame online: the shown copies, then the rule's numbers and texts over them. The name scroll
// advances even while the panel is hidden.
void uIdCockpit00::drawTeamPanel(cTrans* context, bool visible) {
    mScrollTimer += sVelderMain::getStepDelta();
    if (!visible || !mpResource || mPanelRule < 0)
        return;
    const u8 mode = hdTvMode();
    const auto draw = [&](uSprMap& shown) {
        if (shown.mIsDisp == 1)
            drawSprMap(context, this, mpSprAnm, &shown, mode, nullptr, 0.0f);
    };
    for (uSprMap& frame : mTeamFrame)
        draw(frame);
    for (auto& row : mPanelRow) {
        for (uSprMap& copy : row)
            draw(copy);
    }
    for (auto& team : mTeamItem) {
        for (uSprMap& copy : team)
            draw(copy);
    }
    for (auto& row : mDataPost) {
        for (uSprMap& post : row)
            draw(post);
    }
    for (uSprMap& team : mTeamSlot)
        draw(team);
    const sInfoManager* info = sInfoManager::spInstance;
    const sNetRuleMediator* rules = sNetRuleMediator::spInstance;
    if (!info || !rules)
        return;
    // The numbers of each rule mode: ranks, stocks and egg times on the player rows, post numbers, the fox
    // gauge's value, team scores or team times.
    const cInfoGame::NetWork& net = info->mGame.mNetWork;
    constexpr u32 kWhiteText = 0xFFFFFFFF;
    switch (mPanelRule) {
    case kRulePersonalWarPotential:
    case kRulePersonalEggKeep:
        for (u32 r = 0; r < kPanelRowNum; ++r) {
            // The row's first frame stands for the whole row: its flag tells whether the row is
            // shown, and the texts follow its eased place.
            const uSprMap& row = mPanelRow[r][PanelFrame0];
            if (row.mIsDisp != 1)
                continue;
            const f32 x = f32(row.mPosHDTV.mX), y = f32(row.mPosHDTV.mY);
            if (mPanelRule == kRulePersonalWarPotential)
                drawPlayerName(context, r, x, y);
            drawPanelNumber(context, x, y, s32(mPlayerRank[r]) + 1, kWhiteText, 16.0f);
            if (mPanelRule == kRulePersonalWarPotential && mStock[r] > 0)
                drawPanelNumber(context, f32(mPanelRow[r][PanelStock].mPosHDTV.mX), y, mStock[r], kWhiteText,
                                12.0f);
            if (mPanelRule == kRulePersonalEggKeep)
                drawTeamTime(context, f32(mPanelRow[r][PanelStock].mPosHDTV.mX), y, net.GHEggKeepTime[r]);
        }
        break;
    case kRuleDataPost:
        // A pair beyond the current number of posts is hidden and so gets no number. The first
        // post is labelled 1.
        for (u32 i = 0; i < kDataPostPairNum; ++i) {
            const uSprMap& post = mDataPost[0][i * 2];
            if (post.mIsDisp == 1)
                drawPanelNumber(context, f32(post.mPosHDTV.mX), f32(post.mPosHDTV.mY), s32(i) + 1, kWhiteText,
                                12.0f);
        }
        break;
    case kRuleFox:
    case kRuleFoxCreature: {
        const uSprMap& team = mTeamFrame[PanelGauge1];
        drawPanelNumber(context, f32(team.mPosHDTV.mX + 184), f32(team.mPosHDTV.mY),
                        info->getTeamWarPotential(), kWhiteText, 12.0f);
        break;
    }
    case kRuleTeamWarPotential:
    case kRuleLeaderMech:
    case kRuleKfp:
    case kRuleUnlisted:
    case kRuleEggCarry:
        for (u32 k = 0; k < kTeamNum; ++k) {
            const uSprMap& row = mTeamItem[k][TeamMarkItem];
            if (row.mIsDisp != 1)
                continue;
            const s32 value = mPanelRule == kRuleKfp        ? net.kfpCountTeam[k]
                              : mPanelRule == kRuleEggCarry ? net.GHEggCarryNumTeam[k]
                                                            : net.warPotentialTeam[k];
            // The width of -1 selects the plain form, so positive scores carry no plus sign.
            drawSignedNumber(context, f32(row.mPosHDTV.mX), f32(row.mPosHDTV.mY), value, kWhiteText, 12.0f,
                             -1, false);
        }
        break;
    case kRuleTeamEggPost:
    case kRuleTeamEggKeep:
        // The times sit on the team marks and so move with the rows while these change rank.
        for (u32 k = 0; k < kTeamNum; ++k) {
            const uSprMap& row = mTeamItem[k][TeamMarkItem];
            if (row.mIsDisp != 1)
                continue;
            drawTeamTime(context, f32(row.mPosHDTV.mX), f32(row.mPosHDTV.mY), info->mGame.mTeamKeepTime[k]);
        }
        break;
    default:
        break;
    }
}
