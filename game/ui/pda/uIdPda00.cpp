/*
 * Drives the player's PDA: a mission page, a message log and a configuration page of pad options
 * or PC keys, beside a map that follows the player. `update` picks a routine by play mode; its
 * menu step (opening, tabs, page, closing) decides who reads the input, while the bits of
 * `mStatus` mark a running animation, a pending page switch and the texts that may be drawn. Pages
 * open and close by scaling their panels with `mMenuScale`, and the map has its own `mMapScale`.
 * Options apply as they change, but keys are edited in `mKeyWork` and reach the configuration only
 * through `tryCommitKeys`, which refuses during a capture or a conflict. `canDraw` draws the
 * result and also advances the configuration half switch, the talk icons and the capture blink.
 */
#include "uIdPda00.h"

#include "FwLive.h"
#include "GameShared.h"
#include "MenuInput.h"
#include "ZeHsl.h"
#include "ZeProperty.h"
#include "cGameAreas.h"
#include "cMissionStage.h"
#include "cPlayer.h"
#include "rTexture.h"
#include "sInfoManager.h"
#include "sMessage.h"
#include "sMouse.h"
#include "sNetRuleMediator.h"
#include "sNetwork.h"
#include "sPrim.h"
#include "sResource.h"
#include "sStorage.h"
#include "sVelderMain.h"
#include "sVelderNetwork.h"
#include "sVelderPad.h"
#include "sVelderSound.h"
#include "uCamera.h"
#include "uCharacter.h"
#include "uCtrlCamera.h"
#include "uIdOption00.h"
#include "vdNet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

ZE_CLASS_DEFINE(uIdPda00, uSprLayout, Unit)

namespace {

constexpr u32 kPadClose = 0x1;
constexpr u32 kPdaDownBits = menu::kPadDown | menu::kStickDown;
constexpr u32 kPdaUpBits = menu::kPadUp | menu::kStickUp;
constexpr u32 kPadRight = 0x20 | 0x20000 | 0x200000, kPadLeft = 0x80 | 0x80000 | 0x800000;
// The one bit of `kPadRight` and `kPadLeft` that changes values online, where the pad's up and
// down move the player list instead of the option rows.
constexpr u32 kValueRight = 0x200000, kValueLeft = 0x800000;
constexpr u32 kStatusClosed = sVelderMain::StatusNoPda;
// While this system flag is up, the single-player routine stands still and `canDraw` draws
// nothing.
constexpr u32 kSystemDemoScreen = 0x80000;
constexpr u32 kTabColour = 0xFFA4C7D0, kTabBackColour = 0xFF0C273C;
constexpr f32 kPdaGrowRate = 1.85f, kShrinkRate = 2.1f, kShrinkDone = 0.03f;
constexpr f32 kMapPanelWidth = 432.0f, kMapPanelHeight = 256.0f;
constexpr s32 kListTitleBase = 465, kListNameTitle = 466, kExpositionBody = 930, kExpositionBodyIntro = 931;
constexpr u32 kLanguageJapanese = 2, kLanguageFrench = 4, kLanguageSpanish = 5, kLanguageItalian = 6,
              kLanguageKorean = 7, kLanguagePolish = 11;

// Indexed by page number, so the order must stay mission, message, configuration; the first name
// is the tab, the second its background.
constexpr const char* kTabs[3][2] = {{"006_mission", "010_mission_back"},
                                     {"007_message", "011_message_back"},
                                     {"008_config", "012_config_back"}};
constexpr const char* kPdaCircles[3] = {"014_circle0", "015_circle1", "016_circle_back"};
constexpr const char* kFrameItems[] = {"000_bg_left", "001_bg_right", "003_bluelineback", "004_redline_back1",
                                       "005_redline_back2"};
constexpr const char* kMissionPanels[] = {"018_mission_bg", "050_missiontitl_bg1", "051_missiontitl_bg2",
                                          "052_missiontitl_bg3"};
constexpr const char* kMissionMarks[] = {"053_missionmark1", "054_missionmark2", "055_missionmark3"};
constexpr const char* kMessagePanels[] = {"019_meslist_bg", "020_mes_bg", "021_meslist_titl", "022_mes_titl"};
constexpr const char* kScrollItems[] = {"024_scrmark00", "025_scrmark01", "026_scrmark10", "027_scrmark11",
                                        "043_meslist_scrback"};
// The order matters: `i / 2` picks the left or right side when the arrows are placed, and the even
// entries are the ones that blink.
constexpr const char* kValueArrows[] = {"039_opcasor_left0", "040_opcasor_left1", "037_opcasor_right0",
                                        "038_opcasor_right1"};
constexpr const char* kMapMarkers[] = {"041_map_player0", "042_map_player1"};
/// The PC key sub-page's panels, each the mouse target of a focus row.
constexpr const char* kKeyPanels[8] = {"057_P02", "058_P03",    "059_P04",          "060_P05",
                                       "061_P06", "063_Pkando", "065_Pkando_right", "062_P07"};

/// Ids of the exposition entries and the kind each opens.
constexpr s16 kExpositionIds[uIdPda00::kExpositionIdNum] = {927, 928, 1023, 1021, 1025, 1029, 1022, 1026};
// Runs parallel to the ids. Kind 8 has no id of its own; `addExposition` files it under the id of
// kind 7. The same index also picks the bit of the global event word and the rank in the log, so
// new entries can't be slipped into the middle.
constexpr s32 kExpositionKinds[uIdPda00::kExpositionIdNum] = {1, 2, 3, 4, 5, 6, 7, 9};
// Messages of set 2 with the sender's name, indexed by face type.
constexpr s32 kFaceNames[uIdPda00::kFaceNum] = {450, 453, 452, 454, 459, 460, 461,
                                                467, 468, 469, 470, 471, 472};

// Links a stage number to an index into the map textures and geometry.
struct StageMap {
    u16 mStage;
    u8 mMap;
};
// Several stages may share one map: 0x112 and 0x113 both use map 1.
constexpr StageMap kStageMaps[] = {
    {0x104, 0},  {0x112, 1},  {0x113, 1},  {0x111, 2},  {0x102, 3},  {0x105, 3},  {0x106, 3},  {0x121, 4},
    {0x123, 4},  {0x124, 4},  {0x131, 5},  {0x132, 5},  {0x151, 5},  {0x201, 6},  {0x202, 6},  {0x204, 6},
    {0x205, 6},  {0x211, 7},  {0x221, 8},  {0x222, 8},  {0x223, 8},  {0x224, 8},  {0x141, 9},  {0x401, 10},
    {0x402, 10}, {0x501, 11}, {0x502, 11}, {0x411, 12}, {0x412, 12}, {0x413, 12}, {0x601, 13}, {0x602, 13},
    {0x603, 13}, {0x611, 14}, {0x612, 14}, {0x621, 15}, {0x622, 15},
};
static_assert(sizeof(kStageMaps) / sizeof(kStageMaps[0]) == 37);

// Indexed by the map numbers of `kStageMaps`, in the same order as `kMapGeometry`; a new map needs
// an entry in all three tables.
constexpr const char* kMapTextures[uIdPda00::kMapNum] = {
    "etc\\pda\\map\\map_104_BM", "etc\\pda\\map\\map_110_BM", "etc\\pda\\map\\map_111_BM",
    "etc\\pda\\map\\map_100_BM", "etc\\pda\\map\\map_120_BM", "etc\\pda\\map\\map_131_BM",
    "etc\\pda\\map\\map_200_BM", "etc\\pda\\map\\map_211_BM", "etc\\pda\\map\\map_220_BM",
    "etc\\pda\\map\\map_141_BM", "etc\\pda\\map\\map_400_BM", "etc\\pda\\map\\map_500_BM",
    "etc\\pda\\map\\map_410_BM", "etc\\pda\\map\\map_600_BM", "etc\\pda\\map\\map_610_BM",
    "etc\\pda\\map\\map_620_BM"};

/// A pad option row: its range, its kind (0 gauge or none), its texts from base 580 and its bar.
struct OptionRow {
    s32 mMin, mMax;
    // A kind other than 0 wraps around at the ends and gets the value arrows; kind 0 stops at the
    // ends.
    u32 mKind;
    s32 mLabel;
    s32 mValues[4];  // -1 past the row's values; row 1 shows 112 + value
    // Place of the selection bar; the circles sit 32 right and 16 below it, the arrows 320 and 520
    // right.
    s32 mBarX, mBarY;
    // Help line for the row under the cursor, also counted from base 580.
    s32 mHint;
};
// Row numbers double as indices into `mConfigValue` and as the option numbers given to
// `menu::setOption`, so the order must match `loadConfigValues`. Row 2 at value 1, for example,
// shows label 580 + 41 = 621 and value text 580 + 13 = 593. Rows 6 and 7 are the volume gauges and
// row 8 is the restore command, which has no value.
constexpr OptionRow kOptionRows[uIdPda00::kOptionNum] = {
    {0, 3, 6, 39, {86, 83, 84, 85}, 576, 160, 79},   {0, 23, 3, 40, {-1, -1, -1, -1}, 576, 192, 80},
    {0, 2, 4, 41, {12, 13, 1140, -1}, 576, 224, 81}, {0, 1, 1, 42, {11, 10, -1, -1}, 576, 256, 82},
    {0, 2, 5, 49, {15, 16, 17, -1}, 576, 338, 91},   {0, 1, 1, 50, {11, 10, -1, -1}, 576, 370, 90},
    {0, 100, 0, 59, {-1, -1, -1, -1}, 576, 450, 99}, {0, 100, 0, 60, {-1, -1, -1, -1}, 576, 482, 100},
    {0, 0, 0, 18, {-1, -1, -1, -1}, 576, 528, 29},
};
// Top of each row's text, used both for drawing and for the mouse test; it differs by a few units
// from the bar's place in the row table.
constexpr s32 kOptionRowY[uIdPda00::kOptionNum] = {164, 196, 228, 260, 340, 372, 452, 484, 532};
constexpr s32 kOptionBase = 580;
constexpr s32 kAutoLockRow = 3, kRestoreRow = 8;
constexpr const char* kGauges[2][2] = {{"045_bgmgage_waku", "047_bgmgage"},
                                       {"046_segage_waku", "048_segage"}};
constexpr const char* kPadOptionPanels[] = {"032_option_bg0", "033_option_bg1", "034_optiontitl_bg0",
                                            "035_optiontitl_bg1", "044_optiontitl_bg2"};
constexpr u32 kSkyBlue = 0xFF87CEEB;
constexpr u32 kLanguageEnglish = 1;

/// Map sizes in map pixels and the map pixel of the world origin.
struct MapGeometry {
    f32 mWidth, mHeight;
    f32 mOriginX, mOriginY;
};
// One entry per map number. A player's map pixel is the world position times 0.01 plus the origin,
// so an origin may lie outside the map or be negative.
constexpr MapGeometry kMapGeometry[uIdPda00::kMapNum] = {
    {480, 592, 292, 396},  {528, 368, 112, 192},    {272, 432, 136, 432},  {768, 656, 220, 360},
    {400, 544, 408, -544}, {1048, 1048, 693, -934}, {640, 384, 493, 303},  {304, 256, 626, 597},
    {352, 768, 69, 689},   {360, 320, 644, -1266},  {384, 848, 269, 810},  {960, 512, 1044, 1076},
    {416, 704, 296, 842},  {416, 464, 119, 204},    {288, 432, -32, -129}, {472, 652, 243, 561},
};
// Turns a distance in map pixels into layout units for placing the marker: 30 pixels become 50
// units.
constexpr f32 kUnitsPerMapPixel = 1.6666666f;
// A quarter turn, about 1.5708 radians, gives about 1024.
constexpr f32 kPdaAngleUnits = 651.8986f;  // 4096 per turn
constexpr u32 kLanguageGerman = 3;

u32 pdaStatusFlag() { return menu::mainObject() ? menu::mainObject()->mStatusFlag : 0; }
// Without a message system the language is 0, which matches none of the language cases below, so
// the default places and widths apply.
u32 pdaLanguage() { return sMessage::spInstance ? sMessage::spInstance->getLanguage() : 0; }

// `rgb` must have a clear top byte, as it is merged into the kept alpha.
void pdaSetRgb(uSprMap* entry, u32 rgb) {
    if (entry)
        entry->mColor = (entry->mColor & 0xFF000000) | rgb;
}
// The alpha is cut to 8 bits, so 256 would become 0; the blink values passed in are kept between
// 64 and 255.
void pdaSetAlpha(uSprMap* entry, s32 alpha) {
    if (entry)
        entry->mColor = (entry->mColor & 0x00FFFFFF) | u32(alpha & 0xFF) << 24;
}
/// Counts `value` down by the frame step, not below 0.
void pdaCountDown(f32& value) { value = std::max(0.0f, value - frameStep()); }

/// 1 when the pad repeats a `right` bit, -1 for a `left` one, else 0.
s32 repeatStep(u32 right, u32 left) {
    // Right wins when both directions repeat in the same frame.
    const u32 repeat = menu::padRepeat();
    return (repeat & right) ? 1 : (repeat & left) ? -1 : 0;
}

}  // namespace

// Without an owner the PDA neither updates nor draws: both `update` and `canDraw` stop on a null
// player.
uIdPda00::uIdPda00() : uIdPda00(nullptr) {}

// The stage's map, the grid's 54 tiles, and the circles and bar of the online player list copied from the
// layout's items.
uIdPda00::uIdPda00(cPlayer* owner) : mpPlayer(owner) {
    // The map number is fixed here, from the stage current at construction; `loadMapTexture` uses
    // it at each opening.
    mMapNo = findMapNo(cMissionStage::getStageNo());
    setup();
    // No items means the layout didn't load; the tiles and circles then stay default and `update`
    // returns early as well.
    if (mDataNum) {
        if (const uSprMap* tile = item("002_koushiBG")) {
            for (uSprMap& copy : mDataLineBG)
                copy.copyFrom(*tile);
        }
        for (u32 i = 0; i < 3; ++i) {
            if (const uSprMap* circle = item(kPdaCircles[i])) {
                mCircle[i].copyFrom(*circle);
                // The copies are moved and resized for the player list, while the layout's own
                // circles stay free to follow the tabs and rows.
                mCircle[i].mPosHDTV = {78, 212};
                mCircle[i].mScaleHDTV = {192, 192};
            }
        }
        if (const uSprMap* bar = item("036_option_sentaku")) {
            mPlayerBar.copyFrom(*bar);
            mPlayerBar.mPosHDTV = {64, 200};
            mPlayerBar.mScaleHDTV = {1536, 192};
        }
    }
    // Starts from the speed in force, so a commit without a change finds both equal and requests
    // no save.
    if (sMouse::spInstance)
        mMouseSpeed = s32(sMouse::spInstance->getBaseSpeed());
}

uIdPda00::~uIdPda00() {
    cPlayer::forgetScreen(this);
    releaseMapTexture();
    if (sInfoManager* info = sInfoManager::spInstance)
        info->clearExposition();
    // These copies lie outside the layout's own item list, so their texts are released here, and
    // the single bar's below.
    releaseItemTexts(mDataLineBG, mCircle);
    mPlayerBar.mSprStr.release();
}

