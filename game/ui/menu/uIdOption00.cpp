/*
 * Runs the option screen: one page of ten game settings and one page of key bindings in three
 * groups, each with three sets. The update steps through opening, input and leaving, and drawing
 * works from the same row, page and value members that the input changes. A changed option goes
 * into the shared config at once, while key codes and the stepped mouse speed wait in working
 * members until the screen is left and move3 commits them. Leaving and changing page are both
 * refused while two editable cells of one set hold the same key.
 */
#include "uIdOption00.h"

#include "GameShared.h"
#include "MenuInput.h"
#include "MenuScreen.h"
#include "ZeProperty.h"
#include "cTrans.h"
#include "rTexture.h"
#include "sApp.h"
#include "sAppItem.h"
#include "sInfoManager.h"
#include "sMessage.h"
#include "sMouse.h"
#include "sPrim.h"
#include "sResource.h"
#include "sVelderMain.h"
#include "sVelderPad.h"
#include "sVelderSound.h"
#include "uFade.h"

#include <cmath>
#include <iterator>

ZE_CLASS_DEFINE(uIdOption00, uSprLayout, Unit)

namespace {

// The top byte of a colour is its alpha, as the blink code shows by writing mBlinkAlpha there, so
// 0xFF is opaque.
constexpr u32 kLightGrey = 0xFFC0C0C0;
// The tab messages and positions serve both the drawing and the mouse test, so a tab moved here
// moves its hit area too.
constexpr s32 kTabMessage[2] = {2313, 2314};
constexpr f32 kTabX[2] = {145.0f, 560.0f};
constexpr f32 kTabY = 100.0f;
constexpr s32 kGroupTabMessage[3] = {1500, 1501, 1502};
constexpr f32 kGroupTabX[3] = {145.0f, 560.0f, 975.0f};
constexpr f32 kGroupTabY = 136.0f;

// Pad-system entry ids and row labels of the three action groups.
constexpr u32 kGroupEntry[3][11] = {{0, 1, 2, 3, 4, 10, 9, 8, 11, 14, 36},
                                    {5, 6, 34, 35, 12, 13, 24, 25, 37, 38, 39},
                                    {7, 23, 26, 27, 19, 20, 21, 22}};
// Shares its indices with the entry and editable tables: one action has the same group and row in
// all three. The third group fills 8 of its 11 places and the rest are zero, so readers must stay
// below kGroupRows.
constexpr s32 kGroupLabel[3][11] = {{1507, 1508, 1509, 1510, 1511, 1661, 1660, 1662, 1668, 1667, 2328},
                                    {2315, 2316, 2317, 2318, 1666, 1513, 1669, 1670, 2176, 2177, 2178},
                                    {1512, 1515, 1516, 1663, 1671, 1672, 1673, 1674}};
// Bit 2 - set: the set's binding of the action can be changed.
constexpr u8 kEditable[3][11] = {
    {7, 7, 7, 7, 7, 7, 7, 4, 6, 4, 1}, {4, 4, 3, 3, 6, 4, 2, 2, 1, 1, 1}, {4, 6, 7, 6, 4, 4, 4, 4}};
// Mouse actions a capture reads and the codes they give.
constexpr u32 kCaptureAction[9][2] = {{0, 182},  {1, 181},  {2, 184},  {12, 185}, {13, 186},
                                      {22, 187}, {23, 188}, {24, 189}, {25, 190}};
// The first two point right and the last two left. The code relies on this order when it shifts
// them outwards and when it tests clicks on entries 0 and 2.
constexpr const char* kOptionArrows[4] = {"019_mark_right0", "020_mark_right1", "021_mark_left0",
                                          "022_mark_left1"};
constexpr const char* kCursorParts[3] = {"024_casor0", "025_casor1", "026_casor2"};
constexpr const char* kOptionAlwaysShown[] = {"001_redline_back1", "002_redline_back2", "003_titl_back",
                                              "004_option00",      "005_option01",      "006_ring00",
                                              "007_ring01",        "008_ring02",        "034_PC01"};
constexpr const char* kOptionFrames[] = {"009_control_waku", "010_setumei_text_waku", "011_rightwaku0",
                                         "012_rightwaku1",   "013_rightwaku2",        "014_rightwaku3",
                                         "015_rightwaku4",   "016_subtitl0",          "017_subtitl1",
                                         "018_subtitl2",     "027_subtitl3"};
// Shown on the key page and hidden on the option page; canDraw switches these and the option
// frames against each other.
constexpr const char* kKeyFrames[] = {"035_PC02", "036_PC03", "037_PC04", "038_PC05", "039_PC06",  "040_PC07",
                                      "041_PC08", "042_PC09", "043_PC10", "044_PC11", "045_Pkando"};
// Indexed by row - 7, so the order must follow the meter rows 7, 8 and 9 of kRowTable.
constexpr const char* kMeterBars[3] = {"029_meter_bgm_1", "031_meter_se_1", "033_meter_meido_1"};
// Messages of the message rows' values, by row and value.
constexpr s32 kCamReverseText[4] = {666, 663, 664, 665};
// The length of each text table is one more than its row's highest value in kRowTable. A new
// choice needs the text, the row's maximum and the count passed in getValueMessage changed
// together.
constexpr s32 kCamTypeText[3] = {592, 593, 1720};
constexpr s32 kCtrlTypeText[3] = {595, 596, 597};

/// The control diagrams' texture by language slot.
constexpr const char* kControlTexture[13] = {
    "etc\\option\\control_u_BM", "etc\\option\\control_u_BM", "etc\\option\\control_BM",
    "etc\\option\\control_g_BM", "etc\\option\\control_f_BM", "etc\\option\\control_s_BM",
    "etc\\option\\control_i_BM", "etc\\option\\control_k_BM", "etc\\option\\control_u_BM",
    "etc\\option\\control_u_BM", "etc\\option\\control_u_BM", "etc\\option\\control_p_BM",
    "etc\\option\\control_r_BM"};

/// Message ids naming the input codes; 191 for a code without a name.
struct KeyNames {
    // Indexed by input code. The constructor first fills the whole table with the no-name mark, so
    // a code added later without a name still gives a defined result.
    u16 mId[256];
    constexpr KeyNames() : mId() {
        for (u16& id : mId)
            id = uIdOption00::kNoName;
        mId[8] = 1560;
        mId[9] = 1561;
        mId[13] = 1562;
        mId[18] = 1593;
        mId[19] = 1563;
        // Digits take message ids 0 to 9 and letters ids 10 to 35: code 55 gives 7, code 65 gives
        // 10 and code 90 gives 35. Id 0 is therefore a real name, and 191 has to be the mark for a
        // missing one.
        for (u16 c = 48; c <= 57; ++c)
            mId[c] = u16(c - 48);
        for (u16 c = 65; c <= 90; ++c)
            mId[c] = u16(c - 65 + 10);
        // From here to 190 are the codes that kCaptureAction gives to mouse actions; a code added
        // there needs a name here.
        mId[181] = 1625;
        mId[182] = 1626;
        mId[184] = 1627;
        mId[185] = 1628;
        mId[186] = 1629;
        mId[187] = 2326;
        mId[188] = 2327;
        mId[189] = 2324;
        mId[190] = 2325;
    }
};
constexpr KeyNames kKeyNames;

bool optionMouseIn(f32 x, f32 y, f32 w, f32 h) {
    return menu::mouseActive() && pad()->isMouseInRect(x, y, w, h);
}

// The pad side uses the repeat state, so a held direction keeps moving, while the keyboard side
// goes through keyTriggered.
bool isDown() {
    return (menu::padRepeat() & uIdOption00::PadDown) || menu::keyTriggered(uIdOption00::KeyDown);
}
bool isUp() { return (menu::padRepeat() & uIdOption00::PadUp) || menu::keyTriggered(uIdOption00::KeyUp); }
bool isRight() {
    return (menu::padRepeat() & uIdOption00::PadRight) || menu::keyTriggered(uIdOption00::KeyRight);
}
bool isLeft() {
    return (menu::padRepeat() & uIdOption00::PadLeft) || menu::keyTriggered(uIdOption00::KeyLeft);
}
// Uses the pad's trigger state, not its repeat, so a held button does not confirm again and again.
bool isDecide() {
    return (menu::padTrigger() & uIdOption00::PadDecide) || menu::action(0) ||
           menu::keyTriggered(uIdOption00::KeyEnter);
}

// Rows are 33 pixels apart and their mouse cells 32 high, so neighbours do not overlap. Index 10,
// the last of an eleven-row group, gives 566, and its cell ends at 598, above the mouse speed row
// at 611.
f32 actionRowY(u32 index) { return 236.0f + 33.0f * f32(index); }

}  // namespace

