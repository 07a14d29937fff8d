/*
 * Runs a settings screen whose rows are buffered: a step changes only the screen's own copy of a
 * value and marks the row dirty, and the settings items or the option record are written later.
 * `update` drives a small state machine (opening fade, running, closing), in which dialogs, the
 * key warning and key capture take the input before the focused part does. Anything that writes is
 * raised as a request flag there and carried out by `move3`, after which the rows are read back.
 * `canDraw` draws from the same buffered values, so edits show before they are applied. The tabs
 * and the two key pages, with their own cells and dirty marks, are built only when `ZE_DX10` is
 * off.
 */
#include "uIdOption01.h"

#include "GameShared.h"
#include "MenuInput.h"
#include "MenuScreen.h"
#include "cTrans.h"
#include "rTexture.h"
#include "sAppItem.h"
#include "sInfoManager.h"
#include "sMessage.h"
#include "sPrim.h"
#include "sResource.h"
#include "sUnit.h"
#include "sVelderMain.h"
#include "sVelderPad.h"
#include "sVelderSound.h"
#include "uFade.h"
#include "uIdOption00.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

ZE_CLASS_DEFINE(uIdOption01, uSprLayout, Unit)

namespace {

constexpr u16 kGraphics = sApp::SectionGraphics, kDisplay = sApp::SectionDisplay,
              kSounds = sApp::SectionSounds, kCpu = sApp::SectionCpu;
// The dialogs cancel on 0x2000 alone, while leaving the screen also accepts bit 8, so the two
// masks are not interchangeable.
constexpr u32 kOption01Decide = 0x4000, kOption01Cancel = 0x2000, kLeave = 0x2008, kOption01Up = 0x10010,
              kOption01Down = 0x40040, kOption01Left = 0x80080, kOption01Right = 0x20020;

struct ChoiceText {
    const char* mpName;
    s32 mMessage;
};
// Keys are the choice names as the settings items spell them, matched exactly. A choice with no
// entry here is still shown: `drawRow` then draws its name as text.
constexpr ChoiceText kChoiceTexts[] = {
    {"DEFAULT", 1546},       {"NONE", 1547},           {"LOW", 1677},       {"MEDIUM", 1678},
    {"HIGH", 1679},          {"BILINEAR", 1554},       {"TRILINEAR", 1555}, {"ANISOTROPIC4X", 1556},
    {"ANISOTROPIC8X", 1557}, {"ANISOTROPIC16X", 1558}, {"DX10", 1691},      {"DX9", 1692}};
/// Offsets of the resolution test's seconds by language.
constexpr f32 kSecondsOffset[13] = {240, 240, 220, 390, 369, 340, 370, 360, 320, 320, 320, 344, 392};

// Hovering takes the focus only on frames in which the mouse moves. Without this test a resting
// pointer would pull the focus back after every key or pad step.
bool mouseMoved() { return pad() && (pad()->mMouseMove[0] != 0 || pad()->mMouseMove[1] != 0); }
bool option01MouseIn(f32 x, f32 y, f32 w, f32 h) {
    return pad() && pad()->isMouseActive() && pad()->isMouseInRect(x, y, w, h);
}

// Action 14 counts wherever the pointer is, so a click on a dialog's "no" satisfies this too. The
// dialogs therefore work out the click on "no" first and exclude it.
bool isConfirm() {
    return (menu::padTrigger() & kOption01Decide) || menu::action(14) || menu::keyTriggered(menu::kKeyEnter);
}
bool isCancel() {
    return (menu::padTrigger() & kOption01Cancel) || menu::action(15) ||
           menu::keyTriggered(menu::kKeyBackspace);
}

/// The item's first group in the order the screen looks them up.
u16 firstGroup(const sApp::Item& item) {
    // An item may carry several section bits, and the first match in this order decides. One with
    // both the display and the CPU bit belongs to display, so a row listing it under `kCpu` would
    // not find it.
    for (u16 group : {kGraphics, kDisplay, kSounds, kCpu}) {
        if (item.getSection() & group)
            return group;
    }
    return 0;
}

bool named(const sApp::Item* item, const char* name) {
    return item && item->getName() && std::strcmp(item->getName(), name) == 0;
}

#if !ZE_DX10
// Both arrays are indexed by page number, with the options page last. The hover test in
// `updateRunning`, the cursor and `drawTabs` share these positions, so a moved tab stays clickable
// where it is drawn.
constexpr s32 kPageTab[3] = {1500, 1502, 2313};
constexpr f32 kPageTabX[3] = {145.0f, 560.0f, 975.0f};
constexpr f32 kPageTabY = 136.0f;
/// The game settings rows of camera speed, camera type, brightness and subtitles.
constexpr u32 kControlOptionRow[uIdOption01::kControlRowNum] = {2, 3, 9, 10};

// Rows are 22 apart: row 5 lies at 188 + 110 = 298. The hover boxes of `updateKeyPage` use the
// same height, so they touch without overlapping.
f32 keyRowY(u32 row) { return 188.0f + 22.0f * f32(row); }
f32 keyCellX(u32 device) { return 682.0f + 204.0f * f32(device); }

#endif

}  // namespace

// A row's index here is its identity in the value and dirty arrays, in the named row constants and
// in literals such as the mode rows 13 to 15 and row 3 in `drawRow`. Inserting or moving a row
// means checking all of them. The three rows without a name live in the option record and must
// stay together, since `readRow` tests them as one range.
const uIdOption01::Row uIdOption01::kRowTable[kRowNum] = {
    {"FPS", kGraphics, 1523},
    {"MSAA", kGraphics, 1524},
    {"HDR", kGraphics, 1526},
    {"TextureFilter", kGraphics, 1527},
    {"TextureDetail", kGraphics, 1528},
    {"ObjectDetail", kGraphics, 1676},
    {"ShadowQuality", kGraphics, 1530},
    {"ShadowResolution", kGraphics, 1531},
    {"MotionBlurQuality", kGraphics, 1532},
    {"EffectDetail", kGraphics, 1525},
    {"EffectQuality", kGraphics, 1533},
    {"EffectVolume", kGraphics, 1559},
    {"Lighting", kGraphics, 1675},
    {"Resolution", kDisplay, 1536},
    {"RefreshRate", kDisplay, 1537},
    {"FullScreen", kDisplay, 1538},
    {"VSYNC", kDisplay, 1539},
    {"AdjustAspect", kDisplay, 1541},
    {"JobThread", kCpu, 1542},
    {"RenderingThread", kCpu, 1543},
    {"SLI", kGraphics, 1529},
    {"FilterQuality", kGraphics, 1689},
#if ZE_DX10
    {"FurQuality", kGraphics, 1688},
#endif
    {nullptr, 0, 1681},
    {nullptr, 0, 640},
    {nullptr, 0, 639},
    {"SeVoiceNum", kSounds, 1544},
    {"ReverbQuality", kSounds, 1545},
};

uIdOption01::uIdOption01(u8 openKind) {
    // The unit lines are hidden while the screen is up. They come back when the closing ends or,
    // if the screen is destroyed earlier, in the destructor.
    setLinesDrawn(false);
    setup();
    mOpenKind = openKind;
}

uIdOption01::~uIdOption01() {
    cResource::replaceRef(mpTexBG);
    setLinesDrawn(true);
}

void uIdOption01::setLinesDrawn(bool drawn) {
    sUnit* units = sUnit::spInstance;
    for (u32 line = 0; units && line < sUnit::kLineNum; ++line) {
        if (line != 26 && line != 27)
            units->getLine(line).setTrans(drawn);
    }
}

bool uIdOption01::setup() {
    loadLayout(kLayoutNumber);
    menu::reloadTexture(mpTexBG, "etc\\option\\option_bg_BM");
    return uSprLayout::setup();
}

void uIdOption01::kill() {
    requestKill();
    menu::killFade(mpFade);
}

// Name and group must both match, and the first item found wins. The result is null without the
// app, without a name or without a match, so callers test it.
sApp::Item* uIdOption01::findItem(const char* name, u16 group) {
    const sApp* app = sApp::spInstance;
    for (u32 n = 0; app && name && n < app->getItemNum(); ++n) {
        sApp::Item* item = app->getItem(n);
        if (item && firstGroup(*item) == group && named(item, name))
            return item;
    }
    return nullptr;
}

// Null also for the rows without a name. `isValueAllowed` and `drawRow` rely on that to recognise
// rows that have no settings item.
sApp::Item* uIdOption01::findItem(u32 id) {
    return id < kRowNum && kRowTable[id].mpName ? findItem(kRowTable[id].mpName, kRowTable[id].mGroup)
                                                : nullptr;
}

