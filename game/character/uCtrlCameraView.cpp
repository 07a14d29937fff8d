/*
 * Carries the follow camera's view parameters, its zoom and the followed character's opacity
 * through blends that run on timers. The zoom control turns near or far, sniper and automatic
 * sniper into a view index and hands it to the view control, which looks the index up in the
 * character's own table and blends toward that entry. The transparency control works apart from
 * both: it takes the camera's distance and the scope flag and writes the opacity to the
 * character's render info. A request sets a goal and a timer, and later updates carry the values
 * there, with the state held in each control's own mRno.
 */
#include "ZeProperty.h"
#include "cGameAreas.h"
#include "cMissionStage.h"
#include "sInfoManager.h"
#include "sVelderMain.h"
#include "uCharacter.h"
#include "uCtrlCamera.h"

ZE_CLASS_DEFINE(uCtrlCamera::ViewControl, ZeObject, Unit)
ZE_CLASS_DEFINE(uCtrlCamera::ZoomControl, ZeObject, Unit)
ZE_CLASS_DEFINE(uCtrlCamera::TransControl, ZeObject, Unit)

namespace {

using ViewParam = uCtrlCamera::ViewParam;

// Mixes linearly, so e = 0 gives a and e = 1 gives b: a PosDist going from 300 to 200 is 275 at e
// = 0.25.
ViewParam blend(const ViewParam& a, const ViewParam& b, f32 e) {
    const auto mix = [e](f32 x, f32 y) { return x * (1.0f - e) + y * e; };
    return {mix(a.CheckDist, b.CheckDist), mix(a.PosDist, b.PosDist), mix(a.TgtDist, b.TgtDist),
            mix(a.SightMargin, b.SightMargin), mix(a.CenterOfsY, b.CenterOfsY)};
}

/// Mechs and creatures have no sniper views.
bool hasSniperViews(const cUnit* unit) {
    // A unit that is no character also yields true here; viewTableOf turns it away later, so no
    // view is taken for it.
    const auto* character = zeCast<uCharacter>(unit);
    return !character ||
           (character->mGroup != uCharacter::GroupMech && character->mGroup != uCharacter::GroupCreature);
}

void addParamGroup(ZePropertyList& list, ZeObject* owner, const char* group, const char* const names[5],
                   ViewParam& param, u16 flags) {
    using P = ZeProperty;
    list.addGroup(owner, group);
    // The order must match the names passed in, since name i is paired with value i. The
    // properties get the addresses of the live fields.
    f32* values[5] = {&param.CheckDist, &param.PosDist, &param.TgtDist, &param.SightMargin,
                      &param.CenterOfsY};
    for (u32 i = 0; i < 5; ++i)
        list.add(P(names[i], P::TypeF32, flags, owner, values[i]));
    list.addGroupEnd(owner);
}

}  // namespace

// A null table goes with a count of 0, so a caller's test of view >= count refuses a unit without
// views as well.
const ViewParam* uCtrlCamera::viewTableOf(const cUnit* unit, u32& count) {
    count = 0;
    const auto* character = zeCast<uCharacter>(unit);
    if (!character || !character->isEnable())
        return nullptr;
    const ViewParam* table = character->getCameraViewTable(count);
    if (!table)
        count = 0;
    return table;
}

// A missing info manager or a stored type of 3 or more reads as type 0, which isFarType takes as
// the far view.
u32 uCtrlCamera::getCamType() {
    const sInfoManager* info = sInfoManager::spInstance;
    const u32 type = info ? info->mConfig.mTmpData.mCamType : 0;
    return type >= 3 ? 0 : type;
}

bool uCtrlCamera::isFarType() { return getCamType() == 0; }

// The view control.

void uCtrlCamera::ViewControl::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    list.add(P("mRno", P::TypeU32, 0, this, &mRno));
    list.add(P("mView", P::TypeU32, 0, this, &mView));
    list.add(P("mType", P::TypeU32, 0, this, &mType));
    list.add(P("mTimerMax", P::TypeF32, 0, this, &mTimerMax));
    list.add(P("mTimerNow", P::TypeF32, 0, this, &mTimerNow));
    static constexpr const char* kOld[5] = {"mParamOld.CheckDist", "mParamOld.PosDist", "mParamOld.TgtDist",
                                            "mParamOld.SightMargin", "mParamOld.CenterOfsY"};
    static constexpr const char* kNow[5] = {"mParamNow.CheckDist", "mParamNow.PosDist", "mParamNow.TgtDist",
                                            "mParamNow.SightMargin", "mParamNow.CenterOfsY"};
    static constexpr const char* kNext[5] = {"mParamNext.CheckDist", "mParamNext.PosDist",
                                             "mParamNext.TgtDist", "mParamNext.SightMargin",
                                             "mParamNext.CenterOfsY"};
    addParamGroup(list, this, "mParamOld", kOld, mParamOld, P::FlagReadOnly);
    addParamGroup(list, this, "mParamNow", kNow, mParamNow, 0);
    addParamGroup(list, this, "mParamNext", kNext, mParamNext, P::FlagReadOnly);
}

