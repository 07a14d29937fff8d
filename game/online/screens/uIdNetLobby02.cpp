/*
 * Runs the online character select as a screen of steps: the choice, its confirm window, the save,
 * and an opening notice when no character is stored yet. The constructor creates the background, a
 * timeline, one preview model for each select index and the pattern boxes, and aims camera 0 at
 * the previews until the destructor puts it back. Each update turns the input into member flags,
 * lets the current step act on them and stops running steps once mResult is no longer active. The
 * model and pattern cursors decide which preview, arrows, boxes and new marks are shown. The
 * choice is kept in the game info's save data, and a save is made only if it differs from what is
 * stored there. Each preview holds the textures of its patterns and binds the right ones as its
 * materials are applied.
 */
#include "uIdNetLobby02.h"

#include "GameShared.h"
#include "HumanJoints.h"
#include "MenuInput.h"
#include "OnlineShared.h"
#include "cOnlineChapter.h"
#include "cSystem.h"
#include "cTrans.h"
#include "rScheduler.h"
#include "rTexture.h"
#include "sCamera.h"
#include "sInfoManager.h"
#include "sMessage.h"
#include "sNetwork.h"
#include "sPrim.h"
#include "sResource.h"
#include "sShaderNames.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderPad.h"
#include "sVelderSound.h"
#include "sVelderStorage.h"
#include "uCamera.h"
#include "uIdNetLobbyPattern.h"
#include "uScheduler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

ZE_CLASS_DEFINE(uIdNetLobby02, uSprLayout, Unit)
ZE_CLASS_DEFINE(uIdNetLobby02::uSelectModel, uCharacter, Unit)