void uIdPda00::registerProperties(ZePropertyList& list) {
    uSprLayout::registerProperties(list);
    using P = ZeProperty;
    list.addGroup(this, "uIdPda00", 0);
    list.add(P("mStatus", P::TypeU32, 0, this, &mStatus));
    list.add(P("mFTimer", P::TypeF32, 0, this, &mFTimer));
    list.add(P("mFDmgTimer", P::TypeF32, 0, this, &mFDmgTimer));
    list.add(P("mMenuScale", P::TypeF32, 0, this, &mMenuScale));
    list.add(P("mMapScale", P::TypeF32, 0, this, &mMapScale));
    list.add(P("mNextMenuNo", P::TypeU8, 0, this, &mNextMenuNo));
    list.add(P("mConfigNo", P::TypeS32, 0, this, &mConfigNo));
    list.add(P("mConfigValue", P::TypeS32, P::FlagArray, this, mConfigValue, kOptionNum));
    list.addPage(this, "MessLogData", 0);
    for (MessData& entry : mMessData) {
        list.add(P("MessId", P::TypeS16, 0, this, &entry.MessId));
        list.add(P("ListNo", P::TypeU8, 0, this, &entry.ListNo));
        list.add(P("FaceType", P::TypeS8, 0, this, &entry.FaceType));
    }
    list.add(P("mMessNum", P::TypeS32, 0, this, &mMessNum));
    list.addPageEnd(this, 0);
    list.add(P("mLogNo", P::TypeS32, 0, this, &mLogNo));
    list.add(P("mLogDispNo", P::TypeS32, 0, this, &mLogDispNo));
    list.add(P("mBlinkAlpha", P::TypeS32, 0, this, &mBlinkAlpha));
    list.add(P("mBlinkVal", P::TypeS8, 0, this, &mBlinkVal));
    list.addGroup(this, "PDA Map", 0);
    list.add(P("mpMapTex", P::TypeClassRef, 0, this, &mpMapTex));
    list.add(P("mMapWidth", P::TypeF32, 0, this, &mMapWidth));
    list.add(P("mMapHeight", P::TypeF32, 0, this, &mMapHeight));
    list.add(P("mMapUVRect.fx", P::TypeF32, 0, this, &mMapUVRect.fx));
    list.add(P("mMapUVRect.fy", P::TypeF32, 0, this, &mMapUVRect.fy));
    list.add(P("mMapUVRect.fw", P::TypeF32, 0, this, &mMapUVRect.fw));
    list.add(P("mMapUVRect.fh", P::TypeF32, 0, this, &mMapUVRect.fh));
    list.add(P("mIsMapDraw", P::TypeBool, 0, this, &mIsMapDraw));
    list.addGroupEnd(this);
    list.add(P("mDataLineBG", P::TypeClass, P::FlagArray, this, mDataLineBG, kGridNum));
    list.addGroupEnd(this);
}

bool uIdPda00::setup() { return setupLayout(kLayoutNumber); }

void uIdPda00::playSound(s32 number) { menu::playSound(number); }

uSprMap* uIdPda00::item(const char* name) const { return findItem(ZeText(name)); }

// An item missing from the layout counts as not pointed at.
bool uIdPda00::isCursorOn(const char* name) const {
    const uSprMap* entry = item(name);
    return entry && isCursorOnItem(entry);
}

// A stage that isn't listed falls back to map 0, the one that also serves stage 0x104.
s32 uIdPda00::findMapNo(u32 stage) {
    for (const StageMap& row : kStageMaps) {
        if (row.mStage == stage)
            return row.mMap;
    }
    return 0;
}

// The result 0 doubles as the test for an ordinary message, so callers use it to tell the two
// sorts of log entry apart.
s32 uIdPda00::findExpositionKind(s16 messId) {
    for (u32 i = 0; i < kExpositionIdNum; ++i) {
        if (kExpositionIds[i] == messId)
            return kExpositionKinds[i];
    }
    return 0;
}

// Exposition entries carry face type -1 and so get -1 here, which leaves their sender blank.
s32 uIdPda00::getFaceName(s32 faceType) {
    return faceType >= 0 && faceType < s32(kFaceNum) ? kFaceNames[faceType] : -1;
}

// Once at the first frame: the grid laid out, the explanations the player has seen (bits of the main object's
// global event word 2) put in the log, the options and keys loaded, and the PDA closed.
void uIdPda00::onFirstFrame() {
    for (u32 r = 0; r < 6; ++r) {
        // Nine tiles in each of six rows, 128 apart, with x starting at 64: tile 10 is row 1,
        // column 1, and lands at (192, 128).
        for (u32 c = 0; c < 9; ++c)
            mDataLineBG[r * 9 + c].mPosHDTV = {s32(64 + 128 * c), s32(128 * r)};
    }
    const u32 seen = menu::mainObject() ? menu::mainObject()->mGlobalEventFlag[2] : 0;
    for (u32 i = 0; i < kExpositionIdNum; ++i) {
        // Each call puts its entry on top, so the highest seen index ends up first.
        // `addExposition` keeps that same descending order when it inserts later.
        if (seen & (0x80000000u >> i))
            addMessage(kExpositionIds[i], 2, -1);
    }
    std::fill(std::begin(mStatusIconCount), std::end(mStatusIconCount), 0);
    loadConfigValues();
    // The key table is filled for all columns here; later edits stay in it until a commit writes
    // the changed cells.
    for (u32 column = 0; column < kKeySetNum; ++column)
        loadKeyColumn(column);
    // Runs after the values are loaded: it hides the items, resets the scales and hands the pad
    // back, so the screen starts out closed.
    close();
    mPauseKeyLatch = 0;
    mPdaKeyLatch = 0;
}

// Each frame while open: the routine of the play mode; a trial battle's PDA waits under the pause screen.
void uIdPda00::update() {
    uSprLayout::update();
    if (!mDataNum || !mpPlayer)
        return;
    // A closed PDA still passes here each frame, but `hideAll` does its work once and then returns
    // on the animation step it has raised.
    if (!isOpen()) {
        hideAll();
        return;
    }
    // Runs before the mode routine, so a capture that starts later in this frame reaches the
    // latches on the next one.
    updateLatches();
    pdaCountDown(mMouseWaitTimer);
    // Online play is tested first and therefore wins over the trial battle.
    if (sNetwork::isOnlinePlay())
        updateMenuOnline();
    else if (cGameAreas::isTrialBattle()) {
        if (!(menu::systemFlag() & sVelderMain::SystemPauseScreen))
            updateMenuTrialBattle();
    } else
        updateMenu();
}

// Decides which stop bits the pad gets this frame. The general bit is requested whenever there is
// a pad; the pause and PDA bits are left out from the start of a key capture until the capture is
// over and the key assigned to that entry has been let go. Without that latch, a key just captured
// could act as the pause or PDA key while still held.
void uIdPda00::updateLatches() {
    sVelderPad* p = pad();
    if (!p)
        return;
    u8 mask = sVelderPad::StopPcMenu;
    const auto latch = [&](u8& state, u32 entry, u8 bit) {
        if (state == 0) {
            if (mKeyCapture == 0)
                mask |= bit;
            else
                state = 1;
        } else if (mKeyCapture == 0 && p->getAssignInput(p->getKeyAssign(1, entry)) == 0) {
            // Clears the latch only; the bit itself returns on the next call, which gives one more
            // frame without it.
            state = 0;
        }
    };
    latch(mPauseKeyLatch, sVelderPad::KeyPause, sVelderPad::StopPcMenuPause);
    latch(mPdaKeyLatch, sVelderPad::KeyPda, sVelderPad::StopPcMenuPda);
    p->mStopPcConv |= mask;
}

// Each frame of the PDA in a single-player mission: opening (the stage map loaded), the tab row, a page, and
// the closing wait. The mission tab has nothing to enter. Under the pause screen it waits, and it reloads the
// option values (and the pad options' volume gauges) once the pause screen has gone.
void uIdPda00::updateMenu() {
    // Tested before the pause screen, so this status closes the PDA even while it is suspended.
    if (pdaStatusFlag() & kStatusClosed) {
        close();
        return;
    }
    if (menu::systemFlag() & sVelderMain::SystemPauseScreen) {
        mIsSuspended = true;
        return;
    }
    // Returns with `mIsSuspended` untouched, so the reload below still happens once this screen
    // has gone too.
    if (menu::systemFlag() & kSystemDemoScreen)
        return;
    // The options may have been changed while the pause screen was up; without the reload the next
    // step would start from stale values.
    if (mIsSuspended) {
        mIsSuspended = false;
        loadConfigValues();
        if (!mIsPcConfig && getPage() == PageConfig)
            updateVolumeGauges(true);
    }
    // Set when this frame should also run `updateCommonOrClose`. A branch that changes the menu
    // step for good clears it again, so the page isn't updated under a step it has just left.
    bool common = false;
    switch (getMenu()) {
    case MenuOpening:
        openSingle();
        // Released before loading, as `loadMapTexture` overwrites the pointer and a texture still
        // held would be lost.
        releaseMapTexture();
        loadMapTexture();
        playSound(SoundOpen);
        setMenu(MenuTabs);
        break;
    // Decide, down or a pointed entry enters the message or configuration page; cancel closes the PDA once
    // the keys can be kept; left, right or the mouse on a tab switches the page.
    case MenuTabs: {
        common = true;
        // Called ahead of the animation test because it also counts down the configuration page's
        // wait; input is ignored during an animation, but that wait goes on.
        const bool entry = testMouseEntry();
        // Leaves `common` true, so the running animation still advances.
        if (mStatus & (StatusAnim | StatusSwitch))
            break;
        const u32 trigger = menu::padTrigger();
        const u32 page = getPage();
        if ((trigger & (menu::kPadDecide | kPdaDownBits)) || entry) {
            // Entering with down lands on the header row, just below the tabs. Decide or the mouse
            // leaves the focus where it was, which lets a pointed row take it directly.
            if (page == PageConfig && (trigger & kPdaDownBits)) {
                mIsHeaderFocus = 1;
                mKeyFocus = 0;
                mConfigNo = 0;
            }
            if (page != PageMission) {
                setMenu(MenuPage);
                playSound(SoundEnter);
                common = false;
            }
        } else if ((trigger & menu::kPadCancel) || menu::action(menu::kActionRightClick)) {
            // With a key conflict or a running capture the PDA stays open on the tabs. When the
            // commit succeeds, the wait it sets is the one `updateClosing` counts down.
            if (!tryCommitKeys())
                break;
            setMenu(MenuClosing);
            common = false;
        } else {
            // Wraps over the three tabs: right from 2 gives 0. It stays silent here because
            // `updateCommon` plays the sounds when the switch takes place.
            s32 next = stepTab(s32(page), 2, 0, false);
            // The mouse counts only when the pad has left the page as it was, so the two can't
            // fight within a frame.
            if (next == s32(page) && menu::mouseActive()) {
                for (u32 t = 0; t < 3; ++t) {
                    if (isCursorOn(kTabs[t][0]))
                        next = s32(t);
                }
            }
            mNextMenuNo = u8(next);
            // This only asks for the switch. The old page first shrinks away, and `updateCommon`
            // then moves on to `mNextMenuNo`.
            if (mNextMenuNo != page) {
                mStatus |= StatusSwitch;
                setAnimStep(0);
            }
        }
        break;
    }
    case MenuPage:
        common = true;
        if (isPageCancelled()) {
            // A right click leaves the pointer where it is, perhaps on a row. The wait keeps
            // `testMouseEntry` from entering the page again on the next frame.
            if (menu::action(menu::kActionRightClick))
                mMouseWaitTimer = 10.0f;
            // When the commit is refused, the menu stays on the page, where a conflict shows its
            // warning.
            if (tryCommitKeys()) {
                playSound(SoundClose);
                setMenu(MenuTabs);
            }
        }
        break;
    case MenuClosing:
        updateClosing();
        break;
    default:
        break;
    }
    // Kept until after the switch, as it may itself change the menu step to closing.
    if (common)
        updateCommonOrClose();
}

void uIdPda00::updateMenuOnline() {
    const sVelderNetwork* network = zeCast<sVelderNetwork>(sNetwork::spInstance);
    // A network error closes the PDA in the same way as the closed status.
    if ((pdaStatusFlag() & kStatusClosed) || (network && network->isError())) {
        close();
        return;
    }
    if (sVelderPad* p = pad())
        p->mStopPcConv |= sVelderPad::StopPcMenuNumPad;
    updateMenuConfigOnly(true);
}

void uIdPda00::updateMenuTrialBattle() {
    if (pdaStatusFlag() & kStatusClosed) {
        close();
        return;
    }
    updateMenuConfigOnly(false);
}

// Online and in trial battle the PDA opens straight on the configuration page; cancel closes it once the keys
// can be kept.
void uIdPda00::updateMenuConfigOnly(bool online) {
    switch (getMenu()) {
    case MenuOpening:
        if (online)
            openOnline();
        else
            openTrialBattle();
        playSound(SoundOpen);
        // Goes straight to the page step: these two modes have no tab row to stop at.
        setMenu(MenuPage);
        break;
    case MenuPage:
        // The break skips the common update for this frame, so the page can't act on the same
        // input that cancelled it.
        if (isPageCancelled() && tryCommitKeys()) {
            setMenu(MenuClosing);
            break;
        }
        updateCommonOrClose();
        break;
    case MenuClosing:
        updateClosing();
        break;
    default:
        break;
    }
}

// Cancel is ignored while a page opens or closes, so an animation can't be left half done.
bool uIdPda00::isPageCancelled() const {
    return !(mStatus & StatusAnim) &&
           ((menu::padTrigger() & menu::kPadCancel) || menu::action(menu::kActionRightClick));
}

// A false result means closing was asked for and the keys are stored; the wait gives
// `updateClosing` its ten units to count.
void uIdPda00::updateCommonOrClose() {
    if (!updateCommon()) {
        mWaitTimer = 10.0f;
        setMenu(MenuClosing);
    }
}

void uIdPda00::updateClosing() {
    // The timer must have been set before this step is entered; each path here does so, through
    // `tryCommitKeys` or `updateCommonOrClose`.
    mWaitTimer -= frameStep();
    if (mWaitTimer <= 0.0f) {
        close();
        playSound(SoundClose);
    } else {
        // Claimed again on each frame of the wait, as the PDA still counts as open until `close`
        // runs.
        menu::claimMenuInput();
    }
}

// Rows are 32 apart and 24 high, starting 44 below the title: row 2 begins 108 below it. The same
// figures place the text in `drawMessageText`, so they must change together. `left` shifts the
// area sideways from the title.
bool uIdPda00::isMouseOnLogRow(s32 row, f32 width, f32 left) const {
    const uSprMap* title = item("021_meslist_titl");
    if (!title)
        return false;
    const f32 x = f32(title->mPosHDTV.mX) + left;
    const f32 y = f32(title->mPosHDTV.mY) + 44.0f + 32.0f * f32(row);
    return menu::mouseIn(x, y, width, 24.0f);
}

// Whether the mouse points at an entry of the current page, so that the tab row enters it: a click on the
// configuration header, a row of the configuration body, or a shown log row. After leaving the configuration
// page, its wait must run out first.
bool uIdPda00::testMouseEntry() {
    const bool allowed =
        menu::mouseActive() && !menu::action(menu::kActionButton2Held) && mMouseWaitTimer <= 0.0f;
    switch (getPage()) {
    case PageConfig:
        // Counted here because on the tab row nothing else runs this timer. `backToTabs` sets it
        // to 10, which stops a pointer still resting on a row from entering at once.
        mWaitTimer = std::max(0.0f, mWaitTimer - frameStep());
        if (mWaitTimer > 0.0f)
            return false;
        // A click on the header is accepted even during `mMouseWaitTimer`, unlike merely pointing
        // at a row.
        if (menu::action(menu::kActionLeftClick) && menu::mouseActive() && isCursorOn("056_P01")) {
            mConfigNo = 0;
            return true;
        }
        if (!allowed)
            return false;
        if (mIsPcConfig) {
            for (const char* name : kKeyPanels) {
                if (isCursorOn(name))
                    return true;
            }
            return false;
        }
        return optionRowUnderMouse() >= 0;
    case PageMessage: {
        if (!allowed)
            return false;
        // With fewer entries than rows the empty rows don't count; an empty log gives 0 and so no
        // entry.
        const s32 rows = std::min(mMessNum - (mLogNo - mLogDispNo), s32(kLogRows));
        for (s32 k = 0; k < rows; ++k) {
            if (isMouseOnLogRow(k, 528.0f, -24.0f))
                return true;
        }
        return false;
    }
    default:
        return false;
    }
}

