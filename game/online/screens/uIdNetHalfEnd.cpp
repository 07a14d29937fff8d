/*
 * Covers the break between halves with either a plain fill or the waiting look, chosen by
 * mIsWaiting. update passes the flag to the circles and draw picks the look from it, so a change
 * needs no other call.
 */
#include "uIdNetHalfEnd.h"

#include "MenuInput.h"
#include "sInfoManager.h"
#include "sMessage.h"

ZE_CLASS_DEFINE(uIdNetHalfEnd, uSprLayout, Unit)

namespace {

constexpr const char* kHalfEndCircles[] = {"023_circle0", "022_circle1", "023_circle2"};
constexpr u32 kCirclePrio = 4;

}  // namespace

uIdNetHalfEnd::uIdNetHalfEnd() { setup(); }

bool uIdNetHalfEnd::setup() { return setupLayout(kLayoutNumber); }

void uIdNetHalfEnd::onFirstFrame() {
    setItemsDisp(false);
    for (const char* name : kHalfEndCircles) {
        if (uSprMap* circle = findItem(ZeText(name)))
            circle->mPrio = kCirclePrio;
    }
}

void uIdNetHalfEnd::update() {
    uSprLayout::update();
    // Without layout data there are no circles to look up.
    if (mDataNum == 0)
        return;
    for (const char* name : kHalfEndCircles)
        showNamed(name, mIsWaiting != 0);
}

void uIdNetHalfEnd::draw(cTrans* context) {
    const sInfoManager* info = sInfoManager::spInstance;
    // A missing info manager counts as not covering the screen.
    if (!context || (info && info->mIsScreenCover != 0))
        return;
    // The fill replaces the layout entirely, so nothing of it shows before waiting starts.
    if (mIsWaiting == 0) {
        menu::fillScreen(context);
        return;
    }
    uSprLayout::draw(context);
    if (sMessage* m = sMessage::spInstance) {
        sMessage::TextStyle style;
        style.mFlags = menu::kCentred;
        m->drawMessageNo(context, kWaitMessage, {640.0f, 320.0f, 24.0f, 24.0f}, style);
    }
}
