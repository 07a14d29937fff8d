/*
 * Turns a selection written from outside into the look of a start-up menu, and turns the mouse
 * into flags for the writer to read back. Construction loads the layout and caches its items by
 * name; after that `update()` rewrites their colour, place and visibility each frame from the
 * selection fields. The steps of `update()` share `MessGroup`, where a later step overrides an
 * earlier one, and `mMenuTimer`, which drives the fade and the growth after a change of entry.
 * `canDraw()` then adds what is not a layout item: texts, dimming, question box and help glow.
 * Hover and click flags last one update, so they have to be read before the next.
 */
#include "uIdStartUp00.h"

#include "FwLive.h"
#include "GameShared.h"
#include "MenuInput.h"
#include "OnlineShared.h"
#include "ZeProperty.h"
#include "cSprAnm.h"
#include "cTrans.h"
#include "sInfoManager.h"
#include "sMessage.h"
#include "sPrim.h"
#include "sStorage.h"
#include "sVelderMain.h"
#include "sVelderPad.h"
#include "vdNet.h"

#include <cmath>
#include <cstring>

ZE_CLASS_DEFINE(uIdStartUp00, uSprLayout, Unit)

namespace {

// Text alignment flags. The centred style uses its flag alone, while the right-aligned styles
// combine theirs with `menu::kPlain`.
constexpr u32 kStartUpCentred = 0x1000, kStartUpRight = 0x800;
constexpr u32 kGlowColour = 0x805200;
constexpr u32 kListPlayPrivilege = 226;

constexpr const char* kMainItems[4][2] = {{"002_capmaign_0", "003_canpaign_1"},
                                          {"004_online_0", "005_online_1"},
                                          {"006_options_0", "007_options_1"},
                                          {"008_records_0", "009_records_1"}};
// One row per main entry. A row with fewer than five sub-entries is filled up with null, which
// `findItems()` turns into null item pointers.
constexpr const char* kSubItems[4][5] = {
    {"010_newgame_0", "012_continue_0", "014_missionselect_0", "071_trial", "072_score"},
    {"076_G4WL", "077_Listplay", "075_systemlink", nullptr, nullptr},
    {"016_settings_0", "078_PCsettings", "080_PERFORMANCETEST", "079_guide", nullptr},
    {"020_campaign_rec_0", "022_online_rec_0", "073_trial", "074_score", "024_achieve_0"}};
// Has to agree with the names filled in above: the loops over sub-entries stop here, and the mouse
// test uses the same counts.
constexpr u32 kSubNum[4] = {5, 3, 4, 5};
// The ring's y at the first sub-entry of each menu; `updateRings()` adds 32 per sub-entry, so the
// third one of the last menu is at 394 + 64 = 458.
constexpr f32 kSubRingY[4] = {132.0f, 256.0f, 318.0f, 394.0f};
constexpr const char* kDifficultyItems[4] = {"031_easy_0", "033_normal_0", "035_hard_0", "037_ostrel_0"};
constexpr const char* kAlwaysItems[11] = {
    "026_player_bg",  "027_text_bg",    "046_menubg", "051_menutitle_0", "052_menutitle_1", "053_titlring_0",
    "054_titlring_1", "055_titlring_2", "056_bg_0",   "057_bg_1",        "058_bg_2"};
/// The main entries' y by the selected entry.
constexpr s32 kMainY[4][4] = {
    {104, 288, 376, 464}, {104, 192, 376, 464}, {104, 192, 280, 464}, {104, 192, 280, 368}};
// x, y, width and height of the two answers in the question box. The texts are placed separately
// in `canDraw()` at y 424 and 474, so moving one means moving the other.
constexpr f32 kDataAnswerArea[2][4] = {{846.0f, 420.0f, 336.0f, 40.0f}, {846.0f, 460.0f, 336.0f, 40.0f}};
constexpr f32 kDataRingY[2] = {435.0f, 485.0f};

void setColor(uSprMap* item, u32 colour) {
    if (item)
        item->mColor = colour;
}

/// The base colour with its alpha replaced.
u32 startUpWithAlpha(u32 colour, u32 alpha) { return (colour & 0x00FFFFFF) | (alpha & 0xFF) << 24; }

/// A disabled entry: red, green and blue halved, alpha x 255 / 256.
u32 dimmed(u32 colour) {
    // The mask below drops the bit that each channel's shift pushes into its neighbour. For
    // example 0xFFF0F0F0 becomes 0xFE787878: 255 * 255 >> 8 is 254, and 0xF0 halves to 0x78.
    const u32 alpha = ((colour >> 24) * 255) >> 8;
    return alpha << 24 | ((colour >> 1) & 0x7F7F7F);
}

/// The item's drawn height in layout units at its scale.
f32 itemHeight(const cSprAnm* drawer, const sprMap& item);

}  // namespace