// The gate before leaving the keys. A running capture refuses at once. Otherwise the wait is set
// before the conflict test, since both outcomes use it: on success as the closing wait, on failure
// as the time the warning must stay up before decide can dismiss it.
bool uIdPda00::tryCommitKeys() {
    if (mKeyCapture != 0)
        return false;
    mWaitTimer = 10.0f;
    if (!checkKeyConflict())
        return false;
    commitKeys();
    return true;
}

// Stores the changed cells and the mouse speed first, then applies the key configuration, which
// would otherwise still hold the old codes.
void uIdPda00::commitKeys() {
    for (u32 column = 0; column < kKeySetNum; ++column)
        storeKeyColumn(column);
    storeMouseSpeed();
    if (sInfoManager* info = sInfoManager::spInstance)
        info->mConfig.applyKeyConfig();
}

// Each frame of the tab row or a page: the exit item lights under the mouse (offline); false when the close
// button or a click on the exit asks to close and the key tables could be kept. Then the page's own update,
// and a page switch opens the next page once the closing animation has ended.
bool uIdPda00::updateCommon() {
    const bool online = sNetwork::isOnlinePlay();
    bool onExit = false;
    if (!online) {
        uSprMap* exitItem = item("009_exit");
        onExit = exitItem && isCursorOnItem(exitItem);
        if (onExit) {
            pdaSetRgb(exitItem, menu::kYellowRgb);
            // The flag remembers that the pointer was off the item, so the sound plays on arrival
            // and not on each frame spent there.
            if (mIsExitCursorOff)
                playSound(SoundOpen);
            mIsExitCursorOff = false;
        } else {
            pdaSetRgb(exitItem, menu::kWhiteRgb);
            mIsExitCursorOff = true;
        }
    }
    // The commit is tried only after a close request. If it fails, the frame goes on as usual and
    // the PDA stays open.
    if (((menu::padTrigger() & kPadClose) || (onExit && menu::action(menu::kActionLeftClick))) &&
        tryCommitKeys())
        return false;
    // Runs on each page, as the map stays beside all three; it returns early online and in trial
    // battle.
    updateMapMarkers();
    switch (getPage()) {
    case PageMission:
        updatePageAnim();
        break;
    case PageMessage:
        updateMessagePage();
        break;
    default:
        updateConfigPage();
        break;
    }
    // Must come after the page's own update. On the frame a switch is requested that update starts
    // the closing and raises `StatusAnim`; tested earlier, this would change pages before the old
    // one had shrunk.
    if ((mStatus & StatusSwitch) && !(mStatus & StatusAnim)) {
        playSound(SoundCursor);
        playSound(SoundOpen);
        setPage(mNextMenuNo);
        setAnimStep(0);
        // The switch bit is swapped for the opening bit, so the new page starts with `openPage` on
        // the next frame.
        mStatus = (mStatus & ~u32(StatusSwitch)) | StatusOpening;
    }
    // Called after a possible switch, so the new tab lights in the same frame.
    updateTabs(getPage());
    updateBlink();
    return true;
}

void uIdPda00::updateBlink() {
    const sVelderMain* main = menu::mainObject();
    // With turbo in use, or without a main object, the blink moves a fixed amount per frame.
    const f32 delta = main && !main->mIsUseTurbo ? main->getDeltaTime() : 1.0f;
    // One blink value is shared by the value arrows and the scroll marks, so they pulse together;
    // it turns around at 64 and 255.
    mBlinkAlpha += s32(f32(mBlinkVal) * delta);
    menu::bounce(mBlinkAlpha, mBlinkVal, 64, 255);
}

void uIdPda00::updatePageAnim() {
    bool opened = true;
    if (mStatus & StatusOpening)
        opened = openPage(getPage());
    // Closing waits until a pending opening is complete, since both use the same animation step.
    if (opened && (mStatus & StatusSwitch))
        closePage(getPage());
}

// A page opens from 0.15 of its size: three frames of the page alone, then the page and the map grow
// together.
bool uIdPda00::openPage(u32 page) {
    // Step 0 sets the start values, step 1 runs the page for the timer's length, and the last step
    // waits for page and map. It returns true once, after clearing its own bits and the step
    // counter.
    switch (getAnimStep()) {
    case 0:
        mStatus |= StatusAnim;
        mFTimer = 3.0f;
        mMenuScale = 0.15f;
        // On a page switch the map is already at full size and is left alone; it grows only when
        // the PDA itself opens.
        if (mMapScale < 1.0f)
            mMapScale = 0.15f;
        setAnimStep(1);
        return false;
    case 1:
        growPage(page);
        mFTimer -= frameStep();
        if (mFTimer <= 0.0f)
            setAnimStep(2);
        return false;
    default: {
        // Both results are taken before the test, so the map grows even on frames where the page
        // isn't done. A panel already full is clamped to 1 again and keeps reporting true.
        const bool pageDone = growPage(page);
        const bool mapDone = growMap();
        if (!pageDone || !mapDone)
            return false;
        mStatus &= ~u32(StatusAnim | StatusOpening);
        mFTimer = 0.0f;
        setAnimStep(0);
        return true;
    }
    }
}

bool uIdPda00::closePage(u32 page) {
    if (getAnimStep() == 0) {
        // The text bits go first, so no text is drawn over panels that are already shrinking.
        mStatus = (mStatus & ~u32(StatusTextMask)) | StatusAnim;
        mMenuScale -= 0.15f;
        setAnimStep(1);
        return false;
    }
    if (!shrinkPage(page))
        return false;
    // The switch bit and the animation step are left as they are: `updateCommon` sees a switch
    // without an animation and resets both.
    mStatus &= ~u32(StatusAnim);
    mBlinkAlpha = 191;
    mBlinkVal = 8;
    return true;
}

bool uIdPda00::growPage(u32 page) {
    switch (page) {
    case PageMission:
        return growMissionPage();
    case PageMessage:
        return growMessagePage();
    default:
        return growConfigPage();
    }
}

bool uIdPda00::shrinkPage(u32 page) {
    switch (page) {
    case PageMission:
        return shrinkMissionPage();
    case PageMessage:
        return shrinkMessagePage();
    default:
        return shrinkConfigPage();
    }
}

// Works from the base scale, so repeated calls don't add up. It also shows the item, so a caller
// that wants it hidden must do that afterwards.
void uIdPda00::showScaled(const char* name, f32 scale) {
    uSprMap* entry = item(name);
    if (!entry)
        return;
    entry->mIsDisp = 1;
    entry->mScaleHDTV = {s32(f32(entry->mBaseScaleHDTV.mW) * scale),
                         s32(f32(entry->mBaseScaleHDTV.mH) * scale)};
}

namespace {

/// One step of a panel scale's growth; true, at 1, once it is full.
bool growScale(f32& scale, f32 step) {
    // At a step of 0.2 a panel goes 0.15, 0.52, 0.89 and then past 1, where it is cut to 1; a step
    // of 1 fills it at once.
    scale += kPdaGrowRate * step;
    const bool done = scale >= 1.0f;
    if (done)
        scale = 1.0f;
    return done;
}

/// One step of a panel scale's shrinking; true, at 0, once it is all but gone.
bool shrinkScale(f32& scale, f32 step) {
    // At a step of 0.2 a full panel goes 0.58, 0.16 and then below the 0.03 limit, where it ends
    // at exactly 0.
    scale -= kShrinkRate * step;
    const bool done = scale <= kShrinkDone;
    if (done)
        scale = 0.0f;
    return done;
}

}  // namespace

bool uIdPda00::growMissionPage() {
    const bool done = growScale(mMenuScale, frameStep());
    if (done) {
        // The text bit and the marks wait for the full size, as neither of them scales with the
        // panel.
        mStatus |= StatusMissionText;
        for (const char* name : kMissionMarks)
            menu::show(item(name), true);
    }
    for (const char* name : kMissionPanels)
        showScaled(name, mMenuScale);
    return done;
}

// Shared by the mission panels, the pad options and the PC keys, which all shrink through the one
// `mMenuScale`.
bool uIdPda00::shrinkPanels(std::span<const char* const> panels) {
    const bool done = shrinkScale(mMenuScale, frameStep());
    for (const char* name : panels) {
        showScaled(name, mMenuScale);
        // Must follow `showScaled`, which turns the item on; in the other order the panels would
        // stay visible at size 0.
        menu::show(item(name), !done);
    }
    return done;
}

bool uIdPda00::shrinkMissionPage() {
    const bool done = shrinkPanels(kMissionPanels);
    // The marks vanish on the first shrinking frame instead of waiting for the end.
    for (const char* name : kMissionMarks)
        menu::show(item(name), false);
    return done;
}

bool uIdPda00::growMessagePage() {
    const bool done = growScale(mMenuScale, frameStep());
    if (done) {
        mStatus |= StatusMessageText;
        for (const char* name : {"024_scrmark00", "026_scrmark10", "043_meslist_scrback"})
            menu::show(item(name), true);
        // With a log that fits into the rows there is nothing to scroll, so the thumb stays
        // hidden.
        if (mMessNum > s32(kLogRows)) {
            // Placed before it is shown, so it doesn't appear for a frame at an old position.
            placeScrollThumb();
            menu::show(item("049_scrbar"), true);
        }
    }
    for (const char* name : kMessagePanels)
        showScaled(name, mMenuScale);
    return done;
}

// Doesn't use `shrinkPanels` because the scroll parts and the selection bar must disappear at once
// while the panels are still shrinking.
bool uIdPda00::shrinkMessagePage() {
    const bool done = shrinkScale(mMenuScale, frameStep());
    for (const char* name : kScrollItems)
        menu::show(item(name), false);
    if (mMessNum > s32(kLogRows))
        menu::show(item("049_scrbar"), false);
    menu::show(item("023_meslist_sentaku"), false);
    for (const char* name : kMessagePanels) {
        showScaled(name, mMenuScale);
        menu::show(item(name), !done);
    }
    return done;
}

bool uIdPda00::growConfigPage() {
    const bool done = mIsPcConfig ? growPcKeys() : growPadOptions();
    // The header belongs to both halves and scales here only. `updateConfigSwitch` grows and
    // shrinks the halves directly, so the header stays in place during a switch.
    showScaled("056_P01", mMenuScale);
    return done;
}

bool uIdPda00::shrinkConfigPage() {
    const bool done = mIsPcConfig ? shrinkPcKeys() : shrinkPadOptions();
    showScaled("056_P01", mMenuScale);
    menu::show(item("056_P01"), !done);
    for (const char* name : kValueArrows)
        menu::show(item(name), false);
    return done;
}

bool uIdPda00::growPadOptions() {
    const bool done = growScale(mMenuScale, frameStep());
    if (done) {
        // The gauges have their own widths and don't scale with the panel, so they come in at the
        // end, filled to the loaded values.
        updateVolumeGauges(true);
        mStatus |= StatusConfigText;
    }
    for (const char* name : kPadOptionPanels)
        showScaled(name, mMenuScale);
    return done;
}

bool uIdPda00::shrinkPadOptions() {
    const bool done = shrinkPanels(kPadOptionPanels);
    updateVolumeGauges(false);
    menu::show(item("036_option_sentaku"), false);
    return done;
}

bool uIdPda00::growMap() {
    // There is no map online; reporting done keeps `openPage` from waiting for it.
    if (sNetwork::isOnlinePlay())
        return true;
    const bool done = growScale(mMapScale, frameStep());
    // Layout size of the drawn map: 432 x 256 at full scale. `drawMap` and the marker placement
    // both read these two.
    mMapWidth = mMapScale * kMapPanelWidth;
    mMapHeight = mMapScale * kMapPanelHeight;
    // The markers are sized once the map is full; `updateMapMarkers` doesn't show them before
    // that.
    if (done && item("017_map_bg")) {
        for (const char* name : kMapMarkers) {
            if (uSprMap* marker = item(name))
                marker->mScaleHDTV = {s32(f32(marker->mBaseScaleHDTV.mW) * mMapScale),
                                      s32(f32(marker->mBaseScaleHDTV.mH) * mMapScale)};
        }
    }
    return done;
}

bool uIdPda00::shrinkMap() {
    if (sNetwork::isOnlinePlay())
        return true;
    // Called from `close`, where the scale is already 0, so a single call completes and hides the
    // markers.
    const bool done = shrinkScale(mMapScale, frameStep());
    mMapWidth = mMapScale * kMapPanelWidth;
    mMapHeight = mMapScale * kMapPanelHeight;
    for (const char* name : kMapMarkers)
        menu::show(item(name), false);
    return done;
}

void uIdPda00::placeScrollThumb() {
    uSprMap* thumb = item("049_scrbar");
    if (!thumb || mMessNum <= s32(kLogRows))
        return;
    // The thumb travels what the shown share leaves of 110 units, spread over the n - 5 possible
    // positions. With 12 entries that is (110 - 45.8) / 7, about 9.2 a step, so the last position
    // lies 64 down. The return above keeps n above the five rows, so nothing divides by 0.
    const f32 n = f32(mMessNum);
    const f32 rest = (110.0f - 110.0f * 5.0f / n) / (n - 5.0f);
    thumb->mPosHDTV.mY = thumb->mBasePosHDTV.mY + s32(rest * f32(mLogNo - mLogDispNo) + 0.5f);
    // The height is the shown share of the log: 5 of 12 entries give five twelfths of the base
    // height, rounded.
    thumb->mScaleHDTV.mH = s32(f32(thumb->mBaseScaleHDTV.mH) * 5.0f / n + 0.5f);
}

// Each frame of the message page: inside the page, the log list moves and the selection bar, circles and
// scroll thumb follow the shown row; decide on an exposition entry shows that exposition again.
void uIdPda00::updateMessagePage() {
    // Returns while the opening runs; the list takes input only once the page is full.
    if ((mStatus & StatusOpening) && !openPage(PageMessage))
        return;
    if (mStatus & StatusSwitch) {
        closePage(PageMessage);
        return;
    }
    uSprMap* bar = item("023_meslist_sentaku");
    if (getMenu() == MenuPage) {
        // False means up was pressed on the top entry, so the focus returns to the tabs.
        if (!updateMessageList()) {
            setMenu(MenuTabs);
        } else {
            for (const auto& tab : kTabs) {
                if (menu::mouseActive() && isCursorOn(tab[0])) {
                    setMenu(MenuTabs);
                    // Holds back the mouse entry test if the pointer goes on to the configuration
                    // tab, whose page counts this timer.
                    mWaitTimer = 10.0f;
                    playSound(SoundCursor);
                    break;
                }
            }
        }
        for (const char* name : kPdaCircles) {
            if (uSprMap* circle = item(name))
                circle->mPosHDTV = {608, 184 + 32 * mLogDispNo};
        }
        if (bar) {
            bar->mIsDisp = 1;
            bar->mPosHDTV = {576, 168 + 32 * mLogDispNo};
        }
        placeScrollThumb();
        // The menu step is tested again because the code above may just have gone back to the
        // tabs; the range test also covers an empty log.
        if (getMenu() == MenuPage && mLogNo >= 0 && mLogNo < mMessNum) {
            const s32 kind = findExpositionKind(mMessData[mLogNo].MessId);
            // A click counts only on the selected row itself, while the pad's decide works
            // wherever the pointer is.
            const bool click = menu::mouseActive() && menu::action(menu::kActionDecide) &&
                               isMouseOnLogRow(mLogDispNo, 528.0f, -24.0f);
            if (kind != 0 && ((menu::padTrigger() & menu::kPadDecide) || click)) {
                if (sInfoManager* info = sInfoManager::spInstance)
                    info->setExposition(u32(kind), true, true);
            }
        }
    } else {
        menu::show(bar, false);
    }
    updateMoreMarks();
}