namespace {

constexpr const char* kLobby02Background = "etc\\online\\online_bg_BM";
constexpr const char* kTimeline = "etc\\online\\char";
constexpr const char* kMotionList = "motion\\hm\\hm60\\hm60_00";
// The model number of each select index is the character code of its letter.
constexpr const char kModelCodes[] = "`bdcaeqrpfs";
// The first sprite number of each select index; the patterns take the numbers that follow, so
// index 2 starts at 13 and uses 13 to 16. The order is that of kModelCodes, so both tables must be
// changed together.
constexpr u32 kPatternBase[uIdNetLobby02::kCharNum] = {1, 5, 13, 9, 21, 17, 34, 38, 30, 25, 42};

// The buttons whose press or repeat counts as input in readInput and puts out the hover glow.
constexpr u32 kPadAny =
    menu::kPadA | menu::kPadB | menu::kPadUp | menu::kPadRight | menu::kPadDown | menu::kPadLeft;
constexpr s32 kMsgCancel = 1153, kMsgDecide = 67, kMsgYes = 751, kMsgNo = 752, kMsgBase = 720;
// The cancel text is anchored at kBottomX. The decide text goes to its left by the measured width
// of the cancel text plus the gap: for a width of 100 its anchor is 608 - 100 - 32 = 476.
constexpr f32 kBottomX = 608.0f, kBottomY = 612.0f, kBottomGap = 32.0f;
constexpr f32 kLobby02YesX = 552.0f, kLobby02NoX = 696.0f, kLobby02AnswerY = 404.0f;
constexpr u32 kDimColour = 0xFF404040;
// The new markers in pairs: the model row, the pattern row, patterns 0-3, the character under the cursor.
constexpr const char* kNewNames[] = {"024_new10", "025_new11", "026_new20", "027_new21", "028_new30",
                                     "029_new31", "030_new40", "031_new41", "032_new50", "033_new51",
                                     "034_new60", "035_new61", "036_new70", "037_new71"};
constexpr const char* kFirstFrameItems[] = {"000_titleback",   "001_ring0",         "002_ring1",
                                            "003_ring2",       "004_title_0",       "005_title_1",
                                            "009_modelselect", "010_patternselect", "020_window0"};
constexpr const char* kRowCursor[] = {"006_sentakubar", "007_selectcasor_type0", "008_selectcasor_type1"};
// Each row's arrows: left and right, then their dim twins.
constexpr const char* kLobby02Arrows[2][4] = {
    {"015_bigcasor20", "017_bigcasor30", "016_bigcasor21", "018_bigcasor31"},
    {"011_bigcasor00", "013_bigcasor10", "012_bigcasor01", "014_bigcasor11"}};
constexpr const char* kPatternBoxes[] = {"000_pattern_0", "001_pattern_1", "002_pattern_2", "003_pattern_3"};
// X, y, width and height of the two headings. They lie 80 apart in y, the distance by which
// placeRowCursor moves the cursor, so the two must agree.
constexpr f32 kRowRect[2][4] = {{128.0f, 158.0f, 446.0f, 34.0f}, {128.0f, 238.0f, 446.0f, 34.0f}};
// The lower areas that also pick a row under the mouse. The second one encloses the four pattern
// boxes that patternInput tests, which span x 192 to 496.
constexpr f32 kAreaRect[2][4] = {{688.0f, 336.0f, 432.0f, 112.0f}, {128.0f, 336.0f, 446.0f, 112.0f}};

// The preview's textures by model: the file name of each of three parts (null: none).
struct ModelTextures {
    u32 mModelNo;
    // Names without the pattern letter, which bindResources appends: "hm60-00_BM" is loaded as
    // "hm60-00_BM_A" for pattern 0.
    const char* mpPart[3];
};
// bindResources loads a mesh only for a model listed here, which is why 102 has a row although it
// has no pictures.
constexpr ModelTextures kModelTextures[] = {
    {96, {"hm60-00_BM", nullptr, nullptr}},
    {97, {"hm61-01_BM", nullptr, nullptr}},
    {98, {"hm62-00_BM", nullptr, nullptr}},
    {99, {"hm63-00_BM", nullptr, nullptr}},
    {100, {"hm64-00_BM", nullptr, nullptr}},
    {101, {"hm65-00_BM", "hm65-01_BM", nullptr}},
    {102, {nullptr, nullptr, nullptr}},
    {112, {"hm70_BM-00", "hm70_BM-01", "hm70_BM-02"}},
    {113, {"hm71_BM-01", "hm71_BM-02", nullptr}},
    {114, {"hm72_BM-01", "hm72_BM-02", nullptr}},
    {115, {"hm73_BM-00", "hm73_BM-01", "hm73_BM-02"}},
};
// The material numbers that take each texture part, by model; -1 ends a list.
struct ModelMaterials {
    u32 mModelNo;
    // The -1 is needed even in a short list: the slots left out are filled with 0, and without the
    // end mark material 0 would take the part's texture as well. The seven slots hold six
    // materials and the end mark.
    s8 mPart[3][7];
};
// Model 102 has no row, so applyMaterial leaves its materials as the base class set them.
constexpr ModelMaterials kModelMaterials[] = {
    {96, {{2, -1}, {-1}, {-1}}},
    {97, {{2, -1}, {-1}, {-1}}},
    {98, {{3, -1}, {-1}, {-1}}},
    {99, {{3, -1}, {-1}, {-1}}},
    {100, {{3, -1}, {-1}, {-1}}},
    {101, {{0, -1}, {1, -1}, {-1}}},
    {112, {{0, 1, 4, 5, 8, 9, -1}, {6, 7, -1}, {2, 3, -1}}},
    {113, {{2, 3, 4, 5, -1}, {8, 9, 10, 11, -1}, {-1}}},
    {114, {{1, 4, -1}, {2, 5, -1}, {-1}}},
    {115, {{0, 1, -1}, {2, 3, -1}, {4, 5, -1}}},
};
// The start motion (in model-number order) and the kind-6 effect of each model.
struct ModelStart {
    u32 mModelNo;
    u32 mMotion;
    u32 mEffect;  // 0 none
};
// Looked up by model number. A model without a row would start on motion 0 and request no effect.
constexpr ModelStart kModelStart[] = {
    {96, 0, 0x60000CB},  {97, 1, 0x600008C},  {98, 2, 0x600008D},   {99, 3, 0x600008E},
    {100, 4, 0x60000C5}, {101, 5, 0x600008F}, {102, 6, 0},          {112, 7, 0x60000D8},
    {113, 8, 0x60000DE}, {114, 9, 0x60000E4}, {115, 10, 0x60000EA},
};
constexpr f32 kPreviewPos[3] = {-390.0f, -95.0f, 3.0f};
constexpr s32 kPreviewTurn = 1152;
constexpr s32 kStickTurn = 32;
constexpr u32 kLobby02NoJoint = 255;
constexpr u32 kWeaponLine = 14;

// A linear search shared by the three model tables. The array length is deduced from the argument,
// so a table can grow without a count to keep in step. The result is null for a model without a
// row, and callers have to test for it.
template <class T, size_t N>
const T* findModel(const T (&table)[N], u32 modelNo) {
    for (const T& entry : table) {
        if (entry.mModelNo == modelNo)
            return &entry;
    }
    return nullptr;
}

/// The weapon joints a preview of `modelNo` takes: the online human classes' table, else none.
const u8* partTableOf(u32 modelNo) {
    switch (modelNo) {
    case 96:
    case 97:
    case 98:
    case 99:
    case 100:
    case 101:
    case 102:
    case 112:
    case 113:
    case 114:
    case 115:
        return HumanJoints::k2021;
    default:
        return nullptr;
    }
}

bool lobby02MouseIn(const f32 (&rect)[4]) {
    return pad() && pad()->isMouseInRect(rect[0], rect[1], rect[2], rect[3]);
}

/// Red, green and blue times `numerator` / 256, with alpha `alpha` (or the colour's own for -1).
u32 scaleColour(u32 colour, u32 numerator, s32 alpha) {
    // The multiplication comes before the shift, so 256 keeps a channel and less dims it: 255 *
    // 160 = 40800, and >> 8 gives 159. A numerator above 256 could carry a channel into its
    // neighbour.
    const u32 r = ((colour >> 16) & 0xFF) * numerator >> 8, g = ((colour >> 8) & 0xFF) * numerator >> 8,
              b = (colour & 0xFF) * numerator >> 8;
    const u32 a = alpha < 0 ? colour >> 24 : u32(alpha);
    return a << 24 | r << 16 | g << 8 | b;
}

// Runs `change` with the info manager locked until it has returned. Without an info manager
// `change` is not called.
template <class F>
void withInfo(F&& change) {
    if (sInfoManager* info = sInfoManager::spInstance) {
        cSystemLock lock(*info);
        change(*info);
    }
}

// The result is -1 without an info manager too, which onFirstFrame treats like a save with no
// character in it.
s32 storedCharNo() {
    const sInfoManager* info = sInfoManager::spInstance;
    return info ? info->mGame.readSave<s32>(cInfoGame::kNetCharNoOffset) : -1;
}

s32 storedPatternNo() {
    const sInfoManager* info = sInfoManager::spInstance;
    return info ? info->mGame.readSave<s32>(cInfoGame::kNetCharPtnNoOffset) : 0;
}

}  // namespace

// Every rectangle is tested, so where several overlap under the mouse the last one wins. `index`
// is written only on a hit and otherwise keeps the caller's value.
bool hitTestMouseRects(s32& index, const f32 (*rects)[4], u32 count) {
    if (!menu::mouseActive() || !rects)
        return false;
    bool hit = false;
    for (u32 i = 0; i < count; ++i) {
        if (lobby02MouseIn(rects[i])) {
            index = s32(i);
            hit = true;
        }
    }
    return hit;
}

// The screen.

u32 uIdNetLobby02::getModelNo(u32 index) { return index < kCharNum ? u8(kModelCodes[index]) : 0; }

u32 uIdNetLobby02::getPatternBase(u32 index) { return index < kCharNum ? kPatternBase[index] : 0; }

// The save data has one byte for each select index with one bit for each pattern: 0x05 means that
// patterns 0 and 2 are open. Anything out of range counts as closed, including a negative cursor,
// which becomes a huge number when cast to u32.
bool uIdNetLobby02::isPatternOpen(u32 index, u32 pattern) {
    const sInfoManager* info = sInfoManager::spInstance;
    if (!info || index >= kCharNum || pattern >= kPatternNum)
        return false;
    return (info->mGame.mSaveData[cInfoGame::kNetHaveChar + index] >> pattern) & 1;
}