uIdStartUp00::uIdStartUp00() {
    mDataItem.clear();
    // Has to come before the item lookups below, which search the layout it sets up.
    setup();
    // The question box works on its own copy, so its priority and y can differ from those of the
    // layout's item, which the campaign panel goes on using.
    if (const uSprMap* data = findItem(ZeText("040_continuedata_bg"))) {
        mDataItem.copyFrom(*data);
        mDataItem.mIsDisp = 0;
        mDataItem.mPrio = 65;
        mDataItem.mPosHDTV.mY = 394;
    }
    findItems();
    mDataQuestion = 0;
    mDataAnswer = 0;
    mIsLinkUp = true;
}

uIdStartUp00::~uIdStartUp00() { mDataItem.mSprStr.release(); }

void uIdStartUp00::registerProperties(ZePropertyList& list) {
    uSprLayout::registerProperties(list);
    using P = ZeProperty;
    list.add(P("AlertType", P::TypeU32, 0, this, &AlertType));
    list.add(P("MessGroup", P::TypeU32, 0, this, &MessGroup));
    list.add(P("mMenuNo", P::TypeU8, 0, this, &mMenuNo));
    list.add(P("mSubMenuNo", P::TypeU8, 0, this, &mSubMenuNo));
    list.add(P("mDifficulty", P::TypeU8, 0, this, &mDifficulty));
    list.add(P("mIsYes", P::TypeBool, 0, this, &mIsYes));
    list.add(P("mMenuNoOld", P::TypeU8, 0, this, &mMenuNoOld));
    list.add(P("mMenuTimer", P::TypeS8, 0, this, &mMenuTimer));
}

bool uIdStartUp00::setup() { return setupLayout(kLayoutNumber); }

// Once at construction: the layout's items by name, so that each frame's updates use them directly.
void uIdStartUp00::findItems() {
    // A null name gives a null item, and so may a name the layout lacks; the code that uses these
    // pointers therefore tests them first.
    const auto find = [this](const char* name) { return name ? findItem(ZeText(name)) : nullptr; };
    for (u32 i = 0; i < kMainNum; ++i) {
        mMain[i] = {find(kMainItems[i][0]), find(kMainItems[i][1])};
        for (u32 k = 0; k < kSubMax; ++k)
            mpSub[i][k] = find(kSubItems[i][k]);
        static constexpr const char* kBackgrounds[4] = {"047_contentsbg_0", "048_contentsbg_1",
                                                        "049_contentsbg_2", "050_contentsbg_3"};
        mpBackground[i] = find(kBackgrounds[i]);
    }
    for (u32 d = 0; d < kDifficultyNum; ++d)
        mpDifficulty[d] = find(kDifficultyItems[d]);
    static constexpr const char* kRings[3] = {"028_ring_0", "029_ring_1", "030_ring_2"};
    static constexpr const char* kCursor[3] = {"043_casoron_0", "044_casoron_1", "045_casoron_2"};
    for (u32 i = 0; i < 3; ++i) {
        mpRing[i] = find(kRings[i]);
        mpWarnCursor[i] = find(kCursor[i]);
    }
    mpWarnCursorOff[0] = find("000_casoroff_0");
    mpWarnCursorOff[1] = find("001_casoroff_1");
    for (u32 i = 0; i < 11; ++i)
        mpAlways[i] = find(kAlwaysItems[i]);
    mpDataBg = find("040_continuedata_bg");
    mpPanelMission = find("059_c_mission");
    mpPanelDifficulty = find("060_difficultylv");
    mpPanelColon[0] = find("069_colon0");
    mpPanelColon[1] = find("070_colon1");
    mpMissionDigit[0] = find("061_missionno_0");
    mpMissionDigit[1] = find("062_missionno_1");
    static constexpr const char* kTime[6] = {"063_time0", "064_time1", "065_time2",
                                             "066_time3", "067_time4", "068_time5"};
    for (u32 i = 0; i < 6; ++i)
        mpTimeDigit[i] = find(kTime[i]);
    mpWarning = find("039_keikoku_bg");
}