// The log cursor by the pad, the wheel, the pointed row, a drag on the scroll track or a held scroll arrow;
// false when up is pressed on the first entry, which leaves the list for the tab row.
bool uIdPda00::updateMessageList() {
    const u32 repeat = menu::padRepeat();
    const u32 trigger = menu::padTrigger();
    if ((repeat & menu::kPadDown) || (trigger & menu::kStickDown)) {
        if (mLogNo < mMessNum - 1) {
            ++mLogNo;
            // At the last row the shown row stays put and the list scrolls: entry 4 on row 4
            // becomes entry 5 on row 4, so the first shown entry goes from 0 to 1.
            mLogDispNo = std::min(mLogDispNo + 1, s32(kLogRows) - 1);
            playSound(SoundCursor);
        }
    } else if ((repeat & menu::kPadUp) || (trigger & menu::kStickUp)) {
        // Also true for an empty log, so up still leads back to the tabs.
        if (mLogNo <= 0) {
            playSound(SoundCursor);
            return false;
        }
        --mLogNo;
        mLogDispNo = std::max(mLogDispNo - 1, 0);
        playSound(SoundCursor);
    }
    // Taken after the pad's move, so the mouse tests use the rows as they now stand.
    const s32 first = mLogNo - mLogDispNo;
    const s32 rows = std::min(mMessNum - first, s32(kLogRows));
    bool inList = false;
    for (s32 k = 0; k < rows; ++k)
        inList = inList || isMouseOnLogRow(k, 528.0f, -24.0f);
    // The wheel scrolls only while the mouse is over the list.
    if (inList) {
        // Changing the entry but not its shown row scrolls the list by one under a cursor that
        // stays in place.
        if (menu::action(menu::kActionWheelDown) && first + s32(kLogRows) < mMessNum) {
            ++mLogNo;
            playSound(SoundCursor);
        } else if (menu::action(menu::kActionWheelUp) && first > 0) {
            --mLogNo;
            playSound(SoundCursor);
        }
    }
    if (menu::mouseActive()) {
        // Computed afresh, as the wheel may have just scrolled the list.
        const s32 top = mLogNo - mLogDispNo;
        for (s32 k = 0; k < std::min(mMessNum - top, s32(kLogRows)); ++k) {
            if (isMouseOnLogRow(k, 575.0f, 0.0f)) {
                // The sound plays only when the pointer reaches another entry, not on each frame
                // it rests there.
                if (top + k != mLogNo)
                    playSound(SoundCursor);
                mLogNo = top + k;
                mLogDispNo = std::min(k, s32(kLogRows) - 1);
                break;
            }
        }
    }
    // Holding the button on the track jumps the list to that share of the log.
    if (mMessNum > s32(kLogRows) && menu::action(menu::kActionButton1Held)) {
        const s32 top = mLogNo - mLogDispNo;
        const s32 old = mLogNo;
        const uSprMap* track = item("043_meslist_scrback");
        u32 w = 0, h = 0;
        if (track && isCursorOnItem(track) && getItemSize(track, w, h)) {
            s32 tx = 0, ty = 0;
            getItemPos(track, tx, ty, true);
            // Share of the track from 15 below its top, over 70 percent of its height, which
            // leaves out the parts near both ends.
            const f32 g = (f32(pad()->mMousePos[1]) - f32(ty + 15)) / (f32(h) * 0.7f);
            // Gives the first entry to show. With 12 entries there are 8 positions: a share of 0.5
            // gives 4, and from 1 on it is 7, the last full window. Adding the shown row keeps the
            // cursor on its row.
            const s32 offset = g < 0.0f ? 0 : g >= 1.0f ? mMessNum - 5 : s32(f32(mMessNum - 4) * g);
            mLogNo = mLogDispNo + offset;
            if (mLogNo != old)
                playSound(SoundCursor);
        } else if (isCursorOn("024_scrmark00") && top > 0) {
            --mLogNo;
            playSound(SoundCursor);
        } else if (isCursorOn("026_scrmark10") && top + s32(kLogRows) < mMessNum) {
            ++mLogNo;
            playSound(SoundCursor);
        }
    }
    return true;
}

void uIdPda00::updateMoreMarks() {
    // The marks say that the log is longer than the rows shown; they don't depend on where the
    // list stands.
    const bool more = mMessNum > s32(kLogRows);
    for (const char* name : {"025_scrmark01", "027_scrmark11"}) {
        uSprMap* mark = item(name);
        menu::show(mark, more);
        if (more)
            pdaSetAlpha(mark, mBlinkAlpha);
    }
}

// Restarts the blink near the bright end and rising, so a row just reached can be seen at once.
void uIdPda00::resetBlink() {
    mBlinkAlpha = 191;
    mBlinkVal = 8;
}

// Leaves a page row for the tab row. The wait is what keeps `testMouseEntry` from entering again
// while the pointer still rests on the body.
void uIdPda00::backToTabs() {
    mWaitTimer = 10.0f;
    setMenu(MenuTabs);
    resetBlink();
    mMouseWaitTimer = 0.0f;
    playSound(SoundCursor);
    menu::show(item("036_option_sentaku"), false);
}

// Offered offline, except in score attack; when there is no area object the option stays
// available.
bool uIdPda00::isAutoLockOffered() {
    const cGameAreas* areas = cGameAreas::getInstance();
    return !sNetwork::isOnlinePlay() && !(areas && areas->mGameMode == cGameAreas::GameModeScoreAttack);
}

// Each frame of the configuration page: online the player list too; then the header row, the pad options or
// the PC keys, whichever has the focus.
void uIdPda00::updateConfigPage() {
    if ((mStatus & StatusOpening) && !openPage(PageConfig))
        return;
    if (mStatus & StatusSwitch) {
        closePage(PageConfig);
        return;
    }
    // On the tab row the page is visible but has no cursor, so the bar and arrows are hidden.
    if (getMenu() != MenuPage) {
        for (const char* name : kValueArrows)
            menu::show(item(name), false);
        menu::show(item("036_option_sentaku"), false);
        return;
    }
    // Runs before the options and whatever has the focus: online the list uses the pad's up and
    // down while the rows use the stick.
    if (sNetwork::isOnlinePlay())
        updatePlayerList();
    if (mIsHeaderFocus) {
        // The circles go to the header's place at y 111; `drawPadOptions` relies on that height to
        // leave out the help line.
        for (const char* name : kPdaCircles) {
            if (uSprMap* circle = item(name)) {
                circle->mIsDisp = 1;
                circle->mPosHDTV = {597, 111};
            }
        }
        if (uSprMap* bar = item("036_option_sentaku")) {
            bar->mIsDisp = 1;
            bar->mPosHDTV = {576, 95};
        }
    }
    if (!mIsHeaderFocus) {
        if (mIsPcConfig)
            updatePcKeys();
        else
            updatePadOptions();
        return;
    }
    updateConfigHeader();
}

// The header row picks the pad options or the PC keys; down or the mouse on the body enters the rows, and up,
// cancel or a tab goes back to the tab row (not online or in trial battle). A change starts the switch.
void uIdPda00::updateConfigHeader() {
    const bool online = sNetwork::isOnlinePlay();
    // Input waits for an animation to finish, but the arrows below are still updated.
    if (!(mStatus & (StatusAnim | StatusSwitch))) {
        const u32 repeat = menu::padRepeat();
        bool onBody = false;
        if (menu::mouseActive()) {
            // The panels tested are those of the half on show, as the other half is hidden.
            for (const char* name : mIsPcConfig ? std::span<const char* const>(kKeyPanels)
                                                : std::span<const char* const>(kPadOptionPanels))
                onBody = onBody || isCursorOn(name);
        }
        bool onTab = false;
        // Online and in trial battle there is no tab row, so the tabs are not tested.
        if (menu::mouseActive() && !online && !cGameAreas::isTrialBattle()) {
            for (const auto& tab : kTabs)
                onTab = onTab || isCursorOn(tab[0]);
        }
        // Online the pad's own down belongs to the player list, so only the stick moves the focus
        // here.
        const bool down = online ? (repeat & menu::kStickDown) != 0 : (repeat & kPdaDownBits) != 0;
        if (onBody || down) {
            // Both halves start at their first row, whichever one is on show.
            mConfigNo = 0;
            mKeyFocus = 0;
            mIsHeaderFocus = 0;
            playSound(SoundCursor);
        } else if (onTab) {
            backToTabs();
        } else if (!online && !cGameAreas::isTrialBattle() &&
                   ((menu::padTrigger() & menu::kPadCancel) || menu::action(menu::kActionRightClick) ||
                    (repeat & kPdaUpBits))) {
            backToTabs();
        } else {
            // Two values that wrap, so left and right both toggle. Offline, `stepTab` also accepts
            // a click on the arrows.
            const s32 next =
                online ? stepValueWrap(mIsPcConfig, 1, 0, true) : stepTab(mIsPcConfig, 1, 0, true);
            if (next != mIsPcConfig) {
                // The half isn't changed here: step 10 makes `updateConfigSwitch` shrink the old
                // one and flip `mIsPcConfig` itself. The 5 units are counted after the new half
                // has grown.
                mWaitTimer = 5.0f;
                mConfigSwitchStep = 10;
            }
        }
    }
    const bool polish = pdaLanguage() == kLanguagePolish;
    for (u32 i = 0; i < 4; ++i) {
        uSprMap* arrow = item(kValueArrows[i]);
        if (!arrow)
            continue;
        // Read again after the input above, so the arrows vanish in the frame the focus goes down
        // to the rows.
        arrow->mIsDisp = mIsHeaderFocus ? 1 : 0;
        // The arrows stand at 680 and 1060; Polish, which also gets narrower text, moves them out
        // to 620 and 1120.
        arrow->mPosHDTV = {polish ? s32(620 + 500 * (i / 2)) : s32(680 + 380 * (i / 2)), 95};
        if (i % 2 == 0)
            pdaSetAlpha(arrow, mBlinkAlpha);
    }
}

// Returns the row after this frame's step, or -1 when up leaves the first row. The restore row is
// the lower end and doesn't wrap.
s32 uIdPda00::stepRow(s32 row) {
    const u32 repeat = menu::padRepeat();
    const bool online = sNetwork::isOnlinePlay();
    const u32 downBits = online ? menu::kStickDown : kPdaDownBits;
    const u32 upBits = online ? menu::kStickUp : kPdaUpBits;
    s32 step = (repeat & downBits) ? 1 : (repeat & upBits) ? -1 : 0;
    s32 next = std::clamp(row + step, -1, kRestoreRow);
    // Steps once more in the same direction over a row that isn't offered: 2 goes to 4, and 4 goes
    // back to 2.
    if (next == kAutoLockRow && !isAutoLockOffered())
        next = std::clamp(next + step, -1, kRestoreRow);
    if (next != row)
        playSound(SoundCursor);
    return next;
}

// Tests the rows against the fixed text heights, leaving out an auto-lock row that isn't offered;
// -1 when the pointer is on none or the panel is missing.
s32 uIdPda00::optionRowUnderMouse() const {
    const uSprMap* panel = item("032_option_bg0");
    s32 hovered = -1;
    for (s32 r = 0; panel && r < s32(kOptionNum); ++r) {
        if (r == kAutoLockRow && !isAutoLockOffered())
            continue;
        if (menu::mouseIn(f32(panel->mPosHDTV.mX), f32(kOptionRowY[r]), 600.0f, 24.0f))
            hovered = r;
    }
    return hovered;
}

// The pad option rows: the cursor by the pad or the mouse (the auto-lock row is skipped where not offered),
// values stepped or dragged on the two volume gauges, and every change applied at once. Up past the first
// row, a tab or the header under the mouse gives the focus back to the header.
void uIdPda00::updatePadOptions() {
    const uSprMap* panel = item("032_option_bg0");
    if (!panel)
        return;
    const bool online = sNetwork::isOnlinePlay();
    const s32 before = mConfigNo;
    s32 row = stepRow(mConfigNo);
    // The mouse is read only when the pad hasn't moved the cursor, so the pad wins within a frame.
    if (row == before && menu::mouseActive()) {
        // The wait keeps the pointer from taking over a row just after the page was left with a
        // right click; online there is no tab row to come back from.
        if (online || mMouseWaitTimer <= 0.0f) {
            const s32 hovered = optionRowUnderMouse();
            if (hovered >= 0) {
                if (hovered != row)
                    playSound(SoundCursor);
                row = hovered;
            }
        }
        if (!online && !cGameAreas::isTrialBattle()) {
            for (const auto& tab : kTabs) {
                if (isCursorOn(tab[0])) {
                    row = -1;
                    playSound(SoundCursor);
                }
            }
        }
        // The row itself doesn't change here, so the value branch below may still run in this
        // frame before the header takes over.
        if (isCursorOn("056_P01")) {
            mIsHeaderFocus = 1;
            resetBlink();
            mMouseWaitTimer = 0.0f;
            playSound(SoundCursor);
        }
    }
    // Back to the header row.
    if (row == -1) {
        mMouseWaitTimer = 0.0f;
        mIsHeaderFocus = 1;
        mWaitTimer = 10.0f;
        resetBlink();
        // The cursor stayed: the row's value may change.
    } else if (row == before) {
        const OptionRow& option = kOptionRows[row];
        s32 value = mConfigValue[row];
        if (row == kRestoreRow) {
            if (menu::decidePressed()) {
                // Reloads `mConfigValue` too, which is why the apply step below leaves this row
                // out.
                resetOptions();
                playSound(SoundEnter);
            }
        } else if (option.mKind != 0) {
            value = online ? stepValueWrap(value, option.mMax, option.mMin, true)
                           : stepTab(value, option.mMax, option.mMin, true);
        } else {
            value = online ? stepValueClamp(value, option.mMax, option.mMin)
                           : stepValueClamp3(value, option.mMax, option.mMin);
            // The two gauges belong to rows 6 and 7, the kind 0 rows with a range.
            const uSprMap* frame = row == 6 ? item(kGauges[0][0]) : row == 7 ? item(kGauges[1][0]) : nullptr;
            u32 w = 0, h = 0;
            // Held on a volume gauge, the value follows the mouse along it.
            if (value == mConfigValue[row] && menu::action(menu::kActionButton1Held) && frame &&
                getItemSize(frame, w, h) && w > 0) {
                s32 fx = 0, fy = 0;
                getItemPos(frame, fx, fy, true);
                const s32 mx = pad()->mMousePos[0], my = pad()->mMousePos[1];
                // Online the test is looser: anything up to the frame's width plus 5 on either
                // side of its left edge. The clamp below turns a place left of the frame into the
                // minimum.
                const bool on = online ? std::abs(mx - fx) < s32(w) + 5 && std::abs(my - fy) < s32(h)
                                       : isCursorOnItem(frame);
                if (on)
                    value =
                        std::clamp(s32(f32(mx - fx) * f32(option.mMax) / f32(w)), option.mMin, option.mMax);
            }
        }
        // Applied only on a real change, so holding the button on a gauge without moving doesn't
        // set the option on each frame.
        if (row != kRestoreRow && value != mConfigValue[row]) {
            applyOption(row, value);
            mConfigValue[row] = value;
        }
    } else {
        // The frame that moves the cursor changes no value, so one press can't do both.
        mConfigNo = row;
        resetBlink();
    }
    // The selection bar, circles and value arrows follow the row.
    updateVolumeGauges(true);
    // The clamp keeps the table index between 0 and 8 whatever the cursor holds.
    const OptionRow& current = kOptionRows[std::clamp(mConfigNo, 0, kRestoreRow)];
    menu::show(item("036_option_sentaku"), !mIsHeaderFocus);
    for (const char* name : kPdaCircles) {
        if (uSprMap* circle = item(name))
            circle->mPosHDTV = {current.mBarX + 32, current.mBarY + 16};
    }
    if (uSprMap* bar = item("036_option_sentaku"))
        bar->mPosHDTV = {current.mBarX, current.mBarY};
    for (u32 i = 0; i < 4; ++i) {
        uSprMap* arrow = item(kValueArrows[i]);
        if (!arrow)
            continue;
        arrow->mPosHDTV = {current.mBarX + 320 + 200 * s32(i / 2), current.mBarY};
        // Rows of kind 0, the two gauges and the restore command, get no arrows.
        arrow->mIsDisp = !mIsHeaderFocus && current.mKind != 0 ? 1 : 0;
        if (i % 2 == 0)
            pdaSetAlpha(arrow, mBlinkAlpha);
    }
}