// Row 0 stands for the page tabs and the last row restores the defaults; neither has a value to
// step. Rows 7 to 9 are the meters, whose values stop at 0 and 100 instead of wrapping. The order
// is tied to readOptions, to getValueMessage and to the row - 1 index given to menu::setOption.
const uIdOption00::Row uIdOption00::kRowTable[kRowNum] = {
    {75, 0, 0, false, -1, -1, nullptr},
    {144, 0, 3, false, 619, 659, nullptr},
    {176, 0, 23, false, 620, 660, nullptr},
    {208, 0, 2, false, 621, 661, nullptr},
    {240, 0, 1, false, 622, 662, nullptr},
    {312, 0, 2, false, 629, 669, nullptr},
    {344, 0, 1, false, 630, 670, nullptr},
    {416, 0, 100, true, 639, 679, "028_meter_bgm_0"},
    {448, 0, 100, true, 640, 680, "030_meter_se_0"},
    {520, 0, 100, true, 649, 689, "032_meter_meido_0"},
    {552, 0, 1, false, 651, 691, nullptr},
    {624, 0, 0, false, 598, 609, nullptr},
};

uIdOption00::uIdOption00() {
    for (uSprMap& grid : mDataBG)
        grid.clear();
    // Has to come before findItem, because it loads the layout that holds the grid's source item.
    // Called from the constructor, it runs this class's own version even for a derived object.
    setup();
    if (const uSprMap* source = findItem(ZeText("000_koushiBG"))) {
        for (uSprMap& grid : mDataBG)
            grid.copyFrom(*source);
    }
    const sMouse* mouse = sMouse::spInstance;
    // Without a mouse object the speed starts at 2, the same value that resetMouseSpeed uses.
    mMouseSpeed = mouse ? s32(mouse->getBaseSpeed()) : 2;
}

uIdOption00::~uIdOption00() {
    // The std::ref wrappers make the loop work on the members themselves. A plain list of the two
    // pointers would hold copies, and the members would keep their old values.
    for (rTexture*& texture : {std::ref(mpTexBG), std::ref(mpTexCtrl)}) {
        cResource::replaceRef(texture);
    }
    // The grid items are members of this class and not part of the loaded layout, so their texts
    // are released here by hand.
    releaseItemTexts(mDataBG);
}

void uIdOption00::registerProperties(ZePropertyList& list) {
    uSprLayout::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mItemNo", P::TypeS32, 0, this, &mItemNo));
    list.add(P("mItemValue", P::TypeS32, P::FlagArray, this, mItemValue, kRowNum));
    list.add(P("mItemValueOrigin", P::TypeS32, P::FlagArray, this, mItemValueOrigin, kRowNum));
    list.add(P("mBlinkAlpha", P::TypeS32, 0, this, &mBlinkAlpha));
    list.add(P("mBlinkVal", P::TypeS8, 0, this, &mBlinkVal));
    list.add(P("mIsCtrlHM", P::TypeBool, 0, this, &mIsCtrlHM));
    list.add(P("mIsEnd", P::TypeBool, 0, this, &mIsEnd));
    list.add(P("mpTexBG", P::TypeClassRef, 0, this, &mpTexBG));
    list.add(P("mpTexCtrl", P::TypeClassRef, 0, this, &mpTexCtrl));
    list.add(P("mpFade", P::TypeClassRef, 0, this, &mpFade));
    list.add(P("mDataBG", P::TypeClass, P::FlagArray, this, mDataBG, kGridNum));
}

// Loads the layout and both textures before handing over to the base setup, whose result it
// returns.
bool uIdOption00::setup() {
    loadLayout(kLayoutNumber);
    menu::reloadTexture(mpTexBG, "etc\\option\\option_bg_BM");
    const u32 language = sMessage::spInstance ? sMessage::spInstance->getLanguage() : 0;
    // A language number of 13 or more falls back to slot 0, as does a missing message system, so
    // the table is not read past its end.
    menu::reloadTexture(mpTexCtrl, kControlTexture[language < std::size(kControlTexture) ? language : 0]);
    return uSprLayout::setup();
}

// Carries out the commits that leave requested, group by group: the mouse speed, then the changed
// keys of all three sets, then one applyKeyConfig. The keys must be in the config before it is
// applied, or the old bindings would be applied again. Clearing the request last makes each commit
// run once.
void uIdOption00::move3() {
    menu::forgetEndedFade(mpFade);
    for (u32 group = 0; group < kGroupNum; ++group) {
        if (!mKeyCommitReq[group])
            continue;
        writeBackMouseSpeed();
        for (u32 set = 0; set < kSetNum; ++set)
            writeBackKeys(group, set);
        menu::locked([](sInfoManager& info) { info.mConfig.applyKeyConfig(); });
        mKeyCommitReq[group] = 0;
    }
}

// The fade is ended along with the screen, since mpFade is the screen's own handle to it.
void uIdOption00::kill() {
    requestKill();
    menu::killFade(mpFade);
}

// Gives the place of one binding in the config. Groups 0 and 1 share mKeyA, with group 1 starting
// 11 words in, so group 1 row 3 is mKeyA[set][14]; group 2 has mKeyB to itself. There is no range
// check, so callers must pass a valid group, set and row.
u32* uIdOption00::recordWord(cInfoConfig& config, u32 group, u32 set, u32 row) {
    cInfoConfig::Options& options = config.mTmpData;
    switch (group) {
    case 0:
        return &options.mKeyA[set][row];
    case 1:
        return &options.mKeyA[set][11 + row];
    default:
        return &options.mKeyB[set][row];
    }
}

u32 uIdOption00::getKeyEntry(u32 group, u32 row) {
    return group < kGroupNum && row < kGroupRows[group] ? kGroupEntry[group][row] : 0;
}

s32 uIdOption00::getKeyLabel(u32 group, u32 row) {
    return group < kGroupNum && row < kGroupRows[group] ? kGroupLabel[group][row] : -1;
}