void uIdStartUp00::onFirstFrame() {
    // Everything is hidden first and the permanent items are then shown again; the rest stays
    // hidden until `update()` shows it for the current selection.
    setItemsDisp(false);
    for (uSprMap* item : mpAlways)
        menu::show(item, true);
    for (uSprMap* item :
         {mpWarnCursor[0], mpWarnCursor[1], mpWarnCursor[2], mpWarnCursorOff[0], mpWarnCursorOff[1]}) {
        if (item)
            item->mPrio = 4;
    }
    // Returning to this menu resets the special character mode and the no-save and story-skip
    // flags, so values set earlier do not carry over into the next game.
    if (sVelderMain* main = sVelderMain::getInstance()) {
        main->mSpCharMode = 0;
        main->clearSystemFlag(sVelderMain::SystemNoSave);
        main->clearSystemFlag(sVelderMain::SystemStorySkip);
    }
}

bool uIdStartUp00::hasContinueData() const {
    return sInfoManager::spInstance && sInfoManager::spInstance->isSaveExists() != 0;
}

u32 uIdStartUp00::signInState() const { return online::signInState(); }

bool uIdStartUp00::isListPlayAllowed() const {
    // A negative index, meaning no user, is replaced by user 0, as the check takes an unsigned
    // index.
    const s32 user = sStorage::spInstance ? sStorage::spInstance->getUserIndex() : 0;
    // Starts at zero, so a check that writes nothing counts as not allowed.
    u32 held = 0;
    fwLiveCheckPrivilege(user < 0 ? 0 : u32(user), kListPlayPrivilege, held);
    return held != 0;
}

void uIdStartUp00::measure(s32 message, f32& w, f32& h) const {
    // Without a message system the size is zero, which leaves the mouse areas built from it with
    // just their fixed margins.
    w = h = 0.0f;
    if (sMessage* m = sMessage::spInstance) {
        sMessage::Box box;
        m->getMessageLengthOffset(message, 0, box, {0.0f, 0.0f, 24.0f, 24.0f}, menu::kPlain);
        w = box.w;
        h = box.h;
    }
}

// Each frame: the mouse flags cleared, the help mark tested, then the entries, sub-menus, campaign panels,
// backgrounds, rings and the mouse's hovers for the selection the title flow wrote; the warning last, since
// it sets the help line over the others.
void uIdStartUp00::update() {
    if (!menu::beginUpdate(*this))
        return;
    mIsLinkUp = vdNet::isLinkUp();
    // Cleared before any mouse test, so a flag that is set after this update was raised in this
    // frame.
    mIsDecide = mIsCancel = false;
    mResultByte = 0;
    mIsNoHover = mIsMainHover = mIsSubHover = mIsDataHover = false;
    mMainHoverNo = mSubHoverNo = mDataHoverNo = 0;
    mIsHelpHover = mIsHelpHighlight = false;

    // The area that reacts also covers the icon left of the text, while the highlight covers the
    // text alone. With a text 100 wide, the mouse area runs from x 1048 to 1202 and the highlight
    // from 1078 to 1202.
    f32 w, h;
    measure(2158, w, h);
    if (menu::mouseIn(1190.0f - w - 42.0f, 48.0f, w + 54.0f, h + 12.0f)) {
        mHelpRect[0] = 1190.0f - w - 12.0f;
        mHelpRect[1] = 48.0f;
        mHelpRect[2] = w + 24.0f;
        mHelpRect[3] = h + 12.0f;
        mIsHelpHover = mIsHelpHighlight = true;
        // Shares the decide flag with the menu entries; `mIsHelpHover` tells the reader that the
        // click was on the help mark.
        if (menu::action(0))
            mIsDecide = true;
    }

    // With no selection the menu is hidden. `mMenuNoOld` is left alone here, so it still holds the
    // last entry when a selection returns.
    if (mMenuNo == kNone) {
        for (u32 i = 0; i < kMainNum; ++i) {
            menu::show(mMain[i].mpFirst, false);
            menu::show(mMain[i].mpSecond, false);
            for (uSprMap* sub : mpSub[i])
                menu::show(sub, false);
            menu::show(mpBackground[i], false);
        }
        MessGroup = 0;
        for (uSprMap* ring : mpRing)
            menu::show(ring, false);
    } else {
        // The order matters. The main entries start the timer and set the basic help group, which
        // the next two steps may replace. The sub-menus read the timer before
        // `updateBackgrounds()` counts it down, so both show the same stage of the change. The
        // mouse comes after the backgrounds because it is tested against their new size and place.
        updateMainEntries();
        updateSubMenus();
        updateCampaignExtras();
        updateBackgrounds();
        updateRings();
        // With a warning up, the entries behind it do not react; `updateWarning()` handles the
        // mouse instead.
        if (AlertType == 0)
            updateMouse();
    }
    updateWarning();
}

