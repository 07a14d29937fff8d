/*
 * Shows explanation windows over the game: kind 0 is a controller picture, and kinds 1 to 9 are
 * text windows that pause play. Requests come from the info manager; update compares the requested
 * kind with Kind, and a difference starts, changes or ends a window. A text window goes through
 * its phases in runPhases, where pauseGame stops the game and closeWindow, by way of undoPause,
 * starts it again. The system window bit is shared with the rest of the program, and clearing it
 * from anywhere closes an open window. After a close, a short after-time runs before update wipes
 * the state and the next window can begin from the first phase.
 */
#include "uIdExposition00.h"

#include "GameShared.h"
#include "MenuInput.h"
#include "ZeProperty.h"
#include "cPlayer.h"
#include "cTrans.h"
#include "rTexture.h"
#include "sInfoManager.h"
#include "sMessage.h"
#include "sPrim.h"
#include "sRender.h"
#include "sResource.h"
#include "sVelderMain.h"
#include "sVelderPad.h"
#include "sVelderSound.h"
#include "sVelderUnit.h"
#include "sVibMgr.h"
#include "uIdPda00.h"

ZE_CLASS_DEFINE(uIdExposition00, uSprLayout, Unit)

namespace {

constexpr u32 kSystemWindow = sVelderMain::SystemExpositionOpen,
              kSystemNoPause = sVelderMain::SystemOutOfPlay;
constexpr u32 kHudHide = sVelderMain::StatusNoCockpit | sVelderMain::StatusNoMessage;
// Both ends count, so six unit lines, 18 to 23, are not drawn while a text window is open.
constexpr u32 kFirstHiddenLine = 18, kLastHiddenLine = 23;
constexpr s32 kTextBase = 950;

constexpr const char* kExpositionBackground[] = {"000_bg00",  "001_bg01",  "002_bg02",
                                                 "003_ring0", "004_ring1", "005_ring2"};
constexpr const char* kExpositionBars[uIdExposition00::kBarNum] = {"010_bar_0", "011_bar_1", "012_bar_2",
                                                                   "013_bar_3", "014_bar_4", "015_bar_5",
                                                                   "016_bar_6", "017_bar_7", "018_bar_8"};

/// A kind's controller items, its title and heading and each bar's label (-1: the bar is not shown).
struct KindEntry {
    // An unused place is null, and showWindow skips it.
    const char* mpGroup[2];
    s32 mTitle;
    s32 mHeading;
    s32 mBar[uIdExposition00::kBarNum];
};
// Absence is -1 because 0 is a real offset, used as the title of kind 1; the tests are therefore
// for >= 0.
constexpr s32 o = -1;
// The row index is Kind. Kind 3 shows the first controller item, takes its title and heading from
// messages 953 and 954, and labels bars 1 and 2 with 955 and 956. Row 0 is empty because kind 0
// draws a picture instead.
constexpr KindEntry kExpositionKindEntries[uIdExposition00::kKindNum] = {
    {{nullptr, nullptr}, o, o, {o, o, o, o, o, o, o, o, o}},
    {{"007_controller_1", nullptr}, 0, 1, {o, o, o, o, o, o, o, o, o}},
    {{nullptr, nullptr}, 46, 45, {o, o, o, o, o, o, o, o, o}},
    {{"006_controller_0", nullptr}, 3, 4, {o, 5, 6, o, o, o, o, o, o}},
    {{"006_controller_0", nullptr}, 7, 8, {10, 9, 11, o, o, o, o, o, o}},
    {{"008_controller_2", "009_controller_3"}, 12, 13, {o, o, o, o, o, 43, 14, 42, 15}},
    {{"006_controller_0", nullptr}, 25, 26, {28, 27, 29, o, o, o, o, o, o}},
    {{"008_controller_2", "009_controller_3"}, 16, 17, {o, o, o, 19, 20, 22, 21, o, o}},
    {{"008_controller_2", "009_controller_3"}, 16, 18, {o, o, o, 19, 23, o, 5, o, o}},
    {{"008_controller_2", "009_controller_3"}, 30, 31, {o, o, o, 35, 35, 33, 34, 32, o}},
};

// Kind is -1 while no window is wanted, so this test has to come before Kind is used as a table
// index.
bool isKind(s32 kind) { return kind >= 0 && kind < uIdExposition00::kKindNum; }

void setLinesDrawn(bool drawn) {
    sUnit* units = sUnit::spInstance;
    for (u32 line = kFirstHiddenLine; units && line <= kLastHiddenLine; ++line)
        units->getLine(line).setTrans(drawn);
}

void setPauseLines(bool pause) {
    if (sVelderUnit* units = zeCast<sVelderUnit>(sUnit::spInstance))
        units->setPauseLines(pause);
}

}  // namespace

