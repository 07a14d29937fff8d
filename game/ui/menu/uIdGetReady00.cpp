/*
 * Plays a start banner as a chain of numbered steps held in mGetReadyRno, advanced by the frame
 * delta once per update. The constructor picks the layout and sets the hold bits, the first frame
 * looks up the items, and then step() routes ranges of the counter to three handlers. Nothing here
 * leaves step 1, so the banner waits until mGetReadyRno is written from outside. The handlers
 * share mTimer and the four scale factors, whose meaning changes from step to step, so each step
 * must leave them as the next one expects. Step 9 gives back the hold bits and then goes on to the
 * announcements in a session, or to the idle step 15.
 */
#include "uIdGetReady00.h"

#include "MenuInput.h"
#include "ZeProperty.h"
#include "sInfoManager.h"
#include "sNetRuleMediator.h"
#include "sNetwork.h"
#include "sVelderMain.h"
#include "sVelderSound.h"

#include <algorithm>

ZE_CLASS_DEFINE(uIdGetReady00, uSprLayout, Unit)

const uIdGetReady00::Remainder uIdGetReady00::kRemainderTable[kRemainderNum] = {
    {9000, 17}, {1800, 18}, {900, 19}};

namespace {

// The order must match enum Item, because onFirstFrame stores each lookup under the same index.
constexpr const char* kGetReadyItemNames[uIdGetReady00::kItemNum] = {
    "000_getready0", "001_getready1", "002_go0", "003_go1", "009_line", "017_nokorijikan"};
constexpr const char* kWaitItems[5] = {"004_wait0", "005_wait1", "006_ring0", "007_ring1", "008_ring2"};
constexpr f32 kGetReadyTime = 59.9398f;
constexpr f32 kRemainderHold = 89.9097f;

u32 getReadyAlphaOf(u32 colour) { return colour >> 24; }

// Truncates to whole alpha units but moves by at least 1, so a small delta cannot stall a fade.
// With k = 8, s = 1 gives 8, while s = 0.1 gives 0.8, which becomes 0 and is raised to 1.
s32 fadeStep(f32 s, f32 k) { return std::max(1, s32(s * k)); }

// Stops at the item's own base alpha instead of 255, so a half-transparent item does not end up
// too strong. From 0 to a base of 255 with k = 8 takes 32 frames at s = 1.
void fadeIn(uSprMap* item, f32 s, f32 k) {
    if (item)
        menu::setAlpha(item, u32(std::min<s32>(s32(getReadyAlphaOf(item->mColor)) + fadeStep(s, k),
                                               s32(getReadyAlphaOf(item->mBaseColor)))));
}

// The subtraction is signed so that it can pass below zero and be clamped: alpha 5 less 8 gives 0
// and does not wrap to a large value.
void fadeOut(uSprMap* item, f32 s, f32 k) {
    if (item)
        menu::setAlpha(item, u32(std::max<s32>(s32(getReadyAlphaOf(item->mColor)) - fadeStep(s, k), 0)));
}

// Moves x towards x * r by the share s, so growth compounds: 1.0 with r = 1.04 becomes 1.04 at s =
// 1 and 1.02 at s = 0.5. A value of 0 would stay 0, so callers start from a positive factor.
void grow(f32& x, f32 r, f32 s) { x += (x * r - x) * s; }

// Works from the base scale each time, so the truncation to whole numbers does not add up over the
// frames.
void applyScale(uSprMap* item, f32 w, f32 h) {
    if (item)
        item->mScaleHDTV = {s32(f32(item->mBaseScaleHDTV.mW) * w), s32(f32(item->mBaseScaleHDTV.mH) * h)};
}

// A missing item counts as fully faded, which lets the steps that wait for alpha 0 finish without
// it.
u32 alphaOrZero(const uSprMap* item) { return item ? getReadyAlphaOf(item->mColor) : 0; }

}  // namespace

// The layout is loaded here through setup(). The status bits set afterwards stay set until step 9
// clears them.
uIdGetReady00::uIdGetReady00() {
    setup();
    if (sVelderMain* main = sVelderMain::getInstance())
        main->setStatusFlag(kHoldStatus);
}

void uIdGetReady00::registerProperties(ZePropertyList& list) {
    uSprLayout::registerProperties(list);
    using P = ZeProperty;
    list.addGroup(this, "uIdGetReady00", 0);
    list.add(P("mStatus", P::TypeS32, 0, this, &mStatus));
    list.add(P("mGetReadyRno", P::TypeS32, 0, this, &mGetReadyRno));
    list.add(P("mNextRemainderTime", P::TypeS32, 0, this, &mNextRemainderTime));
    list.add(P("mTimer", P::TypeF32, 0, this, &mTimer));
    list.add(P("mScaleW0", P::TypeF32, 0, this, &mScaleW0));
    list.add(P("mScaleH0", P::TypeF32, 0, this, &mScaleH0));
    list.add(P("mScaleW1", P::TypeF32, 0, this, &mScaleW1));
    list.add(P("mScaleH1", P::TypeF32, 0, this, &mScaleH1));
    list.addGroupEnd(this);
}