// Walks the patterns in order and stops at the first that is either marked new or open without a
// mark. A character therefore stops being new once its first open pattern has been viewed, even if
// a later pattern still has its mark.
bool uIdNetLobby02::isCharNew(u32 index) const {
    if (index >= kCharNum)
        return false;
    for (u32 p = 0; p < kPatternNum; ++p) {
        if (mNewMark[index][p])
            return true;
        if (isPatternOpen(index, p))
            return false;
    }
    return false;
}

uIdNetLobby02::uIdNetLobby02() {
    setup();
    mpTexBG = online::loadTextureFile(kLobby02Background);
    cResource* loaded = velderLoadOptional(&rScheduler::sClassRecord, kTimeline, sResource::RequestLoad);
    if (auto* timeline = zeCast<rScheduler>(loaded)) {
        if (auto* scheduler = new uScheduler) {
            scheduler->setResource(timeline);
            scheduler->setPause(false);
            mpScheduler = online::addToLine(kSchedulerLine, scheduler);
        }
        // The reference from the load is given back whether or not a scheduler was created; the
        // branch below does the same for a resource of another type.
        timeline->release();
    } else if (loaded) {
        loaded->release();
    }
    // Camera 0 looks at the previews while the select is open; the destructor puts it back.
    if (sCamera* cameras = sCamera::spInstance) {
        cSystemLock lock(*cameras);
        if (uCamera* camera = cameras->getCamera(0)) {
            // Both vectors are read before the camera is moved, because the destructor writes
            // these six values back.
            const ZeVector3 position = camera->mCameraPos, target = camera->mTargetPos;
            mSavedCamera[0] = position.x, mSavedCamera[1] = position.y, mSavedCamera[2] = position.z;
            mSavedCamera[3] = target.x, mSavedCamera[4] = target.y, mSavedCamera[5] = target.z;
            camera->mCameraPos = ZeVector3(20.0f, 0.0f, -15.0f);
            camera->mTargetPos = ZeVector3(-12.0f, 0.0f, -5.0f);
        }
    }
    // The previews for all select indices exist at the same time and showModel merely switches
    // between them, so moving the cursor needs no loading.
    for (u32 i = 0; i < kCharNum; ++i)
        mpModel[i] = online::addToLine(kPreviewLine, new uSelectModel(getModelNo(i)));
    mpPattern = online::addToLine(kPatternLine, new uIdNetLobbyPattern);
}

// Deals only with the camera and the background. The units on the move lines are ended by kill().
uIdNetLobby02::~uIdNetLobby02() {
    if (sCamera* cameras = sCamera::spInstance) {
        cSystemLock lock(*cameras);
        if (uCamera* camera = cameras->getCamera(0)) {
            camera->mCameraPos = ZeVector3(mSavedCamera[0], mSavedCamera[1], mSavedCamera[2]);
            camera->mTargetPos = ZeVector3(mSavedCamera[3], mSavedCamera[4], mSavedCamera[5]);
        }
    }
    online::releaseTexture(mpTexBG);
}

bool uIdNetLobby02::setup() { return setupLayout(kLayoutNumber); }

// Clears the pointers to units that have gone by themselves, so that users such as
// updatePatternBoxes can rely on a null test.
void uIdNetLobby02::move3() {
    for (uSelectModel*& model : mpModel)
        online::forgetGone(model);
    online::forgetGone(mpPattern);
    online::forgetGone(mpScheduler);
}

// A fixed screen ignores the request and keeps its units; otherwise the scheduler, the pattern
// boxes and the previews go together with it.
void uIdNetLobby02::kill() {
    if (isFix())
        return;
    requestKill();
    online::killOwned(mpScheduler);
    online::killOwned(mpPattern);
    for (uSelectModel*& model : mpModel)
        online::killOwned(model);
}

void uIdNetLobby02::playSound(s32 number) { menu::playSound(number); }

// Makes the preview at `index` the one visible preview and hides the others; an index outside the
// table hides them all. Previews that are not live are skipped.
void uIdNetLobby02::showModel(s32 index, s32 pattern) {
    for (u32 i = 0; i < kCharNum; ++i) {
        if (!isLive(mpModel[i]))
            continue;
        const bool shown = s32(i) == index;
        // The pattern picks a texture slot in the preview, hence the clamp. It is set before the
        // model is shown, so the model does not appear with the pattern of an earlier visit.
        if (shown)
            mpModel[i]->mPattern = std::clamp(pattern, 0, s32(kPatternNum) - 1);
        mpModel[i]->setVisible(shown);
    }
}

void uIdNetLobby02::showWindow(bool shown) { showNamed("021_window1", shown); }

void uIdNetLobby02::placeRowCursor() {
    for (const char* name : kRowCursor) {
        if (uSprMap* item = findItem(ZeText(name))) {
            // Worked out from the base position instead of the current one, so repeated calls do
            // not add up. Row 1 lies 80 lower, as 238 does to 158 in kRowRect.
            item->mPosHDTV.mY = item->mBasePosHDTV.mY + (mFocusRow ? 80 : 0);
            item->mIsDisp = 1;
        }
    }
}

// The cursors start on the stored character and pattern; with none stored yet the screen opens on its notice.
void uIdNetLobby02::onFirstFrame() {
    setItemsDisp(false);
    const s32 stored = storedCharNo();
    // An index outside the table falls back to 0, so the arrays below are indexed in range.
    // `stored` itself stays unchanged for the test for -1 at the end.
    mModelCursor = stored >= 0 && stored < s32(kCharNum) ? stored : 0;
    const s32 pattern = stored >= 0 ? storedPatternNo() : 0;
    mPatternCursor = pattern >= 0 && pattern < s32(kPatternNum) ? pattern : 0;
    if (const sInfoManager* info = sInfoManager::spInstance) {
        for (u32 i = 0; i < kCharNum; ++i) {
            // Unpacks the save byte into one flag for each pattern: 0x06 marks patterns 1 and 2 as
            // new.
            for (u32 p = 0; p < kPatternNum; ++p)
                mNewMark[i][p] = (info->mGame.mSaveData[cInfoGame::kNetNewChar + i] >> p) & 1;
        }
    }
    for (const char* name : kFirstFrameItems)
        showNamed(name, true);
    showNamed("010_patternselect", mModelCursor != s32(kNoPatternIndex));
    placeRowCursor();
    updateArrows();
    updatePatternBoxes();
    updateNewMarkers();
    showModel(mModelCursor, mPatternCursor);
    // Only -1 opens the notice. Any other value outside the table goes straight to the choice with
    // the cursor on index 0.
    if (stored == -1) {
        showWindow(true);
        setStep(StepNotice);
    } else {
        setStep(StepChoose);
    }
}