// The limit-break and two volume rows read the option record's working copy; the others their settings item.
s32 uIdOption01::readRow(u32 row) {
    const sInfoManager* info = sInfoManager::spInstance;
    if (row >= kLimitBreakRow && row <= kBgmVolumeRow) {
        if (!info)
            return 0;
        // The limit-break row shows the opposite of the stored flag: a set `mIsLimitBreakCancel`
        // reads as 0. `applyRow` inverts it again on the way back, so both places must change
        // together.
        const cInfoConfig::Options& options = info->mConfig.mTmpData;
        return row == kLimitBreakRow ? (options.mIsLimitBreakCancel ? 0 : 1)
               : row == kSeVolumeRow ? s32(options.mSeVolume)
                                     : s32(options.mBgmVolume);
    }
    const sApp::Item* item = findItem(row);
    if (!item || !item->isEnabled())
        return 0;
    switch (item->getKind()) {
    case sApp::Item::KindChoice:
    case sApp::Item::KindFlagChoice:
        // Choice rows hold the index of the choice, not its value. With choice values 1, 2 and 4,
        // a stored 4 reads as 2. A stored value that matches no choice reads as index 0.
        for (u32 i = 0; i < item->getChoiceCount(); ++i) {
            if (item->getChoice(i).mValue == u32(item->getInteger()))
                return s32(i);
        }
        return 0;
    case sApp::Item::KindInteger:
        return item->getInteger();
    case sApp::Item::KindFloat:
        // The cast drops the fraction, so 2.7 reads as 2, and applying the row later writes back a
        // whole number.
        return s32(item->getFloat());
    case sApp::Item::KindOnOff:
        return item->getByte() != 0 ? 1 : 0;
    default:
        return 0;
    }
}

bool uIdOption01::isRowEditable(u32 row) const {
    if (row >= kRowNum)
        return false;
    // The rows kept in the option record have no settings item that could lock them, so they can
    // be changed whatever way the screen was opened.
    if (!kRowTable[row].mpName)
        return true;
    const sApp::Item* item = findItem(row);
    if (!item || !item->isEnabled())
        return false;
    // One display-mode change per apply.
    static constexpr u32 kModeRows[3] = {13, 14, 15};
    // Once one of the three is dirty the other two lock until the commit clears the mark. With row
    // 13 changed, rows 14 and 15 refuse steps while row 13 itself can still be stepped.
    for (u32 mode : kModeRows) {
        if (row == mode) {
            for (u32 other : kModeRows) {
                if (other != row && mRowDirty[other])
                    return false;
            }
        }
    }
    // A screen opened with kind 1 also locks these four items and every item whose extra word is
    // not zero. Locked rows stay visible, with their value in grey.
    if (mOpenKind == 1) {
        for (const char* name : {"ReverbQuality", "SeVoiceNum", "ShadowResolution", "ShadowQuality"}) {
            if (named(item, name))
                return false;
        }
        if (item->getExtra() != 0)
            return false;
    }
    return true;
}

s32 uIdOption01::getChoiceMessage(const char* name) {
    for (const ChoiceText& text : kChoiceTexts) {
        if (name && std::strcmp(text.mpName, name) == 0)
            return text.mMessage;
    }
    return -1;
}

// The voice-count row's range is 48 to 64 whatever its item's own; choice rows step over their choice
// indexes.
bool uIdOption01::getRange(u32 row, s32& min, s32& max) const {
    // Both ends are inclusive and in the units of `mRowValue`, which for a choice row means
    // indexes. False tells `stepRow` to leave the row alone.
    if (row == kLimitBreakRow) {
        min = 0;
        max = 1;
        return true;
    }
    if (row == kSeVolumeRow || row == kBgmVolumeRow) {
        min = 0;
        max = 100;
        return true;
    }
    const sApp::Item* item = findItem(row);
    if (!item)
        return false;
    // Tested before the kind, because the integer case below would otherwise hand out the item's
    // own limits.
    if (named(item, "SeVoiceNum")) {
        min = 48;
        max = 64;
        return true;
    }
    switch (item->getKind()) {
    case sApp::Item::KindChoice:
    case sApp::Item::KindFlagChoice:
        min = 0;
        // Four choices give 0 to 3. An empty list gives a maximum of -1, which the next line turns
        // into a refusal.
        max = s32(item->getChoiceCount()) - 1;
        return max >= 0;
    case sApp::Item::KindInteger:
        min = item->getIntegerMin();
        max = item->getIntegerMax();
        return max >= min;
    case sApp::Item::KindFloat:
        min = s32(item->getFloatMin());
        max = s32(item->getFloatMax());
        return max >= min;
    case sApp::Item::KindOnOff:
        min = 0;
        max = 1;
        return true;
    default:
        return false;
    }
}

// Choice rows pass an index, which is bounds-checked and then turned into the choice's value,
// since that is what the item judges. A float item is asked only whether it is enabled.
bool uIdOption01::isValueAllowed(u32 row, s32 value) const {
    const sApp::Item* item = findItem(row);
    if (!item)
        return true;
    switch (item->getKind()) {
    case sApp::Item::KindChoice:
    case sApp::Item::KindFlagChoice:
        return value >= 0 && u32(value) < item->getChoiceCount() &&
               item->isAllowed(s32(item->getChoice(u32(value)).mValue));
    case sApp::Item::KindFloat:
        return item->isEnabled();
    default:
        return item->isAllowed(value);
    }
}

// One changed row into its settings item, or into the option record (marked to be saved) for the limit-break
// and volume rows. The rows from the voice count on play the decide sound at the next update.
void uIdOption01::applyRow(u32 row) {
    if (row == kLimitBreakRow || row == kSeVolumeRow || row == kBgmVolumeRow) {
        // Without the info manager nothing is written, and the dirty mark is already gone by then,
        // so the change is dropped and the read-back in `move3` shows 0.
        if (sInfoManager* info = sInfoManager::spInstance) {
            const s32 value = mRowValue[row];
            if (row == kLimitBreakRow)
                info->setLimitBreakCancel(value ? 0 : 1);
            else if (row == kSeVolumeRow)
                info->setSeVolume(u32(value));
            else
                info->setBgmVolume(u32(value));
            menu::locked([](sInfoManager& i) { i.mConfigChange |= sInfoManager::kChangeSave; });
        }
        return;
    }
    if (row >= kVoiceNumRow)
        mIsDecideSeReq = 1;
    sApp::Item* item = findItem(row);
    if (!item)
        return;
    const s32 value = mRowValue[row];
    switch (item->getKind()) {
    case sApp::Item::KindChoice:
    case sApp::Item::KindFlagChoice:
        // An index outside the list leaves the item untouched. The check has to come before
        // `getChoice`, which is called with this index below.
        if (value < 0 || u32(value) >= item->getChoiceCount())
            return;
        // Kept so that an unconfirmed resolution can be put back.
        if (row == kResolutionRow)
            mOldResolution = readRow(row);
        // The index becomes the choice's value again. From here on `readRow` returns the new
        // choice, so the old resolution has to be taken before this line.
        item->setInteger(s32(item->getChoice(u32(value)).mValue));
        break;
    case sApp::Item::KindInteger:
        item->setInteger(value);
        break;
    case sApp::Item::KindFloat:
        item->setFloat(f32(value));
        break;
    case sApp::Item::KindOnOff:
        item->setByte(u8(value != 0 ? 1 : 0));
        break;
    default:
        break;
    }
}

void uIdOption01::reloadRow(u32 row) {
    // The reset is called for each of the three record rows in turn. It has to precede the read,
    // so that the buffered value is the default and not the earlier setting.
    if (row >= kLimitBreakRow && row <= kBgmVolumeRow) {
        if (sInfoManager* info = sInfoManager::spInstance)
            info->resetOptions(4);
        mRowValue[row] = readRow(row);
        return;
    }
    sApp::Item* item = findItem(row);
    // A row that cannot be edited now keeps its value when the defaults are restored. With one
    // display-mode row dirty, the other two are skipped for that reason.
    if (!item || !isRowEditable(row))
        return;
    if (sApp* app = sApp::spInstance)
        app->applyConfigDefault(*item);
    mRowValue[row] = readRow(row);
}