// Hidden gauges are resized too. The fill is a share of its base width: value 40 gives four
// tenths, and value 0 an empty bar.
void uIdPda00::updateVolumeGauges(bool shown) {
    for (u32 g = 0; g < 2; ++g) {
        menu::show(item(kGauges[g][0]), shown);
        uSprMap* fill = item(kGauges[g][1]);
        menu::show(fill, shown);
        if (fill)
            fill->mScaleHDTV.mW = s32(f32(mConfigValue[6 + g]) / 100.0f * f32(fill->mBaseScaleHDTV.mW));
    }
}

// The restore row and anything out of range are dropped here, as they have no option number.
void uIdPda00::applyOption(s32 row, s32 value) {
    sInfoManager* info = sInfoManager::spInstance;
    if (info && row >= 0 && row < kRestoreRow)
        menu::setOption(*info, u32(row), value);
}

void uIdPda00::resetOptions() {
    if (sInfoManager* info = sInfoManager::spInstance)
        info->resetOptions(5);
    // The manager now holds the defaults, so the page's copy is read back to match.
    loadConfigValues();
}

// Run at each draw of the configuration page: after a change on the header the shown half shrinks away and
// the other grows in; then the wait set with the change runs out.
void uIdPda00::updateConfigSwitch() {
    switch (mConfigSwitchStep) {
    case 0:
        mWaitTimer -= frameStep();
        if (mWaitTimer < 0.0f)
            mConfigSwitchStep = 1;
        break;
    case 10:
        // Called once per draw, and the flip comes when the scale has reached 0, so the other half
        // starts growing from 0 and the two are never mixed.
        if (mIsPcConfig ? shrinkPcKeys() : shrinkPadOptions()) {
            mIsPcConfig = mIsPcConfig ? 0 : 1;
            mConfigSwitchStep = 11;
        }
        break;
    case 11:
        if (mIsPcConfig ? growPcKeys() : growPadOptions())
            mConfigSwitchStep = 0;
        break;
    default:
        break;
    }
}

void uIdPda00::drawConfigText(cTrans* context) {
    updateConfigSwitch();
    const bool polish = pdaLanguage() == kLanguagePolish;
    // Title 2313 for the pad options and 2314 for the PC keys, as `mIsPcConfig` is 0 or 1.
    drawText(context, 0, 2313 + mIsPcConfig, 885.0f, 100.0f, polish ? 20.0f : 24.0f, 0x5000, menu::kSilver);
    if (mIsPcConfig)
        drawPcKeys(context);
    else
        drawPadOptions(context);
}

void uIdPda00::drawPadOptions(cTrans* context) {
    const uSprMap* panel = item("032_option_bg0");
    if (!panel)
        return;
    // The panel gives the left edge only; the heights are fixed numbers that must match
    // `kOptionRowY` and the panels of the layout.
    const f32 x = f32(panel->mPosHDTV.mX);
    const auto text = [&](s32 offset, f32 tx, f32 ty, u32 flags, u32 colour) {
        drawText(context, 0, kOptionBase + offset, tx, ty, 24.0f, flags, colour);
    };
    const auto row = [&](s32 r) {
        const OptionRow& option = kOptionRows[r];
        const f32 y = f32(kOptionRowY[r]);
        const bool dark = r == kAutoLockRow && !isAutoLockOffered();
        // Darkening scales red, green and blue only; the row keeps its alpha.
        const u32 colour =
            dark ? (menu::kSilver & 0xFF000000) | modulateColor(menu::kSilver, 0x00C0C0C0) : menu::kSilver;
        text(option.mLabel, x + 64.0f, y, 0x4000, colour);
        if (option.mKind == 0)
            return;
        // A dark row shows value 0 whatever is stored, while the stored value stays as it is for
        // when the option is offered again.
        const s32 value = dark ? 0 : std::clamp(mConfigValue[r], option.mMin, option.mMax);
        // Row 1 has no value texts: value 5 shows 580 + 112 + 5 = 697. For the others the index is
        // held within the four entries, and -1 there draws nothing.
        const s32 shown = r == 1 ? 112 + value : option.mValues[std::min(value, 3)];
        if (shown >= 0)
            text(shown, x + 436.0f, y, 0x5000, colour);
    };
    text(30, x + 16.0f, 132.0f, 0x4000, kSkyBlue);
    for (s32 r = 0; r <= kAutoLockRow; ++r)
        row(r);
    text(31, x + 16.0f, 308.0f, 0x4000, kSkyBlue);
    row(4);
    row(5);
    text(32, x + 16.0f, 420.0f, 0x4000, kSkyBlue);
    row(6);
    row(7);
    row(kRestoreRow);
    const uSprMap* circle = item("014_circle0");
    // The help line belongs to a row. On the header the circles sit at y 111 and on row 0 at 176,
    // so the limit of 160 tells the two apart.
    if (!circle || circle->mIsDisp != 1 || circle->mPosHDTV.mY < 160 || mConfigNo < 0 ||
        mConfigNo > kRestoreRow)
        return;
    // For English this one hint is drawn as two fixed lines instead of its message.
    if (mConfigNo == 0 && pdaLanguage() == kLanguageEnglish) {
        if (sMessage* m = sMessage::spInstance) {
            sMessage::TextStyle style;
            style.mFlags = 0x4000;
            style.mColour = menu::kSilver;
            m->drawText(context, "Change the inverted control", {x + 32.0f, 584.0f, 24.0f, 24.0f}, style);
            m->drawText(context, "setting for the right stick.", {x + 32.0f, 610.0f, 24.0f, 24.0f}, style);
        }
        return;
    }
    text(kOptionRows[mConfigNo].mHint, x + 32.0f, 584.0f, 0x4000, menu::kSilver);
}

// The current tab lit and the others dimmed; outside a page the circles ring the current tab, whose place on
// the message tab depends on the width of its title in each language.
void uIdPda00::updateTabs(u32 page) {
    for (u32 t = 0; t < 3; ++t) {
        uSprMap* tab = item(kTabs[t][0]);
        uSprMap* back = item(kTabs[t][1]);
        if (tab)
            tab->mColor = t == page ? tab->mBaseColor : kTabColour;
        if (back)
            back->mColor = t == page ? back->mBaseColor : kTabBackColour;
    }
    // Inside a page the circles mark a row and are placed by that page's update.
    if (getMenu() == MenuPage)
        return;
    s32 x = 112;
    if (page == PageConfig) {
        x = 691;
    } else if (page == PageMessage) {
        switch (pdaLanguage()) {
        case kLanguageFrench:
            x = 433;
            break;
        case kLanguageSpanish:
            x = 379;
            break;
        case kLanguageItalian:
            x = 451;
            break;
        case kLanguageKorean:
            x = 422;
            break;
        default:
            x = 404;
            break;
        }
    }
    for (const char* name : kPdaCircles) {
        if (uSprMap* circle = item(name))
            circle->mPosHDTV = {x, 73};
    }
}

// Raised by the opening routines and cleared by `close`, so every way out of the PDA must pass
// through `close` to give the pad back.
void uIdPda00::setSystemPadOff(bool on) {
    sVelderMain* main = menu::mainObject();
    if (!main)
        return;
    if (on)
        main->setSystemFlag(sVelderMain::SystemPadOff);
    else
        main->clearSystemFlag(sVelderMain::SystemPadOff);
}

// Shows what the three modes share: the frame, the tiles and, if asked for, the exit item. The
// tabs are left to the callers, as they differ by mode.
void uIdPda00::showOpenFrame(bool exitItem) {
    for (const char* name : kFrameItems)
        menu::show(item(name), true);
    menu::show(item("009_exit"), exitItem);
    for (uSprMap& tile : mDataLineBG)
        tile.mIsDisp = 1;
}

void uIdPda00::openSingle() {
    showOpenFrame(true);
    for (const auto& tab : kTabs) {
        menu::show(item(tab[0]), true);
        menu::show(item(tab[1]), true);
    }
    for (const char* name : kPdaCircles)
        menu::show(item(name), true);
    mStatus |= StatusOpening;
    setAnimStep(0);
    setPage(PageMission);
    setSystemPadOff(true);
    // Read at each opening, since the options can change elsewhere while the PDA is closed.
    loadConfigValues();
    // Runs the first animation step at once, which sets the small start scale before anything can
    // be drawn at an old one.
    updatePageAnim();
}

void uIdPda00::openOnline() {
    showOpenFrame(false);
    // Online has the configuration tab only; the other two stay hidden.
    menu::show(item("008_config"), true);
    menu::show(item("012_config_back"), true);
    mStatus |= StatusOpening;
    setPage(PageConfig);
    setAnimStep(0);
    setSystemPadOff(true);
    loadConfigValues();
    // Opens on the header with the pad options on show and no half switch pending, whatever the
    // last visit left behind.
    mIsHeaderFocus = 1;
    mIsPcConfig = 0;
    mConfigSwitchStep = 0;
    updatePageAnim();
}

// The same as online plus the exit item, which online play leaves out.
void uIdPda00::openTrialBattle() {
    openOnline();
    menu::show(item("009_exit"), true);
}

// Every page, the map and the timers back to their closed state; the pad goes back to the game.
void uIdPda00::close() {
    for (uSprMap& tile : mDataLineBG)
        tile.mColor = tile.mBaseColor;
    // With the scales at 0, the shrink calls below finish in one step each and so hide their
    // items.
    mMenuScale = mMapScale = mMapWidth = mMapHeight = 0.0f;
    // Keeps the low byte of the routine number and clears the rest, which takes the menu, page and
    // animation steps back to their start.
    setRno(getRno() & 0xFF);
    mStatus = 0;
    mFTimer = mFDmgTimer = 0.0f;
    mNextMenuNo = 0;
    mConfigNo = 0;
    mMouseWaitTimer = 0.0f;
    mIsExitCursorOff = false;
    mIsSuspended = false;
    setSystemPadOff(false);
    updateTabs(PageMission);
    shrinkMissionPage();
    shrinkMessagePage();
    shrinkConfigPage();
    shrinkMap();
    // Hides whatever the shrink calls don't cover, such as the frame, the tabs and the tiles.
    hideAll();
    releaseMapTexture();
}

void uIdPda00::hideAll() {
    // The animation step serves as a once-only mark: at 0 the items are hidden and the step is
    // raised, and later frames return here until an opening resets it.
    if (getAnimStep() != 0)
        return;
    setItemsDisp(false);
    for (uSprMap& tile : mDataLineBG)
        tile.mIsDisp = 0;
    menu::claimMenuInput();
    setAnimStep(getAnimStep() + 1);
}

s32 uIdPda00::stepTab(s32 value, s32 max, s32 min, bool sound) {
    const u32 repeat = menu::padRepeat();
    const auto clicked = [&](const char* name) {
        const uSprMap* arrow = item(name);
        // An arrow must be on show to take a click, so the hidden arrows on the tab row don't
        // react.
        return menu::action(menu::kActionLeftClick) && arrow && arrow->mIsDisp == 1 && isCursorOnItem(arrow);
    };
    s32 step = 0;
    if ((repeat & kPadRight) || clicked("037_opcasor_right0"))
        step = 1;
    else if ((repeat & kPadLeft) || clicked("039_opcasor_left0"))
        step = -1;
    // Left and right are never combined: right is tested first and wins.
    return wrapStep(value, step, max, min, sound);
}

// The online form: it reads one bit per direction and ignores the arrows on screen.
s32 uIdPda00::stepValueWrap(s32 value, s32 max, s32 min, bool sound) {
    return wrapStep(value, repeatStep(kValueRight, kValueLeft), max, min, sound);
}

s32 uIdPda00::stepValueClamp(s32 value, s32 max, s32 min) {
    return clampStep(value, repeatStep(kValueRight, kValueLeft), max, min);
}

// Like `stepValueClamp`, but with the full set of direction bits used offline.
s32 uIdPda00::stepValueClamp3(s32 value, s32 max, s32 min) {
    return clampStep(value, repeatStep(kPadRight, kPadLeft), max, min);
}

s32 uIdPda00::wrapStep(s32 value, s32 step, s32 max, s32 min, bool sound) {
    // Without a step the value comes back as it is, even if out of range, and no sound plays.
    if (step == 0)
        return value;
    value += step;
    // Leaving one end comes in at the other: with 0 to 2, 2 goes to 0 and 0 goes to 2.
    if (value > max)
        value = min;
    else if (value < min)
        value = max;
    if (sound)
        playSound(SoundCursor);
    return value;
}

s32 uIdPda00::clampStep(s32 value, s32 step, s32 max, s32 min) {
    // At an end the value doesn't change and no sound plays. A value outside the range is pulled
    // in even with step 0, and that counts as a change.
    const s32 next = std::clamp(value + step, min, max);
    if (next != value)
        playSound(SoundCursor);
    return next;
}

void uIdPda00::loadConfigValues() {
    const sInfoManager* info = sInfoManager::spInstance;
    if (!info)
        return;
    const cInfoConfig::Options& o = info->mConfig.mTmpData;
    // The order is that of `kOptionRows`; the final 0 stands for the restore row, which has no
    // value of its own.
    const s32 values[kOptionNum] = {s32(o.mIsCamReverse), s32(o.mCamSpeed), s32(o.mCamType),
                                    s32(o.mIsAutoLock),   s32(o.mCtrlType), s32(o.mIsVib),
                                    s32(o.mBgmVolume),    s32(o.mSeVolume), 0};
    std::copy(std::begin(values), std::end(values), mConfigValue);
}

// A texture that can't be had leaves the pointer null, and `drawMap` then draws nothing. A held
// texture must be released before this call.
void uIdPda00::loadMapTexture() {
    if (mMapNo < 0 || mMapNo >= s32(kMapNum))
        return;
    mpMapTex = zeCast<rTexture>(
        velderLoadOptional(&rTexture::sClassRecord, kMapTextures[mMapNo], sResource::RequestLoad));
}

void uIdPda00::releaseMapTexture() {
    if (!mpMapTex)
        return;
    if (sResource* resources = sResource::spInstance)
        resources->release(mpMapTex);
    // Cleared even when there is no resource manager, so a second call does nothing.
    mpMapTex = nullptr;
}

