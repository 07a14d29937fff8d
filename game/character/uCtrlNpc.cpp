/*
 * Reports the NPC think family and control status, and goes straight to running.
 */
#include "uCtrlNpc.h"
#include "uCharacter.h"

ZE_CLASS_DEFINE_EX(uCtrlNpc, uControl, Unit, uCtrlNpc::kClassId, 0)

u32 uCtrlNpc::getThinkFamily(u8& controlStatus) const {
    controlStatus = uCharacter::ControlNpc;
    return FamilyNpc;
}

void uCtrlNpc::initStep() { setStep(StepRun); }