uIdExposition00::uIdExposition00() {
    setFix(true);
    setup();
}

uIdExposition00::~uIdExposition00() {
    // The info manager may already be gone when this object is destroyed, hence the test.
    if (sInfoManager::spInstance)
        sInfoManager::spInstance->markExpositionGone(this);
    releaseTexture();
}

void uIdExposition00::registerProperties(ZePropertyList& list) {
    uSprLayout::registerProperties(list);
    using P = ZeProperty;
    list.addGroup(this, "uIdExposition00", 0);
    list.add(P("Kind", P::TypeU32, 0, this, &Kind));
    list.add(P("KindOld", P::TypeU32, 0, this, &KindOld));
    list.add(P("mIsDisp", P::TypeBool, 0, this, &mIsDisp));
    list.add(P("mIsDispMess", P::TypeBool, 0, this, &mIsDispMess));
    list.add(P("mIsSetFromPda", P::TypeBool, 0, this, &mIsSetFromPda));
    list.add(P("mNoDispTimer", P::TypeF32, 0, this, &mNoDispTimer));
    list.add(P("mTimer", P::TypeF32, 0, this, &mTimer));
    list.add(P("mpTex", P::TypeClassRef, 0, this, &mpTex));
    list.addGroupEnd(this);
}

bool uIdExposition00::setup() { return setupLayout(kLayoutNumber); }

void uIdExposition00::playSound(s32 number) { menu::playSound(number); }

// Null means that there is no picture to load. update also passes 0 when the message object is
// missing, so that case ends here too; language 1 and any value above 3 take the default picture.
const char* uIdExposition00::getControllerPicture(u32 language) {
    switch (language) {
    case 0:
        return nullptr;
    case 2:
        return "etc\\controls_j_BM";
    case 3:
        return "etc\\controls_g_BM";
    default:
        return "etc\\controls_u_BM";
    }
}

void uIdExposition00::onFirstFrame() { hideItems(); }

void uIdExposition00::hideItems() { setItemsDisp(false); }

void uIdExposition00::showWindow() {
    // Needed because the window is also rebuilt in place when X is pressed. Going from kind 7 to
    // 8, bar 5 has no label any more and would stay visible without this.
    hideItems();
    mIsDispMess = true;
    for (const char* name : kExpositionBackground)
        showNamed(name, true);
    if (!isKind(Kind))
        return;
    const KindEntry& entry = kExpositionKindEntries[Kind];
    for (const char* name : entry.mpGroup) {
        uSprMap* group = name ? findItem(ZeText(name)) : nullptr;
        if (group)
            group->mIsDisp = 1;
    }
    for (u32 bar = 0; bar < kBarNum; ++bar) {
        uSprMap* item = entry.mBar[bar] >= 0 ? findItem(ZeText(kExpositionBars[bar])) : nullptr;
        if (item)
            item->mIsDisp = 1;
    }
}

void uIdExposition00::releaseTexture() {
    if (!mpTex)
        return;
    if (sResource* resources = sResource::spInstance)
        resources->release(mpTex);
    // Cleared even if the resource system is gone, so a second call does nothing.
    mpTex = nullptr;
}

void uIdExposition00::setRequest(s32 kind, bool show, bool fromPda) {
    // The pause is undone only on the step from shown to hidden. The 2 frames set here are the
    // after-time that update counts down before it clears the rest; until then canDraw refuses to
    // draw.
    if (mIsDisp && !show) {
        mNoDispTimer = 2.0f;
        mIsDispMess = false;
        hideItems();
        undoPause();
        if (sVelderMain* main = menu::mainObject())
            main->clearSystemFlag(kSystemWindow);
    }
    mIsDisp = show;
    // KindOld is left as it was, and the difference tells update that a new window has to be
    // prepared.
    Kind = kind;
    mIsSetFromPda = fromPda;
}