bool uIdGetReady00::isSession() { return sNetwork::isOnlinePlay(); }

bool uIdGetReady00::setup() { return setupLayout(isSession() ? kSessionLayout : kLayout); }

// Without a main object the banner is drawn. The pause bit hides it in a session too, although
// update() keeps the steps running there.
bool uIdGetReady00::canDraw(cTrans*) {
    const sVelderMain* main = sVelderMain::getInstance();
    return !main || !(main->mSystemFlag & kPauseSystemBit);
}

void uIdGetReady00::onFirstFrame() {
    hideAll();
    for (u32 i = 0; i < kItemNum; ++i)
        mpItem[i] = findItem(ZeText(kGetReadyItemNames[i]));
}

void uIdGetReady00::hideAll() { setItemsDisp(false); }

void uIdGetReady00::playSound(s32 number, const void* emitter) {
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->playSeByName(kSound, number, emitter, nullptr, 0);
}

void uIdGetReady00::update() {
    uSprLayout::update();
    // A state of 2 stops the steps where they are, and without a loaded layout there is nothing to
    // animate.
    if (!mpResource || mStatus == 2)
        return;
    const sVelderMain* main = sVelderMain::getInstance();
    if (isSession()) {
        const sNetRuleMediator* rules = sNetRuleMediator::spInstance;
        // The hiding is repeated each frame because the steps below still run after the match has
        // ended.
        if (rules && rules->isGameFinished())
            hideAll();
    } else if (main && (main->mSystemFlag & kPauseSystemBit)) {
        // Returning before step() keeps timers, scales and alphas unchanged, so the animation
        // resumes exactly where the pause caught it.
        return;
    }
    step(sVelderMain::getStepDelta());
}

// Step 1 matches no branch and therefore holds the waiting picture. Step 15 reaches stepRemainder,
// which has no case for it, and so rests there.
void uIdGetReady00::step(f32 s) {
    if (mGetReadyRno == 0) {
        hideAll();
        for (const char* name : kWaitItems)
            showNamed(name, true);
        mGetReadyRno = 1;
    } else if (mGetReadyRno >= 2 && mGetReadyRno <= 5) {
        stepGetReady(s);
    } else if (mGetReadyRno >= 6 && mGetReadyRno <= 9) {
        stepGo(s);
    } else if (mGetReadyRno >= 10) {
        stepRemainder(s);
    }
}

