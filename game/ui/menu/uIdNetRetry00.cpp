/*
 * Asks after an online match whether to play again and leaves the result in the answer and status
 * fields. The phase byte decides what update does with input, while the status decides what
 * canDraw writes, so the two are changed together. The first frame arranges the layout items;
 * update then goes from waiting to asking, and from there either straight to done or through a
 * notice that a retry is impossible. The mouse test in update fills the rectangle that canDraw
 * lights up.
 */
#include "uIdNetRetry00.h"

#include "GameShared.h"
#include "MenuInput.h"
#include "OnlineShared.h"
#include "ZeProperty.h"
#include "cTrans.h"
#include "sMessage.h"
#include "sNetRuleMediator.h"
#include "sNetwork.h"
#include "sPrim.h"
#include "sVelderMain.h"
#include "sVelderPad.h"
#include "sVelderSound.h"
#include "vdNet.h"

#include <algorithm>
#include <cmath>

ZE_CLASS_DEFINE(uIdNetRetry00, uSprLayout, Unit)

namespace {

constexpr u32 kPadSides = 0xA00A0;
constexpr s32 kClosedState = 8;
// Shared by the mouse test and the drawing, so the clickable boxes stay on the words.
constexpr f32 kNetRetryAnswerY = 388.0f, kNetRetryYesX = 500.0f, kNetRetryNoX = 708.0f;

}  // namespace

uIdNetRetry00::uIdNetRetry00() { setup(); }

void uIdNetRetry00::registerProperties(ZePropertyList& list) {
    uSprLayout::registerProperties(list);
    using P = ZeProperty;
    list.addGroup(this, "uIdNetRetry00", 0);
    list.add(P("mStatus", P::TypeU8, 0, this, &mStatus));
    list.add(P("mIsYes", P::TypeBool, 0, this, &mIsYes));
    list.addGroupEnd(this);
}

bool uIdNetRetry00::setup() { return setupLayout(kLayoutNumber); }

void uIdNetRetry00::playSound(s32 number) { menu::playSound(number); }

// Once at the first frame: the cursors, the warning and the retry title drawn nearer the front, the title
// placed for the language; on the host the panel shows from the start.
void uIdNetRetry00::onFirstFrame() {
    setItemsDisp(false);
    const auto lower = [this](const char* name, u32 by) {
        if (uSprMap* item = findItem(ZeText(name)))
            item->mPrio -= by;
    };
    lower("020_casor10", 54);
    lower("021_casor11", 54);
    lower("019_keikoku", 52);
    static constexpr s32 kRetryX[13] = {592, 592, 592, 540, 550, 552, 578, 598, 592, 592, 592, 532, 522};
    const u32 language = sMessage::spInstance ? sMessage::spInstance->getLanguage() : 1;
    // A language of 13 or more, or no message system, uses entry 1: language 3 gives 540, language
    // 20 gives 592.
    const s32 x = kRetryX[language < 13 ? language : 1];
    static constexpr u32 kColour[2] = {0xFF0064C8, 0xFFFFFFFF};
    const char* retry[2] = {"006_retry00", "007_retry01"};
    for (u32 i = 0; i < 2; ++i) {
        if (uSprMap* item = findItem(ZeText(retry[i]))) {
            item->mPrio -= 58;
            item->mIsDisp = 0;
            item->mPosHDTV = {x, 316};
            item->mColor = kColour[i];
        }
    }
    // The status is still waiting here, so the host gets the circles too; the other machines show
    // the panel with the question.
    if (online::isHost())
        showPanel(true);
}

// The circles depend on the status as well as the argument, so the status has to be set first:
// once it is asking, showing the panel hides them.
void uIdNetRetry00::showPanel(bool shown) {
    showNamed("019_keikoku", shown);
    for (const char* name : {"022_circle0", "023_circle1", "024_circle2"}) {
        uSprMap* circle = findItem(ZeText(name));
        if (!circle)
            continue;
        // Taken from the base position, so repeated calls do not push the circles further up.
        circle->mPosHDTV.mY = circle->mBasePosHDTV.mY - 8;
        circle->mIsDisp = mStatus == StatusWaiting && shown ? 1 : 0;
        if (mStatus == StatusWaiting)
            circle->mPrio = 4;
    }
}