// Each frame of the menu: the four entries stacked for the selection, the selected one 50 pixels lower and
// lit, the disabled ones dimmed; a new selection restarts the 5-frame change of the sub-menus.
void uIdStartUp00::updateMainEntries() {
    // The change plays just between two entries. The first selection after construction has no old
    // entry, so its sub-menu appears at full strength at once.
    if (mMenuNo != mMenuNoOld && mMenuNoOld != kNone)
        mMenuTimer = kMenuFrames;
    mMenuNoOld = mMenuNo;
    // An out-of-range selection borrows the first row of positions, but no entry matches it, so
    // none is lowered or lit.
    const u32 selected = mMenuNo < kMainNum ? mMenuNo : 0;
    for (u32 i = 0; i < kMainNum; ++i) {
        // With entry 1 selected the four are at y 104, 242, 376 and 464: its own 192 plus 50, and
        // the table's values for the others.
        const s32 y = kMainY[selected][i] + (i == mMenuNo ? 50 : 0);
        for (uSprMap* item : {mMain[i].mpFirst, mMain[i].mpSecond}) {
            if (!item)
                continue;
            item->mIsDisp = 1;
            item->mPosHDTV.mY = y;
            // Starts again from the base colour each frame; dimming the current colour instead
            // would darken the entry further with every update.
            item->mColor = item->mBaseColor;
            if (!(mMenuEnable & (1u << i)))
                item->mColor = dimmed(item->mBaseColor);
        }
        // A disabled entry stays dimmed even when selected, though it still takes the lowered
        // position.
        if ((mMenuEnable & (1u << i)) && i == mMenuNo) {
            setColor(mMain[i].mpFirst, kHighlightA);
            setColor(mMain[i].mpSecond, kHighlightB);
        }
    }
    // The default group, the help for the main entry; later steps raise it when something deeper
    // is open.
    MessGroup = 1;
}

// Sub-menus of the other entries stay displayed but with alpha 0. The selected one fades in as the
// timer runs from 5 to 0, with alpha 0, 51, 102, 153, 204 and 255. Once a sub-entry is chosen the
// fade is skipped and the chosen one is lit.
void uIdStartUp00::updateSubMenus() {
    const u32 sign = signInState();
    for (u32 i = 0; i < kMainNum; ++i) {
        for (u32 k = 0; k < kSubNum[i]; ++k) {
            uSprMap* item = mpSub[i][k];
            if (!item)
                continue;
            item->mIsDisp = 1;
            if (i != mMenuNo)
                item->mColor = startUpWithAlpha(item->mBaseColor, 0);
            else if (mSubMenuNo != kNone)
                item->mColor = k == mSubMenuNo ? kHighlightB : item->mBaseColor;
            else
                item->mColor =
                    startUpWithAlpha(item->mBaseColor, u32((kMenuFrames - mMenuTimer) * 255) / kMenuFrames);
        }
    }
    // The entries that cannot be taken now, at half brightness.
    const bool grey[4][5] = {
        {false, !hasContinueData(),
         !(sVelderMain::getInstance() && sVelderMain::getInstance()->hasAnyMissionClear()), false, false},
        {!(mIsLinkUp && sign == 3), !(isListPlayAllowed() && mIsLinkUp && (sign == 2 || sign == 3)),
         !mIsLinkUp || sign == 0, false, false},
        {false, false, false, false, false},
        {false, false, false, false, sign == 0},
    };
    // Applied on top of the colour set above, so a highlighted entry that is unavailable is greyed
    // too. This changes the look alone; the mouse test still reports such an entry.
    for (u32 i = 0; i < kMainNum; ++i) {
        for (u32 k = 0; k < kSubNum[i]; ++k) {
            if (grey[i][k] && mpSub[i][k])
                mpSub[i][k]->mColor = modulateColor(mpSub[i][k]->mColor, menu::kGrey);
        }
    }
    // Main entries 0 to 3 give groups 2 to 5. The campaign entry is left out while its difficulty
    // list is open, since that list has group 6.
    if (mSubMenuNo != kNone && mMenuNo < kMainNum && !(mMenuNo == 0 && mDifficulty != kNone))
        MessGroup = 2 + mMenuNo;
}

