/*
 * Switches between areas with a small state machine that move() advances one step per call. A jump
 * only records the wanted index; release and creation follow in separate calls, so the old area is
 * gone before the next is built. Overrides of createArea and getAreaName supply the areas and
 * their menu names.
 */
#include "sAreaBase.h"

#include "ZeProperty.h"
#include "cAreaBase.h"

ZE_CLASS_DEFINE(sAreaBase, cSystem, System)

sAreaBase* sAreaBase::spInstance = nullptr;

sAreaBase::sAreaBase() { spInstance = this; }

sAreaBase::~sAreaBase() {
    deleteArea();
    // A switcher constructed later has taken over the pointer and must keep it.
    if (spInstance == this)
        spInstance = nullptr;
}

void sAreaBase::registerProperties(ZePropertyList& list) {
    cSystem::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mState", P::TypeU32, 0, this, &mState));
    list.add(P("mpArea", P::TypeClassRef, 0, this, &mpArea));
    list.add(P("mAreaIdx", P::TypeU32, 0, this, &mAreaIdx));
    list.add(P("mNextAreaIdx", P::TypeU32, 0, this, &mNextAreaIdx));
}

void sAreaBase::cleanup() {
    if (mpArea) {
        mpArea->exitPhase();
        deleteArea();
    }
    mAreaIdx = kNoArea;
    mNextAreaIdx = kNoArea;
    mState = StateRun;
}

void sAreaBase::move() {
    switch (mState) {
    case StateRun:
        if (mpArea)
            mpArea->move();
        break;
    case StateRelease:
        if (mpArea) {
            // The area hears its exit once more after it reported completion.
            mpArea->exitPhase();
            deleteArea();
        }
        mState = StateCreate;
        break;
    case StateCreate:
        // Going from area 3 to 5, mAreaIdx becomes 5 and mNextAreaIdx returns to 0xFFFF; the new
        // area first moves on the next call.
        mAreaIdx = mNextAreaIdx;
        mNextAreaIdx = kNoArea;
        mState = StateRun;
        mpArea = createArea(mAreaIdx);
        break;
    default:
        break;
    }
}

void sAreaBase::registerSystemMenu(ZePropertyList& list) {
    using P = ZeProperty;
    list.addPage(this, "AreaJump", 0);
    if (mpArea) {
        list.add(P("Reload", P::TypeEvent, 0, this, reloadEvent));
        // A null name skips only that index, so named areas may have gaps between them.
        for (u32 index = 0; index < kMenuAreaMax; ++index) {
            if (const char* name = getAreaName(index))
                list.add(P(name, P::TypeEvent32, 0, this, jumpEvent, index));
        }
    }
    list.addPageEnd(this, 0);
}

void sAreaBase::reload() { jump(mAreaIdx); }

const char* sAreaBase::getAreaName(u32) const { return nullptr; }

cAreaBase* sAreaBase::createArea(u32) { return nullptr; }

void sAreaBase::jump(u32 index) {
    if (mState != StateRun)
        return;
    // While an area lives, the state stays StateRun here, so a second jump before the release
    // replaces this index.
    mNextAreaIdx = index;
    if (mpArea)
        mpArea->mJumpFlg = true;
    else
        mState = StateCreate;
}

void sAreaBase::reloadEvent(ZeObject* owner, u32) { static_cast<sAreaBase*>(owner)->reload(); }

void sAreaBase::jumpEvent(ZeObject* owner, u32 index) { static_cast<sAreaBase*>(owner)->jump(index); }

void sAreaBase::deleteArea() {
    delete mpArea;
    // move, jump and the menu test this pointer to see whether an area exists.
    mpArea = nullptr;
}