// The rectangle is filled whether or not the mouse is inside, so the caller keeps it only on true.
// A text measuring 100 by 24 at x 500 gives 496, 386, 108, 28.
bool uIdNetRetry00::hover(s32 message, f32 x, f32 (&rect)[4]) const {
    sMessage::Box box;
    if (sMessage* m = sMessage::spInstance)
        m->getMessageLengthOffset(message, 0, box, {x, kNetRetryAnswerY, 24.0f, 24.0f}, menu::kPlain);
    rect[0] = x - 4.0f;
    rect[1] = kNetRetryAnswerY - 2.0f;
    rect[2] = box.w + 8.0f;
    rect[3] = box.h + 4.0f;
    return pad() && pad()->isMouseInRect(rect[0], rect[1], rect[2], rect[3]);
}

void uIdNetRetry00::answer(bool yes) {
    mIsYes = yes;
    mStatus = StatusAnswered;
    setPhase(PhaseDone);
}

void uIdNetRetry00::update() {
    uSprLayout::update();
    // During a network error neither the input nor the host's timer is looked at, so the question
    // stays in its phase.
    if (!mpResource || (sNetwork::spInstance && sNetwork::spInstance->isErrorOccured()))
        return;
    sVelderPad* p = pad();
    if (p)
        p->mStopPcConv |= sVelderPad::StopPcMenu;
    const u32 trigger = p ? p->getOutput(0).mTrg : 0;
    const u32 repeat = p ? p->getOutput(0).mRep : 0;
    const bool mouseActive = p && p->isMouseActive();
    // An active mouse clears the highlight so that it can be set afresh below; the listed pad
    // buttons and keys clear it for good. With none of these the last highlight stays.
    if (mouseActive || (repeat & kPadSides) || (trigger & (menu::kPadA | menu::kPadB))) {
        mIsHover = false;
    } else {
        for (u32 key : {menu::kKeyLeft, menu::kKeyRight, menu::kKeyEnter, menu::kKeyBackspace, menu::kKeyA,
                        menu::kKeyB}) {
            if (menu::keyTriggered(key))
                mIsHover = false;
        }
    }
    const bool leftClick = p && p->isActionOn(0);
    const bool rightClick = p && p->isActionOn(1);
    const bool decideKey = menu::keyTriggered(menu::kKeyEnter) || menu::keyTriggered(menu::kKeyA);
    const bool cancelKey = menu::keyTriggered(menu::kKeyBackspace) || menu::keyTriggered(menu::kKeyB);
    // Read once, so a phase set below acts from the next update and a single press cannot both
    // choose Yes and dismiss the notice.
    const u32 phase = getPhase();
    if (mouseActive && (phase == PhaseWait || phase == PhaseAsk)) {
        f32 rect[4];
        mIsHoverYes = hover(751, kNetRetryYesX, rect);
        if (mIsHoverYes)
            std::copy(std::begin(rect), std::end(rect), mHoverRect);
        mIsHoverNo = hover(752, kNetRetryNoX, rect);
        if (mIsHoverNo)
            std::copy(std::begin(rect), std::end(rect), mHoverRect);
        mIsHover = mIsHoverYes || mIsHoverNo;
    }
    const bool decide = (trigger & menu::kPadA) || leftClick || decideKey;
    switch (phase) {
    case PhaseWait:
        if (online::isHost()) {
            // At one step per frame the 209.789 falls to 0.789 after 209 updates and below zero on
            // the 210th, which opens the question. Machines that are not the host skip the
            // countdown.
            mWaitTimer -= sVelderMain::getStepDelta();
            if (mWaitTimer >= 0.0f)
                break;
        }
        showNamed("006_retry00", true);
        showNamed("007_retry01", true);
        mStatus = StatusAsking;
        showPanel(true);
        setPhase(PhaseAsk);
        break;
    case PhaseAsk:
        if (decide) {
            const sNetRuleMediator* rules = sNetRuleMediator::spInstance;
            // A left click means No only with No hovered; other decisions go on towards Yes. No is
            // tested before the session state, so it can be given even when a retry is impossible.
            if (mIsHoverNo && leftClick) {
                playSound(2);
                answer(false);
            } else if (vdNet::getState() == kClosedState || !rules || !rules->getPersonalRule(0).isValid) {
                playSound(6);
                // Fixed as No here, because the next phase only waits for the notice to be
                // acknowledged and leaves the answer alone.
                mIsYes = false;
                showPanel(false);
                showNamed("006_retry00", false);
                showNamed("007_retry01", false);
                // Shown again because hiding the panel has just hidden it; the notice needs it
                // without the circles.
                showNamed("019_keikoku", true);
                mStatus = StatusImpossible;
                setPhase(PhaseImpossible);
            } else {
                // The session's match set-up again, so the same members can start the next one.
                vdNet::nextMatch();
                vdNet::setFlag(~0u, 0, 0);
                playSound(1);
                answer(true);
            }
        } else if ((trigger & menu::kPadB) || rightClick || cancelKey) {
            playSound(2);
            answer(false);
        }
        break;
    case PhaseImpossible:
        if ((trigger & menu::kPadA) || leftClick || decideKey) {
            playSound(1);
            mStatus = StatusAnswered;
            setPhase(PhaseDone);
        }
        break;
    default:
        break;
    }
}