void uIdExposition00::reset() {
    Kind = KindOld = -1;
    mIsDisp = mIsDispMess = mIsSetFromPda = false;
    mNoDispTimer = mTimer = 0.0f;
    releaseTexture();
    setPhase(PhaseStart);
    hideItems();
    // The stored request must go as well. Kind is now -1, so the next update would see a request
    // for the old kind as a new one and open the window again.
    if (sInfoManager* info = sInfoManager::spInstance)
        info->clearExposition();
    // The pause is undone only if this window's bit is up. A reset during the delay, before
    // pauseGame has run, thus does not resume sounds or units that something else has paused.
    if (sVelderMain* main = menu::mainObject(); main && (main->mSystemFlag & kSystemWindow)) {
        undoPause();
        main->clearSystemFlag(kSystemWindow);
    }
    setLinesDrawn(true);
}

// Each frame: takes the game info's new request. A hidden window clears everything when its after-time ends;
// a shown one is dropped by a puppet demo (if the PDA asked for it), a no-pause screen or the mission's end,
// waits under the pause screen, drops its picture on a change of kind and runs its phases.
void uIdExposition00::update() {
    uSprLayout::update();
    if (!mpResource)
        return;
    if (sInfoManager* info = sInfoManager::spInstance) {
        const sInfoManager::Exposition request = info->mExposition;
        // A request counts as new by its kind alone; one with the same kind and another display
        // flag is not taken.
        if (s32(request.kind) != Kind)
            setRequest(s32(request.kind), request.dispFlag, request.isFromPda);
    }
    const u32 system = menu::systemFlag();
    if (!mIsDisp) {
        // This is the resting state: nothing is shown and no after-time is running.
        if (mNoDispTimer <= 0.0f)
            return;
        mNoDispTimer -= frameStep();
        if (mNoDispTimer > 0.0f)
            return;
        releaseTexture();
        if (sVelderMain* main = menu::mainObject())
            main->clearSystemFlag(kSystemWindow);
        Kind = -1;
        if (sInfoManager* info = sInfoManager::spInstance)
            info->clearExposition();
        hideItems();
        mIsDispMess = false;
        // Both are now -1, so no change of kind is seen. The phase goes back to the start here,
        // and without that the next window would resume in the closing phase.
        KindOld = Kind;
        mNoDispTimer = mTimer = 0.0f;
        setPhase(PhaseStart);
        return;
    }
    if (system & sVelderMain::SystemPuppetDemo) {
        if (mIsSetFromPda)
            reset();
        // The phases stand still during the demo. canDraw refuses as well, so a window not opened
        // from the PDA waits unseen.
        return;
    }
    const sVelderMain* main = menu::mainObject();
    if ((system & kSystemNoPause) ||
        (main && (main->mMissionEventFlag[sVelderMain::kMissionEndWord] & sVelderMain::kMissionEndBit))) {
        reset();
        return;
    }
    if (system & sVelderMain::SystemPauseScreen) {
        // The pause screen hides the window, so the lines it had hidden are drawn again. PhaseOpen
        // hides them once more on each of its frames.
        setLinesDrawn(true);
        return;
    }
    // A new kind: the old picture is released first; kind 0's controller picture loads a frame later.
    if (Kind != KindOld) {
        // A window requested during the after-time of the last one waits here until that time has
        // run out.
        if (mNoDispTimer > 0.0f) {
            mNoDispTimer -= frameStep();
            return;
        }
        KindOld = Kind;
        if (mpTex) {
            releaseTexture();
            return;
        }
    }
    if (!mpTex) {
        // A kind outside the table ends the display before anything is looked up.
        if (!isKind(Kind)) {
            mIsDisp = false;
            return;
        }
        if (Kind == 0) {
            const char* path =
                getControllerPicture(sMessage::spInstance ? sMessage::spInstance->getLanguage() : 0);
            if (path)
                mpTex = zeCast<rTexture>(
                    velderLoadOptional(&rTexture::sClassRecord, path, sResource::RequestLoad));
        }
    }
    // Kind 0 has no phases: its picture appears without a pause and stays until the request
    // changes or a reset drops it.
    if (Kind >= 1 && Kind < kKindNum)
        runPhases();
}

void uIdExposition00::pauseGame() {
    if (sRender* render = sRender::spInstance)
        render->requestStoreFrame();
    sVelderMain* main = menu::mainObject();
    // The window bit is raised before the no-pause test, so it is set even when the rest of the
    // pause is skipped. runPhases needs it, since it closes an open window as soon as the bit is
    // missing.
    if (main)
        main->setSystemFlag(kSystemWindow);
    if (menu::systemFlag() & kSystemNoPause)
        return;
    if (main) {
        main->setStatusFlag(sVelderMain::StatusNoCockpit);
        main->setStatusFlag(sVelderMain::StatusNoMessage);
    }
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->pauseAllSe();
    setPauseLines(true);
}