void uIdNetLobby02::readInput() {
    sVelderPad* p = pad();
    const u32 trigger = p ? p->getOutput(0).mTrg : 0;
    const u32 repeat = p ? p->getOutput(0).mRep : 0;
    // Any such input puts the glow out, and hoverMessage lights it again later in the same update
    // if the mouse is still on a text. A frame without input leaves the glow as it was.
    bool used = menu::mouseActive() || (trigger & (menu::kPadA | menu::kPadB)) || (repeat & kPadAny);
    for (u32 key : {menu::kKeyLeft, menu::kKeyRight, menu::kKeyUp, menu::kKeyDown, menu::kKeyEnter,
                    menu::kKeyBackspace})
        used = used || menu::keyTriggered(key);
    if (used)
        mIsGlow = false;
    mIsLeftClick = p && p->isActionOn(0);
    mIsRightClick = p && p->isActionOn(1);
    mIsEnter = menu::keyTriggered(menu::kKeyEnter);
    mIsBackspace = menu::keyTriggered(menu::kKeyBackspace);
    mIsMouseOver = false;
}

// Measures the message as it would be drawn at this place and tests the mouse against it. On a hit
// it also records the rectangle and priority that canDraw uses for the glow; on a miss the glow is
// left alone, so a second call cannot undo the hit of the first.
bool uIdNetLobby02::hoverMessage(s32 message, f32 x, f32 y, u32 flags, s32 priority) {
    sMessage::Box box;
    if (sMessage* m = sMessage::spInstance)
        m->getMessageLengthOffset(message, 0, box, {x, y, 24.0f, 24.0f}, flags);
    // The text's box grown by 4 on the left and right and by 2 above and below: a text at x 100
    // with width 50 reacts from 96 to 154.
    const f32 rect[4] = {box.x - 4.0f, box.y - 2.0f, box.w + 8.0f, box.h + 4.0f};
    if (!lobby02MouseIn(rect))
        return false;
    std::copy(std::begin(rect), std::end(rect), mGlowRect);
    mGlowPrio = priority;
    mIsGlow = true;
    return true;
}

// Each frame while the lobby keeps the select active: the step's input, then the blink, the arrows and the
// new marks. A network error stops the input except while saving.
void uIdNetLobby02::update() {
    if (sVelderPad* p = pad())
        p->mStopPcConv |= sVelderPad::StopPcMenu;
    uSprLayout::update();
    if (!mpResource)
        return;
    // A save that has begun must still reach its end, so StepSave is let through. In the other
    // steps this return also holds the blink, the arrows and the marks still.
    if (sNetwork::spInstance && sNetwork::spInstance->isErrorOccured() && getStep() != StepSave)
        return;
    readInput();
    if (mResult != ResultActive)
        return;
    switch (getStep()) {
    case StepChoose:
        stepChoose();
        break;
    case StepConfirm:
        stepConfirm();
        break;
    case StepSave:
        stepSave();
        break;
    case StepNotice:
        stepNotice();
        break;
    default:
        break;
    }
    updateBlink();
    updateArrows();
    updateNewMarkers();
    showNamed("010_patternselect", mModelCursor != s32(kNoPatternIndex));
}

// The top row picks the character and the bottom row its pattern (none for the character without patterns);
// decide opens the confirm window and back cancels the select. The pattern shown loses its new mark, in the
// game info too.
void uIdNetLobby02::stepChoose() {
    sVelderPad* p = pad();
    const u32 trigger = p ? p->getOutput(0).mTrg : 0;
    const u32 repeat = p ? p->getOutput(0).mRep : 0;
    bool overCancel = false, overDecide = false;
    if (menu::mouseActive()) {
        overCancel = hoverMessage(kMsgCancel, kBottomX, kBottomY, menu::kRight, 71);
        sMessage::Box box;
        // The cancel text is measured again because hoverMessage does not hand out its box, and
        // the decide text's position depends on that width.
        if (sMessage* m = sMessage::spInstance)
            m->getMessageLengthOffset(kMsgCancel, 0, box, {kBottomX, kBottomY, 24.0f, 24.0f}, menu::kRight);
        overDecide = !overCancel &&
                     hoverMessage(kMsgDecide, kBottomX - box.w - kBottomGap, kBottomY, menu::kRight, 71);
        const s32 hovered = overCancel ? kMsgCancel : overDecide ? kMsgDecide : -1;
        // The sound plays on entering a text and not while resting on it. Leaving both texts
        // stores -1, so coming back sounds again.
        if (hovered >= 0 && hovered != mHoverMessage)
            playSound(0);
        mHoverMessage = hovered;
    }
    s32 mouseRow = -1;
    if (menu::mouseActive()) {
        if (lobby02MouseIn(kRowRect[0]))
            mouseRow = 0;
        else if (lobby02MouseIn(kRowRect[1]))
            mouseRow = 1;
        else if (lobby02MouseIn(kAreaRect[0]))
            mouseRow = 0;
        else if (lobby02MouseIn(kAreaRect[1]))
            mouseRow = 1;
        mIsMouseOver = mouseRow >= 0;
    }
    // Back is tested before decide, so if both come in one frame the select is cancelled. Both
    // return before the cursor input below, so the choice cannot move in the frame that leaves
    // this step.
    if ((trigger & menu::kPadB) || mIsRightClick || (mIsLeftClick && overCancel) || mIsBackspace) {
        mResult = ResultCancelled;
        playSound(2);
        return;
    }
    if ((trigger & menu::kPadA) || (mIsLeftClick && overDecide) || mIsEnter) {
        playSound(1);
        showWindow(true);
        setStep(StepConfirm);
        return;
    }
    // Right wins when both directions are given in the same frame.
    const s32 direction = (repeat & menu::kPadRight) || menu::keyTriggered(menu::kKeyRight) ? 1
                          : (repeat & menu::kPadLeft) || menu::keyTriggered(menu::kKeyLeft) ? -1
                                                                                            : 0;
    const auto rowInput = [&] {
        if (mFocusRow == 0)
            modelInput(direction);
        else
            patternInput(direction);
    };
    // The mouse resting on a row counts as moving to it. A change of row uses up the frame: left,
    // right and clicks act only when the focus stays where it is.
    if ((repeat & menu::kPadUp) || mouseRow == 0 || menu::keyTriggered(menu::kKeyUp)) {
        if (mFocusRow == 1) {
            playSound(0);
            mFocusRow = 0;
            placeRowCursor();
        } else {
            modelInput(direction);
        }
    } else if ((repeat & menu::kPadDown) || mouseRow == 1 || menu::keyTriggered(menu::kKeyDown)) {
        // The pattern row cannot be entered for the character without patterns. Since modelInput
        // runs only with the focus on the top row, the cursor cannot reach that character while
        // the pattern row is focused either.
        if (mModelCursor != s32(kNoPatternIndex) && mFocusRow == 0) {
            playSound(0);
            mFocusRow = 1;
            placeRowCursor();
        } else {
            rowInput();
        }
    } else {
        rowInput();
    }
    showModel(mModelCursor, mPatternCursor);
    const u32 model = u32(mModelCursor), pattern = u32(mPatternCursor);
    if (model < kCharNum && pattern < kPatternNum) {
        // The member drives the marks on this screen and the save byte keeps the state beyond it,
        // so both are cleared. For pattern 2 the mask is ~0x04, which leaves the other patterns'
        // bits alone.
        mNewMark[model][pattern] = 0;
        withInfo([&](sInfoManager& info) {
            info.mGame.mSaveData[cInfoGame::kNetNewChar + model] &= u8(~(1u << pattern));
        });
    }
    updatePatternBoxes();
}

