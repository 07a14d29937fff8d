/*
 * Reports the object think family and control status, and goes straight to running.
 */
#include "uCtrlOm.h"
#include "uCharacter.h"

ZE_CLASS_DEFINE_EX(uCtrlOm, uControl, Unit, uCtrlOm::kClassId, 0)

u32 uCtrlOm::getThinkFamily(u8& controlStatus) const {
    controlStatus = uCharacter::ControlObject;
    return FamilyObject;
}

void uCtrlOm::initStep() { setStep(StepRun); }