void uIdExposition00::undoPause() {
    // Reverses the pause and the vibration stop, but not the window bit, which the callers deal
    // with themselves.
    if (sVelderMain* main = menu::mainObject())
        main->clearStatusFlag(kHudHide);
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->resumeAllSe();
    setPauseLines(false);
    setLinesDrawn(true);
    if (sVibMgr* vib = sVibMgr::spInstance) {
        vib->resumePad();
        vib->resumeCam();
    }
}

// A window of kinds 1-9: a delay (from the PDA 10 frames, for kinds 2 and 9 three and one seconds), then the
// game pauses and the window opens; A or a click closes it after 10 frames, X switches between kinds 7 and 8.
// Opened from the PDA, it marks the mouse taken during the delay, the opening and the close.
void uIdExposition00::runPhases() {
    menu::stopPcConversion();
    switch (getPhase()) {
    case PhaseStart:
        // The PDA's 10 frames take precedence over the delay of the kind, so kind 2 waits 10
        // frames from there and 90 otherwise. With a delay of 0 the fall through pauses the game
        // in this same call, and the window opens in the next one.
        mTimer = mIsSetFromPda ? 10.0f : Kind == 2 ? 90.0f : Kind == 9 ? 30.0f : 0.0f;
        setPhase(PhaseDelay);
        [[fallthrough]];
    case PhaseDelay:
        if (mIsSetFromPda)
            menu::claimMenuInput();
        mTimer -= frameStep();
        if (mTimer <= 0.0f) {
            pauseGame();
            setPhase(PhaseShow);
        }
        break;
    case PhaseShow:
        if (mIsSetFromPda)
            menu::claimMenuInput();
        playSound(1);
        showWindow();
        setLinesDrawn(false);
        if (sVibMgr* vib = sVibMgr::spInstance) {
            vib->stopPad();
            vib->stopCam();
        }
        setPhase(PhaseOpen);
        break;
    case PhaseOpen:
        // Repeated on every frame because the pause screen branch of update turns these lines back
        // on.
        setLinesDrawn(false);
        if ((menu::padTrigger() & menu::kPadA) || menu::action(14) || menu::keyTriggered(menu::kKeyEnter) ||
            menu::keyTriggered(menu::kKeyA)) {
            playSound(1);
            setPhase(PhaseClose);
            mTimer = 10.0f;
        } else if (((menu::padTrigger() & menu::kPadX) || menu::action(15) ||
                    menu::keyTriggered(menu::kKeyX)) &&
                   (Kind == 7 || Kind == 8)) {
            Kind = Kind == 7 ? 8 : 7;
            // KindOld and the info manager's request both follow the switch. If the request kept
            // the old kind, the next update would take it as new and set Kind back.
            KindOld = Kind;
            playSound(0);
            showWindow();
            if (sInfoManager* info = sInfoManager::spInstance)
                info->setExposition(u32(Kind), true, mIsSetFromPda);
        }
        break;
    case PhaseClose:
        mTimer -= frameStep();
        if (mTimer <= 0.0f) {
            // Clearing the bit is all that is done here; the test after the switch finds it
            // missing and closes the window in the same call.
            if (sVelderMain* main = menu::mainObject())
                main->clearSystemFlag(kSystemWindow);
        } else if (mIsSetFromPda) {
            menu::claimMenuInput();
        }
        break;
    default:
        break;
    }
    // The window bit, cleared by the close or by anything else, ends the window.
    if (getPhase() >= PhaseOpen && !(menu::systemFlag() & kSystemWindow))
        closeWindow();
}

void uIdExposition00::closeWindow() {
    mIsDisp = false;
    mIsDispMess = false;
    mNoDispTimer = 2.0f;
    hideItems();
    undoPause();
    // A window opened from the PDA is not entered there again. Otherwise the kind last shown is
    // recorded: a window opened as 7 and switched to 8 is added as 8.
    if (mIsSetFromPda) {
        mIsSetFromPda = false;
        return;
    }
    cPlayer* local = cPlayer::getLocal();
    if (local && local->mpPda)
        local->mpPda->addExposition(Kind);
}

bool uIdExposition00::canDraw(cTrans* context) {
    if (!context || !mIsDisp ||
        (menu::systemFlag() & (sVelderMain::SystemPauseScreen | sVelderMain::SystemPuppetDemo)) ||
        mNoDispTimer != 0.0f || !isKind(Kind))
        return false;
    if (mIsDispMess)
        drawTexts(context);
    drawPicture(context);
    return true;
}