// Steps to the next character, either way, whose first pattern is open; the pattern goes back to the first.
void uIdNetLobby02::modelInput(s32 direction) {
    const bool clickRight = mIsLeftClick && isCursorOnItem(findItem(ZeText("017_bigcasor30")));
    const bool clickLeft = mIsLeftClick && isCursorOnItem(findItem(ZeText("015_bigcasor20")));
    // A click on an arrow takes precedence over the pad or key direction.
    const s32 step = clickRight ? 1 : clickLeft ? -1 : direction;
    if (step == 0)
        return;
    s32 index = mModelCursor;
    for (u32 n = 0; n < kCharNum; ++n) {
        // Adding kCharNum keeps the remainder from going negative: with 11 characters, index 0
        // stepped by -1 gives 10 and index 10 stepped by 1 gives 0. Coming back to the starting
        // index means that no other character is open, and nothing changes.
        index = (index + step + s32(kCharNum)) % s32(kCharNum);
        if (index == mModelCursor)
            return;
        if (isPatternOpen(u32(index), 0))
            break;
    }
    if (index == mModelCursor || !isPatternOpen(u32(index), 0))
        return;
    mModelCursor = index;
    mPatternCursor = 0;
    playSound(0);
}

// A click on an open pattern's box picks it; the arrows and `direction` step to the next open pattern either
// way.
void uIdNetLobby02::patternInput(s32 direction) {
    const u32 model = u32(mModelCursor);
    if (mIsLeftClick) {
        for (u32 k = 0; k < kPatternNum; ++k) {
            // The boxes are 80 apart and 64 wide, so k = 2 covers x 352 to 416. The gaps between
            // them pick nothing.
            const f32 box[4] = {192.0f + 80.0f * f32(k), 336.0f, 64.0f, 112.0f};
            // A click on a closed box or on the one already chosen is not used up here and goes on
            // to the arrow test.
            if (lobby02MouseIn(box) && isPatternOpen(model, k) && s32(k) != mPatternCursor) {
                mPatternCursor = s32(k);
                playSound(0);
                return;
            }
        }
    }
    const bool clickRight = mIsLeftClick && isCursorOnItem(findItem(ZeText("013_bigcasor10")));
    const bool clickLeft = mIsLeftClick && isCursorOnItem(findItem(ZeText("011_bigcasor00")));
    const s32 step = clickRight ? 1 : clickLeft ? -1 : direction;
    if (step == 0)
        return;
    s32 pattern = mPatternCursor;
    // Counts from 1 because only the other patterns are tried. The step wraps, so with four
    // patterns pattern 3 stepped by 1 gives (3 + 1 + 4) % 4 = 0. If no other pattern is open, the
    // cursor stays and no sound plays.
    for (u32 n = 1; n < kPatternNum; ++n) {
        pattern = (pattern + step + s32(kPatternNum)) % s32(kPatternNum);
        if (isPatternOpen(model, u32(pattern))) {
            mPatternCursor = pattern;
            playSound(0);
            return;
        }
    }
}

// The confirm window: yes keeps the choice in the game info and decides at once when nothing changed, else
// goes on to the save; no returns to the choice.
void uIdNetLobby02::stepConfirm() {
    sVelderPad* p = pad();
    const u32 trigger = p ? p->getOutput(0).mTrg : 0;
    if (menu::mouseActive()) {
        mIsOverYes = hoverMessage(kMsgYes, kLobby02YesX, kLobby02AnswerY, menu::kPlain, 10);
        mIsOverNo = hoverMessage(kMsgNo, kLobby02NoX, kLobby02AnswerY, menu::kPlain, 10);
    }
    const bool clickNo = mIsLeftClick && mIsOverNo;
    // A left click counts as yes unless it lies on the no text.
    if (((trigger & menu::kPadA) || mIsLeftClick || mIsEnter) && !clickNo) {
        // The comparison has to come before the new values are stored below; afterwards they would
        // always match and the save would be skipped.
        if (mModelCursor == storedCharNo() && mPatternCursor == storedPatternNo()) {
            mResult = ResultDecided;
        } else {
            setStep(StepSave);
            mSubStep = 0;
        }
        if (sInfoManager* info = sInfoManager::spInstance) {
            info->setNetCharNo(mModelCursor);
            info->setNetCharPtnNo(mPatternCursor);
        }
        playSound(1);
    } else if ((trigger & menu::kPadB) || mIsRightClick || mIsBackspace || clickNo) {
        setStep(StepChoose);
        showWindow(false);
        playSound(2);
    }
}