// Puts the newest entry at index 0. The copy runs from the end so that no entry is overwritten
// before it has moved; in a full log the oldest drops out and the count stays at the limit.
void uIdPda00::addMessage(s16 messId, u8 listNo, s8 faceType) {
    for (u32 i = kLogNum - 1; i > 0; --i)
        mMessData[i] = mMessData[i - 1];
    mMessData[0] = {messId, listNo, faceType};
    mMessNum = std::min(mMessNum + 1, s32(kLogNum));
}

// Id, list and face must all match, so the same id from another sender counts as a different
// message.
bool uIdPda00::hasMessage(s16 messId, u8 listNo, s8 faceType) const {
    const s32 count = std::clamp(mMessNum, 0, s32(kLogNum));
    for (s32 i = 0; i < count; ++i) {
        const MessData& entry = mMessData[i];
        if (entry.MessId == messId && entry.ListNo == listNo && entry.FaceType == faceType)
            return true;
    }
    return false;
}

// Adds an explanation once, keeping the explanations in descending table order among the messages.
// Going down from the newest entry, it stops at the first free slot, at the same explanation, or
// at one with a lower index. Adding kind 5 (index 4) to a log that holds kind 3 (index 2) puts it
// just above that entry.
void uIdPda00::addExposition(s32 kind) {
    if (kind < 1 || kind > 9)
        return;
    // Kinds 1 to 6 map to indices 0 to 5, kinds 7 and 8 share index 6, and kind 9 takes index 7.
    const u32 k = kind <= 6 ? u32(kind - 1) : kind <= 8 ? 6 : 7;
    const MessData entry = {kExpositionIds[k], 2, -1};
    for (u32 i = 0; i < kLogNum; ++i) {
        const s16 id = mMessData[i].MessId;
        // Id -1 marks a free slot, so the entry goes to the end of the used part and nothing has
        // to move.
        if (id == -1) {
            mMessData[i] = entry;
            mMessNum = std::min(mMessNum + 1, s32(kLogNum));
            return;
        }
        const s32 found = findExpositionKind(id);
        // Ordinary messages have no rank and are passed over.
        if (found == 0)
            continue;
        const u32 j = u32(std::find(std::begin(kExpositionIds), std::end(kExpositionIds), id) -
                          std::begin(kExpositionIds));
        // Already in the log: nothing changes, not even its place.
        if (j == k)
            return;
        if (j < k) {
            // Entries from here on move down by one, starting at the end; in a full log the last
            // one is lost.
            for (u32 m = kLogNum - 1; m > i; --m)
                mMessData[m] = mMessData[m - 1];
            mMessData[i] = entry;
            mMessNum = std::min(mMessNum + 1, s32(kLogNum));
            return;
        }
    }
}

void uIdPda00::move3() {
    if (isOpen())
        flashDataLines();
}

// Each frame while open: a hit sets the grid's hue to 1.8; it falls toward 0.4 for three frames, then climbs
// slowly back to 2.5.
void uIdPda00::flashDataLines() {
    const uCharacter* character = mpPlayer ? mpPlayer->getChar() : nullptr;
    if (!character)
        return;
    // The first tile stands for the whole grid, as all tiles are given the same colour below.
    const ZeColorF colour = unpackColor(mDataLineBG[0].mColor);
    ZeHsl hsl;
    rgbToHsl(hsl, colour.r, colour.g, colour.b, colour.a);
    const f32 step = frameStep();
    if (character->mUCharFlag0 & uCharacter::Flag0Damaged) {
        // While the damage flag stays up, the timer and the hue both hold still; the fall starts
        // on the first frame without the flag.
        if (mFDmgTimer > 0.0f)
            return;
        mFDmgTimer = 3.0f;
        hsl.h = 1.8f;
    } else {
        mFDmgTimer -= step;
        // At a step of 1 the hue goes 1.8, 1.1, 0.4, then rises by 0.08 a frame and needs about 27
        // frames to reach 2.5.
        if (mFDmgTimer > 0.0f) {
            hsl.h = std::max(0.4f, hsl.h - 0.7f * step);
        } else {
            mFDmgTimer = 0.0f;
            hsl.h = std::min(2.5f, hsl.h + 0.08f * step);
        }
    }
    const u32 packed = packColor(hslToRgb(hsl));
    for (uSprMap& tile : mDataLineBG)
        tile.mColor = packed;
}

bool uIdPda00::canDraw(cTrans* context) {
    if ((menu::systemFlag() & (sVelderMain::SystemPauseScreen | kSystemDemoScreen)) ||
        (pdaStatusFlag() & kStatusClosed) || !isOpen() || !mpPlayer || !mpResource)
        return false;
    // Without a context the call only answers whether the PDA is on show.
    if (!context)
        return true;
    drawMap(context);
    const u8 mode = menu::mainObject() ? menu::mainObject()->mHdTvMode : 0;
    for (uSprMap& tile : mDataLineBG)
        drawSprMap(context, this, mpSprAnm, &tile, mode, nullptr, 0.0f);
    // These bits are set when a page reaches full size and cleared when its closing starts, so a
    // moving page is drawn without its text.
    if (mStatus & StatusMissionText)
        drawMissionText(context);
    if (mStatus & StatusMessageText)
        drawMessageText(context);
    if (mStatus & StatusConfigText)
        drawConfigText(context);
    drawPlayerList(context);
    return true;
}

void uIdPda00::drawText(cTrans* context, u32 set, s32 number, f32 x, f32 y, f32 width, u32 flags,
                        u32 colour) {
    sMessage* m = sMessage::spInstance;
    // A number without a message is skipped silently, so callers may pass numbers that don't exist
    // in the set.
    if (!m || !m->hasMessage(set, number))
        return;
    sMessage::TextStyle style;
    style.mFlags = flags;
    style.mColour = colour;
    m->drawMessage(context, set, number, {x, y, width, 24.0f}, style);
}

// The mission page's three headings and the chapter's nine lines under them, four, one and four; chapter 7
// shows other lines except on stage 0x132.
void uIdPda00::drawMissionText(cTrans* context) {
    constexpr s32 kBase = 420;
    constexpr u32 kDarkOrange = 0xFFFF8C00;
    drawText(context, 0, 422, 616.0f, 132.0f, 24.0f, 0x4000, kDarkOrange);
    drawText(context, 0, 423, 616.0f, 332.0f, 24.0f, 0x4000, kDarkOrange);
    drawText(context, 0, 425, 616.0f, 436.0f, 24.0f, 0x4000, kDarkOrange);
    const u32 chapter = cMissionStage::getChapterNo();
    // Outside chapters 1 to 11 the page keeps its headings and has no lines.
    if (chapter < 1 || chapter > 11)
        return;
    s32 lines[9];
    for (s32 i = 0; i < 9; ++i)
        lines[i] = 9 * s32(chapter) - 3 + i;
    if (chapter == 7 && cMissionStage::getStageNo() != 0x132) {
        for (s32 i = 0; i < 9; ++i)
            lines[i] = i < 4 ? -1 : 105 + (i - 4);
    }
    // Japanese glyphs are set 5 percent narrower.
    const f32 width = pdaLanguage() == kLanguageJapanese ? 24.0f * 0.95f : 24.0f;
    const auto line = [&](s32 i, f32 y) {
        if (lines[i] >= 0)
            drawText(context, 0, kBase + lines[i], 600.0f, y, width, 0x4000, menu::kSilver);
    };
    for (s32 i = 0; i < 4; ++i)
        line(i, 172.0f + 32.0f * f32(i));
    line(4, 372.0f);
    for (s32 j = 0; j < 4; ++j)
        line(5 + j, 476.0f + 32.0f * f32(j));
}

// The message page's texts: five log rows from the first shown, each with its sender, and the selected
// entry's sender and body below. A message entry's row shows its title (set 2, id + 500); an exposition entry
// shows its own text and one of two shared bodies.
void uIdPda00::drawMessageText(cTrans* context) {
    const auto text = [&](s32 number, f32 x, f32 y, u32 flags) {
        drawText(context, 2, number, x, y, 24.0f, flags, menu::kSilver);
    };
    // Limits the loops to the entries the log array can hold.
    const s32 count = std::clamp(mMessNum, 0, s32(kLogNum));
    if (const uSprMap* title = item("021_meslist_titl")) {
        const f32 x = f32(title->mPosHDTV.mX), y = f32(title->mPosHDTV.mY);
        text(kListTitleBase, x + 16.0f, y + 4.0f, 0x4000);
        text(kListNameTitle, x + 432.0f, y + 4.0f, 0x4000);
        const s32 first = std::max(mLogNo - mLogDispNo, 0);
        for (s32 k = 0; k < s32(kLogRows) && first + k < count; ++k) {
            const MessData& entry = mMessData[first + k];
            // A free slot leaves its row blank and doesn't end the list.
            if (entry.MessId < 0)
                continue;
            const f32 rowY = y + 44.0f + 32.0f * f32(k);
            const bool exposition = findExpositionKind(entry.MessId) != 0;
            // A message with id 20 shows title 520 here and its body, number 20, in the detail
            // panel below.
            text(exposition ? entry.MessId : entry.MessId + 500, x + 64.0f, rowY, 0x4000);
            const s32 name = getFaceName(entry.FaceType);
            if (name >= 0)
                text(name, x + 456.0f, rowY, 0x5000);
        }
    }
    const uSprMap* detail = item("022_mes_titl");
    if (!detail)
        return;
    const f32 x = f32(detail->mPosHDTV.mX), y = f32(detail->mPosHDTV.mY);
    text(kListNameTitle, x + 16.0f, y + 4.0f, 0x4000);
    // The detail panel keeps its heading on the tab row but shows an entry only inside the page.
    if (getMenu() != MenuPage || mLogNo < 0 || mLogNo >= count)
        return;
    const MessData& entry = mMessData[mLogNo];
    const s32 name = getFaceName(entry.FaceType);
    if (name >= 0)
        text(name, x + 16.0f + 192.0f, y + 4.0f, 0x4000);
    if (entry.MessId < 0)
        return;
    // Messages use their id as the body. Ids 927 and 928 share one body text, and the remaining
    // explanations share the other.
    const s32 body = findExpositionKind(entry.MessId) == 0        ? entry.MessId
                     : entry.MessId == 927 || entry.MessId == 928 ? kExpositionBodyIntro
                                                                  : kExpositionBody;
    text(body, x + 60.0f, y + 48.0f, 0x4000);
}

void uIdPda00::getMapSize(f32& width, f32& height) const {
    // A map number out of range reads entry 0.
    const MapGeometry& map = kMapGeometry[mMapNo >= 0 && mMapNo < s32(kMapNum) ? mMapNo : 0];
    width = map.mWidth;
    height = map.mHeight;
    // A texture that reports no size keeps the table's, so nothing divides by 0.
    if (mpMapTex && mpMapTex->getWidth() > 0 && mpMapTex->getHeight() > 0) {
        width = f32(mpMapTex->getWidth());
        height = f32(mpMapTex->getHeight());
    }
}

void uIdPda00::updateMapMarkers() {
    const uCharacter* character = mpPlayer ? mpPlayer->getChar() : nullptr;
    if (sNetwork::isOnlinePlay() || cGameAreas::isTrialBattle() || !character)
        return;
    // The markers wait until the map has finished growing.
    const bool visible = mMapScale >= 1.0f;
    const ZeVector3 p = character->getPos();
    // In chapter 0 two event flags decide whether there is a map; in the other chapters the
    // player's position does.
    if (cMissionStage::getChapterNo() == 0) {
        const sVelderMain* main = menu::mainObject();
        mIsMapDraw =
            main && ((main->mGlobalEventFlag[2] & 0x80000000u) || (main->mMissionEventFlag[5] & 0x200000u));
    } else {
        sInfoManager* info = sInfoManager::spInstance;
        mIsMapDraw = info && info->isMapAvailable(p);
    }
    f32 width = 0.0f, height = 0.0f;
    getMapSize(width, height);
    const MapGeometry& map = kMapGeometry[mMapNo >= 0 && mMapNo < s32(kMapNum) ? mMapNo : 0];
    // The window follows the player until it meets an edge; then the marker leaves the centre.
    const auto follow = [](f32 at, f32 size, f32 window, f32 half, f32& start) {
        if (at < 0.0f) {
            start = 0.0f;
            return std::min(-at * kUnitsPerMapPixel, half);
        }
        if (at > size - window) {
            // At the far edge the result is negative, which moves the marker right or down; both
            // ends are limited to half the panel, so the marker can't leave it.
            start = size - window;
            return std::max((size - window - at) * kUnitsPerMapPixel, -half);
        }
        start = at;
        return 0.0f;
    };
    const f32 hw = mMapWidth * 0.5f, hh = mMapHeight * 0.5f;
    const f32 dx =
        follow(p.x * 0.01f + map.mOriginX - mMapUVRect.fw * 0.5f, width, mMapUVRect.fw, hw, mMapUVRect.fx);
    const f32 dy =
        follow(p.z * 0.01f + map.mOriginY - mMapUVRect.fh * 0.5f, height, mMapUVRect.fh, hh, mMapUVRect.fy);
    uSprMap* panel = item("017_map_bg");
    // The panel item is the background for a missing map; it is hidden while the map is drawn, but
    // its position still places the map and markers.
    menu::show(panel, !mIsMapDraw);
    for (const char* name : kMapMarkers) {
        uSprMap* marker = item(name);
        if (!marker)
            continue;
        marker->mIsDisp = visible && mIsMapDraw ? 1 : 0;
        if (panel)
            marker->mPosHDTV = {panel->mPosHDTV.mX + s32(hw - dx), panel->mPosHDTV.mY + s32(hh - dy)};
    }
    const uCtrlCamera* control = mpPlayer->getCtrlCam();
    // The camera is used only if enabled; otherwise the heading keeps its last turn.
    const uCamera* camera =
        control && control->mpCam && control->mpCam->isEnable() ? control->mpCam : nullptr;
    uSprMap* heading = item(kMapMarkers[0]);
    if (!camera || !heading)
        return;
    // Only the horizontal part of the view direction matters for the heading.
    f32 x = camera->mTargetPos.x - camera->mCameraPos.x;
    f32 z = camera->mTargetPos.z - camera->mCameraPos.z;
    const f32 length = std::sqrt(x * x + z * z);
    // Looking straight down gives a length near 0; the division is skipped then.
    if (length >= 1.1920929e-7f) {
        x /= length;
        z /= length;
    }
    // The clamp absorbs rounding past 1, for which `acos` would return NaN. The sign of x then
    // tells left from right, as `acos` alone gives 0 to pi.
    f32 angle = std::acos(std::clamp(z, -1.0f, 1.0f));
    if (x < 0.0f)
        angle = -angle;
    // Half a turn is added and the sum brought back into range. Looking along +z gives pi, about
    // 2048.
    angle += kPi;
    if (angle > kPi)
        angle -= 2.0f * kPi;
    // The mask turns a negative angle into its positive equal: -1024 becomes 3072.
    heading->mRot = u16(s32(angle * kPdaAngleUnits) & 0xFFF);
}