// Out-of-range arguments count as not editable. The leftmost of the three bits belongs to set 0: a
// value of 6 is binary 110, so sets 0 and 1 can be changed and set 2 is fixed.
bool uIdOption00::isKeyEditable(u32 group, u32 row, u32 set) {
    if (group >= kGroupNum || row >= kGroupRows[group] || set >= kSetNum)
        return false;
    return (kEditable[group][row] >> (2 - set) & 1) != 0;
}

// The range test comes first, because a code of 256 or more would read past the table. Both an
// unknown code and one without a name give kNoNameMessage.
s32 uIdOption00::getKeyNameMessage(u32 code) {
    if (code >= std::size(kKeyNames.mId) || kKeyNames.mId[code] == kNoName)
        return kNoNameMessage;
    return kKeyNames.mId[code];
}

// Copies the config's options into rows 1 to 10. Without an info manager those rows keep what they
// held; the tab and restore rows are set to 0 in either case, so they never count as changed in
// leave.
void uIdOption00::readOptions() {
    const sInfoManager* info = sInfoManager::spInstance;
    mItemValue[0] = mItemValue[kRestoreRow] = 0;
    if (!info)
        return;
    const cInfoConfig::Options& o = info->mConfig.mTmpData;
    // The order must match rows 1 to 10 of kRowTable, since each value is stored by its position.
    const s32 values[10] = {
        o.mIsCamReverse,  s32(o.mCamSpeed),  s32(o.mCamType),  o.mIsAutoLock ? 1 : 0, s32(o.mCtrlType),
        o.mIsVib ? 1 : 0, s32(o.mBgmVolume), s32(o.mSeVolume), s32(o.mBrightness),    o.mIsSubtitle ? 1 : 0};
    for (u32 row = 1; row <= 10; ++row)
        mItemValue[row] = values[row - 1];
}

// Valid for rows 1 to 10 only: the config counts options from 0, so row 1 is option 0. The
// screen's own value changes even when there is no info manager.
void uIdOption00::writeOption(u32 row, s32 value) {
    mItemValue[row] = value;
    if (sInfoManager* info = sInfoManager::spInstance)
        menu::setOption(*info, row - 1, value);
}

// Reads just the editable cells. Fixed cells keep the 0 set on the first frame, and the conflict
// check and the drawing both leave them out.
void uIdOption00::loadKeys(u32 group, u32 set) {
    sInfoManager* info = sInfoManager::spInstance;
    if (!info)
        return;
    for (u32 row = 0; row < kGroupRows[group]; ++row) {
        if (isKeyEditable(group, row, set))
            mKeyWork[group][set][row] = s32(*recordWord(info->mConfig, group, set, row));
    }
}

// Writes only cells marked dirty and clears each mark as it goes, so a second call has nothing
// left to do. Each write takes the lock and also raises the save flag, so the new key is both used
// and stored.
void uIdOption00::writeBackKeys(u32 group, u32 set) {
    for (u32 row = 0; row < kGroupRows[group]; ++row) {
        if (!mKeyDirty[group][set][row])
            continue;
        mKeyDirty[group][set][row] = 0;
        const u32 code = u32(mKeyWork[group][set][row]);
        menu::locked([&](sInfoManager& info) {
            *recordWord(info.mConfig, group, set, row) = code;
            info.mConfigChange |= sInfoManager::kChangeAll;
            info.mConfigChange |= sInfoManager::kChangeSave;
        });
    }
}

// Resets the editable keys of one group and set in the pad system and the config, then reloads the
// working cells from the config. The cells are marked dirty as well, so the commit on leaving
// writes them and asks for a save.
void uIdOption00::resetKeys(u32 group, u32 set) {
    for (u32 row = 0; row < kGroupRows[group]; ++row) {
        if (!isKeyEditable(group, row, set))
            continue;
        if (sVelderPad* p = pad())
            p->resetKeyAssign(set + 1, kGroupEntry[group][row]);
        mKeyDirty[group][set][row] = 1;
    }
    menu::locked([group](sInfoManager& info) {
        info.mConfig.setDefaults(group == 2 ? 3 : 2);
        info.mConfigChange |= sInfoManager::kChangeAll;
    });
    // Must follow setDefaults, or the cells would take the old keys again.
    loadKeys(group, set);
    // The check leaves the red mark alone when it finds no conflict, so the mark is cleared here.
    if (checkKeyConflict())
        mConflictCode = -1;
}

void uIdOption00::setMouseSpeedItem(s32 speed) {
    const sApp* app = sApp::spInstance;
    for (u32 n = 0; app && n < app->getItemNum(); ++n) {
        if (sApp::Item* setting = app->getItem(n); setting && (setting->getSection() & sApp::SectionGame)) {
            setting->setFloat(f32(speed));
            return;
        }
    }
}

// Touches the mouse and raises the save flag only when the speed differs. move3 calls this once
// for each requested group, and from the second call on the speeds already agree.
void uIdOption00::writeBackMouseSpeed() {
    if (sMouse* mouse = sMouse::spInstance; mouse && s32(mouse->getBaseSpeed()) != mMouseSpeed) {
        mouse->setBaseSpeed(f32(mMouseSpeed));
        menu::locked([](sInfoManager& info) { info.mConfigChange |= sInfoManager::kChangeSave; });
    }
    setMouseSpeedItem(mMouseSpeed);
}

// Acts on the mouse at once, unlike stepping the speed on the key page, which waits for the
// commit.
void uIdOption00::resetMouseSpeed() {
    mMouseSpeed = 2;
    if (sMouse* mouse = sMouse::spInstance)
        mouse->setBaseSpeed(2.0f);
    setMouseSpeedItem(mMouseSpeed);
}

// Counts the editable cells of one set that hold the code, across all three groups.
u32 uIdOption00::countKeyCode(u32 set, s32 code) const {
    u32 count = 0;
    for (u32 group = 0; group < kGroupNum; ++group) {
        for (u32 row = 0; row < kGroupRows[group]; ++row) {
            if (isKeyEditable(group, row, set) && mKeyWork[group][set][row] == code)
                ++count;
        }
    }
    return count;
}

// Returns true when no key is shared. On a conflict it also puts up the warning and records the
// code and set that the key page paints red.
bool uIdOption00::checkKeyConflict() {
    // Pairs inside groups 0, 1, 2, then groups 0-1, 1-2 and 0-2.
    static constexpr u32 kPairs[6][2] = {{0, 0}, {1, 1}, {2, 2}, {0, 1}, {1, 2}, {0, 2}};
    return isConflictFree(mKeyWork, kPairs, mIsKeyConflict, mConflictCode, mConflictSet);
}

// Compares keys within the same set only: one key may serve an action in set 0 and another in set
// 1. It stops at the first match and fills the three outputs; with no match they stay as they
// were, so the caller has to clear an old mark.
bool uIdOption00::isConflictFree(const KeyWork& work, const u32 (&pairs)[6][2], u8& conflict, s32& code,
                                 u8& set) {
    for (const auto& pair : pairs) {
        const u32 a = pair[0], b = pair[1];
        for (u32 i = 0; i < kGroupRows[a]; ++i) {
            // Within one group the inner loop starts after the outer row, so a cell is not
            // compared with itself and each pair is seen once. Between two different groups all
            // rows must be compared, so it starts at 0.
            for (u32 j = a == b ? i + 1 : 0; j < kGroupRows[b]; ++j) {
                for (u32 s = 0; s < kSetNum; ++s) {
                    if (!isKeyEditable(a, i, s) || !isKeyEditable(b, j, s) || work[a][s][i] != work[b][s][j])
                        continue;
                    conflict = 1;
                    code = work[a][s][i];
                    set = u8(s);
                    return false;
                }
            }
        }
    }
    return true;
}

