#include "uFighter.h"

#include "ZeProperty.h"

ZE_CLASS_DEFINE(uFighter, uCharacter, Unit)

void uFighter::registerProperties(ZePropertyList& list) {
    uCharacter::registerProperties(list);
    using P = ZeProperty;
    list.add(P("Fighter", P::TypePageBegin, P::FlagNoWrite | P::FlagSection, this));
    list.add(P("mTrace", P::TypeClass, 0, this, &mTrace));
    list.add(P("", P::TypePageEnd, P::FlagNoWrite, this));
}