// Saves the new choice, then decides once the save is done.
void uIdNetLobby02::stepSave() {
    sVelderStorage* saving = online::storage();
    switch (mSubStep) {
    case 0:
        showWindow(false);
        if (saving) {
            // The block is built before the save is requested, so that it contains the choice
            // stepConfirm has just put into the game info.
            saving->buildSaveBlock();
            saving->requestSaveLoad(2);
        }
        mSubStep = 1;
        break;
    case 1:
        // The step stays here until the storage is no longer busy. Without a storage there is
        // nothing to wait for and the select decides at once.
        if (saving && saving->mIsBusy)
            break;
        if (sInfoManager* info = sInfoManager::spInstance) {
            info->requestAlert(0, true);
            info->requestNotice(0);
        }
        mResult = ResultDecided;
        // A sub step without a case of its own, so the alert and the notice are requested just
        // once.
        mSubStep = 2;
        break;
    default:
        break;
    }
}

void uIdNetLobby02::stepNotice() {
    sVelderPad* p = pad();
    const u32 trigger = p ? p->getOutput(0).mTrg : 0;
    // Back has no effect here; the notice closes only by decide, a left click or enter, and the
    // choice starts from there.
    if ((trigger & menu::kPadA) || mIsLeftClick || mIsEnter) {
        playSound(1);
        setStep(StepChoose);
        showWindow(false);
    }
}

void uIdNetLobby02::updateBlink() {
    const f32 step = sVelderMain::getStepDelta();
    // Scaled by the frame step so that the speed follows time. The cast drops the fraction, so a
    // change smaller than 1 in a frame moves nothing.
    mBlinkAlpha += s32(f32(mBlinkVal) * step);
    if (mBlinkAlpha >= 255) {
        mBlinkAlpha = 255;
        // The sign is forced instead of flipped, so the alpha turns back from the limit whichever
        // way it was moving. With a speed of 8, an alpha of 250 becomes 258, is held at 255 and
        // then falls by 8.
        mBlinkVal = s8(-std::abs(mBlinkVal));
    } else if (mBlinkAlpha <= 64) {
        mBlinkAlpha = 64;
        mBlinkVal = s8(std::abs(mBlinkVal));
    }
}

// The focused row's bright arrows blink; the other row shows only its dim arrows, and the pattern row none
// for the character without patterns.
void uIdNetLobby02::updateArrows() {
    const bool patterns = mModelCursor != s32(kNoPatternIndex);
    for (u32 row = 0; row < 2; ++row) {
        const bool focused = mFocusRow == row;
        const bool rowShown = row == 0 || patterns;
        for (u32 i = 0; i < 4; ++i) {
            uSprMap* item = findItem(ZeText(kLobby02Arrows[row][i]));
            if (!item)
                continue;
            // The first two names in each row are the bright arrows and the last two their dim
            // twins, so the order in kLobby02Arrows matters.
            const bool bright = i < 2;
            if (focused) {
                item->mIsDisp = rowShown ? 1 : 0;
                item->mColor = bright ? menu::withAlpha(item->mBaseColor, mBlinkAlpha) : item->mBaseColor;
            } else {
                item->mIsDisp = rowShown && !bright ? 1 : 0;
                item->mColor = kDimColour;
            }
        }
    }
}

// The new marks blink on the character and pattern headings while anything is new, and on the character and
// patterns under the cursor.
void uIdNetLobby02::updateNewMarkers() {
    // All marks are hidden first, so the code below only has to show the ones that apply and none
    // is left over from an earlier cursor position.
    for (const char* name : kNewNames)
        showNamed(name, false);
    const auto mark = [this](const char* name) {
        if (uSprMap* item = findItem(ZeText(name))) {
            item->mIsDisp = 1;
            item->mColor = menu::withAlpha(item->mBaseColor, mBlinkAlpha);
        }
    };
    bool anyChar = false, anyPattern = false;
    for (u32 i = 0; i < kCharNum; ++i) {
        anyChar = anyChar || isCharNew(i);
        for (u32 p = 0; p < kPatternNum; ++p)
            anyPattern = anyPattern || mNewMark[i][p];
    }
    if (anyChar) {
        mark(kNewNames[0]);
        mark(kNewNames[1]);
        // Entries 12 and 13 belong to the character under the cursor. They are shown only if that
        // character itself is new, while the heading pair 0 and 1 is shown if any character is.
        if (isCharNew(u32(mModelCursor))) {
            mark(kNewNames[12]);
            mark(kNewNames[13]);
        }
    }
    if (anyPattern && mModelCursor != s32(kNoPatternIndex) && u32(mModelCursor) < kCharNum) {
        mark(kNewNames[2]);
        mark(kNewNames[3]);
        for (u32 p = 0; p < kPatternNum; ++p) {
            if (mNewMark[mModelCursor][p]) {
                // The pairs for the patterns start at entry 4: pattern 2 uses entries 8 and 9, and
                // pattern 3 uses 10 and 11.
                mark(kNewNames[4 + 2 * p]);
                mark(kNewNames[5 + 2 * p]);
            }
        }
    }
}

// The four pattern boxes of the character under the cursor, a closed pattern blank; the chosen box is bright
// while the pattern row has the focus.
void uIdNetLobby02::updatePatternBoxes() {
    if (!mpPattern)
        return;
    const bool patterns = mModelCursor != s32(kNoPatternIndex) && u32(mModelCursor) < kCharNum;
    for (u32 k = 0; k < kPatternNum; ++k) {
        uSprMap* box = mpPattern->findItem(ZeText(kPatternBoxes[k]));
        if (!box)
            continue;
        if (!patterns) {
            box->mIsDisp = 0;
            continue;
        }
        box->mIsDisp = 1;
        // Sprite 0 is the blank for a closed pattern; the box itself stays displayed. An open one
        // takes its base plus its number: index 2, pattern 3 gives 13 + 3 = 16.
        box->mSprId = u16(isPatternOpen(u32(mModelCursor), k) ? getPatternBase(u32(mModelCursor)) + k : 0);
        const bool selected = s32(k) == mPatternCursor;
        // With the focus here the chosen box keeps its full colour and the others drop to 160/256
        // with alpha 204. Without the focus every box is dimmed, the chosen one less than the
        // rest, and keeps its own alpha.
        if (mFocusRow == 1)
            box->mColor = selected ? box->mBaseColor : scaleColour(box->mBaseColor, 160, 204);
        else
            box->mColor = scaleColour(box->mBaseColor, selected ? 160 : 128, -1);
    }
}

