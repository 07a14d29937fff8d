/*
 * Exposes the board type and the state of the leaderboard unit as properties, after those of its
 * base class.
 */
#include "uIdRanking.h"

#include "ZeProperty.h"

ZE_CLASS_DEFINE(uIdRanking, cUnit, Unit)

void uIdRanking::registerProperties(ZePropertyList& list) {
    cUnit::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mBoardType", P::TypeU32, 0, this, &mBoardType));
    list.add(P("mState", P::TypeS32, 0, this, &mState));
}