// Runs the requests the update made: restore defaults (a changed resolution starts its 15-second test), the
// key pages' commits, and the options' commit, after which every row is read back.
void uIdOption01::move3() {
    menu::forgetEndedFade(mpFade);
    if (mIsReloadReq) {
        // Taken before the loop overwrites it: this is the only record of the resolution to go
        // back to if the test is not confirmed.
        const s32 resolution = mRowValue[kResolutionRow];
        for (u32 row = 0; row < kRowNum; ++row)
            reloadRow(row);
        if (mRowValue[kResolutionRow] != resolution) {
            mOldResolution = resolution;
            mIsModeTest = 1;
            mModeTestTime = kModeTestSeconds;
        }
        mIsReloadReq = 0;
    }
#if !ZE_DX10
    if (mKeyCommitReq) {
        // Each store call writes just the cells marked dirty, so a request raised when nothing was
        // changed writes no binding.
        for (u32 device = 0; device < kDeviceNum; ++device)
            storeKeyBindings(device);
        mKeyCommitReq = 0;
    }
    if (mControlCommitReq) {
        for (u32 device = 0; device < kDeviceNum; ++device)
            storeControlSettings(device);
        mControlCommitReq = 0;
    }
#endif
    if (mCommitReq) {
        for (u32 row = 0; row < kRowNum; ++row) {
            if (!mRowDirty[row])
                continue;
            // The mark is cleared before the write, so each change is applied once, and rows whose
            // item is not found do not stay dirty and block leaving.
            mRowDirty[row] = 0;
            applyRow(row);
        }
        // Read back only after all writes, so the rows show what the items really hold, including
        // a value an item did not take over.
        for (u32 row = 0; row < kRowNum; ++row)
            mRowValue[row] = readRow(row);
        menu::locked([](sInfoManager& info) { info.mConfig.applyLimitBreakCancel(); });
        mCommitReq = 0;
    }
}

// Once at the first frame: every row read and kept as its opening value, the save mark cleared, the key
// pages' bindings loaded, and the options page's items shown.
void uIdOption01::onFirstFrame() {
    setRnoPhase(0, 0);
    for (u32 row = 0; row < kRowNum; ++row) {
        // The opening value is what the apply dialog's "no" puts back, so both copies start equal
        // and the row starts unmarked.
        mRowValue[row] = mRowValueOrigin[row] = readRow(row);
        mRowDirty[row] = 0;
    }
    menu::locked([](sInfoManager& info) { info.mConfigChange &= ~sInfoManager::kChangeSave; });
#if !ZE_DX10
    for (u32 device = 0; device < kDeviceNum; ++device) {
        loadKeyBindings(device);
        loadControlSettings(device);
    }
#endif
    // Everything is hidden first and just the fixed frame parts are switched on here. The cursor,
    // arrows, highlight and scroll parts are placed and shown by `updateItems` from the first
    // running frame.
    setItemsDisp(false);
    for (u32 i : {0u, 1u, 2u, 3u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u, 15u, 42u, 43u})
        setItemDisp(i, true);
    mScrollTop = 0;
    mScrollY = 0.0f;
}

// Each frame: waits for the opening fade, runs the screen, then on leaving marks the settings step done and
// lets the move lines draw again.
void uIdOption01::update() {
    if (!menu::beginUpdate(*this))
        return;
    // State 0 waits for the opening fade, 1 runs the screen and 2 closes it. In state 2, step 0
    // passes one frame, step 1 waits for a fade and reports the end, and step 2 idles until the
    // screen is removed.
    const u32 state = getRnoByte(1), step = getRnoByte(2);
    const bool fadeDone = !mpFade || mpFade->mIsEnd;
    switch (state) {
    case 0:
        if (mpFade && !fadeDone)
            break;
        menu::killFade(mpFade);
        setRnoPhase(1, 0);
        break;
    case 1:
        updateRunning();
        break;
    case 2:
        if (step == 0) {
            setRnoPhase(2, 1);
        } else if (step == 1 && fadeDone) {
            // Raised in step 1 alone, so the flow that watches the flag is told once for each
            // closing.
            gSettingStepDone = 1;
            mIsEnd = 1;
            setLinesDrawn(true);
            setRnoPhase(2, 2);
        } else if (step == 2) {
            setLinesDrawn(true);
        }
        break;
    default:
        break;
    }
}

void uIdOption01::updateDialogChoices(f32 y) {
    // Cleared first, so with no mouse active neither word counts as pointed at and the dialog
    // answers to keys and pad only.
    mIsOnYes = mIsOnNo = 0;
    sMessage* m = sMessage::spInstance;
    if (!m || !pad() || !pad()->isMouseActive())
        return;
    const auto over = [&](s32 message, f32 x) {
        // The hit box is measured from the message itself, so it fits every language, then grown
        // by 4 at the sides and 2 above and below. The `x` values, and the `y` handed in, must
        // match where `canDraw` draws the two words: 484 for the questions, 468 for the resolution
        // test.
        sMessage::Box box;
        m->getMessageLengthOffset(message, 0, box, {x, y, 20.0f, 20.0f}, menu::kPlain);
        return pad()->isMouseInRect(box.x - 4.0f, box.y - 2.0f, box.w + 8.0f, box.h + 4.0f);
    };
    mIsOnYes = over(751, 512.0f) ? 1 : 0;
    mIsOnNo = over(752, 688.0f) ? 1 : 0;
}

// Each frame while the screen runs. An open dialog takes the input: apply the changes (a new resolution then
// starts its test), restore defaults, or keep the tested resolution; on a key page the shared-key warning or
// a key capture. Otherwise the mouse picks the focus, leave is tested, and the focused part updates.
void uIdOption01::updateRunning() {
    // A sound asked for during an earlier frame, by a restore or by an applied row, is played here
    // once.
    if (mIsDecideSeReq) {
        menu::playSound(menu::kSoundDecide);
        mIsDecideSeReq = 0;
    }
    const bool dialog = mIsApplyAsk || mIsResetAsk || mIsModeTest;
    if (uSprMap* plate = getItem(41)) {
        plate->mIsDisp = dialog ? 1 : 0;
        // The top byte is the alpha: it is set to 245 and the authored colour below it is kept.
        plate->mColor = (plate->mColor & 0x00FFFFFF) | 245u << 24;
        plate->mPrio = 8;
    }
    // Apply on leaving: yes commits, no puts every row back to its value at opening; either way the screen
    // goes.
    if (mIsApplyAsk) {
        updateDialogChoices(484.0f);
        // Over "no", the same click also passes `isConfirm`, so this flag has to veto the yes
        // branch and select the other one.
        const bool discard = mIsOnNo && menu::action(14);
        if (isConfirm() && !discard) {
            mCommitReq = 1;
            // The commit and the test are requested together. `mIsLeaving` is set as well, but the
            // open test returns before the leave check, so the screen goes only after the test has
            // ended.
            if (mRowDirty[kResolutionRow]) {
                mIsModeTest = 1;
                mModeTestTime = kModeTestSeconds;
            }
            mIsApplyAsk = 0;
            mIsLeaving = 1;
            menu::playSound(menu::kSoundDecide);
        } else if (isCancel() || discard) {
            mIsApplyAsk = 0;
            mIsLeaving = 1;
            menu::playSound(menu::kSoundCancel);
            // With values restored and marks cleared, the next frame's `leave` finds nothing
            // changed and closes the screen without asking again.
            for (u32 row = 0; row < kRowNum; ++row) {
                mRowValue[row] = mRowValueOrigin[row];
                mRowDirty[row] = 0;
            }
        }
        return;
    }
    // Restore defaults: the reload runs at the next `move3`.
    if (mIsResetAsk) {
        updateDialogChoices(484.0f);
        const bool no = mIsOnNo && menu::action(14);
        if (isConfirm() && !no) {
            mIsReloadReq = 1;
            mIsDecideSeReq = 1;
            mIsResetAsk = 0;
        } else if (isCancel() || no) {
            mIsResetAsk = 0;
            menu::playSound(menu::kSoundCancel);
        }
        return;
    }
    // The resolution test: yes keeps it, no ends the count at once; when the 15 seconds run out the old
    // resolution is committed again.
    if (mIsModeTest) {
        updateDialogChoices(468.0f);
        const bool no = mIsOnNo && menu::action(14);
        if (isConfirm() && !no) {
            mIsModeTest = 0;
            menu::playSound(menu::kSoundDecide);
            return;
        }
        // Refusing sets the time to zero and falls through, so the countdown check below puts the
        // old resolution back in this same frame.
        if (isCancel() || no) {
            mModeTestTime = 0.0f;
            menu::playSound(menu::kSoundCancel);
        }
        // The delta counts thirtieths of a second, so 450 units use up the 15 seconds.
        mModeTestTime -= getDeltaTime() / 30.0f;
        if (mModeTestTime <= 0.0f) {
            mIsModeTest = 0;
            // `mOldResolution` is a choice index like the row value, so the old mode takes the
            // ordinary path: marked dirty, then written by `applyRow` on the commit.
            mRowValue[kResolutionRow] = mOldResolution;
            mRowDirty[kResolutionRow] = 1;
            mCommitReq = 1;
        }
        return;
    }
#if !ZE_DX10
    // The warning holds all input until it is confirmed. `updateItems` still runs so that the
    // blink goes on, as it does during a capture.
    if (mIsKeyConflict) {
        if (isConfirm()) {
            mIsKeyConflict = 0;
            menu::playSound(menu::kSoundDecide);
        }
        updateItems();
        return;
    }
    if (mKeyCapture) {
        updateKeyCapture();
        updateItems();
        return;
    }
#endif
    // The mouse over a tab, the rows or the buttons moves the focus there.
    const u8 focus = mFocus;
#if !ZE_DX10
    // Moving the pointer onto another tab switches the page without a click. `changePage` stands
    // last in the condition because it has effects: it runs only on a hit, and a refusal leaves
    // the focus where it was.
    for (u8 page = 0; page <= kPageOptions; ++page) {
        if (mouseMoved() && page != mPageNo &&
            option01MouseIn(kPageTabX[page] - 4.0f, kPageTabY - 2.0f, 240.0f, 24.0f) && changePage(page))
            mFocus = 1;
    }
    if (mPageNo == kPageOptions)
#endif
    {
        if (mouseMoved() && option01MouseIn(80.0f, 179.0f, 1120.0f, 384.0f))
            mFocus = 2;
        else if (mouseMoved() && option01MouseIn(80.0f, 608.0f, 1120.0f, 64.0f))
            mFocus = 3;
    }
    if (mFocus != focus)
        menu::playSound(menu::kSoundCursor);
    // `mIsLeaving` joins the cancel inputs here, so the leave button and an answered apply dialog
    // end up in the same `leave` as the cancel key.
    if (((menu::padTrigger() & kLeave) || menu::action(15) || menu::keyTriggered(menu::kKeyBackspace)) ||
        mIsLeaving) {
        leave();
        return;
    }
#if !ZE_DX10
    // On a key page any focus but 1 goes to the key rows, so only the options page tells rows from
    // buttons. With `ZE_DX10` on, just the last test remains.
    if (mFocus == 1)
        updateTabs();
    else if (mPageNo != kPageOptions)
        updateKeyPage();
    else
#endif
        if (mFocus == 2)
        updateRows();
    else
        updateButtons();
    updateItems();
}

