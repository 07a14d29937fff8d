/*
 * Reports the enemy think family and control status, starts running after the base's setup, and
 * checks the character before the base's end.
 */
#include "uCtrlEnemy.h"
#include "uCharacter.h"

ZE_CLASS_DEFINE_EX(uCtrlEnemy, uControl, Unit, uCtrlEnemy::kClassId, 0)

u32 uCtrlEnemy::getThinkFamily(u8& controlStatus) const {
    controlStatus = uCharacter::ControlEnemy;
    return FamilyEnemy;
}

void uCtrlEnemy::initStep() {
    uControl::initStep();
    setStep(StepRun);
}

void uCtrlEnemy::endStep() {
    checkCharacterState(false);
    uControl::endStep();
}