// Returns the code of the first active mouse action, else the first key held down, or 0 for none.
// The pad's buttons are not read, so they cannot be assigned here.
u32 uIdOption00::readCapturedInput() {
    for (const auto& entry : kCaptureAction) {
        if (menu::action(entry[0]))
            return entry[1];
    }
    const u32 key = pad() ? pad()->getFirstKeyDown() : 0;
    // Key codes 186 to 190 are dropped because this screen uses those numbers for mouse inputs;
    // letting them through would store a key as a mouse action. Codes from 240 up are dropped too.
    return (key >= 186 && key <= 190) || key >= 240 ? 0 : key;
}

bool uIdOption00::isCapturedInputDown() {
    for (const auto& entry : kCaptureAction) {
        if (menu::action(entry[0]))
            return true;
    }
    return pad() && pad()->mIsNowKeyBoardInput;
}

// Once at the first frame: the grid laid out in 128-pixel cells, the option frames and meters shown, the
// option values read and kept as the opening values, and every set's key bindings loaded.
void uIdOption00::onFirstFrame() {
    setRnoPhase(0, 0);
    setItemsDisp(false);
    for (u32 i = 0; i < kGridNum; ++i) {
        // Ten cells to a line: cell 23 lands at x 384 and y 256.
        mDataBG[i].mPosHDTV.mX = s32(128 * (i % 10));
        mDataBG[i].mPosHDTV.mY = s32(128 * (i / 10));
        mDataBG[i].mIsDisp = 1;
    }
    // The value arrows sit 8 pixels further out than authored.
    for (u32 i = 0; i < 4; ++i) {
        if (uSprMap* arrow = item(kOptionArrows[i]))
            arrow->mPosHDTV.mX += i < 2 ? 8 : -8;
    }
    for (const char* name : kOptionAlwaysShown)
        menu::show(item(name), true);
    for (const char* name : kOptionFrames)
        menu::show(item(name), true);
    readOptions();
    // These opening values are what leave compares with to decide whether anything has to be
    // saved. They are copied once and not refreshed when an option changes.
    for (u32 row = 0; row < kRowNum; ++row)
        mItemValueOrigin[row] = mItemValue[row];
    // Clears any save request left from before, so that one found later comes from after the
    // screen opened.
    menu::locked([](sInfoManager& info) { info.mConfigChange &= ~sInfoManager::kChangeSave; });
    for (u32 row = 7; row <= 9; ++row) {
        menu::show(item(kRowTable[row].mpMeter), true);
        menu::show(item(kMeterBars[row - 7]), true);
    }
    // All cells are zeroed and all marks cleared before loading, because loadKeys skips the fixed
    // cells and would leave them unset.
    for (auto& group : mKeyWork)
        for (auto& set : group)
            for (s32& code : set)
                code = 0;
    for (auto& group : mKeyDirty)
        for (auto& set : group)
            for (u8& dirty : set)
                dirty = 0;
    for (u32 group = 0; group < kGroupNum; ++group) {
        for (u32 set = 0; set < kSetNum; ++set)
            loadKeys(group, set);
    }
}

// Each frame: waits for the opening fade and places the cursor, then reads the input until the screen leaves;
// a frame later, once no fade is running, it marks the settings step done.
void uIdOption00::update() {
    if (!menu::beginUpdate(*this))
        return;
    // Byte 1 of the phase is the state (0 opening, 1 input, 2 leaving) and byte 2 the step within
    // it.
    const u32 state = getRnoByte(1), step = getRnoByte(2);
    const bool fadeDone = !mpFade || mpFade->mIsEnd;
    switch (state) {
    case 0:
        if (step == 0) {
            if (mpFade && !fadeDone)
                break;
            menu::killFade(mpFade);
            setRnoPhase(0, 1);
        } else {
            // Placing the cursor before input starts puts its parts on the current row for the
            // first input frame.
            updateCursor();
            setRnoPhase(1, 0);
        }
        break;
    case 1:
        updateInput();
        break;
    case 2:
        if (step == 0) {
            setRnoPhase(2, 1);
        } else if (step == 1 && fadeDone) {
            gSettingStepDone = 1;
            mIsEnd = true;
            // Step 2 has no branch, so the done flag is set once and the screen then idles.
            setRnoPhase(2, 2);
        }
        break;
    default:
        break;
    }
    updateBlink();
}

void uIdOption00::updateBlink() {
    // The change is scaled by the frame step and rounded to a whole number. With a step of 1 and a
    // change of 8, alpha goes from 191 to 255 in 8 frames, then turns and falls to 64.
    mBlinkAlpha += s32(std::lround(f32(mBlinkVal) * frameStep()));
    if (mBlinkAlpha >= 255) {
        mBlinkAlpha = 255;
        // The sign is forced and not just flipped, so a value held at the limit cannot turn back
        // into it.
        mBlinkVal = s8(-std::abs(mBlinkVal));
    } else if (mBlinkAlpha <= 64) {
        mBlinkAlpha = 64;
        mBlinkVal = s8(std::abs(mBlinkVal));
    }
    for (const char* name : kOptionArrows) {
        // Replaces the alpha byte alone; the arrow keeps its own colour.
        if (uSprMap* arrow = item(name))
            arrow->mColor = (arrow->mColor & 0x00FFFFFF) | u32(mBlinkAlpha) << 24;
    }
}

// Asks for a save if an option differs from its opening value, then leaves if no key is shared. On
// a conflict the screen stays in its input state with the warning up, and no key commit is
// requested.
void uIdOption00::leave() {
    bool changed = false;
    for (u32 row = 1; row < kRowNum; ++row)
        changed = changed || mItemValue[row] != mItemValueOrigin[row];
    if (changed)
        menu::locked([](sInfoManager& info) { info.mConfigChange |= sInfoManager::kChangeSave; });
    if (!checkKeyConflict())
        return;
    // Only requests the commit; move3 does the writing. All three groups are requested, and the
    // dirty marks decide which cells are written.
    for (u8& request : mKeyCommitReq)
        request = 1;
    menu::playSound(menu::kSoundDecide);
    setRnoPhase(2, 0);
}

// Returns true only if the page really changed. The decide sound comes before the conflict check,
// so a refused change is heard as well.
bool uIdOption00::changePage(u8 page) {
    if (page == mPageNo)
        return false;
    menu::playSound(menu::kSoundDecide);
    if (!checkKeyConflict())
        return false;
    mPageNo = page;
    // Both pages restart on their tab row, where left and right change the page, so the player can
    // go straight back.
    mItemNo = 0;
    mKeyRow[mKeyPageNo] = 0;
    mKeyFocus = 0;
    return true;
}