void uIdOption01::leave() {
    // When the flag is set, whoever set it has already played a sound, so only a direct press of a
    // leave input sounds here.
    if (!mIsLeaving)
        menu::playSound(menu::kSoundDecide);
    mIsLeaving = 0;
#if !ZE_DX10
    // A key page is left once no key is bound twice.
    if (mPageNo != kPageOptions) {
        // True means that no conflict was found. Otherwise the check has itself raised the
        // warning, and the page stays open for the key to be changed.
        if (findKeyConflict())
            leavePage();
        return;
    }
#endif
    // Three outcomes: no changes leaves at once; a dirty row has set `mIsLeaveBlocked` and opens
    // the apply question; a running resolution test alone does neither.
    if (checkItemsUnchanged()) {
        leavePage();
    } else if (mIsLeaveBlocked) {
        mIsLeaveBlocked = 0;
        mIsApplyAsk = 1;
    }
}

// Besides its result this sets `mIsLeaveBlocked` when a row is dirty. A caller that only wants the
// answer, such as `changePage`, has to clear it again.
bool uIdOption01::checkItemsUnchanged() {
    for (u8 flag : mRowDirty) {
        if (flag) {
            mIsLeaveBlocked = 1;
            return false;
        }
    }
    return !mIsModeTest;
}

u8 uIdOption01::leavePage() {
    // Starts the closing state. The requests raised below are served by `move3`, so they are
    // written although the screen no longer takes input.
    setRnoPhase(2, 0);
#if ZE_DX10
    mCommitReq = 1;
    return 2;
#else
    if (mPageNo == kPageOptions) {
        mCommitReq = 1;
    } else {
        mKeyCommitReq = 1;
        mControlCommitReq = 1;
    }
    return mPageNo;
#endif
}

#if !ZE_DX10
namespace {

/// Bit d: device d binds the action.
constexpr u8 kActionBindable[uIdOption01::kActionNum] = {7, 7, 7, 7, 7, 7, 7, 1, 3, 1, 4,
                                                         3, 3, 6, 6, 3, 1, 6, 6, 4, 4, 4};
// Read like the table above: 3 is binary 011, so devices 0 and 1 bind the action and device 2 has
// no cell for it.
constexpr u8 kFurtherBindable[uIdOption01::kFurtherNum] = {1, 3, 7, 3, 1, 1, 1, 1};

}  // namespace

// The device's bit is shifted down and tested: action 10 holds 4, so device 2 gives 4 >> 2 = 1 and
// devices 0 and 1 give 0. The bounds come first, so any index may be passed.
bool uIdOption01::isActionBindable(u32 device, u32 action) {
    return device < kDeviceNum && action < kActionNum && (kActionBindable[action] >> device & 1) != 0;
}

bool uIdOption01::isFurtherBindable(u32 device, u32 action) {
    return device < kDeviceNum && action < kFurtherNum && (kFurtherBindable[action] >> device & 1) != 0;
}

void uIdOption01::loadKeyBindings(u32 device) {
    device &= 0xFF;
    const sInfoManager* info = sInfoManager::spInstance;
    if (!info || device >= kDeviceNum)
        return;
    // Cells the device does not bind are skipped and keep what they held. The conflict search, the
    // marks and the drawing all skip the same cells.
    for (u32 i = 0; i < kActionNum; ++i) {
        if (isActionBindable(device, i))
            mKeyBind[device][i] = s32(info->mConfig.mTmpData.mKeyA[device][i]);
    }
}

void uIdOption01::loadControlSettings(u32 device) {
    device &= 0xFF;
    const sInfoManager* info = sInfoManager::spInstance;
    if (!info)
        return;
    const cInfoConfig::Options& options = info->mConfig.mTmpData;
    for (u32 i = 0; device < kDeviceNum && i < kFurtherNum; ++i) {
        if (isFurtherBindable(device, i))
            mFurtherBind[device][i] = s32(options.mKeyB[device][i]);
    }
    // The control slots are fixed as camera speed, camera type, brightness, subtitles, limit
    // break. `kControlOptionRow` and the switch in `storeControlSettings` use the same order. They
    // belong to no device, so loading each device simply reads them again.
    mControl[0] = s32(options.mCamSpeed);
    mControl[1] = s32(options.mCamType);
    mControl[2] = s32(options.mBrightness);
    mControl[3] = options.mIsSubtitle ? 1 : 0;
    mControl[4] = options.mIsLimitBreakCancel ? 0 : 1;
}

void uIdOption01::storeKeyBindings(u32 device) {
    device &= 0xFF;
    if (device >= kDeviceNum)
        return;
    for (u32 i = 0; i < kActionNum; ++i) {
        if (!mKeyBindDirty[device][i])
            continue;
        mKeyBindDirty[device][i] = 0;
        // Only the low 16 bits are stored: a cell holding -1 is written as 0xFFFF.
        const u32 code = u32(mKeyBind[device][i]) & 0xFFFF;
        menu::locked([&](sInfoManager& info) {
            info.mConfig.mTmpData.mKeyA[device][i] = code;
            info.mConfigChange |= sInfoManager::kChangeAll;
        });
        menu::locked([](sInfoManager& info) { info.mConfigChange |= sInfoManager::kChangeSave; });
    }
}

void uIdOption01::storeControlSettings(u32 device) {
    device &= 0xFF;
    for (u32 i = 0; device < kDeviceNum && i < kFurtherNum; ++i) {
        if (!mFurtherBindDirty[device][i] || !isFurtherBindable(device, i))
            continue;
        const u32 code = u32(mFurtherBind[device][i]) & 0xFFFF;
        menu::locked([&](sInfoManager& info) {
            info.mConfig.mTmpData.mKeyB[device][i] = code;
            info.mConfigChange |= sInfoManager::kChangeAll;
        });
        mFurtherBindDirty[device][i] = 0;
        menu::locked([](sInfoManager& info) { info.mConfigChange |= sInfoManager::kChangeSave; });
    }
    // The controls are shared by all devices, but this runs once per device. The first call clears
    // the marks, so the later ones find nothing left to write.
    for (u32 k = 0; k < kControlNum; ++k) {
        if (!mControlDirty[k])
            continue;
        mControlDirty[k] = 0;
        menu::locked([](sInfoManager& info) { info.mConfigChange |= sInfoManager::kChangeSave; });
        const s32 value = mControl[k];
        // The limit-break setting reaches the record through its options row only.
        menu::locked([k, value](sInfoManager& info) {
            cInfoConfig::Options& options = info.mConfig.mTmpData;
            switch (k) {
            case 0:
                options.mCamSpeed = u32(value);
                info.mConfigChange |= sInfoManager::kChangeCamSpeed;
                break;
            case 1:
                options.mCamType = u32(value);
                info.mConfigChange |= sInfoManager::kChangeCamType;
                break;
            case 2:
                options.mBrightness = u32(value);
                info.mConfigChange |= sInfoManager::kChangeBrightness;
                break;
            case 3:
                options.mIsSubtitle = value != 0 ? 1 : 0;
                info.mConfigChange |= sInfoManager::kChangeSubtitle;
                break;
            default:
                break;
            }
        });
    }
}