// Each frame from the creator's step 2 until GO. Its start clears the status bits that hide the cockpit's
// radar, panels and gauges.
void uIdGetReady00::stepGetReady(f32 s) {
    sVelderMain* main = sVelderMain::getInstance();
    uSprMap* ready0 = mpItem[ItemGetReady0];
    uSprMap* ready1 = mpItem[ItemGetReady1];
    uSprMap* line = mpItem[ItemLine];
    switch (mGetReadyRno) {
    // Both words start transparent and five times their height.
    case 2:
        // Also removes the waiting items that step 0 had shown.
        hideAll();
        for (uSprMap* item : {ready0, ready1}) {
            if (!item)
                continue;
            item->mIsDisp = 1;
            menu::setAlpha(item, 0);
            item->mScaleHDTV = item->mBaseScaleHDTV;
        }
        mScaleW0 = mScaleW1 = 1.0f;
        // The fivefold height reaches the items only in step 3; until then they have their base
        // size, unseen at alpha 0.
        mScaleH0 = mScaleH1 = 5.0f;
        menu::show(line, false);
        mTimer = kGetReadyTime;
        playSound(kGetReadySound, this);
        if (main)
            main->clearStatusFlag(kStartClearStatus);
        mGetReadyRno = 3;
        break;
    // For two seconds: the words fade in while their height settles.
    case 3:
        fadeIn(ready0, s, 8.0f);
        fadeIn(ready1, s, 8.0f);
        // At s = 1 the height falls from 5 to 1 in 8 frames, long before the timer of about 60
        // runs out, so the words then stand still at full size.
        mScaleH0 = std::max(1.0f, mScaleH0 - s * 0.5f);
        mScaleH1 = mScaleH0;
        mTimer -= s;
        if (mTimer <= 0.0f) {
            // Step 4 reuses the timer as a short delay before its fade.
            mTimer = 1.0f;
            mScaleH0 = mScaleH1 = 1.0f;
            mGetReadyRno = 4;
        }
        applyScale(ready0, mScaleW0, mScaleH0);
        applyScale(ready1, mScaleW1, mScaleH1);
        break;
    // The first word swells and the second shrinks; both fade after a frame, and once the second is below
    // 0.4 of its height the line appears.
    case 4:
        grow(mScaleW0, 1.04f, s);
        grow(mScaleH0, 1.04f, s);
        grow(mScaleW1, 0.85f, s);
        // At s = 1 the factor runs 0.8, 0.64, 0.512, 0.41, 0.33, so the test against 0.4 below
        // passes in the fifth frame.
        grow(mScaleH1, 0.8f, s);
        applyScale(ready0, mScaleW0, mScaleH0);
        applyScale(ready1, mScaleW1, mScaleH1);
        mTimer -= s;
        if (mTimer <= 0.0f) {
            fadeOut(ready0, s, 24.0f);
            fadeOut(ready1, s, 24.0f);
            if (mScaleH1 < 0.4f) {
                if (line) {
                    line->mIsDisp = 1;
                    line->mColor = line->mBaseColor;
                    line->mScaleHDTV = line->mBaseScaleHDTV;
                }
                // From here on mScaleH1 is the line's width factor and no longer the second word's
                // height, so it restarts at 1.
                mScaleH1 = 1.0f;
                mGetReadyRno = 5;
            }
        }
        break;
    // The line stretches out to its widest and fades; GO follows.
    case 5:
        grow(mScaleW0, 1.04f, s);
        grow(mScaleH0, 1.04f, s);
        applyScale(ready0, mScaleW0, mScaleH0);
        fadeOut(ready0, s, 16.0f);
        grow(mScaleW1, 1.2f, s);
        // Only the width is written: the height keeps what step 4 left, since mScaleH1 now belongs
        // to the line.
        if (ready1)
            ready1->mScaleHDTV.mW = s32(f32(ready1->mBaseScaleHDTV.mW) * mScaleW1);
        fadeOut(ready1, s, 16.0f);
        grow(mScaleH1, 1.2f, s);
        if (line) {
            // The unclamped width decides the end of the step, while the item gets the clamped
            // one. A base width of 100 growing by 1.2 a frame passes 3286 in the 20th frame at s =
            // 1.
            const s32 width = s32(f32(line->mBaseScaleHDTV.mW) * mScaleH1);
            line->mScaleHDTV.mW = std::min(width, kLineWidthMax);
            fadeOut(line, s, 4.0f);
            // A base width of zero or less could not grow to the limit, so it ends the step at
            // once.
            if (width >= kLineWidthMax || line->mBaseScaleHDTV.mW <= 0)
                mGetReadyRno = 6;
        } else {
            mGetReadyRno = 6;
        }
        break;
    default:
        break;
    }
}

// Each frame after GET READY: the creator sees state 1 as GO appears. At the end the reticle and the action
// prompt come back; online the remaining-time announcements follow.
void uIdGetReady00::stepGo(f32 s) {
    sVelderMain* main = sVelderMain::getInstance();
    uSprMap* ready0 = mpItem[ItemGetReady0];
    uSprMap* ready1 = mpItem[ItemGetReady1];
    uSprMap* go0 = mpItem[ItemGo0];
    uSprMap* go1 = mpItem[ItemGo1];
    uSprMap* line = mpItem[ItemLine];
    switch (mGetReadyRno) {
    // GO appears at no size.
    case 6:
        mGetReadyRno = 7;
        mStatus = 1;
        for (uSprMap* item : {go0, go1}) {
            if (!item)
                continue;
            item->mIsDisp = 1;
            item->mScaleHDTV = {0, 0};
            item->mColor = item->mBaseColor;
        }
        // The factor must start above zero because grow() multiplies. From 0.3 at 1.15 a frame it
        // passes 1 in the ninth frame at s = 1, at about 1.06.
        mScaleW0 = mScaleH0 = 0.3f;
        break;
    // GO grows until its second word reaches its full size.
    case 7: {
        fadeOut(line, s, 8.0f);
        grow(mScaleW0, 1.15f, s);
        grow(mScaleH0, 1.15f, s);
        applyScale(go0, mScaleW0, mScaleH0);
        // Stays true when the second word is missing, so the step cannot hang on it.
        bool reached = true;
        if (go1) {
            applyScale(go1, mScaleW0, mScaleH0);
            // Cuts off the overshoot of the last growth step. The first word is not limited and
            // may stand slightly above its base size.
            go1->mScaleHDTV.mW = std::min(go1->mScaleHDTV.mW, go1->mBaseScaleHDTV.mW);
            go1->mScaleHDTV.mH = std::min(go1->mScaleHDTV.mH, go1->mBaseScaleHDTV.mH);
            reached =
                go1->mScaleHDTV.mW >= go1->mBaseScaleHDTV.mW && go1->mScaleHDTV.mH >= go1->mBaseScaleHDTV.mH;
        }
        if (reached) {
            // The two words grow at different rates in step 8, so the second gets its own copy of
            // the factors.
            mScaleW1 = mScaleW0;
            mScaleH1 = mScaleH0;
            mGetReadyRno = 8;
        }
        break;
    }
    // Everything fades out while GO swells a little more.
    case 8:
        fadeOut(line, s, 8.0f);
        fadeOut(go0, s, 8.0f);
        fadeOut(go1, s, 8.0f);
        grow(mScaleW0, 1.05f, s);
        grow(mScaleH0, 1.05f, s);
        grow(mScaleW1, 1.02f, s);
        grow(mScaleH1, 1.02f, s);
        applyScale(go0, mScaleW0, mScaleH0);
        applyScale(go1, mScaleW1, mScaleH1);
        if (alphaOrZero(line) == 0 && alphaOrZero(go0) == 0 && alphaOrZero(go1) == 0)
            mGetReadyRno = 9;
        break;
    case 9:
        // The GET READY words were only faded or shrunk until now, so they are switched off here
        // together with the rest.
        for (uSprMap* item : {ready0, ready1, go0, go1, line})
            menu::show(item, false);
        if (main)
            main->clearStatusFlag(kHoldStatus);
        mGetReadyRno = isSession() ? 10 : 15;
        break;
    default:
        break;
    }
}