// Measures the drawn text instead of using a fixed box, so the hit area follows the length of each
// translation. It reaches 4 pixels past the text at the sides and 2 above and below: a text 60
// wide can be hit over 68.
bool uIdOption00::isMouseOnText(s32 message, f32 x, f32 y, f32 w) const {
    sMessage* m = sMessage::spInstance;
    if (!m || !menu::mouseActive())
        return false;
    sMessage::Box box;
    m->getMessageLengthOffset(message, 0, box, {x, y, w, 24.0f}, menu::kPlain);
    return pad()->isMouseInRect(box.x - 4.0f, box.y - 2.0f, box.w + 8.0f, box.h + 4.0f);
}

// Each frame of the screen: the shared-key warning takes decide; cancel leaves unless a key is awaited; then
// the option page's rows, the tabs, the cursor and the key page.
void uIdOption00::updateInput() {
    // While the warning is up nothing else is handled, so the cursor cannot move and cancel cannot
    // leave until it is confirmed.
    if (mIsKeyConflict) {
        if ((menu::padTrigger() & PadDecide) || menu::action(14)) {
            mIsKeyConflict = 0;
            menu::playSound(menu::kSoundDecide);
        }
        return;
    }
    // During a capture the cancel inputs are not tested, so the key that normally leaves the
    // screen can be assigned too.
    if (!mKeyCapture &&
        ((menu::padTrigger() & PadCancel) || menu::action(15) || menu::keyTriggered(KeyBack))) {
        leave();
        return;
    }
    if (mPageNo == 0)
        updateOptionPage();
    // Page changes are blocked during a capture, which keeps the awaited cell on the visible page.
    // This runs after the option page and before the key page; a press that changes the page does
    // nothing more there, as the key page ignores left and right on row 0.
    if (!mKeyCapture)
        updatePageChange();
    updateCursor();
    if (mPageNo == 1) {
        if (mKeyCapture)
            updateKeyGrid();
        else
            updateKeyPage();
    }
}

// The option rows: up and down wrap through row 0 (the tabs) and the restore row, the mouse picks a row. On a
// value row left and right step the value (wrapping, or held at the ends for the meters, which the mouse also
// drags from 0 to 100); each change is written at once. Restore sets the defaults and reads them back.
void uIdOption00::updateOptionPage() {
    s32 row = mItemNo;
    if (isDown()) {
        row = row >= kRestoreRow ? 0 : row + 1;
        menu::playSound(menu::kSoundCursor);
    } else if (isUp()) {
        row = row <= 0 ? kRestoreRow : row - 1;
        menu::playSound(menu::kSoundCursor);
    } else {
        // The mouse is looked at only when neither up nor down was pressed. Pointing at a row is
        // enough to select it; the current row is skipped so that resting on it makes no sound.
        for (s32 r = 1; r < s32(kRowNum); ++r) {
            if (r != mItemNo && optionMouseIn(588.0f, f32(kRowTable[r].mY + 24), 600.0f, 24.0f)) {
                row = r;
                menu::playSound(menu::kSoundCursor);
                break;
            }
        }
    }
    // A row move takes the whole frame; the value is not stepped with it.
    if (row != mItemNo) {
        mItemNo = row;
        // Restarts the blink bright and rising, so the arrows are easy to see on the new row.
        mBlinkAlpha = 191;
        mBlinkVal = 8;
        return;
    }
    if (row >= 1 && row <= 10) {
        const Row& info = kRowTable[row];
        s32 value = mItemValue[row];
        // A click counts only on an arrow that is shown, so a hidden one left at its old place
        // does not react.
        const auto click = [this](const char* name) {
            const uSprMap* arrow = item(name);
            return arrow && arrow->mIsDisp && menu::action(14) && isCursorOnItem(arrow);
        };
        const bool right = isRight() || (!info.mIsHeld && click(kOptionArrows[0]));
        const bool left = isLeft() || (!info.mIsHeld && click(kOptionArrows[2]));
        if (!info.mIsHeld) {
            if (right) {
                // Wraps at both ends: on row 1, with values 0 to 3, right from 3 gives 0 and left
                // from 0 gives 3.
                value = value >= info.mMax ? info.mMin : value + 1;
                menu::playSound(menu::kSoundCursor);
            } else if (left) {
                value = value <= info.mMin ? info.mMax : value - 1;
                menu::playSound(menu::kSoundCursor);
            }
        } else {
            if (right && value < info.mMax)
                ++value;
            else if (left && value > info.mMin)
                --value;
            const uSprMap* meter = item(info.mpMeter);
            u32 w = 0, h = 0;
            s32 x = 0, y = 0;
            // Dragging needs a meter with a known place and size; the test for a width above 0
            // also protects the division below.
            if (meter && menu::action(3) && pad() && getItemSize(meter, w, h) && w > 0 &&
                getItemPos(meter, x, y, true)) {
                const s32 dx = pad()->mMousePos[0] - x, dy = pad()->mMousePos[1] - y;
                // Up to 4 pixels past the ends still count, which makes 0 and 100 easy to reach.
                if (std::abs(dx) < s32(w) + 5 && std::abs(dy) < s32(h)) {
                    // The position along the meter becomes a percentage: 50 pixels into a width of
                    // 200 gives 25. Slightly outside, 203 gives 101 and is cut to 100, and a
                    // negative result becomes 0.
                    const s32 dragged = dx * 100 / s32(w);
                    value = dragged < 0 ? 0 : dragged > 100 ? 100 : dragged;
                }
            }
            // The sound depends on a real change, so pushing against an end or holding the mouse
            // still stays silent.
            if (value != mItemValue[row])
                menu::playSound(menu::kSoundCursor);
        }
        if (value != mItemValue[row])
            writeOption(u32(row), value);
        // X on the control-type row switches the controller picture between its two views.
        if (row == 5 && ((menu::padTrigger() & PadX) || menu::keyTriggered(KeyX)))
            mIsCtrlHM = !mIsCtrlHM;
    } else if (row == kRestoreRow && isDecide()) {
        menu::playSound(menu::kSoundDecide);
        menu::locked([](sInfoManager& info) {
            info.mConfig.setDefaults(1);
            info.mConfigChange |= sInfoManager::kChangeAll;
        });
        // The defaults went straight into the config, so the rows are read again or the screen
        // would go on showing the old values.
        readOptions();
    }
}

void uIdOption00::updatePageChange() {
    for (u8 page = 0; page < 2; ++page) {
        // Pointing at the other tab changes the page without a click. The return leaves the pad
        // and keyboard for the next frame.
        if (page != mPageNo && isMouseOnText(kTabMessage[page], kTabX[page], kTabY, 24.0f)) {
            changePage(page);
            return;
        }
    }
    const bool onTabRow = mPageNo == 0 ? mItemNo == 0 : mKeyRow[mKeyPageNo] == 0;
    if (!onTabRow)
        return;
    if (mPageNo == 0 && isRight())
        changePage(1);
    else if (mPageNo == 1 && isLeft())
        changePage(0);
}