// Checked when a key page is left: actions against actions, further actions against further actions, then
// the two against each other, on each device; the first pair found is the one the warning names.
bool uIdOption01::findKeyConflict() {
    // `hit` records the pair for the warning and returns false, so each `return hit(...)` both
    // raises the warning and ends the search. True at the end means no conflict, in spite of the
    // name.
    const auto hit = [this](s32 key, u32 device) {
        mIsKeyConflict = 1;
        mConflictKey = key;
        mConflictDevice = u8(device);
        return false;
    };
    for (u32 i = 0; i + 1 < kActionNum; ++i) {
        for (u32 j = i + 1; j < kActionNum; ++j) {
            // Codes are compared within one device only, so the same code on two devices is no
            // conflict. No code is exempt, so two cells holding the same code without a name count
            // as a pair.
            for (u32 d = 0; d < kDeviceNum; ++d) {
                if (isActionBindable(d, i) && isActionBindable(d, j) && mKeyBind[d][i] == mKeyBind[d][j])
                    return hit(mKeyBind[d][i], d);
            }
        }
    }
    for (u32 i = 0; i + 1 < kFurtherNum; ++i) {
        for (u32 j = i + 1; j < kFurtherNum; ++j) {
            for (u32 d = 0; d < kDeviceNum; ++d) {
                if (isFurtherBindable(d, i) && isFurtherBindable(d, j) &&
                    mFurtherBind[d][i] == mFurtherBind[d][j])
                    return hit(mFurtherBind[d][i], d);
            }
        }
    }
    for (u32 i = 0; i < kActionNum; ++i) {
        for (u32 j = 0; j < kFurtherNum; ++j) {
            for (u32 d = 0; d < kDeviceNum; ++d) {
                if (isActionBindable(d, i) && isFurtherBindable(d, j) && mKeyBind[d][i] == mFurtherBind[d][j])
                    return hit(mKeyBind[d][i], d);
            }
        }
    }
    return true;
}

bool uIdOption01::isKeyUsedTwice(s32 key, u32 device) const {
    u32 count = 0;
    // The asked cell is counted as well, hence the threshold of 2. The same bindable tests as in
    // `findKeyConflict` keep the red marks in step with the warning.
    for (u32 i = 0; i < kActionNum; ++i)
        count += isActionBindable(device, i) && mKeyBind[device][i] == key ? 1 : 0;
    for (u32 i = 0; i < kFurtherNum; ++i)
        count += isFurtherBindable(device, i) && mFurtherBind[device][i] == key ? 1 : 0;
    return count >= 2;
}

bool uIdOption01::isKeyCellBindable(u8 page, u32 row, u32 device) {
    return page == kPageKeys ? isActionBindable(device, row)
                             : page == kPageFurther && isFurtherBindable(device, row);
}

// Null for the control rows and the restore row. `drawKeyPage` uses this to tell a control row
// from a key row, so a cell must not be handed out for them. Whether the device binds the action
// is not checked here.
s32* uIdOption01::getKeyCell(u8 page, u32 row, u32 device) {
    if (device >= kDeviceNum)
        return nullptr;
    if (page == kPageKeys && row < kActionNum)
        return &mKeyBind[device][row];
    if (page == kPageFurther && row < kFurtherNum)
        return &mFurtherBind[device][row];
    return nullptr;
}

// Leaving the options page needs every row unchanged; leaving a key page needs no key bound twice, and
// requests its commits.
bool uIdOption01::changePage(u8 page) {
    if (page == mPageNo || page > kPageOptions)
        return false;
    if (mPageNo == kPageOptions) {
        // With unapplied rows the change is refused with a sound and no question is asked, so the
        // blocked flag just raised is taken back.
        if (!checkItemsUnchanged()) {
            mIsLeaveBlocked = 0;
            menu::playSound(menu::kSoundCancel);
            return false;
        }
    } else if (!findKeyConflict()) {
        menu::playSound(menu::kSoundCancel);
        return false;
    } else {
        // The stores run in the next `move3`, after the page number has changed. That works
        // because they go through the cells of both key pages and not through those of the current
        // one.
        mKeyCommitReq = 1;
        mControlCommitReq = 1;
    }
    menu::playSound(menu::kSoundDecide);
    mPageNo = page;
    return true;
}

void uIdOption01::updateTabs() {
    const bool right = (menu::padRepeat() & kOption01Right) || menu::keyTriggered(menu::kKeyRight);
    const bool left = (menu::padRepeat() & kOption01Left) || menu::keyTriggered(menu::kKeyLeft);
    if (right && mPageNo < kPageOptions)
        changePage(u8(mPageNo + 1));
    else if (left && mPageNo > 0)
        changePage(u8(mPageNo - 1));
    else if ((menu::padRepeat() & kOption01Down) || menu::keyTriggered(menu::kKeyDown)) {
        // On a key page this focus goes to the key rows, on the options page to the option rows.
        mFocus = 2;
        menu::playSound(menu::kSoundCursor);
    }
}

void uIdOption01::stepControl(u32 setting, s32 direction) {
    const uIdOption00::Row& range = uIdOption00::kRowTable[kControlOptionRow[setting]];
    s32 value = mControl[setting] + direction;
    // A held range stops at its ends: a step beyond the maximum gives the maximum again, which
    // sounds but marks nothing. The other ranges come round to the opposite end.
    if (range.mIsHeld)
        value = std::clamp(value, range.mMin, range.mMax);
    else if (value > range.mMax)
        value = range.mMin;
    else if (value < range.mMin)
        value = range.mMax;
    menu::playSound(menu::kSoundCursor);
    if (value != mControl[setting]) {
        mControl[setting] = value;
        mControlDirty[setting] = 1;
    }
}

void uIdOption01::restoreKeyDefaults(u8 page) {
    // Actions 0-10 and 11-21 are the game settings' first two action groups, the further actions its third.
    for (u32 device = 0; device < kDeviceNum; ++device) {
        const u32 count = page == kPageKeys ? kActionNum : kFurtherNum;
        for (u32 row = 0; row < count; ++row) {
            if (!isKeyCellBindable(page, row, device))
                continue;
            // Actions run through two groups of 11: row 13 is row 2 of group 1, as 13 / 11 = 1 and
            // 13 % 11 = 2.
            const u32 entry = page == kPageKeys ? uIdOption00::getKeyEntry(row / 11, row % 11)
                                                : uIdOption00::getKeyEntry(2, row);
            // The pad system is called with the device number plus one, so device 0 is its set 1.
            // Without a pad system the cells are still marked.
            if (sVelderPad* p = pad())
                p->resetKeyAssign(device + 1, entry);
            (page == kPageKeys ? mKeyBindDirty[device][row] : mFurtherBindDirty[device][row]) = 1;
        }
    }
    // The record takes its defaults before the cells are loaded from it below. In the other order
    // the page would go on showing the old keys.
    menu::locked([page](sInfoManager& info) {
        info.mConfig.setDefaults(page == kPageKeys ? 2 : 3);
        info.mConfigChange |= sInfoManager::kChangeAll;
    });
    for (u32 device = 0; device < kDeviceNum; ++device) {
        if (page == kPageKeys)
            loadKeyBindings(device);
        else
            loadControlSettings(device);
    }
    mIsKeyConflict = 0;
    mConflictKey = -1;
}