// Takes the view at once and ends a running blend. The index is not checked here, so callers must
// first compare it with the table's count.
void uCtrlCamera::ViewControl::init(u32 view, const ViewParam* table) {
    mView = view;
    mRno = 0;
    mTimerMax = 0.0f;
    mTimerNow = 0.0f;
    mParamNow = table[view];
}

bool uCtrlCamera::ViewControl::set(const cUnit* character, u32 view, u32 type) {
    u32 count = 0;
    const ViewParam* table = viewTableOf(character, count);
    if (!table || view >= count)
        return false;
    // Nothing is written before the table and index have passed, so a refused call leaves the old
    // view whole.
    mType = type;
    init(view, table);
    return true;
}

// Blends to `view` of the character's table over `frames` (at once for 0), starting from the current
// parameters at distance `oldPosDist`; false for a view the table lacks. The same view is kept unless forced.
bool uCtrlCamera::ViewControl::change(const cUnit* character, f32 oldPosDist, u32 view, f32 frames,
                                      bool force) {
    // mView is the goal from the first frame of a blend, so asking again for that view without
    // force lets the blend run on undisturbed.
    if (!force && view == mView)
        return true;
    u32 count = 0;
    const ViewParam* table = viewTableOf(character, count);
    if (!table || view >= count)
        return false;
    if (frames > 0.0f) {
        mRno = 1;
        mView = view;
        mTimerMax = frames;
        mTimerNow = frames;
        // Starting from the parameters reached so far keeps a change in mid-blend from jumping.
        // The distance is then replaced by the caller's, so this copy must come first.
        mParamOld = mParamNow;
        mParamNext = table[view];
        mParamOld.PosDist = oldPosDist;
    } else {
        init(view, table);
    }
    return true;
}

void uCtrlCamera::ViewControl::update() {
    if (mRno != 1)
        return;
    // The timer drops before the fraction is taken, so with 8 of 10 frames left after the count e
    // is 0.2. The end test compares with exactly zero, and at that point e is 1 and the parameters
    // equal the goal.
    countDown(mTimerNow);
    const f32 e = mTimerMax == 0.0f ? 1.0f : 1.0f - mTimerNow / mTimerMax;
    mParamNow = blend(mParamOld, mParamNext, e);
    if (mTimerNow == 0.0f)
        mRno = 0;
}

// The zoom control.

void uCtrlCamera::ZoomControl::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    list.add(P("mIsSniperMode", P::TypeBool, 0, this, &mIsSniperMode));
    list.add(P("mIsAutoSniperMode", P::TypeBool, 0, this, &mIsAutoSniperMode));
    list.add(P("mIsAdjustFire", P::TypeBool, 0, this, &mIsAdjustFire));
    list.add(P("mIsDispScope", P::TypeBool, 0, this, &mIsDispScope));
    list.add(P("mRno", P::TypeU32, 0, this, &mRno));
    list.add(P("mZoomNow", P::TypeF32, 0, this, &mZoomNow));
    list.add(P("mZoomPrev", P::TypeF32, 0, this, &mZoomPrev));
    list.add(P("mZoomNext", P::TypeF32, 0, this, &mZoomNext));
    list.add(P("mTimer", P::TypeF32, 0, this, &mTimer));
    list.add(P("mTimerMax", P::TypeF32, 0, this, &mTimerMax));
    list.add(P("mTimerAdjust", P::TypeF32, 0, this, &mTimerAdjust));
}

void uCtrlCamera::ZoomControl::setZoom(ViewControl& view, const cUnit* character, f32 oldPosDist, f32 zoom,
                                       bool sniper, bool scope, f32 frames, bool force) {
    // A request that matches the zoom reached and both flags is dropped, so calling this
    // repeatedly does not restart the timer once the zoom has arrived.
    if (zoom == mZoomNow && sniper == mIsSniperMode && scope == mIsDispScope && !force)
        return;
    mTimer = frames;
    mTimerMax = frames;
    mZoomPrev = mZoomNow;
    mZoomNext = zoom;
    mIsSniperMode = sniper;
    mIsAutoSniperMode = false;
    mIsAdjustFire = true;
    mIsDispScope = scope;
    mRno = 1;
    // Views 0 and 1 are near and far, and the sniper pair sits four further on: a far camera in
    // sniper mode wants 1 + 4 = 5. Mechs and creatures stay at 0 or 1.
    u32 wanted = isFarType() ? 1 : 0;
    if (sniper && hasSniperViews(character))
        wanted += 4;
    // Forced, so that even an unchanged view blends again from the given distance. When the table
    // lacks the view the zoom still runs and the old view stays.
    view.change(character, oldPosDist, wanted, frames, true);
}