// The key page's rows: 0 the page tabs, 1 the group tabs, then the group's actions, the mouse speed and the
// restore row. Left and right change the set on an action row, the speed (1-8, wrapping) or the group; the
// mouse picks a cell, a row or a group tab. Restore resets every set's keys and the mouse speed.
void uIdOption00::updateKeyPage() {
    // Refers to the row of the group open at the start of the frame. If the group changes below,
    // it still means the old group, which is why the result is stored through mKeyPageNo again.
    u8& row = mKeyRow[mKeyPageNo];
    const u8 lastAction = u8(1 + kGroupRows[mKeyPageNo]);
    const u8 oldFocus = mKeyFocus;
    u8 next = row;
    if (isDown()) {
        // Groups differ in length, so the last action jumps to the mouse speed row. In the third
        // group, with 8 actions, down from row 9 goes there; up from the speed row comes back to
        // row 9.
        next = row == lastAction ? kMouseSpeedRow : row >= kKeyDefaultRow ? 0 : u8(row + 1);
        menu::playSound(menu::kSoundCursor);
    } else if (isUp()) {
        next = row == kMouseSpeedRow ? lastAction : row == 0 ? kKeyDefaultRow : u8(row - 1);
        menu::playSound(menu::kSoundCursor);
    } else if (row >= 2 && row <= lastAction && (isRight() || isLeft())) {
        // The set wraps: right from set 2 goes to 0 and left from 0 goes to 2.
        mKeySetNo =
            isRight() ? u8(mKeySetNo >= 2 ? 0 : mKeySetNo + 1) : u8(mKeySetNo == 0 ? 2 : mKeySetNo - 1);
        menu::playSound(menu::kSoundCursor);
    } else if (row == kMouseSpeedRow && (isRight() || isLeft())) {
        // Changes only the working speed; the mouse itself gets it in the commit on leaving.
        mMouseSpeed =
            isRight() ? (mMouseSpeed >= 8 ? 1 : mMouseSpeed + 1) : (mMouseSpeed <= 1 ? 8 : mMouseSpeed - 1);
        menu::playSound(menu::kSoundCursor);
        menu::playSound(menu::kSoundDecide);
    } else if (row == 1 && (isRight() || isLeft())) {
        // Groups do not wrap. At either end the result equals the current group, so nothing
        // changes and no sound is played.
        const u8 group =
            isRight() ? u8(mKeyPageNo < 2 ? mKeyPageNo + 1 : 2) : u8(mKeyPageNo > 0 ? mKeyPageNo - 1 : 0);
        if (group != mKeyPageNo) {
            mKeyPageNo = group;
            // Each group remembers its own row. The new group is put on its tab row so that left
            // and right keep changing groups.
            mKeyRow[group] = 1;
            menu::playSound(menu::kSoundDecide);
            checkKeyConflict();
        }
    }
    // The mouse, unless the pad moved the row this frame.
    if (menu::mouseActive() && next == row) {
        for (u8 i = 0; i < kGroupRows[mKeyPageNo]; ++i) {
            for (u8 set = 0; set < kSetNum; ++set) {
                if (optionMouseIn(592.0f + 204.0f * set, actionRowY(i), 184.0f, 32.0f) &&
                    (next != i + 2 || mKeySetNo != set)) {
                    // Coming from another focus, the focus change further down makes the sound, so
                    // playing it here too would double it.
                    if (mKeyFocus == 2)
                        menu::playSound(menu::kSoundCursor);
                    next = u8(i + 2);
                    mKeySetNo = set;
                }
            }
        }
        if (optionMouseIn(134.0f, 611.0f, 1048.0f, 24.0f))
            next = kMouseSpeedRow;
        else if (optionMouseIn(134.0f, 654.0f, 1048.0f, 24.0f))
            next = kKeyDefaultRow;
        const u32 language = sMessage::spInstance ? sMessage::spInstance->getLanguage() : 0;
        for (u8 group = 0; group < kGroupNum; ++group) {
            // Must match the narrower text width used for this tab in drawKeyTexts, or the hit
            // area would be longer than the text.
            const f32 w = group == 2 && (language == 3 || language == 11) ? 19.2f : 24.0f;
            if (group != mKeyPageNo &&
                isMouseOnText(kGroupTabMessage[group], kGroupTabX[group], kGroupTabY, w)) {
                mKeyPageNo = group;
                for (u8& r : mKeyRow)
                    r = 1;
                next = 1;
                // From another focus the focus change sounds instead.
                if (oldFocus == 1)
                    menu::playSound(menu::kSoundDecide);
                checkKeyConflict();
                break;
            }
        }
    }
    // Decide on the restore row resets the keys; on an action cell the grid takes decide to await a key,
    // unless the shared-key warning is up.
    mKeyRow[mKeyPageNo] = next;
    if (next == kKeyDefaultRow && isDecide()) {
        menu::playSound(menu::kSoundDecide);
        // Every group is reset in every set. A check between two resets can still meet a key
        // shared with one not yet reset and raise the warning, so the warning is cleared after the
        // loops.
        for (u32 set = 0; set < kSetNum; ++set) {
            for (u32 group = 0; group < kGroupNum; ++group)
                resetKeys(group, set);
        }
        resetMouseSpeed();
        mIsKeyConflict = 0;
    }
    // The focus is 0 on the page tabs, 1 on the group tabs, 2 on an action cell, 3 on the mouse
    // speed and 4 on the restore row.
    mKeyFocus = next == 0 ? 0 : next == 1 ? 1 : next == kMouseSpeedRow ? 3 : next == kKeyDefaultRow ? 4 : 2;
    if (mKeyFocus != oldFocus)
        menu::playSound(menu::kSoundCursor);
    if (mKeyFocus == 2 && !mIsKeyConflict)
        updateKeyGrid();
}

// The current cell: decide awaits a key; after a 15-frame wait the first input pressed is taken, pressing the
// cell's own key again cancels. A new key clears the shared-key mark once that key is left only once.
void uIdOption00::updateKeyGrid() {
    // Rows 0 and 1 are tabs, so the first action is row 2. On a tab the unsigned subtraction wraps
    // to a huge number, which the next test rejects.
    const u32 group = mKeyPageNo, row = u32(mKeyRow[group]) - 2, set = mKeySetNo;
    if (row >= kGroupRows[group])
        return;
    s32& cell = mKeyWork[group][set][row];
    if (mKeyCapture) {
        // The wait keeps the press that opened the capture from being taken as the new key.
        if (mCaptureTimer > 0.0f) {
            mCaptureTimer -= frameStep();
            return;
        }
        const u32 code = readCapturedInput();
        if (code == 0)
            return;
        if (s32(code) == cell) {
            mKeyCapture = 0;
            menu::playSound(menu::kSoundCancel);
        } else if (isCapturedInputDown()) {
            cell = s32(code);
            // Only the working cell changes here; the mark makes the commit on leaving write it to
            // the config.
            mKeyDirty[group][set][row] = 1;
            mKeyCapture = 0;
            menu::playSound(menu::kSoundDecide);
            if (countKeyCode(set, mConflictCode) <= 1)
                mConflictCode = -1;
        }
        return;
    }
    if (!isKeyEditable(group, row, set))
        return;
    // PadDecide is not tested here: a capture starts with action 14 or the enter key.
    if (menu::action(14) || menu::keyTriggered(KeyEnter)) {
        menu::playSound(menu::kSoundDecide);
        mKeyCapture = 1;
        mCaptureTimer = 15.0f;
    }
}