// The background texture over the viewport, a dark cover behind the confirm and notice windows, the hover
// glow and the texts.
bool uIdNetLobby02::canDraw(cTrans* context) {
    sPrim* prim = sPrim::spInstance;
    if (prim && context) {
        const cTrans::Rect& r = context->getBlock().mViewportRect;
        const f32 x0 = f32(r.x0), y0 = f32(r.y0), w = f32(r.x1 - r.x0), h = f32(r.y1 - r.y0);
        if (sPrim::Batch* batch = prim->beginSimple(context, 2, this)) {
            if (mpTexBG) {
                batch->setTextures(mpTexBG, nullptr, nullptr);
                const sPrim::Batch::TexelRect texels = {0, 0, u16(mpTexBG->getWidth()),
                                                        u16(mpTexBG->getHeight())};
                batch->addQuadRect({x0, y0, w, h}, 0xFFFFFFFF, 0, texels, 0, sPrim::sDefaultQuadHeader, 4095,
                                   0);
                batch->setTextures(nullptr, nullptr, nullptr);
            }
            const u32 step = getStep();
            // 0xB0 is an alpha of 176 out of 255, so the screen stays faintly visible behind the
            // window. The cover's priority of 20 lies between the 71 of the bottom texts' glow and
            // the 10 of the yes and no glow.
            if (step == StepConfirm || step == StepNotice)
                batch->addQuad(x0, y0, w, h, 1.0f, 0xB0000000, {menu::kFlatQuadState, 0}, 20, 256);
            if (mIsGlow) {
                const sVelderMain* main = sVelderMain::getInstance();
                const s32 t = main ? s32(main->mSystemTimerVF) : 0;
                // A pulse over 90 timer ticks. The phase reaches at most 89 * 22 = 1958 of 4096,
                // less than half a turn, so the sine does not go negative: alpha starts at 40,
                // peaks near 159 around tick 46 and is 56 at tick 89. A negative value would spoil
                // the shift into the top byte.
                const s32 alpha = s32(std::sin(f32((t % 90) * 22) * 6.28318531f / 4096.0f) * 119.0f + 40.0f);
                batch->addQuad(scaleX(mGlowRect[0]), scaleY(mGlowRect[1]), scaleX(mGlowRect[2]),
                               scaleY(mGlowRect[3]), 1.0f, u32(alpha) << 24 | 0x805200,
                               {menu::kFlatQuadState, 0}, mGlowPrio, 256);
            }
        }
    }
    sMessage* m = sMessage::spInstance;
    if (!m)
        return true;
    sMessage::TextStyle style;
    style.mFlags = menu::kPlain;
    m->drawMessageOffset(context, kMsgBase, mFocusRow == 0 ? 38 : 39, {152.0f, 516.0f, 24.0f, 24.0f}, style);
    m->drawMessageOffset(context, kMsgBase, 40, {152.0f, 580.0f, 24.0f, 24.0f}, style);
    style.mFlags = menu::kRight;
    m->drawMessageOffset(context, 0, kMsgCancel, {kBottomX, kBottomY, 24.0f, 24.0f}, style);
    sMessage::Box box;
    // The same measurement and sum as in stepChoose. They have to stay alike, or the decide text
    // would be drawn away from the place where the mouse finds it.
    m->getMessageLengthOffset(kMsgCancel, 0, box, {kBottomX, kBottomY, 24.0f, 24.0f}, menu::kRight);
    m->drawMessageOffset(context, 0, kMsgDecide, {kBottomX - box.w - kBottomGap, kBottomY, 24.0f, 24.0f},
                         style);
    style.mFlags = menu::kPlain;
    switch (getStep()) {
    case StepConfirm:
        m->drawMessageOffset(context, kMsgBase, 42, {440.0f, 324.0f, 24.0f, 24.0f}, style);
        m->drawMessageOffset(context, 0, kMsgYes, {kLobby02YesX, kLobby02AnswerY, 24.0f, 24.0f}, style);
        m->drawMessageOffset(context, 0, kMsgNo, {kLobby02NoX, kLobby02AnswerY, 24.0f, 24.0f}, style);
        break;
    case StepNotice:
        m->drawMessageOffset(context, kMsgBase, 41, {440.0f, 324.0f, 24.0f, 24.0f}, style);
        style.mFlags = menu::kCentred;
        m->drawMessageOffset(context, 0, kMsgDecide, {640.0f, 412.0f, 24.0f, 24.0f}, style);
        break;
    default:
        break;
    }
    return true;
}

// The preview.

uIdNetLobby02::uSelectModel::uSelectModel(u32 modelNo) : mModelNo(modelNo) {
    mGroup = GroupHuman;
    mId = u8(modelNo);
    mType = 0;
    mKind = 0;
    mpWepJointTable = partTableOf(modelNo);
}

uIdNetLobby02::uSelectModel::~uSelectModel() {
    for (rTexture*& texture : mpBaseTex)
        online::releaseTexture(texture);
    for (rTexture*& texture : mpNormalTex)
        online::releaseTexture(texture);
}