// A key page's rows: up from the first row goes to the tabs; left and right change the device on a key row
// and the value on a control row; decide restores the defaults on the last row or awaits a key for the cell.
void uIdOption01::updateKeyPage() {
    const u8 page = mPageNo;
    // A reference into the per-page array: each key page remembers its own row when the tabs
    // switch between them.
    u8& row = mKeyRow[page];
    const u32 restoreRow = getKeyRowNum(page);
    const bool down = (menu::padRepeat() & kOption01Down) || menu::keyTriggered(menu::kKeyDown);
    const bool up = (menu::padRepeat() & kOption01Up) || menu::keyTriggered(menu::kKeyUp);
    const s32 step = ((menu::padRepeat() & kOption01Right) || menu::keyTriggered(menu::kKeyRight)) ? 1
                     : ((menu::padRepeat() & kOption01Left) || menu::keyTriggered(menu::kKeyLeft)) ? -1
                                                                                                   : 0;
    // Handled before the row is stepped, so the unsigned row number below never goes under zero.
    if (up && row == 0) {
        mFocus = 1;
        menu::playSound(menu::kSoundCursor);
        return;
    }
    u8 next = row;
    if (down && row < restoreRow)
        ++next;
    else if (up)
        --next;
    // The pointer picks row and device together, from a box 184 wide that reaches from 90 left of
    // the cell's x to 94 right of it. A key step in the same frame takes precedence.
    for (u32 r = 0; !down && !up && mouseMoved() && r <= restoreRow; ++r) {
        for (u32 device = 0; device < kDeviceNum; ++device) {
            if (option01MouseIn(keyCellX(device) - 90.0f, keyRowY(r), 184.0f, 22.0f) &&
                (r != next || device != mKeyDevice)) {
                next = u8(r);
                mKeyDevice = u8(device);
                menu::playSound(menu::kSoundCursor);
            }
        }
    }
    // A row move uses the frame; nothing else happens until the next one.
    if (next != row) {
        row = next;
        mBlinkAlpha = 191;
        mBlinkVal = 8;
        if (down || up)
            menu::playSound(menu::kSoundCursor);
        return;
    }
    // Rows below `controls` hold one cell per device and rows from there to the restore row hold a
    // single value. On the first key page there are no control rows, so the two limits coincide.
    const u32 controls = page == kPageFurther ? kFurtherNum : restoreRow;
    if (step != 0 && row < controls) {
        // The device count is added before the step so that going left wraps: from device 0 with
        // three devices, 0 + 3 - 1 = 2.
        mKeyDevice = u8((mKeyDevice + kDeviceNum + u32(step)) % kDeviceNum);
        menu::playSound(menu::kSoundCursor);
    } else if (step != 0 && row < restoreRow) {
        stepControl(row - controls, step);
    }
    if (!isConfirm())
        return;
    if (row == restoreRow) {
        menu::playSound(menu::kSoundDecide);
        restoreKeyDefaults(page);
    } else if (row < controls && isKeyCellBindable(page, row, mKeyDevice)) {
        menu::playSound(menu::kSoundDecide);
        mKeyCapture = 1;
        // The wait gives the press that opened the capture time to end, so that it is not taken as
        // the new key.
        mCaptureTimer = kCaptureFrames;
    }
}

// Each frame while a key is awaited: after the capture wait, the first input pressed is bound; pressing the
// cell's own key again cancels. A new key clears the shared-key mark once that key is left only once.
void uIdOption01::updateKeyCapture() {
    const u32 row = mKeyRow[mPageNo], device = mKeyDevice;
    s32* cell = getKeyCell(mPageNo, row, device);
    if (!cell) {
        mKeyCapture = 0;
        return;
    }
    if (mCaptureTimer > 0.0f) {
        mCaptureTimer -= sVelderMain::getStepDelta();
        return;
    }
    // No input yet returns 0, and the capture stays open for another frame.
    const u32 code = uIdOption00::readCapturedInput();
    if (code == 0)
        return;
    // Tested before the binding, so the cell is neither rewritten nor marked dirty.
    if (s32(code) == *cell) {
        mKeyCapture = 0;
        menu::playSound(menu::kSoundCancel);
    } else if (uIdOption00::isCapturedInputDown()) {
        *cell = s32(code);
        (mPageNo == kPageKeys ? mKeyBindDirty[device][row] : mFurtherBindDirty[device][row]) = 1;
        mKeyCapture = 0;
        menu::playSound(menu::kSoundDecide);
        if (!isKeyUsedTwice(mConflictKey, mConflictDevice))
            mConflictKey = -1;
    }
}

void uIdOption01::updateKeyItems() {
    const bool keyPage = mPageNo != kPageOptions;
    for (u32 i : {16u, 17u, 34u, 35u, 36u, 37u})
        setItemDisp(i, false);
    for (u32 i : {18u, 20u, 21u, 24u, 25u, 26u, 27u, 32u})
        setItemDisp(i, !keyPage);
    // With the focus on the tabs the cursor stands 18 left of the current tab. Otherwise it stands
    // beside the current key row.
    const f32 x = mFocus == 1 ? kPageTabX[mPageNo] - 18.0f : 104.0f;
    const f32 y = mFocus == 1 ? kPageTabY + 12.0f : keyRowY(mKeyRow[mPageNo < 2 ? mPageNo : 0]) + 10.0f;
    for (u32 i = 38; i <= 40; ++i) {
        setItemDisp(i, true);
        if (uSprMap* part = getItem(i)) {
            part->mPosHDTV.mX = s32(x);
            part->mPosHDTV.mY = s32(y);
        }
    }
}

void uIdOption01::drawTabs(cTrans* context) {
    sMessage* m = sMessage::spInstance;
    sMessage::TextStyle style;
    style.mFlags = menu::kPlain;
    for (u8 page = 0; page <= kPageOptions; ++page) {
        style.mColour = page == mPageNo ? menu::kWhite : menu::kDarkGrey;
        m->drawMessageNo(context, kPageTab[page], {kPageTabX[page], kPageTabY, 20.0f, 20.0f}, style);
    }
}

// A key page's texts: the shared-key warning, the device headings, each row's label and the bindings of the
// devices that bind it; the awaited cell blinks and a key bound twice is red. Control rows show their value.
void uIdOption01::drawKeyPage(cTrans* context) {
    sMessage* m = sMessage::spInstance;
    sMessage::TextStyle style = menu::style(menu::kWhite, menu::kPlain);
    // The warning does not replace the page: the bindings are still drawn after it, with the
    // shared ones in red.
    if (mIsKeyConflict) {
        m->drawMessageNo(context, 1652, {430.0f, 334.0f, 20.0f, 20.0f}, style);
        m->drawMessageNo(context, 67, {640.0f, 422.0f, 20.0f, 20.0f}, style);
    }
    static constexpr s32 kHeadings[kDeviceNum] = {2320, 2321, 2322};
    for (u32 device = 0; device < kDeviceNum; ++device)
        m->drawMessageNo(context, kHeadings[device], {keyCellX(device) - 2.0f, 160.0f, 20.0f, 20.0f}, style);
    const u8 page = mPageNo;
    const u32 rows = getKeyRowNum(page);
    for (u32 row = 0; row < rows; ++row) {
        const f32 y = keyRowY(row);
        s32* first = getKeyCell(page, row, 0);
        // Meaningful on control rows only. With eight further actions, row 9 is control 1 and
        // takes the label of game settings row 3. On earlier rows the subtraction wraps, but the
        // value is not used there.
        const u32 control = page == kPageFurther ? row - kFurtherNum : 0;
        const s32 label = first ? uIdOption00::getKeyLabel(page == kPageKeys ? row / 11 : 2, row % 11)
                                : uIdOption00::kRowTable[kControlOptionRow[control]].mLabel;
        m->drawMessageNo(context, label, {134.0f, y, 20.0f, 20.0f}, style);
        if (!first) {
            const s32 value = mControl[control];
            if (control == 3)
                m->drawMessageNo(context, value ? menu::kOnText : menu::kOffText,
                                 {keyCellX(0), y, 20.0f, 20.0f}, style);
            else
                m->drawNumber(context, value, {keyCellX(0), y, 20.0f, 20.0f}, -1, style, false);
            continue;
        }
        for (u32 device = 0; device < kDeviceNum; ++device) {
            const bool capturing = mKeyCapture && device == mKeyDevice && row == mKeyRow[page];
            if (!capturing && !isKeyCellBindable(page, row, device))
                continue;
            const s32 code = *getKeyCell(page, row, device);
            sMessage::TextStyle cell = style;
            cell.mFlags = menu::kPlain | menu::kCentreFlag;
            // Only the alpha byte varies, following the blink that `updateItems` keeps running
            // during a capture.
            if (capturing)
                cell.mColour = (menu::kWhite & 0x00FFFFFF) | u32(mBlinkAlpha) << 24;
            else if (isKeyUsedTwice(code, device))
                cell.mColour = menu::kRed;
            // While a key is awaited the cell shows the message for a code without a name instead
            // of its old binding.
            const s32 name =
                capturing ? uIdOption00::kNoNameMessage : uIdOption00::getKeyNameMessage(u32(code));
            m->drawMessageNo(context, name, {keyCellX(device), y, 20.0f, 20.0f}, cell);
        }
    }
    m->drawMessageNo(context, 598, {134.0f, keyRowY(rows), 20.0f, 20.0f}, style);
}
#endif