// Each frame: the cursor's parts, the selection frame and the value arrows placed on the current row, tab or
// cell; on the option page the three meters show their values.
void uIdOption00::updateCursor() {
    uSprMap* frame = item("023_sentakuwaku");
    const auto placeParts = [this](s32 x, s32 y) {
        for (const char* name : kCursorParts) {
            if (uSprMap* part = item(name)) {
                part->mPosHDTV.mX = x;
                part->mPosHDTV.mY = y;
                part->mIsDisp = 1;
            }
        }
    };
    const bool arrowsShown = mPageNo == 0 ? mItemNo >= 1 && mItemNo <= 10 && !kRowTable[mItemNo].mIsHeld
                                          : mKeyRow[mKeyPageNo] == kMouseSpeedRow;
    // The row number is checked before it is used as an index. On the key page the arrows sit at
    // 611, the mouse speed row, the one place where they are shown there.
    const s32 arrowY =
        mPageNo == 0 ? kRowTable[mItemNo < 0 || mItemNo >= s32(kRowNum) ? 0 : mItemNo].mY + 22 : 611;
    for (const char* name : kOptionArrows) {
        if (uSprMap* arrow = item(name)) {
            arrow->mIsDisp = arrowsShown ? 1 : 0;
            arrow->mPosHDTV.mY = arrowY;
        }
    }
    for (u32 row = 7; row <= 9; ++row) {
        menu::show(item(kRowTable[row].mpMeter), mPageNo == 0);
        uSprMap* bar = item(kMeterBars[row - 7]);
        menu::show(bar, mPageNo == 0);
        // Scales from the authored width and not the current one, so the bar does not shrink
        // further each frame. An authored width of 300 at value 45 gives 135.
        if (const sprMap* authored = authoredItem(kMeterBars[row - 7]); bar && authored)
            bar->mScaleHDTV.mW = authored->mScaleHDTV.mW * mItemValue[row] / 100;
    }
    if (mPageNo == 0) {
        if (mItemNo == 0) {
            menu::show(frame, false);
            // The cursor parts stand 18 pixels left of the tab's text and 12 below its top, here
            // at 127 and 112.
            placeParts(s32(kTabX[0]) - 18, s32(kTabY) + 12);
        } else if (mItemNo > 0 && mItemNo < s32(kRowNum)) {
            // Back on their authored column: the tab row and the key page move them sideways.
            if (frame) {
                frame->mIsDisp = 1;
                frame->mPosHDTV.mX = frame->mBasePosHDTV.mX;
                frame->mPosHDTV.mY = kRowTable[mItemNo].mY + 22;
                if (const sprMap* authored = authoredItem("023_sentakuwaku"))
                    frame->mScaleHDTV.mW = authored->mScaleHDTV.mW;
            }
            for (const char* name : kCursorParts) {
                if (uSprMap* part = item(name)) {
                    part->mPosHDTV.mX = part->mBasePosHDTV.mX;
                    part->mPosHDTV.mY = kRowTable[mItemNo].mY + 38;
                    part->mIsDisp = 1;
                }
            }
        }
        return;
    }
    // The key page: the frame stands on a cell of the current set, at 31 % of its authored width.
    const u8 row = mKeyRow[mKeyPageNo];
    // The vertical places are the row's top plus 12: 623 for the mouse speed at 611, 666 for the
    // restore row at 654 and 248 for the first action at 236.
    if (row == 0) {
        placeParts(s32(kTabX[1]) - 18, s32(kTabY) + 12);
    } else if (row == 1) {
        placeParts(s32(kGroupTabX[mKeyPageNo]) - 18, s32(kGroupTabY) + 12);
    } else if (row == kMouseSpeedRow) {
        placeParts(116, 623);
    } else if (row == kKeyDefaultRow) {
        placeParts(116, 666);
    } else {
        placeParts(116, s32(actionRowY(row - 2u)) + 12);
    }
    if (frame) {
        const bool onCell = row >= 2 && row < kMouseSpeedRow;
        frame->mIsDisp = onCell ? 1 : 0;
        if (onCell) {
            // The cells start at 592 and are 204 apart, as in the mouse test of updateKeyPage, so
            // set 2 stands at 1000. The two have to be changed together.
            frame->mPosHDTV.mX = 134 + 458 + 204 * mKeySetNo;
            frame->mPosHDTV.mY = s32(actionRowY(row - 2u)) - 4;
            if (const sprMap* authored = authoredItem("023_sentakuwaku"))
                frame->mScaleHDTV.mW = authored->mScaleHDTV.mW * 31 / 100;
        }
    }
}

// Finds the item as stored in the layout resource, unaffected by changes to the live item. Returns
// null when the name or the resource is missing, so callers have to test it.
const sprMap* uIdOption00::authoredItem(const char* name) const {
    const s32 index = findItemIndex(ZeText(name));
    return mpResource && index >= 0 ? mpResource->getItem(u32(index)) : nullptr;
}

// Returns -1 for a row that shows no text: the tabs, the meters, the restore row, or a value
// outside its table.
s32 uIdOption00::getValueMessage(u32 row) const {
    if (row >= kRowNum)
        return -1;
    const s32 value = mItemValue[row];
    const auto pick = [value](const s32* texts, s32 count) {
        return value >= 0 && value < count ? texts[value] : -1;
    };
    switch (row) {
    case 1:
        return pick(kCamReverseText, 4);
    case 2:
        // The 24 values have consecutive messages: value 0 is 692, value 5 is 697 and value 23 is
        // 715.
        return value >= 0 && value <= 23 ? 692 + value : -1;
    case 3:
        return pick(kCamTypeText, 3);
    case 5:
        return pick(kCtrlTypeText, 3);
    case 4:
    case 6:
    case 10:
        return value != 0 ? menu::kOnText : menu::kOffText;
    default:
        return -1;
    }
}

s32 uIdOption00::getHelpMessage() const {
    return mItemNo > 0 && mItemNo < s32(kRowNum) ? kRowTable[mItemNo].mHelp : -1;
}

// Each draw: the background, on the option page the controller picture of the chosen control type (bright
// while its row is current), the grid, then the page's frames and texts.
bool uIdOption00::canDraw(cTrans* context) {
    if (!mpResource)
        return false;
    const bool optionPage = mPageNo == 0;
    if (sPrim* prim = sPrim::spInstance; prim && context) {
        // The pictures are placed from the corner of the viewport, so they follow it when it does
        // not start at 0.
        const cTrans::Rect& r = context->getBlock().mViewportRect;
        const f32 x0 = f32(r.x0), y0 = f32(r.y0), w = f32(r.x1 - r.x0), h = f32(r.y1 - r.y0);
        if (sPrim::Batch* batch = prim->beginSimple(context, 2, this)) {
            if (mpTexBG) {
                batch->setTextures(mpTexBG, nullptr, nullptr);
                const sPrim::Batch::TexelRect texels = {0, 0, u16(mpTexBG->getWidth()),
                                                        u16(mpTexBG->getHeight())};
                batch->addQuadRect({x0, y0, w, h}, menu::kWhite, 0, texels, 0, sPrim::sDefaultQuadHeader,
                                   4095, 0);
            }
            if (optionPage && mpTexCtrl) {
                batch->setTextures(mpTexCtrl, nullptr, nullptr);
                // A control type outside 0 to 2 uses the first picture, which keeps the column
                // inside the texture.
                const u32 column = mItemValue[5] >= 0 && mItemValue[5] <= 2 ? u32(mItemValue[5]) : 0;
                // The texture holds three pictures side by side, 480 wide and 448 high, in two
                // lines. Control type 2 starts at x 960; the upper line is used while mIsCtrlHM is
                // set and the lower one otherwise.
                const sPrim::Batch::TexelRect texels = {u16(column * 480), u16(mIsCtrlHM ? 0 : 448), 480,
                                                        448};
                const u32 colour = mItemNo == 5 ? menu::kWhite : 0xB0FFFFFFu;
                batch->addQuadRect({x0 + scaleX(96.0f), y0 + scaleY(134.0f), scaleX(480.0f), scaleY(448.0f)},
                                   colour, 0, texels, 0, sPrim::sDefaultQuadHeader, 4094, 0);
            }
            batch->setTextures(nullptr, nullptr, nullptr);
        }
    }
    const sVelderMain* main = sVelderMain::getInstance();
    const u8 mode = main ? main->mHdTvMode : 0;
    // The grid copies belong to this class, so they are drawn here one by one, after the
    // background batch.
    for (uSprMap& grid : mDataBG)
        drawSprMap(context, this, mpSprAnm, &grid, mode, nullptr, 0.0f);
    // The frames are switched on every draw from the current page, so changing mPageNo is all a
    // page change has to do for them.
    for (const char* name : kOptionFrames)
        menu::show(item(name), optionPage);
    for (const char* name : kKeyFrames)
        menu::show(item(name), !optionPage);
    menu::show(item("046_error"), !optionPage && mIsKeyConflict);
    if (optionPage)
        drawOptionTexts(context);
    else
        drawKeyTexts(context);
    return true;
}

