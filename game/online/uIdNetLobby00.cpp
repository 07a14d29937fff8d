/*
 * Lists the lobby's retry flag and exit code as properties in one group, after those of the base
 * class.
 */
#include "uIdNetLobby00.h"

#include "ZeProperty.h"

ZE_CLASS_DEFINE(uIdNetLobby00, cUnit, Unit)

void uIdNetLobby00::registerProperties(ZePropertyList& list) {
    cUnit::registerProperties(list);
    using P = ZeProperty;
    list.add(P("uIdNetLobby00", P::TypeGroup, 0, this));
    list.add(P("mIsRetry", P::TypeBool, 0, this, &mIsRetry));
    list.add(P("mExitCode", P::TypeU8, 0, this, &mExitCode));
}