// The automatic sniper view: views 2 and 3 of the table (near and far), blended in or out over
// `mTimerAdjust` frames while the zoom stays.
void uCtrlCamera::ZoomControl::setAutoSniper(ViewControl& view, const cUnit* character, f32 oldPosDist,
                                             bool on) {
    mTimer = mTimerAdjust;
    mTimerMax = mTimerAdjust;
    // With the same value at both ends, advance() yields that value for any fraction, so a zoom
    // caught halfway is held where it is.
    mZoomPrev = mZoomNow;
    mZoomNext = mZoomNow;
    mIsAutoSniperMode = on;
    mIsAdjustFire = true;
    mRno = 2;
    const u32 wanted = on ? (isFarType() ? 3 : 2) : (isFarType() ? 1 : 0);
    if (wanted != view.mView)
        view.change(character, oldPosDist, wanted, mTimerAdjust, true);
}

// Cuts the running zoom short: with the timer at zero the next advance() lands on mZoomNext. The
// view is set by init() without a blend, unless it is already the wanted one.
void uCtrlCamera::ZoomControl::release(ViewControl& view, const cUnit* character) {
    mTimer = 0.0f;
    mIsAdjustFire = true;
    mRno = 1;
    u32 wanted = isFarType() ? 1 : 0;
    if (mIsSniperMode && hasSniperViews(character))
        wanted += 4;
    if (wanted == view.mView)
        return;
    u32 count = 0;
    if (const ViewParam* table = viewTableOf(character, count); table && wanted < count)
        view.init(wanted, table);
}

// The timer is clamped before the fraction is taken, so the zoom cannot pass its goal. Going from
// 1 to 3 with 4 of 10 frames left, f is 0.6 and the zoom 2.2.
void uCtrlCamera::ZoomControl::advance() {
    mTimer -= sVelderMain::getStepDelta();
    if (mTimer <= 0.0f) {
        mTimer = 0.0f;
        mRno = 0;
    }
    const f32 f = mTimerMax == 0.0f ? 1.0f : 1.0f - mTimer / mTimerMax;
    mZoomNow = mZoomPrev + (mZoomNext - mZoomPrev) * f;
}

// Both timers at zero make the next advance() use a fraction of 1, which puts the zoom back to 1
// in a single step. The view index is not changed here.
void uCtrlCamera::ZoomControl::restart() {
    mZoomPrev = mZoomNow;
    mZoomNext = 1.0f;
    mTimer = 0.0f;
    mTimerMax = 0.0f;
    mIsSniperMode = false;
    mIsAutoSniperMode = false;
    mIsDispScope = false;
    mIsAdjustFire = true;
    mRno = 1;
}

// The transparency control.

void uCtrlCamera::TransControl::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    list.add(P("mIsCalc", P::TypeBool, 0, this, &mIsCalc));
    list.add(P("mLenMin", P::TypeF32, 0, this, &mLenMin));
    list.add(P("mLenStart", P::TypeF32, 0, this, &mLenStart));
    list.add(P("mLenReturn", P::TypeF32, 0, this, &mLenReturn));
    list.add(P("mLenScale", P::TypeF32, 0, this, &mLenScale));
    list.add(P("mLenScaleRG", P::TypeF32, 0, this, &mLenScaleRG));
    list.add(P("mCenterAdjScale", P::TypeF32, 0, this, &mCenterAdjScale));
    list.add(P("mTimerMax", P::TypeF32, 0, this, &mTimerMax));
    list.add(P("mTimer", P::TypeF32, 0, this, &mTimer));
    list.add(P("mRno", P::TypeU32, 0, this, &mRno));
}

// The gap between start (100) and return (120) keeps a camera hovering around one distance from
// switching the character back and forth. Inside 80 a running fade-out is cut to hidden.
void uCtrlCamera::TransControl::reset() {
    mLenMin = 80.0f;
    mLenStart = 100.0f;
    mLenReturn = 120.0f;
    mLenScale = 1.0f;
    mLenScaleRG = 1.5f;
    mCenterAdjScale = 1.0f;
    mTimerMax = 7.0f;
    mTimer = 0.0f;
    mRno = StateVisible;
    mIsCalc = true;
    mIsHideLock = getCamType() == 2;
}

