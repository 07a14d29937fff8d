/*
 * Defines the class records of three brains that sit directly under cThinkOm and registers each
 * through a static object. The records are constinit, so they are complete before the
 * registrations run during dynamic initialisation.
 */
#include "cThinkOm7002.h"

constinit ZeClassRecord<cThinkOm7002> cThinkOm7002::sClassRecord{
    "cThinkOm7002", &cThinkOm::sClassRecord, ZeHeapSlot::Unit, 0x1B067002, 0, 32};
constinit ZeClassRecord<cThinkOm7103> cThinkOm7103::sClassRecord{
    "cThinkOm7103", &cThinkOm::sClassRecord, ZeHeapSlot::Unit, 0x1B067103, 0, 32};
constinit ZeClassRecord<cThinkOm7106> cThinkOm7106::sClassRecord{
    "cThinkOm7106", &cThinkOm::sClassRecord, ZeHeapSlot::Unit, 0x1B067106, 0, 32};
static const ZeClassRegistration sThinkOm7002Registration{cThinkOm7002::sClassRecord};
static const ZeClassRegistration sThinkOm7103Registration{cThinkOm7103::sClassRecord};
static const ZeClassRegistration sThinkOm7106Registration{cThinkOm7106::sClassRecord};