// Inside the campaign entry: the difficulty list (only the unlocked difficulties, except under the fourth
// sub-entry) or, on continue, the saved game's panel with its mission and play time (frames at 29.97 a
// second).
void uIdStartUp00::updateCampaignExtras() {
    const bool entered = mMenuNo == 0 && mSubMenuNo != kNone;
    const bool listShown = entered && mDifficulty != kNone;
    const sInfoManager* info = sInfoManager::spInstance;
    const u8 unlocked = info ? info->getUnlockedDifficulty() : 0;
    for (u32 d = 0; d < kDifficultyNum; ++d) {
        uSprMap* item = mpDifficulty[d];
        if (!item)
            continue;
        // One bit per difficulty: a mask of 3 shows the first two. Without an info manager the
        // mask is 0, and the list is empty except under the fourth sub-entry.
        const bool open = mSubMenuNo == 3 || (unlocked & (1u << d));
        item->mIsDisp = listShown && open ? 1 : 0;
        item->mPrio = 64;
        item->mColor = d == mDifficulty ? kHighlightB : item->mBaseColor;
    }
    if (listShown)
        MessGroup = 6;
    // False whenever `info` is null, so the early return below also protects the reads of the save
    // that follow it.
    const bool panel = entered && mSubMenuNo == 1 && hasContinueData() && info;
    for (uSprMap* item : {mpPanelMission, mpPanelDifficulty, mpPanelColon[0], mpPanelColon[1],
                          mpMissionDigit[0], mpMissionDigit[1], mpTimeDigit[0], mpTimeDigit[1],
                          mpTimeDigit[2], mpTimeDigit[3], mpTimeDigit[4], mpTimeDigit[5]})
        menu::show(item, panel);
    // The difficulty list and the saved game's panel share this one background.
    menu::show(mpDataBg, panel || listShown);
    if (mpDataBg)
        mpDataBg->mPrio = 65;
    if (!panel)
        return;
    // The difficulty names are consecutive sprites starting at 17, in the order of the saved
    // value.
    if (mpPanelDifficulty)
        mpPanelDifficulty->mSprId = u16(17 + info->getSavedDifficulty());
    // The mission number is stored as two separate digits, ones in bits 20-23 and tens in bits
    // 28-31; the mask drops the four bits between them. A word of 0x10200000 gives 0x102, so ones
    // 2 and tens 1: mission 12.
    const u32 mission = (info->getSavedStoryWord() >> 20) & 0xF0F;
    // Digit sprites run from 40 for 0 to 49 for 9, so both arguments have to be single digits.
    const auto digits = [](uSprMap* ones, uSprMap* tens, u32 one, u32 ten) {
        if (ones)
            ones->mSprId = u16(40 + one);
        if (tens)
            tens->mSprId = u16(40 + ten);
    };
    digits(mpMissionDigit[0], mpMissionDigit[1], mission & 0xF, mission >> 8);
    const u8* save = info->mGame.mCommittedSaveData;
    f32 timer = 0.0f;
    s32 total = 0;
    // Copied bytewise because the save is a plain byte array; reading through a cast pointer could
    // break alignment and aliasing rules.
    std::memcpy(&timer, save + cInfoGame::kCheckpointTimer, sizeof(timer));
    std::memcpy(&total, save + cInfoGame::kTotalPlayTime, sizeof(total));
    const f32 frames = timer + f32(total);
    // A zero or negative sum gives 0, as converting a negative float to an unsigned type is
    // undefined. For example 30000 frames make 1001 seconds, shown as 00:16:41.
    const u32 seconds = frames > 0.0f ? u32(frames * 0.03336681f) : 0;
    // Hours wrap at 100 because there are just two digits for them.
    const u32 parts[3] = {seconds % 60, seconds / 60 % 60, seconds / 3600 % 100};
    // Each part fills a ones and a tens item, so 41 seconds put 1 in item 0 and 4 in item 1.
    for (u32 i = 0; i < 3; ++i)
        digits(mpTimeDigit[2 * i], mpTimeDigit[2 * i + 1], parts[i] % 10, parts[i] / 10);
}

namespace {

f32 itemHeight(const cSprAnm* drawer, const sprMap& item) {
    // The upper half of the second word is the sprite's height, and a scale of 256 means full
    // size: 32 high at scale 384 gives 48. When the bounds cannot be had the height is 0.
    u32 bounds[2];
    if (!drawer || !drawer->getBounds(bounds, item.mSprId, cSprAnm::FlagCentre, -1))
        return 0.0f;
    return f32(bounds[1] >> 16) * f32(item.mScaleHDTV.mH) / 256.0f;
}

}  // namespace