// The followed character's opacity this frame, by the camera's distance to the centre less the centre's
// drop: it fades out over `mTimerMax` frames inside the start length, stays hidden until the camera is past
// the return length, then fades in. The scope hides it at once; camera type 2 keeps it hidden.
f32 uCtrlCamera::TransControl::calcAlpha(const ZeVector3& cameraPos, const ZeVector3& centre, bool scopeShown,
                                         f32 centreDrop, f32 centreLen) {
    if (!mIsCalc)
        return 1.0f;
    f32 d = length(cameraPos - centre);
    f32 m = mCenterAdjScale * centreDrop;
    const cGameAreas* area = cGameAreas::getInstance();
    // On stage 0x850 the drop counts for at most a tenth of the centre's length.
    if (area && area->isGameArea() && cMissionStage::getStageNo() == 0x850)
        m = std::fmin(m, mCenterAdjScale * centreLen * 0.1f);
    if (scopeShown) {
        // Hidden is stored as the state too, so after the scope closes the character comes back
        // through the return length and a fade-in, not at once.
        mRno = StateHidden;
        return 0.0f;
    }
    d -= m;
    // While the lock holds, a step to fade-in made below is undone on the next call before it can
    // return any opacity above zero.
    if (mIsHideLock)
        mRno = StateHidden;
    const bool hideType = getCamType() == 2;
    switch (mRno) {
    case StateVisible:
        // The frame that starts the fade still returns full opacity. For a mech with a scale of
        // 1.5 the start length of 100 becomes 150.
        if (mLenStart * mLenScale > d) {
            mRno = StateFadeOut;
            mTimer = mTimerMax;
        }
        return 1.0f;
    case StateFadeOut:
        // The start length is not looked at again, so a begun fade runs to hidden even if the
        // camera backs away. With 7 frames and a step of 1 the first value is 6/7.
        if (mTimer > 0.0f && mLenMin * mLenScale < d) {
            countDown(mTimer);
            return mTimerMax > 0.0f ? mTimer / mTimerMax : 0.0f;
        }
        mTimer = 0.0f;
        mRno = StateHidden;
        if (hideType)
            mIsHideLock = true;
        return 0.0f;
    case StateHidden:
        if (mLenReturn * mLenScale < d) {
            mRno = StateFadeIn;
            mTimer = mTimerMax;
            // After the camera type has changed away from 2, the first pass beyond the return
            // length is what frees the character.
            if (!hideType)
                mIsHideLock = false;
        }
        return 0.0f;
    case StateFadeIn:
        // Distance plays no part here; a camera that comes close again starts a new fade-out only
        // once the state is visible.
        if (mTimer > 0.0f) {
            countDown(mTimer);
            return mTimerMax > 0.0f ? 1.0f - mTimer / mTimerMax : 1.0f;
        }
        mTimer = 0.0f;
        mRno = StateVisible;
        return 1.0f;
    default:
        return 1.0f;
    }
}

// Each follow frame: the followed character's transparency from `calcAlpha`; a mech's lengths scale by
// `mLenScaleRG`, and mechs and creatures never stay hidden. 0 without an enabled character or for a
// puppet, 2 when a fade-out began, 3 a fade-in, else 1.
u32 uCtrlCamera::TransControl::update(cUnit* unit, const ZeVector3& cameraPos, const ZeVector3& centre,
                                      bool scopeShown, f32 centreDrop, f32 centreLen) {
    auto* character = zeCast<uCharacter>(unit);
    if (!character || !character->isEnable() || (character->mUCharFlag0 & uCharacter::Flag0Puppet))
        return 0;
    // The lock has to go before calcAlpha runs, because calcAlpha would force the hidden state
    // from it.
    if (character->mGroup == uCharacter::GroupMech) {
        mLenScale = mLenScaleRG;
        mIsHideLock = false;
    } else {
        mLenScale = 1.0f;
        if (character->mGroup == uCharacter::GroupCreature)
            mIsHideLock = false;
    }
    // Taken before calcAlpha moves the state, so the result reports a change just in the frame it
    // happens; reaching hidden or visible reports 1.
    const u32 before = mRno;
    const f32 alpha = calcAlpha(cameraPos, centre, scopeShown, centreDrop, centreLen);
    uModel::RenderInfo& info = character->getRenderInfo();
    // The fade multiplies the character's own transparency: 0.8 of its own at half fade gives 0.4.
    // The flag below is thus also set when its own value is 0.
    info.setTransparency(alpha == 0.0f ? 0.0f : character->mTransparency * alpha);
    if (info.getTransparency() <= 0.0f)
        character->mMomentFlag |= uCharacter::MomentTransparent;
    if (mRno == before)
        return 1;
    if (mRno == StateFadeOut)
        return 2;
    return mRno == StateFadeIn ? 3 : 1;
}
