#include "cAreaBase.h"

#include "ZeProperty.h"
#include "sAreaBase.h"

ZE_CLASS_DEFINE(cAreaBase, ZeObject, Area)

void cAreaBase::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mState", P::TypeU32, 0, this, &mState));
    list.add(P("mRno", P::TypeU32, 0, this, &mRno));
    list.add(P("mJumpFlg", P::TypeBool, 0, this, &mJumpFlg));
}

// Each frame: the area's phase runs until it reports done, then the next; after the exit phase the area
// manager releases the area.
void cAreaBase::move() {
    bool done = false;
    switch (mState) {
    case PhaseInit:
        done = initPhase();
        break;
    case PhaseLoad:
        done = loadPhase();
        break;
    case PhaseMain:
        done = mainPhase();
        break;
    case PhaseExit:
        done = exitPhase();
        break;
    default:
        if (sAreaBase::spInstance)
            sAreaBase::spInstance->mState = sAreaBase::StateRelease;
        return;
    }
    if (done)
        ++mState;
}