void uIdExposition00::drawText(cTrans* context, s32 offset, f32 x, f32 y, u32 flags) {
    sMessage* m = sMessage::spInstance;
    // A text that the message set does not hold is left out without a sign.
    if (!m || !m->hasMessage(2, kTextBase + offset))
        return;
    sMessage::TextStyle style;
    style.mFlags = flags;
    m->drawMessageSet2(context, kTextBase, offset, {x, y, 24.0f, 24.0f}, style);
}

// The kind's title, heading and bar labels, the prompts at the bottom (kinds 7 and 8 also offer the switch)
// and, but for kinds 1 and 2, one more line at the right; then the dark cover.
void uIdExposition00::drawTexts(cTrans* context) {
    // The index is valid because canDraw has already refused any kind outside the table.
    const KindEntry& entry = kExpositionKindEntries[Kind];
    if (entry.mTitle >= 0)
        drawText(context, entry.mTitle, 192.0f, 92.0f, 0x4000);
    if (entry.mHeading >= 0)
        drawText(context, entry.mHeading, 144.0f, 164.0f, 0x4000);
    for (u32 bar = 0; bar < kBarNum; ++bar) {
        const uSprMap* item = entry.mBar[bar] >= 0 ? findItem(ZeText(kExpositionBars[bar])) : nullptr;
        // The label follows the bar's present position, 28 pixels above it: a bar at y 300 has its
        // label at 272.
        if (item)
            drawText(context, entry.mBar[bar], f32(item->mPosHDTV.mX), f32(item->mPosHDTV.mY - 28),
                     bar == 3 ? 0x4000 : 0x4800);
    }
    // Kinds 7 and 8 offer each other through a prompt at x 432, which moves the common prompt 37
    // from x 554 to 652.
    if (Kind == 7) {
        drawText(context, 39, 432.0f, 612.0f, 0x4000);
        drawText(context, 37, 652.0f, 612.0f, 0x4000);
    } else if (Kind == 8) {
        drawText(context, 38, 432.0f, 612.0f, 0x4000);
        drawText(context, 37, 652.0f, 612.0f, 0x4000);
        // Bar 6 of kind 8 carries two lines. With the bar at y 500, its table label is drawn at
        // 472 and this text at 444.
        if (const uSprMap* bar6 = findItem(ZeText(kExpositionBars[6])))
            drawText(context, 21, f32(bar6->mPosHDTV.mX), f32(bar6->mPosHDTV.mY - 56), 0x4800);
    } else {
        drawText(context, 37, 554.0f, 612.0f, 0x4000);
    }
    if (Kind != 1 && Kind != 2)
        drawText(context, 40, 1132.0f, 552.0f, 0x4800);
    sPrim* prim = sPrim::spInstance;
    if (!prim)
        return;
    const cTrans::Rect& v = context->getBlock().mViewportRect;
    if (sPrim::Batch* batch = prim->beginSimple(context, 2, this))
        batch->addQuad(f32(v.x0), f32(v.y0), f32(v.x1 - v.x0), f32(v.y1 - v.y0), 1.0f, 0xB0000000,
                       sPrim::sDefaultQuadHeader, 128, 256);
}

void uIdExposition00::drawPicture(cTrans* context) {
    sPrim* prim = sPrim::spInstance;
    if (!prim || !mpTex)
        return;
    const f32 w = f32(mpTex->getWidth()), h = f32(mpTex->getHeight());
    // Centres the picture on the 1280 by 720 layout before scaling. A 1024 by 512 texture starts
    // at (128, 104) in layout units.
    const f32 x = scaleX(640.0f - w * 0.5f), y = scaleY(360.0f - h * 0.5f);
    sPrim::Batch* batch = prim->beginSimple(context, 2, this);
    if (!batch)
        return;
    batch->setTextures(mpTex, nullptr, nullptr);
    const sPrim::Batch::TexelRect texels = {0, 0, u16(mpTex->getWidth()), u16(mpTex->getHeight())};
    batch->addQuadRect({x, y, scaleX(w), scaleY(h)}, 0xFFFFFFFF, 0, texels, 0, sPrim::sDefaultQuadHeader,
                       mIsDispMess ? 0 : 4095, 0);
}

void uIdExposition00::drawExtra(cTrans* context) {
    // The controller picture of kind 0 leaves the screen unfilled, and so does a text window that
    // has not opened yet or is already closed.
    if (mIsDispMess && Kind != 0)
        menu::fillScreen(context);
}