// The two buttons under the rows: restore defaults asks first, the other leaves. Up from the first button
// goes back to the rows.
void uIdOption01::updateButtons() {
    if ((menu::padRepeat() & kOption01Down) || menu::keyTriggered(menu::kKeyDown)) {
        if (mButtonNo == 0) {
            mButtonNo = 1;
            menu::playSound(menu::kSoundCursor);
        }
    } else if ((menu::padRepeat() & kOption01Up) || menu::keyTriggered(menu::kKeyUp)) {
        mButtonNo == 1 ? mButtonNo = 0 : mFocus = 2;
        menu::playSound(menu::kSoundCursor);
    }
    for (u8 button = 0; button < 2; ++button) {
        if (mouseMoved() && button != mButtonNo &&
            option01MouseIn(128.0f, 612.0f + 32.0f * button, 640.0f, 20.0f)) {
            mButtonNo = button;
            menu::playSound(menu::kSoundCursor);
        }
    }
    // A click counts only inside the selected button's own box, so `isConfirm`, which takes a
    // click anywhere, cannot be used. The hover loop above has already selected the button under a
    // moving pointer.
    const bool click = menu::action(14) && option01MouseIn(128.0f, 612.0f + 32.0f * mButtonNo, 640.0f, 20.0f);
    if ((menu::padTrigger() & kOption01Decide) || click || menu::keyTriggered(menu::kKeyEnter)) {
        menu::playSound(menu::kSoundDecide);
        if (mButtonNo == 0)
            mIsResetAsk = 1;
        else
            mIsLeaving = 1;
    }
}

// Only the left column scrolls: its row 3 with the list scrolled by 2 lies at 211 + 96 - 64 = 243.
// Drawing, hover boxes and cursor all use this, so they move together.
f32 uIdOption01::rowY(u32 row) const {
    if (row < kLeftRowNum)
        return 211.0f + 32.0f * f32(row) - mScrollY;
    return 211.0f + 32.0f * f32(row - kLeftRowNum);
}

void uIdOption01::setRow(s32 row) {
    mRowNo = row;
    mBlinkAlpha = 191;
    mBlinkVal = 8;
    menu::playSound(menu::kSoundCursor);
    // The list scrolls just far enough to show the row. If 11 rows were visible, going from row 10
    // to row 11 would move the top from 0 to 1. Rows of the right column leave the scroll as it
    // is.
    if (row < s32(kLeftRowNum)) {
        if (row > mScrollTop + kVisibleRows - 1)
            mScrollTop = row - (kVisibleRows - 1);
        else if (row < mScrollTop)
            mScrollTop = row;
    }
    mScrollY = 32.0f * f32(mScrollTop);
}

void uIdOption01::updateRows() {
    const bool down = (menu::padRepeat() & kOption01Down) || menu::keyTriggered(menu::kKeyDown);
    const bool up = (menu::padRepeat() & kOption01Up) || menu::keyTriggered(menu::kKeyUp);
    if (down && mRowNo == s32(kRowNum) - 1) {
        mFocus = 3;
        menu::playSound(menu::kSoundCursor);
        return;
    }
#if !ZE_DX10
    if (up && mRowNo == 0) {
        mFocus = 1;
        menu::playSound(menu::kSoundCursor);
        return;
    }
#endif
    s32 row = mRowNo;
    if (down)
        ++row;
    else if (up && row > 0)
        --row;
    if (!down && !up && option01MouseIn(80.0f, 211.0f, 512.0f, 352.0f)) {
        const s32 wheel = menu::action(12) ? -1 : menu::action(13) ? 1 : 0;
        if (wheel != 0) {
            const s32 top = std::clamp(mScrollTop + wheel, 0, kScrollMax);
            // The current row moves by as much as the list did, so it keeps its place on the
            // screen. This needs the old top and so must come before the assignment below. A row
            // in the right column is not moved.
            if (top != mScrollTop && mRowNo < s32(kLeftRowNum))
                row = std::clamp(mRowNo + (top - mScrollTop), 0, s32(kLeftRowNum) - 1);
            mScrollTop = top;
            mScrollY = 32.0f * f32(mScrollTop);
        }
    }
    if (!down && !up && menu::action(3) && row < s32(kLeftRowNum)) {
        // The scroll bar's drag and the held arrows move the list, the current row with it.
        s32 top = mScrollTop;
        const uSprMap* bar = getItem(18);
        s32 barX = 0, barY = 0;
        u32 barW = 0, barH = 0;
        if (bar && isCursorOnItem(bar) && getItemPos(bar, barX, barY, true) && getItemSize(bar, barW, barH) &&
            barH > 0) {
            // The pointer's place on the bar as a share from 0 to 1, leaving out 30 at the top and
            // using 70% of the height. On a bar 400 high, a pointer 170 below its top gives (170 -
            // 30) / 280 = 0.5, half the scroll range.
            const f32 at = (f32(pad()->mMousePos[1] - barY) - 30.0f) / (f32(barH) * 0.7f);
            top = s32(std::clamp(at, 0.0f, 1.0f) * f32(kScrollMax));
        } else if (const uSprMap* upArrow = getItem(25); upArrow && isCursorOnItem(upArrow)) {
            top = std::max(0, top - 1);
        } else if (const uSprMap* downArrow = getItem(27); downArrow && isCursorOnItem(downArrow)) {
            top = std::min(kScrollMax, top + 1);
        }
        if (top != mScrollTop) {
            row = std::clamp(row + (top - mScrollTop), 0, s32(kLeftRowNum) - 1);
            mScrollTop = top;
            mScrollY = 32.0f * f32(mScrollTop);
        }
    }
    if (!down && !up && mouseMoved()) {
        // Only the left rows on view are tested, since a scrolled-out row still has a position
        // that could lie under the pointer.
        for (s32 r = mScrollTop; r < mScrollTop + kVisibleRows && r < s32(kLeftRowNum); ++r) {
            if (option01MouseIn(rowX(u32(r)) - 48.0f, rowY(u32(r)), 520.0f, 32.0f))
                row = r;
        }
        for (u32 r = kLeftRowNum; r < kRowNum; ++r) {
            if (option01MouseIn(rowX(r) - 48.0f, rowY(r), 520.0f, 32.0f))
                row = s32(r);
        }
    }
    // A row change ends the frame, so a value step always applies to a row that was already
    // current.
    if (row != mRowNo) {
        setRow(row);
        return;
    }
    if (mIsResetAsk)
        return;
    // The arrow must be displayed as well as under the pointer: hidden items keep their position
    // and would otherwise take clicks.
    const auto click = [this](u32 index) {
        const uSprMap* arrow = getItem(index);
        return arrow && arrow->mIsDisp && menu::action(14) && isCursorOnItem(arrow);
    };
    if ((menu::padRepeat() & kOption01Right) || menu::keyTriggered(menu::kKeyRight) || click(37))
        stepRow(1);
    else if ((menu::padRepeat() & kOption01Left) || menu::keyTriggered(menu::kKeyLeft) || click(35))
        stepRow(-1);
}

// One step with wrapping, skipping values the settings item does not allow (the option rows allow all).
void uIdOption01::stepRow(s32 direction) {
    const u32 row = u32(mRowNo);
    s32 min = 0, max = 0;
    if (!isRowEditable(row) || !getRange(row, min, max))
        return;
    s32 value = mRowValue[row];
    // At most one full round. With range 0 to 3, value 2 and 3 not allowed, a step up skips 3 and
    // stops at 0. If no value is allowed, the fourth try is back at 2 and nothing is marked.
    for (s32 tries = max - min + 1; tries > 0; --tries) {
        value += direction;
        if (value > max)
            value = min;
        else if (value < min)
            value = max;
        if (!kRowTable[row].mpName || isValueAllowed(row, value))
            break;
    }
    menu::playSound(menu::kSoundCursor);
    if (value != mRowValue[row]) {
        mRowValue[row] = value;
        mRowDirty[row] = 1;
    }
}