void uIdStartUp00::updateBackgrounds() {
    const u32 selected = mMenuNo < kMainNum ? mMenuNo : 0;
    for (u32 i = 0; i < kMainNum; ++i) {
        uSprMap* item = mpBackground[i];
        if (!item)
            continue;
        u32 bounds[2];
        const u32 spriteHeight =
            mpSprAnm && mpSprAnm->getBounds(bounds, item->mSprId, cSprAnm::FlagCentre, -1) ? bounds[1] >> 16
                                                                                           : 0;
        s32 height = 116, y = kMainY[selected][i];
        item->mColor = item->mBaseColor;
        if (i == mMenuNo) {
            // The selected background grows from 116 to 256 high around a fixed centre. With the
            // timer at 3, `grow` is 56: the height is 172 and y moves down by 42, so the centre is
            // at 42 + 86 = 128 below the entry's y, the same as at the start (70 + 58) and at the
            // end (0 + 128).
            const s32 grow = ((kMenuFrames - mMenuTimer) * 140) / kMenuFrames;
            height = 116 + grow;
            y += (140 - grow) / 2;
            item->mColor = kHighlightA;
        }
        item->mIsDisp = 1;
        item->mPosHDTV.mY = y;
        // The scale is in 1/256 steps: a sprite 128 high needs 512 to fill 256. An unknown sprite
        // height would divide by zero, so the earlier scale is kept then.
        if (spriteHeight)
            item->mScaleHDTV.mH = s32(u32(height) * 256 / spriteHeight);
    }
    // Counted down once a frame, after the last reader; doing it inside the loop would run the
    // change through in a frame or two.
    if (mMenuTimer > 0)
        --mMenuTimer;
}

// The rings on the chosen sub-entry or difficulty, or on the continue question's answer while it is asked.
void uIdStartUp00::updateRings() {
    const bool entered = mSubMenuNo != kNone && mMenuNo < kMainNum;
    for (uSprMap* ring : mpRing) {
        if (!ring)
            continue;
        ring->mIsDisp = entered ? 1 : 0;
        if (!entered)
            continue;
        // The difficulty list stands in the right-hand column, so the rings leave the sub-entries
        // while it is open; the third difficulty puts them at y 204.
        if (mDifficulty != kNone && mMenuNo == 0)
            ring->mPosHDTV = {866, 140 + 32 * s32(mDifficulty)};
        else
            ring->mPosHDTV = {512, s32(kSubRingY[mMenuNo]) + 32 * s32(mSubMenuNo)};
    }
    // Comes last so that it overrides the places set above. An answer of 2 or more leaves the
    // rings where they were.
    if (mDataQuestion && mDataAnswer < 2) {
        for (uSprMap* ring : mpRing) {
            if (ring) {
                ring->mIsDisp = 1;
                ring->mPosHDTV = {866, s32(kDataRingY[mDataAnswer])};
            }
        }
    }
}

// Each frame without a warning: which main entry, sub-entry, difficulty or question answer the mouse is over;
// a click on any decides, a right click cancels.
void uIdStartUp00::updateMouse() {
    const bool click = menu::action(0);
    // Just the deepest open level reacts: main entries while no sub-entry is chosen, then the
    // sub-entries, then the difficulties.
    if (mSubMenuNo == kNone) {
        for (u32 i = 0; i < kMainNum; ++i) {
            if (mpBackground[i] && isCursorOnItem(mpBackground[i])) {
                mIsMainHover = true;
                mMainHoverNo = u8(i);
            }
        }
    } else if (mDifficulty == kNone && mMenuNo < kMainNum) {
        for (u32 k = 0; k < kSubNum[mMenuNo]; ++k) {
            const uSprMap* item = mpSub[mMenuNo][k];
            // The strip has a fixed width of 384, so the mouse need not be on the words
            // themselves; its height follows the sprite.
            if (item && menu::mouseIn(f32(item->mPosHDTV.mX), f32(item->mPosHDTV.mY), 384.0f,
                                      itemHeight(mpSprAnm, *item))) {
                mIsSubHover = true;
                mSubHoverNo = u8(k);
            }
        }
    } else {
        for (u32 d = 0; d < kDifficultyNum; ++d) {
            const uSprMap* item = mpDifficulty[d];
            // Locked difficulties are hidden by `updateCampaignExtras()` and must not react. The
            // index goes into the same field as a sub-entry's, so the reader has to tell them
            // apart by whether `mDifficulty` is set.
            if (item && item->mIsDisp == 1 && isCursorOnItem(item)) {
                mIsSubHover = true;
                mSubHoverNo = u8(d);
            }
        }
    }
    // Tested in addition to the levels above, so an entry and an answer can both be reported in
    // one frame.
    if (mDataQuestion) {
        for (u32 i = 0; i < 2; ++i) {
            const f32* a = kDataAnswerArea[i];
            if (menu::mouseIn(a[0], a[1], a[2], a[3])) {
                mIsDataHover = true;
                mDataHoverNo = u8(i);
            }
        }
    }
    // A left click counts just when it hits something, while a right click cancels from anywhere.
    if ((mIsMainHover || mIsSubHover || mIsDataHover) && click)
        mIsDecide = true;
    if (menu::action(1))
        mIsCancel = true;
}