// Offline only: the stage map texture over the map panel, scaled from the 1280 x 720 layout to the viewport
// and cut to `mMapUVRect`; while no map is available (`updateMapMarkers` decides), a line of set 2 in its
// place.
void uIdPda00::drawMap(cTrans* context) {
    if (sNetwork::isOnlinePlay() || !mpMapTex)
        return;
    if (!mIsMapDraw) {
        const u32 lang = pdaLanguage();
        // German starts one line higher, and French and Spanish use narrower glyphs.
        const f32 y = lang == kLanguageGerman ? 592.0f - 32.0f : 592.0f;
        const f32 width = lang == kLanguageFrench || lang == kLanguageSpanish ? 24.0f * 0.9f : 24.0f;
        drawText(context, 2, 480, 116.0f, y, width, 0x4000, menu::kSilver);
        return;
    }
    const uSprMap* panel = item("017_map_bg");
    sPrim* prim = sPrim::spInstance;
    if (!panel || !prim || !context)
        return;
    s32 vw = 0, vh = 0;
    viewportSize(vw, vh);
    // A viewport 1920 wide gives 1.5; a size of 0 leaves the scale at 1.
    const f32 sx = vw != 1280 && vw > 0 ? f32(vw) / 1280.0f : 1.0f;
    const f32 sy = vh != 720 && vh > 0 ? f32(vh) / 720.0f : 1.0f;
    const f32 left = f32(panel->mPosHDTV.mX) * sx, top = f32(panel->mPosHDTV.mY) * sy;
    const f32 right = left + mMapWidth * sx, bottom = top + mMapHeight * sy;
    f32 width = 0.0f, height = 0.0f;
    getMapSize(width, height);
    // The window in map pixels divided by the texture size gives coordinates from 0 to 1.
    // `getMapSize` must give the same size to the marker code, or marker and picture would drift
    // apart.
    const f32 u0 = mMapUVRect.fx / width, u1 = (mMapUVRect.fx + mMapUVRect.fw) / width;
    const f32 v0 = mMapUVRect.fy / height, v1 = (mMapUVRect.fy + mMapUVRect.fh) / height;
    sPrim::Batch* batch = prim->beginSimple(context, 2, this);
    if (!batch)
        return;
    sPrim::Batch::SpriteQuad quad;
    quad.mCorner[0] = {left, top, u0, v0};
    quad.mCorner[1] = {right, top, u1, v0};
    quad.mCorner[2] = {left, bottom, u0, v1};
    quad.mCorner[3] = {right, bottom, u1, v1};
    quad.mKey = sPrim::sDefaultQuadHeader.mState;
    quad.mTextureSet = prim->getTextureSetId(mpMapTex, nullptr, nullptr);
    // White keeps the texture's colours; the alpha of 0xB0 lets the background show through.
    quad.mColour = 0xB0FFFFFF;
    quad.mPriority = 4095;
    batch->addSpriteQuad(quad);
}

namespace {

constexpr u32 kLobbyBits = 0x4 | 0x8 | 0x10, kCardBits = 0x4 | 0x10;

u32 netFlags() { return sNetwork::spInstance ? sNetwork::spInstance->mNetFlags : 0; }
// Without a network the index is -1, which matches no slot.
s32 pdaMyIndex() { return sNetwork::spInstance ? s32(sNetwork::spInstance->getMyIndex()) : -1; }

/// The slot of the `row`-th active player slot; -1 when there are fewer.
s32 activeSlot(s32 row) {
    for (u32 i = 0; i < cPlayer::kSlotNum; ++i) {
        const cPlayer* slot = cPlayer::getSlot(s32(i));
        // `row` counts down on active slots only, as the test before it stops first. With slots 0,
        // 2 and 3 active, row 1 gives slot 2.
        if (slot && slot->isActive() && row-- == 0)
            return s32(i);
    }
    return -1;
}

s32 activeSlotNum() {
    s32 count = 0;
    // Rows have no gaps, so the first one without a slot is the count.
    while (activeSlot(count) >= 0)
        ++count;
    return count;
}

}  // namespace

// The player's own slot is orange; without teams, or without rules, the others are white.
// Otherwise the team's colour is used, and grey for a team number outside 0 to 3.
u32 uIdPda00::getPlayerColour(u32 slot) {
    if (s32(slot) == pdaMyIndex())
        return menu::kOrange;
    const sNetRuleMediator* rules = sNetRuleMediator::spInstance;
    if (!rules)
        return 0xFFFFFFFF;
    if (isFreeForAllRule(rules->mSessionRule.gameRule))
        return 0xFFFFFFFF;
    const s32 team = rules->getPersonalRule(slot).teamKind;
    return team >= 0 && team < 4 ? menu::kTeamColours[team] : menu::kDarkGrey;
}

u32 uIdPda00::getConnectionGrey(u32 slot) {
    if (s32(slot) == pdaMyIndex())
        return 255;
    const sNetRuleMediator* rules = sNetRuleMediator::spInstance;
    const s32 peer = rules ? rules->getPersonalRule(slot).id : -1;
    const f32 seconds = vdNet::getPeerRoundTrip(peer);
    // The longer the round trip, the darker the mark: 0.25 seconds gives 191, and a second or more
    // gives 0, black. The player's own slot is taken as 255.
    return u32(std::max(0, s32((1.0f - seconds) * 255.0f)));
}

// Returns sprite 14 for talking and 15 for silent. Not a pure query: it counts the slot's hold
// down on each call, so it should run once per slot and draw.
u32 uIdPda00::updateStatusIcon(u32 slot) {
    const s32 rule = sNetRuleMediator::currentGameRule();
    if (rule == kRuleUnlisted || rule >= kGameRuleNum)
        return 15;
    const sNetRuleMediator* rules = sNetRuleMediator::spInstance;
    const u8 peer = rules ? rules->getPersonalRule(slot).id : 0;
    bool talking = vdNet::isTalking(peer);
    // In team rules a player on another team isn't shown as talking.
    if (!isFreeForAllRule(rule) && rules && pdaMyIndex() >= 0)
        talking = talking && rules->isSameTeam(u32(pdaMyIndex()), slot, true);
    s32& counter = mStatusIconCount[slot % kStatusIconNum];
    // Talk refills the hold, and the icon then stays lit for three more calls, which bridges short
    // pauses.
    if (talking) {
        counter = 3;
        return 14;
    }
    if (counter >= 1) {
        --counter;
        return 14;
    }
    return 15;
}

// Online, on the configuration page: the cursor on the player list by the pad or the mouse; Y or a click
// shows the pointed player's card when the session allows it.
void uIdPda00::updatePlayerList() {
    const u32 flags = netFlags();
    const bool decide = (menu::padTrigger() & menu::kPadY) != 0;
    const bool keyY = pad() && pad()->isKeyTriggered(menu::kKeyY);
    // Without one of these bits the list counts as empty, whatever the slots hold.
    const s32 n = (flags & kLobbyBits) ? activeSlotNum() : 0;
    bool click = false;
    for (s32 i = 0; i < n; ++i) {
        if (!menu::mouseIn(78.0f, 200.0f + 24.0f * f32(i), 490.0f, 24.0f))
            continue;
        // The click is noted even when the mouse isn't the active device, in which case the cursor
        // stays where it is.
        click = click || menu::action(menu::kActionLeftClick);
        if (menu::mouseActive()) {
            if (mPlayerCursor != i)
                playSound(SoundCursor);
            mPlayerCursor = i;
            break;
        }
    }
    const u32 repeat = menu::padRepeat();
    if (repeat & menu::kPadDown) {
        if (mPlayerCursor < n - 1) {
            ++mPlayerCursor;
            playSound(SoundCursor);
        }
    } else if (repeat & menu::kPadUp) {
        if (mPlayerCursor > 0) {
            --mPlayerCursor;
            playSound(SoundCursor);
        }
    } else {
        // Brings the cursor back into the list when players leave. An empty list gives -1, and the
        // test further down then shows no card.
        mPlayerCursor = std::min(std::max(mPlayerCursor, 0), n - 1);
    }
    for (uSprMap& circle : mCircle)
        circle.mPosHDTV.mY = 212 + 24 * mPlayerCursor;
    mPlayerBar.mPosHDTV.mY = 200 + 24 * mPlayerCursor;
    if (!(flags & kCardBits) || !(decide || keyY || click) || mPlayerCursor < 0)
        return;
    // The cursor counts shown rows, not slots, so it is converted before the rules are asked.
    const s32 slot = activeSlot(mPlayerCursor);
    const sNetRuleMediator* rules = sNetRuleMediator::spInstance;
    if (slot < 0 || !rules)
        return;
    const cPersonalRule& rule = rules->getPersonalRule(u32(slot));
    if (!rule.isValid)
        return;
    // Starts at 0 so that it holds a defined value before the call below fills it.
    u64 id = 0;
    vdNet::getPeerUserId(rule.id, id);
    // A negative user index, or no storage, falls back to user 0.
    const s32 user = sStorage::spInstance ? sStorage::spInstance->getUserIndex() : 0;
    fwLiveShowPlayerCard(u32(std::max(user, 0)), id);
}

void uIdPda00::drawListText(cTrans* context, const char* text, f32 x, f32 y, u32 colour) {
    sMessage* m = sMessage::spInstance;
    if (!m)
        return;
    sMessage::TextStyle style;
    style.mFlags = 0x4000;
    style.mColour = colour;
    m->drawText(context, text, {x, y, 20.0f, 20.0f}, style);
}

void uIdPda00::drawListSprite(cTrans* context, u32 sprite, f32 x, f32 y) {
    if (sMessage* m = sMessage::spInstance)
        m->drawDesignSpriteScaled(context, sprite, {x, y, 32.0f, 24.0f}, 0x4000, 0xFFFFFFFF, nullptr);
}

// Online: each player's number, name, talk icon (with a headset) and connection mark, the spinning circles,
// the selection bar 1.3 times wider than its item, and the help lines below.
void uIdPda00::drawPlayerList(cTrans* context) {
    if (!sNetwork::isOnlinePlay())
        return;
    const u32 flags = netFlags();
    // Drops all held talk icons, so none is still lit when this bit returns.
    if (!(flags & 0x8))
        std::fill(std::begin(mStatusIconCount), std::end(mStatusIconCount), 0);
    const sNetRuleMediator* rules = sNetRuleMediator::spInstance;
    for (s32 n = 0;; ++n) {
        const s32 slot = activeSlot(n);
        if (slot < 0)
            break;
        const f32 y = 200.0f + 24.0f * f32(n);
        const u32 colour = getPlayerColour(u32(slot));
        // Twelve characters hold the longest 32-bit number with its sign and end mark.
        char number[12];
        std::snprintf(number, sizeof(number), "%d", n + 1);
        drawListText(context, number, 112.0f, y, colour);
        if (rules) {
            const cPersonalRule& rule = rules->getPersonalRule(u32(slot));
            // One longer than the field and zeroed, so the text is ended even when the name fills
            // the field completely.
            char name[sizeof(rule.name) + 1] = {};
            std::memcpy(name, rule.name, sizeof(rule.name));
            drawListText(context, name, 192.0f, y, colour);
            if (rule.isValid && rule.isHeadsetPresent)
                drawListSprite(context, updateStatusIcon(u32(slot)), 142.0f, y - 2.0f);
            // The connection mark is left out for net mode 0; otherwise the grey goes into red,
            // green and blue alike.
            if (rules->mSessionRule.netMode != 0) {
                const u32 v = getConnectionGrey(u32(slot));
                drawListText(context, "!", 92.0f, y, 0xFF000000 | v << 16 | v << 8 | v);
            }
        }
    }
    const u8 mode = menu::mainObject() ? menu::mainObject()->mHdTvMode : 0;
    for (uSprMap& circle : mCircle) {
        if (circle.mRotA != 0)
            circle.mRotNow =
                u16((circle.mRotNow +
                     (circle.mRotA <= 4095 ? s32(circle.mRotA) : -s32((0xFFFF - circle.mRotA) & 0xFFF))) &
                    0xFFF);
        drawSprMap(context, this, mpSprAnm, &circle, mode, nullptr, 0.0f);
    }
    // A local copy, as widening the stored bar would multiply its width again on each draw.
    uSprMap bar;
    bar.copyFrom(mPlayerBar);
    bar.mScaleHDTV.mW = s32(f32(bar.mScaleHDTV.mW) * 1.3f);
    bar.mScaleNTSC.mW = s32(f32(bar.mScaleNTSC.mW) * 1.3f);
    drawSprMap(context, this, mpSprAnm, &bar, mode, nullptr, 0.0f);
    if (flags & kCardBits)
        drawText(context, 0, 943, 84.0f, 591.0f, 20.0f, 0x4000, menu::kSilver);
    drawText(context, 0, 1153, 84.0f, 623.0f, 20.0f, 0x4000, menu::kSilver);
    drawText(context, 0, 1829, 84.0f, 655.0f, 20.0f, 0x4000, menu::kSilver);
}

namespace {

// Parallel to `kKeyPanels`: several panels share one focus row, so panels 1 and 2 both lead to the
// column row.
constexpr u8 kKeyPanelFocus[8] = {0, 1, 1, 2, 2, 3, 3, 4};
// Numbered from top to bottom, as up and down simply add or subtract 1.
constexpr u8 kFocusGroup = 0, kFocusColumn = 1, kFocusGrid = 2, kFocusMouse = 3, kFocusDefaults = 4;
// The grid's 0 is a placeholder; its height is computed from the row.
constexpr s32 kFocusY[5] = {142, 182, 0, 575, 624};
constexpr s32 kGroupTitles[3] = {1500, 1501, 1502};
constexpr s32 kColumnNames[3] = {2320, 2321, 2322};

u32 keyRows(u32 group) { return uIdOption00::getGroupRowNum(group); }
bool editable(u32 group, s32 row, u32 column) {
    // The sign is tested before the cast, where -1 would become a huge row number.
    return row >= 0 && uIdOption00::isKeyEditable(group, u32(row), column);
}

}  // namespace

void uIdPda00::loadKeyColumn(u32 column) {
    sInfoManager* info = sInfoManager::spInstance;
    if (!info || column >= kKeySetNum)
        return;
    for (u32 group = 0; group < kKeyGroupNum; ++group) {
        for (u32 row = 0; row < keyRows(group); ++row) {
            // Cells that can't be rebound keep what the work table already held.
            if (editable(group, s32(row), column))
                mKeyWork[group][column][row] =
                    s32(*uIdOption00::recordWord(info->mConfig, group, column, row));
        }
    }
}

void uIdPda00::storeKeyColumn(u32 column) {
    for (u32 group = 0; group < kKeyGroupNum && column < kKeySetNum; ++group) {
        for (u32 row = 0; row < keyRows(group); ++row) {
            // Only edited cells are written, so an untouched table causes no change flags and no
            // save.
            if (!mKeyDirty[group][column][row])
                continue;
            mKeyDirty[group][column][row] = 0;
            const u32 code = u32(mKeyWork[group][column][row]);
            // The code and the flags that announce it change inside one `menu::locked` call, so
            // they stay together.
            menu::locked([&](sInfoManager& info) {
                *uIdOption00::recordWord(info.mConfig, group, column, row) = code;
                info.mConfigChange |= sInfoManager::kChangeAll;
                info.mConfigChange |= sInfoManager::kChangeSave;
            });
        }
    }
}

void uIdPda00::storeMouseSpeed() {
    // A save is requested only for a real change, while the option screen's own value is set in
    // any case.
    if (sMouse* mouse = sMouse::spInstance; mouse && s32(mouse->getBaseSpeed()) != mMouseSpeed) {
        mouse->setBaseSpeed(f32(mMouseSpeed));
        menu::locked([](sInfoManager& info) { info.mConfigChange |= sInfoManager::kChangeSave; });
    }
    uIdOption00::setMouseSpeedItem(mMouseSpeed);
}

