/*
 * Sets mRno0 after the base set-up, so this value stands last.
 */
#include "uEvent.h"

ZE_CLASS_DEFINE(uEvent, uCharacter, Unit)

void uEvent::initRoutine() {
    uCharacter::initRoutine();
    mRno0 = RoutineUpdate;
}