// Each frame: the warning's box and its cursor on the answer; with a warning up, a click decides unless it is
// on the second answer, which cancels like a right click.
void uIdStartUp00::updateWarning() {
    menu::show(mpWarning, AlertType != 0);
    for (uSprMap* item : mpWarnCursor) {
        if (!item)
            continue;
        item->mPosHDTV = mIsYes ? sprMap::Point{524, 396} : sprMap::Point{668, 396};
        item->mIsDisp = 0;
    }
    if (AlertType == 0)
        return;
    MessGroup = 7;
    f32 w, h, x;
    // These two warnings use a second answer that is right-aligned at x 800, so its left edge
    // depends on the text: a width of 60 gives an area from 736 to 800. The other warnings start
    // theirs at 678, and the area begins 4 before it. The places and message numbers have to match
    // those in `canDraw()`.
    if (AlertType == 3 || AlertType == 4) {
        measure(68, w, h);
        x = 800.0f - 4.0f - w;
    } else {
        measure(752, w, h);
        x = 674.0f;
    }
    const bool onNo = menu::mouseIn(x, 384.0f, w + 4.0f, h);
    mIsNoHover = onNo;
    if (menu::action(0)) {
        if (onNo)
            mIsCancel = true;
        else
            mIsDecide = true;
    }
    if (menu::action(1))
        mIsCancel = true;
}

// The campaign's third sub-entry reads differently once a mission has been cleared, and the continue-data
// question shows a line per answer.
s32 uIdStartUp00::helpMessage() const {
    // Message 0 is a real message, so callers test for 0 or more and -1 stands for no text.
    static constexpr s32 kMain[4] = {0, 1721, 1332, 8};
    static constexpr s32 kSub[4][5] = {{1, 2, 3, 1400, 1401},
                                       {1856, 1857, 1722, -1, -1},
                                       {6, 1336, 1882, 1872, -1},
                                       {9, 10, 1403, 1404, 11}};
    static constexpr s32 kWarning[5] = {-1, 14, 15, 2003, 2006};
    const u32 sub = mSubMenuNo;
    switch (MessGroup) {
    case 1:
        return mMenuNo < kMainNum ? kMain[mMenuNo] : -1;
    case 2:
    case 3:
    case 4:
    case 5: {
        const u32 menu = MessGroup - 2;
        // Covers the state with no sub-entry, 255, which would index far outside the table.
        if (sub >= kSubMax)
            return -1;
        if (menu == 0 && sub == 2 && sVelderMain::getInstance() &&
            sVelderMain::getInstance()->hasAnyMissionClear())
            return 1405;
        // The answer picks one of two neighbouring messages: 1745 or 1746 on the third sub-entry,
        // 1747 or 1748 on the others.
        if (menu == 3 && mDataQuestion && mDataAnswer < 2)
            return sub == 2 ? 1745 + mDataAnswer : 1747 + mDataAnswer;
        return kSub[menu][sub];
    }
    case 6:
        return 13;
    case 7:
        return AlertType <= 4 ? kWarning[AlertType] : -1;
    default:
        return -1;
    }
}