// The option page's texts: the headings, each row's label and value, the current row's help line and the
// page tabs. In English row 1's help is two fixed lines.
void uIdOption00::drawOptionTexts(cTrans* context) {
    sMessage* m = sMessage::spInstance;
    if (!m)
        return;
    sMessage::TextStyle style = menu::style(kLightGrey, menu::kPlain);
    static constexpr s32 kHeadings[4][2] = {{610, 138}, {611, 306}, {612, 410}, {613, 514}};
    for (const auto& heading : kHeadings)
        m->drawMessageNo(context, heading[0], {600.0f, f32(heading[1]), 24.0f, 24.0f}, style);
    for (u32 row = 1; row < kRowNum; ++row) {
        const f32 y = f32(kRowTable[row].mY + 24);
        m->drawMessageNo(context, kRowTable[row].mLabel, {636.0f, y, 24.0f, 24.0f}, style);
        // Rows without a value text return -1 and show only their label; the meters show their
        // value as a bar instead.
        if (const s32 value = getValueMessage(row); value >= 0) {
            sMessage::TextStyle centred = style;
            centred.mFlags = menu::kPlain | menu::kCentreFlag;
            m->drawMessageNo(context, value, {1048.0f, y, 24.0f, 24.0f}, centred);
        }
    }
    const u32 language = m->getLanguage();
    if (mItemNo == 1 && language == 1) {
        m->drawText(context, "Change the inverted control", {114.0f, 610.0f, 24.0f, 24.0f}, style);
        m->drawText(context, "setting for the right stick.", {114.0f, 636.0f, 24.0f, 24.0f}, style);
    } else if (const s32 help = getHelpMessage(); help >= 0) {
        m->drawMessageNo(context, help, {114.0f, 610.0f, 24.0f, 24.0f}, style);
    }
    for (u8 page = 0; page < 2; ++page) {
        sMessage::TextStyle tab = style;
        // The open page's tab is white and the other dark grey.
        tab.mColour = page == mPageNo ? menu::kWhite : menu::kDarkGrey;
        const f32 w = page == 0 && language == 11 ? 14.4f : 24.0f;
        m->drawMessageNo(context, kTabMessage[page], {kTabX[page], kTabY, w, 24.0f}, tab);
    }
}

// The key page's texts: the shared-key warning, the group's action labels and their keys in each set (the
// awaited cell blinks, a shared key is red, fixed cells stay empty), the tabs, the set headings and the mouse
// speed.
void uIdOption00::drawKeyTexts(cTrans* context) {
    sMessage* m = sMessage::spInstance;
    if (!m)
        return;
    sMessage::TextStyle style = menu::style(menu::kWhite, menu::kPlain);
    if (mIsKeyConflict) {
        m->drawMessageNo(context, 1652, {430.0f, 334.0f, 24.0f, 24.0f}, style);
        m->drawMessageNo(context, 67, {640.0f, 422.0f, 24.0f, 24.0f}, style);
    }
    const u32 group = mKeyPageNo;
    for (u32 row = 0; row < kGroupRows[group]; ++row) {
        const f32 y = actionRowY(row);
        m->drawMessageNo(context, kGroupLabel[group][row], {134.0f, y, 24.0f, 24.0f}, style);
        for (u32 set = 0; set < kSetNum; ++set) {
            sMessage::TextStyle cell = style;
            cell.mFlags = menu::kPlain | menu::kCentreFlag;
            const s32 code = mKeyWork[group][set][row];
            // The drawn rows count from 0 and the cursor's rows from 2, hence the offset.
            const bool capturing = mKeyCapture && set == mKeySetNo && row + 2 == mKeyRow[group];
            if (capturing)
                cell.mColour = (menu::kWhite & 0x00FFFFFF) | u32(mBlinkAlpha) << 24;
            else if (set == mConflictSet && code == mConflictCode && isKeyEditable(group, row, set))
                cell.mColour = menu::kRed;
            // Skipped after the colour is chosen and before the name is looked up, so a fixed cell
            // draws no text even though its working code is 0.
            if (!isKeyEditable(group, row, set) && !capturing)
                continue;
            // The awaited cell shows the no-name text in place of its old key; the old code stays
            // in mKeyWork until a new input is accepted.
            const s32 name = capturing ? kNoNameMessage : getKeyNameMessage(u32(code));
            m->drawMessageNo(context, name, {682.0f + 204.0f * f32(set), y, 24.0f, 24.0f}, cell);
        }
    }
    const u32 language = m->getLanguage();
    for (u8 page = 0; page < 2; ++page) {
        sMessage::TextStyle tab = style;
        tab.mColour = page == mPageNo ? menu::kWhite : menu::kDarkGrey;
        m->drawMessageNo(context, kTabMessage[page], {kTabX[page], kTabY, 24.0f, 24.0f}, tab);
    }
    for (u8 g = 0; g < kGroupNum; ++g) {
        sMessage::TextStyle tab = style;
        tab.mColour = g == group ? menu::kWhite : menu::kDarkGrey;
        // The same two languages and width as in the mouse test of updateKeyPage.
        const f32 w = g == 2 && (language == 3 || language == 11) ? 19.2f : 24.0f;
        m->drawMessageNo(context, kGroupTabMessage[g], {kGroupTabX[g], kGroupTabY, w, 24.0f}, tab);
    }
    static constexpr s32 kHeadings[3] = {2320, 2321, 2322};
    for (u32 set = 0; set < kSetNum; ++set)
        m->drawMessageNo(context, kHeadings[set], {680.0f + 204.0f * f32(set), 176.0f, 24.0f, 24.0f}, style);
    m->drawMessageNo(context, 2323, {134.0f, 612.0f, 24.0f, 24.0f}, style);
    // Shows the working speed, so a step is visible at once although the mouse gets it later.
    m->drawNumber(context, mMouseSpeed, {1044.0f, 612.0f, 24.0f, 24.0f}, -1, style, false);
    m->drawMessageNo(context, 598, {134.0f, 654.0f, 24.0f, 24.0f}, style);
}
