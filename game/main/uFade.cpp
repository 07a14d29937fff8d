/*
 * Plays a fade by writing frame numbers into paused scheduler units. The constructor loads the
 * first timeline through loadHalf(), and move() steps it with advance() until the last frame is
 * reached. An out-and-in fade keeps its sub-step in the unit's routine word and loads the second
 * timeline at the turn. A timeline that can't be started ends the fade, so code waiting on mIsEnd
 * isn't left hanging.
 */
#include "uFade.h"
#include "sResource.h"

#include "ZeProperty.h"
#include "rScheduler.h"
#include "sUnit.h"
#include "sVelderMain.h"
#include "uScheduler.h"

ZE_CLASS_DEFINE(uFade, cUnit, Area)

namespace {

constexpr const char* kFadeIn = "etc\\fade\\fade_in";
constexpr const char* kFadeOut = "etc\\fade\\fade_out";

}  // namespace

// Replacing 0 by the default also keeps it out of the division in loadHalf(). The out-and-in type
// starts with the fade-out too, and each of its halves takes the full length.
uFade::uFade(u8 type, f32 length) : mType(type), mLength(length == 0.0f ? kDefaultLength : length) {
    loadHalf(0, type == TypeIn ? kFadeIn : kFadeOut);
}

void uFade::registerProperties(ZePropertyList& list) {
    cUnit::registerProperties(list);
    using P = ZeProperty;
    list.addGroup(this, "Fade", 0);
    list.add(P("mIsEnd", P::TypeBool, 0, this, &mIsEnd));
    list.add(P("mIsChange", P::TypeBool, 0, this, &mIsChange));
    list.add(P("mIsStop", P::TypeBool, 0, this, &mIsStop));
    list.add(P("mType", P::TypeU8, 0, this, &mType));
    list.add(P("mElapsedTime", P::TypeF32, 0, this, &mElapsedTime));
    list.add(P("mFrameAdd", P::TypeF32, 0, this, &mFrameAdd));
    list.add(P("mFrameNow", P::TypeF32, 0, this, &mFrameNow));
    list.add(P("mpScheduler[0]", P::TypeClassRef, 0, this, &mpScheduler[0]));
    list.add(P("mpScheduler[1]", P::TypeClassRef, 0, this, &mpScheduler[1]));
}

// A fade out and in raises `mIsChange` at the turn, when the screen is covered, and ends the fade-out's
// timeline.
void uFade::move() {
    if (mIsEnd || mIsStop)
        return;
    if (mType != TypeOutIn) {
        mIsEnd = advance(0);
        return;
    }
    switch (getHalf()) {
    case HalfOut:
        // loadHalf() rewinds the shared frame counters for the second half. If it fails, it has
        // set mIsEnd itself.
        if (advance(0) && loadHalf(1, kFadeIn)) {
            mIsChange = true;
            setHalf(HalfStart);
        }
        break;
    // Reached one move() after the fade-in was loaded, so the covering fade-out goes only once its
    // successor exists.
    case HalfStart:
        if (mpScheduler[0])
            mpScheduler[0]->kill();
        setHalf(HalfIn);
        [[fallthrough]];
    default:
        mIsEnd = advance(1);
        break;
    }
}

void uFade::move2() {
    // The loop variable is a reference, so this clears the member array before move() or kill()
    // can use a stale pointer.
    for (uScheduler*& timeline : mpScheduler) {
        if (timeline && !timeline->isEnable())
            timeline = nullptr;
    }
}

void uFade::kill() {
    cUnit::kill();
    if (isFix())
        return;
    for (uScheduler* timeline : mpScheduler) {
        if (timeline)
            timeline->kill();
    }
}

bool uFade::loadHalf(u32 half, const char* path) {
    rScheduler* timeline =
        static_cast<rScheduler*>(velderLoadOptional(&rScheduler::sClassRecord, path, sResource::RequestLoad));
    uScheduler* unit = timeline && sUnit::spInstance ? new uScheduler : nullptr;
    if (!unit) {
        if (timeline)
            timeline->release();
        mIsEnd = true;
        return false;
    }
    unit->setResource(timeline);
    // A paused scheduler shows the frame the fade writes.
    unit->setPause(true);
    unit->setFrame(0);
    sUnit::spInstance->addUnit(kTimelineLine, unit);
    mpScheduler[half] = unit;
    mElapsedTime = 0.0f;
    mFrameNow = 0.0f;
    // A 60-frame timeline over a length of 30 advances 2 frames per base frame.
    mFrameAdd = f32(timeline->getFrameNum()) / mLength;
    timeline->release();
    return true;
}

bool uFade::advance(u32 half) {
    uScheduler* timeline = mpScheduler[half];
    if (!timeline)
        return true;
    const f32 last = f32(timeline->getFrameNum()) - 1.0f;
    // The end is reported one call after the last frame was written, so that frame gets shown. A
    // timeline of 0 or 1 frames ends at once.
    if (mFrameNow >= last)
        return true;
    const f32 step = sVelderMain::getStepDelta();
    mFrameNow += mFrameAdd * step;
    if (mFrameNow > last)
        mFrameNow = last;
    // Once something else has released the pause, the frame is no longer written, but the fade
    // keeps counting.
    if (timeline->isPause())
        timeline->setFrame(u32(mFrameNow + 0.5f));
    mElapsedTime += step;
    return false;
}