bool uIdStartUp00::canDraw(cTrans* context) {
    sMessage* message = sMessage::spInstance;
    sPrim* prim = sPrim::spInstance;
    // Covers the viewport with black at alpha 176 of 255. It uses the viewport's own pixel
    // rectangle, so it needs no layout scaling, and it is drawn even without a message system.
    if (AlertType != 0 && prim && context) {
        const cTrans::Rect& r = context->getBlock().mViewportRect;
        prim->beginSimple(context, 2, this)
            ->addQuad(f32(r.x0), f32(r.y0), f32(r.x1 - r.x0), f32(r.y1 - r.y0), 1.0f, 0xB0000000,
                      {0x54000800, 0}, 7, 256);
    }
    if (!message)
        return true;
    sMessage::TextStyle style = menu::style(menu::kWhite, menu::kPlain);
    // The player line: "label : name", centred.
    char name[17] = {};
    const sInfoManager* info = sInfoManager::spInstance;
    if (!info || !info->getUserName(name, sizeof(name)))
        std::strcpy(name, "----");
    // Ends the text even if the name filled the whole buffer, so at most 16 characters are drawn.
    name[16] = '\0';
    f32 labelW, labelH;
    measure(80, labelW, labelH);
    const f32 nameW = message->getTextWidth(name, 24.0f);
    // The label, a gap of 32 with the colon in its middle, and the name are centred as one. A
    // label of 100 and a name of 148 start at 500, with the colon at 616 and the name from 632 to
    // 780.
    const f32 x = (1280.0f - (nameW + labelW + 32.0f)) * 0.5f;
    message->drawMessageNo(context, 80, {x, 564.0f, 24.0f, 24.0f}, style);
    sMessage::TextStyle centred = style;
    centred.mFlags = kStartUpCentred;
    message->drawText(context, ":", {x + labelW + 16.0f, 564.0f, 24.0f, 24.0f}, centred);
    message->drawText(context, name, {x + labelW + 32.0f, 564.0f, 24.0f, 24.0f}, style);
    // The help line, or the warning with its answers.
    if (MessGroup == 7) {
        const s32 text = helpMessage();
        if (text >= 0)
            message->drawMessageNo(context, text, {640.0f, 304.0f, 24.0f, 24.0f}, centred);
        sMessage::TextStyle right = style;
        right.mFlags = menu::kPlain | kStartUpRight;
        // The same split as in `updateWarning()`: here the second answer ends at 800, otherwise it
        // starts at 678.
        if (AlertType == 3 || AlertType == 4) {
            message->drawMessageNo(context, 67, {455.0f, 384.0f, 24.0f, 24.0f}, style);
            message->drawMessageNo(context, 68, {800.0f, 384.0f, 24.0f, 24.0f}, right);
        } else {
            message->drawMessageNo(context, 751, {494.0f, 384.0f, 24.0f, 24.0f}, style);
            message->drawMessageNo(context, 752, {678.0f, 384.0f, 24.0f, 24.0f}, style);
        }
    } else if (const s32 text = helpMessage(); text >= 0) {
        message->drawMessageNo(context, text, {640.0f, 608.0f, 24.0f, 24.0f}, centred);
    }
    // The box is the private copy made in the constructor and not one of the layout's items, so it
    // has to be drawn by hand here, before its answers go on top.
    if (mDataQuestion) {
        const sVelderMain* main = sVelderMain::getInstance();
        drawSprMap(context, this, mpSprAnm, &mDataItem, main ? main->mHdTvMode : 0, nullptr, 0.0f);
        sMessage::TextStyle answers = style;
        // Both answers turn grey for sign-in states 0 and 1; they can still be pointed at.
        answers.mColour = signInState() <= 1 ? menu::kGrey : menu::kWhite;
        message->drawMessageNo(context, mSubMenuNo == 2 ? 1809 : 1810, {896.0f, 424.0f, 24.0f, 24.0f},
                               answers);
        message->drawMessageNo(context, 1773, {896.0f, 474.0f, 24.0f, 24.0f}, answers);
    }
    // The help mark.
    f32 w, h;
    // Measured again with the same message as in `update()`, so the icon drawn below starts
    // exactly at the left edge of the mouse area.
    measure(2158, w, h);
    sMessage::TextStyle right = style;
    right.mFlags = menu::kPlain | kStartUpRight;
    message->drawMessageNo(context, 2158, {1190.0f, 54.0f, 24.0f, 24.0f}, right);
    message->drawDesignSpriteScaled(context, 16, {1190.0f - w - 42.0f, 48.0f, 48.0f, 36.0f}, 0, menu::kWhite,
                                    nullptr);
    if (mIsHelpHighlight && prim && context) {
        const sVelderMain* main = sVelderMain::getInstance();
        const s32 tick = main ? s32(main->mSystemTimerVF) : 0;
        // Over 90 ticks the sine goes through slightly less than half a turn, so it does not
        // become negative. Alpha climbs from 40 to about 159 near tick 46, falls to about 56 and
        // then starts again at 40.
        const f32 alpha = 40.0f + 119.0f * std::sin(f32(tick % 90) * 22.0f * 6.28318531f / 4096.0f);
        const u32 glow = u32(s32(alpha)) << 24 | kGlowColour;
        // The rectangle is in layout units and this primitive takes screen units, hence the
        // scaling that the text calls above do without.
        prim->beginSimple(context, 2, this)
            ->addQuad(scaleX(mHelpRect[0]), scaleY(mHelpRect[1]), scaleX(mHelpRect[2]), scaleY(mHelpRect[3]),
                      1.0f, glow, {0x54000800, 0}, 10, 256);
    }
    return true;
}