// Each frame: the blink of the arrows and prompts, then the highlight, cursor, value arrows and scroll thumb
// placed on the current row or button.
void uIdOption01::updateItems() {
    mBlinkAlpha += s32(std::lround(f32(mBlinkVal) * sVelderMain::getStepDelta()));
    // The alpha swings between 64 and 255. It is clamped before the direction turns, because after
    // a long frame the first step back might not re-enter the range, and the direction would flip
    // again.
    if (mBlinkAlpha >= 255 || mBlinkAlpha <= 64) {
        mBlinkAlpha = std::clamp(mBlinkAlpha, 64, 255);
        mBlinkVal = s8(-mBlinkVal);
    }
#if !ZE_DX10
    if (mPageNo != kPageOptions || mFocus == 1) {
        updateKeyItems();
        return;
    }
#endif
    const auto blink = [this](uSprMap* item, bool shown) {
        if (!item)
            return;
        item->mIsDisp = shown ? 1 : 0;
        item->mColor = (item->mColor & 0x00FFFFFF) | u32(mBlinkAlpha) << 24;
    };
    for (u32 i : {18u, 20u, 21u, 25u, 27u, 32u})
        setItemDisp(i, true);
    // The up arrow is hidden at the top of the list and the down arrow at its end.
    blink(getItem(24), mScrollTop != 0);
    blink(getItem(26), mScrollTop != kScrollMax);
    const bool rows = mFocus == 2;
    const u32 row = u32(mRowNo);
    const f32 x = rowX(row), y = rowY(row);
    const auto place = [](uSprMap* item, f32 px, f32 py) {
        if (item) {
            item->mPosHDTV.mX = s32(px);
            item->mPosHDTV.mY = s32(py);
        }
    };
    // Each column has its own highlight item, and the one of the other column is switched off so
    // that only one can show.
    uSprMap* highlight = getItem(row < kLeftRowNum ? 16 : 17);
    setItemDisp(row < kLeftRowNum ? 17 : 16, false);
    if (highlight) {
        highlight->mIsDisp = rows ? 1 : 0;
        place(highlight, x - 48.0f, y - 3.0f);
    }
    for (u32 i = 38; i <= 40; ++i) {
        setItemDisp(i, true);
        place(getItem(i), rows ? x - 24.0f : 104.0f, rows ? y : 624.0f + 32.0f * mButtonNo);
    }
    // The arrows lie at 288 and 456 from the row's x, evenly around the value that `drawRow`
    // places at 372.
    for (u32 i : {34u, 35u}) {
        blink(getItem(i), rows);
        place(getItem(i), x + 288.0f, y);
    }
    for (u32 i : {36u, 37u}) {
        blink(getItem(i), rows);
        place(getItem(i), x + 456.0f, y);
    }
    // The thumb's height is the visible share of the left column, and it moves along the 320-pixel track.
    if (uSprMap* thumb = getItem(32); thumb && mpResource && mpResource->getItem(32)) {
        // Size and place are worked out from the layout's own copy each frame. Taking them from
        // the displayed item would shrink and shift the thumb further with every frame.
        const sprMap& authored = *mpResource->getItem(32);
        thumb->mScaleHDTV.mH = authored.mScaleHDTV.mH * kVisibleRows / s32(kLeftRowNum);
        // The travel is the part of the track the thumb does not cover, so at the last scroll
        // position it ends flush. If 11 of 20 rows were visible, the thumb would take 176 of the
        // 320 and move through 144.
        thumb->mPosHDTV.mY =
            authored.mPosHDTV.mY +
            s32(f32(mScrollTop) * (320.0f - 320.0f * f32(kVisibleRows) / f32(kLeftRowNum)) / f32(kScrollMax));
    }
}

// Each draw: the background, any open dialog with its yes and no, then the tabs and a key page, or the
// column titles, the shown rows and the two buttons.
bool uIdOption01::canDraw(cTrans* context) {
    if (!mpResource)
        return false;
    if (sPrim* prim = sPrim::spInstance; prim && context) {
        const cTrans::Rect& r = context->getBlock().mViewportRect;
        if (sPrim::Batch* batch = prim->beginSimple(context, 2, this); batch && mpTexBG) {
            menu::drawBackdrop(*batch, r, *mpTexBG, menu::kWhite);
            batch->setTextures(nullptr, nullptr, nullptr);
        }
    }
    sMessage* m = sMessage::spInstance;
    // Without the message system the background alone is drawn. The text helpers below use the
    // instance unchecked and depend on this test.
    if (!m)
        return true;
    sMessage::TextStyle style = menu::style(menu::kWhite, menu::kPlain);
    const u32 language = m->getLanguage();
    const sMessage::Box dialog = {416.0f, 404.0f, 20.0f, 20.0f};
    if (mIsResetAsk || mIsApplyAsk) {
        m->drawMessageNo(context, mIsResetAsk ? 1520 : 1655, dialog, style);
        m->drawMessageNo(context, 751, {512.0f, 484.0f, 20.0f, 20.0f}, style);
        m->drawMessageNo(context, 752, {688.0f, 484.0f, 20.0f, 20.0f}, style);
    } else if (mIsModeTest) {
        m->drawMessageNo(context, 1653, {416.0f, 404.0f, language == 3 ? 18.0f : 20.0f, 20.0f}, style);
        m->drawMessageNo(context, 1654, {416.0f, 500.0f, language == 4 ? 18.0f : 20.0f, 20.0f}, style);
        // The seconds stand inside the translated sentence, so their x depends on the language:
        // language 3 gives 416 + 390 = 806. A language outside the table uses the first entry.
        const f32 offset = kSecondsOffset[language < std::size(kSecondsOffset) ? language : 0];
        m->drawNumber(context, s32(mModeTestTime), {416.0f + offset, 500.0f, 20.0f, 20.0f}, -1, style, false);
        m->drawMessageNo(context, 751, {512.0f, 468.0f, 20.0f, 20.0f}, style);
        m->drawMessageNo(context, 752, {688.0f, 468.0f, 20.0f, 20.0f}, style);
    }
#if !ZE_DX10
    drawTabs(context);
    if (mPageNo != kPageOptions) {
        drawKeyPage(context);
        return true;
    }
#endif
    m->drawMessageNo(context, 1504, {86.0f, 172.0f, 20.0f, 20.0f}, style);
    m->drawMessageNo(context, 1505, {655.0f, 172.0f, 20.0f, 20.0f}, style);
    // Drawing only the rows on view is what keeps the scrolled list inside its frame.
    for (s32 row = mScrollTop; row < mScrollTop + kVisibleRows && row < s32(kLeftRowNum); ++row)
        drawRow(context, u32(row));
    for (u32 row = kLeftRowNum; row < kRowNum; ++row)
        drawRow(context, row);
    m->drawMessageNo(context, 598, {128.0f, 612.0f, 20.0f, 20.0f}, style);
    m->drawMessageNo(context, 1686, {128.0f, 644.0f, 20.0f, 20.0f}, style);
    return true;
}

// A row's label and value: on or off, a choice's message or name, or a number; a row that cannot be changed
// now has a grey value. In some languages a few labels and row 3's choices draw narrower.
void uIdOption01::drawRow(cTrans* context, u32 row) {
    sMessage* m = sMessage::spInstance;
    const u32 language = m->getLanguage();
    const s32 label = kRowTable[row].mLabel;
    const bool small = (language == 4 && (label == 1681 || label == 1523)) ||
                       (language == 6 && (label == 1681 || label == 1544));
    sMessage::TextStyle style = menu::style(menu::kWhite, menu::kPlain);
    const f32 x = rowX(row), y = rowY(row);
    m->drawMessageNo(context, label, {x, y, small ? 18.0f : 20.0f, 20.0f}, style);
    style.mColour = isRowEditable(row) ? menu::kWhite : menu::kDarkGrey;
    const sMessage::Box value = {x + 372.0f, y + 2.0f, 20.0f, 20.0f};
    const s32 v = mRowValue[row];
    const sApp::Item* item = findItem(row);
    // The limit-break row has no item to ask, so its on/off kind is given here. Other rows without
    // an item, such as the two volumes, are drawn as numbers.
    const u8 kind = row == kLimitBreakRow ? u8(sApp::Item::KindOnOff)
                    : item                ? item->getKind()
                                          : u8(sApp::Item::KindInteger);
    if (kind == sApp::Item::KindOnOff) {
        m->drawMessageNo(context, v ? menu::kOnText : menu::kOffText, value, style);
    } else if ((kind == sApp::Item::KindChoice || kind == sApp::Item::KindFlagChoice) && item && v >= 0 &&
               u32(v) < item->getChoiceCount()) {
        const char* name = item->getChoice(u32(v)).mpName;
        const bool narrow = row == 3 && (language == 1 || (language >= 3 && language <= 6) || language >= 11);
        const sMessage::Box box = {value.x, value.y, narrow ? 16.0f : 20.0f, 20.0f};
        // A choice with a known message is shown translated. Any other is drawn under the name its
        // item gives it.
        if (const s32 message = getChoiceMessage(name); message >= 0)
            m->drawMessageNo(context, message, box, style);
        else
            m->drawText(context, name, box, style);
    } else {
        m->drawNumber(context, v, value, -1, style, false);
    }
}
