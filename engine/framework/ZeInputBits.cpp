#include "ZeInputBits.h"

#include "ZeProperty.h"

void zeRegisterRepeatTimes(ZePropertyList& list, ZeObject* owner, u32* startTime, u32* repeatTime) {
    using P = ZeProperty;
    list.addGroup(owner, "Repeat");
    list.add(P("mRepeatStartTime", P::TypeU32, P::FlagNoWrite, owner, startTime));
    list.add(P("mRepeatTime", P::TypeU32, P::FlagNoWrite, owner, repeatTime));
    list.addGroupEnd(owner);
}