// Each draw until answered: the hover light, then the waiting line, the yes and no of the question, or the
// line that a retry is no longer possible with its answer.
bool uIdNetRetry00::canDraw(cTrans* context) {
    if (!mpResource || mStatus == StatusAnswered)
        return false;
    if (sPrim* prim = sPrim::spInstance; prim && context && mIsHover) {
        const sVelderMain* main = sVelderMain::getInstance();
        const s32 t = main ? s32(main->mSystemTimerVF) : 0;
        // Over 90 ticks the angle covers just under half a turn, so the sine does not go negative:
        // alpha rises from 40 to 158 near tick 46 and falls to 56 before starting over. It has to
        // stay within a byte, as it is shifted into the top one.
        const s32 alpha = s32(std::sin(f32((t % 90) * 22) * 6.28318531f / 4096.0f) * 119.0f + 40.0f);
        // The rectangle is kept in layout units for the mouse test and scaled only here.
        if (sPrim::Batch* batch = prim->beginSimple(context, 2, this))
            batch->addQuad(scaleX(mHoverRect[0]), scaleY(mHoverRect[1]), scaleX(mHoverRect[2]),
                           scaleY(mHoverRect[3]), 1.0f, u32(alpha) << 24 | 0x805200,
                           sPrim::sDefaultQuadHeader, 8, 256);
    }
    sMessage* m = sMessage::spInstance;
    if (!m)
        return true;
    sMessage::TextStyle style = menu::style(menu::kSilver, menu::kCentred);
    switch (mStatus) {
    case StatusWaiting:
        m->drawMessageOffset(context, 0, 2029, {640.0f, 332.0f, 24.0f, 24.0f}, style);
        break;
    case StatusAsking:
        // The same flag that hover measures with, so the highlighted box fits the drawn word.
        style.mFlags = menu::kPlain;
        m->drawMessageOffset(context, 0, 751, {kNetRetryYesX, kNetRetryAnswerY, 24.0f, 24.0f}, style);
        m->drawMessageOffset(context, 0, 752, {kNetRetryNoX, kNetRetryAnswerY, 24.0f, 24.0f}, style);
        break;
    // Reached with the impossible status, since the answered one has already returned.
    default:
        m->drawMessageOffset(context, 720, 323, {640.0f, 332.0f, 24.0f, 24.0f}, style);
        m->drawMessageOffset(context, 0, 67, {640.0f, 412.0f, 24.0f, 24.0f}, style);
        break;
    }
    return true;
}