// Loads the mesh, the pictures of every pattern and the motion list, so that a change of pattern
// later needs only another texture slot.
bool uIdNetLobby02::uSelectModel::bindResources() {
    if (const ModelTextures* textures = findModel(kModelTextures, mModelNo)) {
        // The resources of model 102 lie in the folder of model code 0x74.
        const u32 code = mModelNo == 102 ? 0x74 : mModelNo;
        char folder[32];
        std::snprintf(folder, sizeof(folder), "model\\hm\\hm%02x\\", code);
        char path[96];
        std::snprintf(path, sizeof(path), "%shm%02x", folder, code);
        if (!loadModel(path))
            return false;
        for (u32 pattern = 0; pattern < kPatternNum; ++pattern) {
            for (u32 part = 0; part < 3; ++part) {
                const char* name = textures->mpPart[part];
                if (!name)
                    continue;
                // Pattern D of model 101's second part reuses pattern B's picture.
                const char letter = mModelNo == 101 && part == 1 && pattern == 3 ? 'B' : char('A' + pattern);
                std::snprintf(path, sizeof(path), "%s%s_%c", folder, name, letter);
                // The slot is pattern * 3 + part, the same sum as in applyMaterial: pattern 2 of
                // model 112, part 1, loads hm70_BM-01_C into slot 7. What the slot held before is
                // released first, so binding again does not pile up references.
                online::releaseTexture(mpBaseTex[pattern * 3 + part]);
                mpBaseTex[pattern * 3 + part] = online::loadTextureFile(path);
            }
        }
        if (mModelNo == 100) {
            online::releaseTexture(mpNormalTex[0]);
            online::releaseTexture(mpNormalTex[1]);
            mpNormalTex[0] = online::loadTextureFile("model\\hm\\hm64\\hm64-00_NM");
            mpNormalTex[1] = online::loadTextureFile("model\\hm\\hm64\\hm64-00_NM_A");
        }
    }
    // The result depends on the mesh and the motion list only. A picture that is missing does not
    // fail the bind, because applyMaterial tests each slot before using it.
    return loadMotion(kMotionList, 0);
}

void uIdNetLobby02::uSelectModel::init() {
    if (sVelderPad* p = pad())
        p->mStopPcConv |= sVelderPad::StopPcRightStick;
    uCharacter::init();
    // The base class's init may end with the preview no longer live; a weapon and an effect must
    // not be attached to it then.
    if (!isLive(this))
        return;
    if (uCharacter* weapon = uCharacter::create(GroupWeapon, 1, 0, 0)) {
        // The weapon is equipped only once it has been put on its move line.
        if (online::addToLine(kWeaponLine, weapon))
            equipWeapon(weapon, 0);
    }
    const ModelStart* start = findModel(kModelStart, mModelNo);
    setMotion(start ? start->mMotion : 0, 0.0f, 0.0f, 1.0f, 0);
    setPos(ZeVector3(kPreviewPos[0], kPreviewPos[1], kPreviewPos[2]));
    rotateYRaw(kPreviewTurn);
    if (start && start->mEffect) {
        if (sVelderEffect* effects = sVelderEffect::getInstance())
            effects->requestEffectKind6(start->mEffect, nullptr, nullptr, this, kLobby02NoJoint, 0, 0,
                                        kEffectLine, -1);
    }
}

void uIdNetLobby02::uSelectModel::initRoutine() {
    mRno0 = RoutineUpdate;
    uCharacter::initRoutine();
}

void uIdNetLobby02::uSelectModel::move() {
    // The old state is saved before anything changes it, and the transform is rebuilt last, after
    // the motion and the move of this frame.
    saveOldState();
    preUpdate();
    updateMotion();
    integrateMove();
    updateDrawFlags();
    updateTransform();
}

// mIsVisible keeps what showModel asked for, while mIsHidden is the state in effect, which update
// may override for a time.
void uIdNetLobby02::uSelectModel::setVisible(bool visible) {
    mIsVisible = visible ? 1 : 0;
    setTrans(visible);
    mIsHidden = visible ? 0 : 1;
}

void uIdNetLobby02::uSelectModel::update() {
    sVelderPad* p = pad();
    if (p)
        p->mStopPcConv |= sVelderPad::StopPcRightStick;
    // Uses the held state instead of the trigger, so the model keeps turning by kStickTurn each
    // update while the stick is pushed. It does not turn while the mouse is the active device.
    if (p && !p->isMouseActive()) {
        const u32 held = p->getOutput(0).mOn;
        if (held & menu::kStickRight)
            rotateYRaw(kStickTurn);
        else if (held & menu::kStickLeft)
            rotateYRaw(-kStickTurn);
    }
    // The wanted visibility is applied anew each update before the online chapter may hide the
    // model, so the model returns by itself when the chapter stops asking for that.
    setVisible(mIsVisible != 0);
    if (cOnlineChapter::isRunningPreviewHidden())
        mIsHidden = 1;
}

// Each part's texture of the pattern goes onto the materials its table lists; model 100 also swaps its normal
// map, pattern 0 taking the second.
void uIdNetLobby02::uSelectModel::applyMaterial(cTrans* ctx, cMaterial* material) {
    // The base class goes first, so that the textures set below replace its own instead of being
    // replaced by them.
    uCharacter::applyMaterial(ctx, material);
    s32 number = -1;
    // The tables work with material numbers, so the number is found by comparing pointers. A
    // material that does not belong to this model keeps -1 and takes nothing below.
    for (u32 i = 0; i < getMaterialNum(); ++i) {
        if (getMaterial(i) == material) {
            number = s32(i);
            break;
        }
    }
    const ModelMaterials* materials = findModel(kModelMaterials, mModelNo);
    if (number < 0 || !ctx)
        return;
    const u32 pattern = u32(std::clamp(mPattern, 0, s32(kPatternNum) - 1));
    if (materials) {
        for (u32 part = 0; part < 3; ++part) {
            for (s8 entry : materials->mPart[part]) {
                if (entry < 0)
                    break;
                const rTexture* texture = mpBaseTex[pattern * 3 + part];
                // With pattern 2 of model 112, materials 6 and 7 are listed under part 1 and take
                // slot 2 * 3 + 1 = 7. If the slot is empty, the base class's texture stays in
                // place.
                if (entry == number && texture && texture->getTexture())
                    ctx->setTexture(CvSamplerAlbedoMap, texture->getTexture());
            }
        }
    }
    if (mModelNo == 100) {
        const rTexture* normal = mpNormalTex[pattern == 0 ? 1 : 0];
        if (normal && normal->getTexture())
            ctx->setTexture(CvSamplerNormalMap, normal->getTexture());
    }
}