// Restores the keys in the pad, the configuration and the work table. The defaults must be in the
// configuration before `loadKeyColumn` reads it back.
void uIdPda00::resetAllKeys() {
    for (u32 column = 0; column < kKeySetNum; ++column) {
        for (u32 group = 0; group < kKeyGroupNum; ++group) {
            for (u32 row = 0; row < keyRows(group); ++row) {
                if (!editable(group, s32(row), column))
                    continue;
                if (sVelderPad* p = pad())
                    p->resetKeyAssign(column + 1, uIdOption00::getKeyEntry(group, row));
                // Marked as edited, so the next commit writes these cells as well.
                mKeyDirty[group][column][row] = 1;
            }
        }
    }
    menu::locked([](sInfoManager& info) {
        info.mConfig.setDefaults(2);
        info.mConfigChange |= sInfoManager::kChangeAll;
        info.mConfig.setDefaults(3);
        info.mConfigChange |= sInfoManager::kChangeAll;
    });
    mMouseSpeed = 2;
    for (u32 column = 0; column < kKeySetNum; ++column)
        loadKeyColumn(column);
    if (checkKeyConflict())
        mConflictCode = -1;
}

bool uIdPda00::checkKeyConflict() {
    // Each of the three numbers paired with itself and once with each other one; the check fills
    // in the warning flag and the conflicting code and set.
    static constexpr u32 kPairs[6][2] = {{0, 0}, {1, 1}, {2, 2}, {0, 1}, {0, 2}, {1, 2}};
    return uIdOption00::isConflictFree(mKeyWork, kPairs, mIsKeyConflict, mConflictCode, mConflictSet);
}

// Keeps the focus on the keys while two of them conflict. The wait set first is then the time the
// warning stays up before it can be dismissed.
void uIdPda00::leaveKeysToHeader() {
    mWaitTimer = 10.0f;
    if (!checkKeyConflict())
        return;
    mIsHeaderFocus = 1;
    resetBlink();
    mMouseWaitTimer = 0.0f;
    playSound(SoundCursor);
    for (const char* name : kValueArrows)
        menu::show(item(name), false);
}

bool uIdPda00::growPcKeys() {
    const bool done = growScale(mMenuScale, frameStep());
    if (done)
        mStatus |= StatusConfigText;
    for (const char* name : kKeyPanels)
        showScaled(name, mMenuScale);
    return done;
}

bool uIdPda00::shrinkPcKeys() { return shrinkPanels(kKeyPanels); }

void uIdPda00::updatePcKeys() {
    const bool online = sNetwork::isOnlinePlay();
    if (uSprMap* warning = item("064_error")) {
        warning->mIsDisp = mIsKeyConflict ? 1 : 0;
        warning->mPrio = 8;
        pdaSetAlpha(warning, 245);
    }
    // The warning holds everything else back. Dismissing it hides the message but keeps the
    // conflicting code marked red until the keys are changed.
    if (mIsKeyConflict) {
        mWaitTimer -= frameStep();
        if (mWaitTimer < 0.0f && menu::decidePressed()) {
            mIsKeyConflict = 0;
            playSound(menu::kSoundDecide);
        }
        return;
    }
    const u32 repeat = menu::padRepeat();
    const u32 downBits = online ? menu::kStickDown : kPdaDownBits;
    const u32 upBits = online ? menu::kStickUp : kPdaUpBits;
    // While a key is awaited the focus is pinned to the grid, so the input being captured can't
    // move it.
    if (mKeyCapture) {
        mKeyFocus = kFocusGrid;
    } else {
        if (menu::mouseActive()) {
            bool leave = isCursorOn("056_P01");
            for (const auto& tab : kTabs)
                leave = leave || isCursorOn(tab[0]);
            if (leave) {
                leaveKeysToHeader();
                return;
            }
            for (u32 i = 0; i < 8; ++i) {
                // Moves the focus only when the pointed panel belongs to another row, so a pointer
                // at rest plays no sound.
                if (isCursorOn(kKeyPanels[i]) && kKeyPanelFocus[i] != mKeyFocus) {
                    mKeyFocus = kKeyPanelFocus[i];
                    playSound(SoundCursor);
                }
            }
        }
        // The grid and the defaults row handle up and down themselves further below.
        if (mKeyFocus == kFocusGroup || mKeyFocus == kFocusColumn || mKeyFocus == kFocusMouse) {
            if (repeat & downBits) {
                ++mKeyFocus;
                playSound(SoundCursor);
            } else if (repeat & upBits) {
                if (mKeyFocus == kFocusGroup) {
                    leaveKeysToHeader();
                    return;
                }
                --mKeyFocus;
                playSound(SoundCursor);
            }
        }
    }
    const auto step = [&](s32 value, s32 max, s32 min) {
        return online ? stepValueWrap(value, max, min, true) : stepTab(value, max, min, true);
    };
    s32 y = kFocusY[std::min<u32>(mKeyFocus, 4)];
    switch (mKeyFocus) {
    case kFocusGroup:
        mKeyPageNo = u8(step(mKeyPageNo, 2, 0));
        break;
    case kFocusColumn:
        mKeySetNo = u8(step(mKeySetNo, 2, 0));
        break;
    case kFocusGrid: {
        const u32 group = mKeyPageNo % kKeyGroupNum;
        s32& row = mKeyRow[group];
        // Tells an entry into the grid from a stay in it; this relies on `mLastKeyFocus` being
        // stored at the end of each call.
        if (mLastKeyFocus != kFocusGrid) {
            // Entering from above starts at the first row, from below at the last, passing over the cells
            // this column cannot rebind.
            const s32 dir = mLastKeyFocus < kFocusGrid ? 1 : -1;
            row = dir > 0 ? 0 : s32(keyRows(group)) - 1;
            menu::claimMenuInput();
            while (row >= 0 && row < s32(keyRows(group)) && !editable(group, row, mKeySetNo))
                row += dir;
            // A group with no cell to rebind in this column is passed through: the focus goes on
            // to the mouse speed or back to the column row.
            if (row < 0 || row >= s32(keyRows(group))) {
                row = std::clamp(row, 0, s32(keyRows(group)) - 1);
                mKeyFocus = dir > 0 ? kFocusMouse : kFocusColumn;
            }
        } else {
            updateKeyGroupCursor(online);
        }
        // Grid rows are 29 apart: row 3 puts the bar at 238 + 87 - 1 = 324.
        y = 238 + 29 * row - 1;
        break;
    }
    case kFocusMouse:
        // The speed wraps between 1 and 8.
        mMouseSpeed = step(mMouseSpeed, 8, 1);
        break;
    case kFocusDefaults:
        if (repeat & upBits) {
            mKeyFocus = kFocusMouse;
            playSound(SoundCursor);
        } else if (menu::decidePressed()) {
            resetAllKeys();
            playSound(SoundEnter);
        }
        break;
    default:
        break;
    }
    mLastKeyFocus = mKeyFocus;
    for (const char* name : kPdaCircles) {
        if (uSprMap* circle = item(name)) {
            circle->mIsDisp = 1;
            circle->mPosHDTV = {600, y + 16};
        }
    }
    if (uSprMap* bar = item("036_option_sentaku")) {
        bar->mIsDisp = 1;
        bar->mPosHDTV = {576, y};
    }
    const bool arrows = mKeyFocus == kFocusGroup || mKeyFocus == kFocusColumn || mKeyFocus == kFocusMouse;
    for (u32 i = 0; i < 4; ++i) {
        uSprMap* arrow = item(kValueArrows[i]);
        if (!arrow)
            continue;
        arrow->mIsDisp = arrows ? 1 : 0;
        // The group row has its arrows at 680 and 1060, the column and mouse rows at 994 and 1144.
        arrow->mPosHDTV = {mKeyFocus == kFocusGroup ? s32(680 + 380 * (i / 2)) : s32(994 + 150 * (i / 2)), y};
        if (i % 2 == 0)
            pdaSetAlpha(arrow, mBlinkAlpha);
    }
}

// The key grid's row cursor while no key is awaited: it skips fixed rows, leaves past the last row for the
// mouse speed row and above the first for the column row; the mouse picks a row only when it moves.
void uIdPda00::updateKeyGroupCursor(bool online) {
    const u32 group = mKeyPageNo % kKeyGroupNum;
    const s32 last = s32(keyRows(group)) - 1;
    s32& row = mKeyRow[group];
    if (!mKeyCapture) {
        const u32 repeat = menu::padRepeat();
        const u32 downBits = online ? menu::kStickDown : kPdaDownBits;
        const u32 upBits = online ? menu::kStickUp : kPdaUpBits;
        const s32 dir = (repeat & downBits) ? 1 : (repeat & upBits) ? -1 : 0;
        if (dir != 0) {
            playSound(SoundCursor);
            s32 next = row + dir;
            // Ends one place outside the table when no further cell can be rebound; both ends then
            // leave the grid with the row unchanged.
            while (next >= 0 && next <= last && !editable(group, next, mKeySetNo))
                next += dir;
            if (next > last) {
                mKeyFocus = kFocusMouse;
                return;
            }
            if (next < 0) {
                mKeyFocus = kFocusColumn;
                return;
            }
            row = next;
        }
        const bool moved = pad() && (pad()->mMouseMove[0] != 0 || pad()->mMouseMove[1] != 0);
        for (s32 r = 0; r <= last && menu::mouseActive(); ++r) {
            // The areas are 32 high but 29 apart, so they overlap by 3; the first match ends the
            // search, and the upper row wins there.
            if (!editable(group, r, mKeySetNo) ||
                !menu::mouseIn(569.0f, 238.0f + 29.0f * f32(r), 618.0f, 32.0f))
                continue;
            if (moved && r != row) {
                row = r;
                playSound(SoundCursor);
            }
            break;
        }
    }
    // Also reached while a key is awaited, when the cursor part above is skipped.
    updateKeyCapture();
}

// Two stages: a click or key on the selected cell starts the capture, and later frames wait for
// the input that is to go into the cell.
void uIdPda00::updateKeyCapture() {
    const u32 group = mKeyPageNo % kKeyGroupNum;
    const u32 column = mKeySetNo % kKeySetNum;
    const s32 row = mKeyRow[group];
    if (row < 0 || row >= s32(keyRows(group)))
        return;
    s32& cell = mKeyWork[group][column][row];
    if (mKeyCapture) {
        // Nothing is read until the wait set at the start has run out, so the press that began the
        // capture isn't taken as the new key.
        if (mWaitTimer > 0.0f) {
            mWaitTimer -= frameStep();
            return;
        }
        const u32 code = uIdOption00::readCapturedInput();
        if (code == 0)
            return;
        // Giving the key the cell already has ends the capture without marking the cell as edited.
        if (s32(code) == cell) {
            mKeyCapture = 0;
            playSound(menu::kSoundCancel);
            return;
        }
        if (!uIdOption00::isCapturedInputDown())
            return;
        cell = s32(code);
        // The new code stays in the work table; the configuration gets it at the next commit.
        mKeyDirty[group][column][row] = 1;
        mKeyCapture = 0;
        playSound(menu::kSoundDecide);
        // The duplicate mark goes once its code is left in one cell of this column.
        u32 count = 0;
        for (u32 g = 0; g < kKeyGroupNum; ++g) {
            // Each cell adds 1 if it can be rebound and holds the marked code. After one of two
            // equal cells has changed the count is 1 and the red mark goes.
            for (u32 r = 0; r < keyRows(g); ++r)
                count += editable(g, s32(r), column) && mKeyWork[g][column][r] == mConflictCode ? 1 : 0;
        }
        if (count <= 1)
            mConflictCode = -1;
        return;
    }
    // A row the cursor has just reached takes no capture this frame; its capture mark blinks afresh.
    if (row != mCaptureRow) {
        mCaptureRow = row;
        mCaptureAlpha = 191;
        mCaptureBlinkVal = 8;
        return;
    }
    // The same area as in the cursor's mouse test, so a click acts on the row the pointer has
    // selected.
    const bool onRow = menu::mouseActive() && menu::mouseIn(569.0f, 238.0f + 29.0f * f32(row), 618.0f, 32.0f);
    if (editable(group, row, column) &&
        ((menu::action(menu::kActionLeftClick) && onRow) || (pad() && pad()->isKeyTriggered(13)))) {
        playSound(menu::kSoundDecide);
        mKeyCapture = 1;
        mWaitTimer = 15.0f;
    }
}

// The PC keys page: the group and column titles, the mouse speed, the warning of a shared key, and each row's
// label and key; fixed rows dark, the shared key red, and the awaited row's prompt blinking.
void uIdPda00::drawPcKeys(cTrans* context) {
    // The remainders keep both indices inside the work table.
    const u32 group = mKeyPageNo % kKeyGroupNum;
    const u32 column = mKeySetNo % kKeySetNum;
    drawText(context, 0, kGroupTitles[group], 885.0f, 148.0f, 24.0f, 0x5000, menu::kSilver);
    drawText(context, 0, 629, 617.0f, 188.0f, 24.0f, 0x4000, menu::kSilver);
    drawText(context, 0, 2323, 617.0f, 580.0f, 24.0f, 0x4000, menu::kSilver);
    drawText(context, 0, 598, 617.0f, 630.0f, 24.0f, 0x4000, menu::kSilver);
    drawText(context, 0, kColumnNames[column], 1086.0f, 188.0f, 24.0f, 0x5000, menu::kSilver);
    if (sMessage* m = sMessage::spInstance) {
        sMessage::TextStyle style;
        style.mFlags = 0x5000;
        style.mColour = menu::kSilver;
        m->drawNumber(context, mMouseSpeed, {1086.0f, 580.0f, 24.0f, 24.0f}, -1, style, false);
    }
    if (mIsKeyConflict) {
        drawText(context, 0, 1652, 422.0f, 322.0f, 24.0f, 0x4000, 0xFFFFFFFF);
        drawText(context, 0, 67, 640.0f, 424.0f, 24.0f, 0x4000, 0xFFFFFFFF);
    }
    for (u32 row = 0; row < keyRows(group); ++row) {
        const f32 y = 240.0f + 29.0f * f32(row);
        // Drives both the label and the key colour, so a fixed row is dark as a whole.
        const bool open = editable(group, s32(row), column);
        drawText(context, 0, uIdOption00::getKeyLabel(group, row), 617.0f, y - 2.0f, 24.0f, 0x4000,
                 open ? 0xFFFFFFFF : 0xFF404040);
        const s32 code = mKeyWork[group][column][row];
        u32 colour = open ? 0xFFFFFFFF : 0xFF404040;
        // The column must match as well, since the same code in another column is not part of the
        // conflict.
        if (open && code == mConflictCode && column == mConflictSet)
            colour = 0xFFFF0000;
        const bool capturing = mKeyCapture && s32(row) == mKeyRow[group];
        if (capturing) {
            const sVelderMain* main = menu::mainObject();
            // Advanced in the draw, and only for the awaited row. At 8 a frame it climbs from 191
            // to 255, is cut back to 255 on the next step and turns around.
            mCaptureAlpha +=
                s32(f32(mCaptureBlinkVal) * (main && !main->mIsUseTurbo ? main->getDeltaTime() : 1.0f));
            if (mCaptureAlpha < 64 || mCaptureAlpha > 255) {
                mCaptureAlpha = std::clamp(mCaptureAlpha, 64, 255);
                mCaptureBlinkVal = s8(-mCaptureBlinkVal);
            }
        }
        // Set last, so the blinking white replaces the red of a conflicting key while its new code
        // is awaited.
        if (capturing)
            colour = u32(mCaptureAlpha) << 24 | 0xFFFFFF;
        // Message 72 is the prompt; it takes the place of the key's name until the capture ends.
        drawText(context, 0, capturing ? 72 : uIdOption00::getKeyNameMessage(u32(code)), 1086.0f, y, 24.0f,
                 0x5000, colour);
    }
}