// Online after GO: each time the match's remaining time passes a threshold, its announcement fades in, holds
// for three seconds and fades out; after the last one the banner stops.
void uIdGetReady00::stepRemainder(f32 s) {
    uSprMap* remainder = mpItem[ItemRemainder];
    switch (mGetReadyRno) {
    case 10:
        // Starts again from the longest threshold; the table must stay in descending order for
        // checkRemainder's loop.
        mNextRemainderTime = 0;
        mGetReadyRno = 11;
        break;
    case 11:
        checkRemainder();
        break;
    case 12:
        fadeIn(remainder, s, 16.0f);
        // Without the item the step passes straight on, so the sequence still reaches its end.
        if (!remainder || getReadyAlphaOf(remainder->mColor) >= getReadyAlphaOf(remainder->mBaseColor)) {
            mTimer = kRemainderHold;
            mGetReadyRno = 13;
        }
        break;
    case 13:
        mTimer -= s;
        if (mTimer <= 0.0f)
            mGetReadyRno = 14;
        break;
    case 14:
        fadeOut(remainder, s, 16.0f);
        if (alphaOrZero(remainder) == 0) {
            menu::show(remainder, false);
            // The index already points past what was announced: 3 means the table is used up, a
            // smaller value returns to watching the clock.
            mGetReadyRno = mNextRemainderTime >= s32(kRemainderNum) ? 15 : 11;
        }
        break;
    default:
        break;
    }
}

void uIdGetReady00::checkRemainder() {
    if (mNextRemainderTime >= s32(kRemainderNum))
        return;
    const sInfoManager* info = sInfoManager::spInstance;
    if (!info)
        return;
    const s32 length = s32(info->mGame.mNetWork.gameTimerMax);
    // Drops one threshold per call, silently, when the match is not longer than it. With a length
    // of 1800, both 9000 and 1800 are skipped and only 900 can be announced.
    if (length <= kRemainderTable[mNextRemainderTime].mTime) {
        ++mNextRemainderTime;
        return;
    }
    const f32 remaining = f32(length) - info->mGame.mSingleWork.mMissionTimer;
    bool announced = false;
    // Several thresholds may have been passed at once; each overwrites the sprite, so only the
    // last shows. With 850 left and index 0, sprites 17 and 18 are replaced by 19 and a single
    // fade follows.
    while (mNextRemainderTime < s32(kRemainderNum) &&
           remaining < f32(kRemainderTable[mNextRemainderTime].mTime)) {
        if (uSprMap* item = mpItem[ItemRemainder]) {
            item->mIsDisp = 1;
            item->mSprId = kRemainderTable[mNextRemainderTime].mSprite;
            menu::setAlpha(item, 0);
        }
        // Only the second threshold has a sound, so this must be tested before the index moves on.
        // The emitter argument is a key cast to a pointer, not an object's address.
        if (mNextRemainderTime == 1)
            playSound(kRemainderSound, reinterpret_cast<const void*>(sVelderSound::kUnderWaterKey));
        ++mNextRemainderTime;
        announced = true;
    }
    if (announced)
        mGetReadyRno = 12;
}
