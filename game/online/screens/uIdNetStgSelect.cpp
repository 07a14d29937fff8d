#include "uIdNetStgSelect.h"

#include "sNetRuleMediator.h"
#include "sVelderMain.h"
#include "sVelderPad.h"
#include "uIdNetLobby01.h"

ZE_CLASS_DEFINE(uIdNetStgSelect, uSprLayout, Unit)

namespace {

constexpr const char* kMarker = "000_casor";
constexpr const char* kStgSelectFrame = "001_stagewaku";
constexpr const char* kPicture = "002_stage";
constexpr f32 kStgSelectGrowRate = 0.4f;

s32 ruleStage() {
    const sNetRuleMediator* rules = sNetRuleMediator::spInstance;
    return rules ? rules->mSessionRule.playStage : 0;
}

/// One axis of the item's size moved 0.4 of the way toward `target` (scaled by the frame factor); the last
/// unit of the way is taken whole.
s32 stgSelectApproach(s32 current, s32 target, f32 factor) {
    const s32 step = s32(f32(target - current) * kStgSelectGrowRate * factor);
    return step != 0 ? current + step : target;
}

}  // namespace

uIdNetStgSelect::uIdNetStgSelect() { setup(); }

bool uIdNetStgSelect::setup() { return setupLayout(kLayoutNumber); }

void uIdNetStgSelect::move3() {
    if (!mpBackdrop)
        return;
    const u32 state = mpBackdrop->getState();
    if (state != StateCreated && state != StateAlive)
        mpBackdrop = nullptr;
}

void uIdNetStgSelect::onFirstFrame() { setItemsDisp(false); }

void uIdNetStgSelect::update() {
    if (sVelderPad* pad = sVelderPad::spVelderInstance)
        pad->mStopPcConv |= sVelderPad::StopPcMenu;
    uSprLayout::update();
}

// Each frame of the host's rule editor (`open`): the picture of the rule's stage grows in once the lobby's
// stage cursor has rested `kSwapTime` frames, and the backdrop's globe turns to that stage. Closed, the panel
// hides and the globe is let go.
void uIdNetStgSelect::updatePanel(bool open) {
    uSprMap* marker = findItem(ZeText(kMarker));
    uSprMap* frame = findItem(ZeText(kStgSelectFrame));
    uSprMap* picture = findItem(ZeText(kPicture));
    if (!open) {
        for (uSprMap* item : {marker, frame, picture}) {
            if (!item)
                continue;
            item->mScaleHDTV = item->mBaseScaleHDTV;
            item->mIsDisp = 0;
        }
        mShownStage = 0;
        mSwapTimer = 0.0f;
        if (mpBackdrop) {
            mpBackdrop->mIsStageView = false;
            mpBackdrop->mTargetStage = -1;
        }
        return;
    }
    const f32 factor = sVelderMain::getStepDelta();
    const s32 stage = ruleStage();
    mSwapTimer -= factor;
    if (mSwapTimer <= 0.0f) {
        mSwapTimer = 0.0f;
        mShownStage = stage;
    }
    // Until the swap, the old picture shrinks away.
    const bool current = mShownStage == stage;
    const bool pictured = hasPicture(mShownStage);
    for (uSprMap* item : {frame, picture}) {
        if (!item)
            continue;
        const sprMap::Size target = current ? item->mBaseScaleHDTV : sprMap::Size{0, 0};
        item->mScaleHDTV.mW = stgSelectApproach(item->mScaleHDTV.mW, target.mW, factor);
        item->mScaleHDTV.mH = stgSelectApproach(item->mScaleHDTV.mH, target.mH, factor);
        item->mIsDisp = pictured ? 1 : 0;
    }
    if (picture && pictured)
        picture->mSprId = u16(mShownStage);
    if (mpBackdrop) {
        if (marker)
            marker->mIsDisp = mpBackdrop->mIsArrived ? 1 : 0;
        mpBackdrop->mIsStageView = true;
        mpBackdrop->mTargetStage = mShownStage;
    }
}
